// The file, search and print commands as the text view runs them.
#include "app/lk_doc.h"
#include "app/projekt.h"
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"
#include "views/document_files.h"
#include "views/find_replace.h"
#include "views/lk_view.h"
#include "views/printing.h"

#include <QFile>
#include <QLineEdit>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lark {
namespace {

// Gives each test a new document, view and temporary directory, and resets the process-wide state
// the commands work on: the options, the find dialog, the current project and the dialog
// functions. A test may therefore install a dialog function that refers to its own local
// variables, because TearDown removes it before another test runs.
class ViewFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The tests compare English text such as the caption "Source Text - ", so the language is
        // fixed before the view is built.
        SetResourceLanguage(ResLanguage::English);
        ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                            lksettings::QESstring("release12"), {}, {}),
                  nullptr);
        ASSERT_NE(lksettings::_InitLKGui({}), nullptr);
        view = std::make_unique<CInputView>(&doc);
        view->resize(700, 500);
    }
    // The order mirrors SetUp. The dialog is deleted while the state still points to it, since
    // resetting the state drops that pointer, and the view is destroyed before the options are
    // closed.
    void TearDown() override {
        if (CFindReplaceDialog* d = TheFindReplaceState().dialog)
            delete d;
        TheFindReplaceState() = FindReplaceState{};
        view.reset();
        lksettings::_ExitOptionen();
        CurrentProjekt() = CProjekt();
        SetFileDialogFunction({});
        SetPrintDialogFunction({});
    }
    QTemporaryDir dir;
    // Declared before the view, which is built with its address, so the document outlives the view
    // even if TearDown did not reset it.
    CLKDoc doc;
    std::unique_ptr<CLKView> view;
};

