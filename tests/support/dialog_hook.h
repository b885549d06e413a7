#pragma once
// Tests answer modal dialogs in place of the user: the hook sees each dialog
// run through the program's runner before it runs; returning true means the
// hook has finished it (accepted or rejected) and it does not run. An empty
// hook runs the dialogs again.
#include "platform/modal_dialog.h"

#include <QDialog>

#include <functional>

namespace lark::test_support {

using DialogHook = std::function<bool(QDialog* dialog)>;

inline void SetDialogHook(DialogHook hook) {
    if (!hook) {
        SetDialogRunner({});
        return;
    }
    SetDialogRunner([hook = std::move(hook)](QDialog* dialog) {
        return hook(dialog) ? dialog->result() : ExecDialog(dialog);
    });
}

} // namespace lark::test_support
