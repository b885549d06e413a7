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

// A dictionary in dictd form from its entries (headword line first), so
// that a case shows the entry it is about.
void writeDictd(const QString& base, const QStringList& entries) {
    static const char* alphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    auto b64 = [](qsizetype v) {
        QByteArray out;
        do {
            out.prepend(alphabet[v % 64]);
            v /= 64;
        } while (v);
        return out;
    };
    QByteArray dict, index;
    for (const QString& e : entries) {
        const QByteArray text = e.toUtf8() + '\n';
        const QByteArray head = e.section(u'\n', 0, 0).section(QStringLiteral(" /"), 0, 0).toUtf8();
        index += head + '\t' + b64(dict.size()) + '\t' + b64(text.size()) + '\n';
        dict += text;
    }
    QFile d(base + QStringLiteral(".dict")), i(base + QStringLiteral(".index"));
    ASSERT_TRUE(d.open(QIODevice::WriteOnly) && i.open(QIODevice::WriteOnly));
    d.write(dict);
    i.write(index);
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
    EXPECT_EQ(texts(lex->find(u"von")), (QStringList{"from", "be bounded by"}));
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

// The German-English word list beside a main dictionary, in both directions:
// the everyday reading first, labelled readings behind or out, verb forms and
// plurals no headwords, listed compounds whole.
TEST(Relay32LexiconBuild, WordListReadingsAreRankedByOrderAndLabels) {
    QTemporaryDir dir;
    const QString list = QStringLiteral(LARK_TEST_DATA "/lexicon/wordlist-de-en.txt");
    const QString deEn = dir.filePath(QStringLiteral("de-en.lex"));
    ToolRun r = buildLexicon(
        {"--tsv", LARK_TEST_DATA "/lexicon/de-en.tsv", "--trans", list, "--pair", "de-en", deEn});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    auto lex = Lexicon::open(deEn, nullptr);
    ASSERT_TRUE(lex);
    // The first line's reading before the technical one of a later line.
    const EntryView angebot = lex->find(u"angebot");
    ASSERT_EQ(texts(angebot).mid(0, 2), (QStringList{"offer", "supply"}));
    EXPECT_EQ(angebot.gender, lexfmt::GenderNeut);
    EXPECT_EQ(angebot.senses[1].subject, 4);
    // Slang readings go where there are others; forms are no headwords.
    EXPECT_EQ(texts(lex->find(u"blau")), (QStringList{"blue"}));
    EXPECT_FALSE(lex->contains(u"blauer"));
    EXPECT_FALSE(lex->contains(u"angebote"));
    EXPECT_FALSE(lex->contains(u"verstanden"));
    // Verbs without "to"; synonyms of a group share its mark.
    EXPECT_EQ(texts(lex->find(u"begreifen")), (QStringList{"understand"}));
    EXPECT_TRUE(lex->find(u"verstehen").pos & lexfmt::PosVerb);
    // Compounds and marked phrases of a later sub-entry are whole entries;
    // unmarked descriptive phrases are not.
    EXPECT_EQ(texts(lex->find(u"sonderangebot")), (QStringList{"special offer"}));
    EXPECT_EQ(texts(lex->find(u"vordereingang")), (QStringList{"front entrance"}));
    EXPECT_FALSE(lex->contains(u"trockener raum"));
    // The abbreviation takes its word's readings.
    EXPECT_EQ(texts(lex->find(u"mwst.")).front(), QStringLiteral("value-added tax"));
    // A regional synonym is behind the general reading of its own word.
    EXPECT_EQ(texts(lex->find(u"schreiner")).front(), QStringLiteral("joiner"));
    EXPECT_TRUE(lex->find(u"schreiner").senses[0].flags & lexfmt::SenseMarked);

    // English into German: the main dictionary's order stands, the list's
    // readings come behind it, with their genders; English phrases of German
    // compounds stay out.
    QFile main(dir.filePath(QStringLiteral("en-de.tsv")));
    ASSERT_TRUE(main.open(QIODevice::WriteOnly));
    main.write("offer\tn\tOfferte <fem>\n");
    main.close();
    const QString enDe = dir.filePath(QStringLiteral("en-de.lex"));
    r = buildLexicon({"--tsv", main.fileName(), "--trans", list, "--pair", "en-de", enDe});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    lex = Lexicon::open(enDe, nullptr);
    ASSERT_TRUE(lex);
    const EntryView offer = lex->find(u"offer");
    ASSERT_EQ(texts(offer).mid(0, 2), (QStringList{"Offerte", "Angebot"}));
    EXPECT_EQ(offer.senses[1].gender, lexfmt::GenderNeut);
    EXPECT_EQ(texts(lex->find(u"understand")).front(), QStringLiteral("verstehen"));
    EXPECT_EQ(texts(lex->find(u"entrance")).front(), QStringLiteral("Eingang"));
    EXPECT_FALSE(lex->contains(u"dry room"));
    EXPECT_FALSE(lex->contains(u"front entrance"));

    // A broken line names the file and line; the output is not written.
    const QString bad = dir.filePath(QStringLiteral("bad.lex"));
    r = buildLexicon({"--tsv", LARK_TEST_DATA "/lexicon/de-en.tsv", "--trans",
                      LARK_TEST_DATA "/lexicon/wordlist-bad.txt", "--pair", "de-en", bad});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("wordlist-bad.txt:2"))) << qPrintable(r.err);
    EXPECT_FALSE(QFile::exists(bad));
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

