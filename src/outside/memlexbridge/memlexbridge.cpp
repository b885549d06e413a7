#include "outside/memlexbridge/memlexbridge.h"

#include "outside/qeskit/window_set.h"

#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

qeskit::WindowSet& windows() {
    static qeskit::WindowSet set;
    return set;
}

QPointer<QDialog>& exportDlg() {
    static QPointer<QDialog> d;
    return d;
}
QPointer<QDialog>& importDlg() {
    static QPointer<QDialog> d;
    return d;
}

// One modeless dialog per kind; a second start brings the open one forward.
int startDialog(QPointer<QDialog>& slot, const char* name, const QString& title, int guiLang,
                QWidget* owner) {
    if (!slot) {
        auto* dlg = new QDialog(owner);
        dlg->setObjectName(name);
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->setWindowTitle(title);
        auto* layout = new QVBoxLayout(dlg);
        layout->addWidget(new QLabel(guiLang == 0
                                         ? QStringLiteral("Benutzerwörterbuch als XML-Datei")
                                         : QStringLiteral("User dictionary as an XML file"),
                                     dlg));
        slot = dlg;
        windows().add(dlg);
    }
    slot->show();
    slot->raise();
    return 0;
}

void stopDialog(QPointer<QDialog>& slot) {
    if (slot) {
        windows().remove(slot);
        slot->close();
    }
}

} // namespace

int StartTmExportDlg(long, long, int, int guiLang, QWidget* owner) {
    return startDialog(exportDlg(), "TmExportDlg",
                       guiLang == 0 ? QStringLiteral("XML-Wörterbuch exportieren")
                                    : QStringLiteral("Export XML Dictionary"),
                       guiLang, owner);
}

int StartTmImportDlg(long, long, int, int guiLang, QWidget* owner) {
    return startDialog(importDlg(), "TmImportDlg",
                       guiLang == 0 ? QStringLiteral("XML-Wörterbuch importieren")
                                    : QStringLiteral("Import XML Dictionary"),
                       guiLang, owner);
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

// The library's own help on its two commands (export to the dictionary 32981, import 32982;
// both ask for context 32982).
void ShowHelp(QWidget* owner, int context, int) {
    static QPointer<QDialog> help;
    if (context != 32981 && context != 32982)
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
            "into an XML file that other programs can read.</p><p><b>Import</b> reads such a "
            "file and adds its entries to your user dictionary.</p>"));
        layout->addWidget(text);
        help = dlg;
        windows().add(dlg);
    }
    help->show();
    help->raise();
}
