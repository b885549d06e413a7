#pragma once
// A named unit attribute whose value is a block of raw bytes.
#include "outside/memorylink/attribute.h"

#include <cstdint>

namespace lark {

// Ties a unit to the word alternatives of its translation: the value is the
// address of the unit's vector of alternatives, pointer-sized, meaningful
// only inside the running process.
inline constexpr const char* kWordAlternativesAttr = "_trans_word_alt_bin_";

class CTUBinaryAttribute : public memorylink::attribute {
public:
    CTUBinaryAttribute() = default;
    explicit CTUBinaryAttribute(const char* name);
    CTUBinaryAttribute(const char* name, std::uint32_t count, const void* bytes);
    CTUBinaryAttribute(const CTUBinaryAttribute& other);
    ~CTUBinaryAttribute() override;

    CTUBinaryAttribute& operator=(const CTUBinaryAttribute& other);
    CTUBinaryAttribute* clone() const override;

    // Replaces the value by a copy of count bytes; always 0.
    int setValue(const void* bytes, std::uint32_t count);
    // Copies the whole value into buffer when it fits and is not empty,
    // never a part of it; returns the value's size either way.
    std::uint32_t getValue(void* buffer, std::uint32_t size) const;

    // Stores an address as the value (exactly sizeof(void*) bytes).
    void setPointerValue(const void* address);
    // The address that the value holds, or null when the value is not
    // exactly one address.
    void* getPointerValue() const;

private:
    void copyFrom(const void* bytes, std::uint32_t count);

    unsigned char* m_bytes = nullptr;
    std::uint32_t m_count = 0;
};

} // namespace lark
