/*
 * Drives a docking pane manager on a real main window through hiding, sliding out, pinning, saving
 * and loading a layout, and destroying its panes. Each test builds its own Panes, whose
 * constructor leaves four panes hidden at the edge and the notification record empty, so what a
 * test finds in heard comes from its own calls. Results are read back from the pane's state, its
 * visibility and the actions on the edge bar, which have to agree with each other.
 */
#include "platform/bars/docking_pane_manager.h"

#include "platform/profile.h"

#include <QLabel>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lark;

namespace {

using State = CDockingPane::State;

// A window with four panes in one tab group, as the frame builds them, and
// a record of every notification.
struct Panes {
    // The manager is given the window's address, so window has to stay declared ahead of manager:
    // members are built in declaration order and torn down in reverse.
    Panes() : manager(&window) {
        window.setCentralWidget(new QTextEdit(&window));
        manager.SetNotifyHandler([this](int code, int action, CDockingPane* pane) {
            // The id is stored instead of the pointer, so records can be compared with plain
            // numbers; a notification without a pane is recorded as id 0.
            heard.push_back({code, action, pane ? pane->GetID() : 0});
            return 0;
        });
        manager.SetDefaultPaneOptions(xtpPaneNoCloseable | xtpPaneNoFloatable);
        const QRect rect(0, 0, 270, 120);
        CDockingPane* first = manager.CreatePane(257, rect, DockDirection::Left);
        CDockingPane* previous = first;
        // Each pane is placed below the one before it and then attached to the first, which
        // gathers all four in one group. The ids skip 258, which gives the lookup test an id
        // without a pane.
        for (int id : {259, 260, 261}) {
            CDockingPane* p = manager.CreatePane(id, rect, DockDirection::Bottom, previous);
            manager.AttachPane(p, first);
            previous = p;
        }
        for (CDockingPane* p : manager.Panes()) {
            // Both %1 marks take the id. The line break splits the text: for 257 the title becomes
            // "Pane 257" and the tab caption "Tab 257".
            p->SetTitle(QStringLiteral("Pane %1\nTab %1").arg(p->GetID()));
            manager.HidePane(p);
        }
        // Drops whatever the setup itself reported, so that tests can compare heard with an exact
        // list.
        heard.clear();
    }
    struct Heard {
        int code, action, id;
        bool operator==(const Heard&) const = default;
    };
    QMainWindow window;
    CDockingPaneManager manager;
    std::vector<Heard> heard;
};

} // namespace

TEST(Docking, PanesFormOneGroupHiddenToTheEdge) {
    Panes p;
    ASSERT_EQ(p.manager.Panes().size(), 4);
    CDockingPane* assistant = p.manager.FindPane(257);
    ASSERT_NE(assistant, nullptr);
    EXPECT_EQ(p.manager.FindPane(258), nullptr);
    EXPECT_EQ(assistant->GetTitle(), "Pane 257");
    EXPECT_EQ(assistant->GetTabCaption(), "Tab 257");
    EXPECT_EQ(assistant->windowTitle(), "Tab 257");
    // Not closable, not floatable.
    EXPECT_FALSE(assistant->features() & QDockWidget::DockWidgetClosable);
    EXPECT_FALSE(assistant->features() & QDockWidget::DockWidgetFloatable);
    for (CDockingPane* pane : p.manager.Panes()) {
        EXPECT_EQ(pane->GetState(), State::AutoHidden);
        EXPECT_TRUE(pane->isHidden());
    }
    // The edge strip stands for the four.
    EXPECT_EQ(p.manager.EdgeBar()->actions().size(), 4);
    EXPECT_FALSE(p.manager.EdgeBar()->isHidden());
    // Docked again, they stand as tabs of one group.
    for (CDockingPane* pane : p.manager.Panes())
        p.manager.ToggleAutoHide(pane);
    // Qt lists the other docks in the group and leaves out the one asked about, so four tabs give
    // 3.
    EXPECT_EQ(p.window.tabifiedDockWidgets(assistant).size(), 3);
    EXPECT_TRUE(p.manager.EdgeBar()->isHidden());
}

