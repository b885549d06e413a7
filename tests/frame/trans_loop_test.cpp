// The translation loop in a real frame with the text views, on the engine and
// its small test lexicon: the four translate commands, what they leave in the
// target view, the units and sentence records, cancelling, and the checks a
// running translation needs.
#include "app/lk_doc.h"
#include "field_fixture.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "model/view_boundary_cache.h"
#include "outside/basekit/alternatives.h"
#include "outside/lexpanes32/cancel_dialog.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lkengine/lkengine.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"
#include "support/test_options.h"
#include "views/document_files.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

// Every command under test starts a run that goes on through the event loop after the call has
// returned. So the usual order is: set the source text, place the caret or selection, call the
// command, then WaitForRun() before reading the target, the units or the records. Tests that look
// at a running translation slow the engine with SetWordDelay and check before they wait.
class TransLoop : public test_support::FieldFrame {
protected:
    // The factories are static to the frame class, so they have to be in place before the base
    // fixture builds its frame. SetUp() then finds the finished panes in the frame's members, and
    // TearDown() takes the factories out again for the tests that follow.
    void BeforeFrame() override {
        // The program's own panes.
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        CMainFrame::SetPaneFactories(panes);
    }
    void SetUp() override {
        FieldFrame::SetUp();
        // A failed ASSERT inside the base SetUp() returns only from that function. Without this
        // check the lines below would go on and use a frame that may not exist.
        if (HasFatalFailure())
            return;
        // Idle() and WaitForRun() judge by the busy flags, so each test has to begin with both at
        // zero.
        frame->ClearBusyFlags();
        pane = frame->m_pUnknownWordsDlg;
        ASSERT_NE(pane, nullptr);
        ASSERT_NE(frame->m_pStatDlg, nullptr);
        // The unit list hears both views, and they report user edits, as
        // after the frame's first showing.
        source->setDocumentChangeListener(frame->m_internalTM.getSourceChangeListener());
        target->setDocumentChangeListener(frame->m_internalTM.getTargetChangeListener());
        source->SetSystemMode(false);
        target->SetSystemMode(false);
        // Plain translations unless a test asks for word alternatives.
        SetWordAlternatives(false);
    }
    // Reads the translator's current options, changes the one flag and writes them back, so that
    // the other options keep their values. The translator is loaded first because its handle is
    // needed for both calls. Use it before the run starts. A failed ASSERT in here ends only this
    // helper, though the test still counts as failed.
    void SetWordAlternatives(bool on) {
        ASSERT_TRUE(frame->HandleTransLoading());
        relay32::OPTION options;
        ASSERT_EQ(relay32::GetOptions(int(g_hTranslator), options), relay32::Ok);
        if (on)
            options.flags |= relay32::OptWordAlternatives;
        else
            options.flags &= ~quint32(relay32::OptWordAlternatives);
        ASSERT_EQ(relay32::SetOptions(int(g_hTranslator), options), relay32::Ok);
    }
    // The word delay is reset first because a test that stops at a failed ASSERT never reaches its
    // own reset, and the next test would run slowly. The factories are cleared only after the base
    // has taken the frame down.
    void TearDown() override {
        lark::test_support::SetWordDelay(0);
        FieldFrame::TearDown();
        CMainFrame::SetPaneFactories({});
    }
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    // A run is over only when both values are zero; either of them alone still counts as running.
    bool Idle() const { return frame->isbusy == 0 && frame->TransLoop == 0; }
    // qWaitFor keeps the event loop turning, and that is what lets the run go forward; a blocking
    // wait would stall it. The limit is 120000 ms. On a timeout the ASSERT leaves only this
    // helper, so the caller goes on with a test that has already failed.
    void WaitForRun() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return Idle(); }, 120000));
    }
    // An empty selection serves as the caret. The view is in system mode just while the caret is
    // set and is back in its former state when the guard goes out of scope.
    void Caret(CLKView* view, int at) {
        SystemModeGuard guard(view);
        view->SetSelection(at, at);
    }

    // Every unit's source and target texts stand where its spans say, and
    // every recorded sentence has its two fields over its texts.
    void ExpectPairsConsistent() {
        const QString src = Text(source), tgt = Text(target);
        int units = 0;
        // The last index is included in the loop. Slots without a unit are skipped and not
        // counted, so gaps in the list do not upset the comparison with the record count.
        for (int i = 0; i <= frame->m_internalTM.findLastTranslationUnit(); ++i) {
            CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(i);
            if (!unit)
                continue;
            ++units;
            const QString s = QString::fromUtf8(unit->getSource() ? unit->getSource() : "");
            const QString t = QString::fromUtf8(unit->getTarget() ? unit->getTarget() : "");
            // mid() returns a shorter or empty string when the span lies beyond the text, so a
            // wrong boundary shows up as a failed comparison and not as a crash.
            EXPECT_EQ(
                src.mid(unit->getSourceLBoundary() + unit->getSourcePaddingBefore(), s.size()), s)
                << "unit " << i;
            EXPECT_EQ(
                tgt.mid(unit->getTargetLBoundary() + unit->getTargetPaddingBefore(), t.size()), t)
                << "unit " << i;
        }
        EXPECT_EQ(units, frame->m_nSentInfo);
        TextControl* sc = source->Control();
        TextControl* tc = target->Control();
        for (int i = 0; i < frame->m_nSentInfo; ++i) {
            const SentInfo* record = frame->m_ppSentInfo[size_t(i)];
            ASSERT_NE(record, nullptr);
            quint32 number = 0;
            ASSERT_TRUE(sc->FieldNumber(record->sourceField, &number));
            // Field numbers start at 1 while records start at 0: record 0 has source field number
            // 1.
            EXPECT_EQ(int(number), i + 1);
            // Both sides are trimmed because blanks around a sentence may lie inside the field or
            // outside it; only the words have to agree.
            EXPECT_EQ(sc->FieldText(record->sourceField).trimmed(), record->source.trimmed());
            ASSERT_GT(record->targetField, 0) << "record " << i;
            // value(0) gives an empty string when a record has no translation, so an empty list
            // fails here against a filled field without reading past its end.
            EXPECT_EQ(tc->FieldText(record->targetField).trimmed(),
                      record->translations.value(0).trimmed());
        }
    }

    IUnknownWordsPane* pane = nullptr;
};

