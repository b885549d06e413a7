/*
 * Runs the printer set-up, prepares a view's print job and draws its pages. PreparePrinting counts
 * the pages, gives the printer the record's paper and orientation, asks the print dialog and takes
 * over the page range; PrintViewPage then draws a page in the same PrintTextRect the count was
 * based on. Both dialog paths compare paper code and orientation before and after the dialog and
 * refuse a change. The dialogs run through two replaceable functions shared by the whole program,
 * with the system's dialogs as the fallback.
 */
#include "views/printing.h"

#include "controls/error_dialog.h"
#include "platform/doc_view.h"
#include "platform/message_box.h"
#include "platform/textctl/text_control.h"
#include "views/page_setup.h"

#include <QDialogButtonBox>
#include <QPageLayout>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <utility>

namespace lark {
namespace {

constexpr int kErrPrintSetupPage = 25;
constexpr int kErrPrintPage = 14;
constexpr int kErrUserPaper = 16;

// A static inside the function is built on first use, so a setter called while other statics are
// still being built finds it ready. The reference lets the setter replace it.
PrintSetupDialogFunction& setupHook() {
    static PrintSetupDialogFunction f;
    return f;
}
PrintDialogFunction& printHook() {
    static PrintDialogFunction f;
    return f;
}

int Orientation(const QPrinter* printer) {
    return printer->pageLayout().orientation() == QPageLayout::Landscape ? kOrientLandscape
                                                                         : kOrientPortrait;
}

// Answers in the same kOrient codes as the overload for a QPrinter, so that orientations compare
// as plain numbers whichever object they come from.
int Orientation(const PrinterDefaults& p) {
    return p.orientation == QPageLayout::Landscape ? kOrientLandscape : kOrientPortrait;
}

// Serves both before the print dialog and after it, to undo a page change, so the two calls
// produce the same page.
void SetPaper(QPrinter* printer, int paperCode, int orientation) {
    printer->setPageSize(PageSizeOfPaperCode(paperCode));
    printer->setPageOrientation(orientation == kOrientLandscape ? QPageLayout::Landscape
                                                                : QPageLayout::Portrait);
}

int RunPrintSetupDialog(QWidget* owner, PrinterDefaults& p) {
    return setupHook() ? setupHook()(owner, p) : ShowPrintSetupDialog(owner, p);
}

int RunPrintDialog(QWidget* owner, QPrinter* printer) {
    return printHook() ? printHook()(owner, printer) : ShowPrintDialog(owner, printer);
}

} // namespace

int ShowPrintSetupDialog(QWidget* owner, PrinterDefaults& p) {
    // Set-up has nothing to choose without a printer (printing to a file
    // is not offered here).
    if (QPrinterInfo::availablePrinterNames().isEmpty())
        return kPdErrNoDevices;
    QPrinter printer;
    if (!p.printerName.isEmpty())
        printer.setPrinterName(p.printerName);
    printer.setPageSize(p.pageSize.isValid() ? p.pageSize : QPageSize(QPageSize::A4));
    printer.setPageOrientation(p.orientation);
    // A stored count of 0 or less becomes one copy.
    printer.setCopyCount(qMax(1, p.copies));
    QPrintDialog dialog(&printer, owner);
    // set-up only: no page range, no selection, no printing to a file
    dialog.setOptions(QAbstractPrintDialog::PrintShowPageSize);
    // The dialog chooses; it does not print.
    if (auto* buttons = dialog.findChild<QDialogButtonBox*>())
        if (QPushButton* ok = buttons->button(QDialogButtonBox::Ok))
            ok->setText(QStringLiteral("OK"));
    // Cancelling returns before anything is written back, so p keeps its old choice.
    if (dialog.exec() != QDialog::Accepted)
        return IDCANCEL;
    p.valid = true;
    p.printerName = printer.printerName();
    p.pageSize = printer.pageLayout().pageSize();
    p.orientation = printer.pageLayout().orientation();
    p.copies = printer.copyCount();
    return IDOK;
}

int ShowPrintDialog(QWidget* owner, QPrinter* printer) {
    QPrintDialog dialog(printer, owner);
    // The page range offered here is what PreparePrinting reads back through fromPage and toPage.
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintToFile |
                      QAbstractPrintDialog::PrintShowPageSize);
    // Only IDOK or IDCANCEL can come from here; the error codes PreparePrinting handles come from
    // a dialog function set in its place.
    return dialog.exec() == QDialog::Accepted ? IDOK : IDCANCEL;
}

int PrintErrorStringId(int code) {
    switch (code) {
    // The header gives this value two names, kCdErrInitialization and kPdErrSetupFailure, so both
    // show string 23.
    case 0x1001:
        return 23;
    case 0x1002:
        return 22;
    case 0x1004:
        return 19;
    case 0x1005:
        return 18;
    case 0x1007:
        return 21;
    case 0x1008:
        return 20;
    case 0x100B:
        return 24;
    case 0x100C:
        return 17;
    default:
        return 13;
    }
}

void ShowPrintErrorBox(QWidget* owner, int code) {
    ShowErrorBox(owner, PrintErrorStringId(code));
}

int PaperCodeOfPageSize(const QPageSize& size) {
    // These codes must agree with the printerCode column of the paper table, because
    // PreparePrinting compares them with PrinterPaperCode.
    switch (size.id()) {
    case QPageSize::A4:
        return 9;
    case QPageSize::A5:
        return 11;
    case QPageSize::Legal:
        return 5;
    case QPageSize::Letter:
        return 1;
    default:
        return kPrinterPaperUser;
    }
}

