#pragma once
// Language identification of a text against the installed translation
// directions, on libexttextcat's fingerprints. The answer is a direction
// index, with a finding about line breaks folded into it for whole texts.
#include <QString>

class QWidget;

namespace tonguedetect {

// Flags of LngIdentify.
constexpr int kWholeText = 0x1000; // a document: also judge its line breaks
// The flags a document that was loaded or dropped is judged with.
constexpr int kLoadedDocument = kWholeText | 0x1;

// How a finding about line breaks is folded into a direction: +1 (lines
// seem to be sentences without end marks) adds kFindingOffset, -1 (line
// breaks seem to fall inside sentences) subtracts it.
constexpr int kFindingOffset = 10000;

// The direction a text should be translated in (bit i of installedMask for
// index i is installed; -1 means all):
// - the current direction when the text's language is its source language,
//   or when the language cannot be told (text too short, not one of ours);
// - -1 when the language is known but no installed direction starts from it;
// - for a whole text (kWholeText in flags), otherwise an installed direction
//   from that language, preferring the one back into the current source
//   language;
// - for one sentence of a text the user translates in the current
//   direction, otherwise the reverse direction when the sentence is in the
//   current target language and the reverse is installed, and the current
//   direction for any other language. A sentence leaves the current
//   direction only on evidence of its own: a few words and enough letters,
//   and its language clearly ahead of the current source language; a
//   heading, a table cell or a number keeps the user's direction.
// With kWholeText in flags the finding of LineBreakFinding is folded in.
// guiLang, window and helpPath are for the library's own questions; it
// asks none.
int LngIdentify(const QString& text, int currentDirection, int installedMask, int flags,
                int guiLang, QWidget* window, const QString& helpPath, int firstSentence = 1);

// The direction the identification options work in (the user's choice):
// LngIdentify takes it where its caller gives no valid current direction.
void SetLngIdentifyOptLangPair(int direction);
int LngIdentifyOptLangPair();

// Called at a new text. No call's answer depends on an earlier one, so
// there is nothing to forget.
void ResetLngIdentifyOptNoFile();

// The language of a text as ISO 639-1 ("de", "en", "fr", "it", "es", "nl"),
// empty when it cannot be told.
QString IdentifyLanguage(const QString& text);

// +1 when most lines look like sentences without end marks, -1 when most
// line breaks fall inside sentences (the next line goes on in small
// letters), 0 otherwise or for fewer than four lines.
int LineBreakFinding(const QString& text);

// Splits a result into direction and finding, as the caller unfolds it.
int FindingOf(int result);
int DirectionOf(int result);

// False when the fingerprints could not be loaded; LngIdentify then keeps
// the current direction.
bool Available();

} // namespace tonguedetect
