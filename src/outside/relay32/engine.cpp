#include "outside/relay32/engine.h"

#include "outside/relay32/agreement.h"
#include "outside/relay32/apertium_road.h"
#include "outside/relay32/context_choice.h"
#include "outside/relay32/first_readings.h"
#include "outside/relay32/morphology.h"
#include "outside/relay32/reorder.h"

#include <algorithm>

namespace relay32 {

// Length of a formatting tag "<hpN>" or "</hpN>" (N decimal) at i; 0 when
// there is none.
static int tagLengthAt(const QString& text, int i) {
    const int n = int(text.size());
    if (text.at(i) != u'<')
        return 0;
    int j = i + 1;
    if (j < n && text.at(j) == u'/')
        ++j;
    if (j + 1 >= n || text.at(j) != u'h' || text.at(j + 1) != u'p')
        return 0;
    j += 2;
    const int digits = j;
    while (j < n && text.at(j) >= u'0' && text.at(j) <= u'9')
        ++j;
    if (j == digits || j >= n || text.at(j) != u'>')
        return 0;
    return j + 1 - i;
}

int UntaggedLength(const QString& text) {
    int length = 0;
    for (int i = 0; i < int(text.size());) {
        const int tag = tagLengthAt(text, i);
        length += tag ? 0 : 1;
        i += tag ? tag : 1;
    }
    return length;
}

std::vector<Token> Tokenise(const QString& text) {
    std::vector<Token> out;
    const int n = int(text.size());
    int i = 0;
    auto joiner = [](QChar c) { return c == u'-' || c == u'\'' || c == u'\u2019'; };
    while (i < n) {
        const QChar c = text.at(i);
        int j = i + 1;
        Token::Kind kind;
        if (const int tag = tagLengthAt(text, i)) {
            j = i + tag;
            kind = Token::Tag;
        } else if (c.isSpace()) {
            while (j < n && text.at(j).isSpace())
                ++j;
            kind = Token::Space;
        } else if (c.isLetter()) {
            while (j < n) {
                const QChar d = text.at(j);
                if (d.isLetterOrNumber() || d.isMark())
                    ++j;
                else if (joiner(d) && j + 1 < n && text.at(j + 1).isLetter())
                    ++j;
                else
                    break;
            }
            kind = Token::Word;
        } else if (c.isDigit()) {
            while (j < n && (text.at(j).isDigit() ||
                             ((text.at(j) == u'.' || text.at(j) == u',' || text.at(j) == u':') &&
                              j + 1 < n && text.at(j + 1).isDigit())))
                ++j;
            kind = Token::Number;
        } else {
            if (c.isHighSurrogate() && j < n && text.at(j).isLowSurrogate())
                ++j;
            kind = Token::Punct;
        }
        out.push_back({kind, text.mid(i, j - i), i});
        i = j;
    }
    return out;
}

// The user exempts text from translation by putting it between ":t." and
// ":et."; the markers do not appear in the translation. An open ":t." runs to
// the end of the sentence.
void MarkExemptText(std::vector<Token>& tokens) {
    auto markerAt = [&](size_t i, const char* word) {
        return i + 2 < tokens.size() && tokens[i].text == u':' &&
               tokens[i + 1].text == QLatin1String(word) && tokens[i + 2].text == u'.';
    };
    bool inside = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (!inside && markerAt(i, "t")) {
            inside = true;
        } else if (inside && markerAt(i, "et")) {
            inside = false;
        } else {
            tokens[i].exempt = inside;
            continue;
        }
        for (size_t k = i; k < i + 3; ++k)
            tokens[k].marker = true;
        i += 2;
    }
}

// A subject that takes "has" and "is": "er", "es", "man", or a German noun
// found under its own headword (a plural form was reduced to its base).
bool Engine::singularSubject(const WordChoice& w) const {
    if (w.unknown || w.senses.isEmpty() || w.source.isEmpty())
        return false;
    if (!CuratedReading(m_source, m_target, w.source).text.isEmpty()) {
        const QString& r = w.senses.front();
        return r == u"he" || r == u"she" || r == u"it" || r == u"one" || r == u"He" ||
               r == u"She" || r == u"It" || r == u"One";
    }
    return m_source == u"de" && w.source.at(0).isUpper() && !w.source.contains(u' ') &&
           w.base == w.source.toLower();
}

// A German verb form of the third person plural (or the infinitive, which
// has the same form).
static bool isPluralVerb(const QString& lower, bool verbForm) {
    static const QSet<QString> forms = {"sind", "waren", "haben", "hatten", "werden", "wurden"};
    return forms.contains(lower) || (verbForm && lower.endsWith(QLatin1String("en")));
}

// An article or a word declined like one ("einen", "unserem", "diese").
static bool isGermanDeterminer(const QString& lower) {
    static const QStringList stems = {"der",   "die",  "das",  "dem",  "den",  "des",
                                      "ein",   "kein", "mein", "dein", "sein", "ihr",
                                      "unser", "euer", "dies", "jed"};
    for (const QString& s : stems)
        if (lower.startsWith(s) && lower.size() <= s.size() + 2)
            return true;
    return false;
}

