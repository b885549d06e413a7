#include "outside/recallpane/archive_db.h"

#include "outside/recallpane/fuzzy.h"
#include "platform/sql_statement.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <sqlite3.h>
#include <unordered_map>

namespace recallpane {

namespace {
using Stmt = lark::sql::Statement;
} // namespace

// A statement of the archive's cache: bindings and state are reset when it
// goes out of use.
class CachedStmt : public lark::sql::StatementAccess {
public:
    CachedStmt(const ArchiveDb* db, const char* sql) : StatementAccess(db->Prepared(sql)) {}
    ~CachedStmt() { reset(); }
};

namespace {

// A word as an FTS5 query term: quoted, inner quotes doubled.
QString Quoted(const QString& word) {
    QString q = word;
    q.replace(u'"', QStringLiteral("\"\""));
    return u'"' + q + u'"';
}

constexpr const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS archive_info(key TEXT PRIMARY KEY, value TEXT);
CREATE TABLE IF NOT EXISTS pairs(
    id INTEGER PRIMARY KEY,
    direction INTEGER NOT NULL,
    source TEXT NOT NULL,
    target TEXT NOT NULL,
    normkey TEXT NOT NULL,
    changed TEXT NOT NULL);
CREATE UNIQUE INDEX IF NOT EXISTS pairs_by_source ON pairs(direction, source);
CREATE INDEX IF NOT EXISTS pairs_by_key ON pairs(direction, normkey);
CREATE VIRTUAL TABLE IF NOT EXISTS pair_words USING fts5(words, content='', tokenize="unicode61 remove_diacritics 0 tokenchars '_'");
CREATE TABLE IF NOT EXISTS word_docs(word TEXT PRIMARY KEY, docs INTEGER NOT NULL) WITHOUT ROWID;
CREATE TABLE IF NOT EXISTS pair_details(
    id INTEGER PRIMARY KEY REFERENCES pairs(id) ON DELETE CASCADE,
    details TEXT NOT NULL);
INSERT OR IGNORE INTO archive_info(key, value) VALUES('format', 'larkspire-archive 1');
)";

// The format line this program writes and reads, and the SQLite user
// version it leaves at 0: a file with a higher one is of a later program.
constexpr int kArchiveFormat = 1;
constexpr qint64 kArchiveUserVersion = 0;

// Candidates kept for scoring after the index has ranked them.
constexpr size_t kMaxCandidates = 150;
// Entries of the index's lists read for one look-up, at most (roughly).
constexpr qint64 kPostingsBudget = 30000;

} // namespace

ArchiveDb::~ArchiveDb() {
    Close();
}

sqlite3_stmt* ArchiveDb::Prepared(const char* sql) const {
    if (!m_db)
        return nullptr;
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v3(m_db, sql, -1, SQLITE_PREPARE_PERSISTENT, &stmt, nullptr) != SQLITE_OK)
        return nullptr;
    m_statements.emplace(sql, stmt);
    return stmt;
}

// Keeps the number of pairs each word occurs in, which the look-up uses to
// read the lists of the rarest words first.
bool ArchiveDb::CountWords(const QString& source, int step) {
    CachedStmt count(this, "INSERT INTO word_docs(word, docs) VALUES(?1, ?2) "
                           "ON CONFLICT(word) DO UPDATE SET docs = docs + ?2");
    for (const QString& word : IndexTerms(source)) {
        count.reset();
        count.bind(1, word);
        count.bind(2, step);
        if (count.step() != SQLITE_DONE)
            return false;
    }
    return true;
}

void ArchiveDb::Close() {
    for (auto& [sql, stmt] : m_statements)
        sqlite3_finalize(stmt);
    m_statements.clear();
    if (m_db)
        sqlite3_close_v2(m_db);
    m_db = nullptr;
}

bool ArchiveDb::Exec(const char* sql) {
    char* message = nullptr;
    if (sqlite3_exec(m_db, sql, nullptr, nullptr, &message) != SQLITE_OK) {
        m_error = QString::fromUtf8(message ? message : sqlite3_errmsg(m_db));
        sqlite3_free(message);
        return false;
    }
    return true;
}

