/*
 * Inflects single words and short phrases so that they agree with their neighbours: German and
 * English verbs, English plurals, German articles and adjectives, and French, Spanish and Italian
 * articles. Most functions ask a word table for the exceptions first and fall back on rules about
 * endings, so the order of the tests decides the result. Input that no rule covers comes back
 * unchanged, which lets callers pass in readings of any kind. GermanGenderByEnding supplies a
 * gender letter that the article and adjective functions accept, and its 0 for an unknown gender
 * makes them leave the word alone. The tables are kept in function statics or fetched by name from
 * the shared loader.
 */
#include "outside/relay32/agreement.h"

#include "outside/relay32/data_tables.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <utility>

namespace relay32 {
namespace {

// Only the first letter is carried over. The callers inflect a lower-case copy, so a word written
// all in capitals comes back with just its initial capital.
QString keepCapital(const QString& like, QString word) {
    if (!like.isEmpty() && like.at(0).isUpper() && !word.isEmpty())
        word[0] = word.at(0).toUpper();
    return word;
}

bool isVowel(QChar c) {
    return QStringLiteral("aeiou").contains(c.toLower());
}

// German verbs whose present tense or participle no rule gives. Prefixed
// verbs find their root here ("erhalten" -> "halten").
struct Strong {
    QString second; // 2nd person singular; the 3rd drops the "s" of "st"
    QString third;
    QString participle; // with "ge-"
};

const QHash<QString, Strong>& strongVerbs() {
    static const QHash<QString, Strong> t = [] {
        // Keyed by the infinitive in the first column. A later row with the same infinitive
        // replaces an earlier one.
        QHash<QString, Strong> h;
        for (const DataRow& r : LoadDataTable(QStringLiteral("de/strong-present.tsv"), 4))
            h.insert(r.fields[0], {r.fields[1], r.fields[2], r.fields[3]});
        return h;
    }();
    return t;
}

// Present tense forms that follow no pattern: ich, du, er, wir, ihr, sie.
const QHash<QString, QStringList>& irregularPresent() {
    static const QHash<QString, QStringList> t = [] {
        QHash<QString, QStringList> h;
        // The first column is the infinitive, the other six are the forms. Callers index them with
        // int(person) - 1, so a row needs all six, in the order ich, du, er, wir, ihr, sie.
        for (const DataRow& r : LoadDataTable(QStringLiteral("de/irregular-present.tsv"), 7))
            h.insert(r.fields[0], r.fields.mid(1));
        return h;
    }();
    return t;
}

const QStringList& inseparablePrefixes() {
    return RuleList("de", "inseparable-prefixes");
}

const QStringList& separablePrefixes() {
    return RuleList("de", "generated-separable-prefixes");
}

bool isInfinitive(const QString& w) {
    // Judges by spelling alone. The lower-case test keeps nouns such as "Garten" out.
    return w.size() > 3 && w.at(0).isLower() &&
           (w.endsWith(QLatin1String("en")) || w.endsWith(QLatin1String("ern")) ||
            w.endsWith(QLatin1String("eln")) || w == u"sein" || w == u"tun");
}

// The root of a verb in the strong table and the prefix before it.
bool strongRoot(const QString& inf, QString* prefix, Strong* s) {
    const auto& t = strongVerbs();
    // Tries the longest ending first, so a verb with a row of its own wins over the root inside
    // it. For "erhalten" the whole word and "rhalten" miss, then "halten" hits with the prefix
    // "er". At least three letters must remain, and the outputs are untouched when nothing fits.
    for (int i = 0; i + 2 < inf.size(); ++i) {
        const auto it = t.constFind(inf.mid(i));
        if (it == t.constEnd())
            continue;
        const QString p = inf.left(i);
        if (!p.isEmpty() && !inseparablePrefixes().contains(p) && !separablePrefixes().contains(p))
            continue; // "arbeiten" does not end in a root of the table by chance
        *prefix = p;
        *s = it.value();
        return true;
    }
    return false;
}

QString stemOf(const QString& inf) {
    // Verbs in "-ern" and "-eln" lose only the "n": "wandern" gives "wander", while "machen" gives
    // "mach".
    if (inf.endsWith(QLatin1String("ern")) || inf.endsWith(QLatin1String("eln")))
        return inf.chopped(1);
    return inf.endsWith(QLatin1String("en")) ? inf.chopped(2) : inf.chopped(1);
}

// "arbeit-e-t", "öffn-e-t": an e before "st" and "t" after t, d or a
// consonant followed by m or n.
bool needsLinkE(const QString& stem) {
    if (stem.isEmpty())
        return false;
    const QChar last = stem.back();
    if (last == u't' || last == u'd')
        return true;
    if ((last == u'm' || last == u'n') && stem.size() >= 2) {
        // After l, r, h, m or n the ending can be spoken without help: "lern" and "komm" give
        // "lernt" and "kommt", but "atm" needs the e of "atmet".
        const QChar before = stem.at(stem.size() - 2);
        return !isVowel(before) && before != u'l' && before != u'r' && before != u'h' &&
               before != u'm' && before != u'n';
    }
    return false;
}

// A finite reading ("wird", "hat", "war") back to what it inflects like:
// the present of its verb, or a past form in the person asked for.
QString refinite(const QString& form, Person person) {
    // Person counts from 1, so p runs from 0 to 5 and the plural persons start at 3.
    const int p = int(person) - 1;
    const bool plural = p >= 3;
    for (auto it = irregularPresent().constBegin(); it != irregularPresent().constEnd(); ++it)
        for (const QString& f : it.value())
            if (form == f)
                return it.value()[p];
    // Each row pairs a singular past form with its plural, and either one is recognised. A row
    // "war", "waren" gives "waren" for the plural persons whichever of the two came in.
    const QHash<QString, QString>& pastPlural =
        LanguageTable(QStringLiteral("de"), QStringLiteral("past-plurals.tsv"));
    for (auto it = pastPlural.constBegin(); it != pastPlural.constEnd(); ++it)
        if (form == it.key() || form == it.value())
            return plural ? it.value() : it.key();
    return {};
}

QString presentOfOne(const QString& inf, Person person) {
    const int p = int(person) - 1;
    // The finite forms come first because the reading may be inflected already. This also catches
    // an irregular infinitive that equals its own wir form.
    if (const QString f = refinite(inf, person); !f.isEmpty())
        return f;
    // Reached by irregular infinitives that are not among their own forms, such as "sein" beside
    // "sind".
    if (const auto it = irregularPresent().constFind(inf); it != irregularPresent().constEnd())
        return it.value()[p];
    if (person == Person::FirstPlural || person == Person::ThirdPlural)
        return inf;
    QString prefix;
    Strong s{};
    // Only du and er change the vowel of a strong verb. The ihr form goes on to the regular rule:
    // "halten" has the stem "halt" and gives "haltet".
    if ((person == Person::Second || person == Person::Third) && strongRoot(inf, &prefix, &s))
        return prefix + (person == Person::Second ? s.second : s.third);
    const QString stem = stemOf(inf);
    const bool linkE = needsLinkE(stem);
    switch (person) {
    case Person::First:
        return stem.endsWith(u'e') ? stem : stem + u'e';
    case Person::Second:
        // A stem that ends in a hissing sound already supplies the "s" of "st": "reis" gives
        // "reist", where "mach" gives "machst" and "arbeit" gives "arbeitest".
        return stem + (linkE ? QStringLiteral("est")
                       : (stem.endsWith(u's') || stem.endsWith(u'ß') || stem.endsWith(u'z') ||
                          stem.endsWith(u'x'))
                           ? QStringLiteral("t")
                           : QStringLiteral("st"));
    // Left for er and ihr, which share their ending in regular verbs: "macht", "arbeitet".
    default:
        return stem + (linkE ? QStringLiteral("et") : QStringLiteral("t"));
    }
}

QString participleOfOne(const QString& inf) {
    QString prefix;
    Strong s{};
    if (strongRoot(inf, &prefix, &s)) {
        QString part = s.participle;
        // An inseparable prefix takes the place of "ge-", a separable one stands before it: from
        // "gehalten" come "erhalten" and "angehalten".
        if (inseparablePrefixes().contains(prefix) && part.startsWith(QLatin1String("ge")))
            part = part.mid(2);
        return prefix + part;
    }
    const QString stem = stemOf(inf);
    // Verbs in "-ieren" form no "ge-", even behind a separable prefix, so this precedes the prefix
    // loops: "anprobieren" gives "anprobiert".
    if (inf.endsWith(QLatin1String("ieren")))
        return stem + u't';
    const QString ending = needsLinkE(stem) ? QStringLiteral("et") : QStringLiteral("t");
    // The minimum rest keeps a chance beginning from passing for a prefix. "besuchen" has "suchen"
    // after "be" and gives "besucht"; "beten" has only "ten" and ends up as "gebetet".
    for (const QString& p : inseparablePrefixes())
        if (inf.startsWith(p) && inf.size() - p.size() >= 4)
            return stem + ending;
    // The first prefix in list order wins, so a longer one such as "voraus" has to come before
    // "vor", or the "ge" lands in the wrong place. "aufhören" gives "aufgehört". "antworten" is
    // excepted because its "an" is no prefix; it gives "geantwortet" below.
    for (const QString& p : separablePrefixes())
        if (inf.startsWith(p) && inf.size() - p.size() >= 5 && inf != u"antworten")
            return p + QStringLiteral("ge") + stem.mid(p.size()) + ending;
    return QStringLiteral("ge") + stem + ending;
}

// A verb reading's first word and what follows it, without the "to" of the
// infinitive: "to look after" -> "look", " after".
std::pair<QString, QString> VerbAndRest(const QString& reading) {
    const QString r = reading.startsWith(QLatin1String("to ")) ? reading.mid(3) : reading;
    // The rest keeps its leading blank, so first + rest restores the reading without its "to".
    const qsizetype blank = r.indexOf(u' ');
    return {blank < 0 ? r : r.left(blank), blank < 0 ? QString() : r.mid(blank)};
}

} // namespace

QString EnglishThirdSingular(const QString& reading) {
    const auto [first, rest] = VerbAndRest(reading);
    const QString lower = first.toLower();
    static const QSet<QString>& keep = RuleWords("en", "finite-without-s");
    // These readings are returned whole, with any leading "to", whereas an inflected one loses it.
    if (first.isEmpty() || keep.contains(lower) || !first.at(first.size() - 1).isLetter())
        return reading;
    // A past form ("contained") takes no "-s"; "need", "exceed" do.
    if (lower.endsWith(QLatin1String("ed")) && !lower.endsWith(QLatin1String("eed")) &&
        lower.size() > 4)
        return reading;
    // Asked before the ending rules, which would turn "have" into "haves".
    const QHash<QString, QString>& irregular =
        LanguageTable(QStringLiteral("en"), QStringLiteral("third-person-forms.tsv"));
    // By the rules "watch" gives "watches", "go" gives "goes" and "carry" gives "carries", while
    // "play" has a vowel before its y and gives "plays". The rest is put back at the end: "to
    // carry out" becomes "carries out".
    QString inflected;
    if (const auto it = irregular.constFind(lower); it != irregular.constEnd())
        inflected = it.value();
    else if (lower.endsWith(u's') || lower.endsWith(u'x') || lower.endsWith(u'z') ||
             lower.endsWith(QLatin1String("ch")) || lower.endsWith(QLatin1String("sh")) ||
             lower.endsWith(u'o'))
        inflected = lower + QStringLiteral("es");
    else if (lower.endsWith(u'y') && lower.size() > 1 && !isVowel(lower.at(lower.size() - 2)))
        inflected = lower.chopped(1) + QStringLiteral("ies");
    else
        inflected = lower + u's';
    return keepCapital(first, inflected) + rest;
}

QString GermanPresent(const QString& infinitive, Person person) {
    const QStringList words = infinitive.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty())
        return infinitive;
    // A single word may be a finite form such as "hat", which is no infinitive, so refinite is
    // asked before that test.
    if (words.size() == 1) {
        if (const QString f = refinite(words[0], person); !f.isEmpty())
            return f;
        return isInfinitive(words[0]) ? presentOfOne(words[0], person) : infinitive;
    }
    if (words[0] == u"sich" && words.size() >= 2 && isInfinitive(words.back())) {
        static const char* reflexive[] = {"mich", "dich", "sich", "uns", "euch", "sich"};
        // What stands between "sich" and the verb moves behind the pronoun: "sich gut erinnern"
        // gives "erinnere mich gut" for ich. With just two words this list is empty and no blank
        // is added.
        QStringList rest = words.mid(1, words.size() - 2);
        return QStringList({presentOfOne(words.back(), person),
                            QString::fromLatin1(reflexive[int(person) - 1])})
                   .join(u' ') +
               (rest.isEmpty() ? QString() : u' ' + rest.join(u' '));
    }
    // "zur Verfügung stellen": the finite verb leads in the main clause.
    if (isInfinitive(words.back()))
        return presentOfOne(words.back(), person) + u' ' +
               words.mid(0, words.size() - 1).join(u' ');
    // A phrase that does not end in an infinitive keeps its wording and its spacing.
    return infinitive;
}

