/*
 * Keeps a sentence pair's data and a table of attribute pointers, looked up by name in a linear
 * search. Storing and taking hand the displaced pointer back to the caller and free nothing, which
 * lets a derived class decide on ownership.
 */
#include "outside/memorylink/basic_tu.h"

#include "outside/memorylink/attribute.h"

namespace memorylink {

basic_tu::basic_tu() = default;

basic_tu::~basic_tu() = default;

void basic_tu::setSource(const char* text) {
    m_source = text ? text : "";
}
void basic_tu::setTarget(const char* text) {
    m_target = text ? text : "";
}
void basic_tu::setDate(std::time_t date) {
    m_date = date;
}
void basic_tu::setAuthor(const char* author) {
    m_author = author ? author : "";
}

void basic_tu::setUserAttr(attribute* attr) {
    storeUserAttr(attr);
}

int basic_tu::findUserAttr(const char* name) const {
    if (!name)
        return -1;
    for (int i = 0; i < m_attrCount; ++i)
        if (m_attrs[i] && sameAttributeName(m_attrs[i]->getName(), name))
            return i;
    return -1;
}

attribute* basic_tu::getUserAttr(const char* name) const {
    const int i = findUserAttr(name);
    return i < 0 ? nullptr : m_attrs[i];
}

// Null means either appended or refused because the table is full. A caller tells them apart by
// comparing m_attrCount before and after.
attribute* basic_tu::storeUserAttr(attribute* attr) {
    if (!attr)
        return nullptr;
    const int i = findUserAttr(attr->getName());
    if (i >= 0) {
        attribute* old = m_attrs[i];
        m_attrs[i] = attr;
        return old;
    }
    if (m_attrCount < kMaxAttributes) {
        m_attrs.push_back(attr);
        ++m_attrCount;
    }
    return nullptr;
}

attribute* basic_tu::takeUserAttr(const char* name) {
    const int i = findUserAttr(name);
    if (i < 0)
        return nullptr;
    attribute* found = m_attrs[size_t(i)];
    m_attrs.erase(m_attrs.begin() + i);
    --m_attrCount;
    // Keeps a running walk on its next attribute: with m_walk at 3, taking index 1 shifts the rest
    // down, so the walk continues at 2.
    if (m_walk > i)
        --m_walk;
    return found;
}

attribute* basic_tu::getAllUserAttrNext() {
    while (m_walk < m_attrCount) {
        attribute* a = m_attrs[m_walk++];
        if (a)
            return a;
    }
    return nullptr;
}

} // namespace memorylink
