// Translating again after a whole-text run: a selection, a second run and a
// new target leave every other sentence, every format and the source alone.
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "loop_fixture.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"

#include <QTest>
#include <gtest/gtest.h>

namespace lark {
namespace {

class TransRedo : public test_support::LoopFrame {
protected:
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    // The whole text of a view as the RTF filter saves it.
    static QByteArray Rtf(CLKView* view) {
        TextTransfer all;
        all.kind = TextTransfer::Rtf;
        all.selectionOnly = false;
        EXPECT_TRUE(view->Control()->Save(all));
        return all.data;
    }
    void LoadLetterAndTranslate(int lineBreakEndsSentence) {
        ASSERT_TRUE(
            source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
        frame->m_nOptionValue = lineBreakEndsSentence;
        MessageBoxRecorder replace({IDYES}); // an earlier case's translation
        frame->OnTransAll();
        WaitForRun();
    }
    // Selects [from, to) of the source as the user would.
    void Select(int from, int to) {
        SystemModeGuard guard(source);
        source->SetSelection(from, to);
    }
};

TEST_F(TransRedo, ASelectionTranslatedAgainReplacesOnlyItsOwnTranslation) {
    struct Case {
        int lineBreakEndsSentence;
        const char* from; // the selection starts here ...
        int length;       // ... and runs this long (0: to the end of its line)
    } cases[] = {
        {0, "Mit freundlichen", 0}, // part of the closing, a sentence over three lines
        {1, "Mit freundlichen", 0}, // the closing line, a sentence of its own
        {0, "Alle Preise", 20},     // inside a sentence in the middle of a paragraph
        {0, "Menge", 0},            // a table cell
        {1, "Das Angebot ist", 0},  // a list item
        {0, "Hinweis", 0},          // an underlined line
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + (c.lineBreakEndsSentence ? " (line breaks)" : ""));
        LoadLetterAndTranslate(c.lineBreakEndsSentence);
        if (HasFatalFailure())
            return;
        const QString text = Text(target);
        const QByteArray sourceRtf = Rtf(source), targetRtf = Rtf(target);
        const int records = frame->m_nSentInfo;
        const int from = int(Text(source).indexOf(QString::fromUtf8(c.from)));
        ASSERT_GE(from, 0);
        const int to = c.length ? from + c.length : int(Text(source).indexOf(u'\n', from));
        Select(to, from);
        MessageBoxRecorder boxes;
        frame->SetActiveView(source);
        ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANS_MARKED));
        WaitForRun();
        // The engine gives the same translation again: nothing else changed.
        EXPECT_EQ(Text(target), text);
        EXPECT_EQ(Rtf(target), targetRtf);
        EXPECT_EQ(Rtf(source), sourceRtf);
        EXPECT_EQ(frame->m_nSentInfo, records);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST_F(TransRedo, ASecondRunAsksFirstAndNeitherItNorANewTargetChangeTheSource) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    // The table's header row is bold, its cells centred upright.
    const QByteArray loaded = Rtf(source);
    ASSERT_TRUE(loaded.contains("\\b\\cf1 Artikel}")) << loaded.toStdString();
    frame->OnTransAll();
    WaitForRun();
    EXPECT_EQ(Rtf(source), loaded);
    const QString translated = Text(target);
    const int records = frame->m_nSentInfo;
    ASSERT_GT(records, 0);

    // The user is asked; No leaves everything as it was.
    MessageBoxRecorder boxes({IDNO, IDYES});
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANS_ALL));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61490));
    EXPECT_EQ(boxes.Boxes()[0].style & MB_TYPEMASK, MB_YESNO);
    EXPECT_EQ(frame->isbusy, 0);
    EXPECT_EQ(Text(target), translated);
    EXPECT_EQ(frame->m_nSentInfo, records);

    // Yes: the text is translated again; the source is untouched.
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANS_ALL));
    WaitForRun();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(Text(target), translated);
    EXPECT_EQ(frame->m_nSentInfo, records);
    EXPECT_EQ(Rtf(source), loaded);

    // A new target text drops the translations; the source stays as loaded.
    boxes.Answer(IDNO); // not saved
    target->OnFileNew();
    EXPECT_FALSE(target->Control()->HasText());
    EXPECT_EQ(frame->m_nSentInfo, 0);
    EXPECT_EQ(Rtf(source), loaded);

    // An empty target is filled without a question.
    boxes.Clear();
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANS_ALL));
    WaitForRun();
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(Text(target), translated);
}

// The sentence fields are the program's bookkeeping: no run, whole or of
// one sentence, counts as a change of the source, leaves a step of undo in
// it or changes what a save writes; and the user's own last edit is still
// the one that Undo takes back.
TEST_F(TransRedo, RunsLeaveTheSourceUnchangedAndItsUndoAlone) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    TextControl* sc = source->Control();
    // One edit of the user's own at the start of the text.
    source->SetSelection(0, 0);
    sc->ReplaceSelection(QStringLiteral("X"));
    source->SetChangeCounter(0);
    const QByteArray edited = Rtf(source);
    const UndoKind userEdit = sc->GetUndoKind();
    ASSERT_EQ(userEdit, UndoKind::Insertion);
    const int steps = sc->document()->availableUndoSteps();

    MessageBoxRecorder boxes({IDYES, IDYES, IDYES});
    const auto unchanged = [&](const char* step) {
        SCOPED_TRACE(step);
        EXPECT_LT(source->RawChangeCounter(), 2) << "closing would ask to save the source";
        EXPECT_EQ(sc->GetUndoKind(), userEdit);
        EXPECT_EQ(sc->document()->availableUndoSteps(), steps);
        EXPECT_EQ(Rtf(source), edited);
    };
    frame->OnTransAll();
    WaitForRun();
    ASSERT_GT(frame->m_nSentInfo, 0);
    unchanged("first run");
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANS_ALL));
    WaitForRun();
    unchanged("second run");
    const int from = int(sc->PlainText().indexOf(QStringLiteral("Alle Preise")));
    ASSERT_GE(from, 0);
    Select(from + 20, from);
    frame->SetActiveView(source);
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANS_MARKED));
    WaitForRun();
    unchanged("one sentence again");
    const QString translated = Text(target);

    // The fields still pair the sentences after all that.
    FieldRange range;
    const int field = frame->m_ppSentInfo[0]->sourceField;
    EXPECT_TRUE(sc->GetFieldRange(field, &range));
    EXPECT_GT(target->Control()->FieldRanges().size(), 0u);

    // Undo in the source takes back the user's edit and nothing else.
    ASSERT_TRUE(sc->Undo());
    EXPECT_FALSE(sc->PlainText().startsWith(u'X'));
    EXPECT_EQ(sc->GetUndoKind(), UndoKind::None);
    EXPECT_EQ(Text(target), translated);
}

} // namespace
} // namespace lark
