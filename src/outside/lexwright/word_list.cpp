/*
 * Moves word lists and whole user dictionaries in and out of the user dictionary, both as plain
 * functions and as dialogs. Import and merge first gather all entries in memory and then add them
 * through one shared step, a single transaction that skips what is already there. Their dialogs
 * ask for the file, open the dictionary, run the transfer on a worker thread behind a progress
 * dialog and report the outcome. Export reads one language pair and writes its file directly on
 * the calling thread. The dialogs return 0 when done, -1 when the user cancelled and -2 after a
 * failure that has been shown.
 */
#include "outside/lexwright/word_list.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include "outside/tonguekit/tonguekit.h"
#include "platform/atomic_write.h"
#include "platform/message_box.h"

#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QProgressDialog>
#include <QTimer>

#include <atomic>
#include <thread>

namespace lexwright {

namespace {

// The replaceable file chooser, made on first use. It is empty until SetFileChooser sets one, and
// ChooseFile then uses the ordinary file dialog.
FileChooser& chooser() {
    static FileChooser c;
    return c;
}

// The dialogs' texts, from the string tables in the interface language.
QString Text(int guiLang, int id) {
    return lark::ResString(id, lark::ResLanguageFromGui(guiLang));
}

QString ChooseFile(QWidget* frame, bool save, const QString& title) {
    if (chooser())
        return chooser()(frame, save, title);
    return ChooseWithFileDialog(frame, save, title);
}

} // namespace

// Returns an empty string when the user cancels, which the callers take as the end of the
// operation.
QString ChooseWithFileDialog(QWidget* frame, bool save, const QString& title) {
    const QString filter = lark::ResString(lark::IDS_WORDLIST_FILE_FILTER);
    return save ? QFileDialog::getSaveFileName(frame, title, QString(), filter)
                : QFileDialog::getOpenFileName(frame, title, QString(), filter);
}

namespace {

void Tell(QWidget* frame, const QString& text, bool error) {
    lark::MessageBox(text, QStringLiteral("Larkspire"),
                     lark::MB_OK | (error ? lark::MB_ICONEXCLAMATION : lark::MB_ICONINFORMATION),
                     frame);
}

bool OpenDictionary(UserDictionary& dictionary, QWidget* frame, int guiLang) {
    QString error;
    if (dictionary.Open(DictionaryPathForDialogs(), &error))
        return true;
    Tell(frame, Text(guiLang, lark::IDS_WORDLIST_DICTIONARY_NOT_OPENED).arg(error), true);
    return false;
}

// The entries the dictionary lacks, in one transaction; result counts them.
bool AddUserEntries(UserDictionary& dictionary, QList<UserEntry>& stored, TransferResult* result,
                    QString* error, const TransferProgress& progress) {
    const qint64 total = stored.size();
    int skipped = 0;
    // Adapts the two progress forms: the dictionary reports only how many are done, and the total
    // is added here. Without a progress callback the answer is always to go on; a false answer
    // makes AddMissing add nothing.
    if (!dictionary.AddMissing(
            stored, &skipped, [&](qsizetype done) { return !progress || progress(done, total); },
            error))
        return false;
    // Written only on success. Ten entries with three skipped give 7 added and 3 skipped.
    if (result)
        *result = {int(total) - skipped, skipped};
    return true;
}

} // namespace

bool AddEntries(UserDictionary& dictionary, int languagePair, const QList<WordListEntry>& entries,
                TransferResult* result, QString* error, const TransferProgress& progress) {
    QList<UserEntry> stored;
    stored.reserve(entries.size());
    for (const WordListEntry& w : entries) {
        // The id stays 0, since the dictionary assigns it when the entry is added.
        UserEntry e;
        e.languagePair = languagePair;
        e.word = w.word;
        e.reading = w.reading;
        e.partOfSpeech = w.partOfSpeech;
        e.subjectArea = w.subjectArea;
        stored.append(std::move(e));
    }
    return AddUserEntries(dictionary, stored, result, error, progress);
}

bool ImportWordList(UserDictionary& dictionary, int languagePair, const QString& path,
                    TransferResult* result, QString* error, const TransferProgress& progress) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error) {
            // Prefers the cause found for the path and falls back to Qt's own message when that is
            // empty.
            const QString cause = lark::FileAccessCause(path, false);
            *error = cause.isEmpty() ? file.errorString() : cause;
        }
        return false;
    }
    // Straight into the dictionary's entries: a million lines are not held
    // twice.
    QList<UserEntry> stored;
    // Receives each entry as it is read and moves its strings on, so the texts are not copied.
    const auto take = [&](WordListEntry&& w) {
        UserEntry e;
        e.languagePair = languagePair;
        e.word = std::move(w.word);
        e.reading = std::move(w.reading);
        e.partOfSpeech = std::move(w.partOfSpeech);
        e.subjectArea = std::move(w.subjectArea);
        stored.append(std::move(e));
    };
    {
        // The raw bytes live only in this block and are freed before the transaction starts, so
        // they do not add to the memory used while storing.
        const QByteArray data = file.readAll();
        // One more than the line breaks, for a last line without one: "a\nb" has one break and two
        // lines.
        stored.reserve(data.count('\n') + 1);
        // Stopping here leaves the dictionary unchanged, because entries are stored only after the
        // whole file has been read.
        if (!ReadWordList(data, take, error))
            return false;
    }
    return AddUserEntries(dictionary, stored, result, error, progress);
}

