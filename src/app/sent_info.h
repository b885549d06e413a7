#pragma once
// The sentence-information record: what one sentence sent to the engine
// brought back, and where it lies in both texts. The frame keeps one record
// per translated sentence; the source view's field of the sentence carries
// the record's index + 1.
#include <QString>
#include <QStringList>
#include <QtGlobal>

namespace lark {

// Result flags of one sentence: the status word of a translation result, the
// bits the statistics count and the flags of the message list.
enum ResultFlag : quint32 {
    kResultError1 = 0x001,
    kResultError2 = 0x002,
    kResultError4 = 0x004,
    kResultErrorMask = 0x007, // any of the three: a translation error
    kResultTimeout = 0x008,
    kResultDispatcher44 = 0x010, // the dispatcher answered code 44
    kResultUnknownWords = 0x020,
    kResultFromArchive = 0x040,
    kResultStopped = 0x080,
    kResultTooLong = 0x100,
    kResultNotForLanguage = 0x200, // not translated because of the direction's settings
    kResultCompounds = 0x400,
};

// What the operations of the translation loop return.
enum LoopResult : int {
    kLoopDone = 0,
    kLoopNoTransferRecord = 35, // a transfer record could not be allocated
    kLoopFailed = 12345,        // a view, a save, a load or an allocation failed
};

struct SentInfo {
    QString source;           // the sentence as sent to the engine
    QStringList translations; // the engine's translation first, then further ones
    qint32 sourceField = 0;   // field id of the sentence in the source view
    qint32 targetField = 0;   // field id in the target view; -1 until it exists
    quint32 flags = 0;        // ResultFlag bits
    QString idioms;           // full edition only
    QString unknownWords;     // separated by the character 0x01
    QString secondWordList;   // compound analyses; not shown
    qint32 targetStart = -1;  // the sentence's range in the target view
    qint32 targetEnd = -1;

    static constexpr QChar kUnknownWordSeparator = QChar(0x01);

    bool HasError() const { return (flags & kResultErrorMask) != 0; }
    QStringList UnknownWordList() const {
        return unknownWords.split(kUnknownWordSeparator, Qt::SkipEmptyParts);
    }
};

} // namespace lark
