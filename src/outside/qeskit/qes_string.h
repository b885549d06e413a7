#pragma once
// The engine utility library's string and list types. The options library
// takes and returns its texts in these; the program converts at the call.
#include <QString>
#include <QStringList>
#include <vector>

namespace qeskit {

class QESstring {
public:
    QESstring() = default;
    QESstring(const char* text) : m_text(QString::fromUtf8(text ? text : "")) {}
    QESstring(const QString& text) : m_text(text) {}

    const QString& str() const { return m_text; }
    operator QString() const { return m_text; }
    bool IsEmpty() const { return m_text.isEmpty(); }
    int GetLength() const { return int(m_text.size()); }
    void Empty() { m_text.clear(); }
    QESstring& operator=(const QString& text) {
        m_text = text;
        return *this;
    }
    friend bool operator==(const QESstring& a, const QESstring& b) { return a.m_text == b.m_text; }

private:
    QString m_text;
};

// An ordered list of strings, filled by the options library (the scenario
// list, for instance) and walked in order by its callers.
class CStringVektor {
public:
    int GetSize() const { return int(m_items.size()); }
    const QESstring& GetAt(int index) const { return m_items.at(size_t(index)); }
    const QESstring& operator[](int index) const { return GetAt(index); }
    void Add(const QESstring& item) { m_items.push_back(item); }
    void RemoveAll() { m_items.clear(); }
    QStringList toStringList() const {
        QStringList out;
        for (const auto& s : m_items)
            out << s.str();
        return out;
    }

private:
    std::vector<QESstring> m_items;
};

// A list of integers (the installed interface languages, for instance).
class CIntVektor {
public:
    int GetSize() const { return int(m_items.size()); }
    int GetAt(int index) const { return m_items.at(size_t(index)); }
    void Add(int value) { m_items.push_back(value); }
    void RemoveAll() { m_items.clear(); }
    bool Contains(int value) const {
        for (int v : m_items)
            if (v == value)
                return true;
        return false;
    }

private:
    std::vector<int> m_items;
};

} // namespace qeskit
