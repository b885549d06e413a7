#include "outside/memorylink/tu.h"

#include "outside/memorylink/attribute.h"

namespace memorylink {

tu::~tu() {
    for (int i = 0; i < m_attrCount; ++i) {
        delete m_attrs[i];
        m_attrs[i] = nullptr;
    }
    m_attrCount = 0;
}

void tu::setUserAttr(attribute* attr) {
    if (!attr)
        return;
    const int before = m_attrCount;
    attribute* replaced = storeUserAttr(attr);
    if (replaced && replaced != attr)
        delete replaced;
    else if (!replaced && m_attrCount == before)
        delete attr; // the table is full: the record took ownership, so it cannot leak
}

void tu::deleteUserAttr(const char* name) {
    delete takeUserAttr(name);
}

} // namespace memorylink
