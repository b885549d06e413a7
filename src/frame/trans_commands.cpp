// The four translate commands (sentence, selection, rest of the text, whole
// text) and the frame's timers. Each command prepares the views and the run
// and takes the first step; the loop carries itself on from there.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/view_boundary_cache.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lexwright/filter.h"
#include "outside/relay32/relay32.h"
#include "platform/command_registry.h"
#include "platform/message_box.h"
#include "platform/mode_words.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "platform/timers.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QScrollBar>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace lark {

namespace {

constexpr int kStrBoxCaption = 61227;
constexpr int kStrReplaceTargetText = 61490;
constexpr int kStrInputDuringRun = 61742;

// Free physical memory in bytes (the fast road's measure of a long text).
quint64 AvailableMemoryFromSystem() {
    QFile meminfo(QStringLiteral("/proc/meminfo"));
    if (!meminfo.open(QIODevice::ReadOnly))
        return 0;
    while (!meminfo.atEnd()) {
        const QByteArray line = meminfo.readLine();
        if (line.startsWith("MemAvailable:"))
            return line.mid(13).trimmed().split(' ').value(0).toULongLong() * 1024;
    }
    return 0;
}

std::function<quint64()>& MemoryProbe() {
    static std::function<quint64()> probe = AvailableMemoryFromSystem;
    return probe;
}

// Marks on: the run's start in the source view, then the target view.
void MarksOn(CLKView* source, CLKView* target) {
    for (CLKView* view : {source, target})
        if (view && view->Control())
            view->Control()->SetModeWord(kModeRunStart);
}

// The sentences a run will translate: from the source mark to the run's
// limit (0: the end of the text), cut as the loop cuts them.
int RunSentenceCount(CLKView* source, int limit, int eoleos) {
    TextControl* sc = source ? source->Control() : nullptr;
    if (!sc || g_hTranslator == -1)
        return 0;
    int a = 0, b = 0;
    source->GetSelection(&a, &b);
    const QString text = sc->PlainText();
    const int from = std::min(a, b);
    const int to = limit > 0 ? std::min(limit, int(text.size())) : int(text.size());
    if (to <= from)
        return 0;
    return std::max(
        0, relay32::CountSegments(int(g_hTranslator), text.mid(from, to - from), eoleos, 0));
}

// While a run goes over several sentences, the two views are drawn a few
// times a second instead of after every change: drawing the visible text,
// its ruler and its bars after each sentence took longer than translating
// it. The views are drawn in full once more when the run has ended.
constexpr int kRunPaintIntervalMs = 200;

void PaintViewsSparingly(CMainFrame* frame, CLKView* source, CLKView* target) {
    const QString name = QStringLiteral("RunPainting");
    if (frame->findChild<QTimer*>(name, Qt::FindDirectChildrenOnly))
        return; // a run's painting is already spaced out
    QList<QPointer<CLKView>> views;
    for (CLKView* view : {source, target})
        if (view && view->updatesEnabled()) {
            view->setUpdatesEnabled(false);
            views << view;
        }
    auto* timer = new QTimer(frame);
    timer->setObjectName(name);
    timer->setInterval(kRunPaintIntervalMs);
    QObject::connect(timer, &QTimer::timeout, frame, [frame, timer, views] {
        const bool running = frame->isbusy != 0 || frame->TransLoop != 0;
        for (const QPointer<CLKView>& view : views) {
            if (!view)
                continue;
            view->setUpdatesEnabled(true);
            if (running) {
                view->repaint();
                view->setUpdatesEnabled(false);
            }
        }
        if (!running)
            timer->deleteLater();
    });
    timer->start();
}
// While a run goes on, the loop keeps its current sentence selected in the
// source view and writes into the target view: typing, clicking or dropping
// into either view would change or move what the loop works on. Such input is
// refused until the run ends (the edit commands are disabled then as well).
class RunInputGuard : public QObject {
public:
    explicit RunInputGuard(CMainFrame* frame) : QObject(frame), m_frame(frame) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* receiver, QEvent* event) override {
        if (!receiver->isWidgetType())
            return false;
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::InputMethod:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::ContextMenu:
            break;
        default:
            return false;
        }
        // The frame's own flags only: this filter also sees the events of a
        // frame that is being destroyed.
        if (!m_frame || (m_frame->TransLoop <= 0 && m_frame->TransLoopPre <= 0))
            return false;
        auto* widget = static_cast<QWidget*>(receiver);
        if (qobject_cast<QScrollBar*>(widget))
            return false; // watching the run scroll by is fine
        for (ILKTextView* view : {m_frame->GetInputView(), m_frame->GetOutputView()}) {
            TextControl* control = ControlOf(view);
            if (control && (widget == control || control->isAncestorOf(widget))) {
                const QEvent::Type type = event->type();
                if (type == QEvent::KeyPress || type == QEvent::InputMethod ||
                    type == QEvent::MouseButtonPress)
                    TellInputRefused();
                return true;
            }
        }
        return false;
    }

