// Looks, toolbar sizes, the interface language and the help commands in the
// program's real window, started as its main starts it.
#include "app/lk_app.h"
#include "controls/draw_tools.h"
#include "editions/edition.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "panes/dialogs/format_tab_dlg.h"
#include "platform/bars/bar_tables.h"
#include "platform/bars/command_bars.h"
#include "platform/bars/looks.h"
#include "platform/help_viewer.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "platform/timers.h"
#include "support/message_box_recorder.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <gtest/gtest.h>

#include "program_env.h"

namespace lark {
namespace {

// Runs the program's real window through its command registry and checks what the commands leave
// behind: paint theme, skin and style sheets, toolbar icon sizes, menu captions, stored settings
// and the topic the help viewer shows. SetUp gives every fixture test a started application. Tests
// on stored settings end that run with Stop or CloseAndStop and call Start again, which replaces
// app and frame, so widget pointers taken earlier must be fetched anew. The settings folder lasts
// as long as the fixture, so a second start reads what the first one wrote. The help-set test at
// the end needs no window and works from the sets' map files.
class Program : public ::testing::Test {
protected:
    // The settings folder is redirected before the start, so that InitInstance reads and writes
    // below the temporary directory. A fatal failure in here makes GoogleTest skip the test body,
    // but TearDown still runs.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        UseOwnSettingsFolder(dir);
        InstallProgramParts();
        Start();
    }
    // The resource language and the help viewer are process-wide and outlive app, so they are put
    // back by hand. The language test ends in German; without the reset the next test would start
    // with German resources.
    void TearDown() override {
        Stop();
        RemoveProgramParts();
        SetResourceLanguage(ResLanguage::English);
        // There is a window only if the test opened help. It is still reachable through the
        // singleton after the application has gone.
        if (QWidget* help = HelpViewer::Instance().Window())
            delete help;
    }
    // The cast below relies on CreateMainFrame making a CMainFrame. The short wait at the end
    // turns the event loop, so that what the start has queued, such as the first paint, can run
    // before a test looks at the window.
    void Start() {
        app = std::make_unique<CLKApp>(edition::Traits(), &CreateMainFrame);
        ASSERT_TRUE(app->InitInstance(QString()));
        frame = static_cast<CMainFrame*>(app->MainFrame());
        ASSERT_NE(frame, nullptr);
        QTest::qWait(20);
    }
    // Ends the run as the program ends: the frame goes, the options stay
    // written for the next start.
    void Stop() {
        // There is no app if SetUp failed before Start could make one; TearDown comes through here
        // in that case too.
        if (app)
            app->ExitInstance();
        app.reset();
        frame = nullptr;
        // Closed last, because the frame still writes to the options while it is destroyed: a
        // pending interface language is stored only then.
        lksettings::_ExitOptionen();
    }
    // Closes the window as the user does (its settings are saved), then ends
    // the run.
    void CloseAndStop() {
        // With this attribute set, Qt would delete the frame by itself after close(), while Stop
        // still has to end the application with it. Clearing it leaves the deletion to Stop.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_TRUE(frame->close());
        Stop();
    }
    CCmdUI State(int id) { return frame->Commands()->QueryState(id); }
    // The menu entry's caption once the menu has been brought up to date.
    QString Caption(int id) {
        frame->Commands()->Update(id);
        return frame->Commands()->Action(id)->text();
    }
    // Cuts the shown topic down to file name and fragment, so that a test depends neither on the
    // help set's folder nor on its language. A URL ending in /commands.html#c32815 gives
    // "commands.html#c32815", one without a fragment just "index.html".
    QString HelpTopic() {
        const QUrl url = HelpViewer::Instance().CurrentTopic();
        return QFileInfo(url.toLocalFile()).fileName() +
               (url.hasFragment() ? "#" + url.fragment() : QString());
    }