bool ArchiveDb::Open(const QString& path, bool create) {
    Close();
    m_path = path;
    m_error.clear();
    const QFileInfo info(path);
    if (!info.exists() && !create) {
        m_error = QStringLiteral("The archive file %1 does not exist.").arg(path);
        return false;
    }
    // A file nobody may write is opened read-only, also for a user whose
    // rights would let them write it anyway.
    constexpr QFile::Permissions anyWrite =
        QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther;
    m_readOnly = info.exists() && (!info.isWritable() || !(info.permissions() & anyWrite));
    if (!info.exists() && !QFileInfo(info.absolutePath()).isWritable()) {
        m_error = QStringLiteral("The archive file %1 cannot be created.").arg(path);
        return false;
    }
    const int flags =
        m_readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    if (sqlite3_open_v2(path.toUtf8().constData(), &m_db, flags, nullptr) != SQLITE_OK) {
        m_error = QString::fromUtf8(m_db ? sqlite3_errmsg(m_db) : "out of memory");
        Close();
        return false;
    }
    sqlite3_busy_timeout(m_db, 2000);
    // Look-ups read many small pages: keep them in memory.
    sqlite3_exec(m_db, "PRAGMA cache_size=-32768; PRAGMA mmap_size=268435456", nullptr, nullptr,
                 nullptr);
    // What is in the file decides, before anything is written to it: an
    // archive of ours, an empty file, or something that must stay as it is.
    bool empty = false;
    if (!CheckFormat(&empty)) {
        Close();
        return false;
    }
    if (m_readOnly) {
        // The file must already be an archive; nothing can be created in it.
        if (empty) {
            m_error = QStringLiteral("%1 is no sentence archive.").arg(path);
            Close();
            return false;
        }
        return true;
    }
    // Rollback journal with full syncs: a committed pair survives a crash,
    // and the archive stays one file the user can copy.
    if (!Exec("PRAGMA synchronous=FULL") || !Exec("PRAGMA foreign_keys=ON") || !Begin() ||
        !Exec(kSchema) || !Commit()) {
        if (m_error.isEmpty() || m_error.contains(QLatin1String("not a database")))
            m_error = QStringLiteral("%1 is no sentence archive.").arg(path);
        Rollback();
        Close();
        return false;
    }
    return true;
}

bool ArchiveDb::CheckFormat(bool* empty) {
    const QString path = m_path;
    auto refuse = [&](const QString& why) {
        m_error = QStringLiteral("The archive %1 cannot be used: %2. The file was left unchanged.")
                      .arg(path, why);
        return false;
    };
    auto damaged = [&] {
        return refuse(QStringLiteral("it is damaged or no database (%1)")
                          .arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    };
    qint64 userVersion = -1;
    {
        Stmt v(m_db, "PRAGMA user_version");
        if (v.ok() && v.step() == SQLITE_ROW)
            userVersion = v.integer(0);
    }
    if (userVersion < 0)
        return damaged();
    if (userVersion > kArchiveUserVersion)
        return refuse(
            QStringLiteral("it was written by a newer version (format %1)").arg(userVersion));
    int tables = 0;
    bool hasInfo = false;
    {
        Stmt t(m_db, "SELECT name FROM sqlite_master WHERE type = 'table'");
        int rc = SQLITE_ERROR;
        while (t.ok() && (rc = t.step()) == SQLITE_ROW) {
            ++tables;
            hasInfo = hasInfo || t.text(0) == QLatin1String("archive_info");
        }
        if (rc != SQLITE_DONE)
            return damaged();
    }
    *empty = tables == 0;
    if (*empty)
        return true;
    if (!hasInfo)
        return refuse(QStringLiteral("it holds no sentence archive"));
    Stmt f(m_db, "SELECT value FROM archive_info WHERE key = 'format'");
    if (!f.ok() || f.step() != SQLITE_ROW)
        return refuse(QStringLiteral("it holds no sentence archive"));
    const QString format = f.text(0);
    const QString prefix = QStringLiteral("larkspire-archive ");
    bool number = false;
    const int version = format.startsWith(prefix) ? format.mid(prefix.size()).toInt(&number) : 0;
    if (!number)
        return refuse(QStringLiteral("its format \"%1\" is unknown").arg(format));
    if (version > kArchiveFormat)
        return refuse(QStringLiteral("it was written by a newer version (format %1)").arg(version));
    return true;
}

bool ArchiveDb::Begin() {
    return Exec("BEGIN IMMEDIATE");
}

bool ArchiveDb::Commit() {
    return Exec("COMMIT");
}

void ArchiveDb::Rollback() {
    if (m_db && !sqlite3_get_autocommit(m_db))
        sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
}

// An exchange file's details of a pair replace the ones it had; none given
// leaves them.
bool ArchiveDb::StoreDetails(qint64 id, const QString& details) {
    if (details.isEmpty())
        return true;
    CachedStmt put(this, "INSERT OR REPLACE INTO pair_details(id, details) VALUES(?1, ?2)");
    put.bind(1, id);
    put.bind(2, details);
    return put.step() == SQLITE_DONE;
}

StoreResult ArchiveDb::StoreOne(int direction, const QString& source, const QString& target,
                                const QString& details) {
    CachedStmt find(this, "SELECT id, target FROM pairs WHERE direction = ?1 AND source = ?2");
    find.bind(1, direction);
    find.bind(2, source);
    const int rc = find.step();
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        return StoreResult::Failed;
    const QString words = IndexTerms(source).join(u' ');
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate);
    if (rc == SQLITE_ROW) {
        const qint64 id = find.integer(0);
        if (find.text(1) == target)
            return StoreDetails(id, details) ? StoreResult::Exists : StoreResult::Failed;
        CachedStmt update(this, "UPDATE pairs SET target = ?1, changed = ?2 WHERE id = ?3");
        update.bind(1, target);
        update.bind(2, now);
        update.bind(3, id);
        return update.step() == SQLITE_DONE && StoreDetails(id, details) ? StoreResult::Replaced
                                                                         : StoreResult::Failed;
    }
    CachedStmt insert(this, "INSERT INTO pairs(direction, source, target, normkey, changed) "
                            "VALUES(?1, ?2, ?3, ?4, ?5)");
    insert.bind(1, direction);
    insert.bind(2, source);
    insert.bind(3, target);
    insert.bind(4, NormalizedKey(source));
    insert.bind(5, now);
    if (insert.step() != SQLITE_DONE)
        return StoreResult::Failed;
    const qint64 id = sqlite3_last_insert_rowid(m_db);
    CachedStmt index(this, "INSERT INTO pair_words(rowid, words) VALUES(?1, ?2)");
    index.bind(1, id);
    index.bind(2, words);
    return index.step() == SQLITE_DONE && CountWords(source, 1) && StoreDetails(id, details)
               ? StoreResult::Added
               : StoreResult::Failed;
}

