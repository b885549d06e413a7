#include "app/lk_app.h"

#include "app/about_dlg.h"
#include "app/frame_iface.h"
#include "app/lk_doc.h"
#include "app/text_view_iface.h"
#include "controls/error_dialog.h"
#include "controls/make_program_path.h"
#include "outside/lkengine/lkengine.h"
#include "outside/lksettings/lksettings.h"
#include "platform/doc_view.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/mode_words.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/trace.h"

#include <QApplication>
#include <QDir>
#include <QEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QTimer>

#include <csignal>
#include <cstdlib>
#include <exception>

namespace lark {

namespace {

CLKApp* g_app = nullptr;

CLKApp::ExitFunction& exitFunction() {
    static CLKApp::ExitFunction f;
    return f;
}

// Any fault that nothing caught ends the process at once with code 99. Not
// in a sanitizer build: there the sanitizer reports the fault itself, and
// ending first would hide its report.
#ifndef LARK_SANITIZED
[[noreturn]] void endOnFault() {
    std::_Exit(99);
}
extern "C" void endOnSignal(int) {
    std::_Exit(99);
}
#endif

void installFaultHandlers() {
#ifndef LARK_SANITIZED
    std::set_terminate(endOnFault);
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL})
        std::signal(sig, endOnSignal);
#endif
    // A write past the file-size limit then fails with an error the save
    // reports, instead of ending the program with its unsaved edits.
    std::signal(SIGXFSZ, SIG_IGN);
}

int langIdOfGuiLang(int guiLang) {
    switch (guiLang) {
    case 1:
        return 0x409;
    case 4:
        return 0x40C;
    case 0:
        return 0x407;
    default:
        return 0x409; // English for a language we do not have
    }
}

// Lets the window draw itself once (at most a second): the events that
// show and paint it, not the user's keys and clicks.
void waitForFirstPaint(QWidget* window) {
    if (!window || !window->isVisible())
        return;
    QEventLoop loop;
    struct PaintSeen : QObject {
        QEventLoop* loop = nullptr;
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                QMetaObject::invokeMethod(loop, &QEventLoop::quit, Qt::QueuedConnection);
            return false;
        }
    } watcher;
    watcher.loop = &loop;
    window->installEventFilter(&watcher);
    QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

lksettings::COptionen* InitMakerLibraries(const EditionTraits& edition) {
    using lksettings::QESstring;
    if (!lksettings::_InitOptionen(QESstring(edition.productCode), QESstring("release12"),
                                   QESstring("Larkspire"), QESstring()))
        return nullptr;
    lksettings::COptionen* options = lksettings::_GetPOptionen();
    if (!lkengine::LKAPIRunOnceForUser())
        Trace("InitMakerLibraries: the engine's set-up for this user failed");
    if (edition.hasArchiveClient)
        lksettings::_InitSatzarchiveCLT(QESstring());
    lksettings::_InitLKGui(QESstring());
    lksettings::_InitUebersetzer(QESstring());
    lksettings::_InitWoerterbuecher(QESstring());
    return options;
}

CLKApp::CLKApp(const EditionTraits& edition, FrameFactory frameFactory)
    : m_edition(edition), m_frameFactory(std::move(frameFactory)) {
    g_app = this;
    OnCommand(ID_HELP_FINDER, [this] { OnHelp(); });
    OnCommand(ID_APP_ABOUT, [this] { OnAppAbout(); });
    OnCommand(ID_HELP_USING, [this] { OnHelpUsing(); });
    OnCommand(ID_FILE_NEW, [this] { OnFileNew(); });
    OnUpdateCommandUI(ID_HELP, [](CCmdUI& ui) { ui.Enable(true); });
}

CLKApp::~CLKApp() {
    if (m_filterInstalled && qApp)
        qApp->removeEventFilter(this);
    if (g_app == this)
        g_app = nullptr;
}

CLKApp* CLKApp::Instance() {
    return g_app;
}

CLKDoc* CLKApp::Document() const {
    return m_document.data();
}

void CLKApp::SetExitFunction(ExitFunction exit) {
    exitFunction() = std::move(exit);
}

void CLKApp::EndAtOnce(int code) {
    std::_Exit(code);
}

void CLKApp::EndProcess(int code) {
    m_exitCode = code;
    if (exitFunction()) {
        exitFunction()(code);
        return;
    }
    EndAtOnce(code);
}

bool CLKApp::CommandLineOpensNothing(const QString& commandLine) {
    if (commandLine.size() < 2)
        return false;
    const QChar c0 = commandLine.at(0), c1 = commandLine.at(1);
    if ((c0 != '-' && c0 != '/') || (c1 != 'e' && c1 != 'E'))
        return false;
    // A file of that name is opened: here an absolute path begins with '/'
    // ("/etc/notes.txt"), and "-e..." may be a file in the current folder.
    if (QFileInfo::exists(commandLine))
        return false;
    // The switch is a word ("-e", "-Embedding"); anything else is taken for a
    // file name, so that its load error says why nothing opened.
    for (qsizetype i = 2; i < commandLine.size(); ++i)
        if (!commandLine.at(i).isLetter())
            return false;
    return true;
}

