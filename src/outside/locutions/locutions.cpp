/*
 * Answers whole-sentence look-ups from an SQLite table whose rows are keyed by language pair,
 * normalised sentence and origin. LCInit picks the pair and loads the program's and the user's
 * phrase tables through Refresh, which uses a hash of the table's bytes to skip unchanged ones.
 * LCLookup then returns the row with the highest origin and needs a successful LCInit first, while
 * adding, removing and counting open the database themselves. All of them share one State object
 * without a lock, so calls must not overlap between threads.
 */
#include "outside/locutions/locutions.h"

#include "outside/tonguekit/tonguekit.h"
#include "platform/sql_statement.h"
#include "platform/trace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

#include <sqlite3.h>
#include <utility>
#include <vector>

namespace locutions {

namespace {

// Where a phrase comes from; the higher one wins a look-up.
enum Origin { FromProgram = 0, FromUserTable = 1, FromUser = 2 };

// A table bigger than this is no phrase table.
constexpr qint64 kMaxTableBytes = 8 * 1024 * 1024;

// db and openPath are set and cleared together; direction is -1 until LCInit has run to its end.
struct State {
    QString path; // chosen database file (empty: the default)
    sqlite3* db = nullptr;
    QString openPath;
    int direction = -1;
};

State& state() {
    static State s;
    return s;
}

using Stmt = lark::sql::Statement;

bool Exec(sqlite3* db, const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        lark::Trace("locutions: %s", error ? error : "SQL error");
        sqlite3_free(error);
        return false;
    }
    return true;
}

QString DefaultDataFolder() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/Larkspire");
}

// Source "de" and target "en" give "de-en", which serves both as the pair column's value and as
// the table's file name. An empty result marks an unknown direction, and callers test for it.
QString PairName(int direction) {
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d)
        return {};
    return QString::fromLatin1(d->source) + u'-' + QString::fromLatin1(d->target);
}

// SQLite does not close a connection that still has unfinalised statements, so no Stmt may be
// alive when this runs.
void CloseDb() {
    State& s = state();
    if (s.db)
        sqlite3_close(s.db);
    s.db = nullptr;
    s.openPath.clear();
}

