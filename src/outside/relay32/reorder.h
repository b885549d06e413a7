#pragma once
// Clause-level word order between the engine's languages. Runs on an
// analysed sentence and moves whole words (with the formatting tags that
// stand against them), so that German verb brackets, verb-final clauses and
// inversion come out in English order, and English or French clauses come
// out in German order. It also drops or adds the few words the change of
// order needs ("do" in English negations and questions, the "Sie" of a
// polite command) and puts the finite verb into the subject's person.
#include "outside/relay32/engine.h"

#include <functional>

namespace relay32 {

// Fills w's readings (senses, subjects, pos, base) for a source-language
// key, as the engine would for that word; false when the lexicons do not
// know it. The rules use it to re-join a German verb with its separated
// prefix ("fängt ... an" -> "anfangen").
using ReadingLookup = std::function<bool(const QString& key, WordChoice& w)>;

// Rewrites a.tokens and a.words into target order. Words keep their
// readings and alternatives; the words vector stays in output order, so
// word-alternative groups match their records. Directions without rules
// are left as they are.
void ReorderClauses(Analysis& a, const QString& source, const QString& target,
                    const ReadingLookup& lookup);

} // namespace relay32
