/*
 * Loads three tables of texts from tab-separated source text, answers lookups by id, language and
 * edition, and fills placeholders in the texts found. The first call to State() builds the shared
 * tables through LoadTables, ParseTsv and Unescape; later lookups read the hashes. A lookup tries
 * the chosen language before English, and in each the edition's own row before the common one. The
 * language and edition in force live beside the tables, while the source and the loaded flag stand
 * apart, so that a source can be set before the tables are read.
 */
#include "platform/res_string.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <atomic>

#include "platform/trace.h"

namespace lark {

namespace {

using Table = QHash<QString, QString>; // "<id>" or "<id>@<edition>" -> text

void LoadTables(Table (&lang)[3]);

StringTableSource& tableSource() {
    static StringTableSource source;
    return source;
}

// Whether the tables were read (a new source reads them again then).
std::atomic<bool> g_tablesLoaded{false};

// Loaded once, on first use, by whichever thread comes first; after that
// only read (the language and edition are set once at start-up).
struct Tables {
    // Runs inside the initialisation of the static in State(), so a table source must not look up
    // a string itself: that would enter the same initialisation again.
    Tables() { LoadTables(lang); }
    // Indexed by ResLanguage: German 0, English 1, French 2.
    Table lang[3];
    std::atomic<ResLanguage> current{ResLanguage::English};
    std::atomic<int> edition{0};
};

Tables& State() {
    static Tables tables;
    g_tablesLoaded.store(true, std::memory_order_relaxed);
    return tables;
}

QString Unescape(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // Both characters of an escape are consumed together, so "\\n" in a row gives a backslash
        // and an n, not a line break. An unknown escape or a backslash at the end stays as
        // written.
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar e = text[i + 1];
            if (e == QLatin1Char('n')) {
                out += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (e == QLatin1Char('t')) {
                out += QLatin1Char('\t');
                ++i;
                continue;
            }
            if (e == QLatin1Char('\\')) {
                out += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

Table ParseTsv(const QString& tsv) {
    Table table;
    const QStringList lines = tsv.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        // Skips a line without a tab and one that begins with a tab. If an id occurs twice, the
        // later row replaces the earlier.
        if (tab <= 0)
            continue;
        // Texts keep their blanks: some begin or end with one on purpose.
        table.insert(line.left(tab).trimmed(), Unescape(line.mid(tab + 1)));
    }
    return table;
}

void LoadTables(Table (&lang)[3]) {
    const StringTableSource& source = tableSource();
    for (int i = 0; i < 3; ++i) {
        const auto language = ResLanguage(i);
        lang[i] = ParseTsv(source ? source(language) : CompiledStringTable(language));
    }
}

// With id 61226 and edition 2 the key "61226@2" is tried first, then "61226". The result points
// into the table and holds only until that table is loaded again.
const QString* Find(const Table& table, int id, int edition) {
    auto it = table.constFind(QString::number(id) + QLatin1Char('@') + QString::number(edition));
    if (it != table.constEnd())
        return &it.value();
    it = table.constFind(QString::number(id));
    return it != table.constEnd() ? &it.value() : nullptr;
}

} // namespace

ResLanguage ResLanguageFromLangId(int langId) {
    // The low ten bits drop the sublanguage: 0x409 and 0x809 both give 0x09, and 0x40C gives 0x0C.
    switch (langId & 0x3FF) { // primary language
    case 0x09:
        return ResLanguage::English;
    case 0x0C:
        return ResLanguage::French;
    default:
        return ResLanguage::German;
    }
}

ResLanguage ResLanguageFromGui(int guiLang) {
    switch (guiLang) {
    case 0:
        return ResLanguage::German;
    case 4:
        return ResLanguage::French;
    default:
        return ResLanguage::English;
    }
}

int GuiFromResLanguage(ResLanguage language) {
    switch (language) {
    case ResLanguage::German:
        return 0;
    case ResLanguage::French:
        return 4;
    default:
        return 1;
    }
}

void SetResourceLanguage(ResLanguage language) {
    State().current = language;
}
ResLanguage ResourceLanguage() {
    return State().current;
}

bool InstallQtTranslation(ResLanguage language) {
    static QPointer<QTranslator> installed;
    // The application is the translator's parent and may have deleted it already; the QPointer is
    // then null and nothing is freed twice.
    if (installed) {
        QCoreApplication::removeTranslator(installed);
        delete installed;
    }
    // Reached after the removal above, so switching to English also takes off an earlier
    // translation.
    if (language == ResLanguage::English || !QCoreApplication::instance())
        return true;
    const QString code =
        language == ResLanguage::German ? QStringLiteral("de") : QStringLiteral("fr");
    auto* translator = new QTranslator(QCoreApplication::instance());
    if (!translator->load(QStringLiteral("qtbase_") + code,
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        Trace("ResString: Qt's %s translation is not installed", qPrintable(code));
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    installed = translator;
    return true;
}
void SetResourceEdition(int edition) {
    State().edition = edition;
}

QString ResString(int id, ResLanguage language) {
    const Tables& s = State();
    const int index = static_cast<int>(language);
    if (index >= 0 && index < 3)
        if (const QString* text = Find(s.lang[index], id, s.edition.load()))
            return *text;
    // A plain row of the chosen language has been tried by now, so it wins over an English row
    // made for the edition.
    if (language != ResLanguage::English)
        if (const QString* text = Find(s.lang[int(ResLanguage::English)], id, s.edition.load()))
            return *text;
    return QString();
}

QString ResPlural(int oneId, int manyId, qint64 count, ResLanguage language) {
    // For a count of 0, French takes oneId and the other two languages take manyId; -1 counts like
    // 1.
    const bool one = language == ResLanguage::French ? (count == 0 || count == 1 || count == -1)
                                                     : (count == 1 || count == -1);
    QString text = ResString(one ? oneId : manyId, language);
    text.replace(QStringLiteral("%1"), QString::number(count));
    return text;
}

QString ResString(int id) {
    return ResString(id, State().current);
}

bool HasResString(int id) {
    const Tables& s = State();
    return Find(s.lang[int(s.current.load())], id, s.edition.load()) ||
           Find(s.lang[int(ResLanguage::English)], id, s.edition.load());
}

QString FormatPrintf(const QString& pattern, const QVariantList& args) {
    QString out;
    out.reserve(pattern.size() + 16);
    qsizetype next = 0;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        // A percent sign at the very end of the pattern is ordinary text.
        if (c != QLatin1Char('%') || i + 1 >= pattern.size()) {
            out += c;
            continue;
        }
        qsizetype j = i + 1;
        if (pattern[j] == QLatin1Char('%')) {
            out += QLatin1Char('%');
            i = j;
            continue;
        }
        // Length letters are skipped without effect: "%ld" and "%d" both format a 64-bit value.
        while (j < pattern.size() &&
               (pattern[j] == QLatin1Char('l') || pattern[j] == QLatin1Char('h')))
            ++j;
        if (j >= pattern.size()) {
            out += c;
            continue;
        }
        const QChar conv = pattern[j];
        // Arguments are used in order. Past the last one an invalid QVariant gives nothing for %s
        // and 0 for %d, %i and %u.
        const QVariant arg = next < args.size() ? args[next] : QVariant();
        if (conv == QLatin1Char('s')) {
            out += arg.toString();
        } else if (conv == QLatin1Char('d') || conv == QLatin1Char('i')) {
            out += QString::number(arg.toLongLong());
        } else if (conv == QLatin1Char('u')) {
            out += QString::number(arg.toULongLong());
        } else {
            // Neither i nor next moves on, so "%x" comes out unchanged and its argument waits for
            // the next conversion.
            out += c; // not a conversion the tables use: keep the text
            continue;
        }
        ++next;
        i = j;
    }
    return out;
}

QString FormatNumbered(const QString& pattern, const QStringList& args) {
    QString out;
    out.reserve(pattern.size() + 16);
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const QChar c = pattern[i];
        if (c == QLatin1Char('%') && i + 1 < pattern.size() && pattern[i + 1] >= QLatin1Char('1') &&
            pattern[i + 1] <= QLatin1Char('9')) {
            // "%1" takes args[0]; a number beyond the list is dropped from the text.
            const int n = pattern[i + 1].unicode() - '1';
            // Inserted in one pass, so an argument holding "%2" stays as it is.
            if (n < args.size())
                out += args[n];
            ++i;
            continue;
        }
        out += c;
    }
    return out;
}

QString CompiledStringTable(ResLanguage language) {
    static const char* const files[3] = {":/lark/strings/de.tsv", ":/lark/strings/en.tsv",
                                         ":/lark/strings/fr.tsv"};
    const char* name = files[int(language)];
    QFile file(QString::fromLatin1(name));
    if (!file.open(QIODevice::ReadOnly)) {
        Trace("ResString: string table %s missing", name);
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

void SetStringTableSource(StringTableSource source) {
    tableSource() = std::move(source);
    // Tables already in use are read again; otherwise their first use reads them.
    if (g_tablesLoaded.load(std::memory_order_relaxed))
        LoadTables(State().lang);
}

} // namespace lark
