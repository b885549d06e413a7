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
        const QString c = decoder.isValid() ? QString(decoder.decode(QByteArrayView(&byte, 1)))
                                            : (b < 128 ? QString(QChar(b)) : QString());
        t.toUnicode[b] = c.size() == 1 ? c[0].unicode() : u'\uFFFD';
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
    for (qsizetype i = 0; i < bytes.size(); ++i)
        out[i] = QChar(t.toUnicode[static_cast<unsigned char>(bytes[i])]);
    return out;
}

} // namespace lark
