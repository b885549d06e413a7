/*
 * Shared base code of the source and target text views: it builds the file-name bar, the ruler and
 * the text control, lays them out, and connects the control with the document, the frame and the
 * change listener. OnCreate builds the children once, and later size or mode changes run through
 * OnSize, SetTXExtent and SetTXZoom, which read the page settings that the document holds for the
 * view's kind. Edits and caret moves arrive as notifications, mark the document modified and go on
 * to the listener, except in system mode, and to the frame, except while it is busy. The control
 * can be missing after a failed creation, so code reached from outside tests m_control first. The
 * remembered length, caret and change counter must follow every notification, because the next
 * report is worked out from them.
 */
#include "views/lk_view.h"

#include "app/frame_iface.h"
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "app/projekt.h"
#include "controls/error_dialog.h"
#include "model/document_change_listener.h"
#include "outside/lksettings/lksettings.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/ruler_control.h"
#include "views/view_frame_services.h"

#include <QContextMenuEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QStatusBar>
#include <QTextDocument>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace lark {

namespace {

// Characters taken on each side of a position when only its surroundings are copied, so such a
// piece has at most 1024 characters. CopyTextFromPosToBuf and CopyTextFromCursorToHC share it.
constexpr int kAroundChars = 512;

// Paper of each page type in twips (portrait): width, height.
struct Paper {
    int width, height;
};
// A page type other than 1, 2 or 3 gets 11906 by 16838, so a bad value from the settings still
// gives a usable size. Callers swap the two numbers for landscape.
Paper PaperOf(int pageType) {
    switch (pageType) {
    case 1:
        return {8447, 11906};
    case 2:
        return {12240, 20160};
    case 3:
        return {12240, 15840};
    default:
        return {11906, 16838};
    }
}

// The factory is a local static, so it is constructed on first use and can be set from other
// start-up code without depending on the order of static initialization.
CLKView::ControlFactory& controlFactory() {
    static CLKView::ControlFactory factory;
    return factory;
}

// An installed factory takes the place of MakeBoundControl altogether. Either way the result may
// be null, and OnCreate deals with that.
TextControl* MakeControl(QWidget* parent) {
    return controlFactory() ? controlFactory()(parent) : CLKView::MakeBoundControl(parent);
}

// Collapses or moves a view's selection for a query and puts it back.
class SelectionKeeper {
public:
    // The ends are kept in the order the control gave them, so a selection made backwards comes
    // back backwards. The guard is a member and is destroyed only after the destructor's body, so
    // it is still held while the old selection is put back.
    explicit SelectionKeeper(CLKView* view) : m_view(view), m_guard(view) {
        m_view->GetSelection(&m_start, &m_end);
    }
    ~SelectionKeeper() { m_view->SetSelection(m_start, m_end); }
    int start() const { return m_start; }
    int end() const { return m_end; }

private:
    CLKView* m_view;
    SystemModeGuard m_guard;
    int m_start = 0, m_end = 0;
};

} // namespace

// Context-menu events end here with true, so the control never sees them. Mouse releases are only
// observed: the callbacks run first, then the event goes on to the control as usual. m_bBusy holds
// back the left button's callback but not the right one's.
bool CTXWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        // The control's own edit menu never shows: a right click opens ours
        // when the button is released, the menu key opens it at once.
        auto* ce = static_cast<QContextMenuEvent*>(event);
        if (ce->reason() != QContextMenuEvent::Mouse && onContextKey)
            onContextKey();
        return true;
    }
    if (event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::RightButton && onRButtonUp)
            onRButtonUp(me->position().toPoint());
        else if (me->button() == Qt::LeftButton && onLButtonUp && !m_bBusy)
            onLButtonUp(me->position().toPoint());
    }
    return QObject::eventFilter(watched, event);
}

void CLKView::SetControlFactory(ControlFactory factory) {
    controlFactory() = std::move(factory);
}

// With no application object the control is made without the check. When the application cannot
// supply the module the result is null.
TextControl* CLKView::MakeBoundControl(QWidget* parent) {
    // In the program the word-processing module must have been bound.
    if (CLKApp* app = CLKApp::Instance(); app && !app->CreateTextControl())
        return nullptr;
    return new TextControl(parent);
}

CLKView::CLKView(ViewKind kind, CDocument* document, QWidget* parent)
    : CView(parent), m_kind(kind) {
    setObjectName(kind == ViewKind::Source ? QStringLiteral("CInputView")
                                           : QStringLiteral("COutputView"));
    const QScreen* screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 0;
    // Twips per pixel from the vertical resolution: 96 dpi gives 15. A missing screen or a
    // resolution of zero counts as 96, so the division is always defined.
    m_twipsPerPixel = float(1440.0 / (dpi > 0 ? dpi : 96.0));
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        m_nGuiLang = opt->GuiLang();
    // The view joins its document before OnCreate runs, because OnCreate gives up at once when
    // there is no document, and the extent and zoom are read from the document's settings.
    if (document)
        document->AddView(this);
    RegisterCommands();
    OnCreate();
}

CLKView::~CLKView() {
    // A control that is a child widget is destroyed only by the base class, after this part of the
    // view is gone. Without the detaching, a late notification would reach a half-destroyed view.
    if (m_control)
        m_control->SetListener(nullptr);
}

CLKDoc* CLKView::Doc() const {
    return qobject_cast<CLKDoc*>(GetDocument());
}

