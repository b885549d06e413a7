// The frame's edit, format and view commands, their states, the formatting
// boxes and the character maps, driven in a shown frame with the real text
// views: by menu entry, key and toolbar button, while idle, while a
// translation runs and without text.
#include "app/lk_doc.h"
#include "controls/color_box.h"
#include "controls/lk_splitter_wnd.h"
#include "frame/command_ids.h"
#include "loop_fixture.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QComboBox>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <functional>
#include <memory>

namespace lark {
namespace {

using namespace cmd;

// Positions on this text count from zero: [0, 3) is "Der" and 4 is the caret before "Mann".
const QString kGerman =
    QStringLiteral("Der Mann ist zu Hause. Der Kunde hat die Rechnung bezahlt.");
const QString kEnglish = QStringLiteral("The man is at home.");

// Ends every modal dialog a command opens: first lets the test act on it,
// then cancels what is still open.
class ModalCloser {
public:
    // A command that opens a modal dialog does not return until the dialog ends, so the test gets
    // its turn from a timer that ticks every 10 ms in the dialog's own event loop. The object must
    // therefore exist before the command is run.
    explicit ModalCloser(std::function<void(QWidget*)> act = {}) {
        m_timer.setInterval(10);
        QObject::connect(&m_timer, &QTimer::timeout, [this, act] {
            QWidget* w = QApplication::activeModalWidget();
            if (!w)
                return;
            // Counts ticks that met a modal widget, not dialogs: one dialog that stays open for
            // two ticks counts twice. The tests only ask whether it is above zero.
            ++seen;
            if (act)
                act(w);
            // A dialog that the action has accepted is already hidden, so the visibility check
            // keeps it from being rejected after its OK.
            if (auto* dialog = qobject_cast<QDialog*>(w); dialog && dialog->isVisible())
                dialog->reject();
        });
        m_timer.start();
    }
    int seen = 0;

private:
    // Dies with the object, so dialogs are closed only within the scope in which the closer was
    // made.
    QTimer m_timer;
};

// The tests put text, selection and focus in place with the helpers below, run a command through
// the registry, a menu entry, a key or a button, and then compare the views with the state the
// registry reports. The two pointers at the end are filled by SetUp and come from the frame.
class FrameCommands : public test_support::LoopFrame {
protected:
    // A failed ASSERT in the base leaves only the base's SetUp, hence the check before the frame
    // is used. The frame is really shown and activated because focus and shortcuts depend on it,
    // and the clipboard is emptied because it decides whether Paste is available.
    void SetUp() override {
        LoopFrame::SetUp();
        if (HasFatalFailure())
            return;
        QApplication::clipboard()->clear();
        frame->resize(1200, 800);
        frame->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        commands = frame->Commands();
        bars = frame->GetCommandBars();
        ASSERT_NE(bars, nullptr);
    }
    // A test that stopped early may leave a slowed run behind. The delay goes first so that the
    // run ends quickly, then the run is waited for, and only then does the base destroy the frame.
    // The frame can be null if SetUp failed.
    void TearDown() override {
        lark::test_support::SetWordDelay(0);
        if (frame && (frame->isbusy || frame->TransLoop))
            (void)QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; },
                                  30000);
        QApplication::clipboard()->clear();
        tonguedetect::ResetLngIdentifyOptNoFile();
        LoopFrame::TearDown();
    }
    // Two things are set: the active view, which the edit and format commands follow, and the
    // keyboard focus, which decides where typed keys go.
    void Activate(CLKView* view) {
        frame->SetActiveView(view, true);
        view->Control()->setFocus();
    }
    // The order of the two ends is kept: the character map test selects (3, 1) and later reads
    // back (3, 1), a selection made backwards.
    void Select(CLKView* view, int first, int second) {
        SystemModeGuard quiet(view);
        view->SetSelection(first, second);
    }
    bool Enabled(int id) { return commands->QueryState(id).IsEnabled(); }
    QComboBox* Box(int id) { return bars->FindComboBox(id); }
    // The button of a command on a shown or hidden toolbar of the command bars.
    QAbstractButton* Button(int id) {
        QAction* action = bars->FindControl(id);
        if (!action)
            return nullptr;
        // A toolbar that does not carry the action gives no widget for it, so the search goes on
        // to the next bar and the first button found is returned.
        for (QToolBar* bar : bars->ToolBars())
            if (auto* b = qobject_cast<QAbstractButton*>(bar->widgetForAction(action)))
                return b;
        return nullptr;
    }
    // An idle frame with text in both views, the source active with three
    // characters selected after two typed changes, and text on the clipboard.
    void IdleWithText() {
        // A dialog a command opened may have left the frame inactive.
        frame->activateWindow();
        // A failure here leaves only this helper; the calling test goes on and reports its own
        // failures.
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame.get()));
        SetText(source, kGerman);
        SetText(target, kEnglish);
        Activate(source);
        Select(source, 4, 4);
        // Two keystrokes, not one: after a load the first change alone does not make Undo
        // available. The text now begins "Der xyMann".
        QTest::keyClicks(source->Control(), QStringLiteral("xy"));
        // The selected "Der" makes Cut, Copy, Clear and the mark commands available, and the
        // clipboard text set next does the same for Paste.
        Select(source, 0, 3);
        QApplication::clipboard()->setText(QStringLiteral("Haus"));
    }

    CommandRegistry* commands = nullptr;
    CommandBars* bars = nullptr;
};

// ---- roads ---------------------------------------------------------------------------

struct Road {
    int id;
    bool menu;
    const char* key; // null: no key of its own
    bool button;
};

