// Translator loading, direction changes and sentence marking in a real frame
// with the text views, on the engine and its small test lexicon.
#include "app/lk_doc.h"
#include "field_fixture.h"
#include "frame/main_frame.h"
#include "model/view_boundary_cache.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "support/test_options.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

// Drives a real main frame with a source and a target view through translator loading, direction
// changes, sentence marking, exempt text and the command bar boxes. The tests share process-wide
// state with the frame: g_hTranslator, where -1 means that no translator exists, g_nTransDir, and
// the direction stored in the options. Commands go through the frame's command table or straight
// to its handlers, and the results are read back as selections, plain text, recorded message boxes
// and box contents. Destroying the frame must release the translator, which TearDown checks before
// the base fixture cleans up.
class TransMark : public test_support::FieldFrame {
protected:
    void TearDown() override {
        // The frame releases the engine's translator, so each test starts
        // without one.
        frame.reset();
        EXPECT_EQ(g_hTranslator, -1);
        FieldFrame::TearDown();
    }
    // Returns the two ends in the view's own order, unsorted. The tests rely on this: a mark made
    // by the segmenter has its end in first and its start in second, so sorting here would hide a
    // reversed mark.
    CMainFrame::MarkRecord Selection(CLKView* view) {
        CMainFrame::MarkRecord sel;
        view->GetSelection(&sel.first, &sel.second);
        return sel;
    }
    // The German sample letter as the source text.
    QString LoadLetter() {
        QFile file(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt"));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        QString text = QString::fromLatin1(file.readAll());
        // Line ends become single characters before the text goes into the view, so that a
        // paragraph break counts as one position.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        SetText(source, text);
        // The text is read back from the control rather than returned from the local string,
        // because callers turn indexes into it directly into selection positions.
        return source->Control()->PlainText();
    }
};

TEST_F(TransMark, LoadsTheTranslatorOnceAndKeepsIt) {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(frame->HandleTransLoading());
    const long handle = g_hTranslator;
    EXPECT_NE(handle, -1);
    // The second call must find the existing translator and succeed without making another, hence
    // the same handle below.
    EXPECT_TRUE(frame->HandleTransLoading());
    EXPECT_EQ(g_hTranslator, handle);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TransMark, ClosingTheFrameDeletesTheEnginesTranslator) {
    ASSERT_TRUE(frame->HandleTransLoading());
    // The handle is saved first, since closing the frame sets the global to -1 and nothing would
    // be left to ask the engine about.
    const int handle = int(g_hTranslator);
    frame.reset();
    EXPECT_EQ(g_hTranslator, -1);
    // The engine no longer knows the handle.
    EXPECT_NE(relay32::DeleteTranslator(handle), relay32::Ok);
}

TEST_F(TransMark, AMissingLexiconIsReportedEachTimeAndLeavesNoTranslator) {
    // An existing but empty folder stands for the missing lexicon. It must outlive the failing
    // calls, as QTemporaryDir removes it on destruction.
    QTemporaryDir empty;
    relay32::SetLexiconFolder(empty.path());
    MessageBoxRecorder boxes;
    EXPECT_FALSE(frame->HandleTransLoading());
    EXPECT_EQ(g_hTranslator, -1);
    EXPECT_FALSE(frame->HandleTransLoading());
    EXPECT_EQ(g_hTranslator, -1);
    // Two failed calls give two boxes: a failure is not remembered, which is also why the later
    // call can succeed once the folder is set again.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const RecordedMessageBox& box : boxes.Boxes())
        EXPECT_EQ(box.text, QStringLiteral("The translation system could not be initialized. "
                                           "Please re-install Larkspire."));

    // Once the lexicon is there, the next need makes the translator.
    relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
    EXPECT_TRUE(frame->HandleTransLoading());
    EXPECT_NE(g_hTranslator, -1);
}

TEST_F(TransMark, MarkingWithoutATranslatorReportsOnceAndPutsTheCaretAtTheCopyStart) {
    QTemporaryDir empty;
    relay32::SetLexiconFolder(empty.path());
    const QString text = LoadLetter();
    // Three characters on, the caret stands inside the word, between "Ger" and "ne", and not at a
    // sentence start.
    const int caret = int(text.indexOf(QStringLiteral("Gerne"))) + 3;
    source->SetSelection(caret, caret);
    MessageBoxRecorder boxes;
    frame->MarkSentence(source);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // The copy begins up to 512 characters before the caret, but not before the text. A caret at
    // 600 gives 88, one at 300 gives 0. Without a translator there is no sentence to mark, so both
    // ends collapse to this start.
    const int base = std::max(0, caret - 512);
    EXPECT_EQ(Selection(source).first, base);
    EXPECT_EQ(Selection(source).second, base);
    EXPECT_EQ(source->Control()->PlainText(), text); // nothing lost
}

TEST_F(TransMark, DirectionCommandsSwitchTheDirectionAndDropTheTranslator) {
    ASSERT_TRUE(frame->HandleTransLoading());
    // Both modes are set to a known false here, so that the check after the loop can tell a
    // restored mode from one left switched on.
    source->SetSystemMode(false);
    target->SetSystemMode(false);
    struct Case {
        int command;
        int direction;
    };
    // Only the first case starts with a live translator; a direction change drops it and does not
    // load a new one, so the handle stays -1 through the loop. The last case returns to direction
    // 0, which the steps below take as the current one.
    for (const Case& c : {Case{32886, 6}, Case{32887, 7}, Case{32880, 0}}) {
        SCOPED_TRACE(c.command);
        EXPECT_TRUE(frame->Commands()->Execute(c.command));
        EXPECT_EQ(g_nTransDir, c.direction);
        EXPECT_EQ(lksettings::GetPOptionen()->GetTransDir(), c.direction);
        EXPECT_EQ(g_hTranslator, -1);
        EXPECT_EQ(frame->windowTitle(),
                  ResString(61226) + tonguekit::GetMenuTxt(c.direction, frame->m_nGuiLang));
    }
    // The views' listeners were kept out and got their mode back.
    EXPECT_FALSE(source->SystemMode());
    EXPECT_FALSE(target->SystemMode());

    // The current direction again changes nothing: the translator stays.
    ASSERT_TRUE(frame->HandleTransLoading());
    const long handle = g_hTranslator;
    const QString title = frame->windowTitle();
    // A marker title shows whether the switch ran at all: a real change would overwrite it with
    // the direction's menu text.
    frame->setWindowTitle(QStringLiteral("unchanged"));
    EXPECT_TRUE(frame->ChangeTransDir(0));
    EXPECT_EQ(g_hTranslator, handle);
    EXPECT_EQ(frame->windowTitle(), QStringLiteral("unchanged"));

    // Directions outside the installed range are refused.
    for (int bad : {-1, 8, 5000}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(frame->ChangeTransDir(bad));
        EXPECT_EQ(g_nTransDir, 0);
        EXPECT_EQ(lksettings::GetPOptionen()->GetTransDir(), 0);
        EXPECT_EQ(g_hTranslator, handle);
    }
    // One bit for each direction: 0xFF has bits 0 to 7 set, so all eight directions count as
    // installed.
    EXPECT_EQ(CMainFrame::GetInstalledTransDirMask(), 0xFF);
}

TEST_F(TransMark, LoadAnalysisPicksTheDirectionAndAdvisesOnLineBreaks) {
    struct Case {
        int analysis;
        int optionValue;
        int direction;
        QString advice;                      // empty: none
        const char* told = "English-German"; // the new direction the status bar names
    };
    // In the first four cases the direction is the analysis value less 10000 or plus 10000: 10001
    // gives 1 and -9999 gives 1 as well. The positive value advises only while the option is 0,
    // the negative one only while it is 1. A plain 3 is taken as the direction itself, without
    // advice.
    const Case cases[] = {
        {10001, 0, 1, ResString(61389)},
        {-9999, 1, 1, ResString(61390)},
        {10001, 1, 1, {}},         // the option is on already
        {-9999, 0, 1, {}},         // and off already
        {5000, 0, 0, {}, nullptr}, // no finding, no such direction: nothing to tell
        {3, 0, 3, {}, "English-Spanish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.analysis);
        // The global and the stored option both hold the direction, so both go back to 0.
        // Otherwise the second case would start in direction 1, see no change and show no notice.
        g_nTransDir = 0;
        lksettings::GetPOptionen()->SetTransDir(0);
        frame->m_nOptionValue = c.optionValue;
        // A new direction reloads its own options: the option is stored for it.
        lksettings::SetSectionOption(QString::fromLatin1(tonguekit::GetOptionSect(c.direction)),
                                     QStringLiteral("LineBreakEndsSentence"), c.optionValue);
        MessageBoxRecorder boxes;
        // The label is looked up afresh on each use, because it may not exist until the first
        // notice is shown; findChild then gives null.
        const auto notice = [this] {
            return frame->m_wndStatusBar->findChild<QLabel*>(QStringLiteral("DirectionNotice"));
        };
        // A notice left from the case before would make the 5000 case fail, which expects none to
        // be showing.
        if (notice())
            notice()->hide();
        frame->ApplyLoadAnalysis(c.analysis);
        EXPECT_EQ(g_nTransDir, c.direction);
        if (c.told) {
            ASSERT_NE(notice(), nullptr);
            // isHidden asks about the label's own state, while isVisible would also be false
            // whenever a parent window is not shown.
            EXPECT_FALSE(notice()->isHidden());
            EXPECT_EQ(notice()->text(), ResString(61743).arg(QLatin1String(c.told)));
        } else {
            EXPECT_TRUE(!notice() || notice()->isHidden());
        }
        if (c.advice.isEmpty()) {
            EXPECT_TRUE(boxes.Boxes().empty());
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u);
            EXPECT_EQ(boxes.Boxes()[0].text, c.advice);
            EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Punctuation Analysis"));
        }
    }
}

TEST_F(TransMark, MarksExtendsAndRemovesASentenceOfTheGermanLetter) {
    const QString text = LoadLetter();
    const int second = int(text.indexOf(QStringLiteral("Gerne bieten")));
    const int third = int(text.indexOf(QStringLiteral("Alle Preise")));
    const int fourth = int(text.indexOf(QStringLiteral("Die Lieferung")));
    ASSERT_GT(second, 0);
    // The caret goes inside the second sentence, so marking has to search in both directions for
    // its bounds.
    source->SetSelection(second + 10, second + 10);
    source->SetSystemMode(false); // as after the first showing
    frame->SetActiveView(source);

    MessageBoxRecorder boxes;
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_MARK));
    // The sentence end first, its start second.
    EXPECT_EQ(Selection(source).first, third);
    EXPECT_EQ(Selection(source).second, second);

    // Extending moves only first, by one sentence, from the start of the third to the start of the
    // fourth. The fixed end in second stays.
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_EDIT_EXPAND_MARK));
    EXPECT_EQ(Selection(source).first, fourth);
    EXPECT_EQ(Selection(source).second, second);

    // A run limit stops the moving end.
    frame->m_nRunLimit = fourth + 5;
    CMainFrame::MarkRecord record{fourth, second};
    frame->OnExpandMark(source, &record);
    EXPECT_EQ(record.first, fourth + 5);
    EXPECT_EQ(record.second, second);
    EXPECT_EQ(Selection(source).first, fourth + 5);
    // 0 switches the limit off again; the message further down extends the mark without one.
    frame->m_nRunLimit = 0;

    // With no record passed, the ends come from the view's selection, fourth + 5 and second, and
    // the caret lands on the larger.
    frame->RemoveMark(source, nullptr);
    EXPECT_EQ(Selection(source).first, fourth + 5);
    EXPECT_EQ(Selection(source).second, fourth + 5);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(source->Control()->PlainText(), text);
    EXPECT_FALSE(source->SystemMode()); // given back as found

    // The window message extends the mark in the view it names (lParam not 0:
    // the source), whichever view is active.
    frame->SetActiveView(target);
    source->SetSelection(third, second);
    EXPECT_EQ(frame->OnExpandMarkMessage(0, 1), 0);
    EXPECT_EQ(Selection(source).first, fourth);
    EXPECT_EQ(Selection(source).second, second);
}

