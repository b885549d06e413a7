// The main window of the program as its main starts it on a first run (no
// stored placement or layout): its size, the views, the panes, the keys and
// the states of the commands.
#include "app/lk_app.h"
#include "controls/lk_splitter_wnd.h"
#include "editions/edition.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/bars/command_bars.h"
#include "platform/bars/docking_pane_manager.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <gtest/gtest.h>

#include "program_env.h"

namespace lark {
namespace {

class ProgramWindow : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        if (HasFatalFailure())
            return;
        path = dir.filePath(QStringLiteral("brief.txt"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Der Mann ist zu Hause.\nDer Kunde hat die Rechnung nicht bezahlt.\n");
        file.close();
        StartProgram(path);
    }
    bool Enabled(int id) { return frame->Commands()->Update(id).IsEnabled(); }
    bool Handled(int id) {
        for (CCmdTarget* t : frame->Commands()->Route())
            if (t && t->HasCommandHandler(id))
                return true;
        return false;
    }
    static QStringList edgeButtons(CDockingPaneManager* m) {
        QStringList names;
        for (QAction* a : m->EdgeBar()->actions())
            names << a->objectName();
        return names;
    }
    void Translate() {
        frame->activateWindow();
        QTest::keyClick(source->Control(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame->m_nSentInfo == 2 && frame->isbusy == 0 && frame->TransLoop == 0; },
            20000));
    }

    QString path;
    MessageBoxRecorder boxes;
};

TEST_F(ProgramWindow, AFirstStartOpensLargeWithTwoEqualViewsThatNeverScrollSideways) {
    const QRect room = QGuiApplication::primaryScreen()->availableGeometry();
    EXPECT_GE(frame->width(), room.width() * 8 / 10);
    EXPECT_GE(frame->height(), room.height() * 8 / 10);
    EXPECT_TRUE(room.contains(frame->geometry()));
    const QList<int> sizes = frame->m_wndSplitter->sizes();
    ASSERT_EQ(sizes.size(), 2);
    EXPECT_LE(std::abs(sizes[0] - sizes[1]), 2) << sizes[0] << " " << sizes[1];
    // A view narrower than the page wraps the text: typing a long line
    // never scrolls sideways, and nothing of the text is cut off.
    for (CLKView* view : {source, target}) {
        TextControl* c = view->Control();
        c->setFocus();
        QTest::keyClicks(c, QString(40, QLatin1Char('w')) + QStringLiteral(" ") +
                                QString(200, QLatin1Char('x'))
                                    .replace(QStringLiteral("xxxxx"), QStringLiteral("xxxx ")));
        QCoreApplication::processEvents();
        EXPECT_EQ(c->horizontalScrollBar()->maximum(), 0) << int(view->Kind() == ViewKind::Source);
        EXPECT_EQ(c->horizontalScrollBar()->value(), 0);
    }
}

TEST_F(ProgramWindow, OnlyPanesWithAWindowAreOfferedAndTheStatisticsStayInTheirs) {
    CDockingPaneManager* m = frame->m_paneManager;
    // The assistant and the current sentence have no window in this
    // program yet: they are neither shown nor offered at the edge.
    for (int id : {257, 260}) {
        EXPECT_TRUE(m->FindPane(id)->IsClosed()) << id;
        EXPECT_FALSE(m->FindPane(id)->isVisible()) << id;
        EXPECT_FALSE(edgeButtons(m).contains(QStringLiteral("edge%1").arg(id))) << id;
        ASSERT_TRUE(frame->Commands()->Execute(id));
        EXPECT_TRUE(m->FindPane(id)->IsClosed()) << id;
    }
    EXPECT_EQ(edgeButtons(m), (QStringList{QStringLiteral("edge259"), QStringLiteral("edge261")}));
    for (int id : {259, 261}) {
        EXPECT_EQ(m->FindPane(id)->GetState(), CDockingPane::State::AutoHidden) << id;
        EXPECT_EQ(m->FindPane(id)->GetChild(), frame->PaneWindow(id)) << id;
    }
    // A run shows the statistics inside their pane, never as a window of
    // their own over the toolbar.
    Translate();
    QCoreApplication::processEvents();
    QWidget* statistics = frame->PaneWindow(261);
    ASSERT_NE(statistics, nullptr);
    EXPECT_FALSE(statistics->isWindow());
    EXPECT_EQ(statistics->parentWidget() ? statistics->parentWidget()->window() : nullptr, frame);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(w->isVisible() && w != frame && w->inherits("QDialog"))
            << w->objectName().toStdString();
    // Shown on command, the pane holds them; its edge button leaves.
    ASSERT_TRUE(frame->Commands()->Execute(261));
    EXPECT_EQ(m->FindPane(261)->GetState(), CDockingPane::State::Docked);
    EXPECT_TRUE(statistics->isVisible());
    EXPECT_EQ(edgeButtons(m), QStringList{QStringLiteral("edge259")});
}

TEST_F(ProgramWindow, TheStandardKeysWorkAndExitAndRedoHaveTheirItems) {
    const struct {
        int id;
        QKeySequence key;
    } keys[] = {
        {57600, QKeySequence(QStringLiteral("Ctrl+N"))},
        {57601, QKeySequence(QStringLiteral("Ctrl+O"))},
        {57603, QKeySequence(QStringLiteral("Ctrl+S"))},
        {57607, QKeySequence(QStringLiteral("Ctrl+P"))},
        {57665, QKeySequence(QStringLiteral("Ctrl+Q"))},
        {57644, QKeySequence(QStringLiteral("Ctrl+Shift+Z"))},
        // the keys the program had before stay
        {57643, QKeySequence(QStringLiteral("Ctrl+Z"))},
        {32827, QKeySequence(QStringLiteral("Ctrl+Y"))},
        {32848, QKeySequence(QStringLiteral("Ctrl+T"))},
    };
    for (const auto& k : keys)
        EXPECT_TRUE(frame->Commands()->Action(k.id)->shortcuts().contains(k.key)) << k.id;
    QMenu* file = frame->menuBar()->actions().value(0)->menu();
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->actions().last(), frame->Commands()->Action(57665));
    EXPECT_EQ(frame->Commands()->Action(57665)->text(), QStringLiteral("E&xit"));
    QMenu* edit = frame->menuBar()->actions().value(1)->menu();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->actions().value(1), frame->Commands()->Action(57644));

    // Ctrl+S in the source view saves its file.
    source->Control()->setFocus();
    QTest::keyClick(source->Control(), Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(source->Control(), QStringLiteral("Neu."));
    QTest::keyClick(source->Control(), Qt::Key_S, Qt::ControlModifier);
    QFile saved(path);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_TRUE(saved.readAll().contains("Neu.")) << "Ctrl+S did not save";
    // Ctrl+Q closes the window.
    QTest::keyClick(source->Control(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !frame->isVisible(); }, 2000));
    EXPECT_TRUE(boxes.Boxes().empty());
    app.reset(); // the window has gone
}

