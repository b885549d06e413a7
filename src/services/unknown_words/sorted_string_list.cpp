/*
 * Holds the same strings in two lists, one sorted for binary search and one in order of arrival;
 * every change goes to both, so their counts stay equal.
 */
#include "services/unknown_words/sorted_string_list.h"

#include <algorithm>

namespace lark {

bool CSortedStringList::AddUnique(const QString& text) {
    const auto at = std::lower_bound(m_sorted.begin(), m_sorted.end(), text);
    if (at != m_sorted.end() && *at == text)
        return false;
    m_sorted.insert(at, text);
    m_inOrder.append(text);
    return true;
}

bool CSortedStringList::Contains(const QString& text) const {
    return std::binary_search(m_sorted.begin(), m_sorted.end(), text);
}

void CSortedStringList::Clear() {
    m_inOrder.clear();
    m_sorted.clear();
}

} // namespace lark
