// Target word forms the clause rules rely on.
#include "outside/relay32/agreement.h"
#include "outside/relay32/collocations.h"
#include "outside/relay32/engine.h"
#include "outside/relay32/relay32.h"
#include "outside/relay32/target_words.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace relay32;

// The tables go through one conversion each and print the input on failure, so a broken row names
// itself. The strings are read as UTF-8 because the German rows hold umlauts.
TEST(Relay32Agreement, VerbFormsOfBothTargetLanguages) {
    // Besides plain endings, the rows fix what happens to odd input: in "go on" the first word
    // takes the ending, the "to" of "to pay" is dropped, and the capital of "Stay" survives.
    // "can", "is" and "contained" come back unchanged, so a word that is a modal or already
    // inflected gets no second ending.
    const std::pair<const char*, const char*> third[] = {
        {"send", "sends"},    {"pass", "passes"},         {"carry", "carries"},  {"have", "has"},
        {"go on", "goes on"}, {"to pay", "pays"},         {"can", "can"},        {"is", "is"},
        {"Stay", "Stays"},    {"contained", "contained"}, {"exceed", "exceeds"}, {"do", "does"},
    };
    for (const auto& [base, form] : third)
        EXPECT_EQ(EnglishThirdSingular(QString::fromUtf8(base)), QString::fromUtf8(form)) << base;
    // "stop" doubles its last consonant and "open" does not, so the last letters alone cannot
    // decide it. "paid" is a participle already and must pass through, while "sign up" inflects
    // its first word.
    const std::pair<const char*, const char*> participle[] = {
        {"receive", "received"}, {"send", "sent"},         {"stop", "stopped"}, {"open", "opened"},
        {"carry", "carried"},    {"sign up", "signed up"}, {"paid", "paid"},
    };
    for (const auto& [base, form] : participle)
        EXPECT_EQ(EnglishParticiple(QString::fromUtf8(base)), QString::fromUtf8(form)) << base;
    // The simple past differs from the participle for strong verbs; "be"
    // waits for its subject.
    const std::pair<const char*, const char*> past[] = {
        {"drink", "drank"}, {"speak", "spoke"},         {"show", "showed"},
        {"play", "played"}, {"cry", "cried"},           {"stop", "stopped"},
        {"Go", "Went"},     {"look for", "looked for"}, {"be", "be"},
        {"took", "took"},   {"take part", "took part"}, {"must", "had to"},
    };
    // A form already in the past, as "took" or "took part", must come back as it is. "must" has no
    // past of its own and becomes "had to".
    for (const auto& [base, form] : past)
        EXPECT_EQ(EnglishPast(QString::fromUtf8(base)), QString::fromUtf8(form)) << base;

    struct Present {
        const char* infinitive;
        Person person;
        const char* form;
    };
    // The first argument need not be an infinitive: "wird" gives "werden" and "war" gives "waren",
    // so a finite form changes person but keeps its tense. In a phrase the verb moves to the
    // front, "zur Verfügung stellen" to "stellt zur Verfügung", and the reflexive follows the
    // person, "sich" to "mich". Stems such as "arbeit" need an "e" before the ending.
    const Present present[] = {
        {"senden", Person::Third, "sendet"},
        {"arbeiten", Person::Second, "arbeitest"},
        {"öffnen", Person::Third, "öffnet"},
        {"sein", Person::First, "bin"},
        {"haben", Person::Third, "hat"},
        {"können", Person::Third, "kann"},
        {"geben", Person::Third, "gibt"},
        {"erhalten", Person::Third, "erhält"},
        {"zahlen", Person::FirstPlural, "zahlen"},
        {"ändern", Person::First, "ändere"},
        {"wird", Person::FirstPlural, "werden"},
        {"war", Person::ThirdPlural, "waren"},
        {"sich freuen", Person::First, "freue mich"},
        {"zur Verfügung stellen", Person::Third, "stellt zur Verfügung"},
        {"Haus", Person::Third, "Haus"}, // no verb: left alone
    };
    for (const Present& p : present)
        EXPECT_EQ(GermanPresent(QString::fromUtf8(p.infinitive), p.person),
                  QString::fromUtf8(p.form))
            << p.infinitive;
    // Where "ge" goes depends on the prefix. A separable one takes it in the middle, "ab" + "ge" +
    // "schickt"; "bezahlen", "erhalten" and "unterschreiben" take none, nor does a verb in
    // "-ieren". The "sich" of a reflexive verb is dropped, since the participle stands without it.
    const std::pair<const char*, const char*> german[] = {
        {"senden", "gesendet"},
        {"bezahlen", "bezahlt"},
        {"anrufen", "angerufen"},
        {"informieren", "informiert"},
        {"unterschreiben", "unterschrieben"},
        {"arbeiten", "gearbeitet"},
        {"antworten", "geantwortet"},
        {"erhalten", "erhalten"},
        {"abschicken", "abgeschickt"},
        {"sich freuen", "gefreut"},
    };
    for (const auto& [inf, part] : german)
        EXPECT_EQ(GermanParticiple(QString::fromUtf8(inf)), QString::fromUtf8(part)) << inf;
    // The way back from a form to its infinitive can have several candidates, so the test asks
    // only that the right one is among them. Here the umlaut of the third person has to be undone
    // as well, "fängt" to "fangen".
    EXPECT_TRUE(GermanInfinitives(QStringLiteral("fängt")).contains(QStringLiteral("fangen")));
    // In "print job" only the last word takes the plural, and "software", which has none, stays as
    // it is.
    const std::pair<const char*, const char*> plural[] = {
        {"day", "days"}, {"company", "companies"},    {"box", "boxes"},         {"man", "men"},
        {"Day", "Days"}, {"print job", "print jobs"}, {"software", "software"},
    };
    for (const auto& [one, many] : plural)
        EXPECT_EQ(EnglishPlural(QString::fromUtf8(one)), QString::fromUtf8(many)) << one;
    // The regular case: the ending "-t" gives way to "-en".
    EXPECT_TRUE(GermanInfinitives(QStringLiteral("sendet")).contains(QStringLiteral("senden")));
    EXPECT_TRUE(
        GermanInfinitives(QStringLiteral("überweist")).contains(QStringLiteral("überweisen")));
}