// Null when there is no parent frame or when the frame does not offer these services. Callers test
// the result, so a view also works in a plain window.
ViewFrameServices* CLKView::Host() const {
    return dynamic_cast<ViewFrameServices*>(GetParentFrame());
}

bool CLKView::HostBusy() const {
    ViewFrameServices* host = Host();
    return host && host->IsBusyForViews();
}

ViewSettingsRecord* CLKView::Settings() const {
    CLKDoc* doc = Doc();
    if (!doc)
        return nullptr;
    return IsInputView() ? &doc->m_inputSettings : &doc->m_outputSettings;
}

// ---------------------------------------------------------------------------
// creation and layout

bool CLKView::OnCreate() {
    if (!GetDocument())
        return false;
    // The file-name bar
    m_fileNameBar = new QStatusBar(this);
    m_fileNameBar->setObjectName(QString::number(kFileNameBarId));
    m_fileNameBar->setSizeGripEnabled(false);
    m_fileNamePane = new QLabel(m_fileNameBar);
    m_fileNamePane->setObjectName(QStringLiteral("pane0"));
    m_fileNamePane->setTextFormat(Qt::PlainText); // a file name is never markup
    m_fileNameBar->addWidget(m_fileNamePane);
    m_fileNamePane->setText(
        ResString(IsInputView() ? IDS_SOURCE_TEXT_PREFIX : IDS_TARGET_TEXT_PREFIX) +
        ResString(IDS_UNTITLED));
    m_bFileNameVisible = 1;
    m_nFileNameHeight = kFileNameBarHeight;
    // The ruler's place
    m_nRulerHeight = kRulerHeight;
    m_bRulerVisible = 0;
    // The control
    m_control = MakeControl(this);
    // The view stays in existence without a control, and the result is still true. The companion
    // window and the ruler are not made in that case, so m_txWindow and m_ruler need the same null
    // tests as m_control.
    if (!m_control) {
        if (CLKApp* app = CLKApp::Instance())
            app->SetCreationFailed();
        ShowErrorBox(this, IDS_TEXT_CONTROL_FAILED);
        return true;
    }
    m_control->setObjectName(QString::number(kControlId));
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(10); // a height of 200 twips
    m_control->document()->setDefaultFont(font);
    m_control->SetListener(this);
    // Shown, its companion, the ruler (hidden)
    m_control->show();
    m_txWindow = new CTXWindow(this);
    m_txWindow->m_bSource = IsInputView() ? 1 : 0;
    m_txWindow->onLButtonUp = [this](QPoint point) { OnTXLButtonUp(point); };
    m_txWindow->onRButtonUp = [this](QPoint point) { OnTXRButtonUp(point); };
    m_txWindow->onContextKey = [this] {
        if (m_control)
            ShowContextMenu(
                m_control->viewport()->mapToGlobal(m_control->viewport()->rect().center()));
    };
    m_ruler = new RulerControl(this);
    m_ruler->setObjectName(QString::number(kRulerId));
    m_ruler->Attach(m_control);
    m_ruler->hide();
    // The companion watches the control; extent and zoom
    m_control->viewport()->installEventFilter(m_txWindow);
    m_nChangeCounter = 0;
    SetTXExtent(false);
    SetTXZoom(true);
    // Pane style and option bits by kind
    if (IsInputView()) {
        SetPanePoppedOut(true);
        AddControlOptions(kOptionActive);
    } else {
        SetPanePoppedOut(false);
        AddControlOptions(kOptionInactive);
    }
    Layout();
    return true;
}

// The bits are added to those already set, while SetControlOptions replaces the whole value.
void CLKView::AddControlOptions(quint32 bits) {
    if (m_control)
        m_control->SetViewOptions(m_control->ViewOptions() | bits);
}

void CLKView::SetPanePoppedOut(bool out) {
    if (!m_fileNamePane)
        return;
    m_fileNamePane->setFrameShape(QFrame::Panel);
    m_fileNamePane->setFrameShadow(out ? QFrame::Raised : QFrame::Sunken);
}

// The pane's frame shadow is itself the state: there is no separate flag that would have to be
// kept in step with SetPanePoppedOut.
bool CLKView::FileNamePanePoppedOut() const {
    return m_fileNamePane && m_fileNamePane->frameShadow() == QFrame::Raised;
}

void CLKView::resizeEvent(QResizeEvent* event) {
    CView::resizeEvent(event);
    OnSize(event->size().width(), event->size().height());
}

void CLKView::Layout() {
    OnSize(width(), height());
}

// Stacks the bar, the ruler and the control from the top down, each visible strip moving the next
// one lower. The control gets the remaining height, at least 0 when the window is lower than its
// strips.
void CLKView::OnSize(int cx, int cy) {
    int top = 0;
    if (m_fileNameBar && m_bFileNameVisible) {
        m_fileNamePane->setMinimumWidth(std::max(0, cx - 20));
        m_fileNameBar->setGeometry(0, 0, cx, m_nFileNameHeight);
        top += m_nFileNameHeight;
    }
    // A hidden ruler is also given its place, but only a visible one moves the control down.
    if (m_ruler) {
        m_ruler->setGeometry(0, top, cx, m_nRulerHeight);
        if (m_bRulerVisible)
            top += m_nRulerHeight;
    }
    if (m_control)
        m_control->setGeometry(0, top, cx, std::max(0, cy - top));
    // In page view the zoom depends on the control's width, so it is worked out after the control
    // has its new geometry.
    SetTXZoom(true);
}

