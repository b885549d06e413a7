// The sentence archive in a real frame with the text views, on the engine's
// test lexicon: archiving a translated text, the archive check with its
// colours and report, the translation loop taking archived sentences, the
// availability rule and taking a text back.
#include "field_fixture.h"
#include "frame/assistant_pane.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/recallpane.h"
#include "platform/res_string.h"
#include "services/archive/archive_memory.h"
#include "support/dialog_hook.h"
#include "support/message_box_recorder.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

namespace lark {
namespace {

// Missing parent directories are made first, and an existing file is overwritten. The file closes
// when f goes out of scope, so the data is written by the time a caller goes on. A failed open
// ends this helper, not the test that called it.
void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// The fixture gives the frame its panes and archive services through static setters of CMainFrame.
// These belong to the class and not to one frame, which is why TearDown has to empty them again.
class Archive : public test_support::FieldFrame {
protected:
    void BeforeFrame() override {
        // Both data locations point below the test's own directory: "data" for the user's files
        // and "shared" for the common ones. Tests that write a TMSERVER.INI rely on these two
        // paths, so the names here and there must agree.
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath("shared").toUtf8());
        lksettings::_InitSatzarchiveCLT({});
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        CMainFrame::SetPaneFactories(panes);
        CMainFrame::SetServicesSetup([](FrameServices& services) {
            // The lambda reads g_nTransDir when it is called, so the memory gets the direction of
            // that moment and not the one valid during this setup.
            services.memory = MakeArchiveMemory([] { return g_nTransDir; });
            services.archive = MakeSentenceArchive();
        });
    }
    void SetUp() override {
        FieldFrame::SetUp();
        // A fatal failure in the base SetUp returns from that function alone. Without this test
        // the next lines would use a frame that may not be there.
        if (HasFatalFailure())
            return;
        frame->ClearBusyFlags();
        frame->OnInitMemoryWindow();
        ASSERT_TRUE(recallpane::LKTMIsActiveOpen(-1)) << recallpane::LastError().toStdString();
    }
    // The base takes its part down first; then the factories and services go back to empty so that
    // a later test with another fixture does not inherit them.
    void TearDown() override {
        FieldFrame::TearDown();
        CMainFrame::SetPaneFactories({});
        CMainFrame::SetServicesSetup({});
    }
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    QString Status() { return frame->m_wndStatusBar->currentMessage(); }
    // A text cursor reports the format of the character before it. To read the character at index
    // 0 it must therefore stand at 1, hence the added one.
    QColor ColourAt(CLKView* view, int position) {
        QTextCursor c(view->Control()->document());
        c.setPosition(position + 1);
        return c.charFormat().foreground().color();
    }
    void Caret(CLKView* view, int at) {
        SystemModeGuard guard(view);
        view->SetSelection(at, at);
    }
};

// Source and target hold three sentences each in the same order, so they can be paired by
// position. The middle one is the sentence most tests look up.
const QString kSource = QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist zu "
                                       "Hause. Ich zahle die Zinsen der Bank.");
const QString kTarget = QStringLiteral(
    "The customer did not pay the invoice. The man is at home. I pay the interest of the bank.");

TEST(SplitOuterWhiteSpace, KeepsOneCharacterInTheCore) {
    struct Case {
        QString text, core, leading, trailing;
    } cases[] = {
        {"  word\n", "word", "  ", "\n"},
        {"\t\x0b a b \r\n", "a b", "\t\x0b ", " \r\n"},
        {"   ", " ", "  ", ""},
        {"x", "x", "", ""},
        {"\xa0x\xa0", "\xa0x\xa0", "", ""}, // a no-break space is no white space here
    };
    for (const Case& c : cases) {
        // The question marks show that both outer parts are written even when they are empty: for
        // "x" they must turn into empty strings. For three spaces the last one stays as the core
        // and the other two become the leading part.
        QString core, leading = "?", trailing = "?";
        SplitOuterWhiteSpace(c.text, &core, &leading, &trailing);
        EXPECT_EQ(core, c.core);
        EXPECT_EQ(leading, c.leading);
        EXPECT_EQ(trailing, c.trailing);
    }
    // Empty input is the exception: the core is cleared, but leading and trailing keep what they
    // held. A caller must give them a value before the call.
    QString core = "x", leading = "keep", trailing = "keep";
    SplitOuterWhiteSpace(QString(), &core, &leading, &trailing);
    EXPECT_TRUE(core.isEmpty());
    EXPECT_EQ(leading, "keep");
    EXPECT_EQ(trailing, "keep");
}

