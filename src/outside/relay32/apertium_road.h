#pragma once
// English into Spanish (and on through Spanish into Italian and French)
// through the rule-based pairs the system installs
// (lttoolbox and the apertium programs with their eng-spa data): a pipeline
// of their programs stays running and takes the sentences one after another.
// The own engine's analysis of the sentence still supplies what the pair
// knows nothing of: the user's entries and chosen readings, the readings of
// the word groups, exempt text and the formatting tags, which travel with
// their words through the pair's reordering.
#include "outside/relay32/engine.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <sys/types.h>
#include <vector>

namespace relay32 {

// Replaces the own engine's analysis `a` of `sentence` by the pair's
// translation when the direction has an installed pair; leaves it alone for
// every other direction, for a stopped sentence, and when the pair is
// missing or fails (the own translation stands).
void RetranslateThroughPair(const QString& source, const QString& target, const QString& sentence,
                            const EngineSettings& settings, Analysis& a);
// The same for the sentences of a document at once (each analysed with
// deferPair): they travel through the pipeline one behind the other, so that
// its programs work on several at a time instead of waiting for each answer.
void RetranslateManyThroughPair(const QString& source, const QString& target,
                                const EngineSettings& settings, std::vector<Analysis*> analyses);
// A translator's own pipelines: they start with its first sentence of a
// direction that uses a pair, run until it is deleted (or the data folder
// changes) and start again only when a program of theirs died.
std::shared_ptr<PairSession> NewPairSession();

namespace apertium {

// Folder holding the pairs' "modes" and data; empty = the environment
// variable LARK_APERTIUM_DATA, else /usr/share/apertium. Setting it drops
// the running pipelines: the next sentence looks again, and a pair missing
// there is told once more.
void SetDataFolder(const QString& folder);
QString DataFolder();
// Whether source -> target goes through the pairs (installed, and they start).
// English into Spanish takes eng-spa; into Italian and French it goes on
// through Spanish (spa-ita, es-fr).
bool Available(const QString& source, const QString& target);
// The text shown once when the pairs of a direction that uses them are missing.
QString MissingNotice(const QString& source, const QString& target);

// One command of the pipeline: the program's full path and its arguments.
struct Command {
    QString program;
    QStringList arguments;
};

// The pipeline of a mode file ("lt-proc 'x.bin' | apertium-tagger -g $2 ..."),
// made fit for a long-lived run: null-flushing, the word-bound blanks kept
// through the chunking stages, only known programs found on PATH or in
// /usr/bin, data files only inside dataFolder. Empty with *error set when
// the mode asks for anything else. markUnknown: the generator marks unknown
// words (the last pair of a road), else it writes them plain.
std::vector<Command> PipelineFromMode(const QString& modeText, const QString& dataFolder,
                                      QString* error, bool markUnknown = true);

// The running programs: one sentence in, one answer out, separated by NUL.
class Pipeline {
public:
    explicit Pipeline(std::vector<Command> commands) : m_commands(std::move(commands)) {}
    ~Pipeline();
    Pipeline(const Pipeline&) = delete;
    Pipeline& operator=(const Pipeline&) = delete;

    bool start(QString* error);
    // The answer to one stream (without its NUL); nothing when a program
    // died or gave no answer within timeoutMs (the pipeline is stopped then).
    std::optional<QByteArray> run(const QByteArray& stream, int timeoutMs = 5000);
    // Several streams one behind the other, their answers in order: nothing
    // when a program died or the pipeline went quiet for timeoutMs.
    std::optional<std::vector<QByteArray>> runMany(const std::vector<QByteArray>& streams,
                                                   int timeoutMs = 5000);
    bool running() const { return !m_pids.empty(); }
    // Since it last started: the programs have loaded their data.
    bool answered() const { return m_answered; }
    void stop();

private:
    std::vector<Command> m_commands;
    std::vector<pid_t> m_pids;
    int m_in = -1;  // our end of the first program's input
    int m_out = -1; // our end of the last program's output
    QByteArray m_pending;
    bool m_answered = false;
};

// The pair's stream form of the own analysis, and back.
// Every word and number of the sentence travels as a word-bound unit
// "[[t:N]]word[[/]]" (N its token index), exempt text as a placeholder unit
// "[[e:N]]...".
QByteArray StreamFor(const Analysis& a);
// The sentence for the pair's analyser: its words as plain text, so that
// the analyser finds the units of several words it knows ("take place",
// "next week"); exempt text and the words whose reading the user decided
// go as units of their own (a month the engine named as the source's month,
// other kept text as a word the pair does not know). text and tokenAt: the plain text the analyser
// reads, and the own token of each of its characters (-1 for blanks).
struct PlainStream {
    QByteArray stream;
    QString text;
    std::vector<int> tokenAt;
};
PlainStream PlainStreamFor(const Analysis& a, const EngineSettings& settings, const QString& source,
                           const QString& target);
// The analyser's answer to a plain stream with every unit that holds words
// bound to their tokens ("[[t:4; t:6]]^take place/...$[[/]]"), as the rest
// of the pipeline takes it.
QByteArray BindAnalysed(const PlainStream& plain, const QByteArray& analysed);
// The analysis of the answer: the target's tokens with the tags put back
// beside their words, its words mapped onto the own words they translate.
Analysis AnalysisFromAnswer(const Analysis& own, const QByteArray& answer,
                            const EngineSettings& settings);

} // namespace apertium
} // namespace relay32