QString GermanParticiple(const QString& infinitive) {
    QStringList words = infinitive.split(u' ', Qt::SkipEmptyParts);
    if (words.isEmpty() || !isInfinitive(words.back()))
        return infinitive;
    if (words.size() >= 2 && words[0] == u"sich")
        words.removeFirst(); // the reflexive stays with the finite verb's object
    // Only the last word changes and it stays last, unlike in GermanPresent: "zur Verfügung
    // stellen" gives "zur Verfügung gestellt".
    words.back() = participleOfOne(words.back());
    return words.join(u' ');
}

QStringList GermanInfinitives(const QString& form) {
    // Collects candidates, not confirmed verbs: "macht" yields "machen" but also "machn", so a
    // caller has to look them up. Forms from the strong table come first, then the regular ones,
    // then those with the vowel change undone.
    QStringList out;
    auto add = [&](const QString& s) {
        if (s.size() > 2 && !out.contains(s))
            out << s;
    };
    for (auto it = strongVerbs().constBegin(); it != strongVerbs().constEnd(); ++it)
        if (form == it.value().second || form == it.value().third)
            add(it.key());
    QString stem = form;
    // The longer endings are tested first, so that "arbeitest" is cut to "arbeit" and not to
    // "arbeite".
    if (stem.endsWith(QLatin1String("est")) || stem.endsWith(QLatin1String("et")))
        stem.chop(stem.endsWith(QLatin1String("est")) ? 3 : 2);
    else if (stem.endsWith(QLatin1String("st")))
        stem.chop(2);
    else if (stem.endsWith(u't') || stem.endsWith(u'e'))
        stem.chop(1);
    add(stem + QStringLiteral("en"));
    // For verbs in "-ern" and "-eln": "wandert" leaves "wander", which needs only an "n" to give
    // "wandern".
    add(stem + u'n');
    // A stem ending in "s" keeps it before the "t": "überweist" ->
    // "überweisen", "reist" -> "reisen".
    if (form.endsWith(QLatin1String("st")) && !form.endsWith(QLatin1String("est")))
        add(form.chopped(1) + QStringLiteral("en"));
    // Undoes the vowel change of the du and er forms: "fährt" leaves "fähr" and gives "fahren",
    // "sieht" leaves "sieh" and gives "sehen".
    QString plain = stem;
    plain.replace(u'ä', u'a').replace(u'ö', u'o').replace(u'ü', u'u');
    plain.replace(QLatin1String("ie"), QLatin1String("e"));
    if (plain != stem)
        add(plain + QStringLiteral("en"));
    return out;
}

