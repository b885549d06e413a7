// Clause order and agreement on small fixture lexicons: each case names the
// words that must come out in a given order (or must not come out), so the
// rules are pinned without freezing whole translations.
#include "outside/relay32/engine.h"
#include "outside/relay32/lexicon_format.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace relay32;

namespace {

std::shared_ptr<const Lexicon> open(const char* name) {
    QString error;
    auto lex = Lexicon::open(QStringLiteral(LARK_TEST_LEXICONS "/") + QLatin1String(name), &error);
    EXPECT_TRUE(lex) << qPrintable(error);
    return lex;
}

// Whether the words occur in text in the given order, as whole words.
bool inOrder(const QString& text, const std::vector<const char*>& words, QString* why) {
    qsizetype from = 0;
    for (const char* w : words) {
        const QString word = QString::fromUtf8(w);
        const bool letters = word.at(0).isLetter();
        const QRegularExpression re((letters ? QStringLiteral("(?<![\\w<>/])") : QString()) +
                                    QRegularExpression::escape(word) +
                                    (letters ? QStringLiteral("(?![\\w])") : QString()));
        const QRegularExpressionMatch m = re.match(text, from);
        if (!m.hasMatch()) {
            *why = QStringLiteral("\"%1\" missing after position %2")
                       .arg(QString::fromUtf8(w))
                       .arg(from);
            return false;
        }
        from = m.capturedEnd();
    }
    return true;
}

struct Case {
    const char* source;
    std::vector<const char*> order; // words of the translation, in this order
    std::vector<const char*> absent = {};
};

void check(const Engine& engine, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        const Analysis a = engine.analyse(QString::fromUtf8(c.source), {}, {}, {});
        const QString out = engine.render(a, 0);
        QString why;
        EXPECT_TRUE(inOrder(out, c.order, &why))
            << c.source << " -> " << out.toStdString() << ": " << why.toStdString();
        for (const char* w : c.absent)
            EXPECT_FALSE(out.contains(QString::fromUtf8(w)))
                << c.source << " -> " << out.toStdString() << " has " << w;
    }
}

} // namespace

TEST(Relay32Reorder, GermanClausesComeOutInEnglishOrder) {
    const Engine engine(open("syntax-de-en.lex"), QStringLiteral("de"), QStringLiteral("en"));
    check(engine,
          {
              // The participle closing the bracket follows the finite verb.
              {"Unser Manager hat den Vertrag unterschrieben.",
               {"Our", "manager", "has", "signed", "the", "contract", "."}},
              // Negation between them; a German adjective-like participle too.
              {"Der Kunde hat die Rechnung nicht bezahlt.",
               {"The", "customer", "has", "not", "paid", "the", "invoice"}},
              // Inversion after a fronted adverb is undone.
              {"Morgen senden wir den Brief.", {"Tomorrow", "we", "send", "the", "letter"}},
              // The separated prefix rejoins its verb, which then agrees.
              {"Die Sitzung fängt morgen an.",
               {"The", "meeting", "begins", "tomorrow", "."},
               {"catch", "trap", " at", " on"}},
              // The polite "Sie" of a command is no subject in English.
              {"Bitte senden Sie uns die Rechnung.",
               {"Please", "send", "us", "the", "invoice"},
               {"you"}},
              // "do" in a negation and a question; the verb stays bare.
              {"Ich kenne den Kunden nicht.", {"I", "do", "not", "know", "the", "customer"}},
              {"Kennen Sie den Kunden?", {"Do", "you", "know", "the", "customer", "?"}, {"Know"}},
              // A verb-final clause becomes subject-verb-object, without the
              // German comma before "that".
              {"Wir wissen, dass der Kunde die Rechnung bezahlt hat.",
               {"that", "the", "customer", "has", "paid", "the", "invoice"},
               {", that"}},
              // Counted nouns are plural in English; a counted "Uhr" is the time.
              {"Der Kunde hat drei Briefe.", {"has", "three", "letters"}},
              {"Die Sitzung fängt um 10 Uhr an.", {"begins", "10", "o'clock"}, {" clock"}},
              // A clause after a fronted "wenn" clause: subject before verb.
              {"Wenn der Kunde die Rechnung bezahlt, senden wir den Brief.",
               {"If", "the", "customer", "pays", "the", "invoice", ",", "we", "send", "the",
                "letter"}},
          });
}