// Four sentences in two paragraphs, 132 characters with both line ends. They start at 0, 42, 65
// and 97. The tests rely on these details: the doubled blank before the fourth sentence, the line
// break after the second, and a surname that is reported as an unknown word.
const QString kText =
    QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt. Der Mann ist zu Hause.\n"
                   "Ich zahle die Zinsen der Bank.  Guten Morgen, Frau Blumenkohlfeld.\n");

TEST_F(TransLoop, EntireTextKeepsOrderSpacingAndParagraphs) {
    SetText(source, kText);
    frame->OnTransAll();
    WaitForRun();
    const QString tgt = Text(target);
    const QStringList lines = tgt.split(u'\n');
    // Two line ends give three parts, the last one empty. A lost or an added paragraph would
    // change the number.
    ASSERT_EQ(lines.size(), 3) << tgt.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("The customer"))) << tgt.toStdString();
    EXPECT_TRUE(lines[0].contains(QStringLiteral(". The man"))) << tgt.toStdString();
    // Two blanks between the sentences stay two blanks.
    EXPECT_TRUE(lines[1].contains(QStringLiteral(".  Good morning"))) << tgt.toStdString();
    EXPECT_EQ(frame->m_nSentInfo, 4);
    ExpectPairsConsistent();
    // The unknown name reached the list; the statistics counted the run; the
    // run ended idle.
    const QStringList words = pane->Words();
    // Exactly one entry may contain the name, so a word entered twice fails as well as a missing
    // one.
    EXPECT_TRUE(words.filter(QStringLiteral("Blumenkohlfeld")).size() == 1)
        << words.join(u',').toStdString();
    const StatCounters& counted = frame->m_pStatDlg->Counters();
    EXPECT_EQ(counted.sentences, 4);
    // The whole source counts, line ends and blanks between sentences included: 132 for this text.
    EXPECT_EQ(counted.sourceChars, int(kText.size()));
    EXPECT_GE(counted.withUnknownWords, 1);
    EXPECT_EQ(frame->m_pCancelDlg, nullptr);
    EXPECT_EQ(frame->bIstInDieBinsenGegangen, 0);
}

TEST_F(TransLoop, SentenceAtTheCaretIsTranslatedAlone) {
    SetText(source, kText);
    // The second sentence starts at 42, so 50 is the place right behind "Der Mann".
    Caret(source, 50); // in "Der Mann ist zu Hause."
    frame->OnTransSentenceCmd();
    WaitForRun();
    // The whole target is compared, not just a part, so a neighbouring sentence translated by
    // mistake would show.
    EXPECT_EQ(Text(target).trimmed(), QStringLiteral("The man is at home."));
    EXPECT_EQ(frame->m_nSentInfo, 1);
    ExpectPairsConsistent();
}

TEST_F(TransLoop, ASentenceTranslatedAgainRefillsItsRecord) {
    SetText(source, kText);
    frame->OnTransAll();
    WaitForRun();
    // The number of source fields before the second run. It has to be the same afterwards, which
    // shows that the old field was used again and no second one was laid over the sentence.
    const int fields = int(Fields(source).size());
    // The user changes the second sentence's source and translates it again.
    const int at = Text(source).indexOf(QStringLiteral("Hause"));
    source->SetSelection(at, at + 5);
    // This edit is made outside system mode, so the unit list hears of it as a user's edit. The
    // sentence becomes one character shorter and the units behind it have to move along.
    source->Control()->ReplaceSelection(QStringLiteral("Haus"));
    Caret(source, at + 1);
    frame->SetActiveView(source);
    frame->OnTransSentenceCmd();
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 4);
    EXPECT_EQ(int(Fields(source).size()), fields);
    // Records follow the order of the text, so index 1 is the second sentence both before and
    // after the repeat.
    const SentInfo* record = frame->m_ppSentInfo[1];
    ASSERT_NE(record, nullptr);
    EXPECT_TRUE(record->source.contains(QStringLiteral("Haus."))) << record->source.toStdString();
    // A count of one proves that the new translation took the place of the old one; had it been
    // added beside it, there would be two.
    EXPECT_EQ(Text(target).count(QStringLiteral("The man")), 1) << Text(target).toStdString();
}

TEST_F(TransLoop, AnImageStandsInFrontOfItsSentencesTranslation) {
    SetText(source, QStringLiteral("Der Mann ist zu Hause. Der Kunde hat die Rechnung bezahlt."));
    {
        // A picture inside the second sentence.
        SystemModeGuard quiet(source);
        // The picture goes in through a cursor on the document, in front of "Rechnung". The
        // guard's block ends before the command, so the run starts with the view out of system
        // mode.
        QTextCursor c(source->Control()->document());
        c.setPosition(int(Text(source).indexOf(QStringLiteral("Rechnung"))));
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        c.insertImage(picture);
    }
    frame->OnTransAll();
    WaitForRun();
    const QString tgt = Text(target);
    // A picture takes up one character in the text, the object replacement character, so its place
    // can be found and compared like that of a letter.
    const int image = int(tgt.indexOf(QChar::ObjectReplacementCharacter));
    ASSERT_GE(image, 0) << tgt.toStdString();
    EXPECT_EQ(tgt.count(QChar::ObjectReplacementCharacter), 1);
    EXPECT_LT(image, int(tgt.indexOf(QStringLiteral("The customer")))) << tgt.toStdString();
    EXPECT_GT(image, int(tgt.indexOf(QStringLiteral("at home.")))) << tgt.toStdString();
    // The picture must not stay between the words: the end of the translated sentence has to be in
    // one piece.
    EXPECT_TRUE(tgt.contains(QStringLiteral("paid the invoice."))) << tgt.toStdString();
}