TEST(Relay32Agreement, ArticlesTakeGenderAndCase) {
    // The gender is the one of the noun the article will stand before, written 'm', 'f' or 'n',
    // with 0 for unknown.
    struct Row {
        const char* article;
        char gender;
        Case c;
        const char* form;
    };
    // The article's own gender in the input does not matter, only its kind: "die" before a
    // masculine noun becomes "der" in the nominative, and "Die" becomes "Den" in the accusative
    // with its capital kept. A word that is no article ("und") and an unknown gender (0) both
    // leave the input unchanged, so a caller may pass words it has not checked.
    const Row rows[] = {
        {"die", 'm', Case::Nominative, "der"},   {"der", 'n', Case::Accusative, "das"},
        {"Die", 'm', Case::Accusative, "Den"},   {"das", 'f', Case::Dative, "der"},
        {"ein", 'f', Case::Nominative, "eine"},  {"eine", 'm', Case::Accusative, "einen"},
        {"Ihr", 'f', Case::Dative, "Ihrer"},     {"unser", 'm', Case::Dative, "unserem"},
        {"kein", 'n', Case::Genitive, "keines"}, {"diese", 'n', Case::Nominative, "dieses"},
        {"und", 'm', Case::Nominative, "und"},   {"der", 0, Case::Dative, "der"},
    };
    for (const Row& r : rows)
        EXPECT_EQ(GermanArticle(QString::fromUtf8(r.article), r.gender, r.c),
                  QString::fromUtf8(r.form))
            << r.article << " " << r.gender;
    // Endings on adjectives: a base form the dictionary lists is inflected
    // whatever its end; a reading not known as one is left where it may
    // carry an ending already.
    const struct {
        const char* adjective;
        const char* ending;
        // True when the dictionary lists the adjective in this form. It settles cases the spelling
        // cannot: "trocken" ends in "-en" as a base form and still becomes "trockenen", while
        // "trockenen" with false must not grow a second ending.
        bool base;
        const char* form;
    } adjectives[] = {
        {"trocken", "en", true, "trockenen"}, {"leise", "en", true, "leisen"},
        {"dunkel", "e", true, "dunkle"},      {"teuer", "e", true, "teure"},
        {"neu", "es", true, "neues"},         {"trockenen", "en", false, "trockenen"},
        {"neu", "em", false, "neuem"},        {"gut und", "e", true, "gut und"},
        {"höchster", "e", true, "höchste"},   {"düster", "en", true, "düsteren"},
    };
    // Further edges in these rows: "dunkel" and "teuer" lose their inner "e" before the ending but
    // "düster" keeps it, "höchster" has its "-er" replaced by "-e", and the phrase "gut und" is
    // left alone. "neu" with false is still inflected, because nothing at its end looks like an
    // ending.
    for (const auto& a : adjectives)
        EXPECT_EQ(GermanAdjectiveWithEnding(QString::fromUtf8(a.adjective),
                                            QString::fromUtf8(a.ending), a.base),
                  QString::fromUtf8(a.form))
            << a.adjective;
    // The article keeps its kind and its capital and changes only its gender: a definite one stays
    // definite ("La" to "El"), an indefinite one stays indefinite ("un" to "una").
    EXPECT_EQ(RomanceArticle(QStringLiteral("fr"), QStringLiteral("le"), 'f'),
              QStringLiteral("la"));
    EXPECT_EQ(RomanceArticle(QStringLiteral("es"), QStringLiteral("La"), 'm'),
              QStringLiteral("El"));
    EXPECT_EQ(RomanceArticle(QStringLiteral("it"), QStringLiteral("un"), 'f'),
              QStringLiteral("una"));
    EXPECT_EQ(GermanGenderByEnding(QStringLiteral("Rechnung")), 'f');
    EXPECT_EQ(GermanGenderByEnding(QStringLiteral("Kunde")), 'm');
    EXPECT_EQ(GermanGenderByEnding(QStringLiteral("Dokument")), 'n');
    // No ending of "Tisch" settles its gender, so the answer is 0, the same value GermanArticle
    // takes as unknown.
    EXPECT_EQ(GermanGenderByEnding(QStringLiteral("Tisch")), 0);
}

