#include "outside/relay32/first_readings.h"

#include <QHash>
#include <QSet>

namespace relay32 {
namespace {

struct Table {
    QHash<QString, QString> readings; // form as written or in small letters -> reading
    QSet<QString> articles;           // forms read as articles only before a word
    QSet<QString> phraseStarts;       // first words of two-word entries
};

using Pairs = std::initializer_list<std::pair<const char*, const char*>>;

Table makeTable(Pairs articles, Pairs words) {
    Table t;
    for (const auto& list : {articles, words})
        for (const auto& [form, reading] : list) {
            const QString f = QString::fromUtf8(form);
            t.readings.insert(f, QString::fromUtf8(reading));
            if (const qsizetype blank = f.indexOf(u' '); blank > 0)
                t.phraseStarts.insert(f.left(blank));
        }
    for (const auto& [form, reading] : articles)
        t.articles.insert(QString::fromUtf8(form));
    return t;
}

const Table& germanEnglish() {
    static const Table t = makeTable(
        {
            {"der", "the"},     {"die", "the"},     {"das", "the"},     {"den", "the"},
            {"dem", "the"},     {"des", "the"},     {"ein", "a"},       {"eine", "a"},
            {"einen", "a"},     {"einem", "a"},     {"einer", "a"},     {"eines", "a"},
            {"kein", "no"},     {"keine", "no"},    {"keinen", "no"},   {"keinem", "no"},
            {"keiner", "no"},   {"keines", "no"},   {"dieser", "this"}, {"diese", "this"},
            {"dieses", "this"}, {"diesen", "this"}, {"diesem", "this"},
        },
        {
            // Pronouns; "Sie" and "Ihr" with a capital are the polite "you".
            {"ich", "I"},
            {"du", "you"},
            {"er", "he"},
            {"sie", "she"},
            {"Sie", "you"},
            {"es", "it"},
            {"wir", "we"},
            {"ihr", "her"},
            {"Ihr", "your"},
            {"man", "one"},
            {"mich", "me"},
            {"mir", "me"},
            {"dich", "you"},
            {"dir", "you"},
            {"uns", "us"},
            {"euch", "you"},
            {"ihm", "him"},
            {"ihn", "him"},
            {"ihnen", "them"},
            {"Ihnen", "you"},
            {"mein", "my"},
            {"meine", "my"},
            {"meinen", "my"},
            {"meinem", "my"},
            {"meiner", "my"},
            {"dein", "your"},
            {"deine", "your"},
            {"seine", "his"},
            {"seinen", "his"},
            {"seinem", "his"},
            {"seiner", "his"},
            {"seines", "his"},
            {"ihre", "her"},
            {"ihren", "her"},
            {"ihrem", "her"},
            {"ihrer", "her"},
            {"ihres", "her"},
            {"Ihre", "your"},
            {"Ihren", "your"},
            {"Ihrem", "your"},
            {"Ihrer", "your"},
            {"Ihres", "your"},
            {"unser", "our"},
            {"unsere", "our"},
            {"unseren", "our"},
            {"unserem", "our"},
            {"unserer", "our"},
            {"unseres", "our"},
            {"euer", "your"},
            {"eure", "your"},
            {"dessen", "whose"},
            {"deren", "whose"},
            {"was", "what"},
            {"wer", "who"},
            {"wem", "whom"},
            {"wen", "whom"},
            {"welche", "which"},
            {"welcher", "which"},
            {"welches", "which"},
            {"alle", "all"},
            {"allen", "all"},
            {"alles", "everything"},
            {"nichts", "nothing"},
            {"niemand", "nobody"},
            {"jemand", "somebody"},
            {"etwas", "something"},
            // Prepositions and their contractions with the article.
            {"in", "in"},
            {"im", "in the"},
            {"ins", "into the"},
            {"an", "at"},
            {"am", "on the"},
            {"ans", "to the"},
            {"auf", "on"},
            {"aus", "from"},
            {"mit", "with"},
            {"von", "from"},
            {"vom", "from the"},
            {"nach", "after"},
            {"bei", "at"},
            {"beim", "at the"},
            {"für", "for"},
            {"zu", "to"},
            {"zum", "to the"},
            {"zur", "to the"},
            {"bis", "until"},
            {"über", "about"},
            {"unter", "under"},
            {"durch", "through"},
            {"ohne", "without"},
            {"gegen", "against"},
            {"um", "around"},
            {"vor", "before"},
            {"hinter", "behind"},
            {"neben", "beside"},
            {"zwischen", "between"},
            {"seit", "since"},
            {"während", "during"},
            {"wegen", "because of"},
            {"trotz", "despite"},
            {"innerhalb", "within"},
            {"außerhalb", "outside"},
            {"gemäß", "according to"},
            {"laut", "according to"},
            {"ab", "from"},
            {"pro", "per"},
            {"je", "per"},
            {"zuzüglich", "plus"},
            {"abzüglich", "less"},
            // Conjunctions.
            {"und", "and"},
            {"oder", "or"},
            {"aber", "but"},
            {"sondern", "but"},
            {"denn", "because"},
            {"weil", "because"},
            {"dass", "that"},
            {"ob", "whether"},
            {"wenn", "if"},
            {"falls", "if"},
            {"als", "as"},
            {"wie", "how"},
            {"obwohl", "although"},
            {"sowie", "as well as"},
            {"bevor", "before"},
            {"nachdem", "after"},
            {"sobald", "as soon as"},
            {"damit", "so that"},
            {"sodass", "so that"},
            {"weder", "neither"},
            {"noch", "still"},
            // Auxiliaries and modal verbs with their inflected forms.
            {"haben", "have"},
            {"habe", "have"},
            {"hast", "have"},
            {"hat", "has"},
            {"habt", "have"},
            {"hatte", "had"},
            {"hatten", "had"},
            {"hattest", "had"},
            {"gehabt", "had"},
            {"hätte", "would have"},
            {"hätten", "would have"},
            {"bin", "am"},
            {"bist", "are"},
            {"ist", "is"},
            {"sind", "are"},
            {"seid", "are"},
            {"sei", "be"},
            {"war", "was"},
            {"waren", "were"},
            {"warst", "were"},
            {"gewesen", "been"},
            {"wäre", "would be"},
            {"wären", "would be"},
            {"werden", "will"},
            {"werde", "will"},
            {"wirst", "will"},
            {"wird", "will"},
            {"werdet", "will"},
            {"wurde", "was"},
            {"wurden", "were"},
            {"worden", "been"},
            {"geworden", "become"},
            {"würde", "would"},
            {"würden", "would"},
            {"können", "can"},
            {"kann", "can"},
            {"kannst", "can"},
            {"könnt", "can"},
            {"konnte", "could"},
            {"konnten", "could"},
            {"könnte", "could"},
            {"könnten", "could"},
            {"müssen", "must"},
            {"muss", "must"},
            {"musst", "must"},
            {"müsst", "must"},
            {"musste", "had to"},
            {"mussten", "had to"},
            {"wollen", "want"},
            {"will", "wants"},
            {"willst", "want"},
            {"wollt", "want"},
            {"wollte", "wanted"},
            {"wollten", "wanted"},
            {"sollen", "should"},
            {"soll", "should"},
            {"sollst", "should"},
            {"sollte", "should"},
            {"sollten", "should"},
            {"dürfen", "may"},
            {"darf", "may"},
            {"darfst", "may"},
            {"durfte", "was allowed to"},
            {"mögen", "like"},
            {"mag", "likes"},
            {"möchte", "would like"},
            {"möchten", "would like"},
            // Negation and common adverbs.
            {"nicht", "not"},
            {"nie", "never"},
            {"niemals", "never"},
            {"noch nicht", "not yet"},
            {"mehr als", "more than"},
            {"weniger als", "less than"},
            {"eher als", "rather than"},
            {"lieber als", "rather than"},
            {"besser als", "better than"},
            {"vielen dank", "many thanks"},
            {"bis zum", "until the"},
            {"bis zur", "until the"},
            {"innerhalb von", "within"},
            {"schon", "already"},
            {"bereits", "already"},
            {"auch", "also"},
            {"nur", "only"},
            {"sehr", "very"},
            {"hier", "here"},
            {"dort", "there"},
            {"jetzt", "now"},
            {"nun", "now"},
            {"heute", "today"},
            {"morgen", "tomorrow"},
            {"gestern", "yesterday"},
            {"immer", "always"},
            {"oft", "often"},
            {"wieder", "again"},
            {"gern", "gladly"},
            {"gerne", "gladly"},
            {"bitte", "please"},
            {"ja", "yes"},
            {"nein", "no"},
            {"so", "so"},
            {"etwa", "about"},
            {"ganz", "quite"},
            {"mehr", "more"},
            {"weniger", "less"},
            {"jederzeit", "at any time"},
            {"sofort", "immediately"},
            {"bald", "soon"},
            {"dann", "then"},
            {"also", "so"},
            {"doch", "but"},
            {"vielleicht", "perhaps"},
            {"leider", "unfortunately"},
            {"jedoch", "however"},
            {"allerdings", "however"},
            {"außerdem", "also"},
            {"daher", "therefore"},
            {"deshalb", "therefore"},
            {"deswegen", "therefore"},
            {"sonst", "otherwise"},
            {"wo", "where"},
            {"wann", "when"},
            {"warum", "why"},
            {"hierzu", "for this"},
            {"zusammen", "together"},
            {"vielen", "many"},
        });
    return t;
}

const Table& englishGerman() {
    static const Table t = makeTable(
        {
            {"the", "die"},
            {"a", "ein"},
            {"an", "ein"},
            {"this", "dieses"},
            {"no", "kein"},
        },
        {
            {"I", "ich"},
            {"you", "Sie"},
            {"he", "er"},
            {"she", "sie"},
            {"it", "es"},
            {"we", "wir"},
            {"they", "sie"},
            {"me", "mich"},
            {"him", "ihn"},
            {"her", "ihr"},
            {"us", "uns"},
            {"them", "sie"},
            {"my", "mein"},
            {"your", "Ihr"},
            {"his", "sein"},
            {"our", "unser"},
            {"their", "ihr"},
            {"its", "sein"},
            {"what", "was"},
            {"who", "wer"},
            {"which", "welche"},
            {"all", "alle"},
            {"nothing", "nichts"},
            {"in", "in"},
            {"on", "auf"},
            {"at", "an"},
            {"to", "zu"},
            {"for", "für"},
            {"with", "mit"},
            {"from", "von"},
            {"of", "von"},
            {"by", "von"},
            {"about", "über"},
            {"after", "nach"},
            {"before", "vor"},
            {"under", "unter"},
            {"over", "über"},
            {"through", "durch"},
            {"without", "ohne"},
            {"against", "gegen"},
            {"between", "zwischen"},
            {"since", "seit"},
            {"during", "während"},
            {"within", "innerhalb"},
            {"until", "bis"},
            {"per", "pro"},
            {"and", "und"},
            {"or", "oder"},
            {"but", "aber"},
            {"because", "weil"},
            {"that", "dass"},
            {"if", "wenn"},
            {"whether", "ob"},
            {"than", "als"},
            {"as", "wie"},
            {"although", "obwohl"},
            {"is", "ist"},
            {"are", "sind"},
            {"am", "bin"},
            {"was", "war"},
            {"were", "waren"},
            {"be", "sein"},
            {"been", "gewesen"},
            {"has", "hat"},
            {"have", "haben"},
            {"had", "hatte"},
            {"will", "wird"},
            {"would", "würde"},
            {"can", "kann"},
            {"could", "könnte"},
            {"must", "muss"},
            {"should", "sollte"},
            {"may", "darf"},
            {"might", "könnte"},
            {"shall", "soll"},
            {"not", "nicht"},
            {"never", "nie"},
            {"yet", "noch"},
            {"still", "noch"},
            {"already", "bereits"},
            {"also", "auch"},
            {"only", "nur"},
            {"very", "sehr"},
            {"here", "hier"},
            {"there", "dort"},
            {"now", "jetzt"},
            {"today", "heute"},
            {"always", "immer"},
            {"often", "oft"},
            {"again", "wieder"},
            {"please", "bitte"},
            {"yes", "ja"},
            {"more", "mehr"},
            {"less", "weniger"},
            {"then", "dann"},
            {"however", "jedoch"},
            {"therefore", "daher"},
            {"not yet", "noch nicht"},
        });
    return t;
}

const Table* tableFor(const QString& source, const QString& target) {
    if (source == u"de" && target == u"en")
        return &germanEnglish();
    if (source == u"en" && target == u"de")
        return &englishGerman();
    return nullptr;
}

} // namespace

FirstReading CuratedReading(const QString& source, const QString& target, const QString& form,
                            bool exactCase) {
    const Table* t = tableFor(source, target);
    if (!t)
        return {};
    // The form as written first ("Sie"), then in small letters ("Noch").
    QString key = form;
    auto it = t->readings.constFind(key);
    if (it == t->readings.constEnd()) {
        if (exactCase)
            return {};
        key = form.toLower();
        it = t->readings.constFind(key);
        if (it == t->readings.constEnd())
            return {};
    }
    return {it.value(), t->articles.contains(key)};
}

bool StartsCuratedPhrase(const QString& source, const QString& target, const QString& lower) {
    const Table* t = tableFor(source, target);
    return t && t->phraseStarts.contains(lower);
}

QString ThirdPersonSingular(const QString& reading) {
    if (reading == u"have")
        return QStringLiteral("has");
    if (reading == u"be")
        return QStringLiteral("is");
    if (reading == u"do")
        return QStringLiteral("does");
    return {};
}

} // namespace relay32