TEST(Relay32LexiconBuild, PlaceholdersReflexivesGendersAndVulgarReadings) {
    QTemporaryDir dir;
    // German into English: the headwords of verb patterns are found as the
    // bare verb; readings lose their placeholders.
    writeDictd(dir.filePath("deen"),
               {"etw. beantworten /b/ <v, trans>\nanswer sth. <v>, reply to sth. <v>",
                "sich freuen /f/ <v, refl>\nbe glad <v>, be pleased <v>",
                "sich bei jdm. für etw. bedanken /b/ <v>\nthank sb. for sth. <v>",
                "Drucker /d/ <masc, n, sg>\nprinter <n>"});
    // English into German: genders of the readings, vulgar lines, German
    // readings that keep their verb and reflexive pronoun.
    writeDictd(dir.filePath("ende"),
               {"screw /s/\nSchraube <fem>", "screw /s/\nFick <masc>, Vögeln <neut> [vulg.]",
                "screw /s/ <v>\nbescheißen <v> [vulg.], schrauben <v>",
                "fuck /f/\nFick <masc> [vulg.]", "thank /t/ <v>\njdm. für etw. danken <v>",
                "thank /t/ <v>\nsich bei jdm. bedanken <v>", "house /h/\nHaus <neut>"});
    const QString deen = dir.filePath("deen.lex"), ende = dir.filePath("ende.lex");
    for (const auto& [args, out] :
         {std::pair{QStringList{"--dictd", dir.filePath("deen"), "--pair", "de-en"}, deen},
          std::pair{QStringList{"--dictd", dir.filePath("ende"), "--reverse", dir.filePath("deen"),
                                "--pair", "en-de"},
                    ende}}) {
        const ToolRun r = buildLexicon(args + QStringList{out});
        ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    }
    QString error;
    const auto de = Lexicon::open(deen, &error), en = Lexicon::open(ende, &error);
    ASSERT_TRUE(de && en) << qPrintable(error);

    const struct {
        const Lexicon* lex;
        const char* key;
        QStringList readings;
    } cases[] = {
        {de.get(), "beantworten", {"answer", "reply to"}},
        {de.get(), "freuen", {"be glad", "be pleased"}},
        {de.get(), "bedanken", {"thank"}},
        {en.get(), "screw", {"Schraube", "schrauben"}}, // no vulgar reading beside them
        {en.get(), "fuck", {"Fick"}},                   // the word itself is vulgar
        {en.get(), "thank", {"danken", "sich bedanken"}},
    };
    for (const auto& c : cases) {
        const EntryView e = c.lex->find(QString::fromUtf8(c.key));
        QStringList got = texts(e);
        got.sort();
        QStringList want = c.readings;
        want.sort();
        EXPECT_EQ(got, want) << c.key;
    }
    for (const char* gone : {"etw. beantworten", "sich freuen", "sich bei jdm. für etw. bedanken"})
        EXPECT_FALSE(de->contains(QString::fromUtf8(gone))) << gone;

    // Gender of the headword and of each reading; the part of speech of each
    // reading.
    EXPECT_EQ(de->find(u"drucker").gender, lexfmt::GenderMasc);
    const EntryView screw = en->find(u"screw");
    for (const SenseView& s : screw.senses) {
        if (s.text == u"Schraube") {
            EXPECT_EQ(s.gender, lexfmt::GenderFem);
            EXPECT_EQ(s.pos, lexfmt::PosNoun);
        } else {
            EXPECT_EQ(s.pos, lexfmt::PosVerb) << qPrintable(s.text);
        }
    }
    EXPECT_TRUE(en->find(u"fuck").senses.front().flags & lexfmt::SenseVulgar);
    EXPECT_EQ(en->find(u"house").senses.front().gender, lexfmt::GenderNeut);
}

