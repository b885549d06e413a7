#include "outside/lexwright/engine_source.h"

#include "outside/relay32/lexicon_format.h"
#include "outside/relay32/records.h"
#include "outside/tonguekit/tonguekit.h"

#include <QFileInfo>

namespace lexwright {

namespace {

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
    const qint64 revision = m_db.Revision();
    if (revision != m_revision) {
        m_lexicons.clear();
        m_revision = revision;
    }
    auto it = m_lexicons.find(direction);
    if (it == m_lexicons.end()) {
        const QList<UserEntry> entries = m_db.Entries(d->pair);
        it = m_lexicons
                 .emplace(direction, relay32::MakeUserLexicon(WordsFor(entries, direction),
                                                              QString::fromLatin1(d->source),
                                                              QString::fromLatin1(d->target)))
                 .first;
    }
    return it->second;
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
