/*
 * Starts the complete application object inside the test process and checks what a start, a
 * refused start and a shutdown leave behind. The Start fixture gives each test its own settings
 * folder; run() builds a new application and initialises it, while recorders collect message
 * boxes, error dialogs and exit codes. Options must be preset before run(), because the start
 * reads them. A test that starts several times shuts the application down and resets it between
 * passes, so that no pass sees the frame of the one before. The death tests run their start in a
 * child process.
 */
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "controls/error_dialog.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "frame/placeholder_view.h"
#include "outside/lexwright/filter.h"
#include "outside/lksettings/lksettings.h"
#include "platform/help_viewer.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "support/error_dialog_recorder.h"
#include "support/message_box_recorder.h"
#include "support/missing_library.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>
#include <exception>
#include <optional>

using namespace lark;

namespace {

// Not an INI file: a section header that never closes.
const QByteArray kGarbageIni = "[Optionen\nGuiLang=1\n\x01\x02\xff";

// One start of the program in this process: its own config folder, message
// boxes and error dialogs recorded, the process end observed.
class Start : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed assertion here skips the test body, so no test runs against the user's real
        // settings.
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
        // Exit codes are recorded instead of ending the test process. The lambda holds a pointer
        // to this fixture, so TearDown has to take it out again.
        CLKApp::SetExitFunction([this](int code) { exitCodes.push_back(code); });
    }
    void TearDown() override {
        // Tests may already have reset the application, or never have created one.
        if (app) {
            app->ExitInstance();
            app.reset();
        }
        // Comes after ExitInstance, which reports its code through this function; removed earlier,
        // the real exit would be used and the test process would end.
        CLKApp::SetExitFunction(nullptr);
        // Options and resource language are shared by the whole process. Both are put back so that
        // the next test reads its own folder and starts in English.
        lksettings::_ExitOptionen();
        SetResourceLanguage(ResLanguage::English);
    }
    // emplace destroys an application left from an earlier run. After a refused start the object
    // stays in place, so tests can still ask it for its frame, document and libraries.
    bool run(const QString& commandLine, EditionTraits traits = edition::Traits()) {
        app.emplace(traits, &CreateMainFrame);
        return app->InitInstance(commandLine);
    }
    // The static cast holds because run() always passes CreateMainFrame. The result is null before
    // a start, after a refused one and once the frame is closed.
    CMainFrame* frame() const { return app ? static_cast<CMainFrame*>(app->MainFrame()) : nullptr; }
    // Null also when the view is not a placeholder view, which is why tests assert on it before
    // use.
    PlaceholderTextView* source() const {
        return frame() ? dynamic_cast<PlaceholderTextView*>(frame()->GetInputView()) : nullptr;
    }
    PlaceholderTextView* target() const {
        return frame() ? dynamic_cast<PlaceholderTextView*>(frame()->GetOutputView()) : nullptr;
    }
    // Writes a value into the options file before the start.
    void presetOption(const QString& key, const QVariant& value,
                      const char* product = "tlarkstudio") {
        // The product names the folder, so it must equal the product code of the edition that is
        // started next.
        QSettings s(dir.path() + "/config/Larkspire/" + product + "/options.ini",
                    QSettings::IniFormat);
        // The value reaches the disk when the settings object is destroyed at the end of this
        // function, in time for the start.
        s.setValue(key, value);
    }

    // Members are destroyed in reverse order, the recorders before the application. TearDown
    // therefore resets the application while the recorders are still there to catch what its end
    // may show.
    QTemporaryDir dir;
    std::optional<CLKApp> app;
    std::vector<int> exitCodes;
    MessageBoxRecorder boxes;
    ErrorDialogRecorder dialogs;
};