TEST_F(TransLoop, SelectionIsTranslatedUpToItsEnd) {
    SetText(source, kText);
    // With this text the selection covers 42 to 97, which is the second and third sentences with
    // the line break between them.
    const int from = kText.indexOf(QStringLiteral("Der Mann"));
    const int to = kText.indexOf(QStringLiteral("Guten"));
    {
        SystemModeGuard guard(source);
        source->SetSelection(to, from); // backwards: the larger end is the limit
    }
    frame->OnTransMarked();
    WaitForRun();
    const QString tgt = Text(target);
    EXPECT_TRUE(tgt.startsWith(QStringLiteral("The man is at home."))) << tgt.toStdString();
    EXPECT_FALSE(tgt.contains(QStringLiteral("customer"))) << tgt.toStdString();
    EXPECT_FALSE(tgt.contains(QStringLiteral("morning"))) << tgt.toStdString();
    EXPECT_EQ(frame->m_nSentInfo, 2);
    // The end of the selection limits just this one run. If the limit were left standing, the next
    // run would also stop there.
    EXPECT_EQ(frame->m_nRunLimit, 0);
    ExpectPairsConsistent();
}

TEST_F(TransLoop, RestOfTextReplacesOnlyTheTranslationsFromTheCaretOn) {
    SetText(source, kText);
    frame->OnTransAll();
    WaitForRun();
    const QString first = Text(target);
    // Everything in front of this place is the first sentence's translation with its spacing. It
    // has to come through the second run character for character.
    const int keep = first.indexOf(QStringLiteral("The man"));
    ASSERT_GT(keep, 0);

    // A changed third sentence, then the rest from there.
    const int third = kText.indexOf(QStringLiteral("Ich zahle"));
    {
        SystemModeGuard guard(source);
        // "Ich" and "Sie" are both three characters long, so no later sentence moves. That matters
        // because the change is made in system mode, where it is not taken for a user's edit.
        source->SetSelection(third, third + 3);
        source->Control()->ReplaceSelection(QStringLiteral("Sie"));
    }
    Caret(source, third + 2);
    frame->OnTransRest();
    WaitForRun();
    const QString second = Text(target);
    // The comparison uses the length from the first run, so a shift or a rewrite in front of the
    // caret sentence would be seen even if the words were the same.
    EXPECT_EQ(second.left(keep), first.left(keep)) << second.toStdString();
    EXPECT_TRUE(second.contains(QStringLiteral("The man is at home."))) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("I pay"))) << second.toStdString();
    // Two sentences are kept and two are translated again. The count must stay at four and not
    // grow to six.
    EXPECT_EQ(frame->m_nSentInfo, 4);
    ExpectPairsConsistent();
}

TEST_F(TransLoop, CancelStopsTheRunAndLeavesItConsistent) {
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("Der Mann ist zu Hause. ");
    SetText(source, text);
    // The delay keeps twenty short sentences from being finished before the dialog can be looked
    // at and the run cancelled.
    lark::test_support::SetWordDelay(20);
    frame->OnTransAll();
    ASSERT_NE(frame->m_pCancelDlg, nullptr);
    // At least two finished sentences are awaited so that the cancelled run leaves real units and
    // records behind for the consistency check.
    ASSERT_TRUE(QTest::qWaitFor([this] { return frame->m_nSentInfo >= 2; }, 120000));
    // The dialog knows the run's length and shows how far it is.
    auto* dialog = qobject_cast<lexpanes32::CancelDialog*>(frame->m_pCancelDlg);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->SentTotal(), 20);
    // Just the end of the text is compared, since the number in front of it depends on how far the
    // run has come by now.
    EXPECT_TRUE(dialog->NumberText().endsWith(QStringLiteral(" of 20")))
        << dialog->NumberText().toStdString();
    EXPECT_GE(dialog->ProgressBar()->value(), 1);
    lexpanes32::CancelRunningTranslation();
    // The cancel call does not end the run by itself; the flags fall to zero later, in the event
    // loop. The values below are settled only after this wait.
    WaitForRun();
    lark::test_support::SetWordDelay(0);
    EXPECT_LT(frame->m_nSentInfo, 20);
    EXPECT_EQ(frame->m_pCancelDlg, nullptr);
    EXPECT_EQ(frame->m_nRunMode, 0);
    EXPECT_EQ(frame->m_nRunLimit, 0);
    ExpectPairsConsistent();
    // A later run works again, once the user agrees to replace the target.
    MessageBoxRecorder replace({IDYES});
    frame->OnTransAll();
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 20);
}

TEST_F(TransLoop, EditsAfterTheRunKeepThePairs) {
    SetText(source, kText);
    frame->OnTransAll();
    WaitForRun();
    // The user rewords the second sentence on both sides.
    const auto replace = [](CLKView* view, const QString& what, const QString& with) {
        const int at = view->Control()->PlainText().indexOf(what);
        ASSERT_GE(at, 0);
        view->SetSelection(at, at + int(what.size()));
        view->Control()->ReplaceSelection(with);
    };
    replace(source, QStringLiteral("Mann"), QStringLiteral("Herr Doktor"));
    replace(target, QStringLiteral("man"), QStringLiteral("gentleman"));
    // The units around it still hold their sentences where they stand.
    for (int i : {0, 2, 3}) {
        CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(i);
        ASSERT_NE(unit, nullptr) << i;
        EXPECT_EQ(Text(source).mid(unit->getSourceLBoundary() + unit->getSourcePaddingBefore(),
                                   unit->getSourceStringLength()),
                  QString::fromUtf8(unit->getSource()))
            << i;
        EXPECT_EQ(Text(target).mid(unit->getTargetLBoundary() + unit->getTargetPaddingBefore(),
                                   unit->getTargetStringLength()),
                  QString::fromUtf8(unit->getTarget()))
            << i;
    }
    CInternalTranslationUnit* edited = frame->m_internalTM.getTranslationUnitAt(1);
    ASSERT_NE(edited, nullptr);
    // For the edited unit the test looks at the span in the view: it must have grown with the new
    // word. The text stored in the unit is not compared.
    EXPECT_TRUE(Text(target)
                    .mid(edited->getTargetLBoundary(), edited->getTargetSpanLength())
                    .contains(QStringLiteral("gentleman")));

    // Synchronisation finds the partner of the last sentence.
    const int s4 = Text(source).indexOf(QStringLiteral("Guten"));
    frame->SetActiveView(source);
    Caret(source, s4 + 2);
    EXPECT_EQ(frame->SyncSentence(0), 1);
    EXPECT_TRUE(target->SelectedText(200).contains(QStringLiteral("morning")))
        << target->SelectedText(200).toStdString();
}

