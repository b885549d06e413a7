#pragma once
// Formatted sentences to and from the tagged form the engine translates.
//
// The tagged form ("LKML") is the sentence's plain text in which every run
// whose character format differs from that of the sentence's first character
// stands between "<hpN>" and "</hpN>", N counting the runs of the sentence
// from 1 in reading order. The engine copies the tags and keeps them around
// the translation of the words they enclosed, so the translation can be
// rendered again with the formats of the source runs.
#include "platform/textctl/text_control.h"

#include <QString>
#include <QTextCharFormat>
#include <functional>
#include <vector>

namespace lkmarkup {

// Longest text the tagged form may take (a 2,048-byte buffer).
constexpr int kMaxLKMLLength = 2047;

// saved: the sentence just saved from its control (formatted, in memory);
// text: its plain text. When the sentence's character formatting is not
// uniform, text is rewritten in the tagged form and the result is non-zero.
// 0 leaves text as it was: the formatting is uniform, the saved sentence
// cannot be read or does not hold text, text already holds something that
// reads as a tag, or the tagged form would exceed kMaxLKMLLength. sentTab
// (where the sentence lies in a table) does not change character formats.
int ConvertText2LKML(const lark::TextTransfer& saved, QString& text, int sentTab);

// Removes, in place, every tag "<hp...>" and "</hp...>" (a tag ends at the
// first '>' and holds no '<'); other text, other tags and an unterminated
// "<hp" stay.
void OutSentClearTags(QString& result);

// Renders lkml (a translation in the tagged form, or plain text) in a text
// control of its own: the whole text in the format of the first character of
// the sentence in saved, each tagged run in the format of the source run of
// the same number (a number without a source run keeps the first
// character's format). Then calls transfer with that control, synchronously,
// so that the caller can save its text. Non-zero when the rendering
// succeeded and transfer returned non-zero; 0 when saved cannot be read or
// holds no text, or transfer is empty. Paragraph formats are not touched; a
// line feed of lkml is a line break inside the paragraph when the source
// sentence holds no paragraph end (white space around it aside).
int ConvertLKML2Text(const lark::TextTransfer& saved, const QString& lkml, int sentTab,
                     std::function<int(lark::TextControl*)> transfer);

// The text ConvertLKML2Text renders, as runs of one format each in the
// formats a formatted save and load of that rendering gives them: inserted
// into a control, they give the text that loading the save would give,
// without the control and the transfer. False (runs empty) where that road
// does not hold: paragraph ends or control characters in the text, a font
// name a transfer changes, no text; and where ConvertLKML2Text fails.
bool LKMLToRuns(const lark::TextTransfer& saved, const QString& lkml, int sentTab,
                std::vector<std::pair<QString, QTextCharFormat>>* runs);

} // namespace lkmarkup