QString EnglishParticiple(const QString& reading) {
    static const QHash<QString, QString>& irregular =
        LanguageTable(QStringLiteral("en"), QStringLiteral("participles.tsv"));
    const auto [first, rest] = VerbAndRest(reading);
    const QString lower = first.toLower();
    if (lower.isEmpty() || !lower.back().isLetter())
        return reading;
    QString p;
    if (const auto it = irregular.constFind(lower); it != irregular.constEnd()) {
        p = it.value();
    } else if (lower.endsWith(QLatin1String("ed")) ||
               std::find(irregular.cbegin(), irregular.cend(), lower) != irregular.cend()) {
        return reading; // already a participle
    } else if (lower.endsWith(u'e')) {
        p = lower + u'd';
    } else if (lower.endsWith(u'y') && lower.size() > 1 && !isVowel(lower.at(lower.size() - 2))) {
        p = lower.chopped(1) + QStringLiteral("ied");
    } else {
        // A short word with a single vowel right before its last consonant doubles that consonant:
        // "stop" gives "stopped". "open" has two vowels, "help" has a consonant before the p and
        // "visit" is longer than four letters, so they just take "ed".
        int vowels = 0;
        for (QChar c : lower)
            vowels += isVowel(c) ? 1 : 0;
        const QChar last = lower.back();
        const bool doubles = lower.size() >= 3 && lower.size() <= 4 && vowels == 1 &&
                             isVowel(lower.at(lower.size() - 2)) &&
                             QStringLiteral("bdgmnprt").contains(last);
        p = lower + (doubles ? QString(last) : QString()) + QStringLiteral("ed");
    }
    return keepCapital(first, p) + rest;
}

