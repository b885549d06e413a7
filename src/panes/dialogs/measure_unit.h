#pragma once
// Measurement units of tab positions: how many twips a unit holds, its name
// and the text written after a number (also accepted when typing).
#include <QString>
#include <array>

namespace lark {

struct CMeasureUnit {
    int twipsPerUnit;
    int further[4]; // kept with the table; the dialog does not use them
    int nameId;     // string id of the unit's name
    bool space;     // a blank goes between the number and the unit text
    QString text;
};

// The seven rows: 0 inches, 1 cm, 2 pt, 3 picas ("), 4 in, 5 inch, 6 cm.
constexpr int kMeasureUnitCount = 7;
constexpr int kUnitCentimetres = 6;
std::array<CMeasureUnit, kMeasureUnitCount>& MeasureUnits();
// Reloads the unit texts from their names in the string table.
void ReloadMeasureUnitNames();

// Twips as text in the unit of row `unit`: rounded half up to `decimals`
// decimals, trailing zero decimals dropped, then the unit text.
QString TwipsToText(int twips, int decimals, int unit);
// A typed position ("2,5", "1 in", "1inches", "20 pt") in twips; a number
// without a unit is in the unit of row `unit`. False for an empty text or
// an unknown unit.
bool TextToTwips(const QString& text, int* twips, int unit);

} // namespace lark
