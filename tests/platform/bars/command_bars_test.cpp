/*
 * Runs CommandBars, the looks functions and MergeContextMenu on real Qt windows and checks what a
 * user would see or trigger. The command tests build a Bars, load menus or toolbars into it by
 * table number, put handlers on its target and then trigger actions, which reach the target
 * through the registry's route. Menus and toolbars have to be loaded before their entries are
 * looked up. The look tests compare style sheets and grabbed pixels instead, partly against a
 * second window that was coloured in another way. The list of missing resources lies outside these
 * objects, so the test that sets it also clears it.
 */
#include "platform/bars/command_bars.h"

#include "platform/bars/bar_tables.h"
#include "platform/bars/looks.h"
#include "platform/command_registry.h"
#include "support/missing_resources.h"

#include <QComboBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QStyle>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

using namespace lark;

namespace {

// A window with a registry, its bars and one command target. The order of the members matters:
// `commands` and `bars` are given pointers to members declared before them, so these are built
// first and destroyed last.
struct Bars {
    Bars(int edition, ResLanguage language)
        : commands(&window), bars(&window, &commands, edition, language) {
        // The route is a callback that yields the single target, so handlers added to `target`
        // after construction are still found.
        commands.SetRoute([this] { return std::vector<CCmdTarget*>{&target}; });
    }
    // The titles keep their '&' mnemonics, so comparisons have to include them.
    QStringList topTitles() const {
        QStringList out;
        for (QAction* a : window.menuBar()->actions())
            out << a->text();
        return out;
    }
    QMainWindow window;
    CommandRegistry commands;
    CommandBars bars;
    CCmdTarget target;
};

// Compares the whole title including '&'. The result is null when no entry matches and also when
// the matching entry has no menu, so callers check it before use.
QMenu* findMenu(QMenuBar* bar, const QString& title) {
    for (QAction* a : bar->actions())
        if (a->text() == title)
            return a->menu();
    return nullptr;
}

} // namespace

TEST(CommandBars, MenusCarryTheTextsAndKeysOfTheInterfaceLanguage) {
    struct Case {
        ResLanguage language;
        const char* file;
        const char* translateSentence;
        const char* boldKey;
    } cases[] = {
        {ResLanguage::German, "&Datei", "&Satz übersetzen", "Ctrl+Shift+F"},
        {ResLanguage::English, "&File", "Translate &Sentence", "Ctrl+Shift+B"},
        {ResLanguage::French, "&Fichier", "Traduire la &phrase", "Ctrl+Shift+B"},
    };
    for (const Case& c : cases) {
        // Built anew for each language, since the language is fixed in the constructor.
        Bars b(0, c.language);
        ASSERT_TRUE(b.bars.LoadMenuBar(2, QStringLiteral("Menu")));
        // value(0) gives an empty string for an empty list, so a menu bar without entries fails
        // the comparison instead of reading out of range.
        EXPECT_EQ(b.topTitles().value(0), QString::fromUtf8(c.file));
        EXPECT_EQ(b.commands.Action(32794)->text(), QString::fromUtf8(c.translateSentence));
        // F9 is expected in all three languages, unlike the key of command 1093, which differs in
        // German.
        EXPECT_EQ(b.commands.Action(32794)->shortcut(), QKeySequence(Qt::Key_F9));
        // The portable form spells key names the same way on each system and in each locale, so it
        // can be compared with a fixed string.
        EXPECT_EQ(b.commands.Action(1093)->shortcut().toString(QKeySequence::PortableText),
                  QString::fromUtf8(c.boldKey));
        // A command reached only by key is defined too.
        EXPECT_EQ(b.commands.Action(32863)->shortcut().toString(QKeySequence::PortableText),
                  "Ctrl+Alt+T");
    }
}

