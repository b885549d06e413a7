#pragma once
// The engine's language data: tab-separated files, one folder per language
// pair (src/outside/relay32/data/<source>-<target>/, described in its
// README.md), compiled into the program by the build. One reader parses them
// all and names the file and line of every bad line.
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace relay32 {

struct DataRow {
    QStringList fields;
    int line = 0; // in its file, from 1
};

// The rows of the text of a data file called `name`. Blank lines and lines
// that start with '#' are notes. Every other line holds exactly `columns`
// non-empty fields separated by tabs; where firstColumn is not empty, the
// first field is one of its words. A bad line is left out and adds
// "name:line: what is wrong" to *errors.
std::vector<DataRow> ParseDataTable(const QString& name, const QByteArray& text, int columns,
                                    QStringList* errors, const QStringList& firstColumn = {});

// The compiled-in data files by their path under data/ ("de-en/first-readings.tsv").
QStringList DataFiles();
QByteArray DataFileText(const QString& path);

// ParseDataTable on a compiled-in file; bad lines are reported once on the
// error output and left out. A missing file gives no rows and a report.
std::vector<DataRow> LoadDataTable(const QString& path, int columns,
                                   const QStringList& firstColumn = {});

// The word sets of the clause rules: `<language>/word-sets.tsv` holds lines
// "set <TAB> word" (words in small letters). WordSetNames(language) are the
// sets the rules of that language ask for; a line naming another set is a
// bad line. WordSet gives the words of one set (none for an unknown one).
QStringList WordSetNames(const QString& language);
const QSet<QString>& WordSet(const QString& language, const QString& name);

// A two-field table of one language's folder (`<language>/<file>`: form
// <TAB> value), such as its irregular forms; empty where the file is missing.
const QHash<QString, QString>& LanguageTable(const QString& language, const QString& file);

// The fields and first-column words every compiled-in file of that name is
// read with ("de-en/first-readings.tsv" -> 3 fields, "article" or "word").
// The word sets, ordered lists and word maps of the clause rules:
// `<folder>/rule-words.tsv` ("set <TAB> word", words as written, a list in
// the order of its lines) and `<folder>/rule-maps.tsv` ("map <TAB> form <TAB>
// replacement"); <folder> is a language or a pair. RuleWordNames and
// RuleMapNames are the names the rules ask for; a line naming another is a
// bad line. An unknown name answers an empty set.
QStringList RuleWordNames(const QString& folder);
QStringList RuleMapNames(const QString& folder);
const QSet<QString>& RuleWords(const char* folder, const char* name);
const QStringList& RuleList(const char* folder, const char* name);
const QHash<QString, QString>& RuleMap(const char* folder, const char* name);

struct DataLayout {
    int columns = 0;
    QStringList firstColumn;
};
DataLayout DataFileLayout(const QString& path);

} // namespace relay32