private:
    // What is typed or clicked is refused with a word in the status bar and
    // a beep, at most once a second however fast the keys come. The word
    // stands beside the status text, which the run rewrites for each
    // sentence, and goes a few seconds after the last refused input.
    void TellInputRefused() {
        if (m_lastTold.isValid() && m_lastTold.elapsed() < 1000)
            return;
        m_lastTold.start();
        QApplication::beep();
        QStatusBar* bar = m_frame->m_wndStatusBar;
        if (!bar)
            return;
        if (!m_notice) {
            m_notice = new QLabel(bar);
            m_notice->setObjectName(QStringLiteral("RunInputNotice"));
            bar->addPermanentWidget(m_notice);
            m_hide = new QTimer(m_notice);
            m_hide->setSingleShot(true);
            connect(m_hide, &QTimer::timeout, m_notice, &QWidget::hide);
        }
        m_notice->setText(ResString(kStrInputDuringRun));
        m_notice->show();
        m_hide->start(4000);
    }

    QPointer<CMainFrame> m_frame;
    QElapsedTimer m_lastTold;
    QPointer<QLabel> m_notice;
    QTimer* m_hide = nullptr;
};

} // namespace

quint64 CMainFrame::SystemAvailableMemory() {
    return AvailableMemoryFromSystem();
}

void CMainFrame::SetAvailableMemoryProbe(std::function<quint64()> probe) {
    MemoryProbe() = probe ? std::move(probe) : std::function<quint64()>(AvailableMemoryFromSystem);
}

void CMainFrame::RegisterLoopCommands() {
    new RunInputGuard(this);
    const auto notBusy = [this](CCmdUI& ui) { ui.Enable(isbusy == 0); };
    OnCommand(ID_TRANS_SENTENCE, [this] { OnTransSentenceCmd(); });
    OnCommand(ID_TRANS_MARKED, [this] { OnTransMarked(); });
    OnCommand(ID_TRANS_REST, [this] { OnTransRest(); });
    OnCommand(ID_TRANS_ALL, [this] { OnTransAll(); });
    for (int id : {ID_TRANS_SENTENCE, ID_TRANS_MARKED, ID_TRANS_REST, ID_TRANS_ALL})
        OnUpdateCommandUI(id, notBusy);
}

// The common start of a run over several sentences: marks on, the cancel
// dialog, the statistics, the idiom threshold, the first step.
void CMainFrame::BeginLoopRun(CLKView* source, CLKView* target) {
    if (m_nRunMode != ONESENTENCE)
        MarksOn(source, target);
    OpenCancelDialog();
    lexpanes32::SetSentTotal(m_pCancelDlg, RunSentenceCount(source, m_nRunLimit, m_nOptionValue));
    StartStatistics();
    ApplyIdiomThreshold();
    PaintViewsSparingly(this, source, target);
    StartTransSelection(0, 0);
}