void CLKView::SetTXExtent(bool repaint) {
    const ViewSettingsRecord* rec = Settings();
    if (!rec || !m_control)
        return;
    // The sides are swapped for landscape before the borders are taken off, so left and right
    // always reduce the width as it is seen. For example, 11906 by 16838 with borders of 1000 on
    // all sides leaves 9906 by 14838 upright and 14838 by 9906 in landscape.
    Paper paper = PaperOf(rec->pageType);
    if (!rec->portrait)
        std::swap(paper.width, paper.height);
    const int width = paper.width - rec->leftBorder - rec->rightBorder;
    // Normal view has no page height and passes -1. The width is the same in both views.
    const int height = m_bNormalView ? -1 : paper.height - rec->topBorder - rec->bottomBorder;
    m_control->SetPageExtent(width, height);
    // PDF files go on the set-up paper, in normal view as in page view
    const QRectF text(QPointF(rec->leftBorder, rec->topBorder),
                      QPointF(paper.width - rec->rightBorder, paper.height - rec->bottomBorder));
    m_control->SetPrintPaper(QSizeF(paper.width, paper.height), text);
    if (m_hiddenControl)
        m_hiddenControl->SetPageExtent(width, height);
    if (repaint)
        m_control->viewport()->update();
}

void CLKView::SetTXZoom(bool repaint) {
    const ViewSettingsRecord* rec = Settings();
    if (!rec || !m_control)
        return;
    int zoom = 100;
    if (rec->isPageView) {
        const Paper paper = PaperOf(rec->pageType);
        // The zoom fits this width into the window: the bare text column in normal view, the whole
        // sheet with its borders in page view. Borders that use up the whole width leave nothing
        // to divide by, and the zoom then stays as it was.
        const int reference =
            m_bNormalView ? paper.width - rec->leftBorder - rec->rightBorder : paper.width;
        const qreal dpiX = m_control->logicalDpiX();
        if (reference <= 0 || dpiX <= 0)
            return;
        // The client width in twips is set against the reference: 600 pixels at 96 dpi are 9000
        // twips, and against a sheet of 11906 that gives 75.59, cut to 75 percent. Cutting down
        // keeps the sheet from becoming wider than the window.
        const qreal clientTwips = m_control->contentsRect().width() * 1440.0 / dpiX;
        zoom = int(clientTwips * 100.0 / reference);
    } else {
        zoom = ViewSettingsRecord::ZoomPercent(rec->zoom);
    }
    m_control->SetZoom(zoom);
    if (repaint)
        m_control->viewport()->update();
}

// The view window does not keep the keyboard focus itself but hands it to the control, then tells
// the frame that this view is in use.
void CLKView::OnSetFocus() {
    if (m_control)
        m_control->setFocus();
    if (ViewFrameServices* host = Host())
        host->OnViewActivate();
}

void CLKView::focusInEvent(QFocusEvent* event) {
    CView::focusInEvent(event);
    OnSetFocus();
}

void CLKView::OnActivateView(bool activate, CView* activated, CView* /*deactivated*/) {
    // The frame is told on activation and on deactivation alike, before the cases part.
    if (ViewFrameServices* host = Host())
        host->OnViewActivate();
    if (activate && activated == this) {
        if (m_control)
            m_control->setFocus();
        AddControlOptions(kOptionActive);
        auto* target = dynamic_cast<CLKView*>(GetFrameOutputView());
        const bool targetBarHidden = !target || !target->FileNameBarVisible();
        // The frame's own status bar shows the file name only when neither this view's bar nor the
        // target view's bar is visible. The search is limited to direct children, because the
        // views' file-name bars are status bars too and must not be found.
        if (!m_bFileNameVisible && targetBarHidden)
            if (CFrameWnd* frame = GetParentFrame())
                if (auto* bar =
                        frame->findChild<QStatusBar*>(QString(), Qt::FindDirectChildrenOnly))
                    bar->showMessage(FileNameText());
    } else if (!activate) {
        AddControlOptions(kOptionInactive);
        SetPanePoppedOut(false);
    }
}

// ---------------------------------------------------------------------------
// notifications

void CLKView::OnFocusTaken() {
    SetPanePoppedOut(true);
    if (m_ruler)
        m_ruler->update();
    // The frame refreshes its formatting boxes once the event is done.
    if (CFrameWnd* frame = GetParentFrame())
        if (auto* lkFrame = dynamic_cast<ILKFrame*>(frame))
            QMetaObject::invokeMethod(
                frame, [lkFrame] { lkFrame->OnCaretMoved(); }, Qt::QueuedConnection);
}

void CLKView::OnFocusLost() {
    SetPanePoppedOut(false);
    if (m_ruler)
        m_ruler->update();
}

// The listener and the remembered length are brought up to date before the frame hears of the
// change, so whatever the frame does next finds them matching the text.
void CLKView::OnTextChanged() {
    OnTxChanged();
    ScheduleStatusText();
    if (!HostBusy())
        if (ViewFrameServices* host = Host())
            host->OnViewTextChanged();
}

void CLKView::OnTxChanged() {
    if (CDocument* doc = GetDocument())
        doc->SetModifiedFlag(true);
    // Changes made by the program count as well as the user's. ChangeCounter decides which counts
    // are worth reporting.
    ++m_nChangeCounter;
    const int length = GetTextLength();
    if (!m_bSystemMode && m_listener)
        TellListenerEdits(length);
    // The length is also recorded in system mode, when the listener hears nothing. Otherwise the
    // next user edit would be compared with an outdated length and all its spans would be moved
    // wrongly.
    m_nLastLength = length;
}