TEST(Relay32Agreement, CollocationTablesReadWhatTheyCanAndScoreNeighbours) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("coll.tsv"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Two of the four lines are good. One has no tabs and one has a letter for its count; load
    // must pass over both and still succeed, or one bad line would cost the whole table.
    f.write("take\tplace\t12\nbroken line\nmeet\tdeadline\tx\nsign\tcontract\t3\n");
    f.close();
    Collocations c;
    ASSERT_TRUE(c.load(path));
    EXPECT_EQ(c.count(QStringLiteral("take"), QStringLiteral("place")), 12);
    // A pair that was not loaded counts 0, the same as a pair the table does not have.
    EXPECT_EQ(c.count(QStringLiteral("meet"), QStringLiteral("deadline")), 0); // bad count
    // The neighbours' readings on either side count: "to take" + "place".
    EXPECT_EQ(c.score(QStringLiteral("will take"), QStringLiteral("place"), {}), 12);
    // Here the neighbour stands on the right and the left one is empty. As with "will take", a
    // phrase is looked up by its last word, so "to sign" finds the line of "sign".
    EXPECT_EQ(c.score({}, QStringLiteral("to sign"), QStringLiteral("contract")), 3);
    Collocations missing;
    // A file that is not there makes load return false and leaves the table empty.
    EXPECT_FALSE(missing.load(dir.filePath(QStringLiteral("none.tsv"))));
    EXPECT_TRUE(missing.empty());
}

namespace {

// A lexicon built by the real tool from tab-separated lines.
std::shared_ptr<const Lexicon> buildLexicon(const QString& folder, const char* name,
                                            const char* pair, const char* lines) {
    // Both files take their name from the caller, which matters when the engine later has to find
    // the lexicon by name in the folder. A null result means the source could not be written, the
    // tool failed or ran past a minute, or the output did not open.
    const QString tsv = folder + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".tsv");
    QFile f(tsv);
    if (!f.open(QIODevice::WriteOnly))
        return nullptr;
    f.write(lines);
    // Closed before the tool starts, so that the lines are on disk when the other process reads
    // them.
    f.close();
    const QString out = folder + QStringLiteral("/") + QLatin1String(name) + QStringLiteral(".lex");
    QProcess p;
    p.start(QStringLiteral(LARK_LEXICON_TOOL),
            {QStringLiteral("--tsv"), tsv, QStringLiteral("--pair"), QLatin1String(pair), out});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return nullptr;
    QString error;
    return Lexicon::open(out, &error);
}

} // namespace