// Every road is tried from a newly prepared frame, since commands such as Cut or Clear use up the
// selection that the next one needs.
TEST_F(FrameCommands, MenuKeyAndButtonReachTheSameHandler) {
    // One row holds a command with its menu entry, main key and button. A second key gets a row of
    // its own with the other roads off, so Undo is run four times: by menu, Ctrl+Z and button from
    // the first row and by Alt+Backspace from the second.
    const Road roads[] = {
        {ID_EDIT_UNDO, true, "Ctrl+Z", true},
        {ID_EDIT_UNDO, false, "Alt+Backspace", false},
        {ID_EDIT_CUT, true, "Ctrl+X", true},
        {ID_EDIT_CUT, false, "Shift+Del", false},
        {ID_EDIT_COPY, true, "Ctrl+C", true},
        {ID_EDIT_COPY, false, "Ctrl+Ins", false},
        {ID_EDIT_PASTE, true, "Ctrl+V", true},
        {ID_EDIT_PASTE, false, "Shift+Ins", false},
        {ID_EDIT_CLEAR, true, nullptr, false},
        {ID_FILE_PAGE_SETUP, true, nullptr, false},
        {ID_ALIGN_LEFT, true, nullptr, true},
        {ID_ALIGN_RIGHT, true, nullptr, true},
        {ID_ALIGN_CENTER, true, nullptr, true},
        {ID_ALIGN_JUSTIFY, true, nullptr, true},
        {ID_FORMAT_BOLD, true, "Ctrl+Shift+B", true},
        {ID_FORMAT_ITALIC, true, "Ctrl+Shift+I", true},
        {ID_FORMAT_UNDERLINE, true, "Ctrl+Shift+U", true},
        {ID_FORMAT_FONT, true, nullptr, false},
        {ID_SHOW_ENGINE_WINDOWS, false, "Ctrl+Alt+T", false},
        {ID_HIDE_ENGINE_WINDOWS, false, "Ctrl+Alt+R", false},
        {ID_VIEW_SWITCH, true, "Ctrl+Tab", false},
        {ID_ZOOM_50, true, nullptr, false},
        {ID_ZOOM_75, true, nullptr, false},
        {ID_ZOOM_100, true, nullptr, false},
        {ID_ZOOM_125, true, nullptr, false},
        {ID_ZOOM_150, true, nullptr, false},
        {ID_ZOOM_200, true, nullptr, false},
        {ID_ZOOM_PAGE_MENU, true, nullptr, false},
        {ID_ZOOM_PAGE, true, nullptr, true},
        {ID_VIEW_CONTROL_CHARS, true, nullptr, true},
        {ID_VIEW_TOOLBAR, true, nullptr, false},
        {ID_VIEW_SPLIT_NEXT, true, nullptr, false},
        {ID_CHARMAP_FIRST, false, nullptr, true},
        {ID_CHARMAP_FIRST + 17, false, nullptr, true},
        {ID_CHARMAP_LAST, false, nullptr, true},
    };
    MessageBoxRecorder boxes;
    // Without it, a command that opens a modal dialog would hold up the loop for good.
    ModalCloser closer;
    // Counts the signals for one id, so that another command executed in the meantime does not
    // disturb the result.
    auto hits = [](const QSignalSpy& spy, int id) {
        return std::count_if(spy.begin(), spy.end(),
                             [id](const QList<QVariant>& args) { return args[0].toInt() == id; });
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.id);
        // An ASSERT inside this lambda leaves the lambda and not the test, so a road that fails
        // does not keep the rest of the table from being tried.
        auto take = [&](const char* how, const std::function<void()>& go) {
            IdleWithText();
            // As when a menu opens or at idle time.
            ASSERT_TRUE(commands->Update(road.id).IsEnabled()) << how;
            // Made after the preparation and the update, so that nothing executed before the road
            // itself is counted. The Update call above it matters too: a disabled action ignores a
            // trigger and a disabled button ignores a click.
            QSignalSpy spy(commands, &CommandRegistry::commandExecuted);
            go();
            // Lets work that was posted to the event loop run before the count. Exactly one hit is
            // expected, so a key handled by both the control and the frame would be noticed.
            QCoreApplication::processEvents();
            EXPECT_EQ(hits(spy, road.id), 1) << how;
        };
        if (road.menu)
            take("menu", [&] {
                QAction* entry = bars->MenuEntry(road.id);
                ASSERT_NE(entry, nullptr);
                entry->trigger();
            });
        if (road.key)
            take(road.key, [&] {
                QTest::keySequence(source->Control(), QKeySequence(QString::fromLatin1(road.key)));
            });
        if (road.button)
            take("button", [&] {
                QAbstractButton* button = Button(road.id);
                ASSERT_NE(button, nullptr);
                button->click();
            });
    }
    // Commands without menu, key or button still run when called.
    for (int id :
         {ID_FORMAT_COLOR, ID_FORMAT_TRANSFER, ID_RULER_SOURCE, ID_RULER_TARGET, ID_VIEW_FORMATBAR,
          ID_VIEW_CHARMAPBAR, ID_VIEW_SPLIT_STACKED, ID_VIEW_SPLIT_SIDE, ID_ZOOM_25, ID_ZOOM_300}) {
        IdleWithText();
        // With no entry, key or button to go through, the registry's own answer is what is checked
        // here.
        EXPECT_TRUE(commands->Execute(id)) << id;
    }
}

// ---- states --------------------------------------------------------------------------