// Follows one whole life: preset options, start, change, close, exit, and then the settings file
// as it lies on disk.
TEST_F(Start, FullStartBuildsTheDocumentAndEndsWithCodeZeroAfterWritingSettings) {
    // Language 4 is expected back as French below, and as 4 in the frame.
    presetOption("Optionen/GuiLang", 4);
    presetOption("LKGui/OutputSettings/Zoom", 5);
    ASSERT_TRUE(run("-e"));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_TRUE(dialogs.Dialogs().empty());
    // The interface language reached the string table.
    EXPECT_EQ(ResourceLanguage(), ResLanguage::French);
    EXPECT_EQ(ResString(34001), "larkfullf.chm");
    EXPECT_TRUE(ProfileName().startsWith("kestrane"));
    EXPECT_TRUE(ProfileName().contains("tlarkstudio"));
    // Document, frame and views.
    ASSERT_NE(frame(), nullptr);
    ASSERT_NE(app->Document(), nullptr);
    EXPECT_EQ(app->Document()->m_outputSettings.zoom, 5);
    EXPECT_EQ(frame()->isbusy, 0);
    EXPECT_EQ(frame()->isbusychange, 0);
    EXPECT_EQ(frame()->m_nEdition, 0);
    EXPECT_EQ(frame()->m_nGuiLang, 4);
    ASSERT_NE(source(), nullptr);
    ASSERT_NE(target(), nullptr);
    EXPECT_EQ(frame()->GetActiveView(), source());
    EXPECT_EQ(source()->ControlOptions(), 0x829);
    EXPECT_EQ(target()->ControlOptions(), 0x1821);
    EXPECT_TRUE(frame()->isVisible());
    EXPECT_EQ(app->MainWindow(), frame());
    EXPECT_NE(app->CreateTextControl(), nullptr);
    EXPECT_NE(app->CreateRulerControl(), nullptr);
    // Bound by name in the full edition; the test of the other editions expects null for the same
    // entry.
    EXPECT_NE(app->MemLexBridge().FilterDllMsgTmLk, nullptr);
    EXPECT_TRUE(frame()->findChild<QWidget*>("HC") != nullptr);

    // Closing the window with nothing changed asks nothing; the document
    // writes its settings when it goes.
    app->Document()->m_inputSettings.zoom = 6;
    EXPECT_TRUE(frame()->close());
    // The closed window is deleted through a posted event. No event loop runs here, so the
    // deletion has to be forced before the pointers can be expected to be null.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(app->Document(), nullptr);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The code is both returned and handed to the exit function, exactly once.
    EXPECT_EQ(app->ExitInstance(), 0);
    EXPECT_EQ(exitCodes, std::vector<int>{0});
    // The exit also has to unload the libraries that the start loaded.
    EXPECT_FALSE(app->IsLibraryLoaded(libname::kTextControl));
    // The path is fetched while the application still exists; the file is read after it has gone.
    const QString file = lksettings::SettingsFilePath();
    app.reset();
    QSettings written(file, QSettings::IniFormat);
    // 6 was set only in the document's record, so it proves the write on closing; 5 was preset and
    // must survive the round trip unchanged.
    EXPECT_EQ(written.value("LKGui/InputSettings/Zoom").toInt(), 6);
    EXPECT_EQ(written.value("LKGui/OutputSettings/Zoom").toInt(), 5);
}

// Runs two editions one after the other in one process, so it also shows that the second start
// does not keep the settings path of the first.
TEST_F(Start, EachEditionStartsTheOptionsWithItsOwnProductCode) {
    for (const char* code : {"tlarkadvance", "tlarklite"}) {
        EditionTraits traits;
        // The lite code gets edition 2, the other one 1; the full edition reports 0 in the test
        // above.
        traits.edition = QString(code) == "tlarklite" ? 2 : 1;
        traits.productCode = code;
        traits.programName = "test";
        traits.firstFilter = &lexwright::LWPreTranslateMessage;
        ASSERT_TRUE(run("-e", traits)) << code;
        EXPECT_TRUE(lksettings::SettingsFilePath().contains(QString("/") + code + "/")) << code;
        EXPECT_TRUE(ProfileName().contains(code));
        EXPECT_EQ(app->MemLexBridge().FilterDllMsgTmLk,
                  nullptr); // not bound outside the full edition
        EXPECT_EQ(lksettings::GetPSatzarchiveCLT(), nullptr);
        // Shut down by hand in each pass, which adds one 0 to the exit codes; two passes give the
        // two zeros checked at the end.
        app->ExitInstance();
        app.reset();
    }
    EXPECT_EQ(exitCodes, (std::vector<int>{0, 0}));
}

