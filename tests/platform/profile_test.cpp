/*
 * Writes settings to an ini file and reads them back, through the profile functions and also
 * straight from disk. SetProfileName chooses the file for the whole process, so a test sets its
 * name before it asks for the path, and the last two clear the name when done. The getters for
 * numbers and strings return the caller's default when there is no usable value, while the writers
 * report failure by their result.
 */
#include <QDir>
#include <QFile>
#include <QSettings>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include "platform/profile.h"
#include "qt_print.h"

using namespace lark;

TEST(Profile, WrittenThroughAndReadBack) {
    SetProfileName("ProfileTest");
    const QString path = ProfileFilePath();
    EXPECT_TRUE(path.startsWith(
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Larkspire/"));
    EXPECT_TRUE(path.endsWith("/ProfileTest.ini"));

    EXPECT_EQ(GetProfileInt("Toolbar", "Size", 16), 16);
    EXPECT_EQ(GetProfileString("Design", "Type", "Classic"), "Classic");

    ASSERT_TRUE(WriteProfileInt("Toolbar", "Size", 32));
    ASSERT_TRUE(WriteProfileString("Assistant", "TovTopPos", QString::fromUtf8("oben ä")));
    // The length is given because the data starts with a zero byte: without it the array would end
    // there and be empty. Four bytes up to the blank and six letters make 10.
    const QByteArray blob("\x00\x01\xff layout", 10);
    ASSERT_TRUE(WriteProfileBinary("NormalLayout", "State", blob));

    // The file on disk holds the values at once: nothing waits for exit.
    // (QSettings objects of one process share a cache, so read raw too.)
    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray onDisk = raw.readAll();
    EXPECT_TRUE(onDisk.contains("[Toolbar]")) << onDisk.constData();
    EXPECT_TRUE(onDisk.contains("Size=32")) << onDisk.constData();
    QSettings other(path, QSettings::IniFormat);
    EXPECT_EQ(other.value("Toolbar/Size").toInt(), 32);
    EXPECT_EQ(other.value("Assistant/TovTopPos").toString(), QString::fromUtf8("oben ä"));

    EXPECT_EQ(GetProfileInt("Toolbar", "Size", 16), 32);
    QByteArray back;
    EXPECT_TRUE(GetProfileBinary("NormalLayout", "State", &back));
    EXPECT_EQ(back, blob);
    EXPECT_FALSE(GetProfileBinary("NormalLayout", "Missing", &back));
    EXPECT_EQ(back, blob) << "untouched when missing";

    // A value that is not a number reads as the default.
    ASSERT_TRUE(WriteProfileString("Toolbar", "Size", "big"));
    EXPECT_EQ(GetProfileInt("Toolbar", "Size", 16), 16);

    ASSERT_TRUE(DeleteProfileEntry("Toolbar", "Size"));
    EXPECT_EQ(GetProfileInt("Toolbar", "Size", 16), 16);
    ASSERT_TRUE(DeleteProfileSection("Assistant"));
    EXPECT_EQ(GetProfileString("Assistant", "TovTopPos", "none"), "none");
}

TEST(Profile, NameCannotLeaveTheFolder) {
    SetProfileName("../../evil");
    EXPECT_FALSE(ProfileFilePath().contains("/../"));
    EXPECT_TRUE(ProfileFilePath().contains("/Larkspire/"));
    // Both kinds of slash become an underscore, so the name stays a single file name: A/B\C turns
    // into A_B_C.
    SetProfileName("kestraneA/B\\C");
    EXPECT_TRUE(ProfileFilePath().endsWith("/Larkspire/kestraneA_B_C.ini"));
    SetProfileName(QString());
}

TEST(Profile, UnwritableFileIsReported) {
    // A folder where the file should be: no write can succeed, whoever runs
    // the test.
    SetProfileName("BlockedTest");
    ASSERT_TRUE(QDir().mkpath(ProfileFilePath()));
    EXPECT_FALSE(WriteProfileInt("S", "A", 2));
    EXPECT_FALSE(WriteProfileString("S", "B", "x"));
    // A failed write must not linger in memory either: the read gives the default 7, not the 2
    // that was refused.
    EXPECT_EQ(GetProfileInt("S", "A", 7), 7);
    // Removed while the name is still set, since ProfileFilePath() follows the name and would
    // point elsewhere after the next line.
    QDir(ProfileFilePath()).removeRecursively();
    SetProfileName(QString());
}
