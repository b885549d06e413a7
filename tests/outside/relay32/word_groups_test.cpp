// Word-alternative groups offer what helps a translator choose: readings of
// the word's part of speech in the sentence, no slang or marked register, no
// word of the source language, no spelling variants, at most five, and no
// group on articles, pronouns or numbers below the level of every word.
#include "outside/relay32/engine.h"
#include "outside/relay32/segmenter.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>
#include <gtest/gtest.h>

using namespace relay32;

namespace {

// Builds a choice by hand so that the group rules can be tested without a lexicon. The order of
// senses matters: index 0 is the reading shown in the text, the others are alternatives.
WordChoice Word(const char* source, uint8_t pos, QStringList senses,
                std::vector<uint8_t> flags = {}) {
    WordChoice w;
    w.source = QString::fromUtf8(source);
    w.base = w.source.toLower();
    w.pos = pos;
    // Both masks start equal; the number case further down widens entryPos alone.
    w.entryPos = pos;
    w.senses = std::move(senses);
    // One subject for each sense. The count comes from w.senses because the parameter was moved
    // from in the line before.
    w.subjects.assign(size_t(w.senses.size()), 0);
    // Flags pair with senses by position. Left empty, they give a word whose lexicon says nothing
    // about its senses, so the rules have to work from the text alone.
    w.senseFlags = std::move(flags);
    return w;
}

QStringList Offered(const WordChoice& w, const QString& target) {
    QStringList out;
    // groupReadings returns positions in senses, not texts; turning them into words lets a failure
    // show which reading was wrongly kept or dropped.
    for (int i : Engine::groupReadings(w, target))
        out << w.senses[i];
    return out;
}

std::shared_ptr<const Lexicon> RealLexicon(const char* pair) {
    const QString path = QStringLiteral(LARK_REAL_LEXICONS "/lark-%1.lex").arg(QLatin1String(pair));
    // A missing file gives null, which the caller takes as a direction to leave out, not as a
    // failure.
    return QFileInfo::exists(path) ? Lexicon::open(path, nullptr) : nullptr;
}

// Spelling and capitals aside, as a translator reads two readings.
QString Spelling(QString text) {
    // Lower case comes first, then the sharp s, then hyphens, blanks and apostrophes: "Naß"
    // becomes "nass", "E-Mail" becomes "email" and "time limit" becomes "timelimit". Two readings
    // with the same key count as one.
    text = text.toLower();
    text.replace(QStringLiteral("\u00df"), QStringLiteral("ss"));
    text.remove(QRegularExpression(QStringLiteral("[- ']")));
    return text;
}

} // namespace

