// Translation quality and speed of the engine: chrF of every installed
// direction on the development sentences (bench/quality/dev and
// bench/quality/heldout, both read while the engine was tuned) and each
// direction's sentences per second, then en->es and de->en sentences per
// second over long-de.txt.
//
//   quality_bench [--show] [--only xx-yy] [--apertium] [--lexicons <folder>]
//                 [--set <folder>]
//
// --translate xx-yy prints the translation of every line of the standard
// input and nothing else; --words xx-yy prints, after each translation, every
// word with its base form, parts of speech and readings; --groups xx-yy
// prints each translation with the word-alternative groups of nouns, verbs,
// adjectives and adverbs; --stream xx-yy prints, for a direction served by a
// rule-based pair, the stream its analyser gets for each line, before the
// translation.
// --set scores one other set of sentences in the same layout in place of the
// two development sets (sentences kept away from the project, for instance).
// --areas scores each set a second time with subject-area detection on: the
// set's sentences in documents of ten, each translated with the areas
// detected on its document selected, as the automatic check after opening a
// file selects them.
// --show prints every translation with its reference and sentence score;
// --apertium also scores the apertium eng-spa pair on the en->es sentences
// when it is installed. A direction the installed apertium pairs serve
// (en->es, en->it and en->fr through Spanish) is scored twice: through the
// engine as the workbench runs it and through the own engine alone. Its
// speed is given one sentence at a time (as the translation loop sends them)
// and for a document's sentences sent together (as a file is translated).
#include "chrf.h"

#include "outside/relay32/apertium_road.h"
#include "outside/relay32/engine.h"
#include "outside/relay32/relay32.h"
#include "outside/relay32/segmenter.h"
#include "outside/relay32/subject_count.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>
#include <map>
#include <vector>