// The database, opened (and made) on first need.
sqlite3* Db() {
    State& s = state();
    const QString path = DatabasePath();
    if (s.db && s.openPath == path)
        return s.db;
    CloseDb();
    // SQLite creates a missing file but not a missing folder.
    QDir().mkpath(QFileInfo(path).absolutePath());
    sqlite3* db = nullptr;
    const QByteArray name = QFile::encodeName(path);
    if (sqlite3_open_v2(name.constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        lark::Trace("locutions: cannot open %s", name.constData());
        // A failed open usually still hands back a handle that has to be released; closing a null
        // one does nothing.
        sqlite3_close(db);
        return nullptr;
    }
    // Waits up to two seconds for another connection's lock before a statement fails as busy.
    sqlite3_busy_timeout(db, 2000);
    // With origin in the primary key, one sentence can be stored once per origin, so a user's
    // phrase never overwrites the program's.
    if (!Exec(db, "CREATE TABLE IF NOT EXISTS phrases("
                  " pair TEXT NOT NULL, key TEXT NOT NULL, origin INTEGER NOT NULL,"
                  " source TEXT NOT NULL, target TEXT NOT NULL,"
                  " PRIMARY KEY(pair, key, origin));"
                  "CREATE TABLE IF NOT EXISTS tables("
                  " pair TEXT NOT NULL, origin INTEGER NOT NULL, stamp TEXT NOT NULL,"
                  " PRIMARY KEY(pair, origin));")) {
        sqlite3_close(db);
        return nullptr;
    }
    // Recorded only once the tables exist, so after a failure the next call tries again from the
    // start.
    s.db = db;
    s.openPath = path;
    return db;
}

struct Phrase {
    QString source;
    QString target;
};

// The lines "source TAB translation" of a table; '#' opens a comment line.
// False for data that is not UTF-8 text.
bool ParseTable(const QByteArray& data, std::vector<Phrase>* phrases) {
    // A zero byte is valid UTF-8 and would pass the decoder, yet it is typical of UTF-16 or binary
    // data.
    if (data.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError())
        return false;
    for (const QString& raw : text.split(u'\n')) {
        // Trimming also drops the CR of Windows line ends and a leading tab, so a line with an
        // empty source loses its tab and is skipped below.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        // Only the first tab separates: "a TAB b TAB c" gives the source "a" and the translation
        // "b TAB c".
        const qsizetype tab = line.indexOf(u'\t');
        if (tab < 0)
            continue;
        Phrase p{line.left(tab).trimmed(), line.mid(tab + 1).trimmed()};
        if (!p.source.isEmpty() && !p.target.isEmpty())
            phrases->push_back(std::move(p));
    }
    return true;
}

// Replaces the phrases of one origin of a pair by those of a table, when
// its stamp changed; all in one transaction.
bool Refresh(sqlite3* db, const QString& pair, Origin origin, const QByteArray& data) {
    const QString stamp =
        QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex());
    {
        Stmt get(db, "SELECT stamp FROM tables WHERE pair = ?1 AND origin = ?2");
        get.bind(1, pair);
        get.bind(2, origin);
        if (get.ok() && get.step() == SQLITE_ROW && get.text(0) == stamp)
            return true;
    }
    std::vector<Phrase> phrases;
    if (!ParseTable(data, &phrases)) {
        lark::Trace("locutions: the %s table is not UTF-8 text", qPrintable(pair));
        return false;
    }
    // Takes the write lock at once, so any waiting for another writer happens before the first
    // change.
    if (!Exec(db, "BEGIN IMMEDIATE"))
        return false;
    bool ok = true;
    {
        Stmt drop(db, "DELETE FROM phrases WHERE pair = ?1 AND origin = ?2");
        drop.bind(1, pair);
        drop.bind(2, origin);
        ok = drop.ok() && drop.step() == SQLITE_DONE;
        // Lines that differ only in what LookupKey evens out share a key, and the last one wins:
        // "Hello" followed by "hello" leaves one row.
        Stmt put(db, "INSERT OR REPLACE INTO phrases(pair, key, origin, source, target)"
                     " VALUES(?1, ?2, ?3, ?4, ?5)");
        ok = ok && put.ok();
        for (const Phrase& p : phrases) {
            if (!ok)
                break;
            put.bind(1, pair);
            put.bind(2, LookupKey(p.source));
            put.bind(3, origin);
            put.bind(4, p.source);
            put.bind(5, p.target);
            ok = put.step() == SQLITE_DONE;
            put.reset();
        }
        // The stamp is stored in the same transaction as the phrases; after a rollback the old
        // stamp still stands, so the next call loads the table again.
        Stmt mark(db, "INSERT OR REPLACE INTO tables(pair, origin, stamp) VALUES(?1, ?2, ?3)");
        mark.bind(1, pair);
        mark.bind(2, origin);
        mark.bind(3, stamp);
        ok = ok && mark.ok() && mark.step() == SQLITE_DONE;
    }
    Exec(db, ok ? "COMMIT" : "ROLLBACK");
    return ok;
}

