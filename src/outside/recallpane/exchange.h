#pragma once
// Sentence pairs in exchange files: TMX 1.4 (the exchange format of
// translation-memory tools) and a tab-separated form (source TAB target, one
// pair a line, with \t, \n and \\ escaped). Reading checks the whole file
// before anything is handed on, so a broken file changes nothing.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <vector>

namespace recallpane {

using Attributes = QList<QPair<QString, QString>>;

// One pair, with what a TMX unit carries besides its two texts, kept so that
// a file read here is written out again with the same content. An inline
// code stands in the text as the archive's format tag "{n}" (a paired
// code's end as "{/n}"); the codes list gives each tag's element as XML.
struct ExchangePair {
    QString source;
    QString target;
    QString sourceLang = {}; // the variants' full codes ("en-GB"); empty: the file's
    QString targetLang = {};
    Attributes attributes = {}; // of <tu>: tuid, creationid, changedate, ...
    Attributes sourceAttributes = {}, targetAttributes = {}; // of each <tuv>, but xml:lang
    QStringList extras = {};                          // <prop> and <note> of the unit, as XML
    QStringList sourceExtras = {}, targetExtras = {}; // of each <tuv>
    Attributes sourceCodes = {}, targetCodes = {};    // tag -> element as XML
};

// What a pair carries besides its texts, as one text for storage (empty when
// nothing), and back.
QString PairDetails(const ExchangePair& pair);
void TakePairDetails(const QString& details, ExchangePair* pair);

// A stored target as a document takes it: the format tags its inline codes
// left in it go, the text between a paired code's tags stays. Only the tags
// the pair's details name are tags; any other brace, such as one a user
// typed, is text.
QString TargetAsText(const QString& target, const QString& details);

struct ExchangeFile {
    QString sourceLang; // "de", "en-GB", ... ; empty for tab-separated files
    QString targetLang;
    std::vector<ExchangePair> pairs;
};

enum class ExchangeFormat { Tmx, Tsv };

// The format a file name asks for (".tmx" is TMX, anything else tab-separated).
ExchangeFormat FormatOfPath(const QString& path);

// The languages of the eight directions and back.
QString SourceLangOf(int direction);
QString TargetLangOf(int direction);
// The direction of a language pair ("de-DE" counts as "de"); -1 for none.
int DirectionOf(const QString& sourceLang, const QString& targetLang);

// Reads a TMX file. The pair's source is the variant in sourceLang, its
// target the one in targetLang (empty: the header's source language, and the
// first other language); languages match by their first part ("de" finds
// "de-DE"). Inline codes become format tags; <hi> and <sub> keep their text.
// False with a message for a file that is not well-formed TMX.
bool ReadTmx(const QString& path, const QString& sourceLang, const QString& targetLang,
             ExchangeFile* out, QString* error);
bool ReadTsv(const QString& path, ExchangeFile* out, QString* error);
// Either, by file name.
bool ReadExchange(const QString& path, const QString& sourceLang, const QString& targetLang,
                  ExchangeFile* out, QString* error);

// Written through a temporary file: a failed write keeps the previous file.
bool WriteTmx(const QString& path, const ExchangeFile& file, QString* error);
bool WriteTsv(const QString& path, const ExchangeFile& file, QString* error);
bool WriteExchange(const QString& path, const ExchangeFile& file, QString* error);

// Source and target change places.
ExchangeFile Inverted(const ExchangeFile& file);
// The pairs of all files, a later pair replacing an earlier one of the same
// source; the first file's languages.
ExchangeFile Merged(const std::vector<ExchangeFile>& files);

} // namespace recallpane
