/*
 * Answers questions about a language's own words from a single lexicon that has that language as
 * its source. forLanguage chooses and opens the lexicon, and the object then holds it, possibly
 * null. gender and adjective test for null before each look-up; headword does not, so it may be
 * called only after that test.
 */
#include "outside/relay32/target_words.h"

#include "outside/relay32/folder_tables.h"

#include <QDir>
#include <map>

namespace relay32 {

const TargetWords& TargetWords::forLanguage(const QString& language) {
    return FolderTable<TargetWords>(language, [](const QString& folder, const QString& lang) {
        // Lexicons with the language as their source, the largest first.
        static const std::map<QString, std::vector<const char*>> sources = {
            {QStringLiteral("de"), {"lark-deu-eng.lex", "lark-deu-fra.lex"}},
            {QStringLiteral("fr"), {"lark-fra-deu.lex"}}};
        // Stays null when the language is not listed or none of its files opens; the object is
        // still built.
        std::shared_ptr<const Lexicon> lex;
        if (const auto it = sources.find(lang); it != sources.end())
            for (const char* name : it->second) {
                QString error;
                if ((lex = Lexicon::open(QDir(folder).filePath(QLatin1String(name)), &error)))
                    break;
            }
        return std::make_unique<TargetWords>(std::move(lex));
    });
}

uint8_t TargetWords::headword(const QString& key) const {
    const EntryView e = m_lexicon->find(key);
    if (!e.valid() || !(e.pos & lexfmt::PosNoun))
        return 0;
    // A gender outside masculine to neuter, such as the plural mark, counts as unknown.
    return e.gender >= lexfmt::GenderMasc && e.gender <= lexfmt::GenderNeut ? e.gender : 0;
}

uint8_t TargetWords::gender(const QString& noun) const {
    if (!m_lexicon || noun.isEmpty() || noun.contains(u' '))
        return 0;
    const QString key = noun.toLower();
    if (const uint8_t g = headword(key))
        return g;
    // The scan below shortens the key from the left: with both known, "hauptbahnhof" meets
    // "bahnhof" at i = 5 before "hof" at i = 9.
    if (m_lexicon->source() != u"de")
        return 0;
    // A compound: its last part of at least three letters decides.
    for (qsizetype i = 1; i + 3 <= key.size(); ++i)
        if (const uint8_t g = headword(key.mid(i)))
            return g;
    return 0;
}

bool TargetWords::adjective(const QString& word) const {
    if (!m_lexicon || word.isEmpty() || word.contains(u' ') || !word.at(0).isLower())
        return false;
    const EntryView e = m_lexicon->find(word);
    return e.valid() && (e.pos & lexfmt::PosAdj);
}

} // namespace relay32