TEST_F(Archive, WholeTextIsArchivedAndTheCheckFillsTheTargetFromIt) {
    SetText(source, kSource);
    SetText(target, kTarget);
    frame->OnArchiveAll();
    EXPECT_EQ(Status(), "3 " + ResString(61320));
    QString found;
    // The return value is the match score and found receives the stored translation. 100 is an
    // exact hit; a sentence that is not in the archive gives 0.
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    EXPECT_EQ(found, "The man is at home.");
    // Archiving again adds nothing.
    frame->OnArchiveAll();
    EXPECT_EQ(Status(), "0 " + ResString(61320));

    // The check of a text with one sentence changed.
    SetText(source, QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist heute "
                                   "zu Hause. Guten Morgen."));
    // With an empty target the check has nothing to replace and asks no question, so the report is
    // the one box expected below.
    SetText(target, QString());
    MessageBoxRecorder boxes;
    frame->OnArchiveLokUpAll();
    const QString tgt = Text(target);
    EXPECT_TRUE(tgt.startsWith("The customer did not pay the invoice. ")) << tgt.toStdString();
    EXPECT_TRUE(tgt.contains("The man is at home.")) << tgt.toStdString();
    EXPECT_TRUE(tgt.endsWith("Guten Morgen.")) << tgt.toStdString();
    // The colour tells how a sentence got into the target: blue for the exact hit, magenta for the
    // near match, black for the sentence without a match, which stays in the source language.
    EXPECT_EQ(ColourAt(target, 0), QColor(0, 0, 250));
    EXPECT_EQ(ColourAt(target, int(tgt.indexOf("The man"))), QColor(220, 0, 150));
    EXPECT_EQ(ColourAt(target, int(tgt.indexOf("Guten"))), QColor(Qt::black));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    const QString report = boxes.Boxes()[0].text;
    EXPECT_EQ(boxes.Boxes()[0].caption, "Match with Standard");
    EXPECT_TRUE(report.contains("Number of segments in source text: 3\n")) << report.toStdString();
    EXPECT_TRUE(report.contains("Number of segments copied from archive: 2\n"));
    EXPECT_TRUE(report.contains("Number of segments found exactly: 1\n"));
    // The average counts only the copied segments.
    const int near = recallpane::LKTMFind(&found, "Der Mann ist heute zu Hause.", 1, 80);
    // The near score is looked up and not written down as a number, so the test does not depend on
    // how the archive weighs a changed word. The third segment had no match and stays out of the
    // divisor: a near score of 87 would give 187 / 2 = 93.
    EXPECT_TRUE(report.contains(QStringLiteral("Average evaluation of segments copied from "
                                               "archive: %1%")
                                    .arg((100 + near) / 2)))
        << report.toStdString();
    const ArchiveCheck& check = frame->ArchiveCheckRun();
    EXPECT_TRUE(check.Completed());
    EXPECT_FALSE(check.Running());
    EXPECT_EQ(check.Result().segments, 3);
    EXPECT_EQ(check.Result().copied, 2);
    EXPECT_EQ(check.Result().exact, 1);
    EXPECT_EQ(check.CopiedAverage(), (100 + near) / 2);
    EXPECT_EQ(frame->TransLoop, 0);
    EXPECT_EQ(frame->TransLoopPre, 0);
}

