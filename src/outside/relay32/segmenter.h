#pragma once
// Sentence bounds: ICU's sentence iterator for the language, with the
// language's abbreviations, initials, list numbers and ordinal dates kept
// inside their sentence.
#include <QString>
#include <utility>
#include <vector>

namespace relay32 {

// Every sentence of text as [start, end): consecutive, covering the text;
// trailing blanks and line breaks belong to the sentence before them.
// lineBreakEnds: a line break ends a sentence; otherwise only an empty line
// does.
std::vector<std::pair<int, int>> SplitSentences(const QString& language, const QString& text,
                                                bool lineBreakEnds);

// The sentence around cursor (clamped to the text): [lb, rb).
void SentenceAt(const QString& language, const QString& text, int cursor, bool lineBreakEnds,
                int* lb, int* rb);

} // namespace relay32
