/*
 * Drives real views over one document with clicks, key presses, commands and direct calls, and
 * checks what follows: listener events, sentence spans, the file name bar, zoom, saved state,
 * copies through a hidden control and printing. The fixture starts the options library in a
 * temporary folder, builds a source view on the document and ends both in reverse order. Changes
 * meant as the program's own run under a SystemModeGuard, which keeps them from the change
 * listener; user edits are sent as events to the control's viewport. Expected positions are
 * counted by hand from the short texts, so changing a text means counting again.
 */
#include "support/test_options.h"
#include "views/lk_view.h"

#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "app/projekt.h"
#include "model/document_change_listener.h"
#include "model/internal_tm.h"
#include "model/internal_translation_unit.h"
#include "model/view_boundary_cache.h"
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"
#include "platform/textctl/ruler_control.h"
#include "support/message_box_recorder.h"

#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QLabel>
#include <QPdfWriter>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>
#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

// Turns each notification into one short string, so a test can compare kinds, values and order of
// events with a single list.
class Recorder : public CDocumentChangeListener {
public:
    // The new value comes first, the old one second: "caret(9,0)" is a move from 0 to 9.
    void CaretChanged(long n, long o) override { add("caret", n, o); }
    void SelectionChanged(long s, long e, long a, long b) override {
        events << QStringLiteral("sel(%1,%2,%3,%4)").arg(s).arg(e).arg(a).arg(b);
    }
    void TextLengthChanged(long n, long o) override { add("len", n, o); }
    QStringList events;

private:
    void add(const char* what, long a, long b) {
        events << QStringLiteral("%1(%2,%3)").arg(QLatin1String(what)).arg(a).arg(b);
    }
};

// The document is declared before the view and so outlives it even without TearDown; the view
// holds on to that document.
class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        lark::test_support::StartTestOptions(dir);
        // An ASSERT in a helper leaves the helper alone. Without this check the view would be
        // built on options that failed to start.
        if (HasFatalFailure())
            return;
        source = std::make_unique<CInputView>(&doc);
        source->resize(700, 500);
    }
    void TearDown() override {
        // The view goes while the options library is still running, the reverse of SetUp.
        source.reset();
        lksettings::_ExitOptionen();
        // The current project is global, so keys set by one test would otherwise reach the next.
        CurrentProjekt() = CProjekt();
    }
    // Activates and focuses the view, then runs the pending events, so that what showing causes
    // happens here and not amid a test's own events. A failed wait ends this helper, not the test
    // that called it.
    void Show(CLKView* view) {
        view->show();
        QApplication::setActiveWindow(view);
        view->Control()->setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(view));
        QApplication::processEvents();
    }
    // Input goes to the viewport, the child widget that receives a scroll area's mouse events;
    // click positions are in its coordinates.
    QWidget* keys() const { return source->Control()->viewport(); }
    QTemporaryDir dir;
    CLKDoc doc;
    std::unique_ptr<CLKView> source;
};

TEST_F(ViewTest, UserEditsReachTheListenerInOrder) {
    Recorder rec;
    source->Control()->SetText(QStringLiteral("Ein Satz."));
    EXPECT_EQ(source->setDocumentChangeListener(&rec), 1);
    // Setting the listener that is already set is answered with -1, and it stays set.
    EXPECT_EQ(source->setDocumentChangeListener(&rec), -1);
    EXPECT_EQ(source->getDocumentChangeListener(), &rec);
    source->SetSystemMode(false);
    Show(source.get());
    // Drops whatever setting up and showing have reported, so the checks below see user input
    // alone.
    rec.events.clear();

    // A click that leaves the caret where it is is still reported.
    {
        // Puts the caret at 0 unheard, so that the clicks below do not move it.
        SystemModeGuard guard(source.get());
        source->SetSelection(0, 0);
    }
    // A point just right of the document margin in the first line, which is before the first
    // character, position 0.
    const QPoint at = source->Control()->mapFromScene(
        QPointF(source->Control()->document()->documentMargin() + 0.5, 8));
    QTest::mouseClick(keys(), Qt::LeftButton, {}, at);
    QTest::mouseClick(keys(), Qt::LeftButton, {}, at);
    ASSERT_FALSE(rec.events.isEmpty());
    EXPECT_EQ(rec.events.last(), QStringLiteral("caret(0,0)"));

    rec.events.clear();
    QTest::keyClick(keys(), Qt::Key_Right, Qt::ShiftModifier);
    QTest::keyClick(keys(), Qt::Key_Right, Qt::ShiftModifier);
    // Extending a selection reports the range alone, without a caret event. The start stays at 0
    // while the end goes to 1 and then 2.
    EXPECT_EQ(rec.events, (QStringList{"sel(0,1,-1,-1)", "sel(0,2,-1,-1)"}));

    rec.events.clear();
    QTest::keyClick(keys(), Qt::Key_End);
    QTest::keyClicks(keys(), QStringLiteral("x"));
    // "Ein Satz." has 9 characters. End moves the caret to 9, and the old caret is 0, not 2,
    // because extending the selection was no caret event. Typing x then gives three events in
    // fixed order: the caret, the range replaced (empty, at 9) and the length.
    EXPECT_EQ(rec.events,
              (QStringList{"caret(9,0)", "caret(10,9)", "sel(9,9,-1,-1)", "len(10,9)"}));

    // Typing over a selection the program made: the list hears the range
    // the typed character replaced.
    {
        SystemModeGuard guard(source.get());
        // In "Ein Satz.x" the range 4 to 8 is "Satz".
        source->SetSelection(4, 8);
    }
    rec.events.clear();
    QTest::keyClicks(keys(), QStringLiteral("y"));
    // One character replaces four: 10 - 4 + 1 = 7 is the new length. The old caret is 4, the start
    // of the selection the program made.
    EXPECT_EQ(rec.events, (QStringList{"caret(5,4)", "sel(4,8,-1,-1)", "len(7,10)"}));
}