// English into German with what the lexicon folder holds beside the main
// lexicon: the German-English lexicon gives the genders the readings lack,
// and the collocation table may not pick a pronoun.
TEST(Relay32Agreement, GendersAndCollocationsFromTheLexiconFolder) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Built under the file name the engine looks for, so the same lexicon serves the direct checks
    // here and the sentences further down.
    const auto german = buildLexicon(dir.path(), "lark-deu-eng", "de-en",
                                     "Bahnhof\tn masc\tstation\n"
                                     "Haus\tn neut\thouse\n"
                                     "schnell\tadj\tfast\n"
                                     "trocken\tadj\tdry\n");
    ASSERT_TRUE(german);
    const TargetWords genders(german);
    EXPECT_EQ(genders.gender(QStringLiteral("Bahnhof")), lexfmt::GenderMasc);
    EXPECT_EQ(genders.gender(QStringLiteral("Hauptbahnhof")), lexfmt::GenderMasc); // its last part
    // "Rathaus" is not listed and is resolved through "Haus". The part inside the compound starts
    // with a small letter, so the lookup may not depend on the capital.
    EXPECT_EQ(genders.gender(QStringLiteral("Rathaus")), lexfmt::GenderNeut);
    EXPECT_EQ(genders.gender(QStringLiteral("schnell")), 0); // no noun
    EXPECT_EQ(genders.gender(QStringLiteral("Zug")), 0);     // not listed
    // Without a lexicon the gender is unknown, not an error.
    EXPECT_EQ(TargetWords(nullptr).gender(QStringLiteral("Bahnhof")), 0);

    // Every reading here lacks a gender; "die" leads the article's readings.
    const auto english = buildLexicon(dir.path(), "en-de", "en-de",
                                      "the\tart\tdie|der|das\n"
                                      "station\tn\tBahnhof\n"
                                      "is\tv\tist\n"
                                      "big\tadj\tgroß\n"
                                      "I\tpron\tich\n"
                                      "you\tpron\tSie|man\n"
                                      "me\tpron\tmir\n"
                                      "can\tn,v\tKanister|können\n"
                                      "tell\tv\tsagen\n"
                                      "to\tprep\tzu\n"
                                      "go\tv\tgehen\n"
                                      "go to\tv\tverreisen\n"
                                      "a\tart\tein|eine\n"
                                      "in\tprep\tin\n"
                                      "dry\tn,adj\tAlkoholgegner|trocken\n"
                                      "room\tn\tZimmer <neut>\n"
                                      "by\tprep\tper|von\n"
                                      "children\tn\tKinder\n"
                                      "use\tv\tverwenden\n");
    ASSERT_TRUE(english);
    QFile coll(dir.filePath(QStringLiteral("lark-coll-de.tsv")));
    ASSERT_TRUE(coll.open(QIODevice::WriteOnly));
    // A trap for "Can you": with 500 for "kann man", the score alone would pull "man" ahead of
    // "Sie", the first reading of "you".
    coll.write("kann\tman\t500\n"); // "kann man" is frequent
    coll.close();
    // Set after the German lexicon and the collocation table are written and before the engine is
    // built, so both are found whenever the engine reads the folder.
    SetLexiconFolder(dir.path());
    const Engine engine(english, QStringLiteral("en"), QStringLiteral("de"));
    // Inside this test the name hides the enum of grammatical cases used above. A row needs both
    // strings: one that must appear and the wrong choice that must not, as "Die Bahnhof" when the
    // gender is not found, or "verreise" when the entry "go to" wins over "go" and "to".
    struct Case {
        const char* source;
        const char* has;
        const char* hasNot;
    } const cases[] = {
        {"The station is big.", "Der Bahnhof", "Die Bahnhof"},
        {"I go to the station.", "zum Bahnhof", "verreise"},
        {"Can you tell me?", "Sie", "man"},
        // An adjective whose entry lists a noun first, in its ending; the
        // base form the German dictionary lists ends in "-en" already.
        {"The station is in a dry room.", "in einem trockenen Zimmer", "Alkoholgegner"},
        // A present passive with who acts: "wird", "von" and the dative plural.
        {"The station is used by children.", "wird von Kindern verwendet", "per"},
    };
    for (const Case& c : cases) {
        const Analysis a = engine.analyse(QString::fromUtf8(c.source), {}, {}, {});
        const QString out = engine.render(a, 0);
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.has)))
            << c.source << " -> " << qPrintable(out);
        EXPECT_FALSE(out.contains(QString::fromUtf8(c.hasNot)))
            << c.source << " -> " << qPrintable(out);
        // Only the question starts with a "C". The entry for "can" lists the noun "Kanister"
        // first, so its first word shows whether the position in the sentence beat the order of
        // the entry.
        if (c.source[0] == 'C') {
            // The modal opening the question is its verb: no noun group.
            ASSERT_FALSE(a.words.empty());
            EXPECT_EQ(a.words.front().pos, lexfmt::PosVerb) << qPrintable(out);
        }
    }
    // The folder is a setting of the whole process. It is cleared because the temporary directory
    // goes away with this test.
    SetLexiconFolder({});
}