TEST(CommandBars, EachEditionHasItsOwnMenusAndMainToolbar) {
    // All three use English, so a difference in menus, texts or buttons comes from the edition
    // number alone.
    Bars full(0, ResLanguage::English), mid(1, ResLanguage::English),
        basic(2, ResLanguage::English);
    for (Bars* b : {&full, &mid, &basic}) {
        ASSERT_TRUE(b->bars.LoadMenuBar(2, QString()));
        ASSERT_NE(b->bars.AddToolBar(206, QStringLiteral("Larkspire")), nullptr);
    }
    EXPECT_TRUE(full.topTitles().contains("&Archive"));
    EXPECT_FALSE(mid.topTitles().contains("&Archive"));
    EXPECT_FALSE(basic.topTitles().contains("&Archive"));
    // The same command id carries another text in edition 2, so the wording depends on the edition
    // as well as on the language.
    EXPECT_EQ(full.commands.Action(32799)->text(), "&Look Up / Edit Word...");
    EXPECT_EQ(basic.commands.Action(32799)->text(), "&Look Up Word...");

    // Main toolbar: 23 entries in the full edition, 18 and 17 in the others,
    // the direction box first as a 130-pixel combo box.
    EXPECT_EQ(full.bars.ToolBar(206)->actions().size(), 23);
    EXPECT_EQ(mid.bars.ToolBar(206)->actions().size(), 18);
    EXPECT_EQ(basic.bars.ToolBar(206)->actions().size(), 17);
    QComboBox* direction = full.bars.FindComboBox(33019);
    ASSERT_NE(direction, nullptr);
    EXPECT_EQ(direction->width(), 130);
    // Command 32852 is on the toolbar of edition 0 but not of 1, and 32827 is on that of 1 but not
    // of 2. Checking presence and absence in turn shows that the null results are not just unknown
    // ids.
    EXPECT_NE(full.bars.FindControl(32852), nullptr);
    EXPECT_EQ(mid.bars.FindControl(32852), nullptr);
    EXPECT_NE(mid.bars.FindControl(32827), nullptr);
    EXPECT_EQ(basic.bars.FindControl(32827), nullptr);
    // Buttons carry our own icons.
    EXPECT_FALSE(full.commands.Action(32794)->icon().isNull());
}

TEST(CommandBars, AToolbarButtonRunsItsCommandOnlyWhenEnabled) {
    Bars b(0, ResLanguage::English);
    int runs = 0;
    bool enabled = false;
    b.target.OnCommand(32794, [&] { ++runs; });
    // The update handler reads `enabled` by reference, so the test can change the answer later
    // without registering again.
    b.target.OnUpdateCommandUI(32794, [&](CCmdUI& ui) { ui.Enable(enabled); });
    ASSERT_NE(b.bars.AddToolBar(206, QString()), nullptr);
    QAction* button = b.bars.FindControl(32794);
    ASSERT_NE(button, nullptr);
    // Triggering an action that is disabled has no effect in Qt, and the handler count must stay
    // at 0.
    button->trigger();
    EXPECT_EQ(runs, 0);
    enabled = true;
    // Has the update handlers asked again, so that the button takes over the changed flag before
    // the second trigger.
    b.commands.UpdateAll();
    button->trigger();
    EXPECT_EQ(runs, 1);
}

TEST(CommandBars, HiddenCommandsShowOnlyInExpandedMenus) {
    Bars b(0, ResLanguage::English);
    int runs = 0;
    b.target.OnCommand(32814, [&] { ++runs; });
    ASSERT_TRUE(b.bars.LoadMenuBar(2, QString()));
    ASSERT_NE(b.bars.AddToolBar(219, QString()), nullptr);
    // The hidden set comes from a table by name and edition, here 17 commands. It is set after the
    // menu and toolbar exist, so it has to change menus that are already loaded.
    b.bars.SetHiddenCommands(bars::ToolbarCommands(QStringLiteral("hidden"), 0));
    EXPECT_EQ(b.bars.HiddenCommands().size(), 17);

    QMenu* file = findMenu(b.window.menuBar(), "&File");
    ASSERT_NE(file, nullptr);
    // MenuEntry gives what stands in the menu. For a hidden command this is an action of its own:
    // hiding the registry's shared action would take the toolbar button away too.
    QAction* entry = b.bars.MenuEntry(32814);
    ASSERT_NE(entry, nullptr);
    EXPECT_NE(entry, b.commands.Action(32814)); // a stand-in entry
    EXPECT_TRUE(file->actions().contains(entry));
    // The signal is sent by hand, so the visibility rules run without a menu opening on the
    // screen.
    emit file->aboutToShow();
    EXPECT_FALSE(entry->isVisible());
    b.bars.ExpandMenu(file);
    EXPECT_TRUE(entry->isVisible());
    entry->trigger();
    EXPECT_EQ(runs, 1);
    // The toolbar keeps showing the hidden command's button.
    EXPECT_TRUE(b.commands.Action(1093)->isVisible());
    // With full menus always on, the entries show at once.
    b.bars.SetAlwaysShowFullMenus(true);
    // Closing comes first, so the next showing starts afresh and the entry is visible because of
    // the setting, not because of the earlier expansion.
    emit file->aboutToHide();
    emit file->aboutToShow();
    EXPECT_TRUE(entry->isVisible());
}

