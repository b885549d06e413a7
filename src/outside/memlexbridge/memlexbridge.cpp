/*
 * Shows the export and import dialogs for a user dictionary, plus a help window, through plain
 * functions that a host calls by name. A start call picks the static slot of its kind, builds a
 * TmDialog when the slot is empty, adds it to the shared window set and shows it. The dialog's run
 * button opens the dictionary, hands it to ExportTbx or ImportTbx and writes the outcome into the
 * status label. The stop calls close what the slots hold, and the event filter passes events on to
 * the same window set.
 */
#include "outside/memlexbridge/memlexbridge.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include "outside/memlexbridge/tbx.h"
#include "outside/qeskit/window_set.h"
#include "outside/tonguekit/tonguekit.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// One set shared by both dialogs and the help window, created on first use. FilterDllMsgTmLk asks
// this set, so a new window of this library has to be added here to take part in the filtering.
qeskit::WindowSet& windows() {
    static qeskit::WindowSet set;
    return set;
}

// The slot is a QPointer, so it turns null by itself once the dialog is destroyed. It is returned
// by reference because startDialog assigns to it.
QPointer<QDialog>& exportDlg() {
    static QPointer<QDialog> d;
    return d;
}
QPointer<QDialog>& importDlg() {
    static QPointer<QDialog> d;
    return d;
}

// Looks up a string in the language that belongs to the GUI language number, so each caller passes
// its own guiLang and no language is kept globally.
QString text(int guiLang, int id) {
    return lark::ResString(id, lark::ResLanguageFromGui(guiLang));
}

// The export or import dialog of a direction: a file, the button that
// does the work, and a line that says what was done or why nothing was.
// The library shows no message boxes of its own, so the line is the answer.
class TmDialog : public QDialog {
public:
    // Builds the whole window in code. The one flag, exporting, selects the object name, the texts
    // and later the file dialog and the transfer function.
    TmDialog(bool exporting, int direction, int guiLang, QWidget* owner)
        : QDialog(owner), m_exporting(exporting), m_direction(direction), m_guiLang(guiLang) {
        setObjectName(exporting ? "TmExportDlg" : "TmImportDlg");
        // Closing destroys the dialog instead of hiding it. That empties the QPointer slot, and
        // the next start builds a fresh dialog with its own direction and language.
        setAttribute(Qt::WA_DeleteOnClose);
        setWindowTitle(exporting ? text(guiLang, lark::IDS_XMLDICT_EXPORT_TITLE)
                                 : text(guiLang, lark::IDS_XMLDICT_IMPORT_TITLE));
        auto* layout = new QVBoxLayout(this);
        // GetDirection can return null, in which case the label shows an empty language pair.
        const tonguekit::Direction* d = tonguekit::GetDirection(direction);
        const QString pair = d ? tonguekit::GetMenuTxt(direction, guiLang) : QString();
        layout->addWidget(new QLabel((exporting ? text(guiLang, lark::IDS_XMLDICT_EXPORT_LABEL)
                                                : text(guiLang, lark::IDS_XMLDICT_IMPORT_LABEL))
                                         .arg(pair),
                                     this));
        auto* row = new QHBoxLayout;
        m_path = new QLineEdit(this);
        m_path->setObjectName("FilePath");
        auto* browse = new QPushButton(text(guiLang, lark::IDS_XMLDICT_BROWSE), this);
        row->addWidget(m_path);
        row->addWidget(browse);
        layout->addLayout(row);
        m_status = new QLabel(this);
        m_status->setObjectName("Status");
        m_status->setWordWrap(true);
        layout->addWidget(m_status);
        auto* buttons = new QDialogButtonBox(this);
        // The box's accepted signal is not connected, so pressing this button does not close the
        // dialog. It stays open to show the result in the status line.
        auto* run = buttons->addButton(exporting ? text(guiLang, lark::IDS_XMLDICT_EXPORT)
                                                 : text(guiLang, lark::IDS_XMLDICT_IMPORT),
                                       QDialogButtonBox::AcceptRole);
        run->setObjectName("RunButton");
        auto* close = buttons->addButton(QDialogButtonBox::Close);
        layout->addWidget(buttons);
        connect(browse, &QPushButton::clicked, this, [this] {
            const QString filter = QStringLiteral("TBX (*.tbx *.xml);;All files (*)");
            const QString p =
                m_exporting
                    ? QFileDialog::getSaveFileName(this, windowTitle(), m_path->text(), filter)
                    : QFileDialog::getOpenFileName(this, windowTitle(), m_path->text(), filter);
            // A cancelled file dialog returns an empty string, and the path typed before is then
            // kept.
            if (!p.isEmpty())
                m_path->setText(p);
        });
        connect(run, &QPushButton::clicked, this, [this] { Run(); });
        connect(close, &QPushButton::clicked, this, &QDialog::close);
        resize(520, 160);
    }

