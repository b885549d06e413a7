// The lexicon build tool on a tiny dictionary in dictd form and on broken
// input: what it ranks first, what it leaves out, and that a failed build
// says why and leaves the previous lexicon alone.
#include "outside/relay32/lexicon.h"
#include "test_receiver.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace relay32;

namespace {

struct ToolRun {
    int exitCode = -1;
    QString err;
};

ToolRun buildLexicon(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(LARK_LEXICON_TOOL), args);
    ToolRun r;
    if (!p.waitForFinished(60000))
        return r;
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.err = QString::fromLocal8Bit(p.readAllStandardError());
    return r;
}

QStringList texts(const EntryView& e) {
    QStringList out;
    for (const SenseView& s : e.senses)
        out << s.text;
    return out;
}

} // namespace

TEST(Relay32LexiconBuild, DictdEntriesAreRankedAndCleaned) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("tiny.lex"));
    const ToolRun r =
        buildLexicon({QStringLiteral("--dictd"), QStringLiteral(LARK_TEST_DATA "/lexicon/tiny"),
                      QStringLiteral("--pair"), QStringLiteral("de-en"), out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    QString error;
    const auto lex = Lexicon::open(out, &error);
    ASSERT_TRUE(lex) << qPrintable(error);

    // Examples raise a reading, a register label lowers it.
    EXPECT_EQ(texts(lex->find(u"haus")), (QStringList{"house", "dwelling"}));
    EXPECT_TRUE(lex->find(u"haus").flags & lexfmt::EntryCapitalised);
    // The domain label gives the subject area (2 banking).
    const EntryView bank = lex->find(u"bank");
    ASSERT_EQ(texts(bank), (QStringList{"bank", "bench"}));
    EXPECT_EQ(bank.senses[0].subject, 2);
    // The article reading goes first and is marked.
    const EntryView der = lex->find(u"der");
    ASSERT_EQ(texts(der), (QStringList{"the", "who"}));
    EXPECT_TRUE(der.senses[0].flags & lexfmt::SenseArticle);
    // Numbered senses in order; definition lines are not translations.
    EXPECT_EQ(texts(lex->find(u"maison")), (QStringList{"Haus", "Heim", "Zuhause"}));
    // Affixes and phrases with an object slot are not plain readings.
    EXPECT_EQ(texts(lex->find(u"nicht")), (QStringList{"not"}));
    EXPECT_EQ(texts(lex->find(u"von")), (QStringList{"from", "be bounded by sth."}));
    // Affix headwords and article-led phrases stay out; other phrases stay in.
    EXPECT_FALSE(lex->contains(u"haus\u2026"));
    EXPECT_FALSE(lex->contains(u"das haus"));
    EXPECT_EQ(texts(lex->find(u"zu hause")), (QStringList{"at home"}));
    EXPECT_EQ(lex->maxPhraseWords(), 2);
    EXPECT_EQ(lex->source(), QStringLiteral("de"));
    EXPECT_EQ(lex->target(), QStringLiteral("en"));
    EXPECT_FALSE(lex->find(u"00-database-info").valid());
}

TEST(Relay32LexiconBuild, BadInputSaysWhyAndKeepsThePreviousLexicon) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("keep.lex"));
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("previous");
    }
    struct Case {
        QStringList args;
        const char* message;
    };
    const Case cases[] = {
        {{"--tsv", LARK_TEST_DATA "/lexicon/bad.tsv", "--pair", "de-en", out}, "bad.tsv:2"},
        {{"--dictd", dir.filePath("missing"), "--pair", "de-en", out}, "cannot read"},
        {{"--tsv", LARK_TEST_DATA "/lexicon/de-en.tsv", out}, "usage"},
    };
    for (const Case& c : cases) {
        const ToolRun r = buildLexicon(c.args);
        EXPECT_EQ(r.exitCode, 1) << c.message;
        EXPECT_TRUE(r.err.contains(QString::fromLatin1(c.message))) << qPrintable(r.err);
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("previous")) << c.message;
    }
}

TEST(Relay32LexiconBuild, AReadingSharedBySeveralSensesGoesFirst) {
    QTemporaryDir dir;
    const QString tsv = dir.filePath(QStringLiteral("shared.tsv"));
    {
        QFile f(tsv);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("Menge\tn\tplenty|quantity\nMenge\tn\tamount|quantity\n");
    }
    const QString out = dir.filePath(QStringLiteral("shared.lex"));
    const ToolRun r = buildLexicon(
        {QStringLiteral("--tsv"), tsv, QStringLiteral("--pair"), QStringLiteral("de-en"), out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    QString error;
    const auto lex = Lexicon::open(out, &error);
    ASSERT_TRUE(lex) << qPrintable(error);
    EXPECT_EQ(texts(lex->find(u"menge")), (QStringList{"quantity", "plenty", "amount"}));
}