QString EnglishPast(const QString& reading) {
    static const QHash<QString, QString>& irregular =
        LanguageTable(QStringLiteral("en"), QStringLiteral("past-forms.tsv"));
    const auto [first, rest] = VerbAndRest(reading);
    const QString lower = first.toLower();
    // "be" needs the subject's number; a reading already in the past stays.
    if (lower.isEmpty() || lower == u"be" || !lower.back().isLetter())
        return reading;
    if (const auto it = irregular.constFind(lower); it != irregular.constEnd())
        return keepCapital(first, it.value()) + rest;
    // The values of the table are past forms, so a reading found among them is finished.
    if (std::find(irregular.cbegin(), irregular.cend(), lower) != irregular.cend())
        return reading;
    // A strong participle the dictionary gives for a German one
    // ("geschrieben" -> "written") has a past of its own ("wrote").
    static const QHash<QString, QString> fromParticiple = [] {
        QHash<QString, QString> h;
        // Runs each verb of the past table through EnglishParticiple and keeps those whose two
        // forms differ, so "written" leads to "wrote". A verb like "make" is left out, since its
        // "made" has already been caught as a past form.
        for (auto it = irregular.cbegin(); it != irregular.cend(); ++it)
            if (const QString p = EnglishParticiple(it.key()); p != it.value())
                h.insert(p, it.value());
        return h;
    }();
    if (const auto it = fromParticiple.constFind(lower); it != fromParticiple.constEnd())
        return keepCapital(first, it.value()) + rest;
    // For regular verbs the past equals the participle. A verb with an irregular participle
    // therefore needs a row in the past table too, or its participle would be returned as its
    // past.
    return EnglishParticiple(first + rest);
}

