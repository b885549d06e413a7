/*
 * Callers hold integer handles; a process-wide registry maps each one to a translator that owns an
 * engine, its settings and one worker thread. A sentence call checks its arguments on the calling
 * thread, notes the current cancel generation and queues a job; the worker analyses the text,
 * builds a record and sends it back through the GUI thread's event queue. The registry mutex
 * guards the handle and lexicon maps and the last error, while each translator's mutex guards its
 * options, dictionaries, subject areas and last analysis. CreateTranslator must come first, and
 * DeleteTranslator drains the queue before it returns. The subject area lists are plain values
 * matched by key, with numbers that index fixed name tables.
 */
#include "outside/relay32/relay32.h"

#include "outside/relay32/morphology.h"
#include "outside/relay32/segmenter.h"
#include "outside/relay32/translator.h"
#include "outside/relay32/user_entries.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/messages.h"
#include "platform/trace.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QMetaMethod>

#include <chrono>

namespace relay32 {
namespace detail {
namespace {

// One instance serves the whole process. Handle and database numbers start at 1 and only go up, so
// a closed number is not given out again and 0 can mean no database.
struct Registry {
    std::mutex mutex;
    std::map<int, std::shared_ptr<Translator>> translators;
    int nextHandle = 1;
    int nextDatabase = 1;
    QString lexiconFolder;
    QString lastError;
    // Lexicons stay mapped while a translator uses them; a second translator
    // of the same direction shares the map.
    std::map<QString, std::weak_ptr<const Lexicon>> lexicons;
};

// The function-local static is built on first use, and the language makes that first use
// thread-safe.
Registry& registry() {
    static Registry r;
    return r;
}

} // namespace

// The returned pointer keeps the translator alive after the lock is released, even if
// DeleteTranslator removes the handle meanwhile. An unknown handle gives null.
std::shared_ptr<Translator> find(int handle) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    const auto it = r.translators.find(handle);
    return it == r.translators.end() ? nullptr : it->second;
}

void PostToGui(std::function<void()> call) {
    lark::PostCall(QCoreApplication::instance(), std::move(call));
}

void deliver(const QPointer<QObject>& window, std::function<void(IDispatcherWindow&)> f) {
    // Queued through the application object, which lives on the GUI thread:
    // the window is only looked at there, and answers keep their order.
    PostToGui([window, f = std::move(f)]() {
        // The QPointer is null once the window has been destroyed, so a late answer is dropped and
        // not sent to a dead object.
        if (QObject* o = window.data())
            if (auto* w = dynamic_cast<IDispatcherWindow*>(o))
                f(*w);
    });
}

// The thread captures the queue and not the translator, so the loop does not touch the translator
// once the jobs are gone. Jobs run one at a time in the order they were posted.
void Translator::start() {
    worker = std::thread([q = queue] {
        for (;;) {
            // Declared inside the loop so that everything the job captured, including its
            // reference to the translator, is released before the next wait.
            std::function<void()> job;
            {
                std::unique_lock lock(q->mutex);
                q->wake.wait(lock, [&] { return q->stopping || !q->jobs.empty(); });
                // Stopping counts only when the queue is empty: jobs posted before stop() still
                // run and can give their answers.
                if (q->jobs.empty())
                    return;
                // The job leaves the queue under the lock but runs outside it, so post() does not
                // wait for a whole sentence.
                job = std::move(q->jobs.front());
                q->jobs.pop_front();
            }
            job();
        }
    });
}

void Translator::post(std::function<void()> job) {
    {
        std::lock_guard lock(queue->mutex);
        queue->jobs.push_back(std::move(job));
    }
    queue->wake.notify_one();
}

// The flag is set under the queue's lock so the worker cannot miss it between testing its
// condition and going to sleep. A second call finds the thread no longer joinable and returns.
void Translator::stop() {
    {
        std::lock_guard lock(queue->mutex);
        queue->stopping = true;
    }
    queue->wake.notify_one();
    if (!worker.joinable())
        return;
    // A thread cannot join itself. This case arises when a job on the worker releases the last
    // reference to the translator.
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach(); // the last job let go of the translator: the loop ends on its own
    else
        worker.join();
}

// Collects the lexicons to consult besides the direction's own. The shared pointers keep each one
// open for the running analysis even if DictCloseDBEx removes it meanwhile.
std::vector<std::shared_ptr<const Lexicon>> Translator::extraDictionaries() {
    std::vector<std::shared_ptr<const Lexicon>> out;
    // The user's own entries come before every dictionary; the source hands
    // out the entries as they are now, also after another program changed them.
    if (const auto source = GetUserEntrySource())
        if (auto user = source->UserLexicon(direction))
            out.push_back(std::move(user));
    std::lock_guard lock(mutex);
    for (const auto& [id, lex] : databases)
        out.push_back(lex);
    return out;
}

// Gathers everything under one lock, so an analysis cannot start with half of a change made by
// SetOptions or SetGlobalSGList.
EngineSettings Translator::settings(const QHash<QString, QString>& preferred) {
    std::lock_guard lock(mutex);
    EngineSettings s;
    s.pairs = pairs;
    s.breadth = options.searchBreadth;
    s.subjects = subjects;
    s.preferred = preferred;
    return s;
}

// The flag is tested under the same lock StartSACount takes, so no analysis slips in between
// clearing the counter and switching counting on or off.
void Translator::count(const Analysis& a) {
    std::lock_guard lock(mutex);
    if (counting)
        subjectCounter.add(a);
}

} // namespace detail

