#include "outside/relay32/morphology.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

namespace relay32 {
namespace {

using Table = QHash<QString, QString>;

Table makeTable(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    Table t;
    for (const auto& [form, lemma] : pairs)
        t.insert(QString::fromUtf8(form), QString::fromUtf8(lemma));
    return t;
}

const Table& irregular(const QString& language) {
    static const Table de = makeTable({
        {"hat", "haben"},      {"hast", "haben"},      {"habe", "haben"},
        {"habt", "haben"},     {"hatte", "haben"},     {"hatten", "haben"},
        {"hattest", "haben"},  {"gehabt", "haben"},    {"ist", "sein"},
        {"bin", "sein"},       {"bist", "sein"},       {"sind", "sein"},
        {"seid", "sein"},      {"war", "sein"},        {"waren", "sein"},
        {"warst", "sein"},     {"gewesen", "sein"},    {"wird", "werden"},
        {"wirst", "werden"},   {"werde", "werden"},    {"werdet", "werden"},
        {"wurde", "werden"},   {"wurden", "werden"},   {"geworden", "werden"},
        {"kann", "können"},    {"kannst", "können"},   {"konnte", "können"},
        {"konnten", "können"}, {"muss", "müssen"},     {"musst", "müssen"},
        {"musste", "müssen"},  {"mussten", "müssen"},  {"will", "wollen"},
        {"willst", "wollen"},  {"wollte", "wollen"},   {"wollten", "wollen"},
        {"soll", "sollen"},    {"sollst", "sollen"},   {"sollte", "sollen"},
        {"sollten", "sollen"}, {"darf", "dürfen"},     {"durfte", "dürfen"},
        {"mag", "mögen"},      {"möchte", "mögen"},    {"möchten", "mögen"},
        {"weiß", "wissen"},    {"wusste", "wissen"},   {"gibt", "geben"},
        {"gab", "geben"},      {"gegeben", "geben"},   {"geht", "gehen"},
        {"ging", "gehen"},     {"gegangen", "gehen"},  {"kommt", "kommen"},
        {"kam", "kommen"},     {"gekommen", "kommen"}, {"steht", "stehen"},
        {"stand", "stehen"},   {"fällt", "fallen"},    {"hält", "halten"},
        {"läuft", "laufen"},   {"nimmt", "nehmen"},    {"nahm", "nehmen"},
        {"sieht", "sehen"},    {"sah", "sehen"},       {"erhalten", "erhalten"},
        {"des", "der"},        {"dem", "der"},         {"den", "der"},
        {"eines", "ein"},      {"einem", "ein"},       {"einen", "ein"},
        {"einer", "ein"},      {"eine", "ein"},        {"am", "an"},
        {"im", "in"},          {"zum", "zu"},          {"zur", "zu"},
        {"vom", "von"},        {"beim", "bei"},        {"ins", "in"},
        {"ans", "an"},         {"unser", "unser"},     {"unsere", "unser"},
        {"unserem", "unser"},  {"unseren", "unser"},   {"unserer", "unser"},
        {"ihre", "ihr"},       {"ihrer", "ihr"},       {"ihren", "ihr"},
        {"ihrem", "ihr"},      {"meine", "mein"},      {"meinen", "mein"},
        {"meinem", "mein"},    {"meiner", "mein"},     {"allen", "alle"},
        {"aller", "alle"},     {"alles", "alle"},      {"seine", "sein"},
        {"seinen", "sein"},    {"seinem", "sein"},     {"seiner", "sein"},
        {"seines", "sein"},    {"ihres", "ihr"},
    });
    static const Table en = makeTable({
        {"is", "be"},      {"are", "be"},        {"was", "be"},         {"were", "be"},
        {"been", "be"},    {"am", "be"},         {"has", "have"},       {"had", "have"},
        {"does", "do"},    {"did", "do"},        {"done", "do"},        {"went", "go"},
        {"gone", "go"},    {"goes", "go"},       {"made", "make"},      {"took", "take"},
        {"taken", "take"}, {"gave", "give"},     {"given", "give"},     {"came", "come"},
        {"saw", "see"},    {"seen", "see"},      {"got", "get"},        {"gotten", "get"},
        {"said", "say"},   {"knew", "know"},     {"known", "know"},     {"thought", "think"},
        {"bought", "buy"}, {"brought", "bring"}, {"paid", "pay"},       {"sent", "send"},
        {"kept", "keep"},  {"left", "leave"},    {"felt", "feel"},      {"found", "find"},
        {"told", "tell"},  {"wrote", "write"},   {"written", "write"},  {"ran", "run"},
        {"men", "man"},    {"women", "woman"},   {"children", "child"}, {"people", "person"},
        {"feet", "foot"},  {"teeth", "tooth"},   {"mice", "mouse"},     {"better", "good"},
        {"best", "good"},  {"worse", "bad"},     {"worst", "bad"},
    });
    static const Table fr = makeTable({
        {"est", "être"},       {"sont", "être"},       {"suis", "être"},       {"es", "être"},
        {"sommes", "être"},    {"êtes", "être"},       {"était", "être"},      {"étaient", "être"},
        {"été", "être"},       {"sera", "être"},       {"a", "avoir"},         {"ai", "avoir"},
        {"as", "avoir"},       {"avons", "avoir"},     {"avez", "avoir"},      {"ont", "avoir"},
        {"avait", "avoir"},    {"eu", "avoir"},        {"aura", "avoir"},      {"va", "aller"},
        {"vont", "aller"},     {"allé", "aller"},      {"fait", "faire"},      {"font", "faire"},
        {"peut", "pouvoir"},   {"peuvent", "pouvoir"}, {"pu", "pouvoir"},      {"doit", "devoir"},
        {"doivent", "devoir"}, {"veut", "vouloir"},    {"veulent", "vouloir"}, {"au", "à"},
        {"aux", "à"},          {"du", "de"},           {"des", "de"},          {"la", "le"},
        {"les", "le"},         {"une", "un"},
    });
    static const Table none;
    if (language == u"de")
        return de;
    if (language == u"en")
        return en;
    if (language == u"fr")
        return fr;
    return none;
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
    static const QSet<QString> de = {"haben",  "sein",   "werden", "können", "müssen",
                                     "wollen", "sollen", "dürfen", "mögen",  "wissen",
                                     "geben",  "gehen",  "kommen", "stehen", "fallen",
                                     "halten", "laufen", "nehmen", "sehen",  "erhalten"};
    static const QSet<QString> en = {"be",    "have", "do",    "go",   "make",  "take",
                                     "give",  "come", "see",   "get",  "say",   "know",
                                     "think", "buy",  "bring", "pay",  "send",  "keep",
                                     "leave", "feel", "find",  "tell", "write", "run"};
    static const QSet<QString> fr = {"être",    "avoir",  "aller",  "faire",
                                     "pouvoir", "devoir", "vouloir"};
    static const QSet<QString> none;
    return language == u"de" ? de : language == u"en" ? en : language == u"fr" ? fr : none;
}

} // namespace

QString IrregularLemma(const QString& language, const QString& form, bool* verb) {
    const QString lemma = irregular(language).value(form);
    // "seinen" is a form of the possessive "sein", not of the verb.
    static const QSet<QString> possessives = {"seine", "seinen", "seinem", "seiner", "seines"};
    if (verb)
        *verb = !lemma.isEmpty() && verbLemmas(language).contains(lemma) &&
                !(language == u"de" && possessives.contains(form));
    return lemma;
}

QStringList LemmaCandidates(const QString& language, const QString& form) {
    QStringList out;
    if (const auto it = irregular(language).constFind(form); it != irregular(language).constEnd())
        out << it.value();
    if (language == u"de") {
        // Past participles: ge...t / ge...en -> infinitive.
        if (form.startsWith(QLatin1String("ge")) && form.size() > 5) {
            const QString stem = form.mid(2);
            if (stem.endsWith(u't'))
                out << stem.left(stem.size() - 1) + QStringLiteral("en");
            if (stem.endsWith(QLatin1String("en")))
                out << stem;
        }
        // Present tense with umlaut in the stem: "enthält" -> "enthalten".
        if (form.endsWith(u't') && form.size() > 4) {
            static const QRegularExpression umlaut(QStringLiteral("[äöü]"));
            const qsizetype u = form.lastIndexOf(umlaut);
            if (u > 0) {
                QString stem = form.chopped(1);
                stem[u] = stem[u] == u'ä' ? u'a' : stem[u] == u'ö' ? u'o' : u'u';
                out << stem + QStringLiteral("en");
            }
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
        applyRules(form,
                   {{"'s", ""},
                    {"ies", "y"},
                    {"ied", "y"},
                    {"ier", "y"},
                    {"iest", "y"},
                    {"sses", "ss"},
                    {"shes", "sh"},
                    {"ches", "ch"},
                    {"xes", "x"},
                    {"oes", "o"},
                    {"s", ""},
                    {"ing", ""},
                    {"ing", "e"},
                    {"ed", ""},
                    {"ed", "e"},
                    {"er", ""},
                    {"est", ""},
                    {"ly", ""}},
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
        applyRules(form,
                   {{"aux", "al"}, {"s", ""},       {"x", ""},      {"es", ""},       {"e", ""},
                    {"ée", "er"},  {"ées", "er"},   {"és", "er"},   {"é", "er"},      {"ent", "er"},
                    {"ons", "er"}, {"ez", "er"},    {"ait", "er"},  {"aient", "er"},  {"ant", "er"},
                    {"e", "er"},   {"es", "er"},    {"it", "ir"},   {"issent", "ir"}, {"is", "ir"},
                    {"ive", "if"}, {"euse", "eur"}, {"elle", "el"}, {"enne", "en"}},
                   out, 2);
    } else {
        applyRules(form, {{"s", ""}, {"es", ""}, {"en", ""}, {"i", "o"}, {"e", "a"}}, out, 2);
    }
    return out;
}

QString ExpandElision(const QString& language, const QString& elided) {
    if (language != u"fr")
        return {};
    static const Table t = makeTable({{"l'", "le"},
                                      {"d'", "de"},
                                      {"qu'", "que"},
                                      {"n'", "ne"},
                                      {"j'", "je"},
                                      {"s'", "se"},
                                      {"c'", "ce"},
                                      {"m'", "me"},
                                      {"t'", "te"},
                                      {"jusqu'", "jusque"},
                                      {"lorsqu'", "lorsque"}});
    return t.value(elided);
}

} // namespace relay32
