/*
 * Follows margins, paper and orientation from the page set-up dialog, where centimetre text
 * becomes twips, through a settings record to the printer and the finished PDF. Along the way it
 * checks that the print dialogs can't override the page and that failures lead to the right
 * message. Functions installed in place of the system dialogs play the user, and a
 * MessageBoxRecorder has to exist before the call whose boxes it should catch. The installed
 * functions are process-wide and refer to local variables, so the tests clear them before those
 * variables are gone.
 */
#include "platform/doc_view.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "views/page_setup.h"
#include "views/printing.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace lark;

namespace {

// Controls are found by object name, which is their number as text: 111 is the left margin, 118
// the right, 112 the top and 114 the bottom. An unknown name gives null, which the callers don't
// check.
QLineEdit* Field(CPageSetupDlg& d, const char* id) {
    return d.findChild<QLineEdit*>(QLatin1String(id));
}

TEST(PageSetup, DialogShowsTheRecord) {
    CPageSetupDlg d;
    d.m_bSource = 0;
    d.m_nPageType = 2;
    d.m_nLeft = 1417;
    d.m_nRight = 0;
    d.m_nTop = 850;
    d.m_nBottom = 2835;
    d.m_bPortrait = 0;
    // Fills the controls from the members, so the members have to be set first.
    d.OnInitDialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup - Target Window"));
    EXPECT_TRUE(d.findChild<QRadioButton*>(QStringLiteral("125"))->isChecked());
    // The picture follows the orientation buttons: 134 goes with landscape (125) and 135 with
    // portrait (124).
    EXPECT_EQ(d.PictureId(), 134);
    auto* paper = d.findChild<QComboBox*>(QStringLiteral("119"));
    ASSERT_EQ(paper->count(), 4);
    EXPECT_EQ(paper->itemText(0), QStringLiteral("DIN A4 (21,0 x 29,7 cm)"));
    EXPECT_EQ(paper->itemText(3), QStringLiteral("US-Letter (21,6 x 27,94 cm)"));
    EXPECT_EQ(paper->currentIndex(), 2);
    // Twips are shown in centimetres with two decimals: 1417 * 2.54 / 1440 = 2.499, shown as
    // "2.50".
    EXPECT_EQ(Field(d, "111")->text(), QStringLiteral("2.50"));
    EXPECT_EQ(Field(d, "118")->text(), QStringLiteral("0.00"));
    EXPECT_EQ(Field(d, "112")->text(), QStringLiteral("1.50"));
    EXPECT_EQ(Field(d, "114")->text(), QStringLiteral("5.00"));
    EXPECT_EQ(Field(d, "114")->maxLength(), 5);

    d.findChild<QRadioButton*>(QStringLiteral("124"))->click();
    EXPECT_EQ(d.PictureId(), 135);
    d.m_bSource = 1;
    d.OnInitDialog();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup - Source Window"));
}

// Runs the dialog's OK on one set of fields at a time. Error 7 means a field that can't be read as
// a number, 8 a negative margin, 9 margins too wide for the paper and 10 margins too high. The
// first two name a single field, which gets the focus; the last two concern a pair.
TEST(PageSetup, MarginValidation) {
    struct Case {
        const char* left;
        const char* right;
        const char* top;
        const char* bottom;
        int paper;
        bool portrait;
        int error;             // 0: accepted
        const char* focusedId; // the field that gets the focus on error 7 or 8
    };
    const Case cases[] = {
        {"1,5", "2", "2.5", "0.00", 0, true, 0, nullptr},
        {"0", "0.", "00", "0.0", 0, true, 0, nullptr},
        {"abc", "2", "2", "2", 0, true, 7, "111"},
        {"2", "", "2", "2", 0, true, 7, "118"},
        {"2", "2", ".", "2", 0, true, 7, "112"},
        {"2", "2", "2", "-0", 0, true, 7, "114"},
        {"2", "2", "2", "-1", 0, true, 8, "114"},
        {"-1", "abc", "2", "2", 0, true, 8, "111"},
        {"8", "8", "2", "2", 0, true, 9, nullptr},    // 8 + 8 + 5 = 21 is not below 21.0
        {"8", "7.9", "2", "2", 0, false, 0, nullptr}, // portrait sizes even in landscape
        {"2", "2", "12.35", "12.35", 0, true, 10, nullptr},
        {"5", "4.84", "8", "7.9", 1, true, 0, nullptr},
        {"5", "4.85", "2", "2", 1, true, 9, nullptr},
        {"2", "2", "15", "15", 2, true, 0, nullptr}, // US-Legal is 35.56 cm high
        {"2", "2", "11.5", "11.5", 3, true, 10, nullptr},
    };
    for (const Case& c : cases) {
        CPageSetupDlg d;
        // Has to come before the fields are filled, because it writes the members' values into
        // them.
        d.OnInitDialog();
        d.show(); // the focus is checked
        Field(d, "111")->setText(QLatin1String(c.left));
        Field(d, "118")->setText(QLatin1String(c.right));
        Field(d, "112")->setText(QLatin1String(c.top));
        Field(d, "114")->setText(QLatin1String(c.bottom));
        d.findChild<QComboBox*>(QStringLiteral("119"))->setCurrentIndex(c.paper);
        d.findChild<QRadioButton*>(c.portrait ? QStringLiteral("124") : QStringLiteral("125"))
            ->setChecked(true);
        MessageBoxRecorder boxes;
        d.OnOK();
        const std::string what = std::string(c.left) + " " + c.right + " " + c.top + " " + c.bottom;
        if (c.error == 0) {
            EXPECT_TRUE(boxes.Boxes().empty()) << what;
            EXPECT_EQ(d.result(), QDialog::Accepted) << what;
            EXPECT_EQ(d.m_nPageType, c.paper);
            EXPECT_EQ(d.m_bPortrait, c.portrait ? 1 : 0);
        } else {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << what;
            EXPECT_EQ(boxes.Boxes()[0].text, ResString(c.error)) << what;
            // The mask drops the button bits, so only the icon is compared.
            EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
            EXPECT_NE(d.result(), QDialog::Accepted) << what;
            if (c.focusedId) {
                EXPECT_EQ(d.focusWidget(), Field(d, c.focusedId)) << what;
            }
        }
    }
    // what the accepted fields become, in twips with the fraction dropped
    CPageSetupDlg d;
    d.OnInitDialog();
    Field(d, "111")->setText(QStringLiteral("1,5"));
    Field(d, "118")->setText(QStringLiteral("2.54"));
    Field(d, "112")->setText(QStringLiteral("0.00"));
    Field(d, "114")->setText(QStringLiteral("1.0cm"));
    d.OnOK();
    // 1.5 * 1440 / 2.54 = 850.39 becomes 850, and 1.0 gives 566.93, cut to 566 instead of rounded
    // to 567. Letters after the number, as in "1.0cm", are ignored.
    EXPECT_EQ(d.m_nLeft, 850);
    EXPECT_EQ(d.m_nRight, 1440);
    EXPECT_EQ(d.m_nTop, 0);
    EXPECT_EQ(d.m_nBottom, 566);
}

// Pairs each error code with the number of its message. The expected text is fetched by that
// number, so the wording can change without touching the test.
TEST(Printing, ErrorBoxesByCode) {
    const std::pair<int, int> cases[] = {{0x1001, 23}, {0x1002, 22}, {0x1004, 19},
                                         {0x1005, 18}, {0x1007, 21}, {0x1008, 20},
                                         {0x100B, 24}, {0x100C, 17}, {0x1003, 13}};
    for (auto [code, id] : cases) {
        MessageBoxRecorder boxes;
        ShowPrintErrorBox(nullptr, code);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(id)) << code;
    }
}