// One of the two sentences is in the archive, with a word order the engine does not produce
// itself. Its wording in the target thus shows where the translation came from.
TEST_F(Archive, TranslationRunTakesArchivedSentences) {
    lksettings::GetPSatzarchiveCLT()->SetDoNotTranslate(true);
    ASSERT_EQ(recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "At home is the man."), 1);
    SetText(source,
            QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist zu Hause."));
    frame->OnTransAll();
    // The run goes on after OnTransAll has returned and needs the event loop, which qWaitFor keeps
    // turning. Both variables have to be zero before the results are read; the limit is two
    // minutes.
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    const QString tgt = Text(target);
    EXPECT_TRUE(tgt.endsWith(". At home is the man.")) << tgt.toStdString();
    EXPECT_FALSE(tgt.startsWith("At home")) << tgt.toStdString();
    ASSERT_EQ(frame->m_nSentInfo, 2);
    EXPECT_TRUE(frame->m_ppSentInfo[1]->flags & kResultFromArchive);
    EXPECT_FALSE(frame->m_ppSentInfo[0]->flags & kResultFromArchive);
    // Without the option the engine translates it.
    lksettings::GetPSatzarchiveCLT()->SetDoNotTranslate(false);
    SetText(target, QString());
    // The second run gets the same start as the first: no kept translations, an empty internal
    // memory and the caret at 0. Otherwise the archived wording could come back from the first run
    // although the option is now off.
    frame->ClearTranslations();
    frame->m_internalTM.removeAll();
    Caret(source, 0);
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    EXPECT_FALSE(Text(target).contains("At home is the man.")) << Text(target).toStdString();
}

// The engine's further translations belong to the sentence it translated
// last: a sentence taken from the archive offers its archived translation
// only, so no choice in the sentence pane can put another sentence's
// translation in its place.
TEST_F(Archive, AnArchivedSentenceOffersOnlyItsArchivedTranslation) {
    lksettings::GetPSatzarchiveCLT()->SetDoNotTranslate(true);
    // The bit is added to the options already set, so the others stay as they are.
    lksettings::GetPUebersetzer()->SetOpt(lksettings::GetPUebersetzer()->GetOpt() | 4);
    ASSERT_EQ(recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "At home is the man."), 1);
    // The engine's sentence comes first on purpose of the check: its further translations are the
    // latest ones at hand when the archived sentence follows.
    SetText(source, QString::fromUtf8("Das Haus ist gro\u00df. Der Mann ist zu Hause."));
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    ASSERT_EQ(frame->m_nSentInfo, 2);
    // Without at least two translations here, the single one of the archived sentence would prove
    // nothing.
    ASSERT_GE(frame->m_ppSentInfo[0]->translations.size(), 2) << "the engine offers more";
    const SentInfo* archived = frame->m_ppSentInfo[1];
    ASSERT_TRUE(archived->flags & kResultFromArchive);
    ASSERT_EQ(archived->translations.size(), 1) << archived->translations.join(u'|').toStdString();
    EXPECT_EQ(archived->translations.at(0).trimmed(), QStringLiteral("At home is the man."));
}

TEST_F(Archive, SentenceWithItsTranslationIsArchivedWhole) {
    SetText(source, kSource);
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    const QString tgt = Text(target);
    // A bare caret inside the second sentence is enough. The command has to find the sentence's
    // bounds and the matching translation in the other view by itself.
    Caret(source, int(kSource.indexOf("Mann")));
    frame->SetActiveView(source, false);
    frame->OnArchiveSent();
    EXPECT_EQ(Status(), ResString(61274));
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    // The pair is the translation as it reads, without word alternatives.
    ASSERT_TRUE(tgt.contains(u'{')) << "the run offers word alternatives";
    // The stored text is compared with the target after its brace groups are removed, since the
    // target on screen still holds them and would not contain the stored wording as it is.
    EXPECT_TRUE(CMainFrame::RemoveBraceGroups(tgt).contains(found)) << found.toStdString();
    EXPECT_FALSE(found.contains(u'{')) << found.toStdString();
    EXPECT_TRUE(found.endsWith(u'.')) << found.toStdString();
    // Both sentence marks are gone.
    EXPECT_EQ(source->Control()->GetSelection().first, source->Control()->GetSelection().second);
    EXPECT_EQ(target->Control()->GetSelection().first, target->Control()->GetSelection().second);
    // An empty target side is not archived.
    EXPECT_EQ(frame->ArchiveSent("Etwas.", QString()), 2);
    EXPECT_EQ(Status(), ResString(61273));
}