StoreResult ArchiveDb::Store(int direction, const QString& source, const QString& target) {
    if (!m_db)
        return StoreResult::Failed;
    if (m_readOnly)
        return StoreResult::Refused;
    if (source.isEmpty() || target.isEmpty())
        return StoreResult::Refused;
    if (!Begin())
        return StoreResult::Failed;
    const StoreResult result = StoreOne(direction, source, target);
    if (result == StoreResult::Failed) {
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
        Rollback();
        return result;
    }
    if (!Commit()) {
        Rollback();
        return StoreResult::Failed;
    }
    return result;
}

bool ArchiveDb::StoreAll(const std::vector<Pair>& pairs, int* added, int* replaced) {
    int a = 0, r = 0;
    if (!m_db || m_readOnly) {
        m_error = m_db ? QStringLiteral("The archive %1 is read-only.").arg(m_path)
                       : QStringLiteral("No archive is open.");
        return false;
    }
    if (!Begin())
        return false;
    for (const Pair& p : pairs) {
        if (p.source.isEmpty() || p.target.isEmpty())
            continue;
        const StoreResult result = StoreOne(p.direction, p.source, p.target, p.details);
        if (result == StoreResult::Failed) {
            m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
            Rollback();
            return false;
        }
        a += result == StoreResult::Added;
        r += result == StoreResult::Replaced;
    }
    if (!Commit()) {
        Rollback();
        return false;
    }
    if (added)
        *added = a;
    if (replaced)
        *replaced = r;
    return true;
}

bool ArchiveDb::Remove(qint64 id) {
    if (!m_db || m_readOnly || !Begin())
        return false;
    Pair pair;
    if (!Fetch(id, &pair)) {
        Rollback();
        return false;
    }
    Stmt unindex(m_db, "INSERT INTO pair_words(pair_words, rowid, words) VALUES('delete', ?1, ?2)");
    unindex.bind(1, id);
    unindex.bind(2, IndexTerms(pair.source).join(u' '));
    Stmt remove(m_db, "DELETE FROM pairs WHERE id = ?1");
    remove.bind(1, id);
    if (unindex.step() != SQLITE_DONE || remove.step() != SQLITE_DONE ||
        !CountWords(pair.source, -1)) {
        Rollback();
        return false;
    }
    return Commit();
}

bool ArchiveDb::Clear() {
    if (!m_db || m_readOnly || !Begin())
        return false;
    if (!Exec("DELETE FROM pairs") || !Exec("DELETE FROM word_docs") ||
        !Exec("INSERT INTO pair_words(pair_words) VALUES('delete-all')")) {
        Rollback();
        return false;
    }
    return Commit();
}

