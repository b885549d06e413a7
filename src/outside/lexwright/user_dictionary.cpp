#include "outside/lexwright/user_dictionary.h"

#include "outside/tonguekit/tonguekit.h"
#include "platform/res_string.h"
#include "platform/sql_statement.h"
#include "platform/string_ids.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStandardPaths>
#include <QStringEncoder>

#include <sqlite3.h>

namespace lexwright {

namespace {

// word_key and reading_key hold the case-folded text: the index that finds a
// word whatever its case.
constexpr const char* kSchema = R"(
CREATE TABLE entries(
    id INTEGER PRIMARY KEY,
    pair INTEGER NOT NULL,
    word TEXT NOT NULL,
    reading TEXT NOT NULL,
    pos TEXT NOT NULL DEFAULT '',
    subject TEXT NOT NULL DEFAULT '',
    word_key TEXT NOT NULL,
    reading_key TEXT NOT NULL);
CREATE INDEX entries_word ON entries(pair, word_key);
CREATE INDEX entries_reading ON entries(pair, reading_key);
PRAGMA user_version = 1;
)";

// The journal of changes: a reader that keeps the entries in memory asks it
// which entries changed since it last read. Kept short by the triggers that
// fill it; a row of pair -1 says that everything may have changed.
constexpr const char* kJournalTable =
    "CREATE TABLE IF NOT EXISTS entry_changes(seq INTEGER PRIMARY KEY, pair INTEGER NOT NULL, "
    "word TEXT NOT NULL, reading TEXT NOT NULL);";
constexpr const char* kJournalTriggers =
    "CREATE TRIGGER IF NOT EXISTS entries_added AFTER INSERT ON entries BEGIN "
    "INSERT INTO entry_changes(pair, word, reading) VALUES(NEW.pair, NEW.word, NEW.reading);"
    "DELETE FROM entry_changes WHERE seq <= (SELECT max(seq) FROM entry_changes) - 4096; END;"
    "CREATE TRIGGER IF NOT EXISTS entries_changed AFTER UPDATE ON entries BEGIN "
    "INSERT INTO entry_changes(pair, word, reading) VALUES(OLD.pair, OLD.word, OLD.reading), "
    "(NEW.pair, NEW.word, NEW.reading);"
    "DELETE FROM entry_changes WHERE seq <= (SELECT max(seq) FROM entry_changes) - 4096; END;"
    "CREATE TRIGGER IF NOT EXISTS entries_removed AFTER DELETE ON entries BEGIN "
    "INSERT INTO entry_changes(pair, word, reading) VALUES(OLD.pair, OLD.word, OLD.reading);"
    "DELETE FROM entry_changes WHERE seq <= (SELECT max(seq) FROM entry_changes) - 4096; END;";
constexpr const char* kDropJournalTriggers = "DROP TRIGGER IF EXISTS entries_added;"
                                             "DROP TRIGGER IF EXISTS entries_changed;"
                                             "DROP TRIGGER IF EXISTS entries_removed;";
constexpr const char* kEverythingChanged =
    "INSERT INTO entry_changes(pair, word, reading) VALUES(-1, '', '');";

// The indexes of kSchema once more, for an import that drops and rebuilds
// them: sorting a million keys once is far cheaper than a million inserts
// at random places of two trees.
constexpr const char* kDropIndexes = "DROP INDEX entries_word; DROP INDEX entries_reading;";
constexpr const char* kCreateIndexes =
    "CREATE INDEX entries_word ON entries(pair, word_key);"
    "CREATE INDEX entries_reading ON entries(pair, reading_key);";

using Stmt = lark::sql::Statement;

// Normalised() that copies nothing when the text is already so.
QString Simplified(const QString& text) {
    bool clean = !text.isEmpty() && !text.front().isSpace() && !text.back().isSpace();
    for (qsizetype i = 0; clean && i < text.size(); ++i)
        if (text[i].isSpace() && (text[i] != u' ' || text[i + 1] == u' '))
            clean = false;
    return clean ? text : text.simplified();
}

// text as UTF-8 in buffer, whose memory is reused from entry to entry.
const QByteArray& Utf8Into(QByteArray& buffer, const QString& text) {
    QStringEncoder encoder(QStringEncoder::Utf8, QStringEncoder::Flag::Stateless);
    buffer.resize(encoder.requiredSpace(text.size()));
    char* end = encoder.appendToBuffer(buffer.data(), text);
    buffer.truncate(end - buffer.data());
    return buffer;
}

// An entry as the import compares it: pair, word, reading, part of speech
// and subject area, without a copy of its texts.
struct SameEntry {
    const UserEntry* entry;
    bool operator==(const SameEntry& other) const {
        const UserEntry& a = *entry;
        const UserEntry& b = *other.entry;
        return a.languagePair == b.languagePair && a.word == b.word && a.reading == b.reading &&
               a.partOfSpeech == b.partOfSpeech && a.subjectArea == b.subjectArea;
    }
};

size_t qHash(const SameEntry& key, size_t seed = 0) {
    const UserEntry& e = *key.entry;
    return qHashMulti(seed, e.languagePair, e.word, e.reading, e.partOfSpeech, e.subjectArea);
}

QString Key(const QString& text) {
    return UserDictionary::Normalised(text).toCaseFolded();
}

UserEntry Row(const Stmt& s) {
    UserEntry e;
    e.id = s.integer(0);
    e.languagePair = int(s.integer(1));
    e.word = s.text(2);
    e.reading = s.text(3);
    e.partOfSpeech = s.text(4);
    e.subjectArea = s.text(5);
    return e;
}

constexpr const char* kColumns = "id, pair, word, reading, pos, subject";

// The entry's fields and search keys, as parameters 1 to 7 of an insert or
// an update.
void BindFields(Stmt& statement, const UserEntry& e) {
    statement.bind(1, e.languagePair);
    statement.bind(2, e.word);
    statement.bind(3, e.reading);
    statement.bind(4, e.partOfSpeech);
    statement.bind(5, e.subjectArea);
    statement.bind(6, Key(e.word));
    statement.bind(7, Key(e.reading));
}

} // namespace