    // Declared first and therefore destroyed last: the folder is still there while the members
    // below are taken down.
    QTemporaryDir dir;
    MessageBoxRecorder boxes;
    std::unique_ptr<CLKApp> app;
    // Borrowed from app; it may be used only between Start and Stop, which sets it back to null.
    CMainFrame* frame = nullptr;
};

// All looks run one after the other in the same window, so each pass also shows that the skin and
// the check mark of the previous look are gone.
TEST_F(Program, EachLookAppliesIsCheckedAndStored) {
    struct Look {
        int command, designType, theme;
        const char* skin;
    };
    // Four rows share the kNativeWindows theme. Two of them differ by their skin, but 33073 and
    // 34033 have theme and skin in common, so only design type, check mark and the colours tested
    // below tell them apart.
    const Look looksTable[] = {
        {33066, 2, looks::kOffice2000, ""},
        {33067, 1, looks::kOfficeXP, ""},
        {33068, 0, looks::kOffice2003, ""},
        {33073, 3, looks::kNativeWindows, ""},
        {34009, 8, looks::kWhidbey, ""},
        {34032, 6, looks::kOffice2007, "Office2007.cjstyles"},
        {34034, 4, looks::kNativeWindows, "WinXP.Luna.cjstyles"},
        {34035, 5, looks::kNativeWindows, "WinXP.Royale.cjstyles"},
        {34033, 7, looks::kNativeWindows, ""},
    };
    // 34009 is applied but is not in this list, so after it all eight entries are expected to be
    // unchecked.
    const int checkable[] = {33066, 33067, 33068, 33073, 34032, 34034, 34035, 34033};
    TimerSet* timers = frame->findChild<TimerSet*>();
    ASSERT_NE(timers, nullptr);
    for (const Look& look : looksTable) {
        // A timer still running from the previous look would make the IsActive check below succeed
        // although this command had started nothing.
        timers->KillTimer(TimerId(CMainFrame::kDictionaryShowTimer));
        ASSERT_TRUE(frame->Commands()->Execute(look.command)) << look.command;
        EXPECT_EQ(frame->m_nDesignType, look.designType) << look.command;
        EXPECT_EQ(looks::CurrentPaintTheme(frame), look.theme) << look.command;
        EXPECT_EQ(looks::CurrentSkin(frame), QString::fromLatin1(look.skin)) << look.command;
        for (int id : checkable)
            EXPECT_EQ(State(id).Check(), id == look.command ? 1 : 0) << look.command << " " << id;
        // The dictionary window comes back half a second later.
        EXPECT_TRUE(timers->IsActive(TimerId(CMainFrame::kDictionaryShowTimer)));
        // 34033 brings two fixed colours and clears m_bSystemColors. The other looks derive theirs
        // from the system colours, so the expected values are computed from GetSysColor instead of
        // being written down.
        if (look.command == 34033) {
            EXPECT_EQ(FromQColor(frame->m_crFace), 0xF8F7F7u);
            EXPECT_EQ(FromQColor(frame->m_crLight), 0xE7E7E7u);
            EXPECT_EQ(frame->m_bSystemColors, 0);
        } else {
            // The Office 2007 theme (with or without an XP skin) takes the
            // button face, the others the window colour.
            const bool office2007 =
                look.command == 34032 || look.command == 34034 || look.command == 34035;
            const int face = office2007 ? COLOR_BTNFACE : COLOR_WINDOW;
            EXPECT_EQ(frame->m_crFace, HLSTransform(GetSysColor(face), -1, 1)) << look.command;
            EXPECT_EQ(frame->m_crLight, HLSTransform(GetSysColor(COLOR_3DLIGHT), -1, 1));
            EXPECT_EQ(frame->m_bSystemColors, 1);
        }
    }
    // The look of the last run comes back at the next start.
    ASSERT_TRUE(frame->Commands()->Execute(34035));
    // The loop ended on type 7, so a stored 5 can only come from the command just run. The profile
    // is read between the two runs, before a new frame exists that could write to it.
    CloseAndStop();
    EXPECT_EQ(GetProfileInt("Design", "Type", -1), 5);
    Start();
    EXPECT_EQ(frame->m_nDesignType, 5);
    EXPECT_EQ(looks::CurrentSkin(frame), QStringLiteral("WinXP.Royale.cjstyles"));
    EXPECT_EQ(State(34035).Check(), 1);
}

// The look reaches the window's bars (also a hidden one when it shows), and
// leaves the views, panes and boxes to the platform's style.
TEST_F(Program, LooksColourTheBarsOnly) {
    // Qt wraps a widget's style in its internal QStyleSheetStyle once a style sheet applies to the
    // widget or to one of its ancestors. The class is not public, hence the comparison by the name
    // in its meta-object.
    const auto bySheet = [](const QWidget* w) {
        return qstrcmp(w->style()->metaObject()->className(), "QStyleSheetStyle") == 0;
    };
    QWidget* source = dynamic_cast<QWidget*>(frame->GetInputView());
    ASSERT_NE(source, nullptr);
    ASSERT_TRUE(frame->Commands()->Execute(34034)); // Luna
    const QString luna = looks::LookStyleSheet(frame);
    ASSERT_FALSE(luna.isEmpty());
    EXPECT_EQ(frame->menuBar()->styleSheet(), luna);
    QToolBar* main = frame->GetCommandBars()->ToolBar(206);
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->styleSheet(), luna);
    EXPECT_TRUE(bySheet(main));
    EXPECT_FALSE(bySheet(source));
    // Status bars inside the view and their direct children are exempt. A widget nested deeper in
    // a status bar would still be checked.
    for (QWidget* w : source->findChildren<QWidget*>()) {
        if (!qobject_cast<QStatusBar*>(w) && !qobject_cast<QStatusBar*>(w->parentWidget())) {
            EXPECT_FALSE(bySheet(w)) << w->metaObject()->className();
        }
    }
    // Reads a painted pixel, since an assigned sheet does not yet prove that the bar is drawn with
    // it. The spot is three pixels from the right edge at half height, away from the menu titles
    // on the left, so it shows the bar's background.
    const QImage bar = frame->menuBar()->grab().toImage();
    EXPECT_EQ(bar.pixelColor(bar.width() - 3, bar.height() / 2), QColor(0xec, 0xe9, 0xd8));
    // The special-characters bar starts hidden: it takes the look as it shows.
    QToolBar* chars = frame->GetCommandBars()->ToolBar(212);
    ASSERT_NE(chars, nullptr);
    ASSERT_FALSE(chars->isVisible());
    ASSERT_TRUE(frame->Commands()->Execute(33068)); // Office 2003
    const QString office2003 = looks::LookStyleSheet(frame);
    EXPECT_EQ(main->styleSheet(), office2003);
    // No event processing lies between show() and the check: the bar has to take the look within
    // the call, not at some later turn of the event loop.
    chars->show();
    EXPECT_EQ(chars->styleSheet(), office2003);
    ASSERT_TRUE(frame->Commands()->Execute(33073)); // the platform's own
    // The platform's own look must take the sheet away, not set another one. With an empty sheet
    // Qt drops its wrapper style, which is what bySheet tests for.
    EXPECT_TRUE(frame->menuBar()->styleSheet().isEmpty());
    EXPECT_TRUE(main->styleSheet().isEmpty());
    EXPECT_FALSE(bySheet(main));
}

