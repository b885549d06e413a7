#pragma once
// A folder on a file system of its own that has no free byte left: a small
// tmpfs mounted in a private mount namespace, which this test program enters
// before main (full_folder.cpp). Saves into it fail as on a full disk.
#include <QString>
#include <QTemporaryDir>

namespace lark::test_support {

class FullFolder {
public:
    FullFolder();
    ~FullFolder();
    FullFolder(const FullFolder&) = delete;
    FullFolder& operator=(const FullFolder&) = delete;

    // Empty when the folder is ready, else why it could not be made.
    QString Problem() const { return m_problem; }
    QString Path() const { return m_dir.path(); }
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }
    // Writes `data` to `name` while there is room.
    bool Put(const QString& name, const QByteArray& data) const;
    // Takes every free byte that is left.
    bool Fill();
    // The names in the folder, without the filler.
    QStringList Names() const;

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
    QString m_problem;
};

} // namespace lark::test_support