QPageSize PageSizeOfPaperCode(int code) {
    // Not a full inverse of PaperCodeOfPageSize: 256 and unknown codes come back as A4, just like
    // 9.
    switch (code) {
    case 11:
        return QPageSize(QPageSize::A5);
    case 5:
        return QPageSize(QPageSize::Legal);
    case 1:
        return QPageSize(QPageSize::Letter);
    default:
        return QPageSize(QPageSize::A4);
    }
}

PrintSetupDialogFunction SetPrintSetupDialogFunction(PrintSetupDialogFunction function) {
    // Handing back the old function lets a test restore it when done.
    return std::exchange(setupHook(), std::move(function));
}

PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction function) {
    return std::exchange(printHook(), std::move(function));
}

bool OnFilePrintSetup(QWidget* mainWindow, PrinterDefaults& printer) {
    // The dialog works on a copy. The caller's record changes only at the assignment after IDOK,
    // so Cancel or an error leaves it as it was.
    PrinterDefaults working = printer;
    // Without this an unset size would read as code 256, and confirming the A4 that
    // ShowPrintSetupDialog starts with would look like a change of paper.
    if (!working.pageSize.isValid())
        working.pageSize = QPageSize(QPageSize::A4);
    const int paper = PaperCodeOfPageSize(working.pageSize);
    const int orientation = Orientation(working);
    const int result = RunPrintSetupDialog(mainWindow, working);
    if (result == IDOK) {
        // With A4 portrait stored, choosing Letter turns code 9 into 1 and brings up box 25. The
        // page becomes A4 portrait even if another one was stored before, while printer name and
        // copies stay as chosen.
        if (PaperCodeOfPageSize(working.pageSize) != paper || Orientation(working) != orientation) {
            ShowErrorBox(mainWindow, kErrPrintSetupPage);
            working.pageSize = QPageSize(QPageSize::A4);
            working.orientation = QPageLayout::Portrait;
        }
        printer = working;
        return true;
    }
    // Without printers, kPdErrNoDevices (0x1007) arrives here and shows string 21. Cancel stays
    // silent.
    if (result != IDCANCEL)
        ShowPrintErrorBox(mainWindow, result);
    return false;
}

void ApplyPrinterChoice(const PrinterDefaults& choice, QPrinter* printer) {
    if (!printer)
        return;
    // An empty name leaves the printer the QPrinter was built with. Paper and orientation are not
    // taken from the choice; PreparePrinting sets them from the view's record.
    if (!choice.printerName.isEmpty())
        printer->setPrinterName(choice.printerName);
    printer->setCopyCount(qMax(1, choice.copies));
}

QSizeF OrientedPaperTwips(const ViewSettingsRecord& record) {
    // A4 landscape swaps 11906 x 16838 into 16838 x 11906.
    const PaperInfo& paper = PaperOfType(record.pageType);
    QSizeF size(paper.widthTwips, paper.heightTwips);
    return record.portrait ? size : size.transposed();
}

QRectF PrintTextRect(const ViewSettingsRecord& record) {
    // Landscape pages are laid out on the landscape sheet: the portrait
    // sheet's text area would run off its bottom and lose the text there.
    const QSizeF paper = OrientedPaperTwips(record);
    // A4 portrait with borders of 1134 twips gives (1134, 1134) to (10772, 15704), a height of
    // 14570. The borders do not turn with the sheet: leftBorder is on the left in landscape too.
    return QRectF(
        QPointF(record.leftBorder, record.topBorder),
        QPointF(paper.width() - record.rightBorder, paper.height() - record.bottomBorder));
}

bool PreparePrinting(QWidget* owner, const ViewSettingsRecord& record, TextControl* control,
                     CPrintInfo* info, QPrinter* printer) {
    if (!control || !info || !printer)
        return false;
    // Counted with the height PrintViewPage later prints with; a different height here would make
    // the last page wrong.
    info->SetMaxPage(control->PageCount(int(PrintTextRect(record).height())));
    const int paperCode = PrinterPaperCode(record.pageType);
    const int orientation = record.portrait ? kOrientPortrait : kOrientLandscape;
    // Without full-page mode the painter's origin is the corner of the printable area, and the
    // text would shift by the printer's own margins.
    printer->setFullPage(true); // the record's margins place the text
    SetPaper(printer, paperCode, orientation);
    const int result = RunPrintDialog(owner, printer);
    // Anything but OK or Cancel is an error code. If the printer then holds a size outside the
    // four known ones, box 16 appears in place of the code's own string.
    if (result != IDOK && result != IDCANCEL) {
        if (PaperCodeOfPageSize(printer->pageLayout().pageSize()) == kPrinterPaperUser)
            ShowErrorBox(owner, kErrUserPaper);
        else
            ShowPrintErrorBox(owner, result);
        return false;
    }
    if (result != IDOK)
        return false;
    // If the record says A4 (9) and the user picks Letter (1), box 14 appears, A4 is set again and
    // the job still goes on.
    if (PaperCodeOfPageSize(printer->pageLayout().pageSize()) != paperCode ||
        Orientation(printer) != orientation) {
        // the message promises that these changes are ignored: both go back
        ShowErrorBox(owner, kErrPrintPage);
        SetPaper(printer, paperCode, orientation);
    }
    // A first page of 0 means that no range was set, and info keeps its own. Pages 2 to 4 are
    // taken over as they are; a missing end keeps the m_nToPage already there.
    if (printer->fromPage() > 0) {
        info->m_nFromPage = printer->fromPage();
        info->m_nToPage = printer->toPage() > 0 ? printer->toPage() : info->m_nToPage;
    }
    return true;
}

bool PrintViewPage(QPainter* painter, const ViewSettingsRecord& record, TextControl* control,
                   const CPrintInfo* info) {
    if (!painter || !control || !info)
        return false;
    return control->PrintPage(*painter, info->m_nCurPage, PrintTextRect(record));
}

} // namespace lark
