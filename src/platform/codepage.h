#pragma once
// 8-bit code pages at the edges of the program: Windows-1252 (ANSI) and code
// page 850 (DOS/OEM). Characters a code page lacks become '?'.
#include <QByteArray>
#include <QString>

namespace lark {

enum class CodePage { Windows1252, Ibm850 };

QByteArray ToCodePage(const QString& text, CodePage codePage);
QString FromCodePage(const QByteArray& bytes, CodePage codePage);

// True when `bytes` are UTF-8 text: a byte-order mark, or multi-byte
// sequences and no byte that breaks one. Plain ASCII is not counted.
bool IsUtf8Text(const QByteArray& bytes);
// True when 8-bit text reads as words in code page 850 rather than in
// Windows-1252: the letters inside words decide (a DOS "Größe" reads as
// "Gr”áe" in Windows-1252), and bytes Windows-1252 leaves undefined count
// for code page 850.
bool LooksLikeOem(const QByteArray& bytes);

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
