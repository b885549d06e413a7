#pragma once
// The translation engine of one direction: tokenises a sentence, finds the
// longest known phrases, base forms and compound parts in the lexicons, and
// renders the target text with the chosen readings.
#include "outside/relay32/first_readings.h"
#include "outside/relay32/lexicon.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

namespace relay32 {

struct Token {
    // Tag: a formatting mark "<hpN>" or "</hpN>" of the tagged sentence form;
    // copied where it stands, never translated, never an unknown word.
    enum Kind { Word, Number, Space, Punct, Tag } kind = Word;
    QString text;
    int start = 0;
    bool exempt = false; // between ":t." and ":et.": stays as written
    bool marker = false; // part of ":t." or ":et.": left out of the translation
};

std::vector<Token> Tokenise(const QString& text);
// Length of text without its formatting tags: the length of the sentence.
int UntaggedLength(const QString& text);
void MarkExemptText(std::vector<Token>& tokens);

// One translated (or unknown) word or phrase of a sentence.
struct WordChoice {
    int firstToken = 0; // tokens covered, inclusive
    int lastToken = 0;
    QString source;     // as written
    QString base;       // the key it was found under
    QStringList senses; // readings, cased for the place, chosen one not moved
    std::vector<int> subjects;
    int chosen = 0;
    bool unknown = false;
    bool compound = false;
    // Part of speech of the reading shown: one lexfmt::Pos bit, 0 when the
    // dictionaries say nothing that fits.
    uint8_t pos = 0;
    // All parts of speech the entry carries (lexfmt::Pos bits).
    uint8_t entryPos = 0;
    // The lexfmt::SenseFlag bits of each reading, parallel to senses (may be
    // shorter: readings without flags).
    std::vector<uint8_t> senseFlags;
    bool initial = false;   // it opens the sentence (and took its capital there)
    bool subject = false;   // part of its clause's subject, as the clause rules found it
    bool asWritten = false; // the user's own reading: no rule inflects it
    // lexfmt::Gender of each reading, parallel to senses (0 where the
    // dictionaries give none), and of the source word itself.
    std::vector<uint8_t> genders;
    uint8_t sourceGender = 0;
};

struct Analysis {
    std::vector<Token> tokens;
    std::vector<WordChoice> words;
    QStringList unknown;
    QStringList compounds;
    int status = 0; // 0, 40 stopped, 41 time-out
};

// The running pipelines of the rule-based pairs that one translator uses
// (apertium_road.h); none: the ones shared by all users without a translator.
struct PairSession;

struct EngineSettings {
    std::shared_ptr<PairSession> pairs; // the translator's own pipelines
    bool deferPair = false;             // the caller sends the sentence to the pair later
    int breadth = 7;                    // readings kept per word
    QSet<int> subjects;                 // preferred subject areas
    QHash<QString, QString> preferred;  // base -> wording the user chose
    bool continuesSentence = false;     // the text goes on a sentence begun before it
};

// The parts of speech that get word-alternative groups at a level of the
// word-alternatives option: 0 off; below 0 or up to 10 nouns; up to 20 and
// verbs; up to 40 and adjectives; up to 94 and adverbs; from 95 every word.
uint8_t GroupPosForLevel(int level);
constexpr uint8_t kAllPos = 0xFF;

// Called before each word: 0 goes on, any other value stops with that status.
using StopCheck = std::function<int()>;

class Engine {
public:
    Engine(std::shared_ptr<const Lexicon> lexicon, QString source, QString target);

    // extra: additional dictionaries consulted first.
    Analysis analyse(const QString& sentence, const EngineSettings& settings,
                     const std::vector<std::shared_ptr<const Lexicon>>& extra,
                     const StopCheck& stop) const;

    // Target text. groupPos: the parts of speech (lexfmt::Pos bits) whose
    // words with several readings are followed by their group, "chosen
    // {chosen|second|...}", for the first maxGroups of them; 0 = no groups.
    // variant >= 0: that ambiguous word takes its second reading (the next
    // best translations of a sentence).
    QString render(const Analysis& a, uint8_t groupPos, int maxGroups = 32, int variant = -1,
                   int* groups = nullptr) const;
    // Number of words with more than one reading.
    static int ambiguousCount(const Analysis& a);
    // Whether w gets a group at the parts of speech groupPos (into target).
    static bool offersGroup(const WordChoice& w, uint8_t groupPos,
                            const QString& target = QString());
    // Readings a group offers at most.
    static constexpr int kGroupReadings = 5;
    // The readings w's group offers, as indices into w.senses, the shown one
    // first: only those that help a translator choose (of the word's part of
    // speech here, no slang or marked register, not the source word itself,
    // none that differs from an earlier one only in spelling or capitals),
    // at most kGroupReadings.
    static std::vector<int> groupReadings(const WordChoice& w, const QString& target = QString());

    // Base form of a word as the lexicon writes it; empty when unknown.
    QString lemma(const QString& word,
                  const std::vector<std::shared_ptr<const Lexicon>>& extra) const;

    const QString& source() const { return m_source; }
    const QString& target() const { return m_target; }
    const Lexicon& lexicon() const { return *m_lexicon; }

private:
    struct Found {
        EntryView entry;
        QString base;
        bool verb = false; // found as the base form of a verb form
    };
    Found lookup(const QString& lower, const std::vector<std::shared_ptr<const Lexicon>>& extra,
                 bool withForms) const;
    // The curated everyday reading of a word as written, or of its base form
    // where it is a German verb form; empty where there is none.
    FirstReading curatedReading(const QString& form, const QString& base, uint8_t entryPos,
                                bool exactCase) const;
    EntryView findExact(const QString& key,
                        const std::vector<std::shared_ptr<const Lexicon>>& extra) const;
    bool splitCompound(const QString& lower,
                       const std::vector<std::shared_ptr<const Lexicon>>& extra,
                       std::vector<Found>& parts, int depth) const;
    bool singularSubject(const WordChoice& w) const;
    void finishSentence(Analysis& a, const EngineSettings& settings,
                        const std::vector<std::shared_ptr<const Lexicon>>& extra) const;
    QString caseFor(const QString& sense, const QString& source, bool sentenceInitial) const;
    QString elidedReading(const QString& lower,
                          const std::vector<std::shared_ptr<const Lexicon>>& extra) const;

    std::shared_ptr<const Lexicon> m_lexicon;
    QString m_source;
    QString m_target;
};

} // namespace relay32
