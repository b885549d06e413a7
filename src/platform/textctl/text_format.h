#pragma once
// Properties and units shared by the text control and its filters.
#include <QTextFormat>

namespace lark {

// Character and list properties of our own on QTextFormat.
enum TextProperty : int {
    kFieldIdProperty = QTextFormat::UserProperty + 1,       // int field id on a field's text
    kUnknownWordProperty = QTextFormat::UserProperty + 2,   // bool: text marked as unknown word
    kListStartProperty = QTextFormat::UserProperty + 3,     // int: first number of a list
    kListContinueProperty = QTextFormat::UserProperty + 4,  // bool: numbering carries on
    kSavedUnderlineProperty = QTextFormat::UserProperty + 5 // underline style under a mark
};

// A paragraph this long keeps its glyphs once laid out: without them every
// caret placement and every paint would analyse the whole paragraph again.
constexpr int kLongParagraph = 64 * 1024;

// Document units are pixels at 96 dpi; measurements at the interface are twips.
constexpr double kTwipsPerUnit = 15.0;
inline double TwipsToUnits(double twips) {
    return twips / kTwipsPerUnit;
}
inline int UnitsToTwips(double units) {
    return int(units * kTwipsPerUnit + (units < 0 ? -0.5 : 0.5));
}

} // namespace lark
