/*
 * Keeps the installed user entry source behind a mutex and turns lists of user words into binary
 * Lexicon images held in memory. Words are first grouped under a normalised key and sorted, then
 * flattened into entries, senses and one string pool, and finally copied into a single buffer
 * whose header gives the offset of each part. The builder remembers its last lexicon, so a change
 * to a few keys can splice new entries into a copy of the old image instead of regrouping all
 * words. Replaced data stays behind as unused bytes until it outweighs the live data, when the
 * image is packed again.
 */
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

// Hands out a reference to the shared slot itself, so a caller must hold sourceMutex() for as long
// as it uses that reference.
std::shared_ptr<UserEntrySource>& installed() {
    static std::shared_ptr<UserEntrySource> source;
    return source;
}

// Carries over the noun, verb and article bits one by one; other bits of pos are dropped here,
// though the entry's own pos keeps them.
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

// Returns a copy of the pointer made under the lock, so the caller's source stays alive even if
// another thread installs a different one meanwhile.
std::shared_ptr<UserEntrySource> GetUserEntrySource() {
    std::lock_guard lock(sourceMutex());
    return installed();
}

// The builder is a temporary, but the lexicon is shared and outlives it. The result is null when
// no word has both a key and a reading.
std::shared_ptr<const Lexicon> MakeUserLexicon(const std::vector<UserWord>& words,
                                               const QString& source, const QString& target) {
    return UserLexiconBuilder(source, target).Build(words);
}

namespace {

// The words of one key, with what its entry says of them all.
struct Group {
    QByteArray key;
    uint8_t flags = lexfmt::EntryUser;
    uint8_t pos = 0;
    uint8_t words = 1;
    // Points into the caller's word list, which must stay alive and unmoved until BuildGroups has
    // copied the texts out.
    std::vector<const UserWord*> senses;
};

// The key an entry is found by: lower case, single blanks, UTF-8.
QByteArray KeyOf(const QString& written) {
    return written.simplified().toLower().toUtf8();
}

// The order a look-up's binary search expects: key bytes, shorter first.
int CompareKeys(const char* a, size_t an, const char* b, size_t bn) {
    // memcmp compares unsigned bytes over the common length, and length decides a tie: "ice" comes
    // before "ice cream". Building and searching must share this order, or the binary search in
    // Change misses entries.
    const int c = std::memcmp(a, b, std::min(an, bn));
    return c != 0 ? c : (an < bn ? -1 : (an > bn ? 1 : 0));
}

bool KeyLess(const QByteArray& a, const QByteArray& b) {
    return CompareKeys(a.constData(), size_t(a.size()), b.constData(), size_t(b.size())) < 0;
}

// The words grouped by key and sorted as look-ups expect; with only, just
// the words of those keys (sorted as KeyLess sorts).
std::vector<Group> GroupWords(const std::vector<UserWord>& words,
                              const std::vector<QByteArray>* only) {
    std::vector<Group> groups;
    // Maps a key to an index rather than a pointer, because groups may reallocate while it grows.
    // The indexes go stale with the final sort, after which the map is no longer used.
    QHash<QByteArray, size_t> byKey;
    for (const UserWord& w : words) {
        const QString simple = w.key.simplified();
        if (simple.isEmpty() || w.reading.trimmed().isEmpty())
            continue;
        const QByteArray key = simple.toLower().toUtf8();
        auto it = byKey.find(key);
        if (it == byKey.end()) {
            // The filter runs just when a key is first met; a key already in the map has passed
            // it.
            if (only && !std::binary_search(only->begin(), only->end(), key, KeyLess))
                continue;
            it = byKey.insert(key, groups.size());
            Group g;
            g.key = key;
            // simplified() leaves single blanks between words, so blanks plus one is the word
            // count: "ice cream" gives 2. The cap keeps the count within its one byte.
            g.words = uint8_t(std::min<qsizetype>(simple.count(u' ') + 1, 255));
            groups.push_back(std::move(g));
        }
        Group& g = groups[*it];
        bool dup = false;
        // Readings that differ in case alone count as one. The first stays, and a later duplicate
        // adds neither its pos nor its capitalisation flag to the group.
        for (const UserWord* s : g.senses)
            dup = dup || s->reading.compare(w.reading, Qt::CaseInsensitive) == 0;
        if (dup)
            continue;
        g.senses.push_back(&w);
        g.pos |= w.pos;
        // Looks at the spelling before lower-casing. "March" and "march" share a key, so with
        // different readings their entry carries both flags.
        g.flags |= simple.at(0).isUpper() ? lexfmt::EntryCapitalised : lexfmt::EntryLowercase;
    }
    std::sort(groups.begin(), groups.end(),
              [](const Group& a, const Group& b) { return KeyLess(a.key, b.key); });
    return groups;
}

// Entries, readings and texts of groups, the readings counted from
// firstSense and the texts from firstString on (where they will stand).
struct Built {
    std::vector<lexfmt::Entry> entries;
    std::vector<lexfmt::Sense> senses;
    QByteArray pool;
    uint16_t maxWords = 1;
};

Built BuildGroups(const std::vector<Group>& groups, uint32_t firstSense, uint32_t firstString) {
    Built b;
    b.entries.reserve(groups.size());
    auto addString = [&](const QByteArray& s) {
        // The returned offset counts from firstString, while the pool itself starts at 0: with
        // firstString 100 and 5 bytes already in the pool, the next text gets offset 105.
        const auto offset = firstString + uint32_t(b.pool.size());
        b.pool += s;
        return offset;
    };
    for (const Group& g : groups) {
        lexfmt::Entry e{};
        // Lengths and counts are 16-bit in the format, so longer keys are cut to 65535 bytes and
        // further senses are left out.
        e.keyLength = uint16_t(std::min<qsizetype>(g.key.size(), 0xFFFF));
        e.keyOffset = addString(g.key.left(e.keyLength));
        e.firstSense = firstSense + uint32_t(b.senses.size());
        e.senseCount = uint16_t(std::min<size_t>(g.senses.size(), 0xFFFF));
        e.pos = g.pos;
        e.words = g.words;
        e.flags = g.flags;
        b.maxWords = std::max<uint16_t>(b.maxWords, g.words);
        for (size_t i = 0; i < e.senseCount; ++i) {
            const UserWord* w = g.senses[i];
            const QByteArray text = w->reading.simplified().toUtf8().left(0xFFFF);
            lexfmt::Sense s{};
            s.textLength = uint16_t(text.size());
            s.textOffset = addString(text);
            s.subject = w->subject;
            s.flags = senseFlags(w->pos);
            b.senses.push_back(s);
        }
        b.entries.push_back(e);
    }
    return b;
}

// Bytes an entry's readings and texts take.
size_t BytesOf(const lexfmt::Entry& e, const lexfmt::Sense* senses) {
    // Counts key, sense records and texts, but not the Entry itself: Change rebuilds the entry
    // array without gaps, so a removed entry leaves nothing unused there.
    size_t bytes = e.keyLength + e.senseCount * sizeof(lexfmt::Sense);
    for (uint32_t i = 0; i < e.senseCount; ++i)
        bytes += senses[e.firstSense + i].textLength;
    return bytes;
}

} // namespace

