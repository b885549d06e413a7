/*
 * Checks single words against Hunspell dictionaries and offers the first suggestion with its edit
 * distance. Dictionaries are loaded from a folder on first use and kept by language code in one
 * shared state. The public functions that touch this state take its mutex, and Find relies on them
 * to hold it.
 */
#include "outside/orthocheck/orthocheck.h"

#include <QDebug>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <hunspell.hxx>

#include <map>
#include <memory>
#include <vector>

namespace orthocheck {

namespace {

// A loaded dictionary with the encoding its words are written in.
struct Dictionary {
    std::unique_ptr<Hunspell> speller;
    bool utf8 = true;

    std::string Encode(const QString& text) const {
        return utf8 ? text.toStdString() : text.toLatin1().toStdString();
    }
    QString Decode(const std::string& text) const {
        return utf8 ? QString::fromStdString(text)
                    : QString::fromLatin1(text.data(), qsizetype(text.size()));
    }
};

struct State {
    QMutex mutex;
    QString folder = QStringLiteral(ORTHOCHECK_DICTIONARIES);
    // Null entries remember a language without a dictionary, so that a
    // missing one is reported once and not searched for at every word.
    std::map<QString, std::unique_ptr<Dictionary>> dictionaries;
};

State& TheState() {
    static State state;
    return state;
}

// Language codes are file names here: only letters, digits, '_' and '-'.
bool IsPlainCode(const QString& code) {
    // Since the code becomes part of a path, dots and slashes are refused: "de_DE" passes, "../de"
    // does not.
    if (code.isEmpty() || code.size() > 16)
        return false;
    for (QChar c : code)
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'_' && c != u'-')
            return false;
    return true;
}

// The caller must hold the mutex. The returned pointer belongs to the map and is valid until
// SetDictionaryFolder clears it, so it must not be used after the lock is released.
Dictionary* Find(State& state, const QString& code) {
    auto it = state.dictionaries.find(code);
    if (it != state.dictionaries.end())
        return it->second.get();
    std::unique_ptr<Dictionary> dictionary;
    if (IsPlainCode(code)) {
        const QString base = state.folder + u'/' + code;
        const QString aff = base + QStringLiteral(".aff");
        const QString dic = base + QStringLiteral(".dic");
        if (QFileInfo(aff).isFile() && QFileInfo(dic).isFile()) {
            dictionary = std::make_unique<Dictionary>();
            dictionary->speller = std::make_unique<Hunspell>(QFile::encodeName(aff).constData(),
                                                             QFile::encodeName(dic).constData());
            const QString encoding =
                QString::fromStdString(dictionary->speller->get_dict_encoding()).toUpper();
            dictionary->utf8 = encoding.isEmpty() || encoding == QLatin1String("UTF-8");
        }
    }
    if (!dictionary)
        qWarning().noquote() << "orthocheck: no spelling dictionary for" << code << "in"
                             << state.folder;
    // Taken before the move, which leaves the local pointer empty.
    Dictionary* result = dictionary.get();
    state.dictionaries.emplace(code, std::move(dictionary));
    return result;
}

} // namespace

// Counts insertions, deletions and replacements with a single row instead of a full table. For
// "ab" and "b" the row goes from 0 1 to 1 1 to 2 1, so the distance is 1. If one string is empty,
// the result is the other's length.
int EditDistance(const QString& a, const QString& b) {
    std::vector<int> row(size_t(b.size()) + 1);
    for (size_t j = 0; j < row.size(); ++j)
        row[j] = int(j);
    for (qsizetype i = 1; i <= a.size(); ++i) {
        int diagonal = row[0];
        row[0] = int(i);
        for (qsizetype j = 1; j <= b.size(); ++j) {
            const int above = row[size_t(j)];
            const int cost = a[i - 1] == b[j - 1] ? 0 : 1;
            row[size_t(j)] = std::min({above + 1, row[size_t(j - 1)] + 1, diagonal + cost});
            // The old value of this cell is the upper left neighbour of the next one, and the row
            // has already overwritten it.
            diagonal = above;
        }
    }
    return row.back();
}

// Returns 1 only when a suggestion was stored. A 0 covers a correct word as well as a missing
// dictionary, and leaves suggestion and score untouched.
int Suggest(const QString& word, QString* suggestion, const QString& languageCode, int* score,
            int* extra) {
    if (extra)
        *extra = 0;
    if (word.isEmpty() || !suggestion || !score)
        return 0;
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    Dictionary* dictionary = Find(state, languageCode);
    if (!dictionary)
        return 0;
    const std::string encoded = dictionary->Encode(word);
    if (dictionary->speller->spell(encoded))
        return 0;
    const std::vector<std::string> found = dictionary->speller->suggest(encoded);
    if (found.empty())
        return 0;
    *suggestion = dictionary->Decode(found.front());
    *score = EditDistance(word, *suggestion);
    // Counts the suggestions beyond the one returned: five found give 4.
    if (extra)
        *extra = int(found.size()) - 1;
    return 1;
}

// Loads the dictionary if it was not asked for before, so the first call can be slow.
bool HasDictionary(const QString& languageCode) {
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    return Find(state, languageCode) != nullptr;
}

void SetDictionaryFolder(const QString& folder) {
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    state.folder = folder;
    // Drops the remembered misses too, so each language is looked for again in the new folder.
    state.dictionaries.clear();
}

QString DictionaryFolder() {
    State& state = TheState();
    QMutexLocker lock(&state.mutex);
    return state.folder;
}

} // namespace orthocheck