    // Does the transfer for the path in the edit field. Each way out of the function, early or
    // late, sets the status text, since that label is the only report the user gets.
    void Run() {
        const QString path = m_path->text().trimmed();
        if (path.isEmpty()) {
            m_status->setText(text(m_guiLang, lark::IDS_XMLDICT_CHOOSE_FILE));
            return;
        }
        // The dictionary is opened anew for each run and lives only until Run returns, so the
        // dialog holds no dictionary while it waits for the user.
        lexwright::UserDictionary dictionary;
        QString error;
        if (!dictionary.Open(lexwright::DictionaryPathForDialogs(), &error)) {
            m_status->setText(text(m_guiLang, lark::IDS_WORDLIST_DICTIONARY_NOT_OPENED).arg(error));
            return;
        }
        // The success text takes the path by replacing the characters %2 directly. The failure
        // text uses arg with two strings, which fills both places in one pass, so a %2 inside the
        // path is not mistaken for the place of the error.
        if (m_exporting) {
            int count = 0;
            if (memlexbridge::ExportTbx(dictionary, m_direction, path, &count, &error))
                m_status->setText(lark::ResPlural(lark::IDS_WORDLIST_EXPORTED_ONE,
                                                  lark::IDS_WORDLIST_EXPORTED_MANY, count,
                                                  lark::ResLanguageFromGui(m_guiLang))
                                      .replace(QStringLiteral("%2"), path));
            else
                m_status->setText(text(m_guiLang, lark::IDS_WORDLIST_NOT_WRITTEN).arg(path, error));
            return;
        }
        lexwright::TransferResult result;
        if (memlexbridge::ImportTbx(dictionary, m_direction, path, &result, &error))
            m_status->setText(
                text(m_guiLang, lark::IDS_XMLDICT_IMPORTED).arg(result.added).arg(result.skipped));
        else
            m_status->setText(text(m_guiLang, lark::IDS_XMLDICT_NOTHING_IMPORTED).arg(error));
    }

private:
    bool m_exporting;
    int m_direction;
    int m_guiLang;
    QLineEdit* m_path = nullptr;
    QLabel* m_status = nullptr;
};

// One modeless dialog per kind; a second start brings the open one forward.
int startDialog(QPointer<QDialog>& slot, bool exporting, int direction, int guiLang,
                QWidget* owner) {
    // An unknown direction is refused before any window exists, with -1 as the answer. Otherwise
    // the result is 0, for a new dialog as well as for one already open.
    if (!tonguekit::GetDirection(direction))
        return -1;
    if (!slot) {
        slot = new TmDialog(exporting, direction, guiLang, owner);
        windows().add(slot);
    }
    // show() returns at once, so the caller goes on while the dialog is open. raise() matters for
    // a dialog that was already visible behind other windows.
    slot->show();
    slot->raise();
    return 0;
}

// Does nothing when no dialog is open. The dialog leaves the window set first and is closed after
// that, which also destroys it.
void stopDialog(QPointer<QDialog>& slot) {
    if (slot) {
        windows().remove(slot);
        slot->close();
    }
}

} // namespace

// The two numbers in front are ignored, but they must stay: callers reach this function through
// the StartDlgFn signature.
int StartTmExportDlg(long, long, int direction, int guiLang, QWidget* owner) {
    return startDialog(exportDlg(), true, direction, guiLang, owner);
}

int StartTmImportDlg(long, long, int direction, int guiLang, QWidget* owner) {
    return startDialog(importDlg(), false, direction, guiLang, owner);
}

void StopTmExportDlg(long, int) {
    stopDialog(exportDlg());
}
void StopTmImportDlg(long, int) {
    stopDialog(importDlg());
}

int FilterDllMsgTmLk(QObject* receiver, QEvent* event) {
    return windows().filter(receiver, event);
}

// The library's own help on its two commands, export to the dictionary and
// import (both ask for the import's context).
constexpr int kExportCommand = 32981;
constexpr int kImportCommand = 32982;
// Answers only the two command numbers above and ignores other contexts. Both show the same text,
// in a window that is kept in a static slot and reused while it is open.
void ShowHelp(QWidget* owner, int context, int) {
    static QPointer<QDialog> help;
    if (context != kExportCommand && context != kImportCommand)
        return;
    if (!help) {
        auto* dlg = new QDialog(owner);
        dlg->setObjectName("TmHelp");
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setWindowTitle(QStringLiteral("XML Dictionary"));
        auto* layout = new QVBoxLayout(dlg);
        auto* text = new QTextBrowser(dlg);
        text->setHtml(QStringLiteral(
            "<h3>XML Dictionary</h3><p><b>Export</b> writes the entries of your user dictionary "
            "for the current language pair into a TBX file (the ISO terminology exchange "
            "format), which other translation and terminology tools read.</p><p><b>Import</b> "
            "reads such a file and adds the entries for the current language pair to your user "
            "dictionary; entries you have already are skipped. A file that cannot be read "
            "changes nothing.</p>"));
        layout->addWidget(text);
        help = dlg;
        windows().add(dlg);
    }
    help->show();
    help->raise();
}
