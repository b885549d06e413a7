/*
 * Takes a command from a menu, key, button or direct call to the first target on a route that
 * handles it, and keeps the command's QAction in step with its state. Targets hold handlers and
 * update functions by id or range; the registry holds one action per id and asks for the route
 * anew each time. A trigger runs through OnTriggered to Execute, which refuses a disabled command
 * before walking the route. The idle timer, opening menus and Execute all refresh through Update.
 * Until SetRoute or SetFrame supplies a route, commands count as unhandled and stay disabled.
 */
#include "platform/command_registry.h"

#include <QAction>
#include <QMenu>
#include <QTimer>
#include <QWidget>

#include "platform/doc_view.h"
#include "platform/trace.h"

namespace lark {

// ---- CCmdTarget ----

void CCmdTarget::OnCommand(CommandId id, Handler handler) {
    m_handlers[id] = std::move(handler);
}

// The bounds may come in either order. Ranges are searched in the order of registration, so the
// earlier of two overlapping ones wins, and a handler for the single id comes before both.
void CCmdTarget::OnCommandRange(CommandId first, CommandId last, RangeHandler handler) {
    m_ranges.push_back({std::min(first, last), std::max(first, last), std::move(handler)});
}

void CCmdTarget::OnUpdateCommandUI(CommandId id, UpdateHandler update) {
    m_updates[id] = std::move(update);
}

void CCmdTarget::OnUpdateCommandUIRange(CommandId first, CommandId last, UpdateHandler update) {
    m_updateRanges.push_back({std::min(first, last), std::max(first, last), std::move(update)});
}

bool CCmdTarget::HasCommandHandler(CommandId id) const {
    if (m_handlers.count(id))
        return true;
    for (const Range& r : m_ranges)
        if (id >= r.first && id <= r.last)
            return true;
    return false;
}

bool CCmdTarget::HasUpdateHandler(CommandId id) const {
    if (m_updates.count(id))
        return true;
    for (const UpdateRange& r : m_updateRanges)
        if (id >= r.first && id <= r.last)
            return true;
    return false;
}

bool CCmdTarget::DispatchCommand(CommandId id) {
    // Copies: a handler may register or replace handlers while it runs.
    if (auto it = m_handlers.find(id); it != m_handlers.end()) {
        Handler h = it->second;
        h();
        return true;
    }
    for (const Range& r : m_ranges) {
        if (id >= r.first && id <= r.last) {
            RangeHandler h = r.handler;
            h(id);
            return true;
        }
    }
    return false;
}

bool CCmdTarget::DispatchUpdate(CCmdUI& ui) {
    if (auto it = m_updates.find(ui.m_nID); it != m_updates.end()) {
        UpdateHandler u = it->second;
        u(ui);
        return true;
    }
    for (const UpdateRange& r : m_updateRanges) {
        if (ui.m_nID >= r.first && ui.m_nID <= r.last) {
            UpdateHandler u = r.update;
            u(ui);
            return true;
        }
    }
    return false;
}

// ---- CommandRegistry ----

CommandRegistry::CommandRegistry(QObject* parent) : QObject(parent) {
    m_idle = new QTimer(this);
    m_idle->setInterval(kIdleUpdateMs);
    connect(m_idle, &QTimer::timeout, this, &CommandRegistry::UpdateAll);
}

CommandRegistry::~CommandRegistry() = default;

// Creates the action on first request, so a menu can ask for an id before Define fills it in;
// Define then changes the same object.
QAction* CommandRegistry::Action(CommandId id) {
    if (auto it = m_actions.find(id); it != m_actions.end())
        return it->second;
    auto* action = new QAction(this);
    action->setData(id);
    // Shortcuts of the window reach the action even when no menu shows it.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [this, id, action](bool checked) {
        // The check mark belongs to the update function alone: undo Qt's own
        // toggle, then let the update after the handler set it.
        if (action->isCheckable())
            action->setChecked(!checked);
        OnTriggered(id);
    });
    m_actions[id] = action;
    if (m_window)
        m_window->addAction(action);
    return action;
}

QAction* CommandRegistry::Define(CommandId id, const CommandInfo& info) {
    QAction* action = Action(id);
    // A menu text "Text\tKey" shows the key through the shortcut instead.
    action->setText(info.text.section(QLatin1Char('\t'), 0, 0));
    action->setShortcuts(info.shortcuts);
    action->setStatusTip(info.statusTip);
    action->setToolTip(info.toolTip.isEmpty() ? action->text().remove(QLatin1Char('&'))
                                              : info.toolTip);
    action->setIcon(info.icon);
    action->setCheckable(info.checkable);
    return action;
}

bool CommandRegistry::IsDefined(CommandId id) const {
    return m_actions.count(id) != 0;
}

// Gives -1 for actions this registry does not own, such as separators, whose data could otherwise
// pass for a command id.
CommandId CommandRegistry::IdOf(const QAction* action) const {
    if (!action || action->parent() != this)
        return -1;
    bool ok = false;
    const int id = action->data().toInt(&ok);
    return ok ? id : -1;
}

void CommandRegistry::SetRoute(RouteFunction route) {
    m_route = std::move(route);
}

