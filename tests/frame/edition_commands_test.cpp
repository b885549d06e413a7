// Compiled once per edition: every command the program's menus and toolbars
// show has a handler, and the commands an edition lacks are nowhere to be
// seen in it.
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "platform/bars/command_bars.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "views/lk_view.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSettings>
#include <QTemporaryDir>
#include <QToolBar>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace lark;

namespace {

constexpr unsigned kFull = 1 << 0, kMid = 1 << 1, kLite = 1 << 2, kAll = kFull | kMid | kLite;

// Commands whose presence differs between the editions.
struct EditionCommand {
    int id;
    unsigned editions;
    const char* what;
};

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
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* a : actions) {
            if (a->menu()) {
                walk(a->menu()->actions());
                continue;
            }
            const int id = commands->IdOf(a);
            if (id > 0)
                ids.insert(id);
        }
    };
    walk(frame->menuBar()->actions());
    for (int id : frame->GetCommandBars()->HiddenCommands())
        if (frame->GetCommandBars()->MenuEntry(id))
            ids.insert(id);
    for (QToolBar* bar : frame->GetCommandBars()->ToolBars())
        walk(bar->actions());
    for (QToolBar* bar : {frame->m_wndToolBar, frame->m_wndStandardBar, frame->m_wndFormatBar})
        if (bar)
            walk(bar->actions());
    // The views' context menus and the speech pop-ups merged into them.
    for (int menuId : {127, 128, 255, 256}) {
        std::unique_ptr<QMenu> menu(frame->GetCommandBars()->LoadPopupMenu(menuId, frame));
        if (menu)
            walk(menu->actions());
    }
    return ids;
}

bool HasHandler(CMainFrame* frame, int id) {
    for (CCmdTarget* target : frame->Commands()->Route())
        if (target && target->HasCommandHandler(id))
            return true;
    return false;
}

class EditionCommands : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        const EditionTraits traits = edition::Traits();
        QSettings s(m_dir.path() + "/Larkspire/" + traits.productCode + "/options.ini",
                    QSettings::IniFormat);
        s.setValue("Optionen/GuiLang", 1);
        s.sync();
        CLKApp::SetExitFunction([](int) {});
        CMainFrame::SetViewFactory(&CreateTextView);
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
        m_app.reset();
        CMainFrame::SetViewFactory({});
        CLKApp::SetExitFunction(nullptr);
        lksettings::_ExitOptionen();
        SetResourceLanguage(ResLanguage::English);
    }

    QTemporaryDir m_dir;
    MessageBoxRecorder m_boxes;
    std::unique_ptr<CLKApp> m_app;
    CMainFrame* m_frame = nullptr;
};

TEST_F(EditionCommands, EachEditionShowsExactlyItsCommands) {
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
    ASSERT_GT(visible.size(), 100);
    const QSet<int> toCome(std::begin(kHandlersToCome), std::end(kHandlersToCome));
    QList<int> idle;
    for (int id : visible)
        if (!HasHandler(m_frame, id) && !toCome.contains(id))
            idle << id;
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
    for (const EditionCommand& c : kEditionCommands)
        if (visible.contains(c.id) && !toCome.contains(c.id))
            EXPECT_TRUE(HasHandler(m_frame, c.id)) << c.id << " (" << c.what << ")";
}

TEST_F(EditionCommands, ArchiveAndCandidateStubsAreReachedByNothing) {
    // The members of the missing features exist in every edition; outside
    // the full edition no command id leads to them.
    if (LARK_EDITION != 0) {
        for (int id : {32820, 32857, 32858, 32821, 32824, 32866, 32991, 32992, 33012})
            EXPECT_FALSE(HasHandler(m_frame, id)) << id;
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
        EXPECT_FALSE(m_frame->Commands()->Execute(id)) << id;
    }
#endif
}

} // namespace
