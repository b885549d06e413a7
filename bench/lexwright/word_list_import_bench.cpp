// A word list of 1,000,000 lines (made-up German words with English
// readings, every hundredth line a repeat) imported into a user dictionary
// that already holds 10,000 entries: the whole import as the command runs
// it, read, checked and stored in one transaction. The goal is under 10 s;
// the program ends with exit code 1 when a run takes longer.
#include "outside/lexwright/word_list.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace lexwright;

namespace {

// LARK_BENCH_LINES overrides the size for a quick run.
const int kLines = qEnvironmentVariableIntValue("LARK_BENCH_LINES") > 0
                       ? qEnvironmentVariableIntValue("LARK_BENCH_LINES")
                       : 1000000;
constexpr double kGoalSeconds = 10.0;
double g_slowest = 0;

QByteArray Word(int i) {
    static const char* const parts[] = {"ka", "ber", "lin", "sto", "mu", "ran", "te", "vol"};
    QByteArray w = "W";
    for (int n = i; n > 0; n /= 8)
        w += parts[n % 8];
    return w + QByteArray::number(i, 36);
}

void BM_ImportWordList(benchmark::State& state) {
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("list.tsv"));
    {
        QByteArray data = "# Larkspire word list\n";
        data.reserve(qsizetype(kLines) * 40);
        for (int i = 0; i < kLines; ++i) {
            const int n = i % 100 == 99 ? i - 50 : i;
            data += Word(n) + "\treading " + QByteArray::number(n) + "\tnoun\n";
        }
        QFile f(list);
        if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
            std::abort();
    }
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UserDictionary dictionary;
        QString error;
        if (!dictionary.Open(dir.filePath(QStringLiteral("user%1.sqlite").arg(run++)), &error))
            std::abort();
        QList<WordListEntry> before;
        for (int i = 0; i < 10000; ++i)
            before.append({QString::fromLatin1(Word(i + 5000000)), QStringLiteral("old"), {}, {}});
        AddEntries(dictionary, 1, before, nullptr, &error);
        state.ResumeTiming();
        QElapsedTimer timer;
        timer.start();
        TransferResult r;
        if (!ImportWordList(dictionary, 1, list, &r, &error, [](qint64, qint64) { return true; })) {
            std::fprintf(stderr, "import failed: %s\n", qPrintable(error));
            std::abort();
        }
        g_slowest = std::max(g_slowest, timer.elapsed() / 1000.0);
        // where the time goes: reading the list alone, once more
        QFile f(list);
        f.open(QIODevice::ReadOnly);
        QElapsedTimer readTimer;
        readTimer.start();
        QList<WordListEntry> entries;
        ReadWordList(f.readAll(), &entries, &error);
        state.counters["read_s"] = readTimer.elapsed() / 1000.0;
        state.counters["added"] = r.added;
        state.counters["skipped"] = r.skipped;
    }
}
BENCHMARK(BM_ImportWordList)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("word list import of %d lines: %.2f s (goal: under %.0f s)\n", kLines, g_slowest,
                kGoalSeconds);
    return g_slowest < kGoalSeconds ? 0 : 1;
}
