/*
 * Stores an attribute's name and text, taking a null pointer as an empty string, and compares
 * attribute names.
 */
#include "outside/memorylink/attribute.h"

namespace memorylink {

attribute::attribute(const char* name) : m_name(name ? name : "") {}

attribute& attribute::operator=(const attribute& other) {
    if (this != &other) {
        m_name = other.m_name;
        m_value = other.m_value;
    }
    return *this;
}

// A derived class must override this, or its clone would be a plain attribute.
attribute* attribute::clone() const {
    return new attribute(*this);
}

int attribute::setValue(const char* text) {
    m_value = text ? text : "";
    return 0;
}

bool sameAttributeName(const char* a, const char* b) {
    if (!a || !b)
        return false;
    for (;; ++a, ++b) {
        unsigned char ca = static_cast<unsigned char>(*a);
        unsigned char cb = static_cast<unsigned char>(*b);
        // Folds only A to Z, so "Note" equals "NOTE" while bytes above 127 must match exactly.
        if (ca >= 'A' && ca <= 'Z')
            ca = static_cast<unsigned char>(ca - 'A' + 'a');
        if (cb >= 'A' && cb <= 'Z')
            cb = static_cast<unsigned char>(cb - 'A' + 'a');
        if (ca != cb)
            return false;
        if (ca == 0)
            return true;
    }
}

} // namespace memorylink
