#pragma once
// A memory record of one sentence pair: source, target, date, author and a
// table of up to kMaxAttributes attribute pointers. The record does not own
// its attributes; `tu` is the variant that does.
#include <ctime>
#include <string>
#include <vector>

namespace memorylink {

class attribute;

class basic_tu {
public:
    static constexpr int kMaxAttributes = 256;

    basic_tu();
    basic_tu(const basic_tu&) = delete;
    basic_tu& operator=(const basic_tu&) = delete;

    virtual void setSource(const char* text);
    virtual void setTarget(const char* text);
    virtual void setDate(std::time_t date);
    virtual void setAuthor(const char* author);
    // Replaces the attribute of the same name (names compare without case)
    // or appends; an attribute beyond the table's size is not stored.
    virtual void setUserAttr(attribute* attr);
    virtual const char* getSource() const { return m_source.c_str(); }
    virtual const char* getTarget() const { return m_target.c_str(); }
    virtual std::time_t getDate() const { return m_date; }
    virtual const char* getAuthor() const { return m_author.c_str(); }
    virtual attribute* getUserAttr(const char* name) const;
    // The attribute walk: each call returns the next attribute of the table,
    // null at its end. `startUserAttrWalk` begins a walk anew.
    virtual attribute* getAllUserAttrNext();
    virtual ~basic_tu();

    void startUserAttrWalk() { m_walk = 0; }
    int getUserAttrCount() const { return m_attrCount; }

protected:
    // Index of the first attribute of that name, -1 when none.
    int findUserAttr(const char* name) const;
    // Stores attr (replacing or appending) and returns what it replaced.
    attribute* storeUserAttr(attribute* attr);
    // Takes the first attribute of that name out of the table, closing the
    // gap; returns it (null when none).
    attribute* takeUserAttr(const char* name);

    // Grows with the attributes stored: most records have none or a few, and a
    // document holds a record per sentence. Its size is m_attrCount.
    std::vector<attribute*> m_attrs;
    int m_attrCount = 0;

private:
    std::string m_source;
    std::string m_target;
    std::time_t m_date = 0;
    std::string m_author;
    int m_walk = 0;
};

} // namespace memorylink
