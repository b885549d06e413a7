#pragma once
// The sentence-information record: what one sentence sent to the engine
// brought back, and where it lies in both texts. The frame keeps one record
// per translated sentence; the source view's field of the sentence carries
// the record's index + 1.
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <initializer_list>
#include <iterator>

namespace lark {

// Result flags of one sentence: the status word of a translation result, the
// bits the statistics count and the flags of the message list.
enum ResultFlag : quint32 {
    kResultError1 = 0x001,
    kResultError2 = 0x002,
    kResultError4 = 0x004,
    kResultErrorMask = 0x007, // any of the three: a translation error
    kResultTimeout = 0x008,
    kResultDispatcher44 = 0x010, // the dispatcher answered code 44
    kResultUnknownWords = 0x020,
    kResultFromArchive = 0x040,
    kResultStopped = 0x080,
    kResultTooLong = 0x100,
    kResultNotForLanguage = 0x200, // not translated because of the direction's settings
    kResultCompounds = 0x400,
};

// What the operations of the translation loop return.
enum LoopResult : int {
    kLoopDone = 0,
    kLoopNoTransferRecord = 35, // a transfer record could not be allocated
    kLoopFailed = 12345,        // a view, a save, a load or an allocation failed
};

// The engine's translations of one sentence: its translation first, then
// the further ones it offers. A run keeps one record a sentence, and the
// further translations mostly differ from the first by a word or two, so
// each is kept as the part that differs from the first (its middle between
// a shared beginning and a shared end) in one packed string. Read back, each
// is the whole text again.
class SentTranslations {
public:
    SentTranslations() = default;
    SentTranslations(std::initializer_list<QString> list) {
        for (const QString& t : list)
            append(t);
    }
    SentTranslations(const QStringList& list) { // NOLINT: read as a list
        for (const QString& t : list)
            append(t);
    }

    qsizetype size() const { return m_count; }
    bool isEmpty() const { return m_count == 0; }
    QString at(qsizetype i) const;
    QString operator[](qsizetype i) const { return at(i); }
    QString value(qsizetype i) const { return i >= 0 && i < m_count ? at(i) : QString(); }
    QString first() const { return m_first; }
    QStringList toList() const;
    QString join(QChar separator) const { return toList().join(separator); }
    QString join(const QString& separator) const { return toList().join(separator); }

    void append(const QString& text);
    SentTranslations& operator<<(const QString& text) {
        append(text);
        return *this;
    }
    void clear() {
        m_first.clear();
        m_packed.clear();
        m_count = 0;
    }
    // Gives back the room the packed string grew with.
    void squeeze() {
        m_first.squeeze();
        m_packed.squeeze();
    }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;
        const_iterator(const SentTranslations* owner, qsizetype i) : m_owner(owner), m_i(i) {}
        QString operator*() const { return m_owner->at(m_i); }
        const_iterator& operator++() {
            ++m_i;
            return *this;
        }
        bool operator==(const const_iterator& other) const { return m_i == other.m_i; }
        bool operator!=(const const_iterator& other) const { return m_i != other.m_i; }

    private:
        const SentTranslations* m_owner;
        qsizetype m_i;
    };
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, m_count}; }

private:
    QString m_first;
    // Per further translation: the lengths of the shared beginning, the
    // shared end and the middle (two characters each), then the middle.
    QString m_packed;
    qsizetype m_count = 0;
};

struct SentInfo {
    QString source;                // the sentence as sent to the engine
    SentTranslations translations; // the engine's translation first, then further ones
    qint32 sourceField = 0;        // field id of the sentence in the source view
    qint32 targetField = 0;        // field id in the target view; -1 until it exists
    quint32 flags = 0;             // ResultFlag bits
    QString idioms;                // full edition only
    QString unknownWords;          // separated by the character 0x01
    QString secondWordList;        // compound analyses; not shown
    qint32 targetStart = -1;       // the sentence's range in the target view
    qint32 targetEnd = -1;

    static constexpr QChar kUnknownWordSeparator = QChar(0x01);

    bool HasError() const { return (flags & kResultErrorMask) != 0; }
    QStringList UnknownWordList() const {
        return unknownWords.split(kUnknownWordSeparator, Qt::SkipEmptyParts);
    }
};

} // namespace lark
