// The unknown-words list in a real frame with the text views: the engine's
// lists reach the pane and the pending list, clearing and deleting take the
// marks off the source text, Show walks the marked occurrences.
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "support/test_options.h"
#include "views/lk_view.h"

#include <QListWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

// Runs the unknown-words list inside a real CMainFrame whose views hold text controls, and
// compares three places: the pane's list, the frame's m_unknownWords and the marks on the source
// text. SetUp builds a frame with the pane; a test may call Build again for another layout or for
// no pane. Tests fill the source text with SetText, list words through the frame or the dialog,
// mark them with Mark and read the marks back with Marked. The pointers source, control and dialog
// point into the current frame and are fetched anew by each Build.
class UnknownWordsFrame : public ::testing::Test {
protected:
    void SetUp() override {
        test_support::StartTestOptions(dir);
        // A fatal assertion in StartTestOptions leaves only that function, so SetUp asks for it
        // here and stops before a frame is built without options.
        if (HasFatalFailure())
            return;
        g_nTransDir = 0;
        CMainFrame::SetViewFactory(&CreateTextView);
        Build(true);
    }
    void TearDown() override {
        // The frame goes first, while the options and factories it was built with still stand.
        frame.reset();
        CMainFrame::SetViewFactory({});
        CMainFrame::SetPaneFactories({});
        lksettings::_ExitOptionen();
    }
    // layout 0: the one the frame chooses.
    void Build(bool withPane, int layout = 0) {
        frame.reset();
        CMainFrame::PaneFactories factories;
        if (withPane)
            factories.unknownWords = [layout](CMainFrame* f, int templateId) {
                // Captured by value, because the factory stays registered after Build has
                // returned.
                return CreateUnknownWordsPane(f, layout ? layout : templateId);
            };
        CMainFrame::SetPaneFactories(factories);
        frame = std::make_unique<CMainFrame>(&doc);
        // The unique_ptr owns the frame; a frame that deleted itself on close would be deleted
        // twice.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(frame->LoadFrame());
        frame->ClearBusyFlags();
        source = dynamic_cast<CLKView*>(frame->GetInputView());
        ASSERT_NE(source, nullptr);
        control = source->Control();
        dialog = dynamic_cast<CUnknownWordsDialog*>(frame->m_pUnknownWordsDlg);
        ASSERT_EQ(dialog != nullptr, withPane);
    }
    void SetText(const QString& text) {
        SystemModeGuard guard(source);
        control->SetText(text);
    }
    // Puts marks straight on the text and adds nothing to the list, so a test that needs both also
    // calls AddUnknownWords.
    void Mark(const QStringList& words) {
        SystemModeGuard guard(source);
        MarkWordsInText(*control, words, 0, -1, true);
    }
    // The marked positions of the source text.
    QList<int> Marked() const {
        QList<int> marked;
        for (int i = 0; i < control->TextLength(); ++i)
            if (control->HasUnknownWordAt(i))
                marked.append(i);
        return marked;
    }
    // Span(4, 3) gives 4, 5, 6. Joined spans must be in ascending order to equal Marked, which
    // scans from the start.
    static QList<int> Span(int from, int count) {
        QList<int> span;
        for (int i = 0; i < count; ++i)
            span.append(from + i);
        return span;
    }
    int SelectEntry(const QString& entry) {
        // The entry must be the full listed text, with " (Compound)" or " => Baum" where it has
        // one. A missing entry gives row -1, which leaves no row current.
        const int row = int(dialog->Words().indexOf(entry));
        dialog->List()->setCurrentRow(row);
        return row;
    }

    QTemporaryDir dir;
    CLKDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CLKView* source = nullptr;
    TextControl* control = nullptr;
    CUnknownWordsDialog* dialog = nullptr;
};

TEST_F(UnknownWordsFrame, EngineListsReachThePaneAndThePendingListOnce) {
    // 0x01 separates the words; the one at the end adds no empty entry.
    const QChar sep(0x01);
    EXPECT_TRUE(
        frame->AddUnknownWords(QStringLiteral("Gurke") + sep + QStringLiteral("Zwiebel") + sep,
                               QStringLiteral("Gurkensalat")));
    EXPECT_EQ(dialog->Words(), (QStringList{QStringLiteral("Gurke"), QStringLiteral("Zwiebel"),
                                            QStringLiteral("Gurkensalat (Compound)")}));
    // The pending list takes each new entry at its head.
    EXPECT_EQ(frame->m_unknownWords,
              (QStringList{QStringLiteral("Gurkensalat (Compound)"), QStringLiteral("Zwiebel"),
                           QStringLiteral("Gurke")}));
    // The same word again: taken (the sentence had unknown words), listed once.
    EXPECT_TRUE(frame->AddUnknownWords(QStringLiteral("Zwiebel"), QStringLiteral("0")));
    // The "0" given as the compound is not taken either, or a fourth entry would stand here.
    EXPECT_EQ(dialog->Words().size(), 3);
    EXPECT_EQ(frame->m_unknownWords.size(), 3);
    // Nothing: false, nothing changes.
    for (const QString& none : {QString(), QStringLiteral("0")})
        EXPECT_FALSE(frame->AddUnknownWords(none, none));
    EXPECT_EQ(dialog->Words().size(), 3);
}

