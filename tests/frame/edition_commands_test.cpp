// Compiled once per edition: every command the program's menus and toolbars
// show has a handler, and the commands an edition lacks are nowhere to be
// seen in it.
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "editions/edition_traits.h"
#include "frame/assistant_pane.h"
#include "frame/main_frame.h"
#include "frame/sent_info_pane.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "platform/bars/bar_tables.h"
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"
#include "views/lk_view.h"
#include "views/printing.h"

#if LARK_EDITION != 0
#include "msglist/message_dialog.h"
#endif

#include <QMenu>
#include <QMenuBar>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace lark;

namespace {

// Bit n stands for LARK_EDITION n, so an edition tests its own bit with 1 << LARK_EDITION.
constexpr unsigned kFull = 1 << 0, kMid = 1 << 1, kLite = 1 << 2, kAll = kFull | kMid | kLite;

// Commands whose presence differs between the editions.
struct EditionCommand {
    int id;
    // Mask of the editions that must show the command; in an edition whose bit is missing the
    // command must not be shown at all.
    unsigned editions;
    const char* what;
};

// The table is checked in both directions, so a command that appears in an edition too many fails
// just like a missing one. The kAll rows keep an empty set of visible commands from passing in any
// edition.
constexpr EditionCommand kEditionCommands[] = {
    // Sentence archive: the full edition's members are stubs elsewhere.
    {32820, kFull, "add sentence to archive"},
    {32821, kFull, "look up sentence in archive"},
    {32824, kFull, "archive settings"},
    {32852, kFull, "check against archive"},
    {32856, kFull, "look up word in archive"},
    {32857, kFull, "archive rest of text"},
    {32858, kFull, "archive entire text"},
    {32866, kFull, "archive import"},
    {32991, kFull, "archive export"},
    {32992, kFull, "archive merge"},
    {33012, kFull, "archive invert"},
    // Dictionary tools, idioms and HTML files.
    {32861, kFull, "idioms"},
    {32869, kFull, "merge word list"},
    {32870, kFull, "import word list"},
    {32873, kFull, "export word list"},
    {32983, kFull, "translate HTML file"},
    // Dictionary candidates of the learning library.
    {34091, kFull | kMid, "candidates for the sentence"},
    {34092, kFull | kMid, "candidates from the caret"},
    {34093, kFull | kMid, "candidates for the text"},
    {34105, kFull | kMid, "learning library information"},
    // What every edition has.
    {32848, kAll, "translate entire text"},
    {32794, kAll, "translate sentence"},
    {32799, kAll, "look up word"},
    {32827, kAll, "spelling check of the entire text"},
    {57669, kAll, "context help"},
};

// Every command id on the frame's menus (hidden entries included) and bars.
QSet<int> VisibleCommands(CMainFrame* frame) {
    QSet<int> ids;
    CommandRegistry* commands = frame->Commands();
    // A std::function and not a plain lambda, because the body calls itself by name for nested
    // menus.
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu()) {
                // An action that opens a submenu counts only through what is inside it; its own id
                // is not looked up.
                walk(a->menu()->actions());
                continue;
            }
            const int id = commands->IdOf(a);
            // Ids of zero or below are left out. An id met again on another menu or bar merges
            // into the same set entry.
            if (id > 0)
                ids.insert(id);
        }
    };
    walk(frame->menuBar()->actions());
    // A command hidden from the menus counts only if it still has a menu entry; being on the
    // hidden list is not enough.
    for (int id : frame->GetCommandBars()->HiddenCommands())
        if (frame->GetCommandBars()->MenuEntry(id))
            ids.insert(id);
    for (QToolBar* bar : frame->GetCommandBars()->ToolBars())
        walk(bar->actions());
    // These three bars are taken directly as well and may be null. A bar that is also among
    // ToolBars() adds nothing new to the set.
    for (QToolBar* bar : {frame->m_wndToolBar, frame->m_wndStandardBar, frame->m_wndFormatBar})
        if (bar)
            walk(bar->actions());
    // The views' context menus and the speech pop-ups merged into them.
    for (int menuId : {127, 128, 255, 256}) {
        // The menu is deleted after its walk even though the frame is its parent. Otherwise each
        // call would leave four more menus hanging on the frame until it goes.
        std::unique_ptr<QMenu> menu(frame->GetCommandBars()->LoadPopupMenu(menuId, frame));
        if (menu)
            walk(menu->actions());
    }
    return ids;
}

