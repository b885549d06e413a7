// Fills a user dictionary with 100,000 entries (made-up German words with
// English readings, a tenth of them phrases), then times single look-ups of
// stored words (as written and in other case), of words it lacks, and the
// engine's rebuild of its user lexicon after a change (what the next
// sentence pays once when another program added an entry).
#include "outside/lexwright/engine_source.h"
#include "outside/lexwright/user_dictionary.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace lexwright;

namespace {

// LARK_BENCH_ENTRIES overrides the size for a quick run.
const int kEntries = qEnvironmentVariableIntValue("LARK_BENCH_ENTRIES") > 0
                         ? qEnvironmentVariableIntValue("LARK_BENCH_ENTRIES")
                         : 100000;

QString MadeUpWord(QRandomGenerator& random, int syllables) {
    static const char* const parts[] = {"ka",  "ber", "lin", "sto",    "mu",  "ran", "te", "vol",
                                        "zei", "gun", "hof", "schaft", "ung", "al",  "ri", "do"};
    QString w;
    for (int i = 0; i < syllables; ++i)
        w += QString::fromLatin1(parts[random.bounded(16)]);
    return w;
}

struct Store {
    QTemporaryDir dir;
    UserDictionary dict;
    std::vector<QString> words;
    double fillSeconds = 0;
};

Store& TheStore() {
    static Store* store = [] {
        auto* s = new Store;
        const QString path = s->dir.filePath(QStringLiteral("userdict.sqlite"));
        QString error;
        if (!s->dict.Open(path, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
        QRandomGenerator random(42);
        QList<UserEntry> entries;
        entries.reserve(kEntries);
        for (int i = 0; i < kEntries; ++i) {
            UserEntry e;
            e.languagePair = 0;
            QString word = MadeUpWord(random, 2 + random.bounded(3)) + QString::number(i, 36);
            word[0] = word[0].toUpper();
            if (i % 10 == 0)
                word += u' ' + MadeUpWord(random, 2);
            e.word = word;
            e.reading = MadeUpWord(random, 3);
            e.partOfSpeech = QString::fromLatin1(kPosNoun);
            entries.append(e);
            if (i % 97 == 0)
                s->words.push_back(word);
        }
        QElapsedTimer t;
        t.start();
        if (!s->dict.AddAll(entries, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
        s->fillSeconds = double(t.nsecsElapsed()) / 1e9;
        return s;
    }();
    return *store;
}

void BM_LookUpStoredWord(benchmark::State& state) {
    Store& s = TheStore();
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        found += int(s.dict.Lookup(0, s.words[i++ % s.words.size()]).size());
    }
    if (found < int(state.iterations()))
        state.SkipWithError("a stored word was not found");
    state.counters["entries"] = s.dict.Count(0);
    state.counters["fill_s"] = s.fillSeconds;
}
BENCHMARK(BM_LookUpStoredWord)->Unit(benchmark::kMicrosecond);

void BM_LookUpInOtherCase(benchmark::State& state) {
    Store& s = TheStore();
    size_t i = 0;
    int found = 0;
    for (auto _ : state)
        found += int(s.dict.Lookup(0, s.words[i++ % s.words.size()].toUpper()).size());
    if (found < int(state.iterations()))
        state.SkipWithError("a stored word was not found in capitals");
}
BENCHMARK(BM_LookUpInOtherCase)->Unit(benchmark::kMicrosecond);

void BM_LookUpMissingWord(benchmark::State& state) {
    Store& s = TheStore();
    size_t i = 0;
    int found = 0;
    for (auto _ : state)
        found += int(s.dict.Lookup(0, s.words[i++ % s.words.size()] + QStringLiteral("x")).size());
    if (found != 0)
        state.SkipWithError("a missing word was found");
}
BENCHMARK(BM_LookUpMissingWord)->Unit(benchmark::kMicrosecond);

// The engine's look-up once its lexicon is built: a binary search in memory.
void BM_EngineUserLexiconFind(benchmark::State& state) {
    Store& s = TheStore();
    UserDictionarySource source(s.dict.Path());
    const auto lex = source.UserLexicon(0);
    if (!lex) {
        state.SkipWithError("no user lexicon");
        return;
    }
    size_t i = 0;
    int found = 0;
    for (auto _ : state)
        found += lex->find(s.words[i++ % s.words.size()].toLower()).valid();
    if (found < int(state.iterations()))
        state.SkipWithError("a stored word was not found in the engine's lexicon");
}
BENCHMARK(BM_EngineUserLexiconFind)->Unit(benchmark::kMicrosecond);

// A change by another program: the next sentence rebuilds the lexicon.
void BM_EngineUserLexiconRebuild(benchmark::State& state) {
    Store& s = TheStore();
    UserDictionarySource source(s.dict.Path());
    UserDictionary other;
    other.Open(s.dict.Path());
    UserEntry e;
    e.languagePair = 0;
    e.word = QStringLiteral("Bankwesen");
    source.UserLexicon(0); // opened and built once before
    for (auto _ : state) {
        state.PauseTiming();
        e.id = 0;
        e.reading = QStringLiteral("banking%1").arg(state.iterations());
        other.Add(e);
        state.ResumeTiming();
        benchmark::DoNotOptimize(source.UserLexicon(0));
        state.PauseTiming();
        other.Remove(e.id);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EngineUserLexiconRebuild)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
