// Engine speed: de->en sentences per second over long-de.txt, and the time to
// load a direction (map and check its lexicon, start its translator).
#include "outside/relay32/engine.h"
#include "outside/relay32/relay32.h"
#include "outside/relay32/segmenter.h"
#include "outside/tonguekit/tonguekit.h"

#include <QFile>
#include <benchmark/benchmark.h>

namespace {

// Returns an empty list when the sample can't be opened.
QStringList longSentences() {
    QFile f(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    QStringList out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QString text = QString::fromUtf8(f.readAll());
    // Each pair holds a start and an exclusive end offset, so a piece from 10 to 25 is 15
    // characters long. Pieces that are only white space trim to nothing and are left out of the
    // count.
    for (const auto& [s, e] : relay32::SplitSentences(QStringLiteral("de"), text, true))
        if (const QString t = text.mid(s, e - s).trimmed(); !t.isEmpty())
            out << t;
    return out;
}

void BM_TranslateSentencesDeEn(benchmark::State& state) {
    QString error;
    // Opened ahead of the timed loop, so the rate covers translation alone. On a null result the
    // reason is in error.
    const auto lex = relay32::Lexicon::open(QStringLiteral(LARK_LEXICONS "/lark-deu-eng.lex"), &error);
    if (!lex) {
        state.SkipWithError(qPrintable(error));
        return;
    }
    const QStringList sentences = longSentences();
    const relay32::Engine engine(lex, QStringLiteral("de"), QStringLiteral("en"));
    const relay32::EngineSettings settings;
    int64_t done = 0;
    for (auto _ : state) {
        for (const QString& s : sentences) {
            const relay32::Analysis a = engine.analyse(s, settings, {}, {});
            benchmark::DoNotOptimize(engine.render(a, relay32::kAllPos));
        }
        // Grows by the whole list on each pass, and kIsRate divides the total by the measured
        // time: 3 passes of 200 sentences in 2 seconds give 300 per second.
        done += sentences.size();
    }
    state.counters["sentences/s"] = benchmark::Counter(double(done), benchmark::Counter::kIsRate);
    state.counters["sentences"] = double(sentences.size());
}
BENCHMARK(BM_TranslateSentencesDeEn)->Unit(benchmark::kMillisecond);

void BM_LoadDirectionDeEn(benchmark::State& state) {
    // CreateTranslator is given no path, so the folder has to be set before the first call.
    relay32::SetLexiconFolder(QStringLiteral(LARK_LEXICONS));
    for (auto _ : state) {
        int handle = -1;
        if (relay32::CreateTranslator(0, 1, 4, 0, 0, tonguekit::GetWorkspace(0), "LKMorvane", &handle) != 0) {
            state.SkipWithError(qPrintable(relay32::LastErrorText()));
            return;
        }
        // Has to stay inside the loop: with a translator left alive, the next pass would find the
        // lexicon still mapped and would not time a full load.
        relay32::DeleteTranslator(handle); // the last user unmaps the lexicon
    }
}
BENCHMARK(BM_LoadDirectionDeEn)->Unit(benchmark::kMillisecond);

void BM_SegmentLongText(benchmark::State& state) {
    QFile f(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    if (!f.open(QIODevice::ReadOnly)) {
        state.SkipWithError("long-de.txt missing");
        return;
    }
    // Read and decoded once, so the loop times the splitting alone.
    const QString text = QString::fromUtf8(f.readAll());
    for (auto _ : state)
        benchmark::DoNotOptimize(relay32::SplitSentences(QStringLiteral("de"), text, true));
}
BENCHMARK(BM_SegmentLongText)->Unit(benchmark::kMillisecond);

} // namespace
