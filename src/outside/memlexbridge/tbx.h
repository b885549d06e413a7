#pragma once
// The user dictionary in TBX, the ISO terminology exchange format (TBX-Basic
// dialect, DCA style): one concept entry per dictionary entry, with a
// language section for the source word and one for its reading, the part
// of speech as a term note and the subject area as a subject-field
// description. Reading also takes the older form of the format (martif
// root, termEntry, langSet, tig), as other tools still write it.
#include "outside/lexwright/word_list.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace memlexbridge {

// A TBX document of entries from sourceLang to targetLang (ISO 639-1).
QByteArray WriteTbx(const QList<lexwright::WordListEntry>& entries, const QString& sourceLang,
                    const QString& targetLang);
// The entries of a TBX document for the two languages: every term of the
// source language paired with every term of the target language in one
// concept entry. False (with *error) for a document that is not well-formed
// or no TBX; concept entries without both languages are left out.
bool ReadTbx(const QByteArray& data, const QString& sourceLang, const QString& targetLang,
             QList<lexwright::WordListEntry>* entries, QString* error);

// The user dictionary's entries of a direction's language pair to a file,
// and a file's entries into it (all or nothing; entries held already are
// skipped). The file is replaced only once all of it was written.
bool ExportTbx(const lexwright::UserDictionary& dictionary, int direction, const QString& path,
               int* count, QString* error);
bool ImportTbx(lexwright::UserDictionary& dictionary, int direction, const QString& path,
               lexwright::TransferResult* result, QString* error);

} // namespace memlexbridge