TEST_F(TransMark, RemoveMarkLeavesTheCaretAtTheLargerEnd) {
    SetText(source, QStringLiteral("Ein Satz. Noch ein Satz."));
    struct Case {
        int first, second, caret;
    };
    // A backward, a forward and an empty selection: 10 and 4 give 10, 4 and 10 give 10 too, and 7
    // and 7 stay at 7. The result goes into both ends of the record and into the view.
    for (const Case& c : {Case{10, 4, 10}, Case{4, 10, 10}, Case{7, 7, 7}}) {
        SCOPED_TRACE(c.first);
        source->SetSelection(c.first, c.second);
        CMainFrame::MarkRecord record{c.first, c.second};
        frame->RemoveMark(source, &record);
        EXPECT_EQ(record.first, c.caret);
        EXPECT_EQ(record.second, c.caret);
        EXPECT_EQ(Selection(source).first, c.caret);
        EXPECT_EQ(Selection(source).second, c.caret);
    }
}

TEST_F(TransMark, SentenceFieldsGiveTheMarkWhileTheyCanBeTrusted) {
    SetText(source, QStringLiteral("Erster Satz. Zweiter Satz. Dritter Satz."));
    {
        SystemModeGuard guard(source);
        // "Erster Satz. " takes 13 characters, so 13 to 26 is exactly "Zweiter Satz." without the
        // blank after it.
        source->SetSelection(13, 26);
        ASSERT_GT(source->Control()->InsertField(7), 0);
    }
    const int field = source->Control()->FieldAtPosition(15);
    ASSERT_GT(field, 0);
    FieldRange range;
    ASSERT_TRUE(source->Control()->GetFieldRange(field, &range));
    SentInfo* info = frame->NewSentInfo();
    ASSERT_NE(info, nullptr);
    ASSERT_GT(frame->m_nSentInfo, 0);

    source->SetSelection(15, 15);
    frame->MarkSentence(source);
    // A mark taken from a field has its start in first and its end in second, the reverse of the
    // segmenter's order. The field's start is numbered one higher than the selection position,
    // hence the - 1.
    EXPECT_EQ(Selection(source).first, range.start - 1);
    EXPECT_EQ(Selection(source).second, range.end);

    // Fields no longer tied to the target: the segmenter decides.
    frame->bIstInDieBinsenGegangen = 1;
    source->SetSelection(1, 1);
    frame->MarkSentence(source);
    // The segmenter's mark again has its end first: "Erster Satz. " with its blank runs from 0 to
    // 13.
    EXPECT_EQ(Selection(source).first, 13);
    EXPECT_EQ(Selection(source).second, 0);
}

