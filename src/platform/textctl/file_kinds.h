#pragma once
// What a file's first bytes say it is, before a reader turns it into pages
// of garbage, and the text of an HTML file. Qt Core only.
#include <QByteArray>
#include <QString>

namespace lark {

extern const QByteArray kZipFileMagic; // .docx (and any zip)
extern const QByteArray kOleFileMagic; // .doc of Word 97 to 2003

// Whether the bytes can be a document Word opens: its binary or zip format,
// or RTF, HTML or XML text under a Word name. Empty data can.
bool LooksLikeWord(const QByteArray& data);
// Whether the bytes are text (HTML is text; random bytes are not). Empty
// data is.
bool LooksLikeHtml(const QByteArray& data);
// HTML in the encoding its header names; without one UTF-8 when the bytes
// are UTF-8, else Windows-1252 as older pages were written.
QString DecodeHtml(const QByteArray& data);

} // namespace lark
