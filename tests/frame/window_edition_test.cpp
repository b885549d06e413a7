// Compiled once per edition: each program's window shows its own menus and
// main toolbar.
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "outside/tonguekit/tonguekit.h"
#if LARK_EDITION != 0
#include "outside/locutions/locutions.h"
#endif
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"

#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lark;

TEST(EditionWindow, MenusAndMainToolbarOfTheEdition) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const char* product[] = {"tlarkstudio", "tlarkadvance", "tlarklite"};
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring(product[LARK_EDITION]),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    lksettings::_InitLKGui({});
    SetResourceLanguage(ResLanguage::English);
    g_bFrameCreateFailed = 0;
    {
        CLKDoc doc;
        CMainFrame f(&doc, nullptr, LARK_EDITION);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(f.LoadFrame());
        QStringList titles;
        for (QAction* a : f.menuBar()->actions())
            titles << a->text();
        struct Expected {
            bool archive;
            int mainButtons;
            const char* lookUp;
            bool suggestions;
        } const expected[] = {
            {true, 23, "&Look Up / Edit Word...", true},
            {false, 18, "&Look Up / Edit Word...", true},
            {false, 17, "&Look Up Word...", false},
        };
        const Expected& e = expected[LARK_EDITION];
        EXPECT_EQ(titles.contains("&Archive"), e.archive);
        EXPECT_EQ(f.GetCommandBars()->ToolBar(206)->actions().size(), e.mainButtons);
        EXPECT_EQ(f.Commands()->Action(32799)->text(), e.lookUp);
        EXPECT_EQ(f.GetCommandBars()->MenuEntry(34091) != nullptr, e.suggestions);
        // The classic main bar lacks the same buttons.
        EXPECT_EQ(f.m_wndToolBar->actions().size(), e.mainButtons);
        // Idioms and the memory's word-list tools belong to the full edition.
        EXPECT_EQ(f.GetCommandBars()->MenuEntry(32861) != nullptr, LARK_EDITION == 0);
    }
    // Each program names itself in its title, as its start-up sets it up.
    SetResourceEdition(LARK_EDITION);
    {
        CLKDoc doc;
        CMainFrame f(&doc, nullptr, LARK_EDITION);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(f.LoadFrame());
        f.ClearBusyFlags();
        f.InitialShowWindow(1);
        const char* names[] = {"Larkspire Studio 12 ", "Larkspire Advance 12 ",
                               "Larkspire Lite 12 "};
        EXPECT_TRUE(f.windowTitle().startsWith(QString::fromLatin1(names[LARK_EDITION])))
            << f.windowTitle().toStdString();
        for (int other = 0; other < 3; ++other) {
            if (other != LARK_EDITION) {
                EXPECT_FALSE(f.windowTitle().contains(QString::fromLatin1(names[other])));
            }
        }
    }
    SetResourceEdition(0);
    lksettings::_ExitOptionen();
}

TEST(EditionWindow, TheDirectionsOptionsAndPhrasesAreReadyBeforeAnyTranslator) {
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    const char* product[] = {"tlarkstudio", "tlarkadvance", "tlarklite"};
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring(product[LARK_EDITION]),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    lksettings::_InitLKGui({});
    lksettings::GetPOptionen()->SetTransDir(1);
    // The user had "line break as end of sentence" on for English-German.
    ASSERT_TRUE(lksettings::SetSectionOption(QString::fromLatin1(tonguekit::GetOptionSect(1)),
                                             QStringLiteral("LineBreakEndsSentence"), 1));
    g_bFrameCreateFailed = 0;
    {
        CLKDoc doc;
        CMainFrame f(&doc, nullptr, LARK_EDITION);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(f.LoadFrame());
        EXPECT_EQ(g_nTransDir, 1);
        EXPECT_EQ(g_hTranslator, -1);
        EXPECT_EQ(f.m_nOptionValue, 1);
#if LARK_EDITION != 0
        EXPECT_EQ(locutions::LCDirection(), 1);
        QString found;
        EXPECT_EQ(locutions::LCLookup(QStringLiteral("Kind regards"), &found, 512), 0);
        EXPECT_EQ(found, QStringLiteral("Mit freundlichen Grüßen"));
        EXPECT_NE(f.m_pMessageDlg, nullptr);
#endif
    }
#if LARK_EDITION != 0
    locutions::LCExit();
#endif
    g_nTransDir = 0;
    lksettings::_ExitOptionen();
}