TEST_F(ViewTest, SystemModeSilencesTheListenerButLastCaretAndLengthFollow) {
    Recorder rec;
    source->setDocumentChangeListener(&rec);
    source->SetSystemMode(false);
    Show(source.get());
    {
        SystemModeGuard guard(source.get());
        source->Control()->SetText(QStringLiteral("abcdef"));
        source->SetSelection(3, 3);
        EXPECT_TRUE(source->SystemMode());
    }
    EXPECT_FALSE(source->SystemMode()); // the guard gives the mode back
    EXPECT_TRUE(rec.events.isEmpty()) << rec.events.join(' ').toStdString();
    // The listener heard nothing, yet the view's own record of caret and length must be current,
    // because the next event takes its old values from it.
    EXPECT_EQ(source->LastCaret(), 3);
    EXPECT_EQ(source->LastLength(), 6);
    // The next user edit is told against the state after the program's change.
    QTest::keyClick(keys(), Qt::Key_Backspace);
    // Backspace at 3 removes "c", the range 2 to 3. With a stale record the old caret and length
    // would not be 3 and 6.
    EXPECT_EQ(rec.events, (QStringList{"caret(2,3)", "sel(2,3,-1,-1)", "len(5,6)"}));
    // A mode set before the guard stays set after it.
    source->SetSystemMode(true);
    { SystemModeGuard guard(source.get()); }
    // The guard puts back the mode it found instead of simply switching it off.
    EXPECT_TRUE(source->SystemMode());
}

