/*
 * Turns the tab-separated tables compiled into the program into hashes that are queried by folder
 * and name. A query goes to a static table built on first use: the builder walks DataFiles, takes
 * the layout of a path from DataFileLayout and has LoadDataTable parse the text and report bad
 * lines. The layout also carries the permitted first fields, so the name lists here and the data
 * files must change together. Once built the tables stay unchanged, and a lookup that finds
 * nothing returns a shared empty value.
 */
#include "outside/relay32/data_tables.h"

#include "platform/trace.h"

#include <QHash>
#include <QtGlobal>

#include <map>

namespace relay32 {

namespace detail {
// Written by the build from the files under data/ (embed_data.cmake).
struct EmbeddedFile {
    const char* path;
    // Read up to its terminating zero, since DataFileText makes a QByteArray from the bare
    // pointer; a zero byte inside the text would cut it short.
    const char* text;
};
extern const EmbeddedFile kDataFiles[];
extern const int kDataFileCount;
} // namespace detail

// A line is tested for its field count, then for empty fields, then for its first field. The first
// test it fails drops it with one report, and parsing goes on with the next line. Rows keep the
// order of their lines, which RuleList relies on.
std::vector<DataRow> ParseDataTable(const QString& name, const QByteArray& text, int columns,
                                    QStringList* errors, const QStringList& firstColumn) {
    std::vector<DataRow> rows;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        // The split at the newline leaves the carriage return of a CRLF line end in place.
        if (raw.endsWith('\r'))
            raw.chop(1);
        // The '#' must be the very first character: a line with a blank before it is read as data.
        if (raw.trimmed().isEmpty() || raw.startsWith('#'))
            continue;
        // Counted over all lines, notes and blank ones included, so that the number matches what
        // an editor shows.
        const int number = int(i + 1);
        auto bad = [&](const QString& what) {
            if (errors)
                errors->append(QStringLiteral("%1:%2: %3").arg(name).arg(number).arg(what));
        };
        DataRow row;
        row.line = number;
        // The split keeps empty parts: "a", tab, "b", tab gives three fields, so a stray tab at
        // the end fails a two-column table.
        row.fields = QString::fromUtf8(raw).split(u'\t');
        // A split gives at least one field, so with columns at 0, the layout of a file name
        // DataFileLayout does not know, every line that is neither blank nor a note is turned down
        // here.
        if (row.fields.size() != columns) {
            bad(QStringLiteral("%1 tab-separated fields expected, %2 found")
                    .arg(columns)
                    .arg(row.fields.size()));
            continue;
        }
        bool empty = false;
        for (QString& f : row.fields) {
            f = f.trimmed();
            empty = empty || f.isEmpty();
        }
        if (empty) {
            bad(QStringLiteral("an empty field"));
            continue;
        }
        // Compared after trimming, and case counts. An empty list turns the check off, which is
        // how tables with free first fields pass.
        if (!firstColumn.isEmpty() && !firstColumn.contains(row.fields.front())) {
            bad(QStringLiteral("\"%1\" is none of %2")
                    .arg(row.fields.front(), firstColumn.join(QStringLiteral(", "))));
            continue;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

QStringList DataFiles() {
    QStringList out;
    for (int i = 0; i < detail::kDataFileCount; ++i)
        out << QString::fromUtf8(detail::kDataFiles[i].path);
    return out;
}

// An unknown path and an empty file give the same empty result, so LoadDataTable asks DataFiles to
// tell them apart.
QByteArray DataFileText(const QString& path) {
    for (int i = 0; i < detail::kDataFileCount; ++i)
        if (path == QString::fromUtf8(detail::kDataFiles[i].path))
            return QByteArray(detail::kDataFiles[i].text);
    return {};
}

// Reports on each call. The functions below call it only while they build their static tables, so
// later lookups do not repeat the reports.
std::vector<DataRow> LoadDataTable(const QString& path, int columns,
                                   const QStringList& firstColumn) {
    QStringList errors;
    if (!DataFiles().contains(path))
        errors << QStringLiteral("%1: no such data file in the program").arg(path);
    // An unknown path goes through the parser as well: its empty text counts as one blank line and
    // gives no rows.
    auto rows = ParseDataTable(path, DataFileText(path), columns, &errors, firstColumn);
    for (const QString& e : errors) {
        lark::Trace("relay32: %s", qPrintable(e));
        qWarning("relay32 data: %s", qPrintable(e));
    }
    return rows;
}

namespace {
// "de-en/first-readings.tsv" gives "de-en". A path without a slash comes back whole, both here and
// from fileOf.
QString folderOf(const QString& path) {
    return path.section(u'/', 0, 0);
}
QString fileOf(const QString& path) {
    return path.section(u'/', -1);
}
} // namespace

// Serves as the permitted first fields of word-sets.tsv. A new set for a listed language needs its
// name here as well as its lines in the data file, or LoadDataTable drops those lines. A language
// not listed gets an empty list, which turns the check off.
QStringList WordSetNames(const QString& language) {
    // Names of sets, not words: the rules of each source language ask for these.
    static const std::map<QString, QStringList> names = {
        {QStringLiteral("de"),
         {"auxiliaries", "copula", "subordinators", "relatives", "determiners",
          "separable-prefixes", "subject-pronouns"}},
        {QStringLiteral("en"),
         {"auxiliaries", "subject-pronouns", "determiners", "subordinators", "coordinators",
          "definite-articles"}},
        {QStringLiteral("fr"),
         {"auxiliaries", "subject-pronouns", "determiners", "subordinators", "coordinators",
          "clitics", "command-openers", "negations", "definite-articles"}},
    };
    const auto it = names.find(language);
    return it == names.end() ? QStringList{} : it->second;
}

// Does for rule-words.tsv what WordSetNames does for word-sets.tsv. A name may stand under several
// folders, as "months" does, and is a separate set in each, because ruleTables keys the words by
// folder and name.
QStringList RuleWordNames(const QString& folder) {
    // Names of sets, not words: the sets and lists the clause rules ask for.
    static const std::map<QString, QStringList> names = {
        {QStringLiteral("de"),
         {"command-openers",
          "linking-s-endings",
          "two-way-prepositions",
          "month-names",
          "abbreviations",
          "accusative-prepositions",
          "address-man",
          "address-woman",
          "ago-counts",
          "ago-spans",
          "analysis-inseparable-prefixes",
          "analysis-particles",
          "articles",
          "clock",
          "completing",
          "coordinators",
          "copula",
          "copula-readings",
          "counted-nouns-quantities",
          "countries",
          "dative-determiners",
          "dative-prepositions",
          "dative-pronouns",
          "dative-verb-forms",
          "days-and-periods",
          "definite",
          "duerfen",
          "ein-words",
          "english-command-particles",
          "english-verb-forms-haben",
          "french-command-particles",
          "frequency",
          "generated-separable-prefixes",
          "haben",
          "have-be-will",
          "inseparable-prefixes",
          "irregular-verb-lemmas",
          "modals",
          "months",
          "negations",
          "next-last",
          "particles",
          "passive-aux",
          "past-spans",
          "past-times",
          "periods",
          "possessives-like-sein",
          "present-sein",
          "pronouns",
          "quantities",
          "question-words",
          "range-ends",
          "reflexives",
          "spans",
          "street-endings",
          "subjects",
          "subjects-after-pronoun-das",
          "time-words",
          "to-german-clause-particles",
          "to-german-clause-with-sein",
          "unknown-gender-adjectives-dative-prepositions",
          "verb-table-prefixes",
          "verbs-after-pronoun-das",
          "weekdays",
          "werden",
          "with-sein"}},
        {QStringLiteral("en"),
         {"state-verb-openers",
          "directional-prepositions",
          "verbs-of-placing",
          "abbreviations",
          "address-man",
          "address-woman",
          "amounts",
          "auxiliary-second-words",
          "bare-infinitive-verbs",
          "be",
          "clause-words",
          "clock",
          "consonant-sound",
          "dative-object-verbs",
          "days",
          "en-modals",
          "english-verb-slots-be",
          "finite-without-s",
          "giving-verbs",
          "have",
          "in-between",
          "infinitive-object-pronouns",
          "invariant-plurals",
          "irregular-plurals",
          "irregular-verb-lemmas",
          "modals",
          "months",
          "object-pronouns",
          "prepositions",
          "question-modals",
          "silent-h",
          "state-participles",
          "subordinators",
          "third-person-pronouns",
          "time-nouns",
          "time-openers",
          "times",
          "to-german-clause-prepositions",
          "verbs-of-motion"}},
        {QStringLiteral("es"), {"abbreviations", "address-man", "address-woman", "months"}},
        {QStringLiteral("fr"),
         {"participles-of-etre", "participle-endings", "abbreviations", "address-man",
          "address-woman", "irregular-verb-lemmas", "months", "name-negations", "street-joins",
          "street-words"}},
        {QStringLiteral("it"), {"abbreviations", "address-man", "address-woman", "months"}},
        {QStringLiteral("names"),
         {"academic-titles", "firm-words", "first-names", "legal-forms", "polite-pronouns",
          "titles", "titles-of-men", "titles-of-women", "units"}},
        {QStringLiteral("nl"), {"abbreviations", "address-man", "address-woman", "months"}},
    };
    const auto it = names.find(folder);
    return it == names.end() ? QStringList{} : it->second;
}

// A folder is a language or a direction: "contracted" under "de" and under "de-en" are two
// different maps.
QStringList RuleMapNames(const QString& folder) {
    static const std::map<QString, QStringList> names = {
        {QStringLiteral("de"), {"contracted", "joined"}},
        {QStringLiteral("de-en"),
         {"contracted", "genitive", "passive", "before-place", "place-adverbs", "before-clock",
          "clock-words", "before-span", "range-starts", "after-noun", "pronoun-before-verb",
          "genitive-after-noun"}},
        {QStringLiteral("en"), {"plural-present", "say-tell"}},
        {QStringLiteral("en-de"),
         {"conjunctions", "dative-pronouns", "salutation-by-title", "before-day", "before-month",
          "before-means", "before-date", "before-clock", "before-year", "clock-words",
          "thanks-opening", "thanks-after-verb", "existence"}},
    };
    const auto it = names.find(folder);
    return it == names.end() ? QStringList{} : it->second;
}

// The file name alone fixes the column count; the folder matters only where the first field is the
// name of a set or map. The builders below depend on these counts: LanguageTable takes files with
// 2, and ruleTables tells maps from words by 3. A new kind of file needs a branch here, since it
// otherwise gets 0 columns and LanguageTable passes over it.
DataLayout DataFileLayout(const QString& path) {
    const QString file = fileOf(path);
    if (file == u"first-readings.tsv")
        return {3, {QStringLiteral("article"), QStringLiteral("word")}};
    if (file == u"word-sets.tsv")
        return {2, WordSetNames(folderOf(path))};
    if (file == u"rule-words.tsv")
        return {2, RuleWordNames(folderOf(path))};
    if (file == u"rule-maps.tsv")
        return {3, RuleMapNames(folderOf(path))};
    if (file == u"verb-prepositions.tsv")
        return {5, {}};
    if (file == u"strong-present.tsv" || file == u"strong-verbs.tsv")
        return {4, {}};
    if (file == u"irregular-present.tsv")
        return {7, {}};
    if (file == u"past-plurals.tsv" || file == u"third-person-forms.tsv" ||
        file == u"participles.tsv" || file == u"past-forms.tsv" || file == u"plurals.tsv")
        return {2, {}};
    if (file == u"verb-readings.tsv" || file == u"predicate-readings.tsv" ||
        file == u"irregular-forms.tsv" || file == u"elisions.tsv" || file == u"letter-formulas.tsv")
        return {2, {}};
    return {};
}

const QHash<QString, QString>& LanguageTable(const QString& language, const QString& file) {
    // Every such table of every language, read once.
    static const QHash<QString, QHash<QString, QString>> tables = [] {
        // Keyed by the whole path, so that a query for "fr" and "elisions.tsv" looks up
        // "fr/elisions.tsv".
        QHash<QString, QHash<QString, QString>> out;
        for (const QString& path : DataFiles()) {
            // A hyphen marks the folder of a language pair. The two files named here have two
            // columns as well, but their first field is a set name repeated over many lines, so a
            // plain hash would keep just the last word of each set.
            if (folderOf(path).contains(u'-') || fileOf(path) == u"word-sets.tsv" ||
                fileOf(path) == u"rule-words.tsv")
                continue;
            const DataLayout layout = DataFileLayout(path);
            if (layout.columns != 2)
                continue;
            // Taken anew for each file, because adding to out may move its values and leave an
            // older reference dangling.
            QHash<QString, QString>& t = out[path];
            // A form listed twice keeps the value of its later line.
            for (const DataRow& row : LoadDataTable(path, 2, layout.firstColumn))
                t.insert(row.fields[0], row.fields[1]);
        }
        return out;
    }();
    static const QHash<QString, QString> none;
    const auto it = tables.constFind(language + u'/' + file);
    return it == tables.constEnd() ? none : *it;
}

// The words are stored in small letters, so a caller must lower a word before testing it against
// the set. Set names are compared as written.
const QSet<QString>& WordSet(const QString& language, const QString& name) {
    static const QHash<QString, QHash<QString, QSet<QString>>> sets = [] {
        QHash<QString, QHash<QString, QSet<QString>>> out;
        for (const QString& path : DataFiles()) {
            if (fileOf(path) != u"word-sets.tsv")
                continue;
            const DataLayout layout = DataFileLayout(path);
            auto& ofLanguage = out[folderOf(path)];
            for (const DataRow& row : LoadDataTable(path, layout.columns, layout.firstColumn))
                ofLanguage[row.fields[0]].insert(row.fields[1].toLower());
        }
        return out;
    }();
    static const QSet<QString> none;
    const auto inLanguage = sets.constFind(language);
    if (inLanguage == sets.constEnd())
        return none;
    // A permitted name without lines in the file answers empty just like an unknown name, and
    // nothing is reported.
    const auto set = inLanguage->constFind(name);
    return set == inLanguage->constEnd() ? none : *set;
}

namespace {
struct RuleTables {
    QHash<QString, QSet<QString>> sets; // "folder/name"
    QHash<QString, QStringList> lists;  // the same words in the order of their lines
    // Keyed like the sets; the inner hash leads from a form to its replacement.
    QHash<QString, QHash<QString, QString>> maps;
};

// One build fills all three hashes for all folders, so the first call of RuleWords, RuleList or
// RuleMap parses every rule file.
const RuleTables& ruleTables() {
    static const RuleTables tables = [] {
        RuleTables out;
        for (const QString& path : DataFiles()) {
            const QString file = fileOf(path);
            if (file != u"rule-words.tsv" && file != u"rule-maps.tsv")
                continue;
            const DataLayout layout = DataFileLayout(path);
            const QString folder = folderOf(path) + u'/';
            for (const DataRow& row : LoadDataTable(path, layout.columns, layout.firstColumn)) {
                const QString key = folder + row.fields[0];
                // The column count tells which of the two files a row comes from. A "contracted"
                // row of "de-en/rule-maps.tsv" lands in maps under "de-en/contracted", where a
                // repeated form keeps its later replacement.
                if (layout.columns == 3) {
                    out.maps[key].insert(row.fields[1], row.fields[2]);
                } else {
                    // Kept as written, unlike in WordSet, so a capital makes a different word. A
                    // word on two lines is one member of the set but stands twice in the list.
                    out.sets[key].insert(row.fields[1]);
                    out.lists[key].append(row.fields[1]);
                }
            }
        }
        return out;
    }();
    return tables;
}

// Must join the parts just as ruleTables does: "en" and "be" give "en/be".
QString ruleKey(const char* folder, const char* name) {
    return QString::fromUtf8(folder) + u'/' + QString::fromUtf8(name);
}
} // namespace

const QSet<QString>& RuleWords(const char* folder, const char* name) {
    // Static because a reference to it is returned. A name that exists only as a map also ends
    // here, as maps have a hash of their own.
    static const QSet<QString> none;
    const auto& sets = ruleTables().sets;
    const auto it = sets.constFind(ruleKey(folder, name));
    return it == sets.constEnd() ? none : *it;
}

// Filled from the same rows as RuleWords, so both answer empty for the same names.
const QStringList& RuleList(const char* folder, const char* name) {
    static const QStringList none;
    const auto& lists = ruleTables().lists;
    const auto it = lists.constFind(ruleKey(folder, name));
    return it == lists.constEnd() ? none : *it;
}

// The parser turns down empty fields, so no stored replacement is empty: an empty result of
// value() on the map means that the form is not in it.
const QHash<QString, QString>& RuleMap(const char* folder, const char* name) {
    static const QHash<QString, QString> none;
    const auto& maps = ruleTables().maps;
    const auto it = maps.constFind(ruleKey(folder, name));
    return it == maps.constEnd() ? none : *it;
}

} // namespace relay32
