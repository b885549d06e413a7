#include "outside/relay32/reorder.h"

#include "outside/relay32/agreement.h"
#include "outside/relay32/data_tables.h"
#include "outside/relay32/first_readings.h"
#include "outside/relay32/lexicon_format.h"
#include "outside/relay32/morphology.h"
#include "outside/relay32/target_words.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <optional>

#include <algorithm>

namespace relay32 {
namespace {

// The first token after i that is neither a blank nor a tag, -1 when none.
int nextVisibleToken(const std::vector<Token>& tokens, int i) {
    for (int k = i + 1; k < int(tokens.size()); ++k)
        if (tokens[size_t(k)].kind != Token::Space && tokens[size_t(k)].kind != Token::Tag)
            return k;
    return -1;
}

// Puts a reading first among a word's readings, in the case of the one it
// replaces; the user's and unknown words stay as they are.
// The readings of another look-up of the word (its base form, its verb, one
// of its words) in place of its own; the part of speech stays the caller's.
void takeReadings(WordChoice& to, const WordChoice& from) {
    to.base = from.base;
    to.senses = from.senses;
    to.subjects = from.subjects;
    to.senseFlags = from.senseFlags;
    to.genders = from.genders;
}

void setFront(WordChoice& w, const QString& reading) {
    if (w.unknown || w.asWritten || w.senses.isEmpty() || reading.isEmpty())
        return;
    QString r = reading;
    if (!w.senses.front().isEmpty() && w.senses.front().at(0).isUpper())
        r[0] = r.at(0).toUpper();
    w.senses.removeAll(r);
    w.senses.prepend(r);
    w.subjects.insert(w.subjects.begin(), 0);
    w.senseFlags.clear();
    w.genders.clear();
}

// The separable prefix of a German infinitive reading of one word
// ("anbieten" -> "an"); empty when it has none.
QString separablePrefix(const QString& infinitive) {
    static const QStringList& particles = RuleList("de", "particles");
    if (infinitive.contains(u' ') || !infinitive.endsWith(u'n'))
        return {};
    for (const QString& pre : particles)
        if (infinitive.startsWith(pre) && infinitive.size() - pre.size() >= 5 &&
            infinitive.at(pre.size()).isLower())
            return pre;
    return {};
}

// One movable word or number with the tags that stand against it.
struct Unit {
    std::vector<Token> tokens;
    int lead = 0;  // opening tags before the word
    int own = 0;   // tokens of the word itself
    int word = -1; // index into the analysis' words; -1 a number; -2 held here
    WordChoice inserted;
    bool added = false; // a word the target needs that the source has not ("do")
    bool glue = false;  // written without a blank before it (an added comma)
};

struct Piece {
    bool isUnit = false;
    Unit unit;
    Token fixed;
    bool dropped = false;
};

// Words between two punctuation marks, with the blanks between them. Blanks
// stay where they are; the words move over them.
struct Clause {
    std::vector<Unit> units;
    std::vector<QString> gaps;
    int first = 0, last = 0; // pieces covered
    QString before;          // punctuation before it; empty at the start
    int beforePiece = -1;
    bool sub = false;      // a subordinate clause
    bool relative = false; // a relative clause
    bool segment = false;  // one of several clauses of one run of words
    bool fronted = false;  // a main clause after a fronted subordinate clause
};

// Whether a German word has the shape of a past participle: "gemacht",
// "angerufen", "unterschrieben", "installiert".
bool participleShape(const QString& lower) {
    static const QRegularExpression participle(QStringLiteral(
        "^((an|auf|aus|ab|ein|mit|zu|vor|zurück|weg|fest|nach|bei|um|her|hin|weiter|zusammen|"
        "teil|statt|los)?ge.{3,}(t|en)|(be|ver|er|ent|zer|emp|über|unter).{3,}(t|en)|.+iert)$"));
    return participle.match(lower).hasMatch();
}

// A German reading of "sein" or "werden" (after it, no accusative).
bool deCopulaReading(const WordChoice& w) {
    static const QSet<QString>& forms = RuleWords("de", "copula-readings");
    return !w.senses.isEmpty() && forms.contains(w.senses.front().toLower());
}

// Countries German names with an article and English without one.
bool countryWithArticle(const QString& lower) {
    static const QSet<QString>& countries = RuleWords("de", "countries");
    return countries.contains(lower);
}

class Rules {
public:
    Rules(Analysis& a, QString source, QString target, const ReadingLookup& lookup)
        : m_a(a), m_source(std::move(source)), m_target(std::move(target)), m_lookup(lookup) {}

    void run();

private:
    // Word facts.
    WordChoice* word(Unit& u) {
        return u.word >= 0 ? &m_a.words[size_t(u.word)] : u.word == -2 ? &u.inserted : nullptr;
    }
    const WordChoice* word(const Unit& u) const {
        return u.word >= 0 ? &m_a.words[size_t(u.word)] : u.word == -2 ? &u.inserted : nullptr;
    }
    QString text(const Unit& u) const {
        if (const WordChoice* w = word(u))
            return w->source;
        return u.own ? u.tokens[size_t(u.lead)].text : QString();
    }
    QString low(const Unit& u) const { return text(u).toLower(); }
    bool capital(const Unit& u) const {
        const QString t = text(u);
        return !t.isEmpty() && t.at(0).isUpper();
    }
    uint8_t pos(const Unit& u) const {
        const WordChoice* w = word(u);
        return w && !w->unknown ? w->pos : 0;
    }
    bool isWord(const Unit& u) const { return u.word != -1; }
    // A name or other word kept as written ("Dr. Weber", "Müller & Söhne").
    bool isName(const Unit& u) const {
        return u.word == -1 && u.own > 0 && u.tokens[size_t(u.lead)].kind == Token::Word &&
               capital(u);
    }
    Unit insert(const QString& reading, uint8_t p = 0) const {
        Unit u;
        u.word = -2;
        u.added = true;
        u.own = 1;
        u.tokens.push_back({Token::Word, QString(), -1});
        u.inserted.senses << reading;
        u.inserted.subjects.push_back(0);
        u.inserted.pos = p;
        return u;
    }
    // English third person singular of a finite verb. A German finite form
    // the dictionaries list under itself ("liefert" -> "delivers") has
    // readings in that person already.
    void thirdSingular(Unit& u) {
        const WordChoice* w = word(u);
        if (w && !w->unknown && w->base == low(u) && !low(u).endsWith(QLatin1String("en")) &&
            !low(u).endsWith(u'n'))
            return;
        setReadings(u, EnglishThirdSingular);
    }
    // Inflects the reading shown; the alternatives stay as the dictionary
    // gives them.
    void setReadings(Unit& u, const std::function<QString(const QString&)>& f) {
        if (WordChoice* w = word(u); w && !w->unknown && !w->asWritten && !w->senses.isEmpty()) {
            const QString inflected = f(w->senses.front());
            for (int k = int(w->senses.size()) - 1; k > 0; --k)
                if (w->senses[k] == inflected) {
                    w->senses.removeAt(k);
                    if (k < int(w->subjects.size()))
                        w->subjects.erase(w->subjects.begin() + k);
                    if (k < int(w->senseFlags.size()))
                        w->senseFlags.erase(w->senseFlags.begin() + k);
                    if (k < int(w->genders.size()))
                        w->genders.erase(w->genders.begin() + k);
                }
            w->senses.front() = inflected;
        }
    }

    void build();
    void splitPronounPhrases();
    bool motionTo(const Clause& c, size_t k) const;
    bool participleWithPreposition(const Clause& c, size_t k) const;
    void splitPhraseUnit(Clause& c, size_t k, WordChoice a, WordChoice b, bool capital);
    void writeBack();
    void fixSentenceCase();
    void agreeArticles();
    void countedNouns();
    void germanPlural(WordChoice& art, const std::vector<size_t>& adjectives, bool dative);
    QString germanPluralAdjective(const QString& r, bool weak) const;
    int nounGender(const WordChoice& n) const;
    void bareAdjectives();
    void englishAttributiveAdjectives();
    void englishPassiveAgent();
    static void germanDativePlural(WordChoice& noun);
    bool baseAdjective(const QString& reading) const;
    void englishTimes();
    void germanContractions();
    void dropWords(const std::vector<bool>& drop);
    // Whether a German finite reading is the infinitive's own form, which the
    // plural persons share ("ankommen" after "wir", "sie", "Sie").
    static bool isInfinitiveForm(const QString&, Person person) {
        return person == Person::FirstPlural || person == Person::ThirdPlural;
    }
    // A noun, or a word the dictionaries give no part of speech whose German
    // reading is written with a capital (a plural headword, "products").
    bool nounReading(const WordChoice& w) const {
        // A reading in small letters is no German noun ("current" ->
        // "aktuell" although the entry lists the noun first).
        if (m_target == u"de" && m_source == u"en" && !w.senses.isEmpty() &&
            !w.senses.front().isEmpty() && w.senses.front().at(0).isLower() &&
            !w.senses.front().contains(u' '))
            return false;
        if (w.pos & lexfmt::PosNoun)
            return true;
        return m_target == u"de" && w.pos == 0 && w.entryPos == 0 && !w.initial &&
               !w.senses.isEmpty() && !w.senses.front().isEmpty() &&
               w.senses.front().at(0).isUpper() && w.senses.front() != u"Sie";
    }
    // An English plural noun ("products"), also where the dictionaries list
    // the plural as a headword of its own.
    static bool enPlural(const WordChoice& noun) {
        const QString l = noun.source.toLower();
        static const QSet<QString>& irregular = RuleWords("en", "irregular-plurals");
        if (irregular.contains(l))
            return true;
        if (!l.endsWith(u's') || l.contains(u' ') || l.size() < 4)
            return false;
        if (noun.base != l && !noun.base.isEmpty())
            return true;
        return !l.endsWith(QLatin1String("ss")) && !l.endsWith(QLatin1String("us")) &&
               !l.endsWith(QLatin1String("is")) && !l.endsWith(QLatin1String("ics"));
    }
    void timesAndDates();

    void germanToEnglish();
    void germanClauses();
    void germanMain(Clause& c, int index);
    void germanSub(Clause& c);
    void toGerman();
    void toGermanClause(Clause& c, int index);
    void frenchParticipleAsVerb(Unit& u);
    void englishNounCompounds(Clause& c);

    // German source.
    bool deAux(const Unit& u) const;
    bool deVerbish(const Unit& u, bool copula) const;
    bool deSubjectPronoun(const Unit& u) const;
    bool deNegation(const Unit& u) const {
        static const QSet<QString>& s = RuleWords("de", "negations");
        return isWord(u) && s.contains(low(u));
    }
    int deSubjectEnd(const Clause& c, int s) const;
    bool dePast(const Unit& u) const;
    void englishFinite(Unit& finite, bool third, bool past);
    void englishBase(Unit& verb);
    void modalPassive(const Unit& finite, std::vector<Unit>& verbs);
    void mustNot(Unit& finite);
    void fixedPrepositions(Clause& c);
    void genitives();
    void countryArticles(Clause& c);
    void verbFirstQuestion(Unit& first);
    void likeDoing(const Unit& finite, std::vector<Unit>& rest);
    void indefiniteArticles();
    void passiveBy(const Unit& finite, const std::vector<Unit>& verbs, std::vector<Unit>& rest);
    bool sinceClause(const Clause& c) const {
        for (const Unit& u : c.units)
            if (isWord(u) && low(u) == u"seit" && word(u) && !word(u)->unknown)
                return true;
        return false;
    }
    // "weiß" as the finite verb is "know"; elsewhere it is the colour.
    void knowVerb(Unit& u) {
        if (isWord(u) && low(u) == u"weiß")
            if (WordChoice* w = word(u); w && !w->unknown)
                setFront(*w, QStringLiteral("know"));
    }
    void timeToEnd(std::vector<Unit>& rest) const;
    void agoSpans(Clause& c);
    bool perfectInPast(const Unit& finite, const std::vector<Unit>& cluster, const Clause& c) const;
    void dropCommaBefore(const Clause& c, int index);
    bool deThirdSingular(const Unit& finite, const Clause& c) const;
    void joinSeparable(Clause& c, int finite);
    bool listedParticipleAsPresent(const Clause& c, int finite) const;
    void presentFromListedParticiple(Clause& c, int finite);
    void englishVerbForms(Unit& finite, std::vector<Unit>& verbs);

    // English and French source, German target.
    bool xxAux(const Unit& u) const;
    bool xxSubjectPronoun(const Unit& u) const;
    bool xxDeterminer(const Unit& u) const;
    bool xxVerb(const Unit& u) const;
    bool enBaseVerb(const Unit& u) const;
    void preferVerbReading(Unit& u);
    bool englishCommand(Clause& c, int index);
    bool frenchCommand(Clause& c, int index);
    void frenchAdjectivesFirst(Clause& c);
    void englishVerbSlots(Clause& c);
    bool reloadAsVerb(Unit& u, const QStringList& stems);
    bool takeVerbEntry(WordChoice& w, const QString& stem) const;
    bool enNounSubjectBefore(const Clause& c, int k, bool singular) const;
    void englishFixedPhrases(Clause& c);
    bool splitAuxiliaryPhrase(Clause& c, size_t k);
    void englishPassiveForms(Unit& finite, std::vector<Unit>& verbs);
    void englishDativePronouns(Clause& c);
    int englishInfinitiveCut(const Clause& c) const;
    void germanInfinitiveClause(Clause& c, bool purpose);
    void timeAdverbsFirst(std::vector<Unit>& rest) const;
    size_t negationPoint(const std::vector<Unit>& rest) const;
    void unknownGenderAdjectives(size_t article, const std::vector<size_t>& adjectives);
    static bool germanDativeVerb(const QString& reading);
    static void weakNoun(WordChoice& noun, char gender, Case c);
    Person xxPerson(const Clause& c, int subjectStart, int subjectEnd) const;