namespace {

struct Pair {
    QString source;
    QString reference;
};

const std::map<QString, QString> kIso3 = {{"de", "deu"}, {"en", "eng"}, {"fr", "fra"},
                                          {"it", "ita"}, {"es", "spa"}, {"nl", "nld"}};

// Blocks of "xx: sentence" lines; the first line of a block is the source.
QStringList setFolders = {QStringLiteral(LARK_DEV), QStringLiteral(LARK_HELDOUT)};

std::vector<Pair> readSet(const QString& folder, const QString& from, const QString& to) {
    QFile f(folder + u'/' + from + QStringLiteral(".txt"));
    std::vector<Pair> out;
    if (!f.open(QIODevice::ReadOnly))
        return out;
    const QStringList blocks = QString::fromUtf8(f.readAll()).split(QStringLiteral("\n\n"));
    for (const QString& block : blocks) {
        Pair p;
        for (const QString& line : block.split(u'\n', Qt::SkipEmptyParts)) {
            if (line.startsWith(from + QStringLiteral(": ")))
                p.source = line.mid(from.size() + 2).trimmed();
            else if (line.startsWith(to + QStringLiteral(": ")))
                p.reference = line.mid(to.size() + 2).trimmed();
        }
        if (!p.source.isEmpty() && !p.reference.isEmpty())
            out.push_back(p);
    }
    return out;
}

QString lexiconFolder = QStringLiteral(LARK_LEXICONS);

std::shared_ptr<const relay32::Lexicon> openLexicon(const QString& from, const QString& to) {
    const QString path = lexiconFolder + QStringLiteral("/lark-") + kIso3.at(from) + u'-' +
                         kIso3.at(to) + QStringLiteral(".lex");
    QString error;
    auto lex = relay32::Lexicon::open(path, &error);
    if (!lex)
        std::printf("  %s: %s\n", qPrintable(path), qPrintable(error));
    return lex;
}

QString translate(const relay32::Engine& engine, const QString& sentence) {
    const relay32::Analysis a = engine.analyse(sentence, {}, {}, {});
    return engine.render(a, 0);
}

QStringList apertium(const QStringList& sentences) {
    const QString program = QStandardPaths::findExecutable(QStringLiteral("apertium"));
    if (program.isEmpty())
        return {};
    QProcess p;
    p.start(program, {QStringLiteral("-u"), QStringLiteral("eng-spa")});
    if (!p.waitForStarted())
        return {};
    p.write((sentences.join(u'\n') + u'\n').toUtf8());
    p.closeWriteChannel();
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    QStringList out = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n');
    while (out.size() > sentences.size())
        out.removeLast();
    return out.size() == sentences.size() ? out : QStringList{};
}

// The set translated as documents of kAreaDocument sentences, each with the
// subject areas detected on it; documents counts those that got an area.
constexpr size_t kAreaDocument = 10;
double scoreWithAreas(const relay32::Engine& engine, const std::vector<Pair>& set, int* documents) {
    quality::ChrF score;
    for (size_t start = 0; start < set.size(); start += kAreaDocument) {
        const size_t end = std::min(set.size(), start + kAreaDocument);
        relay32::SubjectCounter counter;
        for (size_t i = start; i < end; ++i)
            counter.add(engine.analyse(set[i].source, {}, {}, {}));
        relay32::EngineSettings settings;
        for (const relay32::FreqSA& area : counter.areas())
            settings.subjects.insert(relay32::SubjectNumber(area.key));
        if (!settings.subjects.isEmpty())
            ++*documents;
        for (size_t i = start; i < end; ++i)
            score.add(engine.render(engine.analyse(set[i].source, settings, {}, {}), 0),
                      set[i].reference);
    }
    return score.score();
}

void show(const Pair& p, const QString& hyp) {
    std::printf("  %5.1f  %s\n         %s\n         %s\n",
                quality::ChrF::sentence(hyp, p.reference), qPrintable(p.source), qPrintable(hyp),
                qPrintable(p.reference));
}

// Sentences per second through `engine` over `sentences`, cycled until
// `ms` have passed: one at a time, or (batch) analysed one by one and sent to
// the direction's rule-based pair some at a time, as a document is.
double sentencesPerSecond(const relay32::Engine& engine, const QStringList& sentences, int ms,
                          bool batch) {
    if (sentences.isEmpty())
        return 0;
    QElapsedTimer timer;
    timer.start();
    long long done = 0;
    relay32::EngineSettings settings;
    settings.deferPair = batch;
    constexpr qsizetype kBatch = 128;
    while (timer.elapsed() < ms)
        for (qsizetype i = 0; i < sentences.size() && timer.elapsed() < 5 * ms; i += kBatch) {
            std::vector<relay32::Analysis> analyses;
            for (qsizetype j = i; j < std::min(i + kBatch, sentences.size()); ++j)
                analyses.push_back(engine.analyse(sentences[j], settings, {}, {}));
            if (batch) {
                std::vector<relay32::Analysis*> pointers;
                for (relay32::Analysis& a : analyses)
                    pointers.push_back(&a);
                relay32::RetranslateManyThroughPair(engine.source(), engine.target(), settings,
                                                    pointers);
            }
            for (const relay32::Analysis& a : analyses)
                engine.render(a, 0);
            done += qsizetype(analyses.size());
        }
    return double(done) / (double(timer.nsecsElapsed()) / 1e9);
}

// Sentences per second of en->es as the workbench runs it, one sentence at a
// time, over a long English text: long-de.txt put into English by the own
// engine (varied sentences of every length), else the English manual sample
// cycled until two seconds have passed.
void speedEnEs() {
    const auto lex = openLexicon(QStringLiteral("en"), QStringLiteral("es"));
    if (!lex) {
        std::printf("speed en-es: not measured (the en-es lexicon is missing)\n");
        return;
    }
    QStringList sentences;
    QString from;
    QFile de(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    if (const auto deEn = openLexicon(QStringLiteral("de"), QStringLiteral("en"));
        deEn && de.open(QIODevice::ReadOnly)) {
        const QString text = QString::fromUtf8(de.readAll());
        const relay32::Engine toEnglish(deEn, QStringLiteral("de"), QStringLiteral("en"));
        for (const auto& [s, e] : relay32::SplitSentences(QStringLiteral("de"), text, true))
            if (const QString t = text.mid(s, e - s).trimmed(); !t.isEmpty())
                sentences << translate(toEnglish, t);
        from = QStringLiteral("long-de.txt in English");
    } else {
        QFile f(QStringLiteral(LARK_SAMPLES "/manual-en-ansi.txt"));
        if (!f.open(QIODevice::ReadOnly)) {
            std::printf("speed en-es: not measured (no English text)\n");
            return;
        }
        const QString text = QString::fromLatin1(f.readAll());
        for (const auto& [s, e] : relay32::SplitSentences(QStringLiteral("en"), text, true))
            if (const QString t = text.mid(s, e - s).trimmed(); !t.isEmpty())
                sentences << t;
        from = QStringLiteral("manual-en");
    }
    const relay32::Engine engine(lex, QStringLiteral("en"), QStringLiteral("es"));
    const bool pair = relay32::apertium::Available(QStringLiteral("en"), QStringLiteral("es"));
    // The same translations sent together as one at a time.
    if (pair) {
        const QStringList some = sentences.mid(0, 512);
        relay32::EngineSettings settings;
        settings.deferPair = true;
        std::vector<relay32::Analysis> analyses;
        for (const QString& s : some)
            analyses.push_back(engine.analyse(s, settings, {}, {}));
        std::vector<relay32::Analysis*> pointers;
        for (relay32::Analysis& a : analyses)
            pointers.push_back(&a);
        relay32::RetranslateManyThroughPair(QStringLiteral("en"), QStringLiteral("es"), settings,
                                            pointers);
        int differ = 0;
        for (qsizetype i = 0; i < some.size(); ++i)
            if (engine.render(analyses[size_t(i)], 0) != translate(engine, some[i])) {
                if (++differ <= 3)
                    std::printf("  together: %s\n  alone:    %s\n",
                                qPrintable(engine.render(analyses[size_t(i)], 0)),
                                qPrintable(translate(engine, some[i])));
            }
        std::printf("en-es: %d of %lld sentences differ sent together\n", differ,
                    (long long)some.size());
    }
    const double single = sentencesPerSecond(engine, sentences, 2000, false);
    const double batch = sentencesPerSecond(engine, sentences, 2000, true);
    std::printf("speed en-es (%s) on %s (%lld sentences): %.0f sentences/s one at a time, "
                "%.0f sentences/s as a document\n",
                pair ? "apertium pair" : "own engine", qPrintable(from),
                (long long)sentences.size(), single, batch);
}

} // namespace

int main(int argc, char** argv) {
    bool showAll = false, withApertium = false, withAreas = false;
    QString only, translateOnly;
    bool words = false, groups = false, stream = false;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a == u"--show")
            showAll = true;
        else if (a == u"--apertium")
            withApertium = true;
        else if (a == u"--areas")
            withAreas = true;
        else if (a == u"--only" && i + 1 < argc)
            only = QString::fromLocal8Bit(argv[++i]);
        else if (a == u"--lexicons" && i + 1 < argc)
            lexiconFolder = QString::fromLocal8Bit(argv[++i]);
        else if ((a == u"--translate" || a == u"--words" || a == u"--groups" || a == u"--stream") &&
                 i + 1 < argc) {
            words = a == u"--words";
            stream = a == u"--stream";
            groups = a == u"--groups";
            translateOnly = QString::fromLocal8Bit(argv[++i]);
        } else if (a == u"--set" && i + 1 < argc)
            setFolders = QStringList{QString::fromLocal8Bit(argv[++i])};
    }
    // The engine reads its other data (collocations) from the lexicon folder
    // too: the same folder as the lexicons, as in the program.
    relay32::SetLexiconFolder(lexiconFolder);
    if (translateOnly.size() == 5) {
        const QString from = translateOnly.left(2), to = translateOnly.right(2);
        if (!kIso3.count(from) || !kIso3.count(to))
            return 1;
        const auto lex = openLexicon(from, to);
        if (!lex)
            return 1;
        const relay32::Engine engine(lex, from, to);
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly))
            return 1;
        while (!in.atEnd()) {
            const QString line = QString::fromUtf8(in.readLine()).trimmed();
            if (stream) {
                relay32::EngineSettings settings;
                settings.deferPair = true;
                const relay32::Analysis a = engine.analyse(line, settings, {}, {});
                std::printf(
                    "%s\n",
                    relay32::apertium::PlainStreamFor(a, settings, from, to).stream.constData());
            }
            if (groups) {
                // The translation with the word-alternative groups of every
                // noun, verb, adjective and adverb.
                const relay32::Analysis a = engine.analyse(line, {}, {}, {});
                std::printf("%s\n",
                            engine.render(a, relay32::GroupPosForLevel(94)).toUtf8().constData());
                continue;
            }
            std::printf("%s\n", translate(engine, line).toUtf8().constData());
            if (!words)
                continue;
            const relay32::Analysis a = engine.analyse(line, {}, {}, {});
            for (const relay32::WordChoice& w : a.words) {
                // Each reading with the gender the dictionary gives it (1 m,
                // 2 f, 3 n), where it gives one.
                QStringList readings;
                for (qsizetype i = 0; i < w.senses.size(); ++i) {
                    const int g = size_t(i) < w.genders.size() ? w.genders[size_t(i)] : 0;
                    readings << (g ? w.senses[i] + u'/' + QString::number(g) : w.senses[i]);
                }
                std::printf("  %-16s base=%-14s pos=%02x entry=%02x%s%s  {%s}\n",
                            qPrintable(w.source), qPrintable(w.base), unsigned(w.pos),
                            unsigned(w.entryPos), w.unknown ? " unknown" : "",
                            w.subject ? " subject" : "", qPrintable(readings.join(u'|')));
            }
        }
        return 0;
    }
    const std::vector<std::pair<QString, QString>> directions = {
        {"de", "en"}, {"en", "de"}, {"fr", "de"}, {"en", "es"},
        {"en", "it"}, {"en", "fr"}, {"de", "fr"}, {"en", "nl"}};
    std::printf("chrF (character 6-grams, beta 2) on %s; speed in sentences/s over the "
                "sets' sentences\n",
                qPrintable(setFolders.join(QStringLiteral(", "))));
    for (const auto& [from, to] : directions) {
        const QString name = from + u'-' + to;
        if (!only.isEmpty() && only != name)
            continue;
        const auto lex = openLexicon(from, to);
        if (!lex) {
            std::printf("%s: not measured (no lexicon)\n", qPrintable(name));
            continue;
        }
        const relay32::Engine engine(lex, from, to);
        const bool pair = relay32::apertium::Available(from, to);
        QString line = name + u':';
        QStringList allSources;
        std::vector<std::pair<QString, std::vector<Pair>>> sets;
        for (const QString& folder : setFolders) {
            std::vector<Pair> set = readSet(folder, from, to);
            const QString label = QFileInfo(folder).fileName();
            if (set.empty()) {
                line += QStringLiteral("  %1 -").arg(label);
                continue;
            }
            quality::ChrF score;
            for (const Pair& p : set) {
                const QString hyp = translate(engine, p.source);
                score.add(hyp, p.reference);
                allSources << p.source;
                if (showAll)
                    show(p, hyp);
            }
            line += QStringLiteral("  %1 %2 (%3)")
                        .arg(label)
                        .arg(score.score(), 0, 'f', 1)
                        .arg(set.size());
            sets.emplace_back(label, std::move(set));
        }
        if (sets.empty()) {
            std::printf("%s: not measured (no sentences)\n", qPrintable(name));
            continue;
        }
        line +=
            QStringLiteral("  speed %1")
                .arg(sentencesPerSecond(engine, allSources, pair ? 1000 : 500, false), 0, 'f', 0);
        if (pair)
            line += QStringLiteral(" (as a document %1)")
                        .arg(sentencesPerSecond(engine, allSources, 1000, true), 0, 'f', 0);
        std::printf("%s\n", qPrintable(line));
        if (withAreas) {
            QString areas = name + QStringLiteral(" with subject areas:");
            for (const auto& [label, set] : sets) {
                int documents = 0;
                const double score = scoreWithAreas(engine, set, &documents);
                areas += QStringLiteral("  %1 %2 (%3 of %4 documents with areas)")
                             .arg(label)
                             .arg(score, 0, 'f', 1)
                             .arg(documents)
                             .arg((set.size() + kAreaDocument - 1) / kAreaDocument);
            }
            std::printf("%s\n", qPrintable(areas));
        }
        if (pair) {
            // The same sentences through the own engine alone: the pairs hidden.
            relay32::apertium::SetDataFolder(QStringLiteral("/nonexistent"));
            QString own = name + QStringLiteral(" own engine:");
            for (const auto& [label, set] : sets) {
                quality::ChrF score;
                for (const Pair& p : set)
                    score.add(translate(engine, p.source), p.reference);
                own += QStringLiteral("  %1 %2").arg(label).arg(score.score(), 0, 'f', 1);
            }
            relay32::apertium::SetDataFolder({});
            std::printf("%s\n", qPrintable(own));
        }
        if (withApertium && name == u"en-es") {
            for (const auto& [label, set] : sets) {
                QStringList sources;
                for (const Pair& p : set)
                    sources << p.source;
                const QStringList out = apertium(sources);
                if (out.isEmpty()) {
                    std::printf("en-es apertium: not measured (apertium eng-spa not "
                                "installed)\n");
                    break;
                }
                quality::ChrF ap;
                for (size_t i = 0; i < set.size(); ++i) {
                    ap.add(out[qsizetype(i)], set[i].reference);
                    if (showAll)
                        show(set[i], out[qsizetype(i)]);
                }
                std::printf("en-es apertium %s: %5.1f\n", qPrintable(label), ap.score());
            }
        }
    }

    speedEnEs();

    // Speed: the long German sample, de->en, until two seconds have passed.
    QFile f(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    const auto lex = openLexicon(QStringLiteral("de"), QStringLiteral("en"));
    if (!f.open(QIODevice::ReadOnly) || !lex) {
        std::printf("speed: not measured (long-de.txt or the de-en lexicon missing)\n");
        return 0;
    }
    const QString text = QString::fromUtf8(f.readAll());
    QStringList sentences;
    for (const auto& [s, e] : relay32::SplitSentences(QStringLiteral("de"), text, true))
        if (const QString t = text.mid(s, e - s).trimmed(); !t.isEmpty())
            sentences << t;
    const relay32::Engine engine(lex, QStringLiteral("de"), QStringLiteral("en"));
    QElapsedTimer timer;
    timer.start();
    long long done = 0;
    while (timer.elapsed() < 2000 && !sentences.isEmpty())
        for (const QString& s : sentences) {
            translate(engine, s);
            ++done;
        }
    const double secs = double(timer.nsecsElapsed()) / 1e9;
    std::printf("speed de-en on long-de.txt: %.0f sentences/s (%lld sentences in %.2f s)\n",
                double(done) / secs, done, secs);
    return 0;
}
