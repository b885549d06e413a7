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
#include "outside/relay32/relay32.h"
#include "views/lk_view.h"

#include <QSettings>
#include <QTemporaryDir>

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

} // namespace lark
