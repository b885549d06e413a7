/*
 * Keeps one or two panes in a line and tracks their sizes along the split. CreateStatic fixes the
 * grid, CreateView then fills the cells, and SetColumnInfo or SetRowInfo store figures that take
 * effect in RecalcLayout. Since there is only one line of panes, rows and columns share the same
 * arrays and index.
 */
#include "controls/lk_splitter_wnd.h"

namespace lark {

CLKSplitterWnd::CLKSplitterWnd(QWidget* parent) : QSplitter(parent) {
    setObjectName(QStringLiteral("LKSplitter"));
    setChildrenCollapsible(false);
    // setSizes does not emit splitterMoved, so the layout methods call RememberSizes themselves.
    connect(this, &QSplitter::splitterMoved, this, [this] { RememberSizes(); });
}

bool CLKSplitterWnd::CreateStatic(QWidget* parent, int rows, int cols, int firstPaneId) {
    if (m_rows || (rows != 1 && cols != 1) || rows < 1 || cols < 1 || rows * cols > 2)
        return false;
    if (parent && parent != parentWidget())
        setParent(parent);
    m_rows = rows;
    m_cols = cols;
    setOrientation(rows > 1 ? Qt::Vertical : Qt::Horizontal);
    setProperty("firstPaneId", firstPaneId);
    // An ideal of -1 means not set yet, and RecalcLayout leaves the panes alone while the first
    // one has it.
    m_ideal.assign(size_t(rows * cols), -1);
    m_minimum.assign(size_t(rows * cols), 0);
    return true;
}

bool CLKSplitterWnd::CreateView(int row, int col, QWidget* view, const QSize& initialSize) {
    const int cell = m_rows > 1 ? row : col;
    // count() is the next free cell, so cell 1 is refused until cell 0 is filled.
    if (!view || row >= m_rows || col >= m_cols || cell != count())
        return false;
    view->resize(initialSize);
    view->setObjectName(view->objectName().isEmpty()
                            ? QString::number(property("firstPaneId").toInt() + cell)
                            : view->objectName());
    addWidget(view);
    return true;
}

QWidget* CLKSplitterWnd::GetPane(int row, int col) const {
    return widget(m_rows > 1 ? row : col);
}

void CLKSplitterWnd::GetColumnInfo(int col, int& current, int& minimum) const {
    const QList<int> s = sizes();
    current = col < s.size() ? s[col] : 0;
    minimum = size_t(col) < m_minimum.size() ? m_minimum[size_t(col)] : 0;
}

void CLKSplitterWnd::SetColumnInfo(int col, int ideal, int minimum) {
    if (size_t(col) >= m_ideal.size())
        return;
    m_ideal[size_t(col)] = ideal;
    m_minimum[size_t(col)] = minimum;
}

void CLKSplitterWnd::GetRowInfo(int row, int& current, int& minimum) const {
    GetColumnInfo(row, current, minimum);
}

void CLKSplitterWnd::SetRowInfo(int row, int ideal, int minimum) {
    SetColumnInfo(row, ideal, minimum);
}

void CLKSplitterWnd::SetStacked(bool stacked) {
    if (!m_rows)
        return;
    const int panes = m_rows * m_cols;
    m_rows = stacked ? panes : 1;
    m_cols = stacked ? 1 : panes;
    setOrientation(stacked ? Qt::Vertical : Qt::Horizontal);
    const int room = (stacked ? height() : width()) - handleWidth();
    if (count() == 2 && room > 0) {
        // The odd pixel goes to the second pane: a room of 405 gives 202 and 203.
        setSizes({room / 2, room - room / 2});
        RememberSizes();
    }
}

void CLKSplitterWnd::RecalcLayout() {
    if (count() < 2 || m_ideal.empty() || m_ideal[0] < 0)
        return;
    const int total = orientation() == Qt::Horizontal ? width() : height();
    const int available = total - handleWidth();
    // The upper bound is raised to the minimum because qBound needs its limits in order. With 795
    // available and a minimum of 100, an ideal of 300 asks for 300 and 495, and one of 900 for 795
    // and 0.
    const int first = qBound(m_minimum[0], m_ideal[0], qMax(m_minimum[0], available));
    setSizes({first, qMax(0, available - first)});
    RememberSizes();
}

} // namespace lark