// The units' spans follow typing, deleting a selection and pasting.
TEST_F(ViewTest, UserEditsKeepTheUnitsSpansRight) {
    const QStringList sentences = {"Erster Satz.", "Zweiter Satz.", "Dritter Satz."};
    {
        SystemModeGuard guard(source.get());
        source->Control()->SetText(sentences.join(' '));
    }
    CInternalTM list;
    int pos = 0;
    for (const QString& s : sentences) {
        auto* unit = new CInternalTranslationUnit;
        // The right boundary is the last character itself, not the place after it. The units cover
        // 0 to 11, 13 to 25 and 27 to 39, and the blanks at 12 and 26 belong to none.
        unit->setSourceBoundaries(pos, pos + int(s.size()) - 1);
        unit->setTargetBoundaries(pos, pos + int(s.size()) - 1);
        ASSERT_TRUE(list.addTranslationUnit(unit));
        pos += int(s.size()) + 1;
    }
    // From here the view's edits go straight into the list, which has to shift and stretch its
    // units by them.
    source->setDocumentChangeListener(list.getSourceChangeListener());
    source->SetSystemMode(false);
    Show(source.get());
    // Cuts each unit's text out of the control by its source boundaries. The 1 is added because
    // the right boundary is inclusive, so a span off by a single character shows up as wrong text.
    auto spans = [&] {
        QStringList out;
        const QString text = source->Control()->PlainText();
        for (int i = 0; i < 3; ++i) {
            CInternalTranslationUnit* u = list.getTranslationUnitAt(i);
            out << (u ? text.mid(u->getSourceLBoundary(),
                                 u->getSourceRBoundary() - u->getSourceLBoundary() + 1)
                      : QStringLiteral("<gone>"));
        }
        return out;
    };

    // Typing inside the second sentence.
    source->SetSelection(21, 21); // "Zweiter |Satz."
    QTest::keyClicks(keys(), QStringLiteral("neuer "));
    // The second unit grows by six characters to 13 to 31, and the third shifts to 33 to 45.
    EXPECT_EQ(spans(), (QStringList{"Erster Satz.", "Zweiter neuer Satz.", "Dritter Satz."}));

    // Deleting a selection in the first.
    source->SetSelection(0, 7); // "Erster "
    QTest::keyClick(keys(), Qt::Key_Delete);
    EXPECT_EQ(spans(), (QStringList{"Satz.", "Zweiter neuer Satz.", "Dritter Satz."}));

    // Pasting into the third.
    QApplication::clipboard()->setText(QStringLiteral("letzter "));
    // After the deletion the text has "Satz." at 0, 20 and 34. The third sentence starts at 26, so
    // a search from 27 passes the first two.
    const int third = int(source->Control()->PlainText().indexOf(QLatin1String("Satz."), 27));
    source->SetSelection(third, third);
    QTest::keyClick(keys(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(spans(), (QStringList{"Satz.", "Zweiter neuer Satz.", "Dritter letzter Satz."}));

    // Typing a new sentence over the last one, selected by the program as
    // the sentence marking does.
    const int last = int(source->Control()->PlainText().indexOf(QLatin1String("Dritter")));
    {
        SystemModeGuard guard(source.get());
        // The end is given first and the start second, so the selection runs backwards. It covers
        // the whole last unit.
        source->SetSelection(int(source->Control()->PlainText().size()), last);
    }
    QTest::keyClicks(keys(), QStringLiteral("Ein neuer Satz."));
    // The first typed character replaces all 21 characters of the unit and the other 14 lengthen
    // it. The unit must live through being one character long and not be dropped.
    EXPECT_EQ(spans(), (QStringList{"Satz.", "Zweiter neuer Satz.", "Ein neuer Satz."}));

    // Pasting over the whole of the second sentence and its blank.
    QApplication::clipboard()->setText(QStringLiteral("Anders. "));
    const int second = int(source->Control()->PlainText().indexOf(QLatin1String("Zweiter")));
    // Runs from 6 to 26, up to the start of the third sentence, so the blank at 25 between the
    // units is replaced too.
    source->SetSelection(second, int(source->Control()->PlainText().indexOf(QLatin1String("Ein"))));
    QTest::keyClick(keys(), Qt::Key_V, Qt::ControlModifier);
    // The pasted text belongs to the second unit as a whole, its closing blank included.
    EXPECT_EQ(spans(), (QStringList{"Satz.", "Anders. ", "Ein neuer Satz."}));
    EXPECT_FALSE(list.pairingLost());
    // The list is local and goes before the fixture's view, so the view must let go of the
    // listener that came from it.
    source->setDocumentChangeListener(nullptr);
}

TEST_F(ViewTest, ChangeCounterCountsFromTheLastLoad) {
    ASSERT_TRUE(source->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), 1));
    // Loading fills the control, but that does not count as a change.
    EXPECT_EQ(source->RawChangeCounter(), 0);
    EXPECT_EQ(source->FileFormat(), 1);
    EXPECT_EQ(source->GetShortFileName(), QStringLiteral("geschaeftsbrief"));
    EXPECT_TRUE(source->FileNameText().startsWith(QStringLiteral("Source Text - ")));
    source->Control()->SetSelection({0, 0});
    source->Control()->ReplaceSelection(QStringLiteral("a"));
    // The public counter forgives a single notice: one replacement reads 0, two read 2.
    // RawChangeCounter gives the count without this allowance.
    EXPECT_EQ(source->ChangeCounter(), 0); // one notice: still unchanged
    // With nothing counted as changed the answer is IDNO.
    EXPECT_EQ(source->PromptSaveChanges(), IDNO);
    source->Control()->ReplaceSelection(QStringLiteral("b"));
    EXPECT_EQ(source->ChangeCounter(), 2);
    EXPECT_TRUE(doc.IsModified());
    // An empty control never counts as changed.
    source->Control()->Empty();
    // The changes made before do not matter once the text is gone.
    EXPECT_EQ(source->ChangeCounter(), 0);
}

TEST_F(ViewTest, ABrokenFileIsReportedAndTheTextKept) {
    source->Control()->SetText(QStringLiteral("keep me"));
    const QString broken = dir.filePath(QStringLiteral("broken.rtf"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two groups are opened and neither is closed.
    f.write("{\\rtf1 {\\b unclosed");
    f.close();
    // Must exist before the first failing load, whose message would otherwise wait for a user.
    MessageBoxRecorder boxes;
    EXPECT_FALSE(source->LoadFile(dir.filePath(QStringLiteral("missing.rtf")), 1));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("keep me"));
    // A failed load does not leave its path behind in the view.
    EXPECT_TRUE(source->FilePath().isEmpty());
    // A file cut short: what could be read, or the old text; never nothing.
    if (source->LoadFile(broken, 1))
        EXPECT_TRUE(source->Control()->PlainText().contains(QStringLiteral("unclosed")));
    else
        EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("keep me"));
}