TEST_F(TransMark, TheSegmenterUsesTheLanguageOfTheViewBeingCut) {
    ASSERT_TRUE(frame->HandleTransLoading());
    const QString text = QStringLiteral("Am 24. Februar kam er. Dann ging er.");
    frame->SetActiveView(target);
    int lb = 0, rb = 0;
    frame->MyGetSegment(g_hTranslator, text, 0, 0, &lb, &rb, source);
    // 23 is the start of "Dann", so the whole first sentence was taken. In the target's language
    // the same text and handle give 7, just behind "24. ", because the number's full stop is read
    // as a sentence end.
    EXPECT_EQ(rb, 23); // German: "24. Februar" is a date
    frame->MyGetSegment(g_hTranslator, text, 0, 0, &lb, &rb, target);
    EXPECT_EQ(rb, 7);
    // Cleared so that the 7 expected next cannot be left over from the call before.
    rb = 0;
    frame->MyGetSegment(g_hTranslator, text, 0, 0, &lb, &rb); // the active view's
    EXPECT_EQ(rb, 7);
}

TEST_F(TransMark, SelectAllAndExemptFromTranslation) {
    frame->SetActiveView(source);
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_MARK_ALL));
    EXPECT_EQ(Selection(source).first, 0);
    EXPECT_EQ(Selection(source).second, 0);

    SetText(source, QStringLiteral("0123456789"));
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_MARK_ALL));
    EXPECT_EQ(Selection(source).first, 10);
    EXPECT_EQ(Selection(source).second, 0);

    // The exempt text stands between the markers, even with the target active.
    frame->SetActiveView(target);
    // The selection is given backwards, so the handler has to order the ends itself before it
    // places the two codes around "456".
    source->SetSelection(7, 4);
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_DO_NOT_TRANSLATE_MARK));
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("0123:t.456:et.789"));
    // The caret ends up behind the end code: 4 characters before, 3 for ":t.", 3 of text and 4 for
    // ":et." make 14.
    EXPECT_EQ(Selection(source).first, 14);
    EXPECT_EQ(Selection(source).second, 14);

    // An empty selection inserts nothing: the command is disabled, and its
    // handler called anyway leaves the text alone.
    EXPECT_FALSE(frame->Commands()->Execute(CMainFrame::ID_DO_NOT_TRANSLATE_MARK));
    // The text stays at 17 characters, the 10 original ones plus the 7 of the two codes.
    frame->OnDoNotTranslateMark();
    EXPECT_EQ(source->Control()->PlainText().size(), 17);
}

