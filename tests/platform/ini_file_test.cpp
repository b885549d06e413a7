/*
 * Checks how INI text is read: which keys are found, how values are trimmed and how integers are
 * parsed. The tests read through an IniFile object and also through the free functions that take a
 * path, and both have to follow the same rules. Sections and keys are compared without regard to
 * case, and defaults stand in for what is absent.
 */
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "platform/ini_file.h"
#include "qt_print.h"

using namespace lark;

TEST(IniFile, SectionsAndKeysIgnoreCaseValuesTrimmed) {
    QTemporaryDir dir;
    const QString path = dir.filePath("UsrPrefs.cfg");
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("; comment line\r\n"
               "orphan=1\r\n"
               "[Helpers]\r\n"
               "  ShowAllCommands =  1  \r\n"
               "NoWait=\"quoted value\"\r\n"
               ";NoCheck=1\r\n"
               "Empty=\r\n"
               "showallcommands=2\r\n"
               "[HELPERS]\r\n"
               "UWLImmer=0x1F\r\n"
               "Name=caf\xe9\r\n"); // ANSI text
    // Writes out buffered text before IniFile opens the same path.
    file.close();

    const IniFile ini(path);
    EXPECT_TRUE(ini.Exists());
    EXPECT_EQ(ini.GetInt("helpers", "SHOWALLCOMMANDS", -1), 1) << "first key wins, trimmed";
    EXPECT_EQ(ini.GetString("Helpers", "NoWait"), "quoted value");
    EXPECT_FALSE(ini.HasKey("Helpers", "NoCheck")) << "commented out";
    EXPECT_FALSE(ini.HasKey("Helpers", "orphan")) << "keys before a section belong to none";
    // A key with an empty value counts as missing for GetInt, so the default comes back and not 0.
    EXPECT_EQ(ini.GetInt("Helpers", "Empty", 7), 7);
    EXPECT_EQ(ini.GetInt("Helpers", "UWLImmer", 0), 31) << "repeated section merges";
    // The byte E9 is é in Windows-1252, so the file is not read as UTF-8.
    EXPECT_EQ(ini.GetString("Helpers", "Name"), QString::fromUtf8("café"));
    EXPECT_EQ(ini.GetInt("Helpers", "Missing", 5), 5);
    EXPECT_EQ(ini.GetString("Nope", "Missing", "dflt"), "dflt");

    EXPECT_EQ(GetPrivateProfileInt("HELPERS", "showallcommands", 9, path), 1);
    EXPECT_EQ(GetPrivateProfileString("helpers", "nowait", "", path), "quoted value");
}

TEST(IniFile, MissingFileGivesDefaults) {
    QTemporaryDir dir;
    const QString path = dir.filePath("TMSERVER.INI");
    const IniFile ini(path);
    EXPECT_FALSE(ini.Exists());
    EXPECT_EQ(GetPrivateProfileInt("Server", "Port", 4711, path), 4711);
    EXPECT_EQ(GetPrivateProfileString("Server", "Host", "local", path), "local");
}

TEST(IniFile, IntegerRules) {
    const struct {
        const char* text;
        int expected;
    } cases[] = {
        {"42", 42},
        {"  42", 42},
        {"\t+7", 7},
        {"-13", -13},
        {"12abc", 12},
        {"3.9", 3},
        {"abc", 0},
        {"-", 0},
        {"0x10", 16},
        {"0XfF", 255},
        {"0x", 0},
        {"0xg1", 0},
        {"-0x10", -16},
        {"0012", 12},
        {"1 2", 1},
        {"4294967295", -1},
        {"2147483647", 2147483647},
    };
    for (const auto& c : cases) {
        // Parsing stops at the first character that does not fit: "12abc" gives 12, and "0x"
        // without a digit gives 0. Values wrap at 32 bits, so 4294967295 becomes -1.
        EXPECT_EQ(IniFile::ParseInt(QString::fromLatin1(c.text)), c.expected) << c.text;
        const IniFile ini = IniFile::FromText(QStringLiteral("[S]\nk=") + c.text);
        // The default 99 must not appear in any case: text without a number, such as "abc", still
        // counts as a value and gives 0.
        EXPECT_EQ(ini.GetInt("s", "K", 99), c.expected) << c.text;
    }
}