TEST(Relay32Reorder, NamesPersonsAndModalsInGermanClauses) {
    const Engine engine(open("syntax-de-en.lex"), QStringLiteral("de"), QStringLiteral("en"));
    check(engine,
          {
              // Names stay as written and still make up the subject; the
              // form of address before an academic title goes.
              {"Hans Müller hat den Vertrag unterschrieben.",
               {"Hans Müller", "has", "signed"},
               {"Han ", "miller"}},
              {"Frau Dr. Weber hat den Vertrag unterschrieben.",
               {"Dr.", "Weber", "has", "signed", "the", "contract"},
               {"weaver", "Mrs", "woman"}},
              // The verb after a name is no sentence start, even when its
              // prefix joins it.
              {"Frau Dr. Weber fängt morgen an.", {"Dr.", "Weber", "begins"}, {"Begins"}},
              {"Morgen hat Frau Dr. Weber den Vertrag unterschrieben.",
               {"Tomorrow", "Dr.", "Weber", "has", "signed", "the", "contract"}},
              {"Die Firma Müller & Söhne liefert die Rechnung.",
               {"company", "Müller & Söhne", "delivers", "the", "invoice"},
               {"miller", "sons", "deliverses"}},
              {"Unser Büro ist in der Hauptstraße 12.",
               {"Our", "office", "is", "in", "the", "Hauptstraße 12"},
               {"high street", "that"}},
              // A fronted clause inverts; the modal takes no "do" and "Sie"
              // stays the subject.
              {"Wenn der Kunde die Rechnung bezahlt, dürfen Sie den Vertrag nicht unterschreiben.",
               {",", "you", "must", "not", "sign", "the", "contract"},
               {"do not"}},
              // A question opened by a modal keeps its subject even when a
              // clause follows.
              {"Können Sie mir sagen, wo der Bahnhof ist?", {"Can", "you", "tell", "me", "where"}},
              // "Sie" with a singular verb is "she"; a plural verb after a
              // plural noun takes no "-s".
              {"Sie hat den Vertrag unterschrieben.", {"She", "has", "signed"}, {"You"}},
              {"Die Kinder haben den Vertrag.", {"The", "children", "have"}, {"has"}},
              {"Er weiß nicht, dass der Kunde die Rechnung bezahlt hat.",
               {"He", "does", "not", "know"}},
              // A passive with a participle the dictionary lists by itself.
              {"Die Software wird morgen installiert.", {"software", "is", "installed"}},
          });
}

TEST(Relay32Reorder, GermanIdiomsOfFunctionWordsTimesAndDates) {
    const Engine engine(open("syntax-de-en.lex"), QStringLiteral("de"), QStringLiteral("en"));
    check(engine,
          {
              // A dictionary phrase of function words is not read into a
              // noun group, and none swallows the negation.
              {"Der Kunde hat den Vertrag mit dem Hund.", {"with", "the", "dog"}, {"whereby"}},
              {"Das Museum ist nicht geöffnet.", {"museum", "is", "not", "open"}, {"indehiscent"}},
              {"Das ist der Vertrag.", {"That", "is", "the", "contract"}, {"The is"}},
              // Between an article and a noun a word is read as an adjective.
              {"Der Kunde hat einen langen Brief.", {"a", "long", "letter"}, {"suffice"}},
              // Times and dates take no article; a genitive "des" is "of the".
              {"Die Sitzung fängt am Montag an.", {"begins", "on", "Monday"}, {"on the"}},
              {"Die Sitzung fängt um acht Uhr an.",
               {"begins", "at", "eight", "o'clock"},
               {"around", "clock "}},
              // No English reflexive; "von" after a noun and "seit" before a
              // span of time.
              {"Der Kunde befindet sich in Berlin.", {"customer", "is", "in"}, {"oneself"}},
              {"Der Kunde hat einen Rabatt von zehn Prozent.", {"discount", "of", "ten"}, {"from"}},
              {"Der Kunde wohnt seit drei Jahren in Berlin.",
               {"has", "lived", "for", "three"},
               {"since"}},
              {"Der Kunde bezahlt am Ende des Monats.", {"pays", "the", "end", "of the", "month"}},
              // The formulas of a letter: salutation and date line.
              {"Sehr geehrte Frau Weber,", {"Dear", "Weber"}, {"dignified", "very"}},
              {"Berlin, den 3. März", {"Berlin", ",", "3", "March"}, {"that", "the"}},
              // "nach" before a place's name and in "nach Hause".
              {"Der Kunde fährt nach Berlin.", {"customer", "goes", "to", "Berlin"}, {"after"}},
              {"Der Kunde fährt nach Hause.", {"customer", "goes", "home"}, {"after", " to "}},
              // A verb form the dictionary lists as a word of its own takes
              // its infinitive's everyday reading, in its person.
              {"Der Kunde hilft.", {"customer", "helps"}, {"befriends", "obliges"}},
              // "weiß" after "ist" is the colour.
              {"Das Haus ist weiß.", {"house", "is", "white"}, {"know"}},
              // A frequent verb the dictionary lacks is no compound.
              {"Der Kunde überweist den Betrag.",
               {"customer", "transfers", "the", "amount"},
               {"via", "wise"}},
              // "Das" before its subject is the object pronoun.
              {"Das hat er gesagt.", {"That", "he", "has", "said"}, {"The"}},
              {"Der Kunde hat den Vertrag geliefert.",
               {"customer", "has", "delivered", "the", "contract"},
               {"supplied"}},
          });
}

