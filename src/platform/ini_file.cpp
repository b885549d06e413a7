/*
 * Decodes the bytes of an INI file, parses them once into a list of sections with key/value pairs,
 * and answers the lookups from that list. Parse() fills m_sections line by line; the lookups are
 * linear searches in file order and change nothing. When the file cannot be opened the list stays
 * empty, so the same searches fall through to their defaults. The two free functions at the end
 * build such a reader for a single query.
 */
#include "platform/ini_file.h"

#include <QFile>
#include <QStringDecoder>

#include "platform/codepage.h"

namespace lark {

namespace {

QString Decode(const QByteArray& bytes) {
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    // These files are usually ANSI; UTF-8 is taken when it decodes cleanly.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // decode() returns a lazy proxy; storing it in a QString runs the conversion, so hasError()
    // must be asked afterwards. The decoder is stateless, which makes a sequence cut off at the
    // end an error too.
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError())
        return text;
    return FromAnsi(bytes);
}

QString Unquote(const QString& value) {
    if (value.size() >= 2) {
        const QChar first = value.front();
        // One matching outer pair is removed, no more: ""x"" becomes "x" with its quotes. The size
        // test keeps a lone quote from serving as both ends.
        if ((first == QLatin1Char('"') || first == QLatin1Char('\'')) && value.back() == first)
            return value.mid(1, value.size() - 2);
    }
    return value;
}

} // namespace

IniFile::IniFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    m_exists = true;
    Parse(Decode(file.readAll()));
}

IniFile IniFile::FromText(const QString& text) {
    IniFile ini;
    ini.m_exists = true;
    ini.Parse(text);
    return ini;
}

void IniFile::Parse(const QString& text) {
    Section* current = nullptr;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        // Trimming also takes the '\r' that splitting a CRLF file at '\n' leaves behind.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        if (line.startsWith(QLatin1Char('['))) {
            const qsizetype close = line.indexOf(QLatin1Char(']'));
            // For "[Main] x" close is 5, so mid(1, 4) gives "Main" and the rest is dropped.
            // Without a ']' the length -1 takes the remainder of the line as the name.
            const QString name = line.mid(1, close < 0 ? -1 : close - 1).trimmed();
            current = nullptr;
            for (Section& s : m_sections)
                if (s.name.compare(name, Qt::CaseInsensitive) == 0)
                    current = &s;
            if (!current) {
                // A repeated header continues the earlier section, so names stay unique.
                // push_back() may move the elements, which is why current is taken again right
                // after it.
                m_sections.push_back({name, {}});
                current = &m_sections.back();
            }
            continue;
        }
        if (!current)
            continue; // lines before the first section belong to none
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The first '=' splits: "a=b=c" is key "a" with value "b=c". A line without '=' is stored
        // with an empty value, so HasKey() finds it and GetString() gives the empty text, not the
        // default.
        const QString key = (eq < 0 ? line : line.left(eq)).trimmed();
        const QString value = eq < 0 ? QString() : Unquote(line.mid(eq + 1).trimmed());
        bool seen = false;
        for (const auto& e : current->entries)
            if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                seen = true;
        if (!seen)
            current->entries.emplace_back(key, value);
    }
}

bool IniFile::HasKey(const QString& section, const QString& key) const {
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto& e : s.entries)
                if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                    return true;
    return false;
}

QString IniFile::GetString(const QString& section, const QString& key,
                           const QString& defaultValue) const {
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto& e : s.entries)
                if (e.first.compare(key, Qt::CaseInsensitive) == 0)
                    return e.second;
    return defaultValue;
}

int IniFile::GetInt(const QString& section, const QString& key, int defaultValue) const {
    const QString value = GetString(section, key);
    // An empty value cannot be told from a missing one by the Windows
    // function either: both give the default.
    if (value.isEmpty())
        return defaultValue;
    // Text without a leading number, such as "abc", gives 0 here and not defaultValue.
    return ParseInt(value);
}

QStringList IniFile::Sections() const {
    QStringList names;
    for (const Section& s : m_sections)
        names << s.name;
    return names;
}

QStringList IniFile::Keys(const QString& section) const {
    QStringList keys;
    for (const Section& s : m_sections)
        if (s.name.compare(section, Qt::CaseInsensitive) == 0)
            for (const auto& e : s.entries)
                keys << e.first;
    return keys;
}

int IniFile::ParseInt(const QString& text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-'))) {
        negative = text[i] == QLatin1Char('-');
        ++i;
    }
    // Unsigned arithmetic wraps modulo 2^32, where signed overflow would be undefined:
    // "4294967295" ends as -1.
    quint32 value = 0;
    if (i + 1 < n && text[i] == QLatin1Char('0') &&
        (text[i + 1] == QLatin1Char('x') || text[i + 1] == QLatin1Char('X'))) {
        i += 2;
        for (; i < n; ++i) {
            const int digit = QChar::isSpace(text[i].unicode()) ? -1 : [](QChar c) {
                if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
                    return c.unicode() - '0';
                if (c >= QLatin1Char('a') && c <= QLatin1Char('f'))
                    return c.unicode() - 'a' + 10;
                if (c >= QLatin1Char('A') && c <= QLatin1Char('F'))
                    return c.unicode() - 'A' + 10;
                return -1;
            }(text[i]);
            if (digit < 0)
                break;
            value = value * 16u + quint32(digit);
        }
    } else {
        for (; i < n && text[i] >= QLatin1Char('0') && text[i] <= QLatin1Char('9'); ++i)
            value = value * 10u + quint32(text[i].unicode() - '0');
    }
    // For "-0x10" value is 16, 0u - 16 is 4294967280, and the cast gives -16.
    if (negative)
        value = 0u - value;
    return static_cast<int>(value);
}

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, const QString& path) {
    // Opens and parses the whole file for this one value; for several values, one IniFile kept by
    // the caller saves the repeated work.
    return IniFile(path).GetString(section, key, defaultValue);
}

int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& path) {
    return IniFile(path).GetInt(section, key, defaultValue);
}

} // namespace lark
