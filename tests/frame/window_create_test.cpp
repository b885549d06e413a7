// Window creation, docking panes and the frame's lifecycle, driven offscreen.
#include "app/lk_doc.h"
#include "controls/color_box.h"
#include "controls/lk_splitter_wnd.h"
#include "frame/main_frame.h"
#include "frame/placeholder_view.h"
#include "outside/lksettings/lksettings.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/bars/bar_tables.h"
#include "platform/bars/command_bars.h"
#include "platform/bars/docking_pane_manager.h"
#include "platform/bars/looks.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "support/missing_resources.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>
#include <gtest/gtest.h>
#include <memory>
#include <utility>

using namespace lark;

namespace {

using State = CDockingPane::State;

// Factories of a pane object of our own for each of the four panes.
void SetFakePanes();

// Drives CMainFrame offscreen from creation to close and checks its bars, docking panes, views and
// stored settings. SetUp points the configuration at a temporary directory, starts the options and
// registers fake panes, so a test begins without a stored layout. Tests get a created frame from
// make or a shown one from start, change it through commands or public members, and read the
// result from the frame, the profile or a MessageBoxRecorder. Language, missing resources, pane
// factories and the frame's global flags are shared by the whole process, so SetUp and TearDown
// put them back.
class Window : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Has to be set before the options start, so that settings are read from and written to
        // the temporary directory and not the user's own configuration.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        startOptions();
        // These globals keep their values from one test to the next in the same process; a
        // g_bLayoutSaved left at 1 would spoil the first-start checks.
        g_bFrameCreateFailed = 0;
        g_bLayoutSaved = 0;
        g_hTranslator = -1;
        SetResourceLanguage(ResLanguage::English);
        bars::SetMissingResourcesForTest({});
        SetFakePanes();
    }
    void TearDown() override {
        bars::SetMissingResourcesForTest({});
        CMainFrame::SetPaneFactories({});
        SetResourceLanguage(ResLanguage::English);
        lksettings::_ExitOptionen();
    }
    // Also called by a test that has changed the settings file: _ExitOptionen followed by this
    // reads the file again.
    static void startOptions() {
        ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                            lksettings::QESstring("release12"), {}, {}),
                  nullptr);
        lksettings::_InitLKGui({});
        lksettings::_InitUebersetzer({});
    }
    // A frame made as the application makes it (not deleted on close).
    std::unique_ptr<CMainFrame> make(CLKDoc* document) {
        auto frame = std::make_unique<CMainFrame>(document);
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The frame is handed back even when LoadFrame failed.
        EXPECT_TRUE(frame->LoadFrame());
        return frame;
    }
    // Creation and the first showing, as the start-up does them.
    std::unique_ptr<CMainFrame> start(CLKDoc* document) {
        auto frame = make(document);
        frame->ClearBusyFlags();
        frame->InitialShowWindow(1);
        // Lets the posted show and layout events run, so that a test reads settled sizes and
        // visibility.
        QCoreApplication::processEvents();
        return frame;
    }
    // The titles keep the ampersand of the access key, as in "&File".
    static QStringList menuTitles(CMainFrame* f) {
        QStringList out;
        for (QAction* a : f->menuBar()->actions())
            out << a->text();
        return out;
    }
    QTemporaryDir dir;
};

// A pane object of our own, to see what the frame does with it.
struct FakeWordsPane : IUnknownWordsPane {
    // The label starts without a parent and the fake never deletes it. Once the frame has put it
    // into a docking pane, its Qt parent frees it.
    FakeWordsPane() : window(new QLabel("words")) {}
    ~FakeWordsPane() override = default;
    QWidget* Window() override { return window; }
    void AddWord(const QString&) override {}
    bool AddUnknownWords(const QString&, const QString&) override { return false; }
    void DeleteAll() override {}
    void EnableButtons(bool) override {}
    QStringList Words() const override { return {}; }
    QLabel* window;
};

// Records the states and status texts it is given, in order, so that a test can ask which page was
// shown last. The two flags of CreateState are dropped.
struct FakeAssistant : IAssistantPane {
    FakeAssistant() : window(new QLabel("assistant")) {}
    QWidget* Window() override { return window; }
    void CreateState(int state, bool, bool) override { states.push_back(state); }
    void SetStatus(const QString& text, bool) override { status.push_back(text); }
    QLabel* window;
    std::vector<int> states;
    QStringList status;
};

struct FakeSentInfo : ISentInfoPane {
    FakeSentInfo() : window(new QLabel("sentence")) {}
    QWidget* Window() override { return window; }
    int ShowSentence(const SentInfo*, const QString*, const QString*) override { return 0; }
    QLabel* window;
};

struct FakeStatistics : IStatisticsPane {
    FakeStatistics() : window(new QLabel("statistics")) {}
    QWidget* Window() override { return window; }
    void ShowStatistics() override {}
    StatCounters& Counters() override { return counters; }
    void ResetCounters() override {}
    void SetTitle(const QString&) override {}
    // Shows the label as a real pane might; a label not yet inside a docking pane would then
    // appear as a window of its own.
    void StartTiming() override { window->show(); }
    void StopTiming(int) override {}
    void UpdateElapsedTime() override {}
    bool Recording() const override { return true; }
    void SetRecording(bool) override {}
    void SetRunning(bool) override {}
    QLabel* window;
    StatCounters counters;
};

