#include "outside/relay32/first_readings.h"

#include "outside/relay32/data_tables.h"

#include <QHash>
#include <QSet>

namespace relay32 {
namespace {

struct Table {
    QHash<QString, QString> readings; // form as written or in small letters -> reading
    QSet<QString> articles;           // forms read as articles only before a word
    QSet<QString> phraseStarts;       // first words of two-word entries
};

// data/<pair>/first-readings.tsv: "article" or "word", the form, its reading.
Table loadTable(const QString& pair) {
    Table t;
    const QString path = pair + QStringLiteral("/first-readings.tsv");
    if (!DataFiles().contains(path))
        return t;
    for (const DataRow& row :
         LoadDataTable(path, 3, {QStringLiteral("article"), QStringLiteral("word")})) {
        const QString& form = row.fields[1];
        t.readings.insert(form, row.fields[2]);
        if (const qsizetype blank = form.indexOf(u' '); blank > 0)
            t.phraseStarts.insert(form.left(blank));
        if (row.fields[0] == u"article")
            t.articles.insert(form);
    }
    return t;
}

const QHash<QString, Table>& tables() {
    static const QHash<QString, Table> all = [] {
        QHash<QString, Table> h;
        for (const QString& file : DataFiles())
            if (file.endsWith(QLatin1String("/first-readings.tsv"))) {
                const QString pair = file.section(u'/', 0, 0);
                h.insert(pair, loadTable(pair));
            }
        return h;
    }();
    return all;
}

// A two-field table of every pair by its file name: data/<pair>/<file>.
using PairTables = QHash<QString, QHash<QString, QString>>;
PairTables loadPairTables(QLatin1StringView file) {
    PairTables h;
    for (const QString& path : DataFiles())
        if (path.section(u'/', -1) == file && path.section(u'/', 0, 0).contains(u'-')) {
            QHash<QString, QString>& t = h[path.section(u'/', 0, 0)];
            for (const DataRow& row : LoadDataTable(path, 2))
                t.insert(row.fields[0], row.fields[1]);
        }
    return h;
}

const QHash<QString, QString>& pairTable(const PairTables& all, const QString& pair) {
    static const QHash<QString, QString> none;
    const auto it = all.constFind(pair);
    return it == all.constEnd() ? none : *it;
}

// data/<pair>/verb-readings.tsv: a base form and the everyday reading of its
// verb, used where the sentence asks for a verb ("work" -> "arbeiten").
const QHash<QString, QString>& verbReadings(const QString& pair) {
    static const PairTables all = loadPairTables(QLatin1StringView("verb-readings.tsv"));
    return pairTable(all, pair);
}

// data/<pair>/predicate-readings.tsv: a form and its reading as a predicate
// after "sein", where the dictionary reads the form as another word first.
const QHash<QString, QString>& predicateReadings(const QString& pair) {
    static const PairTables all = loadPairTables(QLatin1StringView("predicate-readings.tsv"));
    return pairTable(all, pair);
}

const QHash<QString, QString>& letterFormulas(const QString& pair) {
    static const PairTables all = loadPairTables(QLatin1StringView("letter-formulas.tsv"));
    return pairTable(all, pair);
}

const Table* tableFor(const QString& source, const QString& target) {
    const auto& all = tables();
    const auto it = all.constFind(source + u'-' + target);
    return it == all.constEnd() ? nullptr : &*it;
}

} // namespace

FirstReading CuratedReading(const QString& source, const QString& target, const QString& form,
                            bool exactCase) {
    const Table* t = tableFor(source, target);
    if (!t)
        return {};
    // The form as written first ("Sie"), then in small letters ("Noch").
    QString key = form;
    auto it = t->readings.constFind(key);
    if (it == t->readings.constEnd()) {
        if (exactCase)
            return {};
        key = form.toLower();
        it = t->readings.constFind(key);
        if (it == t->readings.constEnd())
            return {};
    }
    FirstReading r;
    r.text = it.value();
    r.article = t->articles.contains(key);
    return r;
}

QString CuratedVerbReading(const QString& source, const QString& target, const QString& base) {
    return verbReadings(source + u'-' + target).value(base);
}

QString CuratedPredicateReading(const QString& source, const QString& target,
                                const QString& lower) {
    return predicateReadings(source + u'-' + target).value(lower);
}

const QHash<QString, QString>& CuratedLetterFormulas(const QString& source, const QString& target) {
    return letterFormulas(source + u'-' + target);
}

bool StartsCuratedPhrase(const QString& source, const QString& target, const QString& lower) {
    const Table* t = tableFor(source, target);
    return t && t->phraseStarts.contains(lower);
}

} // namespace relay32