TEST(Relay32Reorder, GermanTensesQuestionsAndVerbsWithTheirPrepositions) {
    const Engine engine(open("syntax-de-en.lex"), QStringLiteral("de"), QStringLiteral("en"));
    check(engine,
          {
              // The simple past, weak and strong, also with "do" and with a
              // particle standing apart.
              {"Die Kinder spielten mit dem Hund.",
               {"children", "played", "with"},
               {"plays", "gamble"}},
              {"Wir tranken einen Kaffee.", {"We", "drank", "a", "coffee"}, {"drink "}},
              {"Der Kunde kaufte morgen ein.", {"customer", "shopped"}, {"buys", "shops"}},
              {"Der Kunde verstand die Frage nicht.",
               {"customer", "did", "not", "understand", "the", "question"},
               {"does", "understands"}},
              // A question word asks with "do" before the subject; after
              // "do" the verb is in its base form although the dictionary
              // lists the German form with an inflected reading.
              {"Warum versteht er die Frage nicht?",
               {"Why", "does", "he", "not", "understand", "the", "question"},
               {"understands"}},
              {"Warum hat der Kunde die Rechnung nicht bezahlt?",
               {"Why", "has", "the", "customer", "not", "paid"}},
              {"Ich weiß es nicht.", {"I", "do", "not", "know"}, {"does"}},
              // A participle listed as a word of its own is the present of
              // its verb after a subject or before a subject pronoun, and a
              // participle after an auxiliary still.
              {"Die Firma verkauft das Auto.",
               {"company", "sells", "the", "car"},
               {"sold", "purvey"}},
              {"Morgen verkauft er das Auto.", {"he", "sells", "the", "car"}, {"sold"}},
              {"Der Kunde hat das Auto verkauft.", {"customer", "has", "sold", "the", "car"}},
              // Verbs with a fixed preposition, also reflexive, separable or
              // with the article contracted into it.
              {"Wir warten auf die Bestätigung.",
               {"We", "wait", "for", "the", "confirmation"},
               {"serve", " on "}},
              {"Die Kinder freuen sich auf die Ferien.",
               {"children", "look forward", "to", "the", "holidays"},
               {"glad", "oneself", " on "}},
              {"Der Preis hängt von der Menge ab.",
               {"price", "depends", "on", "the", "quantity"},
               {"hang", "unhook", "from", "off"}},
              {"Ich weiß, dass der Preis von der Menge abhängt.",
               {"that", "the", "price", "depends", "on", "the", "quantity"}},
              // A perfect with a time in the past is a simple past, with
              // "did" and the infinitive's reading where it needs one; "seit"
              // keeps the perfect.
              {"Der Kunde hat den Vertrag gestern unterschrieben.",
               {"customer", "signed", "the", "contract", "yesterday"},
               {"has"}},
              {"Der Kunde hat gestern nicht gearbeitet.",
               {"customer", "did", "not", "work", "yesterday"},
               {"has", "worked"}},
              {"Hat der Kunde gestern bezahlt?", {"Did", "the", "customer", "pay", "yesterday"}},
              {"Der Kunde hat vor drei Tagen bezahlt.",
               {"customer", "paid", "three", "days", "ago"},
               {"before", "has"}},
              {"Der Kunde hat seit drei Tagen gearbeitet.", {"customer", "has", "worked"}},
              // A time goes after a short group of place or object, not after
              // a long one.
              {"Der Kunde wartet am Montag im Büro.",
               {"customer", "serves", "in the", "office", "on", "Monday"}},
              {"Der Kunde wartet morgen auf die Bestätigung der Bank.",
               {"waits", "tomorrow", "for", "the", "confirmation"}},
              // A separated particle joins the infinitive, not a finite form
              // the dictionary happens to list with the particle.
              {"Der Kunde ruft morgen an.", {"customer", "calls", "tomorrow"}, {"invokes"}},
              // A frequency adverb stands before a full verb and after an
              // auxiliary; "noch" before an article is no "still".
              {"Der Kunde wartet oft auf die Bestätigung.", {"customer", "often", "waits", "for"}},
              {"Der Kunde hat den Vertrag oft unterschrieben.", {"has", "often", "signed"}},
              {"Die Rechnung ist oft hoch.", {"invoice", "is", "often", "high"}},
              // Also where the dictionary lists the verb with its pronouns as
              // one phrase, or the finite form under itself.
              {"Er freut sich auf die Ferien.",
               {"He", "looks forward", "to", "the", "holidays"},
               {"rejoices", " on "}},
              {"Wir freuen uns auf die Ferien.", {"We", "look forward", "to", "the"}, {"glad"}},
              {"Der Kunde sucht nach dem Fahrer.",
               {"customer", "looks", "for", "the", "driver"},
               {"quests", "after"}},
              // A present with "seit" is the English perfect; the agent of a
              // passive is "by", also after "wird" directly before its
              // participle.
              {"Der Kunde leitet die Abteilung seit drei Jahren.",
               {"customer", "has", "directed", "the", "department", "for", "three"},
               {"directs", "leads"}},
              {"Das Museum ist seit Montag geöffnet.",
               {"museum", "has", "been", "open", "since", "Monday"}},
              {"Der Vertrag wurde von dem Kunden unterschrieben.",
               {"contract", "was", "signed", "by", "the", "customer"},
               {"from"}},
              {"Der Rabatt wird gewährt.", {"discount", "is", "granted"}, {"will"}},
              // "gern" with a full verb is "like" and the -ing form; the "-st"
              // of a stem in s is the third person too.
              {"Der Kunde liest gern.", {"customer", "likes", "reading"}, {"gladly", "reads"}},
              {"Die Kinder lesen gern den Brief.",
               {"children", "like", "reading", "the", "letter"},
               {"gladly", "likes"}},
              {"Er liest den Brief.", {"He", "reads", "the", "letter"}},
              // A perfect with a past time is a simple past in a relative
              // clause too.
              {"Der Vertrag, den wir gestern erhalten haben, ist gültig.",
               {"contract", "that", "we", "received", "yesterday", "is"},
               {"have"}},
              // After a modal the passive is "be" and a participle; "darf
              // nicht" forbids.
              {"Der Akku muss morgen geladen werden.",
               {"battery", "must", "be", "loaded", "tomorrow"},
               {"will", "become"}},
              {"Die Kinder dürfen den Vertrag nicht unterschreiben.",
               {"children", "must", "not", "sign"},
               {"may"}},
          });
}