TEST_F(UnknownWordsFrame, WithoutTheDialogNothingIsTakenOrCleared) {
    Build(false);
    EXPECT_FALSE(frame->AddUnknownWords(QStringLiteral("Gurke"), QStringLiteral("Salat")));
    EXPECT_TRUE(frame->m_unknownWords.isEmpty());
    SetText(QStringLiteral("Gurke und Salat"));
    Mark({QStringLiteral("Gurke")});
    frame->ClearUnknownWords();
    // The marks on "Gurke", positions 0 to 4, outlast ClearUnknownWords because this frame has no
    // dialog.
    EXPECT_EQ(Marked(), Span(0, 5));
}

TEST_F(UnknownWordsFrame, ClearingEmptiesTheListAndTakesEveryMarkOffTheSourceText) {
    SetText(QStringLiteral("Die Gurkenkiste und der Zwiebelturm."));
    frame->AddUnknownWords(
        QStringLiteral("Gurkenkiste") + QChar(0x01) + QStringLiteral("Zwiebelturm"), QString());
    Mark({QStringLiteral("Gurkenkiste"), QStringLiteral("Zwiebelturm")});
    ASSERT_EQ(Marked(), Span(4, 11) + Span(24, 11));
    {
        SystemModeGuard guard(source);
        // The selection begins before the first marked word and ends inside it, so clearing the
        // marks must not leave it moved or widened.
        control->SetSelection({2, 6});
    }
    frame->ClearUnknownWords();
    EXPECT_TRUE(Marked().isEmpty());
    EXPECT_TRUE(dialog->Words().isEmpty());
    // The known words must be emptied along with the list, or the repeated "Gurkenkiste" below
    // would be refused as already known.
    EXPECT_EQ(dialog->KnownWords().Count(), 0);
    // The user's selection and the busy flag are as they were.
    EXPECT_EQ(control->GetSelection(), (Selection{2, 6}));
    EXPECT_EQ(frame->isbusychange, 0);
    // The text itself is untouched and the words are listed again.
    EXPECT_EQ(control->PlainText(), QStringLiteral("Die Gurkenkiste und der Zwiebelturm."));
    EXPECT_TRUE(frame->AddUnknownWords(QStringLiteral("Gurkenkiste"), QString()));
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Gurkenkiste")});

    // The dialog's own Delete All does the same.
    Mark({QStringLiteral("Gurkenkiste")});
    // Without this check the next one could pass on a text that never had a mark.
    ASSERT_FALSE(Marked().isEmpty());
    dialog->OnDeleteAll();
    EXPECT_TRUE(Marked().isEmpty());
    EXPECT_TRUE(dialog->Words().isEmpty());
}

TEST_F(UnknownWordsFrame, DeletingAnEntryUnmarksOnlyItsWholeWords) {
    // "Haus" whole at 0 and 14, inside "Hausboot" at 5; "Baum" at 19.
    SetText(QStringLiteral("Haus Hausboot Haus Baum"));
    frame->AddUnknownWords(QStringLiteral("Haus") + QChar(0x01) + QStringLiteral("Baum"),
                           QStringLiteral("Hausboot"));
    Mark({QStringLiteral("Haus"), QStringLiteral("Hausboot"), QStringLiteral("Baum")});
    ASSERT_EQ(Marked(), Span(0, 4) + Span(5, 8) + Span(14, 4) + Span(19, 4));
    SelectEntry(QStringLiteral("Haus"));
    dialog->OnDeleteWord();
    // One deletion clears both whole occurrences, at 0 and 14. Positions 5 to 12 keep their marks,
    // although "Hausboot" begins with the same four letters.
    EXPECT_EQ(Marked(), Span(5, 8) + Span(19, 4));
    // The pending list is empty after a single deletion, while the pane still lists two entries.
    EXPECT_TRUE(frame->m_unknownWords.isEmpty());
    EXPECT_EQ(frame->isbusychange, 0);
    // A compound entry unmarks its bare word.
    SelectEntry(QStringLiteral("Hausboot (Compound)"));
    dialog->OnDeleteWord();
    EXPECT_EQ(Marked(), Span(19, 4));
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Baum")});
}