TEST_F(FrameCommands, StatesFollowIdleBusyAndEmpty) {
    // The expected enabled state in three situations: idle with text and a selection, during a
    // run, and with both texts and the clipboard empty.
    struct Expect {
        int id;
        bool idle, busy, empty;
    };
    // Most rows fall into a few patterns. Commands that need a selection, something to undo or
    // clipboard text are on when idle and off otherwise. Commands that work on an empty text as
    // well are off only during the run. A few, such as the message list and the word lookup, stay
    // on throughout.
    const Expect table[] = {
        {ID_EDIT_UNDO, true, false, false},
        {ID_EDIT_CUT, true, false, false},
        {ID_EDIT_COPY, true, false, false},
        {ID_EDIT_CLEAR, true, false, false},
        {ID_EDIT_PASTE, true, false, false},
        {CMainFrame::ID_MARK, true, false, true},
        {CMainFrame::ID_EDIT_EXPAND_MARK, true, false, false},
        {CMainFrame::ID_DO_NOT_TRANSLATE_MARK, true, false, false},
        {CMainFrame::ID_MARK_ALL, true, false, true},
        {ID_FORMAT_BOLD, true, false, true},
        {ID_FORMAT_ITALIC, true, false, true},
        {ID_FORMAT_UNDERLINE, true, false, true},
        {ID_ALIGN_LEFT, true, false, true},
        {ID_ALIGN_RIGHT, true, false, true},
        {ID_ALIGN_CENTER, true, false, true},
        {ID_ALIGN_JUSTIFY, true, false, true},
        {ID_FORMAT_FONT, true, false, true},
        {ID_FORMAT_COLOR, true, false, true},
        {ID_FILE_PAGE_SETUP, true, false, true},
        {CMainFrame::ID_SYNC_SENTENCE, true, false, true},
        {CMainFrame::ID_EDIT_REMOVE_ALTERNATIVES, true, false, false},
        {CMainFrame::ID_TRANS_SENTENCE, true, false, true},
        {CMainFrame::ID_TRANS_MARKED, true, false, false},
        {ID_TRANS_FILES, true, false, true},
        {CMainFrame::ID_TRANS_REST, true, false, true},
        {CMainFrame::ID_TRANS_ALL, true, false, true},
        {ID_MESSAGES, true, true, true},
        {ID_TRANS_OPTIONS, true, false, true},
        {CMainFrame::ID_TRANSDIR_DIALOG, true, false, true},
        {CMainFrame::ID_TRANSDIR_FIRST, true, false, true},
        {CMainFrame::ID_TRANSDIR_LAST, true, false, true},
        {ID_SCENARIO_MANAGER, true, true, true},
        {ID_VIEW_TOOLBAR, true, false, true},
        {ID_VIEW_FORMATBAR, true, false, true},
        {ID_VIEW_CHARMAPBAR, true, false, true},
        {ID_RULER_SOURCE, true, false, true},
        {ID_RULER_TARGET, true, false, true},
        {ID_ZOOM_PAGE, true, false, true},
        {ID_VIEW_CONTROL_CHARS, true, false, true},
        {ID_FORMAT_TRANSFER, true, false, true},
        {ID_IDIOMS, true, false, true},
        {ID_DICT_SETTINGS, true, false, true},
        {ID_LOOKUP_WORD, true, true, true},
        {CMainFrame::ID_SPELL_SENTENCE, true, false, true},
        {CMainFrame::ID_SPELL_TEXT, true, false, true},
        {CMainFrame::ID_SPELL_REST, true, false, true},
        {CMainFrame::ID_SHOW_UNKNOWN_WORDS, true, true, true},
    };
    // The frame's own rule for each command; where a handler exists, what
    // the menus show must agree with it.
    auto check = [&](const char* situation, bool Expect::*column) {
        for (const Expect& e : table) {
            CCmdUI ui(e.id);
            // The rule is asked of the frame directly, so a command that has an update rule but no
            // handler yet is covered too. The column is passed as a pointer to a member, which
            // lets one loop serve all three situations.
            ASSERT_TRUE(frame->DispatchUpdate(ui)) << situation << " " << e.id;
            EXPECT_EQ(ui.IsEnabled(), e.*column) << situation << " " << e.id;
            if (frame->HasCommandHandler(e.id)) {
                EXPECT_EQ(commands->QueryState(e.id).IsEnabled(), e.*column)
                    << situation << " menu " << e.id;
            }
        }
    };
    IdleWithText();
    check("idle", &Expect::idle);
    EXPECT_EQ(commands->Update(ID_EDIT_UNDO).Text(), ResString(61239));

    // A run of the whole text, slowed down so that it is seen running.
    MessageBoxRecorder boxes;
    // At 40 the run lasts long enough for the whole table to be checked while it is going on. The
    // delay has to be set before the command starts the run.
    lark::test_support::SetWordDelay(40);
    SetText(target, QString());
    // "Der" is selected and "Haus" is still on the clipboard, so Cut, Copy and Paste have what
    // they need when the run starts, as they did when idle.
    Select(source, 0, 3);
    ASSERT_TRUE(commands->Execute(CMainFrame::ID_TRANS_ALL));
    // An ASSERT, because the busy column would mean nothing if the run had not started or were
    // already over.
    ASSERT_EQ(frame->isbusy, 1);
    check("busy", &Expect::busy);
    // The keys of refused commands change nothing during the run.
    const QString during = source->Control()->PlainText();
    // Both keys belong to commands that the table lists as off during a run. A paste that got
    // through would put "Haus" into the text.
    QTest::keySequence(source->Control(), QKeySequence(QStringLiteral("Ctrl+Shift+B")));
    QTest::keySequence(source->Control(), QKeySequence(QStringLiteral("Ctrl+V")));
    EXPECT_EQ(source->Control()->PlainText(), during);
    // The rest of the run goes at full speed. It must be over before the texts are emptied, since
    // the last column is meant for an idle frame.
    lark::test_support::SetWordDelay(0);
    WaitForRun();

    SetText(source, QString());
    SetText(target, QString());
    // The clipboard still holds "Haus" from the preparation, and Paste would stay available with
    // it.
    QApplication::clipboard()->clear();
    Activate(source);
    check("empty", &Expect::empty);
    // With nothing to undo the entry has a caption of its own, different from the one shown above
    // after typing.
    EXPECT_EQ(commands->Update(ID_EDIT_UNDO).Text(), ResString(61242));
}

TEST_F(FrameCommands, StatisticsWaitForARunAndTheSourceSelectionAloneCounts) {
    IdleWithText();
    // Asked through the frame's update rule and not through the registry; before any run there is
    // nothing to report on.
    CCmdUI stats(ID_STATISTICS);
    frame->DispatchUpdate(stats);
    EXPECT_FALSE(stats.IsEnabled()) << "no run yet";
    // A selection in the target only: the source-selection commands stay off,
    // Cut and Copy follow the active target.
    Select(source, 2, 2);
    Activate(target);
    Select(target, 0, 3);
    for (int id : {int(CMainFrame::ID_EDIT_EXPAND_MARK), int(CMainFrame::ID_DO_NOT_TRANSLATE_MARK),
                   int(CMainFrame::ID_TRANS_MARKED)})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_TRUE(Enabled(ID_EDIT_CUT));
    EXPECT_TRUE(Enabled(ID_EDIT_COPY));
    // The direction marks follow the current direction.
    const CCmdUI first = commands->QueryState(CMainFrame::ID_TRANSDIR_FIRST);
    const CCmdUI second = commands->QueryState(CMainFrame::ID_TRANSDIR_FIRST + 1);
    EXPECT_TRUE(first.IsRadio());
    // Direction n has the command ID_TRANSDIR_FIRST + n. The expected marks are worked out from
    // the current direction, so the check does not depend on which one is in force.
    EXPECT_EQ(first.Check(), g_nTransDir == 0 ? 1 : 0);
    EXPECT_EQ(second.Check(), g_nTransDir == 1 ? 1 : 0);
}