TEST(Relay32WordGroups, ReadingsThatDoNotHelpChooseStayOut) {
    using namespace lexfmt;
    // Short names keep each flag list readable beside its senses. For "blau", {0, X, M, 0, 0}
    // marks "sauced" as X and "squiffy" as M, so "blue", "livid" and "azure" remain.
    const uint8_t V = SenseVerb, N = SenseNoun, M = SenseMarked, X = SenseVulgar;
    const struct {
        const char* what;
        WordChoice word;
        const char* target;
        QStringList offered;
    } cases[] = {
        {"verbs in a noun's group",
         Word("Angebot", PosNoun, {"offer", "supply", "bid", "tender"}, {N, N, V, N}),
         "en",
         {"offer", "supply", "tender"}},
        {"nouns in a verb's group",
         Word("would", PosVerb, {"würde", "Würde", "würden"}, {V, N, V}),
         "de",
         {"würde", "würden"}},
        {"slang and marked register",
         Word("blau", PosAdj, {"blue", "sauced", "squiffy", "livid", "azure"}, {0, X, M, 0, 0}),
         "en",
         {"blue", "livid", "azure"}},
        {"the source word itself",
         Word("Tage", PosNoun, {"days", "tage", "Tage", "daytime"}),
         "en",
         {"days", "daytime"}},
        {"spelling variants and capitals",
         Word("wet", PosAdj, {"nass", "naß", "Nass", "feucht", "E-Mail", "Email"}),
         "de",
         {"nass", "feucht"}},
        {"German nouns are the capitalised readings",
         Word("house", PosNoun, {"Haus", "hausen", "Gebäude"}),
         "de",
         {"Haus", "Gebäude"}},
        {"at most five",
         Word("Frist", PosNoun, {"deadline", "term", "period", "time limit", "respite", "grace"}),
         "en",
         {"deadline", "term", "period", "time limit", "respite"}},
    };
    // The comparison covers order as well as content: the readings that remain keep the order of
    // the senses. For "Angebot" only the third sense, "bid", carries V alone, so the expected list
    // closes up to "offer", "supply", "tender".
    for (const auto& c : cases)
        EXPECT_EQ(Offered(c.word, QString::fromLatin1(c.target)), c.offered) << c.what;

    // The shown reading stays first whatever it is.
    EXPECT_EQ(Offered(Word("blau", PosAdj, {"sauced", "blue"}, {X, 0}), "en"),
              (QStringList{"sauced", "blue"}));
    // No group on closed-class words below the level of every word, nor where
    // one reading is left.
    const WordChoice article = Word("Die", PosArticle, {"Die", "Der", "Das"});
    // The article has three readings, so it is the mask that decides: PosNoun does not admit it,
    // kAllPos does.
    EXPECT_FALSE(Engine::offersGroup(article, PosNoun, QStringLiteral("de")));
    EXPECT_TRUE(Engine::offersGroup(article, kAllPos, QStringLiteral("de")));
    const WordChoice pronoun = Word("ihn", PosPronoun, {"him", "it"});
    EXPECT_FALSE(Engine::offersGroup(pronoun, GroupPosForLevel(94), QStringLiteral("en")));
    // "tage" is the source word again and drops out, which leaves "days" alone and nothing to
    // choose from.
    EXPECT_FALSE(Engine::offersGroup(Word("Tage", PosNoun, {"days", "tage"}), PosNoun,
                                     QStringLiteral("en")));
    WordChoice two = Word("zwei", PosNoun, {"two", "deuce", "twain"});
    // pos still says noun, which the mask admits, and there are three readings; the number bit in
    // entryPos is what must keep the group away.
    two.entryPos = PosNoun | PosNumber;
    EXPECT_FALSE(Engine::offersGroup(two, PosNoun, QStringLiteral("en")));
}

