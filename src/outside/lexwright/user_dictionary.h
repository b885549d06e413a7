#pragma once
// The user dictionary: the translator's own entries, one SQLite database per
// user. Several programs (the workbench, the dictionary program) open the same
// file at once; each change is one transaction, and every value reaches SQL as
// a bound parameter. A file that is no user dictionary, or one written by a
// newer version, is refused with a message and left untouched.
//
// Entries belong to a language pair (tonguekit's pair number, shared by both
// directions of the pair). word is written in the source language of the
// pair's first direction (German for German-English, English for
// English-French), reading in its target language; the other direction uses
// the entry the other way round (see WordIsSource).
#include <QList>
#include <QString>

#include <functional>

struct sqlite3;
struct sqlite3_stmt;

namespace lexwright {

// Parts of speech as they are stored (empty: not given).
inline constexpr const char* kPosNoun = "noun";
inline constexpr const char* kPosVerb = "verb";
inline constexpr const char* kPosAdjective = "adjective";
inline constexpr const char* kPosAdverb = "adverb";
inline constexpr const char* kPosOther = "other";

struct UserEntry {
    qint64 id = 0;
    int languagePair = 0;
    QString word;
    QString reading;
    QString partOfSpeech; // one of the kPos... codes, or empty
    QString subjectArea;  // a subject-area key ("econ", "med"), or empty for general
};

class UserDictionary {
public:
    // The schema this version writes; a file with a higher number is refused.
    static constexpr int kSchemaVersion = 1;
    // Longest word or reading an entry may have, in characters.
    static constexpr int kMaxText = 255;

    UserDictionary() = default;
    ~UserDictionary();
    UserDictionary(const UserDictionary&) = delete;
    UserDictionary& operator=(const UserDictionary&) = delete;

    // The user's database: "larkspire/userdict.sqlite" in the user's data folder.
    static QString DefaultPath();

    // Opens the database, creating it (and its folder) when missing. False
    // with a readable message when the file cannot be opened or is no user
    // dictionary; such a file is never changed. A file the user may not write
    // opens read-only: look-ups work, changes are refused.
    bool Open(const QString& path, QString* error = nullptr);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    bool IsReadOnly() const { return m_readOnly; }
    QString Path() const { return m_path; }
    // The message of the last failure.
    QString LastError() const { return m_error; }

    // Entries of the pair whose word is word: all that match ignoring case,
    // those written exactly so first.
    QList<UserEntry> Lookup(int languagePair, const QString& word) const;
    // The same, matched against the reading (the other direction's look-up).
    QList<UserEntry> LookupReading(int languagePair, const QString& reading) const;
    // Every entry of the pair, by word.
    QList<UserEntry> Entries(int languagePair) const;
    int Count(int languagePair) const;

    // Adds entry and sets its id. Word and reading are trimmed (inner runs of
    // white space become one blank) and must not be empty, hold a line break
    // or tab, or be longer than kMaxText; an entry equal to one the pair has
    // (same word, reading, part of speech and subject) is refused.
    bool Add(UserEntry& entry, QString* error = nullptr);
    // Adds many entries in one transaction: all of them or, when one is
    // refused, none (error names the entry). Sets each entry's id.
    bool AddAll(QList<UserEntry>& entries, QString* error = nullptr);
    // Adds the entries the pair does not have yet, in one transaction: an
    // entry equal to a stored one (or to an earlier one of the list) is
    // skipped and counted in `skipped`; an entry Add would refuse for any
    // other reason, a failed write or `progress` answering false (it hears
    // how many entries are done, now and then) adds none of them. The
    // entries are changed in place: normalised as stored, with the ids of
    // the added ones (0 for the skipped ones). May run on another
    // thread than the one that opened the dictionary, if nothing else uses
    // it meanwhile.
    bool AddMissing(QList<UserEntry>& entries, int* skipped,
                    const std::function<bool(qsizetype done)>& progress, QString* error = nullptr);
    // Changes the entry with entry.id; the same checks as Add.
    bool Update(const UserEntry& entry, QString* error = nullptr);
    bool Remove(qint64 id, QString* error = nullptr);

    // Changes whenever this or any other connection changed the file: a
    // reader keeps it and reloads what it cached when it differs.
    qint64 Revision() const;

    // The file keeps a journal of its entries' changes: every entry added,
    // changed or removed leaves its pair, word and reading there (a changed
    // one both as it was and as it is), so that a reader that keeps entries
    // in memory reads again only those. The journal keeps the last few
    // thousand; a big import leaves one mark that everything changed.
    // The number of the last change, 0 before the first, -1 when the file
    // keeps no journal (one that may not be written and never had it).
    qint64 LastChange() const;
    // The entries changed after change since (only languagePair, word and
    // reading are set), and in last the number of the last change. False
    // when the journal cannot tell: there is none, it no longer reaches back
    // to since, or an import changed everything.
    bool ChangesSince(qint64 since, QList<UserEntry>* changed, qint64* last) const;
    // The pair's entries whose word (byWord) or else reading is text in any
    // case, in the order of Entries().
    QList<UserEntry> EntriesFor(int languagePair, const QString& text, bool byWord) const;

    // Normalised form of a word or reading as it is stored: trimmed, inner
    // white space one blank.
    static QString Normalised(const QString& text);
    // Whether in direction the pair's word is the source-language side
    // (false: the reading is). False for a direction without a pair.
    static bool WordIsSource(int direction);

private:
    bool Fail(const QString& message, QString* error) const;
    // The checks of an entry that need no query (its texts already normalised).
    bool CheckFields(const UserEntry& entry, QString* error) const;
    bool Check(UserEntry& entry, QString* error) const;
    bool Writable(QString* error) const;
    // The end of a statement that changes one entry: its failure (failure
    // takes SQLite's reason as %1), or the entry gone, or one more change.
    bool OneEntryChanged(int stepResult, const QString& failure, QString* error);
    QList<UserEntry> Select(const char* sql, int languagePair, const QString& key,
                            const QString& exact, bool exactOnWord) const;

    sqlite3* m_db = nullptr;
    // Asked before every sentence the engine translates: prepared once.
    mutable sqlite3_stmt* m_dataVersion = nullptr;
    QString m_path;
    bool m_readOnly = false;
    bool m_journal = false; // the file has the table of changes
    qint64 m_localChanges = 0;
    mutable QString m_error;
};

} // namespace lexwright