// The caption goes through four states: 61242 while nothing can be undone, 61239 after typing,
// 61240 after a deletion and 61241 after a format change. The order of the steps matters, since
// each caption describes the latest one.
TEST_F(FrameCommands, UndoCaptionFollowsTheLastStep) {
    SetText(source, kGerman);
    source->SetChangeCounter(0); // as a load leaves it
    Activate(source);
    Select(source, 3, 3);
    // With the counter at 0 this is change number one and Undo stays off; the "b" below is number
    // two and turns it on.
    QTest::keyClick(source->Control(), Qt::Key_A);
    // A freshly loaded text's first change does not make Undo available yet.
    EXPECT_FALSE(Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(commands->Update(ID_EDIT_UNDO).Text(), ResString(61242));
    QTest::keyClick(source->Control(), Qt::Key_B);
    EXPECT_TRUE(Enabled(ID_EDIT_UNDO));
    EXPECT_EQ(commands->Update(ID_EDIT_UNDO).Text(), ResString(61239));
    QTest::keyClick(source->Control(), Qt::Key_Backspace);
    EXPECT_EQ(commands->Update(ID_EDIT_UNDO).Text(), ResString(61240));
    Select(source, 0, 3);
    ASSERT_TRUE(commands->Execute(ID_FORMAT_BOLD));
    EXPECT_EQ(commands->Update(ID_EDIT_UNDO).Text(), ResString(61241));
    // The action shows the caption without its key text.
    EXPECT_EQ(commands->Action(ID_EDIT_UNDO)->text(), ResString(61241).section(u'\t', 0, 0));
    // The selection [0, 3) is still in place, so the attributes read next are those of the
    // characters that were made bold.
    ASSERT_TRUE(commands->Execute(ID_EDIT_UNDO));
    EXPECT_FALSE(source->Control()->CharAttributes() & kAttrBold);
}

// ---- format commands -----------------------------------------------------------------

TEST_F(FrameCommands, FormatCommandsActOnTheSelectionInEitherView) {
    // The same steps run on each view in turn, which shows that the commands go by the active view
    // and are not tied to the source.
    for (CLKView* view : {source, target}) {
        SCOPED_TRACE(view == source ? "source" : "target");
        SetText(view, QStringLiteral("Alpha beta gamma."));
        Activate(view);
        // [6, 10) is "beta".
        Select(view, 6, 10);
        TextControl* c = view->Control();
        const std::pair<int, quint32> toggles[] = {{ID_FORMAT_BOLD, kAttrBold},
                                                   {ID_FORMAT_ITALIC, kAttrItalic},
                                                   {ID_FORMAT_UNDERLINE, kAttrUnderline}};
        // Each command runs twice, on and off again, so the next attribute starts from plain text
        // and the check mark is seen in both positions.
        for (const auto& [id, bit] : toggles) {
            ASSERT_TRUE(commands->Execute(id));
            EXPECT_TRUE(c->CharAttributes() & bit) << id;
            EXPECT_EQ(commands->Update(id).Check(), 1) << id;
            ASSERT_TRUE(commands->Execute(id));
            EXPECT_FALSE(c->CharAttributes() & bit) << id;
            EXPECT_EQ(commands->Update(id).Check(), 0) << id;
        }
        // Half bold: the attribute does not read as bold, so bold goes on.
        Select(view, 6, 8);
        commands->Execute(ID_FORMAT_BOLD);
        Select(view, 6, 10);
        commands->Execute(ID_FORMAT_BOLD);
        EXPECT_TRUE(c->CharAttributes() & kAttrBold);
        // Alignment, with the radio mark.
        const std::pair<int, Alignment> aligns[] = {{ID_ALIGN_CENTER, Alignment::Center},
                                                    {ID_ALIGN_RIGHT, Alignment::Right},
                                                    {ID_ALIGN_JUSTIFY, Alignment::Justify},
                                                    {ID_ALIGN_LEFT, Alignment::Left}};
        // Left comes last on purpose: the paragraph has to be left-aligned again for the undo
        // check that follows. The centre mark is looked at in every round to show that it goes off
        // when another alignment is chosen.
        for (const auto& [id, alignment] : aligns) {
            ASSERT_TRUE(commands->Execute(id));
            EXPECT_EQ(c->GetAlignment(), alignment) << id;
            EXPECT_EQ(commands->Update(id).Check(), 1) << id;
            EXPECT_EQ(commands->Update(ID_ALIGN_CENTER).Check(), id == ID_ALIGN_CENTER ? 1 : 0);
        }
        // Left on a left paragraph leaves nothing to undo.
        const int stepsBefore = c->document()->availableUndoSteps();
        commands->Execute(ID_ALIGN_LEFT);
        EXPECT_EQ(c->document()->availableUndoSteps(), stepsBefore);

        // Font name and size boxes.
        QComboBox* names = Box(ID_FONTNAME_BOX);
        QComboBox* sizes = Box(ID_FONTSIZE_BOX);
        ASSERT_NE(names, nullptr);
        ASSERT_NE(sizes, nullptr);
        frame->FillFontNameCombo();
        ASSERT_GT(names->count(), 0);
        // The last name in the box is taken because the installed fonts differ from one machine to
        // another; only a non-empty list is required.
        const QString face = names->itemText(names->count() - 1);
        names->setCurrentIndex(names->count() - 1);
        // Choosing the entry from code is not taken as the user's choice here; the box's command
        // is run explicitly and applies what the box shows.
        ASSERT_TRUE(commands->Execute(ID_FONTNAME_BOX));
        EXPECT_EQ(c->Font().face, face);
        EXPECT_EQ(names->currentText(), face);
        sizes->setEditText(QStringLiteral("18"));
        ASSERT_TRUE(commands->Execute(ID_FONTSIZE_BOX));
        EXPECT_EQ(c->Font().points, 18);
        // Text that is no size leaves the size alone.
        sizes->setEditText(QStringLiteral("-5"));
        // The result is not checked, as it does not matter whether the command refuses or ignores
        // the entry. What counts is that the size stays at the 18 set just before.
        commands->Execute(ID_FONTSIZE_BOX);
        EXPECT_EQ(c->Font().points, 18);

        // A colour of the selector.
        auto* swatch = frame->findChild<QToolButton*>(QStringLiteral("color-0000ff"));
        ASSERT_NE(swatch, nullptr);
        swatch->click();
        EXPECT_EQ(c->TextColor(), QColor(0, 0, 255));
        // The colour has to arrive in two places, the selected text and the frame's own record of
        // the current colour.
        EXPECT_EQ(frame->m_crTextColor, QColor(0, 0, 255));
    }
}

// The blocks give each dialog its own closer, so the action meant for one dialog cannot act on the
// next.
TEST_F(FrameCommands, ColourDialogsApplyOnOkAndChangeNothingOnCancel) {
    SetText(source, QStringLiteral("Alpha beta gamma."));
    Activate(source);
    Select(source, 0, 5);
    TextControl* c = source->Control();
    const QColor before = c->TextColor();
    {
        // No action is given, so the dialog is rejected at the first tick that finds it visible.
        // The counter then shows that a dialog did open and the unchanged colour is not just the
        // result of a command that did nothing.
        ModalCloser cancel;
        commands->Execute(ID_FORMAT_COLOR);
        EXPECT_GT(cancel.seen, 0);
    }
    EXPECT_EQ(c->TextColor(), before);
    {
        ModalCloser choose([](QWidget* w) {
            if (auto* dialog = qobject_cast<QColorDialog*>(w)) {
                // Accepting hides the dialog, so the closer does not reject it in the same tick
                // and the colour is applied.
                dialog->setCurrentColor(QColor(0x12, 0x34, 0x56));
                dialog->accept();
            }
        });
        commands->Execute(ID_FORMAT_COLOR);
    }
    EXPECT_EQ(c->TextColor(), QColor(0x12, 0x34, 0x56));
    // A colour confirmed in the dialog is also kept by the selector as its custom colour.
    EXPECT_EQ(frame->m_wndColorBox->CustomColor(), QColor(0x12, 0x34, 0x56));
    // More colours: a colour picked, then Cancel: neither the selector nor
    // the text takes it. (The selector's colour itself follows the caret
    // while the dialog is open.)
    {
        ModalCloser cancel([](QWidget* w) {
            // Blue is set but not accepted; the closer rejects the dialog right after this action
            // returns.
            if (auto* dialog = qobject_cast<QColorDialog*>(w))
                dialog->setCurrentColor(Qt::blue);
        });
        commands->Execute(ID_MORE_COLORS);
        EXPECT_GT(cancel.seen, 0);
    }
    EXPECT_NE(frame->m_crTextColor, QColor(Qt::blue));
    EXPECT_EQ(c->TextColor(), QColor(0x12, 0x34, 0x56));
    // The custom colours every dialog starts with.
    EXPECT_EQ(QColorDialog::customColor(2), QColor(128, 0, 0));
    // The custom colours are static in QColorDialog and shared by every dialog of the process.
    // Slots count from zero, so this is the sixteenth.
    EXPECT_EQ(QColorDialog::customColor(15), QColor(0xFF, 0x80, 0xFF));
}

TEST_F(FrameCommands, BoxesFollowTheCaret) {
    SetText(source, QStringLiteral("Alpha beta gamma."));
    Activate(source);
    QComboBox* names = Box(ID_FONTNAME_BOX);
    ASSERT_NE(names, nullptr);
    frame->FillFontNameCombo();
    // At least two names are needed because entry 1 is used below, a face other than the one at
    // the head of the list.
    ASSERT_GT(names->count(), 1);
    const QString face = names->itemText(1);
    {
        // Font, size and colour are given to "beta" while the guard is held, and the caret is back
        // at 0 before it is released. What the boxes show later must then come from the key
        // presses.
        SystemModeGuard quiet(source);
        source->SetSelection(6, 10);
        source->Control()->SetFont(face, 20);
        source->Control()->SetTextColor(QColor(0, 128, 0));
        source->SetSelection(0, 0);
    }
    // The user walks into "beta".
    for (int i = 0; i < 8; ++i)
        QTest::keyClick(source->Control(), Qt::Key_Right);
    // Eight steps from 0 put the caret at 8, in the middle of "beta" at [6, 10). The characters on
    // both sides have the format, so it does not matter which of them the boxes go by.
    QCoreApplication::processEvents();
    EXPECT_EQ(names->currentText(), face);
    EXPECT_EQ(Box(ID_FONTSIZE_BOX)->currentText(), QStringLiteral("20"));
    EXPECT_EQ(frame->m_crTextColor, QColor(0, 128, 0));
    // The colour button takes its shown colour at an update, so one is asked for before the
    // property is read. The button is found by the command id written as text.
    commands->UpdateAll();
    auto* colour = frame->findChild<QToolButton*>(QString::number(ID_COLOR_POPUP));
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->property("shownColor").value<QColor>(), QColor(0, 128, 0));
}

