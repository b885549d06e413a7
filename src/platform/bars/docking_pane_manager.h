#pragma once
// Docking panes of a main window: panes that dock at an edge, form tabbed
// groups, hide to the edge of the frame (a strip of buttons stands for them
// there, and a click slides the pane out), are pinned back, and whose layout
// is saved and restored under a profile name. The owner hears what happens
// through one notification function with the toolkit's codes.
#include <QDockWidget>
#include <QHash>
#include <QIcon>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <functional>

class QAction;
class QMainWindow;
class QToolBar;
class QToolButton;
class QLabel;

namespace lark {

// Notification codes and the actions of code 4.
inline constexpr int XTP_DPN_SHOWWINDOW = 1;
inline constexpr int XTP_DPN_ACTION = 4;
enum XTPDockingPaneAction : int {
    xtpPaneActionClosed = 3,
    xtpPaneActionDocked = 5,
    xtpPaneActionPinned = 9,
    xtpPaneActionCollapsed = 11,
    xtpPaneActionExpanding = 12,
    xtpPaneActionExpanded = 13,
    xtpPaneActionActivated = 14,
    xtpPaneActionDeactivated = 15,
};

// Pane option bits.
enum XTPDockingPaneOptions : int {
    xtpPaneNoCloseable = 1,
    xtpPaneNoHideable = 2,
    xtpPaneNoFloatable = 4,
};

enum class DockDirection { Left, Right, Top, Bottom };

class CDockingPaneManager;

class CDockingPane : public QDockWidget {
    Q_OBJECT
public:
    enum class State { Docked, AutoHidden, Sliding, Closed };

    int GetID() const { return m_id; }
    QWidget* GetChild() const { return widget(); }
    void Attach(QWidget* child);
    // A title holds the caption and the tab caption separated by a line break.
    void SetTitle(const QString& title);
    QString GetTitle() const { return m_caption; }
    QString GetTabCaption() const { return m_tabCaption; }
    State GetState() const { return m_state; }
    bool IsHidden() const { return m_state == State::AutoHidden || m_state == State::Sliding; }
    bool IsClosed() const { return m_state == State::Closed; }

private:
    friend class CDockingPaneManager;
    CDockingPane(int id, CDockingPaneManager* manager, QWidget* parent);
    void UpdateTitleBar();

    int m_id;
    CDockingPaneManager* m_manager;
    State m_state = State::Docked;
    QString m_caption, m_tabCaption;
    QLabel* m_titleLabel = nullptr;
    QToolButton* m_pinButton = nullptr;
};

class CDockingPaneManager : public QObject {
    Q_OBJECT
public:
    static constexpr int kLayoutVersion = 0x4C50;

    explicit CDockingPaneManager(QMainWindow* frame);
    ~CDockingPaneManager() override;

    QMainWindow* Frame() const { return m_frame; }

    // The owner's notification function: (code, action, pane) -> 1 handled.
    using NotifyHandler = std::function<int(int code, int action, CDockingPane* pane)>;
    void SetNotifyHandler(NotifyHandler handler) { m_notify = std::move(handler); }

    // A new pane of `rect`'s size docked at an edge, or below `neighbour`.
    CDockingPane* CreatePane(int id, const QRect& rect, DockDirection direction,
                             CDockingPane* neighbour = nullptr);
    // Puts `pane` into the tab group of `target`.
    void AttachPane(CDockingPane* pane, CDockingPane* target);
    CDockingPane* FindPane(int id) const;
    QList<CDockingPane*> Panes() const;

    void CloseAll();   // every pane closed
    void DestroyAll(); // every pane gone (their windows go back to their owners)
    void ClearIcons() { m_icons.clear(); }
    void SetIcon(int id, const QIcon& icon);
    QIcon Icon(int id) const { return m_icons.value(id); }
    void SetDefaultPaneOptions(int options);
    int DefaultPaneOptions() const { return m_options; }

    // Docked, shown, its tab in front and activated.
    void ShowPane(CDockingPane* pane);
    // Hidden to the edge (auto-hide).
    void HidePane(CDockingPane* pane);
    void ClosePane(CDockingPane* pane);
    // Between hidden to the edge and docked.
    void ToggleAutoHide(CDockingPane* pane);
    // Brings the pane's tab to the front of its group.
    void SelectPane(CDockingPane* pane);
    // A pane hidden to the edge slides out, and back.
    void Expand(CDockingPane* pane);
    void Collapse(CDockingPane* pane);
    // A sliding pane stays docked.
    void Pin(CDockingPane* pane);

    void RedrawPanes();
    void SetTheme(int theme);
    int Theme() const { return m_theme; }
    // The strip at the left edge standing for the hidden panes.
    QToolBar* EdgeBar() const { return m_edge; }

    QByteArray SaveLayout() const;
    // Applies a saved layout; false (nothing changed) when it cannot be read.
    bool LoadLayout(const QByteArray& layout);
    bool SaveLayoutToProfile(const QString& name) const;
    // True when a readable layout is stored under the name; applied when
    // `apply` is set.
    bool LoadLayoutFromProfile(const QString& name, bool apply);

private:
    friend class CDockingPane;
    int Notify(int code, int action, CDockingPane* pane);
    void SetState(CDockingPane* pane, CDockingPane::State state);
    void UpdateEdge();
    void OnEdgeClicked(int id);

    QMainWindow* m_frame;
    NotifyHandler m_notify;
    QList<QPointer<CDockingPane>> m_panes;
    QHash<int, QIcon> m_icons;
    QToolBar* m_edge = nullptr;
    int m_options = 0;
    int m_theme = 0;
    int m_quiet = 0; // our own moves do not count as the user's
};

} // namespace lark