// The engine, whose lexicons are read whole, loads after the window's first
// paint, not before it.
TEST_F(Program, TheEngineLoadsAfterTheFirstPaint) {
    // Start ends with a wait in which the first paint may already come. The run is therefore ended
    // and begun again by hand without that wait, to see the state before any event is processed.
    Stop();
    app = std::make_unique<CLKApp>(edition::Traits(), &CreateMainFrame);
    ASSERT_TRUE(app->InitInstance(QString()));
    frame = static_cast<CMainFrame*>(app->MainFrame());
    ASSERT_NE(frame, nullptr);
    // -1 stands for no translator. As the handle is global, this also shows that ending the
    // previous run has released its engine.
    EXPECT_EQ(g_hTranslator, -1);
    EXPECT_TRUE(frame->m_bEngineAfterFirstPaint);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Five seconds is only the upper limit; qWaitFor returns as soon as the handle has changed.
    EXPECT_TRUE(QTest::qWaitFor([] { return g_hTranslator != -1; }, 5000));
    EXPECT_FALSE(frame->m_bEngineAfterFirstPaint);
    // The page's subject areas are read from the engine now.
    QString subjects;
    EXPECT_TRUE(frame->GetSubjHumanText(subjects));
}

TEST_F(Program, ToolbarSizesSwitchTheIconsAndAreStored) {
    CommandBars* bars = frame->GetCommandBars();
    QToolBar* main = bars->ToolBar(206);
    ASSERT_NE(main, nullptr);
    // 33072 comes first and again last. It is thus tested from the size at the start and after the
    // smaller ones, and it leaves setting 4 behind for the check of the stored value.
    const struct {
        int command, setting, pixels;
    } sizes[] = {{33072, 4, 24}, {33070, 0, 10}, {33071, 2, 16}, {33072, 4, 24}};
    for (const auto& s : sizes) {
        ASSERT_TRUE(frame->Commands()->Execute(s.command));
        EXPECT_EQ(frame->m_nToolbarSize, s.setting);
        for (QToolBar* bar : bars->ToolBars())
            EXPECT_EQ(bar->iconSize(), QSize(s.pixels, s.pixels))
                << bar->objectName().toStdString();
        // Only normal and large set the large-icon option.
        if (s.setting != 0) {
            EXPECT_EQ(bars->LargeIcons(), s.setting == 4);
        }
        // The small size has no menu entry, yet its check mark follows too.
        for (int id : {33070, 33071, 33072})
            EXPECT_EQ(State(id).Check(), id == s.command ? 1 : 0);
        // A button shows the icon drawn for that size, not a scaled one.
        QToolButton* button = nullptr;
        // QToolBar makes its buttons itself, so the one for 32801 is found by the action it shows.
        // If none matches, button stays null and the assertion below stops the test.
        for (QToolButton* b : main->findChildren<QToolButton*>())
            if (b->defaultAction() == frame->Commands()->Action(32801))
                button = b;
        ASSERT_NE(button, nullptr);
        // availableSizes lists the sizes the icon holds pixmaps for. An icon merely scaled for
        // display would not gain an entry: after 33070 there must be a 10 by 10 pixmap.
        EXPECT_TRUE(button->icon().availableSizes().contains(QSize(s.pixels, s.pixels)));
    }
    CloseAndStop();
    EXPECT_EQ(GetProfileInt("Toolbar", "Size", -1), 4);
    Start();
    EXPECT_EQ(frame->m_nToolbarSize, 4);
    // The bar is fetched from the new frame, because main belongs to the run that has ended.
    EXPECT_EQ(frame->GetCommandBars()->ToolBar(206)->iconSize(), QSize(24, 24));
}