TEST_F(TransLoop, CommandsChangeNothingWhileARunIsGoing) {
    SetText(source, kText);
    lark::test_support::SetWordDelay(30);
    frame->OnTransAll();
    // The command has already returned and the run still has its work before it. This is the state
    // that the checks below need, and the word delay makes it last.
    ASSERT_EQ(frame->isbusy, 1);
    // The test does not wait between this snapshot and the checks, so a difference in text or
    // record count would come from the commands called in between.
    const QString before = Text(target);
    const int records = frame->m_nSentInfo;
    // Neither emptied nor given a new limit.
    frame->OnTransAll();
    EXPECT_EQ(Text(target), before);
    EXPECT_EQ(frame->m_nSentInfo, records);
    frame->OnTransMarked();
    // A marked run would set a limit here. Zero shows that the running translation keeps its whole
    // range.
    EXPECT_EQ(frame->m_nRunLimit, 0);
    frame->OnTransRest();
    EXPECT_EQ(frame->TransLoop, 1);
    // The menu refuses them too.
    EXPECT_FALSE(frame->Commands()->QueryState(CMainFrame::ID_TRANS_ALL).IsEnabled());
    lark::test_support::SetWordDelay(0);
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 4);
    EXPECT_TRUE(frame->Commands()->QueryState(CMainFrame::ID_TRANS_ALL).IsEnabled());
}

TEST_F(TransLoop, WordAlternativesOfAResultBelongToItsUnit) {
    SetWordAlternatives(true);
    SetText(source, QStringLiteral("Der Mann ist zu Hause."));
    Caret(source, 3);
    frame->OnTransSentenceCmd();
    WaitForRun();
    const QString tgt = Text(target).trimmed();
    EXPECT_TRUE(tgt.contains(QStringLiteral("{man|husband}"))) << tgt.toStdString();
    CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(0);
    ASSERT_NE(unit, nullptr);
    // The attribute is looked up by this exact name, which the later tests use as well.
    ASSERT_TRUE(unit->hasUserAttr("_trans_word_alt_bin_"));
    auto* attr = dynamic_cast<CTUBinaryAttribute*>(unit->getUserAttr("_trans_word_alt_bin_"));
    ASSERT_NE(attr, nullptr);
    // The attribute hands out a pointer without its type, so this cast is right only as long as
    // the entry holds a vector of CAlternatives. Code that stores another type under the name has
    // to change the casts in this file too.
    auto* list = static_cast<std::vector<basekit::CAlternatives>*>(attr->getPointerValue());
    ASSERT_NE(list, nullptr);
    // One list entry belongs to each group in the text, so counting the opening braces gives the
    // expected size.
    ASSERT_EQ(int(list->size()), int(tgt.count(u'{')));
    // Each block knows its place in the target text.
    for (const basekit::CAlternatives& block : *list) {
        // Both ends are inclusive: start is the place of "{" and end the place of "}" itself. They
        // are checked against the untrimmed text, because trimming could shift the places.
        long start = 0, end = 0;
        ASSERT_TRUE(block.getBlockBoundaries(start, end));
        EXPECT_EQ(Text(target).at(int(start)), u'{');
        EXPECT_EQ(Text(target).at(int(end)), u'}');
        // Alternatives are counted from 1, so in {man|husband} the 1 stands for "man".
        EXPECT_EQ(block.getSelectedAlternative(), 1);
    }
}

TEST_F(TransLoop, ChoosingAWordAlternativeReplacesTheWordAndGoesToTheNextTranslation) {
    SetWordAlternatives(true);
    SetText(source, QStringLiteral("Der Kunde hat bezahlt. Der Mann ist zu Hause."));
    frame->OnTransAll();
    WaitForRun();
    const QString before = Text(target);
    ASSERT_TRUE(
        before.startsWith(QStringLiteral("The customer {customer|client|patron} has paid.")))
        << before.toStdString();
    // These two pointers are used again after the choice. They stay good only because choosing a
    // word changes the units in place and does not build new ones.
    CInternalTranslationUnit* first = frame->m_internalTM.getTranslationUnitAt(0);
    CInternalTranslationUnit* second = frame->m_internalTM.getTranslationUnitAt(1);
    ASSERT_TRUE(first && second);
    const int secondLeft = second->getTargetLBoundary();

    // Nothing to choose on a word outside the groups, nor in the source view.
    frame->SetActiveView(target);
    // Place 1 lies in "The", which belongs to no group.
    Caret(target, 1);
    EXPECT_FALSE(frame->Commands()->QueryState(CMainFrame::ID_WA_USE_TRANSLATION).IsEnabled());
    const int client = int(before.indexOf(QStringLiteral("client")));
    {
        SystemModeGuard guard(target);
        // The selection covers just "client" inside the braces, the second reading of the group.
        target->SetSelection(client, client + 6);
    }
    // The selection in the target stays as it is; only the active view changes. The command
    // therefore depends on both the active view and the selection.
    frame->SetActiveView(source);
    EXPECT_FALSE(frame->Commands()->QueryState(CMainFrame::ID_WA_USE_TRANSLATION).IsEnabled());
    frame->SetActiveView(target);
    EXPECT_TRUE(frame->Commands()->QueryState(CMainFrame::ID_WA_USE_TRANSLATION).IsEnabled());

    frame->OnWAUseTranslation();
    const QString after = Text(target);
    EXPECT_TRUE(after.startsWith(QStringLiteral("The client {customer|client|patron} has paid.")))
        << after.toStdString();
    // The unit keeps its list, the group its place; the units behind follow.
    auto* attr = dynamic_cast<CTUBinaryAttribute*>(first->getUserAttr("_trans_word_alt_bin_"));
    ASSERT_NE(attr, nullptr);
    auto* list = static_cast<std::vector<basekit::CAlternatives>*>(attr->getPointerValue());
    ASSERT_TRUE(list && list->size() == 1u);
    long open = 0, close = 0;
    ASSERT_TRUE((*list)[0].getBlockBoundaries(open, close));
    EXPECT_EQ(after.at(int(open)), u'{');
    EXPECT_EQ(after.at(int(close)), u'}');
    // The group keeps its order after the choice, and just the number moves on: "client" is entry
    // 2 of {customer|client|patron}.
    EXPECT_EQ((*list)[0].getSelectedAlternative(), 2);
    // "customer" has 8 characters and "client" 6, so the sentence behind starts 2 places earlier.
    EXPECT_EQ(second->getTargetLBoundary(), secondLeft - 2);
    // A single choice does not enter the presets; only the global command does that.
    EXPECT_TRUE(frame->m_presetAlternatives.empty());

    // The sentence translated again takes the choice.
    Caret(source, 3);
    frame->OnTransSentenceCmd();
    WaitForRun();
    // In the new translation the chosen reading stands first in the group, whereas right after the
    // choice the group still had its old order.
    EXPECT_TRUE(
        Text(target).startsWith(QStringLiteral("The client {client|customer|patron} has paid.")))
        << Text(target).toStdString();
}