TEST_F(FrameCommands, BoxesAreMadeForTheToolbarSize) {
    // Declared before the boxes made for it, so the boxes are destroyed first and the bar does not
    // delete them a second time as its children.
    QToolBar bar;
    frame->m_nToolbarSize = 4;
    // At toolbar size 4 the font name box is 170 wide and at size 2 it is 150. The size is read
    // when the box is made, so the second width needs a new box.
    std::unique_ptr<QWidget> names(frame->OnCreateControl(kFormatBarId, ID_FONTNAME_BOX, &bar));
    std::unique_ptr<QWidget> zoom(frame->OnCreateControl(kFormatBarId, ID_ZOOM_BOX, &bar));
    ASSERT_TRUE(names && zoom);
    EXPECT_EQ(names->width(), 170);
    EXPECT_EQ(zoom->width(), 70);
    // The font name box is made for the format bar alone; for another bar id the same command
    // gives no control.
    EXPECT_EQ(frame->OnCreateControl(206, ID_FONTNAME_BOX, &bar), nullptr);
    frame->m_nToolbarSize = 2;
    names.reset(frame->OnCreateControl(kFormatBarId, ID_FONTNAME_BOX, &bar));
    EXPECT_EQ(names->width(), 150);
    // The direction box grows with the large size.
    QComboBox* directions = Box(ID_TRANSDIR_BOX);
    // Emptied before each filling, so both widths are measured with the same entries.
    directions->clear();
    frame->FillDirectionCombo();
    const int normal = directions->width();
    frame->m_nToolbarSize = 4;
    directions->clear();
    frame->FillDirectionCombo();
    // The width at size 2 serves as the base, which keeps the check free of any fixed width for
    // the normal box.
    EXPECT_EQ(directions->width(), normal + 36);
    frame->m_nToolbarSize = 2;
    // Without a font name the size box takes the fifteen built-in sizes.
    Activate(source);
    // An empty name means that no font can be asked for its sizes, which makes the list
    // predictable.
    frame->FillFontSizeCombo(QString());
    QComboBox* sizes = Box(ID_FONTSIZE_BOX);
    ASSERT_EQ(sizes->count(), 15);
    EXPECT_EQ(sizes->itemText(0), QStringLiteral("8"));
    EXPECT_EQ(sizes->itemText(14), QStringLiteral("72"));
}

// ---- paste ---------------------------------------------------------------------------

