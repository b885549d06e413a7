/*
 * Converts a dictionary request to and from two forms, a fixed-size binary record and a command
 * line. The record starts with two little-endian 32-bit numbers, followed by two zero-terminated
 * text fields at fixed offsets. Encoding cuts text that is too long, while both readers fill a
 * local request and hand it over only on success.
 */
#include "outside/lexwright/tovak_request.h"

#include "platform/codepage.h"

#include <QtEndian>
#include <cstring>

namespace lexwright {

namespace {

// The word fills bytes 8 to 107 and the sentence 108 to 619, ending at 108 + 512 = 620. Each room
// is one byte more than its character limit, for the terminating zero.
constexpr int kWordOffset = 8;
constexpr int kWordRoom = 100;
constexpr int kSentenceOffset = 108;
constexpr int kSentenceRoom = 512;
static_assert(kSentenceOffset + kSentenceRoom == kTovakRecordSize);

// Writes no terminator itself: it relies on a zero-filled record and on chars being smaller than
// the field's room.
void PutText(QByteArray& record, int offset, int chars, const QString& text) {
    const QByteArray bytes = lark::ToAnsi(text).left(chars);
    // A zero inside the text would end it early on the other side.
    const int n = int(qstrnlen(bytes.constData(), size_t(bytes.size())));
    std::memcpy(record.data() + offset, bytes.constData(), size_t(n));
}

bool GetText(const QByteArray& record, int offset, int room, QString* text) {
    const char* start = record.constData() + offset;
    const size_t n = qstrnlen(start, size_t(room));
    // A result equal to room means no zero was found: 99 characters and a zero fit the word field,
    // 100 characters fail.
    if (n >= size_t(room))
        return false;
    *text = lark::FromAnsi(QByteArray(start, qsizetype(n)));
    return true;
}

bool Fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

} // namespace

QByteArray EncodeTovakRequest(const TovakRequest& request) {
    QByteArray record(kTovakRecordSize, '\0');
    qToLittleEndian<qint32>(request.kind, record.data());
    qToLittleEndian<qint32>(request.languagePair, record.data() + 4);
    PutText(record, kWordOffset, kTovakWordChars, request.word);
    if (request.kind == kTovakWordWithSentence)
        PutText(record, kSentenceOffset, kTovakSentenceChars, request.sentence);
    return record;
}

bool DecodeTovakRequest(const QByteArray& record, TovakRequest* request, QString* error) {
    if (record.size() != kTovakRecordSize)
        return Fail(error, QStringLiteral("a request of %1 bytes instead of %2")
                               .arg(record.size())
                               .arg(kTovakRecordSize));
    TovakRequest r;
    r.kind = qFromLittleEndian<qint32>(record.constData());
    r.languagePair = qFromLittleEndian<qint32>(record.constData() + 4);
    if (r.kind != kTovakWordWithSentence && r.kind != kTovakWord)
        return Fail(error, QStringLiteral("a request of unknown kind %1").arg(r.kind));
    if (!GetText(record, kWordOffset, kWordRoom, &r.word))
        return Fail(error, QStringLiteral("a word without its end"));
    // Checked for both kinds, although a word-only request drops the text afterwards.
    if (!GetText(record, kSentenceOffset, kSentenceRoom, &r.sentence))
        return Fail(error, QStringLiteral("a sentence without its end"));
    if (r.kind == kTovakWord)
        r.sentence.clear();
    if (request)
        *request = r;
    return true;
}

QString TovakCommandLine(const TovakRequest& request) {
    QString line = QString::number(request.languagePair) + u':' + request.word;
    if (request.kind == kTovakWordWithSentence)
        line += QStringLiteral(":::") + request.sentence;
    return line;
}

bool ParseTovakCommandLine(const QString& commandLine, TovakRequest* request) {
    const qsizetype colon = commandLine.indexOf(u':');
    // Covers a missing colon (-1) and one with no number before it (0).
    if (colon <= 0)
        return false;
    bool ok = false;
    const int pair = commandLine.left(colon).toInt(&ok);
    if (!ok)
        return false;
    TovakRequest r;
    r.languagePair = pair;
    const QString rest = commandLine.mid(colon + 1);
    // Only three colons in a row split, so "3:a:b" gives pair 3 and the word "a:b", while
    // "3:dog:::A dog" also yields a sentence.
    const qsizetype split = rest.indexOf(QStringLiteral(":::"));
    if (split >= 0) {
        r.kind = kTovakWordWithSentence;
        r.word = rest.left(split);
        r.sentence = rest.mid(split + 3).left(kTovakSentenceChars);
    } else {
        r.kind = kTovakWord;
        r.word = rest;
    }
    // Trimming comes before the empty test, so a word of blanks is refused too.
    r.word = r.word.left(kTovakWordChars).trimmed();
    if (r.word.isEmpty())
        return false;
    if (request)
        *request = r;
    return true;
}

} // namespace lexwright
