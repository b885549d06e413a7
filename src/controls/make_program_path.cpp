/*
 * Rewrites the name in place, taking the folder from the options first and from the running
 * program's location when the options give none.
 */
#include "controls/make_program_path.h"

#include "outside/lksettings/lksettings.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace lark {

void MakeProgramPath(QString& name) {
    // The search starts at index 1, so \tool.dll counts as bare while bin\tool.dll is left alone.
    const int sep = qMax(name.indexOf('/', 1), name.indexOf('\\', 1));
    if (sep > 0)
        return;
    QString dir;
    if (lksettings::COptionen* opt = lksettings::GetPOptionen()) {
        dir = opt->ProgramDir().left(259);
        if (!dir.isEmpty()) {
            const QString canonical = QFileInfo(dir).canonicalFilePath();
            // canonicalFilePath is empty for a folder that does not exist; the text from the
            // options then stays.
            if (!canonical.isEmpty())
                dir = canonical;
        }
    }
    if (dir.isEmpty())
        dir = QCoreApplication::applicationDirPath();
    while (dir.size() > 1 && (dir.endsWith('/') || dir.endsWith('\\')))
        dir.chop(1);
    QString rest = name;
    if (rest.startsWith('/') || rest.startsWith('\\'))
        rest.remove(0, 1);
    name = dir + "/" + rest;
}

} // namespace lark