TEST_F(FrameCommands, PasteIdentifiesLongSourceTextsAndChecksTheirWords) {
    MessageBoxRecorder boxes;
    // The English text can change the direction only if direction 1 is installed, so the test
    // stops here without it.
    ASSERT_TRUE(CMainFrame::IsTransDirInstalled(1));
    const QString english =
        QStringLiteral("The customer has not paid the invoice yet, and the bank is waiting for "
                       "the money. We will write to him again tomorrow morning.");
    const QString german =
        QStringLiteral("Der Kunde hat die Rechnung noch nicht bezahlt, und die Bank wartet auf "
                       "das Geld. Wir schreiben ihm morgen fr\u00fch noch einmal.");
    // Both texts must be longer than 101 characters, or left(100) and left(101) could return the
    // same text and the limit would not be tested.
    ASSERT_GT(english.size(), 101);
    ASSERT_GT(german.size(), 101);
    // An English text moves the direction to English-German; a German one
    // keeps German-English and has its words checked.
    struct Case {
        CLKView* view;
        QString text;
        int direction;
        bool checked;
    };
    // The limit lies between 100 and 101 characters. 100 characters of English in the source leave
    // direction 0, 101 move it to 1; the target keeps the direction at any length. The word check
    // starts in one row alone, the 101 German characters in the source.
    const Case cases[] = {
        {source, english.left(100), 0, false},
        {target, english, 0, false},
        {source, english.left(101), 1, false},
        {source, german.left(100), 0, false},
        {target, german, 0, false},
        {source, german.left(101), 0, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE((k.view == source ? "source " : "target ") + k.text.toStdString());
        // The third case leaves direction 1 behind, so every case begins by going back to 0.
        ASSERT_TRUE(frame->ChangeTransDir(0));
        SetText(source, QString());
        SetText(target, QString());
        Activate(k.view);
        QApplication::clipboard()->setText(k.text);
        ASSERT_TRUE(commands->Execute(ID_EDIT_PASTE));
        // Identification must not alter what was pasted: the whole text has to arrive in the view
        // it was pasted into.
        EXPECT_EQ(k.view->Control()->PlainText(), k.text);
        EXPECT_EQ(g_nTransDir, k.direction);
        // Read straight after the paste, while a search that was started is still running.
        EXPECT_EQ(frame->SpellSearchRunning(), k.checked);
        // The word check goes on after the command has returned. It has to end before the next
        // case replaces the text.
        EXPECT_TRUE(QTest::qWaitFor(
            [this] { return !frame->SpellSearchRunning() && !frame->isbusy; }, 120000));
    }
    // The direction is a global and outlives this frame, so it is put back.
    ASSERT_TRUE(frame->ChangeTransDir(0));
}

TEST_F(FrameCommands, PastedTextWithPlainTextGoesInUnformatted) {
    SetText(source, QStringLiteral("AB"));
    Activate(source);
    Select(source, 1, 1);
    // Not deleted here, because the clipboard takes ownership in setMimeData. It offers the same
    // word twice, bold as HTML and bare as plain text.
    auto* mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>fett</b>"));
    mime->setText(QStringLiteral("fett"));
    QApplication::clipboard()->setMimeData(mime);
    ASSERT_TRUE(commands->Execute(ID_EDIT_PASTE));
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("AfettB"));
    // The caret stood at 1 and "fett" has four letters, so the pasted part is [1, 5).
    Select(source, 1, 5);
    EXPECT_FALSE(source->Control()->CharAttributes() & kAttrBold);
}

// ---- view commands -------------------------------------------------------------------

TEST_F(FrameCommands, ZoomStepsAndPageWidthKeepBothBoxesInStep) {
    SetText(source, kGerman);
    SetText(target, kEnglish);
    Activate(source);
    QComboBox* barBox = Box(ID_ZOOM_BOX);
    ASSERT_NE(barBox, nullptr);
    // Entries 0 to 7 are the zoom steps and 8 is page width. The settings store the same index, so
    // 50% is 1 and 150% is 5.
    ASSERT_EQ(barBox->count(), 9);
    EXPECT_EQ(barBox->itemText(8), ResString(110));
    ViewSettingsRecord& in = doc.m_inputSettings;
    ViewSettingsRecord& out = doc.m_outputSettings;
    // Compares every place that shows the zoom: the frame's box, the command bar's box and the
    // check marks. For entry 5 one step is marked and both page commands are clear; for entry 8 no
    // step is marked and both page commands are.
    auto expectShown = [&](int item) {
        EXPECT_EQ(frame->m_wndZoomBox->currentIndex(), item);
        EXPECT_EQ(barBox->currentIndex(), item);
        for (int step = 0; step < 8; ++step)
            EXPECT_EQ(commands->Update(kZoomCommands[step]).Check(), step == item ? 1 : 0) << step;
        EXPECT_EQ(commands->Update(ID_ZOOM_PAGE_MENU).Check(), item == 8 ? 1 : 0);
        EXPECT_EQ(commands->Update(ID_ZOOM_PAGE).Check(), item == 8 ? 1 : 0);
    };
    ASSERT_TRUE(commands->Execute(ID_ZOOM_150));
    // The settings record keeps the index of the step, while the control is given the percentage.
    EXPECT_EQ(in.zoom, 5);
    EXPECT_EQ(source->Control()->Zoom(), 150);
    expectShown(5);
    ASSERT_TRUE(commands->Execute(ID_ZOOM_PAGE));
    // Page width is a flag beside the zoom step and does not overwrite it, which is why the step
    // can come back below.
    EXPECT_EQ(in.isPageView, 1);
    expectShown(8);
    // "150%" while page width is on turns it off.
    ASSERT_TRUE(commands->Execute(ID_ZOOM_150));
    EXPECT_EQ(in.isPageView, 0);
    expectShown(5);
    // Page width twice returns to the step.
    commands->Execute(ID_ZOOM_PAGE);
    commands->Execute(ID_ZOOM_PAGE);
    expectShown(5);

    // Per view: the target's zoom leaves the source's alone.
    Activate(target);
    // The target is now active, so its step changes to 1 while the source's 5 has to stay.
    ASSERT_TRUE(commands->Execute(ID_ZOOM_50));
    EXPECT_EQ(out.zoom, 1);
    EXPECT_EQ(in.zoom, 5);
    // "Page" in the box: page width for the active view only.
    barBox->setCurrentIndex(8);
    // Setting the entry from code is followed by the box's own command, which reads the entry and
    // applies it to the active view.
    ASSERT_TRUE(commands->Execute(ID_ZOOM_BOX));
    EXPECT_EQ(out.isPageView, 1);
    EXPECT_EQ(in.isPageView, 0);
    EXPECT_EQ(frame->m_wndZoomBox->currentIndex(), 8);
    Activate(source);
    // Called directly so that the boxes take over the state of the view that has just become
    // active: the source's 150% in place of the target's page width.
    frame->OnTNPosChanged();
    expectShown(5);
}

