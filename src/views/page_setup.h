#pragma once
// Paper sizes of the page types and the page set-up dialog, the one place
// where a view's paper, orientation and margins change.
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace lark {

// One paper of the page-type table (type = index).
struct PaperInfo {
    const char* listText;
    int widthTwips, heightTwips; // portrait, for the layout
    double widthCm, heightCm;    // portrait, for the margin check
    int printerCode;             // the printer's paper code
};
constexpr int kPaperTypes = 4;
constexpr int kPrinterPaperUser = 256; // a paper the user sized himself
constexpr int kOrientPortrait = 1;
constexpr int kOrientLandscape = 2;

// The paper of a page type; A4 for an unknown type.
const PaperInfo& PaperOfType(int pageType);
// The printer's paper code of a page type; 9 (A4) for an unknown type.
int PrinterPaperCode(int pageType);
// The page type of a printer paper code; -1 when none matches.
int PageTypeOfPrinterPaper(int code);

// The page set-up dialog (template 113). The caller fills the members from
// the view's settings record before exec() and copies them back after OK.
class CPageSetupDlg : public QDialog {
    Q_OBJECT
public:
    explicit CPageSetupDlg(QWidget* parent = nullptr);

    int m_bSource = 1;   // chooses the title
    int m_nPageType = 0; // 0..3
    int m_nLeft = 0;     // margins in twips
    int m_nRight = 0;
    int m_nTop = 0;
    int m_nBottom = 0;
    int m_bPortrait = 1;

    int exec() override;
    // Fills the items from the members (called by exec, callable by tests).
    bool OnInitDialog();
    void OnOrientation();
    // Checks the fields; ends the dialog with OK only when all are valid.
    void OnOK();
    void OnHelp();
    // Which picture the orientation shows: 135 portrait, 134 landscape.
    int PictureId() const { return m_pictureId; }

    // How a margin field reads: the value in cm, or the error string id
    // (7 not a number, 8 negative) with the value 0.
    static double ReadMargin(const QString& text, int* error);
    // A margin in twips as the fields show it, in cm with two decimals.
    static QString FormatMargin(int twips);

protected:
    bool event(QEvent* e) override;

private:
    void ShowPicture(bool portrait);

    QRadioButton* m_portrait;
    QRadioButton* m_landscape;
    QLabel* m_picture; // item 123
    QComboBox* m_paper;
    QLineEdit* m_left;
    QLineEdit* m_right;
    QLineEdit* m_topField;
    QLineEdit* m_bottomField;
    int m_pictureId = 135;
};

} // namespace lark
