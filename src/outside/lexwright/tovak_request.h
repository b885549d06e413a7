#pragma once
// The request the workbench sends to the separate dictionary program: a
// 620-byte record (little-endian, Windows-1252 text) sent to the window class
// "TovakDialog", or the same request as the program's command line when the
// program has to be started first.
#include <QByteArray>
#include <QString>

namespace lexwright {

inline constexpr const char* kTovakWindowClass = "TovakDialog";
inline constexpr int kTovakCopyData = 1036;  // dwData of the record
inline constexpr int kTovakRecordSize = 620; // cbData: exactly this
inline constexpr int kTovakWordWithSentence = 1039;
inline constexpr int kTovakWord = 1037;
inline constexpr int kTovakWordChars = 99;      // without the terminating zero
inline constexpr int kTovakSentenceChars = 511; // likewise

struct TovakRequest {
    int kind = kTovakWord;
    int languagePair = 0;
    QString word;
    QString sentence; // kind 1039 only
};

// The record; word and sentence are cut to their room, characters
// Windows-1252 lacks become '?'.
QByteArray EncodeTovakRequest(const TovakRequest& request);
// False with the reason for a record of another size or kind, or whose word
// or sentence field is not zero-terminated within its room.
bool DecodeTovakRequest(const QByteArray& record, TovakRequest* request, QString* error = nullptr);

// "%d:%s:::%s" (pair, word, sentence) for kind 1039, "%d:%s" for kind 1037.
QString TovakCommandLine(const TovakRequest& request);
// The request of such a command line; false when it has none (no pair
// number in front, or no word).
bool ParseTovakCommandLine(const QString& commandLine, TovakRequest* request);

} // namespace lexwright
