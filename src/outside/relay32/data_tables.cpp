#include "outside/relay32/data_tables.h"

#include "platform/trace.h"

#include <QtGlobal>

namespace relay32 {

namespace detail {
// Written by the build from the files under data/ (embed_data.cmake).
struct EmbeddedFile {
    const char* path;
    const char* text;
};
extern const EmbeddedFile kDataFiles[];
extern const int kDataFileCount;
} // namespace detail

std::vector<DataRow> ParseDataTable(const QString& name, const QByteArray& text, int columns,
                                    QStringList* errors, const QStringList& firstColumn) {
    std::vector<DataRow> rows;
    const QList<QByteArray> lines = text.split('\n');
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QByteArray raw = lines[i];
        if (raw.endsWith('\r'))
            raw.chop(1);
        if (raw.trimmed().isEmpty() || raw.startsWith('#'))
            continue;
        const int number = int(i + 1);
        auto bad = [&](const QString& what) {
            if (errors)
                errors->append(QStringLiteral("%1:%2: %3").arg(name).arg(number).arg(what));
        };
        DataRow row;
        row.line = number;
        row.fields = QString::fromUtf8(raw).split(u'\t');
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

QByteArray DataFileText(const QString& path) {
    for (int i = 0; i < detail::kDataFileCount; ++i)
        if (path == QString::fromUtf8(detail::kDataFiles[i].path))
            return QByteArray(detail::kDataFiles[i].text);
    return {};
}

std::vector<DataRow> LoadDataTable(const QString& path, int columns,
                                   const QStringList& firstColumn) {
    QStringList errors;
    if (!DataFiles().contains(path))
        errors << QStringLiteral("%1: no such data file in the program").arg(path);
    auto rows = ParseDataTable(path, DataFileText(path), columns, &errors, firstColumn);
    for (const QString& e : errors) {
        lark::Trace("relay32: %s", qPrintable(e));
        qWarning("relay32 data: %s", qPrintable(e));
    }
    return rows;
}

} // namespace relay32
