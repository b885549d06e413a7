#pragma once

// Prepared SQLite statements for the libraries that keep their data in
// SQLite (the sentence archive, the user dictionary, the phrase library).
// Header only: the platform itself does not link SQLite.

#include <QByteArray>
#include <QString>
#include <sqlite3.h>

namespace lark::sql {

// Binding and reading of a prepared statement; who owns it decides what
// happens to it at the end. A statement that did not prepare binds nothing
// and steps to SQLITE_MISUSE.
class StatementAccess {
public:
    StatementAccess(const StatementAccess&) = delete;
    StatementAccess& operator=(const StatementAccess&) = delete;
    bool ok() const { return m_stmt != nullptr; }
    void bind(int i, qint64 v) { sqlite3_bind_int64(m_stmt, i, v); }
    void bind(int i, const QString& s) {
        const QByteArray utf8 = s.toUtf8();
        sqlite3_bind_text(m_stmt, i, utf8.constData(), int(utf8.size()), SQLITE_TRANSIENT);
    }
    // text must stay unchanged until the next reset: SQLite keeps no copy.
    void bindStatic(int i, const QByteArray& text) {
        sqlite3_bind_text(m_stmt, i, text.constData(), int(text.size()), SQLITE_STATIC);
    }
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_MISUSE; }
    // Ready for the next step with new values.
    void reset() {
        if (!m_stmt)
            return;
        sqlite3_reset(m_stmt);
        sqlite3_clear_bindings(m_stmt);
    }
    qint64 integer(int col) const { return sqlite3_column_int64(m_stmt, col); }
    QString text(int col) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, col)),
                                 sqlite3_column_bytes(m_stmt, col));
    }

protected:
    explicit StatementAccess(sqlite3_stmt* stmt) : m_stmt(stmt) {}
    ~StatementAccess() = default;
    sqlite3_stmt* m_stmt;
};

// A statement of its own, finalised on every way out.
class Statement : public StatementAccess {
public:
    Statement(sqlite3* db, const char* sql) : StatementAccess(nullptr) {
        if (db && sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr) != SQLITE_OK) {
            sqlite3_finalize(m_stmt);
            m_stmt = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(m_stmt); }
};

} // namespace lark::sql
