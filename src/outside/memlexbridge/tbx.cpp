/*
 * Moves entries between the user dictionary and a TBX file. Both functions first resolve the
 * direction, then work out which language the stored word and reading are in, and leave the XML
 * itself to WriteTbx and ReadTbx. Failures return false with a message if the caller passed an
 * error pointer.
 */
#include "outside/memlexbridge/tbx.h"

#include "outside/tonguekit/tonguekit.h"
#include "platform/atomic_write.h"

#include <QFile>

namespace memlexbridge {

namespace {

// The languages of the store's word and reading for a direction: the
// store keeps the pair's first direction.
void Languages(const tonguekit::Direction* d, int direction, QString* word, QString* reading) {
    // Needs a non-null d, which both callers check first. For English to German with the word not
    // on the source side, word becomes the target, German, and reading the source, English.
    const bool wordIsSource = lexwright::UserDictionary::WordIsSource(direction);
    *word = QLatin1String(wordIsSource ? d->source : d->target);
    *reading = QLatin1String(wordIsSource ? d->target : d->source);
}

} // namespace

bool ExportTbx(const lexwright::UserDictionary& dictionary, int direction, const QString& path,
               int* count, QString* error) {
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d) {
        if (error)
            *error = QStringLiteral("no translation direction");
        return false;
    }
    QList<lexwright::WordListEntry> entries;
    // The pair key must be derived as in ImportTbx, or entries would be read from one pair and
    // added to another.
    for (const lexwright::UserEntry& e :
         dictionary.Entries(tonguekit::GetReverseLanguagePair(direction)))
        entries.append({e.word, e.reading, e.partOfSpeech, e.subjectArea});
    QString wordLang, readingLang;
    Languages(d, direction, &wordLang, &readingLang);
    // An empty list is still written, as a file without concept entries, and then reported with a
    // count of 0.
    if (!lark::WriteFileAtomically(path, WriteTbx(entries, wordLang, readingLang), error))
        return false;
    if (count)
        *count = int(entries.size());
    return true;
}

bool ImportTbx(lexwright::UserDictionary& dictionary, int direction, const QString& path,
               lexwright::TransferResult* result, QString* error) {
    const tonguekit::Direction* d = tonguekit::GetDirection(direction);
    if (!d) {
        if (error)
            *error = QStringLiteral("no translation direction");
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    QList<lexwright::WordListEntry> entries;
    QString wordLang, readingLang;
    Languages(d, direction, &wordLang, &readingLang);
    if (!ReadTbx(file.readAll(), wordLang, readingLang, &entries, error))
        return false;
    // A valid file for other languages counts as a failure here, so the user learns which pair was
    // looked for instead of seeing zero entries added.
    if (entries.isEmpty()) {
        if (error)
            *error =
                QStringLiteral("the file holds no entry from %1 to %2").arg(wordLang, readingLang);
        return false;
    }
    return lexwright::AddEntries(dictionary, tonguekit::GetReverseLanguagePair(direction), entries,
                                 result, error);
}

} // namespace memlexbridge
