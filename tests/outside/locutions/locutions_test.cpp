// The phrase library over a database and a user phrase folder of each
// test's own.
#include "outside/locutions/locutions.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace locutions;

namespace {

// Directions are plain numbers, and 0 and 1 are the two ways of one language pair. LCInit refuses
// 8 and -1 below.
constexpr int kGermanEnglish = 0;
constexpr int kEnglishGerman = 1;
constexpr int kGermanFrench = 5;

class Locutions : public ::testing::Test {
protected:
    void SetUp() override {
        qputenv("XDG_DATA_HOME", m_dir.path().toUtf8());
        // An empty path brings back the default place. The path outlives a test, so without this
        // the blocked path set in the last test could carry over into another one.
        SetDatabasePath(QString());
    }
    void TearDown() override { LCExit(); }
    // Replaces the whole table of one pair, for example de-fr.tsv. The file is closed when the
    // function returns, so the next LCInit sees all of it. The function must return void because
    // ASSERT_TRUE leaves it with a plain return.
    void WriteUserTable(const QString& pair, const QByteArray& content) {
        QDir().mkpath(UserPhraseFolder());
        QFile f(UserPhraseFolder() + u'/' + pair + QStringLiteral(".tsv"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString Lookup(const QString& sentence) {
        QString found;
        return LCLookup(sentence, &found, 512) == 0 ? found : QStringLiteral("<none>");
    }
    QTemporaryDir m_dir;
};

TEST_F(Locutions, ProgramPhrasesOfTheInitialisedDirectionAreFound) {
    EXPECT_EQ(LCLookup(QStringLiteral("Mit freundlichen Grüßen"), nullptr, 512), -1)
        << "nothing before LCInit";
    ASSERT_EQ(LCInit(kGermanEnglish), 0);
    EXPECT_EQ(LCDirection(), kGermanEnglish);
    // The database did not exist in the fresh folder; LCInit created it.
    EXPECT_TRUE(QFile::exists(DatabasePath()));
    // Case, inner blanks and the spelling of sharp s do not count;
    // punctuation does.
    const struct {
        const char* sentence;
        const char* translation;
    } cases[] = {
        {"Mit freundlichen Grüßen", "Yours sincerely"},
        {"mit  freundlichen\tGRÜSSEN", "Yours sincerely"},
        {"Sehr geehrte Damen und Herren,", "Dear Sir or Madam,"},
        {"Außerhalb der Reichweite  von Kindern aufbewahren.",
         "Keep out of the reach of children."},
        {"Außerhalb der Reichweite von Kindern aufbewahren", "<none>"},
        {"Der Hund bellt.", "<none>"},
        {"", "<none>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Lookup(QString::fromUtf8(c.sentence)), QString::fromUtf8(c.translation))
            << c.sentence;

    // Another direction has its own phrases.
    ASSERT_EQ(LCInit(kEnglishGerman), 0);
    EXPECT_EQ(Lookup(QStringLiteral("Mit freundlichen Grüßen")), QStringLiteral("<none>"));
    EXPECT_EQ(Lookup(QStringLiteral("Yours sincerely,")),
              QStringLiteral("Mit freundlichen Grüßen"));
    // The result is cut to the room the caller gives.
    QString cut;
    // Room for 4 yields three characters, "Mit" without the blank after it, and the lookup still
    // counts as successful.
    EXPECT_EQ(LCLookup(QStringLiteral("Yours sincerely,"), &cut, 4), 0);
    EXPECT_EQ(cut, QStringLiteral("Mit"));
}

TEST_F(Locutions, UserPhrasesWinAndLastAcrossRuns) {
    ASSERT_EQ(LCInit(kGermanEnglish), 0);
    const int programCount = LCCount(kGermanEnglish);
    // A lower bound instead of an exact count lets the program's phrases grow without breaking the
    // test.
    EXPECT_GT(programCount, 30);
    EXPECT_EQ(LCAddUserPhrase(kGermanEnglish, QStringLiteral("Mit freundlichen Grüßen"),
                              QStringLiteral("Best regards")),
              0);
    EXPECT_EQ(LCAddUserPhrase(kGermanEnglish, QStringLiteral("Das Gerät ist wartungsfrei."),
                              QStringLiteral("The unit is maintenance-free.")),
              0);
    // A source of blanks only is refused with -1, just like a direction out of range.
    EXPECT_EQ(LCAddUserPhrase(kGermanEnglish, QStringLiteral("  "), QStringLiteral("x")), -1);
    EXPECT_EQ(LCAddUserPhrase(9, QStringLiteral("a"), QStringLiteral("b")), -1);
    EXPECT_EQ(Lookup(QStringLiteral("Mit freundlichen Grüßen")), QStringLiteral("Best regards"));
    // Two phrases were added but the count grows by one: the greeting hides the program's phrase
    // with the same source and is not counted twice.
    EXPECT_EQ(LCCount(kGermanEnglish), programCount + 1);

    // A new start (database closed and opened again) keeps them.
    LCExit();
    ASSERT_EQ(LCInit(kGermanEnglish), 0);
    EXPECT_EQ(Lookup(QStringLiteral("das gerät ist wartungsfrei.")),
              QStringLiteral("The unit is maintenance-free."));
    // Removing the user's phrase brings the program's back.
    EXPECT_EQ(LCRemoveUserPhrase(kGermanEnglish, QStringLiteral("Mit freundlichen Grüßen")), 0);
    // The second removal finds no user phrase and returns 1; the program's phrase of the same
    // source is not touched.
    EXPECT_EQ(LCRemoveUserPhrase(kGermanEnglish, QStringLiteral("Mit freundlichen Grüßen")), 1);
    EXPECT_EQ(Lookup(QStringLiteral("Mit freundlichen Grüßen")), QStringLiteral("Yours sincerely"));
}

TEST_F(Locutions, TheUsersTableIsReadAtEachInitAndItsRemovalTakesItsPhrasesAlong) {
    WriteUserTable(QStringLiteral("de-fr"),
                   "# my phrases\n"
                   "Guten Tag!\tBonjour !\r\n"
                   "no tab on this line\n"
                   "\tno source\n"
                   "Nicht in Wasser tauchen.\tNe jamais plonger dans l'eau.\n");
    // Comment lines, lines without a tab and lines without a source are skipped, and the good
    // lines around them still load. The carriage return must go too, or the first translation
    // would not compare equal.
    ASSERT_EQ(LCInit(kGermanFrench), 0);
    EXPECT_EQ(Lookup(QStringLiteral("Guten Tag!")), QStringLiteral("Bonjour !"));
    EXPECT_EQ(Lookup(QStringLiteral("Nicht in Wasser tauchen.")),
              QStringLiteral("Ne jamais plonger dans l'eau."));

    WriteUserTable(QStringLiteral("de-fr"), "Guten Abend!\tBonsoir !\n");
    // No LCExit is needed in between: a repeated LCInit reads the table again and drops the
    // phrases that are no longer in it.
    ASSERT_EQ(LCInit(kGermanFrench), 0);
    EXPECT_EQ(Lookup(QStringLiteral("Guten Tag!")), QStringLiteral("<none>"));
    EXPECT_EQ(Lookup(QStringLiteral("Guten Abend!")), QStringLiteral("Bonsoir !"));
    // With the user's line gone, the program's own wording shows again: "Ne pas" in place of "Ne
    // jamais".
    EXPECT_EQ(Lookup(QStringLiteral("Nicht in Wasser tauchen.")),
              QStringLiteral("Ne pas plonger dans l'eau."));

    // A table that is no text is refused; the program's phrases still serve.
    WriteUserTable(QStringLiteral("de-fr"), QByteArray("Guten Tag!\t\xff\xfe\0bad", 15));
    // The bad table does not make the start fail. Its length was passed explicitly because the
    // data contains a zero byte.
    ASSERT_EQ(LCInit(kGermanFrench), 0);
    EXPECT_EQ(Lookup(QStringLiteral("Inhaltsverzeichnis")), QStringLiteral("Table des matières"));
}

TEST_F(Locutions, ABadDirectionOrAnUnwritableDatabaseFindsNothing) {
    EXPECT_EQ(LCInit(8), -1);
    EXPECT_EQ(LCInit(-1), -1);
    // A folder in place of the database file.
    const QString blocked = m_dir.path() + QStringLiteral("/blocked.sqlite");
    QDir().mkpath(blocked);
    SetDatabasePath(blocked);
    // The direction is valid, so -2 stands for the database, while -1 above stands for the
    // direction. A folder cannot be opened as a database file.
    EXPECT_EQ(LCInit(kGermanEnglish), -2);
    EXPECT_EQ(LCDirection(), -1);
    EXPECT_EQ(LCLookup(QStringLiteral("Mit freundlichen Grüßen"), nullptr, 512), -1);
    // The same distinction holds for adding: -2 without a database, -1 for unusable arguments.
    EXPECT_EQ(LCAddUserPhrase(kGermanEnglish, QStringLiteral("a"), QStringLiteral("b")), -2);
}

} // namespace