using detail::find;
using detail::Translator;

namespace {

// The four tables run in parallel: index i holds the area with number i + 1. Number 5, for
// example, is "computer" here and "Informationstechnologie" in the German table, so an entry added
// or moved in one must be added or moved in all.
constexpr const char* kSubjectKeys[kSubjectAreaCount] = {
    "econ", "banking", "ins", "tech", "computer", "mot", "scie", "med", "jur", "sport", "cooking"};
constexpr const char* kSubjectGerman[kSubjectAreaCount] = {"Wirtschaft",
                                                           "Banken",
                                                           "Versicherungen",
                                                           "Technik",
                                                           "Informationstechnologie",
                                                           "Automobiltechnik",
                                                           "Naturwissenschaften",
                                                           "Medizin",
                                                           "Recht",
                                                           "Sport",
                                                           "Gastronomie"};
constexpr const char* kSubjectEnglish[kSubjectAreaCount] = {
    "Economy",    "Banking",  "Insurance", "Technology", "Information technology",
    "Automobile", "Sciences", "Medicine",  "Law",        "Sports",
    "Gastronomy"};
constexpr const char* kSubjectFrench[kSubjectAreaCount] = {
    "\u00c9conomie", "Banque",        "Assurances", "Technique", "Informatique", "Automobile",
    "Sciences",      "M\u00e9decine", "Droit",      "Sport",     "Gastronomie"};

// Numbers start at 1. One out of range gives an empty name, which CopySGList takes as the sign to
// keep the source's name; a language other than German or French gets English.
QString subjectName(int number, int guiLang) {
    if (number < 1 || number > kSubjectAreaCount)
        return {};
    const char* const* table = guiLang == tonguekit::kGuiGerman   ? kSubjectGerman
                               : guiLang == tonguekit::kGuiFrench ? kSubjectFrench
                                                                  : kSubjectEnglish;
    // The French names carry accents, so the bytes are read as UTF-8 and not as Latin-1.
    return QString::fromUtf8(table[number - 1]);
}

SGList makeGlobalList(int guiLang) {
    SGList l;
    for (int i = 1; i <= kSubjectAreaCount; ++i)
        l.entries.push_back(
            {QString::fromLatin1(kSubjectKeys[i - 1]), subjectName(i, guiLang), i, 0});
    return l;
}

// No words give "0". Otherwise each word is followed by the separator, the last one too: words of
// 3 and 4 letters make 9 characters.
QString joinList(const QStringList& words) {
    if (words.isEmpty())
        return QStringLiteral("0");
    QString out;
    for (const QString& w : words) {
        // The 1 is the separator. The list ends before the first word that would pass the limit,
        // so no word is cut in half, and later shorter words are left out as well.
        if (out.size() + w.size() + 1 > kTextLimit)
            break;
        out += w + QLatin1Char(kListSeparator);
    }
    return out;
}

// Stop check for one job: cancel, budget and the host's pause.
StopCheck stopFor(const std::shared_ptr<Translator>& t, int generation, int budgetMs,
                  QElapsedTimer* clock) {
    // The check shares ownership of the translator but holds only a plain pointer to the clock, so
    // the clock must live as long as the check is used.
    return [t, generation, budgetMs, clock]() {
        // The pause comes before both tests: a cancel made during it is noticed right after, and
        // its time counts against the budget.
        if (const int d = detail::wordDelay(); d > 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(d));
        // Each cancel raises the counter, so a job that noted 7 stops as soon as it reads 8, while
        // a job started afterwards notes 8 and runs. This test comes first, so a cancel wins over
        // a spent budget.
        if (t->cancelGeneration.load() != generation)
            return int(StatusStopped);
        if (budgetMs > 0 && clock->elapsed() > budgetMs)
            return int(StatusTimeout);
        return 0;
    };
}

// groupPos: the parts of speech whose words get a group (0 = none).
SentenceRecord buildRecord(const Engine& engine, const Analysis& a, uint8_t groupPos) {
    // The record takes one of two forms: text with groups plus the readings to choose from, or
    // plain text alone. The grouped form is tried first and given up as a whole when it does not
    // fit.
    SentenceRecord r;
    r.status = a.status;
    r.unknownWords = joinList(a.unknown);
    r.compounds = joinList(a.compounds);
    int groups = 0;
    if (groupPos) {
        r.target = engine.render(a, groupPos, basekit::kMaxSelectableRecords, -1, &groups);
        int used = 0, g = 0;
        // A trial count of the readings the groups would need. Because of the short circuit, g
        // moves only for words that offer a group, so this loop picks the same words as the
        // filling loop below; the two conditions must stay in step.
        for (const WordChoice& w : a.words)
            if (Engine::offersGroup(w, groupPos, engine.target()) && g++ < groups)
                used += int(Engine::groupReadings(w, engine.target()).size());
        if (r.target.size() > kTextLimit || used > basekit::kMaxTranslationRecords)
            groups = 0; // no room for the groups: the plain text goes
    }
    if (groups == 0) {
        r.target = engine.render(a, 0);
        // Plain text may be cut at the limit. Grouped text is not, since a cut could leave records
        // without their group in the text.
        r.target.truncate(kTextLimit);
        return r;
    }
    int g = 0;
    for (const WordChoice& w : a.words) {
        if (!Engine::offersGroup(w, groupPos, engine.target()) || g >= groups)
            continue;
        basekit::IAW_SelectableWA_t& s = r.selectable[size_t(g++)];
        s.base = w.base.left(basekit::kMaxWordLength);
        s.source = w.source.left(basekit::kMaxWordLength);
        const std::vector<int> readings = Engine::groupReadings(w, engine.target());
        // All readings lie back to back in one array, so a word's readings begin at the sum of the
        // earlier counts: with counts 3 and 2, the second word starts at index 3.
        s.count = int(readings.size());
        s.first = -1; // the receiver points it into the array
        // The list of subjects may be shorter than the list of senses; a reading beyond its end
        // gets subject 0.
        for (int i : readings)
            r.translations.push_back({w.senses[i].left(basekit::kMaxWordLength),
                                      size_t(i) < w.subjects.size() ? w.subjects[size_t(i)] : 0,
                                      'y'});
    }
    r.selectableCount = g;
    return r;
}

// Builds one log line per sentence, such as "xyz ?; houses [house] -> Haus / Heim", where the
// question mark stands for an unknown word.
QString describe(const Analysis& a) {
    QStringList parts;
    for (const WordChoice& w : a.words)
        parts << (w.unknown ? w.source + QStringLiteral(" ?")
                            : w.source + QStringLiteral(" [") + w.base + QStringLiteral("] -> ") +
                                  w.senses.join(QStringLiteral(" / ")));
    return parts.join(QStringLiteral("; "));
}

} // namespace

