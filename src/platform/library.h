#pragma once
// Libraries bound by name at run time. A name is looked up only in the
// program's own folder (never the working folder or a system search path);
// a name without a suffix, or with the Windows suffix ".dll" (any case), is
// also tried as "lib<base>.so" and "<base>.so", as given and in lower case.
#include <QFunctionPointer>
#include <QString>
#include <QStringList>

#include <functional>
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

// Where a library's file is: its full path, or empty when it is not there.
// The program hands in FindInProgramFolder (the default too); another
// front end (or a test) hands in its own. Returns the locator in use before.
using LibraryLocator = std::function<QString(const QString& fileName)>;
LibraryLocator SetLibraryLocator(LibraryLocator locator);
// The first of the name's candidate files that exists in the program folder.
QString FindInProgramFolder(const QString& fileName);

} // namespace lark