TEST(CommandBars, AClickRightAfterAMenuGrewDoesNothing) {
    Bars b(0, ResLanguage::English);
    int runs = 0;
    b.target.OnCommand(32814, [&] { ++runs; });
    ASSERT_TRUE(b.bars.LoadMenuBar(2, QString()));
    b.bars.SetHiddenCommands(bars::ToolbarCommands(QStringLiteral("hidden"), 0));
    b.bars.SetShowFullMenusAfterDelay(true, 10000); // grows only when told below
    QMenu* file = findMenu(b.window.menuBar(), "&File");
    ASSERT_NE(file, nullptr);
    // popup() returns at once, unlike exec(), so the test can go on working with the open menu.
    file->popup(QPoint(10, 10));
    // Until the menu is really on the screen, its entry positions and the mouse events sent to it
    // cannot be relied on.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(file));
    QAction* entry = b.bars.MenuEntry(32814);
    b.bars.ExpandMenu(file);
    ASSERT_TRUE(entry->isVisible());
    // Brings the entry's enabled state up to date, so that the ignored first click is due to the
    // guard and not to a disabled command.
    b.commands.UpdateAll();
    // Works out the position at each call, because expanding the menu moves its entries. The mouse
    // is moved there first, as a real pointer would be before pressing.
    const auto click = [&] {
        const QPoint at = file->actionGeometry(entry).center();
        QTest::mouseMove(file, at);
        QTest::mouseClick(file, Qt::LeftButton, {}, at);
    };
    // The entry has just moved in under the pointer: the click was meant
    // for whatever stood there before.
    click();
    EXPECT_EQ(runs, 0);
    // The early click is swallowed whole: it neither runs the command nor closes the menu, so the
    // user can simply click again.
    EXPECT_TRUE(file->isVisible());
    // The extra 50 ms keep the second click clear of the end of the guard time.
    QTest::qWait(CommandBars::kClickGuardMs + 50);
    click();
    EXPECT_EQ(runs, 1);
}

TEST(CommandBars, InsertsAPopupAndPrunesThroughTheSignal) {
    Bars b(0, ResLanguage::German);
    ASSERT_TRUE(b.bars.LoadMenuBar(183, QString()));
    // Submenus are addressed by their position in the menu bar, counted from 0, so 7 is the
    // eighth.
    QMenu* dictionary = b.bars.SubMenu(7);
    ASSERT_NE(dictionary, nullptr);
    EXPECT_EQ(dictionary->title(), "&Wörterbuch");
    // The arguments are the submenu's position, the place inside it, the number of the pop-up's
    // table and the title. The new entry must then be found at place 4, with the two entries of
    // table 182 below it.
    ASSERT_TRUE(b.bars.InsertPopup(7, 4, 182, "&XML-Wörterbuch"));
    QAction* inserted = dictionary->actions().value(4);
    ASSERT_NE(inserted, nullptr);
    ASSERT_NE(inserted->menu(), nullptr);
    EXPECT_EQ(inserted->text(), "&XML-Wörterbuch");
    EXPECT_EQ(inserted->menu()->actions().size(), 2);
    // Here the submenu does not exist, and in the next line the table does not. Both report false.
    EXPECT_FALSE(b.bars.InsertPopup(42, 0, 182, "x"));
    EXPECT_FALSE(b.bars.InsertPopup(7, 0, 999, "x"));

    QMenu* seen = nullptr;
    // The signal passes on the menu about to open, which lets a listener change its entries before
    // the user sees them.
    QObject::connect(&b.bars, &CommandBars::popupAboutToShow, [&](QMenu* m) { seen = m; });
    emit dictionary->aboutToShow();
    EXPECT_EQ(seen, dictionary);
}