TEST_F(ViewTest, PageIndicatorInPageView) {
    source->OnViewPage();
    TextControl* c = source->Control();
    QString text;
    // Enough lines for three pages; the caret three fifths down is on page 2.
    QStringList lines;
    // How many lines fill a page depends on the font, so the text grows until the third page
    // begins. The limit of 2000 ends the loop if that never happens.
    while (true) {
        lines << QStringLiteral("Zeile %1").arg(lines.size());
        c->SetText(lines.join('\n'));
        if (c->PageCount(0) == 3)
            break;
        ASSERT_LT(lines.size(), 2000);
    }
    const int block = int(lines.size()) * 3 / 5;
    // The length of the lines before it, plus 1 for the newline after them, is the start of the
    // chosen line. For block 2 that is 15 + 1 = 16.
    c->SetSelection({int(lines.mid(0, block).join('\n').size()) + 1,
                     int(lines.mid(0, block).join('\n').size()) + 1});
    source->UpdateStatusText();
    EXPECT_TRUE(source->FileNameText().endsWith(QStringLiteral(" <Page 2 of 3>")))
        << source->FileNameText().toStdString();
    // Refreshing replaces the indicator instead of adding another.
    source->UpdateStatusText();
    EXPECT_EQ(source->FileNameText().count(QStringLiteral(" <")), 1);
    EXPECT_TRUE(source->FileNameText().startsWith(QStringLiteral("Source Text - (untitled) <")));
}

// Fewer lines than pages (a printable height smaller than a line) must not
// divide by zero: the caret is shown on page 1.
TEST_F(ViewTest, PageIndicatorWithFewerLinesThanPagesShowsPage1) {
    // The borders take 16800 of the paper height of 16838 that the print test also reckons with.
    // The 38 left are too few for one line.
    doc.m_inputSettings.topBorder = 8400;
    doc.m_inputSettings.bottomBorder = 8400;
    source->OnViewNormal();
    source->Control()->SetText(QStringLiteral("one line"));
    source->UpdateStatusText();
    const QString text = source->FileNameText();
    EXPECT_TRUE(text.contains(QStringLiteral(" <Page 1 of "))) << text.toStdString();
    // Proves that the case was met: one line of text really is spread over more than one page.
    EXPECT_FALSE(text.endsWith(QStringLiteral(" <Page 1 of 1>"))) << "more pages than lines";
}

// Edits in normal view move the indicator without anyone asking for it: a
// long text no longer reads "Page 1 of 1".
TEST_F(ViewTest, PageIndicatorFollowsTheTextInNormalView) {
    source->OnViewNormal();
    TextControl* c = source->Control();
    c->SetText(QStringLiteral("one line"));
    source->UpdateStatusText();
    ASSERT_TRUE(source->FileNameText().endsWith(QStringLiteral(" <Page 1 of 1>")))
        << source->FileNameText().toStdString();
    QString more;
    for (int i = 0; i < 400; ++i)
        more += QStringLiteral("\nZeile %1 mit etwas mehr Text darin").arg(i);
    // An empty selection at the end makes the replacement below an insertion there.
    c->SetSelection({c->TextLength(), c->TextLength()});
    c->ReplaceSelection(more);
    // Takes the piece after the last blank, such as "12>", and cuts off the bracket, which leaves
    // 12.
    const auto pages = [this] {
        const QString text = source->FileNameText();
        return text.section(QStringLiteral(" "), -1).chopped(1).toInt();
    };
    // UpdateStatusText is deliberately not called after the edit. The view brings the bar up to
    // date in its own time, so the test lets events run for up to five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pages() > 1; }, 5000))
        << source->FileNameText().toStdString();
    // The caret at the end is on the last page.
    EXPECT_TRUE(source->FileNameText().endsWith(QStringLiteral(" <Page %1 of %1>").arg(pages())))
        << source->FileNameText().toStdString();
}

TEST_F(ViewTest, ZoomStepsAndFittingThePage) {
    // The zoom setting is an index into this list: step 3 is 100 percent.
    const int percent[] = {25, 50, 75, 100, 125, 150, 200, 300};
    for (int step = 0; step < 8; ++step) {
        doc.m_inputSettings.zoom = step;
        source->SetTXZoom(true);
        EXPECT_EQ(source->Control()->Zoom(), percent[step]) << step;
    }
    // Fitting: a wider window gives a larger zoom; page view fits the whole
    // paper width and so zooms less than normal view.
    doc.m_inputSettings.isPageView = 1;
    doc.m_inputSettings.leftBorder = doc.m_inputSettings.rightBorder = 1440;
    // Qt holds back the resize event of a hidden widget until it is shown, so the sizing checks
    // need a visible view.
    Show(source.get());
    source->resize(400, 400);
    source->OnViewNormal();
    const int narrowNormal = source->Control()->Zoom();
    source->resize(800, 400); // sizing fits the zoom again
    QApplication::processEvents();
    const int wideNormal = source->Control()->Zoom();
    source->OnViewPage();
    const int widePage = source->Control()->Zoom();
    EXPECT_GT(wideNormal, narrowNormal);
    EXPECT_LT(widePage, wideNormal);
    // In the same window normal view fits 11906 - 2880 = 9026 units and page view all 11906, so
    // the zooms relate as 9026 to 11906, about 0.76. The tolerance is there because zooms are
    // whole percents.
    EXPECT_NEAR(double(widePage) / wideNormal, (11906.0 - 2880) / 11906.0, 0.02);
}

