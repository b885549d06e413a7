/*
 * Checks the two forms a lookup request can take: a binary record of fixed size and a short text
 * line. A TovakRequest is encoded to 620 bytes and decoded again, and the same struct is written
 * as a command line or parsed from one. Both forms share two kinds, 1039 for a word with its
 * sentence and 1037 for a word alone. Input that breaks either form has to be refused.
 */
#include "outside/lexwright/tovak_request.h"

#include <QtEndian>
#include <gtest/gtest.h>

using namespace lexwright;

namespace {

TovakRequest Request(int kind, int pair, const QString& word, const QString& sentence = {}) {
    TovakRequest r;
    r.kind = kind;
    r.languagePair = pair;
    r.word = word;
    r.sentence = sentence;
    return r;
}

} // namespace

TEST(TovakRequest, RecordHasTheFixedLayoutAndReadsBack) {
    const TovakRequest sent =
        Request(kTovakWordWithSentence, 4, "Gr\u00fc\u00dfe", "Viele Gr\u00fc\u00dfe, Ihr Team.");
    const QByteArray record = EncodeTovakRequest(sent);
    // Two 4-byte integers, 100 bytes of word and 512 bytes of sentence: 4 + 4 + 100 + 512 = 620.
    // So the word starts at offset 8 and the sentence at 108.
    ASSERT_EQ(record.size(), 620);
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData()), 1039);
    EXPECT_EQ(qFromLittleEndian<qint32>(record.constData() + 4), 4);
    // Windows-1252: one byte per letter, zero-filled behind.
    EXPECT_EQ(record.mid(8, 7), QByteArray("Gr\xfc\xdf"
                                           "e\0\0",
                                           7));
    EXPECT_EQ(record.mid(108, 6), QByteArray("Viele "));
    // The last byte of each field, 8 + 100 - 1 = 107 and 108 + 512 - 1 = 619, is kept for the
    // terminating zero.
    EXPECT_EQ(record.at(107), '\0');
    EXPECT_EQ(record.at(619), '\0');
    TovakRequest got;
    ASSERT_TRUE(DecodeTovakRequest(record, &got));
    EXPECT_EQ(got.kind, 1039);
    EXPECT_EQ(got.languagePair, 4);
    EXPECT_EQ(got.word, sent.word);
    EXPECT_EQ(got.sentence, sent.sentence);

    // A single word carries no sentence, and long texts are cut to their room.
    const QByteArray single =
        EncodeTovakRequest(Request(kTovakWord, 0, QString(150, u'w'), "ignored"));
    // got still holds the first request, so decoding must also clear its old sentence. Of the 150
    // letters 99 remain, as the hundredth byte is the zero.
    ASSERT_TRUE(DecodeTovakRequest(single, &got));
    EXPECT_EQ(got.word, QString(99, u'w'));
    EXPECT_TRUE(got.sentence.isEmpty());
    EXPECT_EQ(single.mid(108), QByteArray(512, '\0'));
    ASSERT_TRUE(DecodeTovakRequest(
        EncodeTovakRequest(Request(kTovakWordWithSentence, 0, "a", QString(600, u's'))), &got));
    EXPECT_EQ(got.sentence.size(), 511);
}

TEST(TovakRequest, MalformedRecordsAreRefused) {
    const QByteArray good = EncodeTovakRequest(Request(kTovakWordWithSentence, 0, "Kunde", "x"));
    QByteArray wrongKind = good;
    qToLittleEndian<qint32>(1038, wrongKind.data());
    QByteArray openWord = good;
    // Replacing exactly 100 bytes keeps the record at 620, so it is the missing zero and not the
    // length that gets it refused.
    openWord.replace(8, 100, QByteArray(100, 'a'));
    QByteArray openSentence = good;
    openSentence.replace(108, 512, QByteArray(512, 'b'));
    const struct {
        QByteArray record;
        const char* what;
    } cases[] = {
        {QByteArray(), "empty"},
        {good.left(619), "one byte short"},
        {good + '\0', "one byte long"},
        {QByteArray(64 * 1024, 'x'), "oversized"},
        {wrongKind, "unknown kind"},
        {openWord, "word without its zero"},
        {openSentence, "sentence without its zero"},
    };
    for (const auto& c : cases) {
        TovakRequest got;
        // A marker: a refused record must leave the caller's struct as it was.
        got.word = "untouched";
        QString error;
        EXPECT_FALSE(DecodeTovakRequest(c.record, &got, &error)) << c.what;
        EXPECT_FALSE(error.isEmpty()) << c.what;
        EXPECT_EQ(got.word, "untouched") << c.what;
    }
}

TEST(TovakRequest, CommandLinesOfBothKinds) {
    EXPECT_EQ(
        TovakCommandLine(Request(kTovakWordWithSentence, 0, "customer", "The customer pays.")),
        "0:customer:::The customer pays.");
    EXPECT_EQ(TovakCommandLine(Request(kTovakWord, 3, "house")), "3:house");

    const struct {
        const char* line;
        bool ok;
        int kind;
        int pair;
        const char* word;
        const char* sentence;
    } cases[] = {
        {"0:customer:::The customer pays.", true, 1039, 0, "customer", "The customer pays."},
        // Colons in the sentence stay there.
        {"4:Note:::Note: see below::: twice", true, 1039, 4, "Note", "Note: see below::: twice"},
        {"3:house", true, 1037, 3, "house", ""},
        {"12:two words", true, 1037, 12, "two words", ""},
        {":house", false, 0, 0, "", ""},
        {"x:house", false, 0, 0, "", ""},
        {"0:", false, 0, 0, "", ""},
        {"0:   :::sentence", false, 0, 0, "", ""},
        {"--help", false, 0, 0, "", ""},
        {"", false, 0, 0, "", ""},
    };
    for (const auto& c : cases) {
        TovakRequest r;
        // Refused rows go no further, so their kind and pair are fillers, not expected results. In
        // the accepted rows the first colon ends the pair and the first triple colon after it ends
        // the word.
        ASSERT_EQ(ParseTovakCommandLine(QString::fromUtf8(c.line), &r), c.ok) << c.line;
        if (!c.ok)
            continue;
        EXPECT_EQ(r.kind, c.kind) << c.line;
        EXPECT_EQ(r.languagePair, c.pair) << c.line;
        EXPECT_EQ(r.word, QString::fromUtf8(c.word)) << c.line;
        EXPECT_EQ(r.sentence, QString::fromUtf8(c.sentence)) << c.line;
    }
}
