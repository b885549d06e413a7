// Times the start of the program to its first painted window against a bare
// Qt window (a QMainWindow with a QTextEdit), each started as a process of
// its own, empty and with long-de.rtf on the command line. The program is
// started as its main starts it (the same composition and start-up); the
// bare window reads the file as plain text before it shows, as a simple
// editor would. With a file, the program's figure is its window painted,
// and beside it the time until the window shows the loaded text.
//
// Each start runs on the offscreen platform in a settings folder of its
// own; the figures are medians of several starts, the program's and the
// bare window's taken in turns so that a busy machine weighs on both alike.
//
// Usage: startup_bench [--runs=7]
// (the bench starts itself with --child=program|bare [file] for each start)
#include "app/frame_iface.h"
#include "app/lk_app.h"
#include "app/text_view_iface.h"
#include "programs/compose/compose.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMainWindow>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using namespace lark;

// In a child: tells the parent (one line on stdout) when a main window is
// painted first, and for the program when it is painted with the file
// loaded, then ends the process.
class PaintReporter : public QObject {
public:
    explicit PaintReporter(bool waitForFile) : m_waitForFile(waitForFile) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::Paint || !qobject_cast<QMainWindow*>(watched))
            return false;
        if (!m_windowSeen) {
            m_windowSeen = true;
            // Reported once the whole window is drawn.
            QTimer::singleShot(0, [] {
                std::printf("window\n");
                std::fflush(stdout);
            });
            if (!m_waitForFile)
                QTimer::singleShot(0, [] { std::_Exit(0); });
            return false;
        }
        if (m_waitForFile && !m_fileSeen && FileLoaded()) {
            m_fileSeen = true;
            QTimer::singleShot(0, [] {
                std::printf("text\n");
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    static bool FileLoaded() {
        CLKApp* app = CLKApp::Instance();
        ILKFrame* frame = app ? app->MainFrame() : nullptr;
        ILKTextView* source = frame ? frame->GetInputTextView() : nullptr;
        return source && !source->FilePath().isEmpty();
    }

    bool m_waitForFile;
    bool m_windowSeen = false;
    bool m_fileSeen = false;
};

int RunChild(const char* kind, int argc, char** argv) {
    // The program sees its command line without the bench's switch.
    std::vector<char*> args{argv[0]};
    for (int i = 2; i < argc; ++i)
        args.push_back(argv[i]);
    int n = int(args.size());
    args.push_back(nullptr);
    QApplication app(n, args.data());
    const QString file = n > 1 ? QString::fromLocal8Bit(args[1]) : QString();
    if (std::strcmp(kind, "bare") == 0) {
        PaintReporter reporter(false);
        app.installEventFilter(&reporter);
        QMainWindow window;
        auto* edit = new QTextEdit(&window);
        window.setCentralWidget(edit);
        if (!file.isEmpty()) {
            QFile in(file);
            if (in.open(QIODevice::ReadOnly))
                edit->setPlainText(QString::fromLatin1(in.readAll()));
        }
        window.resize(1400, 900);
        window.show();
        return QApplication::exec();
    }
    PaintReporter reporter(!file.isEmpty());
    app.installEventFilter(&reporter);
    return RunProgram();
}

struct Start {
    double windowMs = -1; // first paint of the main window
    double textMs = -1;   // painted with the file loaded (program with a file)
};

Start StartChild(const QString& self, const QString& kind, const QString& file,
                 const QString& settings) {
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), settings);
    env.insert(QStringLiteral("XDG_DATA_HOME"), settings);
    child.setProcessEnvironment(env);
    QStringList args{QStringLiteral("--child=") + kind};
    if (!file.isEmpty())
        args << file;
    Start start;
    QElapsedTimer clock;
    clock.start();
    child.start(self, args);
    QByteArray pending;
    while (clock.elapsed() < 30000) {
        if (!child.waitForReadyRead(30000 - int(clock.elapsed())))
            break;
        const double now = clock.nsecsElapsed() / 1e6;
        pending += child.readAllStandardOutput();
        while (pending.contains('\n')) {
            const qsizetype nl = pending.indexOf('\n');
            const QByteArray line = pending.left(nl).trimmed();
            pending.remove(0, nl + 1);
            if (line == "window")
                start.windowMs = now;
            else if (line == "text")
                start.textMs = now;
        }
        if (child.state() == QProcess::NotRunning)
            break;
    }
    if (!child.waitForFinished(5000)) {
        child.kill();
        child.waitForFinished();
    }
    return start;
}

double Median(std::vector<double> values) {
    values.erase(std::remove(values.begin(), values.end(), -1.0), values.end());
    if (values.empty())
        return -1;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && std::strncmp(argv[1], "--child=", 8) == 0)
        return RunChild(argv[1] + 8, argc, argv);

    int runs = 7;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--runs=", 7) == 0)
            runs = std::max(1, std::atoi(argv[i] + 7));
        else {
            std::fprintf(stderr, "usage: startup_bench [--runs=7]\n");
            return 2;
        }
    }
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString sample = QStringLiteral(LARK_SAMPLES "/long-de.rtf");
    for (const QString& file : {QString(), sample}) {
        std::vector<double> program, text, bare;
        for (int i = 0; i < runs; ++i) {
            QTemporaryDir settings;
            const Start p = StartChild(self, QStringLiteral("program"), file, settings.path());
            QTemporaryDir bareSettings;
            const Start b = StartChild(self, QStringLiteral("bare"), file, bareSettings.path());
            program.push_back(p.windowMs);
            text.push_back(p.textMs);
            bare.push_back(b.windowMs);
        }
        const double p = Median(program), b = Median(bare);
        std::printf("start-up to a painted window, %s (median of %d): program %.0f ms, bare Qt "
                    "window %.0f ms: %.2fx\n",
                    file.isEmpty() ? "empty" : "long-de.rtf", runs, p, b, b > 0 ? p / b : 0.0);
        if (!file.isEmpty())
            std::printf("  the program's window showing the loaded text: %.0f ms\n", Median(text));
    }
    return 0;
}