// Defined after the fakes it creates but declared above the fixture, whose SetUp calls it. Each
// call of a factory makes a new object, so two frames in one test share no pane.
void SetFakePanes() {
    CMainFrame::PaneFactories factories;
    factories.unknownWords = [](CMainFrame*, int) -> IUnknownWordsPane* {
        return new FakeWordsPane;
    };
    factories.sentInfo = [](CMainFrame*) -> ISentInfoPane* { return new FakeSentInfo; };
    factories.assistant = [](CMainFrame*) -> IAssistantPane* { return new FakeAssistant; };
    factories.statistics = [](CMainFrame*, int) -> IStatisticsPane* { return new FakeStatistics; };
    CMainFrame::SetPaneFactories(factories);
}

} // namespace

TEST_F(Window, CreationBuildsBarsPanesAndTheHiddenControl) {
    CLKDoc doc;
    auto f = make(&doc);
    // value(0) gives an empty string when there is no menu, so the check fails instead of reading
    // past the end.
    EXPECT_EQ(menuTitles(f.get()).value(0), "&File");
    EXPECT_EQ(f->menuBar()->windowTitle(), "Menu");
    CommandBars* bars = f->GetCommandBars();
    ASSERT_NE(bars, nullptr);
    for (int id : {206, 219, 227, 212})
        ASSERT_NE(bars->ToolBar(id), nullptr) << id;
    EXPECT_EQ(bars->ToolBar(206)->windowTitle(), "Larkspire");
    EXPECT_EQ(bars->ToolBar(219)->windowTitle(), "Formatting Toolbar");
    EXPECT_EQ(bars->ToolBar(227)->windowTitle(), "Standard");
    EXPECT_TRUE(bars->ToolBar(212)->isHidden());
    EXPECT_FALSE(bars->ToolBar(206)->isHidden());
    // The classic bars stand hidden, the format bar with its four boxes.
    EXPECT_EQ(f->m_wndFormatBar->findChild<QComboBox*>("106"), f->m_wndZoomBox);
    // Nine entries make "Page" the last one at index 8, the index the caret refresh selects for a
    // page view.
    EXPECT_EQ(f->m_wndZoomBox->count(), 9);
    EXPECT_EQ(f->m_wndZoomBox->currentText(), "100%");
    EXPECT_EQ(f->m_wndZoomBox->itemText(8), "Page");
    EXPECT_EQ(f->m_wndToolBar->windowTitle(), "Toolbar");
    EXPECT_EQ(f->m_wndToolBar->actions().size(), 23);
    EXPECT_EQ(f->m_nCharMapSet, 1);
    // Status bar with the two lock fields.
    EXPECT_EQ(f->statusBar(), f->m_wndStatusBar);
    EXPECT_NE(f->m_wndStatusBar->findChild<QLabel*>("59137"), nullptr);
    EXPECT_NE(f->m_wndStatusBar->findChild<QLabel*>("59138"), nullptr);
    // The hidden transfer control exists from the start.
    auto* hc = qobject_cast<TextControl*>(f->m_hHiddenText);
    ASSERT_NE(hc, nullptr);
    EXPECT_EQ(hc->objectName(), "HC");
    EXPECT_TRUE(hc->isHidden());
    EXPECT_TRUE(f->m_strDesignDir.endsWith("/Design/"));
    // The four panes with their titles; at the first start (no layout)
    // the assistant is docked in front, the others hidden to the edge.
    ASSERT_NE(f->m_paneManager, nullptr);
    // No layout was stored in the fresh configuration directory, so the states below are the
    // built-in arrangement and not a restored one.
    EXPECT_EQ(g_bLayoutSaved, 0);
    const std::pair<int, const char*> titles[] = {{257, "Assistant"},
                                                  {259, "Unknown words"},
                                                  {260, "Current Sentence"},
                                                  {261, "Translation"}};
    for (const auto& [id, title] : titles) {
        CDockingPane* pane = f->m_paneManager->FindPane(id);
        ASSERT_NE(pane, nullptr) << id;
        EXPECT_EQ(pane->GetTitle(), title);
        EXPECT_EQ(pane->GetState(), id == 257 ? State::Docked : State::AutoHidden) << id;
    }
    EXPECT_EQ(f->m_paneManager->FindPane(258), nullptr);
    // Creation leaves the pane colours and assistant switches set.
    EXPECT_EQ(f->m_bSystemColors, 1);
    EXPECT_EQ(f->toviNeeded, 1);
}

TEST_F(Window, CommandsOfTheFrameAreFoundById) {
    CLKDoc doc;
    auto f = make(&doc);
    f->ClearBusyFlags();
    for (int id : {257, 259, 260, 261, 34031})
        EXPECT_TRUE(f->HasCommandHandler(id)) << id;
    EXPECT_TRUE(f->HasCommandHandler(258)); // inside the range, no pane
    // Showing one pane by command docks it and hides the other three.
    ASSERT_TRUE(f->Commands()->Execute(260));
    for (int id : {257, 259, 260, 261})
        EXPECT_EQ(f->m_paneManager->FindPane(id)->GetState(),
                  id == 260 ? State::Docked : State::AutoHidden)
            << id;
    // An id without a pane hides the four and shows none.
    EXPECT_TRUE(f->Commands()->Execute(258));
    for (CDockingPane* pane : f->m_paneManager->Panes())
        EXPECT_EQ(pane->GetState(), State::AutoHidden);
    // Docks one pane first. All four are hidden at this point, and the standard layout would
    // otherwise have nothing to change.
    f->Commands()->Execute(260);
    // The standard layout: one group at the left, all hidden to the edge.
    ASSERT_TRUE(f->Commands()->Execute(34031));
    for (CDockingPane* pane : f->m_paneManager->Panes())
        EXPECT_EQ(pane->GetState(), State::AutoHidden);
    EXPECT_EQ(f->m_paneManager->Panes().size(), 4);
    // Bar buttons and menu entries are the registry's actions.
    EXPECT_EQ(f->GetCommandBars()->FindControl(32794), f->Commands()->Action(32794));
}

