#pragma once
// The archive library's dialogs. Controls carry object names so that tests
// can find and drive them.
#include <QDialog>
#include <QFont>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QListWidget;
class QRadioButton;
class QSpinBox;
class QTreeWidget;

namespace recallpane {

// Look-up: the best matches of a text with their scores; Take puts the
// chosen translation into the view.
class LookUpDialog : public QDialog {
public:
    explicit LookUpDialog(QWidget* parent);
    void SetQuery(const QString& text, int side, const QFont& font);
    void Search();
    void Take();
    QTreeWidget* Matches() const { return m_matches; }

private:
    QLineEdit* m_query;
    QTreeWidget* m_matches;
    int m_side = 2;
};

class OptionsDialog : public QDialog {
public:
    explicit OptionsDialog(QWidget* parent);
    void accept() override;
    void CreateArchive();

private:
    QComboBox* m_active;
    QListWidget* m_further;
    QSpinBox* m_score;
    QCheckBox* m_doNotTranslate;
    QCheckBox* m_proceed;
    QLineEdit* m_newName;
};

// Import into the main archive, or export from it, through a file.
class TransferDialog : public QDialog {
public:
    TransferDialog(QWidget* parent, bool import);
    void accept() override;

private:
    bool m_import;
    QLineEdit* m_file;
    QComboBox* m_direction;
};

class MergeDialog : public QDialog {
public:
    MergeDialog(QWidget* parent, int direction);
    void accept() override;

private:
    QListWidget* m_inputs;
    QLineEdit* m_add;
    QRadioButton* m_intoArchive;
    QLineEdit* m_output;
    QComboBox* m_direction;
};

class InvertDialog : public QDialog {
public:
    explicit InvertDialog(QWidget* parent);
    void accept() override;

private:
    QLineEdit* m_input;
    QLineEdit* m_output;
};

} // namespace recallpane