bool ArchiveDb::Fetch(qint64 id, Pair* pair) const {
    CachedStmt get(this, "SELECT direction, source, target FROM pairs WHERE id = ?1");
    get.bind(1, id);
    if (get.step() != SQLITE_ROW)
        return false;
    pair->id = id;
    pair->direction = int(get.integer(0));
    pair->source = get.text(1);
    pair->target = get.text(2);
    return true;
}

// Pairs that share enough words with text to reach floorScore. A pair that
// scores at least floorScore can miss only a limited share of the text's
// words, so it must hold one of the rarest words of text: only those words'
// lists are read, and the pairs found in most of them are kept.
std::vector<qint64> ArchiveDb::Candidates(const QString& text, int floorScore) const {
    const QStringList terms = IndexTerms(text);
    if (terms.isEmpty())
        return {};
    std::vector<std::pair<qint64, QString>> words, pairs;
    {
        CachedStmt vocab(this, "SELECT docs FROM word_docs WHERE word = ?1");
        for (const QString& term : terms) {
            vocab.reset();
            vocab.bind(1, term);
            const qint64 docs = vocab.step() == SQLITE_ROW ? vocab.integer(0) : 0;
            (term.contains(u'_') && !term.startsWith(u'_') ? pairs : words)
                .emplace_back(docs, term);
        }
    }
    std::sort(words.begin(), words.end());
    std::sort(pairs.begin(), pairs.end());
    // A pair scoring at least floorScore misses at most `missable` of the
    // text's words; each missed word breaks at most two word pairs. So it
    // shares one of the missable + 1 rarest words, or one of the
    // 2 * missable + 1 rarest pairs. The pairs' lists are the shorter.
    const double f = std::clamp(floorScore, 1, 100) / 100.0;
    const int n = WordCount(text);
    const int missable = int(std::floor((1.0 - f) / f * n + 1e-9));
    const bool byPairs = int(pairs.size()) >= 2 * missable + 1;
    const auto& chosen = byPairs ? pairs : words;
    const int probe = std::min(int(chosen.size()), byPairs ? 2 * missable + 1 : missable + 1);
    std::vector<std::pair<qint64, QString>> byRarity(chosen.begin(), chosen.begin() + probe);

    std::unordered_map<qint64, int> hits;
    hits.reserve(4096);
    CachedStmt postings(this, "SELECT rowid FROM pair_words WHERE pair_words MATCH ?1");
    // A text of only very common words would read half the archive: the
    // lists read stop at a budget, the rarest first.
    qint64 budget = kPostingsBudget;
    for (int i = 0; i < probe && budget > 0; ++i) {
        if (byRarity[size_t(i)].first == 0)
            continue; // in no pair
        budget -= byRarity[size_t(i)].first;
        postings.reset();
        postings.bind(1, QStringLiteral("words:") + Quoted(byRarity[size_t(i)].second));
        while (postings.step() == SQLITE_ROW)
            ++hits[postings.integer(0)];
    }
    std::vector<std::pair<int, qint64>> ranked;
    ranked.reserve(hits.size());
    for (const auto& [id, count] : hits)
        ranked.emplace_back(-count, id);
    const size_t keep = std::min(ranked.size(), kMaxCandidates);
    std::partial_sort(ranked.begin(), ranked.begin() + qsizetype(keep), ranked.end());
    std::vector<qint64> ids;
    ids.reserve(keep);
    for (size_t i = 0; i < keep; ++i)
        ids.push_back(ranked[i].second);
    return ids;
}