TEST_F(TransLoop, AWordAlternativeChosenAlwaysReachesLaterSentences) {
    SetWordAlternatives(true);
    SetText(source, QStringLiteral("Der Kunde hat bezahlt. Der Kunde ist zu Hause."));
    frame->OnTransAll();
    WaitForRun();
    const QString before = Text(target);
    const int patron = int(before.indexOf(QStringLiteral("patron")));
    ASSERT_GT(patron, 0) << before.toStdString();
    frame->SetActiveView(target);
    {
        SystemModeGuard guard(target);
        // An empty selection inside a word of the group is enough; the word need not be marked as
        // a whole.
        target->SetSelection(patron + 2, patron + 2);
    }
    frame->Commands()->Execute(CMainFrame::ID_WA_USE_TRANSLATION_GLOBALLY);
    EXPECT_TRUE(Text(target).startsWith(QStringLiteral("The patron {")))
        << Text(target).toStdString();
    ASSERT_EQ(frame->m_presetAlternatives.size(), 1u);
    // A second choice for the same word replaces the preset's reading.
    const int client = int(Text(target).indexOf(QStringLiteral("client")));
    {
        SystemModeGuard guard(target);
        target->SetSelection(client, client + 1);
    }
    frame->OnWAUseTranslationGlobally();
    ASSERT_EQ(frame->m_presetAlternatives.size(), 1u);
    // Still one preset, now with reading 2, "client". A second entry for the same word would leave
    // it open which one a later sentence takes.
    EXPECT_EQ(frame->m_presetAlternatives[0]->getSelectedAlternative(), 2);

    // Another sentence with the word, translated later, takes the preset.
    Caret(source, int(Text(source).lastIndexOf(QStringLiteral("Kunde"))));
    frame->OnTransSentenceCmd();
    WaitForRun();
    const QString after = Text(target);
    // The first sentence was not translated again, so its group keeps the old order with just the
    // word in front exchanged. The second, below, has the preset's reading in front of the group
    // as well.
    EXPECT_TRUE(after.startsWith(QStringLiteral("The client {customer|client|patron} has paid.")))
        << after.toStdString();
    EXPECT_TRUE(after.contains(QStringLiteral(". The client {client|customer|patron} is at home")))
        << after.toStdString();
}

TEST_F(TransLoop, ErasingTheWordAlternativesLeavesCleanSentencesAndRightSpans) {
    SetWordAlternatives(true);
    SetText(source, QStringLiteral("Der Kunde hat bezahlt. Der Mann ist zu Hause."));
    frame->OnTransAll();
    WaitForRun();
    const QString before = Text(target);
    ASSERT_EQ(before.count(u'{'), 2) << before.toStdString();
    // A stray "}" in the user's text, before the groups, is no group's end.
    {
        SystemModeGuard guard(target);
        target->SetSelection(0, 0);
        target->Control()->ReplaceSelection(QStringLiteral("a} "));
    }
    // The three characters were put in under system mode, so the unit list is told of them by
    // hand. Otherwise every span would lie 3 places too far left and the groups would be looked
    // for in the wrong places.
    frame->m_internalTM.modifyTarget(0, 3, -1, -1);
    {
        // Answered No: nothing changes.
        MessageBoxRecorder boxes({IDNO});
        frame->OnEditRemoveAlternatives();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text,
                  QStringLiteral("Delete all word-alternatives from the target text?"));
        EXPECT_EQ(Text(target), QStringLiteral("a} ") + before);
    }
    MessageBoxRecorder boxes({IDYES});
    frame->Commands()->Execute(CMainFrame::ID_EDIT_REMOVE_ALTERNATIVES);
    const QString after = Text(target);
    // Each group goes together with one of the blanks around it: "customer
    // {customer|client|patron} has" becomes "customer has". The user's own "}" stays.
    EXPECT_TRUE(after.startsWith(QStringLiteral("a} The customer has paid. The man is at home.")))
        << after.toStdString();
    EXPECT_FALSE(after.contains(QStringLiteral("  ")));
    for (int i = 0; i < 2; ++i) {
        CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(i);
        ASSERT_NE(unit, nullptr);
        EXPECT_FALSE(unit->hasUserAttr("_trans_word_alt_bin_"));
    }
    // Two things move this boundary: the 3 characters put in at the front, and the first
    // sentence's group taken out before it. It is right only if the units were told of both.
    EXPECT_EQ(frame->m_internalTM.getTranslationUnitAt(1)->getTargetLBoundary(),
              int(after.indexOf(QStringLiteral("The man"))));
    ASSERT_GE(frame->m_nSentInfo, 1);
    // The records hold their own copies of the translations, so cleaning the view alone would
    // leave the groups in them.
    for (int i = 0; i < frame->m_nSentInfo; ++i)
        for (const QString& t : frame->m_ppSentInfo[size_t(i)]->translations)
            EXPECT_FALSE(t.contains(u'{')) << t.toStdString();
}

