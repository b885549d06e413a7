#pragma once
// Records the dispatcher exchanges with its callers, as typed structs with
// the limits of the fixed-size records they stand for.
#include "outside/basekit/word_alternatives.h"

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace relay32 {

constexpr int kTextLimit = 2047;    // characters of a 2,048-byte text field
constexpr int kSentenceLimit = 511; // longest sentence the engine takes
constexpr char kListSeparator = '\x01';

// Status codes of a sentence result.
enum StatusCode : int {
    StatusOk = 0,
    StatusVerySerious = 2, // the translator went away while the sentence waited
    StatusSerious = 3,     // the engine failed inside
    StatusStopped = 40,
    StatusTimeout = 41,
    StatusError = 42,          // the sentence could not be taken (too long, bad handle)
    StatusReducedTimeout = 44, // translated, but the budget ran out before the alternatives
};

// dwData values of the records.
constexpr int kCopyDataSentence = 3;
constexpr int kCopyDataUnknownWords = 58;

// dwData 3: the result of one sentence.
struct SentenceRecord {
    QString target;       // at most kTextLimit characters
    QString unknownWords; // words separated by kListSeparator; "0" = none
    QString compounds;    // same form
    int status = StatusOk;
    int selectableCount = 0; // n, at most basekit::kMaxSelectableRecords
    std::array<basekit::IAW_SelectableWA_t, basekit::kMaxSelectableRecords> selectable;
    // The translations of the selectable alternatives in their order; each
    // alternative's run is as long as its count.
    std::vector<basekit::IAW_Translation_t> translations;
};

// dwData 58: the result of an unknown-word search.
struct UnknownWordsRecord {
    QString unknownWords;
    QString compounds;
    int status = StatusOk;
};

// The option record of a translator.
struct OPTION {
    int32_t searchBreadth = 7;   // readings weighed per word (1..32); fast mode halves it
    int16_t idiomThreshold = 80; // 0..100
    uint32_t flags = 0x0C;       // OptionFlag bits
    // Word-alternatives level: which parts of speech get a group (see
    // GroupPosForLevel). Nouns by default: a business letter stays readable.
    int32_t alternativesLevel = 10;
};
enum OptionFlag : uint32_t {
    OptWordAlternatives = 0x04,     // brace groups and selectable records in results
    OptSentenceAlternatives = 0x08, // keep the next best translations of a sentence
};

// Subject areas: 1 econ ... 11 cooking; 0 none.
constexpr int kSubjectAreaCount = 11;
const char* SubjectKey(int number);    // "econ"; null outside 1..11
int SubjectNumber(const QString& key); // 0 when unknown (case-sensitive)

// A subject-area list: entries with a selected flag each.
struct SGEntry {
    QString key;  // at most 31 characters
    QString name; // display name in the interface language
    int number = 0;
    int32_t selected = 0;
};
struct SGList {
    std::vector<SGEntry> entries;
    int count() const { return int(entries.size()); }
};

// One record of the subject-area frequency table; an empty key ends it.
struct FreqSA {
    QString key; // at most 31 characters
    int32_t count = 0;
};

} // namespace relay32
