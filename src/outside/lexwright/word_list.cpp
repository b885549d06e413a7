#include "outside/lexwright/word_list.h"

#include "platform/res_string.h"

#include "outside/tonguekit/tonguekit.h"
#include "platform/message_box.h"

#include <QFile>
#include <QFileDialog>
#include <QSaveFile>
#include <QStringDecoder>

namespace lexwright {

namespace {

FileChooser& chooser() {
    static FileChooser c;
    return c;
}

QString& dictionaryPath() {
    static QString p;
    return p;
}

// The store's own rule of equal entries: word, reading, part of speech and
// subject area as they are stored.
bool SameEntry(const UserEntry& e, const WordListEntry& w) {
    return e.word == UserDictionary::Normalised(w.word) &&
           e.reading == UserDictionary::Normalised(w.reading) &&
           e.partOfSpeech == w.partOfSpeech.trimmed() && e.subjectArea == w.subjectArea.trimmed();
}

// The dialogs' texts, from the string tables in the interface language.
QString Text(int guiLang, int id) {
    return lark::ResString(id, lark::ResLanguageFromGui(guiLang));
}

QString ChooseFile(QWidget* frame, bool save, const QString& title) {
    if (chooser())
        return chooser()(save, title);
    const QString filter = QStringLiteral("Word lists (*.txt *.tsv);;All files (*)");
    return save ? QFileDialog::getSaveFileName(frame, title, QString(), filter)
                : QFileDialog::getOpenFileName(frame, title, QString(), filter);
}

void Tell(QWidget* frame, const QString& text, bool error) {
    lark::MessageBox(text, QStringLiteral("Larkspire"),
                     lark::MB_OK | (error ? lark::MB_ICONEXCLAMATION : lark::MB_ICONINFORMATION),
                     frame);
}

bool OpenDictionary(UserDictionary& dictionary, QWidget* frame, int guiLang) {
    QString error;
    if (dictionary.Open(DictionaryPathForDialogs(), &error))
        return true;
    Tell(frame, Text(guiLang, 63948).arg(error), true);
    return false;
}

} // namespace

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

bool UnescapeField(const QString& field, QString* text) {
    QString out;
    for (qsizetype i = 0; i < field.size(); ++i) {
        if (field[i] != u'\\') {
            out += field[i];
            continue;
        }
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
    for (const WordListEntry& e : entries)
        text += EscapeField(e.word) + u'\t' + EscapeField(e.reading) + u'\t' +
                EscapeField(e.partOfSpeech) + u'\t' + EscapeField(e.subjectArea) + u'\n';
    return text.toUtf8();
}

bool ReadWordList(const QByteArray& data, QList<WordListEntry>* entries, QString* error) {
    auto fail = [error](int line, const QString& why) {
        if (error)
            *error = QStringLiteral("line %1: %2").arg(line).arg(why);
        return false;
    };
    QByteArray bytes = data;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    if (bytes.contains('\0'))
        return fail(1, QStringLiteral("the file is not a text file"));
    QList<WordListEntry> out;
    const QList<QByteArray> lines = bytes.split('\n');
    for (int n = 0; n < lines.size(); ++n) {
        QByteArray raw = lines[n];
        if (raw.endsWith('\r'))
            raw.chop(1);
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString line = utf8.decode(raw);
        if (utf8.hasError())
            return fail(n + 1, QStringLiteral("the text is not UTF-8"));
        if (line.trimmed().isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList fields = line.split(u'\t');
        if (fields.size() > 4)
            return fail(n + 1, QStringLiteral("more than four fields"));
        QString values[4];
        for (int f = 0; f < fields.size(); ++f)
            if (!UnescapeField(fields[f], &values[f]))
                return fail(n + 1, QStringLiteral("an unknown escape after a backslash"));
        if (values[0].trimmed().isEmpty() || values[1].trimmed().isEmpty())
            return fail(n + 1, QStringLiteral("the word or its reading is missing"));
        out.append({values[0], values[1], values[2], values[3]});
    }
    *entries = out;
    return true;
}

bool AddEntries(UserDictionary& dictionary, int languagePair, const QList<WordListEntry>& entries,
                TransferResult* result, QString* error) {
    TransferResult r;
    QList<qint64> added;
    for (const WordListEntry& w : entries) {
        const QList<UserEntry> known = dictionary.Lookup(languagePair, w.word);
        if (std::any_of(known.begin(), known.end(),
                        [&](const UserEntry& e) { return SameEntry(e, w); })) {
            ++r.skipped;
            continue;
        }
        UserEntry e;
        e.languagePair = languagePair;
        e.word = w.word;
        e.reading = w.reading;
        e.partOfSpeech = w.partOfSpeech;
        e.subjectArea = w.subjectArea;
        if (!dictionary.Add(e, error)) {
            for (qint64 id : added)
                dictionary.Remove(id);
            return false;
        }
        added << e.id;
        ++r.added;
    }
    if (result)
        *result = r;
    return true;
}

bool ImportWordList(UserDictionary& dictionary, int languagePair, const QString& path,
                    TransferResult* result, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QList<WordListEntry> entries;
    if (!ReadWordList(file.readAll(), &entries, error))
        return false;
    return AddEntries(dictionary, languagePair, entries, result, error);
}

bool ExportWordList(const UserDictionary& dictionary, int languagePair, const QString& path,
                    int* count, QString* error) {
    QList<WordListEntry> entries;
    for (const UserEntry& e : dictionary.Entries(languagePair))
        entries.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(WriteWordList(entries)) < 0 ||
        !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    if (count)
        *count = int(entries.size());
    return true;
}

bool MergeDictionary(UserDictionary& dictionary, const QString& otherPath, TransferResult* result,
                     QString* error) {
    if (!QFile::exists(otherPath)) {
        if (error)
            *error = QStringLiteral("%1 does not exist").arg(otherPath);
        return false;
    }
    UserDictionary other;
    if (!other.Open(otherPath, error))
        return false;
    // Every language pair of the directions there are.
    QList<int> pairs;
    for (int d = 0; d < tonguekit::kDirectionCount; ++d) {
        const int pair = tonguekit::GetReverseLanguagePair(d);
        if (pair >= 0 && !pairs.contains(pair))
            pairs << pair;
    }
    TransferResult total;
    for (int pair : pairs) {
        QList<WordListEntry> entries;
        for (const UserEntry& e : other.Entries(pair))
            entries.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
        TransferResult r;
        if (!AddEntries(dictionary, pair, entries, &r, error))
            return false;
        total.added += r.added;
        total.skipped += r.skipped;
    }
    if (result)
        *result = total;
    return true;
}

namespace {

// The texts of one dialog that takes entries from a file into the dictionary.
struct TransferTexts {
    int title;
    int failed; // %1 the file, %2 the reason
    int done;   // %1 entries taken, %2 already there
};

// Asks for the file, takes its entries in through `transfer` (all or
// nothing) and tells the user what came of it.
int RunTransferDialog(QWidget* frame, int guiLang, const TransferTexts& texts,
                      const std::function<bool(UserDictionary&, const QString&, TransferResult*,
                                               QString*)>& transfer) {
    const QString path = ChooseFile(frame, false, Text(guiLang, texts.title));
    if (path.isEmpty())
        return -1;
    UserDictionary dictionary;
    if (!OpenDictionary(dictionary, frame, guiLang))
        return -2;
    TransferResult r;
    QString error;
    if (!transfer(dictionary, path, &r, &error)) {
        Tell(frame, Text(guiLang, texts.failed).arg(path, error), true);
        return -2;
    }
    Tell(frame, Text(guiLang, texts.done).arg(r.added).arg(r.skipped), false);
    return 0;
}

} // namespace

int StartImportDlg(int, int, QWidget* frame, int direction, int guiLang) {
    static const TransferTexts texts{64003, 64004, 64005};
    const int pair = tonguekit::GetReverseLanguagePair(direction);
    return RunTransferDialog(
        frame, guiLang, texts,
        [pair](UserDictionary& dictionary, const QString& path, TransferResult* r, QString* error) {
            return ImportWordList(dictionary, pair, path, r, error);
        });
}

int StartExportDlg(int, QWidget* frame, int direction, int guiLang) {
    const QString path = ChooseFile(frame, true, Text(guiLang, 63949));
    if (path.isEmpty())
        return -1;
    UserDictionary dictionary;
    if (!OpenDictionary(dictionary, frame, guiLang))
        return -2;
    int count = 0;
    QString error;
    if (!ExportWordList(dictionary, tonguekit::GetReverseLanguagePair(direction), path, &count,
                        &error)) {
        Tell(frame, Text(guiLang, 63950).arg(path, error), true);
        return -2;
    }
    Tell(frame,
         lark::ResPlural(63933, 63934, count, lark::ResLanguageFromGui(guiLang))
             .replace(QStringLiteral("%2"), path),
         false);
    return 0;
}

int StartMergeDlg(int, QWidget* frame, int, int guiLang) {
    static const TransferTexts texts{64006, 64007, 64008};
    return RunTransferDialog(frame, guiLang, texts, &MergeDictionary);
}

void SetFileChooser(FileChooser c) {
    chooser() = std::move(c);
}

void SetDictionaryPathForTest(const QString& path) {
    dictionaryPath() = path;
}

QString DictionaryPathForDialogs() {
    return dictionaryPath().isEmpty() ? UserDictionary::DefaultPath() : dictionaryPath();
}

} // namespace lexwright