TEST_F(TransMark, TheEndCodeOfAnExemptSentenceStaysInItsParagraph) {
    SetText(source, QStringLiteral("Der Mann ist zu Hause.\nDer Kunde hat bezahlt.\n"));
    source->SetSystemMode(false);
    frame->SetActiveView(source);
    source->SetSelection(5, 5);
    MessageBoxRecorder boxes;
    // F7 takes the sentence with its paragraph's end.
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_MARK));
    // 22 characters of sentence and the line break make 23, so the selection really does include
    // the paragraph's end.
    ASSERT_EQ(std::max(Selection(source).first, Selection(source).second), 23);
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_DO_NOT_TRANSLATE_MARK));
    EXPECT_EQ(source->Control()->PlainText(),
              QStringLiteral(":t.Der Mann ist zu Hause.:et.\nDer Kunde hat bezahlt.\n"));
    // 3 for ":t.", 22 for the sentence and 4 for ":et." make 29, which is just before the line
    // break. With the end code behind the break, it would open the next paragraph.
    EXPECT_EQ(Selection(source).first, 29);
    EXPECT_EQ(Selection(source).second, 29);
    // Two whole paragraphs, selected with the last one's end.
    SetText(source, QStringLiteral("Eins.\nZwei.\nDrei."));
    // "Eins.\nZwei.\n" is 12 characters long. Only the last break is kept outside the codes; the
    // one between the two paragraphs stays within them.
    source->SetSelection(12, 0);
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_DO_NOT_TRANSLATE_MARK));
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral(":t.Eins.\nZwei.:et.\nDrei."));
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(TransMark, SentenceBoundsStopAtTheEndOfATableCell) {
    // The sample letter's article table: "Schreibtisch aus Eiche" | "2" | ...
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), kFormatRtf));
    const QString text = source->Control()->PlainText();
    const int cell = int(text.indexOf(QStringLiteral("Schreibtisch aus Eiche")));
    ASSERT_GT(cell, 0);
    const int cellEnd = cell + 21; // its last character
    // The search begins at the cell's end, since an earlier "2" in the letter would otherwise be
    // found. The quantity is a single character, so its position is also its cell's last one.
    const int quantityEnd = int(text.indexOf(QLatin1Char('2'), cellEnd));
    ASSERT_TRUE(frame->HandleTransLoading());
    const int off = source->CopyTextFromPosToBuf(TextBuffer1, cell + 3);
    // off is where the position lies within the buffer, so base is the text position of the
    // buffer's first character. With position 600 and off 512, base is 88, and a bound of 30 in
    // the buffer means 118 in the text. The cache is built with the same pair, so that both use
    // one numbering.
    const int base = cell + 3 - off;
    frame->m_boundaryCache->Build(source, off, base);

    struct Case {
        int cursor; // in the text
        int eoleos;
        int rb;      // in the text
        bool clamps; // the engine alone would run on past the cell
    };
    // A sentence ends one past the cell's last character.
    const Case cases[] = {
        {cell + 3, 0, cellEnd + 1, true},         {cell + 3, 1, cellEnd + 1, true},
        {cellEnd, 0, cellEnd + 1, true},          {cellEnd, 1, cellEnd + 1, false},
        {cellEnd + 1, 0, cellEnd + 1, true},      // behind the last character: nothing is left
        {quantityEnd, 1, quantityEnd + 1, false}, // in the next cell, its own end
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.cursor << "/" << c.eoleos);
        int lb = 0, rb = 0;
        relay32::GetSegment(int(g_hTranslator), TextBuffer1, c.cursor - base, c.eoleos, 0, &lb,
                            &rb);
        // The engine's own answer must overrun the cell here, or the check below would pass
        // without any clamping having taken place. Where clamps is false, that answer is not
        // examined.
        if (c.clamps) {
            EXPECT_GT(rb + base, c.rb);
        }
        lb = rb = 0;
        frame->MyGetSegment(g_hTranslator, TextBuffer1, c.cursor - base, c.eoleos, &lb, &rb,
                            source);
        EXPECT_EQ(rb + base, c.rb);
    }
}