TEST_F(Program, InterfaceLanguageTakesEffectAtTheNextStart) {
    // m_nGuiLang is the language of the current run (here 1 for English, 0 for German after the
    // restart). m_nNextGuiLang holds the choice waiting for the next start, or -1 if there is
    // none.
    EXPECT_EQ(frame->m_nGuiLang, 1);
    EXPECT_EQ(State(34021).Check(), 1);
    EXPECT_EQ(Caption(34021), QStringLiteral("English"));
    // English chosen while English is in force: no suffix.
    ASSERT_TRUE(frame->Commands()->Execute(34021));
    EXPECT_EQ(Caption(34021), QStringLiteral("English"));
    // French first, then German: the later choice replaces the earlier one, so French must lose
    // both its check mark and its suffix. English loses its check mark too, although it stays in
    // force until the end of the run.
    ASSERT_TRUE(frame->Commands()->Execute(34023));
    ASSERT_TRUE(frame->Commands()->Execute(34022));
    EXPECT_EQ(frame->m_nNextGuiLang, 0);
    EXPECT_EQ(State(34022).Check(), 1);
    EXPECT_EQ(Caption(34022), QStringLiteral("German (after restart)"));
    EXPECT_EQ(State(34023).Check(), 0);
    EXPECT_EQ(Caption(34023), QStringLiteral("French"));
    EXPECT_EQ(State(34021).Check(), 0);
    // Nothing changes in this run.
    EXPECT_EQ(ResourceLanguage(), ResLanguage::English);
    EXPECT_EQ(frame->menuBar()->actions().value(0)->text(), QStringLiteral("&File"));

    // Stop without closing the window is enough here, because the pending language is stored when
    // the frame is destroyed, not when it is closed.
    Stop();
    Start();
    EXPECT_EQ(frame->m_nGuiLang, 0);
    EXPECT_EQ(frame->m_nNextGuiLang, -1);
    EXPECT_EQ(ResourceLanguage(), ResLanguage::German);
    QStringList titles;
    for (QAction* a : frame->menuBar()->actions())
        titles << a->text();
    EXPECT_EQ(titles.value(0), QStringLiteral("&Datei"));
    EXPECT_TRUE(titles.contains(QStringLiteral("&Hilfe")));
    EXPECT_EQ(State(34022).Check(), 1);
    // The caption now comes from the German resources. It has no suffix, as the chosen language is
    // the one in force.
    EXPECT_EQ(Caption(34022), QStringLiteral("Deutsch"));
    // Help follows the interface language too.
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_CONTENTS));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().toLocalFile().endsWith("/de/index.html"));
}

