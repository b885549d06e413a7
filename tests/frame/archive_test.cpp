// The sentence archive in a real frame with the text views, on the engine's
// test lexicon: archiving a translated text, the archive check with its
// colours and report, the translation loop taking archived sentences, the
// availability rule and taking a text back.
#include "field_fixture.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/recallpane.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "services/archive/archive_memory.h"

#include <QDateTime>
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

void WriteFile(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

class Archive : public test_support::FieldFrame {
protected:
    void BeforeFrame() override {
        qputenv("XDG_DATA_HOME", dir.filePath("data").toUtf8());
        qputenv("XDG_DATA_DIRS", dir.filePath("shared").toUtf8());
        lksettings::_InitSatzarchiveCLT({});
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        CMainFrame::SetPaneFactories(panes);
        CMainFrame::SetServicesSetup([](FrameServices& services) {
            services.memory = MakeArchiveMemory([] { return g_nTransDir; });
            services.archive = MakeSentenceArchive();
        });
    }
    void SetUp() override {
        FieldFrame::SetUp();
        if (HasFatalFailure())
            return;
        frame->ClearBusyFlags();
        frame->OnInitMemoryWindow();
        ASSERT_TRUE(recallpane::LKTMIsActiveOpen(-1)) << recallpane::LastError().toStdString();
    }
    void TearDown() override {
        FieldFrame::TearDown();
        CMainFrame::SetPaneFactories({});
        CMainFrame::SetServicesSetup({});
    }
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    QString Status() { return frame->m_wndStatusBar->currentMessage(); }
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
        QString core, leading = "?", trailing = "?";
        SplitOuterWhiteSpace(c.text, &core, &leading, &trailing);
        EXPECT_EQ(core, c.core);
        EXPECT_EQ(leading, c.leading);
        EXPECT_EQ(trailing, c.trailing);
    }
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
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    EXPECT_EQ(found, "The man is at home.");
    // Archiving again adds nothing.
    frame->OnArchiveAll();
    EXPECT_EQ(Status(), "0 " + ResString(61320));

    // The check of a text with one sentence changed.
    SetText(source, QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist heute "
                                   "zu Hause. Guten Morgen."));
    SetText(target, QString());
    MessageBoxRecorder boxes;
    frame->OnArchiveLokUpAll();
    const QString tgt = Text(target);
    EXPECT_TRUE(tgt.startsWith("The customer did not pay the invoice. ")) << tgt.toStdString();
    EXPECT_TRUE(tgt.contains("The man is at home.")) << tgt.toStdString();
    EXPECT_TRUE(tgt.endsWith("Guten Morgen.")) << tgt.toStdString();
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
    EXPECT_TRUE(report.contains(QStringLiteral("Average evaluation of segments copied from "
                                               "archive: %1%")
                                    .arg((100 + near) / 2)))
        << report.toStdString();
    EXPECT_EQ(frame->TransLoop, 0);
    EXPECT_EQ(frame->TransLoopPre, 0);
}

TEST_F(Archive, TranslationRunTakesArchivedSentences) {
    lksettings::GetPSatzarchiveCLT()->SetDoNotTranslate(true);
    ASSERT_EQ(recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "At home is the man."), 1);
    SetText(source,
            QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist zu Hause."));
    frame->OnTransAll();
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
    lksettings::GetPUebersetzer()->SetOpt(lksettings::GetPUebersetzer()->GetOpt() | 4);
    ASSERT_EQ(recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "At home is the man."), 1);
    SetText(source, QString::fromUtf8("Das Haus ist gro\u00df. Der Mann ist zu Hause."));
    frame->OnTransAll();
    ASSERT_TRUE(
        QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; }, 120000));
    ASSERT_EQ(frame->m_nSentInfo, 2);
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
    Caret(source, int(kSource.indexOf("Mann")));
    frame->SetActiveView(source, false);
    frame->OnArchiveSent();
    EXPECT_EQ(Status(), ResString(61274));
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    EXPECT_TRUE(tgt.contains(found)) << found.toStdString();
    EXPECT_TRUE(found.endsWith(u'.')) << found.toStdString();
    // An empty target side is not archived.
    EXPECT_EQ(frame->ArchiveSent("Etwas.", QString()), 2);
    EXPECT_EQ(Status(), ResString(61273));
}

TEST_F(Archive, AvailabilityFollowsTmserverIni) {
    // No files: available, and asked again each time.
    EXPECT_EQ(frame->IsArchiveAvailable(), 1);
    EXPECT_EQ(frame->m_nUsersActiveTMs, -1);
    const QString shared = dir.filePath("shared/Larkspire/TMSERVER.INI");
    WriteFile(shared, "[TMServ]\nUsersActiveTMs=1\n");
    EXPECT_EQ(frame->IsArchiveAvailable(), 1);
    // The file is read again once it changed, also at the same size.
    WriteFile(shared, "[TMServ]\nUsersActiveTMs=0\n");
    {
        QFile file(shared);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(5),
                                     QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(frame->IsArchiveAvailable(), 0);
    // Once decided by the user's file, the answer stays.
    WriteFile(dir.filePath("data/Larkspire/TMSERVER.INI"), "[TMServ]\nUserActiveTMs=1\n");
    EXPECT_EQ(frame->IsArchiveAvailable(), 0);
    frame->Commands()->UpdateAll();
    EXPECT_FALSE(frame->Commands()->Action(CMainFrame::ID_ARCHIVE_SENT)->isEnabled());
    EXPECT_TRUE(frame->Commands()->Action(CMainFrame::ID_ARCHIVE_CHECK)->isEnabled());
}

TEST_F(Archive, TakingATextBackKeepsTheOuterWhiteSpace) {
    SetText(target, QStringLiteral("Alpha  old\nBeta"));
    {
        SystemModeGuard guard(target);
        target->SetSelection(5, 11); // "  old\n"
    }
    const int changes = target->RawChangeCounter();
    frame->OnArchiveInsertText(0, "new");
    EXPECT_EQ(Text(target), "Alpha  new\nBeta");
    EXPECT_GT(target->RawChangeCounter(), changes);
}

TEST_F(Archive, LookUpDialogTakesATranslationIntoTheTarget) {
    recallpane::LKTMArchivieren(0, "Der Mann ist zu Hause.", "The man is at home.");
    SetText(source, QStringLiteral("Der Mann ist zu Hause."));
    SetText(target, QStringLiteral("xx"));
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
    longSource = longSource.left(599) + u'.';
    SetText(source, longSource);
    SetText(target, QStringLiteral("Short target."));
    {
        SystemModeGuard s(source), t(target);
        source->SetSelection(0, 600);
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
        source->SetSelection(second - 2, second - 1);
    }
    frame->OnArchiveRest();
    QString found;
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Kunde hat die Rechnung nicht bezahlt.", 1, 80), 0);
    EXPECT_EQ(recallpane::LKTMFind(&found, "Der Mann ist zu Hause.", 1, 80), 100);
    EXPECT_TRUE(Text(target).contains(found)) << found.toStdString();
    EXPECT_EQ(recallpane::LKTMFind(&found, "Ich zahle die Zinsen der Bank.", 1, 80), 100);
    EXPECT_TRUE(Text(target).contains(found)) << found.toStdString();
}

} // namespace
} // namespace lark
