// Times the whole-text translation through the frame's loop (views, units,
// records, fields) against the same sentences through the engine alone, on
// texts of about 1,000, 3,000 and 9,000 sentences made from long-de.txt (its
// first paragraphs, the whole file, the file three times). For each text it
// prints the loop's time, the engine's and their ratio, the time per
// sentence of the loop's first and last 300 sentences (a loop whose steps
// cost more as the document grows shows it there) and, for the largest
// text, the peak memory after the run against the text merely opened. A
// last run translates the whole file with the window shown on the offscreen
// platform, so that painting is counted as in the running program, and one
// more in the program itself: started as its main starts it, the text in
// its window and Ctrl+T pressed there. Every frame is made with the views,
// panes and services the program's main gives it.
//
// The machine the benchmark runs on is often busy, and the engine alone is
// quick, so one pass of it swings widely: the engine pass runs three times
// and the fastest counts, and beside the wall-clock times the process's CPU
// time of the loop and of the engine's fastest pass are given with their
// ratio, which a busy machine disturbs less. The text opened is laid out
// before the clock starts, as in the program, where it is laid out while
// the user looks at it.
//
// Usage: trans_loop_bench [--sizes=1000,3000,9000] [--shown=3000] [--rest]
//   --sizes   sentence counts of the hidden runs (0 or empty: none)
//   --shown   sentence count of the runs with the window shown and of the
//             program's own window (0: none)
//   --limit   stop each run after this many sentences (for profiling)
//   --rest    after the 3,000-sentence run: the rest-of-text command from
//             the middle and clearing all translations, timed
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "programs/compose/compose.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using namespace lark;

// Receives the engine's answers for the engine-alone run.
class Receiver : public QObject, public relay32::IDispatcherWindow {
public:
    int answers = 0;
    void OnCopyData(int, const relay32::SentenceRecord&) override { ++answers; }
};

// Kilobytes of a line of /proc/self/status ("VmRSS", "VmHWM").
long StatusKb(const char* key) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray wanted = QByteArray(key) + ':';
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith(wanted))
            return line.mid(wanted.size()).trimmed().split(' ').value(0).toLong();
    return -1;
}

// CPU time of the whole process (all its threads), in nanoseconds.
qint64 CpuNs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

double MeanMs(const std::vector<qint64>& at, int from, int to) {
    if (to - from < 0 || from < 1)
        return 0;
    return double(at[size_t(to)] - at[size_t(from - 1)]) / double(to - from + 1) / 1e6;
}

struct RunResult {
    int sentences = 0;
    qsizetype characters = 0;
    qint64 loopNs = 0;
    qint64 engineNs = 0;    // the fastest of the engine's passes
    qint64 engineMaxNs = 0; // the slowest
    qint64 loopCpuNs = 0, engineCpuNs = 0;
    double firstMs = 0, lastMs = 0; // per sentence, first and last 300
    double endMs = 0;               // the last sentence with the run's end
    long openedKb = 0, peakKb = 0;
    // Resident memory split as the kernel counts it: the heap and other
    // anonymous pages, and the pages of mapped files (the engine's lexicons
    // among them, paged in as its sentences touch them).
    long openedAnonKb = 0, openedFileKb = 0, afterAnonKb = 0, afterFileKb = 0;
    double sourceChanges = 0, targetChanges = 0; // document changes per sentence
};

// Sentence counts per paragraph of the text, as the engine cuts them.
std::vector<int> SentencesPerLine(const QStringList& lines) {
    std::vector<int> counts;
    const int handle = int(g_hTranslator);
    for (const QString& line : lines) {
        int n = 0;
        for (int at = 0; at < line.size();) {
            int left = -1, right = -1;
            if (relay32::GetSegment(handle, line, at, 0, 0, &left, &right) != 0 || right <= at)
                break;
            if (!line.mid(left, right - left).trimmed().isEmpty())
                ++n;
            at = right;
        }
        counts.push_back(n);
    }
    return counts;
}

// A text of about `sentences` sentences: whole paragraphs of the file,
// the file repeated when one copy is not enough.
QString TextOf(const QStringList& lines, const std::vector<int>& counts, int sentences) {
    QStringList out;
    int have = 0;
    for (int copy = 0; have < sentences && copy < 100; ++copy)
        for (size_t i = 0; i < size_t(lines.size()) && have < sentences; ++i) {
            out << lines[qsizetype(i)];
            have += counts[i];
        }
    return out.join(u'\n');
}

int g_limit = 0;