// Only asks the targets on the current command route and runs nothing. The answer depends on the
// active view, which is why SetUp activates one before any test asks.
bool HasHandler(CMainFrame* frame, int id) {
    for (CCmdTarget* target : frame->Commands()->Route())
        if (target && target->HasCommandHandler(id))
            return true;
    return false;
}

// Starts a whole application for each test, with settings and data in a temporary directory. The
// steps in SetUp depend on their order: whatever the application reads or calls while starting has
// to be in place before InitInstance.
class EditionCommands : public ::testing::Test {
protected:
    // Fixtures that need the panes install their factories here.
    virtual void BeforeApp() {}
    void SetUp() override {
        // Both variables must point to the test's directory before the application starts, or it
        // would read and write the real user's settings.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        const EditionTraits traits = edition::Traits();
        QSettings s(m_dir.path() + "/Larkspire/" + traits.productCode + "/options.ini",
                    QSettings::IniFormat);
        s.setValue("Optionen/GuiLang", 1);
        // The application reads this file through its own object, so the value has to be written
        // out before the start.
        s.sync();
        // A request to exit does nothing here, so it cannot end the test process.
        CLKApp::SetExitFunction([](int) {});
        CMainFrame::SetViewFactory(&CreateTextView);
        // Last chance to install static factories: the frame is built during InitInstance and
        // would not see later ones.
        BeforeApp();
        m_app = std::make_unique<CLKApp>(traits, &CreateMainFrame);
        ASSERT_TRUE(m_app->InitInstance("-e"));
        m_frame = static_cast<CMainFrame*>(m_app->MainFrame());
        ASSERT_NE(m_frame, nullptr);
        // Commands of the views are routed through the active one.
        m_frame->SetActiveView(m_frame->GetInputView()->AsView());
    }
    void TearDown() override {
        if (m_app)
            m_app->ExitInstance();
        // The application goes first. The factories, the settings and the resource language
        // outlive a single test, so they are put back only when nothing of the application is left
        // to use them.
        m_app.reset();
        CMainFrame::SetViewFactory({});
        CMainFrame::SetPaneFactories({});
        CLKApp::SetExitFunction(nullptr);
        lksettings::_ExitOptionen();
        SetResourceLanguage(ResLanguage::English);
    }

    // Declared first and therefore destroyed last, after the application that keeps its files in
    // it.
    QTemporaryDir m_dir;
    // Records from before SetUp until the end of the test, so a box that opens during the start
    // would also count in the tests that expect exactly one.
    MessageBoxRecorder m_boxes;
    std::unique_ptr<CLKApp> m_app;
    // Borrowed from m_app and not deleted here; not to be used once the application is gone.
    CMainFrame* m_frame = nullptr;
};

TEST_F(EditionCommands, EachEditionShowsExactlyItsCommands) {
    // For LARK_EDITION 2 this is 4. A row with kFull | kMid is 3, and 3 & 4 is 0, so that command
    // must be invisible; kAll is 7, and 7 & 4 is not 0, so it must be shown.
    const unsigned mine = 1u << LARK_EDITION;
    const QSet<int> visible = VisibleCommands(m_frame);
    for (const EditionCommand& c : kEditionCommands) {
        EXPECT_EQ(visible.contains(c.id), (c.editions & mine) != 0)
            << c.id << " (" << c.what << ") in edition " << LARK_EDITION;
    }
}

// Commands the menus show whose handlers are still to be built; no other
// shown command may lack one.
const std::vector<int> kHandlersToCome = {};