TEST_F(Program, HelpOnTheCurrentCommandOpensThePageOfTheLastMenuItem) {
    // Nothing highlighted yet: the main window's page.
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_CURRENT));
    EXPECT_EQ(HelpTopic(), QStringLiteral("main_window.html"));

    // Highlighting an entry of the Edit menu, then leaving the menu.
    QMenu* edit = frame->GetCommandBars()->SubMenu(1);
    ASSERT_NE(edit, nullptr);
    // popup() returns at once, unlike exec(), so the test can carry on while the menu is open.
    edit->popup(QPoint(0, 0));
    QAction* find = frame->Commands()->Action(32815);
    ASSERT_TRUE(edit->actions().contains(find));
    edit->setActiveAction(find);
    EXPECT_EQ(frame->m_nLastMenuId, 32815);
    // Leaving the menu must not clear m_nLastMenuId, for help is asked for only after the menu has
    // closed and still has to find 32815.
    edit->hide();
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_CURRENT));
    EXPECT_EQ(HelpTopic(), QStringLiteral("commands.html#c32815"));
    auto* browser = HelpViewer::Instance().Window()->findChild<QTextBrowser*>();
    ASSERT_NE(browser, nullptr);
    // The topic's address alone would not show that the page was loaded, so a piece of its text is
    // looked for as well.
    EXPECT_TRUE(browser->toPlainText().contains(QStringLiteral("Searches the active view")));

    // Help Contents last: the contents.
    frame->OnMenuSelect(CMainFrame::ID_HELP_CONTENTS);
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_CURRENT));
    EXPECT_EQ(HelpTopic(), QStringLiteral("index.html"));

    // The XML dictionary commands have their help in the export library.
    ASSERT_NE(app->MemLexBridge().ShowHelp, nullptr);
    // OnMenuSelect is called directly in place of highlighting an entry. The help for these two
    // ids appears in a top-level window of its own, not in the HelpViewer, so it is searched for
    // by object name among the visible windows.
    for (int id : {32981, 32982}) {
        frame->OnMenuSelect(id);
        ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_CURRENT));
        QWidget* tmHelp = nullptr;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("TmHelp") && w->isVisible())
                tmHelp = w;
        ASSERT_NE(tmHelp, nullptr) << id;
        // Closed before the next id is tried; otherwise the second pass could find the window of
        // the first and succeed without any help having been opened.
        tmHelp->close();
        QTest::qWait(5);
    }
}

