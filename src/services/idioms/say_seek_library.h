#pragma once
// Binds the idiom look-up library SaySeek by name at run time, for one
// language pair (translation direction) at a time and only while look-up is
// on. Without the library every look-up finds nothing; each call tries to
// bind again.
#include "app/frame_panes.h"

#include <QList>
#include <QString>

#include <array>

namespace lark {

class CSaySeekLibrary {
public:
    static constexpr int kPairCount = 11;
    static constexpr const char* kFileName = "SaySeek.dll";

    CSaySeekLibrary() = default;
    ~CSaySeekLibrary(); // Release()
    CSaySeekLibrary(const CSaySeekLibrary&) = delete;
    CSaySeekLibrary& operator=(const CSaySeekLibrary&) = delete;

    // 1 to 100 turns look-up on at that threshold; any other value turns it
    // off (threshold 0). The library hears the new threshold when bound.
    void SetThreshold(int value);
    int IsEnabled() const { return enabled; }
    int Threshold() const { return threshold; }

    // The idioms of text for pair, best first, in list; non-zero when some
    // were found. 0 when look-up is off or the library cannot be bound.
    int LookUp(int pair, const QString& text, long translator, QList<IdiomHit>& list);
    // The idioms that contain word, in list; 0 when off or not bound.
    int LookUpWord(int pair, const QString& word, long translator, QList<IdiomHit>& list);

    // Loads the library and initialises it for pair: 0, or -1 when the pair
    // lies outside 0 to 10, the library or one of its entry points is
    // missing, or it refuses the pair (ErrorString() says which).
    int Bind(int pair);
    // Tells the library to let go of its pair when one is bound.
    void Release();

    QString ErrorString() const { return m_error; }

private:
    int enabled = 0;
    int threshold = 0;
    std::array<int, kPairCount> bound{};
    QString m_error;
};

// The program's one idiom library object, made on first use and released at
// exit.
CSaySeekLibrary& SaySeekLibrary();

} // namespace lark
