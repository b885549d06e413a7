/*
 * Merges the archive lists of the all-users and the current user's TMSERVER.INI into one
 * ArchiveSettings, writes changes back to the user's file, and opens the databases the settings
 * name. Load ties this together: it closes what is open, reads the settings afresh, then opens the
 * main archive and the further ones. ReadSettings and WriteSettings are static and work on the
 * files alone, so a saved change reaches an ArchiveSet when its Load runs again. Archive names are
 * compared without regard to case.
 */
#include "outside/recallpane/archive_set.h"

#include "outside/lksettings/lksettings.h"
#include "platform/atomic_write.h"
#include "platform/ini_file.h"

#include <QDir>
#include <QFileInfo>

namespace recallpane {

namespace {
const QString kIni = QStringLiteral("TMSERVER.INI");
const QString kServer = QStringLiteral("TMServ");
const QString kList = QStringLiteral("TMs");
const QString kStandard = QStringLiteral("Standard");

// Merges one INI file's list into s, so the order of calls decides who wins: a later file replaces
// the path of a name already there. A relative path counts from the INI file's own folder, so
// "law.lktm" listed in /data/TMSERVER.INI becomes /data/law.lktm.
void ReadList(const QString& path, ArchiveSettings* s) {
    const lark::IniFile ini(path);
    const QString folder = QFileInfo(path).absolutePath();
    for (const QString& key : ini.Keys(kList)) {
        QString file = ini.GetString(kList, key);
        // An empty value is no entry; it neither adds a name nor blanks the path an earlier file
        // gave it.
        if (file.isEmpty())
            continue;
        if (QFileInfo(file).isRelative())
            file = QDir(folder).filePath(file);
        bool known = false;
        for (auto& entry : s->archives)
            if (entry.first.compare(key, Qt::CaseInsensitive) == 0) {
                entry.second = file; // the user's entry wins
                known = true;
            }
        if (!known)
            s->archives.append({key, file});
    }
}
} // namespace

QString ArchiveSettings::FileOf(const QString& name) const {
    for (const auto& entry : archives)
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    return {};
}

QString ArchiveSet::AllUsersFolder() {
    if (auto* options = lksettings::GetPOptionen()) {
        lksettings::QESstring path;
        options->BuildPathAllUsers(path);
        return path.str();
    }
    return lksettings::AllUsersDataPath();
}

QString ArchiveSet::UserFolder() {
    if (auto* options = lksettings::GetPOptionen()) {
        lksettings::QESstring path;
        options->BuildPathCurrentUser(path);
        return path.str();
    }
    return lksettings::CurrentUserDataPath();
}

QString ArchiveSet::UserIniPath() {
    return UserFolder() + u'/' + kIni;
}

// The all-users list must be read first, because ReadList lets the later file win. Active archive,
// further archives and score come from the user's file alone.
ArchiveSettings ArchiveSet::ReadSettings() {
    ArchiveSettings s;
    ReadList(AllUsersFolder() + u'/' + kIni, &s);
    const QString userIni = UserIniPath();
    ReadList(userIni, &s);
    const lark::IniFile ini(userIni);
    s.active = ini.GetString(kServer, QStringLiteral("ActiveTM"), kStandard);
    // With A as the active archive, "A; B;;" gives just B: blanks are trimmed, empty parts
    // dropped, and the main archive is not listed a second time.
    for (const QString& name :
         ini.GetString(kServer, QStringLiteral("FurtherTMs")).split(u';', Qt::SkipEmptyParts))
        if (!name.trimmed().isEmpty() && name.trimmed().compare(s.active, Qt::CaseInsensitive) != 0)
            s.further.append(name.trimmed());
    s.takeOverScore = std::clamp(ini.GetInt(kServer, QStringLiteral("TakeOverScore"), 100), 1, 100);
    s.takeOverScoreSet = ini.HasKey(kServer, QStringLiteral("TakeOverScore"));
    // An active name without a file gets a default path, so that Load has a file to open or create
    // for it.
    if (s.FileOf(s.active).isEmpty())
        s.archives.append({s.active, UserFolder() + QStringLiteral("/Archives/") + s.active +
                                         QStringLiteral(".lktm")});
    return s;
}

bool ArchiveSet::WriteSettings(const ArchiveSettings& settings, QString* error) {
    const QString path = UserIniPath();
    const lark::IniFile old(path);
    // Sections and keys in their order; ours replace theirs.
    QList<QPair<QString, QList<QPair<QString, QString>>>> sections;
    // The reference points into the list and holds only until the next section is appended; use it
    // at once, as set does.
    auto section = [&sections](const QString& name) -> QList<QPair<QString, QString>>& {
        for (auto& s : sections)
            if (s.first.compare(name, Qt::CaseInsensitive) == 0)
                return s.second;
        sections.append({name, {}});
        return sections.last().second;
    };
    auto set = [&section](const QString& sec, const QString& key, const QString& value) {
        auto& entries = section(sec);
        for (auto& e : entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0) {
                e.second = value;
                return;
            }
        entries.append({key, value});
    };
    for (const QString& sec : old.Sections()) {
        if (sec.compare(kList, Qt::CaseInsensitive) == 0)
            continue; // written anew below
        for (const QString& key : old.Keys(sec))
            set(sec, key, old.GetString(sec, key));
    }
    set(kServer, QStringLiteral("ActiveTM"), settings.active);
    set(kServer, QStringLiteral("FurtherTMs"), settings.further.join(u';'));
    set(kServer, QStringLiteral("TakeOverScore"), QString::number(settings.takeOverScore));
    // Creates the section even if no entry follows. It was skipped while copying, so it ends up
    // last.
    section(kList);
    const QString allUsersIni = AllUsersFolder() + u'/' + kIni;
    ArchiveSettings shared;
    ReadList(allUsersIni, &shared);
    // Entries equal to the shared ones stay out of the user's file, so a path changed later for
    // all users still takes effect here.
    for (const auto& [name, file] : settings.archives)
        if (shared.FileOf(name) != file)
            set(kList, name, file);

    QString text;
    for (const auto& [name, entries] : sections) {
        text += u'[' + name + QStringLiteral("]\n");
        for (const auto& [key, value] : entries)
            text += key + u'=' + value + u'\n';
        text += u'\n';
    }
    QDir().mkpath(UserFolder());
    QString reason;
    if (!lark::WriteFileAtomically(path, text.toUtf8(), &reason)) {
        if (error)
            *error = QStringLiteral("%1 could not be written: %2").arg(path, reason);
        return false;
    }
    return true;
}

// Ends the life of the databases, so pointers from Main() and Open() must not be used afterwards.
// Settings and error text stay.
void ArchiveSet::Close() {
    m_main.reset();
    m_further.clear();
}

void ArchiveSet::Load() {
    Close();
    m_error.clear();
    m_settings = ReadSettings();
    QStringList errors;
    auto open = [&errors](const QString& file, bool create) -> std::unique_ptr<ArchiveDb> {
        auto db = std::make_unique<ArchiveDb>();
        if (create)
            QDir().mkpath(QFileInfo(file).absolutePath());
        if (!db->Open(file, create)) {
            errors.append(db->Error());
            return nullptr;
        }
        return db;
    };
    // Only the main archive may be created when absent. A further one that fails adds its error
    // and the loop goes on.
    m_main = open(m_settings.FileOf(m_settings.active), true);
    for (const QString& name : m_settings.further) {
        const QString file = m_settings.FileOf(name);
        if (file.isEmpty()) {
            errors.append(QStringLiteral("The archive %1 is not listed.").arg(name));
            continue;
        }
        if (auto db = open(file, false))
            m_further.emplace_back(name, std::move(db));
    }
    m_error = errors.join(u'\n');
}

// The pointers are borrowed and last until the next Close or Load. If the main archive did not
// open, the list starts with a further one.
std::vector<std::pair<QString, ArchiveDb*>> ArchiveSet::Open() const {
    std::vector<std::pair<QString, ArchiveDb*>> all;
    if (m_main)
        all.emplace_back(m_settings.active, m_main.get());
    for (const auto& [name, db] : m_further)
        all.emplace_back(name, db.get());
    return all;
}

} // namespace recallpane
