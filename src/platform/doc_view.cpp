/*
 * Keeps documents, views and frames linked, and drives printing. A document and its views point at
 * each other, and both destructors undo the link. Focus changes reach a frame through the
 * application's signal or a view's own focus event, and both end in SetActiveView. PrintView calls
 * a view's hooks page by page around one shared CPrintInfo, which the view may change between
 * calls.
 */
#include "platform/doc_view.h"

#include <QApplication>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

#include "platform/trace.h"

namespace lark {

// ---- CDocument ----

CDocument::CDocument(QObject* parent) : QObject(parent) {}

// Views are not deleted here. Clearing their back pointer keeps a view that outlives the document
// from calling RemoveView on it in its own destructor.
CDocument::~CDocument() {
    for (const QPointer<CView>& v : m_views)
        if (v && v->m_document == this)
            v->m_document = nullptr;
}

void CDocument::AddView(CView* view) {
    if (!view || view->m_document == this)
        return;
    // A view sits in one document's list at a time, so it leaves the old one before joining here.
    if (view->m_document)
        view->m_document->RemoveView(view);
    m_views.append(view);
    view->m_document = this;
}

void CDocument::RemoveView(CView* view) {
    if (!view)
        return;
    m_views.removeAll(QPointer<CView>(view));
    if (view->m_document == this)
        view->m_document = nullptr;
}

QList<CView*> CDocument::Views() const {
    QList<CView*> views;
    for (const QPointer<CView>& v : m_views)
        if (v)
            views.append(v.data());
    return views;
}

void CDocument::SetModifiedFlag(bool modified) {
    if (m_modified == modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void CDocument::SetTitle(const QString& title) {
    if (m_title == title)
        return;
    m_title = title;
    emit titleChanged(title);
}

bool CDocument::SaveModified() {
    return !m_modified || OnSaveModified();
}

void CDocument::UpdateAllViews(CView* sender, long hint, QObject* hintObject) {
    // Views() returns a copy, so an OnUpdate that adds or removes views does not disturb this
    // loop.
    for (CView* v : Views())
        if (v != sender)
            v->OnUpdate(sender, hint, hintObject);
}

// ---- CView ----

CView::CView(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::StrongFocus);
}

CView::~CView() {
    if (m_document)
        m_document->RemoveView(this);
}

CFrameWnd* CView::GetParentFrame() const {
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* frame = qobject_cast<CFrameWnd*>(w))
            return frame;
    return nullptr;
}

void CView::SendInitialUpdate() {
    if (m_initialUpdateDone)
        return;
    // Set before the call, so a nested SendInitialUpdate from OnInitialUpdate returns at once.
    m_initialUpdateDone = true;
    OnInitialUpdate();
}

// With a minimum of 1, page 1 passes and page 2 clears the flag, which makes PrintView leave its
// loop.
void CView::OnPrepareDC(QPainter*, CPrintInfo* info) {
    // Without a known page count, a view that does not say otherwise prints
    // one page.
    if (info && info->m_nMaxPage == 0xFFFF && info->m_nCurPage > info->m_nMinPage)
        info->m_bContinuePrinting = false;
}

void CView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    if (CFrameWnd* frame = GetParentFrame())
        if (frame->GetActiveView() != this)
            frame->SetActiveView(this);
}

// ---- CFrameWnd ----

CFrameWnd::CFrameWnd(QWidget* parent) : QMainWindow(parent) {
    // A view usually hosts the control that really takes the focus: the
    // view around the focus widget becomes active.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The nearest view ends the search, even when it belongs to another frame. Focus moving to
        // nothing, or to a widget outside any view, leaves the active view as it was.
        for (QWidget* w = now; w; w = w->parentWidget()) {
            if (auto* view = qobject_cast<CView*>(w)) {
                if (view->GetParentFrame() == this)
                    SetActiveView(view);
                return;
            }
        }
    });
}

CFrameWnd::~CFrameWnd() {
    // Children die after this destructor and move the focus as they go.
    disconnect(m_focusWatch);
}

// The notify argument governs just the two OnActivateView calls; activeViewChanged is emitted
// either way. The pointer changes between those calls, so the old view is still the active one
// while it hears of its deactivation.
void CFrameWnd::SetActiveView(CView* view, bool notify) {
    CView* old = m_activeView.data();
    if (old == view)
        return;
    if (notify && old)
        old->OnActivateView(false, view, old);
    m_activeView = view;
    if (notify && view)
        view->OnActivateView(true, view, old);
    emit activeViewChanged(view);
}

CDocument* CFrameWnd::GetActiveDocument() const {
    return m_activeView ? m_activeView->GetDocument() : nullptr;
}

QList<CView*> CFrameWnd::Views() const {
    QList<CView*> views;
    for (CView* v : findChildren<CView*>())
        if (v->GetParentFrame() == this)
            views.append(v);
    return views;
}

void CFrameWnd::InitialUpdateFrame() {
    // Stops showEvent from repeating this; a view added later needs its own SendInitialUpdate or
    // another call here.
    m_initialUpdated = true;
    for (CView* v : Views())
        v->SendInitialUpdate();
}

void CFrameWnd::showEvent(QShowEvent* event) {
    // Views get their initial update before the first paint of the frame.
    if (!m_initialUpdated)
        InitialUpdateFrame();
    QMainWindow::showEvent(event);
}

// ---- printing ----

int PrintView(CView* view, QPagedPaintDevice* device) {
    if (!view || !device)
        return -1;
    CPrintInfo info;
    info.m_device = device;
    if (auto* printer = dynamic_cast<QPrinter*>(device)) {
        if (printer->fromPage() > 0) {
            info.m_nFromPage = printer->fromPage();
            info.m_nToPage = printer->toPage() > 0 ? printer->toPage() : info.m_nToPage;
        }
    }
    if (!view->OnPreparePrinting(&info)) {
        Trace("PrintView: the view refused the job");
        return -1;
    }
    QPainter painter;
    if (!painter.begin(device)) {
        Trace("PrintView: cannot paint on the device");
        return -1;
    }
    view->OnBeginPrinting(&painter, &info);
    // The view's pages and the job's range are intersected: pages 1 to 3 with a request for 2 to 5
    // print 2 and 3. An empty overlap returns 0, with OnBeginPrinting and OnEndPrinting still
    // called.
    const int first = std::max(info.m_nMinPage, info.m_nFromPage);
    const int last = std::min(info.m_nMaxPage, info.m_nToPage);
    int printed = 0;
    for (int page = first; page <= last; ++page) {
        info.m_nCurPage = page;
        info.m_bContinuePrinting = true;
        view->OnPrepareDC(&painter, &info);
        if (!info.m_bContinuePrinting)
            break;
        // The painter's begin() already opened the first page, so only later ones ask for a new
        // one. Coming after OnPrepareDC, this adds no blank sheet when the view ends the job.
        if (printed > 0 && !device->newPage())
            break;
        info.m_rectDraw = QRect(0, 0, device->width(), device->height());
        painter.save();
        view->OnPrint(&painter, &info);
        painter.restore();
        ++printed;
    }
    view->OnEndPrinting(&painter, &info);
    painter.end();
    return printed;
}

} // namespace lark
