#pragma once
// Tests answer modal dialogs in place of the user. Every dialog the program
// runs through its dialog runner comes here first: a handler that takes it
// gives its result; a dialog no handler takes runs as the user would see it.
#include "platform/modal_dialog.h"

#include <QDialog>

#include <cstddef>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>

namespace lark::test_support {

// The result of a dialog the handler took, nothing for one it leaves.
using DialogHandler = std::function<std::optional<int>(QDialog* dialog)>;

inline std::map<std::string, DialogHandler>& DialogHandlers() {
    static std::map<std::string, DialogHandler> handlers;
    return handlers;
}

// Sets (an empty handler: removes) the handler under `key`. The runner is
// handed in once and stays: it is never replaced while it runs a dialog.
inline void SetDialogHandler(const std::string& key, DialogHandler handler) {
    static const bool installed = [] {
        SetDialogRunner([](QDialog* dialog) {
            // A copy: a handler may set or remove handlers.
            const std::map<std::string, DialogHandler> handlers = DialogHandlers();
            for (const auto& [name, handle] : handlers)
                if (const std::optional<int> result = handle(dialog))
                    return *result;
            return ExecDialog(dialog);
        });
        return true;
    }();
    (void)installed;
    if (handler)
        DialogHandlers()[key] = std::move(handler);
    else
        DialogHandlers().erase(key);
}

// The hook sees each dialog before it runs; returning true means the hook
// has finished it (accepted or rejected) and it does not run. An empty hook
// lets the dialogs run again.
using DialogHook = std::function<bool(QDialog* dialog)>;
inline void SetDialogHook(DialogHook hook) {
    if (!hook) {
        SetDialogHandler("any dialog", {});
        return;
    }
    SetDialogHandler("any dialog", [hook = std::move(hook)](QDialog* dialog) -> std::optional<int> {
        if (hook(dialog))
            return dialog->result();
        return std::nullopt;
    });
}

// Answers the dialogs of class D in place of the user: `hook` gets the
// dialog as the program made it and returns its result, or whether it was
// confirmed (true: OK). AnswerDialogs<D>({}) lets them run again.
template <class D, class F = std::nullptr_t> void AnswerDialogs(F hook = nullptr) {
    const std::string key = typeid(D).name();
    if constexpr (std::is_same_v<F, std::nullptr_t>) {
        SetDialogHandler(key, {});
    } else {
        SetDialogHandler(key, [hook](QDialog* dialog) mutable -> std::optional<int> {
            D* d = dynamic_cast<D*>(dialog);
            if (!d)
                return std::nullopt;
            if constexpr (std::is_same_v<decltype(hook(*d)), bool>)
                return hook(*d) ? int(QDialog::Accepted) : int(QDialog::Rejected);
            else
                return int(hook(*d));
        });
    }
}

} // namespace lark::test_support
