#pragma once
// The learning library: proposes dictionary entries (dictionary
// candidates) from translated sentence pairs in a dialog of its own, from
// which the user takes them into the user dictionary. The program creates
// a secondary translator for a run, creates and starts the dialog and feeds
// it one sentence pair after the other.
#include <QString>

class QWidget;

namespace acquirekit {

class CDictCandidatesDialog;

// The run's own analysis of the direction (its engine lexicon): 0, or -1
// when the direction has no lexicon that can be read.
int AQ_CreateSecondaryTranslator(int guiLang, int direction);
void AQ_DestroySecondaryTranslator();
bool AQ_HasSecondaryTranslator();

// Creates the candidates dialog over owner (or keeps the one that is
// open); the flag is kept for callers. Starting shows it.
CDictCandidatesDialog* AQW_CreateDictCandidatesDialog(QWidget* owner, int guiLang, bool flag);
void AQW_StartDictCandidatesDialog(QWidget* owner, int guiLang);
void AQW_DictCandsDlgSetTotalSentenceCount(long count);
void AQW_DictCandsDlgSetLastSentenceIndex(long number);
// Adds the candidates of one sentence pair to the dialog: the number of new
// candidates, or a negative value when the run must stop (the dialog was
// closed, or there is no secondary translator). translator: the program's
// translator, whose additional dictionaries count as known.
int AQW_ExtractAndShowDictCandidates(const QString& source, const QString& target, long translator,
                                     long reserved, int direction, int guiLang, long flags);

// Closes and removes the dialog; a run that is feeding it stops at its
// next sentence pair.
void AQW_StopDictCandidatesDialog();
// The dialog, or null when none exists.
CDictCandidatesDialog* DictCandidatesDialog();

} // namespace acquirekit