// The check replaces an existing translation only when the user agrees,
// copies only matches that reach the user's take-over score, and gives the
// text it inserts the source sentence's character attributes.
TEST_F(Archive, TheCheckAsksFirstHonoursTheTakeOverScoreAndCarriesTheAttributes) {
    ASSERT_EQ(recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "The man is at home."), 1);
    const QString sentence = QStringLiteral("Der Mann ist heute zu Hause.");
    QString found;
    // The near score must lie from 80 to 94. Then the same match is taken in the first part of the
    // test and refused once the take-over score is 95.
    const int near = recallpane::LKTMFind(&found, sentence, 1, 80);
    ASSERT_GE(near, 80);
    ASSERT_LT(near, 95);
    SetText(source, sentence);
    {
        SystemModeGuard guard(source);
        source->SetSelection(0, int(sentence.size()));
        source->Control()->ChangeCharAttributes(kBoldOn | kItalicOn);
        source->SetSelection(0, 0);
    }
    SetText(target, QStringLiteral("My own translation."));
    {
        MessageBoxRecorder boxes({IDNO});
        frame->OnArchiveLokUpAll();
        EXPECT_EQ(Text(target), "My own translation.");
        EXPECT_EQ(boxes.Boxes().size(), 1u); // the question, no report
    }
    {
        // The answers are used in order: yes to the question, then OK to the report. The report is
        // therefore the second box, at index 1.
        MessageBoxRecorder boxes({IDYES, IDOK});
        frame->OnArchiveLokUpAll();
        EXPECT_EQ(Text(target), "The man is at home.");
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_TRUE(boxes.Boxes()[1].text.contains("copied from archive: 1\n"));
        QTextCursor c(target->Control()->document());
        // Position 5 reads the format of the "m" in "man", well inside the inserted text.
        c.setPosition(5);
        EXPECT_EQ(c.charFormat().fontWeight(), QFont::Bold);
        EXPECT_TRUE(c.charFormat().fontItalic());
    }
    // With a take-over score of 95 the near match stays the source sentence.
    WriteFile(dir.filePath("data/Larkspire/TMSERVER.INI"), "[TMServ]\nTakeOverScore=95\n");
    // The new score takes effect through this call. The query below passes 80 and still gets 95
    // back, so the value in the file wins over the one passed in.
    frame->OnInitMemoryWindow();
    ASSERT_EQ(recallpane::LKTMTakeOverScore(80), 95);
    SetText(target, QString());
    MessageBoxRecorder boxes({IDOK});
    frame->OnArchiveLokUpAll();
    EXPECT_EQ(Text(target), sentence);
    EXPECT_EQ(ColourAt(target, 0), QColor(Qt::black));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains("copied from archive: 0\n"))
        << boxes.Boxes()[0].text.toStdString();
}

// The archive holds a translation as it reads: the engine's word-alternative
// groups go, the wording before each stays, and braces a user typed stay.
TEST_F(Archive, TheArchiveKeepsTranslationsWithoutTheirWordAlternativeGroups) {
    SetText(source, QStringLiteral("Die Bestellung ist fertig. Der Mann ist zu Hause."));
    // A group goes together with the space before it: "at home {home|house}." becomes "at home."
    // with no gap before the full stop.
    SetText(target, QStringLiteral("The order {order|mail-order|purchase order} is ready. The "
                                   "man {man|male} is at home {home|house}."));
    frame->OnArchiveAll();
    EXPECT_EQ(Status(), "2 " + ResString(61320));
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, "Die Bestellung ist fertig.", 1, 80), 100);
    EXPECT_EQ(found, "The order is ready.");
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    EXPECT_EQ(found, "The man is at home.");
    // Braces without a bar between them, such as {1} and {A}, are not taken for word alternatives,
    // and neither is the opening brace in "{along." that has no partner.
    EXPECT_EQ(frame->ArchiveSent("Nimm {1} und {A} mit.", "Take {1} and {A} {along."), 1);
    EXPECT_EQ(recallpane::LKTMFind(&found, "Nimm {1} und {A} mit.", 1, 80), 100);
    EXPECT_EQ(found, "Take {1} and {A} {along.");
}

