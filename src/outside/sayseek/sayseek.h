#pragma once
// The idiom look-up library: finds the idioms of a sentence for one language
// pair (translation direction) at a time. Loaded by name ("SaySeek") at run
// time; these are the entry points the program takes by name.
#include "outside/sayseek/idiom_table.h"

#include <QList>
#include <QString>

#define SAYSEEK_API extern "C" __attribute__((visibility("default")))

namespace sayseek {
using LookFn = int (*)(const QString& text, long translator, QList<IdiomHit>* list);
using LookWordFn = int (*)(const QString& word, long translator, QList<IdiomHit>* list);
using InitFn = int (*)(int pair);
using FreeFn = void (*)();
using SetThresholdFn = void (*)(int threshold);
} // namespace sayseek

// Replaces *list with the idioms of text that reach the threshold, best
// first; returns their number (0: none, not initialised, look-up off or no
// list). The translator handle is not used by the matcher.
SAYSEEK_API int SaySeekLook(const QString& text, long translator, QList<sayseek::IdiomHit>* list);
// Replaces *list with the idioms that contain word; returns their number.
SAYSEEK_API int SaySeekLookWord(const QString& word, long translator,
                                QList<sayseek::IdiomHit>* list);
// Selects the collection of a language pair: 0 on success, 1 when the pair
// has no collection, 2 when its collection is broken.
SAYSEEK_API int SaySeekInit(int pair);
// Drops the selected collection.
SAYSEEK_API void SaySeekFree();
// 1 to 100: the lowest percentage a hit needs; anything else turns look-up off.
SAYSEEK_API void SaySeekSetTrshld(int threshold);
