/*
 * Checks how a command id finds its handler and how the QAction for that id keeps up with the
 * program's state. Execute, QueryState and Update walk the same route, from the active view over
 * its document and the frame to the application object, and the first target that knows the id
 * answers. Fixture wires up such a route; the tests add handlers and update functions to its
 * targets, then use the registry directly or trigger its actions. Actions are refreshed by
 * explicit updates, refused triggers, the idle timer and opening menus, and the tests tell these
 * apart.
 */
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "platform/command_registry.h"
#include "platform/doc_view.h"
#include "qt_print.h"

using namespace lark;

namespace {

constexpr CommandId kTranslate = 32794;
constexpr CommandId kMark = 32788;

struct Fixture {
    CFrameWnd frame;
    CDocument doc;
    CView* view = nullptr;
    CCmdTarget app;
    // Declared after the frame and the application object it is pointed at, so it is destroyed
    // before them.
    CommandRegistry registry;
    std::vector<std::string> log;

    Fixture() {
        view = new CView(&frame);
        frame.setCentralWidget(view);
        doc.AddView(view);
        // The route starts from the active view, so without this call neither the view nor the
        // document would be on it.
        frame.SetActiveView(view);
        registry.SetFrame(&frame, &app);
    }
    // Returns a handler that appends who to the log. The name is copied into the closure because
    // the argument is usually a temporary, while the log is reached through this, so the fixture
    // must outlive the handler.
    CCmdTarget::Handler Logger(const std::string& who) {
        return [this, who] { log.push_back(who); };
    }
};

} // namespace

TEST(CommandRegistry, RoutesViewThenDocumentThenFrameThenApp) {
    Fixture f;
    const std::vector<CCmdTarget*> expected{f.view, &f.doc, &f.frame, &f.app};
    EXPECT_EQ(f.registry.Route(), expected);

    // Each target in turn is the first to know the id; it alone runs it.
    f.app.OnCommand(kTranslate, f.Logger("app"));
    // Handlers are added from the far end of the route to the near end, so each new one hides
    // those before it. In the opposite order the log would read "view" four times.
    EXPECT_TRUE(f.registry.Execute(kTranslate));
    f.frame.OnCommand(kTranslate, f.Logger("frame"));
    EXPECT_TRUE(f.registry.Execute(kTranslate));
    f.doc.OnCommand(kTranslate, f.Logger("doc"));
    EXPECT_TRUE(f.registry.Execute(kTranslate));
    f.view->OnCommand(kTranslate, f.Logger("view"));
    EXPECT_TRUE(f.registry.Execute(kTranslate));
    EXPECT_EQ(f.log, (std::vector<std::string>{"app", "frame", "doc", "view"}));

    // Without an active view the frame is asked first.
    f.frame.SetActiveView(nullptr);
    f.log.clear();
    EXPECT_TRUE(f.registry.Execute(kTranslate));
    // The document still has its handler, but it is on the route only through the active view, so
    // it is passed over.
    EXPECT_EQ(f.log, std::vector<std::string>{"frame"});
}

TEST(CommandRegistry, UpdateRoutesLikeCommandsAndDefaultsToHandlerPresence) {
    Fixture f;
    EXPECT_FALSE(f.registry.QueryState(kMark).IsEnabled()) << "nobody handles it";
    f.frame.OnCommand(kMark, [] {});
    // Without an update function the state depends only on whether some target on the route has a
    // handler.
    EXPECT_TRUE(f.registry.QueryState(kMark).IsEnabled());

    f.frame.OnUpdateCommandUI(kMark, [](CCmdUI& ui) { ui.SetCheck(0); });
    f.view->OnUpdateCommandUI(kMark, [](CCmdUI& ui) {
        ui.SetCheck(1);
        ui.SetText("Mark &here\tF7");
    });
    QAction* action = f.registry.Action(kMark);
    // The two update functions disagree, 0 from the frame and 1 from the view, so the check mark
    // shows which one was used.
    f.registry.Update(kMark);
    EXPECT_TRUE(action->isChecked()) << "the view's update function wins";
    // The text is cut at the tab: "Mark &here\tF7" leaves "Mark &here" on the action.
    EXPECT_EQ(action->text(), "Mark &here");
}

