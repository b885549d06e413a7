/*
 * Converts lengths between twips and text such as "2.5 cm". Both directions use the table from
 * MeasureUnits(), in which a unit is given by its index, limited to the valid range.
 * ReloadMeasureUnitNames() changes the names that are written as well as those that are
 * understood.
 */
#include "panes/dialogs/measure_unit.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QByteArray>
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

namespace lark {

// One table for all callers, built on the first call and changed in place. TextToTwips() takes the
// first name that matches.
std::array<CMeasureUnit, kMeasureUnitCount>& MeasureUnits() {
    static std::array<CMeasureUnit, kMeasureUnitCount> units{{
        {1440, {180, 720, 1440, 90}, IDS_UNIT_INCHES, false, QStringLiteral("inches")},
        {567, {142, 284, 567, 142}, IDS_UNIT_CM, true, QStringLiteral("cm")},
        {20, {120, 720, 720, 100}, IDS_UNIT_POINTS, true, QStringLiteral("pt")},
        {240, {240, 1440, 1440, 120}, IDS_UNIT_PICAS, true, QStringLiteral("\"")},
        {1440, {180, 720, 1440, 90}, IDS_UNIT_IN, false, QStringLiteral("in")},
        {1440, {180, 720, 1440, 90}, IDS_UNIT_INCH, false, QStringLiteral("inch")},
        {567, {142, 284, 567, 142}, IDS_UNIT_CM, true, QStringLiteral("cm")},
    }};
    return units;
}

void ReloadMeasureUnitNames() {
    for (CMeasureUnit& u : MeasureUnits()) {
        const QString name = ResString(u.nameId);
        if (!name.isEmpty())
            u.text = name;
    }
}

QString TwipsToText(int twips, int decimals, int unit) {
    const CMeasureUnit& u = MeasureUnits()[size_t(std::clamp(unit, 0, kMeasureUnitCount - 1))];
    const bool negative = twips < 0;
    const long long n = std::llabs(static_cast<long long>(twips));
    const long long d = u.twipsPerUnit;
    // Decimal long division, one digit more than asked for the rounding.
    long long whole = n / d;
    // 1000 twips in cm: 1 rest 433, then 7 rest 361 and 6 rest 208; the next digit would be 3, so
    // the text is "1.76 cm".
    long long rest = n % d;
    std::string digits;
    for (int i = 0; i < decimals; ++i) {
        rest *= 10;
        digits.push_back(char('0' + rest / d));
        rest %= d;
    }
    // 566 twips in cm give the digits 99 and a next digit 8: both nines turn to 0 and the carry
    // makes the whole part 1, so "1 cm".
    if (rest * 10 / d >= 5) {
        int i = int(digits.size()) - 1;
        for (; i >= 0; --i) {
            if (digits[size_t(i)] == '9') {
                digits[size_t(i)] = '0';
            } else {
                ++digits[size_t(i)];
                break;
            }
        }
        if (i < 0)
            ++whole;
    }
    while (!digits.empty() && digits.back() == '0')
        digits.pop_back();
    QString text = QString::number(whole);
    if (!digits.empty())
        text += QLatin1Char('.') + QString::fromLatin1(digits.c_str());
    // A value that rounds to zero gets no sign: -1 twip is "0 cm".
    if (negative && (whole != 0 || !digits.empty()))
        text.prepend(QLatin1Char('-'));
    if (u.space)
        text += QLatin1Char(' ');
    return text + u.text;
}

bool TextToTwips(const QString& text, int* twips, int unit) {
    if (text.isEmpty())
        return false;
    QByteArray bytes = text.toLatin1();
    // Only the first comma becomes a decimal point: "2,5" is 2.5, while "1,234.5" stops after
    // 1.234 and fails on the rest ".5".
    const int comma = bytes.indexOf(',');
    if (comma >= 0)
        bytes[comma] = '.';
    // Read like strtod in the C locale, whatever the user's locale is:
    // leading blanks and a plus sign are allowed; nothing read is 0.
    const char* end = bytes.constData();
    const char* const last = end + bytes.size();
    while (end < last && std::isspace(static_cast<unsigned char>(*end)))
        ++end;
    // from_chars reads a minus sign but no plus, so a plus is stepped over here.
    const char* number = end;
    if (number < last && *number == '+')
        ++number;
    float value = 0.0f;
    const auto parsed = std::from_chars(number, last, value, std::chars_format::general);
    // Without a number, end stays where it was, so "cm" alone means 0 cm.
    if (parsed.ec != std::errc::invalid_argument)
        end = parsed.ptr;
    if (parsed.ec == std::errc::result_out_of_range)
        return false;
    while (end < last && (*end == ' ' || *end == '\t'))
        ++end;
    const CMeasureUnit* chosen = nullptr;
    const QString rest = QString::fromLatin1(end);
    if (rest.isEmpty()) {
        chosen = &MeasureUnits()[size_t(std::clamp(unit, 0, kMeasureUnitCount - 1))];
    } else {
        for (const CMeasureUnit& u : MeasureUnits())
            if (rest.compare(u.text, Qt::CaseInsensitive) == 0) {
                chosen = &u;
                break;
            }
    }
    if (!chosen)
        return false;
    const double result = std::round(double(value) * chosen->twipsPerUnit);
    // Keeps infinity, which from_chars can read, and values beyond int out of the cast below. On
    // every failure *twips is unchanged.
    if (!std::isfinite(result) || std::fabs(result) > 2.0e9)
        return false;
    if (twips)
        *twips = int(result);
    return true;
}

} // namespace lark
