#pragma once
// Writer of Rich Text Format from a QTextDocument.
#include <QByteArray>

class QTextDocument;

namespace lark {

class RtfWriter {
public:
    // The text from `from` up to, not including, `to` (-1: the end) as an RTF
    // document. Text outside Windows-1252 is written as \u escapes.
    static QByteArray Write(const QTextDocument* doc, int from = 0, int to = -1);
};

} // namespace lark
