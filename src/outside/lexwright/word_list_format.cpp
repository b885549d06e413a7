// The word-list text format alone: it needs nothing but Qt Core, so that
// the fuzz target can build it on its own.
#include "outside/lexwright/word_list.h"

#include <QStringDecoder>

namespace lexwright {

// One pass looks at each source character once, so the backslashes it adds are not escaped again.
// The result holds no TAB or line end, which leaves those free to separate fields and entries.
QString EscapeField(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            out += QStringLiteral("\\\\");
            break;
        case '\t':
            out += QStringLiteral("\\t");
            break;
        case '\n':
            out += QStringLiteral("\\n");
            break;
        case '\r':
            out += QStringLiteral("\\r");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Reverses EscapeField; *text is written only on success.
bool UnescapeField(const QString& field, QString* text) {
    if (!field.contains(u'\\')) {
        *text = field;
        return true;
    }
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            out += field[i];
            continue;
        }
        // Stepping onto the character after the backslash consumes the pair as a unit: two
        // backslashes followed by t give one backslash and a plain t, not a TAB. A backslash that
        // ends the field is refused.
        if (++i >= field.size())
            return false;
        switch (field[i].unicode()) {
        case '\\':
            out += u'\\';
            break;
        case 't':
            out += u'\t';
            break;
        case 'n':
            out += u'\n';
            break;
        case 'r':
            out += u'\r';
            break;
        default:
            return false;
        }
    }
    *text = out;
    return true;
}

QByteArray WriteWordList(const QList<WordListEntry>& entries) {
    QString text = QStringLiteral("# Larkspire word list\n"
                                  "# word\treading\tpart of speech\tsubject area\n");
    // Each entry gets all three TABs, even when its last fields are empty.
    for (const WordListEntry& e : entries)
        text += EscapeField(e.word) + u'\t' + EscapeField(e.reading) + u'\t' +
                EscapeField(e.partOfSpeech) + u'\t' + EscapeField(e.subjectArea) + u'\n';
    return text.toUtf8();
}

bool ReadWordList(const QByteArray& data, const std::function<void(WordListEntry&&)>& take,
                  QString* error) {
    // Returns false so that a caller can report and leave in one statement; error may be null.
    auto fail = [error](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    };
    QByteArrayView bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    if (bytes.contains('\0'))
        return fail(1, QStringLiteral("the file is not a text file"));
    // One decoder for the whole text; only a file that is not UTF-8 is
    // read line by line, to name the line at fault.
    QStringDecoder whole(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = whole.decode(bytes);
    if (whole.hasError()) {
        // Splitting the raw bytes is sound because a line feed byte never occurs inside a longer
        // UTF-8 sequence.
        const QList<QByteArray> lines = bytes.toByteArray().split('\n');
        for (int n = 0; n < lines.size(); ++n) {
            QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            (void)utf8.decode(lines[n]);
            if (utf8.hasError())
                return fail(n + 1, QStringLiteral("the text is not UTF-8"));
        }
        return fail(1, QStringLiteral("the text is not UTF-8"));
    }
    const QStringView all(text);
    // Part of speech and subject area take a few values over and over: a
    // field equal to the one above shares its text.
    QString above[4];
    int n = 0;
    // The bound includes all.size(), so a last line without a line feed is handled like the
    // others; after a final line feed it yields one empty line, which is skipped. The start then
    // moves past the size and ends the loop.
    for (qsizetype start = 0; start <= all.size();) {
        // Comments and empty lines count too, so the number matches what a text editor shows.
        ++n;
        qsizetype end = all.indexOf(u'\n', start);
        if (end < 0)
            end = all.size();
        QStringView line = all.sliced(start, end - start);
        start = end + 1;
        if (line.endsWith(u'\r'))
            line.chop(1);
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        WordListEntry entry;
        QString* values[4] = {&entry.word, &entry.reading, &entry.partOfSpeech, &entry.subjectArea};
        int f = 0;
        for (qsizetype from = 0;; ++f) {
            // Reached only after a fourth TAB, so even an empty fifth field is refused.
            if (f == 4)
                return fail(n, QStringLiteral("more than four fields"));
            qsizetype tab = line.indexOf(u'\t', from);
            if (tab < 0)
                tab = line.size();
            const QStringView field = line.sliced(from, tab - from);
            const bool plain = !field.contains(u'\\');
            // Only a field without a backslash is compared, since above holds unescaped text.
            if (plain && f >= 2 && field == above[f])
                *values[f] = above[f];
            else if (plain)
                *values[f] = field.toString();
            else if (!UnescapeField(field.toString(), values[f]))
                return fail(n, QStringLiteral("an unknown escape after a backslash"));
            if (tab == line.size())
                break;
            from = tab + 1;
        }
        // Checked after unescaping, so a word made only of escaped TABs or line ends counts as
        // missing.
        if (entry.word.trimmed().isEmpty() || entry.reading.trimmed().isEmpty())
            return fail(n, QStringLiteral("the word or its reading is missing"));
        above[2] = entry.partOfSpeech;
        above[3] = entry.subjectArea;
        take(std::move(entry));
    }
    return true;
}

// Collects into a local list, so *entries keeps its old content when a later line fails and is
// replaced, not extended, on success.
bool ReadWordList(const QByteArray& data, QList<WordListEntry>* entries, QString* error) {
    QList<WordListEntry> out;
    if (!ReadWordList(
            data, [&out](WordListEntry&& e) { out.append(std::move(e)); }, error))
        return false;
    *entries = std::move(out);
    return true;
}

} // namespace lexwright