TEST_F(ViewTest, ViewCommandsToggleAndShowTheirCheckMarks) {
    // Asks the view for a command's state as a menu would: the view fills in a fresh CCmdUI, and
    // its check mark is returned. It also expects the command to be enabled, so the disabled ones
    // below are asked directly.
    auto check = [&](int id) {
        CCmdUI ui(id);
        EXPECT_TRUE(source->DispatchUpdate(ui));
        EXPECT_TRUE(ui.IsEnabled());
        return ui.Check();
    };
    EXPECT_EQ(check(CLKView::ID_VIEW_RULER), 0);
    EXPECT_EQ(check(CLKView::ID_VIEW_FILENAME), 1);
    EXPECT_EQ(check(CLKView::ID_VIEW_NORMAL), 1);
    const int topBefore = source->Control()->geometry().top();
    source->DispatchCommand(CLKView::ID_VIEW_RULER);
    EXPECT_EQ(check(CLKView::ID_VIEW_RULER), 1);
    // The ruler is laid out above the control and pushes it down by its height.
    EXPECT_EQ(source->Control()->geometry().top(), topBefore + CLKView::kRulerHeight);
    source->DispatchCommand(CLKView::ID_VIEW_FILENAME);
    EXPECT_EQ(check(CLKView::ID_VIEW_FILENAME), 0);
    // With the file name bar gone the ruler alone is above the control.
    EXPECT_EQ(source->Control()->geometry().top(), CLKView::kRulerHeight);
    source->DispatchCommand(CLKView::ID_VIEW_PAGE);
    EXPECT_EQ(check(CLKView::ID_VIEW_PAGE), 1);
    // Page and normal view exclude each other; choosing one clears the other's mark.
    EXPECT_EQ(check(CLKView::ID_VIEW_NORMAL), 0);
    EXPECT_TRUE(source->Control()->IsPageView());
    CCmdUI preview(CLKView::ID_FILE_PRINT_PREVIEW);
    source->DispatchUpdate(preview);
    EXPECT_FALSE(preview.IsEnabled());
    CCmdUI save(CLKView::ID_FILE_SAVE);
    source->DispatchUpdate(save);
    EXPECT_FALSE(save.IsEnabled()); // nothing to save in an empty control
}

TEST_F(ViewTest, ViewStateIsSavedAndRestoredThroughTheOptions) {
    source->Control()->SetText(QStringLiteral("Some text here."));
    // Each command leaves the starting state (no ruler, file name bar shown, normal view), so
    // restored values cannot be mistaken for defaults.
    source->DispatchCommand(CLKView::ID_VIEW_RULER);
    source->DispatchCommand(CLKView::ID_VIEW_FILENAME);
    source->DispatchCommand(CLKView::ID_VIEW_PAGE);
    source->SetSelection(5, 9);
    source->SaveViewState(0);
    // Read back from storage by a fresh start of the options library.
    lksettings::_ExitOptionen();
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    ASSERT_NE(lksettings::_InitLKGui({}), nullptr);
    lksettings::CTextView* state = lksettings::GetPLKGui()->GetInput();
    EXPECT_EQ(state->RulerVisible(), 1);
    EXPECT_EQ(state->FileNameVisible(), 0);
    EXPECT_EQ(state->AnsichtNormal(), 0);
    EXPECT_EQ(state->Selection(), qMakePair(5, 9));

    COutputView fresh(&doc);
    EXPECT_EQ(fresh.RestoreViewState(0), 1);
    // Only the source view was saved in page view, so the target view stays in normal view.
    EXPECT_TRUE(fresh.IsNormalView()); // the target view's own record
    CInputView again(&doc);
    EXPECT_EQ(again.RestoreViewState(0), 1);
    EXPECT_TRUE(again.RulerVisible());
    EXPECT_FALSE(again.FileNameBarVisible());
    EXPECT_FALSE(again.IsNormalView());
    EXPECT_TRUE(again.Control()->IsPageView());

    // Without GUI options there is nothing to restore.
    lksettings::_ExitOptionen();
    // This view is built and asked with the options library already ended; it has to answer 0 and
    // not fail. TearDown ends the library once more afterwards.
    CInputView none(&doc);
    EXPECT_EQ(none.RestoreViewState(1), 0);
}

