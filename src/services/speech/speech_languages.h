#pragma once
// The speech languages of the translation directions (Windows language ids:
// 1031 German, 1033 English, 1034 Spanish, 1036 French). Directions without
// an entry have language 0, which the speech library reads with its default
// voice.
namespace lark {

struct SpeechLanguagePair {
    int first = 0;
    int second = 0;
};

// The pair the speech library is set to for a direction.
constexpr SpeechLanguagePair SpeechPairOf(int direction) {
    switch (direction) {
    case 0:
    case 1:
        return {1031, 1033};
    case 4:
    case 8:
        return {1033, 1036};
    case 5:
    case 7:
        return {1031, 1036};
    case 9:
    case 10:
        return {1031, 1034};
    default:
        return {0, 0};
    }
}

// The languages the reading commands speak a direction's source (first) and
// target (second) text with.
constexpr SpeechLanguagePair ReadLanguagesOf(int direction) {
    switch (direction) {
    case 0:
        return {1031, 1033};
    case 1:
        return {1033, 1031};
    case 4:
        return {1033, 1036};
    case 5:
        return {1031, 1036};
    case 7:
        return {1036, 1031};
    case 8:
        return {1036, 1033};
    case 9:
        return {1031, 1034};
    case 10:
        return {1034, 1031};
    default:
        return {0, 0};
    }
}

// The languages the translation loop speaks its results with: side 1 is the
// source, any other side the target. Only four directions have them.
constexpr int SpeechLangIdOf(int direction, int side) {
    switch (direction) {
    case 0:
        return side == 1 ? 1031 : 1033;
    case 1:
        return side == 1 ? 1033 : 1031;
    case 5:
        return side == 1 ? 1031 : 1036;
    case 7:
        return side == 1 ? 1036 : 1031;
    default:
        return 0;
    }
}

} // namespace lark
