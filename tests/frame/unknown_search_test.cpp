// The unknown-word search in a real frame on the engine's test lexicon and
// hunspell: sentence by sentence through the dispatcher's answers, the words
// listed with their suggestions and marked in the source text, busy flags
// set and cleared by the search, stopping, and a long text.
#include "field_fixture.h"
#include "frame/unknown_words_pane.h"
#include "support/message_box_recorder.h"

#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace lark {
namespace {

class UnknownSearch : public test_support::FieldFrame {
protected:
    void BeforeFrame() override {
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        CMainFrame::SetPaneFactories(panes);
    }
    void SetUp() override {
        FieldFrame::SetUp();
        if (HasFatalFailure())
            return;
        frame->ClearBusyFlags();
        dialog = dynamic_cast<CUnknownWordsDialog*>(frame->m_pUnknownWordsDlg);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(frame->HandleTransLoading());
    }
    void TearDown() override {
        FieldFrame::TearDown();
        CMainFrame::SetPaneFactories({});
    }
    void WaitForEnd(int timeoutMs = 30000) {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->SpellSearchRunning(); }, timeoutMs));
    }
    bool MarkedWord(int at, int length) const {
        for (int i = at; i < at + length; ++i)
            if (!source->Control()->HasUnknownWordAt(i))
                return false;
        return true;
    }
    CUnknownWordsDialog* dialog = nullptr;
};

const QString kText =
    QStringLiteral("Der Kunde hat die Rechnng nicht bezahlt. Das Haus ist gross. Der Mann zahlt.");

TEST_F(UnknownSearch, WholeTextListsSuggestsAndMarksWithoutBlocking) {
    SetText(source, kText);
    frame->OnSpellCheckText();
    // The answers come later, through the event loop: the search is running
    // and the frame busy meanwhile.
    EXPECT_TRUE(frame->SpellSearchRunning());
    EXPECT_EQ(frame->isbusy, 1);
    WaitForEnd();
    EXPECT_EQ(frame->isbusy, 0);
    const QStringList words = dialog->Words();
    EXPECT_TRUE(words.contains(QStringLiteral("Rechnng => Rechnung")))
        << words.join(u'|').toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("gross => groß"))) << words.join(u'|').toStdString();
    EXPECT_FALSE(words.contains(QStringLiteral("Kunde")));
    const int typo = int(kText.indexOf(QStringLiteral("Rechnng")));
    EXPECT_TRUE(MarkedWord(typo, 7));
    EXPECT_FALSE(source->Control()->HasUnknownWordAt(int(kText.indexOf(QStringLiteral("Kunde")))));
    // The suggestions stop with the search.
    dialog->AddWord(QStringLiteral("Tisschen"), 0);
    EXPECT_EQ(dialog->Words().last(), QStringLiteral("Tisschen"));
}

TEST_F(UnknownSearch, ACaretSearchesItsSentenceOnlyAndKeepsTheList) {
    SetText(source, kText);
    dialog->AddWord(QStringLiteral("Vorher"), 0);
    const int inSecond = int(kText.indexOf(QStringLiteral("Haus")));
    {
        SystemModeGuard guard(source);
        source->Control()->SetSelection({inSecond, inSecond});
    }
    frame->OnSpellCheckSentence();
    WaitForEnd();
    const QStringList words = dialog->Words();
    EXPECT_TRUE(words.contains(QStringLiteral("Vorher")));
    EXPECT_TRUE(words.contains(QStringLiteral("gross => groß"))) << words.join(u'|').toStdString();
    EXPECT_FALSE(words.join(u'|').contains(QStringLiteral("Rechnng")));
    EXPECT_EQ(frame->isbusy, 0);
    EXPECT_EQ(source->Control()->GetSelection(), (Selection{inSecond, inSecond}));
}

TEST_F(UnknownSearch, AStopEndsAfterTheSentenceInFlight) {
    SetText(source, kText);
    frame->OnSpellCheckText();
    frame->OnAssiStopSpell();
    WaitForEnd();
    // The first sentence's words are in; the rest of the text was not sent.
    const QString all = dialog->Words().join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("Rechnng")));
    EXPECT_FALSE(all.contains(QStringLiteral("gross")));
    EXPECT_EQ(frame->isbusy, 0);
}