// The unit list takes an edit as the replacement of the marked range. The
// control knows each change exactly, so the list is told the range each one
// replaced (empty for typing) just before the length: a selection the
// program made (a marked sentence) and the user typed or pasted over is
// then followed as well as one the user made, and a caret that merely came
// back to a selection's end does not make the next typing a replacement.
// A change that kept the length (a format, a character typed over one) moves
// no span.
void CLKView::TellListenerEdits(int length) {
    const std::vector<TextControl::TextEdit>& edits =
        m_control ? m_control->NoticedEdits() : std::vector<TextControl::TextEdit>{};
    long net = 0;
    for (const TextControl::TextEdit& e : edits)
        net += e.added - e.removed;
    // The noticed edits are used only if they explain the whole change: from 100 characters, edits
    // of +5 and -3 must lead to 102. With any other length, no edits or no earlier length, the
    // listener gets one overall length change without a range.
    if (edits.empty() || m_nLastLength < 0 || length - net != m_nLastLength) {
        m_listener->TextLengthChanged(length, m_nLastLength);
        return;
    }
    // The length is carried from edit to edit. From 100, replacing 4 characters at 10 with 1
    // reports the range 10 to 14 and then 97 after 100, so the next edit starts from 97.
    long before = m_nLastLength;
    for (const TextControl::TextEdit& e : edits) {
        if (e.added == e.removed)
            continue;
        const long after = before + e.added - e.removed;
        m_listener->SelectionChanged(e.position, e.position + e.removed, -1, -1);
        m_listener->TextLengthChanged(after, before);
        before = after;
    }
}

void CLKView::OnTNPosChanged() {
    if (!HostBusy())
        if (ViewFrameServices* host = Host())
            host->OnViewCaretMoved();
    int start = 0, end = 0;
    GetSelection(&start, &end);
    const int low = std::min(start, end), high = std::max(start, end);
    // An empty selection is reported as a caret together with the previous caret position, a real
    // one as a sorted range.
    if (!m_bSystemMode && m_listener) {
        if (low == high)
            m_listener->CaretChanged(low, m_nLastCaret);
        else
            m_listener->SelectionChanged(low, high, -1, -1);
    }
    // Recorded in system mode too, and for a range it is the lower end: after marking 20 to 30, a
    // click at 50 reports 50 with 20 as the previous caret.
    m_nLastCaret = low;
    if (m_ruler)
        m_ruler->update();
    ScheduleStatusText();
}

// Returns -1 when this listener is already set and 1 when it was changed. Null switches the
// reports off. The view never deletes the listener, so its owner must take it out before
// destroying it.
int CLKView::setDocumentChangeListener(CDocumentChangeListener* listener) {
    if (listener == m_listener)
        return -1;
    m_listener = listener;
    return 1;
}

// ---------------------------------------------------------------------------
// text and selection

bool CLKView::GetSelection(int* start, int* end) {
    const Selection sel = m_control ? m_control->GetSelection() : Selection{};
    if (start)
        *start = sel.first;
    if (end)
        *end = sel.second;
    return true;
}

// For callers that need ascending ends: GetSelection can return the start behind the end. Either
// pointer may be null.
bool CLKView::GetSelectionRange(int* low, int* high) {
    int s = 0, e = 0;
    GetSelection(&s, &e);
    if (low)
        *low = std::min(s, e);
    if (high)
        *high = std::max(s, e);
    return true;
}

void CLKView::SetSelection(int start, int end) {
    if (m_control)
        m_control->SetSelection({start, end});
}

int CLKView::GetTextLength() {
    return m_control ? m_control->TextLength() : 0;
}

// A range reaching past the end of the text is cut at the end.
bool CLKView::GetTextFromPos(QString& buffer, int start, int count) {
    buffer.clear();
    const int length = GetTextLength();
    // A start exactly at the end of the text is accepted and gives an empty buffer with true. A
    // start beyond it, a negative start or a count below 1 gives false, with the buffer already
    // cleared.
    if (!m_control || count <= 0 || start < 0 || start > length)
        return false;
    count = std::min(count, length - start);
    buffer = m_control->TextRange(start, count);
    return true;
}

// Values too large for the control's int positions are refused before the conversion could cut
// them. The text comes out as UTF-8, so it can hold more bytes than count, and on failure it keeps
// its old content.
bool CLKView::GetTextFromPos(long start, long count, std::string& text) {
    QString buffer;
    if (start > INT32_MAX || count > INT32_MAX ||
        !GetTextFromPos(buffer, int(start), int(std::min<long>(count, INT32_MAX))))
        return false;
    text = buffer.toStdString();
    return true;
}

// Returns where the position lies inside the buffer. In a text of 2000 characters, position 600
// copies 88 to 1112 and returns 512, while position 100 copies 0 to 612 and returns 100. A
// position outside the text is moved to the nearer end.
int CLKView::CopyTextFromPosToBuf(QString& buffer, int position) {
    buffer.clear();
    const int length = GetTextLength();
    if (length <= 0)
        return 0;
    position = std::clamp(position, 0, length);
    const int from = std::max(0, position - kAroundChars);
    const int to = std::min(length, position + kAroundChars);
    buffer = m_control->TextRange(from, to - from);
    return position - from;
}

QString CLKView::TextRange(int start, int count) {
    QString buffer;
    GetTextFromPos(buffer, start, count);
    return buffer;
}

