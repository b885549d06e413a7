/*
 * Checks the conversion of text between Windows-1252 and code page 850, byte by byte and from
 * Unicode. The array converters work in place and return how many characters became question
 * marks, so 0 means nothing was lost. Text from a QString passes through both pages and keeps only
 * what both contain.
 */
#include "outside/lexstore/lexstore.h"

#include <gtest/gtest.h>

namespace {

TEST(Lexstore, ConvertersAreThere) {
    EXPECT_TRUE(lexstore::Available());
}

// Known pairs of ANSI (Windows-1252) and OEM (code page 850) bytes.
TEST(Lexstore, AnsiAndOemBytesOfGermanAndFrenchLetters) {
    struct Case {
        unsigned char ansi, oem;
        const char* what;
    };
    const Case cases[] = {
        {0xE4, 0x84, "a umlaut"}, {0xF6, 0x94, "o umlaut"}, {0xFC, 0x81, "u umlaut"},
        {0xC4, 0x8E, "A umlaut"}, {0xD6, 0x99, "O umlaut"}, {0xDC, 0x9A, "U umlaut"},
        {0xDF, 0xE1, "sharp s"},  {0xE9, 0x82, "e acute"},  {0xE7, 0x87, "c cedilla"},
        {0xA7, 0xF5, "section"},  {0xB0, 0xF8, "degree"},
    };
    for (const Case& c : cases) {
        QByteArray a(1, static_cast<char>(c.ansi));
        // Each step converts the result of the last: 0xE4 becomes 0x84, then 0xE4 again.
        EXPECT_EQ(lexstore::MyCharToOem(a), 0) << c.what;
        EXPECT_EQ(static_cast<unsigned char>(a[0]), c.oem) << c.what;
        EXPECT_EQ(lexstore::MyOemToChar(a), 0) << c.what;
        EXPECT_EQ(static_cast<unsigned char>(a[0]), c.ansi) << c.what;
    }
}

TEST(Lexstore, ControlCodesAndAsciiPassUnchanged) {
    // Some tables for page 850 exchange 0x1A, 0x1C and 0x7F among themselves; here they must stay
    // put.
    QByteArray text("a\x01\x02\t\r\n\x1A\x1C\x7FZ~", 11);
    const QByteArray before = text;
    EXPECT_EQ(lexstore::MyCharToOem(text), 0);
    EXPECT_EQ(text, before);
    EXPECT_EQ(lexstore::MyOemToChar(text), 0);
    EXPECT_EQ(text, before);
}

TEST(Lexstore, CharactersTheOtherPageLacksBecomeQuestionMarks) {
    // The euro sign (0x80) and curly quotes (0x93) have no place in 850;
    // box drawing (0xC4 in 850) has none in 1252.
    QByteArray ansi("\x80x\x93");
    EXPECT_EQ(lexstore::MyCharToOem(ansi), 2);
    EXPECT_EQ(ansi, QByteArray("?x?"));
    QByteArray oem("\xC4");
    EXPECT_EQ(lexstore::MyOemToChar(oem), 1);
    EXPECT_EQ(oem, QByteArray("?"));
}

TEST(Lexstore, NulEndedBufferStopsAtTheNul) {
    // The bytes are E4 00 E4 00, so index 2 lies behind the first NUL.
    char buffer[] = "\xE4\0\xE4";
    lexstore::MyCharToOem(buffer);
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]), 0x84);
    EXPECT_EQ(static_cast<unsigned char>(buffer[2]), 0xE4);
}

TEST(Lexstore, UnicodeTextGoesThroughAnsi) {
    const QString text = QStringLiteral("Gr\u00fc\u00dfe \u20ac \u2500\n");
    const QByteArray oem = lexstore::TextToOem(text);
    // The box line exists in 850 but is lost at the 1252 step; the euro is lost at the second. The
    // literal is split because \xE1e would read as one escape.
    EXPECT_EQ(oem, QByteArray("Gr\x81\xE1"
                              "e ? ?\n"));
    EXPECT_EQ(lexstore::OemToText(oem), QStringLiteral("Gr\u00fc\u00dfe ? ?\n"));
}

} // namespace