// Esc in the window stops a running automatic check the way the
// assistant's Cancel link does: the sentence in flight is finished, the
// frame is free again and the assistant says the check was cancelled. Once
// no search runs, Esc reaches the text as any other key.
TEST_F(UnknownSearch, EscStopsTheCheckAndIsAnOrdinaryKeyAfterwards) {
    frame->show();
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
    QTest::qWait(50); // what the first show starts has run
    SetText(source, kText);
    source->Control()->setFocus();
    frame->AutoCheckUnknownWords(-1, -1);
    ASSERT_TRUE(frame->SpellSearchRunning());
    QTest::keyClick(source->Control()->viewport(), Qt::Key_Escape);
    WaitForEnd();
    const QString all = dialog->Words().join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("Rechnng"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QStringLiteral("gross"))) << all.toStdString();
    EXPECT_EQ(frame->isbusy, 0);
    // The first sentence's marks are whole; nothing after it is marked.
    EXPECT_TRUE(MarkedWord(int(kText.indexOf(QStringLiteral("Rechnng"))), 7));
    EXPECT_FALSE(MarkedWord(int(kText.indexOf(QStringLiteral("gross"))), 5));

    bool escReached = false;
    struct Spy : QObject {
        bool* seen;
        explicit Spy(bool* s) : seen(s) {}
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::KeyPress &&
                static_cast<QKeyEvent*>(e)->key() == Qt::Key_Escape)
                *seen = true;
            return false;
        }
    } spy(&escReached);
    source->Control()->viewport()->installEventFilter(&spy);
    QTest::keyClick(source->Control()->viewport(), Qt::Key_Escape);
    EXPECT_TRUE(escReached) << "no search runs: Esc is not taken";
    EXPECT_FALSE(frame->SpellSearchRunning());
}

TEST_F(UnknownSearch, ABusyFlagTheSearchDidNotSetStaysSet) {
    SetText(source, kText);
    frame->isbusy = 1; // a run of someone else
    frame->CheckSelection();
    WaitForEnd();
    EXPECT_EQ(frame->isbusy, 1);
    frame->isbusy = 0;
    // With nothing busy the search sets the flag and clears it at its end.
    frame->CheckSelection();
    EXPECT_EQ(frame->isbusy, 1);
    WaitForEnd();
    EXPECT_EQ(frame->isbusy, 0);
}

TEST_F(UnknownSearch, TheAutomaticCheckDetectsTheSubjectAreaOfTheText) {
    // The lexicon tags "Bank" and "Zins" with banking (2) and "Rechnung" with
    // economy (1), which one word does not carry.
    SetText(source, QStringLiteral("Die Bank zahlt Zinsen. Der Zins steigt. Die Rechnung kommt."));
    frame->m_bAutoSubjectAreas = 1;
    frame->m_nSubjectArea = 9;
    frame->AutoCheckUnknownWords(-1, -1);
    WaitForEnd();
    EXPECT_EQ(frame->m_nBestSubjectArea, 2);
    EXPECT_EQ(frame->m_nSubjectArea, 2);
    EXPECT_EQ(frame->m_nPrevSubjectArea, 9);
    EXPECT_EQ(frame->isbusy, 0);

    // Nothing tagged: no best area, and automatic areas fall back to 0.
    SetText(source, QStringLiteral("Der Mann isst."));
    frame->AutoCheckUnknownWords(-1, -1);
    WaitForEnd();
    EXPECT_EQ(frame->m_nBestSubjectArea, -1);
    EXPECT_EQ(frame->m_nSubjectArea, 0);
}

// The selected keys of the translator's subject-area list.
QStringList SelectedAreas() {
    QStringList keys;
    relay32::ReloadGlobalSGList(int(g_hTranslator));
    if (auto list = relay32::GetGlobalSGList(int(g_hTranslator)))
        for (const relay32::SGEntry& e : list->entries)
            if (e.selected)
                keys << e.key;
    return keys;
}

