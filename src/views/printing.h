#pragma once
// Printing of the text views and the application's printer set-up. The
// page (paper, orientation, margins) belongs to each view's settings record
// and changes only through the page set-up dialog: what the printer dialogs
// choose for the page is put back, with a message that says so.
#include "app/lk_doc.h"

#include <QPageSize>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace lark {

class TextControl;
struct CPrintInfo;

// Error codes of the printer dialogs (as the common dialogs number them).
constexpr int kCdErrInitialization = 0x1001;
constexpr int kPdErrSetupFailure = 0x1001;
constexpr int kPdErrParseFailure = 0x1002;
constexpr int kPdErrLoadDrvFailure = 0x1004;
constexpr int kPdErrGetDevModeFail = 0x1005;
constexpr int kPdErrNoDevices = 0x1007;
constexpr int kPdErrNoDefaultPrn = 0x1008;
constexpr int kPdErrPrinterNotFound = 0x100B;
constexpr int kPdErrDefaultDifferent = 0x100C;

// The error box of a printer dialog's error code (13 for an unknown code).
void ShowPrintErrorBox(QWidget* owner, int code);
// The string id ShowPrintErrorBox shows for a code.
int PrintErrorStringId(int code);

// The printer's paper code of a page size (9 A4, 11 A5, 5 Legal, 1 Letter;
// 256 for any other) and back.
int PaperCodeOfPageSize(const QPageSize& size);
QPageSize PageSizeOfPaperCode(int code);

// The printer dialogs: IDOK, IDCANCEL or an error code. The program hands
// in ShowPrintSetupDialog and ShowPrintDialog, the system's dialogs (also
// what an empty function means); another front end (or a test) its own.
// Each setter returns the function in use before.
using PrintSetupDialogFunction = std::function<int(QWidget* owner, PrinterDefaults& printer)>;
using PrintDialogFunction = std::function<int(QWidget* owner, QPrinter* printer)>;
PrintSetupDialogFunction SetPrintSetupDialogFunction(PrintSetupDialogFunction function);
PrintDialogFunction SetPrintDialogFunction(PrintDialogFunction function);
int ShowPrintSetupDialog(QWidget* owner, PrinterDefaults& printer);
int ShowPrintDialog(QWidget* owner, QPrinter* printer);

// File / Print Setup: the printer set-up dialog on the application's
// printer. A changed paper or orientation is refused with error box 25 and
// A4 portrait is kept; the rest (printer, copies) is taken. True after OK.
bool OnFilePrintSetup(QWidget* mainWindow, PrinterDefaults& printer);
// Puts the chosen printer (name and copies) on a printer about to print.
void ApplyPrinterChoice(const PrinterDefaults& choice, QPrinter* printer);

// The paper of a settings record in twips, oriented as the record says.
QSizeF OrientedPaperTwips(const ViewSettingsRecord& record);
// The text area of a printed page in twips (inside the margins).
QRectF PrintTextRect(const ViewSettingsRecord& record);

// Before a view prints: the page count becomes the job's last page, the
// printer gets the record's paper and orientation, the print dialog asks.
// False when printing is refused (cancelled, or a dialog error shown).
bool PreparePrinting(QWidget* owner, const ViewSettingsRecord& record, TextControl* control,
                     CPrintInfo* info, QPrinter* printer);
// One page of a view (info->m_nCurPage); nothing without a control.
bool PrintViewPage(QPainter* painter, const ViewSettingsRecord& record, TextControl* control,
                   const CPrintInfo* info);

} // namespace lark