QString CLKView::SelectedText(int maxChars) {
    int low = 0, high = 0;
    GetSelectionRange(&low, &high);
    if (!m_control || maxChars <= 0)
        return {};
    return m_control->TextRange(low, std::min(high - low, maxChars));
}

// ---------------------------------------------------------------------------
// fields

int CLKView::GetMarkedFieldFromSel(bool asIs) {
    if (!m_control)
        return 0;
    if (asIs)
        return m_control->FieldAtSelection();
    // The query is made with a caret in the middle of the selection: 10 to 16 asks at 13. The
    // field is read before the keeper goes out of scope and restores the selection.
    SelectionKeeper keep(this);
    const int middle = (keep.start() + keep.end()) / 2;
    SetSelection(middle, middle);
    return m_control->FieldAtSelection();
}

// Like the plain query, but a selection that begins exactly at the field's end belongs to what
// follows. If the field's range cannot be read, the field found first is the answer.
int CLKView::GetMarkedFieldFromSelEx() {
    if (!m_control)
        return 0;
    const int field = m_control->FieldAtSelection();
    if (!field)
        return 0;
    FieldRange range;
    int start = 0, end = 0;
    GetSelection(&start, &end);
    if (!m_control->GetFieldRange(field, &range) || std::min(start, end) != range.end)
        return field;
    // The selection stands right behind the field: the field that counts is
    // the one one character on.
    SelectionKeeper keep(this);
    const int low = std::min(start, end), high = std::max(start, end);
    // The start moves one character on, and the end only when it would otherwise lie before the
    // start: a caret at 20 becomes a caret at 21, and 20 to 25 becomes 21 to 25.
    SetSelection(std::min(low + 1, std::max(high, low + 1)), std::max(high, low + 1));
    return m_control->FieldAtSelection();
}

// Returns the field's number counted from 0, so number 1 gives 0. -2 means that no field is
// marked, -1 that the marked field has no number. The argument has no influence.
int CLKView::GetMarkedFieldStart(int /*asIs*/) {
    const int field = GetMarkedFieldFromSelEx();
    if (!field)
        return -2;
    quint32 number = 0;
    if (!m_control->FieldNumber(field, &number))
        return -1;
    return int(number) - 1;
}

// ---------------------------------------------------------------------------
// formatted transfers

int CLKView::CopySelectionToHC(TextControl* hidden, bool replaceAll) {
    TextControl* hc = Hidden(hidden);
    int start = 0, end = 0;
    GetSelection(&start, &end);
    // The results are 0 for a copy made, 1 for an empty selection, 2 when there is nothing to copy
    // or no target, and 3 when the target refused the block.
    if (start == end)
        return 1;
    const QByteArray block = m_control ? m_control->SelectionBlock() : QByteArray();
    if (block.isEmpty() || !hc)
        return 2;
    // With everything selected, the inserted block takes the place of the old content. Otherwise
    // it goes to the target's present selection, and the copied length is remembered.
    if (replaceAll)
        hc->SelectAll();
    else
        m_lastCopiedLength = std::abs(end - start);
    const Selection before = hc->GetSelection();
    const int low = std::min(before.first, before.second);
    const int replaced = std::abs(before.second - before.first);
    const int lengthBefore = hc->TextLength();
    if (!hc->InsertBlock(block))
        return 3;
    if (!replaceAll) {
        // The growth of the text plus what was overwritten gives the inserted length. If 10 of 50
        // characters are replaced at 20 and the text grows to 65, then 25 came in, and 20 to 45 is
        // selected.
        const int inserted = hc->TextLength() - lengthBefore + replaced;
        hc->SetSelection({low, low + inserted});
    }
    hc->ChangeCharAttributes(kUnknownWordOff);
    return 0;
}

// Needs a bare caret: with a selection it returns 1 and copies nothing. Otherwise the result is
// the caret's offset in the copied piece. With the caret at 300 in 1000 characters, 0 to 812 is
// copied and 300 returned, and the view's selection stays on that piece.
int CLKView::CopyTextFromCursorToHC(TextControl* hidden) {
    int start = 0, end = 0;
    GetSelection(&start, &end);
    if (start != end)
        return 1;
    const int length = GetTextLength();
    const int from = std::max(0, start - kAroundChars);
    const int to = std::min(length, start + kAroundChars);
    {
        SystemModeGuard guard(this);
        SetSelection(from, to);
    }
    CopySelectionToHC(hidden, true);
    return start - from;
}

int CLKView::AppendFromHC(TextControl* hidden, bool atEnd) {
    TextControl* hc = Hidden(hidden);
    if (!hc || !m_control)
        return 2;
    QByteArray block = hc->SelectionBlock();
    // The hidden control's selection goes first. Only when that gives no block is its whole text
    // saved as RTF and used instead. Returns 0 when inserted, 2 with nothing to insert or no
    // control, 3 when the insertion failed.
    if (block.isEmpty()) {
        TextTransfer all;
        all.kind = TextTransfer::Rtf;
        all.selectionOnly = false;
        if (hc->HasText() && hc->Save(all))
            block = all.data;
    }
    if (block.isEmpty())
        return 2;
    return m_control->InsertBlock(block, atEnd) ? 0 : 3;
}