const char* SubjectKey(int number) {
    return number >= 1 && number <= kSubjectAreaCount ? kSubjectKeys[number - 1] : nullptr;
}

// The inverse of SubjectKey. The comparison is exact and case-sensitive, and 0 is free to mean
// unknown because the numbers start at 1.
int SubjectNumber(const QString& key) {
    for (int i = 0; i < kSubjectAreaCount; ++i)
        if (key == QLatin1String(kSubjectKeys[i]))
            return i + 1;
    return 0;
}

void DispatcherInit() {
    lark::Trace("relay32::DispatcherInit: lexicons in %s", qPrintable(LexiconFolder()));
}

// Only later path lookups see the new folder; translators that already exist keep the lexicon they
// were created with.
void SetLexiconFolder(const QString& folder) {
    auto& r = detail::registry();
    std::lock_guard lock(r.mutex);
    r.lexiconFolder = folder;
}

QString LexiconFolder() {
    auto& r = detail::registry();
    std::lock_guard lock(r.mutex);
    if (!r.lexiconFolder.isEmpty())
        return r.lexiconFolder;
    // The program's folder can only be asked for once an application object exists; before that
    // the current folder stands in.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                        : QDir::currentPath();
}

// The direction table supplies the middle of the name: a base of "x" gives "lark-x.lex". An
// unknown direction gives an empty path.
QString LexiconPath(int direction) {
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d)
        return {};
    return QDir(LexiconFolder())
        .filePath(QStringLiteral("lark-%1.lex").arg(QLatin1String(d->lexiconBase)));
}