TEST_F(Window, MenusAndPanesFollowTheInterfaceLanguage) {
    // A null assistant title means that the expected text is taken from the string resource
    // instead of being written here.
    const std::tuple<ResLanguage, const char*, const char*> cases[] = {
        {ResLanguage::German, "&Datei", "Assistent"},
        {ResLanguage::French, "&Fichier", nullptr},
    };
    for (const auto& [language, file, assistant] : cases) {
        // Set before the frame is made, since the menu and pane titles are checked right after
        // creation.
        SetResourceLanguage(language);
        CLKDoc doc;
        auto f = make(&doc);
        EXPECT_EQ(menuTitles(f.get()).value(0), file);
        const QString title = f->m_paneManager->FindPane(257)->GetTitle();
        // The pane title is the first line of the resource: section('\n', 0, 0) turns "a\nb" into
        // "a".
        EXPECT_EQ(title,
                  assistant ? QString::fromUtf8(assistant) : ResString(61425).section('\n', 0, 0));
    }
}

TEST_F(Window, AFailedBarStopsCreationAndSaysWhy) {
    // The first three cases stop creation silently. From the status bar on, the user gets one
    // message box and g_bFrameCreateFailed is set.
    struct Case {
        const char* missing;
        int box;    // 0: traced only
        bool fatal; // marks the whole start as failed
    } cases[] = {
        {"menu:2", 0, false},
        {"toolbar:206", 0, false},
        {"toolbar:212", 0, false},
        {"statusbar", 32812, true},
        {"toolbar:classic-main", 32806, true},
        {"toolbar:classic-standard", 32806, true},
        {"toolbar:classic-format", 32808, true},
        {"toolbar:classic-charmap", 61372, true},
    };
    for (const Case& c : cases) {
        // A fatal case leaves the flag at 1, which would make a following case that expects 0
        // fail.
        g_bFrameCreateFailed = 0;
        bars::SetMissingResourcesForTest({c.missing});
        MessageBoxRecorder boxes;
        CLKDoc doc;
        // Built here and not through make, which expects LoadFrame to succeed. Being on the stack,
        // the frame must not delete itself on close, hence the attribute below.
        CMainFrame frame(&doc);
        frame.setAttribute(Qt::WA_DeleteOnClose, false);
        EXPECT_FALSE(frame.LoadFrame()) << c.missing;
        EXPECT_EQ(g_bFrameCreateFailed, c.fatal ? 1 : 0) << c.missing;
        if (c.box) {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.missing;
            EXPECT_EQ(boxes.Boxes()[0].text, ResString(c.box));
        } else {
            EXPECT_TRUE(boxes.Boxes().empty()) << c.missing;
        }
    }
}

TEST_F(Window, APaneThatCannotBeMadeIsReportedAndCreationGoesOn) {
    FakeWordsPane* made = nullptr;
    CMainFrame::PaneFactories factories;
    factories.unknownWords = [](CMainFrame*, int) -> IUnknownWordsPane* { return nullptr; };
    factories.statistics = [](CMainFrame*, int) -> IStatisticsPane* { return nullptr; };
    factories.sentInfo = [](CMainFrame*) -> ISentInfoPane* { return new FakeSentInfo; };
    factories.assistant = [](CMainFrame*) -> IAssistantPane* { return new FakeAssistant; };
    CMainFrame::SetPaneFactories(factories);
    {
        MessageBoxRecorder boxes;
        CLKDoc doc;
        auto f = make(&doc);
        EXPECT_EQ(f->m_pUnknownWordsDlg, nullptr);
        // One box for each factory that returned null, the unknown words before the statistics.
        ASSERT_EQ(boxes.Boxes().size(), 2u);
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(15));
        EXPECT_EQ(boxes.Boxes()[1].text, ResString(61394));
        // Its pane would be empty: it stays closed, also on command, and
        // the others still show.
        for (int id : {259, 261}) {
            EXPECT_TRUE(f->m_paneManager->FindPane(id)->IsClosed()) << id;
            f->OnShowPane(id);
            EXPECT_TRUE(f->m_paneManager->FindPane(id)->IsClosed()) << id;
        }
        f->OnShowPane(260);
        EXPECT_EQ(f->m_paneManager->FindPane(260)->GetState(), State::Docked);
        // At the first start this pane was the docked one; showing 260 has sent it to the edge.
        EXPECT_EQ(f->m_paneManager->FindPane(257)->GetState(), State::AutoHidden);
    }
    // A pane object that exists is in its docking pane from the start (a
    // window its owner shows never stands on its own); the template
    // follows the show-bitmaps option.
    int templateId = 0;
    // Drops the factories from above, so that only the unknown-words pane is made for the second
    // frame.
    factories = {};
    // The lambda refers to locals of this test while the factory is held statically; TearDown
    // clears it before another test can make a frame.
    factories.unknownWords = [&](CMainFrame*, int t) -> IUnknownWordsPane* {
        templateId = t;
        made = new FakeWordsPane;
        return made;
    };
    CMainFrame::SetPaneFactories(factories);
    // Has to precede make, because the template number is handed to the factory during creation.
    lksettings::GetPLKGui()->ShowBitmaps(0);
    CLKDoc doc;
    auto f = make(&doc);
    ASSERT_EQ(f->m_pUnknownWordsDlg, made);
    EXPECT_EQ(templateId, 108);
    CDockingPane* pane = f->m_paneManager->FindPane(259);
    EXPECT_EQ(pane->GetChild(), made->window);
    // A widget with a parent inside the docking pane is no window, and that already holds before
    // the pane is shown.
    EXPECT_FALSE(made->window->isWindow());
    f->OnShowPane(259);
    EXPECT_EQ(pane->GetChild(), made->window);
    // isVisible would be false here, since the frame itself is never shown. isVisibleTo asks
    // whether the label would appear if the frame did.
    EXPECT_TRUE(made->window->isVisibleTo(f.get()));
}

