#pragma once
// A lexicon file mapped read-only; look-ups are binary searches on the map.
#include "outside/relay32/lexicon_format.h"

#include <QFile>
#include <QString>
#include <QStringView>
#include <memory>
#include <vector>

namespace relay32 {

struct SenseView {
    QString text;
    uint8_t subject = 0;
    uint8_t flags = 0;
    uint8_t pos = 0;    // lexfmt::Pos bits of this reading
    uint8_t gender = 0; // lexfmt::Gender of the reading
};

struct EntryView {
    QString key;
    uint8_t pos = 0;
    uint8_t flags = 0;
    uint8_t gender = 0; // lexfmt::Gender of the headword
    std::vector<SenseView> senses;
    // Found in an additional or the user's own dictionary, whose readings
    // stand as the user wrote them.
    bool extra = false;
    bool valid() const { return !senses.empty(); }
};

struct UserWord;
class UserLexiconBuilder;

class Lexicon {
public:
    // Maps path; on failure returns null and sets error to a readable reason.
    static std::shared_ptr<const Lexicon> open(const QString& path, QString* error);
    ~Lexicon();

    // Entry for a key (lower case, single blanks); invalid when absent.
    EntryView find(QStringView key) const;
    bool contains(QStringView key) const;
    int maxPhraseWords() const { return m_header->maxPhraseWords; }
    QString source() const;
    QString target() const;
    uint32_t entryCount() const { return m_header->entryCount; }

private:
    friend std::shared_ptr<const Lexicon> MakeUserLexicon(const std::vector<UserWord>&,
                                                          const QString&, const QString&);
    friend class UserLexiconBuilder;
    Lexicon() = default;
    long indexOf(const QByteArray& key) const;

    std::unique_ptr<QFile> m_file;
    const uchar* m_data = nullptr;
    qint64 m_size = 0;
    const lexfmt::Header* m_header = nullptr;
    const lexfmt::Entry* m_entries = nullptr;
    const lexfmt::Sense* m_senses = nullptr;
    const char* m_strings = nullptr;
    std::vector<uint64_t> m_image; // the data of a lexicon built in memory (8-aligned)
};

} // namespace relay32