QString LastErrorText() {
    auto& r = detail::registry();
    std::lock_guard lock(r.mutex);
    return r.lastError;
}

// The handle is written only on success. A null handle pointer is refused before anything else and
// leaves the last error text unchanged, while the later failures set it.
int CreateTranslator(int direction, int guiLang, int, int, int, const char* workspace, const char*,
                     int* handle) {
    auto& r = detail::registry();
    // Takes the registry lock itself, so it must not be called while that lock is held: the mutex
    // is not recursive.
    auto setError = [&](const QString& e) {
        std::lock_guard lock(r.mutex);
        r.lastError = e;
    };
    if (!handle)
        return ErrBadArgument;
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d) {
        setError(QStringLiteral("No translation direction %1.").arg(direction));
        return ErrBadDirection;
    }
    if (!workspace || !*workspace) {
        setError(QStringLiteral("No workspace for the translation direction."));
        return ErrNoWorkspace;
    }
    const QString path = LexiconPath(direction);
    std::shared_ptr<const Lexicon> lex;
    {
        std::lock_guard lock(r.mutex);
        // A path seen for the first time gets an empty weak pointer, whose lock() is null and
        // leads to loading below. The entry does not keep a lexicon alive, so once the last user
        // has gone the next creation opens the file again.
        lex = r.lexicons[path].lock();
    }
    if (!lex) {
        QString error;
        // Opened without the registry lock, so that calls on other translators need not wait for
        // the file.
        lex = Lexicon::open(path, &error);
        if (!lex) {
            setError(error);
            lark::Trace("relay32::CreateTranslator: %s", qPrintable(error));
            return ErrNoLexicon;
        }
        std::lock_guard lock(r.mutex);
        r.lexicons[path] = lex;
    }
    auto t = std::make_shared<Translator>();
    t->direction = direction;
    t->guiLang = guiLang;
    t->source = QString::fromLatin1(d->source);
    t->target = QString::fromLatin1(d->target);
    t->engine = std::make_shared<Engine>(lex, t->source, t->target);
    t->global = makeGlobalList(guiLang);
    t->start();
    {
        // The translator enters the map only when it is complete and its thread is running, so
        // find() cannot return a half-built one. Success also clears the text of an earlier
        // failure.
        std::lock_guard lock(r.mutex);
        t->handle = r.nextHandle++;
        r.translators[t->handle] = t;
        r.lastError.clear();
    }
    *handle = t->handle;
    return Ok;
}

int DeleteTranslator(int handle) {
    std::shared_ptr<Translator> t;
    {
        auto& r = detail::registry();
        std::lock_guard lock(r.mutex);
        const auto it = r.translators.find(handle);
        if (it == r.translators.end())
            return ErrBadHandle;
        t = it->second;
        // Removed from the map first, so that new calls with this handle fail, while t keeps the
        // object alive until stop() is done.
        r.translators.erase(it);
    }
    // The sentence in flight stops (40); those still waiting are answered 2.
    t->deleted = true;
    // Raised after the deleted flag is set: a waiting job would otherwise start with a stale
    // generation and report a plain cancel.
    ++t->cancelGeneration;
    t->stop();
    return Ok;
}

int SetWatchWindow(int handle, QObject*, int budgetMs) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    // A negative budget becomes 0, which means no limit. Each job reads the budget when it starts,
    // so the sentence being translated keeps its old one and queued sentences get the new one.
    t->budgetMs = std::max(0, budgetMs);
    return Ok;
}

int GetOptions(int handle, OPTION& options) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    options = t->options;
    return Ok;
}