TEST(CommandBars, MissingTablesFailCleanly) {
    Bars b(0, ResLanguage::English);
    // Names are made of the kind of table and its number. The list applies to later loads until it
    // is replaced.
    bars::SetMissingResourcesForTest({"menu:2", "toolbar:219"});
    EXPECT_FALSE(b.bars.LoadMenuBar(2, QString()));
    EXPECT_EQ(b.bars.AddToolBar(219, QString()), nullptr);
    // A failed load must not leave an empty toolbar in the window, so the null result alone is not
    // enough.
    EXPECT_EQ(b.window.findChildren<QToolBar*>().size(), 0);
    // The list would outlive this test's objects and make later tests fail to load the same
    // tables. Clearing it also shows that the same CommandBars can still load after a failure.
    bars::SetMissingResourcesForTest({});
    EXPECT_TRUE(b.bars.LoadMenuBar(2, QString()));
    EXPECT_FALSE(b.bars.LoadMenuBar(4711, QString())); // no such menu
}

TEST(CommandBars, IconSizesApplyToEveryToolbar) {
    Bars b(0, ResLanguage::English);
    QToolBar* main = b.bars.AddToolBar(206, QString());
    QToolBar* format = b.bars.AddToolBar(219, QString());
    ASSERT_TRUE(main && format);
    // Applies to toolbars that already exist. Turning large icons off later gives 16 pixels, not
    // the 10 set here, so that call does not restore an earlier size.
    b.bars.SetIconSize(CommandBars::kSmallIcon);
    EXPECT_EQ(main->iconSize(), QSize(10, 10));
    EXPECT_EQ(format->iconSize(), QSize(10, 10));
    b.bars.SetLargeIcons(true);
    EXPECT_EQ(main->iconSize(), QSize(24, 24));
    b.bars.SetLargeIcons(false);
    EXPECT_EQ(format->iconSize(), QSize(16, 16));
}

TEST(Looks, ThemesAndSkinsByName) {
    QMainWindow window;
    // -1 means that no theme has been set for this window yet.
    EXPECT_EQ(looks::CurrentPaintTheme(&window), -1);
    looks::SetPaintTheme(&window, looks::kOffice2003);
    EXPECT_EQ(looks::PaintThemeName(looks::CurrentPaintTheme(&window)), "Office 2003");
    const QString office2003 = looks::LookStyleSheet(&window);
    EXPECT_FALSE(office2003.isEmpty());
    // Only the file name at the end of the path is kept as the skin's name, as the next check
    // shows.
    EXPECT_TRUE(looks::LoadSkin(&window, "/opt/x/Design/WinXP.Luna.cjstyles"));
    EXPECT_EQ(looks::CurrentSkin(&window), "WinXP.Luna.cjstyles");
    // With both a theme and a skin set, the skin changes the sheet. The theme is still remembered
    // and gives its own sheet again once the skin is gone.
    EXPECT_NE(looks::LookStyleSheet(&window), office2003);
    // An unknown skin leaves none; the theme stays.
    EXPECT_FALSE(looks::LoadSkin(&window, "Other.cjstyles"));
    EXPECT_EQ(looks::CurrentSkin(&window), "");
    EXPECT_EQ(looks::LookStyleSheet(&window), office2003);
    // The standard look is the platform's own.
    looks::SetPaintTheme(&window, looks::kNativeWindows);
    EXPECT_TRUE(looks::LookStyleSheet(&window).isEmpty());
}

