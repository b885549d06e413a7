/*
 * Checks how text is cut into sentences, at two levels. The first tests call SplitSentences
 * through a helper that turns offset pairs into trimmed strings, so the comparison ignores which
 * side of a cut owns the blanks. The later ones call GetSegment with the fixture's handle, which
 * returns a status and writes the bounds through pointers. A whole text is walked by passing each
 * right bound as the next cursor.
 */
#include "outside/relay32/segmenter.h"
#include "test_receiver.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>

using namespace relay32;

namespace {
// The end offset is one past the last character, so e - s is the length. A span of white space
// alone stays in the list as an empty string and makes a comparison fail.
QStringList sentences(const QString& lang, const QString& text, bool lineBreakEnds) {
    QStringList out;
    for (const auto& [s, e] : SplitSentences(lang, text, lineBreakEnds))
        out << text.mid(s, e - s).trimmed();
    return out;
}
} // namespace

TEST(Relay32Segment, AbbreviationsInitialsAndOrdinalsStayInside) {
    struct Case {
        const char* lang;
        const char* text;
        QStringList expected;
    };
    // A number with a dot needs the next word to settle it: "3. März" runs on, "3. Das" ends the
    // sentence. After "usw." and "e.g." even a capital letter starts nothing new.
    const Case cases[] = {
        {"de", "Wir treffen Dr. Weber. Er kommt.", {"Wir treffen Dr. Weber.", "Er kommt."}},
        {"de", "Bitte z. B. Nr. 5 nehmen. Danke.", {"Bitte z. B. Nr. 5 nehmen.", "Danke."}},
        {"de", "Äpfel, Birnen usw. Sie sind frisch.", {"Äpfel, Birnen usw. Sie sind frisch."}},
        {"de", "Am 3. März 2025 ist es so weit. Gut.", {"Am 3. März 2025 ist es so weit.", "Gut."}},
        {"de", "Wir haben 3. Das reicht.", {"Wir haben 3.", "Das reicht."}},
        {"en", "Mr. Smith arrived. He sat down.", {"Mr. Smith arrived.", "He sat down."}},
        {"en", "Use tools, e.g. A hammer works.", {"Use tools, e.g. A hammer works."}},
        {"fr", "M. Dupont est là. Il attend.", {"M. Dupont est là.", "Il attend."}},
        {"de", "Ist das so? Ja! Gut.", {"Ist das so?", "Ja!", "Gut."}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(sentences(QString::fromLatin1(c.lang), QString::fromUtf8(c.text), true),
                  c.expected)
            << c.text;
}

TEST(Relay32Segment, LineBreakFlagDecidesWhetherALineEndsASentence) {
    const QString text = QStringLiteral("Erste Zeile ohne Punkt\nzweite Zeile.\n\nNeuer Absatz");
    EXPECT_EQ(sentences(QStringLiteral("de"), text, true),
              (QStringList{"Erste Zeile ohne Punkt", "zweite Zeile.", "Neuer Absatz"}));
    // Without the flag a single line break is a blank; an empty line still ends.
    EXPECT_EQ(sentences(QStringLiteral("de"), text, false),
              (QStringList{"Erste Zeile ohne Punkt\nzweite Zeile.", "Neuer Absatz"}));
}

using Relay32GetSegment = TestLexiconTranslator;

TEST_F(Relay32GetSegment, SampleLetterSentencesKeepTheirAbbreviations) {
    QFile f(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Keep QString as the type here: decode() returns a lazy object that refers to the decoder and
    // the bytes, and both are temporaries.
    const QString text = QStringDecoder("windows-1252").decode(f.readAll());
    QStringList found;
    int cursor = 0;
    while (cursor < text.size()) {
        int lb = -1, rb = -1;
        ASSERT_EQ(GetSegment(handle, text, cursor, 1, 0, &lb, &rb), Ok);
        ASSERT_LE(lb, cursor);
        // The walk ends only because each right bound lies beyond the cursor; an equal one would
        // loop forever.
        ASSERT_GT(rb, cursor);
        found << text.mid(lb, rb - lb).trimmed();
        cursor = rb;
    }
    for (const char* s :
         {"München, den 3. März 2025", "Angebot Nr. 2025-017", "Sehr geehrte Frau Dr. Weber,",
          "vielen Dank für Ihre Anfrage vom 24. Februar.",
          "Gerne bieten wir Ihnen die folgenden Artikel an.",
          "1. Das Angebot ist bis zum 31. März gültig.",
          "Hinweis: Unsere Geschäftsräume sind vom 10. bis 14. März geschlossen.",
          "Sie erreichen mich unter der Telefonnummer 089 123456."})
        EXPECT_TRUE(found.contains(QString::fromUtf8(s))) << s;
    // The whole text is covered, sentence after sentence, without a gap.
    EXPECT_EQ(found.join(QString()).remove(u' '), QString(text).remove(QRegularExpression("\\s")));
}

TEST_F(Relay32GetSegment, CursorAnywhereInASentenceGivesItsBounds) {
    const QString text = QStringLiteral("Erster Satz. Zweiter Satz.");
    int lb = -1, rb = -1;
    // The second sentence starts at 13, after the blank at 12. 25 is the last character, and 100,
    // past the end, still gives the last sentence.
    for (int cursor : {13, 20, 25, 100}) {
        ASSERT_EQ(GetSegment(handle, text, cursor, 0, 0, &lb, &rb), Ok);
        EXPECT_EQ(lb, 13) << cursor;
        EXPECT_EQ(rb, text.size()) << cursor;
    }
    ASSERT_EQ(GetSegment(handle, text, 0, 0, 1, &lb, &rb), Ok);
    EXPECT_EQ(lb, 0);
    EXPECT_EQ(rb, 13);
    // A one-sentence text: left bound 0, right bound not below its length.
    ASSERT_EQ(GetSegment(handle, QStringLiteral("Nur ein Satz."), 0, 0, 0, &lb, &rb), Ok);
    EXPECT_EQ(lb, 0);
    EXPECT_EQ(rb, 13);
    // Empty text is no error. The bounds still hold 0 and 13 from the call before, so rb must
    // really be written.
    ASSERT_EQ(GetSegment(handle, QString(), 0, 0, 0, &lb, &rb), Ok);
    EXPECT_EQ(lb, 0);
    EXPECT_EQ(rb, 0);
    EXPECT_EQ(GetSegment(handle + 1000, text, 0, 0, 0, &lb, &rb), ErrBadHandle);
}