TEST(CommandRegistry, AnUpdateFunctionCannotOfferACommandNobodyCarriesOut) {
    Fixture f;
    f.view->OnUpdateCommandUI(kTranslate, [](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(1);
    });
    QAction* action = f.registry.Action(kTranslate);
    CCmdUI ui = f.registry.Update(kTranslate);
    // The update function asked for enabled, but with no handler on the route that part of its
    // answer is overruled.
    EXPECT_FALSE(ui.IsEnabled());
    EXPECT_FALSE(action->isEnabled());
    EXPECT_TRUE(action->isChecked()) << "the rest of the state still shows";
    EXPECT_FALSE(f.registry.Execute(kTranslate));
    // A handler anywhere on the route lets the update function decide.
    f.app.OnCommand(kTranslate, [] {});
    EXPECT_TRUE(f.registry.Update(kTranslate).IsEnabled());
    // A second registration for the same id on the same target prevails over the first.
    f.view->OnUpdateCommandUI(kTranslate, [](CCmdUI& ui) { ui.Enable(false); });
    EXPECT_FALSE(f.registry.Update(kTranslate).IsEnabled());
}

TEST(CommandRegistry, RangeHandlersGetTheId) {
    Fixture f;
    std::vector<CommandId> got;
    f.frame.OnCommandRange(33021, 33046, [&](CommandId id) { got.push_back(id); });
    // One function serves the whole range and tells the commands apart by m_nID. Both ends belong
    // to the range, so 33021 and 33046 run and 33047 finds no handler; 33030 has one but is
    // disabled here, so it never reaches got.
    f.frame.OnUpdateCommandUIRange(33021, 33046, [](CCmdUI& ui) { ui.Enable(ui.m_nID != 33030); });
    EXPECT_TRUE(f.registry.Execute(33021));
    EXPECT_TRUE(f.registry.Execute(33046));
    EXPECT_FALSE(f.registry.Execute(33030));
    EXPECT_FALSE(f.registry.Execute(33047));
    EXPECT_EQ(got, (std::vector<CommandId>{33021, 33046}));
}

TEST(CommandRegistry, DisabledCommandRunsFromNoSource) {
    Fixture f;
    bool busy = true;
    int runs = 0;
    f.frame.OnCommand(kTranslate, [&] { ++runs; });
    // busy is captured by reference, so changing the variable changes the next answer without the
    // action being told.
    f.frame.OnUpdateCommandUI(kTranslate, [&](CCmdUI& ui) { ui.Enable(!busy); });

    CommandInfo info;
    info.text = "Translate &Sentence\tF9";
    info.shortcuts = {QKeySequence(Qt::Key_F9)};
    QAction* action = f.registry.Define(kTranslate, info);
    EXPECT_EQ(action->text(), "Translate &Sentence");
    QToolBar* bar = f.frame.addToolBar("Main");
    bar->addAction(action);
    f.registry.AttachTo(&f.frame);
    f.frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.frame));
    // Qt matches shortcuts in the active window, so the key presses below mean something only once
    // the frame is active and the view has the focus.
    f.frame.activateWindow();
    f.view->setFocus();
    f.registry.UpdateAll();
    auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
    ASSERT_NE(button, nullptr);

    // Busy: the key, the button, a direct trigger of the action and a call
    // by id all do nothing.
    QTest::keyClick(f.view, Qt::Key_F9);
    QTest::mouseClick(button, Qt::LeftButton);
    action->trigger(); // stale enabled state is checked again on trigger
    EXPECT_FALSE(f.registry.Execute(kTranslate));
    EXPECT_EQ(runs, 0);

    // The state flips after the last update: a key press must not slip
    // through before the idle update catches up.
    busy = false;
    // Leaves the action enabled, and busy changes only afterwards. Qt therefore lets the trigger
    // through, and the refusal has to come from the registry asking the update function again.
    f.registry.UpdateAll();
    busy = true;
    action->trigger();
    EXPECT_EQ(runs, 0);
    EXPECT_FALSE(action->isEnabled()) << "the refused trigger refreshed the action";

    // The idle timer alone picks the change up.
    busy = false;
    // Nothing calls Update here. qWaitFor runs the event loop until the action is enabled, for at
    // most two seconds, which gives the timer its chance.
    EXPECT_TRUE(QTest::qWaitFor([&] { return action->isEnabled(); }, 2000));
    QTest::keyClick(f.view, Qt::Key_F9);
    EXPECT_EQ(runs, 1);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 2);
    EXPECT_TRUE(f.registry.Execute(kTranslate));
    EXPECT_EQ(runs, 3);
}

