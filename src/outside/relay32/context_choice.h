#pragma once
// Choice among a word's readings by what stands around it: the part of
// speech its neighbours ask for (a word after "we" or "to" is a verb, after
// "the" a noun), collocations of the target language, and the subject area
// the other words of the sentence belong to.
#include "outside/relay32/engine.h"

#include <QHash>
#include <QSet>
#include <QString>

namespace relay32 {

// Reorders the readings of the ambiguous words of a (so that the one the
// context asks for comes first). Words whose base the user chose a wording
// for (preferred) keep their order. areas: the subject areas selected for
// the text (by the user or found in it); a reading labelled with one of them
// comes first where another word of the sentence is of that area too, a
// reading of any other area only where two other words are.
void ChooseByContext(Analysis& a, const QString& source, const QString& target,
                     const QHash<QString, QString>& preferred, const QSet<int>& areas = {});

} // namespace relay32