bool ExportWordList(const UserDictionary& dictionary, int languagePair, const QString& path,
                    int* count, QString* error) {
    QList<WordListEntry> entries;
    for (const UserEntry& e : dictionary.Entries(languagePair))
        entries.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
    // The atomic write is meant to replace the file as a whole, and count is set only once it has
    // succeeded.
    if (!lark::WriteFileAtomically(path, WriteWordList(entries), error))
        return false;
    if (count)
        *count = int(entries.size());
    return true;
}

bool MergeDictionary(UserDictionary& dictionary, const QString& otherPath, TransferResult* result,
                     QString* error, const TransferProgress& progress) {
    // Must come before Open, which creates a missing database: a mistyped path would otherwise
    // leave a new empty dictionary and merge nothing.
    if (!QFile::exists(otherPath)) {
        if (error)
            *error = lark::ResString(lark::IDS_WORDLIST_FILE_MISSING).arg(otherPath);
        return false;
    }
    UserDictionary other;
    if (!other.Open(otherPath, error))
        return false;
    // Every language pair of the directions there are.
    QList<int> pairs;
    // Both directions of a pair give the same number, so duplicates are dropped; otherwise its
    // entries would be gathered twice. A negative number is left out as no pair.
    for (int d = 0; d < tonguekit::kDirectionCount; ++d) {
        const int pair = tonguekit::GetReverseLanguagePair(d);
        if (pair >= 0 && !pairs.contains(pair))
            pairs << pair;
    }
    // One transaction for all pairs: the merge is whole or not at all.
    QList<WordListEntry> entries;
    // Runs parallel to entries: pairOf[i] is the pair of entries[i], because a word-list entry has
    // no pair of its own.
    QList<int> pairOf;
    for (int pair : pairs)
        for (const UserEntry& e : other.Entries(pair)) {
            entries.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
            pairOf.append(pair);
        }
    QList<UserEntry> stored;
    stored.reserve(entries.size());
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Ids from the other file are not carried over, as they count only within that database.
        UserEntry e;
        e.languagePair = pairOf[i];
        e.word = entries[i].word;
        e.reading = entries[i].reading;
        e.partOfSpeech = entries[i].partOfSpeech;
        e.subjectArea = entries[i].subjectArea;
        stored.append(std::move(e));
    }
    return AddUserEntries(dictionary, stored, result, error, progress);
}

namespace {

// The texts of one dialog that takes entries from a file into the dictionary.
struct TransferTexts {
    int title;
    int failed; // %1 the file, %2 the reason
    int done;   // %1 entries taken, %2 already there
};

using Transfer = std::function<bool(UserDictionary&, const QString&, TransferResult*, QString*,
                                    const TransferProgress&)>;

// Runs `transfer` on a thread of its own while a progress dialog with
// Cancel keeps the window alive; true with its result, false with the error
// (empty when the user cancelled; the transaction is then rolled back).
bool RunWithProgress(QWidget* frame, int guiLang, const QString& title, UserDictionary& dictionary,
                     const QString& path, const Transfer& transfer, TransferResult* result,
                     QString* error, bool* cancelled) {
    // These four are shared while both threads run, hence atomic. The plain ok, why and r belong
    // to the worker until the join.
    std::atomic<bool> cancel{false};
    std::atomic<bool> finished{false};
    std::atomic<qint64> done{0};
    std::atomic<qint64> total{0};
    bool ok = false;
    QString why;
    TransferResult r;
    // The dictionary belongs to the worker until it is joined.
    std::thread worker([&] {
        // Runs on the worker: it only stores the numbers and passes on the cancel wish, leaving
        // all widgets to the thread of the window.
        ok = transfer(dictionary, path, &r, &why, [&](qint64 d, qint64 t) {
            done = d;
            total = t;
            return !cancel.load();
        });
        // Set last, after ok, why and r have their final values.
        finished = true;
    });
    QProgressDialog progress(Text(guiLang, lark::IDS_WORDLIST_PROGRESS),
                             Text(guiLang, lark::IDS_WORDLIST_CANCEL), 0, 1000, frame);
    progress.setWindowTitle(title);
    progress.setWindowModality(Qt::WindowModal);
    // A transfer that ends within 400 milliseconds normally shows no progress dialog at all.
    progress.setMinimumDuration(400);
    // Without these two the dialog would reset and hide itself on reaching 1000, although the
    // worker may still be finishing the transaction.
    progress.setAutoReset(false);
    progress.setAutoClose(false);
    QObject::connect(&progress, &QProgressDialog::canceled, [&] { cancel = true; });
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(50);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        if (progress.wasCanceled())
            cancel = true;
        // Polling a flag also catches a worker that ended before the event loop started; the first
        // tick then quits the loop.
        if (finished) {
            loop.quit();
            return;
        }
        // The total is 0 until the first report, so the division waits for it. The bar counts in
        // thousandths: 250 of 2000 entries give 125.
        const qint64 t = total;
        if (t > 0)
            progress.setValue(int(std::min<qint64>(1000, done * 1000 / t)));
    });
    tick.start();
    loop.exec();
    // Needed before the results are read and before the locals the worker refers to go away. A
    // cancel that comes too late to stop the transfer counts as success, since cancelled also
    // requires that it failed.
    worker.join();
    *cancelled = cancel && !ok;
    *result = r;
    *error = *cancelled ? QString() : why;
    return ok;
}

