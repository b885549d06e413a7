// The full program as its main starts it, driven by its keys: a German text
// named on the command line is translated with Ctrl+T.
#include "app/frame_iface.h"
#include "app/lk_app.h"
#include "app/text_view_iface.h"
#include "editions/edition.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "views/lk_view.h"

#include <QFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "program_env.h"

namespace lark {
namespace {

TEST(ProgramRun, CtrlTTranslatesTheTextNamedOnTheCommandLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UseOwnSettingsFolder(dir);
    const QString path = dir.filePath(QStringLiteral("brief.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Der Mann ist zu Hause.\nDer Kunde hat die Rechnung nicht bezahlt.\n");
    }
    InstallProgramParts();
    MessageBoxRecorder boxes;
    {
        CLKApp app(edition::Traits(), &CreateMainFrame);
        ASSERT_TRUE(app.InitInstance(path));
        auto* frame = static_cast<CMainFrame*>(app.MainFrame());
        ASSERT_NE(frame, nullptr);
        auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
        auto* target = dynamic_cast<CLKView*>(frame->GetOutputView());
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        // The file stays loaded through the first showing.
        ASSERT_TRUE(source->Control()->PlainText().startsWith(QStringLiteral("Der Mann")));
        EXPECT_EQ(source->FilePath(), path);
        // Whatever the start-up left to do is done before the keys come:
        // the file was opened as File > Open opens it, and its automatic
        // check runs first.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->SpellSearchRunning(); }, 20000));
        // the commands' states follow the end of the check on the idle timer
        QTest::qWait(500);
        frame->activateWindow();
        QTest::keyClick(source->Control(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame->m_nSentInfo == 2 && frame->isbusy == 0 && frame->TransLoop == 0; },
            20000))
            << frame->m_nSentInfo;
        // The program offers word alternatives in braces.
        const QStringList lines = target->Control()->PlainText().split(u'\n');
        ASSERT_EQ(lines.size(), 3) << target->Control()->PlainText().toStdString();
        EXPECT_TRUE(lines[0].contains(QStringLiteral("{man|husband}")));
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("at home.")));
        EXPECT_TRUE(lines[1].contains(QStringLiteral("{customer|client|patron}")));
        // (the subject areas the automatic check found choose the noun)
        EXPECT_TRUE(lines[1].contains(QStringLiteral("has not paid the")))
            << lines[1].toStdString();
        app.ExitInstance();
    }
    RemoveProgramParts();
    lksettings::_ExitOptionen();
    SetResourceLanguage(ResLanguage::English);
    EXPECT_TRUE(boxes.Boxes().empty());
}

// The user sees the window before a file of the command line is read: its
// first painting shows no file yet, and after the start the file is there.
TEST(ProgramRun, TheWindowIsDrawnBeforeTheCommandLinesFileIsRead) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    UseOwnSettingsFolder(dir);
    const QString path = dir.filePath(QStringLiteral("brief.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Der Mann ist zu Hause.\n");
    }
    InstallProgramParts();
    MessageBoxRecorder boxes;
    struct FirstPaint : QObject {
        bool painted = false;
        QString fileThen = QStringLiteral("-");
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (painted || event->type() != QEvent::Paint || !qobject_cast<CMainFrame*>(watched))
                return false;
            painted = true;
            const CLKApp* app = CLKApp::Instance();
            ILKTextView* source =
                app && app->MainFrame() ? app->MainFrame()->GetInputTextView() : nullptr;
            fileThen = source ? source->FilePath() : QStringLiteral("no view");
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    {
        CLKApp app(edition::Traits(), &CreateMainFrame);
        ASSERT_TRUE(app.InitInstance(path));
        qApp->removeEventFilter(&watch);
        EXPECT_TRUE(watch.painted);
        EXPECT_TRUE(watch.fileThen.isEmpty()) << watch.fileThen.toStdString();
        auto* frame = static_cast<CMainFrame*>(app.MainFrame());
        ASSERT_NE(frame, nullptr);
        auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
        ASSERT_NE(source, nullptr);
        EXPECT_EQ(source->FilePath(), path);
        EXPECT_TRUE(source->Control()->PlainText().startsWith(QStringLiteral("Der Mann")));
        app.ExitInstance();
    }
    RemoveProgramParts();
    lksettings::_ExitOptionen();
    SetResourceLanguage(ResLanguage::English);
    EXPECT_TRUE(boxes.Boxes().empty());
}

class ProgramOpen : public ProgramTest {};

// A file named on the command line opens as File > Open opens it: the
// automatic check lists its unknown words (the direction its language gives
// is tested with the load analysis).
TEST_F(ProgramOpen, AFileOnTheCommandLineOpensAsFileOpenDoes) {
    const QString path = dir.filePath(QStringLiteral("letter.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Der Kunde hat die Rechnng nicht bezahlt. Das Haus ist gross.\n");
    }
    MessageBoxRecorder boxes;
    ASSERT_NO_FATAL_FAILURE(StartProgram(path));
    EXPECT_EQ(source->FilePath(), path);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !frame->SpellSearchRunning(); }, 30000));
    ASSERT_NE(frame->m_pUnknownWordsDlg, nullptr);
    EXPECT_TRUE(frame->m_pUnknownWordsDlg->Words().join(u',').contains(QStringLiteral("Rechnng")))
        << frame->m_pUnknownWordsDlg->Words().join(u',').toStdString();
    EXPECT_EQ(source->ChangeCounter(), 0);
}

} // namespace
} // namespace lark