namespace {
// Draws the widget with its children into an image, so nothing is read from the screen. The point
// counts image pixels, which match widget coordinates at a display scale of 1.
QColor PixelAt(QWidget* w, QPoint p) {
    return w->grab().toImage().pixelColor(p);
}
// Three pixels in from the right edge, away from the entries at the left, so that the background
// colour is read and not a letter or an icon.
QColor RightEnd(QWidget* bar) {
    return PixelAt(bar, QPoint(bar->width() - 3, bar->height() / 2));
}
QColor Middle(QWidget* bar) {
    return PixelAt(bar, QPoint(bar->width() / 2, bar->height() / 2));
}

// A window with a menu bar, a toolbar, a status bar and, inside its central
// widget, a text box and a status bar of its own.
struct BarsWindow {
    BarsWindow() {
        window.resize(500, 300);
        window.menuBar()->addMenu(QStringLiteral("File"));
        bar = window.addToolBar(QStringLiteral("bar"));
        bar->addAction(QStringLiteral("A"));
        // The first call to statusBar() creates it. The empty message leaves its middle free for
        // reading the background.
        window.statusBar()->showMessage(QString());
        central = new QWidget;
        auto* column = new QVBoxLayout(central);
        edit = new QTextEdit;
        column->addWidget(edit);
        nested = new QStatusBar;
        column->addWidget(nested);
        // The window takes over the central widget, and with it the text box and inner status bar
        // that the layout placed there. The plain pointers kept below are therefore not deleted by
        // this struct.
        window.setCentralWidget(central);
    }
    // The order is menu bar, toolbar, status bar, inner status bar. The bar number in a failure
    // message of the comparison test is an index into this list.
    QList<QImage> Bars() {
        return {window.menuBar()->grab().toImage(), bar->grab().toImage(),
                window.statusBar()->grab().toImage(), nested->grab().toImage()};
    }
    QMainWindow window;
    QToolBar* bar;
    QWidget* central;
    QTextEdit* edit;
    QStatusBar* nested;
};
// Qt gives a widget this internal style when a sheet on the widget or on one of its parents
// applies. The class is not public, so its name is compared.
bool StyledBySheet(QWidget* w) {
    return qstrcmp(w->style()->metaObject()->className(), "QStyleSheetStyle") == 0;
}
} // namespace

// The look colours the window's bars, those inside its views too, and the
// window's own background, whether they show with the window or later, and
// switches back; the other widgets are left to the platform's style.
TEST(Looks, ColourTheBarsOfTheWindowAndOnlyThem) {
    const QColor luna(0xec, 0xe9, 0xd8);
    BarsWindow w;
    QMainWindow& window = w.window;
    auto* later = window.addToolBar(QStringLiteral("later"));
    later->addAction(QStringLiteral("B"));
    // Hidden before the look is set, which makes it the bar that must be coloured only when it
    // shows.
    later->hide();
    // A view's own bar with a sheet of its own, which it keeps.
    const QString own = QStringLiteral("QStatusBar::item { border: none; }");
    // Set before the look, so the look has to add its rules to an existing sheet and later take
    // out only its own part.
    w.nested->setStyleSheet(own);

    looks::SetPaintTheme(&window, looks::kOffice2003);
    looks::LoadSkin(&window, QStringLiteral("WinXP.Luna.cjstyles"));
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // A theme and a skin are both active here, and the skin's colour is the one that shows.
    EXPECT_EQ(RightEnd(window.menuBar()), luna);
    EXPECT_EQ(Middle(window.statusBar()), luna);
    EXPECT_EQ(Middle(w.nested), luna);
    EXPECT_TRUE(w.nested->styleSheet().contains(own));
    EXPECT_TRUE(StyledBySheet(w.bar));
    // A sheet set on the window itself would reach the text box and the central widget as well.
    // These two checks show that only the bars carry it.
    EXPECT_FALSE(StyledBySheet(w.edit));
    EXPECT_FALSE(StyledBySheet(w.central));
    // A bar kept hidden is styled when it shows.
    EXPECT_TRUE(later->styleSheet().isEmpty());
    // Showing the bar is enough for it to take the current look; neither looks function is called
    // again.
    later->show();
    EXPECT_EQ(later->styleSheet(), looks::LookStyleSheet(&window));
    EXPECT_EQ(later->styleSheet(), w.bar->styleSheet());

    // The Office 2003 theme alone: its gradient, not the skin's colour.
    looks::LoadSkin(&window, QString());
    EXPECT_NE(RightEnd(window.menuBar()), luna);
    // The sheet must follow the change in a bar that is already visible, without hiding and
    // showing it.
    EXPECT_EQ(window.menuBar()->styleSheet(), looks::LookStyleSheet(&window));

    // The standard look: the platform's bars again, the own sheet kept.
    const QColor plainMenuBar = [] {
        // The platform's own colour varies between systems, so it is read from an untouched window
        // of the same size and with the same menu.
        QMainWindow plain;
        plain.resize(500, 300);
        plain.menuBar()->addMenu(QStringLiteral("File"));
        plain.show();
        return RightEnd(plain.menuBar());
    }();
    looks::SetPaintTheme(&window, looks::kNativeWindows);
    EXPECT_TRUE(window.menuBar()->styleSheet().isEmpty());
    EXPECT_TRUE(later->styleSheet().isEmpty());
    // Must be equal, not merely contained: nothing of the look may stay behind in the view's
    // sheet.
    EXPECT_EQ(w.nested->styleSheet(), own);
    EXPECT_EQ(RightEnd(window.menuBar()), plainMenuBar);
}