// The caller says how much room it has: the text is cut to fit it.
int CLKView::GetPlainTextFromHC(QString& buffer, int size, TextControl* hidden) {
    buffer.clear();
    TextControl* hc = Hidden(hidden);
    if (!hc || size <= 0)
        return 1;
    QString text = hc->PlainText();
    // The second attempt selects everything in the hidden control, so its former selection is
    // lost, and it reads no more than 511 characters.
    if (text.isEmpty()) {
        hc->SelectAll();
        const Selection s = hc->GetSelection();
        text = hc->TextRange(std::min(s.first, s.second), 511);
    }
    // One place of the size is kept free, as for a terminating character: a size of 256 gives at
    // most 255 characters.
    buffer = text.left(size - 1);
    return 0;
}

void CLKView::ShowHiddenControl(bool show) {
    if (m_hiddenControl)
        m_hiddenControl->setVisible(show);
}

// ---------------------------------------------------------------------------
// scrolling and undo

void CLKView::KeepCaretVisible() {
    if (!m_control || !m_control->ScrolledFromStart())
        return;
    const int line = m_control->CaretLine();
    int top = m_control->LineTop(line);
    // A top of 0 is only believed for the first line. For a later line the line before it is used
    // instead.
    if (top == 0 && line > 0)
        top = m_control->LineTop(line - 1);
    const QRect visible = m_control->VisibleRect();
    const int visibleHeight = int(m_twipsPerPixel) * visible.height();
    const int below = top - m_control->VisibleTop();
    if (below > 0.85 * visibleHeight)
        m_control->ScrollTo(top - int(0.15 * visibleHeight));
}

int CLKView::DoUndo() {
    return m_control && m_control->Undo() ? 1 : 0;
}

bool CLKView::CanUndo(int* kind) {
    const int k = m_control ? int(m_control->GetUndoKind()) : 0;
    if (kind)
        *kind = k;
    return k != 0;
}

// ---------------------------------------------------------------------------
// the frame's views, path

ILKTextView* CLKView::GetFrameInputView() const {
    CLKDoc* doc = Doc();
    return doc ? doc->GetInputView() : nullptr;
}

ILKTextView* CLKView::GetFrameOutputView() const {
    CLKDoc* doc = Doc();
    return doc ? doc->GetOutputView() : nullptr;
}

void CLKView::SetFilePath(const QString& path) {
    // A target view notes which generation of the source text its file belongs to, or -1 without a
    // source view. ForgetFileOfOtherSource compares against this later.
    if (!IsInputView() && !path.isEmpty()) {
        auto* source = dynamic_cast<CLKView*>(GetFrameInputView());
        m_nSourceOfFile = source ? source->TextGeneration() : -1;
    }
    m_strPath = path;
    if (m_fileNamePane) {
        const QString name = path.isEmpty() ? ResString(IDS_UNTITLED) : path;
        // The text set next carries no page indicator. The remembered one must go first, or
        // UpdateStatusText could cut a matching end off the new name. It then appends a fresh
        // indicator.
        m_pageIndicator.clear();
        m_fileNamePane->setText(
            ResString(IsInputView() ? IDS_SOURCE_TEXT_PREFIX : IDS_TARGET_TEXT_PREFIX) + name);
        UpdateStatusText();
    }
}

// Drops the target's file name once the source text is of another generation, so that the path no
// longer stands for a translation of different text. An empty path or a source view is left alone.
void CLKView::ForgetFileOfOtherSource() {
    if (IsInputView() || m_strPath.isEmpty())
        return;
    auto* source = dynamic_cast<CLKView*>(GetFrameInputView());
    if (source && source->TextGeneration() != m_nSourceOfFile)
        SetFilePath(QString());
}

// The name after the last separator and before the last dot.
QString CLKView::GetShortFileName() const {
    QString name = m_strPath;
    const int slash =
        int(std::max(name.lastIndexOf(QLatin1Char('/')), name.lastIndexOf(QLatin1Char('\\'))));
    // Without a separator slash is -1, so the whole name is kept. Only the last dot counts below:
    // "brief.neu.rtf" becomes "brief.neu".
    name = name.mid(slash + 1);
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    return dot >= 0 ? name.left(dot) : name;
}

// ---------------------------------------------------------------------------
// file-name bar and page indicator

QString CLKView::FileNameText() const {
    return m_fileNamePane ? m_fileNamePane->text() : QString();
}

void CLKView::UpdateStatusText() {
    if (!m_fileNamePane || !m_control)
        return;
    // Only the page indicator this function added goes: a file name may hold " <".
    QString text = m_fileNamePane->text();
    if (!m_pageIndicator.isEmpty() && text.endsWith(m_pageIndicator))
        text.chop(m_pageIndicator.size());
    int page = 1, count = 1;
    if (!m_bNormalView) {
        page = m_control->CurrentPage();
        count = m_control->PageCount(0);
    } else {
        int printable = 0;
        if (const ViewSettingsRecord* rec = Settings()) {
            Paper paper = PaperOf(rec->pageType);
            if (!rec->portrait)
                std::swap(paper.width, paper.height);
            // Normal view has no page height of its own, so the control counts pages from the
            // height that the set-up paper leaves between its borders, or from 0 without settings.
            printable = paper.height - rec->topBorder - rec->bottomBorder;
        }
        count = m_control->PageCount(printable);
        // No pages or fewer lines than pages: the caret is on page 1.
        const int linesPerPage = count > 0 ? m_control->LineCount() / count : 0;
        page = linesPerPage > 0 ? m_control->CaretLine() / linesPerPage + 1 : 1;
        if (count > 0)
            page = std::min(page, count);
    }
    const bool haveWords = HasResString(IDS_PAGE_WORD) && HasResString(IDS_PAGE_OF_WORD);
    const QString pageWord = HasResString(IDS_PAGE_WORD) ? ResString(IDS_PAGE_WORD) : QString();
    const QString ofWord = haveWords ? ResString(IDS_PAGE_OF_WORD) : QStringLiteral("/");
    m_pageIndicator =
        QStringLiteral(" <%1 %2 %3 %4>").arg(pageWord).arg(page).arg(ofWord).arg(count);
    text += m_pageIndicator;
    // The label is set only when its text differs, which saves a needless update at each caret
    // move.
    if (m_fileNamePane->text() != text)
        m_fileNamePane->setText(text);
}

