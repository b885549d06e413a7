#include "outside/relay32/user_entries.h"

#include <QHash>
#include <algorithm>
#include <cstring>
#include <mutex>

namespace relay32 {

namespace {

std::mutex& sourceMutex() {
    static std::mutex m;
    return m;
}

std::shared_ptr<UserEntrySource>& installed() {
    static std::shared_ptr<UserEntrySource> source;
    return source;
}

uint8_t senseFlags(uint8_t pos) {
    uint8_t flags = 0;
    if (pos & lexfmt::PosNoun)
        flags |= lexfmt::SenseNoun;
    if (pos & lexfmt::PosVerb)
        flags |= lexfmt::SenseVerb;
    if (pos & lexfmt::PosArticle)
        flags |= lexfmt::SenseArticle;
    return flags;
}

} // namespace

void SetUserEntrySource(std::shared_ptr<UserEntrySource> source) {
    std::lock_guard lock(sourceMutex());
    installed() = std::move(source);
}

std::shared_ptr<UserEntrySource> GetUserEntrySource() {
    std::lock_guard lock(sourceMutex());
    return installed();
}

std::shared_ptr<const Lexicon> MakeUserLexicon(const std::vector<UserWord>& words,
                                               const QString& source, const QString& target) {
    struct Group {
        QByteArray key;
        uint8_t flags = lexfmt::EntryUser;
        uint8_t pos = 0;
        uint8_t words = 1;
        std::vector<const UserWord*> senses;
    };
    std::vector<Group> groups;
    QHash<QByteArray, size_t> byKey;
    for (const UserWord& w : words) {
        const QString simple = w.key.simplified();
        if (simple.isEmpty() || w.reading.trimmed().isEmpty())
            continue;
        const QByteArray key = simple.toLower().toUtf8();
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            it = byKey.insert(key, groups.size());
            Group g;
            g.key = key;
            g.words = uint8_t(std::min<qsizetype>(simple.count(u' ') + 1, 255));
            groups.push_back(std::move(g));
        }
        Group& g = groups[*it];
        bool dup = false;
        for (const UserWord* s : g.senses)
            dup = dup || s->reading.compare(w.reading, Qt::CaseInsensitive) == 0;
        if (dup)
            continue;
        g.senses.push_back(&w);
        g.pos |= w.pos;
        g.flags |= simple.at(0).isUpper() ? lexfmt::EntryCapitalised : lexfmt::EntryLowercase;
    }
    if (groups.empty())
        return {};
    // The order a look-up's binary search expects: key bytes, shorter first.
    std::sort(groups.begin(), groups.end(), [](const Group& a, const Group& b) {
        const int c = std::memcmp(a.key.constData(), b.key.constData(),
                                  size_t(std::min(a.key.size(), b.key.size())));
        return c != 0 ? c < 0 : a.key.size() < b.key.size();
    });

    std::vector<lexfmt::Entry> entries;
    std::vector<lexfmt::Sense> senses;
    QByteArray pool;
    uint16_t maxWords = 1;
    auto addString = [&pool](const QByteArray& s) {
        const auto offset = uint32_t(pool.size());
        pool += s;
        return offset;
    };
    for (const Group& g : groups) {
        lexfmt::Entry e{};
        e.keyLength = uint16_t(std::min<qsizetype>(g.key.size(), 0xFFFF));
        e.keyOffset = addString(g.key.left(e.keyLength));
        e.firstSense = uint32_t(senses.size());
        e.senseCount = uint16_t(std::min<size_t>(g.senses.size(), 0xFFFF));
        e.pos = g.pos;
        e.words = g.words;
        e.flags = g.flags;
        maxWords = std::max<uint16_t>(maxWords, g.words);
        for (size_t i = 0; i < e.senseCount; ++i) {
            const UserWord* w = g.senses[i];
            const QByteArray text = w->reading.simplified().toUtf8().left(0xFFFF);
            lexfmt::Sense s{};
            s.textLength = uint16_t(text.size());
            s.textOffset = addString(text);
            s.subject = w->subject;
            s.flags = senseFlags(w->pos);
            senses.push_back(s);
        }
        entries.push_back(e);
    }

    lexfmt::Header h{};
    std::memcpy(h.magic, lexfmt::kMagic, sizeof h.magic);
    h.version = lexfmt::kVersion;
    h.entryCount = uint32_t(entries.size());
    h.senseCount = uint32_t(senses.size());
    h.entriesOffset = sizeof(lexfmt::Header);
    h.sensesOffset = h.entriesOffset + uint32_t(entries.size() * sizeof(lexfmt::Entry));
    h.stringsOffset = h.sensesOffset + uint32_t(senses.size() * sizeof(lexfmt::Sense));
    h.stringsSize = uint32_t(pool.size());
    h.maxPhraseWords = maxWords;
    const QByteArray s = source.toLatin1().left(3), t = target.toLatin1().left(3);
    std::memcpy(h.source, s.constData(), size_t(s.size()));
    std::memcpy(h.target, t.constData(), size_t(t.size()));

    std::shared_ptr<Lexicon> lex(new Lexicon);
    const size_t bytes = h.stringsOffset + h.stringsSize;
    lex->m_image.assign((bytes + 7) / 8, 0);
    auto* data = reinterpret_cast<uchar*>(lex->m_image.data());
    std::memcpy(data, &h, sizeof h);
    std::memcpy(data + h.entriesOffset, entries.data(), entries.size() * sizeof(lexfmt::Entry));
    std::memcpy(data + h.sensesOffset, senses.data(), senses.size() * sizeof(lexfmt::Sense));
    std::memcpy(data + h.stringsOffset, pool.constData(), size_t(pool.size()));
    lex->m_data = data;
    lex->m_size = qint64(bytes);
    lex->m_header = reinterpret_cast<const lexfmt::Header*>(data);
    lex->m_entries = reinterpret_cast<const lexfmt::Entry*>(data + h.entriesOffset);
    lex->m_senses = reinterpret_cast<const lexfmt::Sense*>(data + h.sensesOffset);
    lex->m_strings = reinterpret_cast<const char*>(data + h.stringsOffset);
    return lex;
}

} // namespace relay32
