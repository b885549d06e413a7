#pragma once
// The message list's file: one line per message, UTF-8, ended by CR LF; a
// message is its sentence, eight TABs and the translation when it has one,
// then "\t \t" and its flags as a decimal number.
#include <QByteArray>
#include <QString>

#include <vector>

namespace lark {

struct MessageFileLine {
    QString sentence;
    QString translation;
    bool hasTranslation = false;
    qint32 flags = 0;
};

// The largest message file that is read.
constexpr qint64 kMaxMessageFileBytes = 64 * 1024 * 1024;

// The lines of a message file; false (and nothing in `lines`) for data that
// is no text of this kind: NUL bytes, invalid UTF-8 or too large.
bool ParseMessageFile(const QByteArray& data, std::vector<MessageFileLine>* lines);

} // namespace lark
