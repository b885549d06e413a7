// The frame's window creation: command bars with the menus and toolbars of
// the edition and interface language, the status bar, the modeless panes,
// the hidden classic bars and boxes, the hidden transfer control "HC", the
// saved bar state, the hidden commands, the toolbar size and the docking
// panes; and the small operations creation and the commands share.
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "controls/color_box.h"
#include "controls/error_dialog.h"
#include "controls/lk_splitter_wnd.h"
#include "controls/xp_controls.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "msglist/message_dialog.h"
#include "outside/lksettings/lksettings.h"
#include "outside/locutions/locutions.h"
#include "outside/recallpane/recallpane.h"
#include "outside/relay32/relay32.h"
#include "platform/bars/bar_tables.h"
#include "platform/bars/command_bars.h"
#include "platform/bars/docking_pane_manager.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "platform/timers.h"
#include "platform/trace.h"

#include <QApplication>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <functional>

namespace lark {

namespace {

CMainFrame::PaneFactories& paneFactories() {
    static CMainFrame::PaneFactories factories;
    return factories;
}

// Control ids of the classic bars (their creation id is 59392).
constexpr int kClassicMainId = 61375;
constexpr int kClassicStandardId = 61376;
constexpr int kClassicFormatId = 59392;
constexpr int kClassicCharMapId = 61377;

QString titleOr(int stringId, const char* fallback) {
    const QString text = ResString(stringId);
    return text.isEmpty() ? QString::fromUtf8(fallback) : text;
}

// Runs `then` once, just after the window's first paint: before any input
// the user gives the painted window. A window started minimized runs it
// when it is first drawn.
void afterFirstPaint(QWidget* window, std::function<void()> then) {
    struct FirstPaint : QObject {
        std::function<void()> then;
        void run() {
            if (!then)
                return;
            std::function<void()> once = std::move(then);
            then = nullptr;
            deleteLater();
            once();
        }
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint && then)
                QMetaObject::invokeMethod(
                    this, [this] { run(); }, Qt::QueuedConnection);
            return false;
        }
    };
    auto* watcher = new FirstPaint;
    watcher->setParent(window);
    watcher->then = std::move(then);
    window->installEventFilter(watcher);
}

} // namespace

void CMainFrame::SetPaneFactories(PaneFactories factories) {
    paneFactories() = std::move(factories);
}

bool CMainFrame::LoadFrame() {
    QRect rect;
    if (!PreCreateWindow(rect))
        return false;
    setGeometry(rect);
    setWindowTitle(QStringLiteral("Larkspire"));
    if (OnCreate() == -1)
        return false;
    return OnCreateClient();
}

void CMainFrame::ShowFrameErrorBox(int stringId) {
    ShowErrorBox(this, stringId);
}

bool CMainFrame::IsWordDelimiter(int character) {
    switch (character & 0xFF) {
    case 0:
    case 9:
    case 10:
    case 13:
    case 32:
    case '(':
    case ')':
    case ',':
    case '.':
    case ':':
    case 0xA0:
        return true;
    default:
        return false;
    }
}