TEST_F(EditionCommands, EveryVisibleCommandHasAHandler) {
    const QSet<int> visible = VisibleCommands(m_frame);
    // Guards against a walk that finds few menus or none: with an empty set the checks below would
    // pass without testing anything.
    ASSERT_GT(visible.size(), 100);
    const QSet<int> toCome(std::begin(kHandlersToCome), std::end(kHandlersToCome));
    QList<int> idle;
    for (int id : visible)
        if (!HasHandler(m_frame, id) && !toCome.contains(id))
            idle << id;
    // The order of a QSet is not fixed, so the ids are sorted to give the same message on every
    // run.
    std::sort(idle.begin(), idle.end());
    QStringList names;
    for (int id : idle)
        names << QString::number(id);
    EXPECT_TRUE(idle.isEmpty()) << "commands without a handler in edition " << LARK_EDITION << ": "
                                << names.join(u' ').toStdString();
    // A command that got its handler leaves the list, so that the list only
    // names what is really missing.
    QStringList arrived;
    for (int id : kHandlersToCome)
        if (HasHandler(m_frame, id))
            arrived << QString::number(id);
    EXPECT_TRUE(arrived.isEmpty())
        << "handled now, take off the list: " << arrived.join(u' ').toStdString();
    // What differs between the editions is all there, but for what is to come.
    for (const EditionCommand& c : kEditionCommands) {
        // Commands this edition does not show are passed over, since they need no handler. The
        // text from the table makes a failure easier to read than the bare numbers above.
        if (visible.contains(c.id) && !toCome.contains(c.id)) {
            EXPECT_TRUE(HasHandler(m_frame, c.id)) << c.id << " (" << c.what << ")";
        }
    }
}

TEST_F(EditionCommands, ArchiveAndCandidateStubsAreReachedByNothing) {
    // The members of the missing features exist in every edition; outside
    // the full edition no command id leads to them.
    if (LARK_EDITION != 0) {
        for (int id : {32820, 32857, 32858, 32821, 32824, 32866, 32991, 32992, 33012})
            EXPECT_FALSE(HasHandler(m_frame, id)) << id;
        // Called directly, since no command id leads here. The fixed results show that the stubs
        // can be called in every edition but the full one, even with null segments.
        EXPECT_EQ(m_frame->ArchiveSent(QStringLiteral("a"), QStringLiteral("b")), -1);
        EXPECT_EQ(m_frame->ArchiveSegments(nullptr, nullptr), -1);
        EXPECT_EQ(m_frame->OnArchiveInsertText(1, QStringLiteral("x")), 0);
    }
#if LARK_EDITION == 2
    EXPECT_EQ(m_frame->GetDictCands(), 0);
    EXPECT_EQ(m_frame->OnGetDictCands(34091), 1);
    for (int id : {34091, 34092, 34093}) {
        EXPECT_FALSE(HasHandler(m_frame, id)) << id;
        // Only the command state is known: with no units, all three are off.
        EXPECT_FALSE(m_frame->Commands()->QueryState(id).IsEnabled()) << id;
        // Execute reports false when no target on the route handles the id, which agrees with the
        // missing handler above.
        EXPECT_FALSE(m_frame->Commands()->Execute(id)) << id;
    }
#endif
}

// Commands with no menu entry and no button that the Parts give a key.
const QSet<int> kKeyOnlyCommands = {32810, 32863, 32865};

TEST_F(EditionCommands, EveryKeyOfTheEditionReachesACommandItHas) {
    const QSet<int> visible = VisibleCommands(m_frame);
    const int edition = LARK_EDITION;
    QMap<QString, int> owner;
    // Starts from the key table and not from the menus, so a key left behind for a command the
    // edition lacks is found too.
    for (int id : bars::AcceleratorCommands(ResLanguage::English, edition)) {
        const QList<QKeySequence> keys = bars::Accelerators(id, ResLanguage::English, edition);
        EXPECT_TRUE(visible.contains(id) || kKeyOnlyCommands.contains(id))
            << id << " has a key in edition " << edition << " but no entry";
        EXPECT_TRUE(HasHandler(m_frame, id)) << id << " has a key but no handler";
        for (const QKeySequence& key : keys) {
            // The portable form is the same text on every platform and in every language, so equal
            // keys give equal map entries.
            const QString text = key.toString(QKeySequence::PortableText);
            // Checked before the insert, so the message can name the earlier owner. A key listed
            // twice for one command fails as well.
            EXPECT_FALSE(owner.contains(text))
                << text.toStdString() << " is the key of " << owner.value(text) << " and " << id;
            owner.insert(text, id);
            // The window's action carries it, so the key does reach it.
            EXPECT_TRUE(m_frame->Commands()->Action(id)->shortcuts().contains(key))
                << id << " " << text.toStdString();
        }
    }
}