TEST_F(TransMark, TheDirectionBoxAndTheDirectionDialog) {
    QComboBox* box = frame->GetCommandBars()->FindComboBox(CMainFrame::ID_TRANSDIR_BOX);
    ASSERT_NE(box, nullptr);
    // Emptied first, so that the eight entries can only come from the update.
    box->clear();
    frame->Commands()->Update(CMainFrame::ID_TRANSDIR_BOX);
    ASSERT_EQ(box->count(), 8);
    EXPECT_EQ(box->currentData().toInt(), 0);
    EXPECT_EQ(box->itemText(6), tonguekit::GetMenuTxt(6, frame->m_nGuiLang));

    // The dialog's answer becomes the direction; the box is refilled for it.
    int shownCurrent = -1, shownMask = 0;
    // The chooser replaces the built-in dialog and captures locals of this test by reference, so
    // it must be gone before they are. It is set for the class, not for one frame.
    CMainFrame::SetTransDirChooser([&](CMainFrame*, int current, int mask) {
        shownCurrent = current;
        shownMask = mask;
        return 4;
    });
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_DIALOG));
    EXPECT_EQ(shownCurrent, 0);
    EXPECT_EQ(shownMask, 0xFF);
    EXPECT_EQ(g_nTransDir, 4);
    frame->Commands()->Update(CMainFrame::ID_TRANSDIR_BOX);
    EXPECT_EQ(box->currentData().toInt(), 4);

    // Cancelled: nothing changes.
    CMainFrame::SetTransDirChooser([](CMainFrame*, int, int) { return -1; });
    frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_DIALOG);
    EXPECT_EQ(g_nTransDir, 4);
    // An empty chooser brings the built-in dialog back, which the rest of the test drives.
    CMainFrame::SetTransDirChooser({});

    // The built-in dialog lists the installed directions by their menu texts.
    const QString current = tonguekit::GetMenuTxt(4, frame->m_nGuiLang);
    // The answer has to be queued before the command runs, because the modal dialog blocks until
    // it is closed. The timer fires in the dialog's own event loop, after this lambda has
    // returned, so its captures are copies.
    auto answer = [current](const QString& text, bool accept) {
        QTimer::singleShot(0, [current, text, accept] {
            auto* dialog = qobject_cast<QInputDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->comboBoxItems().size(), 8);
            EXPECT_EQ(dialog->textValue(), current);
            dialog->setTextValue(text);
            accept ? dialog->accept() : dialog->reject();
        });
    };
    // Direction 7 is chosen in the dialog and then rejected, so a choice without acceptance must
    // not take effect. The second run makes the same choice and accepts it.
    answer(tonguekit::GetMenuTxt(7, frame->m_nGuiLang), false);
    frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_DIALOG);
    EXPECT_EQ(g_nTransDir, 4);
    answer(tonguekit::GetMenuTxt(7, frame->m_nGuiLang), true);
    frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_DIALOG);
    EXPECT_EQ(g_nTransDir, 7);
}

TEST_F(TransMark, TheFontNameBoxIsFilledAndShowsTheCaretFont) {
    QComboBox* box = frame->GetCommandBars()->FindComboBox(CMainFrame::ID_FONTNAME_BOX);
    ASSERT_NE(box, nullptr);
    frame->SetActiveView(source);
    box->clear();
    frame->Commands()->Update(CMainFrame::ID_FONTNAME_BOX);
    ASSERT_GT(box->count(), 1);
    EXPECT_EQ(box->count(), frame->m_wndFontNameBox->count());

    // A face of the list at the caret is selected when the box is refilled.
    const QString face = box->itemText(box->count() - 1);
    SetText(source, QStringLiteral("Text"));
    {
        SystemModeGuard guard(source);
        source->SetSelection(0, 4);
        source->Control()->SetFont(face, 12);
        source->SetSelection(2, 2);
    }
    // A precondition for the final check: the control must report the face under the very name the
    // list uses, without substituting another.
    ASSERT_EQ(source->Control()->Font().face, face);
    box->clear();
    frame->Commands()->Update(CMainFrame::ID_FONTNAME_BOX);
    EXPECT_EQ(box->currentText(), face);
}

} // namespace
} // namespace lark