// Takes away one required library at a time. The start must return false, show one message and
// report code 1 without building a frame.
TEST_F(Start, AMissingTextControlLibraryEndsWithItsMessageAndCodeOne) {
    const struct {
        const char* missing;
        int stringId;
    } cases[] = {{libname::kTextControl, 6}, {libname::kTextTools, 5}};
    for (const auto& c : cases) {
        boxes.Clear();
        exitCodes.clear();
        {
            // The library is missing only inside this block; the checks after it run with loading
            // back to normal.
            MissingLibraryScope missing({c.missing});
            EXPECT_FALSE(run("-e")) << c.missing;
        }
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.missing;
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(c.stringId));
        EXPECT_FALSE(boxes.Boxes()[0].text.isEmpty());
        EXPECT_EQ(boxes.Boxes()[0].caption, "Larkspire");
        // The style also carries button bits, so the mask leaves just the icon to compare.
        EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        EXPECT_EQ(exitCodes, std::vector<int>{1});
        EXPECT_EQ(app->MainFrame(), nullptr);
        // Holds in both cases: whichever library failed, a refused start must not leave this one
        // loaded.
        EXPECT_FALSE(app->IsLibraryLoaded(libname::kTextTools));
        // No ExitInstance here, as the refused start has already reported its code.
        app.reset();
    }
}

TEST_F(Start, MissingOptionalLibrariesOnlyWarn) {
    // The scope lasts for the whole test, so the libraries are also missing during shutdown.
    MissingLibraryScope missing({libname::kImages, libname::kRtfFilter, libname::kMemLexBridge});
    ASSERT_TRUE(run("-e"));
    // Three libraries are missing but only two dialogs appear, 154 before 155, and the start still
    // succeeds.
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(dialogs.Dialogs()[0].templateId, 154);
    EXPECT_EQ(dialogs.Dialogs()[1].templateId, 155);
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_NE(frame(), nullptr);
    // Without the memory-to-dictionary library its entry points stay null.
    EXPECT_EQ(app->MemLexBridge().StartTmExportDlg, nullptr);
    EXPECT_EQ(app->MemLexBridge().ShowHelp, nullptr);
    // A warning must not report an exit code; that belongs to the refused starts.
    EXPECT_TRUE(exitCodes.empty());
}

TEST_F(Start, FailingOptionsShowMessage38AndDoNotStart) {
    // A plain file takes the place of the config root. No folder can be created below a file, so
    // the options cannot be set up, whatever rights the test runs with.
    QFile blocker(dir.path() + "/not-a-folder");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the folder set by SetUp; the next SetUp sets its own again.
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    EXPECT_FALSE(run("-e"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(38));
    EXPECT_EQ(boxes.Boxes()[0].caption, "Larkspire");
    EXPECT_EQ(app->MainFrame(), nullptr);
    EXPECT_EQ(app->Document(), nullptr);
}

TEST_F(Start, AnUnreadableOptionsFileIsKeptAsideAndTheStartUsesTheDefaults) {
    // Garbage, and a folder in place of the file.
    const QString folder = dir.path() + "/config/Larkspire/tlarkstudio";
    const QString ini = folder + "/options.ini";
    for (bool asFolder : {false, true}) {
        // In the folder pass options.ini itself is created as a directory; in the other pass only
        // its parent is made and the file is written below.
        ASSERT_TRUE(QDir().mkpath(asFolder ? ini : folder));
        if (!asFolder) {
            QFile f(ini);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            // The file is closed at the end of this block, so the garbage is complete on disk
            // before the start reads it.
            f.write(kGarbageIni);
        }
        boxes.Clear();
        ASSERT_TRUE(run("-e")) << asFolder;
        ASSERT_EQ(boxes.Boxes().size(), 1u) << asFolder;
        const QString aside = ini + ".bad";
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(ini)) << asFolder;
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(aside)) << asFolder;
        EXPECT_EQ(boxes.Boxes()[0].caption, "Larkspire");
        // The bad one is kept as it was; a new file holds the settings.
        EXPECT_EQ(QFileInfo(aside).isDir(), asFolder);
        if (!asFolder) {
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), kGarbageIni);
        }
        // In both passes a regular file has to stand at the old path again, even where a folder
        // was.
        EXPECT_TRUE(QFileInfo(ini).isFile());
        EXPECT_NE(frame(), nullptr);
        app->ExitInstance();
        app.reset();
        // The options are released before their folder is deleted, so the second pass has to load
        // them from disk.
        lksettings::_ExitOptionen();
        // This also removes the .bad entry of the first pass, so the second one finds the name
        // free.
        ASSERT_TRUE(QDir(folder).removeRecursively());
    }
}

