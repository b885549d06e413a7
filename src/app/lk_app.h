#pragma once
// The application object: binds the rich-text control's libraries and the
// outside libraries, starts the options library, applies the interface
// language, builds the document with its frame and views, opens a file named
// on the command line, hands every event to the outside libraries' filters
// first, routes help and ends the process hard at exit.
#include "app/lk_doc.h"
#include "platform/command_registry.h"
#include "platform/library.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QEvent;
class QWidget;

namespace lksettings {
class COptionen;
}

namespace lark {

class CLKDoc;
class ILKFrame;

// What differs between the programs.
struct EditionTraits {
    int edition = 0;     // 0 full, 1 middle, 2 basic
    QString productCode; // "tlarkstudio", "tlarkadvance", "tlarklite"
    QString programName; // "larkfull", ...
    bool hasMemLexBridge = false;
    bool hasArchiveClient = false;
    // The outside libraries' message filters, in chain order: the
    // dictionary-editing library's first (it never sees a system-colour
    // change), then the others the edition has. Non-zero means "taken".
    using MessageFilter = int (*)(QObject* receiver, QEvent* event);
    MessageFilter firstFilter = nullptr;
    std::vector<MessageFilter> moreFilters;
};

// File names of the libraries bound by name (the rich-text control's, the
// 3-D controls and the memory-to-dictionary library), as the program folder
// holds them.
namespace libname {
inline constexpr const char* kTextControl = "tx32";
inline constexpr const char* kTextTools = "txtls32";
inline constexpr const char* k3DControls = "ctl3d32";
inline constexpr const char* kImages = "ic32";
inline constexpr const char* kRtfFilter = "tx_rtf32";
inline constexpr const char* kMemLexBridge = "memlexbridge";
} // namespace libname

// Entry points of the rich-text control's libraries.
using CreateTextControlFn = QWidget* (*)(QWidget* parent);
using CreateRulerControlFn = QWidget* (*)(QWidget* parent, QWidget* textControl);

// The memory-to-dictionary library's six entry points (null when unbound).
struct MemLexBridgeEntries {
    using StartDlg = int (*)(long, long, int, int, QWidget*);
    using StopDlg = void (*)(long, int);
    using Filter = int (*)(QObject*, QEvent*);
    using Help = void (*)(QWidget*, int, int);
    StartDlg StartTmExportDlg = nullptr;
    StartDlg StartTmImportDlg = nullptr;
    StopDlg StopTmExportDlg = nullptr;
    StopDlg StopTmImportDlg = nullptr;
    Filter FilterDllMsgTmLk = nullptr;
    Help ShowHelp = nullptr;
};

// Starts the options library and the outside libraries for an edition: the
// options object, or null when the options library could not be started.
lksettings::COptionen* InitMakerLibraries(const EditionTraits& edition);

class CLKApp : public QObject, public CCmdTarget {
    Q_OBJECT
public:
    // Builds the frame with its views for the document; null when it could
    // not be made.
    using FrameFactory = std::function<ILKFrame*(CLKDoc* document)>;
    // Ends the process with a code: the program hands in EndAtOnce (also
    // the default); another front end (or a test) its own.
    using ExitFunction = std::function<void(int code)>;

    CLKApp(const EditionTraits& edition, FrameFactory frameFactory);
    ~CLKApp() override;
    static CLKApp* Instance();

    // Start-up; false when the program must not run.
    bool InitInstance(const QString& commandLine);
    // Ends the run: the document goes (writing its settings), the libraries
    // are released and the process ends at once with `code` (through the
    // exit function). Returns the code.
    int ExitInstance(int code = 0);
    // Frees the bound libraries; with exitAfter the program ends with code 1.
    void FreeResources(bool exitAfter);

    // The filter chain: true when an outside library took the event.
    bool PreTranslateMessage(QObject* receiver, QEvent* event);
    // Help: HELP_CONTEXT shows context `data`, HELP_FINDER the contents;
    // other commands (HELP_HELPONHELP) nothing.
    static constexpr unsigned HELP_CONTEXT = 1;
    static constexpr unsigned HELP_HELPONHELP = 4;
    static constexpr unsigned HELP_FINDER = 11;
    bool WinHelp(quintptr data, unsigned command);

    void OnAppAbout();
    void OnHelp();
    void OnHelpUsing();
    bool OnFileNew();

    const EditionTraits& Edition() const { return m_edition; }
    lksettings::COptionen* Options() const { return m_options; }
    CLKDoc* Document() const;
    ILKFrame* MainFrame() const { return m_frame; }
    QWidget* MainWindow() const { return m_mainWindow; }
    // The printer the user chose in File / Print Setup (printer and copies;
    // the page stays the views' own); at first the machine's default.
    PrinterDefaults& PrinterSettings();
    CreateTextControlFn CreateTextControl() const { return m_createTextControl; }
    CreateRulerControlFn CreateRulerControl() const { return m_createRulerControl; }
    const MemLexBridgeEntries& MemLexBridge() const { return m_memLexBridge; }
    bool IsLibraryLoaded(const char* name) const;
    // The command line as the program got it; the file handed to the source
    // view (empty when none).
    QString OpenedFile() const { return m_openedFile; }
    // True when the command line asks to open no file.
    static bool CommandLineOpensNothing(const QString& commandLine);

    // Set when a part of the main window could not be made (the parts tell
    // the application they were made for).
    bool CreationFailed() const { return m_creationFailed; }
    void SetCreationFailed() { m_creationFailed = true; }
    static void SetExitFunction(ExitFunction exit);
    static void EndAtOnce(int code);
    // The code the program was ended with (-1 while it runs).
    int ExitCode() const { return m_exitCode; }

    // Command ids of the application's message map.
    static constexpr int ID_HELP_FINDER = 32810;
    static constexpr int ID_APP_ABOUT = 57664;
    static constexpr int ID_HELP_USING = 32877;
    static constexpr int ID_FILE_NEW = 57600;
    static constexpr int ID_HELP = 57668;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndProcess(int code);
    void DestroyDocument();

    EditionTraits m_edition;
    FrameFactory m_frameFactory;
    Library m_ctl3d;
    Library m_textControl;
    Library m_textTools;
    Library m_memLexBridgeLib;
    CreateTextControlFn m_createTextControl = nullptr;
    CreateRulerControlFn m_createRulerControl = nullptr;
    MemLexBridgeEntries m_memLexBridge;
    lksettings::COptionen* m_options = nullptr;
    QPointer<CLKDoc> m_document;
    ILKFrame* m_frame = nullptr;
    QPointer<QWidget> m_mainWindow;
    PrinterDefaults m_printerSettings;
    bool m_printerSettingsRead = false;
    QString m_openedFile;
    int m_exitCode = -1;
    bool m_creationFailed = false;
    bool m_filterInstalled = false;
};

} // namespace lark
