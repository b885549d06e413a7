#pragma once
// The main window's static splitter: one row and two columns (or two rows
// and one column), each cell holding one view.
#include <QSplitter>
#include <vector>

namespace lark {

class CLKSplitterWnd : public QSplitter {
    Q_OBJECT
public:
    explicit CLKSplitterWnd(QWidget* parent = nullptr);

    // Sets the grid: rows x cols, one of which must be 1. False for any
    // other grid or when called twice.
    bool CreateStatic(QWidget* parent, int rows, int cols, int firstPaneId = 59648);
    // Puts `view` into a cell; the cells fill in order.
    bool CreateView(int row, int col, QWidget* view, const QSize& initialSize);
    int RowCount() const { return m_rows; }
    int ColumnCount() const { return m_cols; }
    QWidget* GetPane(int row, int col) const;

    // Current and minimum size of a column (side by side) or row (stacked).
    void GetColumnInfo(int col, int& current, int& minimum) const;
    void SetColumnInfo(int col, int ideal, int minimum);
    void GetRowInfo(int row, int& current, int& minimum) const;
    void SetRowInfo(int row, int ideal, int minimum);
    // Puts the two panes one above the other (stacked) or side by side,
    // halving the room between them; both stay shown.
    void SetStacked(bool stacked);
    // Applies the sizes set with SetColumnInfo / SetRowInfo.
    void RecalcLayout();
    // The pane sizes as they were last laid out by the program or moved by
    // the user: what a resize of the owner started from.
    void RememberSizes() { m_lastSizes = sizes(); }
    QList<int> LastSizes() const { return m_lastSizes; }

private:
    int m_rows = 0, m_cols = 0;
    std::vector<int> m_ideal;
    std::vector<int> m_minimum;
    QList<int> m_lastSizes;
};

} // namespace lark
