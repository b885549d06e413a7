#pragma once
// The string tables (German, English, French) compiled into the program, and
// the one lookup by the resource language chosen at start-up. A missing id is
// an empty string; a text missing in German or French falls back to English.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

namespace lark {

enum class ResLanguage { German = 0, English = 1, French = 2 };

// The resource language of a Windows language id: 0x409 English, 0x40C
// French, anything else German.
ResLanguage ResLanguageFromLangId(int langId);

// The resource language of an interface language as the options store it and
// the libraries take it: 0 German, 4 French, anything else English.
ResLanguage ResLanguageFromGui(int guiLang);
// And back: the interface language number of a resource language.
int GuiFromResLanguage(ResLanguage language);

void SetResourceLanguage(ResLanguage language);
ResLanguage ResourceLanguage();

// Loads Qt's own translation of its standard buttons and dialogs (Yes, No,
// Cancel, the file and print dialogs) for the language and installs it in the
// application, replacing one installed before. English needs none. False when
// the translation is not installed on this machine: Qt's texts stay English.
bool InstallQtTranslation(ResLanguage language);

// Some texts differ by edition (0 full, 1 middle, 2 basic): a table row
// "<id>@<edition>" overrides "<id>" for that edition.
void SetResourceEdition(int edition);

QString ResString(int id);
QString ResString(int id, ResLanguage language);
// The text for a count: `oneId` for one (in French for zero and one, as the
// language counts), `manyId` otherwise; "%1" becomes the count.
QString ResPlural(int oneId, int manyId, qint64 count, ResLanguage language);
bool HasResString(int id);

// printf-style formatting as the tables use it: %s takes a string, %d %i
// %ld %u %lu take a number, %% is a percent sign. Arguments of the wrong
// kind are converted; a missing argument gives an empty text.
QString FormatPrintf(const QString& pattern, const QVariantList& args);
// %1 ... %9 replaced by the arguments, as message texts with numbered
// inserts use them.
QString FormatNumbered(const QString& pattern, const QStringList& args);

inline QString ResFormat(int id, const QVariantList& args) {
    return FormatPrintf(ResString(id), args);
}
inline QString ResFormatNumbered(int id, const QStringList& args) {
    return FormatNumbered(ResString(id), args);
}

// Where the tables come from, as the text of each language's table (id, tab,
// text per line): the program hands in CompiledStringTable, the tables
// compiled into it (also what an empty source means); another front end its
// own. Tables already read are read again from the new source.
using StringTableSource = std::function<QString(ResLanguage language)>;
void SetStringTableSource(StringTableSource source);
QString CompiledStringTable(ResLanguage language);

} // namespace lark