int CMainFrame::OnCreate() {
    // The frame icon, our own.
    m_hIcon = bars::CommandIcon(QStringLiteral("frame"));
    if (!m_hIcon.isNull())
        setWindowIcon(m_hIcon);
    // GUI options.
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (gui)
        m_bSplitHorizontal = gui->SplitHorizontal() == 1 ? 1 : 0;
    m_bSplitHorizontalNext = m_bSplitHorizontal;
    // Which unknown-words layout the pane takes.
    const int unknownWordsTemplate = (gui && gui->ShowBitmaps()) ? 168 : 108;
    // The command bars.
    m_commandBars = new CommandBars(this, m_commands, m_nEdition, ResourceLanguage());
    connect(m_commandBars, &CommandBars::popupAboutToShow, this,
            [this](QMenu* popup) { OnInitPopupBar(popup); });
    // Look and toolbar size of the last run.
    m_nDesignType = GetProfileInt(QStringLiteral("Design"), QStringLiteral("Type"), 0);
    m_nToolbarSize = GetProfileInt(QStringLiteral("Toolbar"), QStringLiteral("Size"), 2);
    // The formatting toolbar's boxes are the frame's own controls.
    m_commandBars->SetControlFactory(
        [this](int barId, int id, QToolBar* bar) { return OnCreateControl(barId, id, bar); });
    // Menu bar and toolbars.
    bool xmlDialogs = false;
    if (CLKApp* app = CLKApp::Instance(); app && m_nEdition == kEditionFull) {
        const MemLexBridgeEntries& e = app->MemLexBridge();
        xmlDialogs =
            e.StartTmExportDlg && e.StartTmImportDlg && e.StopTmExportDlg && e.StopTmImportDlg;
    }
    if (!m_commandBars->LoadMenuBar(xmlDialogs ? cmd::IDR_MAINFRAME_XML : cmd::IDR_MAINFRAME,
                                    titleOr(IDS_MENU_BAR_TITLE, "Menue"))) {
        Trace("CMainFrame::OnCreate: Create menu bar failed");
        return -1;
    }
    struct BarSpec {
        int id;
        int title;
        const char* fallback;
        const char* trace;
    };
    const BarSpec bars[] = {
        {cmd::kMainBarId, IDS_TOOLBAR_TITLE, "Larkspire",
         "CMainFrame::OnCreate: Failed to create toolbar"},
        {cmd::kFormatBarId, IDS_FORMATTING_TOOLBAR, "Format",
         "CMainFrame::OnCreate: Failed to create formating toolbar"},
        {cmd::kStandardBarId, 0, "Standard",
         "CMainFrame::OnCreate: Failed to create Standard Toolbar"},
        {cmd::kCharMapBarId, IDS_CHARMAP_BAR_TITLE, "Toolbar",
         "CMainFrame::OnCreate: Failed to create toolbar for special characters"},
    };
    // The bars paint their own buttons, in the colours of the look.
    m_commandBars->SetToolBarFactory([](const QString& title, QWidget* parent) -> QToolBar* {
        return new CToolBarXP(title, parent);
    });
    for (const BarSpec& entry : bars) {
        const QString title =
            entry.title ? titleOr(entry.title, entry.fallback) : QString::fromUtf8(entry.fallback);
        QToolBar* bar = m_commandBars->AddToolBar(entry.id, title);
        if (!bar) {
            Trace("%s", entry.trace);
            return -1;
        }
        if (entry.id == cmd::kCharMapBarId)
            bar->hide();
    }
    // Icons: our own, drawn for every size; disabled ones are
    // drawn from the normal ones by the toolkit.
    m_commandBars->SetIconSize(CommandBars::kNormalIcon);
    // The status bar.
    if (!CommandBars::SetupStatusBar(m_wndStatusBar, {ID_INDICATOR_CAPS, ID_INDICATOR_NUM})) {
        g_bFrameCreateFailed = 1;
        ShowFrameErrorBox(IDS_STATUS_BAR_FAILED);
        return -1;
    }
    setStatusBar(m_wndStatusBar);
    // To 15. The modeless panes.
    PaneFactories& make = paneFactories();
    if (make.unknownWords) {
        m_pUnknownWordsDlg = make.unknownWords(this, unknownWordsTemplate);
        if (!m_pUnknownWordsDlg)
            ShowFrameErrorBox(IDS_UNKNOWN_WORDS_DIALOG_FAILED);
    }
    if (make.sentInfo) {
        m_pSentInfoDlg = make.sentInfo(this);
        if (!m_pSentInfoDlg)
            ShowFrameErrorBox(IDS_MESSAGES_DIALOG_FAILED);
    }
    if (make.assistant) {
        m_pAssistant = make.assistant(this);
        if (m_pAssistant)
            m_pAssistant->SetDriver(MakeAssistantDriver());
    }
    if (make.statistics) {
        m_pStatDlg = make.statistics(this, m_nGuiLang);
        if (!m_pStatDlg)
            ShowFrameErrorBox(IDS_STATISTICS_DIALOG_FAILED);
    }
    // The classic bars and boxes, hidden behind the command bars.
    m_commandBars->SetControlFactory([this](int barId, int id, QToolBar*) -> QWidget* {
        if (barId != kClassicFormatId)
            return nullptr;
        switch (id) {
        case 101:
            return m_wndFontNameBox;
        case 102:
            return m_wndFontSizeBox;
        case 105:
            return m_wndColorBox;
        case 106:
            return m_wndZoomBox;
        default:
            return nullptr;
        }
    });
    struct ClassicSpec {
        QToolBar* bar;
        const char* list;
        int controlId;
        int failure;
    };
    const ClassicSpec classics[] = {
        {m_wndToolBar, "classic-main", kClassicMainId, IDS_TOOLBAR_FAILED},
        {m_wndStandardBar, "classic-standard", kClassicStandardId, IDS_TOOLBAR_FAILED},
        {m_wndFormatBar, "classic-format", kClassicFormatId, IDS_FORMAT_BAR_FAILED},
        {m_wndCharMapBar, "classic-charmap", kClassicCharMapId, IDS_CHARMAP_BAR_FAILED},
    };
    for (const ClassicSpec& entry : classics) {
        entry.bar->setObjectName(QStringLiteral("classic%1").arg(entry.controlId));
        if (!m_commandBars->LoadToolBar(entry.bar, QString::fromUtf8(entry.list),
                                        entry.controlId)) {
            g_bFrameCreateFailed = 1;
            ShowFrameErrorBox(entry.failure);
            return -1;
        }
        addToolBar(Qt::TopToolBarArea, entry.bar);
        entry.bar->hide();
        // Hidden stand-ins behind the command bars: the toolbar context menu
        // lists the bars the user sees, each once.
        entry.bar->toggleViewAction()->setVisible(false);
    }
    m_wndToolBar->setWindowTitle(ResString(IDS_TOOLBAR));
    m_wndFormatBar->setWindowTitle(ResString(IDS_FORMATTING_TOOLBAR));
    m_commandBars->SetControlFactory(nullptr);
    // The classic boxes.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        m_wndFontNameBox->setMaxVisibleItems(
            qMax(8, int(screen->availableGeometry().height() / 1.25) /
                        qMax(1, m_wndFontNameBox->fontMetrics().height())));
    m_wndFontSizeBox->setEditable(true);
    m_wndZoomBox->clear();
    m_wndZoomBox->addItems({QStringLiteral(" 25%"), QStringLiteral(" 50%"), QStringLiteral(" 75%"),
                            QStringLiteral("100%"), QStringLiteral("125%"), QStringLiteral("150%"),
                            QStringLiteral("200%"), QStringLiteral("300%"),
                            ResString(IDS_ZOOM_PAGE)});
    m_wndZoomBox->setCurrentIndex(3);
    m_wndFormatBar->setFixedHeight(m_wndFontNameBox->sizeHint().height() + 8);
    m_nCharMapSet = 1;
    // The dispatcher starts; the current direction and its options (the
    // line-break option among them) are there before any translator is.
    relay32::DispatcherInit();
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        g_nTransDir = opt->GetTransDir();
    ApplyTransDirOptions(false);
    // The hidden transfer control "HC" carries formatted text between
    // the views: it must exist before the first transfer.
    auto* hidden = new TextControl(this);
    hidden->setObjectName(QStringLiteral("HC"));
    hidden->hide();
    m_hHiddenText = hidden;
    setAcceptDrops(true);
    m_timers = new TimerSet(this, [this](TimerId id) { OnTimer(int(id)); });
    if (m_nEdition != kEditionFull) {
        // The phrase library of the current direction.
        if (locutions::LCInit(g_nTransDir) != 0)
            Trace("CMainFrame::OnCreate: the phrase library could not be started");
        // The message list, shown by Translate / Messages.
        m_pMessageDlg = new CMessageDialog(CMessageDialog::IDD, this);
        m_pMessageDlg->hide();
    } else {
        // The XML dictionary pop-up, when its library is there.
        if (xmlDialogs && menuBar()) {
            const QString title =
                ResString(IDS_XML_DICTIONARY_MENU, ResLanguageFromGui(m_nGuiLang));
            m_commandBars->InsertPopup(7, 4, cmd::IDR_XML_DICTIONARY, title);
        }
        // The one-shot start-up timer.
        m_timers->SetTimer(TimerId(kStartupTimer), 1000);
        // The frame paints once and takes the focus.
        update();
        setFocus();
    }
    // The boxes and the status bar take the default GUI font.
    const QFont guiFont = QApplication::font();
    for (QWidget* w : std::initializer_list<QWidget*>{m_wndFontNameBox, m_wndFontSizeBox,
                                                      m_wndZoomBox, m_wndColorBox, m_wndStatusBar})
        w->setFont(guiFont);
    // The design folder, where "UsrPrefs.cfg" lies.
    m_strDesignDir = QCoreApplication::applicationDirPath() + QStringLiteral("/Design/");
    // The classic bars' own state under the profile name, then the
    // command bars' saved state.
    const QString barSection = ProfileName() + QStringLiteral("-Bars");
    for (QToolBar* bar : {m_wndToolBar, m_wndStandardBar, m_wndFormatBar, m_wndCharMapBar})
        bar->setVisible(GetProfileInt(barSection, bar->objectName(), 0) != 0);
    m_commandBars->LoadState(QStringLiteral("CommandBars"));
    // Commands shown only in expanded menus.
    const QString prefs = m_strDesignDir + QStringLiteral("UsrPrefs.cfg");
    if (GetPrivateProfileInt(QStringLiteral("Helpers"), QStringLiteral("ShowAllCommands"), 0,
                             prefs) == 0)
        m_commandBars->SetHiddenCommands(bars::ToolbarCommands(QStringLiteral("hidden"), 0));
    m_commandBars->SetAlwaysShowFullMenus(false);
    m_commandBars->SetShowFullMenusAfterDelay(true);
    // Toolbar size: the size commands when they are there, else the
    // bars take the size directly.
    const int size = m_nToolbarSize;
    const int command = size == 0   ? ID_VIEW_TOOLBAR_SMALL
                        : size == 4 ? ID_VIEW_TOOLBAR_LARGE
                                    : ID_VIEW_TOOLBAR_NORMAL;
    m_commands->Execute(ID_VIEW_TOOLBAR_NORMAL);
    m_nToolbarSize = size;
    if (!m_commands->Execute(command))
        m_commandBars->SetIconSize(size == 0   ? CommandBars::kSmallIcon
                                   : size == 4 ? CommandBars::kLargeIcon
                                               : CommandBars::kNormalIcon);
    // Pane colours and the assistant's switches (the profile values come
    // at the first showing).
    m_crFace = QApplication::palette().color(QPalette::Button);
    m_crLight = QApplication::palette().color(QPalette::Light);
    m_bSystemColors = 1;
    toviNeeded = 1;
    m_bSettingsActive = 1;
    toviOnTop = 1;
    m_bToviOnTopNext = toviOnTop;
    m_bToviNeededNext = toviNeeded;
    // The assistant's subject areas come from the engine, whose lexicons
    // are read whole when it loads: that waits until the window has
    // painted once (the views' first update builds the assistant's page
    // before the window shows).
    if (!m_bEngineAfterFirstPaint) {
        m_bEngineAfterFirstPaint = true;
        afterFirstPaint(this, [this] {
            m_bEngineAfterFirstPaint = false;
            QString subjects;
            if (GetSubjHumanText(subjects))
                AssiInstantiateTemplate(QStringLiteral("_T_SUBJ_"), subjects);
        });
    }
    // The docking panes.
    m_paneManager = new CDockingPaneManager(this);
    m_paneManager->SetNotifyHandler([this](int code, int action, CDockingPane* pane) {
        return OnPaneNotify(code, action, pane);
    });
    OnCommandRange(cmd::ID_PANE_ASSISTANT, cmd::ID_PANE_STATISTICS,
                   [this](CommandId id) { OnShowPane(id); });
    OnCommand(cmd::ID_VIEW_STANDARD_LAYOUT, [this] { OnViewStandardLayout(); });
    SetupDockingPanes(false);
    if (!g_bLayoutSaved)
        OnShowPane(cmd::ID_PANE_ASSISTANT);
    RegisterEditCommands();
    m_commands->AttachTo(this);
    return 1;
}