// Whether a German phrase of the dictionaries may be read as such here.
// Phrases of function words are idioms that rarely fit a sentence: "nicht
// geöffnet" (botany), "mit dem" before a noun ("mit dem Hund" is no
// "whereby"), "im großen" before a noun ("im großen Saal").
static bool literalPhrase(const std::vector<Token>& tokens, const std::vector<int>& wordIdx,
                          size_t wi, size_t k, const QString& key) {
    static const QSet<QString> articles = {"der", "die",  "das",   "dem",   "den",   "des",
                                           "ein", "eine", "einem", "einen", "einer", "eines"};
    static const QSet<QString> contracted = {"im", "am", "zum", "zur", "beim", "vom", "ins"};
    if (key.startsWith(QLatin1String("nicht ")) || key.startsWith(QLatin1String("kein")))
        return false;
    if (wi + k >= wordIdx.size())
        return true;
    const Token& after = tokens[size_t(wordIdx[wi + k])];
    if (after.text.isEmpty() || !after.text.at(0).isUpper())
        return true;
    const QStringList words = key.split(u' ');
    const Token& last = tokens[size_t(wordIdx[wi + k - 1])];
    if (articles.contains(words.back()))
        return false;
    return !(k == 2 && contracted.contains(words.front()) && last.text.at(0).isLower());
}

// Whether an English phrase of the dictionaries may be read as such here.
// Verb phrases do not follow an article ("a book in the library" is no
// "book in"), a "to" phrase listed as a verb is a preposition in running
// text ("went to school"), and a phrase ending in a number word does not
// take the number from the noun after it ("in two hours").
static bool englishPhraseFits(const std::vector<Token>& tokens, const std::vector<int>& wordIdx,
                              size_t wi, size_t k, const QString& key, const EntryView& e) {
    static const QSet<QString> determiners = {"a",   "an",  "the",   "my",   "your", "his",
                                              "her", "our", "their", "this", "that", "its"};
    static const QSet<QString> numbers = {"one",   "two",   "three", "four", "five",   "six",
                                          "seven", "eight", "nine",  "ten",  "eleven", "twelve"};
    const bool verbOnly = (e.pos & lexfmt::PosVerb) && !(e.pos & lexfmt::PosNoun);
    if (verbOnly && wi > 0 && determiners.contains(tokens[size_t(wordIdx[wi - 1])].text.toLower()))
        return false;
    if (key.startsWith(QLatin1String("to ")) &&
        !(e.pos & (lexfmt::PosNoun | lexfmt::PosFunction | lexfmt::PosAdv)))
        return false;
    if (wi + k < wordIdx.size() && numbers.contains(key.section(u' ', -1)))
        return false;
    // "be used" is "be accustomed" only before "to": "must not be used by
    // children" is the passive of "use".
    if (key == u"be used" || key == u"is used" || key == u"are used" || key == u"was used" ||
        key == u"were used")
        return wi + k < wordIdx.size() && tokens[size_t(wordIdx[wi + k])].text.toLower() == u"to";
    return true;
}

Engine::Engine(std::shared_ptr<const Lexicon> lexicon, QString source, QString target)
    : m_lexicon(std::move(lexicon)), m_source(std::move(source)), m_target(std::move(target)) {}

FirstReading Engine::curatedReading(const QString& form, const QString& base, uint8_t entryPos,
                                    bool exactCase) const {
    const FirstReading r = CuratedReading(m_source, m_target, form, exactCase);
    if (!r.text.isEmpty() || m_source != u"de" || form.isEmpty() || !form.at(0).isLower())
        return r;
    // A German verb form ("sehe", "hilft") takes its infinitive's everyday
    // reading; the clause rules give it its person. The dictionaries list
    // some forms as words of their own ("fährt" -> "navigates").
    QStringList infinitives;
    if (base != form && (entryPos & lexfmt::PosVerb))
        infinitives << base;
    else if (base == form)
        infinitives = GermanInfinitives(form);
    // A participle the dictionaries list as a word ("geliefert" ->
    // "supplied") is its verb's: "ge-liefer-t" -> "liefern", "installiert"
    // -> "installieren".
    if (base == form && form.size() > 5 && form.endsWith(u't')) {
        if (form.endsWith(QLatin1String("iert")))
            infinitives << form.chopped(1) + QStringLiteral("en");
        else if (form.startsWith(QLatin1String("ge")))
            infinitives << form.mid(2, form.size() - 3) + QStringLiteral("en")
                        << form.mid(2, form.size() - 3) + u'n';
    }
    for (const QString& infinitive : infinitives) {
        FirstReading v = CuratedReading(m_source, m_target, infinitive, false);
        if (!v.text.isEmpty() && !v.article && infinitive != form) {
            v.verb = true;
            v.infinitive = infinitive;
            return v;
        }
    }
    return r;
}

EntryView Engine::findExact(const QString& key,
                            const std::vector<std::shared_ptr<const Lexicon>>& extra) const {
    for (const auto& lex : extra)
        if (EntryView e = lex->find(key); e.valid()) {
            e.extra = true;
            return e;
        }
    return m_lexicon->find(key);
}

Engine::Found Engine::lookup(const QString& lower,
                             const std::vector<std::shared_ptr<const Lexicon>>& extra,
                             bool withForms) const {
    // Irregular forms first: "ist" is a form of "sein" before it is anything
    // a dictionary lists under "ist".
    if (withForms) {
        bool verb = false;
        if (const QString irr = IrregularLemma(m_source, lower, &verb); !irr.isEmpty())
            if (EntryView e = findExact(irr, extra); e.valid())
                return {std::move(e), irr, verb};
    }
    if (EntryView e = findExact(lower, extra); e.valid())
        return {std::move(e), lower};
    if (withForms)
        for (const QString& c : LemmaCandidates(m_source, lower))
            if (EntryView e = findExact(c, extra); e.valid())
                return {std::move(e), c};
    return {};
}