TEST_F(Program, HelpMenuAndAddOnTopics) {
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_CONTENTS));
    EXPECT_EQ(HelpTopic(), QStringLiteral("index.html"));
    // These ids also serve as context numbers in the help sets; the HelpSets test checks that
    // every set's map contains them.
    const std::pair<int, const char*> topics[] = {
        {34105, "acquirekit.html"}, {34107, "pickwise.html"}, {34108, "lexwell.html"}};
    for (const auto& [id, page] : topics) {
        frame->OnHelpIDMenus(id);
        EXPECT_EQ(HelpTopic(), QString::fromLatin1(page)) << id;
    }
    // Help on using help is always offered.
    EXPECT_TRUE(State(CMainFrame::ID_HELP_USING).IsEnabled());
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_HELP_USING));
}

TEST_F(Program, ContextHelpShowsTheClickedButtonsPageInsteadOfRunningIt) {
    QToolBar* main = frame->GetCommandBars()->ToolBar(206);
    ASSERT_NE(main, nullptr);
    QToolButton* translate = nullptr;
    for (QToolButton* b : main->findChildren<QToolButton*>())
        if (b->defaultAction() == frame->Commands()->Action(32794))
            translate = b;
    ASSERT_NE(translate, nullptr);
    QSignalSpy executed(frame->Commands(), &CommandRegistry::commandExecuted);
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_CONTEXT_HELP));
    EXPECT_TRUE(frame->InContextHelpMode());
    // Entering the mode was itself a command and may have been recorded. With the spy emptied
    // here, anything in it after the click would mean that the button's command ran.
    executed.clear();
    QTest::mouseClick(translate, Qt::LeftButton);
    // The mode lasts for one click, which is why it is entered again before each of the following
    // steps.
    EXPECT_FALSE(frame->InContextHelpMode());
    EXPECT_EQ(HelpTopic(), QStringLiteral("commands.html#c32794"));
    EXPECT_TRUE(executed.isEmpty());
    // Escape leaves the mode without help; a click on the text opens the
    // main window's page.
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_CONTEXT_HELP));
    QTest::keyClick(frame, Qt::Key_Escape);
    EXPECT_FALSE(frame->InContextHelpMode());
    ASSERT_TRUE(frame->Commands()->Execute(CMainFrame::ID_CONTEXT_HELP));
    auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
    ASSERT_NE(source, nullptr);
    // The click goes to the text control inside the view, so the mode has to catch clicks on
    // nested child widgets too, not only on the frame and its bars.
    QTest::mouseClick(source->Control(), Qt::LeftButton);
    EXPECT_EQ(HelpTopic(), QStringLiteral("main_window.html"));
}

TEST_F(Program, FormatTabsSetsTheParagraphsTabStopsThroughTheDialog) {
    auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
    ASSERT_NE(source, nullptr);
    TextControl* control = source->Control();
    // The initialiser gives alignment first, then position. Positions count 1440 to the inch, so 2
    // cm is 2 / 2.54 * 1440 = 1133.9, rounded to 1134.
    control->SetTabStops({{2, 1134}});
    source->setFocus();
    frame->activateWindow();
    QCoreApplication::processEvents();
    bool seen = false;
    // DispatchCommand below returns only when the modal dialog has ended, so the steps for it are
    // queued beforehand and run in the dialog's own event loop. If no dialog opened, seen would
    // remain false.
    QTimer::singleShot(50, [&] {
        auto* dialog = qobject_cast<CFormatTabDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        seen = true;
        // What the paragraph had is listed.
        auto* box = dialog->findChild<QComboBox*>(QStringLiteral("110"));
        EXPECT_EQ(box->itemText(0), QStringLiteral("2 cm"));
        // A stop at 0 and one at 1 inch; the list keeps all three.
        QTest::keyClicks(box->lineEdit(), QStringLiteral("0"));
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("151")), Qt::LeftButton);
        box->lineEdit()->clear();
        QTest::keyClicks(box->lineEdit(), QStringLiteral("1 in"));
        // "1 in" stands only in the edit field, as button 151 was not pressed for it. Button 1 has
        // to take it over as well as end the dialog, or just two stops would come out.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("1")), Qt::LeftButton);
    });
    source->DispatchCommand(CLKView::ID_FORMAT_TABS);
    EXPECT_TRUE(seen);
    const std::vector<TabStop> stops = control->TabStops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].position, 0);
    // The positions pass through text such as "2 cm" and back, so a deviation of up to 10 units is
    // allowed. The old stop has to keep its alignment of 2 through the dialog.
    EXPECT_NEAR(stops[1].position, 1134, 10);
    EXPECT_EQ(stops[1].alignment, 2);
    EXPECT_NEAR(stops[2].position, 1440, 10);
}

