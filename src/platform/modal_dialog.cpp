/*
 * Keeps one replaceable runner for the whole program and sends each RunDialog call through it, or
 * to ExecDialog when it is empty.
 */
#include "platform/modal_dialog.h"

#include <QDialog>

#include <utility>

namespace lark {

namespace {

DialogRunner& dialogRunner() {
    static DialogRunner runner;
    return runner;
}

} // namespace

DialogRunner SetDialogRunner(DialogRunner runner) {
    return std::exchange(dialogRunner(), std::move(runner));
}

int ExecDialog(QDialog* dialog) {
    // The qualified call bypasses an overridden exec(), which could otherwise lead back here
    // through RunDialog without end.
    return dialog->QDialog::exec();
}

int RunDialog(QDialog* dialog) {
    if (const DialogRunner& runner = dialogRunner())
        return runner(dialog);
    return ExecDialog(dialog);
}

} // namespace lark