// German compounds: the head is the last part; a modifier may carry a
// linking element ("Kunde-n-rechnung", "Arbeit-s-platz") or be a compound
// itself. The longest known head wins.
bool Engine::splitCompound(const QString& lower,
                           const std::vector<std::shared_ptr<const Lexicon>>& extra,
                           std::vector<Found>& parts, int depth) const {
    constexpr int kMinPart = 3;
    if (lower.size() < 2 * kMinPart || depth > 2)
        return false;
    for (int i = kMinPart; i <= lower.size() - kMinPart; ++i) {
        const QString head = lower.mid(i);
        Found h = lookup(head, extra, true);
        if (!h.entry.valid())
            continue;
        const QString modifier = lower.left(i);
        QStringList candidates{modifier};
        for (const char* link : {"s", "es", "n", "en", "er", "e"}) {
            const QString l = QString::fromLatin1(link);
            if (modifier.endsWith(l) && modifier.size() - l.size() >= kMinPart)
                candidates << modifier.chopped(l.size());
        }
        for (const QString& m : candidates) {
            for (const QString& form : {m, m + QStringLiteral("en"), m + QStringLiteral("e")}) {
                Found f = lookup(form, extra, form == m);
                if (f.entry.valid()) {
                    parts = {std::move(f), std::move(h)};
                    return true;
                }
            }
        }
        for (const QString& m : candidates) {
            std::vector<Found> sub;
            if (splitCompound(m, extra, sub, depth + 1)) {
                parts = std::move(sub);
                parts.push_back(std::move(h));
                return true;
            }
        }
    }
    return false;
}

// A French elision, "l'imprimante", "qu'il", "s'arrête", read as its two
// words: the article takes the gender of the German noun ("der Drucker"),
// the reflexive "se" and the negating "ne" go (German marks neither there).
QString Engine::elidedReading(const QString& lower,
                              const std::vector<std::shared_ptr<const Lexicon>>& extra) const {
    if (m_source != u"fr")
        return {};
    qsizetype ap = lower.indexOf(u'\'');
    if (ap <= 0)
        ap = lower.indexOf(u'\u2019');
    if (ap <= 0 || ap + 1 >= lower.size())
        return {};
    const QString full = ExpandElision(m_source, lower.left(ap) + u'\'');
    const Found rest = lookup(lower.mid(ap + 1), extra, true);
    if (full.isEmpty() || !rest.entry.valid())
        return {};
    const QString restText = rest.entry.senses.front().text;
    if (full == u"se" || full == u"ne")
        return restText;
    QString first = CuratedReading(m_source, m_target, full).text;
    if (full == u"le" && m_target == u"de") {
        switch (rest.entry.senses.front().gender) {
        case lexfmt::GenderMasc:
            first = QStringLiteral("der");
            break;
        case lexfmt::GenderFem:
        case lexfmt::GenderPlural:
            first = QStringLiteral("die");
            break;
        case lexfmt::GenderNeut:
            first = QStringLiteral("das");
            break;
        default:
            break;
        }
    }
    if (first.isEmpty()) {
        const Found f = lookup(full, extra, false);
        if (!f.entry.valid())
            return {};
        first = f.entry.senses.front().text;
    }
    return first + u' ' + restText;
}

QString Engine::caseFor(const QString& sense, const QString& source, bool sentenceInitial) const {
    if (sense.isEmpty() || source.isEmpty())
        return sense;
    bool allUpper = source.size() > 1;
    for (QChar c : source)
        if (c.isLetter() && !c.isUpper())
            allUpper = false;
    if (allUpper)
        return sense.toUpper();
    if (sentenceInitial && source.at(0).isUpper())
        return sense.left(1).toUpper() + sense.mid(1);
    return sense;
}

