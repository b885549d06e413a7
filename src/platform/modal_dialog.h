#pragma once
// How a modal dialog runs: the program hands in ExecDialog (QDialog's event
// loop until the user closes it); another front end (or a test) hands in its
// own, which may fill and finish the dialog itself. A dialog whose exec()
// goes through RunDialog is run by ExecDialog with QDialog's exec().
#include <functional>

class QDialog;

namespace lark {

// Returns the dialog's result code.
using DialogRunner = std::function<int(QDialog* dialog)>;
// Returns the runner in use before; an empty runner means ExecDialog.
DialogRunner SetDialogRunner(DialogRunner runner);
int ExecDialog(QDialog* dialog);
// Runs `dialog` through the runner handed in.
int RunDialog(QDialog* dialog);

} // namespace lark
