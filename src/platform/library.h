#pragma once
// Libraries bound by name at run time. A name is looked up only in the
// program's own folder (never the working folder or a system search path);
// a name without a suffix, or with the Windows suffix ".dll" (any case), is
// also tried as "lib<base>.so" and "<base>.so", as given and in lower case.
#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <memory>

class QLibrary;

namespace lark {

class Library {
public:
    Library();
    explicit Library(const QString& fileName);
    ~Library(); // keeps the library mapped; call Free() to release it
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    Library(Library&&) noexcept;
    Library& operator=(Library&&) noexcept;

    // The folder every library is looked up in.
    static QString ProgramFolder();

    // Loads `fileName` from the program folder. Names with a path part are
    // refused. On failure ErrorString() says why.
    bool Load(const QString& fileName);
    bool IsLoaded() const;
    // The symbol, or nullptr (ErrorString() then says why).
    QFunctionPointer Resolve(const char* symbol);
    template <class F> F ResolveAs(const char* symbol) {
        return reinterpret_cast<F>(Resolve(symbol));
    }
    // Unloads; false when nothing was loaded.
    bool Free();

    QString FileName() const { return m_fileName; }
    QString FilePath() const; // full path of the loaded file
    QString ErrorString() const { return m_error; }

private:
    std::unique_ptr<QLibrary> m_lib;
    QString m_fileName;
    QString m_error;
};

// Test hook: while one exists, the named libraries (names as passed to Load,
// compared without case) fail to load as if their files were missing.
class MissingLibraryScope {
public:
    explicit MissingLibraryScope(const QStringList& names);
    ~MissingLibraryScope();
    MissingLibraryScope(const MissingLibraryScope&) = delete;
    MissingLibraryScope& operator=(const MissingLibraryScope&) = delete;

private:
    QStringList m_previous;
};

} // namespace lark
