#include "services/unknown_words/word_marks.h"

#include "platform/textctl/text_control.h"

#include <algorithm>

namespace lark {

bool IsWordLetter(QChar c) {
    const char16_t u = c.unicode();
    if ((u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z'))
        return true;
    switch (u) {
    case 0x0160: // S caron
    case 0x0152: // OE
    case 0x017D: // Z caron
    case 0x0161:
    case 0x0153:
    case 0x017E:
    case 0x0178: // Y diaeresis
        return true;
    default:
        break;
    }
    if (u < 0xC0 || u > 0xFF)
        return false;
    switch (u) {
    case 0xD0: // Eth
    case 0xD7: // multiplication sign
    case 0xD8: // O slash
    case 0xDE: // Thorn
    case 0xF0:
    case 0xF7: // division sign
    case 0xF8:
    case 0xFE:
        return false;
    default:
        return true;
    }
}

int MarkWordsInText(TextControl& control, const QStringList& words, int start, int end, bool on) {
    const int length = control.TextLength();
    if (end < 0 || end > length)
        end = length;
    start = std::clamp(start, 0, end);
    // Only the range and the letter before it are read: a sentence of a
    // long text must not cost the whole text.
    const int from = std::max(0, start - 1);
    const QString text = control.TextRange(from, end - from);
    const int rangeEnd = end - from;
    int changed = 0;
    for (const QString& word : words) {
        if (word.isEmpty())
            continue;
        int pos = start - from;
        while (true) {
            const int hit = int(text.indexOf(word, pos));
            const int behind = hit + int(word.size());
            if (hit < 0 || behind > rangeEnd)
                break;
            const bool startsWord = hit + from == 0 || !IsWordLetter(text.at(hit - 1));
            const bool endsWord = behind == rangeEnd || !IsWordLetter(text.at(behind));
            if (startsWord && endsWord) {
                control.SetUnknownWordMark(hit + from, behind + from, on);
                ++changed;
            }
            pos = behind;
        }
    }
    return changed;
}

void UnmarkWholeText(TextControl& control) {
    control.SetUnknownWordMark(0, -1, false);
}

} // namespace lark
