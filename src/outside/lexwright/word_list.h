#pragma once
// Word lists: the user dictionary's entries of a language pair as a text
// file, for import, export and merging with other dictionaries.
//
// Format (one file holds the entries of one language pair):
// - UTF-8 text (a byte-order mark at the start is allowed), lines ended by
//   LF or CR LF.
// - Lines that start with '#' are comments; the exporter writes
//   "# Larkspire word list" and a line naming the columns. Empty lines are
//   skipped.
// - Every other line is one entry with up to four fields separated by TAB:
//   word, reading (its translation), part of speech ("noun", "verb",
//   "adjective", "adverb", "other" or empty), subject area (a key such as
//   "econ", or empty). As in the user dictionary, the word is in the source
//   language of the pair's first direction (German for German-English) in
//   both directions of a pair. Word and reading must not be empty; missing
//   trailing fields are empty.
// - Inside a field a backslash starts an escape: "\t" TAB, "\n" line feed,
//   "\r" carriage return, "\\" backslash. Any other character after a
//   backslash, a fifth field or a field that is not valid UTF-8 makes the
//   file broken; a broken file is refused as a whole, with the number of the
//   line at fault.
#include "outside/lexwright/user_dictionary.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace lexwright {

struct WordListEntry {
    QString word;
    QString reading;
    QString partOfSpeech;
    QString subjectArea;
    bool operator==(const WordListEntry&) const = default;
};

QString EscapeField(const QString& text);
// False for an escape the format does not know.
bool UnescapeField(const QString& field, QString* text);

QByteArray WriteWordList(const QList<WordListEntry>& entries);
// False (and *error with the line) when data is no word list.
bool ReadWordList(const QByteArray& data, QList<WordListEntry>* entries, QString* error);
// The same reading, handing each entry to take in the order of the file;
// take may have had the entries before a line at fault.
bool ReadWordList(const QByteArray& data, const std::function<void(WordListEntry&&)>& take,
                  QString* error);

struct TransferResult {
    int added = 0;
    int skipped = 0; // already in the dictionary
};

// Hears how far a long transfer is (done of total steps); false cancels it.
using TransferProgress = std::function<bool(qint64 done, qint64 total)>;

// Adds each entry that the dictionary does not hold yet (same word, reading,
// part of speech and subject area) to the language pair, in one
// transaction: all or nothing, also when `progress` cancels.
bool AddEntries(UserDictionary& dictionary, int languagePair, const QList<WordListEntry>& entries,
                TransferResult* result, QString* error, const TransferProgress& progress = {});
// A word list file into / out of the dictionary's language pair. Export
// replaces the file only once all of it was written.
bool ImportWordList(UserDictionary& dictionary, int languagePair, const QString& path,
                    TransferResult* result, QString* error, const TransferProgress& progress = {});
bool ExportWordList(const UserDictionary& dictionary, int languagePair, const QString& path,
                    int* count, QString* error);
// Another user dictionary (a database file) into this one, every language
// pair; the other file is only read.
bool MergeDictionary(UserDictionary& dictionary, const QString& otherPath, TransferResult* result,
                     QString* error, const TransferProgress& progress = {});

// The commands' dialogs: a file chooser, the work, and a message with what
// was done or why nothing was, in the interface language guiLang (0 German,
// other values English). The direction gives the language pair; the user
// dictionary is the one at its default path. 0 when done, -1 when
// cancelled, -2 after an error was shown.
int StartImportDlg(int translator, int dictionary, QWidget* frame, int direction, int guiLang);
int StartExportDlg(int translator, QWidget* frame, int direction, int guiLang);
int StartMergeDlg(int translator, QWidget* frame, int direction, int guiLang);

// Chooses the word-list file (empty: cancelled). The program hands in
// ChooseWithFileDialog, the system's file dialog (also what an empty function
// means); another front end its own.
using FileChooser = std::function<QString(QWidget* frame, bool save, const QString& title)>;
void SetFileChooser(FileChooser chooser);
QString ChooseWithFileDialog(QWidget* frame, bool save, const QString& title);
// The dictionary the dialogs use: the user dictionary at its default path.
QString DictionaryPathForDialogs();

} // namespace lexwright