int CMainFrame::OnInitMemoryWindow() {
    if (!HasArchive())
        return 0;
    recallpane::LKTMInit(this, g_nTransDir, m_nGuiLang, 1);
    // A damaged, foreign or newer archive is left closed: the user learns
    // why the archive shows nothing.
    const QString archiveError = recallpane::LastError();
    if (!archiveError.isEmpty())
        MessageBox(archiveError, ResString(IDS_CAPTION), MB_ICONEXCLAMATION, this);
    return 0;
}

void CMainFrame::FillFontNames() {
    if (!GetInputView())
        return;
    const QStringList names = QFontDatabase::families();
    if (names.isEmpty())
        return;
    m_wndFontNameBox->clear();
    m_wndFontNameBox->addItems(names);
    m_wndFontNameBox->setCurrentIndex(-1);
}

void CMainFrame::FillFontSizes(const QString& fontName) {
    if (!GetActiveView())
        return;
    m_wndFontSizeBox->clear();
    QStringList sizes;
    if (!fontName.isEmpty())
        for (int points : QFontDatabase::pointSizes(fontName))
            sizes.append(QString::number(points));
    if (sizes.isEmpty())
        sizes = {QStringLiteral("8"),  QStringLiteral("9"),  QStringLiteral("10"),
                 QStringLiteral("11"), QStringLiteral("12"), QStringLiteral("14"),
                 QStringLiteral("16"), QStringLiteral("18"), QStringLiteral("20"),
                 QStringLiteral("24"), QStringLiteral("26"), QStringLiteral("28"),
                 QStringLiteral("36"), QStringLiteral("48"), QStringLiteral("72")};
    m_wndFontSizeBox->addItems(sizes);
}

void CMainFrame::HideClassicToolbars() {
    for (QToolBar* bar : {m_wndToolBar, m_wndFormatBar, m_wndCharMapBar, m_wndStandardBar})
        if (bar)
            bar->hide();
    if (m_commandBars)
        m_commandBars->RedrawCommandBars();
}

} // namespace lark
