#include "outside/relay32/morphology.h"

#include "outside/relay32/data_tables.h"
#include "outside/relay32/engine.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cstring>
#include <iterator>

namespace relay32 {
namespace {

using Table = QHash<QString, QString>;

Table makeTable(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Table t;
    for (const auto& [form, lemma] : pairs)
        t.insert(QString::fromUtf8(form), QString::fromUtf8(lemma));
    return t;
}

// German strong and mixed verbs: infinitive, third person singular present,
// past singular, past participle. Their other forms follow the regular
// endings of these stems.
struct StrongVerb {
    QString infinitive, present, past, participle;
};
const std::vector<StrongVerb>& germanStrong() {
    static const std::vector<StrongVerb> verbs = [] {
        std::vector<StrongVerb> out;
        for (const DataRow& r : LoadDataTable(QStringLiteral("de/strong-verbs.tsv"), 4))
            out.push_back({r.fields[0], r.fields[1], r.fields[2], r.fields[3]});
        return out;
    }();
    return verbs;
}

// Forms of the strong verbs -> infinitive: the four given forms, the
// second person of the present ("liest" -> "liest", "gibst"), and the
// plural and polite forms of the past ("lasen", "fuhren").
const Table& germanStrongForms() {
    static const Table t = [] {
        Table out;
        for (const StrongVerb& v : germanStrong()) {
            const QString inf = v.infinitive;
            const QString present = v.present;
            const QString past = v.past;
            out.insert(present, inf);
            if (present.endsWith(u't') && !present.endsWith(QLatin1String("st")))
                out.insert(present.chopped(1) + QStringLiteral("st"), inf);
            out.insert(past, inf);
            const bool e = past.endsWith(u'e');
            out.insert(past + (e ? QStringLiteral("n") : QStringLiteral("en")), inf);
            out.insert(past + (e ? QStringLiteral("st") : QStringLiteral("st")), inf);
            out.insert(v.participle, inf);
        }
        return out;
    }();
    return t;
}

// Separable particles of German verbs: "ausgeschaltet" is a form of
// "ausschalten", "anzurufen" of "anrufen".
const QStringList& germanParticles() {
    return RuleList("de", "analysis-particles");
}

// Prefixes that never separate and take no "ge-" in the participle.
const QStringList& germanInseparable() {
    return RuleList("de", "analysis-inseparable-prefixes");
}

const Table& irregular(const QString& language) {
    return LanguageTable(language, QStringLiteral("irregular-forms.tsv"));
}

struct Rule {
    const char* strip;
    const char* add;
};

void applyRules(const QString& form, std::initializer_list<Rule> rules, QStringList& out,
                int minStem = 3) {
    for (const Rule& r : rules) {
        const QString strip = QString::fromUtf8(r.strip);
        if (form.size() - strip.size() < minStem || !form.endsWith(strip))
            continue;
        const QString c = form.left(form.size() - strip.size()) + QString::fromUtf8(r.add);
        if (c != form && !out.contains(c))
            out << c;
    }
}

const QSet<QString>& verbLemmas(const QString& language) {
    static const QSet<QString>& de = RuleWords("de", "irregular-verb-lemmas");
    static const QSet<QString>& en = RuleWords("en", "irregular-verb-lemmas");
    static const QSet<QString>& fr = RuleWords("fr", "irregular-verb-lemmas");
    static const QSet<QString> none;
    return language == u"de" ? de : language == u"en" ? en : language == u"fr" ? fr : none;
}

} // namespace

QString IrregularLemma(const QString& language, const QString& form, bool* verb) {
    const QString lemma = irregular(language).value(form);
    // "seinen" is a form of the possessive "sein", not of the verb.
    static const QSet<QString>& possessives = RuleWords("de", "possessives-like-sein");
    if (verb)
        *verb = !lemma.isEmpty() && verbLemmas(language).contains(lemma) &&
                !(language == u"de" && possessives.contains(form));
    return lemma;
}

namespace {

// Base forms of a German verb form without a particle: strong forms, past
// participles ("geregnet", "gelesen"), stems with an umlaut or a changed
// vowel in the present ("enthält", "gilt", "liest").
void germanVerbCandidates(const QString& form, QStringList& out) {
    auto add = [&](const QString& c) {
        if (c != form && !out.contains(c))
            out << c;
    };
    if (const auto it = germanStrongForms().constFind(form); it != germanStrongForms().constEnd())
        add(it.value());
    if (form.startsWith(QLatin1String("ge")) && form.size() > 5) {
        const QString stem = form.mid(2);
        if (stem.endsWith(QLatin1String("et")))
            add(stem.chopped(2) + QStringLiteral("en"));
        if (stem.endsWith(u't'))
            add(stem.chopped(1) + QStringLiteral("en"));
        if (stem.endsWith(QLatin1String("en")))
            add(stem);
    }
    // Weak simple past: "spielten" is "spielen", "arbeitete" "arbeiten";
    // tried before the noun and adjective endings, which would make
    // "spielten" the present "spielt".
    for (const char* ending : {"eten", "ete", "etest", "ten", "te", "test", "tet"}) {
        const QString e = QString::fromLatin1(ending);
        if (form.endsWith(e) && form.size() >= e.size() + 3)
            add(form.chopped(e.size()) + QStringLiteral("en"));
    }
    if (form.endsWith(u't') && form.size() > 4) {
        static const QRegularExpression umlaut(QStringLiteral("[äöü]"));
        const qsizetype u = form.lastIndexOf(umlaut);
        if (u > 0) {
            QString stem = form.chopped(1);
            stem[u] = stem[u] == u'ä' ? u'a' : stem[u] == u'ö' ? u'o' : u'u';
            add(stem + QStringLiteral("en"));
        }
    }
}

// Italian, Spanish and Dutch: the common endings of verbs, nouns and
// adjectives.
void romanceAndDutchCandidates(const QString& language, const QString& form, QStringList& out) {
    if (language == u"it") {
        applyRules(form, {{"i", "o"},       {"i", "e"},     {"e", "a"},     {"he", "a"},
                          {"hi", "o"},      {"a", "are"},   {"ano", "are"}, {"ato", "are"},
                          {"ata", "are"},   {"ati", "are"}, {"ate", "are"}, {"iamo", "are"},
                          {"o", "are"},     {"e", "ere"},   {"ono", "ere"}, {"uto", "ere"},
                          {"e", "ire"},     {"ono", "ire"}, {"ito", "ire"}, {"isce", "ire"},
                          {"uso", "udere"}, {"eva", "ere"}, {"ava", "are"}, {"iva", "ire"},
                          {"erà", "are"},   {"erà", "ere"}, {"irà", "ire"}},
                   out, 2);
    } else if (language == u"es") {
        applyRules(form,
                   {{"s", ""},     {"es", ""},    {"a", "ar"},   {"an", "ar"},   {"as", "ar"},
                    {"o", "ar"},   {"ado", "ar"}, {"ada", "ar"}, {"amos", "ar"}, {"ó", "ar"},
                    {"aba", "ar"}, {"e", "er"},   {"en", "er"},  {"ido", "er"},  {"emos", "er"},
                    {"ió", "er"},  {"e", "ir"},   {"en", "ir"},  {"ido", "ir"},  {"imos", "ir"},
                    {"ió", "ir"},  {"ía", "er"},  {"ía", "ir"},  {"ces", "z"}},
                   out, 2);
    } else if (language == u"nl") {
        static const Table nl = makeTable({{"gekocht", "kopen"},
                                           {"kocht", "kopen"},
                                           {"ging", "gaan"},
                                           {"gegaan", "gaan"},
                                           {"is", "zijn"},
                                           {"was", "zijn"},
                                           {"waren", "zijn"},
                                           {"geweest", "zijn"},
                                           {"heeft", "hebben"},
                                           {"had", "hebben"},
                                           {"gehad", "hebben"},
                                           {"kan", "kunnen"},
                                           {"wil", "willen"},
                                           {"zal", "zullen"}});
        if (const auto it = nl.constFind(form); it != nl.constEnd())
            out << it.value();
        if (form.startsWith(QLatin1String("ge")) && form.size() > 5) {
            const QString stem = form.mid(2);
            if (stem.endsWith(u't') || stem.endsWith(u'd'))
                out << stem.chopped(1) + QStringLiteral("en");
            if (stem.endsWith(QLatin1String("en")))
                out << stem;
        }
        applyRules(form,
                   {{"t", "en"},
                    {"eren", ""},
                    {"en", ""},
                    {"s", ""},
                    {"e", ""},
                    {"de", "en"},
                    {"te", "en"},
                    {"den", "en"},
                    {"ten", "en"}},
                   out, 2);
    }
}

} // namespace

bool GermanSimplePast(const QString& form, const QString& infinitive) {
    if (form.isEmpty() || infinitive.isEmpty() || form == infinitive)
        return false;
    // The particle of a separable verb stands apart in a main clause
    // ("kaufte ... ein" of "einkaufen"); prefixes that never separate stay.
    auto sameVerb = [&](const QString& inf) {
        return inf == infinitive ||
               (infinitive.endsWith(inf) && infinitive.size() - inf.size() >= 2 &&
                germanParticles().contains(infinitive.left(infinitive.size() - inf.size())));
    };
    // Strong and mixed past forms, singular and plural, by their verb.
    static const QMultiHash<QString, QString> strongPast = [] {
        QMultiHash<QString, QString> h;
        for (const StrongVerb& v : germanStrong()) {
            const QString past = v.past;
            const QString inf = v.infinitive;
            h.insert(past, inf);
            h.insert(past + (past.endsWith(u'e') ? QStringLiteral("n") : QStringLiteral("en")),
                     inf);
        }
        const char* rows[][2] = {
            {"ging", "gehen"},  {"gingen", "gehen"},  {"kam", "kommen"},    {"kamen", "kommen"},
            {"nahm", "nehmen"}, {"nahmen", "nehmen"}, {"sah", "sehen"},     {"sahen", "sehen"},
            {"gab", "geben"},   {"gaben", "geben"},   {"stand", "stehen"},  {"standen", "stehen"},
            {"tat", "tun"},     {"taten", "tun"},     {"wusste", "wissen"}, {"wussten", "wissen"}};
        for (const auto& r : rows)
            if (!h.contains(QString::fromUtf8(r[0]), QString::fromUtf8(r[1])))
                h.insert(QString::fromUtf8(r[0]), QString::fromUtf8(r[1]));
        return h;
    }();
    // "verstand", "bekamen": an inseparable prefix before a strong past.
    for (const char* prefix :
         {"", "be", "ver", "er", "ent", "emp", "zer", "miss", "unter", "über", "hinter", "ge"}) {
        const QString p = QString::fromUtf8(prefix);
        if (!form.startsWith(p))
            continue;
        for (auto it = strongPast.constFind(form.mid(p.size()));
             it != strongPast.constEnd() && it.key() == form.mid(p.size()); ++it)
            if (sameVerb(p + it.value()))
                return true;
    }
    for (const char* ending : {"eten", "ete", "etest", "ten", "te", "test", "tet"}) {
        const QString e = QString::fromLatin1(ending);
        if (form.endsWith(e) && form.size() >= e.size() + 3 &&
            sameVerb(form.chopped(e.size()) + QStringLiteral("en")))
            return true;
    }
    return false;
}

QStringList LemmaCandidates(const QString& language, const QString& form) {
    QStringList out;
    if (const auto it = irregular(language).constFind(form); it != irregular(language).constEnd())
        out << it.value();
    if (language == u"de") {
        germanVerbCandidates(form, out);
        // Separable particles: "ausgeschaltet" -> "ausschalten", "anzurufen"
        // -> "anrufen", "fängt" of "anfangen" is found by its own form.
        for (const QString& p : germanParticles()) {
            if (!form.startsWith(p) || form.size() < p.size() + 4)
                continue;
            const QString rest = form.mid(p.size());
            if (rest.startsWith(QLatin1String("zu")) && rest.endsWith(u'n'))
                out << p + rest.mid(2);
            QStringList inner;
            germanVerbCandidates(rest, inner);
            for (const QString& c : inner)
                out << p + c;
        }
        // Inseparable prefixes take no "ge-": "unterschrieben" is
        // "unter" + "geschrieben", "verschoben" "ver" + "geschoben".
        for (const QString& p : germanInseparable()) {
            if (!form.startsWith(p) || form.size() < p.size() + 3)
                continue;
            const QString rest = form.mid(p.size());
            for (const QString& f : {rest, QStringLiteral("ge") + rest})
                if (const auto it = germanStrongForms().constFind(f);
                    it != germanStrongForms().constEnd())
                    out << p + it.value();
        }
        // Verb endings before noun and adjective endings: "wartet" is
        // "warten", not "Waren".
        applyRules(form,
                   {{"t", "en"},   {"st", "en"}, {"et", "en"},  {"t", "n"},       {"ern", ""},
                    {"en", ""},    {"em", ""},   {"er", ""},    {"es", ""},       {"e", ""},
                    {"n", ""},     {"s", ""},    {"ten", "en"}, {"te", "en"},     {"test", "en"},
                    {"tet", "en"}, {"e", "en"},  {"en", "e"},   {"ungen", "ung"}, {"innen", "in"},
                    {"nen", ""}},
                   out);
    } else if (language == u"en") {
        // Object pronouns, for lexicons that list only the subject form.
        static const Table pronouns =
            makeTable({{"them", "they"}, {"us", "we"}, {"him", "he"}, {"me", "i"}});
        if (const auto it = pronouns.constFind(form); it != pronouns.constEnd())
            out << it.value();
        applyRules(form,
                   {{"'s", ""},     {"ies", "y"},   {"ied", "y"},   {"ier", "y"}, {"iest", "y"},
                    {"sses", "ss"}, {"shes", "sh"}, {"ches", "ch"}, {"xes", "x"}, {"oes", "o"},
                    {"ves", "f"},   {"ves", "fe"},  {"s", ""},      {"ing", ""},  {"ing", "e"},
                    {"ed", ""},     {"ed", "e"},    {"er", ""},     {"est", ""},  {"ly", ""}},
                   out, 2);
        // Doubled consonant before -ed/-ing: "stopped" -> "stop".
        for (const char* suffix : {"ed", "ing", "er", "est"}) {
            const QString s = QString::fromLatin1(suffix);
            if (form.endsWith(s) && form.size() > s.size() + 3) {
                const QString stem = form.left(form.size() - s.size());
                if (stem.at(stem.size() - 1) == stem.at(stem.size() - 2))
                    out << stem.left(stem.size() - 1);
            }
        }
    } else if (language == u"fr") {
        // Verb forms that are also nouns ("lit", the bed): guesses only, so
        // that the dictionary's own entry for the form comes first.
        static const Table shared = makeTable({{"lit", "lire"}, {"sens", "sentir"}});
        if (const auto it = shared.constFind(form); it != shared.constEnd())
            out << it.value();
        applyRules(
            form,
            {{"aux", "al"}, {"s", ""},        {"x", ""},        {"es", ""},      {"e", ""},
             {"ée", "er"},  {"ées", "er"},    {"és", "er"},     {"é", "er"},     {"ent", "er"},
             {"ons", "er"}, {"ez", "er"},     {"ait", "er"},    {"aient", "er"}, {"ant", "er"},
             {"e", "er"},   {"es", "er"},     {"era", "er"},    {"eront", "er"}, {"erait", "er"},
             {"it", "ir"},  {"issent", "ir"}, {"issons", "ir"}, {"issez", "ir"}, {"is", "ir"},
             {"i", "ir"},   {"ie", "ir"},     {"it", "ire"},    {"is", "ire"},   {"d", "dre"},
             {"ds", "dre"}, {"dons", "dre"},  {"dez", "dre"},   {"dent", "dre"}, {"du", "dre"},
             {"ue", "re"},  {"ive", "if"},    {"euse", "eur"},  {"elle", "el"},  {"enne", "en"},
             {"ère", "er"}, {"ière", "ier"}},
            out, 2);
    } else {
        romanceAndDutchCandidates(language, form, out);
    }
    out.removeAll(form);
    return out;
}

QString ExpandElision(const QString& language, const QString& elided) {
    return LanguageTable(language, QStringLiteral("elisions.tsv")).value(elided);
}

} // namespace relay32