TEST_F(ViewFilesTest, OpenEditSaveAsAndReopen) {
    MessageBoxRecorder boxes;
    ASSERT_TRUE(
        view->LoadFileByName(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-dos.txt"), true));
    // a .txt name asks nothing; the bytes show code page 850
    EXPECT_EQ(view->FileFormat(), 3);
    ASSERT_TRUE(view->LoadFile(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-dos.txt"), 3));
    EXPECT_TRUE(view->Control()->PlainText().contains(QStringLiteral("M\u00fcnchen")));
    EXPECT_EQ(view->RawChangeCounter(), 0);

    const QString target = dir.filePath(QStringLiteral("brief.txt"));
    SetFileDialogFunction([&](QWidget*, const FileDialogRequest& r) {
        // The filter index is not the format number: filter 2 belongs to format 3 here, while for
        // PDF both are 6.
        EXPECT_EQ(r.filterIndex, 2); // DOS text
        return FileDialogAnswer{true, target, 2};
    });
    view->OnFileSaveAs();
    EXPECT_EQ(view->FilePath(), target);
    EXPECT_EQ(view->FileFormat(), 3); // stays DOS text
    // Takes only the part before the first " <", so whatever the caption appends after the path
    // does not matter here.
    EXPECT_EQ(view->FileNameText().section(QStringLiteral(" <"), 0, 0),
              QStringLiteral("Source Text - ") + target);
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    QFile sample(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-dos.txt"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    // Both files are opened without text translation, so this compares raw bytes: the code page
    // and the line ends must survive loading and saving unchanged.
    EXPECT_EQ(saved.readAll(), sample.readAll());

    // nothing changed: no question, as if No
    EXPECT_EQ(view->PromptSaveChanges(), IDNO);
    EXPECT_TRUE(view->OnFileSave());
    EXPECT_TRUE(boxes.Boxes().empty());

    // a stored file that is gone is reported and leaves the view untitled
    EXPECT_FALSE(view->LoadFile(dir.filePath(QStringLiteral("gone.rtf")), 1));
    // The recorder was still empty just before the load, so this one box comes from the failed
    // load.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(view->FilePath().isEmpty());
}

TEST_F(ViewFilesTest, FindCommandOpensTheViewsDialog) {
    view->show();
    view->Control()->SetText(QStringLiteral("eins zwei eins"));
    // The selection covers the first "eins", and the dialog must take it over as its search text.
    view->Control()->SetSelection({0, 4});
    view->OnEditFindReplace(false);
    CFindReplaceDialog* d = TheFindReplaceState().dialog;
    ASSERT_TRUE(d);
    EXPECT_EQ(view->m_findDialog, d);
    EXPECT_EQ(static_cast<QLineEdit*>(d->Item(1152))->text(), QStringLiteral("eins"));
    static_cast<QPushButton*>(d->Item(1))->click();
    // The search continues after the selected word: "eins " fills 0 to 5 and "zwei " 5 to 10, so
    // the second "eins" is 10 to 14.
    EXPECT_EQ(view->Control()->GetSelection(), (Selection{10, 14}));
    view->OnEditFindReplace(true); // the other kind replaces it
    EXPECT_FALSE(TheFindReplaceState().dialog->IsFindOnly());
    // The state is read again because d may no longer exist once the dialog has been replaced.
    EXPECT_EQ(view->m_findDialog, TheFindReplaceState().dialog.data());
}

TEST_F(ViewFilesTest, PrintsItsPagesOnTheRecordsPaper) {
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << QStringLiteral("Zeile %1 des Textes, der gedruckt wird.").arg(i);
    view->Control()->SetText(lines.join(QLatin1Char('\n')));
    doc.m_inputSettings.pageType = 1; // A5
    // 1417 twips are about 2.5 cm, which leaves roughly 9.8 x 16 cm of an A5 sheet for the 120
    // paragraphs, hence more than one page.
    doc.m_inputSettings.topBorder = doc.m_inputSettings.bottomBorder = 1417;
    doc.m_inputSettings.leftBorder = doc.m_inputSettings.rightBorder = 1417;

    // a PDF writer: no dialog
    const QString pdf = dir.filePath(QStringLiteral("a.pdf"));
    QPdfWriter writer(pdf);
    writer.setPageSize(QPageSize(QPageSize::A5));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    const int pages = PrintView(view.get(), &writer);
    EXPECT_GE(pages, 2);

    // a printer: the dialog gets the record's paper
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(dir.filePath(QStringLiteral("b.pdf")));
    int dialogs = 0;
    SetPrintDialogFunction([&](QWidget*, QPrinter* p) {
        ++dialogs;
        // 11 is the paper code expected for the A5 page that the record asks for.
        EXPECT_EQ(PaperCodeOfPageSize(p->pageLayout().pageSize()), 11);
        return IDOK;
    });
    // The same text and record must break into the same number of pages on both devices, so the
    // page breaks may not depend on the kind of output.
    EXPECT_EQ(PrintView(view.get(), &printer), pages);
    EXPECT_EQ(dialogs, 1);
}

// The page boxes of a PDF file: width x height in points, one per page.
QStringList PdfPages(const QString& path) {
    // Searches the raw file as Latin-1, which maps each byte to one character. Sizes are rounded
    // to whole points, so an A5 width of 419.53 becomes 420. A file that can't be opened gives an
    // empty list, which the callers treat as a failure.
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString pdf = QString::fromLatin1(f.readAll());
    QStringList boxes;
    static const QRegularExpression box(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]"));
    for (auto it = box.globalMatch(pdf); it.hasNext();) {
        const auto m = it.next();
        boxes << QStringLiteral("%1x%2")
                     .arg(qRound(m.captured(1).toDouble()))
                     .arg(qRound(m.captured(2).toDouble()));
    }
    return boxes;
}

// Save As PDF and File Save of the same PDF take one road: the page set-up's
// paper and margins, in normal view as in page view.
TEST_F(ViewFilesTest, PdfFilesGoOnThePageSetUpsPaperWhicheverCommandSaves) {
    QStringList lines;
    for (int i = 0; i < 80; ++i)
        lines << QStringLiteral("Zeile %1 des Textes, der als PDF gespeichert wird.").arg(i);
    view->Control()->SetText(lines.join(QLatin1Char('\n')));
    doc.m_inputSettings.pageType = 1; // A5
    doc.m_inputSettings.portrait = true;
    doc.m_inputSettings.topBorder = doc.m_inputSettings.bottomBorder = 1134;
    doc.m_inputSettings.leftBorder = doc.m_inputSettings.rightBorder = 1134;
    view->OnViewNormal();
    ASSERT_TRUE(view->IsNormalView());

    MessageBoxRecorder boxes;
    const QString target = dir.filePath(QStringLiteral("text.pdf"));
    SetFileDialogFunction([&](QWidget*, const FileDialogRequest&) {
        return FileDialogAnswer{true, target, 6};
    });
    view->OnFileSaveAs();
    EXPECT_EQ(view->FileFormat(), 6);
    // Writing the PDF must not leave the view switched to page view.
    EXPECT_TRUE(view->IsNormalView());
    const QStringList saveAs = PdfPages(target);
    ASSERT_GE(saveAs.size(), 2);
    for (const QString& page : saveAs)
        EXPECT_EQ(page, QStringLiteral("420x595")); // A5 in points

    view->Control()->SetSelection({0, 0});
    view->Control()->ReplaceSelection(QStringLiteral("Neu. "));
    // The counter is set by hand to mark the text as changed before File Save. The few inserted
    // characters should not alter the number of pages, so the list of page boxes must stay equal.
    view->SetChangeCounter(2);
    EXPECT_TRUE(view->OnFileSave());
    EXPECT_EQ(PdfPages(target), saveAs);

    // the page set-up's orientation turns the sheet
    doc.m_inputSettings.portrait = false;
    // Writing to the record directly does not go through the view, so the change is marked again
    // before saving.
    view->SetChangeCounter(2);
    EXPECT_TRUE(view->OnFileSave());
    const QStringList landscape = PdfPages(target);
    ASSERT_FALSE(landscape.isEmpty());
    EXPECT_EQ(landscape[0], QStringLiteral("595x420"));
    // With 1134 twips, about 2 cm, at each edge, the height left for text falls from about 17 cm
    // to 10.8 cm, so the same text needs more sheets.
    EXPECT_GT(landscape.size(), saveAs.size());
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace lark