int SetOptions(int handle, const OPTION& options) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    t->options = options;
    // Kept within 1 to 32: 0 becomes 1 and 100 becomes 32. GetOptions then reports the corrected
    // value, not the one passed in.
    t->options.searchBreadth = std::clamp<int32_t>(options.searchBreadth, 1, 32);
    return Ok;
}

int GetWhichDB(int which) {
    return which == 0 ? 0 : 1;
}

int DictLoadDBModule(int handle, int) {
    auto t = find(handle);
    return t && t->engine ? Ok : ErrBadHandle;
}

// The output number is set to 0 at once, so each failure leaves it at no database.
int DictOpenDBEx(int handle, const QString& path, int, int* database) {
    if (database)
        *database = 0;
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    QString error;
    auto lex = Lexicon::open(path, &error);
    if (!lex) {
        auto& r = detail::registry();
        std::lock_guard lock(r.mutex);
        r.lastError = error;
        return ErrNotFound;
    }
    // The number comes from the registry, so no two translators share one. The registry lock is
    // released before the translator's is taken; the two are not nested here, which rules out a
    // deadlock from opposite orders.
    int id;
    {
        auto& r = detail::registry();
        std::lock_guard lock(r.mutex);
        id = r.nextDatabase++;
    }
    std::lock_guard lock(t->mutex);
    t->databases[id] = lex;
    if (database)
        *database = id;
    return Ok;
}

int DictCloseDBEx(int handle, int database) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    // A number that belongs to another translator is not found here either.
    return t->databases.erase(database) ? Ok : ErrNotFound;
}

// The flags in the list and the set of subjects given to the engine describe the same selection,
// so both are cleared under one lock.
int DictReSetSGList(int handle) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    for (SGEntry& e : t->global.entries)
        e.selected = 0;
    t->subjects.clear();
    return Ok;
}

int CloseAllDict(int handle) {
    // The dictionary databases stay open: their handles are still held by the
    // frame and the dictionary dialogs. What goes is the state built from the
    // previous scenario's text.
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    // From here GetLMTTranslations finds nothing until another sentence has been kept. Whether
    // counting is switched on does not change, only the counts are dropped.
    t->hasLast = false;
    t->last = {};
    t->subjectCounter.clear();
    return Ok;
}

// Runs directly on the caller's thread and not through the queue. The result is left as it was
// when no base form is found.
int GetLemma(int handle, const QString& word, QString& result, int) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    const QString l = t->engine->lemma(word, t->extraDictionaries());
    if (l.isEmpty())
        return ErrNotFound;
    result = l;
    return Ok;
}

int GetTranslatorDirection(int handle) {
    const auto t = find(handle);
    return t ? t->direction : -1;
}

int GetSegment(int handle, const QString& text, int cursor, int eoleos, int istarget, int* lb,
               int* rb) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    SentenceAt(istarget ? t->target : t->source, text, cursor, eoleos != 0, lb, rb);
    return Ok;
}

int CountSegments(int handle, const QString& text, int eoleos, int istarget) {
    auto t = find(handle);
    if (!t)
        return -1;
    int count = 0;
    for (const auto& [s, e] : SplitSentences(istarget ? t->target : t->source, text, eoleos != 0)) {
        // One visible character is enough to count a segment, and the search ends there; a segment
        // of blanks or empty lines adds nothing.
        for (int i = s; i < e; ++i)
            if (!text.at(i).isSpace()) {
                ++count;
                break;
            }
    }
    return count;
}

// Raising the generation stops only sentences already started. A cancel that falls between two
// sentences would be lost, since the next one notes the new generation, so the flag makes that
// next one stop too. Going through the handle keeps this harmless after the translator is deleted.
void detail::AbortLink::cancel() {
    if (auto t = find(handle_))
        t->stopRequested = true;
    CancelTranslation(handle_);
}

