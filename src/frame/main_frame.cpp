// The frame as an object: construction and destruction, the splitter with
// the two views, sizing and activation, the view getters.
#include "frame/main_frame.h"
#include "frame/unit_alternatives.h"

#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "app/text_view_iface.h"
#include "controls/color_box.h"
#include "controls/lk_splitter_wnd.h"
#include "frame/placeholder_view.h"
#include "model/internal_translation_unit.h"
#include "model/view_boundary_cache.h"
#include "outside/lksettings/lksettings.h"
#include "outside/memorylink/attribute.h"
#include "platform/trace.h"

#include <QApplication>
#include <QComboBox>
#include <QResizeEvent>
#include <QStatusBar>
#include <QToolBar>

namespace lark {

QString TextBuffer1;
QString TextBuffer2;
QString TextBuffer3;
QString TextBuffer4;
int g_bFrameCreateFailed = 0;
int g_bLayoutSaved = 0;
long g_hTranslator = -1;
long g_hDictionary = 0;
int g_nTransDir = 0;

QFont& FrameFont() {
    static QFont font = [] {
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(10);
        return f;
    }();
    return font;
}

namespace {
CMainFrame::ViewFactory& viewFactory() {
    static CMainFrame::ViewFactory factory;
    return factory;
}
CMainFrame::ServicesSetup& servicesSetup() {
    static CMainFrame::ServicesSetup setup;
    return setup;
}
} // namespace

void CMainFrame::SetServicesSetup(ServicesSetup setup) {
    servicesSetup() = std::move(setup);
}

void CMainFrame::SetViewFactory(ViewFactory factory) {
    viewFactory() = std::move(factory);
}

CMainFrame::CMainFrame(CLKDoc* document, QWidget* parent, int edition)
    : CFrameWnd(parent), m_nEdition(edition), m_document(document),
      m_services(FrameServices::WithNullServices()) {
    setObjectName(QStringLiteral("CMainFrame"));
    if (servicesSetup())
        servicesSetup()(m_services);
    setAttribute(Qt::WA_DeleteOnClose);
    // Whatever the loop hangs on a unit goes with the unit, however it goes.
    m_internalTM.setUnitRelease(&ReleaseUnitAttributes);
    // The members that are windows.
    m_wndSplitter = new CLKSplitterWnd(this);
    m_wndToolBar = new QToolBar(this);
    m_wndFormatBar = new QToolBar(this);
    m_wndCharMapBar = new QToolBar(this);
    m_wndStandardBar = new QToolBar(this);
    for (QToolBar* bar : {m_wndToolBar, m_wndFormatBar, m_wndCharMapBar, m_wndStandardBar})
        bar->hide();
    m_wndColorBox = new CColorBox(m_wndFormatBar);
    m_wndFontNameBox = new QComboBox(m_wndFormatBar);
    m_wndFontNameBox->setObjectName(QStringLiteral("101"));
    m_wndFontSizeBox = new QComboBox(m_wndFormatBar);
    m_wndFontSizeBox->setObjectName(QStringLiteral("102"));
    m_wndZoomBox = new QComboBox(m_wndFormatBar);
    m_wndZoomBox->setObjectName(QStringLiteral("106"));
    m_wndStatusBar = new QStatusBar(this);
    m_commands = new CommandRegistry(this);
    m_commands->SetFrame(this, CLKApp::Instance());
    // The sentence bounds' cache of table cells, list line ends and fields.
    m_boundaryCache = new ViewBoundaryCache;

    // The scratch buffers start empty with their room reserved.
    for (QString* buffer : {&TextBuffer1, &TextBuffer2, &TextBuffer3, &TextBuffer4}) {
        buffer->clear();
        buffer->reserve(kTextBufferChars);
    }
    // The frame font.
    FrameFont();
    // The GUI language the options library holds.
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        m_nGuiLang = opt->GuiLang();
    // The sentence-information records.
    m_ppSentInfo.assign(kSentInfoBlock, nullptr);
    m_nSentInfo = 0;
    m_nSentInfoAlloc = kSentInfoBlock;
    // Language identification starts from its defaults.
    m_services.languageId->ResetOptions();
    // Speech, when a voice exists.
    m_speech.SetAvailable(m_services.speech && m_services.speech->CanSpeak());
    RegisterSpeechCommands();
    if (m_speech.SpeaksResults())
        InitSpeechLanguages();
    // Whether subject areas follow the text (the full edition's choice).
    if (m_nEdition == kEditionFull) {
        lksettings::CUebersetzer* translator = lksettings::GetPUebersetzer();
        m_bAutoSubjectAreas = translator ? (translator->GetAutoSetSubjAreas() ? 1 : 0) : 1;
    } else {
        m_bAutoSubjectAreas = 0;
    }
}

CMainFrame::~CMainFrame() {
    // The panes; their windows go with the frame window.
    delete m_pUnknownWordsDlg;
    m_pUnknownWordsDlg = nullptr;
    delete m_pSentInfoDlg;
    m_pSentInfoDlg = nullptr;
    delete m_pStatDlg;
    m_pStatDlg = nullptr;
    delete m_pAssistant;
    m_pAssistant = nullptr;
    // The sentence archive's window library.
    if (HasArchive())
        m_services.archive->End();
    // The translator and what hangs on it.
    ReleaseTranslator();
    // The records are freed whether a translator existed or not: a record
    // never outlives the frame that owns it.
    DeleteAllSentInfo();
    m_ppSentInfo.clear();
    delete m_boundaryCache;
    m_boundaryCache = nullptr;
    // The presets go here; the units' attributes go with the units.
    ClearWordAlternatives();
    // A pending interface language takes effect at the next start.
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        if (m_nNextGuiLang != -1) {
            opt->GuiLang(m_nNextGuiLang);
            opt->WriteReg();
        }
}

void CMainFrame::InitSpeechLanguages() {
    m_services.speech->InitLanguages(g_nTransDir);
}

SentInfo* CMainFrame::NewSentInfo() {
    if (m_nSentInfo >= m_nSentInfoAlloc) {
        m_nSentInfoAlloc += kSentInfoBlock;
        m_ppSentInfo.resize(size_t(m_nSentInfoAlloc), nullptr);
    }
    auto* record = new SentInfo;
    m_ppSentInfo[size_t(m_nSentInfo++)] = record;
    return record;
}

void CMainFrame::DeleteAllSentInfo() {
    for (int i = m_nSentInfo - 1; i >= 0; --i) {
        delete m_ppSentInfo[size_t(i)];
        m_ppSentInfo[size_t(i)] = nullptr;
    }
    m_nSentInfo = 0;
}

bool CMainFrame::PreCreateWindow(QRect& rect) {
    rect = QRect(2, 20, 636, 340);
    return true;
}

bool CMainFrame::OnCreateClient() {
    const bool stacked = m_bSplitHorizontal == 1;
    bool ok = m_wndSplitter->CreateStatic(this, stacked ? 2 : 1, stacked ? 1 : 2);
    auto makeView = [this](ViewKind kind) -> CView* {
        if (viewFactory())
            return viewFactory()(kind, m_document, m_wndSplitter);
        return new PlaceholderTextView(kind, m_document, m_wndSplitter);
    };
    const QSize initial(102, 100);
    CView* source = makeView(ViewKind::Source);
    CView* target = makeView(ViewKind::Target);
    AttachTabDialog(source);
    AttachTabDialog(target);
    ok = m_wndSplitter->CreateView(0, 0, source, initial) || ok;
    ok = m_wndSplitter->CreateView(stacked ? 1 : 0, stacked ? 0 : 1, target, initial) || ok;
    setCentralWidget(m_wndSplitter);
    if (g_bFrameCreateFailed) {
        if (CLKApp* app = CLKApp::Instance()) {
            app->SetCreationFailed();
            app->FreeResources(true);
        }
    }
    return ok;
}

ILKTextView* CMainFrame::GetInputView() const {
    return m_document ? m_document->GetInputView() : nullptr;
}

ILKTextView* CMainFrame::GetOutputView() const {
    return m_document ? m_document->GetOutputView() : nullptr;
}

void CMainFrame::OnSize(int cx, int cy) {
    int first = 10, second = 10, minimum = 0;
    if (m_bSized && m_wndSplitter->count() == 2) {
        // The sizes the panes had before this change.
        const QList<int> before = m_wndSplitter->LastSizes();
        if (before.size() == 2) {
            first = before[0];
            second = before[1];
        }
        int current = 0;
        m_wndSplitter->GetColumnInfo(0, current, minimum);
    }
    const bool stacked = m_bSplitHorizontal == 1;
    const int previous = stacked ? m_cyClient : m_cxClient;
    const int now = stacked ? cy : cx;
    if (previous != 0 && now != 0) {
        const int border = previous - (first + second);
        if (previous - border != 0) {
            int size = int(double(now - border) * first / double(previous - border) + 0.5);
            if (size <= previous / 3 || size > previous / 2)
                size = previous / 2;
            m_wndSplitter->SetColumnInfo(0, size, minimum);
            m_pendingFirstPane = size;
        }
    }
    m_cyClient = cy;
    m_cxClient = cx;
    m_bSized = 1;
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    OnSize(event->size().width(), event->size().height());
    CFrameWnd::resizeEvent(event);
    // The layout has given the splitter its new size: now the first pane
    // takes the width worked out before the change.
    if (m_pendingFirstPane >= 0) {
        m_wndSplitter->RecalcLayout();
        m_pendingFirstPane = -1;
    }
    m_wndSplitter->RememberSizes();
}

void CMainFrame::changeEvent(QEvent* event) {
    CFrameWnd::changeEvent(event);
    if (event->type() == QEvent::ActivationChange)
        OnActivate(isActiveWindow(), isMinimized(), false, QApplication::activeWindow());
}

void CMainFrame::OnActivate(bool active, bool minimized, bool byClick, QWidget* other) {
    if (CView* view = GetActiveView()) {
        if ((active && !minimized) || byClick)
            view->setFocus();
        if (auto* text = dynamic_cast<ILKTextView*>(view))
            text->SetSpeechOut(m_speech.SpeechOut() ? 1 : 0);
    }
    if (minimized && !active && other != this) {
        OnSysCommand(WM_SYSCOMMAND_SC_PREVWINDOW);
        if (CView* view = GetActiveView())
            view->setFocus();
    }
}

void CMainFrame::OnSysCommand(int command) {
    if (command != WM_SYSCOMMAND_SC_PREVWINDOW)
        return;
    // The activation goes on to the next visible top-level window.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && !w->isMinimized()) {
            w->activateWindow();
            return;
        }
}

void CMainFrame::ReleaseTranslator() {
    if (g_hTranslator == -1)
        return;
    ITranslatorServices& t = *m_services.translator;
    t.StopDictionaryDialog(g_hTranslator);
    if (g_hDictionary) {
        t.CloseDictionary(g_hTranslator, g_hDictionary);
        g_hDictionary = 0;
    }
    t.StopExportDialog(g_hTranslator);
    if (CLKApp* app = CLKApp::Instance(); app && m_nEdition == kEditionFull) {
        const MemLexBridgeEntries& e = app->MemLexBridge();
        if (e.StopTmExportDlg && e.StopTmImportDlg) {
            e.StopTmExportDlg(g_hTranslator, g_nTransDir);
            e.StopTmImportDlg(g_hTranslator, g_nTransDir);
        }
    }
    t.DeleteTranslator(g_hTranslator);
    g_hTranslator = -1;
    t.RegisterTranslator(-1);
}

} // namespace lark
