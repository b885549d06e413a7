/*
 * Keeps the first string whole and packs each later one as a record of its difference from that
 * first string. append compares a new text with m_first and writes a record; at steps through the
 * records from the start, since their sizes vary, and rebuilds one text; toList calls at for each
 * index. Records are meaningless without the m_first they were measured against, so it must not
 * change while m_packed holds any.
 */
#include "app/sent_info.h"

#include <algorithm>

namespace lark {

namespace {

// A length as two characters of the packed string.
void PutLength(QString& packed, qsizetype n) {
    const quint32 v = quint32(n);
    packed += QChar(char16_t(v & 0xFFFF));
    packed += QChar(char16_t(v >> 16));
}

qsizetype GetLength(const QString& packed, qsizetype at) {
    return qsizetype(quint32(packed.at(at).unicode()) |
                     (quint32(packed.at(at + 1).unicode()) << 16));
}

} // namespace

void SentTranslations::append(const QString& text) {
    if (m_count == 0) {
        m_first = text;
        m_count = 1;
        return;
    }
    const qsizetype most = std::min(text.size(), m_first.size());
    qsizetype head = 0;
    while (head < most && text.at(head) == m_first.at(head))
        ++head;
    qsizetype tail = 0;
    // The limit keeps the shared end from overlapping the shared beginning in the shorter text.
    // With first "aa" and text "aaa", head is 2, so tail stays 0 and the middle is one "a".
    while (tail < most - head &&
           text.at(text.size() - 1 - tail) == m_first.at(m_first.size() - 1 - tail))
        ++tail;
    const qsizetype middle = text.size() - head - tail;
    PutLength(m_packed, head);
    PutLength(m_packed, tail);
    PutLength(m_packed, middle);
    m_packed += QStringView(text).mid(head, middle);
    ++m_count;
}

QString SentTranslations::at(qsizetype i) const {
    if (i <= 0)
        return i == 0 ? m_first : QString();
    qsizetype at = 0;
    for (qsizetype n = 1; n < m_count && at + 6 <= m_packed.size(); ++n) {
        const qsizetype head = GetLength(m_packed, at);
        const qsizetype tail = GetLength(m_packed, at + 2);
        const qsizetype middle = GetLength(m_packed, at + 4);
        at += 6;
        if (n == i) {
            QString text;
            text.reserve(head + middle + tail);
            text += QStringView(m_first).left(head);
            text += QStringView(m_packed).mid(at, middle);
            text += QStringView(m_first).right(tail);
            return text;
        }
        at += middle;
    }
    return QString();
}

QStringList SentTranslations::toList() const {
    QStringList list;
    list.reserve(m_count);
    for (qsizetype i = 0; i < m_count; ++i)
        list << at(i);
    return list;
}

} // namespace lark