TEST(Relay32Reorder, GermanGenitivesTooAndCommas) {
    const Engine engine(open("syntax-de-en.lex"), QStringLiteral("de"), QStringLiteral("en"));
    check(
        engine,
        {
            // A genitive after a noun is an "of" group; after a verb the
            // same article is a dative and stays.
            {"Wir warten auf die Bestätigung der Bank.", {"confirmation", "of the", "bank"}},
            {"Der Kunde liefert die Qualität unserer Produkte.", {"quality", "of our", "products"}},
            {"Der Kunde liefert der Bank den Vertrag.", {"delivers", "the", "bank"}, {"of"}},
            // Countries named with an article in German take none in
            // English, also as a genitive.
            {"Der Kunde wohnt in der Schweiz.", {"in", "Switzerland"}, {"the Switzerland"}},
            {"Die Qualität der Schweiz ist hoch.",
             {"quality", "of", "Switzerland"},
             {"the Switzerland"}},
            // "zu" before an adjective is "too", and the adjective is no
            // adverb then.
            {"Der Druck ist zu hoch.", {"pressure", "is", "too", "high"}, {"highly", " to "}},
            {"Der Preis ist hoch, wenn der Druck zu hoch ist.",
             {"the", "pressure", "is", "too", "high"}},
            // No comma before a clause that completes the main clause; a
            // fronted clause keeps its comma.
            {"Drücken Sie die Taste, bis das Licht blinkt.",
             {"button", "until", "the", "light", "flashes"},
             {","}},
            {"Wenn der Preis hoch ist, wartet der Kunde.",
             {"price", "is", "high", ",", "the", "customer"}},
        });
}

