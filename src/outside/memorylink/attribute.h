#pragma once
// A named attribute of a memory record. The base value is a text; derived
// attributes may carry other kinds of value under their own setters.
#include <string>

namespace memorylink {

class attribute {
public:
    attribute() = default;
    explicit attribute(const char* name);
    attribute(const attribute& other) = default;
    virtual ~attribute() = default;

    // Assigns the name and the text value.
    virtual attribute& operator=(const attribute& other);
    virtual attribute* clone() const;
    virtual int setValue(const char* text);
    virtual const char* getName() const { return m_name.c_str(); }
    virtual const char* getValue() const { return m_value.c_str(); }

protected:
    // Assigns only the name: what derived assignments build on.
    void assignName(const attribute& other) { m_name = other.m_name; }

private:
    std::string m_name;
    std::string m_value;
};

// Attribute names compare without regard to ASCII case.
bool sameAttributeName(const char* a, const char* b);

} // namespace memorylink