int SetAbortWindow32(int handle, QObject* window, int) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    if (QObject* old = t->abortLink.data()) {
        // The previous window no longer stops this translator.
        old->disconnect();
        // deleteLater() removes the link only when the event loop gets to it. Until then the old
        // window's signal could still reach it, so the connection is cut now.
        if (QObject* w = old->parent())
            QObject::disconnect(w, nullptr, old, nullptr);
        old->deleteLater();
    }
    t->abortLink.clear();
    // A cancel left over from the previous window must not stop the first sentence of the new run.
    t->stopRequested = false;
    // A window with a cancelRequested() signal (the run's cancel dialog)
    // stops the run when it is emitted; the dispatcher need not know its class.
    if (window) {
        // The signal is looked up by its signature at run time. A window without it gives -1 and
        // no link, but is still kept as the abort window.
        const QMetaObject* mo = window->metaObject();
        const int signal = mo->indexOfSignal("cancelRequested()");
        if (signal >= 0) {
            auto* link = new detail::AbortLink(handle, window);
            const QMetaObject* lo = link->metaObject();
            QObject::connect(window, mo->method(signal), link,
                             lo->method(lo->indexOfSlot("cancel()")));
            t->abortLink = link;
        }
    }
    // Notes the generation at this moment, so cancels made before this call can be told from later
    // ones.
    t->fileGeneration = t->cancelGeneration.load();
    std::lock_guard lock(t->mutex);
    t->abortWindow = window;
    return Ok;
}

int StartTranslateSentenceIAW(int handle, QObject* window, int, const QString& text,
                              const basekit::IAW_SelectedWA_t* records, int count,
                              const basekit::IAW_Translation_t* translations,
                              int translationCount) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    if (!window || !dynamic_cast<IDispatcherWindow*>(window) || count < 0 ||
        count > basekit::kMaxSelectedRecords || (count > 0 && !records))
        return ErrBadArgument;
    // The chosen readings: each record's translations follow the previous
    // record's in the shared array.
    QHash<QString, QString> preferred;
    // next is where the current record's translations begin. With counts 2 and 3 and selections 1
    // and 2, the choices are translations[0] and translations[2 + 2 - 1], that is index 3.
    int next = 0;
    for (int i = 0; i < count; ++i) {
        const basekit::IAW_SelectedWA_t& r = records[i];
        // A record that would run past the array ends the walk, because the start of every later
        // record would be wrong as well. Choices read so far are kept.
        if (r.count < 0 || next + r.count > translationCount || !translations)
            break;
        // The selection counts from 1; any value outside 1 to count means no preference, but the
        // record's translations are still stepped over.
        if (r.selected >= 1 && r.selected <= r.count)
            preferred.insert(r.base, translations[next + r.selected - 1].text);
        next += r.count;
    }
    // Taken when the call is made, not when the job runs, so a cancel also stops a sentence that
    // is still waiting in the queue.
    const int generation = t->cancelGeneration.load();
    // Reading and clearing in one step lets a pending cancel stop one sentence only.
    const bool stopped = t->stopRequested.exchange(false);
    QPointer<QObject> target(window);
    // The job owns copies of its input and a reference to the translator, since it runs after this
    // call has returned and perhaps after the handle is gone.
    t->post([t, text, preferred, generation, target, stopped]() {
        SentenceRecord record;
        // An answer without a translation has one form in all the branches: the source text as
        // target, cut to the limit, and "0" for both word lists, as joinList writes an empty list.
        if (stopped) {
            record.status = StatusStopped;
            record.target = text.left(kTextLimit);
            record.unknownWords = record.compounds = QStringLiteral("0");
        } else if (t->deleted) {
            record.status = StatusVerySerious;
            record.target = text.left(kTextLimit);
            record.unknownWords = record.compounds = QStringLiteral("0");
        } else if (UntaggedLength(text) > kSentenceLimit) {
            // The formatting tags of a tagged sentence do not count.
            record.status = StatusError;
            record.target = text.left(kTextLimit);
            record.unknownWords = record.compounds = QStringLiteral("0");
        } else {
            // An exception that left the thread function would end the whole program, so it
            // becomes a status in the answer.
            try {
                int budget;
                uint32_t flags;
                int level;
                {
                    // Held only while these values are read: settings() and extraDictionaries()
                    // take the same lock themselves, and the GUI thread should not wait for the
                    // analysis.
                    std::lock_guard lock(t->mutex);
                    budget = t->budgetMs;
                    flags = t->options.flags;
                    level = t->options.alternativesLevel;
                }
                QElapsedTimer clock;
                clock.start();
                const StopCheck stop = stopFor(t, generation, budget, &clock);
                Analysis a =
                    t->engine->analyse(text, t->settings(preferred), t->extraDictionaries(), stop);
                // This sentence took the cancel: the next one is not stopped.
                if (a.status == StatusStopped)
                    t->stopRequested = false;
                // Groups are offered only for a fully analysed sentence and only when the option
                // asks for them.
                uint8_t groupPos =
                    (flags & OptWordAlternatives) && a.status == 0 ? GroupPosForLevel(level) : 0;
                // Asks once more because the budget may have run out on the last word. A cancel
                // arriving this late gives a different code, so the finished sentence still goes
                // out.
                if (a.status == 0 && stop() == StatusTimeout) {
                    // The words are done but the budget is spent: the result
                    // goes without its alternatives.
                    a.status = StatusReducedTimeout;
                    groupPos = 0;
                }
                record = buildRecord(*t->engine, a, groupPos);
                t->count(a);
                detail::LogAnalysis(describe(a));
                // Kept for GetLMTTranslations. This must stay the last use of the analysis,
                // because moving it empties what the record, the count and the log line were built
                // from.
                std::lock_guard lock(t->mutex);
                t->hasLast = (flags & OptSentenceAlternatives) && a.status == 0;
                t->last = t->hasLast ? std::move(a) : Analysis{};
            } catch (...) {
                // The record may be partly filled when the exception comes, so it starts over.
                record = {};
                record.status = StatusSerious;
                record.target = text.left(kTextLimit);
                record.unknownWords = record.compounds = QStringLiteral("0");
            }
        }
        // Reached from every branch, so an accepted call gets one answer as long as its window
        // lives.
        detail::deliver(target, [record = std::move(record)](IDispatcherWindow& w) {
            w.OnCopyData(kCopyDataSentence, record);
        });
    });
    return Ok;
}