// The set-up dialog may choose another printer, but paper and orientation belong to the page
// set-up. Changes to them are undone with message 25, while the printer is still taken over.
TEST(Printing, PrintSetupKeepsThePageButTakesThePrinter) {
    PrinterDefaults app;
    app.valid = true;
    app.printerName = QStringLiteral("old");
    app.pageSize = QPageSize(QPageSize::A4);
    // Captured by reference, so a later assignment changes what the installed function returns.
    int answer = IDOK;
    SetPrintSetupDialogFunction([&](QWidget*, PrinterDefaults& p) {
        p.printerName = QStringLiteral("new");
        p.pageSize = QPageSize(QPageSize::Letter);
        return answer;
    });
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(OnFilePrintSetup(nullptr, app));
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(25));
        EXPECT_EQ(app.printerName, QStringLiteral("new"));
        EXPECT_EQ(app.pageSize.id(), QPageSize::A4);
        EXPECT_EQ(app.orientation, QPageLayout::Portrait);
    }
    SetPrintSetupDialogFunction([&](QWidget*, PrinterDefaults& p) {
        p.orientation = QPageLayout::Landscape;
        return answer;
    });
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(OnFilePrintSetup(nullptr, app));
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        // Orientation alone is enough to cause the message and to be put back.
        EXPECT_EQ(app.orientation, QPageLayout::Portrait);
    }
    SetPrintSetupDialogFunction([&](QWidget*, PrinterDefaults& p) {
        p.printerName = QStringLiteral("other");
        return answer;
    });
    for (int a : {IDCANCEL, kPdErrNoDevices}) {
        answer = a;
        MessageBoxRecorder boxes;
        EXPECT_FALSE(OnFilePrintSetup(nullptr, app));
        // The function has already written "other" into its argument, so this shows that its
        // changes reach the defaults only after IDOK. Cancelling is silent, whereas a missing
        // device is reported.
        EXPECT_EQ(app.printerName, QStringLiteral("new"));
        EXPECT_EQ(boxes.Boxes().size(), a == IDCANCEL ? 0u : 1u);
        if (a != IDCANCEL) {
            EXPECT_EQ(boxes.Boxes()[0].text, ResString(21));
        }
    }
    // The same function now succeeds. It changes nothing but the printer name, so no message
    // appears.
    answer = IDOK;
    {
        MessageBoxRecorder boxes;
        EXPECT_TRUE(OnFilePrintSetup(nullptr, app));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(app.printerName, QStringLiteral("other"));
    }
    SetPrintSetupDialogFunction({});
}

