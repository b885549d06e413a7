// Word forms against the real lexicons: inflected forms find their base
// forms, French elisions split, and names, units and dates come through as a
// reader of the target language writes them.
#include "outside/relay32/engine.h"
#include "outside/relay32/morphology.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace relay32;

namespace {

std::shared_ptr<const Lexicon> realLexicon(const char* pair) {
    const QString path = QStringLiteral(LARK_REAL_LEXICONS "/lark-%1.lex").arg(QLatin1String(pair));
    QString error;
    return QFileInfo::exists(path) ? Lexicon::open(path, &error) : nullptr;
}

} // namespace

TEST(Relay32WordForms, InflectedFormsFindTheirBaseForms) {
    const struct {
        const char* pair;
        const char* source;
        const char* form;
        const char* base;
    } cases[] = {
        {"deu-eng", "de", "freuen", "freuen"},      {"deu-eng", "de", "liest", "lesen"},
        {"deu-eng", "de", "gilt", "gelten"},        {"deu-eng", "de", "beantworten", "beantworten"},
        {"deu-eng", "de", "bedanken", "bedanken"},  {"deu-eng", "de", "schläft", "schlafen"},
        {"deu-eng", "de", "kleinen", "klein"},      {"eng-deu", "en", "them", "they"},
        {"eng-deu", "en", "must", "must"},          {"eng-deu", "en", "bought", "buy"},
        {"eng-deu", "en", "children", "child"},     {"fra-deu", "fr", "seront", "être"},
        {"fra-deu", "fr", "veuillez", "vouloir"},   {"fra-deu", "fr", "pouvez", "pouvoir"},
        {"fra-deu", "fr", "doit", "devoir"},        {"fra-deu", "fr", "fleurs", "fleur"},
        {"fra-deu", "fr", "prochaine", "prochain"},
    };
    for (const auto& c : cases) {
        const auto lex = realLexicon(c.pair);
        if (!lex)
            GTEST_SKIP() << "dictionary " << c.pair << " not installed";
        const Engine engine(lex, QString::fromLatin1(c.source), lex->target());
        EXPECT_EQ(engine.lemma(QString::fromUtf8(c.form), {}).toLower(), QString::fromUtf8(c.base))
            << c.pair << " " << c.form;
    }
}