TEST_F(ViewTest, AProjectReopensItsFileAndSelection) {
    // With these keys set the program counts as having a project open, which the check below
    // confirms.
    CurrentProjekt().m_strCurrentKey = QStringLiteral("PBrief");
    CurrentProjekt().m_strChosenKey = QStringLiteral("PBrief");
    ASSERT_TRUE(CurrentProjekt().IsProject());
    const QString path = QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf");
    ASSERT_TRUE(source->LoadFile(path, 1));
    source->SetSelection(4, 10);
    source->SaveViewState(0);

    CInputView reopened(&doc);
    // Called with 1, the restore also loads the stored file, which the selection needs to have
    // text to lie on.
    EXPECT_EQ(reopened.RestoreViewState(1), 1);
    EXPECT_EQ(reopened.FilePath(), path);
    int s = 0, e = 0;
    reopened.GetSelection(&s, &e);
    EXPECT_EQ(s, 4);
    EXPECT_EQ(e, 10);
    // Reopening is a load, so nothing counts as changed.
    EXPECT_EQ(reopened.RawChangeCounter(), 0);

    // A stored file that is gone: reported, path emptied, 0.
    lksettings::GetPLKGui()->GetInput()->File(dir.filePath(QStringLiteral("gone.rtf")));
    MessageBoxRecorder boxes;
    CInputView lost(&doc);
    EXPECT_EQ(lost.RestoreViewState(1), 0);
    EXPECT_TRUE(lost.FilePath().isEmpty());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(ViewTest, TextReadsAreClippedToTheText) {
    source->Control()->SetText(QStringLiteral("0123456789"));
    QString buffer;
    // From 6 only four of the ten characters are left, so a request for 100 gives those four and
    // still succeeds.
    EXPECT_TRUE(source->GetTextFromPos(buffer, 6, 100));
    EXPECT_EQ(buffer, QStringLiteral("6789"));
    EXPECT_TRUE(source->GetTextFromPos(buffer, 0, 70000)); // past 65521: the whole text
    EXPECT_EQ(buffer, QStringLiteral("0123456789"));
    // A length of 0 and a start past the end (11 in a text of 10) both fail, where too great a
    // length is merely cut.
    EXPECT_FALSE(source->GetTextFromPos(buffer, 3, 0));
    EXPECT_FALSE(source->GetTextFromPos(buffer, 11, 2));
    std::string utf8;
    // The overload for std::string gives UTF-8 and clips in the same way: from 8 two characters
    // are left.
    EXPECT_TRUE(source->GetTextFromPos(8L, 5L, utf8));
    EXPECT_EQ(utf8, "89");

    // Up to 512 characters either side, clipped.
    source->Control()->SetText(QString(2000, QLatin1Char('a')));
    // The result is where the position lies within the copy. At 100 there are 100 characters
    // before it and 512 after, 612 in all; at 1000 both sides are full, so the offset is 512 and
    // the size 1024.
    EXPECT_EQ(source->CopyTextFromPosToBuf(buffer, 100), 100);
    EXPECT_EQ(buffer.size(), 612);
    EXPECT_EQ(source->CopyTextFromPosToBuf(buffer, 1000), 512);
    EXPECT_EQ(buffer.size(), 1024);
    source->Control()->Empty();
    EXPECT_EQ(source->CopyTextFromPosToBuf(buffer, 5), 0);
    EXPECT_TRUE(buffer.isEmpty());
}

// The formatted blocks come from the control's RTF writer; the checks look
// at which text travels, not at the block's exact spacing.
TEST_F(ViewTest, TransfersThroughTheHiddenControl) {
    TextControl hidden;
    // The view works on this local control until it is taken away again further down, before the
    // control goes out of scope.
    source->SetHiddenControl(&hidden);
    source->Control()->SetText(QStringLiteral("Alpha beta gamma."));
    source->SetSelection(3, 3);
    // The copy answers 0 when done, 1 for an empty selection and 2 when there is no hidden
    // control.
    EXPECT_EQ(source->CopySelectionToHC(nullptr, true), 1); // empty selection
    source->SetSelection(6, 10);
    EXPECT_EQ(source->CopySelectionToHC(nullptr, true), 0);
    EXPECT_TRUE(hidden.PlainText().contains(QStringLiteral("beta")));
    EXPECT_FALSE(hidden.PlainText().contains(QStringLiteral("Alpha")));
    // Without replaceAll the copy is added and selected in the hidden control.
    source->SetSelection(0, 5);
    // Puts the hidden caret at the start, ahead of the "beta" from the copy before, which has to
    // survive.
    hidden.SetSelection({0, 0});
    EXPECT_EQ(source->CopySelectionToHC(nullptr, false), 0);
    const Selection inserted = hidden.GetSelection();
    // TextRange takes a start and a length, so the end of the selection is turned into a length.
    EXPECT_TRUE(hidden.TextRange(inserted.first, inserted.second - inserted.first)
                    .contains(QStringLiteral("Alpha")));
    EXPECT_TRUE(hidden.PlainText().contains(QStringLiteral("beta")));

    // Around the caret: the offset of the caret in the copy, whose text is
    // all of this short one; the view keeps the copied range selected.
    source->SetSelection(8, 8);
    EXPECT_EQ(source->CopyTextFromCursorToHC(nullptr), 8);
    EXPECT_TRUE(hidden.PlainText().contains(QStringLiteral("Alpha beta gamma.")));
    int s = 0, e = 0;
    source->GetSelection(&s, &e);
    EXPECT_EQ(qMakePair(s, e), qMakePair(0, 17));
    source->SetSelection(2, 4);
    // With a real selection instead of a bare caret the copy is refused with 1.
    EXPECT_EQ(source->CopyTextFromCursorToHC(nullptr), 1);

    // The plain text fits the room the caller has.
    hidden.SetText(QStringLiteral("Alpha beta"));
    QString buffer;
    // Room for 6 yields five characters; one place is kept back. No room at all is answered with
    // 1, as is a missing hidden control.
    EXPECT_EQ(source->GetPlainTextFromHC(buffer, 6), 0);
    EXPECT_EQ(buffer, QStringLiteral("Alpha"));
    EXPECT_EQ(source->GetPlainTextFromHC(buffer, 0), 1);
    source->SetHiddenControl(nullptr);
    EXPECT_EQ(source->GetPlainTextFromHC(buffer, 100), 1);
    EXPECT_EQ(source->CopySelectionToHC(nullptr, true), 2); // nowhere to copy to

    // Appending the hidden text at the end.
    hidden.SetText(QStringLiteral("Delta."));
    // The caret is set to the start to show that appending goes to the end of the text regardless
    // of it.
    source->SetSelection(0, 0);
    EXPECT_EQ(source->AppendFromHC(&hidden, true), 0);
    const QString text = source->Control()->PlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Alpha beta gamma."))) << text.toStdString();
    // Trimmed because the formatted block may bring a paragraph end after its text.
    EXPECT_TRUE(text.trimmed().endsWith(QStringLiteral("Delta."))) << text.toStdString();
    hidden.Empty();
    EXPECT_EQ(source->AppendFromHC(&hidden, true), 2); // nothing to append
}

TEST_F(ViewTest, FieldUnderTheSelection) {
    TextControl* c = source->Control();
    c->SetText(QStringLiteral("Satz eins. Satz zwei."));
    c->SetSelection({11, 21});
    // The field covers "Satz zwei.", 11 to 21. Its number is one more than the record, so 5 is
    // read back below as 4.
    const int field = c->InsertField(5); // sentence record 4
    ASSERT_NE(field, 0);
    source->SetSelection(14, 14);
    // A bare caret inside the field is enough to find its record; outside any field the answer is
    // -2.
    EXPECT_EQ(source->GetMarkedFieldStart(0), 4);
    source->SetSelection(12, 18);
    // This one gives the field's own id, not the record number, and may not disturb the user's
    // selection while looking.
    EXPECT_EQ(source->GetMarkedFieldFromSel(false), field);
    int s = 0, e = 0;
    source->GetSelection(&s, &e);
    EXPECT_EQ(s, 12); // the selection is given back
    EXPECT_EQ(e, 18);
    source->SetSelection(2, 2);
    EXPECT_EQ(source->GetMarkedFieldStart(0), -2);
}

TEST_F(ViewTest, AMissingWordProcessingModuleIsReportedAndCreationGoesOn) {
    // A factory that gives no control plays the part of the module that cannot be loaded.
    CLKView::SetControlFactory([](QWidget*) { return nullptr; });
    CLKApp app(EditionTraits{}, nullptr);
    MessageBoxRecorder boxes;
    COutputView broken(&doc);
    // The factory is shared by all views, so it is put back at once, before a failing ASSERT could
    // leave the test and spoil later ones.
    CLKView::SetControlFactory({});
    EXPECT_EQ(broken.Control(), nullptr);
    EXPECT_TRUE(app.CreationFailed());
    // Stops here unless there is exactly one box, since the next line reads the first.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(32813));
    // The view still answers without a control.
    EXPECT_EQ(broken.GetTextLength(), 0);
    QString buffer;
    EXPECT_FALSE(broken.GetTextFromPos(buffer, 0, 5));
    broken.UpdateStatusText();
}

TEST_F(ViewTest, FileNameBarAndPaneStylesFollowFocus) {
    COutputView target(&doc);
    EXPECT_TRUE(target.FileNameText().startsWith(QStringLiteral("Target Text - (untitled)")));
    // Before any view is shown the source view counts as the active one, and the target view,
    // built second, as inactive.
    EXPECT_FALSE(target.FileNamePanePoppedOut());
    EXPECT_TRUE(source->FileNamePanePoppedOut());
    EXPECT_TRUE(target.Control()->ViewOptions() & CLKView::kOptionInactive);
    EXPECT_TRUE(source->Control()->ViewOptions() & CLKView::kOptionActive);
    Show(&target);
    // Showing and focusing the target view changes its pane to the active style.
    EXPECT_TRUE(target.FileNamePanePoppedOut());
}

TEST_F(ViewTest, KeepCaretVisibleDoesNothingAtTheTop) {
    Show(source.get());
    QStringList lines;
    for (int i = 0; i < 300; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    source->Control()->SetText(lines.join('\n'));
    source->Control()->ScrollTo(0);
    source->SetSelection(3000, 3000);
    // Setting the selection may scroll the caret into view, so the top is set again before the
    // check.
    source->Control()->ScrollTo(0);
    ASSERT_EQ(source->Control()->FirstVisiblePosition(), 0);
    // With the start of the text in view the call leaves the scrolling alone, even though the
    // caret is far below.
    source->KeepCaretVisible();
    EXPECT_EQ(source->Control()->FirstVisiblePosition(), 0);
    // Scrolled a little: a caret far below is brought into view.
    source->Control()->ScrollTo(400);
    ASSERT_GT(source->Control()->FirstVisiblePosition(), 0);
    // Compared as a pixel position and not as a text position, so any movement downwards shows.
    const int before = source->Control()->VisibleTop();
    source->KeepCaretVisible();
    EXPECT_GT(source->Control()->VisibleTop(), before);
}

// The cache reads tables and list paragraphs of a real control.
TEST_F(ViewTest, BoundaryCacheOverARealTable) {
    TextControl* c = source->Control();
    c->SetText(QStringLiteral("Vorher."));
    QTextCursor cur(c->document());
    cur.movePosition(QTextCursor::End);
    // The cells (0, 1) and (1, 0) stay empty on purpose; the empty one is checked below.
    QTextTable* table = cur.insertTable(2, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("a1"));
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("b2"));
    auto cache = std::make_unique<ViewBoundaryCache>();
    cache->Build(source.get(), 0, 0);
    const auto& b = cache->Current();
    ASSERT_EQ(b.cellCount, 8);
    // Positions are taken from Qt's table, because each cell adds a marker of its own to the
    // document and counting text characters would not match.
    const int first = table->cellAt(0, 0).firstPosition();
    EXPECT_EQ(b.cells[0].position, unsigned(first));
    // "a1" lies at first and first + 1, so this is its last character.
    EXPECT_EQ(cache->GetTableCellState(first + 1, -1), 3); // the end of "a1"
    const int empty = table->cellAt(0, 1).firstPosition();
    // One before the empty cell's start is the marker that divides it from "a1", which has a state
    // of its own.
    EXPECT_EQ(cache->GetTableCellState(empty - 1, -1), 7);
    EXPECT_EQ(cache->GetBoundaryAt(first + 1, 0), 2);
    // This position is ahead of the first cell, in the text before the table.
    EXPECT_EQ(cache->GetBoundaryAt(first - 2, 0), 4);
    const int last = table->cellAt(1, 1).firstPosition();
    EXPECT_EQ(cache->GetTableCellState(last, -1), 9);
}

TEST_F(ViewTest, PrintsItsPagesThroughThePrintDriver) {
    QStringList lines;
    for (int i = 0; i < 200; ++i)
        lines << QStringLiteral("Zeile %1").arg(i);
    source->Control()->SetText(lines.join('\n'));
    const QString path = dir.filePath(QStringLiteral("print.pdf"));
    QPdfWriter pdf(path);
    // The paper must be A4 for the page count compared below, which reckons with a height of
    // 16838.
    pdf.setPageSize(QPageSize(QPageSize::A4));
    const int pages = PrintView(source.get(), &pdf);
    EXPECT_GE(pages, 2);
    // Paper height less both borders is the printable height. Counting the control's pages with it
    // must give as many pages as were printed.
    EXPECT_EQ(pages, source->Control()->PageCount(16838 - doc.m_inputSettings.topBorder -
                                                  doc.m_inputSettings.bottomBorder));
    EXPECT_GT(QFileInfo(path).size(), 0);
}

// A file name with markup and " <" in it is shown whole and as written,
// with the page indicator after it, however often that is brought up to date.
TEST_F(ViewTest, FileNameBarShowsOutsideNamesAsPlainText) {
    // The path contains " <" once, before the link. Code that looks for the page indicator by the
    // first " <" would cut the name there.
    const QString path = QStringLiteral("/tmp/<b>Bericht</b> <a href=\"exec:/bin/sh\">x</a>.rtf");
    source->SetFilePath(path);
    source->UpdateStatusText();
    // The second call shows that the old indicator is replaced and the name left whole.
    source->UpdateStatusText();
    auto* pane = source->findChild<QLabel*>(QStringLiteral("pane0"));
    ASSERT_NE(pane, nullptr);
    // As plain text the label shows the tags as characters and makes no link of them.
    EXPECT_EQ(pane->textFormat(), Qt::PlainText);
    const QString text = source->FileNameText();
    EXPECT_TRUE(text.startsWith(ResString(61235) + path)) << text.toStdString();
    // One " <" from the name and one from the indicator make two.
    EXPECT_EQ(text.count(QLatin1String(" <")), path.count(QLatin1String(" <")) + 1)
        << text.toStdString();
}

} // namespace
} // namespace lark