// A pair imported with inline codes holds format tags; whichever road takes
// it into the document (the check, a run, the look-up dialog), its text
// arrives without them.
TEST_F(Archive, FormatTagsOfAnImportedPairNeverReachTheDocument) {
    const QString tmx = dir.filePath("codes.tmx");
    // The raw string keeps the backslashes as they are, so the codes "{\b ", "}" and "\line "
    // reach the importer unchanged. None of them may show up in the plain sentence expected from
    // the three roads below.
    WriteFile(tmx, R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header creationtool="t" creationtoolversion="1" segtype="sentence"
  o-tmf="x" adminlang="en" srclang="de" datatype="rtf"/><body>
<tu><tuv xml:lang="de"><seg>Der Mann ist zu Hause.</seg></tuv>
<tuv xml:lang="en"><seg>The man is <bpt i="1" x="1" type="bold">{\b </bpt>at home<ept i="1">}</ept>.<ph x="2">\line </ph></seg></tuv></tu>
</body></tmx>
)");
    {
        MessageBoxRecorder boxes;
        // The hook plays the user: it enters the path and accepts the dialog. It must be in place
        // before the command opens the dialog, and it is emptied right after so that it does not
        // answer the look-up dialog further down.
        lark::test_support::SetDialogHook([&](QDialog* d) {
            d->findChild<QLineEdit*>("file")->setText(tmx);
            d->accept();
            return true;
        });
        frame->OnArchiveImport();
        lark::test_support::SetDialogHook({});
    }
    const QString plain = QStringLiteral("The man is at home.");
    SetText(source, QStringLiteral("Der Mann ist zu Hause."));
    SetText(target, QString());
    {
        MessageBoxRecorder boxes({IDOK});
        frame->OnArchiveLokUpAll();
        EXPECT_EQ(Text(target), plain);
    }

    SetText(target, QStringLiteral("xx"));
    Caret(source, 3);
    frame->SetActiveView(source, false);
    frame->OnArchiveLookUpSentence();
    QDialog* dialog = recallpane::ActiveLookUpDialog();
    ASSERT_NE(dialog, nullptr);
    {
        // The look-up dialog stays open while the test goes on. The mark is set after it has
        // opened, and the button then replaces the marked "xx" with the translation.
        SystemModeGuard guard(target);
        target->SetSelection(0, 2);
    }
    dialog->findChild<QPushButton*>("take")->click();
    EXPECT_EQ(Text(target), plain);
    dialog->close();

    lksettings::GetPSatzarchiveCLT()->SetDoNotTranslate(true);
    SetText(target, QString());
    frame->ClearTranslations();
    frame->m_internalTM.removeAll();
    Caret(source, 0);
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    EXPECT_EQ(Text(target).trimmed(), plain);
}

TEST_F(Archive, AvailabilityFollowsTmserverIni) {
    // No files: available, and asked again each time.
    EXPECT_EQ(frame->IsArchiveAvailable(), 1);
    // -1 stands for undecided: the call above answered 1 but did not store that answer.
    EXPECT_EQ(frame->m_nUsersActiveTMs, -1);
    const QString shared = dir.filePath("shared/Larkspire/TMSERVER.INI");
    WriteFile(shared, "[TMServ]\nUsersActiveTMs=1\n");
    EXPECT_EQ(frame->IsArchiveAvailable(), 1);
    // The file is read again once it changed, also at the same size.
    WriteFile(shared, "[TMServ]\nUsersActiveTMs=0\n");
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        // The two contents differ in one digit and have the same length, and both writes can fall
        // within one tick of the file time. Moving the time five seconds ahead makes the change
        // visible.
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(frame->IsArchiveAvailable(), 0);
    // Once decided by the user's file, the answer stays.
    WriteFile(dir.filePath("data/Larkspire/TMSERVER.INI"), "[TMServ]\nUserActiveTMs=1\n");
    // The stored 0 holds although a file in the user's data directory now says 1; this call does
    // not decide anew.
    EXPECT_EQ(frame->IsArchiveAvailable(), 0);
    frame->Commands()->UpdateAll();
    // An unavailable archive disables storing a sentence but leaves the check enabled. The states
    // are read after UpdateAll, which brings them up to date.
    EXPECT_FALSE(frame->Commands()->Action(CMainFrame::ID_ARCHIVE_SENT)->isEnabled());
    EXPECT_TRUE(frame->Commands()->Action(CMainFrame::ID_ARCHIVE_CHECK)->isEnabled());
}

