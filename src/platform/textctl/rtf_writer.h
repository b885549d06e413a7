#pragma once
// Writer of Rich Text Format from a QTextDocument.
#include <QByteArray>

class QTextDocument;

namespace lark {

class RtfWriter {
public:
    // The text from `from` up to, not including, `to` (-1: the end) as an RTF
    // document. Text outside Windows-1252 is written as \u escapes.
    // A part (partOnly) never ends with the document's closing paragraph
    // mark, even when it spans all the text: inserted elsewhere it must not
    // break the paragraph it lands in.
    static QByteArray Write(const QTextDocument* doc, int from = 0, int to = -1,
                            bool partOnly = false);
};

} // namespace lark