TEST_F(Window, FirstShowingHandsTheViewsToTheUnitList) {
    CLKDoc doc;
    auto f = make(&doc);
    auto* source = dynamic_cast<PlaceholderTextView*>(f->GetInputView());
    auto* target = dynamic_cast<PlaceholderTextView*>(f->GetOutputView());
    ASSERT_TRUE(source && target);
    // Until the first showing the views are in system mode and have no listener, so what is put
    // into them during start-up does not reach the unit list.
    EXPECT_TRUE(source->SystemMode());
    EXPECT_EQ(source->getDocumentChangeListener(), nullptr);
    f->ClearBusyFlags();
    f->InitialShowWindow(1);
    EXPECT_EQ(source->getDocumentChangeListener(), f->m_internalTM.getSourceChangeListener());
    EXPECT_EQ(target->getDocumentChangeListener(), f->m_internalTM.getTargetChangeListener());
    EXPECT_FALSE(source->SystemMode());
    EXPECT_FALSE(target->SystemMode());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->windowTitle(), ResString(61226) + tonguekit::GetMenuTxt(g_nTransDir, 1));
    // The classic bars stay hidden behind the command bars.
    for (QToolBar* bar :
         {f->m_wndToolBar, f->m_wndFormatBar, f->m_wndCharMapBar, f->m_wndStandardBar})
        EXPECT_TRUE(bar->isHidden());
    // A showing with show command 0 does nothing.
    CLKDoc other;
    auto g = make(&other);
    g->InitialShowWindow(0);
    EXPECT_FALSE(g->isVisible());
}

TEST_F(Window, PlacementPanesAndBarsSurviveARestart) {
    {
        // The first run has its own block, so its frame is closed and destroyed before the second
        // one is made from the stored settings.
        CLKDoc doc;
        auto f = start(&doc);
        EXPECT_EQ(f->m_paneManager->FindPane(257)->GetState(), State::Docked);
        // The user hides the assistant, docks the sentence pane, hides the
        // standard toolbar, moves the window, widens the first view.
        f->m_paneManager->HidePane(f->m_paneManager->FindPane(257));
        f->m_paneManager->ShowPane(f->m_paneManager->FindPane(260));
        f->GetCommandBars()->ToolBar(227)->hide();
        f->setGeometry(100, 80, 900, 500);
        // The resize is worked off before the column width is set; a resize arriving later would
        // share out the splitter anew and lose the 300.
        QCoreApplication::processEvents();
        f->m_wndSplitter->SetColumnInfo(0, 300, 10);
        f->m_wndSplitter->RecalcLayout();
        f->m_nDesignType = 2;
        f->m_nToolbarSize = 4;
        MessageBoxRecorder boxes;
        EXPECT_TRUE(f->close());
        EXPECT_TRUE(boxes.Boxes().empty()); // nothing changed: no question
    }
    // The default -1 differs from the expected value, so an entry that was never written cannot
    // pass.
    EXPECT_EQ(GetProfileInt("Design", "Type", -1), 2);
    EXPECT_EQ(GetProfileInt("Toolbar", "Size", -1), 4);
    EXPECT_EQ(lksettings::GetPLKGui()->InX1(), 300);

    CLKDoc doc;
    auto f = start(&doc);
    EXPECT_EQ(g_bLayoutSaved, 1);
    // The two states are the reverse of a first start, where 257 is docked and 260 hidden, so they
    // can come only from the stored layout.
    EXPECT_EQ(f->m_paneManager->FindPane(257)->GetState(), State::AutoHidden);
    EXPECT_EQ(f->m_paneManager->FindPane(260)->GetState(), State::Docked);
    EXPECT_TRUE(f->GetCommandBars()->ToolBar(227)->isHidden());
    EXPECT_FALSE(f->GetCommandBars()->ToolBar(206)->isHidden());
    EXPECT_EQ(f->geometry().topLeft(), QPoint(100, 80));
    EXPECT_EQ(f->m_wndSplitter->sizes().value(0), 300);
    EXPECT_EQ(f->m_nDesignType, 2);
    EXPECT_EQ(f->GetCommandBars()->IconSize(), CommandBars::kLargeIcon);
}

TEST_F(Window, AStoredPlacementOffTheScreenGivesTheDefault) {
    lksettings::WindowPlacement p;
    // The rectangle runs from x = -1200 to -601 and so lies wholly left of the origin.
    p.normalPosition = QRect(-1200, 20, 600, 400);
    lksettings::GetPLKGui()->SetSettings(p);
    CLKDoc doc;
    auto f = make(&doc);
    lksettings::WindowPlacement out;
    // The stored placement is refused, so InitialShowWindow below falls back to the size of a
    // first start.
    EXPECT_FALSE(f->GetSavedWindowPlacement(out));
    f->InitialShowWindow(1);
    // The window of a first start: most of the screen, two equal views.
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_TRUE(room.contains(f->geometry()));
    // Integer arithmetic: with a room 800 wide the frame must be at least 640 wide.
    EXPECT_GE(f->width(), room.width() * 8 / 10);
    const QList<int> sizes = f->m_wndSplitter->sizes();
    // Two pixels of tolerance, because the space left beside the splitter handle need not divide
    // evenly.
    EXPECT_LE(std::abs(sizes.value(0) - sizes.value(1)), 2);
    // A width and height of exactly 2000 are still accepted, while a width of 2001 is refused
    // below, even with a height of only 100.
    p.normalPosition = QRect(0, 0, 2000, 2000);
    lksettings::GetPLKGui()->SetSettings(p);
    EXPECT_TRUE(f->GetSavedWindowPlacement(out));
    p.normalPosition = QRect(0, 0, 2001, 100);
    lksettings::GetPLKGui()->SetSettings(p);
    EXPECT_FALSE(f->GetSavedWindowPlacement(out));
}