TEST_F(ProgramWindow, EditCommandsFollowTheActiveView) {
    TextControl* c = source->Control();
    c->setFocus();
    QCoreApplication::processEvents();
    ASSERT_EQ(frame->ActiveControl(), c);
    QApplication::clipboard()->clear();
    c->SetSelection({0, 0});
    for (int id : {57643, 57644, 57635, 57634, 32800, 57637})
        EXPECT_FALSE(Enabled(id)) << id;
    // A selection enables what works on it, and they work from the menu.
    c->SetSelection({0, 3});
    for (int id : {57635, 57634, 32800})
        EXPECT_TRUE(Enabled(id)) << id;
    frame->Commands()->Action(57634)->trigger();
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Der"));
    EXPECT_TRUE(Enabled(57637));
    // Typing gives something to undo; undone, something to redo.
    c->SetSelection({0, 0});
    QTest::keyClicks(c, QStringLiteral("Ja "));
    EXPECT_TRUE(Enabled(57643));
    frame->Commands()->Action(57643)->trigger();
    EXPECT_FALSE(c->PlainText().startsWith(QStringLiteral("Ja")));
    EXPECT_TRUE(Enabled(57644));
    frame->Commands()->Action(57644)->trigger();
    EXPECT_TRUE(c->PlainText().startsWith(QStringLiteral("Ja")));
    // While the engine works they are off.
    frame->isbusy = 1;
    EXPECT_FALSE(Enabled(57643));
    frame->isbusy = 0;
}

TEST_F(ProgramWindow, NoCommandWithoutAHandlerLooksEnabledAndTheBarsFit) {
    frame->Commands()->UpdateAll();
    QStringList wrong;
    for (QAction* a : frame->findChildren<QAction*>()) {
        const int id = frame->Commands()->IdOf(a);
        if (id >= 0 && a->isEnabled() && !Handled(id))
            wrong << QString::number(id);
    }
    EXPECT_TRUE(wrong.isEmpty()) << wrong.join(' ').toStdString();
    // A box is enabled exactly while its command is: the direction and
    // font boxes choose nothing until their commands are carried out.
    for (int id : {33019, 33048, 33049, 33059}) {
        QComboBox* box = frame->GetCommandBars()->FindComboBox(id);
        ASSERT_NE(box, nullptr) << id;
        EXPECT_EQ(box->isEnabled(), Handled(id)) << id;
    }
    // At 1350 pixels (and narrower) every toolbar shows all its controls:
    // the bars take as many rows as they need.
    auto cutOff = [&] {
        QStringList out;
        for (QToolBar* bar : frame->GetCommandBars()->ToolBars())
            if (!bar->isHidden() && (bar->geometry().right() >= frame->width() ||
                                     bar->width() < bar->sizeHint().width()))
                out << bar->objectName();
        return out;
    };
    for (int width : {1350, 1000, 700}) {
        frame->resize(width, 700);
        (void)QTest::qWaitFor([&] { return cutOff().isEmpty(); }, 3000);
        EXPECT_TRUE(cutOff().isEmpty()) << width << " " << cutOff().join(' ').toStdString();
    }
}

} // namespace
} // namespace lark
