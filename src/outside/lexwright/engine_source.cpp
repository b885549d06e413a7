/*
 * Turns the user dictionary's rows into one lexicon per translation direction. UserLexicon opens
 * the file when needed, compares its revision with the last one seen, has FollowChanges patch the
 * lexicons already built, and builds the requested one on first use. One mutex guards the open
 * dictionary, the lexicons and the journal mark they share, and FollowChanges relies on its caller
 * holding it.
 */
#include "outside/lexwright/engine_source.h"

#include "outside/relay32/lexicon_format.h"
#include "outside/relay32/records.h"
#include "outside/tonguekit/tonguekit.h"

#include <QFileInfo>
#include <QSet>

namespace lexwright {

namespace {

// Needs an exact match; other text gives 0, and WordsFor still passes the entry on.
uint8_t PosBits(const QString& pos) {
    if (pos == QLatin1String(kPosNoun))
        return relay32::lexfmt::PosNoun;
    if (pos == QLatin1String(kPosVerb))
        return relay32::lexfmt::PosVerb;
    if (pos == QLatin1String(kPosAdjective))
        return relay32::lexfmt::PosAdj;
    if (pos == QLatin1String(kPosAdverb))
        return relay32::lexfmt::PosAdv;
    return 0;
}

// A missing file gives a null time, and two null times compare equal, so UserLexicon does not
// retry a failed open until a file appears.
QDateTime Stamp(const QString& path) {
    const QFileInfo info(path);
    return info.exists() ? info.lastModified() : QDateTime();
}

} // namespace

UserDictionarySource::UserDictionarySource(QString path) : m_path(std::move(path)) {}

std::vector<relay32::UserWord> UserDictionarySource::WordsFor(const QList<UserEntry>& entries,
                                                              int direction) {
    const bool forward = UserDictionary::WordIsSource(direction);
    std::vector<relay32::UserWord> words;
    words.reserve(size_t(entries.size()));
    for (const UserEntry& e : entries) {
        relay32::UserWord w;
        // An entry Hund / dog is keyed by Hund in the pair's first listed direction and by dog in
        // the reverse one.
        w.key = forward ? e.word : e.reading;
        w.reading = forward ? e.reading : e.word;
        w.pos = PosBits(e.partOfSpeech);
        w.subject = uint8_t(relay32::SubjectNumber(e.subjectArea));
        words.push_back(std::move(w));
    }
    return words;
}

std::shared_ptr<const relay32::Lexicon> UserDictionarySource::UserLexicon(int direction) {
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    // Refusing unknown directions here also lets FollowChanges dereference GetDirection for each
    // key of m_lexicons without a check.
    if (!d)
        return {};
    std::lock_guard lock(m_mutex);
    if (!m_db.IsOpen()) {
        // A file that could not be read is tried again once it changed.
        if (m_failed && Stamp(m_path) == m_failedStamp)
            return {};
        QString error;
        if (!m_db.Open(m_path, &error)) {
            m_failed = true;
            m_failedStamp = Stamp(m_path);
            m_error = error;
            return {};
        }
        m_failed = false;
        m_error.clear();
        m_revision = -1;
    }
    // Read before the entries, so that a commit arriving in between shows as a new revision on the
    // next call.
    const qint64 revision = m_db.Revision();
    if (revision != m_revision) {
        m_revision = revision;
        if (!FollowChanges())
            m_lexicons.clear();
    }
    auto it = m_lexicons.find(direction);
    // Once one lexicon exists the mark stays, since moving it here could skip changes the others
    // have yet to receive.
    if (it == m_lexicons.end()) {
        // The journal's mark is taken before the entries: a change between
        // the two is read again later, which does no harm.
        if (m_lexicons.empty())
            m_lastChange = m_db.LastChange();
        auto builder = std::make_unique<relay32::UserLexiconBuilder>(
            QString::fromLatin1(d->source), QString::fromLatin1(d->target));
        builder->Build(WordsFor(m_db.Entries(d->pair), direction));
        it = m_lexicons.emplace(direction, std::move(builder)).first;
    }
    return it->second->Current();
}

bool UserDictionarySource::FollowChanges() {
    if (m_lexicons.empty())
        return true;
    QList<UserEntry> changed;
    qint64 last = -1;
    if (m_lastChange < 0 || !m_db.ChangesSince(m_lastChange, &changed, &last)) {
        m_lastChange = m_db.LastChange();
        return false;
    }
    for (auto& [direction, builder] : m_lexicons) {
        const int pair = tonguekit::GetDirection(direction)->pair;
        const bool forward = UserDictionary::WordIsSource(direction);
        // Each changed key once, whatever its case; its entries as they are now.
        std::vector<QString> keys;
        QSet<QString> seen;
        QList<UserEntry> entries;
        for (const UserEntry& c : changed) {
            const QString& key = forward ? c.word : c.reading;
            const QString folded = UserDictionary::Normalised(key).toCaseFolded();
            if (c.languagePair != pair || seen.contains(folded))
                continue;
            seen.insert(folded);
            // A deleted or renamed entry's old key goes in even when no entry is found for it, so
            // the builder learns that its words are gone.
            keys.push_back(key);
            entries += m_db.EntriesFor(pair, key, forward);
        }
        if (!keys.empty())
            builder->Change(keys, WordsFor(entries, direction));
    }
    // Moved only after each lexicon has the changes, as they share this one mark.
    m_lastChange = last;
    return true;
}

QString UserDictionarySource::LastError() const {
    std::lock_guard lock(m_mutex);
    return m_error;
}

void AttachUserDictionaryToEngine(const QString& path) {
    relay32::SetUserEntrySource(std::make_shared<UserDictionarySource>(
        path.isEmpty() ? UserDictionary::DefaultPath() : path));
}

} // namespace lexwright
