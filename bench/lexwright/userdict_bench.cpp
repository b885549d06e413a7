// Fills a user dictionary with 100,000 entries (made-up German words with
// English readings, a tenth of them phrases), then times single look-ups of
// stored words (as written and in other case), of words it lacks, and what
// the next sentence pays when another program added, changed or removed an
// entry, beside the engine's user lexicon built whole.
#include "outside/lexwright/engine_source.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/relay32/lexicon.h"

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

// The reference: the engine's lexicon of the pair built whole from the file
// (what every change cost the next sentence before changes were followed
// entry by entry).
void BM_EngineUserLexiconWhole(benchmark::State& state) {
    Store& s = TheStore();
    UserDictionary reader;
    reader.Open(s.dict.Path());
    size_t count = 0;
    for (auto _ : state) {
        const auto lex = relay32::MakeUserLexicon(
            UserDictionarySource::WordsFor(reader.Entries(0), 0), "de", "en");
        count = lex ? lex->entryCount() : 0;
    }
    state.counters["entries"] = double(count);
}
BENCHMARK(BM_EngineUserLexiconWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

// A change by another program, as the next sentence pays for it: the
// source's look at the file, its journal, the changed key's entries and the
// new lexicon. Arg: 0 an entry added, 1 its reading changed, 2 it removed.
void BM_EngineUserLexiconChange(benchmark::State& state) {
    Store& s = TheStore();
    UserDictionarySource source(s.dict.Path());
    UserDictionary other;
    other.Open(s.dict.Path());
    const int kind = int(state.range(0));
    source.UserLexicon(0); // opened and built once before
    int round = 0, wrong = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UserEntry e;
        e.languagePair = 0;
        e.word = QStringLiteral("Bankwesen%1x%2").arg(kind).arg(round++);
        e.reading = QStringLiteral("banking");
        wrong += !other.Add(e);
        if (kind > 0) {
            source.UserLexicon(0);
            if (kind == 1) {
                e.reading = QStringLiteral("banks");
                wrong += !other.Update(e);
            } else {
                wrong += !other.Remove(e.id);
            }
        }
        state.ResumeTiming();
        const auto lex = source.UserLexicon(0);
        state.PauseTiming();
        const auto found = lex->find(e.word.toLower());
        const QString expected = kind == 2 ? QString() : e.reading;
        wrong += (found.valid() ? found.senses.front().text : QString()) != expected;
        state.ResumeTiming();
    }
    if (wrong)
        state.SkipWithError("the engine's lexicon missed a change");
    state.counters["entries"] = double(source.UserLexicon(0)->entryCount());
}
BENCHMARK(BM_EngineUserLexiconChange)
    ->ArgName("add_change_remove")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