// Times one whole-text run in a frame whose views are made: the text is
// put into the source view, laid out, and `start` starts the run (the
// command, or the key the user presses). With `engine`, the engine alone
// then translates the same sentences for the ratio.
RunResult TimeRun(CMainFrame* frame, const QString& text, const std::function<void()>& start,
                  bool engine, bool rest) {
    RunResult result;
    result.characters = text.size();
    auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
    auto* target = dynamic_cast<CLKView*>(frame->GetOutputView());
    if (!source || !target || !frame->HandleTransLoading()) {
        std::fprintf(stderr, "no views or no translator: %s\n",
                     qPrintable(relay32::LastErrorText()));
        std::exit(1);
    }
    {
        SystemModeGuard quiet(source);
        source->Control()->SetText(text);
    }
    // As after the frame's first showing: the unit list hears both views.
    source->setDocumentChangeListener(frame->m_internalTM.getSourceChangeListener());
    target->setDocumentChangeListener(frame->m_internalTM.getTargetChangeListener());
    source->SetSystemMode(false);
    target->SetSystemMode(false);
    QCoreApplication::processEvents();
    source->Control()->document()->size(); // the rest of the layout Qt leaves for later
    QCoreApplication::processEvents();
    result.openedKb = StatusKb("VmHWM");
    result.openedAnonKb = StatusKb("RssAnon");
    result.openedFileKb = StatusKb("RssFile");

    // Each change of a document lays its paragraph out again.
    int changes[2] = {0, 0};
    for (int v = 0; v < 2; ++v)
        QObject::connect((v ? target : source)->Control()->document(),
                         &QTextDocument::contentsChange, [&changes, v] { ++changes[v]; });

    // The loop: a timestamp each time a sentence record appears.
    // The waits block until the next event: a polling wait would count as
    // CPU time of the loop and of the engine.
    std::vector<qint64> at{0};
    QElapsedTimer clock;
    const qint64 cpuStart = CpuNs();
    clock.start();
    start();
    while (frame->isbusy != 0 || frame->TransLoop != 0) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        while (int(at.size()) <= frame->m_nSentInfo)
            at.push_back(clock.nsecsElapsed());
        if (g_limit > 0 && frame->m_nSentInfo >= g_limit)
            frame->FinishTranslation(nullptr, nullptr);
    }
    result.loopNs = clock.nsecsElapsed();
    result.loopCpuNs = CpuNs() - cpuStart;
    at.back() = result.loopNs; // the last step ends with the run's end
    const int n = frame->m_nSentInfo;
    result.sentences = n;
    result.peakKb = StatusKb("VmHWM");
    result.afterAnonKb = StatusKb("RssAnon");
    result.afterFileKb = StatusKb("RssFile");
    result.sourceChanges = n ? double(changes[0]) / n : 0;
    result.targetChanges = n ? double(changes[1]) / n : 0;
    const int window = std::min(300, std::max(1, n - 1));
    result.firstMs = MeanMs(at, 1, window);
    result.lastMs = MeanMs(at, std::max(1, n - window), n - 1);
    if (n >= 1)
        result.endMs = double(at[size_t(n)] - at[size_t(n - 1)]) / 1e6;
    if (!engine)
        return result;

    // The engine alone on the very sentences the loop sent.
    QStringList sentences;
    for (int i = 0; i < n; ++i)
        if (const SentInfo* info = frame->m_ppSentInfo[size_t(i)])
            sentences << info->source.trimmed();
    Receiver receiver;
    for (int pass = 0; pass < 3; ++pass) {
        const qint64 cpu = CpuNs();
        clock.restart();
        for (const QString& s : sentences) {
            const int before = receiver.answers;
            relay32::StartTranslateSentenceIAW(int(g_hTranslator), &receiver, 0, s, nullptr, 0);
            while (receiver.answers == before)
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
        const qint64 wall = clock.nsecsElapsed();
        const qint64 used = CpuNs() - cpu;
        if (pass == 0 || wall < result.engineNs)
            result.engineNs = wall;
        if (pass == 0 || used < result.engineCpuNs)
            result.engineCpuNs = used;
        result.engineMaxNs = std::max(result.engineMaxNs, wall);
    }

    // Translating the rest again from the middle: the command's work before
    // its first sentence (the target cut, the target fields released).
    if (rest && n > 2) {
        const SentInfo* middle = frame->m_ppSentInfo[size_t(n / 2)];
        FieldRange range;
        if (middle && source->Control()->GetFieldRange(middle->sourceField, &range)) {
            {
                SystemModeGuard quiet(source);
                source->SetSelection(range.start, range.start);
            }
            frame->SetActiveView(source);
            clock.restart();
            frame->OnTransRest();
            std::printf("  rest of the text from sentence %d, up to its first sentence: %.0f ms\n",
                        n / 2 + 1, clock.nsecsElapsed() / 1e6);
            while (frame->isbusy != 0 || frame->TransLoop != 0) {
                if (frame->m_nSentInfo > n / 2 + 2)
                    frame->FinishTranslation(nullptr, nullptr);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
        // A second whole-text run first takes all translations away.
        clock.restart();
        frame->ClearTranslations();
        std::printf("  clearing %d translations: %.0f ms\n", n, clock.nsecsElapsed() / 1e6);
    }
    return result;
}

// The frame made as the program makes it (the same views, panes and
// services), hidden, or shown with the assistant pane in front; the run is
// started by its command.
RunResult RunLoop(const QString& text, bool shown, bool rest) {
    CLKDoc doc;
    g_nTransDir = 0;
    auto* frame = new CMainFrame(&doc);
    if (!frame->LoadFrame()) {
        std::fprintf(stderr, "the frame could not be made\n");
        std::exit(1);
    }
    frame->ClearBusyFlags();
    // The user's settings, as the program's first showing reads them (a
    // frame without them reads every sentence aloud).
    frame->RestoreUserSettings();
    g_nTransDir = 0;
    if (shown) {
        frame->resize(1400, 900);
        frame->show();
        frame->OnShowPane(257);
        QCoreApplication::processEvents();
    }
    const RunResult result = TimeRun(
        frame, text, [frame] { frame->OnTransAll(); }, true, rest);
    delete frame;
    QCoreApplication::processEvents();
    return result;
}

// The program itself: started as its main starts it (the application
// object, its settings, the first showing of its window with the assistant
// page), the text in its source view, and Ctrl+T pressed there.
RunResult RunProgramWindow(const QString& text) {
    CLKApp::SetExitFunction([](int) {});
    RunResult result;
    {
        CLKApp app(edition::Traits(), &CreateMainFrame);
        if (!app.InitInstance(QString())) {
            std::fprintf(stderr, "the program did not start\n");
            std::exit(1);
        }
        auto* frame = static_cast<CMainFrame*>(app.MainFrame());
        frame->resize(1400, 900);
        g_nTransDir = 0;
        QCoreApplication::processEvents();
        auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
        result = TimeRun(
            frame, text,
            [frame, source] {
                frame->activateWindow();
                source->Control()->setFocus();
                QTest::keyClick(source->Control(), Qt::Key_T, Qt::ControlModifier);
            },
            false, false);
        app.ExitInstance(0);
    }
    CLKApp::SetExitFunction(nullptr);
    QCoreApplication::processEvents();
    return result;
}

void Print(const char* title, const RunResult& r) {
    std::printf("%s: %d sentences, %lld characters\n", title, r.sentences, qlonglong(r.characters));
    std::printf("  loop:   %.2f s (%.3f ms per sentence)\n", r.loopNs / 1e9,
                r.sentences ? r.loopNs / 1e6 / r.sentences : 0.0);
    std::printf("  engine: %.2f s (%.3f ms per sentence; fastest of three passes, the "
                "slowest %.3f ms)\n",
                r.engineNs / 1e9, r.sentences ? r.engineNs / 1e6 / r.sentences : 0.0,
                r.sentences ? r.engineMaxNs / 1e6 / r.sentences : 0.0);
    std::printf("  ratio loop/engine: %.1f\n",
                r.engineNs ? double(r.loopNs) / double(r.engineNs) : 0.0);
    std::printf("  CPU time: loop %.3f ms, engine %.3f ms per sentence, ratio %.1f\n",
                r.sentences ? r.loopCpuNs / 1e6 / r.sentences : 0.0,
                r.sentences ? r.engineCpuNs / 1e6 / r.sentences : 0.0,
                r.engineCpuNs ? double(r.loopCpuNs) / double(r.engineCpuNs) : 0.0);
    std::printf("  loop, first 300 sentences: %.3f ms per sentence\n", r.firstMs);
    std::printf("  loop, last 300 sentences:  %.3f ms per sentence (the run's end apart)\n",
                r.lastMs);
    std::printf("  last sentence and the run's end: %.0f ms\n", r.endMs);
    std::printf("  document changes per sentence: source %.1f, target %.1f\n", r.sourceChanges,
                r.targetChanges);
}

std::vector<int> Numbers(const char* list) {
    std::vector<int> out;
    for (const QByteArray& part : QByteArray(list).split(','))
        if (part.toInt() > 0)
            out.push_back(part.toInt());
    return out;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QApplication app(argc, argv);

    std::vector<int> sizes{1000, 3000, 9000};
    int shownSize = 3000;
    bool rest = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--sizes=", 8) == 0)
            sizes = Numbers(argv[i] + 8);
        else if (std::strncmp(argv[i], "--shown=", 8) == 0)
            shownSize = std::atoi(argv[i] + 8);
        else if (std::strncmp(argv[i], "--limit=", 8) == 0)
            g_limit = std::atoi(argv[i] + 8);
        else if (std::strcmp(argv[i], "--rest") == 0)
            rest = true;
        else {
            std::fprintf(stderr, "usage: trans_loop_bench [--sizes=1000,3000,9000] [--shown=3000] "
                                 "[--rest]\n");
            return 2;
        }
    }

    SetResourceLanguage(ResLanguage::English);
    if (!lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                   lksettings::QESstring("release12"), {}, {})) {
        std::fprintf(stderr, "the options library did not start\n");
        return 1;
    }
    lksettings::_InitLKGui({});
    lksettings::_InitUebersetzer({});
    relay32::SetLexiconFolder(QStringLiteral(LARK_LEXICONS));
    // The views, panes and services the program's main gives its frame.
    ComposeProgram();

    QFile file(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "long-de.txt not found\n");
        return 1;
    }
    QString whole = QString::fromUtf8(file.readAll());
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    while (whole.endsWith(u'\n'))
        whole.chop(1);
    const QStringList lines = whole.split(u'\n');

    // The engine cuts the sentences: a frame loads the translator first.
    std::vector<int> counts;
    {
        CLKDoc doc;
        g_nTransDir = 0;
        auto* frame = new CMainFrame(&doc);
        if (!frame->LoadFrame() || !frame->HandleTransLoading()) {
            std::fprintf(stderr, "no translator: %s\n", qPrintable(relay32::LastErrorText()));
            return 1;
        }
        counts = SentencesPerLine(lines);
        delete frame;
    }
    int perFile = 0;
    for (int c : counts)
        perFile += c;

    // The largest text first: its peak memory is the process's peak.
    std::vector<int> order = sizes;
    std::sort(order.rbegin(), order.rend());
    std::map<int, RunResult> results;
    for (int size : order) {
        const QString text =
            size >= perFile ? QStringList(int(std::ceil(double(size) / perFile)), whole).join(u'\n')
                            : TextOf(lines, counts, size);
        results[size] = RunLoop(text, false, rest && size == 3000);
    }
    for (int size : sizes) {
        const std::string title = "about " + std::to_string(size) + " sentences";
        Print(title.c_str(), results[size]);
    }
    if (!sizes.empty()) {
        const RunResult& largest = results[order.front()];
        std::printf("peak memory: %.1f MB with %d sentences opened, %.1f MB after their "
                    "translation (%.2fx)\n",
                    largest.openedKb / 1024.0, largest.sentences, largest.peakKb / 1024.0,
                    largest.openedKb > 0 ? double(largest.peakKb) / double(largest.openedKb) : 0.0);
        std::printf("  resident: anonymous %.1f -> %.1f MB, mapped files %.1f -> %.1f MB\n",
                    largest.openedAnonKb / 1024.0, largest.afterAnonKb / 1024.0,
                    largest.openedFileKb / 1024.0, largest.afterFileKb / 1024.0);
        const RunResult& smallest = results[order.back()];
        if (smallest.sentences > 0 && largest.sentences > 0 && &smallest != &largest) {
            const double small = double(smallest.loopNs) / smallest.sentences;
            const double large = double(largest.loopNs) / largest.sentences;
            std::printf("growth per sentence, %d against %d sentences: %+.1f %%\n",
                        largest.sentences, smallest.sentences, (large / small - 1.0) * 100.0);
            const double smallCpu = double(smallest.loopCpuNs) / smallest.sentences;
            const double largeCpu = double(largest.loopCpuNs) / largest.sentences;
            std::printf("growth per sentence in CPU time: %+.1f %%\n",
                        (largeCpu / smallCpu - 1.0) * 100.0);
        }
    }
    if (shownSize > 0) {
        const QString text =
            shownSize >= perFile
                ? QStringList(int(std::ceil(double(shownSize) / perFile)), whole).join(u'\n')
                : TextOf(lines, counts, shownSize);
        const auto hidden =
            results.count(shownSize) ? results[shownSize] : RunLoop(text, false, false);
        const RunResult shown = RunLoop(text, true, false);
        const RunResult program = RunProgramWindow(text);
        const auto against = [&hidden](const char* what, const RunResult& r) {
            std::printf(
                "%s: %d sentences in %.2f s (CPU %.3f ms per sentence), hidden loop "
                "%.2f s (CPU %.3f ms): %+.1f %% (CPU %+.1f %%)\n",
                what, r.sentences, r.loopNs / 1e9,
                r.sentences ? r.loopCpuNs / 1e6 / r.sentences : 0.0, hidden.loopNs / 1e9,
                hidden.sentences ? hidden.loopCpuNs / 1e6 / hidden.sentences : 0.0,
                hidden.loopNs ? (double(r.loopNs) / double(hidden.loopNs) - 1.0) * 100.0 : 0.0,
                hidden.loopCpuNs ? (double(r.loopCpuNs) / double(hidden.loopCpuNs) - 1.0) * 100.0
                                 : 0.0);
        };
        against("window shown, assistant in front", shown);
        against("the program's window, Ctrl+T", program);
    }
    lksettings::_ExitOptionen();
    return 0;
}