Analysis Engine::analyse(const QString& sentence, const EngineSettings& settings,
                         const std::vector<std::shared_ptr<const Lexicon>>& extra,
                         const StopCheck& stop) const {
    Analysis a;
    a.tokens = Tokenise(sentence);
    MarkExemptText(a.tokens);
    // German writes every noun and many inflected words at the start with a
    // capital ("Guten Morgen"): a word known through its base form is known.
    const auto found = [&](const QString& lower) {
        return lookup(lower, extra, true).entry.valid() ||
               !CuratedReading(m_source, m_target, lower).text.isEmpty();
    };
    PrepareTokens(
        a.tokens, m_source, m_target,
        [&](const QString& lower) {
            return m_source == u"de" ? found(lower) : findExact(lower, extra).valid();
        },
        found);
    std::vector<int> wordIdx;
    for (int i = 0; i < int(a.tokens.size()); ++i)
        if (a.tokens[i].kind == Token::Word && !a.tokens[i].exempt && !a.tokens[i].marker)
            wordIdx.push_back(i);
    int maxPhrase = m_lexicon->maxPhraseWords();
    for (const auto& lex : extra)
        maxPhrase = std::max(maxPhrase, lex->maxPhraseWords());
    maxPhrase = std::min(maxPhrase, 4);
    const int breadth = std::clamp(settings.breadth, 1, 32);

    auto addUnique = [](QStringList& list, const QString& w) {
        if (!list.contains(w))
            list << w;
    };

    for (size_t wi = 0; wi < wordIdx.size();) {
        if (stop) {
            if (const int s = stop()) {
                a.status = s;
                break;
            }
        }
        const int ti = wordIdx[wi];
        const Token& tok = a.tokens[size_t(ti)];
        // A name kept as written ("Herr Schneider ruft") may open the
        // sentence; the word after it does not.
        bool initial = wi == 0 && !settings.continuesSentence;
        for (int k = 0; initial && k < ti; ++k)
            initial = a.tokens[size_t(k)].kind != Token::Word || a.tokens[size_t(k)].marker;
        // A name kept as written after it counts as a word too: "in der
        // Hauptstraße 12" has an article.
        bool nextIsWord = wi + 1 < wordIdx.size();
        for (size_t k = size_t(ti) + 1; !nextIsWord && k < a.tokens.size(); ++k) {
            const Token& t = a.tokens[k];
            if (t.kind == Token::Space || t.kind == Token::Tag)
                continue;
            nextIsWord = t.kind == Token::Word && t.exempt && !t.marker;
            break;
        }
        WordChoice wc;
        wc.firstToken = wc.lastToken = ti;
        wc.source = tok.text;
        wc.initial = initial;
        EntryView entry;

        // Longest phrase first: words separated by single blanks on one line.
        for (int k = maxPhrase; k >= 2 && !entry.valid(); --k) {
            if (wi + size_t(k) > wordIdx.size())
                continue;
            QString key = tok.text.toLower();
            bool ok = true;
            for (int m = 1; m < k && ok; ++m) {
                const int prev = wordIdx[wi + size_t(m) - 1], cur = wordIdx[wi + size_t(m)];
                const Token& gap = a.tokens[size_t(prev) + 1];
                ok = cur == prev + 2 && gap.kind == Token::Space && !gap.text.contains(u'\n');
                key += u' ' + a.tokens[size_t(cur)].text.toLower();
            }
            if (!ok)
                continue;
            if (m_source == u"de" && !literalPhrase(a.tokens, wordIdx, wi, size_t(k), key))
                continue;
            if (EntryView e = findExact(key, extra); e.valid()) {
                if (m_source == u"en" && m_target == u"de" &&
                    !englishPhraseFits(a.tokens, wordIdx, wi, size_t(k), key, e))
                    continue;
                entry = std::move(e);
                wc.base = key;
                wc.lastToken = wordIdx[wi + size_t(k) - 1];
                wc.source = sentence.mid(tok.start, a.tokens[size_t(wc.lastToken)].start +
                                                        a.tokens[size_t(wc.lastToken)].text.size() -
                                                        tok.start);
            }
        }
        const QString lower = tok.text.toLower();
        // A curated two-word phrase ("noch nicht" -> "not yet") of words the
        // lexicon knows, where the lexicon has no phrase of its own.
        if (!entry.valid() && wi + 1 < wordIdx.size() &&
            StartsCuratedPhrase(m_source, m_target, lower)) {
            const int next = wordIdx[wi + 1];
            const Token& gap = a.tokens[size_t(ti) + 1];
            const QString nextLower = a.tokens[size_t(next)].text.toLower();
            const QString key = lower + u' ' + nextLower;
            const FirstReading r = CuratedReading(m_source, m_target, key);
            if (!r.text.isEmpty() && next == ti + 2 && gap.kind == Token::Space &&
                !gap.text.contains(u'\n') && lookup(lower, extra, true).entry.valid() &&
                lookup(nextLower, extra, true).entry.valid()) {
                wc.base = key;
                wc.lastToken = next;
                wc.source =
                    sentence.mid(tok.start, a.tokens[size_t(next)].start +
                                                a.tokens[size_t(next)].text.size() - tok.start);
                wc.senses << caseFor(r.text, tok.text, initial);
                wc.subjects.push_back(0);
                a.words.push_back(std::move(wc));
                wi += 2;
                continue;
            }
        }
        bool verbForm = false;
        if (!entry.valid()) {
            Found f = lookup(lower, extra, true);
            // A German word in small letters inside a sentence is no noun: an
            // entry known only with a capital ("Neue") gives way to a base
            // form ("neue" -> "neu").
            if (f.entry.valid() && m_source == u"de" && !initial && tok.text.at(0).isLower() &&
                f.base == lower && !(f.entry.flags & lexfmt::EntryLowercase)) {
                for (const QString& c : LemmaCandidates(m_source, lower))
                    if (EntryView e = findExact(c, extra);
                        e.valid() && (e.flags & lexfmt::EntryLowercase)) {
                        f = {std::move(e), c};
                        break;
                    }
            }
            // And a capital asks for a noun: "Tagen" is a form of "Tag" before
            // it is the verb "tagen".
            if (f.entry.valid() && m_source == u"de" && !initial && tok.text.at(0).isUpper() &&
                f.base == lower && !(f.entry.flags & lexfmt::EntryCapitalised)) {
                for (const QString& c : LemmaCandidates(m_source, lower))
                    if (EntryView e = findExact(c, extra);
                        e.valid() && (e.flags & lexfmt::EntryCapitalised)) {
                        f = {std::move(e), c};
                        break;
                    }
            }
            // Between an article and a noun a small word is an adjective:
            // "einen langen Brief" is a form of "lang", not the verb "langen".
            if (f.entry.valid() && m_source == u"de" && tok.text.at(0).isLower() &&
                !(f.entry.pos & lexfmt::PosAdj) && wi > 0 && wi + 1 < wordIdx.size() &&
                a.tokens[size_t(wordIdx[wi + 1])].text.at(0).isUpper() &&
                isGermanDeterminer(a.tokens[size_t(wordIdx[wi - 1])].text.toLower())) {
                for (const QString& c : LemmaCandidates(m_source, lower))
                    if (EntryView e = findExact(c, extra); e.valid() && (e.pos & lexfmt::PosAdj)) {
                        f = {std::move(e), c};
                        break;
                    }
            }
            entry = std::move(f.entry);
            wc.base = f.base;
            verbForm = f.verb;
        }
        if (!entry.valid()) {
            // Hyphenated words, French elisions and German compounds are
            // translated through their parts.
            std::vector<Found> parts;
            bool compound = false;
            if (lower.contains(u'-')) {
                for (const QString& p : lower.split(u'-', Qt::SkipEmptyParts)) {
                    Found f = lookup(p, extra, true);
                    if (!f.entry.valid()) {
                        parts.clear();
                        break;
                    }
                    parts.push_back(std::move(f));
                }
            } else if (const QString elided = elidedReading(lower, extra); !elided.isEmpty()) {
                wc.base = lower;
                wc.senses << caseFor(elided, tok.text, initial);
                wc.subjects.push_back(0);
                a.words.push_back(std::move(wc));
                ++wi;
                continue;
            } else if (m_source == u"de" && splitCompound(lower, extra, parts, 0)) {
                compound = true;
                // A frequent verb the dictionary lacks is no compound of
                // words it has ("überweisen" is no "über" + "Weisen").
                if (const FirstReading r = tok.text.at(0).isLower()
                                               ? curatedReading(tok.text, lower, 0, false)
                                               : FirstReading{};
                    !r.text.isEmpty() && !r.article) {
                    wc.base = r.verb ? r.infinitive : lower;
                    wc.senses << caseFor(r.text, tok.text, initial);
                    wc.subjects.push_back(0);
                    if (r.verb)
                        wc.pos = lexfmt::PosVerb;
                    a.words.push_back(std::move(wc));
                    ++wi;
                    continue;
                }
            }
            if (!parts.empty()) {
                QStringList texts, bases;
                for (const Found& p : parts) {
                    texts << p.entry.senses.front().text;
                    bases << p.base;
                }
                QString joined;
                if (compound && m_target == u"fr") {
                    // French puts the head first: "facture de client".
                    joined = texts.takeLast();
                    for (const QString& t : texts)
                        joined += QStringLiteral(" de ") + t;
                } else {
                    joined = texts.join(compound ? u' ' : u'-');
                }
                wc.base = bases.join(u'|');
                wc.senses << caseFor(joined, tok.text, initial);
                wc.subjects.push_back(0);
                wc.compound = compound;
                if (compound)
                    addUnique(a.compounds, tok.text);
                a.words.push_back(std::move(wc));
                ++wi;
                continue;
            }
            // A frequent word the small dictionaries lack ("our", "would")
            // still has its everyday reading.
            if (const FirstReading r = CuratedReading(m_source, m_target, tok.text);
                !r.text.isEmpty() && (!r.article || nextIsWord)) {
                wc.base = lower;
                wc.senses << caseFor(r.text, tok.text, initial);
                wc.subjects.push_back(0);
                a.words.push_back(std::move(wc));
                ++wi;
                continue;
            }
            wc.unknown = true;
            wc.base = lower;
            wc.senses << tok.text;
            wc.subjects.push_back(0);
            addUnique(a.unknown, tok.text);
            a.words.push_back(std::move(wc));
            ++wi;
            continue;
        }

        // Readings in the lexicon's order; then the one to use goes first.
        QStringList senses;
        std::vector<int> subjects, flags;
        for (const SenseView& s : entry.senses) {
            bool dup = false;
            for (const QString& t : senses)
                dup = dup || t.compare(s.text, Qt::CaseInsensitive) == 0;
            if (dup)
                continue;
            senses << s.text;
            subjects.push_back(s.subject);
            flags.push_back(s.flags);
        }
        int chosen = -1;
        if (const QString pref = settings.preferred.value(wc.base); !pref.isEmpty()) {
            for (int i = 0; i < senses.size() && chosen < 0; ++i)
                if (senses[i].compare(pref, Qt::CaseInsensitive) == 0)
                    chosen = i;
            if (chosen < 0) {
                senses.prepend(pref);
                subjects.insert(subjects.begin(), 0);
                flags.insert(flags.begin(), 0);
                chosen = 0;
            }
        }
        // An entry the user made says which reading to use.
        if (chosen < 0 && (entry.flags & lexfmt::EntryUser))
            chosen = 0;
        // The everyday reading of a frequent word, curated per direction,
        // before anything the dictionary's order suggests. A German capital
        // inside a sentence on a word the lexicon knows as a noun ("am
        // Morgen") asks for the noun, which the curated table is not; on
        // other words it follows a colon ("Hinweis: Unsere").
        if (chosen < 0) {
            const bool phrase = wc.lastToken != wc.firstToken;
            const bool nounCapital = !phrase && m_source == u"de" && !initial &&
                                     (entry.flags & lexfmt::EntryCapitalised);
            const FirstReading r = phrase
                                       ? CuratedReading(m_source, m_target, wc.base, nounCapital)
                                       : curatedReading(tok.text, wc.base, entry.pos, nounCapital);
            if (r.verb) {
                verbForm = true;
                wc.base = r.infinitive;
                entry.pos |= lexfmt::PosVerb;
            }
            if (!r.text.isEmpty() && (!r.article || nextIsWord)) {
                for (int i = 0; i < senses.size() && chosen < 0; ++i)
                    if (senses[i].compare(r.text, Qt::CaseInsensitive) == 0)
                        chosen = i;
                if (chosen < 0) {
                    senses.prepend(r.text);
                    subjects.insert(subjects.begin(), 0);
                    flags.insert(flags.begin(), 0);
                    chosen = 0;
                }
            }
        }
        // German writes nouns with a capital: inside a sentence a capital
        // asks for a noun reading, a small letter for any other ("das Essen",
        // "wir essen").
        if (chosen < 0 && m_source == u"de" && !initial && !senses.isEmpty()) {
            const bool capital = tok.text.at(0).isUpper();
            auto noun = [&](int i) { return bool(flags[size_t(i)] & lexfmt::SenseNoun); };
            for (int i = 0; i < senses.size() && chosen < 0 && noun(0) != capital; ++i)
                if (noun(i) == capital)
                    chosen = i;
        }
        if (chosen < 0 && verbForm)
            for (int i = 0; i < senses.size() && chosen < 0; ++i)
                if (flags[size_t(i)] & lexfmt::SenseVerb)
                    chosen = i;
        if (chosen < 0 && nextIsWord)
            for (int i = 0; i < senses.size() && chosen < 0; ++i)
                if (flags[size_t(i)] & lexfmt::SenseArticle)
                    chosen = i;
        // Subject areas choose later, with the whole sentence as evidence.
        // The part of speech of the reading shown: its own sense marks first,
        // then what the entry carries. A word that can be a function word
        // (article, pronoun, preposition, conjunction) counts as one.
        {
            const uint8_t sf = senses.isEmpty() ? 0 : flags[size_t(std::max(chosen, 0))];
            const uint8_t ep = entry.pos;
            if (sf & lexfmt::SenseArticle)
                wc.pos = lexfmt::PosArticle;
            else if (ep & (lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosFunction))
                wc.pos = ep & lexfmt::PosArticle   ? lexfmt::PosArticle
                         : ep & lexfmt::PosPronoun ? lexfmt::PosPronoun
                                                   : lexfmt::PosFunction;
            else if (sf & lexfmt::SenseNoun)
                wc.pos = lexfmt::PosNoun;
            else if ((sf & lexfmt::SenseVerb) || verbForm)
                wc.pos = lexfmt::PosVerb;
            else
                for (uint8_t bit : {lexfmt::PosNoun, lexfmt::PosVerb, lexfmt::PosAdj,
                                    lexfmt::PosAdv, lexfmt::PosNumber})
                    if (!wc.pos && (ep & bit))
                        wc.pos = bit;
        }
        if (chosen > 0) {
            senses.move(chosen, 0);
            std::rotate(subjects.begin(), subjects.begin() + chosen, subjects.begin() + chosen + 1);
            std::rotate(flags.begin(), flags.begin() + chosen, flags.begin() + chosen + 1);
        }
        auto dropLater = [&](const QString& text) {
            for (int i = int(senses.size()) - 1; i > 0; --i)
                if (senses[i].compare(text, Qt::CaseInsensitive) == 0) {
                    senses.removeAt(i);
                    subjects.erase(subjects.begin() + i);
                    flags.erase(flags.begin() + i);
                }
        };
        // A small "sie" before a plural verb is "they" ("sie sind"), not "she".
        if (m_source == u"de" && m_target == u"en" && !a.words.empty() &&
            a.words.back().source == u"sie" && !a.words.back().senses.isEmpty() &&
            a.words.back().senses.front() == u"she" && isPluralVerb(lower, verbForm)) {
            WordChoice& prev = a.words.back();
            if (const qsizetype i = prev.senses.indexOf(QStringLiteral("they")); i > 0) {
                prev.senses.move(i, 0);
                std::rotate(prev.subjects.begin(), prev.subjects.begin() + i,
                            prev.subjects.begin() + i + 1);
                prev.senseFlags.clear();
                prev.genders.clear();
            } else if (i < 0) {
                prev.senseFlags.clear();
                prev.genders.clear();
                prev.senses.prepend(QStringLiteral("they"));
                prev.subjects.insert(prev.subjects.begin(), 0);
                if (prev.senses.size() > breadth) {
                    prev.senses.removeLast();
                    prev.subjects.pop_back();
                }
            }
        }
        // Cheap agreement: a bare "have", "be" or "do" right after a singular
        // subject, unless the German verb itself is plural ("die Kinder
        // haben", where the dictionary lists the plural as a headword).
        if (m_target == u"en" && !a.words.empty() && !senses.isEmpty()) {
            static const QSet<QString> auxiliaries = {"have", "be", "do"};
            if (auxiliaries.contains(senses.front()) && singularSubject(a.words.back()) &&
                !(m_source == u"de" && isPluralVerb(lower, verbForm))) {
                const QString third = EnglishThirdSingular(senses.front());
                dropLater(third);
                senses.front() = third;
            }
        }
        while (senses.size() > breadth) {
            senses.removeLast();
            subjects.pop_back();
            flags.pop_back();
        }
        for (QString& s : senses)
            s = caseFor(s, tok.text, initial);
        wc.senses = senses;
        wc.asWritten = entry.extra;
        wc.subjects = subjects;
        wc.senseFlags.assign(flags.begin(), flags.end());
        wc.entryPos = entry.pos;
        wc.sourceGender = entry.gender;
        wc.genders.assign(size_t(senses.size()), 0);
        for (qsizetype i = 0; i < senses.size(); ++i)
            for (const SenseView& s : entry.senses)
                if (s.text.compare(senses[i], Qt::CaseInsensitive) == 0) {
                    wc.genders[size_t(i)] = s.gender;
                    break;
                }
        a.words.push_back(std::move(wc));
        wi += size_t(std::count_if(wordIdx.begin() + long(wi), wordIdx.end(),
                                   [&](int t) { return t <= a.words.back().lastToken; }));
    }
    if (a.status == 0)
        finishSentence(a, settings, extra);
    // English into Spanish, Italian, French: the installed rule-based pairs translate.
    if (!settings.deferPair)
        RetranslateThroughPair(m_source, m_target, sentence, settings, a);
    return a;
}