// A view that prints its control with a settings record.
class PrintingView : public CView {
public:
    ViewSettingsRecord record;
    // The view is the parent and deletes the control.
    TextControl* control = new TextControl(this);
    // Borrowed from the test, which must set it before printing starts.
    QPrinter* printer = nullptr;
    // A false result means that printing does not go on. On success the page range has been
    // entered in info.
    bool OnPreparePrinting(CPrintInfo* info) override {
        return PreparePrinting(this, record, control, info, printer);
    }
    void OnPrint(QPainter* painter, CPrintInfo* info) override {
        PrintViewPage(painter, record, control, info);
    }
};

// Stays at 0 pages and an invalid size when the file can't be opened.
struct PdfFacts {
    int pages = 0;
    QSizeF mediaBox;
};

PdfFacts ReadPdf(const QString& path) {
    QFile f(path);
    PdfFacts facts;
    if (!f.open(QIODevice::ReadOnly))
        return facts;
    const QByteArray pdf = f.readAll();
    const QString text = QString::fromLatin1(pdf);
    // The character after "/Page" must not be an "s", so page objects are counted but the "/Pages"
    // tree node is not.
    facts.pages = int(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    // Takes the first page box in the file, which is enough here because a print run uses one
    // paper.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0\\s+0\\s+([\\d.]+)\\s+([\\d.]+)"))
            .match(text);
    if (m.hasMatch())
        facts.mediaBox = QSizeF(m.captured(1).toDouble(), m.captured(2).toDouble());
    return facts;
}

TEST(Printing, ViewPrintsToAPdfFileOnItsPaper) {
    QTemporaryDir dir;
    QStringList paragraphs;
    for (int i = 0; i < 150; ++i)
        paragraphs
            << QStringLiteral("Absatz %1: Dieser Satz steht auf einer gedruckten Seite.").arg(i);
    struct Case {
        int pageType;
        bool portrait;
        QSizeF points;
    };
    // The order matters: the A5 landscape case compares its page count with that of the A4 case
    // before it.
    const Case cases[] = {{0, true, {595, 842}}, {1, false, {595, 420}}, {3, true, {612, 792}}};
    int lastPages = 0;
    for (const Case& c : cases) {
        PrintingView view;
        view.record.pageType = c.pageType;
        view.record.portrait = c.portrait ? 1 : 0;
        view.record.leftBorder = view.record.rightBorder = 1417;
        view.record.topBorder = view.record.bottomBorder = 1417;
        view.control->SetText(paragraphs.join(QLatin1Char('\n')));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString file = dir.filePath(QStringLiteral("out%1.pdf").arg(c.pageType));
        printer.setOutputFileName(file);
        view.printer = &printer;
        int dialogs = 0;
        SetPrintDialogFunction([&](QWidget*, QPrinter* p) {
            ++dialogs;
            // the printer was given the record's page
            EXPECT_EQ(PaperCodeOfPageSize(p->pageLayout().pageSize()),
                      PrinterPaperCode(c.pageType));
            EXPECT_EQ(p->pageLayout().orientation(),
                      c.portrait ? QPageLayout::Portrait : QPageLayout::Landscape);
            return IDOK;
        });
        MessageBoxRecorder boxes;
        const int printed = PrintView(&view, &printer);
        // Cleared in every round, because the function refers to this round's dialogs counter and
        // case.
        SetPrintDialogFunction({});
        EXPECT_EQ(dialogs, 1);
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_GE(printed, 2) << c.pageType;
        const PdfFacts facts = ReadPdf(file);
        // The returned count must match the pages really present in the file.
        EXPECT_EQ(facts.pages, printed) << c.pageType;
        // The tolerance covers rounding, since A4 is exactly 595.28 x 841.89 points.
        EXPECT_NEAR(facts.mediaBox.width(), c.points.width(), 1.5) << c.pageType;
        EXPECT_NEAR(facts.mediaBox.height(), c.points.height(), 1.5) << c.pageType;
        if (c.pageType == 1) { // a small landscape sheet needs more pages than A4
            EXPECT_GT(printed, lastPages);
        }
        lastPages = printed;
    }
}

// The print dialog may confirm, cancel or fail, but not change the page. If it does, message 14
// appears, the record's paper and orientation are restored and printing continues.
TEST(Printing, PrintDialogChangesToThePageAreRefused) {
    PrintingView view;
    view.record.pageType = 1;
    view.control->SetText(QStringLiteral("Text"));
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    view.printer = &printer;
    struct Case {
        // Plays the user: it may alter the printer and returns the dialog's answer or an error
        // code.
        std::function<int(QPrinter*)> dialog;
        bool goesOn;
        int box; // 0 none
    };
    const Case cases[] = {
        {[](QPrinter*) { return IDOK; }, true, 0},
        {[](QPrinter*) { return IDCANCEL; }, false, 0},
        {[](QPrinter* p) {
             p->setPageSize(QPageSize(QPageSize::A4));
             return IDOK;
         },
         true, 14},
        {[](QPrinter* p) {
             p->setPageOrientation(QPageLayout::Landscape);
             return IDOK;
         },
         true, 14},
        {[](QPrinter*) { return kPdErrNoDefaultPrn; }, false, 20},
        {[](QPrinter* p) {
             p->setPageSize(QPageSize(QSizeF(100, 100), QPageSize::Millimeter));
             return kPdErrLoadDrvFailure;
         },
         false, 16},
    };
    // View and printer are shared by the cases, so each call must apply the record's page again
    // whatever the previous dialog left behind.
    for (const Case& c : cases) {
        SetPrintDialogFunction([&](QWidget*, QPrinter* p) { return c.dialog(p); });
        MessageBoxRecorder boxes;
        CPrintInfo info;
        EXPECT_EQ(view.OnPreparePrinting(&info), c.goesOn);
        ASSERT_EQ(boxes.Boxes().size(), c.box ? 1u : 0u);
        if (c.box) {
            EXPECT_EQ(boxes.Boxes()[0].text, ResString(c.box));
        }
        if (c.goesOn) {
            EXPECT_EQ(PaperCodeOfPageSize(printer.pageLayout().pageSize()), 11);
            EXPECT_EQ(printer.pageLayout().orientation(), QPageLayout::Portrait);
            // One short word fits on a single page, so the prepared range must end at 1.
            EXPECT_EQ(info.GetMaxPage(), 1);
        }
    }
    SetPrintDialogFunction({});

    // without a control nothing is printed
    CPrintInfo info;
    // Never started on a device, so the call has to return before it draws.
    QPainter painter;
    EXPECT_FALSE(PrintViewPage(&painter, view.record, nullptr, &info));
    EXPECT_FALSE(PreparePrinting(nullptr, view.record, nullptr, &info, &printer));
}

} // namespace