UserLexiconBuilder::UserLexiconBuilder(QString source, QString target)
    : m_source(std::move(source)), m_target(std::move(target)) {}

// Lays out header, entries, senses and strings in one buffer and fills in the header alone; the
// caller must write the other three parts before handing the lexicon on.
std::shared_ptr<Lexicon> UserLexiconBuilder::Allocate(uint32_t entries, uint32_t senses,
                                                      uint32_t strings, uint16_t maxWords) const {
    lexfmt::Header h{};
    std::memcpy(h.magic, lexfmt::kMagic, sizeof h.magic);
    h.version = lexfmt::kVersion;
    h.entryCount = entries;
    h.senseCount = senses;
    h.entriesOffset = sizeof(lexfmt::Header);
    h.sensesOffset = h.entriesOffset + uint32_t(entries * sizeof(lexfmt::Entry));
    h.stringsOffset = h.sensesOffset + uint32_t(senses * sizeof(lexfmt::Sense));
    h.stringsSize = strings;
    h.maxPhraseWords = maxWords;
    // Codes are cut to three bytes; shorter ones leave zeros behind them because the header was
    // zero-initialised.
    const QByteArray s = m_source.toLatin1().left(3), t = m_target.toLatin1().left(3);
    std::memcpy(h.source, s.constData(), size_t(s.size()));
    std::memcpy(h.target, t.constData(), size_t(t.size()));

    std::shared_ptr<Lexicon> lex(new Lexicon);
    const size_t bytes = h.stringsOffset + h.stringsSize;
    // Rounds up to whole 8-byte units, so 41 bytes take 6 units, while m_size keeps the exact 41.
    // The pointers set below lead into this buffer, so it must not be resized afterwards.
    lex->m_image.resize((bytes + 7) / 8);
    auto* data = reinterpret_cast<uchar*>(lex->m_image.data());
    std::memcpy(data, &h, sizeof h);
    lex->m_data = data;
    lex->m_size = qint64(bytes);
    lex->m_header = reinterpret_cast<const lexfmt::Header*>(data);
    lex->m_entries = reinterpret_cast<const lexfmt::Entry*>(data + h.entriesOffset);
    lex->m_senses = reinterpret_cast<const lexfmt::Sense*>(data + h.sensesOffset);
    lex->m_strings = reinterpret_cast<const char*>(data + h.stringsOffset);
    return lex;
}

