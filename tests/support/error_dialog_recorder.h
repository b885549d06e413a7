#pragma once
// While one exists, error dialogs are recorded instead of shown and answer
// IDOK; other dialogs run as before.
#include "controls/error_dialog.h"
#include "platform/modal_dialog.h"

#include <QLabel>
#include <QPoint>
#include <QString>

#include <utility>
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
        m_previous = SetDialogRunner({});
        SetDialogRunner([this, previous = m_previous](QDialog* dialog) {
            auto* error = qobject_cast<CErrorDialog*>(dialog);
            if (!error)
                return previous ? previous(dialog) : ExecDialog(dialog);
            const auto text = [error](const char* name) {
                const QLabel* label = error->findChild<QLabel*>(QString::fromLatin1(name));
                return label ? label->text() : QString();
            };
            m_dialogs.push_back({error->TemplateId(), error->windowTitle(), text("body"),
                                 text("109"), error->pos()});
            return int(QDialog::Accepted);
        });
    }
    ~ErrorDialogRecorder() { SetDialogRunner(std::move(m_previous)); }
    ErrorDialogRecorder(const ErrorDialogRecorder&) = delete;
    ErrorDialogRecorder& operator=(const ErrorDialogRecorder&) = delete;
    const std::vector<RecordedErrorDialog>& Dialogs() const { return m_dialogs; }

private:
    std::vector<RecordedErrorDialog> m_dialogs;
    DialogRunner m_previous;
};

} // namespace lark