// The route is built at each call, innermost first: active view, its document, frame, application.
// A destroyed frame drops out together with its view and document, but app is a plain pointer and
// must outlive this route.
void CommandRegistry::SetFrame(CFrameWnd* frame, CCmdTarget* app) {
    QPointer<CFrameWnd> guard(frame);
    m_route = [guard, app]() {
        std::vector<CCmdTarget*> route;
        if (CFrameWnd* f = guard.data()) {
            if (CView* view = f->GetActiveView()) {
                route.push_back(view);
                if (CDocument* doc = view->GetDocument())
                    route.push_back(doc);
            }
            route.push_back(f);
        }
        if (app)
            route.push_back(app);
        return route;
    };
}

std::vector<CCmdTarget*> CommandRegistry::Route() const {
    return m_route ? m_route() : std::vector<CCmdTarget*>{};
}

// Handler and update function are looked for separately, since they may sit on different targets:
// the frame may set the state of a command the application carries out. The first update function
// on the route decides; later ones are not asked.
CCmdUI CommandRegistry::QueryState(CommandId id) const {
    CCmdUI ui(id);
    const std::vector<CCmdTarget*> route = Route();
    bool handled = false;
    for (CCmdTarget* target : route)
        if (target && target->HasCommandHandler(id)) {
            handled = true;
            break;
        }
    for (CCmdTarget* target : route)
        if (target && target->DispatchUpdate(ui)) {
            // An update function may check or name a command, but a command
            // nobody would carry out is never shown enabled.
            if (!handled)
                ui.Enable(false);
            return ui;
        }
    // No update function: enabled exactly when a handler would take it.
    ui.Enable(handled);
    return ui;
}

// Sets only what differs, so the repeated idle updates do not make menus and buttons react to
// unchanged values. A check mark or text the update function left unset stays as it is.
void CommandRegistry::Apply(QAction* action, const CCmdUI& ui) {
    if (action->isEnabled() != ui.IsEnabled())
        action->setEnabled(ui.IsEnabled());
    if (ui.CheckWasSet()) {
        if (!action->isCheckable())
            action->setCheckable(true);
        const bool checked = ui.Check() != 0;
        if (action->isChecked() != checked)
            action->setChecked(checked);
    }
    if (ui.TextWasSet()) {
        // The key an entry shows is the key table's, whatever key a text gives.
        QString text = ui.Text().section(QLatin1Char('\t'), 0, 0);
        // A key part already in the action is kept: "Undo\tCtrl+Z" given "Undo Typing\tF5" becomes
        // "Undo Typing\tCtrl+Z".
        const qsizetype tab = action->text().indexOf(QLatin1Char('\t'));
        if (tab >= 0)
            text += action->text().mid(tab);
        if (action->text() != text)
            action->setText(text);
    }
}

// The state is returned even when the id has no action, so Execute also works for commands that
// were never put in a menu.
CCmdUI CommandRegistry::Update(CommandId id) {
    CCmdUI ui = QueryState(id);
    if (auto it = m_actions.find(id); it != m_actions.end())
        Apply(it->second, ui);
    return ui;
}

void CommandRegistry::UpdateAll() {
    // Ids first: an update function may create actions.
    std::vector<CommandId> ids;
    ids.reserve(m_actions.size());
    for (const auto& entry : m_actions)
        ids.push_back(entry.first);
    for (CommandId id : ids)
        Update(id);
}

// Entries are read when the menu opens, so those added later are updated too. Submenus are
// followed only as they stand at this call; one attached later needs its own.
void CommandRegistry::WatchMenu(QMenu* menu) {
    if (!menu)
        return;
    QPointer<QMenu> guard(menu);
    connect(menu, &QMenu::aboutToShow, this, [this, guard] {
        if (!guard)
            return;
        for (QAction* action : guard->actions()) {
            const CommandId id = IdOf(action);
            if (id >= 0)
                Update(id);
        }
    });
    for (QAction* action : menu->actions())
        if (action->menu())
            WatchMenu(action->menu());
}

bool CommandRegistry::Execute(CommandId id) {
    const CCmdUI ui = Update(id);
    if (!ui.IsEnabled()) {
        Trace("CommandRegistry::Execute: command %d refused, disabled", id);
        return false;
    }
    for (CCmdTarget* target : Route()) {
        if (target && target->DispatchCommand(id)) {
            emit commandExecuted(id);
            return true;
        }
    }
    // QueryState found a handler for the enabled command, so getting here usually means the route
    // or its handlers changed in between, for example because an update function switched the
    // active view.
    Trace("CommandRegistry::Execute: no handler for command %d", id);
    return false;
}

// Execute updates before the handler runs, so the second update is what shows the handler's
// effect, such as the check mark whose toggle Action undid. After a refusal the first update is
// enough.
void CommandRegistry::OnTriggered(CommandId id) {
    // Menus, keys and buttons all arrive here; the state may have changed
    // since the last update, so it is asked again.
    if (Execute(id))
        Update(id);
}

// Actions made so far are added here, later ones in Action. A null window stops the idle updates.
void CommandRegistry::AttachTo(QWidget* window) {
    m_window = window;
    if (window)
        for (const auto& entry : m_actions)
            window->addAction(entry.second);
    SetIdleUpdateEnabled(window != nullptr);
}

void CommandRegistry::SetIdleUpdateEnabled(bool on) {
    if (on)
        m_idle->start();
    else
        m_idle->stop();
}

} // namespace lark