// The run's cancel dialog; the dispatcher stops the run through it.
void CMainFrame::OpenCancelDialog() {
    m_pCancelDlg = lexpanes32::CreateCancelDlg(m_nGuiLang, 0, this, int(g_hTranslator));
    if (m_pCancelDlg)
        relay32::SetAbortWindow32(int(g_hTranslator), m_pCancelDlg, 23);
}

// The translator's idiom threshold goes to the idiom look-up.
void CMainFrame::ApplyIdiomThreshold() {
    if (m_nEdition != kEditionFull || g_hTranslator == -1 || !m_services.idioms)
        return;
    relay32::OPTION options;
    if (relay32::GetOptions(int(g_hTranslator), options) != relay32::Ok)
        return;
    if (options.idiomThreshold >= 0 && options.idiomThreshold <= 100)
        m_services.idioms->SetThreshold(options.idiomThreshold);
}

void CMainFrame::OnTransSentenceCmd() {
    StartStatistics();
    ApplyIdiomThreshold();
    TransSentence(ONESENTENCE);
}

void CMainFrame::TransSentence(int mode) {
    m_nResultLevel = 0;
    CLKView* source = LKView(GetInputView());
    if (!source)
        return;
    // A run already going is not disturbed.
    if (isbusy)
        return;
    SystemModeGuard sourceQuiet(source);
    if (m_nSentInfo > 0)
        bIstInDieBinsenGegangen = 1;
    SetActiveView(source);
    TransLoopPre = 0;
    MarkSentence(source);
    int a = 0, b = 0;
    source->GetSelection(&a, &b);
    if (a == b)
        return;
    TransLoop = 0;
    if (!HandleTransLoading())
        return;
    m_nRunMode = mode;
    CLKView* target = LKView(GetOutputView());
    if (!target)
        return;
    MarksOn(source, target);
    OpenCancelDialog();
    StartTransSelection(0, 0);
}

// The source view of a run that may start: none without one or while a
// run is going (it keeps its limit and its target). Numbering starts anew.
CLKView* CMainFrame::SourceForNewRun() {
    CLKView* source = LKView(GetInputView());
    if (!source || isbusy)
        return nullptr;
    m_nResultLevel = 0;
    return source;
}

void CMainFrame::WidenToRecordedSentences(CLKView* source, int* lo, int* hi) {
    TextControl* control = source ? source->Control() : nullptr;
    if (!control || m_nSentInfo <= 0 || *lo >= *hi)
        return;
    // The recorded sentence at a position: its source field, when the field
    // still has its record.
    const auto recorded = [&](int position, Selection* span) {
        const int field = control->FieldAtPosition(position);
        quint32 number = 0;
        FieldRange range;
        if (field <= 0 || !control->FieldNumber(field, &number) ||
            !control->GetFieldRange(field, &range))
            return false;
        const int index = int(number) - 1;
        if (index < 0 || index >= m_nSentInfo || !m_ppSentInfo[size_t(index)])
            return false;
        *span = FieldSelection(range);
        return true;
    };
    // The selection's last character that is not a paragraph's end.
    const QString text = control->TextRange(*lo, *hi - *lo);
    int last = int(text.size()) - 1;
    while (last > 0 && text[last] == u'\n')
        --last;
    Selection span;
    if (recorded(*lo, &span))
        *lo = std::min(*lo, span.first);
    if (recorded(*lo + last, &span))
        *hi = std::max(*hi, span.second);
}

void CMainFrame::OnTransMarked() {
    CLKView* source = SourceForNewRun();
    if (!source)
        return;
    SetActiveView(source);
    int a = 0, b = 0;
    source->GetSelection(&a, &b);
    if (a == b) {
        OnTransSentenceCmd();
        return;
    }
    int lo = std::min(a, b), hi = std::max(a, b);
    WidenToRecordedSentences(source, &lo, &hi);
    m_nRunLimit = hi;
    const int caret = lo;
    source->SetSelection(caret, caret);
    const int off = source->CopyTextFromPosToBuf(TextBuffer1, caret);
    if (m_boundaryCache)
        m_boundaryCache->Build(source, off, caret - off);
    OnEditExpandMark();
    TransLoop = 1;
    if (!HandleTransLoading()) {
        TransLoop = 0;
        m_nRunLimit = 0;
        return;
    }
    BeginLoopRun(source, LKView(GetOutputView()));
}

