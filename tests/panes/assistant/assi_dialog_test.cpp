// The assistant pane on its own: showing pages, filling blocks, the status
// history and the link protocol, with a driver that records what reaches it.
#include "panes/assistant/assi_dialog.h"
#include "platform/res_string.h"

#include <QDockWidget>
#include <QShortcut>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

namespace lark {
namespace {

struct Recorder : IAssistantDriver {
    std::vector<int> commands;
    QStringList opened;
    std::vector<int> states;
    QStringList statuses;
    bool allowOpen = false;
    int AssiCreatestate(int state, bool, bool) override {
        states.push_back(state);
        return 1;
    }
    int AssiSetStatus(const QString& text, bool) override {
        statuses << text;
        return 1;
    }
    bool AssiRunCommand(int id) override {
        commands.push_back(id);
        return true;
    }
    bool AssiOpenFile(const QString& path) override {
        opened << path;
        return allowOpen;
    }
};

class Pane : public ::testing::Test {
protected:
    void SetUp() override {
        SetResourceLanguage(ResLanguage::English);
        AssiDialog::SetBeepFunction([this] { ++beeps; });
        auto owned = std::make_unique<Recorder>();
        driver = owned.get();
        pane.SetDriver(std::move(owned));
    }
    void TearDown() override { AssiDialog::SetBeepFunction({}); }
    QString Shown() const { return pane.TextControl()->toPlainText(); }

    AssiDialog pane;
    Recorder* driver = nullptr;
    int beeps = 0;
};

TEST_F(Pane, StartsWithoutStateAndShowsPagesReplacedOrAppended) {
    pane.show();
    EXPECT_EQ(pane.State(), -1);
    ASSERT_NE(pane.TextControl(), nullptr);
    EXPECT_TRUE(pane.TextControl()->isReadOnly());
    EXPECT_EQ(pane.Update("<p>one</p>", true), 1);
    EXPECT_EQ(pane.PageSource(), "<p>one</p>");
    pane.Update("<p>two</p>", false);
    EXPECT_EQ(pane.PageSource(), "<p>one</p><p>two</p>");
    EXPECT_TRUE(Shown().contains("one") && Shown().contains("two"));
    pane.Update("<p>three</p>", true);
    EXPECT_FALSE(Shown().contains("one"));
    // The style sheet goes in front of the page, never into the source.
    EXPECT_FALSE(AssiDialog::StyleSheet().isEmpty());
    EXPECT_FALSE(pane.PageSource().contains("<style"));
    // Re-rendering after a fill shows the filled page and adds nothing.
    pane.SetPageSource("<p><_T_X_>old</_T_X_></p>");
    pane.FillTag("_T_X_", "new");
    pane.Update("", true);
    EXPECT_EQ(pane.PageSource(), "<p><_T_X_>new</_T_X_></p>");
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown().trimmed() == "new"; }));
}

// The page is drawn when the user can see a change: a new page at once, new
// values on the same page at most a few times a second (the last of them
// always), nothing for a page that did not change, and nothing while the
// pane is hidden, where showing it draws the latest page.
TEST_F(Pane, DrawsOnlyWhatTheUserCanSee) {
    int drawn = 0;
    QObject::connect(pane.TextControl(), &QTextEdit::textChanged, [&drawn] { ++drawn; });
    pane.Update("<p>hidden</p>", true);
    EXPECT_EQ(drawn, 0);
    pane.show();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(Shown().trimmed(), "hidden");

    pane.Update("<p>Sentence <_T_STAT_CURR>0</_T_STAT_CURR></p>", true);
    EXPECT_EQ(drawn, 2);
    for (int i = 1; i <= 200; ++i) {
        pane.FillTag("_T_STAT_CURR", QString::number(i));
        pane.Update("", true);
    }
    EXPECT_LE(drawn, 3);
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown().trimmed() == "Sentence 200"; }));
    const int settled = drawn;
    pane.Update("", true); // the same page again
    QTest::qWait(int(AssiDialog::kRenderInterval) + 50);
    EXPECT_EQ(drawn, settled);

    pane.hide();
    pane.FillTag("_T_STAT_CURR", "201");
    pane.Update("", true);
    pane.Update("<p>another page</p>", true);
    QTest::qWait(int(AssiDialog::kRenderInterval) + 50);
    EXPECT_EQ(drawn, settled);
    pane.show();
    EXPECT_EQ(drawn, settled + 1);
    EXPECT_EQ(Shown().trimmed(), "another page");

    // The steps of a new state are drawn once, when they are done.
    pane.LockUpdates(true);
    pane.Update("<p>state <_T_A_>a</_T_A_></p>", true);
    pane.FillTag("_T_A_", "b");
    pane.Update("", true);
    EXPECT_EQ(drawn, settled + 1);
    pane.LockUpdates(false);
    EXPECT_EQ(drawn, settled + 2);
    EXPECT_EQ(Shown().trimmed(), "state b");
}