void CLKView::ScheduleStatusText() {
    if (!m_fileNamePane)
        return;
    // The timer is made on first use and belongs to the view, so it cannot fire after the view is
    // gone. Many edits and caret moves within one delay lead to a single page count.
    if (!m_statusTextTimer) {
        m_statusTextTimer = new QTimer(this);
        m_statusTextTimer->setSingleShot(true);
        m_statusTextTimer->setInterval(kStatusTextDelayMs);
        connect(m_statusTextTimer, &QTimer::timeout, this, [this] { UpdateStatusText(); });
    }
    // Not restarted: a stream of edits still sees the count within the delay.
    if (!m_statusTextTimer->isActive())
        m_statusTextTimer->start();
}

void CLKView::OnViewFileName() {
    if (!m_fileNameBar)
        return;
    m_bFileNameVisible = m_bFileNameVisible ? 0 : 1;
    m_fileNameBar->setVisible(m_bFileNameVisible != 0);
    Layout();
}

void CLKView::OnViewRuler() {
    if (!m_ruler)
        return;
    m_bRulerVisible = m_bRulerVisible ? 0 : 1;
    m_ruler->setVisible(m_bRulerVisible != 0);
    Layout();
}

// The mode is set first because both the extent and the zoom depend on it. The extent leaves the
// repainting to the zoom, so the view is normally redrawn once.
void CLKView::OnViewNormal() {
    m_bNormalView = 1;
    SetTXExtent(false);
    SetTXZoom(true);
    UpdateStatusText();
}

void CLKView::OnViewPage() {
    m_bNormalView = 0;
    SetTXExtent(false);
    SetTXZoom(true);
    UpdateStatusText();
}

// ---------------------------------------------------------------------------
// commands

void CLKView::RegisterCommands() {
    OnCommand(ID_VIEW_FILENAME, [this] { OnViewFileName(); });
    OnCommand(ID_VIEW_RULER, [this] { OnViewRuler(); });
    OnCommand(ID_VIEW_NORMAL, [this] { OnViewNormal(); });
    OnCommand(ID_VIEW_PAGE, [this] { OnViewPage(); });
    OnCommand(ID_EDIT_FIND, [this] { OnEditFindReplace(false); });
    OnCommand(ID_EDIT_REPLACE, [this] { OnEditFindReplace(true); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    // Both ids run the same command but differ in when they are enabled: this one also needs text
    // in the control.
    OnCommand(ID_FILE_NEW_2, [this] { OnFileNew(); });
    OnCommand(ID_FILE_OPEN, [this] { OnFileOpen(); });
    OnCommand(ID_FILE_SAVE, [this] { OnFileSave(); });
    OnCommand(ID_FILE_SAVE_AS, [this] { OnFileSaveAs(); });
    OnCommand(ID_FORMAT_PARAGRAPH, [this] {
        if (m_control)
            m_control->ShowParagraphDialog();
    });
    OnCommand(ID_FORMAT_TABS, [this] {
        if (onTabs)
            onTabs(this);
    });
    OnCommand(ID_FILE_PRINT, [this] { OnFilePrint(); });

    OnUpdateCommandUI(ID_VIEW_NORMAL, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_bNormalView ? 1 : 0);
    });
    OnUpdateCommandUI(ID_VIEW_PAGE, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_bNormalView ? 0 : 1);
    });
    OnUpdateCommandUI(ID_VIEW_RULER, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_bRulerVisible ? 1 : 0);
    });
    OnUpdateCommandUI(ID_VIEW_FILENAME, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_bFileNameVisible ? 1 : 0);
    });
    auto unlessBusy = [this](CCmdUI& ui) {
        ViewFrameServices* host = Host();
        // Without a frame that offers the services there is no engine to wait for, and the command
        // stays enabled.
        ui.Enable(!(host && host->IsEngineBusy()));
    };
    for (int id : {ID_FORMAT_PARAGRAPH, ID_FORMAT_TABS, ID_EDIT_FIND, ID_EDIT_REPLACE, ID_FILE_NEW,
                   ID_FILE_OPEN})
        OnUpdateCommandUI(id, unlessBusy);
    auto unlessBusyWithText = [this](CCmdUI& ui) {
        ViewFrameServices* host = Host();
        ui.Enable(!(host && host->IsEngineBusy()) && m_control && m_control->HasText());
    };
    for (int id : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_PRINT, ID_FILE_NEW_2})
        OnUpdateCommandUI(id, unlessBusyWithText);
    OnUpdateCommandUI(ID_FILE_PRINT_PREVIEW, [](CCmdUI& ui) { ui.Enable(false); });
}

// ---------------------------------------------------------------------------
// view state

