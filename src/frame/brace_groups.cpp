// Word-alternative groups in a translation: "{first|second|...}" stands where
// the engine offers several wordings. Removing them leaves the text around
// the groups, without the blanks that stood before each group.
#include "frame/main_frame.h"

namespace lark {

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

void TrimBlanksAtEnd(QString& s) {
    qsizetype n = s.size();
    while (n > 0 && IsBlank(s.at(n - 1)))
        --n;
    s.truncate(n);
}

// The "}" that closes the group opened at open, counting groups opened
// inside it; -1 when the group never closes.
qsizetype ClosingBrace(const QString& text, qsizetype open) {
    int depth = 0;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (text.at(i) == u'{') {
            ++depth;
        } else if (text.at(i) == u'}') {
            if (--depth == 0)
                return i;
        }
    }
    return -1;
}

} // namespace

QString CMainFrame::RemoveBraceGroups(const QString& text) {
    if (!text.contains(u'{') || !text.contains(u'}'))
        return text;
    QString result;
    result.reserve(text.size());
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(u'{', pos);
        if (open < 0) {
            result += QStringView(text).mid(pos);
            break;
        }
        const qsizetype close = ClosingBrace(text, open);
        if (close < 0) {
            // A "{" that is never closed is plain text: keep it and go on
            // with what follows, so that nothing behind it is lost.
            result += QStringView(text).mid(pos, open + 1 - pos);
            pos = open + 1;
            continue;
        }
        result += QStringView(text).mid(pos, open - pos);
        TrimBlanksAtEnd(result);
        pos = close + 1;
    }
    TrimBlanksAtEnd(result);
    return result;
}

} // namespace lark