QByteArray ReadFile(const QString& path, bool* present) {
    QFile file(path);
    *present = file.exists();
    if (!*present || file.size() > kMaxTableBytes || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

// "  Die  Straße " becomes "die strasse". These keys are stored in the database and the stamp
// covers only a table's bytes, so after a change to these rules unchanged tables would keep their
// old keys and look-ups would miss them.
QString LookupKey(const QString& sentence) {
    QString key = sentence.normalized(QString::NormalizationForm_C).simplified().toCaseFolded();
    // Sharp s counts as "ss" (Swiss spelling, capitals); typographic quotes
    // and apostrophes count as the plain ones.
    key.replace(QChar(0x00DF), QStringLiteral("ss"));
    for (QChar& c : key) {
        switch (c.unicode()) {
        case 0x2018:
        case 0x2019:
            c = u'\'';
            break;
        case 0x201C:
        case 0x201D:
        case 0x201E:
            c = u'"';
            break;
        default:
            break;
        }
    }
    return key;
}

void SetDatabasePath(const QString& path) {
    CloseDb();
    state().path = path;
    state().direction = -1;
}

QString DatabasePath() {
    const State& s = state();
    return s.path.isEmpty() ? DefaultDataFolder() + QStringLiteral("/locutions.sqlite") : s.path;
}

QString UserPhraseFolder() {
    return DefaultDataFolder() + QStringLiteral("/phrases");
}

int LCInit(int direction) {
    State& s = state();
    const QString pair = PairName(direction);
    if (pair.isEmpty())
        return -1;
    // Cleared before the steps that can fail, so look-ups answer -1 after a failed start. An
    // unknown direction returned earlier and leaves the previous one in force.
    s.direction = -1;
    sqlite3* db = Db();
    if (!db)
        return -2;
    // The program's table of the pair; a pair without one has none.
    QFile program(QStringLiteral(":/lark/locutions/") + pair + QStringLiteral(".tsv"));
    const QByteArray programData =
        program.open(QIODevice::ReadOnly) ? program.readAll() : QByteArray();
    if (!Refresh(db, pair, FromProgram, programData))
        return -2;
    // The user's table: a table that went away takes its phrases along.
    bool present = false;
    const QByteArray userData =
        ReadFile(UserPhraseFolder() + u'/' + pair + QStringLiteral(".tsv"), &present);
    // A user's table that cannot be taken in is only traced: its earlier phrases stay and the
    // start still succeeds.
    if (!Refresh(db, pair, FromUserTable, userData) && present)
        lark::Trace("locutions: the user's table of %s was not read", qPrintable(pair));
    s.direction = direction;
    return 0;
}

int LCDirection() {
    return state().direction;
}

// Writes to result only when it returns 0; a null result just asks whether the phrase exists. A
// capacity of 10 yields at most 9 characters.
int LCLookup(const QString& sentence, QString* result, int capacity) {
    const State& s = state();
    if (s.direction < 0 || !s.db)
        return -1;
    const QString key = LookupKey(sentence);
    if (key.isEmpty() || capacity <= 1)
        return 1;
    Stmt get(s.db, "SELECT target FROM phrases WHERE pair = ?1 AND key = ?2"
                   " ORDER BY origin DESC LIMIT 1");
    get.bind(1, PairName(s.direction));
    get.bind(2, key);
    if (!get.ok() || get.step() != SQLITE_ROW)
        return 1;
    if (result)
        *result = get.text(0).left(capacity - 1);
    return 0;
}

int LCAddUserPhrase(int direction, const QString& source, const QString& translation) {
    const QString pair = PairName(direction);
    const QString src = source.trimmed();
    const QString tgt = translation.trimmed();
    if (pair.isEmpty() || src.isEmpty() || tgt.isEmpty() || LookupKey(src).isEmpty())
        return -1;
    sqlite3* db = Db();
    if (!db)
        return -2;
    Stmt put(db, "INSERT OR REPLACE INTO phrases(pair, key, origin, source, target)"
                 " VALUES(?1, ?2, ?3, ?4, ?5)");
    put.bind(1, pair);
    put.bind(2, LookupKey(src));
    put.bind(3, FromUser);
    put.bind(4, src);
    put.bind(5, tgt);
    return put.ok() && put.step() == SQLITE_DONE ? 0 : -2;
}

// Touches only rows of origin FromUser, so a phrase of the same key from a table shows through
// again afterwards.
int LCRemoveUserPhrase(int direction, const QString& source) {
    const QString pair = PairName(direction);
    sqlite3* db = pair.isEmpty() ? nullptr : Db();
    if (!db)
        return 1;
    Stmt drop(db, "DELETE FROM phrases WHERE pair = ?1 AND key = ?2 AND origin = ?3");
    drop.bind(1, pair);
    drop.bind(2, LookupKey(source));
    drop.bind(3, FromUser);
    if (!drop.ok() || drop.step() != SQLITE_DONE)
        return 1;
    return sqlite3_changes(db) > 0 ? 0 : 1;
}

int LCCount(int direction) {
    const QString pair = PairName(direction);
    sqlite3* db = pair.isEmpty() ? nullptr : Db();
    if (!db)
        return 0;
    // A sentence present under several origins counts once.
    Stmt count(db, "SELECT COUNT(DISTINCT key) FROM phrases WHERE pair = ?1");
    count.bind(1, pair);
    return count.ok() && count.step() == SQLITE_ROW ? int(count.integer(0)) : 0;
}

// The chosen path is kept, so a later LCInit opens the same file again.
void LCExit() {
    CloseDb();
    state().direction = -1;
}

} // namespace locutions
