/*
 * Holds a table of word pairs and answers how often two words stand together. load keeps each
 * pair, still joined by its tab, as one hash key and count rebuilds that same key; score cuts
 * longer readings down to the words that touch and adds the counts of both sides.
 */
#include "outside/relay32/collocations.h"

#include "outside/relay32/folder_tables.h"

#include <QDir>
#include <QFile>
#include <memory>

namespace relay32 {
namespace {

QString firstWord(const QString& s) {
    QString t = s.toLower();
    // Without this "to eat" would pair as "to" instead of "eat".
    if (t.startsWith(QLatin1String("to ")))
        t = t.mid(3);
    const qsizetype blank = t.indexOf(u' ');
    return blank < 0 ? t : t.left(blank);
}

QString lastWord(const QString& s) {
    const QString t = s.toLower();
    const qsizetype blank = t.lastIndexOf(u' ');
    return blank < 0 ? t : t.mid(blank + 1);
}

} // namespace

const Collocations& Collocations::forLanguage(const QString& language) {
    return FolderTable<Collocations>(language, [](const QString& folder, const QString& lang) {
        auto table = std::make_unique<Collocations>();
        table->load(QDir(folder).filePath(QStringLiteral("lark-coll-%1.tsv").arg(lang)));
        return table;
    });
}

bool Collocations::load(const QString& path) {
    // Cleared before the file is opened, so that a failed reload leaves no old pairs behind.
    m_pairs.clear();
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    while (!f.atEnd()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        const qsizetype tab = line.lastIndexOf(u'\t');
        if (tab <= 0 || !line.left(tab).contains(u'\t'))
            continue; // not "first<TAB>second<TAB>count": skipped
        bool ok = false;
        const int n = line.mid(tab + 1).toInt(&ok);
        if (ok && n > 0)
            m_pairs.insert(line.left(tab), n);
    }
    return true;
}

int Collocations::count(const QString& first, const QString& second) const {
    if (first.isEmpty() || second.isEmpty())
        return 0;
    return m_pairs.value(first + u'\t' + second, 0);
}

int Collocations::score(const QString& left, const QString& reading, const QString& right) const {
    // With left "the", reading "fresh bread" and right "to eat" this adds count("the", "fresh")
    // and count("bread", "eat").
    return count(lastWord(left), firstWord(reading)) + count(lastWord(reading), firstWord(right));
}

} // namespace relay32