TEST_F(FrameCommands, FormatTransferGivesTheTargetSelectionTheSourceCaretFormat) {
    SetText(source, QStringLiteral("Hallo Welt heute."));
    SetText(target, QStringLiteral("Hello world today."));
    Activate(source);
    // [6, 10) is "Welt" in the source; the matching "world" in the target is [6, 11), one
    // character longer.
    Select(source, 6, 10);
    commands->Execute(ID_FORMAT_BOLD);
    commands->Execute(ID_FORMAT_ITALIC);
    // The caret before "Welt": the format of the character behind it.
    Select(source, 6, 6);
    Select(target, 6, 11);
    ASSERT_TRUE(commands->Execute(ID_FORMAT_TRANSFER));
    // The command may change the format only, so the text is compared before the attributes are.
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("Hello world today."));
    Select(target, 6, 11);
    const quint32 bits = target->Control()->CharAttributes();
    EXPECT_TRUE(bits & kAttrBold);
    EXPECT_TRUE(bits & kAttrItalic);
    // "Hello" lies outside the target selection and must stay plain.
    Select(target, 0, 5);
    EXPECT_FALSE(target->Control()->CharAttributes() & kAttrBold);
    // The source keeps its empty selection.
    EXPECT_EQ(Sel(source), (Selection{6, 6}));
    // At the very end of the source, or with nothing selected in the target,
    // nothing happens.
    Select(source, 17, 17);
    Select(target, 0, 5);
    commands->Execute(ID_FORMAT_TRANSFER);
    EXPECT_FALSE(target->Control()->CharAttributes() & kAttrBold);
    EXPECT_EQ(Sel(source), (Selection{17, 17}));
}

// The caption depends on the active view: 61205 while the source is active, 61204 while the target
// is. Both the active view and the keyboard focus have to move.
TEST_F(FrameCommands, SwitchingViewsAndTheirCaptions) {
    Activate(source);
    EXPECT_EQ(commands->Update(ID_VIEW_SWITCH).Text(), ResString(61205));
    ASSERT_TRUE(commands->Execute(ID_VIEW_SWITCH));
    EXPECT_EQ(frame->GetActiveView(), target);
    EXPECT_TRUE(target->Control()->hasFocus());
    EXPECT_EQ(commands->Update(ID_VIEW_SWITCH).Text(), ResString(61204));
    commands->Execute(ID_VIEW_SWITCH);
    EXPECT_EQ(frame->GetActiveView(), source);

    // Control characters of the active view, with the check mark.
    ASSERT_TRUE(commands->Execute(ID_VIEW_CONTROL_CHARS));
    // Read after the first switch and not assumed, so the test holds whichever way the option
    // starts; the second switch must then give the opposite.
    const bool shown = source->Control()->ViewOptions() & kViewShowControlChars;
    EXPECT_EQ(commands->Update(ID_VIEW_CONTROL_CHARS).Check(), shown ? 1 : 0);
    commands->Execute(ID_VIEW_CONTROL_CHARS);
    EXPECT_NE(bool(source->Control()->ViewOptions() & kViewShowControlChars), shown);

    // Rulers of either view, whichever is active.
    const bool ruler = source->RulerVisible();
    Activate(target);
    // Run while the target is active, to show that this command is bound to the source's ruler and
    // does not follow the active view.
    ASSERT_TRUE(commands->Execute(ID_RULER_SOURCE));
    EXPECT_NE(source->RulerVisible(), ruler);
    EXPECT_EQ(commands->Update(ID_RULER_SOURCE).Check(), source->RulerVisible() ? 1 : 0);
}

TEST_F(FrameCommands, SplitSettingWaitsForRestartAndSwitchingKeepsBothViews) {
    // Two values are kept apart: the split in force and the one for the next start. The menu
    // command may change only the second.
    const int now = frame->m_bSplitHorizontal;
    const int next = frame->m_bSplitHorizontalNext;
    ASSERT_TRUE(commands->Execute(ID_VIEW_SPLIT_NEXT));
    EXPECT_EQ(frame->m_bSplitHorizontalNext, next ? 0 : 1);
    EXPECT_EQ(frame->m_bSplitHorizontal, now);
    // The caption is chosen by the value for the next start: 61405 when it is set, 61404 when it
    // is not.
    EXPECT_EQ(commands->Update(ID_VIEW_SPLIT_NEXT).Text(),
              ResString(frame->m_bSplitHorizontalNext ? 61405 : 61404));
    // Running it again covers the other caption and leaves the setting as it was found.
    commands->Execute(ID_VIEW_SPLIT_NEXT);
    EXPECT_EQ(frame->m_bSplitHorizontalNext, next);
    EXPECT_EQ(commands->Update(ID_VIEW_SPLIT_NEXT).Text(), ResString(next ? 61405 : 61404));

    auto* splitter = frame->findChild<CLKSplitterWnd*>();
    ASSERT_NE(splitter, nullptr);
    // Stacked, side by side and stacked again: whatever the split is at the start, this makes at
    // least one real switch in each direction.
    for (int id : {ID_VIEW_SPLIT_STACKED, ID_VIEW_SPLIT_SIDE, ID_VIEW_SPLIT_STACKED}) {
        ASSERT_TRUE(commands->Execute(id));
        QCoreApplication::processEvents();
        const bool stacked = id == ID_VIEW_SPLIT_STACKED;
        EXPECT_EQ(frame->m_bSplitHorizontal, stacked ? 1 : 0);
        EXPECT_EQ(splitter->orientation(), stacked ? Qt::Vertical : Qt::Horizontal);
        for (CLKView* view : {source, target}) {
            EXPECT_TRUE(view->isVisible());
            // Being visible is not enough, since a pane can be squeezed to almost nothing by the
            // switch.
            EXPECT_GT(view->width(), 50);
            EXPECT_GT(view->height(), 50);
        }
        // Pane positions are row and column. The target is at (1, 0) when stacked and at (0, 1)
        // when side by side, so it always comes second.
        EXPECT_EQ(splitter->GetPane(stacked ? 1 : 0, stacked ? 0 : 1), target);
    }
}

// ---- direction box -------------------------------------------------------------------

