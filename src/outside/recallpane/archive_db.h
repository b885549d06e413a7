#pragma once
// One sentence archive: a SQLite database file of sentence pairs with a word
// index for fuzzy look-up. Every change runs in one transaction, so a crash
// loses nothing that was committed and leaves nothing half written; every
// value reaches SQL as a bound parameter. A file the user may not write is
// opened read-only: look-ups work, changes are refused.
#include <QString>
#include <QStringList>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace recallpane {

struct Pair {
    qint64 id = 0;
    int direction = 0;
    QString source;
    QString target;
    // What an exchange file said of the pair besides its texts (see
    // PairDetails); empty for pairs archived here.
    QString details = {};
};

struct Match {
    Pair pair;
    int score = 0;
    QString archive; // name of the archive it came from
};

// What storing one pair did.
enum class StoreResult { Added, Replaced, Exists, Refused, Failed };

class ArchiveDb {
public:
    ArchiveDb() = default;
    ~ArchiveDb();
    ArchiveDb(const ArchiveDb&) = delete;
    ArchiveDb& operator=(const ArchiveDb&) = delete;

    // Opens or creates the file. False with a message when it cannot be
    // opened or is no archive.
    bool Open(const QString& path, bool create = true);
    void Close();
    bool IsOpen() const { return m_db != nullptr; }
    bool ReadOnly() const { return m_readOnly; }
    const QString& Path() const { return m_path; }
    const QString& Error() const { return m_error; }

    // One pair; a pair with the same source in the same direction is
    // replaced, or kept when the target is the same.
    StoreResult Store(int direction, const QString& source, const QString& target);
    // Many pairs in one transaction: all or nothing. added/replaced count
    // what happened; false (nothing changed) on a failure.
    bool StoreAll(const std::vector<Pair>& pairs, int* added = nullptr, int* replaced = nullptr);
    bool Remove(qint64 id);
    bool Clear();

    // The best pair of direction for text, when one scores at least
    // candidateFloor's neighbourhood; score 0 when none.
    Match FindBest(int direction, const QString& text, int minScore) const;
    // The best few, best first, each scoring at least minScore.
    std::vector<Match> FindMatches(int direction, const QString& text, int minScore,
                                   int limit) const;
    // Pairs whose source (side 0) or target (side 1) holds the words of text.
    std::vector<Match> FindContaining(int direction, const QString& text, int side,
                                      int limit) const;
    // Every pair (direction < 0: of every direction), in the order stored.
    std::vector<Pair> AllPairs(int direction = -1) const;
    qint64 Count(int direction = -1) const;

private:
    bool Exec(const char* sql);
    // Whether the open file may be used as an archive (`empty`: it holds no
    // table yet); else false with m_error saying why.
    bool CheckFormat(bool* empty);
    bool Begin();
    bool Commit();
    void Rollback();
    StoreResult StoreOne(int direction, const QString& source, const QString& target,
                         const QString& details = QString());
    bool StoreDetails(qint64 id, const QString& details);
    std::vector<qint64> Candidates(const QString& text, int floorScore) const;
    bool Fetch(qint64 id, Pair* pair) const;
    void FillDetails(std::vector<Match>& matches) const;
    bool CountWords(const QString& source, int step);
    friend class CachedStmt;
    sqlite3_stmt* Prepared(const char* sql) const;

    sqlite3* m_db = nullptr;
    bool m_readOnly = false;
    QString m_path;
    mutable QString m_error;
    // Statements prepared once for the archive's lifetime, by their text.
    mutable std::unordered_map<const char*, sqlite3_stmt*> m_statements;
};

} // namespace recallpane