TEST_F(Archive, TakingATextBackKeepsTheOuterWhiteSpace) {
    SetText(target, QStringLiteral("Alpha  old\nBeta"));
    {
        // The marked range 5 to 11 splits into two spaces, "old" and the line break. The new text
        // replaces the middle part alone, so "Beta" stays on its own line.
        SystemModeGuard guard(target);
        target->SetSelection(5, 11); // "  old\n"
    }
    const int changes = target->RawChangeCounter();
    frame->OnArchiveInsertText(0, "new");
    EXPECT_EQ(Text(target), "Alpha  new\nBeta");
    // The replacement has to count as a change of the text, not just alter what is shown.
    EXPECT_GT(target->RawChangeCounter(), changes);
}

TEST_F(Archive, LookUpDialogTakesATranslationIntoTheTarget) {
    recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "The man is at home.");
    SetText(source, QStringLiteral("Der Mann ist zu Hause."));
    SetText(target, QStringLiteral("xx"));
    // Offset 3 lies inside the sentence; no mark is needed for the dialog to look up the whole of
    // it.
    Caret(source, 3);
    frame->SetActiveView(source, false);
    frame->OnArchiveLookUpSentence();
    QDialog* dialog = recallpane::ActiveLookUpDialog();
    ASSERT_NE(dialog, nullptr);
    {
        SystemModeGuard guard(target);
        target->SetSelection(0, 2);
    }
    dialog->findChild<QPushButton*>("take")->click();
    EXPECT_EQ(Text(target), "The man is at home.");
    dialog->close();
}

TEST_F(Archive, WordLookUpTakesTheWordWithoutItsDelimiters) {
    SetText(source, QStringLiteral("Ein (Hund), der \"bellt\"! Ende."));
    frame->SetActiveView(source, false);
    Caret(source, 6); // inside "Hund"
    frame->OnArchiveLookUpWord();
    QDialog* dialog = recallpane::ActiveLookUpDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->findChild<QLineEdit*>("query")->text(), "Hund");
    {
        // The eight characters are the two quotation marks, the five letters and the exclamation
        // mark. A marked range is stripped of delimiters just like the word at a caret, and the
        // query goes to the dialog that is already open.
        SystemModeGuard guard(source);
        const int at = int(Text(source).indexOf(u'"'));
        source->SetSelection(at, at + 8); // "bellt"!
    }
    frame->OnArchiveLookUpWord();
    EXPECT_EQ(dialog->findChild<QLineEdit*>("query")->text(), "bellt");
    dialog->close();
}

TEST_F(Archive, AnOverLongSentenceIsArchivedAsItsLast509Characters) {
    QString longSource;
    while (longSource.size() < 600)
        longSource += QStringLiteral("Wort ");
    // 120 words of five characters make 600; cutting the last space and adding a full stop keeps
    // that length. The last 509 characters begin at index 91, which is the second letter of a
    // word, so the stored text starts with "ort" and is not moved to a word boundary.
    longSource = longSource.left(599) + u'.';
    SetText(source, longSource);
    SetText(target, QStringLiteral("Short target."));
    {
        SystemModeGuard s(source), t(target);
        source->SetSelection(0, 600);
        // The 13 characters are the whole target, full stop included. It is short enough to be
        // stored uncut.
        target->SetSelection(0, 13);
    }
    frame->SetActiveView(source, false);
    frame->OnArchiveSent();
    EXPECT_EQ(Status(), ResString(61274));
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, longSource.right(509).trimmed(), 1, 80), 100);
    EXPECT_EQ(found, "Short target.");
}

TEST_F(Archive, RestOfATranslatedTextIsArchivedFromTheCaret) {
    SetText(source, kSource);
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    ASSERT_EQ(frame->m_nSentInfo, 3);
    // The caret behind the first sentence: the second and third go in.
    const int second = int(kSource.indexOf("Der Mann"));
    {
        SystemModeGuard guard(source);
        // The mark covers the full stop of the first sentence and ends right behind it. That
        // sentence counts as passed, so its look-up below gives 0 and the other two give 100.
        source->SetSelection(second - 2, second - 1);
    }
    frame->OnArchiveRest();
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Kunde hat die Rechnung nicht bezahlt.", 1, 80), 0);
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    const QString reads = CMainFrame::RemoveBraceGroups(Text(target));
    EXPECT_TRUE(reads.contains(found)) << found.toStdString();
    EXPECT_EQ(recallpane::LKTMFind(&found, "Ich zahle die Zinsen der Bank.", 1, 80), 100);
    EXPECT_TRUE(reads.contains(found)) << found.toStdString();
}