void CMainFrame::OnTransRest() {
    CLKView* source = SourceForNewRun();
    if (!source)
        return;
    SystemModeGuard sourceQuiet(source);
    SetActiveView(source);
    TransLoopPre = 1;
    MarkSentence(source);
    CLKView* target = LKView(GetOutputView());
    if (!target) {
        bIstInDieBinsenGegangen = 1;
        return;
    }
    {
        SystemModeGuard targetQuiet(target);
        TextControl* sc = source->Control();
        TextControl* tc = target->Control();
        const int field = source->GetMarkedFieldFromSel(false);
        quint32 number = 0;
        if (field > 0 && sc && tc) {
            if (sc->FieldNumber(field, &number)) {
                sc->DeleteField(field);
                const int index = int(number) - 1;
                if (index >= 0 && index < m_nSentInfo && m_ppSentInfo[size_t(index)]) {
                    SentInfo* record = m_ppSentInfo[size_t(index)];
                    FieldRange range;
                    bool found = false;
                    int start = 0;
                    if (record->targetField > 0 && tc->GetFieldRange(record->targetField, &range)) {
                        tc->DeleteField(record->targetField);
                        start = FieldSelection(range).first;
                        found = true;
                    } else if (record->targetField < 0 && record->targetStart >= 0) {
                        start = record->targetStart;
                        found = true;
                    }
                    if (found) {
                        // This sentence's translation and all behind it go.
                        target->SetSelection(start, -1);
                        tc->ReplaceSelection(QString());
                        ReleaseTargetFields();
                        // The units of the removed translations go with them.
                        int lo = 0, hi = 0;
                        source->GetSelectionRange(&lo, &hi);
                        const int first = m_internalTM.findTranslationUnitAtSourcePosition(lo);
                        if (first >= 0)
                            m_internalTM.removeFrom(first);
                        // The mark was the sentence's field, which holds no
                        // paragraph end. Marked again as a whole run marks
                        // it, the sentence takes the white space behind it,
                        // and the next one starts at its own first word.
                        const int middle = lo + (hi - lo) / 2;
                        source->SetSelection(middle, middle);
                        MarkSentence(source);
                    }
                }
            }
        } else {
            target->SetSelection(-1, -1);
        }
    }
    if (isbusy == 0) {
        TransLoop = 1;
        m_nRunLimit = 0;
    }
    if (!HandleTransLoading())
        return;
    BeginLoopRun(source, target);
}