bool CLKApp::IsLibraryLoaded(const char* name) const {
    const QString n = QString::fromLatin1(name);
    for (const Library* lib : {&m_textControl, &m_textTools, &m_ctl3d, &m_memLexBridgeLib})
        if (lib->IsLoaded() && lib->FileName() == n)
            return true;
    return false;
}

bool CLKApp::InitInstance(const QString& commandLine) {
    installFaultHandlers();
    if (qApp && !m_filterInstalled) {
        qApp->installEventFilter(this);
        m_filterInstalled = true;
    }
    m_creationFailed = false;

    m_textControl.Load(libname::kTextControl);
    m_textTools.Load(libname::kTextTools);
    m_ctl3d.Load(libname::k3DControls);

    // Optional libraries: their absence only costs some formats.
    {
        Library images;
        if (!images.Load(libname::kImages))
            ShowErrorDlg(nullptr, IDD_ERROR_NO_GRAPHICS_LIBRARY);
        else
            images.Free();
        Library rtf;
        if (!rtf.Load(libname::kRtfFilter))
            ShowErrorDlg(nullptr, IDD_ERROR_NO_RTF_FILTER);
        else
            rtf.Free();
    }

    if (!m_textControl.IsLoaded() || !m_textTools.IsLoaded()) {
        MessageBox(
            ResString(m_textControl.IsLoaded() ? IDS_TEXTCTL_FILTERS_MISSING : IDS_TEXTCTL_MISSING),
            ResString(IDS_CAPTION), MB_ICONEXCLAMATION);
        FreeResources(true);
        return false;
    }
    m_createTextControl = m_textControl.ResolveAs<CreateTextControlFn>("CreateTextControl");
    m_createRulerControl = m_textTools.ResolveAs<CreateRulerControlFn>("CreateRulerControl");

    if (m_edition.hasMemLexBridge && m_memLexBridgeLib.Load(libname::kMemLexBridge)) {
        auto& e = m_memLexBridge;
        e.StartTmExportDlg =
            m_memLexBridgeLib.ResolveAs<MemLexBridgeEntries::StartDlg>("StartTmExportDlg");
        e.StartTmImportDlg =
            m_memLexBridgeLib.ResolveAs<MemLexBridgeEntries::StartDlg>("StartTmImportDlg");
        e.StopTmExportDlg =
            m_memLexBridgeLib.ResolveAs<MemLexBridgeEntries::StopDlg>("StopTmExportDlg");
        e.StopTmImportDlg =
            m_memLexBridgeLib.ResolveAs<MemLexBridgeEntries::StopDlg>("StopTmImportDlg");
        e.FilterDllMsgTmLk =
            m_memLexBridgeLib.ResolveAs<MemLexBridgeEntries::Filter>("FilterDllMsgTmLk");
        e.ShowHelp = m_memLexBridgeLib.ResolveAs<MemLexBridgeEntries::Help>("ShowHelp");
    }

    m_options = InitMakerLibraries(m_edition);
    if (!m_options) {
        ShowErrorBox(nullptr, IDS_OPTIONS_INIT_FAILED);
        return false;
    }

    const int langId = langIdOfGuiLang(m_options->GuiLang());
    SetResourceLanguage(ResLanguageFromLangId(langId));
    InstallQtTranslation(ResLanguageFromLangId(langId));
    InstallDialogHelp();
    SetResourceEdition(m_edition.edition);
    // An unreadable settings file was put aside: the user learns where it is.
    const QString setAside = lksettings::SetAsideSettingsFile();
    if (!setAside.isEmpty())
        MessageBox(ResString(IDS_SETTINGS_FILE_UNREADABLE)
                       .arg(QDir::toNativeSeparators(lksettings::SettingsFilePath()),
                            QDir::toNativeSeparators(setAside)),
                   ResString(IDS_CAPTION), MB_ICONEXCLAMATION);

    if (lksettings::CKeys* keys = lksettings::GetPKeys())
        SetProfileName("kestrane" + keys->RTInstallation() + keys->RTKomponente() +
                       keys->RTTransDir() + keys->RTProjekt());

    if (!OnFileNew() || !m_frame)
        return false;
    m_frame->ClearBusyFlags();

    if (CreationFailed()) {
        FreeResources(true);
        return false;
    }
    m_frame->OnFillFontBoxes();
    if (ILKTextView* target = m_frame->GetOutputTextView()) {
        target->SetControlOptions(kViewModeTargetStart);
        target->ActivateControl();
    }
    // The views' initial update (a new, empty text each) comes with the new
    // document, before the file of the command line is loaded into it.
    m_frame->FrameWindow()->InitialUpdateFrame();
    ILKTextView* source = m_frame->GetInputTextView();
    if (source) {
        source->SetControlOptions(kViewModeControlCharsHidden);
        m_frame->FrameWindow()->SetActiveView(source->AsView());
        source->ActivateControl();
    }
    m_frame->OnCaretMoved();

    m_frame->InitialShowWindow(1);
    if (!m_mainWindow)
        m_mainWindow = m_frame->FrameWindow();
    // The window stands before the file of the command line is read: the
    // user sees the program at once, and the load shows its progress in it,
    // as File > Open does.
    if (!commandLine.isEmpty() && !CommandLineOpensNothing(commandLine) && source) {
        waitForFirstPaint(m_frame->FrameWindow());
        // The window may have gone while it was drawn.
        if (!m_frame || !(source = m_frame->GetInputTextView()))
            return false;
        m_openedFile = commandLine;
        // as File > Open: language and direction, assistant, automatic check
        source->OpenFileByName(commandLine);
        m_frame->FrameWindow()->SetActiveView(source->AsView());
        m_frame->OnCaretMoved();
    }
    return true;
}

