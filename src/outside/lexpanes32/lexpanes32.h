#pragma once
// The options and progress dialogs library: the cancel dialog of a running
// translation.
#include <QString>

class QWidget;

namespace lexpanes32 {

// A modeless cancel dialog for a translation run over frame, in the
// interface language guiLang (0 German, 1 English, 4 French); flags is kept
// for callers and has no meaning yet; translator is the dispatcher's handle
// of the run. Null when it cannot be made. Hand the dialog to the
// dispatcher's SetAbortWindow32 so that its Cancel stops the run.
QWidget* CreateCancelDlg(int guiLang, int flags, QWidget* frame, int translator);

// All four are harmless on null and on a widget that is no cancel dialog.
void SetSentNo(QWidget* dlg, int n);
// The number of sentences of the run (0: not known); with it the dialog
// says "sentence n of total" and shows a progress bar.
void SetSentTotal(QWidget* dlg, int total);
void SetSentence(QWidget* dlg, const QString& text);
void DestroyCancelDlg(QWidget* dlg);

// Does what the Cancel button of the cancel dialog that exists
// does (the one made last); nothing when there is none.
void CancelRunningTranslation();

} // namespace lexpanes32