namespace relay32 {
namespace {

const QStringList& months(const QString& language) {
    // Every language's months from January on.
    static const QHash<QString, QStringList> all = [] {
        QHash<QString, QStringList> out;
        for (const char* l : {"de", "en", "fr", "it", "es", "nl"})
            if (RuleList(l, "months").size() == 12)
                out.insert(QString::fromLatin1(l), RuleList(l, "months"));
        return out;
    }();
    static const QStringList none;
    const auto it = all.constFind(language);
    return it == all.constEnd() ? none : *it;
}

int monthIndex(const QString& language, const QString& form) {
    // German and English write months with a capital; a small "march" or
    // "may" is a verb.
    const bool capital = language == u"de" || language == u"en";
    const QStringList& list = months(language);
    for (int i = 0; i < list.size(); ++i)
        if (capital ? form == list[i] : form.compare(list[i], Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

bool isCapitalised(const Token& t) {
    return t.kind == Token::Word && !t.text.isEmpty() && t.text.at(0).isUpper();
}

// The same title in the target language; empty when unknown.
QString TitleFor(const QString& target, const QString& title) {
    // man, woman: de, en, fr, it, es, nl
    static const QSet<QString>& men = RuleWords("names", "titles-of-men");
    static const QSet<QString>& women = RuleWords("names", "titles-of-women");
    const QByteArray l = target.toLatin1();
    QString out = men.contains(title)     ? RuleList(l.constData(), "address-man").value(0)
                  : women.contains(title) ? RuleList(l.constData(), "address-woman").value(0)
                                          : QString();
    if (!out.isEmpty())
        out[0] = out.at(0).toUpper();
    return out;
}

} // namespace

QString MonthName(const QString& source, const QString& target, const QString& form) {
    const int i = monthIndex(source, form);
    return i < 0 || months(target).isEmpty() ? QString() : months(target).at(i);
}

void PrepareTokens(std::vector<Token>& tokens, const QString& source, const QString& target,
                   const std::function<bool(const QString&)>& known,
                   const std::function<bool(const QString&)>& found) {
    const int n = int(tokens.size());
    auto word = [&](int i) { return i >= 0 && i < n && tokens[size_t(i)].kind == Token::Word; };
    // The next word after i across one blank; -1 when none.
    auto nextWord = [&](int i) {
        if (i + 2 < n && tokens[size_t(i) + 1].kind == Token::Space && word(i + 2))
            return i + 2;
        return -1;
    };
    // A word the lexicon does not know is rendered as written anyway and
    // stays on the list of unknown words; a known one is exempted.
    auto keep = [&](int i) {
        if (found(tokens[size_t(i)].text.toLower()))
            tokens[size_t(i)].exempt = true;
    };
    auto force = [&](int i) { tokens[size_t(i)].exempt = true; };
    static const QSet<QString>& titles = RuleWords("names", "titles");
    static const QSet<QString>& streets = RuleWords("fr", "street-words");
    static const QSet<QString>& joins = RuleWords("fr", "street-joins");
    static const QStringList& streetEnds = RuleList("de", "street-endings");
    static const QSet<QString>& units = RuleWords("names", "units");
    static const QSet<QString>& academicTitles = RuleWords("names", "academic-titles");
    static const QSet<QString>& legalForms = RuleWords("names", "legal-forms");
    // The polite German pronouns are capitalised too and belong to no name.
    static const QSet<QString>& polite = RuleWords("names", "polite-pronouns");
    // The word after "<word>. ", for "Dr. Weber"; -1 when none.
    auto afterPeriod = [&](int i) {
        if (i + 3 < n && tokens[size_t(i) + 1].text == u"." &&
            tokens[size_t(i) + 2].kind == Token::Space && word(i + 3))
            return i + 3;
        return -1;
    };
    static const QSet<QString>& negations = RuleWords("fr", "name-negations");

    for (int i = 0; i < n; ++i) {
        Token& t = tokens[size_t(i)];
        if (t.exempt || t.marker)
            continue;
        if (t.kind == Token::Word) {
            // After a title, the capitalised words that follow are the name,
            // and the title is the target's: "Frau Schneider" -> "Mrs
            // Schneider".
            if (titles.contains(t.text) ||
                (t.text == u"M" && i + 1 < n && tokens[size_t(i) + 1].text == u".")) {
                int name = nextWord(t.text == u"M" ? i + 1 : i);
                // An academic title between the form of address and the
                // name ("Frau Dr. Weber"): English and French write the
                // title alone, "Dr Weber".
                const int academic = name;
                const bool degree = academic >= 0 &&
                                    academicTitles.contains(tokens[size_t(academic)].text) &&
                                    afterPeriod(academic) >= 0;
                if (degree) {
                    force(academic);
                    name = afterPeriod(academic);
                }
                for (int j = name; j >= 0 && isCapitalised(tokens[size_t(j)]); j = nextWord(j))
                    keep(j);
                if (name >= 0 && isCapitalised(tokens[size_t(name)])) {
                    if (degree && academicTitles.contains(t.text)) {
                        // "Prof. Dr. Weber": both stay as written.
                    } else if (degree && (target == u"en" || target == u"fr")) {
                        t.marker = true;
                        if (i + 1 < n && tokens[size_t(i) + 1].kind == Token::Space)
                            tokens[size_t(i) + 1].marker = true;
                        // The capital of a title that opens the sentence passes on.
                        if (t.text.at(0).isUpper())
                            tokens[size_t(academic)].text[0] =
                                tokens[size_t(academic)].text.at(0).toUpper();
                    } else if (const QString title = TitleFor(target, t.text); !title.isEmpty()) {
                        t.text = title;
                        force(i);
                    }
                }
                continue;
            }
            // A frequent first name and the capitalised words after it are
            // a person's name ("Hans Müller", not "Han miller").
            static const QSet<QString>& firstNames = RuleWords("names", "first-names");
            if (firstNames.contains(t.text)) {
                const int surname = nextWord(i);
                if (surname >= 0 && isCapitalised(tokens[size_t(surname)]) &&
                    !polite.contains(tokens[size_t(surname)].text)) {
                    force(i);
                    for (int j = surname; j >= 0 && isCapitalised(tokens[size_t(j)]) &&
                                          !polite.contains(tokens[size_t(j)].text);
                         j = nextWord(j))
                        force(j);
                    continue;
                }
            }
            // A firm: the capitalised words on both sides of "&" ("Müller &
            // Söhne"), and the word before a legal form ("Weber GmbH").
            if (isCapitalised(t) && !polite.contains(t.text)) {
                const int after =
                    i + 2 < n && tokens[size_t(i) + 1].kind == Token::Space ? i + 2 : i + 1;
                bool ampersand = after + 2 < n && tokens[size_t(after)].text == u"&" &&
                                 tokens[size_t(after) + 1].kind == Token::Space &&
                                 word(after + 2) && isCapitalised(tokens[size_t(after) + 2]);
                const int next = nextWord(i);
                // "Forschung & Entwicklung" is no firm: one side must be a
                // word of firm names or no word of the language.
                static const QSet<QString>& firmWords = RuleWords("names", "firm-words");
                if (ampersand && !firmWords.contains(tokens[size_t(after) + 2].text) &&
                    known(t.text.toLower()) && known(tokens[size_t(after) + 2].text.toLower()))
                    ampersand = false;
                if (ampersand) {
                    force(i);
                    for (int j = after + 2; j >= 0 && isCapitalised(tokens[size_t(j)]);
                         j = nextWord(j))
                        force(j);
                    continue;
                }
                if (next >= 0 && legalForms.contains(tokens[size_t(next)].text)) {
                    force(i);
                    force(next);
                    continue;
                }
            }
            // A French street name stays whole: "rue de la Paix".
            if (source == u"fr" && streets.contains(t.text.toLower())) {
                int j = nextWord(i), last = -1;
                while (j >= 0 && joins.contains(tokens[size_t(j)].text.toLower()))
                    j = nextWord(j);
                if (j >= 0 && isCapitalised(tokens[size_t(j)]))
                    last = j;
                if (last >= 0)
                    for (int k = i; k <= last; ++k)
                        if (tokens[size_t(k)].kind == Token::Word)
                            keep(k);
                continue;
            }
            // A German street name: "Goethestraße" when the lexicon does not
            // list it, and any "-straße", "-weg" or "-platz" with a house
            // number after it ("Hauptstraße 12").
            if (source == u"de" && isCapitalised(t)) {
                const QString lower = t.text.toLower();
                const bool numbered = i + 2 < n && tokens[size_t(i) + 1].kind == Token::Space &&
                                      tokens[size_t(i) + 2].kind == Token::Number;
                const bool unlisted = !known(lower);
                for (const QString& end : streetEnds)
                    if (lower.endsWith(end) && lower.size() > end.size() + 2 &&
                        (unlisted || numbered)) {
                        force(i);
                        break;
                    }
                for (const char* end : {"weg", "platz", "ring", "damm"})
                    if (numbered && lower.endsWith(QLatin1String(end)) &&
                        lower.size() > qsizetype(strlen(end)) + 2)
                        force(i);
                if (t.exempt)
                    continue;
            }
            // Capitalised words beside a capitalised word the lexicon does
            // not know make up a name ("Hans Müller").
            auto namePart = [&](int j) {
                return j >= 0 && isCapitalised(tokens[size_t(j)]) &&
                       !polite.contains(tokens[size_t(j)].text);
            };
            if (namePart(i) && !known(t.text.toLower())) {
                int j = nextWord(i);
                // A phrase of the lexicon is no name: "Guten Morgen".
                if (namePart(j) &&
                    !found(t.text.toLower() + u' ' + tokens[size_t(j)].text.toLower())) {
                    keep(i);
                    for (; namePart(j); j = nextWord(j))
                        keep(j);
                    continue;
                }
                // "Frank Müller": a known first word inside the sentence.
                const int before =
                    i >= 3 && tokens[size_t(i) - 1].kind == Token::Space ? i - 2 : -1;
                if (source != u"de" && namePart(before) && !tokens[size_t(before)].exempt) {
                    bool first = true;
                    for (int k = 0; k < before && first; ++k)
                        first = tokens[size_t(k)].kind != Token::Word;
                    if (!first) {
                        keep(before);
                        keep(i);
                        continue;
                    }
                }
            }
            // The French "ne" of a negation: "ne doit pas" -> "muss nicht".
            if (source == u"fr" && (t.text.compare(u"ne", Qt::CaseInsensitive) == 0)) {
                bool negated = false;
                for (int k = i + 1; k < n && !negated; ++k)
                    negated = tokens[size_t(k)].kind == Token::Word &&
                              negations.contains(tokens[size_t(k)].text.toLower());
                if (negated && i + 1 < n && tokens[size_t(i) + 1].kind == Token::Space) {
                    t.marker = true;
                    tokens[size_t(i) + 1].marker = true;
                    // "Ne touchez pas": the capital passes to the next word.
                    if (t.text.at(0).isUpper() && word(i + 2))
                        tokens[size_t(i) + 2].text[0] = tokens[size_t(i) + 2].text.at(0).toUpper();
                }
                continue;
            }
        }
        // English sets no comma before "that" and "whether": "Wir hoffen,
        // dass" -> "We hope that".
        if (source == u"de" && target == u"en" && t.text == u"," && i + 2 < n &&
            tokens[size_t(i) + 1].kind == Token::Space && word(i + 2) &&
            (tokens[size_t(i) + 2].text == u"dass" || tokens[size_t(i) + 2].text == u"ob"))
            t.marker = true;
        // Units after a number or a degree sign stay: "40 °C", "5 kg".
        if (t.kind == Token::Number || t.text == u"°") {
            int j = i + 1;
            if (j < n && tokens[size_t(j)].kind == Token::Space && t.kind == Token::Number)
                ++j;
            if (j < n && tokens[size_t(j)].text == u"°")
                ++j;
            if (j < n && tokens[size_t(j)].kind == Token::Word &&
                units.contains(tokens[size_t(j)].text))
                force(j);
        }
        // A month beside a day or a year is a month, and takes the
        // target's name: "12. März" -> "12 March", "May 2024" -> "mai 2024".
        if (t.kind == Token::Word && monthIndex(source, t.text) >= 0 && !months(target).isEmpty()) {
            int before = i - 1;
            if (before >= 0 && tokens[size_t(before)].kind == Token::Space)
                --before;
            if (before >= 0 && tokens[size_t(before)].text == u"." && source == u"de")
                --before;
            const bool dated = (before >= 0 && tokens[size_t(before)].kind == Token::Number) ||
                               (i + 2 < n && tokens[size_t(i) + 1].kind == Token::Space &&
                                tokens[size_t(i) + 2].kind == Token::Number);
            if (dated) {
                t.text = months(target).at(monthIndex(source, t.text));
                force(i);
            }
        }
        // Dates: "12. März" -> "12 March"; "12 March" -> "12. März".
        if (t.kind == Token::Number && t.text.size() <= 2) {
            if (source == u"de" && target != u"de" && i + 3 < n &&
                tokens[size_t(i) + 1].text == u"." && tokens[size_t(i) + 2].kind == Token::Space &&
                word(i + 3) && monthIndex(source, tokens[size_t(i) + 3].text) >= 0)
                tokens[size_t(i) + 1].marker = true;
            else if (source != u"de" && target == u"de" && i + 2 < n &&
                     tokens[size_t(i) + 1].kind == Token::Space && word(i + 2) &&
                     monthIndex(source, tokens[size_t(i) + 2].text) >= 0)
                t.text += u'.';
        }
    }
}

} // namespace relay32
