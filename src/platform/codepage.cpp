/*
 * Converts text between UTF-16 and two single-byte code pages, and guesses the encoding of bytes
 * that carry no label. The conversions and LooksLikeOem share two tables, which TableOf builds on
 * first use and nothing changes afterwards. IsUtf8Text needs no table, as it checks the byte
 * sequences themselves. LooksLikeOem does not recognise UTF-8, so a caller that must tell all
 * three encodings apart has to ask IsUtf8Text first.
 */
#include "platform/codepage.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace lark {

namespace {

// Both code pages are single-byte: one table of 256 characters, built once
// from the system's converter, serves both directions.
struct Table {
    std::array<char16_t, 256> toUnicode{};
    QHash<char16_t, char> fromUnicode;
};

Table Build(const char* name) {
    Table t;
    QStringDecoder decoder(name, QStringDecoder::Flag::Stateless);
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // Without a converter only ASCII is mapped: byte 0x41 still gives 'A', while 0xE4 gives an
        // empty string and so U+FFFD below.
        const QString c = decoder.isValid() ? QString(decoder.decode(QByteArrayView(&byte, 1)))
                                            : (b < 128 ? QString(QChar(b)) : QString());
        t.toUnicode[b] = c.size() == 1 ? c[0].unicode() : u'\uFFFD';
        // The lowest byte wins where two decode to the same character. Bytes without a character
        // stay out, so U+FFFD in a text becomes '?' like other unmapped characters.
        if (t.toUnicode[b] != u'\uFFFD' && !t.fromUnicode.contains(t.toUnicode[b]))
            t.fromUnicode.insert(t.toUnicode[b], byte);
    }
    return t;
}

const Table& TableOf(CodePage cp) {
    static const Table ansi = Build("windows-1252");
    static const Table oem = Build("IBM850");
    return cp == CodePage::Ibm850 ? oem : ansi;
}

} // namespace

QByteArray ToCodePage(const QString& text, CodePage codePage) {
    const Table& t = TableOf(codePage);
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() &&
            QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += '?'; // one character, two code units
            ++i;
            continue;
        }
        auto it = t.fromUnicode.constFind(c);
        out += it != t.fromUnicode.constEnd() ? it.value() : '?';
    }
    return out;
}

QString FromCodePage(const QByteArray& bytes, CodePage codePage) {
    const Table& t = TableOf(codePage);
    QString out;
    out.resize(bytes.size());
    // The cast turns bytes from 0x80 up into indexes 128 to 255; a signed char would index before
    // the table.
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

bool IsUtf8Text(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return true;
    bool multiByte = false;
    for (qsizetype i = 0; i < bytes.size();) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        int follow = 0;
        char32_t min = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if (b >= 0xC2 && b <= 0xDF) {
            follow = 1;
            min = 0x80;
        } else if (b >= 0xE0 && b <= 0xEF) {
            follow = 2;
            min = 0x800;
        } else if (b >= 0xF0 && b <= 0xF4) {
            follow = 3;
            min = 0x10000;
        } else {
            return false;
        }
        if (i + follow >= bytes.size())
            return false; // cut off at the end
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // followers. C3 A4 gives 3, then (3 << 6) | 0x24 = 0xE4, an 'ä'.
        char32_t c = b & (0x3F >> follow);
        for (int k = 1; k <= follow; ++k) {
            const auto n = static_cast<unsigned char>(bytes[i + k]);
            if ((n & 0xC0) != 0x80)
                return false;
            c = (c << 6) | (n & 0x3F);
        }
        // Refuses overlong forms, such as E0 80 80, whose value 0 is below 0x800, and encoded
        // surrogates, such as ED A0 80 (0xD800).
        if (c < min || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            return false;
        multiByte = true;
        i += follow + 1;
    }
    return multiByte;
}

namespace {

// Letters of the western languages the program translates: a byte that
// decodes to one of them is more likely meant than one giving a rare letter.
int LetterWeight(char16_t c) {
    static const QString common = QStringLiteral(
        "\u00e4\u00f6\u00fc\u00df\u00c4\u00d6\u00dc\u00e9\u00e8\u00ea\u00e0\u00e2\u00e7"
        "\u00f4\u00fb\u00ee\u00eb\u00ef\u00c9\u00c8\u00c0\u00c7\u00f1");
    if (common.contains(QChar(c)))
        return 2;
    return QChar::isLetter(c) ? 1 : 0;
}

// Bytes from 0x80 up count as letters while their meaning is undecided, so two accented letters
// side by side are still scored.
bool IsWordByte(unsigned char b) {
    return b >= 0x80 || (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z');
}

} // namespace

bool LooksLikeOem(const QByteArray& bytes) {
    const Table& ansi = TableOf(CodePage::Windows1252);
    const Table& oem = TableOf(CodePage::Ibm850);
    int ansiScore = 0, oemScore = 0;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] < 0x80)
            continue;
        if (ansi.toUnicode[p[i]] == u'\uFFFD' ||
            (ansi.toUnicode[p[i]] >= 0x80 && ansi.toUnicode[p[i]] <= 0x9F)) {
            oemScore += 2; // a byte Windows-1252 has no character for
            continue;
        }
        // Only bytes inside a word: quotes and signs stand beside blanks.
        if (i == 0 || i + 1 == n || !IsWordByte(p[i - 1]) || !IsWordByte(p[i + 1]))
            continue;
        // "Größe" in code page 850 holds 0x94 and 0xE1: Windows-1252 scores 0 for the quote and 1
        // for á, code page 850 scores 2 each for ö and ß, so 4 beats 1.
        ansiScore += LetterWeight(ansi.toUnicode[p[i]]);
        oemScore += LetterWeight(oem.toUnicode[p[i]]);
    }
    // A tie, as with empty or plain ASCII input, goes to Windows-1252.
    return oemScore > ansiScore;
}

} // namespace lark