// Sentence-level work once every word has its readings: the choice among
// readings by context, then word order and agreement in the target.
namespace {

// A sentence that is a set formula of letters ("Madame, Monsieur,") becomes
// one word with the target language's formula: word by word it would come out
// as titles or a literal string of words. The words run from the first word
// to the last, in small letters with single blanks, punctuation inside kept;
// formatting tags inside keep the sentence to the ordinary way.
bool LetterFormula(Analysis& a, const QString& source, const QString& target) {
    const QHash<QString, QString>& formulas = CuratedLetterFormulas(source, target);
    if (formulas.isEmpty() || a.words.empty())
        return false;
    const int first = a.words.front().firstToken, last = a.words.back().lastToken;
    QString key;
    for (int i = first; i <= last; ++i) {
        const Token& t = a.tokens[size_t(i)];
        if (t.kind == Token::Tag || t.exempt || t.marker)
            return false;
        if (t.kind == Token::Space) {
            if (!key.endsWith(u' '))
                key += u' ';
        } else {
            // The typographic apostrophe of "l’expression" is the plain one.
            key += t.text.toLower().replace(QChar(0x2019), u'\'');
        }
    }
    const auto it = formulas.constFind(key);
    if (it == formulas.constEnd())
        return false;
    WordChoice w;
    w.firstToken = first;
    w.lastToken = last;
    for (int i = first; i <= last; ++i)
        w.source += a.tokens[size_t(i)].text;
    w.base = key;
    w.senses << it.value();
    w.subjects.push_back(0);
    w.senseFlags.push_back(0);
    w.genders.push_back(0);
    w.asWritten = true;
    a.words.assign(1, std::move(w));
    // The formula translates every word of the sentence: none is unknown.
    a.unknown.clear();
    return true;
}

} // namespace

