#pragma once
// While one exists, error dialogs are recorded instead of shown and answer
// IDOK; other dialogs run as before.
#include "controls/error_dialog.h"
#include "support/dialog_hook.h"

#include <QLabel>
#include <QPoint>
#include <QString>

#include <optional>
#include <vector>

namespace lark {

struct RecordedErrorDialog {
    int templateId = 0;
    QString title;
    QString body;    // the template's own text
    QString message; // item 109
    QPoint topLeft;  // where OnInitDialog placed it
};

class ErrorDialogRecorder {
public:
    ErrorDialogRecorder() {
        test_support::SetDialogHandler(kKey, [this](QDialog* dialog) -> std::optional<int> {
            auto* error = qobject_cast<CErrorDialog*>(dialog);
            if (!error)
                return std::nullopt;
            const auto text = [error](const char* name) {
                const QLabel* label = error->findChild<QLabel*>(QString::fromLatin1(name));
                return label ? label->text() : QString();
            };
            m_dialogs.push_back({error->TemplateId(), error->windowTitle(), text("body"),
                                 text("109"), error->pos()});
            return int(QDialog::Accepted);
        });
    }
    ~ErrorDialogRecorder() { test_support::SetDialogHandler(kKey, {}); }
    ErrorDialogRecorder(const ErrorDialogRecorder&) = delete;
    ErrorDialogRecorder& operator=(const ErrorDialogRecorder&) = delete;
    const std::vector<RecordedErrorDialog>& Dialogs() const { return m_dialogs; }

private:
    static constexpr const char* kKey = " error dialogs"; // before any other handler
    std::vector<RecordedErrorDialog> m_dialogs;
};

} // namespace lark
