/*
 * Finds brace groups in a target text and keeps each as a block of numbered wordings with
 * absolute, inclusive positions. parseAlternatives makes the valid blocks, setSelectableWA may
 * then attach the engine's translations, and selectAlternative stores the choice that
 * getSelectedWA reports. Alternatives are numbered from 1, and 0 means none. The listener methods
 * shift a block or mark it invalid as the target changes, and none of them makes it valid again.
 */
#include "outside/basekit/alternatives.h"

#include <algorithm>

namespace basekit {

// With start 10, "a {b|cd}" gives a block from 12 to 17, with "b" at 13 to 13 and "cd" at 15 to
// 16.
int CAlternatives::parseAlternatives(std::vector<CAlternatives>& list, const QString& text,
                                     long start, long length) {
    const long n = std::clamp<long>(length, 0, long(text.size()));
    int found = 0;
    long i = 0;
    while (i < n) {
        const long open = long(text.indexOf(u'{', i));
        // The search runs over the whole text, so a brace at or beyond n must be turned away here.
        if (open < 0 || open >= n)
            break;
        long close = -1;
        for (long j = open + 1; j < n; ++j) {
            if (text.at(j) == u'{')
                break; // a nested or stray "{": the group starts again there
            if (text.at(j) == u'}') {
                close = j;
                break;
            }
        }
        if (close < 0) {
            // Going on just after the unclosed brace lets an inner group be found: in "{a{b}" the
            // second brace opens the block.
            i = open + 1;
            continue;
        }
        CAlternatives block;
        block.m_valid = true;
        block.m_start = start + open;
        block.m_end = start + close;
        long itemStart = open + 1;
        for (long j = open + 1; j <= close; ++j) {
            // The closing brace ends the last wording just as a bar ends the others. An empty
            // wording is kept, with its end one below its start, so the numbering still matches
            // the text.
            if (j == close || text.at(j) == u'|') {
                Item item;
                item.text = text.mid(itemStart, j - itemStart);
                item.start = start + itemStart;
                item.end = start + j - 1;
                block.m_items.push_back(item);
                itemStart = j + 1;
            }
        }
        // A text keeps a block for each group of every sentence: no spare room.
        block.m_items.shrink_to_fit();
        list.push_back(std::move(block));
        ++found;
        i = close + 1;
    }
    return found;
}

bool CAlternatives::setSelectableWA(const IAW_SelectableWA_t& record,
                                    const std::vector<IAW_Translation_t>& translations) {
    // The signs are checked before the casts, as a negative value would turn into a huge size_t. A
    // refused record leaves the block unchanged. The count is not compared with the number of
    // wordings, so later lookups check each on its own.
    if (record.count < 0 || record.count > kMaxTranslationRecords || record.first < 0 ||
        size_t(record.first) + size_t(record.count) > translations.size())
        return false;
    m_record = record;
    m_record.base.truncate(kMaxWordLength);
    m_record.source.truncate(kMaxWordLength);
    m_translations.assign(translations.begin() + record.first,
                          translations.begin() + record.first + record.count);
    m_hasRecord = true;
    return true;
}

int CAlternatives::getSelectedWA(IAW_SelectedWA_t& record, IAW_Translation_t* out, int room) const {
    // Everything is checked before the first write, so on -1 neither record nor out has been
    // touched.
    if (!m_valid || !m_hasRecord || m_selected < 1 || m_selected > int(m_translations.size()) ||
        !out || int(m_translations.size()) > room)
        return -1;
    record.base = m_record.base;
    record.selected = m_selected;
    record.count = int(m_translations.size());
    std::copy(m_translations.begin(), m_translations.end(), out);
    return record.count;
}

// Validity is not asked for, so the translations can still be read after an edit has broken the
// block.
int CAlternatives::getSelectableWATranslation(int n, IAW_Translation_t& out) const {
    if (!m_hasRecord || n < 1 || n > int(m_translations.size()))
        return -1;
    out = m_translations[size_t(n - 1)];
    return 0;
}

int CAlternatives::findAlternative(long start, long end) const {
    if (!m_valid)
        return 0;
    if (end < start)
        std::swap(start, end);
    for (size_t k = 0; k < m_items.size(); ++k) {
        // The range must lie within one wording. With "b" at 13 and "cd" at 15 to 16, the range 15
        // to 16 gives 2, but 13 to 15 crosses the bar and gives 0.
        const Item& it = m_items[k];
        if (it.start <= it.end && start >= it.start && end <= it.end)
            return int(k + 1);
    }
    return 0;
}

bool CAlternatives::isWAUsable(int n) const {
    IAW_Translation_t t;
    // t is filled only when the lookup returns 0, so its usable field has to be tested last.
    return m_valid && n >= 1 && n <= int(m_items.size()) && getSelectableWATranslation(n, t) == 0 &&
           (t.usable == 'y' || t.usable == 'u');
}

bool CAlternatives::getBoundaries(int n, long& start, long& end) const {
    start = end = -1;
    if (!m_valid || n < 1 || n > int(m_items.size()))
        return false;
    // For an empty wording this succeeds with end one below start.
    start = m_items[size_t(n - 1)].start;
    end = m_items[size_t(n - 1)].end;
    return true;
}

bool CAlternatives::getBlockBoundaries(long& start, long& end) const {
    start = m_valid ? m_start : -1;
    end = m_valid ? m_end : -1;
    return m_valid;
}

// A number out of range keeps the earlier choice. Neither a valid block nor an engine record is
// needed to choose.
bool CAlternatives::selectAlternative(int n) {
    if (n < 1 || n > int(m_items.size()))
        return false;
    m_selected = n;
    return true;
}

QString CAlternatives::getAlternativeText(int n) const {
    if (n < 1 || n > int(m_items.size()))
        return {};
    return m_items[size_t(n - 1)].text;
}

bool CAlternatives::isSelectedWAKnown() const {
    return m_valid && m_hasRecord && m_selected >= 1 && m_selected <= int(m_translations.size());
}

// Two empty bases do not count as equal, so blocks without a known base never match each other.
bool CAlternatives::equalBase(const CAlternatives& other) const {
    return m_hasRecord && other.m_hasRecord && !m_record.base.isEmpty() &&
           m_record.base.compare(other.m_record.base, Qt::CaseInsensitive) == 0;
}

void CAlternatives::shift(long delta) {
    m_start += delta;
    m_end += delta;
    for (Item& it : m_items) {
        it.start += delta;
        it.end += delta;
    }
}

void CAlternatives::SourceMoved(long, long) {}
void CAlternatives::SourceModified(long, long, long) {}

void CAlternatives::TargetMoved(long oldLeft, long newLeft) {
    if (m_valid)
        shift(newLeft - oldLeft);
}

// A call describes either an insertion or a deletion; when insertedCount is positive, dirtyEnd is
// ignored.
void CAlternatives::TargetModified(long dirtyStart, long dirtyEnd, long insertedCount) {
    if (!m_valid)
        return;
    // For a block from 12 to 17, text inserted at 12 pushes it along, at 13 to 17 it breaks the
    // block, and from 18 on it changes nothing.
    if (insertedCount > 0) {
        // insertedCount characters went in at dirtyStart.
        if (dirtyStart <= m_start)
            shift(insertedCount);
        else if (dirtyStart <= m_end)
            m_valid = false;
        return;
    }
    // Deleted ranges include both ends. Deleting 5 to 7 moves a block at 12 to 17 back by 3, to 9
    // to 14, while deleting 10 to 12 takes its opening brace and makes it invalid.
    if (dirtyEnd < dirtyStart)
        return; // nothing deleted
    if (dirtyEnd < m_start)
        shift(-(dirtyEnd - dirtyStart + 1));
    else if (dirtyStart <= m_end)
        m_valid = false;
}

// Only the flag changes: the wordings, the translations and the choice stay stored.
void CAlternatives::Deleting() {
    m_valid = false;
}

} // namespace basekit
