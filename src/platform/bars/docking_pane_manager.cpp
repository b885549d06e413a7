/*
 * Lets panes be docked beside a main window's contents, shrunk to buttons on a vertical bar at its
 * left edge, slid out from there or closed, and stores that arrangement. State changes run through
 * SetState, which updates the pane's visibility and title bar and rebuilds the edge bar; the
 * public operations then report to the owner through Notify. While m_quiet is above zero, the
 * panes' Qt signals are not passed on, so changes made by the manager itself do not look like the
 * user's. Saving pairs Qt's own window state with one record per pane, and loading applies Qt's
 * part first and the pane states on top.
 */
#include "platform/bars/docking_pane_manager.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include "platform/profile.h"

#include <QAction>
#include <QBoxLayout>
#include <QDataStream>
#include <QLabel>
#include <QMainWindow>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>

namespace lark {

namespace {
// Left leaves the switch and shares the final return, which also serves a value outside the enum.
Qt::DockWidgetArea areaOf(DockDirection d) {
    switch (d) {
    case DockDirection::Right:
        return Qt::RightDockWidgetArea;
    case DockDirection::Top:
        return Qt::TopDockWidgetArea;
    case DockDirection::Bottom:
        return Qt::BottomDockWidgetArea;
    case DockDirection::Left:
        break;
    }
    return Qt::LeftDockWidgetArea;
}

// Raises the counter for the length of a scope. A counter rather than a flag lets such scopes
// nest: the inner one ending does not turn notifications back on for the outer one, and early
// returns restore it too.
struct Quiet {
    explicit Quiet(int& n) : m_n(n) { ++m_n; }
    ~Quiet() { --m_n; }
    int& m_n;
};
} // namespace

// ---- CDockingPane -----------------------------------------------------------

CDockingPane::CDockingPane(int id, CDockingPaneManager* manager, QWidget* parent)
    : QDockWidget(parent), m_id(id), m_manager(manager) {
    // Qt's saveState and restoreState match dock widgets by object name, so ids must be unique and
    // the name must stay the same between runs.
    setObjectName(QStringLiteral("pane%1").arg(id));
    auto* bar = new QWidget(this);
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(4, 1, 1, 1);
    m_titleLabel = new QLabel(bar);
    m_pinButton = new QToolButton(bar);
    m_pinButton->setObjectName(QStringLiteral("pin"));
    m_pinButton->setAutoRaise(true);
    row->addWidget(m_titleLabel, 1);
    row->addWidget(m_pinButton);
    // This replaces Qt's own title bar, so the pane shows the pin but no close or float button of
    // Qt's.
    setTitleBarWidget(bar);
    // One button serves both ways: a pane that has slid out is docked for good, any other is sent
    // to the edge. UpdateTitleBar picks the symbol and tip by the same test.
    connect(m_pinButton, &QToolButton::clicked, this, [this] {
        if (m_state == State::Sliding)
            m_manager->Pin(this);
        else
            m_manager->HidePane(this);
    });
    connect(this, &QDockWidget::dockLocationChanged, this, [this](Qt::DockWidgetArea) {
        if (!m_manager->m_quiet && m_state == State::Docked)
            m_manager->Notify(XTP_DPN_ACTION, xtpPaneActionDocked, this);
    });
    // This reports panes that Qt brings into view, such as when the user picks another tab. Calls
    // that show a pane under Quiet send XTP_DPN_SHOWWINDOW themselves where it is wanted.
    connect(this, &QDockWidget::visibilityChanged, this, [this](bool visible) {
        if (visible && !m_manager->m_quiet)
            m_manager->Notify(XTP_DPN_SHOWWINDOW, 0, this);
    });
    UpdateTitleBar();
}

// A null child leaves the pane's present window in place.
void CDockingPane::Attach(QWidget* child) {
    if (child && widget() != child)
        setWidget(child);
}

// A title may hold two texts split by the first line break: "Project files\nFiles" gives the
// caption "Project files" and the tab text "Files". Without a break both are the whole title. The
// edge is rebuilt because its buttons show the tab text.
void CDockingPane::SetTitle(const QString& title) {
    const int nl = title.indexOf(QLatin1Char('\n'));
    m_caption = nl < 0 ? title : title.left(nl);
    m_tabCaption = nl < 0 ? title : title.mid(nl + 1);
    // The tab of a group shows the window title.
    setWindowTitle(m_tabCaption);
    UpdateTitleBar();
    m_manager->UpdateEdge();
}

void CDockingPane::UpdateTitleBar() {
    m_titleLabel->setText(m_caption);
    const bool sliding = m_state == State::Sliding;
    m_pinButton->setText(sliding ? QStringLiteral("\u2302") : QStringLiteral("\u21E4"));
    m_pinButton->setToolTip(ResString(sliding ? IDS_PANE_KEEP_DOCKED : IDS_PANE_AUTO_HIDE));
}

// ---- CDockingPaneManager ----------------------------------------------------

CDockingPaneManager::CDockingPaneManager(QMainWindow* frame) : QObject(frame), m_frame(frame) {
    m_edge = new QToolBar(frame);
    m_edge->setObjectName(QStringLiteral("paneEdge"));
    m_edge->setMovable(false);
    m_edge->setFloatable(false);
    m_edge->setOrientation(Qt::Vertical);
    m_edge->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    m_edge->setIconSize(QSize(16, 16));
    // Hiding this action keeps the edge bar out of the frame's toolbar context menu, since its
    // visibility is decided by UpdateEdge.
    m_edge->toggleViewAction()->setVisible(false);
    frame->addToolBar(Qt::LeftToolBarArea, m_edge);
    m_edge->hide();
    frame->setDockOptions(frame->dockOptions() | QMainWindow::AllowTabbedDocks);
}

CDockingPaneManager::~CDockingPaneManager() = default;

// Gives 0 when no handler is set. The callers here ignore the result, so a handler cannot stop an
// action.
int CDockingPaneManager::Notify(int code, int action, CDockingPane* pane) {
    return m_notify ? m_notify(code, action, pane) : 0;
}

// With a neighbour, the direction is not used: the new pane goes into the neighbour's area, below
// it.
CDockingPane* CDockingPaneManager::CreatePane(int id, const QRect& rect, DockDirection direction,
                                              CDockingPane* neighbour) {
    Quiet quiet(m_quiet);
    auto* pane = new CDockingPane(id, this, m_frame);
    pane->resize(rect.size());
    // A pane 300 wide may be narrowed to 120, while one created 80 wide keeps 80 as its minimum.
    pane->setMinimumWidth(qMin(rect.width(), 120));
    SetDefaultPaneOptions(m_options); // applies to the new pane too
    // The pane joins m_panes only at the end, so the loop in SetDefaultPaneOptions does not reach
    // it; its features are worked out here by the same rule.
    QDockWidget::DockWidgetFeatures features = QDockWidget::DockWidgetMovable;
    if (!(m_options & xtpPaneNoCloseable))
        features |= QDockWidget::DockWidgetClosable;
    if (!(m_options & xtpPaneNoFloatable))
        features |= QDockWidget::DockWidgetFloatable;
    pane->setFeatures(features);
    if (neighbour) {
        m_frame->addDockWidget(m_frame->dockWidgetArea(neighbour), pane);
        m_frame->splitDockWidget(neighbour, pane, Qt::Vertical);
    } else {
        m_frame->addDockWidget(areaOf(direction), pane);
    }
    m_panes.append(pane);
    return pane;
}

void CDockingPaneManager::AttachPane(CDockingPane* pane, CDockingPane* target) {
    if (!pane || !target || pane == target)
        return;
    Quiet quiet(m_quiet);
    // The pane goes on top of the target as a tab of the same group.
    m_frame->tabifyDockWidget(target, pane);
}

CDockingPane* CDockingPaneManager::FindPane(int id) const {
    for (const QPointer<CDockingPane>& p : m_panes)
        if (p && p->GetID() == id)
            return p;
    return nullptr;
}

// Returns a fresh list without the panes deleted elsewhere, whose QPointers have become null.
// Callers can therefore loop over it while m_panes changes.
QList<CDockingPane*> CDockingPaneManager::Panes() const {
    QList<CDockingPane*> out;
    for (const QPointer<CDockingPane>& p : m_panes)
        if (p)
            out.append(p);
    return out;
}

void CDockingPaneManager::CloseAll() {
    for (CDockingPane* p : Panes())
        ClosePane(p);
}

void CDockingPaneManager::DestroyAll() {
    Quiet quiet(m_quiet);
    for (CDockingPane* p : Panes()) {
        // The pane's window belongs to its owner: it leaves before the pane goes.
        if (QWidget* child = p->widget()) {
            child->hide();
            // Without a new parent the child would be deleted together with the pane.
            child->setParent(m_frame);
        }
        m_frame->removeDockWidget(p);
        delete p;
    }
    m_panes.clear();
    UpdateEdge();
}

// The icon is kept by id even when no such pane exists yet; UpdateEdge looks it up there when it
// makes the pane's button.
void CDockingPaneManager::SetIcon(int id, const QIcon& icon) {
    m_icons.insert(id, icon);
    if (CDockingPane* p = FindPane(id))
        p->setWindowIcon(icon);
    UpdateEdge();
}

void CDockingPaneManager::SetDefaultPaneOptions(int options) {
    m_options = options;
    for (CDockingPane* p : Panes()) {
        QDockWidget::DockWidgetFeatures f = QDockWidget::DockWidgetMovable;
        if (!(options & xtpPaneNoCloseable))
            f |= QDockWidget::DockWidgetClosable;
        if (!(options & xtpPaneNoFloatable))
            f |= QDockWidget::DockWidgetFloatable;
        p->setFeatures(f);
    }
}

// The state is stored before visibility changes, so slots that run during setVisible already see
// the new one. The pane must not be null. No notification is sent from here; callers send theirs
// after this returns.
void CDockingPaneManager::SetState(CDockingPane* pane, CDockingPane::State state) {
    Quiet quiet(m_quiet);
    pane->m_state = state;
    const bool visible =
        state == CDockingPane::State::Docked || state == CDockingPane::State::Sliding;
    pane->setVisible(visible);
    pane->UpdateTitleBar();
    UpdateEdge();
}

// Docks the pane from whatever state it was in. It must be visible before SelectPane, which
// ignores hidden panes, and before its child can take the focus.
void CDockingPaneManager::ShowPane(CDockingPane* pane) {
    if (!pane)
        return;
    SetState(pane, CDockingPane::State::Docked);
    SelectPane(pane);
    pane->activateWindow();
    if (QWidget* child = pane->widget())
        child->setFocus();
    Notify(XTP_DPN_SHOWWINDOW, 0, pane);
}

void CDockingPaneManager::HidePane(CDockingPane* pane) {
    if (pane && !(m_options & xtpPaneNoHideable))
        SetState(pane, CDockingPane::State::AutoHidden);
}

void CDockingPaneManager::ClosePane(CDockingPane* pane) {
    if (!pane)
        return;
    SetState(pane, CDockingPane::State::Closed);
    Notify(XTP_DPN_ACTION, xtpPaneActionClosed, pane);
}

void CDockingPaneManager::ToggleAutoHide(CDockingPane* pane) {
    if (!pane)
        return;
    if (pane->IsHidden())
        SetState(pane, CDockingPane::State::Docked);
    else
        SetState(pane, CDockingPane::State::AutoHidden);
}

void CDockingPaneManager::SelectPane(CDockingPane* pane) {
    // isVisibleTo asks whether the pane would show once the frame does, so a tab can be chosen
    // before the frame is on screen.
    if (pane && pane->isVisibleTo(m_frame))
        pane->raise();
}

// Works only from AutoHidden. The owner hears Expanding while the pane is still hidden, then
// XTP_DPN_SHOWWINDOW and Expanded once it is out.
void CDockingPaneManager::Expand(CDockingPane* pane) {
    if (!pane || pane->GetState() != CDockingPane::State::AutoHidden)
        return;
    Notify(XTP_DPN_ACTION, xtpPaneActionExpanding, pane);
    SetState(pane, CDockingPane::State::Sliding);
    SelectPane(pane);
    Notify(XTP_DPN_SHOWWINDOW, 0, pane);
    Notify(XTP_DPN_ACTION, xtpPaneActionExpanded, pane);
}

void CDockingPaneManager::Collapse(CDockingPane* pane) {
    if (!pane || pane->GetState() != CDockingPane::State::Sliding)
        return;
    SetState(pane, CDockingPane::State::AutoHidden);
    Notify(XTP_DPN_ACTION, xtpPaneActionCollapsed, pane);
}

void CDockingPaneManager::Pin(CDockingPane* pane) {
    if (!pane || pane->GetState() != CDockingPane::State::Sliding)
        return;
    SetState(pane, CDockingPane::State::Docked);
    Notify(XTP_DPN_ACTION, xtpPaneActionPinned, pane);
}

void CDockingPaneManager::OnEdgeClicked(int id) {
    CDockingPane* pane = FindPane(id);
    if (!pane)
        return;
    if (pane->GetState() == CDockingPane::State::Sliding)
        Collapse(pane);
    else
        Expand(pane);
}

void CDockingPaneManager::UpdateEdge() {
    if (!m_edge)
        return;
    // The buttons are made anew; the old ones go (later: one of them may be
    // the button whose click brought us here).
    const QList<QAction*> old = m_edge->actions();
    // Clearing only takes the actions off the bar; they would stay its children without the
    // deletion below.
    m_edge->clear();
    for (QAction* a : old)
        a->deleteLater();
    bool any = false;
    for (CDockingPane* p : Panes()) {
        if (!p->IsHidden())
            continue;
        any = true;
        QAction* a = m_edge->addAction(m_icons.value(p->GetID()), p->GetTabCaption());
        a->setObjectName(QStringLiteral("edge%1").arg(p->GetID()));
        a->setCheckable(true);
        a->setChecked(p->GetState() == CDockingPane::State::Sliding);
        // The slot keeps the id, not the pointer, so a click after the pane is gone finds nothing
        // and does no harm.
        const int id = p->GetID();
        connect(a, &QAction::triggered, this, [this, id] { OnEdgeClicked(id); });
    }
    m_edge->setVisible(any);
}

void CDockingPaneManager::RedrawPanes() {
    for (CDockingPane* p : Panes())
        p->update();
    m_edge->update();
}

void CDockingPaneManager::SetTheme(int theme) {
    m_theme = theme;
    m_frame->setTabShape(theme == 0 ? QTabWidget::Triangular : QTabWidget::Rounded);
}

// Writes the version, Qt's window state and the pane count, then id, state and front flag for each
// pane. LoadLayout reads the same order and types, so a change here needs one there and a new
// kLayoutVersion.
QByteArray CDockingPaneManager::SaveLayout() const {
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s.setVersion(QDataStream::Qt_6_0);
    s << quint32(kLayoutVersion) << m_frame->saveState(kLayoutVersion);
    const QList<CDockingPane*> panes = Panes();
    s << qint32(panes.size());
    for (CDockingPane* p : panes) {
        // The pane in front of its tab group is the one not covered by another.
        const bool front =
            !m_frame->tabifiedDockWidgets(p).isEmpty() && !p->visibleRegion().isEmpty();
        s << qint32(p->GetID()) << qint32(int(p->GetState())) << front;
    }
    return out;
}

// Everything is read and checked before the frame is touched, so a truncated layout changes
// nothing. A count of 64 is accepted, 65 is not. Entries whose pane does not exist are skipped.
bool CDockingPaneManager::LoadLayout(const QByteArray& layout) {
    QDataStream s(layout);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    QByteArray state;
    qint32 count = 0;
    s >> version >> state >> count;
    if (s.status() != QDataStream::Ok || version != quint32(kLayoutVersion) || count < 0 ||
        count > 64)
        return false;
    struct Entry {
        qint32 id, state;
        bool front;
    };
    QList<Entry> entries;
    for (int i = 0; i < count; ++i) {
        Entry e{};
        s >> e.id >> e.state >> e.front;
        if (s.status() != QDataStream::Ok || e.state < 0 || e.state > 3)
            return false;
        entries.append(e);
    }
    {
        Quiet quiet(m_quiet);
        if (!m_frame->restoreState(state, kLayoutVersion))
            return false;
    }
    for (const Entry& e : entries) {
        CDockingPane* p = FindPane(e.id);
        if (!p)
            continue;
        // A pane saved while sliding out comes back hidden to the edge.
        auto st = CDockingPane::State(e.state);
        if (st == CDockingPane::State::Sliding)
            st = CDockingPane::State::AutoHidden;
        // Qt's restored state knows only shown or hidden; this sets the pane's own state and
        // brings the edge buttons into line.
        SetState(p, st);
    }
    // A second pass, because showing the panes above may change which tab is in front. SelectPane
    // ignores a missing or hidden pane.
    for (const Entry& e : entries)
        if (e.front)
            SelectPane(FindPane(e.id));
    return true;
}

bool CDockingPaneManager::SaveLayoutToProfile(const QString& name) const {
    return WriteProfileBinary(name, QStringLiteral("Layout"), SaveLayout());
}

// With apply false nothing in the window changes. The pane records are not read then, so true
// promises only a readable head of the right version, not that LoadLayout will accept the rest.
bool CDockingPaneManager::LoadLayoutFromProfile(const QString& name, bool apply) {
    QByteArray layout;
    if (!GetProfileBinary(name, QStringLiteral("Layout"), &layout) || layout.isEmpty())
        return false;
    if (apply)
        return LoadLayout(layout);
    // Only whether it can be read: parse the head.
    QDataStream s(layout);
    s.setVersion(QDataStream::Qt_6_0);
    quint32 version = 0;
    QByteArray state;
    s >> version >> state;
    return s.status() == QDataStream::Ok && version == quint32(kLayoutVersion);
}

} // namespace lark