std::shared_ptr<const Lexicon> UserLexiconBuilder::Build(const std::vector<UserWord>& words) {
    // Starting both offsets at 0 makes the image self-contained. Built holds copies, so the
    // temporary groups may go at the end of this statement.
    const Built b = BuildGroups(GroupWords(words, nullptr), 0, 0);
    m_unused = 0;
    m_lexicon.reset();
    if (b.entries.empty())
        return m_lexicon;
    auto lex = Allocate(uint32_t(b.entries.size()), uint32_t(b.senses.size()),
                        uint32_t(b.pool.size()), b.maxWords);
    auto* data = const_cast<uchar*>(lex->m_data);
    const lexfmt::Header& h = *lex->m_header;
    std::memcpy(data + h.entriesOffset, b.entries.data(), b.entries.size() * sizeof(lexfmt::Entry));
    std::memcpy(data + h.sensesOffset, b.senses.data(), b.senses.size() * sizeof(lexfmt::Sense));
    std::memcpy(data + h.stringsOffset, b.pool.constData(), size_t(b.pool.size()));
    m_lexicon = std::move(lex);
    return m_lexicon;
}

// Replaces the entries of the given keys as a whole. For each of these keys, words must therefore
// hold all the words that are to remain; a key without any loses its entry, and words under other
// keys are ignored. The previous lexicon is not modified, so holders of it can go on reading.
std::shared_ptr<const Lexicon> UserLexiconBuilder::Change(const std::vector<QString>& keys,
                                                          const std::vector<UserWord>& words) {
    std::vector<QByteArray> changed;
    changed.reserve(keys.size());
    for (const QString& k : keys) {
        QByteArray key = KeyOf(k);
        if (!key.isEmpty())
            changed.push_back(std::move(key));
    }
    // Sorting serves three steps: unique() needs equal keys side by side, GroupWords searches this
    // list by halves, and the loop below walks the old entries forward once.
    std::sort(changed.begin(), changed.end(), KeyLess);
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    if (changed.empty())
        return m_lexicon;

    const Lexicon* old = m_lexicon.get();
    const uint32_t oldEntries = old ? old->m_header->entryCount : 0;
    const uint32_t oldSenses = old ? old->m_header->senseCount : 0;
    const uint32_t oldStrings = old ? old->m_header->stringsSize : 0;
    // New senses and texts are numbered from the end of the old ones, so old entries can be copied
    // byte for byte with their offsets still valid.
    const Built b = BuildGroups(GroupWords(words, &changed), oldSenses, oldStrings);

    // Where the changed keys stand among the old entries: the ranges between
    // them are copied whole, an old entry of a changed key is left out.
    struct Cut {
        uint32_t from, to;          // old entries [from, to) copied before ...
        const lexfmt::Entry* added; // ... this new one (or none)
    };
    std::vector<Cut> cuts;
    cuts.reserve(changed.size() + 1);
    // next is the first old entry that no cut has dealt with yet. With old keys ant, bee, cat and
    // new words for bee and cow, the cuts are [0,1) plus bee, [2,3) plus cow, and an empty tail,
    // giving ant, bee, cat, cow.
    uint32_t next = 0, removed = 0;
    size_t added = 0;
    for (const QByteArray& key : changed) {
        // First old entry not before key.
        uint32_t lo = next, hi = oldEntries;
        while (lo < hi) {
            const uint32_t mid = lo + (hi - lo) / 2;
            const lexfmt::Entry& e = old->m_entries[mid];
            if (CompareKeys(old->m_strings + e.keyOffset, e.keyLength, key.constData(),
                            size_t(key.size())) < 0)
                lo = mid + 1;
            else
                hi = mid;
        }
        Cut cut{next, lo, nullptr};
        next = lo;
        if (lo < oldEntries) {
            const lexfmt::Entry& e = old->m_entries[lo];
            if (CompareKeys(old->m_strings + e.keyOffset, e.keyLength, key.constData(),
                            size_t(key.size())) == 0) {
                // The entry disappears from the array, but its senses and texts are still copied
                // along, so their bytes are recorded as unused.
                m_unused += BytesOf(e, old->m_senses);
                ++removed;
                ++next;
            }
        }
        // The new entries are a subset of the changed keys in the same order, so one running index
        // pairs them; a mismatch means this key has no words left.
        if (added < b.entries.size()) {
            const lexfmt::Entry& n = b.entries[added];
            const QByteArray& nk = b.pool;
            if (CompareKeys(nk.constData() + (n.keyOffset - oldStrings), n.keyLength,
                            key.constData(), size_t(key.size())) == 0)
                cut.added = &b.entries[added++];
        }
        cuts.push_back(cut);
    }
    cuts.push_back({next, oldEntries, nullptr});

    // In the example above this is 3 - 1 + 2 = 4: bee counts once as removed and once as added.
    const uint32_t count = oldEntries - removed + uint32_t(b.entries.size());
    if (count == 0) {
        m_lexicon.reset();
        m_unused = 0;
        return m_lexicon;
    }
    // The maximum can only stay or grow here, even if the longest phrase was just removed; Compact
    // works it out afresh.
    const uint16_t maxWords =
        std::max<uint16_t>(old ? old->m_header->maxPhraseWords : 1, b.maxWords);
    auto lex = Allocate(count, oldSenses + uint32_t(b.senses.size()),
                        oldStrings + uint32_t(b.pool.size()), maxWords);
    auto* data = const_cast<uchar*>(lex->m_data);
    const lexfmt::Header& h = *lex->m_header;
    auto* entries = reinterpret_cast<lexfmt::Entry*>(data + h.entriesOffset);
    for (const Cut& cut : cuts) {
        if (cut.to > cut.from) {
            std::memcpy(entries, old->m_entries + cut.from,
                        (cut.to - cut.from) * sizeof(lexfmt::Entry));
            entries += cut.to - cut.from;
        }
        if (cut.added)
            *entries++ = *cut.added;
    }
    uchar* senses = data + h.sensesOffset;
    // Without an old lexicon there is nothing to copy and old is null; the cuts above are then
    // empty ranges and do not touch it either.
    if (oldSenses)
        std::memcpy(senses, old->m_senses, oldSenses * sizeof(lexfmt::Sense));
    if (!b.senses.empty())
        std::memcpy(senses + oldSenses * sizeof(lexfmt::Sense), b.senses.data(),
                    b.senses.size() * sizeof(lexfmt::Sense));
    uchar* strings = data + h.stringsOffset;
    if (oldStrings)
        std::memcpy(strings, old->m_strings, oldStrings);
    std::memcpy(strings + oldStrings, b.pool.constData(), size_t(b.pool.size()));

    // used is what remains live once the unused bytes are taken off. With 1000 bytes in all, 500
    // unused are still kept, while 501 against 499 trigger packing.
    const size_t used = h.stringsSize + h.senseCount * sizeof(lexfmt::Sense) - m_unused;
    if (m_unused > used) {
        m_lexicon = Compact(*lex);
        m_unused = 0;
    } else {
        m_lexicon = std::move(lex);
    }
    return m_lexicon;
}

