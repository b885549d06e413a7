#pragma once
// The dictionary of idioms: a window that lists the idioms of a translation
// direction with their translations and searches them for a text.
#include <QDialog>
#include <QString>

class QLineEdit;
class QTableWidget;

namespace sayingsbook {

// Shows the dictionary of idioms of a direction (modeless, one window per
// process) at text: the idioms the text contains come first, best first.
// guiLang: 0 German, other values English texts. 0 when it is shown,
// non-zero when the direction has no idiom collection or it cannot be read.
int SYBKShowDlg(int direction, int guiLang, QWidget* frame, const QString& text, int flags);
// The open window, or null.
QDialog* IdiomDialogWindow();
// Closes the window (its direction's list would no longer fit).
void SYBKCloseDlg();

class CIdiomDialog : public QDialog {
    Q_OBJECT
public:
    CIdiomDialog(int direction, int guiLang, QWidget* parent);
    int Direction() const { return m_direction; }
    // Fills the list with the idioms found for text (all idioms when it is
    // empty); the number listed.
    int Search(const QString& text);
    QLineEdit* SearchField() const { return m_search; }
    QTableWidget* List() const { return m_list; }

private:
    int m_direction;
    QLineEdit* m_search = nullptr;
    QTableWidget* m_list = nullptr;
};

} // namespace sayingsbook