bool CLKApp::OnFileNew() {
    if (m_document)
        return true; // one document for the whole run
    auto* doc = new CLKDoc;
    m_document = doc;
    m_frame = m_frameFactory ? m_frameFactory(doc) : nullptr;
    if (!m_frame) {
        DestroyDocument();
        return false;
    }
    // The document goes with its frame window, writing its settings back.
    connect(m_frame->FrameWindow(), &QObject::destroyed, this, [this] {
        m_frame = nullptr;
        DestroyDocument();
    });
    return true;
}

void CLKApp::DestroyDocument() {
    if (m_document)
        delete m_document.data();
}

int CLKApp::ExitInstance(int code) {
    if (m_frame) {
        QWidget* window = m_frame->FrameWindow();
        m_frame = nullptr;
        delete window;
    }
    DestroyDocument();
    FreeResources(false);
    EndProcess(code);
    return code;
}

void CLKApp::FreeResources(bool exitAfter) {
    if (m_textControl.IsLoaded())
        m_textControl.Free();
    if (m_textTools.IsLoaded())
        m_textTools.Free();
    m_createTextControl = nullptr;
    m_createRulerControl = nullptr;
    if (m_ctl3d.IsLoaded()) {
        using UnregisterFn = int (*)(void*);
        if (auto unregister = m_ctl3d.ResolveAs<UnregisterFn>("Ctl3dUnregister"))
            unregister(qApp);
        m_ctl3d.Free();
    }
    if (m_memLexBridgeLib.IsLoaded()) {
        m_memLexBridge = MemLexBridgeEntries();
        m_memLexBridgeLib.Free();
    }
    if (exitAfter)
        EndProcess(1);
}

bool CLKApp::PreTranslateMessage(QObject* receiver, QEvent* event) {
    const bool systemColours =
        event->type() == QEvent::ApplicationPaletteChange || event->type() == QEvent::PaletteChange;
    if (m_edition.firstFilter && !systemColours && m_edition.firstFilter(receiver, event))
        return true;
    for (auto filter : m_edition.moreFilters)
        if (filter && filter(receiver, event))
            return true;
    if (m_memLexBridge.FilterDllMsgTmLk && m_memLexBridge.FilterDllMsgTmLk(receiver, event))
        return true;
    return false;
}

bool CLKApp::eventFilter(QObject* watched, QEvent* event) {
    if (PreTranslateMessage(watched, event))
        return true;
    return QObject::eventFilter(watched, event);
}

bool CLKApp::WinHelp(quintptr data, unsigned command) {
    QString file = ResString(IDS_HELP_FILE);
    MakeProgramPath(file);
    switch (command) {
    case HELP_CONTEXT:
        return HtmlHelp(m_mainWindow, file, HH_HELP_CONTEXT, data);
    case HELP_FINDER:
        return HtmlHelp(m_mainWindow, file, HH_DISPLAY_TOPIC, 0);
    default:
        return false;
    }
}

void CLKApp::OnHelp() {
    WinHelp(0, HELP_FINDER);
}

// Help on using help has no topic of its own.
void CLKApp::OnHelpUsing() {
    WinHelp(0, HELP_HELPONHELP);
}

void CLKApp::OnAppAbout() {
    CAboutDlg dlg(m_edition.programName, m_mainWindow);
    dlg.exec();
}

PrinterDefaults& CLKApp::PrinterSettings() {
    if (!m_printerSettingsRead) {
        m_printerSettingsRead = true;
        m_printerSettings = CLKDoc::GetPrinterDeviceDefaults();
    }
    return m_printerSettings;
}

} // namespace lark