// Copies the entries in their existing order, so the result stays sorted, and takes along just the
// senses and texts that an entry still refers to.
std::shared_ptr<const Lexicon> UserLexiconBuilder::Compact(const Lexicon& from) const {
    const lexfmt::Header& fh = *from.m_header;
    uint32_t senses = 0, strings = 0;
    uint16_t maxWords = 1;
    for (uint32_t i = 0; i < fh.entryCount; ++i) {
        const lexfmt::Entry& e = from.m_entries[i];
        senses += e.senseCount;
        // BytesOf includes the sense records, which have their own part of the image, so they are
        // subtracted to leave key and texts.
        strings += uint32_t(BytesOf(e, from.m_senses) - e.senseCount * sizeof(lexfmt::Sense));
        maxWords = std::max<uint16_t>(maxWords, e.words);
    }
    auto lex = Allocate(fh.entryCount, senses, strings, maxWords);
    auto* data = const_cast<uchar*>(lex->m_data);
    const lexfmt::Header& h = *lex->m_header;
    auto* entries = reinterpret_cast<lexfmt::Entry*>(data + h.entriesOffset);
    auto* sense = reinterpret_cast<lexfmt::Sense*>(data + h.sensesOffset);
    char* text = reinterpret_cast<char*>(data + h.stringsOffset);
    uint32_t s = 0, t = 0;
    for (uint32_t i = 0; i < fh.entryCount; ++i) {
        // Works on a copy, since the offsets change while the source lexicon must stay as it is.
        // Each old offset is read before its new value replaces it.
        lexfmt::Entry e = from.m_entries[i];
        std::memcpy(text + t, from.m_strings + e.keyOffset, e.keyLength);
        e.keyOffset = t;
        t += e.keyLength;
        for (uint32_t k = 0; k < e.senseCount; ++k) {
            lexfmt::Sense x = from.m_senses[e.firstSense + k];
            std::memcpy(text + t, from.m_strings + x.textOffset, x.textLength);
            x.textOffset = t;
            t += x.textLength;
            sense[s + k] = x;
        }
        // Set after the loop because the loop still needs the old firstSense to find the senses in
        // the source.
        e.firstSense = s;
        s += e.senseCount;
        entries[i] = e;
    }
    return lex;
}

} // namespace relay32