// Asks for the file, takes its entries in through `transfer` (all or
// nothing) and tells the user what came of it.
int RunTransferDialog(QWidget* frame, int guiLang, const TransferTexts& texts,
                      const Transfer& transfer) {
    const QString title = Text(guiLang, texts.title);
    const QString path = ChooseFile(frame, false, title);
    if (path.isEmpty())
        return -1;
    // Opened only after a file was chosen, so cancelling the choice does not create a dictionary.
    UserDictionary dictionary;
    if (!OpenDictionary(dictionary, frame, guiLang))
        return -2;
    TransferResult r;
    QString error;
    bool cancelled = false;
    if (!RunWithProgress(frame, guiLang, title, dictionary, path, transfer, &r, &error,
                         &cancelled)) {
        if (cancelled) {
            Tell(frame, Text(guiLang, lark::IDS_WORDLIST_CANCELLED), false);
            return -1;
        }
        // Both texts go in with one arg call, so a "%2" within the path is not taken for the
        // placeholder of the reason.
        Tell(frame, Text(guiLang, texts.failed).arg(path, error), true);
        return -2;
    }
    Tell(frame, Text(guiLang, texts.done).arg(r.added).arg(r.skipped), false);
    return 0;
}

} // namespace

int StartImportDlg(int, int, QWidget* frame, int direction, int guiLang) {
    static const TransferTexts texts{lark::IDS_WORDLIST_IMPORT_TITLE,
                                     lark::IDS_WORDLIST_NOT_IMPORTED, lark::IDS_WORDLIST_IMPORTED};
    // The direction only selects the language pair; both directions of a pair import into the same
    // entries.
    const int pair = tonguekit::GetReverseLanguagePair(direction);
    return RunTransferDialog(frame, guiLang, texts,
                             [pair](UserDictionary& dictionary, const QString& path,
                                    TransferResult* r, QString* error,
                                    const TransferProgress& progress) {
                                 return ImportWordList(dictionary, pair, path, r, error, progress);
                             });
}

int StartExportDlg(int, QWidget* frame, int direction, int guiLang) {
    // The target is chosen first, so cancelling leaves the dictionary unopened.
    const QString path = ChooseFile(frame, true, Text(guiLang, lark::IDS_WORDLIST_EXPORT_TITLE));
    if (path.isEmpty())
        return -1;
    UserDictionary dictionary;
    if (!OpenDictionary(dictionary, frame, guiLang))
        return -2;
    int count = 0;
    QString error;
    if (!ExportWordList(dictionary, tonguekit::GetReverseLanguagePair(direction), path, &count,
                        &error)) {
        Tell(frame, Text(guiLang, lark::IDS_WORDLIST_NOT_WRITTEN).arg(path, error), true);
        return -2;
    }
    // The path is put in last and literally, so percent signs in it are not read as placeholders.
    Tell(frame,
         lark::ResPlural(lark::IDS_WORDLIST_EXPORTED_ONE, lark::IDS_WORDLIST_EXPORTED_MANY, count,
                         lark::ResLanguageFromGui(guiLang))
             .replace(QStringLiteral("%2"), path),
         false);
    return 0;
}

// Takes no account of the direction, because a merge covers the pairs of all directions.
int StartMergeDlg(int, QWidget* frame, int, int guiLang) {
    static const TransferTexts texts{lark::IDS_WORDLIST_MERGE_TITLE, lark::IDS_WORDLIST_NOT_MERGED,
                                     lark::IDS_WORDLIST_MERGED};
    return RunTransferDialog(frame, guiLang, texts,
                             [](UserDictionary& dictionary, const QString& path, TransferResult* r,
                                QString* error, const TransferProgress& progress) {
                                 return MergeDictionary(dictionary, path, r, error, progress);
                             });
}

// Passing an empty chooser brings back the ordinary file dialog.
void SetFileChooser(FileChooser c) {
    chooser() = std::move(c);
}

QString DictionaryPathForDialogs() {
    return UserDictionary::DefaultPath();
}

} // namespace lexwright
