#pragma once
// 8-bit code pages at the edges of the program: Windows-1252 (ANSI) and code
// page 850 (DOS/OEM). Characters a code page lacks become '?'.
#include <QByteArray>
#include <QString>

namespace lark {

enum class CodePage { Windows1252, Ibm850 };

QByteArray ToCodePage(const QString& text, CodePage codePage);
QString FromCodePage(const QByteArray& bytes, CodePage codePage);

inline QByteArray ToAnsi(const QString& text) {
    return ToCodePage(text, CodePage::Windows1252);
}
inline QString FromAnsi(const QByteArray& bytes) {
    return FromCodePage(bytes, CodePage::Windows1252);
}
inline QByteArray ToOem(const QString& text) {
    return ToCodePage(text, CodePage::Ibm850);
}
inline QString FromOem(const QByteArray& bytes) {
    return FromCodePage(bytes, CodePage::Ibm850);
}

} // namespace lark
