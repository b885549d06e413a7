#pragma once
// On-disk layout of an engine lexicon: written by the lexicon build tool,
// mapped read-only by the engine. Little-endian, all offsets from file start.
//
//   header | entries[entryCount] | senses[senseCount] | string pool (UTF-8)
//
// Entries are sorted by key bytes (memcmp order, shorter first on a tie), so
// a look-up is a binary search on the mapped file.
#include <cstdint>

namespace relay32::lexfmt {

constexpr char kMagic[8] = {'L', 'K', 'L', 'E', 'X', '0', '0', '2'};
constexpr uint32_t kVersion = 2;

// Part-of-speech bits of an entry or sense.
enum Pos : uint8_t {
    PosNoun = 0x01,
    PosVerb = 0x02,
    PosAdj = 0x04,
    PosAdv = 0x08,
    PosArticle = 0x10,
    PosPronoun = 0x20,
    PosFunction = 0x40, // preposition, conjunction, particle
    PosNumber = 0x80,
};

// Grammatical gender of a noun (or the number of a plural-only form), of
// the headword in Entry::gender and of the reading in Sense::gender.
enum Gender : uint8_t {
    GenderNone = 0,
    GenderMasc = 1,
    GenderFem = 2,
    GenderNeut = 3,
    GenderPlural = 4, // a plural form or plural-only noun
};

// Entry flags.
enum EntryFlag : uint8_t {
    EntryCapitalised = 0x01, // the headword is written with a capital (German nouns)
    EntryLowercase = 0x02,   // the headword is (also) written in small letters
};

// Sense flags.
enum SenseFlag : uint8_t {
    SenseMarked = 0x01,  // register label (poetic, archaic, colloquial ...): a poor default
    SenseArticle = 0x02, // the article reading of its headword
    SenseVerb = 0x04,    // a verb reading
    SenseNoun = 0x08,    // a noun reading
    SenseVulgar = 0x10,  // vulgar or slang: kept only where every reading of the headword is
};

struct Header {
    char magic[8];
    uint32_t version;
    uint32_t entryCount;
    uint32_t senseCount;
    uint32_t entriesOffset;
    uint32_t sensesOffset;
    uint32_t stringsOffset;
    uint32_t stringsSize;
    uint16_t maxPhraseWords; // longest headword in words
    uint16_t reserved0;
    char source[4]; // ISO 639-1, NUL-padded
    char target[4];
    uint32_t reserved[4];
};
static_assert(sizeof(Header) == 64);

struct Entry {
    uint32_t keyOffset; // into the string pool: lower-case headword
    uint16_t keyLength;
    uint16_t senseCount;
    uint32_t firstSense;
    uint8_t pos;
    uint8_t words;
    uint8_t flags;
    uint8_t gender; // Gender of the headword (a noun of the source language)
};
static_assert(sizeof(Entry) == 16);

struct Sense {
    uint32_t textOffset;
    uint16_t textLength;
    uint8_t subject; // subject area 0..11 (0 = general)
    uint8_t flags;
    uint8_t pos;    // Pos bits of this reading (the entry's pos is their union)
    uint8_t gender; // Gender of the reading (a noun of the target language)
    uint16_t reserved;
};
static_assert(sizeof(Sense) == 12);

} // namespace relay32::lexfmt