void Engine::finishSentence(Analysis& a, const EngineSettings& settings,
                            const std::vector<std::shared_ptr<const Lexicon>>& extra) const {
    if (LetterFormula(a, m_source, m_target))
        return;
    ChooseByContext(a, m_source, m_target, settings.preferred, settings.subjects);
    const ReadingLookup readings = [&](const QString& form, WordChoice& w) {
        const QString key = form.toLower();
        const Found f = lookup(key, extra, true);
        const EntryView& e = f.entry;
        if (!e.valid())
            return false;
        w.base = f.base;
        w.entryPos = e.pos;
        w.pos = f.verb ? uint8_t(lexfmt::PosVerb) : 0;
        for (uint8_t bit :
             {lexfmt::PosArticle, lexfmt::PosPronoun, lexfmt::PosFunction, lexfmt::PosVerb,
              lexfmt::PosNoun, lexfmt::PosAdj, lexfmt::PosAdv, lexfmt::PosNumber})
            if (!w.pos && (e.pos & bit))
                w.pos = bit;
        if (const FirstReading r = curatedReading(form, f.base, e.pos, false); !r.text.isEmpty()) {
            w.senses << r.text;
            w.subjects.push_back(0);
            w.senseFlags.push_back(0);
            w.genders.push_back(0);
        }
        for (const SenseView& s : e.senses) {
            if (w.senses.contains(s.text, Qt::CaseInsensitive))
                continue;
            w.senses << s.text;
            w.subjects.push_back(s.subject);
            w.senseFlags.push_back(s.flags);
            w.genders.push_back(s.gender);
        }
        if (const QString pref = settings.preferred.value(key); !pref.isEmpty()) {
            w.senses.prepend(pref);
            w.subjects.insert(w.subjects.begin(), 0);
            w.senseFlags.clear();
            w.genders.clear();
        }
        while (w.senses.size() > std::clamp(settings.breadth, 1, 32)) {
            w.senses.removeLast();
            w.subjects.pop_back();
        }
        return true;
    };
    ReorderClauses(a, m_source, m_target, readings);
}

