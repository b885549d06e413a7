#pragma once
// The scenario manager: the user picks a stored template or project to open
// or delete, or names the current settings to save them. The dialog only
// chooses a key (left in the current scenario's chosen key) and returns a
// code; the frame carries the choice out.
#include <QDialog>
#include <QString>
#include <functional>

class QButtonGroup;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace lark {

class ProjektDlg : public QDialog {
    Q_OBJECT
public:
    // Results besides IDOK (Open) and IDCANCEL (Close).
    static constexpr int kResultSave = 100;
    static constexpr int kResultDelete = 101;
    // Control ids, kept as object names.
    static constexpr int IDC_LIST = 183;
    static constexpr int IDC_NAME = 185;
    static constexpr int IDC_TEMPLATE = 316;
    static constexpr int IDC_PROJECT = 317;
    static constexpr int IDC_SAVE = 3;
    static constexpr int IDC_DELETE = 4;
    static constexpr int IDC_HELP = 159;
    static constexpr int kTemplateId = 253;
    // The name field takes at most this many characters.
    static constexpr int kNameFieldLimit = 32;

    // suggested: the name to offer for saving (checked, without a letter).
    ProjektDlg(QWidget* parent, const QString& suggested);

    // Runs the dialog modally through the program's dialog runner; the result.
    int Run();

    // The name check: deletes every character outside the allowed set
    // (returning how many went), puts the letter of the checked type in
    // front once the dialog stands, and empties a name that is too long
    // (the field keeps its usable start).
    int CheckName(QString& name);

    void OnSave();
    void OnOpen();
    void OnDelete();
    void OnSelChange();
    void OnNameChanged();
    void OnHelp();

    const QString& Key() const { return m_strKey; }
    QListWidget* List() const { return m_list; }
    QLineEdit* NameField() const { return m_name; }
    QRadioButton* TemplateButton() const { return m_template; }
    QRadioButton* ProjectButton() const { return m_project; }
    QPushButton* SaveButton() const { return m_save; }
    QPushButton* DeleteButton() const { return m_delete; }
    QPushButton* OpenButton() const { return m_open; }

private:
    void OnInitDialog();
    void Finish(int result);

    QString m_strKey;
    QLabel* m_typeLabel = nullptr;
    QLabel* m_nameLabel = nullptr;
    QPushButton* m_save = nullptr;
    QPushButton* m_delete = nullptr;
    QLineEdit* m_name = nullptr;
    QListWidget* m_list = nullptr;
    QRadioButton* m_template = nullptr;
    QRadioButton* m_project = nullptr;
    QPushButton* m_open = nullptr;
    bool m_initialised = false;
    int m_result = 0;
};

} // namespace lark