TEST_F(FrameCommands, DirectionBoxListsInstalledDirectionsAndWaitsForTheRun) {
    QComboBox* box = Box(ID_TRANSDIR_BOX);
    ASSERT_NE(box, nullptr);
    box->clear();
    frame->FillDirectionCombo();
    // The eleven directions, 0 to 10, are counted by asking for each, because the number installed
    // is not fixed; the box must offer exactly those.
    int installed = 0;
    for (int i = 0; i < 11; ++i)
        installed += CMainFrame::IsTransDirInstalled(i) ? 1 : 0;
    EXPECT_EQ(box->count(), installed);
    EXPECT_GE(box->width(), 130);
    frame->SelectCurrentDirection();
    ASSERT_GE(box->count(), 2);
    const QString current = box->currentText();
    // Some entry other than the current one: the second if the first is selected, else the first.
    const int other = box->currentIndex() == 0 ? 1 : 0;

    // During a run the box goes back to the direction in force.
    MessageBoxRecorder boxes;
    SetText(source, kGerman);
    lark::test_support::SetWordDelay(40);
    ASSERT_TRUE(commands->Execute(CMainFrame::ID_TRANS_ALL));
    ASSERT_EQ(frame->isbusy, 1);
    const int direction = g_nTransDir;
    box->setCurrentIndex(other);
    // Qt sends activated only for a choice made by the user, so after setting the entry from code
    // the signal is sent by hand.
    emit box->activated(other);
    EXPECT_EQ(g_nTransDir, direction);
    // The refused choice must not stay visible, or the box would name a direction that is not in
    // force.
    EXPECT_EQ(box->currentText(), current);
    lark::test_support::SetWordDelay(0);
    WaitForRun();
    // Idle, the choice changes the direction.
    box->setCurrentIndex(other);
    emit box->activated(other);
    EXPECT_EQ(box->currentText(), box->itemText(other));
    EXPECT_NE(g_nTransDir, direction);
}

// ---- character maps ------------------------------------------------------------------

TEST_F(FrameCommands, CharacterMapInsertsAtTheCaretWithShiftForCapitals) {
    // This toolbar may be hidden; it is shown and laid out first so that mouse clicks can reach
    // its buttons.
    QToolBar* map = bars->ToolBar(212);
    ASSERT_NE(map, nullptr);
    map->show();
    QCoreApplication::processEvents();
    struct Case {
        int id;
        Qt::KeyboardModifiers modifiers;
        QString inserted;
    };
    // Shift gives the capital for letters that have one, "ä" to "Ä". "ß" and "€" come out as
    // themselves with Shift held.
    const Case cases[] = {
        {33021, Qt::NoModifier, QStringLiteral("ä")},
        {33021, Qt::ShiftModifier, QStringLiteral("Ä")},
        {33035, Qt::ShiftModifier, QStringLiteral("Œ")},
        {33037, Qt::ShiftModifier, QStringLiteral("ß")},
        {33038, Qt::ShiftModifier, QStringLiteral("€")},
        {33042, Qt::NoModifier, QStringLiteral("™")},
        {33046, Qt::NoModifier, QStringLiteral("»")},
    };
    for (CLKView* view : {source, target})
        for (const Case& k : cases) {
            SCOPED_TRACE(k.id);
            SetText(view, QStringLiteral("ab"));
            Activate(view);
            Select(view, 1, 1);
            QAbstractButton* button = Button(k.id);
            ASSERT_NE(button, nullptr);
            // A real mouse click and not click(), because the modifier keys have to travel with
            // the event.
            QTest::mouseClick(button, Qt::LeftButton, k.modifiers);
            // The caret stands between "a" and "b", so the character has to land at 1 with both
            // neighbours kept.
            EXPECT_EQ(view->Control()->PlainText(), QStringLiteral("a") + k.inserted + "b");
        }

    // One selected character is replaced at once; more are replaced only
    // after a Yes.
    SetText(source, QStringLiteral("abcd"));
    Activate(source);
    MessageBoxRecorder boxes;
    Select(source, 1, 2);
    commands->Execute(33025);
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("aücd"));
    EXPECT_TRUE(boxes.Boxes().empty());
    boxes.Answer(IDNO);
    // A selection made backwards over two characters, "üc". It still counts as more than one, and
    // after the No it must be unchanged, direction included.
    Select(source, 3, 1);
    commands->Execute(33025);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61373));
    EXPECT_EQ(boxes.Boxes()[0].caption, ResString(61374));
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("aücd"));
    EXPECT_EQ(Sel(source), (Selection{3, 1}));
    boxes.Answer(IDYES);
    // The refusal left "üc" selected, so the same command can run again. With a Yes the two
    // characters become one "ü" and "aücd" turns into "aüd".
    commands->Execute(33025);
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("aüd"));
}

TEST_F(FrameCommands, ClassicCharacterMapSwitchesItsSets) {
    // From each set, each switch command: the new set and its button count.
    // Buttons and gaps.
    auto buttons = [this] { return int(frame->m_wndCharMapBar->actions().size()); };
    // Indexed by set number. The sets run from 1 to 4, so entry 0 is just a filler.
    const int counts[5] = {0, 21, 20, 29, 28};
    struct Case {
        int from, command, to;
    };
    // 61328 and 61329 move between neighbours, 2 to 1 or 1 to 2 and likewise 4 to 3 or 3 to 4.
    // 61330 goes two sets up, 1 to 3 or 2 to 4, and 61331 two down. The last two rows ask for a
    // move that is already made, and the set stays.
    const Case cases[] = {
        {1, 61330, 3}, {1, 61329, 2}, {2, 61328, 1}, {2, 61330, 4}, {3, 61331, 1},
        {3, 61329, 4}, {4, 61331, 2}, {4, 61328, 3}, {2, 61331, 2}, {3, 61330, 3},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.command);
        // Sets the number alone and leaves the bar as the previous case built it. In the row {2,
        // 61331, 2} the bar still has the 29 entries of set 3, so the expected 20 show that the
        // command rebuilds it even when the set does not change.
        frame->m_nCharMapSet = k.from;
        ASSERT_TRUE(commands->Execute(k.command));
        EXPECT_EQ(frame->m_nCharMapSet, k.to);
        EXPECT_EQ(buttons(), counts[k.to]);
        EXPECT_EQ(frame->m_wndCharMapBar->windowTitle(), ResString(61325));
    }
    frame->SetCharMapSet(1);
    EXPECT_EQ(frame->m_nCharMapSet, 1);
    // There is no set 9, so the call must leave set 1 in place.
    frame->SetCharMapSet(9);
    EXPECT_EQ(frame->m_nCharMapSet, 1);
    // Symbols keep the small letters and add seven.
    frame->SetCharMapSet(4);
    const QList<QAction*> actions = frame->m_wndCharMapBar->actions();
    EXPECT_EQ(commands->IdOf(actions[2]), 61332);
    EXPECT_EQ(commands->IdOf(actions.last()), 61331);

    SetText(target, QStringLiteral("xy"));
    Activate(target);
    Select(target, 1, 1);
    // The caret moves behind each inserted character, so the second one lands after the first and
    // the text reads "Ä€" between "x" and "y".
    commands->Execute(61349);
    commands->Execute(61365);
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("xÄ€y"));
}

} // namespace
} // namespace lark
