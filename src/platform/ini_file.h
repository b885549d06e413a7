#pragma once
// Reader for Windows-style INI files ("UsrPrefs.cfg", "TMSERVER.INI"), with
// the rules of the Windows profile functions: sections and keys compare
// without case, lines starting with ';' are comments, values are trimmed
// (a pair of enclosing quotes is removed), and numbers are read like
// GetPrivateProfileInt does. A missing file is not an error: every query
// then gives its default.
#include <QString>

#include <map>
#include <vector>

namespace lark {

class IniFile {
public:
    IniFile() = default;
    // Reads the file; a missing or unreadable file gives an empty reader.
    explicit IniFile(const QString& path);

    static IniFile FromText(const QString& text);

    bool Exists() const { return m_exists; }
    bool HasKey(const QString& section, const QString& key) const;
    QString GetString(const QString& section, const QString& key,
                      const QString& defaultValue = QString()) const;
    // A missing key or an empty value gives the default; otherwise the
    // number the value begins with (0 when it begins with none).
    int GetInt(const QString& section, const QString& key, int defaultValue) const;
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;

    // The number rule on its own: leading blanks skipped, optional sign,
    // "0x" followed by hex digits or decimal digits up to the first other
    // character; no digits give 0. Wraps like a 32-bit value.
    static int ParseInt(const QString& text);

private:
    void Parse(const QString& text);

    struct Section {
        QString name;
        std::vector<std::pair<QString, QString>> entries; // first key wins
    };
    std::vector<Section> m_sections;
    bool m_exists = false;
};

QString GetPrivateProfileString(const QString& section, const QString& key,
                                const QString& defaultValue, const QString& path);
int GetPrivateProfileInt(const QString& section, const QString& key, int defaultValue,
                         const QString& path);

} // namespace lark