TEST_F(Pane, FillTagReplacesBlocksAndKeepsTheMarkers) {
    EXPECT_EQ(pane.FillTag("_T_A_", "x"), -1); // nothing shown yet
    QString page;
    for (int i = 0; i < 12; ++i)
        page += QStringLiteral("<_T_A_>v%1</_T_A_>").arg(i);
    page += "<_T_B_>same</_T_B_>|<_T_B_>same</_T_B_>|<_T_C_>open";
    pane.SetPageSource(page);
    EXPECT_EQ(pane.FillTag("", "x"), -1);
    pane.FillTag("_T_A_", "x");
    EXPECT_EQ(pane.PageSource().count("<_T_A_>x</_T_A_>"), 10);
    EXPECT_TRUE(pane.PageSource().contains("<_T_A_>v10</_T_A_>"));
    // Equal blocks change in one round; an empty value empties the block.
    pane.FillTag("_T_B_", "");
    EXPECT_TRUE(pane.PageSource().contains("<_T_B_></_T_B_>|<_T_B_></_T_B_>"));
    // A block without its closing marker stays as it is.
    pane.FillTag("_T_C_", "y");
    EXPECT_TRUE(pane.PageSource().endsWith("<_T_C_>open"));
}

TEST_F(Pane, HistoryKeepsTheLastFiveInOrder) {
    EXPECT_EQ(pane.ClearHistory(), 0);
    for (int i = 1; i <= 6; ++i)
        EXPECT_EQ(pane.AddHistory(QStringLiteral("s%1").arg(i)), std::min(i - 1, 5));
    EXPECT_EQ(pane.HistorySize(), 5);
    pane.SetPageSource("<_T_STAT_HIST></_T_STAT_HIST>");
    EXPECT_TRUE(pane.BuildHistory());
    EXPECT_EQ(pane.PageSource(), "<_T_STAT_HIST>&bull; s2<br>&bull; s3<br>&bull; s4<br>&bull; "
                                 "s5<br>&bull; s6<br></_T_STAT_HIST>");
    EXPECT_EQ(pane.ClearHistory(), 1);
    EXPECT_EQ(pane.HistorySize(), 0);
}

TEST_F(Pane, LinkWordsReachTheirCommandsByPrefixIgnoringCase) {
    // Every row of the table, then the prefix and case rules.
    const auto& table = AssiDialog::LinkTable();
    ASSERT_EQ(table.size(), 40);
    for (const auto& row : table) {
        if (row.command == AssiDialog::kMinimise)
            continue;
        driver->commands.clear();
        pane.OnLink(QStringLiteral("cmd:") + QLatin1String(row.word));
        // Rows match in order: a later word that an earlier one prefixes
        // would be unreachable.
        ASSERT_EQ(driver->commands.size(), 1u) << row.word;
        EXPECT_EQ(driver->commands[0], row.command) << row.word;
    }
    struct Case {
        const char* link;
        int command;
    } cases[] = {{"cmd:CLOSE", 61435},     {"cmd:closeall", 61435},
                 {"cmd:templatex", 32854}, {" cmd:savetarget ", 61414},
                 {"savesource", 61413},    {"cmd:dicts?ignored", 32798}};
    for (const Case& c : cases) {
        driver->commands.clear();
        pane.OnLink(c.link);
        ASSERT_EQ(driver->commands.size(), 1u) << c.link;
        EXPECT_EQ(driver->commands[0], c.command) << c.link;
    }
    EXPECT_EQ(beeps, 0);
}

TEST_F(Pane, UnknownLinksOnlyBeepAndExecIsCaseSensitive) {
    for (const char* link : {"cmd:EXEC?x", "http://example.org/", "cmd:nosuchword", "cmd:"}) {
        pane.OnLink(link);
    }
    EXPECT_EQ(beeps, 4);
    EXPECT_TRUE(driver->commands.empty());
    EXPECT_TRUE(driver->opened.isEmpty());
    // Only the first "?" splits; the driver decides whether the file opens.
    pane.OnLink("cmd:exec?C:\\a?b.wav");
    pane.OnLink("exec?/tmp/x.wav");
    EXPECT_EQ(driver->opened, (QStringList{"C:\\a?b.wav", "/tmp/x.wav"}));
    EXPECT_EQ(beeps, 4);
}