QString EnglishPlural(const QString& reading) {
    // Only the last word takes the plural: "credit card" gives "credit cards". A trailing blank
    // leaves that word empty and the reading unchanged.
    const qsizetype blank = reading.lastIndexOf(u' ');
    const QString head = blank < 0 ? QString() : reading.left(blank + 1);
    const QString last = blank < 0 ? reading : reading.mid(blank + 1);
    const QString lower = last.toLower();
    static const QHash<QString, QString>& irregular =
        LanguageTable(QStringLiteral("en"), QStringLiteral("plurals.tsv"));
    static const QSet<QString>& same = RuleWords("en", "invariant-plurals");
    if (lower.isEmpty() || !lower.back().isLetter() || same.contains(lower))
        return reading;
    // "box" gives "boxes", "city" gives "cities" and "day" gives "days". Unlike the verbs, nouns
    // in "-o" take a plain "s" here, so those that need "es" must come from the table.
    QString p;
    if (const auto it = irregular.constFind(lower); it != irregular.constEnd())
        p = it.value();
    else if (lower.endsWith(u's') || lower.endsWith(u'x') || lower.endsWith(u'z') ||
             lower.endsWith(QLatin1String("ch")) || lower.endsWith(QLatin1String("sh")))
        p = lower + QStringLiteral("es");
    else if (lower.endsWith(u'y') && lower.size() > 1 && !isVowel(lower.at(lower.size() - 2)))
        p = lower.chopped(1) + QStringLiteral("ies");
    else
        p = lower + u's';
    return head + keepCapital(last, p);
}