// Paragraph count, numbered paragraphs and table shapes of a control's text.
struct Structure {
    int paragraphs = 0;
    int numbered = 0;
    // Rows and columns of each table, in the order in which NextTable() gives them.
    std::vector<std::pair<int, int>> tables;
    bool operator==(const Structure&) const = default;
};

// Walks the plain text line by line and asks the control about each paragraph by the place where
// it starts. Text that ends with a line end counts one more, empty paragraph: "ab\n" gives 2.
Structure StructureOf(TextControl* control) {
    Structure s;
    const QString text = control->PlainText();
    s.paragraphs = int(text.count(u'\n')) + 1;
    int at = 0;
    for (const QString& line : text.split(u'\n')) {
        if (control->ParagraphFlags(at) & 4)
            ++s.numbered;
        // The next paragraph starts behind the line and its line end: with "ab\ncd" the places are
        // 0 and 3.
        at += int(line.size()) + 1;
    }
    // 0 asks for the first table and is also the answer when there are no more.
    for (int id = control->NextTable(0); id != 0; id = control->NextTable(id)) {
        int rows = 0, columns = 0;
        control->TableSize(id, &rows, &columns);
        s.tables.emplace_back(rows, columns);
    }
    return s;
}

TEST_F(TransLoop, TheSampleLetterKeepsItsStructure) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    // The letter's lines carry no end marks: the user follows the advice
    // to let a line break end a sentence.
    frame->m_nOptionValue = 1;
    const Structure before = StructureOf(source->Control());
    // The letter has to contain a table and numbered paragraphs. Without these two checks a sample
    // that had lost them would still pass, since zero equals zero.
    ASSERT_EQ(before.tables.size(), 1u);
    ASSERT_GT(before.numbered, 0);
    frame->OnTransAll();
    WaitForRun();
    const Structure after = StructureOf(target->Control());
    EXPECT_EQ(after.paragraphs, before.paragraphs) << Text(source).toStdString() << "\n=====\n"
                                                   << Text(target).toStdString();
    EXPECT_EQ(after.numbered, before.numbered);
    EXPECT_EQ(after.tables, before.tables);
    EXPECT_GT(frame->m_nSentInfo, 15);
    ExpectPairsConsistent();
}

// The long-text dialog stood in for: it remembers what it was handed and
// writes the given result where the output is expected.
struct FakeLongText : ILongTextTranslation {
    bool Offered() const override { return true; }
    // A test sets this before the run. Only Finished writes an output file; with another outcome
    // the fake still records what it was asked.
    Outcome outcome = Finished;
    QByteArray result;
    // Both stay empty until Run() is called, which lets a test tell whether the frame went to the
    // dialog at all.
    QString inPath, outPath;
    QByteArray input;
    Outcome Run(const QString& in, const QString& out, qint64) override {
        inPath = in;
        outPath = out;
        QFile source(in);
        // The input is read here and kept because the frame removes the file when the run is over,
        // and the test looks at it after that.
        if (source.open(QIODevice::ReadOnly))
            input = source.readAll();
        if (outcome == Finished) {
            QFile target(out);
            if (target.open(QIODevice::WriteOnly))
                target.write(result);
        }
        return outcome;
    }
};

