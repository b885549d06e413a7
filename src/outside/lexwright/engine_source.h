#pragma once
// Hands the translation engine the entries of the user dictionary, so that an
// entry made in any program (the workbench's editor, the dictionary program)
// changes the next sentence translated. The file is asked on every sentence
// whether anything changed; then its journal tells which entries did, and
// only their keys are read again (the whole only when the journal cannot
// tell).
#include "outside/lexwright/user_dictionary.h"
#include "outside/relay32/user_entries.h"

#include <QDateTime>
#include <map>
#include <memory>
#include <mutex>

namespace lexwright {

class UserDictionarySource : public relay32::UserEntrySource {
public:
    explicit UserDictionarySource(QString path);
    std::shared_ptr<const relay32::Lexicon> UserLexicon(int direction) override;
    // Why the dictionary could not be read, empty while it can.
    QString LastError() const;

    // The engine's form of the pair's entries for direction: keyed by the
    // direction's source-language side.
    static std::vector<relay32::UserWord> WordsFor(const QList<UserEntry>& entries, int direction);

private:
    // Brings the lexicons built so far up to the file's journal; false when
    // they must be built whole again.
    bool FollowChanges();

    mutable std::mutex m_mutex;
    QString m_path;
    UserDictionary m_db;
    qint64 m_revision = -1;
    qint64 m_lastChange = -1; // the journal's last change the lexicons hold
    std::map<int, std::unique_ptr<relay32::UserLexiconBuilder>> m_lexicons;
    QDateTime m_failedStamp; // the file's time when it last could not be opened
    bool m_failed = false;
    QString m_error;
};

// Installs a source over the dictionary at path for every translator of this
// process (the user's own dictionary when path is empty).
void AttachUserDictionaryToEngine(const QString& path = QString());

} // namespace lexwright