TEST_F(UnknownWordsFrame, ShowWalksTheMarkedOccurrencesAndWraps) {
    // Three occurrences; the middle one is not marked.
    SetText(QStringLiteral("Baum und Baum und Baum"));
    frame->AddUnknownWords(QStringLiteral("Baum"), QString());
    Mark({QStringLiteral("Baum")});
    {
        SystemModeGuard guard(source);
        // The end is exclusive: 9 to 13 covers the four letters of the middle "Baum". The caret
        // then returns to 0, so that the walk starts at the first occurrence.
        control->SetSelection({9, 13});
        control->ChangeCharAttributes(kUnknownWordOff);
        control->SetSelection({0, 0});
    }
    SelectEntry(QStringLiteral("Baum"));
    MessageBoxRecorder boxes;
    // The first call finds 0, the second passes over the unmarked word at 9 and reaches 18, the
    // third wraps to 0.
    const int expected[] = {0, 18, 0};
    for (int at : expected) {
        dialog->OnShowWord();
        EXPECT_EQ(dialog->LastShownPos(), at);
        const Selection sel = control->GetSelection();
        // Either end of a selection may come first, so the check sorts them.
        EXPECT_EQ(std::min(sel.first, sel.second), at);
        EXPECT_EQ(std::max(sel.first, sel.second), at + 4);
    }
    EXPECT_TRUE(boxes.Boxes().empty());

    // A word the text does not hold: "Can't find string".
    frame->AddUnknownWords(QStringLiteral("Wolke"), QString());
    SelectEntry(QStringLiteral("Wolke"));
    dialog->OnShowWord();
    EXPECT_EQ(dialog->LastShownPos(), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes().front().text, QStringLiteral("Can't find string"));
}

TEST_F(UnknownWordsFrame, ReplaceAfterTheLastOccurrenceReplacesTheFirst) {
    // Replace belongs to the layout without a caption.
    Build(true, CUnknownWordsDialog::IDD_PLAIN);
    // The suggester is static and is needed only while words are added: the suggestion becomes
    // part of the entry, and OnReplaceWord below works after it has been removed.
    CUnknownWordsDialog::SetSpellingSuggester(
        [](const QString& word, const QString&, QString* suggestion, int* score) {
            *suggestion = word == QLatin1String("Baun") ? QStringLiteral("Baum") : QString();
            *score = 1;
            // The result is true even when the suggestion is empty; "Wolke" is then listed without
            // an arrow.
            return true;
        });
    dialog->SetSuggestSpelling(true);
    SetText(QStringLiteral("Baun und Baun."));
    dialog->AddWord(QStringLiteral("Wolke"), 0);
    dialog->AddWord(QStringLiteral("Baun"), 0);
    CUnknownWordsDialog::SetSpellingSuggester({});
    {
        SystemModeGuard guard(source);
        // Position 13 lies behind the second "Baun" (9 to 12) and before the full stop, so a
        // search from here finds nothing until it wraps to 0.
        control->SetSelection({13, 13});
    }
    SelectEntry(QStringLiteral("Baun => Baum"));
    MessageBoxRecorder boxes;
    dialog->OnReplaceWord();
    EXPECT_EQ(control->PlainText(), QStringLiteral("Baum und Baun."));
    // The entry goes, the one before is selected; the word stays known.
    EXPECT_EQ(dialog->Words(), QStringList{QStringLiteral("Wolke")});
    EXPECT_EQ(dialog->List()->currentRow(), 0);
    // AddWord returns 0 for a known word, so a replaced word is not listed a second time.
    EXPECT_EQ(dialog->AddWord(QStringLiteral("Baun"), 0), 0);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(UnknownWordsFrame, ReplaceNeverHitsPartOfALongerWord) {
    Build(true, CUnknownWordsDialog::IDD_PLAIN);
    CUnknownWordsDialog::SetSpellingSuggester(
        [](const QString&, const QString&, QString* suggestion, int* score) {
            *suggestion = QStringLiteral("Heim");
            *score = 1;
            return true;
        });
    dialog->SetSuggestSpelling(true);
    SetText(QStringLiteral("Haustür und Haus."));
    dialog->AddWord(QStringLiteral("Haus"), 0);
    CUnknownWordsDialog::SetSpellingSuggester({});
    {
        SystemModeGuard guard(source);
        // From 0 the first four letters met are those of "Haustür"; a plain substring search would
        // give "Heimtür und Haus.".
        control->SetSelection({0, 0});
    }
    SelectEntry(QStringLiteral("Haus => Heim"));
    MessageBoxRecorder boxes;
    dialog->OnReplaceWord();
    EXPECT_EQ(control->PlainText(), QStringLiteral("Haustür und Heim."));
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace lark