char GermanGenderByEnding(const QString& noun) {
    // The exceptions are compared with the whole noun and must come before the endings, where the
    // final "e" of "Kunde" would make it feminine.
    const QString n = noun.toLower();
    // Nouns in "-e" are mostly feminine; these frequent ones are not.
    static const QHash<QString, char> exceptions = {
        {"kunde", 'm'},   {"name", 'm'},    {"junge", 'm'},   {"kollege", 'm'},   {"experte", 'm'},
        {"gedanke", 'm'}, {"glaube", 'm'},  {"käse", 'm'},    {"buchstabe", 'm'}, {"wille", 'm'},
        {"zeuge", 'm'},   {"ende", 'n'},    {"auge", 'n'},    {"interesse", 'n'}, {"erbe", 'n'},
        {"geld", 'n'},    {"angebot", 'n'}, {"produkt", 'n'}, {"jahr", 'n'},      {"problem", 'n'}};
    if (const auto it = exceptions.constFind(n); it != exceptions.constEnd())
        return it.value();
    if (n.startsWith(QLatin1String("ge")) && n.endsWith(u'e'))
        return 'n'; // "Gebäude", "Gemüse"
    static const char* feminine[] = {"ung", "heit", "keit", "schaft", "tion", "sion", "tät",
                                     "ik",  "ei",   "ie",   "ur",     "enz",  "anz",  "e"};
    static const char* neuter[] = {"chen", "lein", "ment", "um", "nis", "tum", "gerät"};
    static const char* masculine[] = {"ling", "ismus", "or", "ant", "ist", "er", "ich", "ig"};
    // Neuter endings count at any length. The feminine and masculine ones below need at least
    // three letters before them: "Lehrer" is masculine by its "er", but "Bier" has only two
    // letters before it and stays undecided.
    for (const char* e : neuter)
        if (n.endsWith(QLatin1String(e)))
            return 'n';
    for (const char* e : feminine)
        if (n.endsWith(QLatin1String(e)) && n.size() > int(qstrlen(e)) + 2)
            return 'f';
    for (const char* e : masculine)
        if (n.endsWith(QLatin1String(e)) && n.size() > int(qstrlen(e)) + 2)
            return 'm';
    return 0;
}

QString GermanArticle(const QString& article, char gender, Case c) {
    const int g = gender == 'm' ? 0 : gender == 'f' ? 1 : gender == 'n' ? 2 : -1;
    if (g < 0)
        return article;
    // Used as the column of the ending tables, so the values of Case must run nominative,
    // accusative, dative, genitive from 0.
    const int k = int(c);
    const QString lower = article.toLower();
    static const char* definite[3][4] = {
        {"der", "den", "dem", "des"}, {"die", "die", "der", "der"}, {"das", "das", "dem", "des"}};
    static const QSet<QString> definiteForms = {"der", "die", "das", "den", "dem", "des"};
    // The incoming form supplies only its capital; gender and case pick the new one. "Die" for a
    // masculine accusative gives "Den".
    if (definiteForms.contains(lower))
        return keepCapital(article, QString::fromLatin1(definite[g][k]));
    // Declined like "ein": "ein", "kein" and the possessives.
    static const char* einEndings[3][4] = {
        {"", "en", "em", "es"}, {"e", "e", "er", "er"}, {"", "", "em", "es"}};
    static const QStringList einStems = {"ein", "kein",  "mein", "dein", "sein",
                                         "ihr", "unser", "euer", "eur"};
    static const QStringList endings = {"", "e", "en", "em", "er", "es"};
    // Takes the given word apart into a stem and any ending, then puts on the ending asked for:
    // "eine" for a masculine accusative gives "einen".
    for (const QString& stem : einStems)
        for (const QString& e : endings)
            if (lower == stem + e) {
                QString s = stem == u"eur" ? QStringLiteral("eur") : stem;
                // "euer" loses its second e before an ending: the feminine nominative is "eure",
                // the masculine one stays "euer".
                if (stem == u"euer" && !QString::fromLatin1(einEndings[g][k]).isEmpty())
                    s = QStringLiteral("eur");
                return keepCapital(article, s + QString::fromLatin1(einEndings[g][k]));
            }
    // Declined like "der": "dieser", "jeder", "welcher".
    static const char* derEndings[3][4] = {
        {"er", "en", "em", "es"}, {"e", "e", "er", "er"}, {"es", "es", "em", "es"}};
    // "dieses" for a feminine dative gives "dieser". The bare stem is skipped, so "dies" standing
    // alone is not declined.
    for (const char* stem : {"dies", "jed", "welch", "jen"})
        for (const QString& e : endings)
            if (!e.isEmpty() && lower == QLatin1String(stem) + e)
                return keepCapital(article,
                                   QLatin1String(stem) + QString::fromLatin1(derEndings[g][k]));
    return article;
}