// The frame with the program's panes, shown.
class EditionPanes : public EditionCommands {
protected:
    // The factories are static and are used while the frame is built, so they are set in the hook
    // before the start; the base TearDown clears them again.
    void BeforeApp() override {
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        panes.sentInfo = &CreateSentInfoPane;
        panes.assistant = &CreateAssistantPane;
        CMainFrame::SetPaneFactories(panes);
    }
    // The pane windows that are on screen.
    QSet<int> ShownPanes() const {
        QSet<int> shown;
        // A pane the frame does not have gives null and counts as not shown.
        for (int id : {257, 259, 260, 261})
            if (QWidget* w = m_frame->PaneWindow(id); w && w->isVisible())
                shown.insert(id);
        return shown;
    }
    // The separate message list exists only outside edition 0. There its class is not even
    // included, so the code is cut out by the preprocessor and the answer is always false.
    bool MessageListShown() const {
#if LARK_EDITION != 0
        return m_frame->m_pMessageDlg && m_frame->m_pMessageDlg->isVisible();
#else
        return false;
#endif
    }
};

TEST_F(EditionPanes, KeysAndMenuEntriesOpenTheirOwnPane) {
    m_frame->ClearBusyFlags();
    m_frame->show();
    // The panes' visibility and the key presses below need a window that is really on screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(m_frame));
    for (int id : {257, 259, 260, 261})
        ASSERT_NE(m_frame->PaneWindow(id), nullptr) << id;
    // What each entry opens: a docking pane, or (-1) the message list.
    struct Reach {
        int command;
        Qt::Key key; // 0: by its menu entry
        int feature;
        const char* what;
    };
    // The same command, 32817, has two goals: in edition 0 it must open docking pane 260, in the
    // others the message list, marked by -1 because it is no pane.
    const int messages = LARK_EDITION == 0 ? 260 : -1;
    const Reach reaches[] = {
        {32807, Qt::Key_W, 259, "Dictionary / Not in Dictionary (Ctrl+W)"},
        {32817, Qt::Key_M, messages, "Translate / Messages (Ctrl+M)"},
        {257, Qt::Key(0), 257, "View / Assistant / Assistant"},
        {259, Qt::Key(0), 259, "View / Assistant / Unknown Words"},
        {260, Qt::Key(0), 260, "View / Assistant / Current Sentence"},
        {261, Qt::Key(0), 261, "View / Assistant / Translation"},
        {32817, Qt::Key(0), messages, "Translate / Messages"},
    };
    auto* source = dynamic_cast<CLKView*>(m_frame->GetInputView());
    ASSERT_NE(source, nullptr);
    for (const Reach& r : reaches) {
        SCOPED_TRACE(r.what);
        // Start from the assistant alone, the message list closed.
#if LARK_EDITION != 0
        if (m_frame->m_pMessageDlg && m_frame->m_pMessageDlg->isVisible()) {
            // Closed by hand, because showing a pane is not relied on to close the list. The short
            // wait lets the hiding take effect before the next step.
            m_frame->m_pMessageDlg->hide();
            QTest::qWait(50);
        }
#endif
        m_frame->OnShowPane(257);
        // Without this fixed start a pane left open by the row before could pass for the one
        // opened now. For the row that asks for 257 itself, it means that the entry must leave an
        // open pane open.
        ASSERT_EQ(ShownPanes(), QSet<int>{257});
        if (r.key) {
            m_frame->activateWindow();
            // Shortcuts fire only in the active window. The key then goes to the source's text
            // control, as when a user types there, so a control that swallowed it would fail the
            // test.
            ASSERT_TRUE(QTest::qWaitForWindowActive(m_frame));
            source->Control()->setFocus();
            QTest::keyClick(source->Control(), r.key, Qt::ControlModifier);
        } else {
            // The entry must exist, but it is not clicked: the command is run by its id, which is
            // the way both rows and keys share from there on.
            ASSERT_TRUE(m_frame->GetCommandBars()->MenuEntry(r.command)) << r.command;
            ASSERT_TRUE(m_frame->Commands()->Execute(r.command)) << r.command;
        }
        QCoreApplication::processEvents();
        if (r.feature == -1) {
            EXPECT_TRUE(MessageListShown());
            // The list comes on top of what was there, so the assistant from the start of the
            // round must still be the only pane.
            EXPECT_EQ(ShownPanes(), QSet<int>{257}) << "no pane opens beside the list";
        } else {
            EXPECT_EQ(ShownPanes(), QSet<int>{r.feature});
            EXPECT_FALSE(MessageListShown());
        }
    }
}

