/*
 * Checks the spelling suggestions against installed dictionaries: the best correction for a wrong
 * word, its distance, and the cases that give no suggestion. Suggest returns 1 and fills its
 * outputs, or returns 0 when the word is right, empty or has no dictionary for its language. The
 * dictionary folder is one setting shared by the whole process, so a test that changes it has to
 * put it back before the next one runs.
 */
#include "outside/orthocheck/orthocheck.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

struct SuggestCase {
    const char* language;
    const char* word;
    const char* expected;
};

TEST(Orthocheck, SuggestsTheCorrectSpellingPerLanguage) {
    const SuggestCase cases[] = {
        {"de_DE", "Hauss", "Haus"},
        {"de_DE", "Wörtebuch", "Wörterbuch"},
        {"en_US", "recieve", "receive"},
        {"fr_FR", "maisson", "maison"},
    };
    for (const SuggestCase& c : cases) {
        SCOPED_TRACE(c.word);
        ASSERT_TRUE(orthocheck::HasDictionary(QString::fromLatin1(c.language)));
        QString suggestion;
        int score = -1;
        int extra = -1;
        ASSERT_EQ(orthocheck::Suggest(QString::fromUtf8(c.word), &suggestion,
                                      QString::fromLatin1(c.language), &score, &extra),
                  1);
        EXPECT_EQ(suggestion, QString::fromUtf8(c.expected));
        EXPECT_EQ(score, orthocheck::EditDistance(QString::fromUtf8(c.word), suggestion));
        EXPECT_GE(score, 1);
        EXPECT_GE(extra, 0);
    }
}

TEST(Orthocheck, CorrectWordsAndEmptyInputGetNoSuggestion) {
    // The presets have to survive both calls, because a result of 0 leaves suggestion and score
    // untouched.
    QString suggestion = QStringLiteral("unchanged");
    int score = 99;
    EXPECT_EQ(
        orthocheck::Suggest(QStringLiteral("Haus"), &suggestion, QStringLiteral("de_DE"), &score),
        0);
    EXPECT_EQ(orthocheck::Suggest(QString(), &suggestion, QStringLiteral("de_DE"), &score), 0);
    EXPECT_EQ(suggestion, QStringLiteral("unchanged"));
    EXPECT_EQ(score, 99);
}

TEST(Orthocheck, MissingOrHostileLanguageCodesGiveNoSuggestion) {
    // A path is refused as a language code even if it names a dictionary that exists. Hauss has a
    // suggestion in de_DE, so the 0 comes from the code alone.
    for (const char* code : {"xx_XX", "", "../hunspell/de_DE", "/usr/share/hunspell/de_DE"}) {
        SCOPED_TRACE(code);
        QString suggestion;
        int score = -1;
        EXPECT_FALSE(orthocheck::HasDictionary(QString::fromLatin1(code)));
        EXPECT_EQ(orthocheck::Suggest(QStringLiteral("Hauss"), &suggestion,
                                      QString::fromLatin1(code), &score),
                  0);
        EXPECT_TRUE(suggestion.isEmpty());
    }
}

TEST(Orthocheck, AnEmptyDictionaryFolderGivesNoSuggestionAndNoCrash) {
    const QString saved = orthocheck::DictionaryFolder();
    QTemporaryDir empty;
    ASSERT_TRUE(empty.isValid());
    // A broken pair of files: an .aff without a matching word list.
    QFile aff(empty.filePath(QStringLiteral("de_DE.aff")));
    ASSERT_TRUE(aff.open(QIODevice::WriteOnly));
    aff.write("SET UTF-8\n");
    aff.close();
    // From here to the restore there are only EXPECT checks: a failed ASSERT would leave the test
    // with the wrong folder still set.
    orthocheck::SetDictionaryFolder(empty.path());
    QString suggestion;
    int score = -1;
    EXPECT_EQ(
        orthocheck::Suggest(QStringLiteral("Hauss"), &suggestion, QStringLiteral("de_DE"), &score),
        0);
    EXPECT_FALSE(orthocheck::HasDictionary(QStringLiteral("en_US")));
    orthocheck::SetDictionaryFolder(saved);
    EXPECT_TRUE(orthocheck::HasDictionary(QStringLiteral("en_US")));
}

TEST(Orthocheck, EditDistance) {
    EXPECT_EQ(orthocheck::EditDistance(QStringLiteral("Hauss"), QStringLiteral("Haus")), 1);
    // Three steps: k becomes s, e becomes i, and g is added.
    EXPECT_EQ(orthocheck::EditDistance(QStringLiteral("kitten"), QStringLiteral("sitting")), 3);
    EXPECT_EQ(orthocheck::EditDistance(QString(), QStringLiteral("abc")), 3);
    EXPECT_EQ(orthocheck::EditDistance(QStringLiteral("same"), QStringLiteral("same")), 0);
}

} // namespace
