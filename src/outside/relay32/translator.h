#pragma once
// Inside the dispatcher: one translator per handle, with its worker thread
// for sentences and unknown-word searches.
#include "outside/relay32/apertium_road.h"
#include "outside/relay32/engine.h"
#include "outside/relay32/records.h"
#include "outside/relay32/relay32.h"
#include "outside/relay32/subject_count.h"

#include <QObject>
#include <QPointer>
#include <QSet>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

namespace relay32::detail {

struct Translator {
    int handle = -1;
    int direction = 0;
    int guiLang = 1;
    QString source, target;
    std::shared_ptr<const Engine> engine;
    // The translator's own pipelines of the rule-based pairs, ended with it.
    std::shared_ptr<PairSession> pairs = NewPairSession();

    std::mutex mutex; // guards everything below that the worker reads
    OPTION options;
    int budgetMs = 0;
    SGList global;      // handed out to the GUI thread; the worker never reads it
    QSet<int> subjects; // the selected areas, as the worker reads them
    bool counting = false;
    // The subject areas' evidence of the text counted since StartSACount.
    SubjectCounter subjectCounter;
    std::map<int, std::shared_ptr<const Lexicon>> databases;
    Analysis last;
    bool hasLast = false;
    int rapOption = -1;            // line-break mode of the document context
    int pendingRapOption = 0;      // the mode RAPInit takes
    QPointer<QObject> abortWindow; // touched on the GUI thread only
    QPointer<QObject> abortLink;   // the AbortLink on abortWindow, GUI thread only

    std::atomic<int> cancelGeneration{0};
    // The generation when SetAbortWindow32 named the window of a file
    // translation about to start (-1: none): a cancel pressed before the
    // worker reaches TranslateFile still stops it.
    std::atomic<int> fileGeneration{-1};
    // The run's cancel was pressed and no sentence took it yet: the next
    // sentence is answered as stopped (a cancel between two sentences would
    // otherwise stop nothing).
    std::atomic<bool> stopRequested{false};
    std::atomic<bool> deleted{false};

    // Worker: runs jobs in the order they were given. The queue is shared
    // with the thread, so the thread never touches a translator that a job
    // let go of.
    struct Queue {
        std::mutex mutex;
        std::condition_variable wake;
        std::deque<std::function<void()>> jobs;
        bool stopping = false;
    };
    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
    std::thread worker;

    ~Translator() { stop(); } // a translator never deleted still ends its worker
    void start();
    void post(std::function<void()> job);
    void stop();

    std::vector<std::shared_ptr<const Lexicon>> extraDictionaries();
    EngineSettings settings(const QHash<QString, QString>& preferred);
    void count(const Analysis& a);
};

// Lives on the abort window (its child) and stops the translator's sentences
// when the window emits cancelRequested().
class AbortLink : public QObject {
    Q_OBJECT
public:
    AbortLink(int handle, QObject* window) : QObject(window), handle_(handle) {}
public slots:
    void cancel();

private:
    int handle_;
};

std::shared_ptr<Translator> find(int handle);
// Calls f on the GUI thread, later, when window still exists and answers.
// Runs `call` on the GUI thread, queued behind what is already posted.
void PostToGui(std::function<void()> call);
void deliver(const QPointer<QObject>& window, std::function<void(IDispatcherWindow&)> f);
// A line of the analysis log and a notice for the user, to the host on the
// GUI thread (dropped without a host).
void LogAnalysis(const QString& line);
void Notice(const QString& text);
// The host's pause before each word, in milliseconds.
int wordDelay();

} // namespace relay32::detail