// Every context a help set maps opens a page with text in every language,
// sections named by the map exist, and every command of the menus and the
// main toolbars has its page.
TEST(HelpSets, EveryContextOpensANonEmptyPageInEachLanguage) {
    const struct {
        const char* file;
        ResLanguage language;
    } sets[] = {{"larkfullD.chm", ResLanguage::German},
                {"larkfullE.chm", ResLanguage::English},
                {"larkfullf.chm", ResLanguage::French}};
    for (const auto& set : sets) {
        // A set's .chm name leads to a folder of pages with a map.tsv, whose first tab-separated
        // column is the context number.
        const QString folder = HelpViewer::HelpSetFolder(QString::fromLatin1(set.file));
        ASSERT_FALSE(folder.isEmpty()) << set.file;
        QFile map(folder + "/map.tsv");
        ASSERT_TRUE(map.open(QIODevice::ReadOnly | QIODevice::Text));
        QList<quint32> contexts;
        for (const QString& line : QString::fromUtf8(map.readAll()).split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            bool ok = false;
            // Base 0 lets the prefix decide, so the map may hold 34105 as well as 0x20080.
            contexts << line.section('\t', 0, 0).toUInt(&ok, 0);
            ASSERT_TRUE(ok) << line.toStdString();
        }
        // What the commands of this work open.
        for (quint32 needed : {34105u, 34107u, 34108u, 0x20080u, 0x200A7u})
            EXPECT_TRUE(contexts.contains(needed)) << set.file << " " << std::hex << needed;
        // Collects command ids from two menus and four toolbars, leaving out menu rows of another
        // kind. An id found in both places is just checked twice.
        QList<int> commands;
        for (int menu : {2, 182})
            for (const bars::MenuRow& row : bars::MenuRows(menu, set.language, 0))
                if (row.kind == bars::MenuRow::Command)
                    commands << row.id;
        for (const QString& list : {QStringLiteral("206"), QStringLiteral("227"),
                                    QStringLiteral("219"), QStringLiteral("212")})
            commands << bars::ToolbarCommands(list, 0);
        // A command's context is its id plus kCommandHelpBase, not the bare id as with 34105
        // above.
        for (int id : commands)
            EXPECT_TRUE(contexts.contains(quint32(CMainFrame::kCommandHelpBase + id)))
                << set.file << " command " << id;
        for (quint32 context : contexts) {
            ASSERT_TRUE(HtmlHelp(nullptr, QString::fromLatin1(set.file), HH_HELP_CONTEXT, context))
                << set.file << " " << std::hex << context;
            auto* browser = HelpViewer::Instance().Window()->findChild<QTextBrowser*>();
            // Counted after trimming, so that a blank page or one with only a short heading fails.
            EXPECT_GT(browser->toPlainText().trimmed().size(), 40) << std::hex << context;
            const QUrl url = HelpViewer::Instance().CurrentTopic();
            // The browser shows a page even when the section is not in it, so the file itself is
            // searched. For the fragment c32815 it must contain name="c32815"; an anchor written
            // with id= would not count.
            if (url.hasFragment()) {
                QFile page(url.toLocalFile());
                ASSERT_TRUE(page.open(QIODevice::ReadOnly));
                EXPECT_TRUE(page.readAll().contains("name=\"" + url.fragment().toUtf8() + "\""))
                    << url.toString().toStdString();
            }
        }
        ASSERT_TRUE(HtmlHelp(nullptr, QString::fromLatin1(set.file), HH_DISPLAY_TOPIC, 0));
    }
    // There is no fixture here to clear up, so the test deletes the viewer's window itself.
    delete HelpViewer::Instance().Window();
}

} // namespace
} // namespace lark
