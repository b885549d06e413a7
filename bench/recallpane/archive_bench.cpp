// Fills an archive with 100,000 sentence pairs made from the long German
// sample (each sentence and variants of it with one word exchanged, the way
// a memory holds many near sentences), times the import, and times look-ups
// of archived sentences and of sentences with a changed word. The median
// and 99th percentile of single look-ups are reported as counters.
#include "outside/recallpane/archive_db.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>

using namespace recallpane;

namespace {

// LARK_BENCH_PAIRS overrides the size for a quick run.
const int kPairs = qEnvironmentVariableIntValue("LARK_BENCH_PAIRS") > 0
                       ? qEnvironmentVariableIntValue("LARK_BENCH_PAIRS")
                       : 100000;

struct Corpus {
    QTemporaryDir dir;
    ArchiveDb db;
    std::vector<QString> queries;
    double importSeconds = 0;
    int sentences = 0;
};

QStringList Sentences() {
    QFile f(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(f.readAll()).simplified();
    QStringList out;
    for (const QString& s : text.split(QRegularExpression(QStringLiteral("(?<=[.!?])\\s+")))) {
        if (s.count(u' ') >= 3 && s.size() < 400)
            out.append(s);
    }
    out.removeDuplicates();
    return out;
}

// A stand-in translation: word order reversed, so that targets are as
// long and as varied as the sources.
QString Target(const QString& source) {
    QStringList words = source.split(u' ');
    std::reverse(words.begin(), words.end());
    return QStringLiteral("EN ") + words.join(u' ');
}

Corpus& TheCorpus() {
    static Corpus* corpus = [] {
        auto* c = new Corpus;
        c->db.Open(c->dir.filePath(QStringLiteral("bench.lktm")));
        const QStringList sentences = Sentences();
        QStringList vocabulary;
        for (const QString& s : sentences)
            vocabulary.append(s.split(u' '));
        vocabulary.removeDuplicates();
        // The sample holds few distinct sentences: pairs are made of the
        // first half of one sentence and the second half of another, with
        // a word of the sample's vocabulary exchanged for the variants.
        std::vector<Pair> pairs;
        pairs.reserve(kPairs);
        QSet<QString> seen;
        const qsizetype count = sentences.size();
        for (qint64 n = 0; int(pairs.size()) < kPairs && count > 0 && n < qint64(kPairs) * 4; ++n) {
            const QStringList a = sentences[n % count].split(u' ');
            const QStringList b = sentences[(n / count) % count].split(u' ');
            QStringList words = a.mid(0, a.size() / 2) + b.mid(b.size() / 2);
            const qint64 variant = n / (count * count);
            if (variant > 0) {
                const qsizetype at = (variant + n) % words.size();
                words[at] = vocabulary[(variant * 7919 + n) % vocabulary.size()];
            }
            const QString source = words.join(u' ');
            if (seen.contains(source))
                continue;
            seen.insert(source);
            pairs.push_back({0, 0, source, Target(source)});
        }
        c->sentences = int(sentences.size());
        fprintf(stderr, "%zu pairs from %d sentences\n", pairs.size(), int(sentences.size()));
        QElapsedTimer timer;
        timer.start();
        c->db.StoreAll(pairs);
        c->importSeconds = timer.nsecsElapsed() / 1e9;
        // Queries: archived sentences, and sentences with another word.
        for (int i = 0; i < 1000; ++i) {
            QString q = pairs[size_t((i * 977) % kPairs)].source;
            if (i % 2) {
                QStringList words = q.split(u' ');
                words[(i / 2) % words.size()] = QStringLiteral("Zwischenfall");
                q = words.join(u' ');
            }
            c->queries.push_back(q);
        }
        return c;
    }();
    return *corpus;
}

void BM_Import(benchmark::State& state) {
    Corpus& c = TheCorpus();
    for (auto _ : state)
        benchmark::DoNotOptimize(c.db.Count());
    state.counters["pairs"] = double(c.db.Count());
    state.counters["import_s"] = c.importSeconds;
    state.counters["sentences"] = c.sentences;
}
BENCHMARK(BM_Import)->Iterations(1);

void BM_LookUp(benchmark::State& state) {
    Corpus& c = TheCorpus();
    std::vector<double> times;
    size_t i = 0;
    int found = 0;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        const Match m = c.db.FindBest(0, c.queries[i++ % c.queries.size()], 70);
        times.push_back(t.nsecsElapsed() / 1e6);
        found += m.score > 0;
    }
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["p99_ms"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
    state.counters["found"] = double(found) / double(times.size());
}
BENCHMARK(BM_LookUp)->Iterations(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
