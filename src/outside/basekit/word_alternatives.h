#pragma once
// Records of word alternatives exchanged with the translation engine. They
// keep the fields and limits of the fixed-size records the frame and the
// engine share; where those carried a pointer, an index stands.
#include <QString>

namespace basekit {

constexpr int kMaxWordLength = 255;         // characters of a word or wording
constexpr int kMaxSelectedRecords = 64;     // IAW_SelectedWA_t per sentence
constexpr int kMaxTranslationRecords = 256; // IAW_Translation_t per sentence
constexpr int kMaxSelectableRecords = 32;   // IAW_SelectableWA_t per result

// One wording of a word alternative.
struct IAW_Translation_t {
    QString text;      // the wording, at most kMaxWordLength characters
    int subject = 0;   // subject area of this reading (0 = general)
    char usable = 'n'; // 'y' usable, 'u' usable (chosen by the user), 'n' not
};

// A word of a translated sentence whose reading can be chosen, as the engine
// reports it with the result.
struct IAW_SelectableWA_t {
    QString base;   // base form of the source word (the engine's key)
    QString source; // the source word as it stands in the sentence
    int count = 0;  // number of its translations
    int first = -1; // index of its first translation in the result's
                    // translation array; set by the receiver, -1 = none
};

// A reading the user chose, handed to the engine with the next sentence.
// Its `count` translations follow the previous record's in the shared array.
struct IAW_SelectedWA_t {
    QString base;     // base form of the source word
    int selected = 1; // chosen wording, 1-based, within the record's translations
    int count = 0;    // number of translations it refers to
};

} // namespace basekit
