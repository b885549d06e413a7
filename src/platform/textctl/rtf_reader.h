#pragma once
// Reader for Rich Text Format documents into a QTextDocument.
#include "platform/work_progress.h"

#include <QByteArray>
#include <QString>
#include <QTextCursor>

class QTextDocument;

namespace lark {

struct RtfReadResult {
    bool ok = false;        // false: nothing usable was read (error says why)
    bool complete = true;   // false: the file ended early; what was read is kept
    bool cancelled = false; // the progress function stopped the read (ok is false)
    QString error;          // a sentence for the user when !ok or !complete
};

class RtfReader {
public:
    // Replaces the whole content of `doc` with the document in `data`.
    // `progress` hears how far the read got and may cancel it; a cancelled
    // read leaves what it had inserted (the caller puts back what it had).
    static RtfReadResult ReadDocument(const QByteArray& data, QTextDocument* doc,
                                      const ProgressFunction& progress = {});
    // Inserts the document in `data` at `cursor` (its selection is replaced).
    // A final paragraph without a paragraph mark joins the text after the cursor.
    static RtfReadResult Insert(const QByteArray& data, QTextCursor& cursor,
                                const ProgressFunction& progress = {});
    // Inserts the text [from, to) of `source` at `cursor` (its selection is
    // replaced) as Insert inserts what RtfWriter::Write(source, from, to, true)
    // writes of it, without writing and reading the file. False, with nothing
    // inserted, for a range the file carries differently (pictures, tables,
    // font names outside plain ASCII): the file's road is taken for it.
    static bool InsertCopy(const QTextDocument* source, int from, int to, QTextCursor& cursor);
    // Limits that keep a hostile file from exhausting the reader.
    static constexpr int kMaxDepth = 512;
};

} // namespace lark
