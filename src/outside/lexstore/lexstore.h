#pragma once
// Character conversion between the Windows ANSI code page (Windows-1252) and
// the DOS (OEM) code page 850, byte for byte and in place, for text files
// saved and read in the DOS code page. Control codes (0x00-0x1F, 0x7F) pass
// unchanged; a character the other code page lacks becomes '?'.
#include <QByteArray>
#include <QString>

namespace lexstore {

// Converts an ANSI text to OEM in place; the length does not change.
// Returns the number of bytes that had no OEM equivalent and became '?'.
int MyCharToOem(QByteArray& text);
// The same over a NUL-ended buffer (stops at the first NUL).
int MyCharToOem(char* text);

// The opposite direction: OEM bytes to ANSI in place.
int MyOemToChar(QByteArray& text);
int MyOemToChar(char* text);

// Unicode text to OEM bytes and back, always by way of the ANSI code page:
// a character outside Windows-1252 becomes '?' even where code page 850
// would have it, as with a text that is first copied out as ANSI.
QByteArray TextToOem(const QString& text);
QString OemToText(const QByteArray& bytes);

// False when the converters could not be opened (then every conversion
// leaves control codes and ASCII as they are and makes the rest '?').
bool Available();

} // namespace lexstore
