#pragma once
// A set of strings that keeps both the order in which they came and a sorted
// copy for quick look-ups. A string is held once; single strings cannot be
// removed, only the whole set is cleared.
#include <QString>
#include <QStringList>

namespace lark {

class CSortedStringList {
public:
    // True when text was new and is now held.
    bool AddUnique(const QString& text);
    bool Contains(const QString& text) const;
    int Count() const { return int(m_inOrder.size()); }
    void Clear();
    // In the order in which they were added.
    const QStringList& InOrder() const { return m_inOrder; }

private:
    QStringList m_inOrder;
    QStringList m_sorted; // ascending code-unit order
};

} // namespace lark