// Forms that a dictionary may also list under themselves ("lit" the bed,
// "unterschrieben" the adjective), and the languages that are only targets
// here: the base form is among the guesses.
TEST(Relay32WordForms, BaseFormGuessesInEveryLanguage) {
    const struct {
        const char* language;
        const char* form;
        const char* base;
    } cases[] = {
        {"de", "fängt", "fangen"},
        {"de", "geregnet", "regnen"},
        {"de", "unterschrieben", "unterschreiben"},
        {"de", "ausgeschaltet", "ausschalten"},
        {"de", "anzurufen", "anrufen"},
        {"de", "verschoben", "verschieben"},
        {"de", "erhält", "erhalten"},
        {"en", "batteries", "battery"},
        {"en", "stopped", "stop"},
        {"en", "shelves", "shelf"},
        {"fr", "lit", "lire"},
        {"fr", "livrées", "livrer"},
        {"fr", "attendons", "attendre"},
        {"fr", "choisissez", "choisir"},
        {"it", "lavora", "lavorare"},
        {"it", "chiuso", "chiudere"},
        {"it", "bambini", "bambino"},
        {"it", "prezzi", "prezzo"},
        {"es", "trabaja", "trabajar"},
        {"es", "precios", "precio"},
        {"es", "vive", "vivir"},
        {"es", "ciudades", "ciudad"},
        {"nl", "werkt", "werken"},
        {"nl", "kinderen", "kind"},
        {"nl", "gekocht", "kopen"},
        {"nl", "bestellingen", "bestelling"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(LemmaCandidates(QString::fromLatin1(c.language), QString::fromUtf8(c.form))
                        .contains(QString::fromUtf8(c.base)))
            << c.language << " " << c.form << ": "
            << qPrintable(
                   LemmaCandidates(QString::fromLatin1(c.language), QString::fromUtf8(c.form))
                       .join(u','));
}

// The simple past of a verb, weak or strong, also with a prefix that never
// separates or with a separable particle standing apart; present tense,
// participles and other verbs' forms are no past.
TEST(Relay32WordForms, GermanSimplePastOfItsVerb) {
    const struct {
        const char* form;
        const char* infinitive;
        bool past;
    } cases[] = {
        {"spielten", "spielen", true},  {"arbeitete", "arbeiten", true},
        {"ging", "gehen", true},        {"tranken", "trinken", true},
        {"sprach", "sprechen", true},   {"verstand", "verstehen", true},
        {"bekamen", "bekommen", true},  {"kaufte", "einkaufen", true},
        {"nahm", "teilnehmen", true},   {"spielt", "spielen", false},
        {"gespielt", "spielen", false}, {"spielen", "spielen", false},
        {"ging", "singen", false},      {"kaufte", "verkaufen", false},
        {"Karte", "karen", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GermanSimplePast(QString::fromUtf8(c.form), QString::fromUtf8(c.infinitive)),
                  c.past)
            << c.form << " / " << c.infinitive;
    // A weak past is tried as such first, before the present tense it ends
    // like ("spielt").
    EXPECT_EQ(LemmaCandidates(QStringLiteral("de"), QStringLiteral("spielten")).value(0),
              QStringLiteral("spielen"));
}

TEST(Relay32WordForms, NamesUnitsDatesAndElisions) {
    const struct {
        const char* pair;
        const char* sentence;
        std::vector<const char*> present; // in the translation, with groups
        std::vector<const char*> absent;
    } cases[] = {
        {"deu-eng",
         "Unser Chef hat den Vertrag am 3. Mai unterschrieben.",
         {"3 May"},
         {"3.", "Mai"}},
        {"eng-deu", "Thank you for your letter of 12 March.", {"12. März"}, {"marschieren"}},
        {"fra-deu", "Nous vous remercions de votre commande du 5 juin.", {"5. Juni"}, {"juin"}},
        {"eng-fra", "The meeting is on 4 May.", {"4 mai"}, {"May"}},
        {"eng-deu", "Hans Müller works in a large bank.", {"Hans Müller"}, {"Han ", "miller"}},
        {"deu-eng",
         "Frau Schneider wohnt in der Goethestraße.",
         {"Schneider", "Goethestraße"},
         {"tailor", "street"}},
        {"fra-deu",
         "Monsieur Dupont habite rue de la Paix.",
         {"Dupont", "rue de la Paix"},
         {"Frieden"}},
        {"eng-deu", "The temperature must not exceed 40 °C.", {"40 °C"}, {"°C {", "Cis"}},
        {"eng-deu", "The tank holds 5 kg.", {"5 kg"}, {"kg {"}},
        {"deu-eng", "Wir hoffen, dass alles stimmt.", {"that"}, {","}},
        {"fra-deu", "L'imprimante ne fonctionne pas.", {"Der Drucker", "nicht"}, {"'", "-"}},
        {"fra-deu", "Le moteur s'arrête automatiquement.", {"Motor"}, {"sich", "'", "-"}},
        {"fra-deu", "Ne touchez pas l'écran.", {"Bildschirm"}, {"Ne ", "'"}},
    };
    for (const auto& c : cases) {
        const auto lex = realLexicon(c.pair);
        if (!lex)
            GTEST_SKIP() << "dictionary " << c.pair << " not installed";
        const Engine engine(lex, lex->source(), lex->target());
        const Analysis a = engine.analyse(QString::fromUtf8(c.sentence), {}, {}, {});
        const QString out = engine.render(a, kAllPos);
        for (const char* p : c.present)
            EXPECT_TRUE(out.contains(QString::fromUtf8(p)))
                << c.sentence << " -> " << qPrintable(out);
        for (const char* p : c.absent)
            EXPECT_FALSE(out.contains(QString::fromUtf8(p)))
                << c.sentence << " -> " << qPrintable(out);
        // Units are no unknown words.
        for (const QString& u : a.unknown)
            EXPECT_FALSE(u == u"C" || u == u"kg") << c.sentence;
    }
    // The sentence begins with a capital where the source does.
    const auto lex = realLexicon("fra-deu");
    if (lex) {
        const Engine engine(lex, lex->source(), lex->target());
        const QString out =
            engine.render(engine.analyse(QStringLiteral("Ne touchez pas l'écran."), {}, {}, {}), 0);
        ASSERT_FALSE(out.isEmpty());
        EXPECT_TRUE(out.at(0).isUpper()) << qPrintable(out);
    }
}

// Rules that read their words from the data files, through the real
// lexicons: a direction takes the accusative in German, a command takes the
// everyday verb, and a sentence that is a letter's formula takes the target's
// formula whole.
TEST(Relay32WordForms, DirectionsCommandsAndLetterFormulas) {
    const struct {
        const char* pair;
        const char* sentence;
        const char* expected;
    } cases[] = {
        {"eng-deu", "Place the pump onto a firm surface.",
         "Stellen Sie die Pumpe auf eine feste Oberfläche."},
        {"eng-deu", "Put the lid on the container.", "Legen Sie den Deckel auf den Behälter."},
        {"eng-deu", "The cat is in the garden.", "Die Katze ist im Garten."}, // a place
        // A noun before a noun is one German word with the last one's gender,
        // a linking "s" after "-ung".
        {"eng-deu", "Installation of the garden pump", "Installation von der Gartenpumpe"},
        {"eng-deu", "Please contact our service team.",
         "Bitte kontaktieren Sie unser Zustellungsteam."},
        {"eng-deu", "Dear Sir or Madam,", "Sehr geehrte Damen und Herren,"},
        {"eng-deu", "Kind regards", "Mit freundlichen Grüßen"},
        {"deu-eng", "Mit freundlichen Grüßen", "Kind regards"},
        {"deu-eng", "Sehr geehrte Damen und Herren,", "Dear Sir or Madam,"},
        // A participle the dictionary lists as a noun is its verb's after an
        // auxiliary; the perfect of the passive takes "ist ... worden".
        // Verbs with a fixed preposition or a reflexive pronoun from the data.
        {"deu-eng", "Sie erreichen mich unter der Nummer 123.", "You reach me at the number 123."},
        {"deu-eng", "Alle Preise verstehen sich zuzüglich Mehrwertsteuer.",
         "All prices are plus value-added tax."},
        {"deu-eng", "Der Preis versteht sich zuzüglich Mehrwertsteuer.",
         "The price is plus value-added tax."},
        {"deu-eng", "Wir würden uns freuen, wieder von Ihnen zu hören.",
         "We would be glad to hear again from you."},
        {"deu-eng", "Wir interessieren uns für Ihr Angebot.", "We are interested in your offer."},
        // The word list's phrase "bitte beachten" ("nota bene") before "Sie"
        // is a command.
        {"deu-eng", "Bitte beachten Sie die Lieferzeiten.",
         "Please take notice of the delivery times."},
        {"fra-deu", "La commande a été livrée.", "Die Bestellung ist geliefert worden."},
        {"fra-deu", "Les marchandises seront livrées lundi.", "Die Ware werden Montag geliefert."},
    };
    for (const auto& c : cases) {
        const auto lex = realLexicon(c.pair);
        if (!lex)
            GTEST_SKIP() << "dictionary " << c.pair << " not installed";
        const Engine engine(lex, lex->source(), lex->target());
        const QString out =
            engine.render(engine.analyse(QString::fromUtf8(c.sentence), {}, {}, {}), 0);
        EXPECT_EQ(out, QString::fromUtf8(c.expected)) << c.sentence;
    }
}
