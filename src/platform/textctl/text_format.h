#pragma once
// Properties and units shared by the text control and its filters.
#include <QBrush>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFormat>
#include <QTextListFormat>

namespace lark {

// Character and list properties of our own on QTextFormat.
enum TextProperty : int {
    kFieldIdProperty = QTextFormat::UserProperty + 1,        // int field id on a field's text
    kUnknownWordProperty = QTextFormat::UserProperty + 2,    // bool: text marked as unknown word
    kListStartProperty = QTextFormat::UserProperty + 3,      // int: first number of a list
    kListContinueProperty = QTextFormat::UserProperty + 4,   // bool: numbering carries on
    kSavedUnderlineProperty = QTextFormat::UserProperty + 5, // underline style under a mark
    // int on a paragraph that only a display break parts from the one
    // before: the character (a blank or a tab) the break stands for
    kDisplayBreakProperty = QTextFormat::UserProperty + 6
};

// The character the paragraph end before `block` stands for when it is a
// display break (a long line shown as several paragraphs); 0 for a real
// paragraph end.
inline char16_t DisplayBreakBefore(const QTextBlock& block) {
    return block.isValid() ? char16_t(block.blockFormat().intProperty(kDisplayBreakProperty)) : 0;
}

// A paragraph this long keeps its glyphs once laid out: without them every
// caret placement and every paint would analyse the whole paragraph again.
constexpr int kLongParagraph = 64 * 1024;

// Shows doc's plain paragraphs longer than limit cut at blanks into several,
// each cut a display break; the number of cuts.
int CutParagraphsOf(QTextDocument* doc, int limit);

// Document units are pixels at 96 dpi; measurements at the interface are twips.
constexpr double kTwipsPerUnit = 15.0;
inline double TwipsToUnits(double twips) {
    return twips / kTwipsPerUnit;
}
inline int UnitsToTwips(double units) {
    return int(units * kTwipsPerUnit + (units < 0 ? -0.5 : 0.5));
}

// The format of a paragraph's mark, taken from the paragraph's first text: a
// list's bullet or number is drawn in it, so a paragraph opened after a
// heading would otherwise show the heading's size.
inline QTextCharFormat ParagraphMarkFormat(const QTextCharFormat& firstText) {
    QTextCharFormat mark;
    mark.setFont(firstText.font());
    if (firstText.hasProperty(QTextFormat::ForegroundBrush))
        mark.setForeground(firstText.foreground());
    return mark;
}

// The number format code a list style is written with in RTF (\\levelnfc):
// 0 decimal, 1/2 upper/lower Roman, 3/4 upper/lower letters, 23 bullet.
inline int ListNumberFormatCode(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    case QTextListFormat::ListDisc:
    case QTextListFormat::ListCircle:
    case QTextListFormat::ListSquare:
        return 23;
    default:
        return 0;
    }
}

} // namespace lark