uint8_t GroupPosForLevel(int level) {
    if (level == 0)
        return 0;
    if (level <= 10)
        return lexfmt::PosNoun;
    if (level <= 20)
        return lexfmt::PosNoun | lexfmt::PosVerb;
    if (level <= 40)
        return lexfmt::PosNoun | lexfmt::PosVerb | lexfmt::PosAdj;
    if (level <= 94)
        return lexfmt::PosNoun | lexfmt::PosVerb | lexfmt::PosAdj | lexfmt::PosAdv;
    return kAllPos;
}

std::vector<int> Engine::groupReadings(const WordChoice& w, const QString& target) {
    std::vector<int> out;
    if (w.senses.isEmpty())
        return out;
    // Spelling variants and capitals aside ("naß"/"nass", "E-Mail"/"Email").
    const auto spelling = [](const QString& text) {
        QString k = text.toLower();
        k.replace(QStringLiteral("\u00df"), QStringLiteral("ss"));
        k.remove(u'-');
        k.remove(u' ');
        k.remove(u'\'');
        return k;
    };
    const uint8_t classPos =
        w.pos & (lexfmt::PosNoun | lexfmt::PosVerb | lexfmt::PosAdj | lexfmt::PosAdv);
    QSet<QString> seen;
    const QString source = spelling(w.source), base = spelling(w.base);
    for (int i = 0; i < int(w.senses.size()) && int(out.size()) < kGroupReadings; ++i) {
        const QString& text = w.senses[i];
        const QString key = spelling(text);
        if (seen.contains(key))
            continue;
        if (i > 0) {
            const uint8_t flags = size_t(i) < w.senseFlags.size() ? w.senseFlags[size_t(i)] : 0;
            if (flags & (lexfmt::SenseVulgar | lexfmt::SenseMarked))
                continue;
            // The source word itself is no reading to choose.
            if (key == source || key == base)
                continue;
            // Readings of another part of speech than the word's here.
            const bool verb = flags & lexfmt::SenseVerb, noun = flags & lexfmt::SenseNoun;
            if (classPos == lexfmt::PosNoun && verb && !noun)
                continue;
            if (classPos == lexfmt::PosVerb && noun && !verb)
                continue;
            if ((classPos == lexfmt::PosAdj || classPos == lexfmt::PosAdv) && (verb || noun))
                continue;
            // German writes its nouns, and only them, with a capital.
            if (target == u"de" && !w.initial && classPos && !text.isEmpty()) {
                const bool capital = text.at(0).isUpper();
                if ((classPos == lexfmt::PosNoun) != capital)
                    continue;
            }
        }
        seen.insert(key);
        out.push_back(i);
    }
    return out;
}