TEST(CommandRegistry, UpdateRunsBeforeMenuOpens) {
    Fixture f;
    // With the idle timer off, a refreshed action can only be the work of the opening menu.
    f.registry.SetIdleUpdateEnabled(false);
    bool enabled = false;
    int updates = 0;
    f.frame.OnCommand(kMark, [] {});
    f.frame.OnUpdateCommandUI(kMark, [&](CCmdUI& ui) {
        ++updates;
        ui.Enable(enabled);
    });
    QMenu* menu = f.frame.menuBar()->addMenu("&Edit");
    QMenu* sub = menu->addMenu("&More");
    sub->addAction(f.registry.Action(kMark));
    // Called on the outer menu after the submenu is in place; the test then opens the submenu
    // directly, so watching has to reach nested menus too.
    f.registry.WatchMenu(menu);
    f.frame.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f.frame));

    enabled = true;
    sub->popup(QPoint(10, 10));
    // A lower bound, since one opening may ask for the state more than once.
    EXPECT_GE(updates, 1);
    EXPECT_TRUE(f.registry.Action(kMark)->isEnabled());
    sub->hide();

    enabled = false;
    sub->popup(QPoint(10, 10));
    EXPECT_FALSE(f.registry.Action(kMark)->isEnabled());
    sub->hide();
}

TEST(CommandRegistry, RouteSurvivesDestroyedView) {
    Fixture f;
    f.frame.OnCommand(kMark, [] {});
    // f.view dangles from here on, so the test goes on with the frame alone.
    delete f.view; // the frame's pointer to it is a guarded one
    EXPECT_EQ(f.frame.GetActiveView(), nullptr);
    EXPECT_TRUE(f.registry.Execute(kMark));
}

TEST(CommandRegistry, CheckMarkFollowsTheUpdateFunctionNotTheClick) {
    Fixture f;
    bool rulerShown = false;
    bool busy = false;
    f.frame.OnCommand(32829, [&] { rulerShown = !rulerShown; });
    f.frame.OnUpdateCommandUI(32829, [&](CCmdUI& ui) {
        ui.Enable(!busy);
        ui.SetCheck(rulerShown);
    });
    CommandInfo info;
    info.text = "&Ruler";
    info.checkable = true;
    QAction* action = f.registry.Define(32829, info);

    action->trigger();
    EXPECT_TRUE(rulerShown);
    EXPECT_TRUE(action->isChecked());
    busy = true;
    // Qt flips a checkable action before its handler hears of it, so the registry has to set the
    // mark back to what the update function reports.
    action->trigger(); // refused: the mark must not flip on its own
    EXPECT_TRUE(rulerShown);
    EXPECT_TRUE(action->isChecked());
    busy = false;
    // The refused trigger left the action disabled, and Qt ignores a trigger on a disabled action,
    // so it has to be refreshed first.
    f.registry.UpdateAll(); // what the idle timer does
    action->trigger();
    EXPECT_FALSE(rulerShown);
    EXPECT_FALSE(action->isChecked());
}
