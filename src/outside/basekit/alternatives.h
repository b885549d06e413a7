#pragma once
// One block of word alternatives of a translation: a brace group "{a|b|c}"
// in the target text, the engine's readings behind it and the user's choice.
// As a listener of its translation unit it keeps its target positions in step
// with edits and turns invalid when an edit touches it or the unit goes.
#include "outside/basekit/word_alternatives.h"
#include "outside/memorylink/tu_change_listener.h"

#include <QString>
#include <vector>

namespace basekit {

class CAlternatives : public memorylink::ITUChangeListener {
public:
    CAlternatives() = default;
    CAlternatives(const CAlternatives&) = default;
    CAlternatives& operator=(const CAlternatives&) = default;
    ~CAlternatives() override = default;

    // Appends one block per brace group of text[0, length) to list; positions
    // count from start (the target view position of text[0]). A group is
    // "{" wordings separated by "|" "}" with no brace inside. Returns the
    // number of blocks appended.
    static int parseAlternatives(std::vector<CAlternatives>& list, const QString& text, long start,
                                 long length);

    // Takes the engine's record of this block and its translations from the
    // result's array (record.first .. first + count - 1). Copies what it
    // keeps. False when the index or count does not fit the array.
    bool setSelectableWA(const IAW_SelectableWA_t& record,
                         const std::vector<IAW_Translation_t>& translations);

    // Fills a record of the chosen reading and writes the block's wordings to
    // out[0 .. count-1]. Returns the number written, or -1 when the block is
    // invalid, has no engine record, nothing chosen or room is too small.
    int getSelectedWA(IAW_SelectedWA_t& record, IAW_Translation_t* out, int room) const;

    // The engine's translation record of alternative n (1-based); 0 on success.
    int getSelectableWATranslation(int n, IAW_Translation_t& out) const;

    bool IsValid() const { return m_valid; }
    // Number of the alternative whose wording contains [start, end], 0 when none.
    int findAlternative(long start, long end) const;
    // True when alternative n exists, the block is valid and the engine said it
    // can be used.
    bool isWAUsable(int n) const;
    // Target positions of alternative n (inclusive); false and -1, -1 when none.
    bool getBoundaries(int n, long& start, long& end) const;
    // The whole group from "{" to "}" (inclusive); -1, -1 when invalid.
    bool getBlockBoundaries(long& start, long& end) const;

    bool selectAlternative(int n);
    int getSelectedAlternative() const { return m_selected; }
    int getAlternativeCount() const { return int(m_items.size()); }
    QString getAlternativeText(int n) const;
    // The engine knows the chosen wording (it came with a record).
    bool isSelectedWAKnown() const;
    // Same source word (base form) as other.
    bool equalBase(const CAlternatives& other) const;
    QString getBase() const { return m_record.base; }

    // memorylink::ITUChangeListener
    void SourceMoved(long oldLeft, long newLeft) override;
    void TargetMoved(long oldLeft, long newLeft) override;
    void SourceModified(long dirtyStart, long dirtyEnd, long insertedCount) override;
    void TargetModified(long dirtyStart, long dirtyEnd, long insertedCount) override;
    void Deleting() override;

private:
    struct Item {
        QString text;
        long start = -1; // target positions, inclusive
        long end = -1;
    };
    void shift(long delta);

    bool m_valid = false;
    long m_start = -1; // "{"
    long m_end = -1;   // "}"
    std::vector<Item> m_items;
    int m_selected = 0;
    bool m_hasRecord = false;
    IAW_SelectableWA_t m_record;
    std::vector<IAW_Translation_t> m_translations;
};

} // namespace basekit