void CLKView::SaveViewState(int typeOnly) {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (!gui)
        return;
    lksettings::CTextView* state = IsInputView() ? gui->GetInput() : gui->GetOutput();
    // Only formats 1 to 9 are stored, so a view without a known format does not overwrite the
    // saved file type.
    const bool formatKnown = m_nFormat >= 1 && m_nFormat <= 9;
    if (!typeOnly) {
        state->RulerVisible(m_bRulerVisible);
        state->AnsichtNormal(m_bNormalView);
        state->FileNameVisible(m_bFileNameVisible);
        int start = 0, end = 0;
        GetSelection(&start, &end);
        state->Selection(start, end);
        // The file and its type are kept for reopening only within a project. The display settings
        // and the selection are saved in any case, unless only the type was asked for.
        if (formatKnown && CurrentProjekt().IsProject()) {
            state->SetFileType(m_nFormat);
            state->File(m_strPath);
        }
    }
    if (!m_strPath.isEmpty() && formatKnown)
        gui->FileType(m_nFormat);
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        opt->WriteReg();
    gui->WriteReg();
}

int CLKView::RestoreViewState(int reopen) {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (!gui)
        return 0;
    lksettings::CTextView* state = IsInputView() ? gui->GetInput() : gui->GetOutput();
    if (state->AnsichtNormal())
        OnViewNormal();
    else
        OnViewPage();
    // The visibility is set directly, because the menu handlers toggle it and would give the wrong
    // result when it already matches. A single layout afterwards covers both the bar and the
    // ruler.
    m_bFileNameVisible = state->FileNameVisible() ? 1 : 0;
    if (m_fileNameBar)
        m_fileNameBar->setVisible(m_bFileNameVisible != 0);
    m_bRulerVisible = state->RulerVisible() ? 1 : 0;
    if (m_ruler)
        m_ruler->setVisible(m_bRulerVisible != 0);
    Layout();
    if (reopen && CurrentProjekt().IsProject()) {
        const QPair<int, int> sel = state->Selection();
        int format = state->GetFileType();
        // A stored format outside 0 to 9 is read as RTF, so a damaged setting does not reach
        // LoadFile.
        if (format < 0 || format > 9)
            format = kFormatRtf;
        m_nFormat = format;
        const QString path = state->File();
        if (!path.isEmpty()) {
            // If the file cannot be loaded, the path is cleared and the result is 0, but the
            // restored view mode and bars remain.
            if (!LoadFile(path, format)) {
                SetFilePath(QString());
                return 0;
            }
            ActivateControl();
            // The selection can only be set once the text is loaded, since its positions refer to
            // that text. The guard covers this move made by the program.
            SystemModeGuard guard(this);
            SetSelection(sel.first, sel.second);
        }
        return 1;
    }
    // With the counter at zero, ChangeCounter reports no changes when OnFileNew begins.
    m_nChangeCounter = 0;
    OnFileNew();
    return 1;
}

void CLKView::OnInitialUpdate() {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    const int reopen = gui ? gui->AutoRestart() : 0;
    // The project keys are set before the view state is restored, because RestoreViewState asks
    // the current project whether a file is to be reopened.
    if (lksettings::GetPOptionen()) {
        CProjekt& scenario = CurrentProjekt();
        scenario.m_strCurrentKey = ResString(IDS_SCENARIO_CURRENT);
        scenario.m_strChosenKey = ResString(IDS_SCENARIO_CURRENT);
    }
    RestoreViewState(reopen);
}

// ---------------------------------------------------------------------------
// files: lk_view_files.cpp

int CLKView::ChangeCounter() const {
    // A single change does not count yet: counter values 0 and 1 give 0, and from 2 on the counter
    // itself is returned. An empty text gives 0 whatever was changed before.
    return m_nChangeCounter >= 2 && m_control && m_control->HasText() ? m_nChangeCounter : 0;
}

void CLKView::SetControlOptions(int value) {
    if (m_control)
        m_control->SetViewOptions(quint32(value));
}

void CLKView::ActivateControl() {
    if (!m_control)
        return;
    m_control->viewport()->update();
    m_control->activateWindow();
    m_control->setFocus();
}

void CLKView::SetSpeechOut(int on) {
    if (m_txWindow)
        m_txWindow->m_bMenu = on;
}

// ---------------------------------------------------------------------------
// printing: lk_view_files.cpp

// ---------------------------------------------------------------------------
// IBoundaryView

void CLKView::SetScreenUpdates(bool on) {
    if (m_control)
        m_control->SetScreenUpdates(on);
}

int CLKView::ParagraphFlagsAt(int position) {
    return m_control ? m_control->ParagraphFlags(position) : 0;
}

int CLKView::NextTable(int id) {
    return m_control ? m_control->NextTable(id) : 0;
}

bool CLKView::TableSize(int id, int* rows, int* columns) {
    return m_control && m_control->TableSize(id, rows, columns);
}

bool CLKView::CellRange(int id, int row, int column, int* first, int* last) {
    // The namespace is needed here because the method's own name hides the type of the same name
    // inside the class. On failure first and last keep their values, and on success both must
    // point to a variable.
    lark::CellRange range;
    if (!m_control || !m_control->GetCellRange(id, row, column, &range))
        return false;
    *first = range.first;
    *last = range.last;
    return true;
}

// The answer comes from the control's image search. Without a control it is -1, not the 0 that
// NextTable gives.
int CLKView::NextTextField(int from) {
    return m_control ? m_control->NextImage(from) : -1;
}

// ---------------------------------------------------------------------------

CView* CreateTextView(ViewKind kind, CLKDoc* document, QWidget* parent) {
    if (kind == ViewKind::Source)
        return new CInputView(document, parent);
    return new COutputView(document, parent);
}

} // namespace lark
