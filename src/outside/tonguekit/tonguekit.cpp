/*
 * Answers look-ups about translation directions, language names and dictionary names from constant
 * tables. A direction's number is its position in four parallel tables and in kDirections, so one
 * range check guards them and their order must stay the same. System dictionaries are found in two
 * steps: the direction gives a pair number, and that number with an edition selects the name. Bad
 * input gives null, -1, 0 or an empty value instead of an error. Nothing here changes at run time,
 * so calls need no order and no locking.
 */
#include "outside/tonguekit/tonguekit.h"

#include <array>
#include <cstring>

namespace tonguekit {
namespace {

// The first number of a record must equal its position: GetDirection goes by position, while
// FindDirection returns the stored number. The last number selects the row in kSystemDicts and is
// shared by opposite directions, so 5 (de to fr) and 7 (fr to de) both carry 4.
constexpr std::array<Direction, kDirectionCount> kDirections{{
    {0, "de", "en", "deu-eng", kLangIdGerman, kLangIdEnglish, 0},
    {1, "en", "de", "eng-deu", kLangIdEnglish, kLangIdGerman, 0},
    {2, "en", "it", "eng-ita", kLangIdEnglish, kLangIdItalian, 1},
    {3, "en", "es", "eng-spa", kLangIdEnglish, kLangIdSpanish, 2},
    {4, "en", "fr", "eng-fra", kLangIdEnglish, kLangIdFrench, 3},
    {5, "de", "fr", "deu-fra", kLangIdGerman, kLangIdFrench, 4},
    {6, "en", "nl", "eng-nld", kLangIdEnglish, kLangIdDutch, 5},
    {7, "fr", "de", "fra-deu", kLangIdFrench, kLangIdGerman, 4},
}};

constexpr std::array<const char*, kDirectionCount> kWorkspaces{
    "lkdeen", "lkende", "lkenit", "lkenes", "lkenfr", "lkdefr", "lkennl", "lkfrde"};
constexpr std::array<const char*, kDirectionCount> kOptionSections{
    "OptDE_EN", "OptEN_DE", "OptEN_IT", "OptEN_ES", "OptEN_FR", "OptDE_FR", "OptEN_NL", "OptFR_DE"};
constexpr std::array<const char*, kDirectionCount> kDictSections{
    "DictDE_EN", "DictEN_DE", "DictEN_IT", "DictEN_ES",
    "DictEN_FR", "DictDE_FR", "DictEN_NL", "DictFR_DE"};
constexpr std::array<const char*, kDirectionCount> kSubjSections{
    "SubjDE_EN", "SubjEN_DE", "SubjEN_IT", "SubjEN_ES",
    "SubjEN_FR", "SubjDE_FR", "SubjEN_NL", "SubjFR_DE"};

// System dictionary base names per language pair and edition.
constexpr int kPairCount = 6;
// Rows follow the pair number and columns the edition, so pair 4 with edition 1 gives
// "lksysdefrm".
constexpr const char* kSystemDicts[kPairCount][3] = {
    {"lksysdeen", "lksysdeenm", "lksysdeenb"}, {"lksysenit", "lksysenitm", "lksysenitb"},
    {"lksysenes", "lksysenesm", "lksysenesb"}, {"lksysenfr", "lksysenfrm", "lksysenfrb"},
    {"lksysdefr", "lksysdefrm", "lksysdefrb"}, {"lksysennl", "lksysennlm", "lksysennlb"},
};

struct LanguageNames {
    const char* iso;
    const char* english;
    const char* german;
    const char* french;
    const char* locale;
};
// Needs a row for every code used in kDirections, because GetLanguageCodes uses the found row
// without a null check.
constexpr std::array<LanguageNames, 6> kLanguages{{
    {"de", "German", "Deutsch", "Allemand", "de_DE"},
    {"en", "English", "Englisch", "Anglais", "en_US"},
    {"it", "Italian", "Italienisch", "Italien", "it_IT"},
    {"es", "Spanish", "Spanisch", "Espagnol", "es_ES"},
    {"fr", "French", "Franz\u00f6sisch", "Fran\u00e7ais", "fr_FR"},
    {"nl", "Dutch", "Niederl\u00e4ndisch", "N\u00e9erlandais", "nl_NL"},
}};

// Compares the text, not the pointer. A null or unknown code gives null, and a found row stays
// valid for the whole run.
const LanguageNames* findLanguage(const char* iso) {
    for (const auto& l : kLanguages)
        if (iso && std::strcmp(l.iso, iso) == 0)
            return &l;
    return nullptr;
}

} // namespace

bool IsValidDirection(int direction) {
    return direction >= 0 && direction < kDirectionCount;
}

const Direction* GetDirection(int direction) {
    return IsValidDirection(direction) ? &kDirections[direction] : nullptr;
}

const char* GetWorkspace(int direction) {
    return IsValidDirection(direction) ? kWorkspaces[direction] : nullptr;
}

// The result is a pair number for GetSystemDict, not the index of the opposite direction: 7 gives
// 4, not 5.
int GetReverseLanguagePair(int direction) {
    return IsValidDirection(direction) ? kDirections[direction].pair : -1;
}

const char* GetOptionSect(int direction) {
    return IsValidDirection(direction) ? kOptionSections[direction] : nullptr;
}

const char* GetDictSect(int direction) {
    return IsValidDirection(direction) ? kDictSections[direction] : nullptr;
}

const char* GetSubjSect(int direction) {
    return IsValidDirection(direction) ? kSubjSections[direction] : nullptr;
}

const char* GetSystemDict(int pair, int edition) {
    // Also catches the -1 that GetReverseLanguagePair gives for a bad direction, so the two calls
    // can be chained unchecked.
    if (pair < 0 || pair >= kPairCount || edition < 0 || edition > 2)
        return nullptr;
    return kSystemDicts[pair][edition];
}

QString GetLanguageName(const char* iso, int guiLang) {
    const LanguageNames* l = findLanguage(iso);
    if (!l)
        return {};
    if (guiLang == kGuiGerman)
        return QString::fromUtf8(l->german);
    if (guiLang == kGuiFrench)
        return QString::fromUtf8(l->french);
    return QString::fromUtf8(l->english);
}

QString GetMenuTxt(int direction, int guiLang) {
    const Direction* d = GetDirection(direction);
    if (!d)
        return {};
    // Names never contain "-": callers split the text at the first one.
    return GetLanguageName(d->source, guiLang) + QStringLiteral(" - ") +
           GetLanguageName(d->target, guiLang);
}

int SupportsUserDict(int direction) {
    return IsValidDirection(direction) ? 1 : 0;
}

QStringList GetLanguageCodes(int direction) {
    const Direction* d = GetDirection(direction);
    if (!d)
        return {};
    return {QString::fromLatin1(findLanguage(d->source)->locale),
            QString::fromLatin1(findLanguage(d->target)->locale)};
}

// Order and letter case both count: "fr" with "de" gives 7, but "fr" with "en" gives -1 because no
// record has that order.
int FindDirection(const QString& source, const QString& target) {
    for (const auto& d : kDirections)
        if (source == QLatin1String(d.source) && target == QLatin1String(d.target))
            return d.index;
    return -1;
}

} // namespace tonguekit