// Each look draws the bars as the same sheet set on the whole window does.
TEST(Looks, BarsLookAsUnderASheetOnTheWholeWindow) {
    struct Look {
        int theme;
        const char* skin;
    };
    const Look looksTable[] = {
        {looks::kOffice2000, ""},
        {looks::kOfficeXP, ""},
        {looks::kOffice2003, ""},
        {looks::kWhidbey, ""},
        {looks::kOffice2007, "Office2007.cjstyles"},
        {looks::kNativeWindows, "WinXP.Luna.cjstyles"},
        {looks::kNativeWindows, "WinXP.Royale.cjstyles"},
    };
    // Two windows of the same build. One gets the look through the looks functions, the other gets
    // the resulting sheet on the whole window as the reference.
    BarsWindow looked, whole;
    looked.window.show();
    whole.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&looked.window));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&whole.window));
    for (const Look& look : looksTable) {
        looks::SetPaintTheme(&looked.window, look.theme);
        // Set in each pass, even when empty, because the skin of the row before would otherwise
        // stay and cover the theme.
        looks::LoadSkin(&looked.window, QString::fromLatin1(look.skin));
        whole.window.setStyleSheet(looks::LookStyleSheet(&looked.window));
        // All bars are compared pixel by pixel, which also catches differences in borders and
        // spacing that a single colour check would miss.
        const QList<QImage> a = looked.Bars(), b = whole.Bars();
        for (int i = 0; i < a.size(); ++i)
            EXPECT_TRUE(a[i] == b[i]) << look.theme << look.skin << " bar " << i;
    }
}

TEST(Looks, SkinsPaintTheWindowBackground) {
    QMainWindow window;
    window.resize(300, 200);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The centre of the 300 by 200 window, which has no central widget and no bars, so the
    // window's own background is what is drawn there.
    const QPoint middle(150, 100);
    // Read before a skin is loaded, to compare with the colour after the last one has been
    // removed.
    const QColor plain = PixelAt(&window, middle);
    looks::LoadSkin(&window, QStringLiteral("WinXP.Royale.cjstyles"));
    EXPECT_EQ(PixelAt(&window, middle), QColor(0xec, 0xee, 0xf2));
    looks::LoadSkin(&window, QStringLiteral("Office2007.cjstyles"));
    EXPECT_EQ(PixelAt(&window, middle), QColor(0xbf, 0xdb, 0xff));
    looks::LoadSkin(&window, QString());
    EXPECT_EQ(PixelAt(&window, middle), plain);
}