    Analysis& m_a;
    QString m_source, m_target;
    const ReadingLookup& m_lookup;
    std::vector<Piece> m_pieces;
    std::vector<Clause> m_clauses;
    QChar m_final;               // the sentence's closing mark
    bool m_hadInitial = false;   // a word opened the sentence
    QHash<int, QString> m_fixed; // verbs read with their fixed preposition
};

void Rules::run() {
    const bool deEn = m_source == u"de" && m_target == u"en";
    const bool toDe = (m_source == u"en" || m_source == u"fr") && m_target == u"de";
    if (!deEn && !toDe)
        return;
    if (m_a.words.empty())
        return;
    for (const WordChoice& w : m_a.words)
        m_hadInitial = m_hadInitial || w.initial;
    build();
    splitPronounPhrases();
    if (m_clauses.empty())
        return;
    if (deEn)
        germanToEnglish();
    else
        toGerman();
    writeBack();
    fixSentenceCase();
    if (toDe && m_source == u"en") {
        englishAttributiveAdjectives();
        englishPassiveAgent();
    }
    agreeArticles();
    if (toDe && m_source == u"en") {
        bareAdjectives();
        englishTimes();
    }
    if (toDe)
        germanContractions();
    if (deEn) {
        countedNouns();
        timesAndDates();
        genitives();
        indefiniteArticles();
    }
}

// Cuts the tokens into pieces: words and numbers (with their tags) that can
// move, and everything else, which stays where it is.
void Rules::build() {
    std::vector<int> wordAt(m_a.tokens.size(), -1);
    for (int w = 0; w < int(m_a.words.size()); ++w)
        wordAt[size_t(m_a.words[size_t(w)].firstToken)] = w;
    const int n = int(m_a.tokens.size());
    // Words kept as written (names, unit symbols, exempt text) move like
    // numbers: whole, never translated.
    auto startsUnit = [&](int i) {
        if (i >= n)
            return false;
        const Token& t = m_a.tokens[size_t(i)];
        return wordAt[size_t(i)] >= 0 || t.kind == Token::Number ||
               (t.kind == Token::Word && t.exempt && !t.marker);
    };
    auto opening = [&](int i) {
        return i < n && m_a.tokens[size_t(i)].kind == Token::Tag &&
               !m_a.tokens[size_t(i)].text.startsWith(QLatin1String("</"));
    };
    for (int i = 0; i < n;) {
        // A left-out word ("Frau" before "Dr.") is not written; it must not
        // split a clause either. Left-out punctuation (the German comma
        // before "dass") still marks where the clause ends.
        const Token& t = m_a.tokens[size_t(i)];
        if (t.marker && wordAt[size_t(i)] < 0 &&
            (t.kind == Token::Word || t.kind == Token::Space)) {
            ++i;
            continue;
        }
        int j = i;
        while (opening(j))
            ++j;
        if (!startsUnit(j)) {
            Piece p;
            p.fixed = m_a.tokens[size_t(i)];
            m_pieces.push_back(std::move(p));
            ++i;
            continue;
        }
        // "40 °C", "5 kg": a number and the unit symbol after it move as one.
        int unitSymbol = -1;
        if (wordAt[size_t(j)] < 0 && m_a.tokens[size_t(j)].kind == Token::Number) {
            int k = j + 1;
            if (k < n && m_a.tokens[size_t(k)].kind == Token::Space &&
                !m_a.tokens[size_t(k)].text.contains(u'\n'))
                ++k;
            if (k < n && m_a.tokens[size_t(k)].text == u"\u00b0")
                ++k;
            if (k > j + 1 && k < n && m_a.tokens[size_t(k)].kind == Token::Word &&
                m_a.tokens[size_t(k)].exempt) {
                if (wordAt[size_t(k)] >= 0)
                    j = k; // a listed word: the number leads it like an opening tag
                else
                    unitSymbol = k; // kept as written: it belongs to the number
            }
        }
        Unit u;
        for (int k = i; k < j; ++k)
            u.tokens.push_back(m_a.tokens[size_t(k)]);
        u.lead = j - i;
        int end = j;
        if (const int w = wordAt[size_t(j)]; w >= 0) {
            u.word = w;
            end = m_a.words[size_t(w)].lastToken;
        } else if (m_source == u"de" && j + 3 < n && m_a.tokens[size_t(j + 1)].text == u"." &&
                   m_a.tokens[size_t(j + 2)].kind == Token::Space &&
                   m_a.tokens[size_t(j + 3)].kind == Token::Word) {
            end = j + 1; // "3. Mai": the ordinal's point goes with it
        }
        if (unitSymbol >= 0)
            end = unitSymbol;
        for (int k = j; k <= end; ++k)
            u.tokens.push_back(m_a.tokens[size_t(k)]);
        u.own = end - j + 1;
        i = end + 1;
        while (i < n && m_a.tokens[size_t(i)].kind == Token::Tag &&
               m_a.tokens[size_t(i)].text.startsWith(QLatin1String("</")))
            u.tokens.push_back(m_a.tokens[size_t(i++)]);
        Piece p;
        p.isUnit = true;
        p.unit = std::move(u);
        m_pieces.push_back(std::move(p));
    }
    for (const Token& t : m_a.tokens)
        if (t.kind == Token::Punct &&
            (t.text == u"." || t.text == u"?" || t.text == u"!" || t.text == u"\u00bf"))
            m_final = t.text.at(0);

    auto blank = [&](int i) {
        return !m_pieces[size_t(i)].isUnit && m_pieces[size_t(i)].fixed.kind == Token::Space &&
               !m_pieces[size_t(i)].fixed.text.contains(u'\n');
    };
    const int np = int(m_pieces.size());
    QString before;
    int beforePiece = -1;
    for (int i = 0; i < np;) {
        if (!m_pieces[size_t(i)].isUnit) {
            if (!blank(i)) {
                const Token& t = m_pieces[size_t(i)].fixed;
                before = t.kind == Token::Punct ? t.text : QStringLiteral("|");
                beforePiece = i;
            }
            ++i;
            continue;
        }
        Clause c;
        c.first = c.last = i;
        c.before = before;
        c.beforePiece = beforePiece;
        c.units.push_back(m_pieces[size_t(i)].unit);
        for (int j = i + 1;;) {
            int k = j;
            QString gap;
            while (k < np && blank(k))
                gap += m_pieces[size_t(k++)].fixed.text;
            if (k >= np || !m_pieces[size_t(k)].isUnit)
                break;
            c.gaps.push_back(gap);
            c.units.push_back(m_pieces[size_t(k)].unit);
            c.last = k;
            j = k + 1;
        }
        i = c.last + 1;
        before.clear();
        beforePiece = -1;
        m_clauses.push_back(std::move(c));
    }
}

// An English verb of motion with "to" before a place: the dictionaries'
// phrase ("go to" -> "verreisen", "fly to" -> "zufliegen") drops the place's
// preposition, which German needs ("zum Bahnhof gehen").
bool Rules::motionTo(const Clause& c, size_t k) const {
    static const QSet<QString>& motions = RuleWords("en", "verbs-of-motion");
    const WordChoice* w = word(c.units[k]);
    if (m_source != u"en" || !w || !w->base.endsWith(QLatin1String(" to")) ||
        !motions.contains(w->base.section(u' ', 0, 0)) || k + 1 >= c.units.size())
        return false;
    // "go to see": "to" opens an infinitive, the phrase stays.
    return !enBaseVerb(c.units[k + 1]) || xxDeterminer(c.units[k + 1]);
}

// An English participle and a preposition after a form of "be" ("is
// written in", "was sent by", "is located in"): the dictionaries' phrase
// ("eingeschickt") hides the passive, whose participle closes the clause.
bool Rules::participleWithPreposition(const Clause& c, size_t k) const {
    static const QSet<QString>& be = RuleWords("en", "be");
    static const QSet<QString>& prepositions = RuleWords("en", "prepositions");
    const WordChoice* w = word(c.units[k]);
    if (m_source != u"en" || !w || k == 0 || !be.contains(low(c.units[k - 1])) ||
        w->base.count(u' ') != 1 || !prepositions.contains(w->base.section(u' ', 1)))
        return false;
    const QString first = w->source.section(u' ', 0, 0).toLower();
    bool verb = false;
    return first.endsWith(QLatin1String("ed")) ||
           (!IrregularLemma(m_source, first, &verb).isEmpty() && verb);
}

// Dictionaries list phrases like "we will" or "ich kenne"; a subject and its
// verb must move apart, so such a phrase becomes its two words again. So does
// a verb of motion with "to" before a place.
void Rules::splitPronounPhrases() {
    static const QSet<QString>& pronouns = RuleWords("de", "pronouns");
    if (!m_lookup)
        return;
    for (Clause& c : m_clauses)
        for (size_t k = 0; k < c.units.size(); ++k) {
            Unit& u = c.units[k];
            WordChoice* w = word(u);
            if (!w || w->unknown || u.own != 3 || u.tokens[size_t(u.lead) + 1].kind != Token::Space)
                continue;
            const QString firstText = u.tokens[size_t(u.lead)].text;
            const QString secondText = u.tokens[size_t(u.lead) + 2].text;
            if (!pronouns.contains(firstText.toLower()) && !motionTo(c, k) &&
                !participleWithPreposition(c, k))
                continue;
            WordChoice a, b;
            if (!m_lookup(firstText, a) || !m_lookup(secondText, b))
                continue;
            const bool capital = !w->senses.isEmpty() && !w->senses.front().isEmpty() &&
                                 w->senses.front().at(0).isUpper() && firstText.at(0).isUpper();
            splitPhraseUnit(c, k, std::move(a), std::move(b), capital);
            ++k;
        }
}

// The phrase unit c.units[k] of two words ("we will", "has been") becomes
// the first word, read as `a`, and a new unit after it for the second, read
// as `b`; `capital` keeps the first word's capital in its readings.
void Rules::splitPhraseUnit(Clause& c, size_t k, WordChoice a, WordChoice b, bool capital) {
    Unit& u = c.units[k];
    WordChoice* w = word(u);
    const QString firstText = u.tokens[size_t(u.lead)].text;
    Unit next;
    next.word = -2;
    next.own = 1;
    next.tokens.push_back(u.tokens[size_t(u.lead) + 2]);
    next.tokens.insert(next.tokens.end(), u.tokens.begin() + u.lead + 3, u.tokens.end());
    b.source = next.tokens.front().text;
    next.inserted = b;
    const QString gap = u.tokens[size_t(u.lead) + 1].text;
    u.tokens.resize(size_t(u.lead) + 1);
    u.own = 1;
    w->source = firstText;
    takeReadings(*w, a);
    w->pos = a.pos;
    w->entryPos = a.entryPos;
    if (capital)
        for (QString& r : w->senses)
            if (!r.isEmpty())
                r[0] = r.at(0).toUpper();
    c.units.insert(c.units.begin() + long(k) + 1, next);
    c.gaps.insert(c.gaps.begin() + long(std::min(k, c.gaps.size())), gap);
}

// Writes the pieces back as tokens and words, in their new order.
void Rules::writeBack() {
    std::vector<Token> tokens;
    std::vector<WordChoice> words;
    auto put = [&](Unit& u) {
        const int first = int(tokens.size()) + u.lead;
        for (const Token& t : u.tokens)
            tokens.push_back(t);
        if (u.word == -1)
            return;
        WordChoice w = u.word >= 0 ? m_a.words[size_t(u.word)] : u.inserted;
        w.firstToken = first;
        w.lastToken = first + u.own - 1;
        words.push_back(std::move(w));
    };
    size_t ci = 0;
    for (int i = 0; i < int(m_pieces.size());) {
        if (ci < m_clauses.size() && m_clauses[ci].first == i) {
            Clause& c = m_clauses[ci];
            size_t gap = 0;
            for (size_t k = 0; k < c.units.size(); ++k) {
                if (c.units[k].glue) {
                    tokens.push_back({Token::Punct, c.units[k].inserted.senses.value(0), -1});
                    continue;
                }
                if (k > 0) {
                    tokens.push_back({Token::Space,
                                      gap < c.gaps.size() && !c.gaps[gap].isEmpty()
                                          ? c.gaps[gap]
                                          : QStringLiteral(" "),
                                      -1});
                    ++gap;
                }
                put(c.units[k]);
            }
            i = c.last + 1;
            ++ci;
            continue;
        }
        Piece& p = m_pieces[size_t(i)];
        if (!p.dropped) {
            if (p.isUnit)
                put(p.unit);
            else
                tokens.push_back(p.fixed);
        }
        ++i;
    }
    m_a.tokens = std::move(tokens);
    m_a.words = std::move(words);
}

// The word that now opens the sentence takes the capital; the one that
// opened it gives it up (unless it keeps one anyway: "I", German nouns).
void Rules::fixSentenceCase() {
    if (m_a.words.empty() || m_a.words.front().initial)
        return;
    if (!m_hadInitial)
        return; // the sentence began with a number or continues another
    for (int i = 0; i < m_a.words.front().firstToken; ++i)
        if (m_a.tokens[size_t(i)].kind == Token::Number)
            return;
    WordChoice& head = m_a.words.front();
    if (!head.unknown)
        for (QString& s : head.senses)
            if (!s.isEmpty())
                s[0] = s.at(0).toUpper();
    for (WordChoice& w : m_a.words) {
        if (!w.initial || w.unknown || (m_target == u"de" && (w.pos & lexfmt::PosNoun)))
            continue;
        w.initial = false;
        for (QString& s : w.senses)
            if (s.size() >= 2 && s.at(1).isLower() && s != u"I" &&
                !s.startsWith(QLatin1String("I ")))
                s[0] = s.at(0).toLower();
    }
    head.initial = true;
}

// The gender of a noun's reading (1 m, 2 f, 3 n; 0 unknown): the
// dictionary's, else for German the German dictionary's or the ending's.
int Rules::nounGender(const WordChoice& n) const {
    const int g = n.genders.empty() ? 0 : n.genders.front();
    if (g)
        return g;
    if (m_target == u"de" && !n.senses.isEmpty()) {
        const QString head = n.senses.front().section(u' ', -1);
        if (const int d = TargetWords::forLanguage(m_target).gender(head))
            return d;
        const char e = GermanGenderByEnding(head);
        return e == 'm' ? 1 : e == 'f' ? 2 : e == 'n' ? 3 : 0;
    }
    return 0;
}

// Articles take the gender of their noun's reading (and in German the case
// the place asks for): "the customer" -> "der Kunde", "das Geld".
void Rules::agreeArticles() {
    const bool german = m_target == u"de";
    static const QSet<QString>& dativePrepositions = RuleWords("de", "dative-prepositions");
    static const QSet<QString>& accusativePrepositions = RuleWords("de", "accusative-prepositions");
    // English puts a direction into the preposition ("onto", "into") or into
    // a verb of placing or moving ("put ... on", "go in"): German answers it
    // with the accusative of "auf", "in" ("auf den Tisch").
    static const QSet<QString>& directional = RuleWords("en", "directional-prepositions");
    static const QSet<QString>& placing = RuleWords("en", "verbs-of-placing");
    static const QSet<QString>& twoWay = RuleWords("de", "two-way-prepositions");
    auto towards = [&](size_t i) {
        if (!german || m_source != u"en" || i == 0)
            return false;
        const WordChoice& p = m_a.words[i - 1];
        if (directional.contains(p.source.toLower()))
            return true;
        if (p.senses.isEmpty() || !twoWay.contains(p.senses.front().toLower()))
            return false;
        for (size_t k = i - 1; k-- > 0 && k + 7 >= i;)
            if (placing.contains(m_a.words[k].base))
                return true;
        return false;
    };
    for (size_t i = 0; i < m_a.words.size(); ++i) {
        WordChoice& art = m_a.words[i];
        // A determiner of the source is an article here whatever part of
        // speech the dictionary lists first ("une": a noun "eins" too).
        const bool determiner =
            german && (m_source == u"en" || m_source == u"fr") &&
            WordSet(m_source, QStringLiteral("determiners")).contains(art.source.toLower());
        if (art.unknown || art.senses.isEmpty() || art.source.contains(u' ') ||
            !((art.pos & (lexfmt::PosArticle | lexfmt::PosPronoun)) || determiner))
            continue;
        // The noun: the first noun reading within three words.
        const WordChoice* noun = nullptr;
        std::vector<size_t> adjectives;
        for (size_t k = i + 1; k < m_a.words.size() && k <= i + 3 && !noun; ++k) {
            const WordChoice& w = m_a.words[k];
            if (w.unknown)
                break;
            if (nounReading(w))
                noun = &w;
            else if ((w.pos & lexfmt::PosAdj) ||
                     (german && m_source == u"en" && (w.entryPos & lexfmt::PosAdj) &&
                      !w.senses.isEmpty() && !w.senses.front().isEmpty() &&
                      w.senses.front().at(0).isLower()))
                adjectives.push_back(k);
            else
                break;
        }
        if (!noun)
            continue;
        if (german) {
            if (m_source == u"en" && enPlural(*noun)) {
                // A plural: "die"/"den" and the weak ending after it.
                const QString prev = i > 0 && !m_a.words[i - 1].senses.isEmpty()
                                         ? m_a.words[i - 1].senses.front().toLower()
                                         : QString();
                const bool dative =
                    !art.subject && dativePrepositions.contains(prev) && !towards(i);
                germanPlural(art, adjectives, dative);
                if (dative)
                    germanDativePlural(const_cast<WordChoice&>(*noun));
                continue;
            }
        }
        const int g = nounGender(*noun);
        if ((g < 1 || g > 3) && german && m_source == u"en")
            unknownGenderAdjectives(i, adjectives);
        if (g < 1 || g > 3)
            continue;
        const char gender = g == 1 ? 'm' : g == 2 ? 'f' : 'n';
        if (german) {

            // The subject the clause rules found is in the nominative, a
            // group after a preposition in the case it governs, any other
            // (an object) in the accusative.
            Case c = Case::Accusative;
            const QString prev = i > 0 && !m_a.words[i - 1].senses.isEmpty()
                                     ? m_a.words[i - 1].senses.front().toLower()
                                     : QString();
            if (art.subject)
                c = Case::Nominative;
            else if (towards(i))
                c = Case::Accusative;
            else if (dativePrepositions.contains(prev) ||
                     (m_source == u"en" && germanDativeVerb(prev)))
                c = Case::Dative;
            else if (accusativePrepositions.contains(prev))
                c = Case::Accusative;
            else if (i == 0 || (i > 0 && deCopulaReading(m_a.words[i - 1])))
                c = Case::Nominative;
            art.senses.front() = GermanArticle(art.senses.front(), gender, c);
            if (m_source == u"en")
                weakNoun(const_cast<WordChoice&>(*noun), gender, c);
            for (size_t k : adjectives) {
                QString& r = m_a.words[k].senses.front();
                r = GermanAdjective(r, art.senses.front(), gender, c, baseAdjective(r));
            }
        } else if (m_target == u"fr" || m_target == u"es" || m_target == u"it") {
            art.senses.front() = RomanceArticle(m_target, art.senses.front(), gender);
        }
    }
}

// A German plural group: the article ("die", "den", "unsere") and the
// adjectives between it and the noun ("die neuen Produkte"; without an
// article "neue Produkte").
void Rules::germanPlural(WordChoice& art, const std::vector<size_t>& adjectives, bool dative) {
    static const QSet<QString>& definite = RuleWords("de", "definite");
    static const QSet<QString>& einWords = RuleWords("de", "ein-words");
    QString& a = art.senses.front();
    const QString lower = a.toLower();
    bool weak = false;
    if (definite.contains(lower)) {
        const QString form = dative ? QStringLiteral("den") : QStringLiteral("die");
        a = a.at(0).isUpper() ? form.left(1).toUpper() + form.mid(1) : form;
        weak = true;
    } else {
        for (const QString& e : einWords)
            if (lower == e || lower == e + u'e' || lower == e + QStringLiteral("en") ||
                lower == e + QStringLiteral("er") || lower == e + QStringLiteral("em") ||
                lower == e + u's') {
                a = a.left(e.size()) + (dative ? QStringLiteral("en") : QStringLiteral("e"));
                weak = true;
                break;
            }
    }
    for (size_t k : adjectives)
        m_a.words[k].senses.front() =
            germanPluralAdjective(m_a.words[k].senses.front(), weak || dative);
}

QString Rules::germanPluralAdjective(const QString& r, bool weak) const {
    if (baseAdjective(r))
        return GermanAdjectiveWithEnding(r, weak ? QStringLiteral("en") : QStringLiteral("e"),
                                         true);
    if (r.isEmpty() || r.contains(u' ') || !r.at(0).isLower() || r.endsWith(QLatin1String("en")) ||
        r.endsWith(QLatin1String("er")) || r.endsWith(QLatin1String("es")))
        return r;
    const QString stem = r.endsWith(u'e') ? r.chopped(1) : r;
    return stem + (weak ? QStringLiteral("en") : QStringLiteral("e"));
}

// Adjectives with no article before them take the strong ending of their
// noun: "neuer Kunde", "interessante Produkte", "mit warmem Wasser".
void Rules::bareAdjectives() {
    static const QSet<QString>& dativePrepositions = RuleWords("de", "dative-prepositions");
    for (size_t i = 0; i < m_a.words.size(); ++i) {
        if (!(m_a.words[i].pos & lexfmt::PosAdj) || m_a.words[i].unknown)
            continue;
        // Words of quantity leave the strong ending: "viele neue Produkte".
        static const QSet<QString>& quantities = RuleWords("de", "quantities");
        if (i > 0) {
            const WordChoice& before = m_a.words[i - 1];
            const bool quantity =
                !before.senses.isEmpty() && quantities.contains(before.senses.front().toLower());
            if (!quantity && (before.pos & (lexfmt::PosArticle | lexfmt::PosPronoun |
                                            lexfmt::PosAdj | lexfmt::PosNumber)))
                continue; // the article rule (or a number) decides
        }
        std::vector<size_t> adjectives{i};
        size_t k = i + 1;
        while (k < m_a.words.size() && k <= i + 2 && (m_a.words[k].pos & lexfmt::PosAdj) &&
               !m_a.words[k].unknown)
            adjectives.push_back(k++);
        if (k >= m_a.words.size() || !nounReading(m_a.words[k]) || m_a.words[k].unknown)
            continue;
        const WordChoice& noun = m_a.words[k];
        const QString prev = i > 0 && !m_a.words[i - 1].senses.isEmpty()
                                 ? m_a.words[i - 1].senses.front().toLower()
                                 : QString();
        const bool dative = dativePrepositions.contains(prev);
        if (enPlural(noun)) {
            for (size_t a : adjectives)
                m_a.words[a].senses.front() =
                    germanPluralAdjective(m_a.words[a].senses.front(), dative);
            if (dative)
                germanDativePlural(m_a.words[k]);
        } else if (const int g = nounGender(noun); g >= 1 && g <= 3) {
            // The strong singular endings: "mit warmem Wasser", "frischer
            // Kaffee", "gute Arbeit".
            static const char* endings[3][3] = {
                {"er", "en", "em"}, {"e", "e", "er"}, {"es", "es", "em"}};
            const int place = dative ? 2 : noun.subject ? 0 : 1;
            const QString ending = QString::fromLatin1(endings[g - 1][place]);
            for (size_t a : adjectives) {
                QString& r = m_a.words[a].senses.front();
                r = GermanAdjectiveWithEnding(r, ending, baseAdjective(r));
            }
        }
        i = k;
    }
}

// Days, clock times and years in German form: "on Tuesday" -> "am
// Dienstag", "at nine o'clock" -> "um neun Uhr", "in 1985" -> "im Jahr
// 1985", "by Friday" -> "bis Freitag", "by email" -> "per E-Mail". The
// prepositions and what they become before each kind of word are data.
void Rules::englishTimes() {
    static const QSet<QString>& days = RuleWords("en", "days");
    static const QSet<QString>& clock = RuleWords("en", "clock");
    static const QHash<QString, QString>& beforeDay = RuleMap("en-de", "before-day");
    static const QHash<QString, QString>& beforeMonth = RuleMap("en-de", "before-month");
    static const QHash<QString, QString>& beforeMeans = RuleMap("en-de", "before-means");
    static const QHash<QString, QString>& beforeDate = RuleMap("en-de", "before-date");
    static const QHash<QString, QString>& beforeClock = RuleMap("en-de", "before-clock");
    static const QHash<QString, QString>& beforeYear = RuleMap("en-de", "before-year");
    static const QHash<QString, QString>& clockWords = RuleMap("en-de", "clock-words");
    auto nextToken = [&](int i) { return nextVisibleToken(m_a.tokens, i); };
    for (size_t wi = 0; wi < m_a.words.size(); ++wi) {
        WordChoice& w = m_a.words[wi];
        const QString l = w.source.toLower();
        const int next = nextToken(w.lastToken);
        if (next < 0 || w.asWritten)
            continue;
        const Token& nt = m_a.tokens[size_t(next)];
        const QString nl = nt.text.toLower();
        if (nt.kind == Token::Word) {
            if (days.contains(nl) && beforeDay.contains(l)) {
                setFront(w, beforeDay.value(l));
            } else if (!MonthName(QStringLiteral("en"), QStringLiteral("de"), nt.text).isEmpty() &&
                       beforeMonth.contains(l)) {
                setFront(w, beforeMonth.value(l));
            } else if (beforeMeans.contains(l) && wi + 1 < m_a.words.size() &&
                       m_a.words[wi + 1].firstToken == next &&
                       !enPlural(m_a.words[wi + 1]) && // "by children": who acts
                       !m_a.words[wi + 1].senses.isEmpty() &&
                       !m_a.words[wi + 1].senses.front().isEmpty() &&
                       m_a.words[wi + 1].senses.front().at(0).isUpper() &&
                       !(m_a.words[wi + 1].pos & (lexfmt::PosArticle | lexfmt::PosPronoun))) {
                // A means named without an article.
                setFront(w, beforeMeans.value(l));
            }
        }
        // "your letter of 5 May" -> "Ihr Brief vom 5. Mai".
        if (beforeDate.contains(l) && nt.kind == Token::Number) {
            bool month = false;
            for (int k = nextToken(next), steps = 0; k >= 0 && steps < 2 && !month;
                 k = nextToken(k), ++steps)
                month = !MonthName(QStringLiteral("en"), QStringLiteral("de"),
                                   m_a.tokens[size_t(k)].text)
                             .isEmpty() ||
                        !MonthName(QStringLiteral("de"), QStringLiteral("de"),
                                   m_a.tokens[size_t(k)].text)
                             .isEmpty();
            if (month)
                setFront(w, beforeDate.value(l));
        }
        if (beforeClock.contains(l)) {
            const bool number = nt.kind == Token::Number || clock.contains(nl);
            const int after = number ? nextToken(next) : -1;
            const QString clockWord =
                after >= 0 ? m_a.tokens[size_t(after)].text.toLower() : QString();
            const bool oclock = clockWords.contains(clockWord);
            if (number && (oclock || nt.kind == Token::Word)) {
                setFront(w, beforeClock.value(l));
                if (oclock)
                    for (WordChoice& o : m_a.words)
                        if (o.firstToken == after) {
                            if (o.unknown) {
                                o.unknown = false;
                                m_a.unknown.removeAll(o.source);
                                o.senses = QStringList{clockWords.value(clockWord)};
                                o.subjects = {0};
                            } else {
                                setFront(o, clockWords.value(clockWord));
                            }
                        }
            }
        }
        if (beforeYear.contains(l) && nt.kind == Token::Number && nt.text.size() == 4 &&
            (nt.text.startsWith(QLatin1String("19")) || nt.text.startsWith(QLatin1String("20"))))
            setFront(w, beforeYear.value(l));
    }
}

// A German noun after a number above one or a word of quantity is an
// English plural ("innerhalb von 30 Tagen" -> "within 30 days"); "Uhr"
// after a number is the time of day.
void Rules::countedNouns() {
    static const QSet<QString>& quantities = RuleWords("de", "counted-nouns-quantities");
    int countedFrom = -1; // token of the last number or quantity word
    int countedWord = -1;
    size_t w = 0;
    for (int i = 0; i < int(m_a.tokens.size()); ++i) {
        const Token& t = m_a.tokens[size_t(i)];
        if (t.kind == Token::Number) {
            bool ok = false;
            const double v = QString(t.text).replace(u',', u'.').toDouble(&ok);
            countedFrom = ok && v != 1.0 ? i : -1;
            countedWord = -1;
            continue;
        }
        if (t.kind == Token::Punct)
            countedFrom = -1;
        while (w < m_a.words.size() && m_a.words[w].lastToken < i)
            ++w;
        if (w >= m_a.words.size() || m_a.words[w].firstToken != i)
            continue;
        WordChoice& word = m_a.words[w];
        const QString l = word.source.toLower();
        if (quantities.contains(l)) {
            countedFrom = i;
            countedWord = int(w);
            continue;
        }
        if (countedFrom < 0 || word.unknown || word.senses.isEmpty())
            continue;
        const bool noun = !word.source.isEmpty() && word.source.at(0).isUpper() &&
                          (word.pos & lexfmt::PosNoun) && !word.source.contains(u' ');
        if (!noun) {
            if (!(word.pos & lexfmt::PosAdj))
                countedFrom = -1; // only adjectives stand between
            continue;
        }
        if (l == u"uhr" && countedWord < 0) {
            word.senses.prepend(QStringLiteral("o'clock"));
            word.subjects.insert(word.subjects.begin(), 0);
            word.senseFlags.clear();
            word.genders.clear();
        } else if (l != word.base && !word.base.contains(u'|')) {
            // Found through its base form: the reading is a singular.
            word.senses.front() = EnglishPlural(word.senses.front());
        }
        countedFrom = -1;
    }
}

// English writes times and dates without the article German contracts
// into its prepositions: "am Montag" -> "on Monday", "im Mai" -> "in May",
// "vom 4. Juni" -> "of 4 June", "um acht Uhr" -> "at eight o'clock"; and
// a genitive "des" after a noun is "of the" ("Ende des Monats").
void Rules::timesAndDates() {
    static const QSet<QString>& weekdays = RuleWords("de", "weekdays");
    static const QSet<QString>& clock = RuleWords("de", "clock");
    static const QSet<QString>& rangeEnds = RuleWords("de", "range-ends");
    static const QHash<QString, QString>& contracted = RuleMap("de-en", "contracted");
    // What a preposition becomes before a place's name, the noun that makes
    // one adverb with it ("nach Hause" -> "home"), a clock time and its word
    // of the clock, a span; a preposition or article after a noun; a
    // pronoun before a verb or its subject.
    static const QHash<QString, QString>& beforePlace = RuleMap("de-en", "before-place");
    static const QHash<QString, QString>& placeAdverbs = RuleMap("de-en", "place-adverbs");
    static const QHash<QString, QString>& beforeClock = RuleMap("de-en", "before-clock");
    static const QHash<QString, QString>& clockWords = RuleMap("de-en", "clock-words");
    static const QHash<QString, QString>& beforeSpan = RuleMap("de-en", "before-span");
    static const QHash<QString, QString>& rangeStarts = RuleMap("de-en", "range-starts");
    static const QHash<QString, QString>& afterNoun = RuleMap("de-en", "after-noun");
    static const QHash<QString, QString>& pronouns = RuleMap("de-en", "pronoun-before-verb");
    static const QHash<QString, QString>& genitiveAfterNoun =
        RuleMap("de-en", "genitive-after-noun");
    // Whether a word ending a range ("bis") comes within four tokens from k.
    auto rangeFrom = [&](int k) {
        bool range = false;
        for (int steps = 0; k >= 0 && steps < 4 && !range;
             k = nextVisibleToken(m_a.tokens, k), ++steps)
            range = rangeEnds.contains(m_a.tokens[size_t(k)].text);
        return range;
    };
    // The token after i that is no blank or tag; -1 at the end.
    auto nextToken = [&](int i) { return nextVisibleToken(m_a.tokens, i); };
    auto wordAt = [&](int token) -> WordChoice* {
        for (WordChoice& w : m_a.words)
            if (w.firstToken == token)
                return &w;
        return nullptr;
    };
    std::vector<bool> drop(m_a.words.size(), false);
    for (size_t wi = 0; wi < m_a.words.size(); ++wi) {
        WordChoice& w = m_a.words[wi];
        const QString l = w.source.toLower();
        const int next = nextToken(w.lastToken);
        if (next < 0)
            continue;
        const Token& nt = m_a.tokens[size_t(next)];
        // The date line of a letter: "München, den 3. März" -> "Munich, 3
        // March"; English has no article there.
        if (l == u"den" && nt.kind == Token::Number && !w.asWritten) {
            int before = w.firstToken - 1;
            while (before >= 0 && m_a.tokens[size_t(before)].kind == Token::Space)
                --before;
            if (before >= 0 && m_a.tokens[size_t(before)].text == u",") {
                drop[wi] = true;
                continue;
            }
        }
        // "weiß" is the colour after "ist" and before a participle ("ist
        // weiß", "weiß lackiert"), not "know".
        if (w.source.toLower() == u"weiß" && !w.asWritten && !w.unknown && !w.senses.isEmpty()) {
            static const QSet<QString>& copula = RuleWords("de", "copula");
            const QString before = wi > 0 ? m_a.words[wi - 1].source.toLower() : QString();
            const QString after = nt.kind == Token::Word ? nt.text.toLower() : QString();
            const bool participle =
                after.size() > 4 && after.endsWith(u't') &&
                (after.startsWith(QLatin1String("ge")) || after.endsWith(QLatin1String("iert")));
            if (copula.contains(before) || participle) {
                setFront(w, QStringLiteral("white"));
                w.pos = lexfmt::PosAdj;
            }
            continue;
        }
        // "sagen" with a person to whom is "tell": "Können Sie mir sagen" ->
        // "Can you tell me".
        if ((w.base == u"sagen" || w.base == u"gesagt") && !w.asWritten && !w.senses.isEmpty()) {
            static const QSet<QString>& dative = RuleWords("de", "dative-pronouns");
            static const QHash<QString, QString>& tell = RuleMap("en", "say-tell");
            const WordChoice* to = wordAt(next);
            if (to && dative.contains(to->source.toLower()))
                if (const auto it = tell.constFind(w.senses.front()); it != tell.constEnd())
                    setFront(w, it.value());
            continue;
        }
        // "nach" before a place's name is "to" ("nach Berlin", "nach
        // Spanien"); "nach Hause" is "home".
        if (beforePlace.contains(l) && nt.kind == Token::Word && !w.asWritten) {
            WordChoice* place = wordAt(next);
            if (place && !place->asWritten && placeAdverbs.contains(place->source)) {
                setFront(*place, placeAdverbs.value(place->source));
                drop[wi] = true;
            } else if (place && !place->unknown && !place->senses.isEmpty() &&
                       !place->senses.front().isEmpty() && place->senses.front().at(0).isUpper() &&
                       nt.text.at(0).isUpper()) {
                setFront(w, beforePlace.value(l));
            }
            continue;
        }
        if (contracted.contains(l)) {
            const QString nl = nt.text.toLower();
            const bool date =
                nt.kind == Token::Number ||
                (nt.kind == Token::Word &&
                 (weekdays.contains(nl) || !MonthName(m_source, m_target, nt.text).isEmpty() ||
                  !MonthName(m_target, m_target, nt.text).isEmpty()));
            // "vom 10. bis 14. März" is a range: "from 10 until 14 March".
            const bool range = rangeFrom(next);
            if (date && (!rangeStarts.contains(l) || nt.kind == Token::Number))
                setFront(w, rangeStarts.contains(l) && range ? rangeStarts.value(l)
                                                             : contracted.value(l));
            continue;
        }
        if (beforeClock.contains(l)) {
            const int after = nextToken(next);
            const bool clockNumber = nt.kind == Token::Number ||
                                     (nt.kind == Token::Word && clock.contains(nt.text.toLower()));
            if (clockNumber && after >= 0 && clockWords.contains(m_a.tokens[size_t(after)].text)) {
                setFront(w, beforeClock.value(l));
                if (WordChoice* uhr = wordAt(after))
                    setFront(*uhr, clockWords.value(m_a.tokens[size_t(after)].text));
            }
            continue;
        }
        // "seit drei Jahren" is a span, "for three years"; "seit 2019" a
        // point, "since 2019".
        if (beforeSpan.contains(l)) {
            static const QSet<QString>& spans = RuleWords("de", "spans");
            const int after = nextToken(next);
            if (after >= 0 && spans.contains(m_a.tokens[size_t(after)].text.toLower()))
                setFront(w, beforeSpan.value(l));
            continue;
        }
        // "von" after a noun belongs to it: "ein Rabatt von zehn Prozent",
        // "die Reichweite von Kindern"; "von 9 bis 17 Uhr" stays a range.
        if (afterNoun.contains(l) && wi > 0) {
            const WordChoice& before = m_a.words[wi - 1];
            if (!rangeFrom(next) && !before.source.isEmpty() && before.source.at(0).isUpper() &&
                !before.initial && (before.pos & lexfmt::PosNoun) &&
                nextToken(before.lastToken) == w.firstToken)
                setFront(w, afterNoun.value(l));
            continue;
        }
        // "Das ist ...": before a verb "das" is a pronoun, no article.
        // "Das hat er gesagt": before its subject, too, "das" is the object
        // pronoun (the clause rules have put the subject after it).
        if (pronouns.contains(l) && nt.kind == Token::Word) {
            static const QSet<QString>& verbs = RuleWords("de", "verbs-after-pronoun-das");
            static const QSet<QString>& subjects = RuleWords("de", "subjects-after-pronoun-das");
            const WordChoice* after = wordAt(next);
            if (verbs.contains(nt.text.toLower()) ||
                (after && subjects.contains(after->source.toLower())))
                setFront(w, pronouns.value(l));
            continue;
        }
        // A genitive article after a noun: "Ende des Monats" -> "end of the month".
        if (genitiveAfterNoun.contains(w.source) && wi > 0) {
            const WordChoice& before = m_a.words[wi - 1];
            if (!before.source.isEmpty() && before.source.at(0).isUpper() && !before.initial &&
                nextToken(before.lastToken) == w.firstToken)
                setFront(w, genitiveAfterNoun.value(w.source));
        }
    }
    dropWords(drop);
}

// German puts the time before objects and places ("kommt morgen zu der
// Sitzung", "kommt am Montag in Berlin an"); English puts it last, before
// nothing heavier than a short group. A clock time stays where it is.
void Rules::timeToEnd(std::vector<Unit>& rest) const {
    static const QSet<QString>& single = RuleWords("de", "time-words");
    static const QSet<QString>& after = RuleWords("de", "days-and-periods");
    static const QSet<QString>& next = RuleWords("de", "next-last");
    static const QSet<QString>& periods = RuleWords("de", "periods");
    const int n = int(rest.size());
    for (int k = 0; k + 1 < n; ++k) {
        if (!isWord(rest[size_t(k)]))
            continue;
        const QString l = low(rest[size_t(k)]);
        int len = 0;
        if (single.contains(l) && !capital(rest[size_t(k)]))
            len = 1;
        else if ((l == u"am" || l == u"im") && after.contains(low(rest[size_t(k + 1)])))
            len = 2;
        else if (next.contains(l) && periods.contains(low(rest[size_t(k + 1)])))
            len = 2;
        if (len == 0 || k + len >= n || n - (k + len) > 3)
            continue;
        std::vector<Unit> span(rest.begin() + k, rest.begin() + k + len);
        rest.erase(rest.begin() + k, rest.begin() + k + len);
        rest.insert(rest.end(), span.begin(), span.end());
        return;
    }
}

// The agent of a passive is "by": "wird von einem Fachmann geöffnet" ->
// "is opened by a specialist".
void Rules::passiveBy(const Unit& finite, const std::vector<Unit>& verbs, std::vector<Unit>& rest) {
    static const QSet<QString>& werden = RuleWords("de", "werden");
    bool passive = false;
    for (const Unit& v : verbs)
        passive = passive || low(v) == u"werden" || low(v) == u"worden";
    if (!passive && werden.contains(low(finite)) && !verbs.empty()) {
        const QString l = low(verbs.front());
        const WordChoice* w = word(verbs.front());
        passive =
            participleShape(l) || l.endsWith(u't') || (w && !w->base.isEmpty() && w->base != l);
    }
    if (!passive)
        return;
    for (Unit& u : rest)
        if (WordChoice* w = word(u); w && !w->unknown && isWord(u)) {
            if (low(u) == u"von")
                setFront(*w, QStringLiteral("by"));
            else if (low(u) == u"vom")
                setFront(*w, QStringLiteral("by the"));
        }
}

// "a" before a vowel sound is "an": "an expert", "an hour", but "a user",
// "a European".
void Rules::indefiniteArticles() {
    for (size_t wi = 0; wi + 1 < m_a.words.size(); ++wi) {
        WordChoice& w = m_a.words[wi];
        if (w.unknown || w.asWritten || w.senses.isEmpty() ||
            w.senses.front().compare(QLatin1String("a"), Qt::CaseInsensitive) != 0)
            continue;
        const WordChoice& next = m_a.words[wi + 1];
        if (nextVisibleToken(m_a.tokens, w.lastToken) != next.firstToken)
            continue;
        const QString r = next.unknown || next.asWritten || next.senses.isEmpty()
                              ? next.source.toLower()
                              : next.senses.front().toLower();
        if (r.isEmpty())
            continue;
        static const QStringList& silentH = RuleList("en", "silent-h");
        static const QStringList& consonantSound = RuleList("en", "consonant-sound");
        bool vowel = QStringLiteral("aeiou").contains(r.at(0));
        for (const QString& p : consonantSound)
            vowel = vowel && !r.startsWith(p);
        for (const QString& p : silentH)
            vowel = vowel || r.startsWith(p);
        if (vowel)
            setFront(w, QStringLiteral("an"));
    }
}

// "spielt gern Fußball" -> "likes playing football": "gern" with a full
// verb is "like" and the verb's -ing form.
void Rules::likeDoing(const Unit& finite, std::vector<Unit>& rest) {
    auto gern = std::find_if(rest.begin(), rest.end(), [&](const Unit& u) {
        return isWord(u) && (low(u) == u"gern" || low(u) == u"gerne") && word(u) &&
               !word(u)->unknown;
    });
    const WordChoice* w = word(finite);
    if (gern == rest.end() || !w || w->unknown || w->asWritten || w->senses.isEmpty())
        return;
    rest.erase(gern);
    // The readings become a base form to inflect, whatever the form's own
    // dictionary entry gave ("liest" -> "reads").
    if (finite.word >= 0 && m_a.words[size_t(finite.word)].base == low(finite))
        m_a.words[size_t(finite.word)].base = GermanInfinitives(low(finite)).value(0);
    Unit verb = finite;
    englishBase(verb);
    setReadings(verb, [](const QString& r) {
        const qsizetype blank = r.indexOf(u' ');
        const QString first = (blank < 0 ? r : r.left(blank)).toLower();
        const QString tail = blank < 0 ? QString() : r.mid(blank);
        auto vowel = [](QChar ch) { return QStringLiteral("aeiou").contains(ch); };
        QString ing;
        if (first.endsWith(QLatin1String("ie")))
            ing = first.chopped(2) + QStringLiteral("ying");
        else if (first.endsWith(u'e') && first.size() > 2 && !first.endsWith(QLatin1String("ee")) &&
                 !first.endsWith(QLatin1String("ye")) && !first.endsWith(QLatin1String("oe")))
            ing = first.chopped(1) + QStringLiteral("ing");
        else if (first.size() >= 3 && first.size() <= 4 && !vowel(first.back()) &&
                 vowel(first.at(first.size() - 2)) && !vowel(first.at(first.size() - 3)) &&
                 !QStringLiteral("wxy").contains(first.back()))
            ing = first + first.back() + QStringLiteral("ing");
        else
            ing = first + QStringLiteral("ing");
        const QString like =
            !r.isEmpty() && r.at(0).isUpper() ? QStringLiteral("Like") : QStringLiteral("like");
        return like + u' ' + ing + tail;
    });
}

// "Spielen Ihre Kinder ...?": a question opens with its verb, which its
// capital makes look like a noun ("das Spielen"); it is read as the verb.
void Rules::verbFirstQuestion(Unit& first) {
    WordChoice* w = word(first);
    if (!w || w->unknown || w->asWritten || (w->pos & lexfmt::PosVerb) || deAux(first) ||
        w->source.contains(u' ') || !m_lookup)
        return;
    WordChoice verb;
    if (!m_lookup(low(first), verb) || !(verb.pos & lexfmt::PosVerb) || verb.senses.isEmpty())
        return;
    for (QString& r : verb.senses)
        if (!r.isEmpty())
            r[0] = r.at(0).toUpper();
    takeReadings(*w, verb);
    w->pos = lexfmt::PosVerb;
}

// German names some countries with their article ("die Schweiz", "in der
// Türkei"); English does not. After a noun the article is a genitive and
// stays for the "of" it becomes.
void Rules::countryArticles(Clause& c) {
    static const QSet<QString>& articles = RuleWords("de", "articles");
    for (size_t k = 0; k + 1 < c.units.size(); ++k) {
        if (!isWord(c.units[k]) || !articles.contains(low(c.units[k])) ||
            !countryWithArticle(low(c.units[k + 1])))
            continue;
        if (k > 0 && capital(c.units[k - 1]) && (pos(c.units[k - 1]) & lexfmt::PosNoun))
            continue;
        c.units.erase(c.units.begin() + long(k));
    }
}

// "vor drei Tagen" -> "three days ago": the span goes first.
void Rules::agoSpans(Clause& c) {
    static const QSet<QString>& spans = RuleWords("de", "ago-spans");
    static const QSet<QString>& counts = RuleWords("de", "ago-counts");
    for (size_t k = 0; k + 2 < c.units.size(); ++k) {
        if (!isWord(c.units[k]) || low(c.units[k]) != u"vor" ||
            !spans.contains(low(c.units[k + 2])))
            continue;
        const Unit& count = c.units[k + 1];
        if (isWord(count) && !counts.contains(low(count)))
            continue;
        Unit vor = c.units[k];
        if (WordChoice* w = word(vor); w && !w->unknown)
            setFront(*w, QStringLiteral("ago"));
        if (WordChoice* w = word(c.units[k + 1]);
            w && !w->unknown && (low(count) == u"einem" || low(count) == u"einer"))
            setFront(*w, QStringLiteral("a"));
        c.units.erase(c.units.begin() + long(k));
        c.units.insert(c.units.begin() + long(k + 2), vor);
        return;
    }
}

// A German perfect with a time in the past ("gestern", "letzte Woche",
// "vor drei Tagen") is an English simple past; "seit" asks for the perfect.
bool Rules::perfectInPast(const Unit& finite, const std::vector<Unit>& cluster,
                          const Clause& c) const {
    static const QSet<QString>& haben = RuleWords("de", "haben");
    static const QSet<QString>& pastTimes = RuleWords("de", "past-times");
    static const QSet<QString>& spans = RuleWords("de", "past-spans");
    if (cluster.size() != 1 || !haben.contains(low(finite)) || !isWord(cluster.front()))
        return false;
    const QString p = low(cluster.front());
    const WordChoice* w = word(cluster.front());
    if (!w || w->unknown || (!participleShape(p) && (w->base == p || w->base.isEmpty())))
        return false;
    bool past = false;
    for (size_t k = 0; k < c.units.size(); ++k) {
        const QString l = low(c.units[k]);
        if (l == u"seit" || l == u"schon" || l == u"bereits" || l == u"noch" || l == u"je")
            return false;
        if (pastTimes.contains(l))
            past = true;
        if (l == u"vor" && k >= 2 && spans.contains(low(c.units[k - 1])))
            past = true; // already "drei Tagen vor", read "three days ago"
    }
    return past;
}

// English sets no comma between a main clause and the clause that
// completes it: "Press the button until the light flashes", "We ask you to
// pay". A clause of contrast ("obwohl", "während") keeps it, and so does a
// clause put before the main clause.
void Rules::dropCommaBefore(const Clause& c, int index) {
    static const QSet<QString>& completing = RuleWords("de", "completing");
    if (index <= 0 || c.before != u"," || c.beforePiece < 0 || c.units.empty())
        return;
    const Clause& prev = m_clauses[size_t(index - 1)];
    if (prev.sub || prev.relative)
        return;
    const QString first = low(c.units[0]);
    const bool zuInfinitive =
        c.units.size() >= 2 && !c.sub && low(c.units[c.units.size() - 2]) == u"zu";
    if (zuInfinitive || (c.sub && completing.contains(first)))
        m_pieces[size_t(c.beforePiece)].dropped = true;
}

// "too high", "is high": where an adjective is meant, the dictionary's
// adverb reading ("highly") gives way to the adjective it comes from.
void adjectiveReading(WordChoice& adj) {
    if (adj.senses.isEmpty() || !adj.senses.front().endsWith(QLatin1String("ly")))
        return;
    for (const QString& r : adj.senses)
        if (r == adj.senses.front().chopped(2)) {
            setFront(adj, r);
            return;
        }
}

// A German genitive after a noun is an English "of" group: "die
// Bestätigung der Bank" -> "the confirmation of the bank", "die Qualität
// unserer Produkte" -> "the quality of our products", "am Ende des Films" ->
// "at the end of the film"; "zu" before an adjective is "too".
void Rules::genitives() {
    static const QHash<QString, QString>& genitive = RuleMap("de-en", "genitive");
    auto nextToken = [&](int i) { return nextVisibleToken(m_a.tokens, i); };
    for (size_t wi = 1; wi < m_a.words.size(); ++wi) {
        WordChoice& w = m_a.words[wi];
        const WordChoice& before = m_a.words[wi - 1];
        if (w.unknown || w.asWritten || nextToken(before.lastToken) != w.firstToken)
            continue;
        const QString l = w.source.toLower();
        if (l == u"zu" && wi + 1 < m_a.words.size()) {
            const WordChoice& next = m_a.words[wi + 1];
            // A small letter rules out the noun a dictionary may list too
            // ("hoch", "Hoch").
            constexpr uint8_t notAdjective = lexfmt::PosVerb | lexfmt::PosArticle |
                                             lexfmt::PosPronoun | lexfmt::PosFunction |
                                             lexfmt::PosNumber;
            if (!next.unknown && !next.source.isEmpty() && next.source.at(0).isLower() &&
                !(next.pos & notAdjective) && !next.source.contains(u' ') &&
                nextToken(w.lastToken) == next.firstToken) {
                setFront(w, QStringLiteral("too"));
                adjectiveReading(m_a.words[wi + 1]);
            }
            continue;
        }
        const auto it =
            genitive.constFind(l == u"der" || l == u"einer" || l == u"des" ? l : w.source);
        // "der Schweiz" after a noun: "of Switzerland".
        const bool country =
            wi + 1 < m_a.words.size() && countryWithArticle(m_a.words[wi + 1].source.toLower());
        if (it == genitive.constEnd() || wi + 1 >= m_a.words.size())
            continue;
        const bool atEnd =
            before.source.compare(QLatin1String("am Ende"), Qt::CaseInsensitive) == 0;
        const bool afterNoun = !before.unknown && !before.source.isEmpty() &&
                               before.source.at(0).isUpper() && !before.initial &&
                               !before.source.contains(u' ') && (before.pos & lexfmt::PosNoun);
        if (!atEnd && !afterNoun)
            continue;
        // The group must end in a noun: "der Bank", "unserer neuen Produkte".
        bool noun = false;
        for (size_t k = wi + 1; k < m_a.words.size() && k <= wi + 3 && !noun; ++k) {
            const WordChoice& g = m_a.words[k];
            if (g.source.isEmpty())
                break;
            if (g.source.at(0).isUpper()) {
                noun = true;
                break;
            }
            if (!(g.pos & lexfmt::PosAdj))
                break;
        }
        if (!noun)
            continue;
        if (atEnd)
            setFront(m_a.words[wi - 1], QStringLiteral("at the end"));
        setFront(w, country && (l == u"der" || l == u"des") ? QStringLiteral("of") : it.value());
    }
}

// ---------------------------------------------------------------- German

const QSet<QString>& deAuxForms() {
    static const QSet<QString>& s = WordSet(QStringLiteral("de"), QStringLiteral("auxiliaries"));
    return s;
}

const QSet<QString>& deCopula() {
    static const QSet<QString>& s = WordSet(QStringLiteral("de"), QStringLiteral("copula"));
    return s;
}

const QSet<QString>& deSubordinators() {
    static const QSet<QString>& s = WordSet(QStringLiteral("de"), QStringLiteral("subordinators"));
    return s;
}

const QSet<QString>& deRelatives() {
    static const QSet<QString>& s = WordSet(QStringLiteral("de"), QStringLiteral("relatives"));
    return s;
}

const QSet<QString>& deDeterminers() {
    static const QSet<QString>& s = WordSet(QStringLiteral("de"), QStringLiteral("determiners"));
    return s;
}

const QSet<QString>& deParticles() {
    static const QSet<QString>& s =
        WordSet(QStringLiteral("de"), QStringLiteral("separable-prefixes"));
    return s;
}

bool Rules::deAux(const Unit& u) const {
    return isWord(u) && deAuxForms().contains(low(u));
}

bool Rules::deSubjectPronoun(const Unit& u) const {
    static const QSet<QString>& s =
        WordSet(QStringLiteral("de"), QStringLiteral("subject-pronouns"));
    return isWord(u) && s.contains(low(u)) && !(low(u) == u"ihr" && capital(u));
}

// A word that may close a German verb bracket: a participle, an infinitive
// or a finite form at the end of a verb-final clause; with "sein" and
// "werden" also a predicate adjective.
bool Rules::deVerbish(const Unit& u, bool copula) const {
    const WordChoice* w = word(u);
    if (!w || w->unknown || u.added || w->source.contains(u' '))
        return false;
    const QString l = low(u);
    if (capital(u) || deDeterminers().contains(l) || l == u"nicht" || l == u"nie" || l == u"zu")
        return false;
    if (deAux(u))
        return true;
    const bool verbEnding = l.endsWith(u't') || l.endsWith(QLatin1String("en")) ||
                            l.endsWith(QLatin1String("ern")) || l.endsWith(QLatin1String("eln"));
    const bool participleShape =
        (l.startsWith(QLatin1String("ge")) && verbEnding) || l.endsWith(QLatin1String("iert"));
    if (w->pos & lexfmt::PosVerb)
        return true;
    // A participle listed as a word of its own ("unterschrieben") often
    // carries no part of speech at all.
    constexpr uint8_t other = lexfmt::PosNoun | lexfmt::PosAdv | lexfmt::PosFunction |
                              lexfmt::PosPronoun | lexfmt::PosArticle | lexfmt::PosNumber;
    if (w->pos == 0 && !(w->entryPos & other) && verbEnding)
        return true;
    if ((w->entryPos & lexfmt::PosVerb) && (l.endsWith(QLatin1String("en")) || participleShape))
        return true;
    if (w->pos & lexfmt::PosAdj)
        return copula || (participleShape && (l.endsWith(u't') || l.endsWith(QLatin1String("en"))));
    return false;
}

// The last unit of the subject that starts at s: a pronoun, or a noun group
// up to its noun (or a run of capitalised names); -1 when none starts there.
int Rules::deSubjectEnd(const Clause& c, int s) const {
    const int n = int(c.units.size());
    if (s >= 0 && s < n && isName(c.units[size_t(s)])) {
        int k = s;
        while (k + 1 < n &&
               (isName(c.units[size_t(k + 1)]) ||
                (isWord(c.units[size_t(k + 1)]) && word(c.units[size_t(k + 1)])->unknown &&
                 capital(c.units[size_t(k + 1)]))))
            ++k;
        return k;
    }
    if (s < 0 || s >= n || !isWord(c.units[size_t(s)]))
        return -1;
    if (deSubjectPronoun(c.units[size_t(s)]) || low(c.units[size_t(s)]) == u"sie")
        return s;
    const bool det = deDeterminers().contains(low(c.units[size_t(s)]));
    int k = det ? s + 1 : s;
    for (; k < n && k <= s + 4; ++k) {
        const Unit& u = c.units[size_t(k)];
        if (!isWord(u))
            continue; // a number inside the group ("die 3 Drucker")
        if (capital(u) && !deAuxForms().contains(low(u))) {
            while (k + 1 < n && capital(c.units[size_t(k + 1)]) && !det)
                ++k; // "Herr Müller"
            return k;
        }
        if (!det || deVerbish(u, false) || deAux(u))
            return -1;
    }
    return -1;
}

// Whether a German present-tense finite verb is in the third person
// singular ("hat", "sendet", "ist"), so that English adds its "-s".
bool Rules::deThirdSingular(const Unit& finite, const Clause& c) const {
    const QString l = low(finite);
    // "ich weiß", "weiß ich": the first person has the same form.
    if (l == u"weiß")
        for (const Unit& u : c.units)
            if (isWord(u) && low(u) == u"ich")
                return false;
    if (l == u"ist" || l == u"hat" || l == u"weiß" || l == u"tut")
        return true;
    if (!l.endsWith(u't') || l.endsWith(QLatin1String("te")))
        return false;
    // "-st" is the person of "du", except after a stem in s, ß or z ("liest",
    // "heißt", "passt"), where it is also the third person.
    const bool sStem = l.endsWith(QLatin1String("sst")) || l.endsWith(QStringLiteral("ßt")) ||
                       l.endsWith(QLatin1String("ist")) || l.endsWith(QLatin1String("est")) ||
                       l.endsWith(QLatin1String("zt"));
    if (l.endsWith(QLatin1String("st")) && !sStem)
        return false;
    for (const Unit& u : c.units)
        if (isWord(u) && ((low(u) == u"ihr" && !capital(u)) || low(u) == u"du"))
            return false;
    return !deAuxForms().contains(l) || l == u"wird";
}

// A full verb in the simple past ("ging", "spielten", "kaufte ... ein"); the
// auxiliaries and modals have readings of their own for it.
bool Rules::dePast(const Unit& u) const {
    const WordChoice* w = word(u);
    if (!w || w->unknown || deAux(u) || w->base.isEmpty())
        return false;
    QString l = low(u);
    if (const qsizetype dots = l.indexOf(QLatin1String(" ... ")); dots > 0)
        l = l.left(dots);
    return GermanSimplePast(l, w->base);
}

// The English form of a finite verb without "do": the past, or the third
// person singular of the present.
void Rules::englishFinite(Unit& finite, bool third, bool past) {
    if (past) {
        setReadings(finite, EnglishPast);
    } else if (third) {
        thirdSingular(finite);
    } else {
        // The one English verb whose plural present is no base form: a
        // reading the verb tables give as "be" ("sich verstehen" + "zuzüglich").
        static const QHash<QString, QString>& plural = RuleMap("en", "plural-present");
        setReadings(finite, [](const QString& r) {
            const QString first = r.section(u' ', 0, 0);
            const auto it = plural.constFind(first);
            return it == plural.constEnd() ? r : it.value() + r.mid(first.size());
        });
    }
}

// After "do" English takes the verb's base form, also where the
// dictionaries read the German form as inflected ("antwortet" -> "answers").
void Rules::englishBase(Unit& verb) {
    setReadings(verb, [](const QString& r) {
        const qsizetype blank = r.indexOf(u' ');
        const QString first = blank < 0 ? r : r.left(blank);
        const QString rest = blank < 0 ? QString() : r.mid(blank);
        const QString l = first.toLower();
        if (l == u"does" || l == u"has" || l == u"is")
            return r;
        if (l.size() > 4 && l.endsWith(QLatin1String("ies")))
            return first.chopped(3) + QStringLiteral("y") + rest;
        for (const char* e : {"ches", "shes", "sses", "xes", "oes"})
            if (l.endsWith(QLatin1String(e)))
                return first.chopped(2) + rest;
        if (l.size() > 3 && l.endsWith(u's') && !l.endsWith(QLatin1String("ss")) &&
            !l.endsWith(QLatin1String("us")) && !l.endsWith(QLatin1String("is")))
            return first.chopped(1) + rest;
        return r;
    });
}

// "muss ... geladen werden": after a modal the passive is "be" and the
// participle ("must be charged").
void Rules::modalPassive(const Unit& finite, std::vector<Unit>& verbs) {
    static const QSet<QString>& haveBeWill = RuleWords("de", "have-be-will");
    if (verbs.size() < 2 || !deAux(finite) || haveBeWill.contains(low(finite)) ||
        low(verbs[0]) != u"werden")
        return;
    const QString l = low(verbs[1]);
    const bool participle =
        l.startsWith(QLatin1String("ge")) || l.endsWith(QLatin1String("iert")) ||
        (word(verbs[1]) && !word(verbs[1])->unknown && word(verbs[1])->base != l);
    if (!participle)
        return;
    setReadings(verbs[0], [](const QString&) { return QStringLiteral("be"); });
    setReadings(verbs[1], EnglishParticiple);
}

// "darf nicht" forbids: "must not", never "may not".
void Rules::mustNot(Unit& finite) {
    static const QSet<QString>& duerfen = RuleWords("de", "duerfen");
    if (duerfen.contains(low(finite)))
        setReadings(finite, [](const QString&) { return QStringLiteral("must"); });
}

// Verbs that take a fixed preposition read it in English as one phrase:
// "wartet auf" -> "waits for", "freue mich auf" -> "look forward to",
// "hängt von ... ab" -> "depends on". The reflexive pronoun of such a verb
// has no English word.
void Rules::fixedPrepositions(Clause& c) {
    struct Row {
        QString verb, prep, english;
        QString englishPrep; // empty: the preposition goes
        bool reflexive;      // only with a reflexive pronoun
    };
    static const std::vector<Row> rows = [] {
        std::vector<Row> out;
        for (const DataRow& r : LoadDataTable(QStringLiteral("de-en/verb-prepositions.tsv"), 5))
            out.push_back({r.fields[0], r.fields[1], r.fields[2],
                           r.fields[3] == u"-" ? QString() : r.fields[3],
                           r.fields[4] == u"reflexive"});
        return out;
    }();
    static const QHash<QString, QString>& contracted = RuleMap("de", "contracted");
    static const QSet<QString>& reflexives = RuleWords("de", "reflexives");
    const int n = int(c.units.size());
    if (n < 3)
        return;
    // A particle closing the clause belongs to the verb ("hängt ... ab").
    const QString particle = isWord(c.units[size_t(n - 1)]) && !capital(c.units[size_t(n - 1)]) &&
                                     deParticles().contains(low(c.units[size_t(n - 1)]))
                                 ? low(c.units[size_t(n - 1)])
                                 : QString();
    int reflexive = -1;
    for (int k = 0; k < n && reflexive < 0; ++k)
        if (isWord(c.units[size_t(k)]) && reflexives.contains(low(c.units[size_t(k)])))
            reflexive = k;
    static const QMultiHash<QString, const Row*> byVerb = [] {
        QMultiHash<QString, const Row*> h;
        for (const Row& row : rows)
            h.insert(row.verb, &row);
        return h;
    }();
    // The first letters of the table's verbs and of their present forms,
    // separable particles taken off: a quick no for every other word.
    static const QSet<QString> stems = [] {
        QSet<QString> h;
        for (const Row& row : rows) {
            QString verb = row.verb;
            for (const QString& p : RuleList("de", "verb-table-prefixes"))
                if (verb.startsWith(p) && verb != p + QStringLiteral("en"))
                    verb = verb.mid(p.size());
            h.insert(verb.left(3));
            h.insert(GermanPresent(verb, Person::Third).left(3));
        }
        return h;
    }();
    for (int v = 0; v < n; ++v) {
        WordChoice* w = word(c.units[size_t(v)]);
        if (!w || w->unknown || w->asWritten || (capital(c.units[size_t(v)]) && v > 0) ||
            deAux(c.units[size_t(v)]))
            continue;
        // The dictionaries list some finite forms under themselves
        // ("sucht", "freut"); their infinitive is guessed then.
        QString form = low(c.units[size_t(v)]);
        const bool phrase = form.contains(u' ');
        // A dictionary phrase of the verb with its pronouns ("freut sich",
        // "ich freue mich") is read whole: its subject and person are
        // written into the reading here.
        QString phraseSubject;
        if (phrase) {
            QStringList parts = form.split(u' ', Qt::SkipEmptyParts);
            static const QSet<QString>& subjects = RuleWords("de", "subjects");
            if (parts.size() == 3 && subjects.contains(parts.front()))
                phraseSubject = parts.takeFirst();
            if (parts.size() != 2 || !reflexives.contains(parts.back()))
                continue;
            form = parts.front();
        }
        QString base = phrase ? QString() : w->base;
        if (!byVerb.contains(base) && !byVerb.contains(particle + base)) {
            if (form.size() < 4 ||
                !(form.endsWith(u't') || form.endsWith(u'e') ||
                  form.endsWith(QLatin1String("en"))) ||
                !stems.contains(form.left(3)))
                continue;
            for (const QString& inf :
                 QStringList{form} + GermanInfinitives(form) + LemmaCandidates(m_source, form))
                if (byVerb.contains(inf) ||
                    (!particle.isEmpty() && byVerb.contains(particle + inf))) {
                    base = inf;
                    break;
                }
        }
        if (phrase && reflexive < 0)
            reflexive = n; // the phrase holds its own reflexive pronoun
        const bool separated = !particle.isEmpty() && byVerb.contains(particle + base);
        const QString verb = separated ? particle + base : base;
        if (!byVerb.contains(verb))
            continue;
        // The readings become the infinitive's: the finite form is made anew.
        if (!separated)
            w->base = verb;
        for (auto it = byVerb.constFind(verb); it != byVerb.constEnd() && it.key() == verb; ++it) {
            const Row& row = **it;
            if (row.reflexive && reflexive < 0)
                continue;
            const QString prep = row.prep;
            int p = -1;
            for (int k = 0; k < n - (separated ? 1 : 0) && p < 0; ++k) {
                const QString l = low(c.units[size_t(k)]);
                if (k != v && isWord(c.units[size_t(k)]) &&
                    (l == prep || contracted.value(l) == prep))
                    p = k;
            }
            if (p < 0)
                continue;
            QString reading = row.english;
            if (phrase) {
                const bool third = phraseSubject == u"er" || phraseSubject == u"es" ||
                                   (phraseSubject.isEmpty() && form.endsWith(u't') &&
                                    !form.endsWith(QLatin1String("st")));
                if (third)
                    reading = EnglishThirdSingular(reading);
                if (!phraseSubject.isEmpty()) {
                    QString pronoun = CuratedReading(m_source, m_target, phraseSubject).text;
                    if (phraseSubject == u"sie")
                        pronoun =
                            form.endsWith(u't') ? QStringLiteral("she") : QStringLiteral("they");
                    if (w->initial && !pronoun.isEmpty())
                        pronoun[0] = pronoun.at(0).toUpper();
                    reading = pronoun + u' ' + reading;
                }
            }
            setFront(*w, reading);
            w->pos = lexfmt::PosVerb;
            // The particle stays for the clause rules to join; the joined
            // verb keeps this reading.
            if (separated)
                m_fixed.insert(c.units[size_t(v)].word, row.english);
            WordChoice* pw = word(c.units[size_t(p)]);
            const bool withArticle = contracted.contains(low(c.units[size_t(p)]));
            const QString ep = row.englishPrep;
            std::vector<Unit> kept;
            for (int k = 0; k < n; ++k) {
                if (k == reflexive && row.reflexive)
                    continue;
                if (k == p && ep.isEmpty() && !withArticle)
                    continue;
                kept.push_back(c.units[size_t(k)]);
            }
            if (pw && !pw->unknown)
                setFront(*pw, ep.isEmpty()  ? QStringLiteral("the")
                              : withArticle ? ep + QStringLiteral(" the")
                                            : ep);
            c.units = std::move(kept);
            return;
        }
    }
}

// "fängt ... an": a particle closing a main clause belongs to the finite
// verb; the joined verb is looked up and the particle leaves the clause.
void Rules::joinSeparable(Clause& c, int finite) {
    const int n = int(c.units.size());
    if (finite < 0 || finite + 1 >= n - 0 || !m_lookup)
        return;
    Unit& last = c.units[size_t(n - 1)];
    Unit& verb = c.units[size_t(finite)];
    WordChoice* v = word(verb);
    if (n - 1 == finite || !isWord(last) || capital(last) || !deParticles().contains(low(last)) ||
        !v || v->unknown || deAux(verb) || v->source.contains(u' '))
        return;
    if (v->base.contains(u'|'))
        return;
    QStringList roots{v->base};
    roots << GermanInfinitives(low(verb)) << LemmaCandidates(m_source, low(verb));
    // An infinitive first: a finite form listed under itself ("ruft") would
    // find a rare joined form ("anruft") before the verb ("anrufen").
    std::stable_partition(roots.begin(), roots.end(),
                          [](const QString& r) { return r.endsWith(u'n'); });
    WordChoice joined;
    bool found = false;
    for (const QString& root : roots)
        if (!root.isEmpty() && m_lookup(low(last) + root, joined) && !joined.senses.isEmpty()) {
            found = true;
            break;
        }
    if (!found)
        return;
    takeReadings(*v, joined);
    if (v->initial) // "Schalten Sie ... aus": the joined verb opens the sentence
        for (QString& r : v->senses)
            if (!r.isEmpty())
                r[0] = r.at(0).toUpper();
    v->pos = lexfmt::PosVerb;
    v->source += QStringLiteral(" ... ") + text(last);
    if (const QString fixed = m_fixed.value(verb.word); !fixed.isEmpty())
        setFront(*v, fixed);
    c.units.pop_back();
}

// Perfect and passive: the verb after "haben" becomes an English past
// participle ("hat ... erhalten" -> "has received"); a German passive with
// "werden" becomes "is/are/was/were" + participle.
void Rules::englishVerbForms(Unit& finite, std::vector<Unit>& verbs) {
    if (verbs.empty())
        return;
    modalPassive(finite, verbs);
    static const QSet<QString>& haben = RuleWords("de", "english-verb-forms-haben");
    static const QHash<QString, QString>& passive = RuleMap("de-en", "passive");
    Unit& v = verbs.front();
    const WordChoice* w = word(v);
    if (!w || w->unknown)
        return;
    const QString l = low(v);
    // A participle the dictionaries list under itself ("installiert") still
    // has the shape of one.
    const bool listedParticiple = l.endsWith(QLatin1String("iert")) ||
                                  (l.startsWith(QLatin1String("ge")) && l.endsWith(u't'));
    // A strong participle ("geschrieben", "verschoben") ends like an
    // infinitive but has a base form of its own.
    const bool participleShape =
        ((l != w->base || listedParticiple) && !l.endsWith(QLatin1String("en")) &&
         (l.endsWith(u't') || l.startsWith(QLatin1String("ge")))) ||
        (l.endsWith(QLatin1String("en")) && !w->base.isEmpty() && w->base != l &&
         !w->base.contains(u'|') && !w->base.contains(u' '));
    const bool baseReadings = (!w->senseFlags.empty() && (w->senseFlags[0] & lexfmt::SenseVerb)) ||
                              (l != w->base && !w->base.isEmpty());
    const QString fl = low(finite);
    if (haben.contains(fl) && baseReadings) {
        setReadings(v, EnglishParticiple);
    } else if (passive.contains(fl) && participleShape) {
        setReadings(v, EnglishParticiple);
        if (WordChoice* fw = word(finite); fw && !fw->unknown) {
            fw->senses.prepend(passive.value(fl));
            fw->subjects.insert(fw->subjects.begin(), 0);
            fw->senseFlags.clear();
            fw->genders.clear();
        }
    }
}

void Rules::germanToEnglish() {
    // A dictionary phrase that opens a polite command ("Bitte beachten" ->
    // "nota bene") before "Sie" is its two words again: the command rule
    // reads "Bitte beachten Sie" -> "Please note".
    static const QSet<QString>& openers = RuleWords("de", "command-openers");
    for (Clause& c : m_clauses) {
        if (c.units.size() < 3 || c.units[0].own != 3 || !m_lookup || text(c.units[1]) != u"Sie")
            continue;
        Unit& u = c.units[0];
        WordChoice* w = word(u);
        if (!w || w->unknown || w->asWritten || u.tokens[size_t(u.lead) + 1].kind != Token::Space ||
            !openers.contains(u.tokens[size_t(u.lead)].text.toLower()))
            continue;
        WordChoice a, b;
        if (m_lookup(u.tokens[size_t(u.lead)].text, a) &&
            m_lookup(u.tokens[size_t(u.lead) + 2].text, b) && (b.entryPos & lexfmt::PosVerb))
            splitPhraseUnit(c, 0, std::move(a), std::move(b), w->initial);
    }
    // "und", "oder", "aber" join clauses of their own: "Das Haus ist groß
    // und sie ist klein" is two clauses without a comma.
    static const QSet<QString>& coordinators = RuleWords("de", "coordinators");
    std::vector<Clause> split;
    for (Clause& c : m_clauses) {
        size_t from = 0;
        for (size_t k = 1; k + 1 < c.units.size(); ++k)
            if (isWord(c.units[k]) && coordinators.contains(low(c.units[k])) &&
                (deSubjectPronoun(c.units[k + 1]) || low(c.units[k + 1]) == u"sie" ||
                 deDeterminers().contains(low(c.units[k + 1])))) {
                Clause part = c;
                part.units.assign(c.units.begin() + long(from), c.units.begin() + long(k));
                part.segment = true;
                split.push_back(std::move(part));
                from = k;
            }
        if (from == 0) {
            split.push_back(std::move(c));
            continue;
        }
        Clause part = c;
        part.units.assign(c.units.begin() + long(from), c.units.end());
        part.segment = true;
        part.before = QStringLiteral("and");
        split.push_back(std::move(part));
    }
    // Segments of one clause share its pieces; they are written back as one.
    auto join = [&](std::vector<Clause>& parts) {
        std::vector<Clause> out;
        for (Clause& c : parts) {
            if (!out.empty() && c.segment && out.back().first == c.first) {
                out.back().units.insert(out.back().units.end(), c.units.begin(), c.units.end());
                continue;
            }
            out.push_back(std::move(c));
        }
        return out;
    };
    m_clauses = std::move(split);
    germanClauses();
    m_clauses = join(m_clauses);
}

void Rules::germanClauses() {
    for (Clause& c : m_clauses) {
        fixedPrepositions(c);
        agoSpans(c);
        countryArticles(c);
    }
    // The reflexive "sich" has no English word in most verbs ("befindet
    // sich" -> "is", "schaltet sich ab" -> "switches off").
    for (Clause& c : m_clauses) {
        std::vector<Unit> kept;
        for (const Unit& u : c.units)
            if (!(isWord(u) && low(u) == u"sich" && c.units.size() > 2 && word(u) &&
                  !word(u)->unknown)) // an unknown word stays in sight
                kept.push_back(u);
        c.units = std::move(kept);
    }
    // "würden uns freuen" -> "would be glad": a reflexive pronoun of a verb
    // read as a state ("be glad", "be interested") has no English word.
    static const QSet<QString>& reflexives = RuleWords("de", "reflexives");
    static const QSet<QString>& stateOpeners = RuleWords("en", "state-verb-openers");
    for (Clause& c : m_clauses) {
        bool state = false;
        for (const Unit& u : c.units)
            if (const WordChoice* w = word(u);
                w && !w->unknown && !w->senses.isEmpty() && (w->pos & lexfmt::PosVerb) &&
                !deAux(u) && w->senses.front().contains(u' ') &&
                stateOpeners.contains(w->senses.front().section(u' ', 0, 0)))
                state = true;
        if (!state || c.units.size() < 3)
            continue;
        std::vector<Unit> kept;
        for (const Unit& u : c.units)
            if (!(isWord(u) && reflexives.contains(low(u)) && word(u) && !word(u)->unknown))
                kept.push_back(u);
        c.units = std::move(kept);
    }
    for (int i = 0; i < int(m_clauses.size()); ++i) {
        Clause& c = m_clauses[size_t(i)];
        const QString first = low(c.units[0]);
        const bool start = i == 0 || c.before == u"," || c.before == u";" || c.before == u":";
        const bool conj = deSubordinators().contains(first) && (start || c.before == u",") &&
                          !(i == 0 && m_final == u'?' && (first == u"wie" || first == u"wo"));
        const bool relative = c.before == u"," && deRelatives().contains(first) && i > 0;
        const int n = int(c.units.size());
        const bool verbAtEnd = n >= 2 && deVerbish(c.units[size_t(n - 1)], false);
        const bool zuInfinitive = n >= 2 && low(c.units[size_t(n - 2)]) == u"zu";
        // A clause that goes on the main clause after a relative clause
        // ("Der Vertrag, den ..., ist gültig") loses the comma too.
        if (i > 0 && c.before == u"," && m_clauses[size_t(i - 1)].relative && c.beforePiece >= 0 &&
            (deAux(c.units[0]) || (pos(c.units[0]) & lexfmt::PosVerb)))
            m_pieces[size_t(c.beforePiece)].dropped = true;
        if ((conj || relative) && verbAtEnd && !zuInfinitive && !(first == u"als" && n < 3)) {
            c.relative = relative && !conj;
            if (c.relative)
                if (WordChoice* w = word(c.units[0]); w && !w->unknown) {
                    // A defining relative without its comma: "that".
                    QStringList senses{QStringLiteral("that")};
                    for (const QString& r : w->senses)
                        if (r.compare(senses.front(), Qt::CaseInsensitive) != 0)
                            senses << r;
                    w->senses = senses;
                    w->subjects.assign(size_t(senses.size()), 0);
                    w->senseFlags.clear();
                    w->genders.clear();
                }
            c.sub = true;
            germanSub(c);
            dropCommaBefore(c, i);
            // English has no comma before "that" or a defining relative.
            if ((first == u"dass" || first == u"daß" || relative) && c.beforePiece >= 0 &&
                c.before == u",")
                m_pieces[size_t(c.beforePiece)].dropped = true;
            continue;
        }
        if (zuInfinitive)
            dropCommaBefore(c, i);
        if (first == u"um" && n >= 3 && low(c.units[size_t(n - 2)]) == u"zu") {
            // "um die Rechnung zu bezahlen" -> "in order to pay the invoice"
            std::vector<Unit> out;
            Unit um = c.units[0];
            if (WordChoice* w = word(um); w && !w->unknown) {
                w->senses.prepend(QStringLiteral("in order"));
                w->genders.clear();
                w->senseFlags.clear();
                w->subjects.insert(w->subjects.begin(), 0);
            }
            out.push_back(um);
            out.push_back(c.units[size_t(n - 2)]);
            out.push_back(c.units[size_t(n - 1)]);
            for (int k = 1; k < n - 2; ++k)
                out.push_back(c.units[size_t(k)]);
            c.units = std::move(out);
            continue;
        }
        c.fronted = i > 0 && m_clauses[size_t(i - 1)].sub && c.before == u",";
        germanMain(c, i);
    }
}

void Rules::germanSub(Clause& c) {
    const int n = int(c.units.size());
    int j = n - 1;
    while (j > 1 && n - j <= 3 && deVerbish(c.units[size_t(j - 1)], true) &&
           !capital(c.units[size_t(j - 1)]))
        --j;
    // "weil es zu teuer ist": "zu" before a predicate adjective keeps it.
    if (j > 1 && j < n - 1 && low(c.units[size_t(j - 1)]) == u"zu" &&
        !(pos(c.units[size_t(j)]) & lexfmt::PosVerb))
        ++j;
    // Cluster: units j..n-1, German order; English takes them reversed.
    std::vector<Unit> cluster(c.units.begin() + j, c.units.end());
    std::reverse(cluster.begin(), cluster.end());
    {
        std::vector<Unit> verbs(cluster.begin() + 1, cluster.end());
        englishVerbForms(cluster.front(), verbs);
        std::copy(verbs.begin(), verbs.end(), cluster.begin() + 1);
    }
    {
        std::vector<Unit> verbs(cluster.begin() + 1, cluster.end());
        std::vector<Unit> middle(c.units.begin(), c.units.begin() + j);
        passiveBy(cluster.front(), verbs, middle);
    }
    knowVerb(cluster.front());
    const Unit& finite = cluster.front();
    const bool past = cluster.size() == 1 && dePast(finite);
    const bool third = !past && deThirdSingular(finite, c);
    const bool aux = deAux(finite);
    int subjEnd = 0; // after the conjunction or relative
    const bool relative = deRelatives().contains(low(c.units[0])) && c.before == u",";
    if (!relative || (n > 1 && deSubjectPronoun(c.units[1]))) {
        const int e = deSubjectEnd(c, 1);
        if (e >= 1 && e < j)
            subjEnd = e;
    }
    std::vector<Unit> out(c.units.begin(), c.units.begin() + subjEnd + 1);
    std::vector<Unit> rest(c.units.begin() + subjEnd + 1, c.units.begin() + j);
    auto neg = std::find_if(rest.begin(), rest.end(), [&](const Unit& u) { return deNegation(u); });
    std::optional<Unit> negation;
    if (neg != rest.end()) {
        negation = *neg;
        rest.erase(neg);
    }
    if (negation)
        mustNot(cluster.front());
    if (!negation && cluster.size() == 2 && perfectInPast(cluster[0], {cluster[1]}, c)) {
        // "den wir gestern erhalten haben" -> "that we received yesterday"
        setReadings(cluster[1], EnglishPast);
        out.push_back(cluster[1]);
        out.insert(out.end(), rest.begin(), rest.end());
        c.units = std::move(out);
        return;
    }
    if (negation && !aux && cluster.size() == 1) {
        out.push_back(insert(past    ? QStringLiteral("did")
                             : third ? QStringLiteral("does")
                                     : QStringLiteral("do"),
                             lexfmt::PosVerb));
        out.push_back(*negation);
        englishBase(cluster.front());
        out.push_back(cluster.front());
    } else {
        englishFinite(cluster.front(), third, past);
        out.push_back(cluster.front());
        if (negation)
            out.push_back(*negation);
        out.insert(out.end(), cluster.begin() + 1, cluster.end());
    }
    out.insert(out.end(), rest.begin(), rest.end());
    c.units = std::move(out);
}

// Dictionaries list many participles as words of their own, read as
// English participles ("verkauft" -> "sold", "erfolgt" -> "taken place").
// Verbs without "ge-" have the same form in the present ("Die Firma verkauft
// Autos"): as the finite verb after its subject, or before a subject
// pronoun, it takes the readings of its verb, which then agree as a present.
bool Rules::listedParticipleAsPresent(const Clause& c, int f) const {
    if (f <= 0 || size_t(f) >= c.units.size())
        return false;
    const Unit& u = c.units[size_t(f)];
    const WordChoice* w = word(u);
    const QString l = low(u);
    if (!w || w->unknown || w->asWritten || deAux(u) || w->senses.isEmpty() || w->base != l ||
        capital(u) || !l.endsWith(u't') || l.startsWith(QLatin1String("ge")) || l.contains(u' ') ||
        w->senses.front().endsWith(u's'))
        return false;
    const Unit& before = c.units[size_t(f - 1)];
    const WordChoice* bw = word(before);
    const bool subjectBefore = isName(before) || deSubjectPronoun(before) ||
                               (bw && !bw->unknown && capital(before) && nounReading(*bw));
    const bool pronounAfter =
        size_t(f) + 1 < c.units.size() && deSubjectPronoun(c.units[size_t(f) + 1]);
    return subjectBefore || pronounAfter;
}

void Rules::presentFromListedParticiple(Clause& c, int f) {
    if (!listedParticipleAsPresent(c, f))
        return;
    const QString l = low(c.units[size_t(f)]);
    QStringList stems{l.chopped(1) + QStringLiteral("en")};
    if (l.endsWith(QLatin1String("et")))
        stems << l.chopped(2) + QStringLiteral("en");
    WordChoice* w = word(c.units[size_t(f)]);
    for (const QString& stem : stems)
        if (takeVerbEntry(*w, stem)) {
            // The everyday reading of the verb, where the dictionary leads
            // with a rare one ("verkaufen" -> "purvey").
            setFront(*w, CuratedReading(m_source, m_target, stem).text);
            return;
        }
}

// The entry of the verb `stem` in place of the word's own, read as a verb;
// false where the dictionaries list no such verb.
bool Rules::takeVerbEntry(WordChoice& w, const QString& stem) const {
    WordChoice v;
    if (!m_lookup || !m_lookup(stem, v) || v.base != stem || !(v.entryPos & lexfmt::PosVerb) ||
        v.senses.isEmpty())
        return false;
    takeReadings(w, v);
    w.entryPos = v.entryPos;
    w.pos = lexfmt::PosVerb;
    return true;
}

void Rules::germanMain(Clause& c, int index) {
    int n = int(c.units.size());
    int f = -1;
    if (index == 0 && m_final == u'?' && n > 2)
        verbFirstQuestion(c.units[0]);
    for (int i = 0; i < n && i < 8 && f < 0; ++i) {
        const Unit& u = c.units[size_t(i)];
        if (!isWord(u))
            continue;
        const bool verb = (pos(u) & lexfmt::PosVerb) ||
                          (i > 0 && deVerbish(u, false) && !low(u).startsWith(QLatin1String("ge")));
        if (deAux(u) || ((i == 0 || !capital(u)) && verb && !(word(u)->source.contains(u' '))))
            f = i;
    }
    // A participle the dictionaries list as an adjective ("bestellt") is the
    // present of its verb right after the subject ("Er bestellt ein Buch").
    for (int i = 1; f < 0 && i < n && i < 8; ++i)
        if (listedParticipleAsPresent(c, i))
            f = i;
    if (f < 0)
        return;
    // "die Rechnung zu bezahlen": an infinitive clause puts "to pay" first.
    if (f > 0 && f == n - 1 && low(c.units[size_t(f - 1)]) == u"zu") {
        std::vector<Unit> out{c.units[size_t(f - 1)], c.units[size_t(f)]};
        out.insert(out.end(), c.units.begin(), c.units.begin() + f - 1);
        c.units = std::move(out);
        return;
    }
    bool third = deThirdSingular(c.units[size_t(f)], c);
    knowVerb(c.units[size_t(f)]);
    joinSeparable(c, f);
    n = int(c.units.size());
    presentFromListedParticiple(c, f);
    const Unit finite = c.units[size_t(f)];
    const bool past = dePast(finite);
    third = third && !past;
    const bool aux = deAux(finite);
    const bool copula = deCopula().contains(low(finite));

    // Subject behind the finite verb (inversion) or before it.
    int s = -1, e = -1;
    // "Können Sie mir sagen, wo ...?": a verb-first clause opening a
    // question is the question, whatever clauses follow it.
    bool question =
        m_final == u'?' && (index == int(m_clauses.size()) - 1 || (index == 0 && f == 0));
    if (f + 1 < n) {
        const Unit& next = c.units[size_t(f + 1)];
        const bool pronoun = deSubjectPronoun(next) || (low(next) == u"sie");
        const QString pre = f > 0 ? low(c.units[0]) : QString();
        const bool nounGroupAllowed =
            f == 0 || (f > 0 && !deDeterminers().contains(pre) && !capital(c.units[0])) ||
            (f > 0 && index == 0 && !deDeterminers().contains(pre) &&
             (pos(c.units[0]) & (lexfmt::PosAdv | lexfmt::PosFunction)));
        const bool subjectFirst =
            f > 0 && (deSubjectPronoun(c.units[0]) || text(c.units[0]) == u"Sie" ||
                      (isName(c.units[0]) && deSubjectEnd(c, 0) == f - 1));
        if (pronoun && !subjectFirst) {
            s = e = f + 1;
        } else if (nounGroupAllowed && (deDeterminers().contains(low(next)) || isName(next))) {
            e = deSubjectEnd(c, f + 1);
            s = e >= 0 ? f + 1 : -1;
        }
    }
    const bool polite = s >= 0 && s == e && text(c.units[size_t(s)]) == u"Sie" && !question;
    const bool please = f == 0 || (f == 1 && low(c.units[0]) == u"bitte");
    // After a fronted clause the verb comes first by inversion ("Wenn ...,
    // dürfen Sie ..."), and a modal with "Sie" asks or states, never orders.
    static const QSet<QString>& modals = RuleWords("de", "modals");
    const bool imperative = polite && please && (f == 0 || low(c.units[0]) == u"bitte") &&
                            !c.fronted && !modals.contains(low(finite));
    // "Sie hat", "sie ist": with a verb in the third person singular the
    // pronoun is "she".
    const int sie = s >= 0 && s == e ? s : f == 1 ? 0 : -1;
    if (sie >= 0 && low(c.units[size_t(sie)]) == u"sie" && third)
        setReadings(c.units[size_t(sie)], [](const QString& r) {
            return !r.isEmpty() && r.at(0).isUpper() ? QStringLiteral("She")
                                                     : QStringLiteral("she");
        });
    if (f == 0 && s < 0 && !imperative)
        return; // no subject found after a verb-first clause: leave it

    // The verbs that close the bracket.
    int j = n;
    if (aux || copula) {
        const int from = s >= 0 ? e + 1 : f + 1;
        // After "haben" an adjective-like last word is a participle ("bezahlt").
        const bool perfect = aux && !copula;
        auto closing = [&](const Unit& u) {
            if (deVerbish(u, copula))
                return true;
            const WordChoice* w = word(u);
            const QString l = low(u);
            return perfect && w && !w->unknown && !capital(u) && (w->pos & lexfmt::PosAdj) &&
                   (l.endsWith(u't') || l.endsWith(QLatin1String("en")));
        };
        while (j - 1 >= from && n - (j - 1) <= 3 && closing(c.units[size_t(j - 1)]))
            --j;
        // "ist zu hoch": "zu" keeps its adjective.
        if (j < n && j - 1 > f && low(c.units[size_t(j - 1)]) == u"zu" &&
            !(pos(c.units[size_t(j)]) & lexfmt::PosVerb))
            j = n;
    }
    std::vector<Unit> cluster(c.units.begin() + j, c.units.end());
    std::reverse(cluster.begin(), cluster.end());
    if (copula)
        for (Unit& u : cluster)
            if (WordChoice* w = word(u);
                w && !w->unknown && !deAux(u) && !(w->pos & lexfmt::PosVerb)) {
                if (const QString r = CuratedPredicateReading(m_source, m_target, low(u));
                    !r.isEmpty())
                    setFront(*w, r);
                else
                    adjectiveReading(*w);
            }

    std::vector<Unit> prefield(c.units.begin(), c.units.begin() + f);
    std::vector<Unit> subject;
    if (s >= 0)
        subject.assign(c.units.begin() + s, c.units.begin() + e + 1);
    std::vector<Unit> rest;
    for (int i = f + 1; i < j; ++i)
        if (s < 0 || i < s || i > e)
            rest.push_back(c.units[size_t(i)]);
    std::optional<Unit> negation;
    for (auto it = rest.begin(); it != rest.end(); ++it)
        if (deNegation(*it)) {
            negation = *it;
            rest.erase(it);
            break;
        }

    timeToEnd(rest);
    passiveBy(finite, cluster, rest);
    if (!aux && !copula)
        likeDoing(finite, rest);
    std::vector<Unit> out;
    static const QSet<QString>& presentSein = RuleWords("de", "present-sein");
    if (!question && !imperative && !past && (!aux || presentSein.contains(low(finite))) &&
        cluster.empty() == !copula && cluster.size() <= 1 && sinceClause(c)) {
        // "wohnt seit drei Jahren in Hamburg" -> "has lived in Hamburg for
        // three years": a state lasting up to now is the English perfect.
        Unit fin = finite;
        if (copula) {
            setReadings(fin, [](const QString&) { return QStringLiteral("been"); });
        } else {
            englishBase(fin);
            setReadings(fin, EnglishParticiple);
        }
        out = prefield;
        out.insert(out.end(), subject.begin(), subject.end());
        out.push_back(
            insert(third ? QStringLiteral("has") : QStringLiteral("have"), lexfmt::PosVerb));
        if (negation)
            out.push_back(*negation);
        out.push_back(fin);
        out.insert(out.end(), cluster.begin(), cluster.end());
        out.insert(out.end(), rest.begin(), rest.end());
        c.units = std::move(out);
        return;
    }
    if (!imperative && (!question || (f == 0 && s >= 0)) && perfectInPast(finite, cluster, c)) {
        // "hat ... gestern unterschrieben" -> "signed ... yesterday"; with
        // "not" or as a question "did" and the verb's base reading.
        Unit verb = cluster.front();
        WordChoice base;
        bool withDid = false;
        if ((negation || question) && m_lookup) {
            // The infinitive's readings: the participle's own may be
            // inflected ("gearbeitet" -> "worked").
            const QString p = low(verb);
            QStringList infinitives{word(verb)->base};
            infinitives << LemmaCandidates(m_source, p);
            for (const QString& inf : infinitives)
                if (inf != p && inf.endsWith(u'n') && m_lookup(inf, base) &&
                    !base.senses.isEmpty()) {
                    withDid = true;
                    break;
                }
        }
        out = prefield;
        if (withDid) {
            setReadings(verb, [&](const QString&) { return base.senses.front(); });
            if (question) {
                out.push_back(insert(QStringLiteral("did"), lexfmt::PosVerb));
                out.insert(out.end(), subject.begin(), subject.end());
            } else {
                out.insert(out.end(), subject.begin(), subject.end());
                out.push_back(insert(QStringLiteral("did"), lexfmt::PosVerb));
            }
            if (negation)
                out.push_back(*negation);
            out.push_back(verb);
            out.insert(out.end(), rest.begin(), rest.end());
            c.units = std::move(out);
            return;
        }
        if (!negation && !question) {
            setReadings(verb, EnglishPast);
            out.insert(out.end(), subject.begin(), subject.end());
            out.push_back(verb);
            out.insert(out.end(), rest.begin(), rest.end());
            c.units = std::move(out);
            return;
        }
        out.clear();
    }
    Unit fin = finite;
    englishVerbForms(fin, cluster);
    if (negation)
        mustNot(fin);
    if (imperative) {
        out = prefield;
        out.push_back(fin);
        if (negation) {
            out.insert(out.end() - 1, insert(QStringLiteral("do"), lexfmt::PosVerb));
            out.insert(out.end() - 1, *negation);
        }
        out.insert(out.end(), cluster.begin(), cluster.end());
        out.insert(out.end(), rest.begin(), rest.end());
        c.units = std::move(out);
        return;
    }
    // "Warum antwortet er nicht?": after a question word English asks with
    // the verb (or "do") before the subject, as in a yes-no question.
    static const QSet<QString>& questionWords = RuleWords("de", "question-words");
    const bool whQuestion =
        f == 1 && s >= 0 && m_final == u'?' && questionWords.contains(low(c.units[0]));
    if (whQuestion)
        question = true;
    const bool doSupport = !aux && !copula && (negation || ((f == 0 || whQuestion) && question));
    // "Er denkt oft an ...": a frequency adverb stands before an English
    // full verb and after an auxiliary ("He often thinks", "is often
    // closed", "has already paid").
    std::optional<Unit> midAdverb;
    if (!question && !doSupport && !imperative && (s >= 0 || f > 0)) {
        static const QSet<QString>& frequency = RuleWords("de", "frequency");
        for (auto it = rest.begin(); it != rest.end(); ++it) {
            if (!isWord(*it) || !frequency.contains(low(*it)) || word(*it)->unknown)
                continue;
            // "noch ein", "noch 10": "another", not "still".
            const auto next = it + 1;
            if (low(*it) == u"noch" && next != rest.end() &&
                (!isWord(*next) || deDeterminers().contains(low(*next))))
                break;
            midAdverb = *it;
            rest.erase(it);
            break;
        }
    }
    const QString doForm = past    ? QStringLiteral("did")
                           : third ? QStringLiteral("does")
                                   : QStringLiteral("do");
    out = prefield;
    if ((f == 0 || whQuestion) && question) {
        if (doSupport) {
            out.push_back(insert(doForm, lexfmt::PosVerb));
            out.insert(out.end(), subject.begin(), subject.end());
            if (negation)
                out.push_back(*negation);
            englishBase(fin);
            out.push_back(fin);
        } else {
            englishFinite(fin, third, past);
            out.push_back(fin);
            out.insert(out.end(), subject.begin(), subject.end());
            if (negation)
                out.push_back(*negation);
        }
    } else {
        out.insert(out.end(), subject.begin(), subject.end());
        if (doSupport) {
            out.push_back(insert(doForm, lexfmt::PosVerb));
            out.push_back(*negation);
            englishBase(fin);
            out.push_back(fin);
        } else {
            englishFinite(fin, third, past);
            const bool before = midAdverb && !aux && !copula;
            if (before)
                out.push_back(*midAdverb);
            out.push_back(fin);
            if (negation)
                out.push_back(*negation);
            if (midAdverb && !before)
                out.push_back(*midAdverb);
        }
    }
    out.insert(out.end(), cluster.begin(), cluster.end());
    out.insert(out.end(), rest.begin(), rest.end());
    c.units = std::move(out);
}

// ------------------------------------------- English and French to German

const QSet<QString>& enAux() {
    static const QSet<QString>& s = WordSet(QStringLiteral("en"), QStringLiteral("auxiliaries"));
    return s;
}
const QSet<QString>& frAux() {
    static const QSet<QString>& s = WordSet(QStringLiteral("fr"), QStringLiteral("auxiliaries"));
    return s;
}

bool Rules::xxAux(const Unit& u) const {
    return isWord(u) && (m_source == u"en" ? enAux() : frAux()).contains(low(u));
}

bool Rules::xxSubjectPronoun(const Unit& u) const {

    return isWord(u) && WordSet(m_source, QStringLiteral("subject-pronouns")).contains(low(u));
}

bool Rules::xxDeterminer(const Unit& u) const {

    return isWord(u) && WordSet(m_source, QStringLiteral("determiners")).contains(low(u));
}

bool Rules::xxVerb(const Unit& u) const {
    const WordChoice* w = word(u);
    if (!w || w->unknown || u.added)
        return false;
    if (w->pos & lexfmt::PosVerb)
        return true;
    const QString l = low(u);
    if (m_source == u"en" && l.endsWith(QLatin1String("ed")) && (w->pos & lexfmt::PosAdj))
        return true; // "received": a participle listed as an adjective
    if (m_source == u"en")
        return (w->entryPos & lexfmt::PosVerb) &&
               (l.endsWith(QLatin1String("ed")) || l.endsWith(QLatin1String("ing")) ||
                l != w->base);
    return (w->entryPos & lexfmt::PosVerb) &&
           (l.endsWith(QStringLiteral("é")) || l.endsWith(QLatin1String("er")) ||
            l.endsWith(QLatin1String("ir")) || l.endsWith(QLatin1String("re")) ||
            l.endsWith(QLatin1String("is")) || l.endsWith(QLatin1String("it")));
}

Person Rules::xxPerson(const Clause& c, int s, int e) const {
    if (s < 0)
        return Person::Third;
    const QString l = low(c.units[size_t(s)]);
    if (s == e) {
        if (l == u"i" || l == u"je" || l == u"j'")
            return Person::First;
        if (l == u"we" || l == u"nous")
            return Person::FirstPlural;
        if (l == u"you" || l == u"vous" || l == u"they" || l == u"ils" || l == u"elles")
            return Person::ThirdPlural;
        if (l == u"tu")
            return Person::Second;
    }
    const Unit& head = c.units[size_t(e)];
    if (const WordChoice* w = word(head)) {
        const QString src = w->source.toLower();
        // A plural listed as a headword opening the sentence ("Prices have").
        const bool headword = w->pos == 0 && w->entryPos == 0 && !w->senses.isEmpty() &&
                              !w->senses.front().isEmpty() && w->senses.front().at(0).isUpper();
        if (m_source == u"en" && enPlural(*w) && (w->base != src || nounReading(*w) || headword))
            return Person::ThirdPlural;
        if (m_source == u"fr" && s < e &&
            (low(c.units[size_t(s)]) == u"les" || low(c.units[size_t(s)]) == u"des" ||
             low(c.units[size_t(s)]).endsWith(u's')))
            return Person::ThirdPlural;
    }
    return Person::Third;
}

// An English word in its base form that can be a verb ("visit", "switch").
bool Rules::enBaseVerb(const Unit& u) const {
    const WordChoice* w = word(u);
    constexpr uint8_t function = lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction;
    return w && !w->unknown && !u.added && (w->entryPos & lexfmt::PosVerb) &&
           !(w->entryPos & function) && !(w->pos & function) && low(u) == w->base &&
           !xxDeterminer(u) && !xxSubjectPronoun(u) && !xxAux(u);
}

// Puts a verb reading first where the dictionary lists a noun first: after
// "will", "can" or in a command, "visit" is "besuchen", not "Besuch".
void Rules::preferVerbReading(Unit& u) {
    WordChoice* w = word(u);
    if (!w || w->unknown || w->asWritten || w->senses.isEmpty())
        return;
    if (const QString v = CuratedVerbReading(m_source, m_target, w->base); !v.isEmpty()) {
        setFront(*w, v);
        w->senses.front() = v; // a verb in small letters, whatever led before
        w->pos = lexfmt::PosVerb;
        return;
    }
    auto verbLike = [&](int i) {
        // German verbs are written in small letters; a capital is a noun,
        // unless a verb closes the reading ("Bescheid geben").
        const QString& r = w->senses[i];
        const QString last = r.section(u' ', -1);
        if (last.isEmpty() || !last.at(0).isLower())
            return false;
        if (i < int(w->senseFlags.size()) && (w->senseFlags[size_t(i)] & lexfmt::SenseVerb))
            return true;
        return r.endsWith(QLatin1String("en")) || r.endsWith(QLatin1String("ern")) ||
               r.endsWith(QLatin1String("eln"));
    };
    if (verbLike(0))
        return;
    for (int i = 1; i < int(w->senses.size()); ++i)
        if (verbLike(i)) {
            w->senses.move(i, 0);
            if (i < int(w->subjects.size()))
                std::rotate(w->subjects.begin(), w->subjects.begin() + i,
                            w->subjects.begin() + i + 1);
            if (i < int(w->senseFlags.size()))
                std::rotate(w->senseFlags.begin(), w->senseFlags.begin() + i,
                            w->senseFlags.begin() + i + 1);
            if (i < int(w->genders.size()))
                std::rotate(w->genders.begin(), w->genders.begin() + i, w->genders.begin() + i + 1);
            w->pos = lexfmt::PosVerb;
            return;
        }
}

// An English command ("Switch off the device.", "Please send us ...", "Do
// not touch ...") is the German polite imperative: the verb first, then
// "Sie", a separable prefix at the end ("Schalten Sie das Gerät aus").
bool Rules::englishCommand(Clause& c, int index) {
    const int n = int(c.units.size());
    if (m_source != u"en" || c.sub || m_final == u'?' || n < 2)
        return false;
    const bool please = low(c.units[0]) == u"please";
    // "For questions, please contact us": "please" opens a command after a
    // comma too.
    const bool opens = index == 0 || c.fronted ||
                       (index > 0 && m_clauses[size_t(index - 1)].sub && c.before == u",") ||
                       (index > 0 && please && c.before == u",");
    if (!opens)
        return false;
    int p = 0;
    if (please)
        p = 1;
    // "Never run ...", "Always keep ...": the adverb follows "Sie".
    int adverb = -1;
    if (p + 1 < n && (low(c.units[size_t(p)]) == u"never" || low(c.units[size_t(p)]) == u"always"))
        adverb = p++;
    bool negated = false;
    if (p + 1 < n && low(c.units[size_t(p)]) == u"do not") {
        negated = true;
        p += 1;
    } else if (p + 2 < n &&
               (low(c.units[size_t(p)]) == u"do" || low(c.units[size_t(p)]) == u"don't")) {
        const bool dont = low(c.units[size_t(p)]) == u"don't";
        if (!dont && low(c.units[size_t(p + 1)]) != u"not")
            return false;
        negated = true;
        p += dont ? 1 : 2;
    }
    if (p >= n || !enBaseVerb(c.units[size_t(p)]))
        return false;
    // "Please" before a verb and a verb opening the sentence: a subject
    // pronoun or noun would stand before it otherwise.
    if ((p == 0 || p == adverb + 1) && !(word(c.units[0]) && word(c.units[0])->initial) &&
        !c.fronted && !(index > 0 && m_clauses[size_t(index - 1)].sub))
        return false;
    Unit verb = c.units[size_t(p)];
    preferVerbReading(verb);
    WordChoice* w = word(verb);
    if (!w || w->senses.isEmpty())
        return false;
    // "run the pump": a machine is run, "betreiben"; "laufen" has no object.
    if (w->base == u"run" && !w->asWritten && p + 1 < n && xxDeterminer(c.units[size_t(p + 1)]))
        w->senses.front() = QStringLiteral("betreiben");
    // A separable prefix goes to the end: "abschalten" -> "schalten ... ab".
    static const QStringList& particles = RuleList("de", "english-command-particles");
    QString reading = w->senses.front();
    QString particle;
    if (!reading.contains(u' '))
        for (const QString& pre : particles)
            if (reading.startsWith(pre, Qt::CaseInsensitive) && reading.size() - pre.size() >= 4 &&
                reading.endsWith(u'n')) {
                particle = pre;
                reading = reading.mid(pre.size());
                break;
            }
    const WordChoice* head = word(c.units[0]);
    const bool capital = head && head->initial && !please && adverb < 0;
    if (capital && !reading.isEmpty())
        reading[0] = reading.at(0).toUpper();
    else if (!reading.isEmpty())
        reading[0] = reading.at(0).toLower();
    w->senses.front() = reading;
    std::vector<Unit> out;
    if (please)
        out.push_back(c.units[0]);
    out.push_back(verb);
    out.push_back(insert(QStringLiteral("Sie"), lexfmt::PosPronoun));
    if (adverb >= 0)
        out.push_back(c.units[size_t(adverb)]);
    out.insert(out.end(), c.units.begin() + p + 1, c.units.end());
    if (negated)
        out.push_back(insert(QStringLiteral("nicht"), lexfmt::PosAdv));
    if (!particle.isEmpty())
        out.push_back(insert(particle.toLower(), lexfmt::PosAdv));
    c.units = std::move(out);
    return true;
}

// French puts most adjectives after their noun ("des objets pointus"),
// German before it ("spitze Gegenstände"): an adjective right after a noun
// moves before it, so that the agreement finds article, adjective and noun
// in German order. A word that may be a verb or a participle stays.
void Rules::frenchAdjectivesFirst(Clause& c) {
    for (size_t i = 0; i + 1 < c.units.size(); ++i) {
        const WordChoice* n = word(c.units[i]);
        const WordChoice* a = word(c.units[i + 1]);
        if (!n || !a || n->unknown || a->unknown || n->asWritten || a->asWritten ||
            !nounReading(*n) || !(a->pos & lexfmt::PosAdj) || nounReading(*a) ||
            ((a->entryPos | a->pos) & lexfmt::PosVerb) || a->senses.isEmpty() ||
            a->senses.front().isEmpty() || !a->senses.front().at(0).isLower() ||
            a->senses.front().contains(u' ') || xxAux(c.units[i + 1]))
            continue;
        std::swap(c.units[i], c.units[i + 1]);
        ++i;
    }
}

// A French command in the polite plural ("Branchez l'appareil", "Ne touchez
// pas", "Veuillez trouver ...") is the German polite imperative: the verb,
// "Sie", the rest, the negation, a separable prefix at the end ("Schließen
// Sie das Gerät an"). Words that ask politely ("veuillez") keep their place
// before the verb that follows them.
bool Rules::frenchCommand(Clause& c, int index) {
    const int n = int(c.units.size());
    if (m_source != u"fr" || c.sub || m_final == u'?' || n < 2)
        return false;
    if (!(index == 0 || c.fronted || (index > 0 && m_clauses[size_t(index - 1)].sub)))
        return false;
    int p = 0;
    std::vector<Unit> lead;
    bool ne = false;
    if (low(c.units[0]) == u"ne" || low(c.units[0]) == u"n'") {
        ne = true;
        p = 1;
    }
    const QSet<QString>& openers = WordSet(m_source, QStringLiteral("command-openers"));
    if (!ne && openers.contains(low(c.units[0]))) {
        lead.push_back(c.units[0]);
        p = 1;
    }
    if (p >= n)
        return false;
    const QString l = low(c.units[size_t(p)]);
    const WordChoice* vw = word(c.units[size_t(p)]);
    constexpr uint8_t function = lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction;
    const bool verbShape =
        lead.empty() ? l.endsWith(QLatin1String("ez"))
                     : (l.endsWith(QLatin1String("er")) || l.endsWith(QLatin1String("ir")) ||
                        l.endsWith(QLatin1String("re")));
    if (!verbShape || !vw || vw->unknown || vw->asWritten || vw->senses.isEmpty() ||
        !((vw->entryPos | vw->pos) & lexfmt::PosVerb) || (vw->entryPos & function))
        return false;
    Unit verb = c.units[size_t(p)];
    preferVerbReading(verb);
    WordChoice* w = word(verb);
    QString reading = w->senses.front();
    if (reading.isEmpty() || !reading.endsWith(u'n'))
        return false;
    static const QStringList& particles = RuleList("de", "french-command-particles");
    QString particle;
    if (!reading.contains(u' '))
        for (const QString& pre : particles)
            if (reading.startsWith(pre, Qt::CaseInsensitive) && reading.size() - pre.size() >= 4) {
                particle = pre;
                reading = reading.mid(pre.size());
                break;
            }
    const WordChoice* head = word(c.units[0]);
    if (!reading.isEmpty())
        reading[0] = head && head->initial && lead.empty() ? reading.at(0).toUpper()
                                                           : reading.at(0).toLower();
    w->senses.front() = reading;
    w->pos = lexfmt::PosVerb;
    // "ne ... pas": "ne" goes (the analysis may have left it out already),
    // "pas" (or "jamais", "plus") closes the clause.
    std::vector<Unit> rest(c.units.begin() + p + 1, c.units.end());
    std::vector<Unit> negation;
    if (!rest.empty() &&
        (ne || WordSet(m_source, QStringLiteral("negations")).contains(low(rest.front())))) {
        negation.push_back(rest.front());
        rest.erase(rest.begin());
    }
    std::vector<Unit> out = lead;
    out.push_back(verb);
    out.push_back(insert(QStringLiteral("Sie"), lexfmt::PosPronoun));
    out.insert(out.end(), rest.begin(), rest.end());
    out.insert(out.end(), negation.begin(), negation.end());
    if (!particle.isEmpty())
        out.push_back(insert(particle.toLower(), lexfmt::PosAdv));
    c.units = std::move(out);
    return true;
}

// Takes the readings of the verb an English form belongs to ("works" ->
// "work", "announced" -> "announce", "playing" -> "play"): the dictionaries
// list many such forms as words of their own, as a noun or with no part of
// speech, so the clause rules would not see a verb there.
bool Rules::reloadAsVerb(Unit& u, const QStringList& stems) {
    WordChoice* w = word(u);
    if (!w || w->unknown || w->asWritten || !m_lookup)
        return false;
    for (const QString& stem : stems) {
        if (stem.size() < 2 || !takeVerbEntry(*w, stem))
            continue;
        preferVerbReading(u);
        w->pos = lexfmt::PosVerb;
        return true;
    }
    return false;
}

// A noun group ending right before unit k that can be the subject of the
// verb at k: opened by a determiner or the clause, its noun singular where
// the verb is a third person singular form.
bool Rules::enNounSubjectBefore(const Clause& c, int k, bool singular) const {
    if (k < 1)
        return false;
    const Unit& prev = c.units[size_t(k - 1)];
    const WordChoice* pw = word(prev);
    if (!pw || pw->unknown || !nounReading(*pw) || xxSubjectPronoun(prev))
        return false;
    if (singular && (enPlural(*pw) || low(prev).endsWith(u's')))
        return false;
    for (int j = k - 2; j >= 0 && j >= k - 4; --j) {
        if (xxDeterminer(c.units[size_t(j)]))
            return true;
        if (!(pos(c.units[size_t(j)]) & (lexfmt::PosAdj | lexfmt::PosNoun)))
            return false;
    }
    return k - 1 <= 2;
}

// English verb forms in the place of a verb: after a subject ("he works",
// "the price includes", "the government announced") and after "be" ("are
// playing"); a participle with no part of speech after "be" or "have"
// ("was cancelled") is marked a verb.
void Rules::englishVerbSlots(Clause& c) {
    static const QSet<QString>& be = RuleWords("en", "english-verb-slots-be");
    static const QSet<QString>& have = RuleWords("en", "have");
    static const QSet<QString>& third = RuleWords("en", "third-person-pronouns");
    const int n = int(c.units.size());
    for (int k = 1; k < n; ++k) {
        Unit& u = c.units[size_t(k)];
        WordChoice* w = word(u);
        if (!w || w->unknown || w->asWritten || u.added || (w->pos & lexfmt::PosVerb) ||
            w->source.contains(u' ') || xxAux(u) || xxDeterminer(u))
            continue;
        const QString l = low(u);
        const Unit& prev = c.units[size_t(k - 1)];
        const QString pl = low(prev);
        // "have not answered", "has already paid": the auxiliary may stand
        // a negation or adverb before.
        static const QSet<QString>& inBetween = RuleWords("en", "in-between");
        QString auxiliary = pl;
        for (int j = k - 1; j > 0 && inBetween.contains(low(c.units[size_t(j)])); --j)
            auxiliary = low(c.units[size_t(j - 1)]);
        const bool afterBe = be.contains(auxiliary), afterHave = have.contains(auxiliary);
        QStringList stems;
        if (l.endsWith(QLatin1String("ing")) && l.size() > 5 && afterBe) {
            const QString st = l.chopped(3);
            stems << st << st + u'e';
            if (st.size() > 2 && st.back() == st.at(st.size() - 2))
                stems << st.chopped(1);
        } else if ((afterBe || afterHave) && w->pos == 0 && w->entryPos == 0 &&
                   !l.endsWith(QLatin1String("ed"))) {
            // An irregular participle listed with its own readings ("risen").
            bool verb = false;
            const QString r = w->senses.isEmpty() ? QString() : w->senses.front();
            const bool participleReading = !r.isEmpty() && r.at(0).isLower() && !r.contains(u' ') &&
                                           r.contains(QLatin1String("ge")) &&
                                           (r.endsWith(QLatin1String("en")) || r.endsWith(u't'));
            if ((!IrregularLemma(m_source, l, &verb).isEmpty() && verb) || participleReading)
                w->pos = lexfmt::PosVerb;
            continue;
        } else if (l.endsWith(QLatin1String("ed")) && l.size() > 4) {
            if ((afterBe || afterHave) && w->pos == 0 && w->entryPos == 0) {
                w->pos = lexfmt::PosVerb; // its readings are participles already
                continue;
            }
            if (!(xxSubjectPronoun(prev) || enNounSubjectBefore(c, k, false)))
                continue;
            const QString st = l.chopped(2);
            stems << l.chopped(1) << st;
            if (st.size() > 2 && st.back() == st.at(st.size() - 2))
                stems << st.chopped(1);
            if (l.endsWith(QLatin1String("ied")))
                stems << l.chopped(3) + u'y';
            // A past form listed with its own readings ("announced" ->
            // "angekündigt") has the participles the perfect needs: it keeps
            // them and only learns its verb.
            if (w->pos == 0 && w->entryPos == 0 && m_lookup) {
                for (const QString& stem : stems) {
                    WordChoice v;
                    if (m_lookup(stem, v) && v.base == stem && (v.entryPos & lexfmt::PosVerb)) {
                        w->base = stem;
                        w->pos = lexfmt::PosVerb;
                        w->entryPos = lexfmt::PosVerb;
                        break;
                    }
                }
                continue;
            }
        } else if (xxSubjectPronoun(prev) && !third.contains(pl) && enBaseVerb(u) &&
                   !(k >= 2 && xxVerb(c.units[size_t(k - 2)]))) {
            // "we help": a base form after a plural or first-person subject.
            preferVerbReading(u);
            w->pos = lexfmt::PosVerb;
            continue;
        } else if (l.endsWith(u's') && !l.endsWith(QLatin1String("ss")) && l.size() > 3) {
            if (!(third.contains(pl) || enNounSubjectBefore(c, k, true)))
                continue;
            // "the sales figures are": a noun before a verb is no verb.
            if (k + 1 < n) {
                const Unit& next = c.units[size_t(k + 1)];
                const uint8_t np = pos(next);
                const bool objectOrAdjunct =
                    xxDeterminer(next) || xxSubjectPronoun(next) || !isWord(next) ||
                    (np & (lexfmt::PosFunction | lexfmt::PosAdv | lexfmt::PosPronoun |
                           lexfmt::PosArticle | lexfmt::PosNumber));
                if (!objectOrAdjunct || xxAux(next) || (np & lexfmt::PosVerb))
                    continue;
            }
            stems << l.chopped(1);
            if (l.endsWith(QLatin1String("es")))
                stems << l.chopped(2);
            if (l.endsWith(QLatin1String("ies")))
                stems << l.chopped(3) + u'y';
        } else {
            continue;
        }
        reloadAsVerb(u, stems);
    }
}

// Dictionaries list "will be" or "has been" as phrases ("will be" ->
// "geben"); the auxiliaries must stay apart for the verb brackets, so such a
// phrase becomes its two words again.
bool Rules::splitAuxiliaryPhrase(Clause& c, size_t k) {
    static const QSet<QString>& second = RuleWords("en", "auxiliary-second-words");
    Unit& u = c.units[k];
    WordChoice* w = word(u);
    if (!w || w->unknown || w->asWritten || !m_lookup || u.own != 3 ||
        u.tokens[size_t(u.lead) + 1].kind != Token::Space)
        return false;
    const QString firstText = u.tokens[size_t(u.lead)].text;
    const QString secondText = u.tokens[size_t(u.lead) + 2].text;
    if (!enAux().contains(firstText.toLower()) || !second.contains(secondText.toLower()))
        return false;
    WordChoice a, b;
    if (!m_lookup(firstText, a) || !m_lookup(secondText, b))
        return false;
    splitPhraseUnit(c, k, std::move(a), std::move(b), w->initial);
    return true;
}

// English passives after a modal or in the perfect: "will be sent" ->
// "wird ... gesendet werden", "has been shipped" -> "ist ... verschickt
// worden", "has been ill" -> "ist ... krank gewesen".
void Rules::englishPassiveForms(Unit& finite, std::vector<Unit>& verbs) {
    static const QSet<QString>& modals = RuleWords("en", "modals");
    const QString fl = low(finite);
    auto participle = [&](const Unit& u) {
        const QString l = low(u);
        bool verb = false;
        return l.endsWith(QLatin1String("ed")) ||
               (!IrregularLemma(m_source, l, &verb).isEmpty() && verb && l != u"be" &&
                l != u"been" && !l.endsWith(u's') && !l.endsWith(QLatin1String("ing")));
    };
    for (size_t v = 0; v < verbs.size(); ++v) {
        const QString vl = low(verbs[v]);
        WordChoice* vw = word(verbs[v]);
        if (!vw || vw->asWritten)
            continue;
        const bool participleAfter = v + 1 < verbs.size() && participle(verbs[v + 1]);
        if (vl == u"be" && participleAfter && (v > 0 || modals.contains(fl))) {
            setFront(*vw, QStringLiteral("werden"));
        } else if (vl == u"been" && v == 0 && (fl == u"has" || fl == u"have")) {
            setFront(*vw, participleAfter ? QStringLiteral("worden") : QStringLiteral("gewesen"));
            if (WordChoice* fw = word(finite); fw && !fw->asWritten)
                setFront(*fw, QStringLiteral("sein"));
        }
        // A participle listed as a word ("charged", "informed") of a verb
        // with an everyday reading takes that reading's participle.
        if (participle(verbs[v]) && vw->base == vl && vl.endsWith(QLatin1String("ed")) &&
            (v > 0 || fl == u"is" || fl == u"are" || fl == u"was" || fl == u"were" ||
             fl == u"has" || fl == u"have")) {
            for (const QString& stem : {vl.chopped(1), vl.chopped(2), vl.chopped(3)})
                if (const QString cv = CuratedVerbReading(m_source, m_target, stem);
                    !cv.isEmpty()) {
                    setFront(*vw, GermanParticiple(cv));
                    break;
                }
            continue;
        }
        if (v > 0 && participle(verbs[v]) && vw->base != vl) {
            if (const QString cv = CuratedVerbReading(m_source, m_target, vw->base); !cv.isEmpty())
                setFront(*vw, cv);
            setReadings(verbs[v], GermanParticiple);
            vw->senseFlags.clear(); // a participle now: the loop below leaves it
            vw->base = vl;
        }
    }
}

// Fixed English phrases German says otherwise: "would like to" is the modal
// "möchten", "there is/are" is "es gibt", "know" before a clause or at the
// end is "wissen".
void Rules::englishFixedPhrases(Clause& c) {
    // The thanks opening a sentence and after a verb; "there is" and its
    // tenses.
    static const QHash<QString, QString>& thanksOpening = RuleMap("en-de", "thanks-opening");
    static const QHash<QString, QString>& thanksAfterVerb = RuleMap("en-de", "thanks-after-verb");
    static const QHash<QString, QString>& existence = RuleMap("en-de", "existence");
    auto plain = [](const Unit& u) { return u.tokens.size() == size_t(u.own); }; // no tags
    for (size_t k = 0; k < c.units.size(); ++k) {
        Unit& u = c.units[k];
        WordChoice* w = word(u);
        if (!w || w->unknown || w->asWritten)
            continue;
        const QString l = low(u);
        if (splitAuxiliaryPhrase(c, k))
            continue; // its two words are read again
        if (thanksOpening.contains(l) && k == 0 && w->initial) {
            setFront(*w, thanksOpening.value(l)); // "Thank you for your order."
            // "very much" is in "vielen" already.
            if (k + 1 < c.units.size() && low(c.units[k + 1]) == u"very much" &&
                plain(c.units[k + 1]))
                c.units.erase(c.units.begin() + long(k) + 1);
            else if (k + 2 < c.units.size() && low(c.units[k + 1]) == u"very" &&
                     low(c.units[k + 2]) == u"much" && plain(c.units[k + 1]) &&
                     plain(c.units[k + 2]))
                c.units.erase(c.units.begin() + long(k) + 1, c.units.begin() + long(k) + 3);
        } else if (thanksAfterVerb.contains(l) && k > 0) {
            setFront(*w, thanksAfterVerb.value(l)); // "would like to thank you"
            w->pos = lexfmt::PosVerb;
        } else if (l == u"dear" && k == 0 && k + 1 < c.units.size()) {
            // The salutation of a letter: "Dear Mr Smith" -> "Sehr geehrter
            // Herr Smith", "Dear Mrs Smith" -> "Sehr geehrte Frau Smith".
            // (a title the name rules have read already stands as "Herr").
            static const QHash<QString, QString>& salutations =
                RuleMap("en-de", "salutation-by-title");
            const QString title = low(c.units[k + 1]).section(u' ', 0, 0);
            if (const auto it = salutations.constFind(title); it != salutations.constEnd())
                setFront(*w, it.value());
        } else if (l == u"look forward to" && k + 1 < c.units.size() && k >= 1 &&
                   low(c.units[k + 1]).startsWith(QLatin1String("hearing"))) {
            // "I look forward to hearing from you": the closing formula of a
            // letter, "Ich freue mich darauf, von Ihnen zu hören".
            const QString subject = low(c.units[k - 1]);
            const QString self = subject == u"i"    ? QStringLiteral("mich")
                                 : subject == u"we" ? QStringLiteral("uns")
                                                    : QString();
            // The formula closes the clause.
            QStringList rest;
            for (size_t j = k + 1; j < c.units.size(); ++j)
                rest << low(c.units[j]);
            if (!self.isEmpty() && rest.join(u' ') == u"hearing from you") {
                setFront(*w, QStringLiteral("freuen"));
                w->pos = lexfmt::PosVerb;
                c.units.erase(c.units.begin() + long(k) + 1, c.units.end());
                for (const QString& text :
                     {self, QStringLiteral("darauf,"), QStringLiteral("von"),
                      QStringLiteral("Ihnen"), QStringLiteral("zu"), QStringLiteral("hören")})
                    c.units.push_back(
                        insert(text, text == u"hören" ? lexfmt::PosVerb : lexfmt::PosFunction));
            }
        } else if ((l == u"years ago" || l == u"days ago" || l == u"weeks ago" ||
                    l == u"months ago") &&
                   k >= 1 && plain(u) && !w->senses.isEmpty() &&
                   w->senses.front().startsWith(QLatin1String("vor ")) && word(c.units[k - 1]) &&
                   (word(c.units[k - 1])->entryPos & lexfmt::PosNumber)) {
            // "twenty years ago": the phrase's "vor" opens the group, the
            // number goes between ("vor zwanzig Jahren").
            QString noun = w->senses.front().mid(4);
            setFront(*w, noun);
            Unit vor = insert(QStringLiteral("vor"), lexfmt::PosFunction);
            c.units.insert(c.units.begin() + long(k) - 1, vor);
            ++k;
        } else if (l == u"ago" && k >= 2 && plain(u)) {
            // "twenty years ago" -> "vor zwanzig Jahren".
            Unit number = c.units[k - 2], noun = c.units[k - 1];
            static const QSet<QString>& amounts = RuleWords("en", "amounts");
            const bool counted = !isWord(number) || (pos(number) & lexfmt::PosNumber) ||
                                 amounts.contains(low(number));
            if (counted && word(noun) && !word(noun)->unknown && !word(noun)->asWritten) {
                setFront(*w, QStringLiteral("vor"));
                QString& r = word(noun)->senses.front();
                if (r.endsWith(u'e') && r.size() > 2 && enPlural(*word(noun)))
                    r += u'n'; // "Jahre" -> "Jahren"
                const Unit ago = u;
                c.units.erase(c.units.begin() + long(k));
                c.units.insert(c.units.begin() + long(k) - 2, ago);
            }
        } else if (existence.contains(l)) {
            setFront(*w, existence.value(l));
        } else if (l == u"must" && k + 1 < c.units.size() && low(c.units[k + 1]) == u"not") {
            setFront(*w, QStringLiteral("dürfen")); // "must not" forbids: "darf nicht"
        } else if (l == u"would" && k + 2 < c.units.size() && low(c.units[k + 1]) == u"like" &&
                   low(c.units[k + 2]) == u"to" && plain(c.units[k + 1]) && plain(c.units[k + 2])) {
            setFront(*w, QStringLiteral("möchten"));
            c.units.erase(c.units.begin() + long(k) + 1, c.units.begin() + long(k) + 3);
        } else if (l == u"there" && k + 1 < c.units.size() &&
                   (low(c.units[k + 1]) == u"are" || low(c.units[k + 1]) == u"is") &&
                   k + 2 < c.units.size() && !xxVerb(c.units[k + 2])) {
            setFront(*w, QStringLiteral("es"));
            if (WordChoice* v = word(c.units[k + 1]))
                setFront(*v, QStringLiteral("geben"));
        } else if (w->base == u"know" || l == u"knows" || l == u"knew" || l == u"known") {
            static const QSet<QString>& clauseWords = RuleWords("en", "clause-words");
            const bool clause =
                k + 1 >= c.units.size() || clauseWords.contains(low(c.units[k + 1]));
            if (clause)
                setFront(*w, QStringLiteral("wissen"));
        }
    }
}

// A pronoun between a verb of giving or telling and its object is the
// German dative: "send you the list" -> "Ihnen ... senden"; "help" and
// "thank" take it always.
void Rules::englishDativePronouns(Clause& c) {
    static const QSet<QString>& giving = RuleWords("en", "giving-verbs");
    static const QSet<QString>& always = RuleWords("en", "dative-object-verbs");
    static const QHash<QString, QString>& dative = RuleMap("en-de", "dative-pronouns");
    for (size_t k = 1; k < c.units.size(); ++k) {
        const WordChoice* v = word(c.units[k - 1]);
        WordChoice* p = word(c.units[k]);
        if (!v || !p || v->unknown || p->unknown || p->asWritten)
            continue;
        QString verb = v->base;
        if (!(v->entryPos & lexfmt::PosVerb) && !(v->pos & lexfmt::PosVerb))
            continue;
        bool objectFollows = false;
        if (k + 1 < c.units.size())
            objectFollows = xxDeterminer(c.units[k + 1]) || !isWord(c.units[k + 1]) ||
                            (pos(c.units[k + 1]) & (lexfmt::PosNumber | lexfmt::PosAdj));
        if (!always.contains(verb) && !(giving.contains(verb) && objectFollows))
            continue;
        if (const auto it = dative.constFind(low(c.units[k])); it != dative.constEnd())
            setFront(*p, it.value());
    }
}

// "decided to open a new branch": a "to" before a verb opens a German
// infinitive group, set off by a comma with its verb at the end. Returns
// where it starts, -1 when none. Verbs that take a bare infinitive in German
// ("want to", "have to") and readings that may be a noun ("to work") are
// left alone.
int Rules::englishInfinitiveCut(const Clause& c) const {
    static const QSet<QString>& bare = RuleWords("en", "bare-infinitive-verbs");
    const int n = int(c.units.size());
    for (int k = 1; k + 1 < n; ++k) {
        if (low(c.units[size_t(k)]) != u"to" || bare.contains(low(c.units[size_t(k - 1)])))
            continue;
        const Unit& v = c.units[size_t(k + 1)];
        const WordChoice* w = word(v);
        // A verb that is a preposition too ("save") still counts here.
        if (!w || w->unknown || v.added || !(w->entryPos & lexfmt::PosVerb) || low(v) != w->base ||
            xxDeterminer(v) || xxSubjectPronoun(v) || xxAux(v))
            continue;
        // A word that is a noun too ("to work", "to school") is a verb only
        // with its object after it ("to help you", "to start the machine").
        static const QSet<QString>& objects = RuleWords("en", "infinitive-object-pronouns");
        if ((w->entryPos & lexfmt::PosNoun) &&
            !(k + 2 < n &&
              (xxDeterminer(c.units[size_t(k + 2)]) ||
               objects.contains(low(c.units[size_t(k + 2)])) ||
               (word(c.units[size_t(k + 2)]) && nounReading(*word(c.units[size_t(k + 2)]))))))
            continue;
        // A finite verb before it: the infinitive depends on it.
        // A command ("Press the button to start ...") counts as well.
        bool finite = low(c.units[0]) == u"please" || (enBaseVerb(c.units[0]) && k >= 2);
        for (int j = 0; j < k && !finite; ++j)
            finite = xxAux(c.units[size_t(j)]) || xxVerb(c.units[size_t(j)]) ||
                     text(c.units[size_t(j)]).contains(u' '); // "we are pleased"
        return finite ? k : -1;
    }
    return -1;
}

// The German infinitive group: objects first, then "zu" and the verb, a
// separable prefix joined in front of "zu" ("anzurufen"); a clause after it
// ("inform you that ...") follows as a clause of its own.
void Rules::germanInfinitiveClause(Clause& c, bool purpose) {
    static const QSet<QString>& subordinators = RuleWords("en", "subordinators");
    const int n = int(c.units.size());
    int end = n;
    for (int k = 2; k < n && end == n; ++k)
        if (subordinators.contains(low(c.units[size_t(k)])))
            end = k;
    Unit to = c.units[0];
    Unit verb = c.units[1];
    preferVerbReading(verb);
    if (WordChoice* w = word(to))
        setFront(*w, QStringLiteral("zu"));
    WordChoice* vw = word(verb);
    if (vw && !vw->asWritten && !vw->senses.isEmpty()) {
        QString& r = vw->senses.front();
        static const QStringList& particles = RuleList("de", "particles");
        for (const QString& pre : particles)
            if (to.tokens.size() == size_t(to.own) && !r.contains(u' ') && r.startsWith(pre) &&
                r.size() - pre.size() >= 5 && r.endsWith(u'n')) {
                r = pre + QStringLiteral("zu") + r.mid(pre.size());
                if (WordChoice* tw = word(to))
                    tw->senses.front().clear();
                break;
            }
    }
    std::vector<Unit> out(c.units.begin() + 2, c.units.begin() + end);
    // "Press the button to start the machine": a purpose, "um ... zu".
    if (purpose)
        out.insert(out.begin(), insert(QStringLiteral("um"), lexfmt::PosFunction));
    if (WordChoice* tw = word(to); !tw || !tw->senses.front().isEmpty())
        out.push_back(to);
    out.push_back(verb);
    if (end < n) {
        Unit comma = insert(QStringLiteral(","));
        comma.glue = true;
        Clause sub = c;
        sub.units.assign(c.units.begin() + end, c.units.end());
        sub.sub = true;
        toGermanClause(sub, int(m_clauses.size()) - 1);
        out.push_back(comma);
        out.insert(out.end(), sub.units.begin(), sub.units.end());
    }
    c.units = std::move(out);
}

// German says when before what: "announced new taxes yesterday" ->
// "hat gestern neue Steuern angekündigt". A time adverb at the end of the
// middle field moves to its front, behind the pronouns that open it.
void Rules::timeAdverbsFirst(std::vector<Unit>& rest) const {
    static const QSet<QString>& times = RuleWords("en", "times");
    static const QSet<QString>& timeOpeners = RuleWords("en", "time-openers");
    static const QSet<QString>& timeNouns = RuleWords("en", "time-nouns");
    if (rest.size() >= 3 && timeOpeners.contains(low(rest[rest.size() - 2])) &&
        timeNouns.contains(low(rest.back()))) {
        // Two words: move both.
        std::vector<Unit> tail(rest.end() - 2, rest.end());
        rest.erase(rest.end() - 2, rest.end());
        size_t at = 0;
        while (at < rest.size() &&
               (xxSubjectPronoun(rest[at]) || low(rest[at]) == u"me" || low(rest[at]) == u"us" ||
                low(rest[at]) == u"him" || low(rest[at]) == u"them"))
            ++at;
        rest.insert(rest.begin() + long(at), tail.begin(), tail.end());
        return;
    }
    if (rest.size() < 2 || !times.contains(low(rest.back())))
        return;
    size_t at = 0;
    while (at + 1 < rest.size() && xxSubjectPronoun(rest[at]))
        ++at;
    static const QSet<QString>& objectPronouns = RuleWords("en", "object-pronouns");
    while (at + 1 < rest.size() && objectPronouns.contains(low(rest[at])))
        ++at;
    if (at + 1 >= rest.size())
        return;
    Unit t = rest.back();
    rest.pop_back();
    rest.insert(rest.begin() + long(at), t);
}

size_t Rules::negationPoint(const std::vector<Unit>& rest) const {
    bool inGroup = false;
    for (size_t i = 0; i < rest.size(); ++i) {
        const Unit& u = rest[i];
        const uint8_t p = pos(u);
        if (xxDeterminer(u) || (p & lexfmt::PosNumber)) {
            inGroup = true;
            continue;
        }
        if ((p & lexfmt::PosFunction) && !xxSubjectPronoun(u))
            return i;
        if ((p & lexfmt::PosAdj) && !inGroup)
            return i;
        // A comparative listed without a part of speech ("warmer").
        if (i == 0 && p == 0 && low(u).endsWith(QLatin1String("er")) && word(u) &&
            !word(u)->unknown && !word(u)->senses.isEmpty() &&
            word(u)->senses.front().at(0).isLower())
            return i;
        if (!(p & lexfmt::PosAdj))
            inGroup = false;
    }
    return rest.size();
}

// Where the noun's gender is unknown the adjective still takes the ending
// every gender shares in its place: "-en" after a dative article ("mit
// einem sicheren"), "-e" after "die"/"das" ("die rote Taste").
void Rules::unknownGenderAdjectives(size_t article, const std::vector<size_t>& adjectives) {
    const QString art = m_a.words[article].senses.front().toLower();
    static const QSet<QString>& dative = RuleWords("de", "dative-determiners");
    const QString prev = article > 0 && !m_a.words[article - 1].senses.isEmpty()
                             ? m_a.words[article - 1].senses.front().toLower()
                             : QString();
    static const QSet<QString>& dativePrepositions =
        RuleWords("de", "unknown-gender-adjectives-dative-prepositions");
    QString ending;
    if (dative.contains(art) && (art != u"der" || dativePrepositions.contains(prev)))
        ending = QStringLiteral("en");
    else if (art == u"die" || art == u"das")
        ending = QStringLiteral("e");
    if (ending.isEmpty())
        return;
    for (size_t k : adjectives) {
        QString& r = m_a.words[k].senses.front();
        r = GermanAdjectiveWithEnding(r, ending, baseAdjective(r));
    }
}

// "by" naming who acts in a passive is "von": "must not be used by
// children" -> "darf nicht von Kindern verwendet werden". "by email", "by
// Monday" (no article, no plural) keep their own readings.
void Rules::englishPassiveAgent() {
    static const QSet<QString>& passiveAux = RuleWords("de", "passive-aux");
    bool passive = false;
    for (const WordChoice& w : m_a.words)
        passive = passive || (!w.senses.isEmpty() && passiveAux.contains(w.senses.front()));
    if (!passive)
        return;
    for (size_t i = 0; i + 1 < m_a.words.size(); ++i) {
        WordChoice& by = m_a.words[i];
        const WordChoice& next = m_a.words[i + 1];
        if (by.source.toLower() != u"by" || by.asWritten || by.senses.isEmpty() || next.unknown)
            continue;
        if (next.pos & (lexfmt::PosArticle | lexfmt::PosPronoun)) {
            setFront(by, QStringLiteral("von"));
        } else if (nounReading(next) && enPlural(next)) {
            setFront(by, QStringLiteral("von"));
            germanDativePlural(m_a.words[i + 1]);
        }
    }
}

// A German plural noun in the dative takes "-n" ("mit nassen Händen", "von
// Kindern"), unless it ends in "n" or "s" already.
void Rules::germanDativePlural(WordChoice& noun) {
    if (noun.asWritten || noun.unknown || noun.senses.isEmpty())
        return;
    QString& r = noun.senses.front();
    if (r.isEmpty() || r.contains(u' ') || !r.at(0).isUpper() || r.endsWith(u'n') ||
        r.endsWith(u's'))
        return;
    r += u'n';
}

bool Rules::baseAdjective(const QString& reading) const {
    return m_target == u"de" && TargetWords::forLanguage(m_target).adjective(reading);
}

// An English adjective before a noun ("a dry room", "with warm water") whose
// entry lists a noun or a verb first ("Alkoholgegner", "aufwärmen") takes the
// first reading the German dictionary lists as an adjective.
void Rules::englishAttributiveAdjectives() {
    const TargetWords& german = TargetWords::forLanguage(m_target);
    for (size_t i = 0; i + 1 < m_a.words.size(); ++i) {
        WordChoice& w = m_a.words[i];
        const WordChoice& next = m_a.words[i + 1];
        if (w.unknown || w.asWritten || !(w.entryPos & lexfmt::PosAdj) || w.senses.isEmpty() ||
            next.unknown || !nounReading(next) || (w.pos & lexfmt::PosAdj) ||
            (w.entryPos &
             (lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction | lexfmt::PosNumber)))
            continue;
        const int readings = std::min(int(w.senses.size()), Engine::kGroupReadings);
        for (int k = 0; k < readings; ++k)
            if (german.adjective(w.senses[k])) {
                if (k > 0) {
                    const QString adjective = w.senses[k];
                    setFront(w, adjective);
                    w.senses.front() = adjective; // in small letters, whatever led
                }
                w.pos = lexfmt::PosAdj;
                break;
            }
    }
}

// Masculine nouns in "-e" and "-ent", "-ant", "-ist" take "-n"/"-en"
// outside the nominative: "den Kunden", "dem Kollegen", "den Studenten".
void Rules::weakNoun(WordChoice& noun, char gender, Case c) {
    if (gender != 'm' || c == Case::Nominative || noun.asWritten || noun.unknown ||
        noun.senses.isEmpty())
        return;
    QString& r = noun.senses.front();
    if (r.size() < 4 || r.contains(u' ') || !r.at(0).isUpper())
        return;
    if (r.endsWith(u'e'))
        r += u'n';
    else if (r.endsWith(QLatin1String("ent")) || r.endsWith(QLatin1String("ant")) ||
             r.endsWith(QLatin1String("ist")))
        r += QStringLiteral("en");
}

// German verbs whose object is a dative ("hilft dem Kunden").
bool Rules::germanDativeVerb(const QString& reading) {
    static const QSet<QString>& forms = RuleWords("de", "dative-verb-forms");
    return forms.contains(reading);
}

// German joins a preposition and the definite article after it: "in dem
// Hotel" -> "im Hotel", "zu der Bank" -> "zur Bank". The article's word goes;
// words with tags or the user's own readings stay as they are.
void Rules::germanContractions() {
    static const QHash<QString, QString>& joined = RuleMap("de", "joined");
    std::vector<bool> drop(m_a.words.size(), false);
    for (size_t i = 0; i + 1 < m_a.words.size(); ++i) {
        WordChoice& p = m_a.words[i];
        const WordChoice& a = m_a.words[i + 1];
        if (drop[i] || p.unknown || a.unknown || p.asWritten || a.asWritten || p.senses.isEmpty() ||
            a.senses.isEmpty() ||
            !WordSet(m_source, QStringLiteral("definite-articles")).contains(a.source.toLower()) ||
            a.firstToken != a.lastToken || a.firstToken != p.lastToken + 2 ||
            m_a.tokens[size_t(p.lastToken + 1)].kind != Token::Space)
            continue;
        const auto it = joined.constFind(p.senses.front().toLower() + u' ' + a.senses.front());
        if (it == joined.constEnd())
            continue;
        QString r = it.value();
        if (p.senses.front().at(0).isUpper())
            r[0] = r.at(0).toUpper();
        p.senses.front() = r;
        drop[i + 1] = true;
    }
    dropWords(drop);
}

// Takes the words marked out of the sentence, each with the blank before it.
void Rules::dropWords(const std::vector<bool>& drop) {
    if (std::find(drop.begin(), drop.end(), true) == drop.end())
        return;
    std::vector<bool> skip(m_a.tokens.size(), false);
    for (size_t i = 0; i < m_a.words.size(); ++i) {
        if (!drop[i])
            continue;
        const WordChoice& w = m_a.words[i];
        for (int t = w.firstToken; t <= w.lastToken; ++t)
            skip[size_t(t)] = true;
        if (w.firstToken > 0 && m_a.tokens[size_t(w.firstToken - 1)].kind == Token::Space)
            skip[size_t(w.firstToken - 1)] = true;
    }
    std::vector<int> newIndex(m_a.tokens.size(), 0);
    std::vector<Token> tokens;
    for (size_t t = 0; t < m_a.tokens.size(); ++t) {
        newIndex[t] = int(tokens.size());
        if (!skip[t])
            tokens.push_back(m_a.tokens[t]);
    }
    std::vector<WordChoice> words;
    for (size_t i = 0; i < m_a.words.size(); ++i) {
        if (drop[i])
            continue;
        WordChoice w = m_a.words[i];
        w.firstToken = newIndex[size_t(w.firstToken)];
        w.lastToken = newIndex[size_t(w.lastToken)];
        words.push_back(std::move(w));
    }
    m_a.tokens = std::move(tokens);
    m_a.words = std::move(words);
}

// English sets a noun before a noun ("the garden pump"); German writes one
// word, the last noun's gender for the whole, with a linking "s" after
// endings that take one ("Lieferungsdatum"): "die Gartenpumpe". Only inside a
// group after a determiner that ends there, so that a verb read as a noun
// ("the company offers products") is left to the clause rules.
void Rules::englishNounCompounds(Clause& c) {
    static const QStringList& linking = RuleList("de", "linking-s-endings");
    auto germanNoun = [&](const Unit& u) -> const WordChoice* {
        const WordChoice* w = word(u);
        if (!w || w->unknown || w->asWritten || u.own != 1 || capital(u) || w->senses.isEmpty() ||
            !(w->pos & lexfmt::PosNoun) || (w->entryPos & lexfmt::PosAdj))
            return nullptr;
        const QString& r = w->senses.front();
        if (r.size() < 3 || !r.at(0).isUpper() || r.contains(u' ') || r.contains(u'-'))
            return nullptr;
        return w;
    };
    for (size_t k = 1; k + 1 < c.units.size(); ++k) {
        if (!xxDeterminer(c.units[k - 1]))
            continue;
        const WordChoice* first = germanNoun(c.units[k]);
        WordChoice* second = first ? const_cast<WordChoice*>(germanNoun(c.units[k + 1])) : nullptr;
        if (!second || low(c.units[k]).endsWith(u's') ||
            (low(c.units[k + 1]).endsWith(u's') && (second->entryPos & lexfmt::PosVerb)))
            continue;
        // The group ends after the second noun: the clause's end, a
        // preposition, an auxiliary or an adverb.
        if (k + 2 < c.units.size()) {
            const Unit& after = c.units[k + 2];
            const WordChoice* aw = word(after);
            if (!(xxAux(after) || (aw && (aw->pos & (lexfmt::PosFunction | lexfmt::PosAdv)))))
                continue;
        }
        QString head = first->senses.front();
        for (const QString& e : linking)
            if (head.endsWith(e)) {
                head += u's';
                break;
            }
        QString& tail = second->senses.front();
        tail = head + tail.at(0).toLower() + tail.mid(1);
        c.units.erase(c.units.begin() + long(k));
    }
}

void Rules::toGerman() {
    const QSet<QString>& subordinators = WordSet(m_source, QStringLiteral("subordinators"));
    for (int i = 0; i < int(m_clauses.size()); ++i) {
        Clause& c = m_clauses[size_t(i)];
        if (m_source == u"fr")
            frenchAdjectivesFirst(c);
        if (m_source == u"en") {
            englishFixedPhrases(c);
            englishVerbSlots(c);
            englishDativePronouns(c);
            englishNounCompounds(c);
        }
        const QString first = low(c.units[0]);
        const bool sub = subordinators.contains(first) &&
                         !(i == 0 && m_final == u'?' && c.units.size() > 1 && xxAux(c.units[1]));
        c.sub = sub && c.units.size() >= 3;
        c.fronted = i > 0 && m_clauses[size_t(i - 1)].sub && i - 1 == 0 && !c.sub;
        // A subordinate clause inside ("I know that he ...") is a clause of
        // its own in German, set off by a comma.
        int cut = -1;
        for (int k = 2; k + 2 < int(c.units.size()) && cut < 0; ++k) {
            const QString l = low(c.units[size_t(k)]);
            const bool strong = l != u"that" && l != u"which" && l != u"who" && l != u"qui" &&
                                l != u"si" && l != u"comme" && l != u"bien" && l != u"avant" &&
                                l != u"pendant" && l != u"où" && l != u"dont" && l != u"when" &&
                                l != u"before" && l != u"after" && l != u"since" && l != u"until";
            const Unit& next = c.units[size_t(k + 1)];
            // "before the first use" is a preposition: a clause needs a verb.
            bool verbAfter = m_source != u"en" || strong || xxSubjectPronoun(next);
            for (int j = k + 2; j < int(c.units.size()) && !verbAfter; ++j)
                verbAfter = xxAux(c.units[size_t(j)]) || xxVerb(c.units[size_t(j)]);
            if (subordinators.contains(l) &&
                (strong || xxSubjectPronoun(next) || xxDeterminer(next)) && verbAfter)
                cut = k;
        }
        const int infinitive = m_source == u"en" ? englishInfinitiveCut(c) : -1;
        if (infinitive > 0 && (cut < 0 || infinitive < cut))
            cut = infinitive;
        if (cut < 0) {
            toGermanClause(c, i);
            continue;
        }
        Clause head = c, tail = c;
        head.units.assign(c.units.begin(), c.units.begin() + cut);
        tail.units.assign(c.units.begin() + cut, c.units.end());
        tail.sub = true;
        tail.fronted = false;
        toGermanClause(head, i);
        if (cut == infinitive) {
            const WordChoice* before = word(c.units[size_t(cut - 1)]);
            germanInfinitiveClause(tail, before && !before->unknown && nounReading(*before) &&
                                             !xxSubjectPronoun(c.units[size_t(cut - 1)]));
        } else
            toGermanClause(tail, i);
        c.units = head.units;
        Unit comma = insert(QStringLiteral(","));
        comma.glue = true;
        c.units.push_back(comma);
        c.units.insert(c.units.end(), tail.units.begin(), tail.units.end());
    }
}

// After a French auxiliary a participle the dictionary lists as a noun of
// its own ("livrée" the livery, "envoyé" the envoy) is the participle of its
// verb in -er: "seront livrées" -> "werden geliefert".
void Rules::frenchParticipleAsVerb(Unit& u) {
    WordChoice* w = word(u);
    if (!w || w->unknown || w->asWritten || (w->pos & lexfmt::PosVerb) || !m_lookup)
        return;
    const QString l = low(u);
    QString stem;
    for (const QString& end : RuleList("fr", "participle-endings"))
        if (l.endsWith(end) && l.size() > end.size() + 2) {
            stem = l.chopped(end.size());
            break;
        }
    WordChoice v;
    if (stem.isEmpty() || !m_lookup(stem + QStringLiteral("er"), v) ||
        !(v.entryPos & lexfmt::PosVerb) || v.senses.isEmpty())
        return;
    w->base = v.base;
    w->entryPos = v.entryPos;
    w->pos = lexfmt::PosVerb;
    w->senses = v.senses;
    w->subjects = v.subjects;
    w->senseFlags = v.senseFlags;
    w->genders = v.genders;
}

void Rules::toGermanClause(Clause& c, int index) {
    if (englishCommand(c, index) || frenchCommand(c, index))
        return;
    // A word that opens a clause is its conjunction: "before you start" ->
    // "bevor Sie ... starten", not the preposition "vor".
    if (m_source == u"en" && c.sub && !c.units.empty())
        if (WordChoice* w = word(c.units[0])) {
            static const QHash<QString, QString>& conjunctions = RuleMap("en-de", "conjunctions");
            if (const QString r = conjunctions.value(low(c.units[0])); !r.isEmpty()) {
                setFront(*w, r);
                if (!w->asWritten && !w->unknown && !w->initial)
                    w->senses.front() = r;
            }
        }
    const int n = int(c.units.size());
    const bool en = m_source == u"en";
    // The finite verb: the first auxiliary, or the first verb after a subject.
    int f = -1;
    int from = c.sub ? 1 : 0;
    if (!en && c.sub && low(c.units[0]) == u"parce" && n > 1)
        from = 2; // "parce que"
    for (int i = from; i < n && f < 0; ++i) {
        const Unit& u = c.units[size_t(i)];
        if (xxAux(u))
            f = i;
        else if (i > from && xxVerb(u) &&
                 (xxSubjectPronoun(c.units[size_t(i - 1)]) ||
                  (pos(c.units[size_t(i - 1)]) & lexfmt::PosNoun) ||
                  (word(c.units[size_t(i - 1)]) && nounReading(*word(c.units[size_t(i - 1)]))) ||
                  (!en && low(c.units[size_t(i - 1)]) == u"ne")))
            f = i;
    }
    if (f < 0)
        return;
    // Subject: the pronoun or noun group right before the finite verb (French
    // clitics and "ne" in between belong to the verb).
    int e = f - 1;
    std::vector<Unit> clitics;
    static const QSet<QString>& frClitics =
        WordSet(QStringLiteral("fr"), QStringLiteral("clitics"));
    while (!en && e > from && frClitics.contains(low(c.units[size_t(e)])) &&
           !(e > from && !xxSubjectPronoun(c.units[size_t(e - 1)]) &&
             !(pos(c.units[size_t(e - 1)]) & lexfmt::PosNoun) &&
             !frClitics.contains(low(c.units[size_t(e - 1)]))))
        --e;
    int s = -1;
    if (e >= from) {
        if (xxSubjectPronoun(c.units[size_t(e)])) {
            s = e;
        } else {
            for (int k = e; k >= from && k >= e - 4; --k) {
                if (xxDeterminer(c.units[size_t(k)])) {
                    s = k;
                    break;
                }
                const WordChoice* kw = word(c.units[size_t(k)]);
                if (!(pos(c.units[size_t(k)]) & (lexfmt::PosNoun | lexfmt::PosAdj)) &&
                    !(kw && !kw->unknown && nounReading(*kw)) &&
                    !(isWord(c.units[size_t(k)]) && capital(c.units[size_t(k)])) &&
                    !isName(c.units[size_t(k)])) {
                    if (k < e)
                        s = k + 1;
                    break;
                }
                if (k == from)
                    s = from;
            }
        }
    }
    // "The results of the study were published": the group before "of" is
    // the subject's head, and the whole of it the subject.
    int headEnd = e;
    while (m_source == u"en" && s >= from + 2 && low(c.units[size_t(s - 1)]) == u"of") {
        int head = -1;
        for (int k = s - 2; k >= from && k >= s - 5; --k) {
            if (xxDeterminer(c.units[size_t(k)])) {
                head = k;
                break;
            }
            const WordChoice* kw = word(c.units[size_t(k)]);
            if (!(pos(c.units[size_t(k)]) & (lexfmt::PosNoun | lexfmt::PosAdj)) &&
                !(kw && !kw->unknown && nounReading(*kw)))
                break;
            if (k == from)
                head = from;
        }
        if (head < 0)
            break;
        // The verb agrees with the head: "the results of the study were".
        headEnd = s - 2;
        s = head;
    }
    if (s < 0)
        e = -1;
    const Person person = xxPerson(c, s, s < 0 ? e : headEnd);
    for (int k = std::max(s, 0); s >= 0 && k <= headEnd; ++k)
        if (WordChoice* w = word(c.units[size_t(k)]))
            w->subject = true;
    // A question opened by the finite verb: its subject follows it.
    const bool question = m_final == u'?' && index == int(m_clauses.size()) - 1 && f == 0;
    if (question && s < 0 && f + 1 < n) {
        int qe = -1;
        if (xxSubjectPronoun(c.units[size_t(f + 1)]))
            qe = f + 1;
        else if (xxDeterminer(c.units[size_t(f + 1)]))
            for (int k = f + 2; k < n && k <= f + 4 && qe < 0; ++k)
                if (pos(c.units[size_t(k)]) & lexfmt::PosNoun)
                    qe = k;
        if (qe < 0)
            return;
        const Person qp = xxPerson(c, f + 1, qe);
        for (int k = f + 1; k <= qe; ++k)
            if (WordChoice* w = word(c.units[size_t(k)]))
                w->subject = true;
        std::vector<Unit> subject(c.units.begin() + f + 1, c.units.begin() + qe + 1);
        Unit finite = c.units[size_t(f)];
        int k = qe + 1;
        std::vector<Unit> verbs;
        const QString fl = low(finite);
        const bool doQuestion = en && (fl == u"do" || fl == u"does" || fl == u"did");
        static const QSet<QString>& questionModals = RuleWords("en", "question-modals");
        const bool verbFollows = doQuestion || (en && questionModals.contains(fl));
        while (k < n && verbs.size() < 2 &&
               (xxVerb(c.units[size_t(k)]) ||
                (verbFollows && verbs.empty() && enBaseVerb(c.units[size_t(k)])))) {
            if (verbFollows && verbs.empty())
                preferVerbReading(c.units[size_t(k)]);
            verbs.push_back(c.units[size_t(k++)]);
        }
        if (en && (fl == u"do" || fl == u"does" || fl == u"did") && !verbs.empty()) {
            finite = verbs.front();
            verbs.erase(verbs.begin());
        } else if (en && (fl == u"have" || fl == u"has") && !verbs.empty()) {
            setReadings(verbs.front(), GermanParticiple);
        }
        const QString questionInfinitive = word(finite) && !word(finite)->senses.isEmpty()
                                               ? word(finite)->senses.front()
                                               : QString();
        // The reading opening the question has its capital: inflect it in
        // small letters ("Kann" -> "Können").
        setReadings(finite, [&](const QString& r) {
            if (r.isEmpty() || !r.at(0).isUpper() || r == u"Sie")
                return GermanPresent(r, qp);
            QString f = GermanPresent(r.left(1).toLower() + r.mid(1), qp);
            if (!f.isEmpty())
                f[0] = f.at(0).toUpper();
            return f;
        });
        // The word opening the question is its verb, whatever else the
        // dictionary lists it as ("Can" is a noun too): it gets no noun
        // alternatives.
        if (WordChoice* fw = word(finite); fw && en && !fw->asWritten)
            fw->pos = lexfmt::PosVerb;
        std::vector<Unit> out{finite};
        out.insert(out.end(), subject.begin(), subject.end());
        out.insert(out.end(), c.units.begin() + k, c.units.end());
        std::reverse(verbs.begin(), verbs.end());
        out.insert(out.end(), verbs.begin(), verbs.end());
        // "Bietet Ihre Firma Schulungen an?": the prefix closes the question.
        if (WordChoice* fw = word(finite);
            doQuestion && verbs.empty() && fw && !fw->asWritten && !fw->senses.isEmpty())
            if (const QString pre = separablePrefix(questionInfinitive);
                !pre.isEmpty() && fw->senses.front().startsWith(pre)) {
                fw->senses.front() = fw->senses.front().mid(pre.size());
                out.push_back(insert(pre, lexfmt::PosAdv));
            }
        c.units = std::move(out);
        return;
    }
    std::vector<Unit> moved; // clitics of French, behind the verb in German
    for (int k = e + 1; k < f; ++k)
        moved.push_back(c.units[size_t(k)]);

    Unit finite = c.units[size_t(f)];
    if (en && !xxAux(finite) && xxVerb(finite))
        preferVerbReading(finite);
    int k = f + 1;
    // "do not have" -> "haben ... nicht": "do" only carries the negation.
    std::vector<Unit> negation;
    std::vector<Unit> between;
    auto isNeg = [&](const Unit& u) {
        const QString l = low(u);
        return isWord(u) && (l == u"not" || l == u"n't" || l == u"pas" || l == u"never" ||
                             l == u"jamais" || l == u"plus");
    };
    while (k < n &&
           (isNeg(c.units[size_t(k)]) ||
            (en && (pos(c.units[size_t(k)]) & lexfmt::PosAdv) && !xxVerb(c.units[size_t(k)])))) {
        (isNeg(c.units[size_t(k)]) ? negation : between).push_back(c.units[size_t(k)]);
        ++k;
    }
    // Drop "ne" of the French negation.
    std::vector<Unit> keptMoved;
    for (const Unit& u : moved)
        if (!(low(u) == u"ne" || low(u) == u"n'"))
            keptMoved.push_back(u);
    moved = std::move(keptMoved);

    const QString fl = low(finite);
    const bool doAux = en && (fl == u"do" || fl == u"does" || fl == u"did");
    // "cannot" is "kann nicht" (or "nicht können") in one reading: the
    // "nicht" goes where German puts the negation.
    if (WordChoice* fw = word(finite); en && fw && !fw->unknown && !fw->senses.isEmpty() &&
                                       (fl == u"cannot" || fl == u"can't") &&
                                       (fw->senses.front().endsWith(QLatin1String(" nicht")) ||
                                        fw->senses.front().startsWith(QLatin1String("nicht ")))) {
        QString& r = fw->senses.front();
        r = r.endsWith(QLatin1String(" nicht")) ? r.chopped(6) : r.mid(6);
        negation.push_back(insert(QStringLiteral("nicht"), lexfmt::PosAdv));
    }
    std::vector<Unit> verbs; // non-finite verbs after the finite one
    auto frParticiple = [&](const Unit& u) {
        const QString l = low(u);
        return !en && isWord(u) && !capital(u) &&
               (l.endsWith(QStringLiteral("é")) || l.endsWith(QStringLiteral("és")) ||
                l.endsWith(QStringLiteral("ée")) || l.endsWith(QStringLiteral("ées")) ||
                l.endsWith(u'u') || l.endsWith(QLatin1String("us")) || l.endsWith(u'i') ||
                l.endsWith(QLatin1String("it")) || l.endsWith(QLatin1String("ert")) ||
                l.endsWith(QLatin1String("int")) || l.endsWith(QLatin1String("er")) ||
                l.endsWith(QLatin1String("ir")) || l.endsWith(QLatin1String("re")));
    };
    static const QSet<QString>& enModals = RuleWords("en", "en-modals");
    // After "do" a base form with a verb sense is the verb, even where the
    // word is a preposition too ("does not like").
    auto doVerb = [&](const Unit& u) {
        const WordChoice* w = word(u);
        return w && !w->unknown && !u.added && (w->entryPos & lexfmt::PosVerb) &&
               low(u) == w->base && !xxDeterminer(u) && !xxSubjectPronoun(u) && !xxAux(u);
    };
    while (k < n &&
           (xxVerb(c.units[size_t(k)]) || xxAux(c.units[size_t(k)]) ||
            (en && verbs.empty() &&
             (enModals.contains(low(finite)) || low(finite) == u"to" || low(finite) == u"do" ||
              low(finite) == u"does" || low(finite) == u"did") &&
             (enBaseVerb(c.units[size_t(k)]) || doVerb(c.units[size_t(k)]))) ||
            ((verbs.empty() ||
              (verbs.size() == 1 && !en &&
               RuleWords("fr", "participles-of-etre").contains(low(verbs.front())))) &&
             frAux().contains(low(finite)) && frParticiple(c.units[size_t(k)]))) &&
           verbs.size() < 3) {
        if (!en && frAux().contains(low(finite)))
            frenchParticipleAsVerb(c.units[size_t(k)]);
        verbs.push_back(c.units[size_t(k)]);
        if (en && verbs.size() == 1 && enModals.contains(low(finite)))
            preferVerbReading(verbs.back());
        ++k;
    }
    // "are playing": German has no progressive; the verb itself is finite.
    if (en && !verbs.empty() && low(verbs.front()).endsWith(QLatin1String("ing")) &&
        (low(finite) == u"is" || low(finite) == u"are" || low(finite) == u"am" ||
         low(finite) == u"was" || low(finite) == u"were")) {
        finite = verbs.front();
        verbs.erase(verbs.begin());
        preferVerbReading(finite);
    }
    if (doAux && !verbs.empty()) {
        finite = verbs.front(); // the verb itself becomes finite
        verbs.erase(verbs.begin());
        preferVerbReading(finite);
    }
    // An English simple past ("bought", "did not eat") is the German
    // perfect: "haben" (or "sein" with verbs of motion and change) and the
    // participle at the end.
    bool simplePast = false;
    if (en && verbs.empty() && !xxAux(finite)) {
        const WordChoice* fw = word(finite);
        const QString src = low(finite);
        bool irregularVerb = false;
        const bool irregularPast = fw && !fw->unknown && src != fw->base &&
                                   !IrregularLemma(m_source, src, &irregularVerb).isEmpty() &&
                                   irregularVerb && !src.endsWith(u's') &&
                                   !src.endsWith(QLatin1String("ing"));
        simplePast = fw && !fw->unknown && !fw->asWritten &&
                     ((fl == u"did" && doAux) ||
                      (src != fw->base && src.endsWith(QLatin1String("ed"))) || irregularPast);
    }
    if (simplePast) {
        WordChoice* fw = word(finite);
        const QString infinitive = fw->senses.isEmpty() ? QString() : fw->senses.front();
        static const QStringList& withSein = RuleList("de", "with-sein");
        bool sein = false;
        for (const QString& v : withSein)
            sein = sein || (infinitive.endsWith(v) && !infinitive.contains(u' ') &&
                            !(v == u"treffen" && !infinitive.startsWith(QLatin1String("ein"))));
        Unit participle = finite;
        setReadings(participle, GermanParticiple);
        verbs.push_back(participle);
        finite = insert(sein ? QStringLiteral("sein") : QStringLiteral("haben"), lexfmt::PosVerb);
    }
    const bool perfect =
        en ? (fl == u"have" || fl == u"has" || fl == u"had")
           : frAux().contains(fl) &&
                 (fl.startsWith(u'a') || fl == u"ont" || fl.startsWith(u'ê') || fl == u"est" ||
                  fl == u"sont" || fl == u"suis" || fl == u"sommes" || fl == u"es" ||
                  fl.startsWith(QStringLiteral("ét")));
    const bool passive =
        en && (fl == u"is" || fl == u"are" || fl == u"was" || fl == u"were" || fl == u"am");
    if (en && !verbs.empty())
        englishPassiveForms(finite, verbs);
    // "has arrived" -> "ist angekommen": verbs of motion and change take
    // "sein" in the perfect.
    if (en && perfect && fl != u"had" && verbs.size() == 1)
        if (const WordChoice* vw = word(verbs.front());
            vw && !vw->unknown && !vw->senses.isEmpty()) {
            static const QStringList& withSein = RuleList("de", "to-german-clause-with-sein");
            // The reading is an infinitive, or a participle where the
            // dictionary lists the English participle itself ("arrived").
            const QString r = vw->senses.front();
            bool sein = false;
            for (const QString& v : withSein)
                sein = sein ||
                       (!r.contains(u' ') && (r.endsWith(v) || r.endsWith(GermanParticiple(v))));
            if (sein)
                setFront(*word(finite), QStringLiteral("sein"));
        }
    // "a été livrée": the perfect of a French passive is "ist ... geliefert
    // worden".
    static const QStringList& frEndings = RuleList("fr", "participle-endings");
    static const QSet<QString>& frBeen = RuleWords("fr", "participles-of-etre");
    if (!en && perfect && verbs.size() == 2 && frBeen.contains(low(verbs.front())) &&
        word(verbs.front()) && word(finite)) {
        setFront(*word(finite), QStringLiteral("sein"));
        setFront(*word(verbs.front()), QStringLiteral("worden"));
    }
    for (size_t v = 0; v < verbs.size(); ++v) {
        const QString vl = low(verbs[v]);
        if (!en && v == 0 && verbs.size() == 2 && frBeen.contains(vl))
            continue;
        if (en && vl == u"been" && word(verbs[v]) && !word(verbs[v])->senses.isEmpty() &&
            (word(verbs[v])->senses.front() == u"worden" ||
             word(verbs[v])->senses.front() == u"gewesen"))
            continue;
        const bool participle =
            (v == 0 && (perfect || passive)) ||
            (en && (vl == u"been" || vl.endsWith(QLatin1String("ed"))) && v > 0) ||
            (!en && std::any_of(frEndings.cbegin(), frEndings.cend(),
                                [&](const QString& e) { return vl.endsWith(e); }));
        // Readings of a base form are infinitives; a participle listed as
        // a word of its own ("received") already has participle readings.
        const WordChoice* vw = word(verbs[v]);
        const bool infinitiveReadings =
            vw && (vw->base != vl ||
                   (!vw->senseFlags.empty() && (vw->senseFlags[0] & lexfmt::SenseVerb)));
        if (participle && infinitiveReadings && !(en && vl.endsWith(QLatin1String("ing"))))
            setReadings(verbs[v], GermanParticiple);
    }
    const QString infinitiveReading =
        word(finite) && !word(finite)->senses.isEmpty() ? word(finite)->senses.front() : QString();
    // "was founded": a past passive is "wurde gegründet".
    bool irregularParticiple = false;
    if (!verbs.empty() && !low(verbs.front()).endsWith(QLatin1String("ing")) &&
        !low(verbs.front()).endsWith(u's'))
        IrregularLemma(m_source, low(verbs.front()), &irregularParticiple);
    // "is used": a present passive is "wird verwendet"; participles that
    // name a state ("is closed", "is located") keep "ist".
    static const QSet<QString>& states = RuleWords("en", "state-participles");
    const bool participleFollows =
        !verbs.empty() && (low(verbs.front()).endsWith(QLatin1String("ed")) || irregularParticiple);
    if (passive && (fl == u"was" || fl == u"were") && participleFollows)
        setReadings(finite, [&](const QString&) {
            return person == Person::ThirdPlural || person == Person::FirstPlural
                       ? QStringLiteral("wurden")
                       : QStringLiteral("wurde");
        });
    else if (passive && (fl == u"is" || fl == u"are" || fl == u"am") && participleFollows &&
             verbs.size() == 1 && !states.contains(low(verbs.front())))
        setReadings(finite, [&](const QString&) {
            return GermanPresent(QStringLiteral("werden"), person);
        });
    else
        setReadings(finite, [&](const QString& r) {
            QString form = GermanPresent(r, person);
            // A verb takes its reading in small letters ("Wir benötigen"),
            // even where the dictionary lists the noun first.
            if (const WordChoice* fw = word(finite);
                fw && !fw->initial && !form.isEmpty() && !form.contains(u' ') && form != u"Sie")
                form[0] = form.at(0).toLower();
            return form;
        });
    // The finite verb is a verb whatever else the dictionary lists it as
    // ("must" is a noun too): it gets no noun alternatives.
    if (WordChoice* fw = word(finite); en && fw && !fw->asWritten && !fw->unknown)
        fw->pos = lexfmt::PosVerb;

    // A separable verb as the finite verb: the prefix closes a main clause
    // ("kommt ... an"), and is joined to the verb at the end of a
    // subordinate one ("ankommt").
    std::optional<Unit> particle;
    if (WordChoice* fw = word(finite);
        fw && !fw->unknown && !fw->asWritten && !fw->senses.isEmpty() && m_target == u"de") {
        static const QStringList& particles = RuleList("de", "to-german-clause-particles");
        QString& r = fw->senses.front();
        const QStringList parts = r.split(u' ');
        QString prefix, verb;
        if (parts.size() == 2 && particles.contains(parts[1]))
            prefix = parts[1], verb = parts[0];
        else if (parts.size() == 1 && verbs.empty())
            for (const QString& pre : particles)
                if (r.startsWith(pre) && r.size() - pre.size() >= 5 && r.endsWith(u'n') &&
                    r.at(pre.size()).isLower()) {
                    prefix = pre;
                    verb = r.mid(pre.size());
                    break;
                }
        // Already put into its person ("ankommt"): the prefix of the
        // infinitive it came from still goes to the end.
        if (prefix.isEmpty() && parts.size() == 1 && verbs.empty() && m_source == u"en" && !c.sub &&
            r != infinitiveReading)
            for (const QString& pre : particles)
                if (infinitiveReading.startsWith(pre) && r.startsWith(pre) &&
                    infinitiveReading.size() - pre.size() >= 5 &&
                    infinitiveReading.endsWith(u'n') &&
                    infinitiveReading.at(pre.size()).isLower()) {
                    r = r.mid(pre.size());
                    particle = insert(pre, lexfmt::PosAdv);
                    break;
                }
        if (!prefix.isEmpty() && c.sub) {
            r = prefix + verb;
        } else if (!prefix.isEmpty() && (parts.size() == 2 || isInfinitiveForm(r, person))) {
            r = verb;
            particle = insert(prefix, lexfmt::PosAdv);
        }
    }
    std::vector<Unit> rest(c.units.begin() + k, c.units.end());
    if (en)
        timeAdverbsFirst(rest);
    // "nicht" stands after the objects but before a predicate adjective or a
    // prepositional group: "darf nicht wärmer ... sein", "ist heute nicht
    // zur Arbeit gekommen".
    // "is available in several languages" -> "ist in mehreren Sprachen
    // verfügbar": a predicate adjective closes the clause.
    if (en && verbs.empty() && rest.size() >= 3 &&
        (fl == u"is" || fl == u"are" || fl == u"was" || fl == u"were" || fl == u"am" ||
         fl == u"be")) {
        static const QSet<QString>& prepositions = RuleWords("en", "to-german-clause-prepositions");
        const WordChoice* aw = word(rest.front());
        if (aw && !aw->unknown && (aw->pos & lexfmt::PosAdj) && !aw->senses.isEmpty() &&
            !aw->senses.front().isEmpty() && aw->senses.front().at(0).isLower() &&
            prepositions.contains(low(rest[1]))) {
            Unit adjective = rest.front();
            rest.erase(rest.begin());
            rest.push_back(adjective);
        }
    }
    // "not ... yet" is "noch nicht".
    if (en && !negation.empty() && !rest.empty() && low(rest.back()) == u"yet" &&
        rest.back().tokens.size() == size_t(rest.back().own))
        if (WordChoice* nw = word(negation.front()); nw && low(negation.front()) == u"not") {
            setFront(*nw, QStringLiteral("noch nicht"));
            rest.pop_back();
        }
    if (en && !negation.empty()) {
        const size_t at = negationPoint(rest);
        rest.insert(rest.begin() + long(at), negation.begin(), negation.end());
        negation.clear();
    }
    if (particle)
        rest.push_back(*particle);
    std::vector<Unit> prefield(c.units.begin(), c.units.begin() + (s >= 0 ? s : std::min(f, from)));
    std::vector<Unit> subject;
    if (s >= 0)
        subject.assign(c.units.begin() + s, c.units.begin() + e + 1);
    std::reverse(verbs.begin(), verbs.end()); // "will be sent" -> "gesendet werden"

    std::vector<Unit> out;
    if (c.sub) {
        out = prefield;
        out.insert(out.end(), subject.begin(), subject.end());
        out.insert(out.end(), moved.begin(), moved.end());
        out.insert(out.end(), between.begin(), between.end());
        out.insert(out.end(), rest.begin(), rest.end());
        out.insert(out.end(), negation.begin(), negation.end());
        out.insert(out.end(), verbs.begin(), verbs.end());
        out.push_back(finite);
    } else {
        // Verb second: a fronted element or clause puts the verb before the
        // subject; a question starts with it.
        const QSet<QString>& conjunctions = WordSet(m_source, QStringLiteral("coordinators"));
        const bool question =
            m_final == u'?' && index == int(m_clauses.size()) - 1 && s < 0 && f == 0;
        const bool invert =
            (!prefield.empty() && !conjunctions.contains(low(prefield.front()))) || c.fronted;
        if (question && !subject.empty())
            return;
        std::vector<Unit> pre;
        std::vector<Unit> lead = prefield;
        if (!lead.empty() && conjunctions.contains(low(lead.front()))) {
            pre.push_back(lead.front());
            lead.erase(lead.begin());
        }
        out = pre;
        out.insert(out.end(), lead.begin(), lead.end());
        if (invert && s >= 0) {
            out.push_back(finite);
            out.insert(out.end(), subject.begin(), subject.end());
        } else {
            out.insert(out.end(), subject.begin(), subject.end());
            out.push_back(finite);
        }
        if (f == 0 && s < 0 && !subject.empty())
            return;
        out.insert(out.end(), moved.begin(), moved.end());
        out.insert(out.end(), between.begin(), between.end());
        out.insert(out.end(), rest.begin(), rest.end());
        out.insert(out.end(), negation.begin(), negation.end());
        out.insert(out.end(), verbs.begin(), verbs.end());
    }
    c.units = std::move(out);
}

} // namespace

void ReorderClauses(Analysis& a, const QString& source, const QString& target,
                    const ReadingLookup& lookup) {
    Rules(a, source, target, lookup).run();
}

} // namespace relay32