UserDictionary::~UserDictionary() {
    Close();
}

QString UserDictionary::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/larkspire/userdict.sqlite");
}

QString UserDictionary::Normalised(const QString& text) {
    return text.simplified();
}

bool UserDictionary::WordIsSource(int direction) {
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d)
        return false;
    for (int i = 0; i < tonguekit::kDirectionCount; ++i)
        if (tonguekit::GetDirection(i)->pair == d->pair)
            return qstrcmp(tonguekit::GetDirection(i)->source, d->source) == 0;
    return false;
}

bool UserDictionary::Fail(const QString& message, QString* error) const {
    m_error = message;
    if (error)
        *error = message;
    return false;
}

void UserDictionary::Close() {
    sqlite3_finalize(m_dataVersion);
    m_dataVersion = nullptr;
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_readOnly = false;
    m_journal = false;
}

bool UserDictionary::Open(const QString& path, QString* error) {
    Close();
    m_path = path;
    m_error.clear();
    m_localChanges = 0;
    const QFileInfo info(path);
    if (path.isEmpty() || info.isDir())
        return Fail(lark::ResString(lark::IDS_USERDICT_NOT_A_FILE).arg(path), error);
    if (!info.exists() && !QDir().mkpath(info.absolutePath()))
        return Fail(lark::ResString(lark::IDS_USERDICT_NO_FOLDER).arg(path), error);
    // A file nobody may write stays unchanged, also for a user whose rights
    // would let them write it anyway.
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    m_readOnly = info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite));
    const int flags =
        m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        Close();
        return Fail(lark::ResString(lark::IDS_USERDICT_NOT_OPENED).arg(path, why), error);
    }
    sqlite3_busy_timeout(m_db, 3000);
    sqlite3_extended_result_codes(m_db, 1);

    // What is in the file decides: ours (any version up to this one), empty,
    // or something else that must stay as it is.
    auto refuse = [&](const QString& why) {
        Close();
        return Fail(lark::ResString(lark::IDS_USERDICT_NOT_USABLE).arg(path, why), error);
    };
    int version = -1;
    {
        Stmt v(m_db, "PRAGMA user_version");
        if (v.step() == SQLITE_ROW)
            version = int(v.integer(0));
    }
    if (version < 0)
        return refuse(QStringLiteral("it is damaged or no database (%1)")
                          .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    if (version > kSchemaVersion)
        return refuse(QStringLiteral("it was written by a newer version (format %1)").arg(version));
    bool hasEntries = false, hasJournal = false;
    int tables = 0;
    {
        Stmt t(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        int rc;
        while ((rc = t.step()) == SQLITE_ROW) {
            ++tables;
            hasEntries = hasEntries || t.text(0) == QLatin1String("entries");
            hasJournal = hasJournal || t.text(0) == QLatin1String("entry_changes");
        }
        if (rc != SQLITE_DONE)
            return refuse(QStringLiteral("it is damaged or no database (%1)")
                              .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    }
    if (version == 0 && tables > 0)
        return refuse(QStringLiteral("it holds no user dictionary"));
    if (version >= 1 && !hasEntries)
        return refuse(QStringLiteral("its table of entries is missing"));
    if (version == 0) {
        if (m_readOnly)
            return refuse(QStringLiteral("it is empty and may not be written"));
        char* message = nullptr;
        const QByteArray script =
            QByteArray("BEGIN IMMEDIATE;") + kSchema + kJournalTable + kJournalTriggers + "COMMIT;";
        if (sqlite3_exec(m_db, script.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
            const QString why = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
            sqlite3_free(message);
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            return refuse(why);
        }
        hasJournal = true;
    } else if (!hasJournal && !m_readOnly) {
        // A file from before the journal gets it; one that cannot take it
        // now (busy, full disk) is read whole on every change, as before.
        const QByteArray script =
            QByteArray("BEGIN IMMEDIATE;") + kJournalTable + kJournalTriggers + "COMMIT;";
        hasJournal = sqlite3_exec(m_db, script.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!hasJournal)
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    m_journal = hasJournal;
    return true;
}

bool UserDictionary::Writable(QString* error) const {
    if (!m_db)
        return Fail(lark::ResString(lark::IDS_USERDICT_NONE_OPEN), error);
    if (m_readOnly)
        return Fail(lark::ResString(lark::IDS_USERDICT_READ_ONLY).arg(m_path), error);
    return true;
}

bool UserDictionary::CheckFields(const UserEntry& entry, QString* error) const {
    if (entry.word.isEmpty())
        return Fail(lark::ResString(lark::IDS_USERDICT_ENTER_WORD), error);
    if (entry.reading.isEmpty())
        return Fail(lark::ResString(lark::IDS_USERDICT_ENTER_TRANSLATION).arg(entry.word), error);
    if (entry.word.size() > kMaxText || entry.reading.size() > kMaxText)
        return Fail(lark::ResString(lark::IDS_USERDICT_TOO_LONG).arg(kMaxText), error);
    // simplified() turned every tab and line break into a blank; the other
    // fields keep theirs, and a word list could not hold them.
    for (const QString* s : {&entry.partOfSpeech, &entry.subjectArea})
        if (s->contains(u'\t') || s->contains(u'\n') || s->contains(u'\r') || s->size() > 64)
            return Fail(lark::ResString(lark::IDS_USERDICT_BAD_POS_OR_SUBJECT), error);
    if (entry.languagePair < 0)
        return Fail(lark::ResString(lark::IDS_USERDICT_BAD_PAIR).arg(entry.languagePair), error);
    return true;
}

bool UserDictionary::Check(UserEntry& entry, QString* error) const {
    entry.word = Normalised(entry.word);
    entry.reading = Normalised(entry.reading);
    entry.partOfSpeech = entry.partOfSpeech.trimmed();
    entry.subjectArea = entry.subjectArea.trimmed();
    if (!CheckFields(entry, error))
        return false;
    Stmt same(m_db, "SELECT id FROM entries WHERE pair = ?1 AND word = ?2 AND reading = ?3 "
                    "AND pos = ?4 AND subject = ?5 AND id <> ?6 AND word_key = ?7");
    same.bind(1, entry.languagePair);
    same.bind(2, entry.word);
    same.bind(3, entry.reading);
    same.bind(4, entry.partOfSpeech);
    same.bind(5, entry.subjectArea);
    same.bind(6, entry.id);
    same.bind(7, Key(entry.word)); // through the index, not over every entry
    const int rc = same.step();
    if (rc == SQLITE_ROW)
        return Fail(lark::ResString(lark::IDS_USERDICT_DUPLICATE).arg(entry.word, entry.reading),
                    error);
    if (rc != SQLITE_DONE)
        return Fail(QString::fromUtf8(sqlite3_errmsg(m_db)), error);
    return true;
}

bool UserDictionary::Add(UserEntry& entry, QString* error) {
    if (!Writable(error))
        return false;
    UserEntry e = entry;
    e.id = 0;
    if (!Check(e, error))
        return false;
    Stmt insert(m_db, "INSERT INTO entries(pair, word, reading, pos, subject, word_key, "
                      "reading_key) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    BindFields(insert, e);
    if (insert.step() != SQLITE_DONE)
        return Fail(lark::ResString(lark::IDS_USERDICT_NOT_STORED)
                        .arg(QString::fromUtf8(sqlite3_errmsg(m_db))),
                    error);
    e.id = sqlite3_last_insert_rowid(m_db);
    entry = e;
    ++m_localChanges;
    return true;
}

bool UserDictionary::AddAll(QList<UserEntry>& entries, QString* error) {
    if (!Writable(error))
        return false;
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(
            lark::ResString(lark::IDS_USERDICT_BUSY).arg(QString::fromUtf8(sqlite3_errmsg(m_db))),
            error);
    const qint64 changes = m_localChanges;
    QList<UserEntry> stored = entries;
    for (qsizetype i = 0; i < stored.size(); ++i) {
        QString why;
        if (!Add(stored[i], &why)) {
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
            m_localChanges = changes;
            return Fail(lark::ResString(lark::IDS_USERDICT_ENTRY_ERROR)
                            .arg(i + 1)
                            .arg(entries[i].word, why),
                        error);
        }
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK) {
        const QString why = QString::fromUtf8(sqlite3_errmsg(m_db));
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_localChanges = changes;
        return Fail(lark::ResString(lark::IDS_USERDICT_ENTRIES_NOT_STORED).arg(why), error);
    }
    entries = stored;
    return true;
}

bool UserDictionary::AddMissing(QList<UserEntry>& entries, int* skipped,
                                const std::function<bool(qsizetype)>& progress, QString* error) {
    if (!Writable(error))
        return false;
    if (sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
        return Fail(
            lark::ResString(lark::IDS_USERDICT_BUSY).arg(QString::fromUtf8(sqlite3_errmsg(m_db))),
            error);
    const qint64 changes = m_localChanges;
    // The indexes of a big list do not fit the usual page cache, and their
    // rebuild sorts in memory rather than in temporary files: both for the
    // import only (the pages come back to the system after). Neither touches
    // how the transaction is journalled, so a failure or a kill still leaves
    // the file as it was.
    sqlite3_exec(m_db, "PRAGMA cache_size = -131072; PRAGMA temp_store = MEMORY", nullptr, nullptr,
                 nullptr);
    struct Restore {
        sqlite3* db;
        ~Restore() {
            sqlite3_progress_handler(db, 0, nullptr, nullptr);
            sqlite3_exec(db, "PRAGMA cache_size = -2000; PRAGMA temp_store = DEFAULT", nullptr,
                         nullptr, nullptr);
        }
    } restore{m_db};
    auto undo = [&](const QString& why) {
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        m_localChanges = changes;
        return Fail(why, error);
    };
    auto sqlFailure = [&] { return undo(QString::fromUtf8(sqlite3_errmsg(m_db))); };
    // The entries the pairs hold already, in memory: a million look-ups in
    // the file would cost more than the inserts.
    QList<UserEntry> held;
    qint64 rows = 0;
    {
        QSet<int> pairs;
        for (const UserEntry& e : entries)
            pairs.insert(e.languagePair);
        Stmt select(m_db, "SELECT word, reading, pos, subject FROM entries WHERE pair = ?1");
        Stmt count(m_db, "SELECT count(*) FROM entries");
        if (!select.ok() || count.step() != SQLITE_ROW)
            return sqlFailure();
        rows = count.integer(0);
        for (int pair : pairs) {
            select.reset();
            select.bind(1, pair);
            int rc;
            while ((rc = select.step()) == SQLITE_ROW) {
                UserEntry e;
                e.languagePair = pair;
                e.word = select.text(0);
                e.reading = select.text(1);
                e.partOfSpeech = select.text(2);
                e.subjectArea = select.text(3);
                held.append(std::move(e));
            }
            if (rc != SQLITE_DONE)
                return sqlFailure();
        }
    }
    // Keys point into held and entries, neither of which changes size below.
    entries.detach();
    QSet<SameEntry> known;
    known.reserve(held.size() + entries.size());
    for (const UserEntry& e : held)
        known.insert({&e});
    // A list as big as what the file holds adds its keys to indexes built
    // anew once it is in; a small one goes into the indexes as they are.
    const bool rebuild = entries.size() >= 10000 && entries.size() >= rows;
    if (rebuild && sqlite3_exec(m_db, kDropIndexes, nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlFailure();
    // A long list is not journalled entry by entry: it leaves the mark that
    // everything changed (readers read the whole again, which costs them less
    // than thousands of single changes).
    const bool bulk = m_journal && entries.size() >= 1024;
    if (bulk && sqlite3_exec(m_db, kDropJournalTriggers, nullptr, nullptr, nullptr) != SQLITE_OK)
        return sqlFailure();
    // Prepared once for the whole list: a million lines are a million steps.
    Stmt insert(m_db, "INSERT INTO entries(pair, word, reading, pos, subject, word_key, "
                      "reading_key) VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7)");
    if (!insert.ok())
        return sqlFailure();
    // The texts' UTF-8, in buffers that live as long as the statement.
    QByteArray utf8[6];
    int skip = 0;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (progress && i % 4096 == 0 && !progress(i))
            return undo(lark::ResString(lark::IDS_USERDICT_CANCELLED));
        UserEntry& e = entries[i];
        e.id = 0;
        // the checks of Add; its query for an equal entry is the set
        QString why;
        e.word = Simplified(e.word);
        e.reading = Simplified(e.reading);
        e.partOfSpeech = e.partOfSpeech.trimmed();
        e.subjectArea = e.subjectArea.trimmed();
        if (!CheckFields(e, &why))
            return undo(
                lark::ResString(lark::IDS_USERDICT_ENTRY_ERROR).arg(i + 1).arg(e.word, why));
        const qsizetype distinct = known.size();
        known.insert({&e});
        if (known.size() == distinct) {
            ++skip;
            continue;
        }
        insert.reset();
        insert.bind(1, e.languagePair);
        insert.bindStatic(2, Utf8Into(utf8[0], e.word));
        insert.bindStatic(3, Utf8Into(utf8[1], e.reading));
        insert.bindStatic(4, Utf8Into(utf8[2], e.partOfSpeech));
        insert.bindStatic(5, Utf8Into(utf8[3], e.subjectArea));
        // Key() of the normalised texts
        insert.bindStatic(6, Utf8Into(utf8[4], e.word.toCaseFolded()));
        insert.bindStatic(7, Utf8Into(utf8[5], e.reading.toCaseFolded()));
        if (insert.step() != SQLITE_DONE)
            return undo(lark::ResString(lark::IDS_USERDICT_NOT_STORED)
                            .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
        e.id = sqlite3_last_insert_rowid(m_db);
        ++m_localChanges;
    }
    if (progress && !progress(entries.size()))
        return undo(lark::ResString(lark::IDS_USERDICT_CANCELLED));
    if (rebuild) {
        // The sort takes a while for a big list: Cancel is heard meanwhile.
        struct Heard {
            const std::function<bool(qsizetype)>* progress;
            qsizetype done;
        } heard{&progress, entries.size()};
        if (progress)
            sqlite3_progress_handler(
                m_db, 100000,
                [](void* p) {
                    auto* h = static_cast<Heard*>(p);
                    return (*h->progress)(h->done) ? 0 : 1;
                },
                &heard);
        const int rc = sqlite3_exec(m_db, kCreateIndexes, nullptr, nullptr, nullptr);
        sqlite3_progress_handler(m_db, 0, nullptr, nullptr);
        if (rc == SQLITE_INTERRUPT)
            return undo(lark::ResString(lark::IDS_USERDICT_CANCELLED));
        if (rc != SQLITE_OK)
            return sqlFailure();
    }
    if (bulk) {
        const QByteArray journal = QByteArray(kEverythingChanged) + kJournalTriggers;
        if (sqlite3_exec(m_db, journal.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
            return sqlFailure();
    }
    if (sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return undo(lark::ResString(lark::IDS_USERDICT_ENTRIES_NOT_STORED)
                        .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    if (skipped)
        *skipped = skip;
    return true;
}

bool UserDictionary::Update(const UserEntry& entry, QString* error) {
    if (!Writable(error))
        return false;
    UserEntry e = entry;
    if (!Check(e, error))
        return false;
    Stmt update(m_db, "UPDATE entries SET pair = ?1, word = ?2, reading = ?3, pos = ?4, "
                      "subject = ?5, word_key = ?6, reading_key = ?7 WHERE id = ?8");
    BindFields(update, e);
    update.bind(8, e.id);
    return OneEntryChanged(update.step(), lark::ResString(lark::IDS_USERDICT_NOT_CHANGED), error);
}

bool UserDictionary::Remove(qint64 id, QString* error) {
    if (!Writable(error))
        return false;
    Stmt remove(m_db, "DELETE FROM entries WHERE id = ?1");
    remove.bind(1, id);
    return OneEntryChanged(remove.step(), lark::ResString(lark::IDS_USERDICT_NOT_DELETED), error);
}

bool UserDictionary::OneEntryChanged(int stepResult, const QString& failure, QString* error) {
    if (stepResult != SQLITE_DONE)
        return Fail(failure.arg(QString::fromUtf8(sqlite3_errmsg(m_db))), error);
    // Another program may have deleted the entry since it was listed.
    if (sqlite3_changes(m_db) == 0)
        return Fail(lark::ResString(lark::IDS_USERDICT_ENTRY_GONE), error);
    ++m_localChanges;
    return true;
}

QList<UserEntry> UserDictionary::Select(const char* sql, int languagePair, const QString& key,
                                        const QString& exact, bool exactOnWord) const {
    QList<UserEntry> out;
    if (!m_db)
        return out;
    Stmt s(m_db, sql);
    s.bind(1, languagePair);
    if (!key.isNull())
        s.bind(2, key);
    QList<UserEntry> others;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        UserEntry e = Row(s);
        if (exact.isNull() || (exactOnWord ? e.word : e.reading) == exact)
            out.append(std::move(e));
        else
            others.append(std::move(e));
    }
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    out.append(others);
    return out;
}

QList<UserEntry> UserDictionary::Lookup(int languagePair, const QString& word) const {
    static const QByteArray sql = QByteArray("SELECT ") + kColumns +
                                  " FROM entries WHERE pair = ?1 AND word_key = ?2 ORDER BY id";
    const QString exact = Normalised(word);
    if (exact.isEmpty())
        return {};
    return Select(sql.constData(), languagePair, Key(word), exact, true);
}

QList<UserEntry> UserDictionary::LookupReading(int languagePair, const QString& reading) const {
    static const QByteArray sql = QByteArray("SELECT ") + kColumns +
                                  " FROM entries WHERE pair = ?1 AND reading_key = ?2 ORDER BY id";
    const QString exact = Normalised(reading);
    if (exact.isEmpty())
        return {};
    return Select(sql.constData(), languagePair, Key(reading), exact, false);
}

QList<UserEntry> UserDictionary::Entries(int languagePair) const {
    static const QByteArray sql = QByteArray("SELECT ") + kColumns +
                                  " FROM entries WHERE pair = ?1 ORDER BY word_key, word, id";
    return Select(sql.constData(), languagePair, QString(), QString(), true);
}

QList<UserEntry> UserDictionary::EntriesFor(int languagePair, const QString& text,
                                            bool byWord) const {
    static const QByteArray byWordSql =
        QByteArray("SELECT ") + kColumns +
        " FROM entries WHERE pair = ?1 AND word_key = ?2 ORDER BY word_key, word, id";
    static const QByteArray byReadingSql =
        QByteArray("SELECT ") + kColumns +
        " FROM entries WHERE pair = ?1 AND reading_key = ?2 ORDER BY word_key, word, id";
    if (Normalised(text).isEmpty())
        return {};
    return Select((byWord ? byWordSql : byReadingSql).constData(), languagePair, Key(text),
                  QString(), true);
}

qint64 UserDictionary::LastChange() const {
    if (!m_db || !m_journal)
        return -1;
    Stmt s(m_db, "SELECT max(seq) FROM entry_changes");
    return s.step() == SQLITE_ROW ? s.integer(0) : -1;
}

bool UserDictionary::ChangesSince(qint64 since, QList<UserEntry>* changed, qint64* last) const {
    if (!m_db || !m_journal || since < 0)
        return false;
    // The row of since itself must still be there (or, before the first
    // change, the first row must be the first change): else the journal
    // was cut after the reader last looked.
    Stmt s(m_db, "SELECT seq, pair, word, reading FROM entry_changes WHERE seq >= ?1 ORDER BY seq");
    s.bind(1, since);
    qint64 expected = since > 0 ? since : 1;
    qint64 seq = since;
    QList<UserEntry> out;
    int rc;
    while ((rc = s.step()) == SQLITE_ROW) {
        seq = s.integer(0);
        if (expected >= 0 && seq != expected)
            return false;
        expected = -1;
        if (seq == since)
            continue;
        const qint64 pair = s.integer(1);
        if (pair < 0)
            return false;
        UserEntry e;
        e.languagePair = int(pair);
        e.word = s.text(2);
        e.reading = s.text(3);
        out.append(std::move(e));
    }
    if (rc != SQLITE_DONE)
        return false;
    if (changed)
        *changed = std::move(out);
    if (last)
        *last = seq;
    return true;
}

int UserDictionary::Count(int languagePair) const {
    if (!m_db)
        return 0;
    Stmt s(m_db, "SELECT count(*) FROM entries WHERE pair = ?1");
    s.bind(1, languagePair);
    return s.step() == SQLITE_ROW ? int(s.integer(0)) : 0;
}

qint64 UserDictionary::Revision() const {
    if (!m_db)
        return -1;
    if (!m_dataVersion &&
        sqlite3_prepare_v2(m_db, "PRAGMA data_version", -1, &m_dataVersion, nullptr) != SQLITE_OK)
        m_dataVersion = nullptr;
    qint64 external = 0;
    if (m_dataVersion) {
        if (sqlite3_step(m_dataVersion) == SQLITE_ROW)
            external = sqlite3_column_int64(m_dataVersion, 0);
        sqlite3_reset(m_dataVersion);
    }
    return (m_localChanges << 32) + external;
}

} // namespace lexwright