// The unknown number 9999 is replaced by 1 without a message, and the string table has to agree
// with the frame.
TEST_F(Start, AnUnknownInterfaceLanguageFallsBackToEnglish) {
    presetOption("Optionen/GuiLang", 9999);
    ASSERT_TRUE(run("-e"));
    EXPECT_EQ(frame()->m_nGuiLang, 1);
    EXPECT_EQ(ResourceLanguage(), ResLanguage::English);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Start, CommandLineSwitchesOpenNothing) {
    // Covers both prefixes in both cases, the longer "-embedding", and an empty command line.
    for (const char* line : {"-e", "-E", "/e", "/E", "-embedding", ""}) {
        ASSERT_TRUE(run(line)) << line;
        EXPECT_TRUE(app->OpenedFile().isEmpty()) << line;
        // Checks the view as well as the application: no load may even have been tried, successful
        // or not.
        EXPECT_TRUE(source()->LastLoadRequest().isEmpty()) << line;
        app->ExitInstance();
        app.reset();
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Start, AFileNamedOnTheCommandLineGoesToTheSourceView) {
    const QString path = dir.path() + "/letter.txt";
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Dear Sir,\nthank you.");
    // Closed before the start, so that the whole text is on disk when the view loads it.
    f.close();
    ASSERT_TRUE(run(path));
    EXPECT_EQ(app->OpenedFile(), path);
    EXPECT_EQ(source()->LastLoadRequest(), path);
    EXPECT_EQ(source()->Editor()->toPlainText(), "Dear Sir,\nthank you.");
    // The file goes to one view only; the target stays empty and the source stays active.
    EXPECT_TRUE(target()->Editor()->toPlainText().isEmpty());
    EXPECT_EQ(frame()->GetActiveView(), source());
}

TEST_F(Start, OtherCommandLinesAreTakenUnchangedAsAFileName) {
    // "-x" is no switch: it is a file name that cannot be loaded. Quotes stay.
    const QString quoted = "\"" + dir.path() + "/some file.txt\"";
    // Both lines start the program normally and then fail to load. The quotes count as part of the
    // name, so no such file is found.
    for (const QString& line : {QString("-x"), quoted}) {
        boxes.Clear();
        ASSERT_TRUE(run(line));
        // The request is recorded even though the load failed, which shows the exact text that
        // arrived.
        EXPECT_EQ(source()->LastLoadRequest(), line);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(61215));
        app->ExitInstance();
        app.reset();
    }
}

TEST_F(Start, AFileNameBeginningWithDashEIsOpenedOrItsLoadErrorShown) {
    // A name in the current folder that looks like the switch: it exists, so it
    // opens; one that does not exist fails with the load error, not silently.
    const QString previous = QDir::currentPath();
    // The name is relative, so it is looked up in the current folder, which must be the one
    // holding the file.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QFile f(dir.path() + "/-enotes.txt");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("Notes");
    f.close();
    ASSERT_TRUE(run("-enotes.txt"));
    EXPECT_EQ(app->OpenedFile(), "-enotes.txt");
    EXPECT_EQ(source()->Editor()->toPlainText(), "Notes");
    EXPECT_TRUE(boxes.Boxes().empty());
    app->ExitInstance();
    app.reset();
    ASSERT_TRUE(run("-emissing.txt"));
    EXPECT_EQ(source()->LastLoadRequest(), "-emissing.txt");
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61215));
    // The current folder belongs to the whole process, and this one is deleted with the fixture.
    QDir::setCurrent(previous);
}

