/*
 * Holds a private heap copy of a byte block as an attribute's value. Construction, assignment and
 * setValue all go through copyFrom, which keeps the pointer and the count in step: either both
 * describe a block or both are empty. The pointer accessors store and read an address as such a
 * block of bytes.
 */
#include "model/tu_binary_attribute.h"

#include <cstdlib>
#include <cstring>

namespace lark {

CTUBinaryAttribute::CTUBinaryAttribute(const char* name) : attribute(name) {}

CTUBinaryAttribute::CTUBinaryAttribute(const char* name, std::uint32_t count, const void* bytes)
    : attribute(name) {
    copyFrom(bytes, count);
}

CTUBinaryAttribute::CTUBinaryAttribute(const CTUBinaryAttribute& other) : attribute(other) {
    copyFrom(other.m_bytes, other.m_count);
}

CTUBinaryAttribute::~CTUBinaryAttribute() {
    std::free(m_bytes);
}

CTUBinaryAttribute& CTUBinaryAttribute::operator=(const CTUBinaryAttribute& other) {
    // copyFrom frees the old block before it reads the source, so self-assignment has to stop
    // here.
    if (this != &other) {
        assignName(other);
        copyFrom(other.m_bytes, other.m_count);
    }
    return *this;
}

CTUBinaryAttribute* CTUBinaryAttribute::clone() const {
    return new CTUBinaryAttribute(*this);
}

void CTUBinaryAttribute::copyFrom(const void* bytes, std::uint32_t count) {
    std::free(m_bytes);
    m_bytes = nullptr;
    m_count = 0;
    if (count == 0 || !bytes)
        return;
    // A failed allocation leaves no value: readers then see no alternatives.
    m_bytes = static_cast<unsigned char*>(std::malloc(count));
    if (!m_bytes)
        return;
    std::memcpy(m_bytes, bytes, count);
    // Set only after the copy, so a failed allocation leaves the count at 0.
    m_count = count;
}

int CTUBinaryAttribute::setValue(const void* bytes, std::uint32_t count) {
    copyFrom(bytes, count);
    return 0;
}

std::uint32_t CTUBinaryAttribute::getValue(void* buffer, std::uint32_t size) const {
    if (buffer && size >= m_count && m_count > 0 && m_bytes)
        std::memcpy(buffer, m_bytes, m_count);
    return m_count;
}

void CTUBinaryAttribute::setPointerValue(const void* address) {
    setValue(&address, sizeof address);
}

void* CTUBinaryAttribute::getPointerValue() const {
    void* address = nullptr;
    // A value of another size is not copied and must not be read as an address.
    if (getValue(&address, sizeof address) != sizeof address)
        return nullptr;
    return address;
}

} // namespace lark