TEST(CommandBars, ContextMenusKeepTheMainMenusTextsAndRunTheirCommands) {
    Bars b(0, ResLanguage::English);
    // Loading the main menu first gives command 32799 its main menu text, so the check below can
    // tell whether the context menu overwrote it.
    ASSERT_TRUE(b.bars.LoadMenuBar(2, QStringLiteral("Menu")));
    int ran = 0;
    b.target.OnCommand(32799, [&ran] { ++ran; });
    // The caller owns the returned menu although it has a parent. The pointer is declared after
    // `b`, so the menu goes first and the window does not delete it a second time.
    std::unique_ptr<QMenu> menu(b.bars.LoadPopupMenu(127, &b.window));
    ASSERT_TRUE(menu);
    // The entry is found by its command id, as its text differs from that of the main menu.
    QAction* dictionary = nullptr;
    for (QAction* a : menu->actions())
        if (a->property("larkCommandId").toInt() == 32799)
            dictionary = a;
    ASSERT_TRUE(dictionary);
    // The part after the tab is the key, which Qt shows in its own column of the menu.
    EXPECT_EQ(dictionary->text(), QStringLiteral("&Dictionary...\tF11"));
    EXPECT_EQ(b.commands.Action(32799)->text(), QStringLiteral("&Look Up / Edit Word..."))
        << "the main menu's entry keeps its own wording";
    EXPECT_TRUE(dictionary->isEnabled());
    dictionary->trigger();
    EXPECT_EQ(ran, 1);
    // A command nobody handles is shown disabled.
    for (QAction* a : menu->actions()) {
        if (a->property("larkCommandId").toInt() == 57635) {
            EXPECT_FALSE(a->isEnabled());
        }
    }
    // An unknown table number gives null, not an empty menu.
    EXPECT_EQ(b.bars.LoadPopupMenu(9999, &b.window), nullptr);
}

TEST(MergeContextMenu, AppendsBelowTheTopLevelAndMergesByNameAtIt) {
    // Lists a menu as text with "-" for a separator, so the order and the separators are checked
    // together.
    auto titles = [](const QMenu& m) {
        QStringList out;
        for (QAction* a : m.actions())
            out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    };
    // Used as the source of two merges below, so the first must leave its pop-up usable for the
    // second.
    QMenu speech;
    QMenu* sub = speech.addMenu(QStringLiteral("Text-to-Speech"));
    sub->addAction(QStringLiteral("Rest of Text"));

    // Below the top level: a separator, then the pop-up at the end.
    QMenu context;
    context.addAction(QStringLiteral("Cut"));
    // The last argument tells whether the destination counts as a top level: false adds at the
    // end, true matches pop-ups by name.
    ASSERT_TRUE(MergeContextMenu(&context, &speech, false));
    EXPECT_EQ(titles(context), (QStringList{"Cut", "-", "Text-to-Speech"}));
    // An empty source changes nothing; an empty destination gets no separator.
    QMenu empty, fresh;
    // Having nothing to merge still counts as success. The size stays at 3, so no separator is
    // left hanging at the end.
    ASSERT_TRUE(MergeContextMenu(&context, &empty, false));
    EXPECT_EQ(titles(context).size(), 3);
    ASSERT_TRUE(MergeContextMenu(&fresh, &speech, false));
    EXPECT_EQ(titles(fresh), (QStringList{"Text-to-Speech"}));

    // At the top level: into the pop-up of the same name ('&' ignored), a
    // new pop-up before the help menu.
    QMenu bar;
    QMenu* own = bar.addMenu(QStringLiteral("Text-to-&Speech"));
    own->addAction(QStringLiteral("Stop"));
    // The pop-up that new ones have to stay in front of, which is why "&Tools" ends up second and
    // not last.
    bar.addMenu(QStringLiteral("&Hilfe"));
    QMenu extra;
    extra.addMenu(QStringLiteral("&Tools"))->addAction(QStringLiteral("Merge"));
    // Written without '&', unlike the destination's title, so the match has to ignore it. The
    // destination keeps its own spelling.
    extra.addMenu(QStringLiteral("Text-to-Speech"))->addAction(QStringLiteral("Rest of Text"));
    ASSERT_TRUE(MergeContextMenu(&bar, &extra, true));
    EXPECT_EQ(titles(bar), (QStringList{"Text-to-&Speech", "&Tools", "&Hilfe"}));
    // The merged entries follow the pop-up's own ones after a separator, as in the merge below the
    // top level.
    EXPECT_EQ(titles(*own), (QStringList{"Stop", "-", "Rest of Text"}));
}
