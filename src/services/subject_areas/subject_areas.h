#pragma once
// The eleven subject areas the program knows by number (0 is "General"),
// the engine's keys for them and their names: one table for the detection
// message, the subject-area dialog and the assistant.
#include <QDialog>
#include <QString>

class QComboBox;

namespace lark {

constexpr int kSubjectAreaCount = 11;

// 1 to 11 for the keys the program knows (compared case-sensitively), else 0.
int SubjectAreaNumber(const QString& key);
// The engine's key of an area number; empty outside 1 to 11.
QString SubjectAreaKey(int number);
// The name of area 0 to 11 in an interface language (1 English, 4 French,
// anything else German); empty outside 0 to 11.
QString SubjectAreaName(int number, int guiLang);

// The dialog in which the user picks the subject area of the translation.
class CTechVocDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 264;
    CTechVocDlg(QWidget* parent, int language);

    // Shows the dialog modally; QDialog::Accepted or Rejected.
    int DoModal();
    void OnInitDialog();
    void OnOK();
    void OnAdvanced();
    void OnHelp();

    int m_nSelection = 0; // 0 General, 1 to 11 the area; set before, read after
    int m_bAdvanced = 0;  // closed with Advanced
    QComboBox* m_comboAreas = nullptr;
    int m_nLanguage = 0;
};

} // namespace lark