// With the assistant: the archive settings change only the page's archive
// block; what the page said before stays in its history.
class ArchiveAssistant : public Archive {
protected:
    // SetPaneFactories replaces the whole set. The base must run first, or its set without the
    // assistant would win, and the two panes it names have to be named here again.
    void BeforeFrame() override {
        Archive::BeforeFrame();
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        panes.assistant = &CreateAssistantPane;
        CMainFrame::SetPaneFactories(panes);
    }
    // The test leaves its dialog hook installed, so it is emptied here, also when the test stops
    // early.
    void TearDown() override {
        lark::test_support::SetDialogHook({});
        Archive::TearDown();
    }
};

TEST_F(ArchiveAssistant, ArchiveSettingsKeepTheAssistantsHistory) {
    ASSERT_NE(frame->m_pAssistant, nullptr);
    frame->AssiCreatestate(7, false, false);
    // Two messages are needed: finding the older one afterwards shows that the history survived
    // and not just the latest status.
    frame->AssiSetStatus("first step", true);
    frame->AssiSetStatus("second step", true);
    // The settings dialog is cancelled, so the page is checked after a visit that accepted
    // nothing.
    lark::test_support::SetDialogHook([](QDialog* d) {
        d->reject();
        return true;
    });
    frame->OnArchiveSettings();
    EXPECT_TRUE(frame->m_pAssistant->PageSource().contains("first step"))
        << frame->m_pAssistant->PageSource().toStdString();
    EXPECT_EQ(frame->m_pAssistant->State(), 7);
}

// The user marks the last translated sentence (F7) and types a sentence of
// their own over it: archiving the sentence stores what was typed.
TEST_F(Archive, ASentenceTypedOverTheMarkedTranslationIsArchivedAsTyped) {
    // Both texts report to the internal memory's listeners from before the first text is set.
    // Typing over a translation later reaches it by the same way.
    source->setDocumentChangeListener(frame->m_internalTM.getSourceChangeListener());
    target->setDocumentChangeListener(frame->m_internalTM.getTargetChangeListener());
    source->SetSystemMode(false);
    target->SetSystemMode(false);
    SetText(source, kSource);
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    const QString before = Text(target);
    const int third = int(before.lastIndexOf(QLatin1String("I pay")));
    ASSERT_GT(third, 0) << before.toStdString();
    // The simulated keys go to the editor's viewport, and the command works on the active view.
    // Window, focus and active view are therefore set to the target before anything is marked or
    // typed.
    QApplication::setActiveWindow(frame.get());
    target->Control()->setFocus();
    frame->SetActiveView(target, false);
    // The caret stands three characters into the last sentence; the command has to widen it to the
    // full sentence, which the next check confirms before the typing relies on it.
    Caret(target, third + 3);
    frame->OnMark();
    ASSERT_EQ(target->SelectedText(2048).trimmed(), before.mid(third).trimmed());
    const QString typed = QStringLiteral("The bank gets my interest.");
    // The first key replaces the mark and the others follow it. As the marked sentence is the last
    // one, the text must end with the typed words and nothing left over.
    QTest::keyClicks(target->Control()->viewport(), typed);
    ASSERT_EQ(Text(target), before.left(third) + typed);

    // This time the command starts from the target side. The typed sentence shares no wording with
    // the old translation, yet it has to be paired with the third source sentence.
    Caret(target, third + 5);
    frame->OnArchiveSent();
    EXPECT_EQ(Status(), ResString(61274));
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, "Ich zahle die Zinsen der Bank.", 1, 80), 100);
    EXPECT_EQ(found.trimmed(), typed);
    source->setDocumentChangeListener(nullptr);
    target->setDocumentChangeListener(nullptr);
}

} // namespace
} // namespace lark
