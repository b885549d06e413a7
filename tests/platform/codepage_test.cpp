#include <gtest/gtest.h>

#include "platform/codepage.h"
#include "qt_print.h"

using namespace lark;

TEST(CodePage, Windows1252RoundTrip) {
    const QString text = QString::fromUtf8("äöüß€ Ab1");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("\xe4\xf6\xfc\xdf\x80 Ab1"));
    EXPECT_EQ(FromAnsi(bytes), text);
}

TEST(CodePage, Ibm850RoundTrip) {
    const QString text = QString::fromUtf8("äöü ÄÖÜ");
    const QByteArray bytes = ToOem(text);
    EXPECT_EQ(bytes, QByteArray("\x84\x94\x81 \x8e\x99\x9a"));
    EXPECT_EQ(FromOem(bytes), text);
}

TEST(CodePage, MissingCharactersBecomeQuestionMarks) {
    // Cyrillic and CJK exist in neither; the euro sign is not in 850;
    // a character outside the BMP is one '?', not two.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("aЖ中b😀")), QByteArray("a??b?"));
    EXPECT_EQ(ToOem(QString::fromUtf8("5€")), QByteArray("5?"));
    EXPECT_EQ(ToAnsi(QString::fromUtf8("ä\0b", 4)), QByteArray("\xe4\0b", 3));
}
