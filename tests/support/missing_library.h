#pragma once
// While one exists, the named libraries (names as passed to Load, compared
// without case) fail to load as if their files were missing; the others are
// found as before.
#include "platform/library.h"

#include <QStringList>

#include <utility>

namespace lark {

class MissingLibraryScope {
public:
    explicit MissingLibraryScope(const QStringList& names) {
        m_previous = SetLibraryLocator({});
        SetLibraryLocator([names, previous = m_previous](const QString& fileName) {
            if (names.contains(fileName, Qt::CaseInsensitive))
                return QString();
            return previous ? previous(fileName) : FindInProgramFolder(fileName);
        });
    }
    ~MissingLibraryScope() { SetLibraryLocator(std::move(m_previous)); }
    MissingLibraryScope(const MissingLibraryScope&) = delete;
    MissingLibraryScope& operator=(const MissingLibraryScope&) = delete;

private:
    LibraryLocator m_previous;
};

} // namespace lark
