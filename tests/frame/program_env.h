// The program as main puts it together, for tests that run the whole
// application: a settings folder of the test's own with English as the
// interface language, the engine's test lexicons, the text views and the
// panes, and an exit that does not end the test program.
#pragma once

#include "app/lk_app.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/command_registry.h"
#include "platform/res_string.h"
#include "views/lk_view.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace lark {

// Settings and data go to `dir`; the interface speaks English.
inline void UseOwnSettingsFolder(const QTemporaryDir& dir) {
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    QSettings s(dir.path() + "/Larkspire/" + edition::Traits().productCode + "/options.ini",
                QSettings::IniFormat);
    s.setValue("Optionen/GuiLang", 1);
}

inline void InstallProgramParts() {
    relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
    CMainFrame::SetViewFactory(&CreateTextView);
    CMainFrame::PaneFactories panes;
    panes.unknownWords = &CreateUnknownWordsPane;
    panes.statistics = &CreateStatisticsPane;
    CMainFrame::SetPaneFactories(panes);
    CLKApp::SetExitFunction([](int) {});
}

inline void RemoveProgramParts() {
    CLKApp::SetExitFunction(nullptr);
    CMainFrame::SetPaneFactories({});
    CMainFrame::SetViewFactory({});
    relay32::SetLexiconFolder({});
}

// A test that starts the whole program in a settings folder of its own and
// ends it afterwards.
class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UseOwnSettingsFolder(dir);
        InstallProgramParts();
    }
    void TearDown() override {
        if (app)
            app->ExitInstance();
        app.reset();
        frame = nullptr;
        RemoveProgramParts();
        lksettings::_ExitOptionen();
        SetResourceLanguage(ResLanguage::English);
    }
    // Starts the program with `path` on its command line.
    void StartProgram(const QString& path) {
        app = std::make_unique<CLKApp>(edition::Traits(), &CreateMainFrame);
        ASSERT_TRUE(app->InitInstance(path));
        frame = static_cast<CMainFrame*>(app->MainFrame());
        ASSERT_NE(frame, nullptr);
        source = dynamic_cast<CLKView*>(frame->GetInputView());
        target = dynamic_cast<CLKView*>(frame->GetOutputView());
        ASSERT_TRUE(source && target);
        // a file named on the command line is checked for unknown words first
        ASSERT_TRUE(QTest::qWaitFor([this] { return !frame->SpellSearchRunning(); }, 30000));
        // the commands' states follow the end of the check on the idle timer
        QTest::qWait(500);
        // The file is read after the window shows, its load holds the
        // commands for its time, and the idle update gives them back.
        QTest::qWait(CommandRegistry::kIdleUpdateMs + 50);
    }

    QTemporaryDir dir;
    std::unique_ptr<CLKApp> app;
    CMainFrame* frame = nullptr;
    CLKView* source = nullptr;
    CLKView* target = nullptr;
};

} // namespace lark
