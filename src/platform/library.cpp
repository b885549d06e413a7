/*
 * Finds a shared library by its plain name, loads it and hands out its entry points. Load() drops
 * what was held, checks the name, asks the locator for a full path and keeps the QLibrary once
 * loading has succeeded; Resolve() then works on that. The locator is one process-wide setting,
 * and while it is empty FindInProgramFolder() does the search.
 */
#include "platform/library.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include "platform/trace.h"

#include <utility>

namespace lark {

namespace {

LibraryLocator& libraryLocator() {
    static LibraryLocator locator;
    return locator;
}

// The order is the order of preference: "TX32.DLL" gives TX32.DLL, libTX32.so, TX32.so,
// libtx32.so, tx32.so. A name that already contains ".so" is tried as it stands.
QStringList Candidates(const QString& name) {
    QStringList names{name};
    QString base = name;
    // Names the program knows by their Windows file name ("TX32.DLL") are
    // found as the shared object of the same base name.
    if (base.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive))
        base.chop(4);
    else if (base.contains(QLatin1String(".so")))
        return names;
    for (const QString& b : {base, base.toLower()})
        for (const QString& n :
             {QStringLiteral("lib") + b + QStringLiteral(".so"), b + QStringLiteral(".so")})
            if (!names.contains(n))
                names << n;
    return names;
}

} // namespace

Library::Library() = default;
Library::Library(const QString& fileName) {
    Load(fileName);
}
// The library stays mapped: function pointers taken from it may outlive
// this object, as they do with a Windows module handle.
Library::~Library() = default;
// The moves and the destructor are defined here, where QLibrary is a complete type, as unique_ptr
// needs. Move assignment does not unload the target's old library.
Library::Library(Library&&) noexcept = default;
Library& Library::operator=(Library&&) noexcept = default;

QString Library::ProgramFolder() {
    return QCoreApplication::applicationDirPath();
}

bool Library::Load(const QString& fileName) {
    // The old library goes first, so a failed Load() leaves nothing loaded, and pointers resolved
    // earlier must no longer be called.
    Free();
    m_fileName = fileName;
    m_error.clear();
    if (fileName.isEmpty() || fileName.contains(QLatin1Char('/')) ||
        fileName.contains(QLatin1Char('\\')) || fileName == QLatin1String("..")) {
        m_error = QStringLiteral("The library name \"%1\" is not a plain file name.").arg(fileName);
        Trace("Library::Load: %s", qPrintable(m_error));
        return false;
    }
    const QDir folder(ProgramFolder());
    const LibraryLocator& locator = libraryLocator();
    const QString path = locator ? locator(fileName) : FindInProgramFolder(fileName);
    if (path.isEmpty()) {
        m_error = QStringLiteral("The library \"%1\" was not found in the program folder %2.")
                      .arg(fileName, QDir::toNativeSeparators(folder.path()));
        Trace("Library::Load: %s", qPrintable(m_error));
        return false;
    }
    // An absolute file name: the loader does no search of its own.
    auto lib = std::make_unique<QLibrary>(path);
    if (!lib->load()) {
        m_error = QStringLiteral("The library \"%1\" could not be loaded: %2")
                      .arg(fileName, lib->errorString());
        Trace("Library::Load: %s", qPrintable(m_error));
        return false;
    }
    // m_lib is set after success alone; until then it is null, which IsLoaded() and Resolve() test
    // for.
    m_lib = std::move(lib);
    return true;
}

bool Library::IsLoaded() const {
    return m_lib && m_lib->isLoaded();
}

QFunctionPointer Library::Resolve(const char* symbol) {
    if (!IsLoaded()) {
        m_error = QStringLiteral("The library \"%1\" is not loaded.").arg(m_fileName);
        return nullptr;
    }
    QFunctionPointer f = m_lib->resolve(symbol);
    // Success leaves an older message in m_error, so callers judge by the pointer.
    if (!f)
        m_error = QStringLiteral("The library \"%1\" has no entry \"%2\".")
                      .arg(m_fileName, QString::fromLatin1(symbol));
    return f;
}

bool Library::Free() {
    if (!m_lib)
        return false;
    const bool wasLoaded = m_lib->isLoaded();
    m_lib->unload();
    m_lib.reset();
    // Tells whether a library was loaded before the call, not how unload() ended.
    return wasLoaded;
}

QString Library::FilePath() const {
    return m_lib ? m_lib->fileName() : QString();
}

LibraryLocator SetLibraryLocator(LibraryLocator locator) {
    // Handing the returned locator back later restores the earlier state, the empty default
    // included.
    return std::exchange(libraryLocator(), std::move(locator));
}

QString FindInProgramFolder(const QString& fileName) {
    const QDir folder(Library::ProgramFolder());
    for (const QString& candidate : Candidates(fileName)) {
        const QFileInfo info(folder.filePath(candidate));
        // A folder of that name is passed over. The first file found is final: if it fails to
        // load, Load() does not try the next candidate.
        if (info.isFile())
            return info.absoluteFilePath();
    }
    return {};
}

} // namespace lark