TEST(Relay32Reorder, EnglishAndFrenchClausesComeOutInGermanOrder) {
    const Engine en(open("syntax-en-de.lex"), QStringLiteral("en"), QStringLiteral("de"));
    check(en,
          {
              // Verb second after a fronted adverb; the infinitive at the end.
              {"Tomorrow we will send the invoice.",
               {"Morgen", "werden", "wir", "die", "Rechnung", "senden", "."}},
              // The perfect: a German participle at the end.
              {"We have paid the invoice.", {"Wir", "haben", "die", "Rechnung", "bezahlt", "."}},
              // A subordinate clause: comma, verb-final, finite verb last.
              {"I know that the customer has paid the invoice.",
               {"Ich", ",", "dass", "der", "Kunde", "die", "Rechnung", "bezahlt", "hat", "."}},
              // "do" only carries the negation; "nicht" goes to the end.
              {"The customer does not have the invoice.",
               {"Der", "Kunde", "hat", "die", "Rechnung", "nicht", "."},
               {"tun", "tut"}},
              // The finite verb takes the subject's person; the article the
              // noun's gender.
              {"He sends the offer.", {"Er", "sendet", "das", "Angebot"}},
              // A question opened by "do": the verb itself opens it.
              {"Do you know the customer?",
               {"Sie", "den", "Kunden", "?"},
               {"Tun", "tun", "Sie kennen", "Sie wissen"}},
          });
    check(en,
          {
              // A command is the polite imperative, its separable prefix last.
              {"Switch off the device.",
               {"Schalten", "Sie", "das", "Gerät", "ab", "."},
               {"Abschalten", "abschalten"}},
              {"Please send the invoice.", {"Bitte", "senden", "Sie", "die", "Rechnung"}},
              // The formulas of a letter.
              {"Dear Mr Smith,", {"Sehr", "geehrter", "Herr", "Smith", ","}, {"ieb"}},
              {"I look forward to hearing from you.",
               {"Ich", "freue", "mich", "darauf", ",", "von", "Ihnen", "zu", "hören", "."},
               {"Hörvermögen", "entgegen"}},
              {"Yours sincerely,", {"Mit", "freundlichen", "Grüßen", ","}, {"MfG"}},
              {"We send the letter of 5 May.", {"Brief", "vom", "5", "Mai"}, {"von"}},
              // "Never" before the verb, "please" after a comma; a machine is
              // run ("betreiben").
              {"Never run the device.",
               {"Betreiben", "Sie", "nie", "das", "Gerät"},
               {"laufen", "Laufen"}},
              {"For questions, please send us the invoice.",
               {"bitte", "senden", "Sie", "uns", "die", "Rechnung"}},
              {"Do not touch the device.",
               {"Berühren", "Sie", "das", "Gerät", "nicht", "."},
               {"tun", "Tun"}},
              // After "will" the verb reading, at the end.
              {"He will visit the factory.",
               {"Er", "wird", "die", "Fabrik", "besuchen", "."},
               {"Besuch "}},
              // The simple past is the perfect; "did" only carries the tense.
              {"We bought the device.", {"Wir", "haben", "das", "Gerät", "gekauft", "."}},
              {"The customer did not pay the invoice.",
               {"Der", "Kunde", "hat", "die", "Rechnung", "nicht", "bezahlt", "."},
               {"tun", "tat"}},
              // No progressive in German; a past passive takes "wurde".
              {"We are playing.", {"Wir", "spielen", "."}, {"sind"}},
              {"The company was founded.", {"Die", "Firma", "wurde", "gegründet", "."}, {"war"}},
              // Plurals, also those listed as headwords without a part of
              // speech: article, adjective ending and the verb's person.
              {"The new products arrive tomorrow.",
               {"Die", "neuen", "Produkte", "kommen", "morgen", "an", "."},
               {"ankommen", "kommt"}},
              {"We send new products.", {"Wir", "senden", "neue", "Produkte"}},
              {"We send our new products.", {"unsere", "neuen", "Produkte"}},
              {"We pay with new products.",
               {"mit", "neuen", "Produkten"}}, // the dative plural
                                               // Days, clock times and years in German form.
              {"We pay the invoice on Tuesday.", {"am", "Dienstag"}, {"auf"}},
              {"We pay the invoice at nine o'clock.", {"um", "neun", "Uhr"}, {"o'clock"}},
              {"The company was founded in 1985.", {"wurde", "im Jahr", "1985", "gegründet"}},
          });
    const Engine fr(open("syntax-fr-de.lex"), QStringLiteral("fr"), QStringLiteral("de"));
    check(fr,
          {
              {"Nous avons payé la facture.", {"Wir", "haben", "die", "Rechnung", "bezahlt", "."}},
              {"Je sais que le client a payé la facture.",
               {",", "dass", "der", "Kunde", "die", "Rechnung", "bezahlt", "hat", "."}},
              // A participle the dictionary lists as an adjective goes to
              // the end all the same (its "é" is no Latin-1 text).
              {"Le client a accepté la proposition.", {"hat", "Vorschlag", "akzeptiert", "."}},
              // Commands in the polite plural: "Sie" after the verb, the
              // negation and a separable prefix at the end.
              {"Branchez l'appareil.", {"Schließen", "Sie", "Gerät", "an", "."}, {"anschließen"}},
              {"Ne payez pas la facture.", {"Bezahlen", "Sie", "Rechnung", "nicht", "."}, {"ne "}},
              // The adjective before its noun, both agreeing with an article
              // the dictionary lists as a noun first.
              {"Nous payons une facture rouge.", {"eine", "rote", "Rechnung", "."}, {"eins"}},
              // Letter formulas: a whole sentence that is one, never a part.
              {"Madame, Monsieur,", {"Sehr geehrte Damen und Herren", ","}, {"Frau", "Herr "}},
              {"Veuillez agréer, Madame, Monsieur, l'expression de mes salutations distinguées.",
               {"Mit freundlichen Grüßen", "."},
               {"Bitte", "Sie"}},
              {"Je vous prie d’agréer, Madame, Monsieur, l’expression de mes sentiments "
               "distingués.",
               {"Mit freundlichen Grüßen", "."}},
              {"Madame, Monsieur, nous payons la facture.", {"Rechnung"}, {"Damen und Herren"}},
          });
}

