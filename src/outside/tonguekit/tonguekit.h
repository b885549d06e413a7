#pragma once
// Language pairs: the eight translation directions, their language codes,
// display texts and the names of their option, dictionary and subject sections.
#include <QString>
#include <QStringList>

namespace tonguekit {

constexpr int kDirectionCount = 8;

// Windows language identifiers, as the speech and spelling layers use them.
constexpr int kLangIdGerman = 1031;
constexpr int kLangIdEnglish = 1033;
constexpr int kLangIdSpanish = 1034;
constexpr int kLangIdFrench = 1036;
constexpr int kLangIdItalian = 1040;
constexpr int kLangIdDutch = 1043;

// Interface languages as the frame passes them.
constexpr int kGuiGerman = 0;
constexpr int kGuiEnglish = 1;
constexpr int kGuiFrench = 4;

struct Direction {
    int index;
    const char* source;      // ISO 639-1, "de"
    const char* target;      // ISO 639-1, "en"
    const char* lexiconBase; // ISO 639-3 pair of the engine lexicon, "deu-eng"
    int sourceLangId;
    int targetLangId;
    int pair; // language-pair number (same for both orders)
};

// The direction record, or null outside 0..7.
const Direction* GetDirection(int direction);
bool IsValidDirection(int direction);

// Workspace handed to the translator; null when the direction has none.
const char* GetWorkspace(int direction);
// Language-pair number of the direction (both orders share it); negative: none.
int GetReverseLanguagePair(int direction);
// Section names; null when the direction has no such section.
const char* GetOptionSect(int direction);
const char* GetDictSect(int direction);
const char* GetSubjSect(int direction);
// Base name of the system dictionary of a language pair for an edition
// (0 full, 1 middle, 2 basic); null for an unknown pair or edition.
const char* GetSystemDict(int pair, int edition);
// "Source - Target" in the interface language (German for 0, French for 4,
// English otherwise); empty outside 0..7.
QString GetMenuTxt(int direction, int guiLang);
// 0: no user dictionaries for the pair.
int SupportsUserDict(int direction);
// Language codes of the direction, source first ("de_DE", "en_US"); empty
// outside 0..7.
QStringList GetLanguageCodes(int direction);
// Language name in an interface language ("German", "Deutsch", "Allemand").
QString GetLanguageName(const char* iso, int guiLang);
// Direction for an ordered pair of ISO codes, -1 when there is none.
int FindDirection(const QString& source, const QString& target);

} // namespace tonguekit
