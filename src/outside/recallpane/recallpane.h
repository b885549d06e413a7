#pragma once
// The sentence archive library: the user's translation memory. It keeps one
// or more archives active at once (the main archive, which takes new pairs,
// and further archives that are only searched), as the archive settings in
// TMSERVER.INI name them, and offers the look-up, settings, import, export,
// merge and invert dialogs.
//
// TMSERVER.INI (current user's data folder; the all-users file may list
// shared archives too):
//   [TMServ]  UserActiveTMs (all-users file: UsersActiveTMs), ActiveTM =
//             name of the main archive, FurtherTMs = names separated by ';',
//             TakeOverScore = the score a sentence needs to be taken over
//             during translation (default 100)
//   [TMs]     name = archive file (relative paths from the INI's folder)
// Without settings the main archive is "Standard" in Archives/Standard.lktm.
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QDialog;
class QWidget;

namespace recallpane {

struct Match;

// Starts (or, with ReInit, restarts) the library for the frame, the current
// translation direction and the interface language (0 German, 1 English, 4
// French). Archives that cannot be opened are left closed and reported by
// LastError.
int LKTMInit(QWidget* frame, int direction, int guiLang, int flags);
int LKTMReInit(QWidget* frame, int direction, int guiLang, int flags);
void LKTMEnd();
// Whether LKTMInit has run since the last LKTMEnd.
bool LKTMIsStarted();

// Looks a sentence up in every active archive of the current direction.
// The best pair's translation goes into *result (at most capacity - 1
// characters) and its score 0 to 100 is returned; 0 when none was found.
// mode 1: the best pair whatever its score; mode 3: only a pair that
// reaches the take-over score. minScore: pairs below it count as none.
int LKTMFind(QString* result, const QString& sentence, int mode, int minScore, int capacity = 5120);
// The score the user wants a pair to reach before it is taken over (the
// archive settings' TakeOverScore, 1 to 100); fallback when the user's
// settings do not name one.
int LKTMTakeOverScore(int fallback);
// True when the main archive is open (archive: -1 for the main one).
bool LKTMIsActiveOpen(int archive);
// The main archive's name, cut to size - 1 characters; its length.
int LKTMNameOfActive(QString* name, int size);

// Stores a pair in the main archive: 1 archived, 3 replaced (same source,
// other target), 4 already there, 2 an empty side, 0 no writable archive
// (stops the caller's loop), -1 an error of the archive file.
int LKTMArchivieren(int direction, const QString& source, const QString& target);

// The look-up dialog for text: side 0 a word of the source, 1 a text of the
// target (searched among the translations), 2 a whole source sentence
// (fuzzy matches). Modeless; the font is that of the text in its view.
void LKTMSucheDlg(const QString& text, int side, const QString& face, int pointSize);
// Modal dialogs.
void LKTMSatzarchivOptionen();
void LKTMSatzpaareImportieren();
void LKTMSatzpaareExportieren();
void LKTMSatzarchiveZusammenfuehren(int direction);
void LKTMShowInvertDlg();
// The main archive and the further ones as text; the further ones
// separated by ';', the main text starting with ';' when there is none.
void LKTMOptGetArchivesHumanRead(QString* main, QString* further);

// Where a taken text goes: side non-zero = the source view, 0 the target.
// The frame installs it; without one, Take does nothing.
using InsertHandler = std::function<void(int side, const QString& text)>;
void SetInsertHandler(InsertHandler handler);

// The last problem with an archive file, for messages; empty when none.
QString LastError();
// The current translation direction the library works in.
int CurrentDirection();
void SetDirection(int direction);
// The look-up dialog when it is open, else null.
QDialog* ActiveLookUpDialog();

// The active archives' best matches for a text (the look-up dialog's list).
std::vector<Match> FindMatches(const QString& text, int minScore, int limit);

} // namespace recallpane