TEST_F(TransLoop, ALongPlainTextGoesThroughTheFileRoad) {
    // 600 lines and full stops against a limit of 500 (no free memory).
    QString text;
    // Each line adds one full stop and one line end: 300 lines make 300 + 300 = 600.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Der Mann ist zu Hause.\n");
    QFile file(dir.filePath(QStringLiteral("long.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    SetText(source, text);
    source->SetFilePath(file.fileName());
    CMainFrame::SetAvailableMemoryProbe([] { return quint64(0); });
    auto* road = new FakeLongText;
    road->result = "The man is at home.<br>\nThe man.<br>\n";
    // The service pointer takes over the object. The raw pointer is kept to read the recorded
    // values and is good as long as the frame holds this service.
    frame->Services().longText.reset(road);
    frame->m_nOptionValue = 1; // a line break ends a sentence: "<br>" marks it
    const int changes = target->RawChangeCounter();

    frame->OnTransAll();
    // The probe can be taken back at once because this road is finished inside OnTransAll(). For
    // the same reason the checks follow without WaitForRun(). It is static, so leaving it set
    // would reach into later tests.
    CMainFrame::SetAvailableMemoryProbe({});
    // The engine saw the view's text with its line breaks marked; the target
    // holds the result without the marks; no sentence was recorded.
    EXPECT_TRUE(road->input.startsWith("Der Mann ist zu Hause.<br>\n"));
    EXPECT_EQ(Text(target), QStringLiteral("The man is at home.\nThe man.\n"));
    // The new text counts as changed (raised by 3 on top of the edit itself).
    EXPECT_GE(target->RawChangeCounter(), changes + 3);
    EXPECT_NE(target->ChangeCounter(), 0);
    EXPECT_EQ(frame->m_nSentInfo, 0);
    EXPECT_FALSE(QFile::exists(road->inPath));
    EXPECT_FALSE(QFile::exists(road->outPath));
    EXPECT_TRUE(Idle());
}

TEST_F(TransLoop, TheFileRoadIsLeftForTheLoopWhenDeclinedOrShort) {
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Der Mann ist zu Hause.\n");
    SetText(source, text);
    // The test gives the view a path but writes no file there. The road can still be tried below,
    // since its input comes from the view's text.
    source->SetFilePath(dir.filePath(QStringLiteral("long.txt")));
    auto* road = new FakeLongText;
    road->outcome = ILongTextTranslation::Declined;
    frame->Services().longText.reset(road);
    // Plenty of memory: the text is short enough for the loop.
    CMainFrame::SetAvailableMemoryProbe([] { return quint64(1) << 40; });
    frame->OnTransAll();
    EXPECT_TRUE(road->inPath.isEmpty());
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 300);
    // Little memory, but the user declines the file road: the loop runs.
    CMainFrame::SetAvailableMemoryProbe([] { return quint64(0); });
    // The target is still full from the first run, so the second one asks whether to replace it.
    MessageBoxRecorder replace({IDYES});
    frame->OnTransAll();
    CMainFrame::SetAvailableMemoryProbe({});
    // A filled path proves that the dialog was asked and declined. Without this check the loop's
    // result alone would look the same as in the first half.
    EXPECT_FALSE(road->inPath.isEmpty());
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 300);
    EXPECT_TRUE(Text(target).startsWith(QStringLiteral("The man is at home.")));
}

TEST_F(TransLoop, WithoutALongTextDialogTheFileRoadIsNotOffered) {
    // The program's own services: a long text with little memory writes no
    // file for the road and goes through the loop.
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Der Mann ist zu Hause.\n");
    QFile file(dir.filePath(QStringLiteral("long.TXT")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.toUtf8());
    file.close();
    SetText(source, text);
    source->SetFilePath(file.fileName());
    frame->m_nOptionValue = 1;
    const QString olin = lkengine::LKAPIGetOLInPath();
    // An empty path would place the test file below in the working directory, and the check would
    // then say nothing about the engine's folder.
    ASSERT_FALSE(olin.isEmpty());
    // A file of that name is left as it is: the road neither writes nor
    // removes it.
    const QString input = QFileInfo(olin).dir().filePath(QStringLiteral("FasttransIn.txt"));
    {
        // The block closes the file, so its content is on disk before the command runs. Afterwards
        // a changed content shows a write, and a failed open shows a removal.
        QFile keep(input);
        ASSERT_TRUE(keep.open(QIODevice::WriteOnly | QIODevice::Truncate));
        keep.write("keep");
    }
    CMainFrame::SetAvailableMemoryProbe([] { return quint64(0); });
    frame->OnTransAll();
    CMainFrame::SetAvailableMemoryProbe({});
    {
        QFile keep(input);
        ASSERT_TRUE(keep.open(QIODevice::ReadOnly));
        EXPECT_EQ(keep.readAll(), QByteArray("keep"));
    }
    QFile::remove(input);
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 300);
    EXPECT_TRUE(Text(target).startsWith(QStringLiteral("The man is at home.")));
}

// A run draws the views a few times a second; when it ends, or is
// cancelled, they draw every change again.
TEST_F(TransLoop, TheViewsDrawAgainWhenARunEnds) {
    QString text;
    for (int i = 0; i < 10; ++i)
        text += QStringLiteral("Der Mann ist zu Hause. ");
    SetText(source, text);
    // The second run replaces the first one's translation: asked first.
    MessageBoxRecorder boxes;
    // One answer is enough for both rounds: in the first the target is still empty and no question
    // comes.
    boxes.Answer(IDYES);
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "finished");
        lark::test_support::SetWordDelay(10);
        frame->OnTransAll();
        // Checked directly after the start, before events are handled, since the views are drawn
        // now and then during the run.
        EXPECT_FALSE(source->updatesEnabled());
        EXPECT_FALSE(target->updatesEnabled());
        if (cancel) {
            ASSERT_TRUE(QTest::qWaitFor([this] { return frame->m_nSentInfo >= 2; }, 120000));
            lexpanes32::CancelRunningTranslation();
        }
        WaitForRun();
        lark::test_support::SetWordDelay(0);
        // Drawing may come back a moment after the flags show idle, so the test allows it up to
        // 2000 ms.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return source->updatesEnabled() && target->updatesEnabled(); }, 2000));
    }
}

TEST_F(TransLoop, PaneRequestsAreTakenOnlyFromTheFramesOwnPanes) {
    SetText(source, kText);
    frame->OnTransAll();
    WaitForRun();
    QLabel stranger;
    CMainFrame::PaneRecord use;
    use.kind = CMainFrame::PaneUseAlternative;
    use.recordIndex = 0;
    use.alternative = 2;
    // The same request is sent twice, first from a foreign widget and then from the pane. Just the
    // sender differs, so it alone decides between the two answers.
    EXPECT_FALSE(frame->OnPaneCopyData(&stranger, use));
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(frame->OnPaneCopyData(pane->Window(), use));
    // This text has 4 records, so 0 to 3 are the valid indexes.
    use.recordIndex = 99; // no such sentence
    EXPECT_FALSE(frame->OnPaneCopyData(pane->Window(), use));
    CMainFrame::PaneRecord odd;
    odd.kind = 0x1234;
    EXPECT_FALSE(frame->OnPaneCopyData(pane->Window(), odd));
}

TEST_F(TransLoop, ARecordThatOverstatesItsAlternativesIsNotTrusted) {
    SetText(source, QStringLiteral("Der Mann ist zu Hause."));
    Caret(source, 3);
    lark::test_support::SetWordDelay(30);
    frame->OnTransSentenceCmd();
    ASSERT_EQ(frame->isbusy, 1);
    // The run was started with the delay, which keeps the engine's own answer back until the
    // record below has been handed in. Nothing waits in between.
    lark::test_support::SetWordDelay(0);
    // A forged answer arrives first: more blocks than a result may hold.
    relay32::SentenceRecord forged;
    forged.target = QStringLiteral("The {man|husband} is at home.");
    forged.unknownWords = QStringLiteral("0");
    forged.compounds = QStringLiteral("0");
    // The text has one group while the count claims 40.
    forged.selectableCount = 40;
    frame->OnCopyData(relay32::kCopyDataSentence, forged);
    CInternalTranslationUnit* unit = frame->m_internalTM.getTranslationUnitAt(0);
    ASSERT_NE(unit, nullptr);
    EXPECT_FALSE(unit->hasUserAttr("_trans_word_alt_bin_"));
    // Only the list of alternatives is dropped; the sentence itself goes into the target as it
    // came, braces included.
    EXPECT_EQ(Text(target).trimmed(), QStringLiteral("The {man|husband} is at home."));
    // The run is still going and has to end before the frame is taken down.
    WaitForRun();
}