// The whole text through the dispatcher's file translation, under the
// long-text dialog: true when the target took the result (or the user
// stopped the file translation), false when the sentence loop is to run.
bool CMainFrame::TransAllFast(CLKView* source, CLKView* target) {
    // No dialog that can translate a file: nothing is written, nothing asked.
    if (!m_services.longText || !m_services.longText->Offered())
        return false;
    const QString path = source->FilePath();
    if (path.size() <= 3 || !path.endsWith(QStringLiteral("TXT"), Qt::CaseInsensitive))
        return false;
    TextControl* sc = source->Control();
    TextControl* tc = target->Control();
    if (!sc || !tc)
        return false;
    const QString text = sc->PlainText();
    const qint64 count = text.count(u'\n') + text.count(u'.');
    const quint64 limit = MemoryProbe()() / 100000 + 500;
    if (quint64(count) <= limit)
        return false;

    // The road's files live in a folder of their own that only the user may
    // read, and go with it, whatever the road's end: a stopped translation
    // leaves nothing behind.
    QTemporaryDir folder;
    if (!folder.isValid())
        return false;
    const QString inPath = folder.filePath(QStringLiteral("FasttransIn.txt"));
    const QString outPath = folder.filePath(QStringLiteral("FasttransOut.txt"));
    HandleTransLoading();
    // The dispatcher reads the view's text as it stands (edits not yet saved
    // included), as UTF-8. A line break that ends a sentence is marked "<br>".
    QString marked = text;
    if (m_nOptionValue)
        marked.replace(QStringLiteral("\n"), QStringLiteral("<br>\n"));
    const QByteArray input = marked.toUtf8();
    {
        QFile in(inPath);
        if (!in.open(QIODevice::WriteOnly | QIODevice::Truncate) || in.write(input) != input.size())
            return false;
    }
    const auto outcome = m_services.longText->Run(inPath, outPath, input.size());
    if (outcome != ILongTextTranslation::Finished)
        return outcome == ILongTextTranslation::Cancelled;
    QFile out(outPath);
    if (!out.open(QIODevice::ReadOnly))
        return false;
    QString result = QString::fromUtf8(out.readAll());
    out.close();
    if (m_nOptionValue)
        result.remove(QStringLiteral("<br>"));
    tc->SetText(result);
    target->update();
    target->SetChangeCounter(target->RawChangeCounter() + 3);
    return true;
}

// A target that holds text (an earlier translation, edited perhaps) is not
// thrown away without the user's word.
bool CMainFrame::MayReplaceTargetText(CLKView* target) {
    TextControl* control = target ? target->Control() : nullptr;
    if (!control || !control->HasText())
        return true;
    QString caption = ResString(kStrBoxCaption);
    if (caption.isEmpty())
        caption = QStringLiteral("Larkspire");
    return MessageBox(ResString(kStrReplaceTargetText), caption,
                      MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, this) == IDYES;
}

void CMainFrame::OnTransAll() {
    // Check first: a running translation is left alone and nothing changes.
    if (isbusy)
        return;
    if (!MayReplaceTargetText(LKView(GetOutputView())))
        return;
    ClearTranslations();
    CLKView* target = LKView(GetOutputView());
    if (!target)
        return;
    SystemModeGuard targetQuiet(target);
    if (TextControl* tc = target->Control())
        tc->Empty();
    target->ForgetFileOfOtherSource();
    m_internalTM.removeAll();
    ApplyIdiomThreshold();
    m_nResultLevel = 0;
    CLKView* source = LKView(GetInputView());
    if (!source)
        return;
    SystemModeGuard sourceQuiet(source);
    if (m_nEdition != kEditionBasic && TransAllFast(source, target))
        return;
    SetActiveView(source);
    source->SetSelection(0, 0);
    TransLoopPre = 1;
    MarkSentence(source);
    TransLoop = 1;
    m_nRunLimit = 0;
    if (!HandleTransLoading()) {
        TransLoop = 0;
        TransLoopPre = 0;
        return;
    }
    if (m_nRunMode != ONESENTENCE) {
        isbusy = 1;
        MarksOn(source, target);
    }
    OpenCancelDialog();
    lexpanes32::SetSentTotal(m_pCancelDlg, RunSentenceCount(source, 0, m_nOptionValue));
    StartStatistics();
    PaintViewsSparingly(this, source, target);
    StartTransSelection(0, 0);
}

void CMainFrame::OnTimer(int id) {
    switch (id) {
    case kMemoryWindowTimer:
        m_timers->KillTimer(TimerId(id));
        if (!HasArchive())
            break;
        OnInitMemoryWindow();
        raise();
        activateWindow();
        break;
    case kDictionaryShowTimer:
        m_timers->KillTimer(TimerId(id));
        try {
            lexwright::SetVisibleState(1);
        } catch (...) {
        }
        break;
    case kTransRestTimer:
        m_timers->KillTimer(TimerId(id));
        OnTransRest();
        break;
    default:
        break;
    }
}

} // namespace lark
