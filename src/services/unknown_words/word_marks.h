#pragma once
// The unknown-word marks in a text: whole-word occurrences of listed words
// get or lose the control's unknown-word attribute.
#include <QChar>
#include <QString>
#include <QStringList>

namespace lark {

class TextControl;

// The letters a word is made of when whole words are looked for: the ASCII
// letters and the Western European letters of the ANSI code page (without
// the Icelandic and the multiplication and division signs, slashed O).
bool IsWordLetter(QChar c);

// Sets (on) or removes the unknown-word mark on every whole-word occurrence
// of each of words that lies inside [start, end) of the control's text
// (end -1: the end of the text). The control's selection is given back.
// The number of occurrences changed.
int MarkWordsInText(TextControl& control, const QStringList& words, int start, int end, bool on);

// Removes every unknown-word mark of the control's text; its selection is
// given back.
void UnmarkWholeText(TextControl& control);

} // namespace lark
