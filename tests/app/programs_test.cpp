// The three programs as built: each starts with its own product code and
// finds the libraries it binds by name beside it.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

namespace {

TEST(Programs, EachProgramStartsWithItsOwnProductCode) {
    const struct {
        const char* program;
        const char* product;
    } cases[] = {
        {"larkfull", "tlarkstudio"}, {"larkmid", "tlarkadvance"}, {"larklite", "tlarklite"}};
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("QT_QPA_PLATFORM", "offscreen");
        env.insert("XDG_CONFIG_HOME", dir.path() + "/config");
        env.insert("XDG_DATA_HOME", dir.path() + "/data");
        p.setProcessEnvironment(env);
        p.start(QCoreApplication::applicationDirPath() + "/" + c.program, {"-e"});
        ASSERT_TRUE(p.waitForStarted(5000)) << c.program;
        // Started means: the options file of its product exists and the
        // profile root (written by the main window's creation) was chosen.
        const QString options = dir.path() + "/config/Larkspire/" + c.product + "/options.ini";
        QElapsedTimer t;
        t.start();
        while (!QFileInfo::exists(options) && t.elapsed() < 10000 && p.state() == QProcess::Running)
            QThread::msleep(50);
        p.waitForFinished(500); // a start that fails ends within this time
        EXPECT_EQ(p.state(), QProcess::Running)
            << c.program << p.readAllStandardError().toStdString();
        EXPECT_TRUE(QFileInfo::exists(options)) << c.program;
        EXPECT_EQ(QSettings(options, QSettings::IniFormat).value("Installation/Product").toString(),
                  c.product);
        p.kill();
        p.waitForFinished(5000);
    }
}

} // namespace
