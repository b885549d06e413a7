#include "platform/textctl/file_kinds.h"

#include "platform/codepage.h"

#include <QStringDecoder>

namespace lark {

const QByteArray kZipFileMagic("PK\x03\x04", 4);
const QByteArray kOleFileMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

namespace {

// Text, not binary: no NUL and hardly any other control character in the
// first few kilobytes (random bytes have one in ten).
bool LooksLikeText(const QByteArray& data) {
    const QByteArray head = data.left(4096);
    qsizetype controls = 0;
    for (const char ch : head) {
        const auto c = static_cast<unsigned char>(ch);
        if (c == 0)
            return false;
        if (c < 0x20 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != 0x1B)
            ++controls;
    }
    return controls * 100 <= head.size();
}

} // namespace

bool LooksLikeWord(const QByteArray& data) {
    if (data.isEmpty())
        return true;
    // Word's binary and zip formats, and the RTF, HTML and XML it also opens
    // under a Word name
    if (data.startsWith(kZipFileMagic) || data.startsWith(kOleFileMagic))
        return true;
    const QByteArray start = data.left(256).trimmed();
    return LooksLikeText(data) &&
           (start.startsWith('{') || start.startsWith('<') || start.startsWith("\xEF\xBB\xBF<"));
}

bool LooksLikeHtml(const QByteArray& data) {
    if (data.startsWith("\xFF\xFE") || data.startsWith("\xFE\xFF"))
        return true; // UTF-16 with its mark
    return data.isEmpty() || LooksLikeText(data);
}

// HTML in the encoding its header names; without one UTF-8 when the bytes
// are UTF-8, else Windows-1252 as older pages were written.
QString DecodeHtml(const QByteArray& data) {
    if (const auto named = QStringConverter::encodingForHtml(data)) {
        QStringDecoder decoder(*named);
        return decoder.decode(data);
    }
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    QStringDecoder ansi("windows-1252");
    return ansi.isValid() ? QString(ansi.decode(data)) : FromCodePage(data, CodePage::Windows1252);
}

} // namespace lark