std::vector<Match> ArchiveDb::FindMatches(int direction, const QString& text, int minScore,
                                          int limit) const {
    std::vector<Match> found;
    if (!m_db || text.trimmed().isEmpty() || limit <= 0)
        return found;
    // One read transaction for all the look-up's queries: the file is
    // locked and checked once.
    struct ReadTransaction {
        sqlite3* db;
        bool own;
        explicit ReadTransaction(sqlite3* d)
            : db(d), own(sqlite3_get_autocommit(d) &&
                         sqlite3_exec(d, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK) {}
        ~ReadTransaction() {
            if (own)
                sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        }
    } transaction(m_db);
    const std::vector<Token> tokens = Tokenize(text);
    // Texts that differ only in case and blanks share their key.
    {
        CachedStmt same(
            this, "SELECT id, source, target FROM pairs WHERE direction = ?1 AND normkey = ?2");
        same.bind(1, direction);
        same.bind(2, NormalizedKey(text));
        while (same.step() == SQLITE_ROW) {
            Match m;
            m.pair = {same.integer(0), direction, same.text(1), same.text(2)};
            m.score = MatchScore(text, m.pair.source);
            found.push_back(m);
        }
    }
    const bool exact =
        std::any_of(found.begin(), found.end(), [](const Match& m) { return m.score == 100; });
    if (!(exact && limit == 1)) {
        for (qint64 id : Candidates(text, std::max(minScore, 40))) {
            if (std::any_of(found.begin(), found.end(),
                            [id](const Match& m) { return m.pair.id == id; }))
                continue;
            Match m;
            if (!Fetch(id, &m.pair) || m.pair.direction != direction)
                continue;
            m.score = MatchScore(text, tokens, m.pair.source, Tokenize(m.pair.source));
            if (m.score >= minScore)
                found.push_back(m);
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const Match& a, const Match& b) { return a.score > b.score; });
    std::erase_if(found, [minScore](const Match& m) { return m.score < minScore; });
    if (found.size() > size_t(limit))
        found.resize(size_t(limit));
    FillDetails(found);
    return found;
}

// The details of the pairs a look-up gives back, which say what in a target
// is a format tag. An archive opened read-only from before the details were
// kept has no table for them: its pairs have none.
void ArchiveDb::FillDetails(std::vector<Match>& matches) const {
    CachedStmt get(this, "SELECT details FROM pair_details WHERE id = ?1");
    if (!get.ok())
        return;
    for (Match& m : matches) {
        get.reset();
        get.bind(1, m.pair.id);
        if (get.step() == SQLITE_ROW)
            m.pair.details = get.text(0);
    }
}

Match ArchiveDb::FindBest(int direction, const QString& text, int minScore) const {
    const std::vector<Match> found = FindMatches(direction, text, minScore, 1);
    return found.empty() ? Match{} : found.front();
}

std::vector<Match> ArchiveDb::FindContaining(int direction, const QString& text, int side,
                                             int limit) const {
    std::vector<Match> found;
    const QString needle = text.trimmed();
    if (!m_db || needle.isEmpty())
        return found;
    // A plain substring search, with the LIKE wildcards of the text escaped.
    QString pattern = needle;
    pattern.replace(u'\\', QStringLiteral("\\\\"))
        .replace(u'%', QStringLiteral("\\%"))
        .replace(u'_', QStringLiteral("\\_"));
    Stmt like(m_db, side == 1 ? "SELECT id, source, target FROM pairs WHERE direction = ?1 AND "
                                "target LIKE ?2 ESCAPE '\\' ORDER BY id LIMIT ?3"
                              : "SELECT id, source, target FROM pairs WHERE direction = ?1 AND "
                                "source LIKE ?2 ESCAPE '\\' ORDER BY id LIMIT ?3");
    like.bind(1, direction);
    like.bind(2, u'%' + pattern + u'%');
    like.bind(3, limit);
    while (like.step() == SQLITE_ROW) {
        Match m;
        m.pair = {like.integer(0), direction, like.text(1), like.text(2)};
        m.score = MatchScore(needle, side == 1 ? m.pair.target : m.pair.source);
        found.push_back(m);
    }
    FillDetails(found);
    return found;
}

std::vector<Pair> ArchiveDb::AllPairs(int direction) const {
    std::vector<Pair> pairs;
    // An archive opened read-only from before the details were kept has no
    // table for them.
    Stmt withDetails(m_db, "SELECT p.id, p.direction, p.source, p.target, d.details FROM pairs p "
                           "LEFT JOIN pair_details d ON d.id = p.id "
                           "WHERE ?1 < 0 OR p.direction = ?1 ORDER BY p.id");
    Stmt plain(m_db, "SELECT id, direction, source, target, NULL FROM pairs "
                     "WHERE ?1 < 0 OR direction = ?1 ORDER BY id");
    Stmt& all = withDetails.ok() ? withDetails : plain;
    all.bind(1, direction);
    while (all.step() == SQLITE_ROW)
        pairs.push_back(
            {all.integer(0), int(all.integer(1)), all.text(2), all.text(3), all.text(4)});
    return pairs;
}

qint64 ArchiveDb::Count(int direction) const {
    Stmt count(m_db, "SELECT count(*) FROM pairs WHERE ?1 < 0 OR direction = ?1");
    count.bind(1, direction);
    return count.step() == SQLITE_ROW ? count.integer(0) : 0;
}

} // namespace recallpane
