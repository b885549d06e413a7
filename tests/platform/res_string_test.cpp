/*
 * Checks the tables that supply the program's texts by number: lookup by language and edition, the
 * fallback to English, the filling in of arguments, and the agreement of the translations with the
 * English table. Language and edition are global settings, so the tests that switch them hold a
 * LanguageGuard. The last test bypasses the lookup: it parses the table files itself and compares
 * them row by row.
 */
#include <QFile>
#include <QRegularExpression>
#include <gtest/gtest.h>

#include <map>

#include "platform/res_string.h"
#include "qt_print.h"
#include "support/string_tables.h"

using namespace lark;

namespace {
// Declared first in a test, so that its destructor runs however the test is left. It sets English
// and edition 0 rather than the earlier values, and it does not undo tables loaded for a test.
struct LanguageGuard {
    ~LanguageGuard() {
        SetResourceLanguage(ResLanguage::English);
        SetResourceEdition(0);
    }
};
} // namespace

TEST(ResString, CompiledTablesInThreeLanguages) {
    LanguageGuard guard;
    SetResourceLanguage(ResLanguage::English);
    EXPECT_EQ(ResString(61227), "Larkspire");
    EXPECT_EQ(ResString(61243), "Can't find string");
    // Escapes become characters; blanks at either end are kept.
    EXPECT_EQ(ResString(61207), "The sentence you wish to translate is too long.\n"
                                "Split the sentence into several small sentences.");
    EXPECT_EQ(ResString(61246), " text?");
    EXPECT_EQ(ResString(61204), "&Source Text\tCtrl+Tab");

    SetResourceLanguage(ResLanguage::German);
    EXPECT_EQ(ResString(61243), QString::fromUtf8("Zeichenfolge nicht gefunden"));
    SetResourceLanguage(ResLanguage::French);
    EXPECT_EQ(ResString(61243), QString::fromUtf8("Chaîne introuvable"));

    EXPECT_EQ(ResString(999999), QString()) << "a missing id is empty";
    EXPECT_FALSE(HasResString(999999));
}

TEST(ResString, FallbackToEnglishAndEditions) {
    LanguageGuard guard;
    // A row is an id, a tab and the text. An id such as 34001@1 holds the text for edition 1 and
    // wins over the plain 34001 once that edition is set.
    LoadStringTableForTest(ResLanguage::French,
                           "1\tun\n34001\tlarkfullf.chm\n34001@1\tlarkmidE.chm\n");
    LoadStringTableForTest(ResLanguage::English, "1\tone\n2\ttwo\n34001\tlarkfullE.chm\n");
    SetResourceLanguage(ResLanguage::French);
    EXPECT_EQ(ResString(1), "un");
    EXPECT_EQ(ResString(2), "two") << "missing in French: English";
    EXPECT_EQ(ResString(34001), "larkfullf.chm");
    SetResourceEdition(1);
    EXPECT_EQ(ResString(34001), "larkmidE.chm");
    ResetStringTables(); // the compiled tables again
    // The language is passed in and overrides the current one, which is still French here.
    EXPECT_EQ(ResString(61227, ResLanguage::English), "Larkspire");
}

TEST(ResString, Formatting) {
    EXPECT_EQ(FormatPrintf("Translating sentence %ld", {17}), "Translating sentence 17");
    EXPECT_EQ(FormatPrintf("&bull; %s<br>", {"a %d b"}), "&bull; a %d b<br>")
        << "inserted text is not formatted again";
    // The doubled percent sign uses up no argument: 50 goes to %d, "x" to %s and 7 to %u.
    EXPECT_EQ(FormatPrintf("%d%% of %s, %u", {50, "x", 7}), "50% of x, 7");
    EXPECT_EQ(FormatPrintf("%s and %s", {"one"}), "one and ") << "a missing argument is empty";
    EXPECT_EQ(FormatPrintf("100%", {}), "100%");
    EXPECT_EQ(FormatNumbered("Measurements must be between %1 and %2", {"0 cm", "%1"}),
              "Measurements must be between 0 cm and %1");
    // The number picks the argument, wherever the marker stands: %2 gives b, %1 gives a, and %3
    // has no argument and vanishes.
    EXPECT_EQ(FormatNumbered("%2-%1-%3", {"a", "b"}), "b-a-");
    SetResourceLanguage(ResLanguage::English);
    EXPECT_EQ(ResFormat(61420, {"VManual"}), "VManual opened");
    // Compares just the 18 characters up to the blank after "3.", so the rest of the text may
    // change freely.
    EXPECT_EQ(ResFormatNumbered(61456, {"3"}).left(18), "Unknown words: 3. ");
}

TEST(ResString, LanguageFromWindowsId) {
    EXPECT_EQ(ResLanguageFromLangId(0x409), ResLanguage::English);
    EXPECT_EQ(ResLanguageFromLangId(0x40C), ResLanguage::French);
    EXPECT_EQ(ResLanguageFromLangId(0x407), ResLanguage::German);
    // 0x410 is Italian: it maps to German, not to English as a text missing from a table does.
    EXPECT_EQ(ResLanguageFromLangId(0x410), ResLanguage::German);
}

// A translation that drops or adds an insert breaks the formatting of its
// text; a row without an English original is a typo in its id.
TEST(ResString, TranslationsMatchTheEnglishTable) {
    auto rows = [](const char* file) {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
        std::map<QString, QString> out;
        for (const QString& line : QString::fromUtf8(f.readAll()).split('\n')) {
            if (line.isEmpty() || line.startsWith('#'))
                continue;
            const qsizetype tab = line.indexOf('\t');
            EXPECT_GT(tab, 0) << file << ": " << line.toStdString();
            // emplace keeps the first row and reports false for an id already present, so a
            // duplicate shows up instead of replacing a text.
            EXPECT_TRUE(out.emplace(line.left(tab), line.mid(tab + 1)).second)
                << file << ": duplicate " << line.left(tab).toStdString();
        }
        return out;
    };
    const auto en = rows(":/lark/strings/en.tsv");
    EXPECT_GT(en.size(), 250u);
    // Finds %s, %d and %u, also with an l as in %ld, the markers %1 to %9, and cmd: with the word
    // after it.
    const QRegularExpression inserts("%(?:l?[sdu]|[1-9])|cmd:\\w+");
    auto insertsOf = [&](const QString& text) {
        QStringList found;
        for (auto it = inserts.globalMatch(text); it.hasNext();)
            found << it.next().captured();
        // Sorted because a translation may need another word order: "%2 of %1" has the same
        // inserts as "%1, %2".
        found.sort();
        return found;
    };
    for (const char* file : {":/lark/strings/de.tsv", ":/lark/strings/fr.tsv"}) {
        const auto table = rows(file);
        EXPECT_GT(table.size(), 250u) << file;
        for (const auto& [id, text] : table) {
            auto original = en.find(id);
            // An assertion that stops the test, because the next check reads through this
            // iterator.
            ASSERT_NE(original, en.end()) << file << ": id " << id.toStdString();
            EXPECT_EQ(insertsOf(text), insertsOf(original->second))
                << file << ": id " << id.toStdString();
        }
    }
}