QString GermanAdjectiveWithEnding(const QString& adjective, const QString& ending, bool base) {
    const QString& a = adjective;
    // Capitalised words and phrases are left alone, and so is everything when there is no ending
    // to add.
    if (a.isEmpty() || a.contains(u' ') || !a.at(0).isLower() || ending.isEmpty())
        return a;
    if (!base) {
        // Without the dictionary's word an ending may be there already.
        if (a.endsWith(QLatin1String("en")) || a.endsWith(QLatin1String("er")) ||
            a.endsWith(QLatin1String("es")) || a.endsWith(QLatin1String("em")) || a.endsWith(u'e'))
            return a;
        return a + ending;
    }
    // The base form as the dictionary lists it: "leise" -> "leisen", "dunkel"
    // -> "dunkle", "teuer" -> "teure", "trocken" -> "trockenen". A superlative
    // is listed with an ending of its own ("höchster", "beste").
    if ((a.endsWith(QLatin1String("ster")) || a.endsWith(QLatin1String("stes"))) &&
        a != u"düster" && a != u"finster")
        return a.chopped(2) + ending;
    // Drops the first letter of the ending because the adjective already brings its e. This relies
    // on endings that begin with "e".
    if (a.endsWith(u'e'))
        return a + ending.mid(1);
    // The e before the last letter falls out. The test asks for "euer" and "auer" rather than any
    // "er", so "sicher" keeps its e in "sichere".
    if (a.endsWith(QLatin1String("el")) || a.endsWith(QLatin1String("euer")) ||
        a.endsWith(QLatin1String("auer")))
        return a.left(a.size() - 2) + a.right(1) + ending;
    return a + ending;
}

QString GermanAdjective(const QString& adjective, const QString& article, char gender, Case c,
                        bool base) {
    if (adjective.isEmpty() || adjective.contains(u' ') || !adjective.at(0).isLower() ||
        (gender != 'm' && gender != 'f' && gender != 'n'))
        return adjective;
    const QString& a = adjective;
    const QString art = article.toLower();
    static const QSet<QString> definite = {"der", "die", "das", "den", "dem", "des"};
    // Articles that show the gender themselves leave the adjective a weak ending. "ein", its
    // relatives and a missing article do not count as such.
    const bool strongArticle = definite.contains(art) || art.startsWith(QLatin1String("dies")) ||
                               art.startsWith(QLatin1String("jed"));
    // "klein" in the masculine nominative becomes "kleine" after "der" but "kleiner" after "ein",
    // where the adjective has to show the gender. Dative and genitive take "en" for each gender
    // and article.
    QString ending;
    if (c == Case::Dative || c == Case::Genitive)
        ending = QStringLiteral("en");
    else if (strongArticle)
        ending =
            (c == Case::Accusative && gender == 'm') ? QStringLiteral("en") : QStringLiteral("e");
    else if (gender == 'm')
        ending = c == Case::Nominative ? QStringLiteral("er") : QStringLiteral("en");
    else if (gender == 'n')
        ending = QStringLiteral("es");
    else
        ending = QStringLiteral("e");
    return GermanAdjectiveWithEnding(a, ending, base);
}

QString RomanceArticle(const QString& language, const QString& article, char gender) {
    if (gender != 'm' && gender != 'f')
        return article;
    const QString lower = article.toLower();
    const bool f = gender == 'f';
    // Stays empty when the language or the article has no rule, as with the French "les", and the
    // article is then returned as it came. "La" in French with a masculine noun gives "Le".
    QString out;
    if (language == u"fr") {
        if (lower == u"le" || lower == u"la")
            out = f ? QStringLiteral("la") : QStringLiteral("le");
        else if (lower == u"un" || lower == u"une")
            out = f ? QStringLiteral("une") : QStringLiteral("un");
    } else if (language == u"es") {
        if (lower == u"el" || lower == u"la")
            out = f ? QStringLiteral("la") : QStringLiteral("el");
        else if (lower == u"un" || lower == u"una")
            out = f ? QStringLiteral("una") : QStringLiteral("un");
    } else if (language == u"it") {
        if (lower == u"il" || lower == u"la")
            out = f ? QStringLiteral("la") : QStringLiteral("il");
        else if (lower == u"un" || lower == u"una")
            out = f ? QStringLiteral("una") : QStringLiteral("un");
    }
    return out.isEmpty() ? article : keepCapital(article, out);
}

} // namespace relay32
