#pragma once
// The library's dictionary editor: one modeless window per process, opened
// at a word by StartDictDlg and closed by StopDictDlg. It shows the user
// dictionary's entries for the word in the translator's language pair and
// lets the user add, change and delete them.
#include <QColor>
#include <QString>

class QWidget;

namespace lexwright {

// Opens the editor (or brings the open one up) at word for the translator's
// direction. dictionary: the user dictionary's handle (0 none); mode 1 edits
// an entry. owner: the window the editor belongs to (may be null). 0 when
// the editor shows the word, -1 for an empty word.
int StartDictDlg(int translator, int dictionary, int mode, QWidget* owner, const QString& word);
// The same, for the frame's Look Up / Edit Word command.
int StartDictDlgExt(int translator, int dictionary, int mode, QWidget* owner, const QString& word);
// Colours of the open editor (and of the next one): background and the
// light colour of its lists.
void SetUserColors(const QColor& first, const QColor& second);
// Closes the editor when it is open.
void StopDictDlg(int translator);
// The open editor window, or null; and the word it shows.
QWidget* DictDlgWindow();
QString DictDlgWord();

} // namespace lexwright
