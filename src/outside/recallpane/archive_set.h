#pragma once
// The archives the settings make active, opened: the main archive first,
// then the further ones. Reads and writes the current user's TMSERVER.INI.
#include "outside/recallpane/archive_db.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace recallpane {

struct ArchiveSettings {
    QString active;                          // name of the main archive
    QStringList further;                     // names of the further archives
    QList<QPair<QString, QString>> archives; // name -> file, all known ones
    int takeOverScore = 100;
    bool takeOverScoreSet = false; // the user's file names it
    QString FileOf(const QString& name) const;
};

class ArchiveSet {
public:
    // The INI files' folders (all users, current user).
    static QString AllUsersFolder();
    static QString UserFolder();
    static QString UserIniPath();

    static ArchiveSettings ReadSettings();
    // Writes the user's file, keeping its other sections and keys.
    static bool WriteSettings(const ArchiveSettings& settings, QString* error);

    // Opens the archives of the settings; the errors of the ones that could
    // not be opened are joined into Error().
    void Load();
    void Close();
    ArchiveDb* Main() const { return m_main.get(); }
    QString MainName() const { return m_settings.active; }
    const ArchiveSettings& Settings() const { return m_settings; }
    // Every open archive with its name, the main one first.
    std::vector<std::pair<QString, ArchiveDb*>> Open() const;
    const QString& Error() const { return m_error; }

private:
    ArchiveSettings m_settings;
    std::unique_ptr<ArchiveDb> m_main;
    std::vector<std::pair<QString, std::unique_ptr<ArchiveDb>>> m_further;
    QString m_error;
};

} // namespace recallpane