bool Engine::offersGroup(const WordChoice& w, uint8_t groupPos, const QString& target) {
    if (w.unknown || w.senses.size() < 2 || groupPos == 0)
        return false;
    // Articles, pronouns, numbers and function words get a group only where
    // every word does.
    constexpr uint8_t closed =
        lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosNumber | lexfmt::PosFunction;
    // A number word stays one whatever else its entry lists ("zwei" as a noun).
    if (groupPos != kAllPos && ((w.pos & closed) || (w.entryPos & lexfmt::PosNumber) ||
                                (!w.pos && (w.entryPos & closed) && !(w.entryPos & ~closed))))
        return false;
    if (groupPos != kAllPos && !(w.pos & groupPos))
        return false;
    return groupReadings(w, target).size() >= 2;
}

QString Engine::render(const Analysis& a, uint8_t groupPos, int maxGroups, int variant,
                       int* groups) const {
    QString out;
    int g = 0, ambiguous = 0;
    size_t w = 0;
    for (int i = 0; i < int(a.tokens.size());) {
        if (w < a.words.size() && a.words[w].firstToken == i) {
            const WordChoice& wc = a.words[w];
            if (wc.unknown) {
                out += wc.source;
            } else if (offersGroup(wc, groupPos, m_target) && g < maxGroups) {
                // The group follows the word it offers readings for, so that
                // erasing the groups leaves the sentence as translated.
                QStringList readings;
                for (int r : groupReadings(wc, m_target))
                    readings << wc.senses[r];
                out += wc.senses.front() + QStringLiteral(" {") + readings.join(u'|') + u'}';
                ++g;
            } else {
                int idx = 0;
                if (wc.senses.size() >= 2) {
                    if (ambiguous == variant)
                        idx = 1;
                    ++ambiguous;
                }
                out += wc.senses[idx];
            }
            i = wc.lastToken + 1;
            ++w;
            continue;
        }
        if (!a.tokens[size_t(i)].marker)
            out += a.tokens[size_t(i)].text;
        ++i;
    }
    if (groups)
        *groups = g;
    return out;
}

int Engine::ambiguousCount(const Analysis& a) {
    return int(std::count_if(a.words.begin(), a.words.end(), [](const WordChoice& w) {
        return !w.unknown && w.senses.size() >= 2;
    }));
}

QString Engine::lemma(const QString& word,
                      const std::vector<std::shared_ptr<const Lexicon>>& extra) const {
    const Found f = lookup(word.trimmed().toLower(), extra, true);
    if (!f.entry.valid())
        return {};
    if (f.entry.flags & lexfmt::EntryCapitalised)
        return f.base.left(1).toUpper() + f.base.mid(1);
    return f.base;
}

} // namespace relay32
