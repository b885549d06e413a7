/*
 * Turns the bytes of a message file into a vector of lines. The data is refused before any line is
 * split when it is too large, holds a NUL byte or is not valid UTF-8. Each line that is not empty
 * is then cut from its end for the flags and from its start for the translation. The lines gather
 * in a local vector that is handed over last.
 */
#include "msglist/message_file.h"

#include <QStringDecoder>
#include <QStringList>

namespace lark {

namespace {

const QString kFlagsSeparator = QStringLiteral("\t \t");
const QString kTranslationSeparator = QString(8, u'\t');

bool IsLineEnd(QChar c) {
    return c == u'\r' || c == u'\n';
}

} // namespace

bool ParseMessageFile(const QByteArray& data, std::vector<MessageFileLine>* lines) {
    lines->clear();
    if (data.size() > kMaxMessageFileBytes || data.contains('\0'))
        return false;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(data);
    if (decoder.hasError())
        return false;
    std::vector<MessageFileLine> out;
    for (QString line : text.split(u'\n')) {
        // Splitting at LF leaves the CR of a CR LF on the line, so it is taken off here.
        while (!line.isEmpty() && IsLineEnd(line.back()))
            line.chop(1);
        if (line.isEmpty())
            continue;
        MessageFileLine l;
        // The flags follow the last separator: the writer puts them at the
        // end, and a sentence may hold the same characters.
        QString itemText = line;
        const qsizetype sep = line.lastIndexOf(kFlagsSeparator);
        if (sep >= 0) {
            itemText = line.left(sep);
            const QString number = line.mid(sep + kFlagsSeparator.size()).trimmed();
            qsizetype digits = 0;
            if (digits < number.size() && (number[0] == u'-' || number[0] == u'+'))
                ++digits;
            while (digits < number.size() && number[digits].isDigit())
                ++digits;
            bool ok = false;
            // Only the sign and the digits after it count, so "32 x" gives 32; without digits the
            // conversion fails and the flags stay 0.
            const qint64 value = number.left(digits).toLongLong(&ok);
            if (ok)
                l.flags = qint32(value);
        }
        const qsizetype cut = itemText.indexOf(kTranslationSeparator);
        l.hasTranslation = cut >= 0;
        l.sentence = cut >= 0 ? itemText.left(cut) : itemText;
        if (cut >= 0)
            l.translation = itemText.mid(cut + kTranslationSeparator.size());
        out.push_back(std::move(l));
    }
    *lines = std::move(out);
    return true;
}

} // namespace lark