TEST_F(EditionCommands, PrintSetupChoosesThePrinterButNotThePage) {
    // File offers the three entries.
    for (int id : {32814, 57606, 32980})
        EXPECT_NE(m_frame->GetCommandBars()->MenuEntry(id), nullptr) << id;
    // Stands in for the system's dialog and changes three values before answering OK. Only the
    // copies may be kept; paper size and orientation must stay at A4 and portrait.
    SetPrintSetupDialogFunction([](QWidget*, PrinterDefaults& p) {
        p.pageSize = QPageSize(QPageSize::A5);
        p.orientation = QPageLayout::Landscape;
        p.copies = 3;
        return IDOK;
    });
    ASSERT_TRUE(m_frame->Commands()->Execute(57606));
    // Taken out before the checks, so that a failing assertion cannot leave it installed for later
    // tests.
    SetPrintSetupDialogFunction({});
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, ResString(25));
    const PrinterDefaults& chosen = m_app->PrinterSettings();
    EXPECT_EQ(chosen.copies, 3);
    EXPECT_EQ(chosen.pageSize.id(), QPageSize::A4);
    EXPECT_EQ(chosen.orientation, QPageLayout::Portrait);

    // Printing takes that printer.
    auto* source = dynamic_cast<CLKView*>(m_frame->GetInputView());
    ASSERT_NE(source, nullptr);
    source->Control()->SetText(QStringLiteral("Der Mann ist zu Hause."));
    // Starts at 0, so a print dialog that never opens cannot pass for one that was given the 3
    // copies.
    int copies = 0;
    SetPrintDialogFunction([&copies](QWidget*, QPrinter* printer) {
        copies = printer->copyCount();
        // Cancel comes after the copies have been read, so the test sees the prepared printer
        // without printing anything.
        return IDCANCEL;
    });
    EXPECT_TRUE(m_frame->Commands()->Execute(57607));
    // The function holds a reference to the local copies variable and must not stay installed
    // after this test returns.
    SetPrintDialogFunction({});
    EXPECT_EQ(copies, 3);
}

TEST_F(EditionCommands, PrintSetupWithoutAPrinterSaysSo) {
    // No replacement dialog is installed here, so with a printer present the command would wait
    // for a user.
    if (!QPrinterInfo::availablePrinterNames().isEmpty())
        GTEST_SKIP() << "this machine has a printer: the real dialog would open";
    // A copy and not a reference; otherwise the comparison at the end would set the settings
    // against themselves.
    const PrinterDefaults before = m_app->PrinterSettings();
    // The command counts as executed even without a printer; the failure shows only in the message
    // box.
    ASSERT_TRUE(m_frame->Commands()->Execute(57606));
    ASSERT_EQ(m_boxes.Boxes().size(), 1u);
    EXPECT_EQ(m_boxes.Boxes()[0].text, ResString(PrintErrorStringId(kPdErrNoDevices)));
    EXPECT_EQ(m_app->PrinterSettings().copies, before.copies);
}

} // namespace