TEST(Relay32LexiconBuild, CutPhrasesAndGluedReadingsOfSingleEntryDictionaries) {
    QTemporaryDir dir;
    // "The Hague", "a moment" and "a day" lost all but their first word, and
    // their readings lost their blanks; the headwords' own entries come
    // first in the small words' case.
    writeDictd(dir.filePath("enes"),
               {"The /ðhəg/\nLaHaya", "a /ə/\n1. a, en\n2. un, una", "a /ədei/\naldía",
                "a /əmoumənt/\nunmomento", "beef /biːf/\ncarnedevaca", "the /ð/\nel, la",
                "Holland /hɔlənd/\nHolanda, LosPaísesBajos", "shopping /ʃɔpiŋ/\ncompras",
                "contract /kɔntrækt/\ncontrato", "beefs /biːfs/\ncarnesdevacas"});
    const QString words = dir.filePath("es.dic");
    {
        QFile f(words), aff(dir.filePath("es.aff"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && aff.open(QIODevice::WriteOnly));
        f.write("7\ncarne/S\nvaca/S\nhaya\npaís/S\nbajo/S\ncompra/S\ncontrato/S\n");
        aff.write("SET UTF-8\nSFX S Y 1\nSFX S 0 s .\n");
    }
    const QString out = dir.filePath("enes.lex");
    const ToolRun r = buildLexicon({"--dictd", dir.filePath("enes"), "--single-entries", "--words",
                                    words, "--pair", "en-es", out});
    ASSERT_EQ(r.exitCode, 0) << qPrintable(r.err);
    QString error;
    const auto lex = Lexicon::open(out, &error);
    ASSERT_TRUE(lex) << qPrintable(error);
    const struct {
        const char* key;
        QStringList readings;
    } cases[] = {
        {"the", {"el", "la"}},          {"a", {"a", "en", "un", "una"}},
        {"beef", {"carne de vaca"}},    {"holland", {"Holanda", "Los Países Bajos"}},
        {"shopping", {"compras"}},      // not in the list, but no joining word: left whole
        {"contract", {"contrato"}},     // a word of its own, though "con" and "trato" split it
        {"beefs", {"carnes de vacas"}}, // the parts are inflected forms
    };
    for (const auto& c : cases) {
        QStringList got = texts(lex->find(QString::fromUtf8(c.key)));
        got.sort();
        QStringList want = c.readings;
        want.sort();
        EXPECT_EQ(got, want) << c.key;
    }
}
