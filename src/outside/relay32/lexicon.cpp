/*
 * Maps a dictionary file into memory, checks it once, and then answers look-ups straight from the
 * mapped bytes. For a file, open() does the checking up front, so the look-ups follow offsets
 * without testing them again. Both contains() and find() turn the key into UTF-8 and search
 * through indexOf(), which needs the entries sorted by key bytes. The strings that find() hands
 * out are copies, so a result may outlive the lexicon.
 */
#include "outside/relay32/lexicon.h"

#include <cstring>

namespace relay32 {

std::shared_ptr<const Lexicon> Lexicon::open(const QString& path, QString* error) {
    auto fail = [&](const QString& why) {
        if (error)
            *error = QStringLiteral("%1: %2").arg(path, why);
        return std::shared_ptr<const Lexicon>();
    };
    // The constructor is private, so std::make_shared could not reach it. On an early return this
    // pointer is dropped, and the destructor releases whatever was mapped by then.
    std::shared_ptr<Lexicon> lex(new Lexicon);
    lex->m_file = std::make_unique<QFile>(path);
    if (!lex->m_file->exists())
        return fail(QStringLiteral("lexicon file not found"));
    if (!lex->m_file->open(QIODevice::ReadOnly))
        return fail(lex->m_file->errorString());
    lex->m_size = lex->m_file->size();
    // Must come before the header is read: a shorter file would put some of its fields past the
    // end of the map.
    if (lex->m_size < qint64(sizeof(lexfmt::Header)))
        return fail(QStringLiteral("not a lexicon (too short)"));
    lex->m_data = lex->m_file->map(0, lex->m_size);
    if (!lex->m_data)
        return fail(QStringLiteral("cannot map: ") + lex->m_file->errorString());
    const auto* h = reinterpret_cast<const lexfmt::Header*>(lex->m_data);
    if (std::memcmp(h->magic, lexfmt::kMagic, sizeof h->magic) != 0 ||
        h->version != lexfmt::kVersion)
        return fail(QStringLiteral("not a lexicon of this version"));
    // Every table must lie inside the file before anything is read from it.
    const quint64 size = quint64(lex->m_size);
    // Summed in 64 bits: 0x10000000 entries of 16 bytes would wrap to 0 in 32 bits and pass the
    // size test.
    const quint64 entriesEnd =
        quint64(h->entriesOffset) + quint64(h->entryCount) * sizeof(lexfmt::Entry);
    const quint64 sensesEnd =
        quint64(h->sensesOffset) + quint64(h->senseCount) * sizeof(lexfmt::Sense);
    const quint64 stringsEnd = quint64(h->stringsOffset) + h->stringsSize;
    if (entriesEnd > size || sensesEnd > size || stringsEnd > size || h->entriesOffset % 4 ||
        h->sensesOffset % 4)
        return fail(QStringLiteral("lexicon file is truncated or damaged"));
    lex->m_header = h;
    lex->m_entries = reinterpret_cast<const lexfmt::Entry*>(lex->m_data + h->entriesOffset);
    lex->m_senses = reinterpret_cast<const lexfmt::Sense*>(lex->m_data + h->sensesOffset);
    lex->m_strings = reinterpret_cast<const char*>(lex->m_data + h->stringsOffset);
    // Key offsets count from the start of the string pool. With a pool of 100 bytes, offset 98 and
    // length 3 end at 101 and are refused; length 2 just fits.
    for (uint32_t i = 0; i < h->entryCount; ++i) {
        const lexfmt::Entry& e = lex->m_entries[i];
        if (quint64(e.keyOffset) + e.keyLength > h->stringsSize ||
            quint64(e.firstSense) + e.senseCount > h->senseCount)
            return fail(QStringLiteral("lexicon entry %1 is damaged").arg(i));
    }
    for (uint32_t i = 0; i < h->senseCount; ++i)
        if (quint64(lex->m_senses[i].textOffset) + lex->m_senses[i].textLength > h->stringsSize)
            return fail(QStringLiteral("lexicon sense %1 is damaged").arg(i));
    return lex;
}

Lexicon::~Lexicon() {
    if (m_file && m_data)
        m_file->unmap(const_cast<uchar*>(m_data));
}

QString Lexicon::source() const {
    // A code may fill all four bytes without a closing NUL, so the length is capped at 4.
    return QString::fromLatin1(m_header->source, qstrnlen(m_header->source, 4));
}
QString Lexicon::target() const {
    return QString::fromLatin1(m_header->target, qstrnlen(m_header->target, 4));
}

long Lexicon::indexOf(const QByteArray& key) const {
    // Signed, because hi drops to -1 for an empty lexicon or a key before the first entry.
    long lo = 0, hi = long(m_header->entryCount) - 1;
    while (lo <= hi) {
        const long mid = lo + (hi - lo) / 2;
        const lexfmt::Entry& e = m_entries[mid];
        const size_t n = std::min<size_t>(e.keyLength, size_t(key.size()));
        int c = std::memcmp(m_strings + e.keyOffset, key.constData(), n);
        // Equal up to the shorter length, so the shorter key sorts first: entry "hat" against key
        // "hats" gives -1 and the search moves up.
        if (c == 0)
            c = e.keyLength < key.size() ? -1 : (e.keyLength > key.size() ? 1 : 0);
        if (c == 0)
            return mid;
        if (c < 0)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

bool Lexicon::contains(QStringView key) const {
    return indexOf(key.toUtf8()) >= 0;
}

EntryView Lexicon::find(QStringView key) const {
    EntryView v;
    const long i = indexOf(key.toUtf8());
    // The result has no senses, so valid() is false.
    if (i < 0)
        return v;
    const lexfmt::Entry& e = m_entries[i];
    v.key = QString::fromUtf8(m_strings + e.keyOffset, e.keyLength);
    v.pos = e.pos;
    v.flags = e.flags;
    v.gender = e.gender;
    v.senses.reserve(e.senseCount);
    for (uint32_t s = 0; s < e.senseCount; ++s) {
        const lexfmt::Sense& x = m_senses[e.firstSense + s];
        v.senses.push_back({QString::fromUtf8(m_strings + x.textOffset, x.textLength), x.subject,
                            x.flags, x.pos, x.gender});
    }
    return v;
}

} // namespace relay32