// Needs no start, since the check is a static function. "/Edit" and "/etc" both begin with a slash
// and an E but get different answers, so the prefix alone does not decide.
TEST(CommandLine, AnAbsolutePathBeginningWithSlashEIsAFileNotTheSwitch) {
    // Here paths begin with '/': a file in a folder named "e..." must open.
    EXPECT_TRUE(CLKApp::CommandLineOpensNothing("/e"));
    EXPECT_TRUE(CLKApp::CommandLineOpensNothing("/Edit"));
    EXPECT_FALSE(CLKApp::CommandLineOpensNothing("/etc"));
    EXPECT_FALSE(CLKApp::CommandLineOpensNothing("-x"));
    EXPECT_FALSE(CLKApp::CommandLineOpensNothing("e"));
}

// Test filters: they see every event of the application, but record and
// take only those sent to the one probe widget.
QObject* g_probe = nullptr;
// The filters append 1, 2 and 3 here, so the vector shows both who was asked and in which order.
std::vector<int> g_order;
// The return value of the first filter: 0 passes the event on, 1 takes it and ends the chain.
int firstTakes = 0;
int filterA(QObject* r, QEvent*) {
    if (r != g_probe)
        return 0;
    g_order.push_back(1);
    return firstTakes;
}
// Records but never takes, so the chain has to go on past it.
int filterB(QObject* r, QEvent*) {
    if (r == g_probe)
        g_order.push_back(2);
    return 0;
}
// Takes each event of the probe, which makes a chain that gets this far return true.
int filterC(QObject* r, QEvent*) {
    if (r != g_probe)
        return 0;
    g_order.push_back(3);
    return 1;
}

TEST_F(Start, TheFilterChainAsksEachLibraryInOrderUntilOneTakesTheMessage) {
    EditionTraits traits = edition::Traits();
    traits.firstFilter = &filterA;
    traits.moreFilters = {&filterB, &filterC};
    ASSERT_TRUE(run("-e", traits));
    QObject probe;
    // Set only after the start, so the events of the start itself are not recorded.
    g_probe = &probe;
    QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    g_order.clear();
    // Nobody takes the key before the third filter, so the order is 1, 2, 3.
    firstTakes = 0;
    EXPECT_TRUE(app->PreTranslateMessage(&probe, &key));
    EXPECT_EQ(g_order, (std::vector<int>{1, 2, 3}));
    g_order.clear();
    firstTakes = 1;
    EXPECT_TRUE(app->PreTranslateMessage(&probe, &key));
    EXPECT_EQ(g_order, std::vector<int>{1});
    // A change of system colours skips the first filter only.
    QEvent palette(QEvent::ApplicationPaletteChange);
    g_order.clear();
    // The first filter would still take the event, as firstTakes is 1. Had it been asked, the
    // order would be 1 alone; 2, 3 proves that it was skipped.
    EXPECT_TRUE(app->PreTranslateMessage(&probe, &palette));
    EXPECT_EQ(g_order, (std::vector<int>{2, 3}));
    // Installed on the application, the chain sees events before their receiver.
    g_order.clear();
    firstTakes = 0;
    // Sent the ordinary way, without calling PreTranslateMessage, so this passes only if the
    // application installed the chain itself.
    QCoreApplication::sendEvent(&probe, &key);
    EXPECT_EQ(g_order, (std::vector<int>{1, 2, 3}));
    // The probe is a local object and the filters stay installed until TearDown, so the pointer is
    // cleared before the probe goes.
    g_probe = nullptr;
}