int RAPInitRequired(int handle, int optionValue, const QString&) {
    auto t = find(handle);
    if (!t)
        return 0;
    // The engine's document context depends on the line-break mode: a change
    // asks for a new one.
    std::lock_guard lock(t->mutex);
    // The new value is only noted; RAPInit makes it current. With 0 in force, asking for 1 returns
    // 1 each time until RAPInit is called, and 0 after that.
    t->pendingRapOption = optionValue;
    return t->rapOption != optionValue ? 1 : 0;
}

int RAPInit(int handle) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    t->rapOption = t->pendingRapOption;
    return Ok;
}

int GetLMTTranslations(int handle, int n, QString& buffer) {
    buffer.clear();
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    // Translation 1 is the one already delivered, so n starts at 2 and maps to index n - 2. If
    // ambiguousCount gives 3, n may be 2 to 4 and 5 is not found.
    if (!t->hasLast || n < 2 || n - 2 >= Engine::ambiguousCount(t->last))
        return ErrNotFound;
    buffer = t->engine->render(t->last, 0, 0, n - 2).left(kTextLimit);
    return Ok;
}

int CancelTranslation(int handle) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    // Does not wait for the worker: a running job notices the change at its next stop check.
    ++t->cancelGeneration;
    return Ok;
}

// Shares the queue with the sentences, so the search waits for those posted before it. It has no
// time budget but can be cancelled.
int StartFindUnknownWords(int handle, QObject* window, const QString& sentence) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    if (!window || !dynamic_cast<IDispatcherWindow*>(window))
        return ErrBadArgument;
    const int generation = t->cancelGeneration.load();
    QPointer<QObject> target(window);
    t->post([t, sentence, generation, target]() {
        UnknownWordsRecord record;
        QElapsedTimer clock;
        clock.start();
        const Analysis a =
            t->engine->analyse(sentence.left(kTextLimit), t->settings({}), t->extraDictionaries(),
                               stopFor(t, generation, 0, &clock));
        t->count(a);
        record.unknownWords = joinList(a.unknown);
        record.compounds = joinList(a.compounds);
        // Tested after the analysis, so a deletion during the search is reported as such and not
        // as the cancel it causes.
        record.status = t->deleted ? int(StatusVerySerious) : a.status;
        detail::deliver(target, [record](IDispatcherWindow& w) {
            w.OnCopyData(kCopyDataUnknownWords, record);
        });
    });
    return Ok;
}

int StartSACount(int handle, int on) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    // Switching counting on starts from zero; switching it off keeps the counts for GetFreqSA to
    // read.
    if (on)
        t->subjectCounter.clear();
    t->counting = on != 0;
    return Ok;
}

int GetFreqSA(int handle, std::vector<FreqSA>& table) {
    table.clear();
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    {
        std::lock_guard lock(t->mutex);
        table = t->subjectCounter.areas();
    }
    // The empty entry marks the end: two areas give three entries and none give one. Only a bad
    // handle leaves the table empty.
    table.push_back({});
    return Ok;
}