TEST(Docking, SlidingOutPinningAndCollapsingTellTheOwner) {
    Panes p;
    CDockingPane* words = p.manager.FindPane(259);
    p.manager.Expand(words);
    EXPECT_EQ(words->GetState(), State::Sliding);
    EXPECT_FALSE(words->isHidden());
    using H = Panes::Heard;
    // The order matters here: the owner hears of the expansion before the pane is shown and again
    // once it is out.
    const std::vector<H> slide = {{XTP_DPN_ACTION, xtpPaneActionExpanding, 259},
                                  {XTP_DPN_SHOWWINDOW, 0, 259},
                                  {XTP_DPN_ACTION, xtpPaneActionExpanded, 259}};
    EXPECT_EQ(p.heard, slide);
    p.heard.clear();
    p.manager.Collapse(words);
    EXPECT_EQ(words->GetState(), State::AutoHidden);
    EXPECT_EQ(p.heard, (std::vector<H>{{XTP_DPN_ACTION, xtpPaneActionCollapsed, 259}}));
    // A click on its place at the edge slides it out again; pinning keeps it.
    p.heard.clear();
    QAction* edge = p.manager.EdgeBar()->findChild<QAction*>("edge259");
    ASSERT_NE(edge, nullptr);
    edge->trigger();
    EXPECT_EQ(words->GetState(), State::Sliding);
    p.manager.Pin(words);
    EXPECT_EQ(words->GetState(), State::Docked);
    // Only the last record is compared, because the click that slid the pane out has left its own
    // records before it.
    EXPECT_EQ(p.heard.back(), (H{XTP_DPN_ACTION, xtpPaneActionPinned, 259}));
    // Only hidden panes stand at the edge.
    EXPECT_EQ(p.manager.EdgeBar()->actions().size(), 3);
    // Collapsing or pinning a docked pane does nothing.
    p.heard.clear();
    p.manager.Collapse(words);
    p.manager.Pin(words);
    EXPECT_TRUE(p.heard.empty());
}

TEST(Docking, LayoutSurvivesInTheProfileAndBadLayoutsChangeNothing) {
    QTemporaryDir dir;
    // Has to come before the first profile call: the load below expects to find no stored layout.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    {
        // The inner scope destroys the first window and manager before the second pair is built,
        // so pane 260 can reach its docked state in q only through the profile.
        Panes p;
        EXPECT_FALSE(p.manager.LoadLayoutFromProfile("NormalLayout", false));
        p.manager.ShowPane(p.manager.FindPane(260));
        ASSERT_TRUE(p.manager.SaveLayoutToProfile("NormalLayout"));
    }
    Panes q;
    // With false the call only reports whether a usable layout is stored; with true it also
    // applies it.
    EXPECT_TRUE(q.manager.LoadLayoutFromProfile("NormalLayout", false));
    EXPECT_EQ(q.manager.FindPane(260)->GetState(), State::AutoHidden); // not applied yet
    ASSERT_TRUE(q.manager.LoadLayoutFromProfile("NormalLayout", true));
    EXPECT_EQ(q.manager.FindPane(260)->GetState(), State::Docked);
    EXPECT_FALSE(q.manager.FindPane(260)->isHidden());
    for (int id : {257, 259, 261})
        EXPECT_EQ(q.manager.FindPane(id)->GetState(), State::AutoHidden) << id;

    // A broken or foreign layout is refused and leaves the panes as they are.
    for (const QByteArray& bad :
         {QByteArray(), QByteArray("garbage"), q.manager.SaveLayout().left(12)}) {
        // The three inputs are an empty array, bytes that are no layout, and the first 12 bytes of
        // a real one. Pane 260 is the docked one, so a reset to the hidden state would show up in
        // it.
        EXPECT_FALSE(q.manager.LoadLayout(bad));
        EXPECT_EQ(q.manager.FindPane(260)->GetState(), State::Docked);
    }
    WriteProfileBinary("NormalLayout", "Layout", QByteArray("\x01\x02\x03", 3));
    // The entry exists but its three bytes are no layout, so the call has to look at the content
    // even when it is not asked to apply it.
    EXPECT_FALSE(q.manager.LoadLayoutFromProfile("NormalLayout", false));
}

TEST(Docking, DestroyingPanesHandsTheirWindowsBack) {
    Panes p;
    auto* own = new QLabel("own window");
    p.manager.FindPane(257)->Attach(own);
    // Turns null if the label is deleted, which is why it is tested before own is used again.
    QPointer<QLabel> guard(own);
    p.manager.DestroyAll();
    EXPECT_TRUE(p.manager.Panes().isEmpty());
    ASSERT_FALSE(guard.isNull());
    EXPECT_EQ(own->parent(), &p.window);
    EXPECT_TRUE(p.manager.EdgeBar()->isHidden());
}