TEST_F(Start, TheOutsideLibrariesTakeKeysMeantForTheirOwnWindows) {
    ASSERT_TRUE(run("-e"));
    QDialog lexDialog;
    lexDialog.show();
    // Only registered windows belong to the library; the same Escape sent to the frame is passed
    // on.
    lexwright::RegisterWindow(&lexDialog);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    EXPECT_FALSE(app->PreTranslateMessage(frame(), &escape)); // the frame is nobody's
    // Belonging to the library is not enough: an ordinary letter must still reach the dialog.
    EXPECT_FALSE(app->PreTranslateMessage(&lexDialog, &other));
    EXPECT_TRUE(app->PreTranslateMessage(&lexDialog, &escape));
    EXPECT_FALSE(lexDialog.isVisible());
    // The dialog is a local object, so it has to leave the library's list before it is destroyed.
    lexwright::UnregisterWindow(&lexDialog);

    // The memory-to-dictionary library, bound by name, filters its dialogs.
    const MemLexBridgeEntries& e = app->MemLexBridge();
    ASSERT_NE(e.StartTmExportDlg, nullptr);
    e.StartTmExportDlg(1, 0, 0, 1, frame());
    // The entry returns no window here, so the dialog is found as a child of the frame by its
    // object name.
    auto* exportDlg = frame()->findChild<QDialog*>("TmExportDlg");
    ASSERT_NE(exportDlg, nullptr);
    EXPECT_TRUE(exportDlg->isVisible());
    EXPECT_TRUE(app->PreTranslateMessage(exportDlg, &escape));
    EXPECT_FALSE(exportDlg->isVisible());
    e.StartTmImportDlg(1, 0, 0, 1, frame());
    auto* importDlg = frame()->findChild<QDialog*>("TmImportDlg");
    ASSERT_NE(importDlg, nullptr);
    e.StopTmImportDlg(1, 0);
    // Stopping hides the dialog but does not delete it at once, so the pointer can still be asked.
    EXPECT_FALSE(importDlg->isVisible());
    e.ShowHelp(frame(), 32982, 0);
    auto* help = frame()->findChild<QDialog*>("TmHelp");
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
}

TEST_F(Start, WinHelpShowsContextsAndContents) {
    ASSERT_TRUE(run("-e"));
    // Command 1 shows the topic of the given context, command 11 the contents page; command 4 is
    // refused by the application itself.
    EXPECT_TRUE(app->WinHelp(0x20064, 1));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/about.html"));
    EXPECT_TRUE(app->WinHelp(0, 11));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/index.html"));
    EXPECT_FALSE(app->WinHelp(0x20064, 4));
    // The application's commands are reached through the frame's routing;
    // help on using help (57668) is carried out by the frame and offered.
    EXPECT_TRUE(frame()->Commands()->QueryState(CLKApp::ID_HELP_FINDER).IsEnabled());
    EXPECT_TRUE(frame()->Commands()->QueryState(CLKApp::ID_HELP).IsEnabled());
    // Goes back to the context topic first; otherwise the viewer would still show the index page
    // and the next check would pass without the command doing anything.
    EXPECT_TRUE(app->WinHelp(0x20064, 1));
    EXPECT_TRUE(frame()->Commands()->Execute(CLKApp::ID_HELP_FINDER));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/index.html"));
    // The viewer is one shared instance that does not end with the application, so its window is
    // closed here.
    if (QWidget* w = HelpViewer::Instance().Window())
        w->close();
}

#ifndef LARK_SANITIZED
TEST_F(Start, AnythingUncaughtEndsTheProcessWithCode99) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The statement runs in a child process, where the recorder is removed so that the exit is
    // real. The uncaught end comes after a normal start, because the handlers have to be in place
    // by then.
    EXPECT_EXIT(
        {
            CLKApp::SetExitFunction(nullptr);
            CLKApp a(edition::Traits(), &CreateMainFrame);
            a.InitInstance("-e");
            std::terminate();
        },
        ::testing::ExitedWithCode(99), "");
    // The same result for a memory fault raised as a signal. The recorder from SetUp is left in
    // place here, and the process must end with 99 all the same.
    EXPECT_EXIT(
        {
            CLKApp a(edition::Traits(), &CreateMainFrame);
            a.InitInstance("-e");
            std::raise(SIGSEGV);
        },
        ::testing::ExitedWithCode(99), "");
}
#else
// A sanitizer build leaves the fault to the sanitizer, whose report names it.
TEST_F(Start, InASanitizerBuildTheSanitizerReportsTheFault) {
    ::testing::FLAGS_gtest_death_test_style = "threadsafe";
    // Any abnormal end satisfies EXPECT_DEATH, so the pattern on the error output is what proves
    // that the sanitizer caught the fault and not the program's own handler.
    EXPECT_DEATH(
        {
            CLKApp a(edition::Traits(), &CreateMainFrame);
            a.InitInstance("-e");
            std::raise(SIGSEGV);
        },
        "Sanitizer.*SEGV");
}
#endif

} // namespace
