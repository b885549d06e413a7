#pragma once
// The word alternatives of a unit's translation hang on the unit as an
// attribute that holds the address of their list. Units never own their
// attributes, so whoever takes a unit's list off or lets a unit go frees
// list and attribute through these functions.
#include "outside/basekit/alternatives.h"

#include <vector>

namespace lark {

class CInternalTranslationUnit;

using AlternativesList = std::vector<basekit::CAlternatives>;

// The unit's list of word alternatives, null when it has none.
AlternativesList* AlternativesOf(CInternalTranslationUnit* unit);
// Hands the list to the unit: the alternatives listen to its changes.
void AttachAlternatives(CInternalTranslationUnit* unit, AlternativesList* list);
// Takes the list off the unit: listeners, list and attribute go.
void DropAlternatives(CInternalTranslationUnit* unit);
// Frees everything hanging on a unit that is about to be deleted.
void ReleaseUnitAttributes(CInternalTranslationUnit* unit);

} // namespace lark