TEST_F(Pane, MinimiseClosesTheDockingPane) {
    QDockWidget dock;
    dock.setWidget(&pane);
    dock.show();
    pane.OnLink("cmd:minimize");
    EXPECT_FALSE(dock.isVisible());
    EXPECT_TRUE(driver->commands.empty());
    dock.setWidget(nullptr);
    pane.setParent(nullptr);
}

TEST_F(Pane, AClickRunsTheLinkUnderItAndMovesTheCaret) {
    pane.resize(400, 300);
    pane.show();
    pane.Update("<p>Plain text here</p><p><a href=\"cmd:postedit\">Post-edit</a></p>", true);
    QTextDocument* doc = pane.TextControl()->document();
    const int at = doc->toPlainText().indexOf("Post-edit") + 2;
    QTextCursor c(doc);
    c.setPosition(at);
    const QPoint link = pane.TextControl()->cursorRect(c).center();
    QTest::mouseClick(pane.TextControl()->viewport(), Qt::LeftButton, {}, link);
    ASSERT_EQ(driver->commands, std::vector<int>{61426});
    // A click on plain text moves the caret and runs nothing.
    c.setPosition(3);
    QTest::mouseClick(pane.TextControl()->viewport(), Qt::LeftButton, {},
                      pane.TextControl()->cursorRect(c).center());
    EXPECT_EQ(driver->commands.size(), 1u);
    EXPECT_NEAR(pane.TextControl()->textCursor().position(), 3, 1);
    // Keys into the pane change nothing.
    const QString before = Shown();
    QTest::keyClicks(pane.TextControl(), "abc");
    QTest::keyClick(pane.TextControl(), Qt::Key_Delete);
    EXPECT_EQ(Shown(), before);
    EXPECT_EQ(beeps, 0);
}

// A click into the pane gives it the focus; the window's shortcuts must
// still reach their commands then.
TEST_F(Pane, TheWindowsShortcutsWorkWhileThePaneHasTheFocus) {
    int fired = 0;
    QShortcut shortcut(QKeySequence(QStringLiteral("Ctrl+T")), &pane);
    QObject::connect(&shortcut, &QShortcut::activated, [&fired] { ++fired; });
    pane.Update("<p>Plain text here</p>", true);
    pane.show();
    pane.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&pane));
    pane.TextControl()->setFocus();
    QTest::keyClick(pane.TextControl(), Qt::Key_T, Qt::ControlModifier);
    EXPECT_EQ(fired, 1);
    const QString before = Shown();
    QTest::keyClick(pane.TextControl(), Qt::Key_X);
    EXPECT_EQ(Shown(), before);
}

TEST_F(Pane, RequestsGoToTheDriverAndColoursToTheText) {
    pane.CreateState(7, false, true);
    pane.SetStatus("busy", true);
    EXPECT_EQ(driver->states, std::vector<int>{7});
    EXPECT_EQ(driver->statuses, QStringList{"busy"});
    EXPECT_EQ(pane.SetBackgroundColors(Qt::red, Qt::blue, true), 1);
    EXPECT_EQ(pane.TextControl()->palette().color(QPalette::Base), QColor(Qt::blue));
    pane.SetBackgroundColors(Qt::red, Qt::blue, false);
    EXPECT_EQ(pane.TextControl()->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(pane.ApplySecondColor(), 1);
    EXPECT_EQ(pane.TextControl()->palette().color(QPalette::Base), QColor(Qt::blue));
}

TEST(PaneWithoutControl, ShowsNothingAndHandlesNoLinks) {
    AssiDialog::SetTextControlFactory([](QWidget*) { return nullptr; });
    AssiDialog pane;
    AssiDialog::SetTextControlFactory({});
    EXPECT_EQ(pane.TextControl(), nullptr);
    EXPECT_EQ(pane.Update("<p>x</p>", true), 0);
    EXPECT_TRUE(pane.PageSource().isEmpty());
    EXPECT_EQ(pane.SetBackgroundColors(Qt::red, Qt::blue, true), 0);
}

} // namespace
} // namespace lark
