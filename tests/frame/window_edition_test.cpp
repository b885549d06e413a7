// Compiled once per edition: each program's window shows its own menus and
// main toolbar.
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/popup_menu.h"
#if LARK_EDITION != 0
#include "outside/locutions/locutions.h"
#endif
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"

#include <QFile>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lark;

namespace {

const char* const kProducts[] = {"tlarkstudio", "tlarkadvance", "tlarklite"};

// A fresh settings folder and the options library of the edition under test.
void StartOptions(const QTemporaryDir& dir) {
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring(kProducts[LARK_EDITION]),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    lksettings::_InitLKGui({});
}

} // namespace

TEST(EditionWindow, MenusAndMainToolbarOfTheEdition) {
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(StartOptions(dir));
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
    ASSERT_NO_FATAL_FAILURE(StartOptions(dir));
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

namespace {

// The key each command's menu entry must show in a language: the first row
// of the command in that language's key table for this edition, read here
// from the table itself.
QMap<int, QKeySequence> keyTable(const char* code) {
    QMap<int, QKeySequence> keys;
    QFile file(QStringLiteral(":/lark/accelerators/%1.tsv").arg(QLatin1String(code)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << code;
    for (const QString& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const QStringList row = line.split('\t');
        if (line.startsWith('#') || row.size() < 2)
            continue;
        const QString editions = row.value(2).trimmed();
        if (!editions.isEmpty() && !editions.contains(QChar('0' + LARK_EDITION)))
            continue;
        if (!keys.contains(row[0].toInt()))
            keys.insert(row[0].toInt(), QKeySequence(row[1], QKeySequence::PortableText));
    }
    return keys;
}

// Every command entry of a menu and its submenus with the key it shows:
// the text after a tab, else the entry's shortcut, as the menu draws it.
void collectEntries(const QMenu* menu, const CommandRegistry* commands,
                    QList<std::pair<int, QString>>& out) {
    for (QAction* a : menu->actions()) {
        if (a->menu()) {
            collectEntries(a->menu(), commands, out);
            continue;
        }
        if (a->isSeparator())
            continue;
        int id = commands->IdOf(a);
        if (id < 0 && a->objectName().startsWith("hidden"))
            id = a->objectName().mid(6).toInt();
        if (id < 0)
            id = a->property("larkCommandId").toInt();
        const qsizetype tab = a->text().indexOf('\t');
        out.append({id, tab >= 0 ? a->text().mid(tab + 1)
                                 : a->shortcut().toString(QKeySequence::NativeText)});
    }
}

} // namespace

TEST(EditionWindow, EveryMenuEntryShowsTheKeyThatWorks) {
    QTemporaryDir dir;
    ASSERT_NO_FATAL_FAILURE(StartOptions(dir));
    struct Language {
        ResLanguage language;
        const char* code;
        // Keys as the menus of the language write them.
        const char* bold;
        const char* clear;
    } const languages[] = {
        {ResLanguage::German, "de", "Strg+Umschalt+F", "Entf"},
        {ResLanguage::English, "en", "Ctrl+Shift+B", "Del"},
        {ResLanguage::French, "fr", "Ctrl+Maj+B", "Suppr"},
    };
    for (const Language& l : languages) {
        SetResourceLanguage(l.language);
        ASSERT_TRUE(InstallQtTranslation(l.language)) << l.code;
        const QMap<int, QKeySequence> keys = keyTable(l.code);
        g_bFrameCreateFailed = 0;
        CLKDoc doc;
        CMainFrame f(&doc, nullptr, LARK_EDITION);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(f.LoadFrame());
        QList<std::pair<int, QString>> entries;
        for (QAction* a : f.menuBar()->actions())
            if (a->menu())
                collectEntries(a->menu(), f.Commands(), entries);
        // The two text windows' context menus with their speech entries.
        const PopupMenuFunction before = SetPopupMenuFunction(
            [&](QMenu* menu, const QPoint&) { collectEntries(menu, f.Commands(), entries); });
        f.TrackContextMenu(127, 255, QPoint());
        f.TrackContextMenu(128, 256, QPoint());
        SetPopupMenuFunction(before);
        ASSERT_GT(entries.size(), 100) << l.code;
        QMap<int, QString> shown;
        for (const auto& [id, key] : entries) {
            EXPECT_GT(id, 0) << l.code << ": an entry without a command";
            EXPECT_EQ(key, keys.value(id).toString(QKeySequence::NativeText))
                << l.code << ": command " << id << " shows \"" << key.toStdString() << '"';
            shown.insert(id, key);
        }
        // Spot checks in the language's own words: the keys that work.
        EXPECT_EQ(shown.value(1093), QString::fromUtf8(l.bold)) << l.code;
        EXPECT_EQ(shown.value(32800), QString::fromUtf8(l.clear)) << l.code;
        if (LARK_EDITION == 0) {
            EXPECT_TRUE(shown.value(32983).endsWith("+I")) << l.code;
        }
    }
    SetResourceLanguage(ResLanguage::English);
    InstallQtTranslation(ResLanguage::English);
    lksettings::_ExitOptionen();
}