// The same rules on whole sentences of each direction and on the sample
// letter through the real lexicons: every group of the rendered target keeps them.
TEST(Relay32WordGroups, GroupsOfRealSentencesInEachDirection) {
    // Not const, because the letter's sentences are appended to directions[0] below. The German to
    // English entry must therefore stay first.
    struct {
        const char* pair;
        const char* from;
        const char* to;
        QStringList sentences;
    } directions[] = {
        {"deu-eng",
         "de",
         "en",
         {"Der Himmel ist heute blau und die Tage sind lang.",
          "Alle Preise verstehen sich zuzüglich der gesetzlichen Mehrwertsteuer.",
          "Bitte beachten Sie unser neues Angebot.", "Wir würden uns freuen, von Ihnen zu hören."}},
        {"eng-deu",
         "en",
         "de",
         {"Check that the seal is seated correctly.", "We would like to order three chairs.",
          "The weather was cold and wet.", "The price includes delivery to your office."}},
        {"fra-deu",
         "fr",
         "de",
         {"Madame, Monsieur, nous vous remercions de votre lettre.",
          "Le montant s'élève à trois cents euros.", "Les marchandises seront livrées demain."}},
    };
    // And every sentence of the sample letter.
    QFile letter(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief-ansi.txt"));
    // The sample letter is required, unlike the lexicons: without it the test fails, while a
    // missing lexicon only leaves out its direction.
    ASSERT_TRUE(letter.open(QIODevice::ReadOnly));
    // The encoding has to be named: in windows-1252 "ß" is the single byte 0xDF, which is not a
    // complete UTF-8 sequence.
    const QString text = QStringDecoder("windows-1252")(letter.readAll());
    // Sentences come as start and end offsets while mid wants a length, so 10 and 25 take 15
    // characters. Pieces that are only white space are dropped.
    for (const auto& [s, e] : SplitSentences(QStringLiteral("de"), text, true))
        if (const QString t = text.mid(s, e - s).trimmed(); !t.isEmpty())
            directions[0].sentences << t;
    // Counts groups, not sentences, so that a run that found nothing to check can be told from one
    // that passed.
    int checked = 0;
    for (const auto& d : directions) {
        const auto lex = RealLexicon(d.pair);
        if (!lex)
            continue;
        const Engine engine(lex, QString::fromLatin1(d.from), QString::fromLatin1(d.to));
        for (const QString& s : d.sentences) {
            const Analysis a = engine.analyse(s, {}, {}, {});
            // A source can hold several words, so each part is entered by itself: "Guten Tag" adds
            // "guten" and "tag".
            QSet<QString> sourceWords;
            for (const WordChoice& w : a.words)
                for (const QString& part : w.source.split(u' '))
                    sourceWords.insert(Spelling(part));
            // Nouns, verbs, adjectives and adverbs: the widest level short of every word.
            const QString target = engine.render(a, GroupPosForLevel(94));
            // Braces are excluded inside the match, so one match cannot run across two groups.
            // "{blue|livid}" yields "blue" and "livid".
            static const QRegularExpression group(QStringLiteral("\\{([^{}]*)\\}"));
            for (auto it = group.globalMatch(target); it.hasNext();) {
                const QStringList readings = it.next().captured(1).split(u'|');
                ++checked;
                EXPECT_LE(readings.size(), Engine::kGroupReadings) << qPrintable(target);
                EXPECT_GE(readings.size(), 2) << qPrintable(target);
                // Starts afresh for each group: the same reading may stand in two groups of a
                // sentence, but not twice in one.
                QSet<QString> seen;
                for (qsizetype i = 0; i < readings.size(); ++i) {
                    const QString key = Spelling(readings[i]);
                    EXPECT_FALSE(seen.contains(key)) << qPrintable(target);
                    seen.insert(key);
                    // The first reading is the one shown and stays whatever it is, so only the
                    // alternatives are compared with the source words.
                    if (i > 0) {
                        EXPECT_FALSE(sourceWords.contains(key))
                            << qPrintable(readings[i]) << " in " << qPrintable(target);
                    }
                }
            }
            // The rendered text no longer carries flags or parts of speech, so a second pass goes
            // back to the analysed words for the rules that need them.
            for (const WordChoice& w : a.words) {
                // The same level as for rendering, so that both passes judge groups under one
                // mask.
                if (!Engine::offersGroup(w, GroupPosForLevel(94), engine.target()))
                    continue;
                EXPECT_FALSE(w.pos & (lexfmt::PosArticle | lexfmt::PosPronoun | lexfmt::PosNumber |
                                      lexfmt::PosFunction))
                    << qPrintable(w.source) << " in " << qPrintable(s);
                // Each offered reading after the shown one, as the lexicon
                // marks it: no slang or register, none of another kind.
                const EntryView e = lex->find(w.base);
                for (int i : Engine::groupReadings(w, engine.target())) {
                    if (i == 0)
                        continue;
                    // Senses are matched by text, ignoring case, rather than by position, so the
                    // check does not rely on w.senses keeping the entry's order. If several senses
                    // share the text, each is held to the rules.
                    for (const SenseView& sv : e.senses) {
                        if (sv.text.compare(w.senses[i], Qt::CaseInsensitive) != 0)
                            continue;
                        EXPECT_FALSE(sv.flags & (lexfmt::SenseVulgar | lexfmt::SenseMarked))
                            << qPrintable(sv.text) << " for " << qPrintable(w.source);
                        // Compares the whole mask, so a word that is a noun and something else
                        // besides is not held to this rule.
                        if (w.pos == lexfmt::PosNoun) {
                            // Only a sense marked as verb and not as noun fails; one with both
                            // marks, or neither, may stand in a noun's group.
                            EXPECT_FALSE((sv.flags & lexfmt::SenseVerb) &&
                                         !(sv.flags & lexfmt::SenseNoun))
                                << qPrintable(sv.text) << " for " << qPrintable(w.source);
                        }
                    }
                }
            }
        }
    }
    // Without this, a run that met no group would pass although nothing had been checked.
    if (checked == 0)
        GTEST_SKIP() << "no real lexicon built";
}
