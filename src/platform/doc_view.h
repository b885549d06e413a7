#pragma once
// A small document/view layer: a document with its views, views that learn
// when they become active or inactive and get one initial update when their
// frame is first shown, a frame that tracks the active view (the start of
// command routing), and printing hooks driven page by page.
#include <QList>
#include <QMainWindow>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "platform/command_registry.h"

class QPagedPaintDevice;
class QPainter;

namespace lark {

class CView;
class CFrameWnd;

class CDocument : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    explicit CDocument(QObject* parent = nullptr);
    ~CDocument() override;

    void AddView(CView* view);
    void RemoveView(CView* view);
    QList<CView*> Views() const;

    bool IsModified() const { return m_modified; }
    void SetModifiedFlag(bool modified = true);

    QString GetTitle() const { return m_title; }
    void SetTitle(const QString& title);
    QString GetPathName() const { return m_pathName; }
    void SetPathName(const QString& path) { m_pathName = path; }

    // Asks whether the document may close: true when it is not modified;
    // otherwise what OnSaveModified answers. Derived documents override
    // OnSaveModified to ask the user and save.
    bool SaveModified();

    // Calls OnUpdate of every view except `sender`.
    void UpdateAllViews(CView* sender, long hint = 0, QObject* hintObject = nullptr);

signals:
    void modifiedChanged(bool modified);
    void titleChanged(const QString& title);

protected:
    // Called only when the document is modified. Default: may close.
    virtual bool OnSaveModified() { return true; }

private:
    QList<QPointer<CView>> m_views;
    bool m_modified = false;
    QString m_title;
    QString m_pathName;
};

// What the printing hooks share for one print job.
struct CPrintInfo {
    int m_nMinPage = 1;
    int m_nMaxPage = 0xFFFF; // unknown until the view says
    int m_nFromPage = 1;     // the range the job prints
    int m_nToPage = 0xFFFF;
    int m_nCurPage = 1;
    bool m_bContinuePrinting = true; // a view clears it to end an open-ended job
    QRect m_rectDraw;                // page area of the current page, device pixels
    QPagedPaintDevice* m_device = nullptr;

    void SetMinPage(int page) { m_nMinPage = page; }
    void SetMaxPage(int page) { m_nMaxPage = page; }
    int GetMinPage() const { return m_nMinPage; }
    int GetMaxPage() const { return m_nMaxPage; }
};

class CView : public QWidget, public CCmdTarget {
    Q_OBJECT
public:
    explicit CView(QWidget* parent = nullptr);
    ~CView() override;

    CDocument* GetDocument() const { return m_document; }
    // The frame this view belongs to (nearest CFrameWnd among its parents).
    CFrameWnd* GetParentFrame() const;
    bool HadInitialUpdate() const { return m_initialUpdateDone; }

    // Runs OnInitialUpdate unless it already ran for this view.
    void SendInitialUpdate();

    virtual void OnInitialUpdate() { OnUpdate(nullptr, 0, nullptr); }
    virtual void OnUpdate(CView* /*sender*/, long /*hint*/, QObject* /*hintObject*/) {}
    // Called on the view losing activation first (activate false), then on
    // the view gaining it (activate true); both get the same pair.
    virtual void OnActivateView(bool /*activate*/, CView* /*activated*/, CView* /*deactivated*/) {}

    // Printing hooks, in the order the driver calls them. OnPreparePrinting
    // returns false to refuse the job.
    virtual bool OnPreparePrinting(CPrintInfo* /*info*/) { return true; }
    virtual void OnBeginPrinting(QPainter* /*painter*/, CPrintInfo* /*info*/) {}
    // Before each page; an open-ended job stops when m_bContinuePrinting is
    // cleared here.
    virtual void OnPrepareDC(QPainter* /*painter*/, CPrintInfo* info);
    virtual void OnPrint(QPainter* /*painter*/, CPrintInfo* /*info*/) {}
    virtual void OnEndPrinting(QPainter* /*painter*/, CPrintInfo* /*info*/) {}

protected:
    // A view that gets the focus becomes its frame's active view.
    void focusInEvent(QFocusEvent* event) override;

private:
    friend class CDocument;
    CDocument* m_document = nullptr;
    bool m_initialUpdateDone = false;
};

class CFrameWnd : public QMainWindow, public CCmdTarget {
    Q_OBJECT
public:
    explicit CFrameWnd(QWidget* parent = nullptr);
    ~CFrameWnd() override;

    CView* GetActiveView() const { return m_activeView; }
    // Makes `view` active: the old view hears OnActivateView(false, new, old),
    // then the new one OnActivateView(true, new, old). With `notify` false
    // only the pointer changes.
    void SetActiveView(CView* view, bool notify = true);
    CDocument* GetActiveDocument() const;

    // Gives every view of the frame its initial update (once per view);
    // called by the frame's first showing, callable earlier.
    void InitialUpdateFrame();
    // Views of the frame (children that are CView), in creation order.
    QList<CView*> Views() const;

signals:
    void activeViewChanged(lark::CView* view);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QPointer<CView> m_activeView;
    bool m_initialUpdated = false;
    QMetaObject::Connection m_focusWatch;
};

// Prints `view` on `device` (a QPrinter or QPdfWriter): OnPreparePrinting,
// OnBeginPrinting, then per page OnPrepareDC and OnPrint (a new device page
// between pages), OnEndPrinting. Returns the number of pages printed, or -1
// when the view refused or the device could not be painted on.
int PrintView(CView* view, QPagedPaintDevice* device);

} // namespace lark