TEST(Relay32Reorder, EnglishVerbPlacesPhrasesAndObjectsInGerman) {
    const Engine en(open("syntax-en-de.lex"), QStringLiteral("en"), QStringLiteral("de"));
    check(en,
          {
              // A form the dictionary lists as a noun is a verb after a subject.
              {"He works with the customer.", {"Er", "arbeitet", "mit"}, {"Werke"}},
              // A past form with readings of its own: perfect with "haben";
              // the time adverb before the object.
              {"The company announced the offer yesterday.",
               {"Die", "Firma", "hat", "gestern", "das", "Angebot", "angekündigt", "."}},
              // A progressive whose -ing form is listed as a noun; an
              // irregular plural subject.
              {"The children are playing.", {"Die", "Kinder", "spielen", "."}, {"sind", "Der"}},
              {"We would like to thank the customer.",
               {"Wir", "möchten", "danken"},
               {"würden", "wie", " zu "}},
              {"There are two products.", {"Es", "gibt", "zwei", "Produkte"}, {"sind", "dort"}},
              {"I do not know where the key is.",
               {"Ich", "weiß", "nicht", ",", "wo", "der", "Schlüssel", "ist", "."},
               {"kenne"}},
              // A pronoun before the object of "send" is a dative; "help"
              // takes one always.
              {"We will send you the invoice tomorrow.",
               {"Wir", "werden", "Ihnen", "morgen", "die", "Rechnung", "senden", "."}},
              {"We help you.", {"Wir", "helfen", "Ihnen"}},
              // An infinitive group: comma, objects, "zu" and the verb last; a
              // separable prefix takes "zu" inside.
              {"We have decided to open a branch.",
               {"Wir", "haben", ",", "eine", "Filiale", "zu", "öffnen", "."}},
              {"We have decided to switch off the device.",
               {",", "das", "Gerät", "abzuschalten", "."},
               {"zu abschalten"}},
              // A separable verb put into its person still sends its prefix
              // to the end of a main clause.
              {"The customer arrives at nine.", {"Der", "Kunde", "kommt", "an", "."}, {"ankommt"}},
          });
    check(en,
          {
              // "nicht" after the object, before a prepositional group or a
              // predicate; "nicht können" gives its "nicht" to that place.
              {"We cannot pay the invoice before Friday.",
               {"Wir", "können", "die", "Rechnung", "nicht", "vor", "Freitag", "bezahlen", "."}},
              {"The device must not be warmer than the letter.",
               {"Das", "Gerät", "darf", "nicht", "wärmer", "als"},
               {"muss"}},
              // "do" with a verb that is also a preposition; a question with a
              // noun subject and a separable verb.
              {"The customer does not like the offer.",
               {"Der", "Kunde", "mag", "das", "Angebot", "nicht", "."},
               {"tut", "wie"}},
              {"Does our company offer products?",
               {"Bietet", "unsere", "Firma", "Produkte", "an", "?"},
               {"Tut", "Angebot"}},
              // An adjective before a noun of unknown gender takes the ending
              // all genders share there; "helfen" takes a dative object.
              {"Please press the red button.", {"die", "rote", "Taste"}},
              {"The company helps the customer.", {"hilft", "dem", "Kunden"}},
              // A past passive with an irregular participle.
              {"The invoice was sent.", {"Die", "Rechnung", "wurde"}, {"war"}},
              // A preposition and "dem"/"der" join: "im", "zum", "zur".
              {"The products are in the device.", {"im", "Gerät"}, {"in dem"}},
              {"We go to the company.", {"zur", "Firma"}, {"zu der"}},
              {"We pay with the offer.", {"mit", "dem", "Angebot"}},
              // A time phrase goes before the object.
              {"He will visit the factory next week.",
               {"Er", "wird", "Woche", "die", "Fabrik", "besuchen", "."}},
              // Thanks opening a letter, and thanking inside a sentence.
              {"Thank you very much for the offer.",
               {"Vielen", "Dank", "für", "das", "Angebot"},
               {"Dankeschön", "sehr viel"}},
              {"We would like to thank you for the offer.",
               {"Wir", "möchten", "Ihnen", "danken"},
               {"Dankeschön"}},
          });
    check(en,
          {
              // Dictionary phrases that do not fit the sentence are read word
              // by word: no verb phrase after an article, no number taken
              // from its noun.
              {"He has a book in the factory.", {"ein", "Buch", "in"}, {"einchecken"}},
              {"We pay in two hours.", {"in", "zwei", "Stunden"}, {"entzwei"}},
              // A subject with "of": the whole group is the subject, the verb
              // agrees with its head, the part after "of" keeps its dative.
              {"The results of the company were published.",
               {"Die", "Ergebnisse", "von", "der", "Firma", "wurden", "veröffentlicht"},
               {"von die"}},
              // A conjunction opening a clause; a preposition stays one.
              {"Please check the invoice before you start the device.",
               {",", "bevor", "Sie", "das", "Gerät", "starten", "."}},
              {"We pay the invoice before the visit.", {"vor", "dem"}, {"bevor", ","}},
              // "by" a means is "per", by a day "bis".
              {"Please send the invoice by email.", {"per", "E-Mail"}},
              {"Please pay the invoice by Friday.", {"bis", "Freitag"}},
              // An infinitive after a noun is a purpose ("um ... zu"); a word
              // that is a noun too is a verb after "to" only with an object.
              {"Please press the button to start the device.",
               {"Taste", ",", "um", "das", "Gerät", "zu", "starten", "."}},
              {"We have decided to help you.", {",", "Ihnen", "zu", "helfen", "."}},
              {"We go to work.", {"zu", "Arbeit"}, {"arbeiten", ","}},
              // Verbs of motion and change take "sein" in the perfect; a
              // strong verb changes its vowel.
              {"The customer has arrived.", {"Der", "Kunde", "ist", "angekommen", "."}, {"hat"}},
              {"The company grows.", {"Die", "Firma", "wächst", "."}},
              // A predicate adjective closes the clause; "ago" goes before
              // its number.
              {"The products are available in the device.",
               {"sind", "im", "Gerät", "verfügbar", "."}},
              {"The company was founded twenty years ago.", {"vor", "zwanzig", "Jahren"}},
              // Passives after a modal and in the perfect; "will be" listed
              // as a phrase is read as its two words.
              {"The invoice will be sent tomorrow.",
               {"Die", "Rechnung", "wird", "morgen", "gesendet", "werden", "."},
               {"geben"}},
              {"The invoice has been paid.", {"Die", "Rechnung", "ist", "bezahlt", "worden", "."}},
              {"He has been ill.", {"Er", "ist", "krank", "gewesen", "."}},
              {"The device must be charged.",
               {"Das", "Gerät", "muss", "geladen", "werden", "."},
               {"losgegangen"}},
              // A question opened by a modal: the modal in the subject's
              // person, the verb reading at the end; a weak masculine noun
              // outside the nominative.
              {"Can you pay the customer?",
               {"Können", "Sie", "den", "Kunden", "bezahlen", "?"},
               {"Kann"}},
              {"The customer pays.", {"Der", "Kunde", "bezahlt"}, {"Kunden"}},
              // "have not ... yet" with a participle listed as a word.
              {"We have not answered the letter yet.",
               {"Wir", "haben", "den", "Brief", "noch nicht", "beantwortet", "."}},
          });
    // Words the rules leave out never take a tag with them.
    const Analysis a =
        en.analyse(QStringLiteral("We would <hp1>like</hp1> to thank the customer."), {}, {}, {});
    const QString out = en.render(a, 0);
    EXPECT_TRUE(out.contains(QLatin1String("<hp1>")) && out.contains(QLatin1String("</hp1>")))
        << out.toStdString();
}

