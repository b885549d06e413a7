#pragma once
// The Tabs dialog: sets and clears the tab stops of the current paragraph.
// Positions are shown and typed in a measurement unit (centimetres); a typed
// position may name its own unit.
#include <QDialog>
#include <QtGlobal>
#include <array>

class QAbstractButton;
class QComboBox;
class QPushButton;
class QRadioButton;

namespace lark {

// The tab record that passes between the view and the dialog.
struct TabRecord {
    static constexpr quint32 kValid = 6; // alignments and positions are valid
    quint16 count = 0;
    std::array<quint8, 14> alignments{}; // 1 left, 2 right, 3 centred, 4 decimal
    std::array<quint16, 14> positions{}; // twips
    quint32 mask = 0;
};

class CFormatTabDlg : public QDialog {
    Q_OBJECT
public:
    static constexpr int IDD = 167;
    static constexpr int kMaxTabs = 14;
    static constexpr int kMaxTwips = 31680;
    enum ControlId {
        IDC_POSITION = 110,
        IDC_SET = 151,
        IDC_CLEAR = 152,
        IDC_CLEAR_ALL = 153,
        IDC_GROUP = 154,
        IDC_LEFT = 155,
        IDC_CENTER = 156,
        IDC_RIGHT = 157,
        IDC_DECIMAL = 158,
        IDC_HELP = 159,
    };
    struct Entry {
        quint8 alignment = 1;
        quint16 position = 0;
    };

    CFormatTabDlg(TabRecord* record, QWidget* parent = nullptr);

    // The context-help id of a control of the dialog (0 for none).
    static int ContextHelpId(int controlId);

    // The positions in the dialog's unit, with 2 decimals.
    QString TwipsToText(int twips, int decimals = 2) const;
    bool TextToTwips(const QString& text, int* twips) const;

    int Count() const { return m_nCount; }
    const std::array<Entry, kMaxTabs>& Entries() const { return m_tabs; }
    int Unit() const { return m_nUnit; }

    // The buttons' actions, as clicking them runs them. False when Set or
    // Clear refused the input (it stays in the box).
    bool OnSet();
    bool OnClear();
    void OnClearAll();
    void OnSelectTab(int index);
    void UpdateButtons();
    void OnHelp();

    void accept() override;

protected:
    bool event(QEvent* event) override;

private:
    // The typed position read and checked; false after telling the user.
    bool ReadPosition(int* twips);
    void FillList();
    void FocusPosition();
    int CheckedAlignment() const;

    TabRecord* m_pRecord;
    quint16 m_nCount = 0;
    std::array<Entry, kMaxTabs> m_tabs{};
    int m_nUnit;
    QComboBox* m_position = nullptr;
    QPushButton* m_set = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_clearAll = nullptr;
    QPushButton* m_ok = nullptr;
    QRadioButton* m_left = nullptr;
    QRadioButton* m_right = nullptr;
    QRadioButton* m_center = nullptr;
    QRadioButton* m_decimal = nullptr;
};

} // namespace lark