TEST_F(TransLoop, SplitOffWhiteSpaceCases) {
    struct Case {
        // The three parts put together give the text again. Text made of white space alone goes to
        // the lead and leaves core and trail empty. Control characters such as 0x01 and 0x1f count
        // as white space, blanks inside the core stay. The last text is written as two literals
        // because "\x01a" would be read as one longer hex number.
        QString text, core, lead, trail;
    } cases[] = {
        {"  Satz. \n", "Satz.", "  ", " \n"},
        {"Satz.", "Satz.", "", ""},
        {" \t\n", "", " \t\n", ""},
        {"", "", "", ""},
        {"\x01"
         "a b\x1f",
         "a b", "\x01", "\x1f"},
    };
    for (const Case& c : cases) {
        QString core, lead, trail;
        SplitOffWhiteSpace(c.text, &core, &lead, &trail);
        EXPECT_EQ(core, c.core) << c.text.toStdString();
        EXPECT_EQ(lead, c.lead) << c.text.toStdString();
        EXPECT_EQ(trail, c.trail) << c.text.toStdString();
    }
    QString core;
    // Lead and trail may be left out by passing null.
    SplitOffWhiteSpace(QStringLiteral(" x "), &core, nullptr, nullptr);
    EXPECT_EQ(core, QStringLiteral("x"));
}

TEST_F(TransLoop, OverLongSelectionsAreCutBehindASeparator) {
    // 300 characters, a ';' at 280, a ',' at 290, then more words.
    QString text = QString(280, u'a') + u';' + QString(9, u'b') + u',' + QString(400, u'c') + u'.';
    SetText(source, text);
    // The selection runs backwards, from 692 to 0. The larger end is the one that is shortened,
    // whichever member holds it, so 0 stays in place.
    CMainFrame::MarkRecord sel{int(text.size()), 0};
    int length = 0;
    frame->LimitSelectionLength(sel, &length, source);
    // The ";" is at index 280 and stays with the first part, so the length is 281. It is chosen
    // although the "," at 290 stands further on.
    EXPECT_EQ(length, 281);
    EXPECT_EQ(sel.first, 281);
    EXPECT_EQ(sel.second, 0);

    // Without a separator there is no good place to cut, and the length falls back to the fixed
    // limit.
    text = QString(600, u'x');
    SetText(source, text);
    sel = {0, 600};
    frame->LimitSelectionLength(sel, &length, source);
    EXPECT_EQ(length, CMainFrame::kLongestSentence);
    // A selection within the limit keeps its length.
    sel = {0, 100};
    frame->LimitSelectionLength(sel, &length, source);
    EXPECT_EQ(length, 100);
}

} // namespace
} // namespace lark

namespace lark {
namespace {

// The target's file belongs to the source text it was saved with: a
// whole-text run on another text leaves the target without a name, so that
// Save asks instead of overwriting the other translation; a run again on the
// same text keeps it.
TEST_F(TransLoop, AWholeTextRunOnAnotherSourceLeavesTheTargetUnnamed) {
    // This local directory hides the fixture's member of the same name.
    QTemporaryDir dir;
    const auto write = [&dir](const char* name, const char* text) {
        QFile f(dir.filePath(QLatin1String(name)));
        // The lambda returns a value, and ASSERT can be used only in functions that return
        // nothing, hence EXPECT. The file is closed when the lambda ends, before a view loads it.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
        return f.fileName();
    };
    const QString first = write("first.txt", "Der Mann ist zu Hause.\r\n");
    const QString other = write("other.txt", "Der Kunde hat bezahlt.\r\n");
    const QString saved = dir.filePath(QStringLiteral("first-en.rtf"));
    ASSERT_EQ(source->LoadFile(false, true, first), 1);
    frame->OnTransAll();
    WaitForRun();
    // Stands in for the file dialog and answers with the fixed path. It holds a reference to a
    // local variable, so it is taken out again right after the save.
    SetFileDialogFunction([&saved](QWidget*, const FileDialogRequest&) {
        return FileDialogAnswer{true, saved, 0};
    });
    target->OnFileSaveAs();
    SetFileDialogFunction({});
    ASSERT_EQ(target->GetFilePath(), saved);

    MessageBoxRecorder replace({IDYES});
    frame->OnTransAll(); // the same text once more
    WaitForRun();
    EXPECT_EQ(target->GetFilePath(), saved);

    // (the re-run leaves the source counted as edited, which would ask to
    // save it first: not what this test is about)
    source->SetChangeCounter(0);
    ASSERT_EQ(source->LoadFile(false, true, other), 1);
    // The answer given to the recorder at the start was for the repeated run; this run replaces a
    // translation too and needs its own.
    replace.Answer(IDYES);
    frame->OnTransAll();
    WaitForRun();
    EXPECT_TRUE(Text(target).startsWith(QStringLiteral("The customer")))
        << Text(target).toStdString();
    EXPECT_TRUE(target->GetFilePath().isEmpty());
    EXPECT_TRUE(target->FileNameText().contains(ResString(61228))) << "(untitled)";
    // The file is read from disk, not from the view: the view now shows the other text's
    // translation, and only the file can tell whether the saved one was written over.
    QFile kept(saved);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_TRUE(kept.readAll().contains("man")) << "the first translation stays as saved";
}

} // namespace
} // namespace lark