TEST(Relay32Reorder, TagsUnknownWordsUserChoicesAndGroupsSurviveTheReordering) {
    const Engine engine(open("syntax-de-en.lex"), QStringLiteral("de"), QStringLiteral("en"));
    // Formatting tags travel with the words they stand against.
    {
        const Analysis a = engine.analyse(
            QStringLiteral("Unser Manager hat den <hp1>Vertrag</hp1> <hp2>unterschrieben</hp2>."),
            {}, {}, {});
        const QString out = engine.render(a, 0);
        EXPECT_TRUE(out.contains(QStringLiteral("has <hp2>signed</hp2> the <hp1>contract</hp1>.")))
            << out.toStdString();
    }
    // An unknown word is still listed and written as it stands, wherever it goes.
    {
        const Analysis a =
            engine.analyse(QStringLiteral("Der Kunde hat den Blorpf unterschrieben."), {}, {}, {});
        EXPECT_EQ(a.unknown, QStringList{QStringLiteral("Blorpf")});
        QString why;
        const QString out = engine.render(a, 0);
        EXPECT_TRUE(inOrder(out, {"has", "signed", "the", "Blorpf"}, &why)) << out.toStdString();
    }
    // The user's wording wins, and is still put into the form the place needs.
    {
        EngineSettings s;
        s.preferred.insert(QStringLiteral("bezahlen"), QStringLiteral("settle"));
        const Analysis a =
            engine.analyse(QStringLiteral("Der Kunde hat die Rechnung nicht bezahlt."), s, {}, {});
        const QString out = engine.render(a, 0);
        EXPECT_TRUE(out.contains(QStringLiteral("has not settled the invoice")))
            << out.toStdString();
    }
    // Word-alternative groups come out whole, after their word, in the order
    // of the words; taking them out leaves the plain translation.
    {
        const Analysis a = engine.analyse(
            QStringLiteral("Wir wissen, dass der Kunde die Rechnung bezahlt hat."), {}, {}, {});
        int groups = 0;
        QString grouped = engine.render(a, kAllPos, 32, -1, &groups);
        EXPECT_EQ(groups, int(grouped.count(u'{')));
        EXPECT_EQ(grouped.count(u'{'), grouped.count(u'}'));
        EXPECT_TRUE(grouped.contains(QStringLiteral("invoice {invoice|bill}")))
            << grouped.toStdString();
        grouped.remove(QRegularExpression(QStringLiteral(" \\{[^{}]*\\}")));
        EXPECT_EQ(grouped, engine.render(a, 0));
        // Each word's range still covers its own tokens, in output order.
        int last = -1;
        for (const WordChoice& w : a.words) {
            EXPECT_GT(w.firstToken, last);
            EXPECT_LE(w.firstToken, w.lastToken);
            last = w.lastToken;
        }
    }
}