// Rebuilds names and numbers and carries the selection over by key. The result is assigned to the
// same list object, so a pointer from GetGlobalSGList stays good.
int ReloadGlobalSGList(int handle) {
    auto t = find(handle);
    if (!t)
        return ErrBadHandle;
    std::lock_guard lock(t->mutex);
    SGList fresh = makeGlobalList(t->guiLang);
    for (SGEntry& e : fresh.entries)
        for (const SGEntry& old : t->global.entries)
            if (old.key == e.key)
                e.selected = old.selected;
    t->global = std::move(fresh);
    return Ok;
}

// Gives the live list, not a copy: changes by ReloadGlobalSGList and SetGlobalSGList show through
// it.
std::shared_ptr<SGList> GetGlobalSGList(int handle) {
    auto t = find(handle);
    // Shares the translator's ownership: a list still held outlives the
    // translator's deletion.
    return t ? std::shared_ptr<SGList>(t, &t->global) : nullptr;
}

int SetGlobalSGList(int handle, const SGList* list) {
    auto t = find(handle);
    if (!t || !list)
        return t ? ErrBadArgument : ErrBadHandle;
    const SGList in = *list; // the caller may hand back the translator's own list
    std::lock_guard lock(t->mutex);
    t->subjects.clear();
    // The given list replaces the whole selection: areas it does not name become unselected, and
    // keys the translator does not know are ignored. If a key occurs twice, the last entry
    // decides.
    for (SGEntry& e : t->global.entries) {
        e.selected = 0;
        for (const SGEntry& x : in.entries)
            if (x.key == e.key)
                e.selected = x.selected ? 1 : 0;
        if (e.selected)
            t->subjects.insert(e.number);
    }
    return Ok;
}

std::unique_ptr<SGList> CreateSGList(int count) {
    // A negative count must be caught before the conversion to size_t, which would turn it into a
    // huge size.
    if (count < 0 || count > 1000)
        return nullptr;
    auto l = std::make_unique<SGList>();
    l->entries.resize(size_t(count));
    return l;
}

std::unique_ptr<SGList> CreateSGList(const SGList& list) {
    return std::make_unique<SGList>(list);
}

// The bits of what combine: 5 copies keys, numbers and names. Fields not asked for keep what the
// destination held, though its length always becomes the source's.
int CopySGList(SGList* destination, const SGList* source, int what, int guiLang) {
    if (!destination || !source)
        return ErrBadArgument;
    destination->entries.resize(source->entries.size());
    for (size_t i = 0; i < source->entries.size(); ++i) {
        const SGEntry& s = source->entries[i];
        SGEntry& d = destination->entries[i];
        if (what & 1) {
            d.key = s.key.left(31);
            d.number = s.number;
        }
        // The name is looked up afresh from the number, so a list can change language while it is
        // copied. A number outside the tables keeps the source's own name.
        if (what & 4)
            d.name =
                subjectName(s.number, guiLang).isEmpty() ? s.name : subjectName(s.number, guiLang);
        if (what & 8)
            d.selected = s.selected;
    }
    return Ok;
}

// Returns 1 for found and 0 for not found, unlike the calls that return a Result. The index is
// written only when the key is found.
int FindInternSG(const SGList* list, const QString& key, int* index) {
    if (!list)
        return 0;
    for (int i = 0; i < list->count(); ++i)
        if (list->entries[size_t(i)].key == key) {
            if (index)
                *index = i;
            return 1;
        }
    return 0;
}

int TransferSelectionsSG(SGList* destination, const SGList* source, int) {
    if (!destination || !source)
        return ErrBadArgument;
    for (SGEntry& d : destination->entries) {
        // Cleared before the source is read, so both arguments must be different lists; passing
        // one list twice would clear its whole selection.
        d.selected = 0;
        for (const SGEntry& s : source->entries)
            if (s.key == d.key && s.selected)
                d.selected = 1;
    }
    return Ok;
}

// The new word replaces the previous one and is not combined with it: code 3 gives 2 whatever came
// before, code 0 clears the word, and an unlisted code such as 43 returns previous.
int StatusWordFromCode(int code, int previous) {
    switch (code) {
    case 0:
        return 0;
    case 2:
        return 4;
    case 3:
        return 2;
    case 40:
        return 128;
    case 41:
        return 8;
    case 42:
        return 1;
    case 44:
        return 16;
    default:
        return previous;
    }
}

} // namespace relay32
