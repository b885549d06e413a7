/*
 * Derives the engine's per-user paths from the generic data location, creating the folder on
 * demand; an empty path from LKAPIWorkFolder means no location exists and makes the other two
 * functions fail.
 */
#include "outside/lkengine/lkengine.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace lkengine {

QString LKAPIWorkFolder() {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (data.isEmpty())
        return QString();
    return data + "/Larkspire/engine";
}

bool LKAPIRunOnceForUser() {
    const QString folder = LKAPIWorkFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder) || !QFileInfo(folder).isWritable())
        return false;
    // The marker tells later starts that the set-up has been done.
    QFile marker(folder + "/.runonce");
    if (marker.exists())
        return true;
    // Opening for writing creates the empty marker; if that fails, the next call tries again.
    return marker.open(QIODevice::WriteOnly);
}

QString LKAPIGetOLInPath() {
    const QString folder = LKAPIWorkFolder();
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return QString();
    return folder + "/OLIn.htm";
}

} // namespace lkengine