TEST_F(Window, ClosingAsksTheSaveQuestionsAndWritesTheSettings) {
    // Without an assistant to show the closing page first.
    CMainFrame::SetPaneFactories({});
    CLKDoc doc;
    // The fake factories set by SetUp were cleared above, before this frame is made. With an
    // assistant the first close would show its closing page and ask nothing.
    auto f = start(&doc);
    auto* source = dynamic_cast<PlaceholderTextView*>(f->GetInputView());
    ASSERT_NE(source, nullptr);
    source->Editor()->setPlainText("changed");
    // Has to follow setPlainText, which resets the modified flag; without the flag there would be
    // no save question.
    source->Editor()->document()->setModified(true);
    f->m_nDesignType = 5;
    {
        MessageBoxRecorder boxes({IDCANCEL});
        EXPECT_FALSE(f->close());
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(f->isVisible());
        // The search is told to stop even though the user then cancelled the closing.
        EXPECT_TRUE(f->SpellSearch().StopRequested());
    }
    // The settings went out before the question.
    EXPECT_EQ(GetProfileInt("Design", "Type", -1), 5);
    // The document is still modified after the cancel, so the second close asks again. A new
    // recorder supplies the other answer and counts from zero.
    MessageBoxRecorder boxes({IDNO});
    EXPECT_TRUE(f->close());
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(Window, TheSessionEndSavesAndClosesOnlyWhenItReallyEnds) {
    CLKDoc doc;
    auto f = start(&doc);
    auto* assistant = new FakeAssistant;
    // The frame's own pane is deleted here, and the fake now belongs to the frame, which deletes
    // it in turn. The test may use the pointer only while f lives.
    delete std::exchange(f->m_pAssistant, assistant); // the frame owns its pane
    EXPECT_TRUE(f->OnQueryEndSession());
    EXPECT_EQ(f->m_bCloseDirect, 1);
    // The last state is the number of the closing page, the same one an ordinary close shows.
    EXPECT_EQ(assistant->states.back(), 11);
    EXPECT_TRUE(assistant->status.contains(ResString(61423)));
    QByteArray layout;
    // The layout is written at the query already, before it is known whether the session really
    // ends.
    EXPECT_TRUE(GetProfileBinary("NormalLayout", "Layout", &layout));
    // A session end that was called off keeps the program.
    f->OnEndSession(false);
    EXPECT_TRUE(f->isVisible());
    MessageBoxRecorder boxes;
    f->OnEndSession(true);
    EXPECT_FALSE(f->isVisible());
    // This fake was put in after the panes had been docked, so its label never got a parent and
    // has to be freed here.
    delete assistant->window;
}

TEST_F(Window, TheLanguagePopupShowsOnlyInstalledLanguages) {
    {
        // In a block of its own, because QSettings writes its changes to the file at the latest
        // when it is destroyed, and the options read that file next.
        QSettings store(lksettings::SettingsFilePath(), QSettings::IniFormat);
        store.setValue("Installation/GuiLangs", "0,1");
    }
    lksettings::_ExitOptionen();
    startOptions();
    CLKDoc doc;
    auto f = make(&doc);
    QMenu popup;
    for (int id : {34022, 34021, 34023})
        popup.addAction(f->Commands()->Action(id));
    // Entries of languages that are not installed are taken out of the popup, not just disabled,
    // which is why the checks use contains.
    f->OnInitPopupBar(&popup);
    EXPECT_TRUE(popup.actions().contains(f->Commands()->Action(34022)));
    EXPECT_TRUE(popup.actions().contains(f->Commands()->Action(34021)));
    EXPECT_FALSE(popup.actions().contains(f->Commands()->Action(34023)));
}

TEST_F(Window, PaneNotificationsDockAndRegroup) {
    CLKDoc doc;
    auto f = start(&doc);
    CDockingPaneManager* m = f->m_paneManager;
    // A pane sliding out of the edge is docked at once by default.
    m->Expand(m->FindPane(261));
    EXPECT_EQ(m->FindPane(261)->GetState(), State::Docked);
    EXPECT_EQ(f->m_bPaneExpanded, 1);
    // Collapsing clears the flag.
    EXPECT_EQ(f->OnPaneNotify(XTP_DPN_ACTION, xtpPaneActionCollapsed, m->FindPane(261)), 1);
    EXPECT_EQ(f->m_bPaneExpanded, 0);
    // A pane docked on its own rejoins the assistant's group.
    CDockingPane* assistant = m->FindPane(257);
    CDockingPane* words = m->FindPane(259);
    m->ShowPane(assistant);
    m->ShowPane(words);
    // The user drags the unknown-words pane to the right edge.
    f->removeDockWidget(words);
    f->addDockWidget(Qt::RightDockWidgetArea, words);
    // removeDockWidget also hides the pane, so it has to be shown again after it was added at the
    // right.
    words->show();
    // The frame answers the docking by moving the pane back: it ends at the left, in a tab group
    // with the assistant, although it was added at the right.
    EXPECT_EQ(f->dockWidgetArea(words), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(f->tabifiedDockWidgets(assistant).contains(words));
    // A pane that is already back in the group is reported as handled too.
    EXPECT_EQ(f->OnPaneNotify(XTP_DPN_ACTION, xtpPaneActionDocked, words), 1);
    // Actions the frame leaves alone.
    for (int action : {xtpPaneActionClosed, xtpPaneActionActivated, xtpPaneActionDeactivated})
        EXPECT_EQ(f->OnPaneNotify(XTP_DPN_ACTION, action, words), 0);
    // This notification comes without a pane; the frame must return 0 without using the null
    // pointer.
    EXPECT_EQ(f->OnPaneNotify(XTP_DPN_SHOWWINDOW, 0, nullptr), 0);
}

TEST_F(Window, SlidingPanesStayOutWhenThePreferencesAskForIt) {
    QTemporaryDir design;
    QFile prefs(design.path() + "/UsrPrefs.cfg");
    ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
    prefs.write("[Helpers]\r\nXTPNoAuto=0\r\n");
    prefs.close();
    CLKDoc doc;
    auto f = start(&doc);
    // Set after the start and still effective, so the preference is looked up when the pane slides
    // out. The closing slash is needed, as in the frame's own "/Design/" value.
    f->m_strDesignDir = design.path() + "/";
    CDockingPaneManager* m = f->m_paneManager;
    m->Expand(m->FindPane(259));
    // With the default settings the same Expand would leave the pane docked.
    EXPECT_EQ(m->FindPane(259)->GetState(), State::Sliding);
}

TEST_F(Window, WordDelimiters) {
    // The list type is written out because the values mix int and char. 0x100 | ' ' is 0x120 and
    // still counts as a delimiter, since only the low byte, a space, is looked at.
    for (int c :
         std::initializer_list<int>{0, 9, 10, 13, 32, '(', ')', ',', '.', ':', 0xA0, 0x100 | ' '})
        EXPECT_TRUE(CMainFrame::IsWordDelimiter(c)) << c;
    // 0x2E00 | 'a' has a full stop in the high byte and a letter in the low one; the letter
    // decides. Hyphen, semicolon and apostrophe do not end a word either.
    for (int c : std::initializer_list<int>{'a', '-', ';', '\'', 0xE4, 0x2E00 | 'a'})
        EXPECT_FALSE(CMainFrame::IsWordDelimiter(c)) << c;
}

TEST_F(Window, TheStoredLookIsAppliedAtTheFirstShowing) {
    const std::tuple<int, int, const char*> cases[] = {
        {0, looks::kOffice2003, ""},
        {2, looks::kOffice2000, ""},
        {4, looks::kNativeWindows, "WinXP.Luna.cjstyles"},
        {6, looks::kOffice2007, "Office2007.cjstyles"},
        {7, looks::kNativeWindows, ""},
        // Look 8 and unknown numbers come back as the standard look.
        {8, looks::kNativeWindows, ""},
        {42, looks::kNativeWindows, ""},
    };
    for (const auto& [type, theme, skin] : cases) {
        // Written before the frame is made, which takes the look number from the profile.
        WriteProfileInt("Design", "Type", type);
        CLKDoc doc;
        auto f = start(&doc);
        // 8 and 42 are replaced by 3 in the member itself, so the closing frame does not keep the
        // unusable number.
        EXPECT_EQ(f->m_nDesignType, type == 8 || type == 42 ? 3 : type);
        EXPECT_EQ(looks::CurrentPaintTheme(f.get()), theme) << type;
        EXPECT_EQ(looks::CurrentSkin(f.get()), skin) << type;
    }
}

TEST_F(Window, ShowAllCommandsInThePreferencesHidesNothing) {
    // "UsrPrefs.cfg" lies in the Design folder beside the program.
    const QString design = QCoreApplication::applicationDirPath() + "/Design";
    // Remembers whether the folder was there before, so that the cleanup removes only a folder
    // this test created.
    const bool made = !QDir(design).exists();
    ASSERT_TRUE(QDir().mkpath(design));
    const QString path = design + "/UsrPrefs.cfg";
    // Stops before the cleanup object exists, so a preferences file that was already there is
    // neither overwritten nor deleted.
    ASSERT_FALSE(QFile::exists(path));
    struct Cleanup {
        QString path, design;
        bool made;
        // Runs on every way out, a failed ASSERT included. The file goes first, because rmdir
        // removes only an empty folder.
        ~Cleanup() {
            QFile::remove(path);
            if (made)
                QDir().rmdir(design);
        }
    } cleanup{path, design, made};
    {
        CLKDoc doc;
        auto f = make(&doc);
        EXPECT_EQ(f->GetCommandBars()->HiddenCommands().size(), 17); // file missing
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The section name is in lower case here and "[Helpers]" in other tests; both are found, so
    // case does not matter.
    file.write("[helpers]\r\nshowallcommands=1\r\n");
    file.close();
    CLKDoc doc;
    auto f = make(&doc);
    EXPECT_TRUE(f->GetCommandBars()->HiddenCommands().isEmpty());
    EXPECT_EQ(f->GetCommandBars()->MenuEntry(32814), f->Commands()->Action(32814));
}

TEST_F(Window, PaneColoursReachThePaneWindows) {
    CLKDoc doc;
    auto f = make(&doc);
    FakeAssistant assistant;
    // Takes over the frame's own pane and deletes it at the end of the test, while the fake on the
    // stack stands in its place.
    std::unique_ptr<IAssistantPane> own(std::exchange(f->m_pAssistant, &assistant));
    f->GUISetHoppColor(QColor(0xE7, 0xE7, 0xE7), QColor(0xF8, 0xF7, 0xF7), 0);
    EXPECT_EQ(assistant.window->palette().color(QPalette::Window), QColor(0xE7, 0xE7, 0xE7));
    // Without this flag a child widget would not paint the new background colour from its palette.
    EXPECT_TRUE(assistant.window->autoFillBackground());
    // The fake is destroyed before f, and the frame deletes the pane it holds, so the pointer must
    // be taken back first.
    f->m_pAssistant = nullptr;
    delete assistant.window;
    f->GUISetHoppColor(Qt::red, Qt::blue, 1); // no panes: nothing to do, no harm
}

TEST_F(Window, TheCaretRefreshShowsTheActiveViewsZoom) {
    CLKDoc doc;
    auto f = start(&doc);
    f->SetActiveView(f->GetOutputView()->AsView());
    // The zoom setting is the index in the box, so 5 selects the sixth entry.
    doc.m_outputSettings.zoom = 5;
    f->OnTNPosChanged();
    EXPECT_EQ(f->m_wndZoomBox->currentIndex(), 5);
    doc.m_outputSettings.isPageView = 1;
    f->OnTNPosChanged();
    // The page view takes precedence over the zoom, which is still 5.
    EXPECT_EQ(f->m_wndZoomBox->currentIndex(), 8);
    // While busy the boxes stay.
    f->isbusy = 1;
    doc.m_outputSettings.isPageView = 0;
    f->OnTNPosChanged();
    // Page view is off again, so a refresh that was carried out would have gone back to index 5; 8
    // shows that it was skipped.
    EXPECT_EQ(f->m_wndZoomBox->currentIndex(), 8);
}

TEST_F(Window, NoWaitAsksTheSaveQuestionAtOnce) {
    QTemporaryDir design;
    for (const bool noWait : {false, true}) {
        QFile prefs(design.path() + "/UsrPrefs.cfg");
        // WriteOnly empties the file, so each round sees only its own preferences.
        ASSERT_TRUE(prefs.open(QIODevice::WriteOnly));
        prefs.write(noWait ? "[Helpers]\nNoWait=1\n" : "[Helpers]\n");
        prefs.close();
        CLKDoc doc;
        auto f = start(&doc);
        // The folder is switched after the start, so NoWait has to be read at the time of closing.
        f->m_strDesignDir = design.path() + "/";
        FakeAssistant assistant;
        std::unique_ptr<IAssistantPane> own(std::exchange(f->m_pAssistant, &assistant));
        auto* source = dynamic_cast<PlaceholderTextView*>(f->GetInputView());
        ASSERT_NE(source, nullptr);
        source->Editor()->document()->setModified(true);
        MessageBoxRecorder boxes({IDCANCEL});
        // The close is refused in both rounds: without NoWait because of the closing page, with it
        // because of the answer IDCANCEL.
        EXPECT_FALSE(f->close());
        // Without NoWait the first close shows the assistant's closing page
        // and asks nothing; with it the question comes at once.
        EXPECT_EQ(boxes.Boxes().size(), noWait ? 1u : 0u) << noWait;
        EXPECT_EQ(assistant.states.back(), 11);
        // Gives the stack object back before it is destroyed; the frame would otherwise delete it.
        f->m_pAssistant = nullptr;
        delete assistant.window;
    }
}

TEST_F(Window, AMinimisedFrameStoresItsRestoredPlacement) {
    CLKDoc doc;
    auto f = start(&doc);
    f->setGeometry(120, 90, 700, 450);
    QCoreApplication::processEvents();
    // At the end of a session a minimised frame stores nothing.
    f->showMinimized();
    QCoreApplication::processEvents();
    lksettings::WindowPlacement before;
    // A placement may or may not be stored by now. The test notes which, and asks only that the
    // session end changes nothing.
    const bool had = lksettings::GetPLKGui()->GetSettings(before);
    f->OnQueryEndSession();
    lksettings::WindowPlacement after;
    EXPECT_EQ(lksettings::GetPLKGui()->GetSettings(after), had);
    if (had) {
        EXPECT_EQ(after.normalPosition, before.normalPosition);
    }
    // Closed while minimised: restored first, then stored as a normal window.
    f->m_bCloseDirect = 0;
    // The flag set by the session query was cleared above, so this close takes the ordinary path
    // again.
    MessageBoxRecorder boxes;
    EXPECT_TRUE(f->close());
    ASSERT_TRUE(lksettings::GetPLKGui()->GetSettings(after));
    EXPECT_EQ(after.showCmd, 1);
    // The position is the one from before minimising, not that of the minimised window.
    EXPECT_EQ(after.normalPosition.topLeft(), QPoint(120, 90));
}

TEST_F(Window, FoldersOfThisRunComeFromTheProgramWhenTheOptionsMissThem) {
    CLKDoc doc;
    auto f = make(&doc);
    f->RestoreUserSettings();
    lksettings::CRunTime* run = lksettings::GetPOptionen()->GetRunTime();
    EXPECT_EQ(run->ProgramDir(), QCoreApplication::applicationDirPath());
    EXPECT_EQ(run->TempDir(), QCoreApplication::applicationDirPath());
    WriteProfileInt("Assistant", "TovTopPos", 0);
    WriteProfileInt("Assistant", "AssistantActive", 0);
    // The second call reads the profile again, so the two zeros take effect on a frame that
    // already exists.
    f->RestoreUserSettings();
    EXPECT_EQ(f->toviOnTop, 0);
    EXPECT_EQ(f->m_bToviOnTopNext, 0);
    EXPECT_EQ(f->toviNeeded, 0);
    EXPECT_EQ(f->m_bSettingsActive, 1);
}

TEST_F(Window, TheCaretRefreshShowsFontSizeAndColourAtTheCaret) {
    CLKDoc doc;
    auto f = start(&doc);
    // Has to run before itemText(0) below, which takes a face this machine really has from the
    // filled box.
    f->OnFillFontBoxes();
    // A view whose control holds formatted text.
    auto* view = new CView(f.get());
    auto* control = new TextControl(view);
    control->ReplaceSelection("Hello");
    // Selects the whole text, so that the font and colour set next apply to it.
    control->SelectAll();
    const QString face = f->m_wndFontNameBox->itemText(0);
    control->SetFont(face, 14);
    control->SetTextColor(QColor(0x12, 0x34, 0x56)); // not in the colour table
    f->SetActiveView(view, false);
    f->OnTNPosChanged();
    EXPECT_EQ(f->m_wndFontNameBox->currentText(), face);
    EXPECT_EQ(f->m_wndFontSizeBox->currentText(), "14");
    EXPECT_GT(f->m_wndFontSizeBox->count(), 0);
    EXPECT_EQ(f->m_crTextColor, QColor(0x12, 0x34, 0x56));
    // Index 14 is the entry for a colour outside the table; the colour itself is kept in
    // CustomColor.
    EXPECT_EQ(f->m_wndColorBox->currentIndex(), 14);
    EXPECT_EQ(f->m_wndColorBox->CustomColor(), QColor(0x12, 0x34, 0x56));
    // A colour of the table is selected as itself.
    const QColor tableColour = CColorBox::ColorTable()[3];
    control->SetTextColor(tableColour);
    f->OnTNPosChanged();
    EXPECT_EQ(f->m_wndColorBox->currentIndex(), f->m_wndColorBox->GetColorIndex(tableColour));
    EXPECT_EQ(f->m_crTextColor, tableColour);

    // A face this machine lacks (a document from elsewhere) is still named;
    // going back to an installed face shows that one again.
    control->SetFont(QStringLiteral("Nowhere Sans Installed"), 0);
    f->OnTNPosChanged();
    // The unknown face is not added to the list: no entry is current, and the placeholder text
    // carries the name.
    EXPECT_EQ(f->m_wndFontNameBox->currentIndex(), -1);
    EXPECT_EQ(f->m_wndFontNameBox->placeholderText(), "Nowhere Sans Installed");
    control->SetFont(face, 0);
    f->OnTNPosChanged();
    EXPECT_EQ(f->m_wndFontNameBox->currentText(), face);
    EXPECT_TRUE(f->m_wndFontNameBox->placeholderText().isEmpty());
}

TEST_F(Window, TheToolbarContextMenuListsEachBarOnceWithItsState) {
    for (ResLanguage language : {ResLanguage::German, ResLanguage::English, ResLanguage::French}) {
        SetResourceLanguage(language);
        CLKDoc doc;
        auto f = start(&doc);
        // createPopupMenu hands the menu over to the caller, so the unique_ptr has to free it.
        std::unique_ptr<QMenu> menu(f->createPopupMenu());
        ASSERT_NE(menu, nullptr);
        QStringList labels;
        for (QAction* a : menu->actions()) {
            if (a->isSeparator() || !a->isVisible())
                continue;
            EXPECT_FALSE(a->text().isEmpty()) << "an entry without a label";
            EXPECT_FALSE(labels.contains(a->text())) << a->text().toStdString() << " twice";
            labels << a->text();
            // The check mark tells whether the bar (or pane) is shown.
            for (QToolBar* bar : f->findChildren<QToolBar*>()) {
                // The entry is matched to its bar by the action pointer, not by the label, which
                // changes with the language.
                if (bar->toggleViewAction() == a) {
                    EXPECT_EQ(a->isChecked(), bar->isVisible()) << a->text().toStdString();
                }
            }
        }
        // The hidden bar 212 has to be listed as well, or the user could not bring it back from
        // this menu.
        for (int id : {206, 219, 227, 212})
            EXPECT_TRUE(labels.contains(f->GetCommandBars()->ToolBar(id)->windowTitle())) << id;
    }
}

TEST_F(Window, EveryMenuAndToolbarCommandShowsAPicture) {
    for (ResLanguage language : {ResLanguage::German, ResLanguage::English, ResLanguage::French}) {
        SetResourceLanguage(language);
        CLKDoc doc;
        auto f = make(&doc);
        QList<QAction*> actions;
        QList<QMenu*> menus;
        for (QAction* a : f->menuBar()->actions())
            if (a->menu())
                menus << a->menu();
        // Goes through the menus level by level: an entry with a submenu puts that menu in the
        // queue, other entries are collected, and separators are dropped.
        while (!menus.isEmpty()) {
            QMenu* menu = menus.takeFirst();
            for (QAction* a : menu->actions()) {
                if (a->menu())
                    menus << a->menu();
                else if (!a->isSeparator())
                    actions << a;
            }
        }
        // Searches the frame's descendants, so the hidden classic bars are checked too. A command
        // on several bars is simply checked more than once.
        for (QToolBar* bar : f->findChildren<QToolBar*>())
            actions << bar->actions();
        int checked = 0;
        for (QAction* a : actions) {
            const int id = f->Commands()->IdOf(a);
            if (id <= 0)
                continue; // boxes and stand-in entries carry no command of their own
            ++checked;
            // Asked by number, because a command without a picture gets a numbered tile, and its
            // icon would pass the isNull check below.
            EXPECT_TRUE(bars::HasOwnIcon(QString::number(id)))
                << id << " " << a->text().toStdString() << " would show a numbered tile";
            EXPECT_FALSE(a->icon().isNull()) << id;
        }
        // Guards against an empty walk: if the menus or ids were not found, the loop would pass
        // without having checked anything.
        EXPECT_GT(checked, 100);
    }
}
