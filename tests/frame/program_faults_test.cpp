// The full program as its main starts it, under faults and bad input: a
// file-size limit while saving, input while a translation runs.
#include "app/lk_app.h"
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
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include "program_env.h"
#include "support/engine_host.h"

#include <sys/resource.h>

#include <cerrno>
#include <cstring>

namespace lark {
namespace {

// Builds on ProgramTest, whose SetUp provides the temporary folder. Each test writes its input
// there before StartProgram opens it, then compares what the program holds with what is on disk.
class ProgramFaults : public ProgramTest {
protected:
    // The QFile closes as the function returns, so the bytes are flushed before the caller uses
    // the path. A failed open is recorded, but the path still comes back.
    QString writeFile(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
    // An unreadable file and an empty one both give an empty array, so compare the result with
    // non-empty content.
    static QByteArray readFile(const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(ProgramFaults, AFileSizeLimitFailsTheSaveWithItsReasonAndKeepsTheEdits) {
    const QByteArray original = "Der Mann ist zu Hause.\n";
    const QString path = writeFile("brief.txt", original);
    ASSERT_NO_FATAL_FAILURE(StartProgram(path));
    source->Control()->SetSelection({0, 0});
    QTest::keyClicks(source->Control(), QStringLiteral("Heute: "));
    ASSERT_NE(source->ChangeCounter(), 0);
    MessageBoxRecorder boxes;
    rlimit old{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    rlimit tiny = old;
    // Only the soft limit drops, so the process may raise it again afterwards. The text to save,
    // 23 characters plus the 7 typed, cannot fit in 8 bytes.
    tiny.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &tiny), 0);
    const bool saved = source->OnFileSave();
    // The limit holds for the whole process, so it is lifted before any check that could leave the
    // test early or write output.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(saved);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(61215)));
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromLocal8Bit(std::strerror(EFBIG))))
        << boxes.Boxes()[0].text.toStdString();
    // The failed save must neither truncate nor replace the file on disk.
    EXPECT_EQ(readFile(path), original);
    EXPECT_NE(source->ChangeCounter(), 0);
    EXPECT_TRUE(source->Control()->PlainText().startsWith(QStringLiteral("Heute: ")));
}

TEST_F(ProgramFaults, DuringARunTheViewsRefuseInputAndTheDirectionStays) {
    QFile sample(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // Some twenty sentences: long enough to act in the middle of the run.
    QByteArray text = sample.read(2000);
    // The cut at 2000 bytes can fall inside a sentence or a multi-byte character; ending at the
    // last full stop drops that remainder.
    text.truncate(text.lastIndexOf('.') + 1);
    const QString path = writeFile("long.txt", text);
    ASSERT_NO_FATAL_FAILURE(StartProgram(path));
    const QString before = source->Control()->PlainText();
    int chooserCalls = 0;
    // The chooser is static and refers to a local counter, so it is taken out again at the end of
    // the test.
    CMainFrame::SetTransDirChooser([&](CMainFrame*, int, int) {
        ++chooserCalls;
        return 1;
    });
    const int direction = g_nTransDir;

    frame->activateWindow();
    lark::test_support::SetWordDelay(20); // a run long enough to act in its middle
    QTest::keyClick(source->Control(), Qt::Key_T, Qt::ControlModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return frame->TransLoop >= 3; }, 120000));
    QTest::keyClicks(source->Control(), QStringLiteral("ZZ"));
    const QPoint inside = source->Control()->viewport()->rect().center();
    QTest::mouseClick(source->Control()->viewport(), Qt::LeftButton, {}, inside);
    QTest::keyClicks(source->Control(), QStringLiteral("YY"));
    QTest::keyClicks(target->Control(), QStringLiteral("XX"));
    // the refused input is told in the status bar, beside the run's texts
    auto* notice = frame->m_wndStatusBar->findChild<QLabel*>(QStringLiteral("RunInputNotice"));
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_EQ(notice->text(), ResString(61742));
    frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_DIALOG);
    // The offset never equals the running direction: 1 gives 0, and 0 gives 1. An accepted command
    // would therefore show in g_nTransDir.
    frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_FIRST + (direction == 1 ? 0 : 1));
    EXPECT_EQ(chooserCalls, 0);
    EXPECT_EQ(g_nTransDir, direction);
    // Proves that the input above arrived during the run; had it already ended, the checks for
    // refusal would mean nothing.
    EXPECT_TRUE(frame->IsTranslationRunning());

    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !frame->IsTranslationRunning() && !frame->isbusy; }, 60000));
    lark::test_support::SetWordDelay(0);
    // The source must match its earlier text exactly, while the target has new output and is only
    // searched for the typed letters.
    EXPECT_EQ(source->Control()->PlainText(), before);
    for (const char* typed : {"ZZ", "YY", "XX"})
        EXPECT_FALSE(target->Control()->PlainText().contains(QLatin1String(typed))) << typed;
    // After the run the views take input again.
    QTest::keyClicks(source->Control(), QStringLiteral("ZZ"));
    EXPECT_TRUE(source->Control()->PlainText().contains(QStringLiteral("ZZ")));
    CMainFrame::SetTransDirChooser({});
}

} // namespace
} // namespace lark