TEST_F(UnknownSearch, TheAssistantsApplyAndRestoreLinksUseTheListsTheDetectionKept) {
    frame->m_bAutoSubjectAreas = 1;
    frame->m_nSubjectArea = 9;
    ASSERT_EQ(frame->SetSingleSubjArea(9), 0);
    ASSERT_EQ(SelectedAreas(), QStringList{QStringLiteral("jur")});
    SetText(source, QStringLiteral("Die Bank zahlt Zinsen. Der Zins steigt. Die Rechnung kommt."));
    frame->AutoCheckUnknownWords(-1, -1);
    WaitForEnd();
    EXPECT_EQ(source->Control()->ModeWord(), 0x4000u);
    ASSERT_NE(frame->m_pSubjectAreaList, nullptr);
    ASSERT_NE(frame->m_pSubjectAreaList2, nullptr);
    EXPECT_EQ(SelectedAreas(), QStringList{QStringLiteral("banking")});

    // Restore the previous areas: the law area of before, and its number.
    MessageBoxRecorder boxes({IDYES, IDYES});
    frame->OnAssiAutoSubjAreasOff();
    EXPECT_EQ(frame->m_nSubjectArea, 9);
    EXPECT_EQ(SelectedAreas(), QStringList{QStringLiteral("jur")});
    // Apply the detected ones again.
    frame->OnAssiAutoSubjAreasOn();
    EXPECT_EQ(frame->m_nSubjectArea, 2);
    EXPECT_EQ(SelectedAreas(), QStringList{QStringLiteral("banking")});
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(UnknownSearch, LongTextFinishesCanBeStoppedAndKeepsTheWindowResponsive) {
    QFile file(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    SetText(source, QString::fromUtf8(file.readAll()));
    ASSERT_GT(source->Control()->TextLength(), 1000);
    QElapsedTimer clock;
    clock.start();
    frame->OnSpellCheckText();
    // A timer of the window still fires while the search runs.
    bool fired = false;
    QTimer::singleShot(0, frame.get(), [&] { fired = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return fired; }, 5000));
    EXPECT_TRUE(frame->SpellSearchRunning());
    WaitForEnd(120000);
    std::printf("unknown-word search over long-de.txt: %lld ms, %lld entries\n",
                static_cast<long long>(clock.elapsed()),
                static_cast<long long>(dialog->Words().size()));
    EXPECT_GT(dialog->Words().size(), 0);
    EXPECT_EQ(frame->isbusy, 0);

    frame->OnSpellCheckText();
    QTest::qWait(50);
    frame->OnAssiStopSpell();
    WaitForEnd();
    EXPECT_EQ(frame->isbusy, 0);
}

// A text with a long stretch of empty lines (the user's file had 240,000):
// the blank paragraphs hold no words, the search passes over them and ends
// in the time the words take, and finds and marks the words on both sides;
// the check leaves the text unchanged (no step to undo, nothing to save).
TEST_F(UnknownSearch, EmptyLinesArePassedOverAndTheTextStaysUnchanged) {
    const QString before = QStringLiteral("Der Kunde hat die Rechnng nicht bezahlt.\n");
    const QString after = QStringLiteral("Das Haus ist gross.\n\n   \n");
    SetText(source, before + QString(240000, u'\n') + after);
    source->Control()->document()->clearUndoRedoStacks();
    source->SetChangeCounter(0);
    frame->AutoCheckUnknownWords(-1, -1);
    WaitForEnd();
    const QString all = dialog->Words().join(u'|');
    EXPECT_TRUE(all.contains(QStringLiteral("Rechnng"))) << all.toStdString();
    EXPECT_TRUE(all.contains(QStringLiteral("gross"))) << all.toStdString();
    const int gross = int(source->Control()->PlainText().lastIndexOf(QStringLiteral("gross")));
    EXPECT_TRUE(MarkedWord(gross, 5));
    EXPECT_TRUE(MarkedWord(int(before.indexOf(QStringLiteral("Rechnng"))), 7));
    EXPECT_EQ(frame->isbusy, 0);
    EXPECT_FALSE(source->Control()->document()->isUndoAvailable());
    EXPECT_EQ(source->ChangeCounter(), 0);
}

} // namespace
} // namespace lark
