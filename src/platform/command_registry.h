#pragma once
// Commands by numeric id: one QAction each, handlers and update functions
// registered per command target, and routing through the active view, its
// document, the frame and the application, the first target that knows the
// id winning. A command whose update function disables it is never run,
// whichever road it comes by (menu, key, toolbar button, direct call).
#include <QIcon>
#include <QKeySequence>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <map>
#include <vector>

class QAction;
class QMenu;
class QTimer;
class QWidget;

namespace lark {

using CommandId = int;

// State an update function writes for one command. Only what the function
// touches is applied to the action: an untouched check mark or caption stays.
class CCmdUI {
public:
    explicit CCmdUI(CommandId id) : m_nID(id) {}

    void Enable(bool on = true) {
        m_enabled = on;
        m_enableSet = true;
    }
    // 0 unchecked, 1 checked, 2 indeterminate (shown as checked).
    void SetCheck(int check = 1) {
        m_check = check;
        m_checkSet = true;
    }
    void SetRadio(bool on = true) {
        SetCheck(on ? 1 : 0);
        m_radio = true;
    }
    void SetText(const QString& text) {
        m_text = text;
        m_textSet = true;
    }

    CommandId m_nID;

    bool IsEnabled() const { return m_enabled; }
    bool EnableWasSet() const { return m_enableSet; }
    int Check() const { return m_check; }
    bool CheckWasSet() const { return m_checkSet; }
    bool IsRadio() const { return m_radio; }
    const QString& Text() const { return m_text; }
    bool TextWasSet() const { return m_textSet; }

private:
    bool m_enabled = true;
    bool m_enableSet = false;
    int m_check = 0;
    bool m_checkSet = false;
    bool m_radio = false;
    QString m_text;
    bool m_textSet = false;
};

// A receiver of commands (view, document, frame, application). Handlers are
// registered in the constructor of the derived class, like a message map.
class CCmdTarget {
public:
    using Handler = std::function<void()>;
    using RangeHandler = std::function<void(CommandId)>;
    using UpdateHandler = std::function<void(CCmdUI&)>;

    CCmdTarget() = default;
    CCmdTarget(const CCmdTarget&) = delete;
    CCmdTarget& operator=(const CCmdTarget&) = delete;
    virtual ~CCmdTarget() = default;

    void OnCommand(CommandId id, Handler handler);
    void OnCommandRange(CommandId first, CommandId last, RangeHandler handler);
    void OnUpdateCommandUI(CommandId id, UpdateHandler update);
    void OnUpdateCommandUIRange(CommandId first, CommandId last, UpdateHandler update);

    bool HasCommandHandler(CommandId id) const;
    bool HasUpdateHandler(CommandId id) const;
    // Runs this target's own handler; false when it has none.
    bool DispatchCommand(CommandId id);
    // Runs this target's own update function; false when it has none.
    bool DispatchUpdate(CCmdUI& ui);

private:
    struct Range {
        CommandId first, last;
        RangeHandler handler;
    };
    struct UpdateRange {
        CommandId first, last;
        UpdateHandler update;
    };
    std::map<CommandId, Handler> m_handlers;
    std::vector<Range> m_ranges;
    std::map<CommandId, UpdateHandler> m_updates;
    std::vector<UpdateRange> m_updateRanges;
};

class CFrameWnd;

// What an action shows. Text may carry "\t<key>" as a menu text does; the
// part after the tab is not shown as text (the shortcut shows it).
struct CommandInfo {
    QString text;
    QList<QKeySequence> shortcuts;
    QString statusTip;
    QString toolTip;
    QIcon icon;
    bool checkable = false;
};

class CommandRegistry : public QObject {
    Q_OBJECT
public:
    // The idle update runs this often while the registry is attached.
    static constexpr int kIdleUpdateMs = 150;

    explicit CommandRegistry(QObject* parent = nullptr);
    ~CommandRegistry() override;

    // Describes a command; creates its action when it does not exist yet.
    QAction* Define(CommandId id, const CommandInfo& info);
    // The action of a command (created bare on first use). Its data() holds
    // the id; leave it alone.
    QAction* Action(CommandId id);
    bool IsDefined(CommandId id) const;
    CommandId IdOf(const QAction* action) const; // -1 when not ours

    // Routing: the targets asked, in order. SetFrame routes through the
    // frame's active view, that view's document, the frame and then app.
    using RouteFunction = std::function<std::vector<CCmdTarget*>()>;
    void SetRoute(RouteFunction route);
    void SetFrame(CFrameWnd* frame, CCmdTarget* app);
    std::vector<CCmdTarget*> Route() const;

    // Runs the update functions for the id and returns the state. With no
    // update function the command is enabled exactly when some target has a
    // handler for it.
    CCmdUI QueryState(CommandId id) const;
    // QueryState and write the result into the action.
    CCmdUI Update(CommandId id);
    void UpdateAll();
    // Updates the actions of a menu (and its sub-menus) just before it opens.
    void WatchMenu(QMenu* menu);

    // Executes a command as a direct call (assistant link, code): the update
    // runs first and a disabled command is refused. True when a handler ran.
    bool Execute(CommandId id);

    // Adds every action to the window so their shortcuts work without menus,
    // and starts the idle update timer.
    void AttachTo(QWidget* window);
    void SetIdleUpdateEnabled(bool on);

signals:
    // A command was executed (after its handler returned).
    void commandExecuted(int id);

private:
    void OnTriggered(CommandId id);
    void Apply(QAction* action, const CCmdUI& ui);

    std::map<CommandId, QAction*> m_actions;
    RouteFunction m_route;
    QPointer<QWidget> m_window;
    QTimer* m_idle = nullptr;
};

} // namespace lark
