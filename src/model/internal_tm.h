#pragma once
// The ordered list of the translation units of the open document. Units
// stand in source order in an array of slots that may hold empty slots; the
// list keeps a current unit (the one under the caret), finds units by source
// or target position, and keeps every unit's spans in step with the user's
// edits, which the two views report through the listeners below.
#include "model/document_change_listener.h"

#include <functional>
#include <vector>

namespace lark {

class CInternalTranslationUnit;

class CInternalTM {
public:
    static constexpr int kInitialSlots = 20;
    static constexpr int kGrowBy = 20;

    class TUIterator {
    public:
        TUIterator() = default;
        void init(int index, CInternalTM* list) {
            m_index = index;
            m_list = list;
        }
        // The next non-empty slot after this one, -1 when none.
        int nextValidTU() const;
        // The unit in this slot or, when the slot is empty, in the next
        // non-empty one (null when none); the iterator does not move.
        CInternalTranslationUnit* operator*() const;
        // The unit in this slot as it stands (null for an empty slot).
        CInternalTranslationUnit* operator->() const;
        int getTUIndex() const { return m_list ? m_index : -1; }
        TUIterator& operator++();
        TUIterator operator++(int);
        bool operator==(const TUIterator& other) const {
            return m_list == other.m_list && m_index == other.m_index;
        }
        bool operator<(const TUIterator& other) const {
            return m_list == other.m_list && m_index < other.m_index;
        }

    private:
        int m_index = -1;
        CInternalTM* m_list = nullptr;
    };

    // The observer of one view; the list owns one for each view.
    class CTMChangeListener : public CDocumentChangeListener {
    public:
        void CaretChanged(long newCaret, long previousCaret) override;
        void SelectionChanged(long start, long end, long, long) override;
        void TextLengthChanged(long newLength, long oldLength) override;

    protected:
        CTMChangeListener(CInternalTM* list, bool source) : m_list(list), m_source(source) {}

    private:
        CInternalTM* m_list;
        bool m_source;
        int m_caret = -1;
        int m_previousCaret = -1;
        int m_markStart = -1;
        int m_markEnd = -1;
    };
    class CTMSourceChangeListener : public CTMChangeListener {
    public:
        explicit CTMSourceChangeListener(CInternalTM* list) : CTMChangeListener(list, true) {}
    };
    class CTMTargetChangeListener : public CTMChangeListener {
    public:
        explicit CTMTargetChangeListener(CInternalTM* list) : CTMChangeListener(list, false) {}
    };

    CInternalTM();
    CInternalTM(const CInternalTM&) = delete;
    CInternalTM& operator=(const CInternalTM&) = delete;

    // Two values the list keeps for its owner and never reads itself.
    virtual void setUserValue1(int value) { m_userValue1 = value; }
    virtual void setUserValue2(int value) { m_userValue2 = value; }
    virtual ~CInternalTM();

    // Appends after the last unit; throws BoundaryError* when the unit
    // overlaps the last one, false when the array cannot grow.
    bool addTranslationUnit(CInternalTranslationUnit* unit);
    // Inserts in source order; the slot, or -1 for an unusable or
    // overlapping unit.
    int insertTranslationUnit(CInternalTranslationUnit* unit);
    void removeAll() { removeFrom(0); }
    void removeFrom(int index);

    int findTranslationUnitAtSourcePosition(int position) const;
    int findTranslationUnitAtTargetPosition(int position) const;
    CInternalTranslationUnit* getTranslationUnitAtSourcePosition(int position) const;
    bool setCurrentTranslationUnitAtSourcePosition(int position);
    bool setCurrentTranslationUnitAtTargetPosition(int position);
    bool setCurrentTranslationUnit(int index);
    CInternalTranslationUnit* getCurrentTranslationUnit() const;
    int getCurrentTranslationUnitIndex() const { return m_tuCursor; }
    int findLastTranslationUnit() const { return m_lastIndex; }
    int numTranslationUnits() const { return m_count; }
    int capacity() const { return static_cast<int>(m_slots.size()); }
    CInternalTranslationUnit* getTranslationUnitAt(int index) const;
    bool deleteTranslationUnitAt(int index);
    // Called with every unit just before the list deletes it: units do not
    // own their attributes, so whoever hangs things on them frees them here.
    void setUnitRelease(std::function<void(CInternalTranslationUnit*)> release) {
        m_release = std::move(release);
    }

    // The new unit (its source span [start, end]) takes the place of every
    // unit that the span touches; units reaching out of the span keep their
    // outside parts as fragments. newIndex, when given, receives its slot.
    bool replaceTranslationUnitsInSourceSpan(int start, int end, CInternalTranslationUnit* unit,
                                             int* newIndex);
    // Makes the n slots from index on empty, moving later units up.
    bool ensureFreeSlots(int index, int n);

    CDocumentChangeListener* getSourceChangeListener() { return &m_sourceListener; }
    CDocumentChangeListener* getTargetChangeListener() { return &m_targetListener; }

    bool moveInSource(int fromIndex, int distance);
    bool moveInTarget(int fromIndex, int distance);

    // A view's text was edited at editStart (positions of the text before
    // the edit): with a mark, the marked range was replaced by
    // |markStart - markEnd| + delta characters; without one (either end -1),
    // delta characters were inserted, or -delta deleted. Returns the number
    // of units deleted, -1 when the list is empty or the edit runs past the
    // last unit.
    int modifySource(int editStart, int delta, int markStart, int markEnd);
    int modifyTarget(int editStart, int delta, int markStart, int markEnd);

    TUIterator begin();
    TUIterator end();
    TUIterator iteratorAt(int index);

    // Set when an edit could not be followed and the list was emptied: the
    // units no longer pair the texts, so pairing has to go by the texts.
    bool pairingLost() const { return m_pairingLost; }
    void clearPairingLost() { m_pairingLost = false; }
    // Called each time the list is emptied that way.
    void setPairingLostHandler(std::function<void()> handler) {
        m_pairingLostHandler = std::move(handler);
    }

private:
    enum class Which { Source, Target };
    friend class TUIterator;
    friend class CTMChangeListener;

    CInternalTranslationUnit* slotAt(int index) const {
        return index >= 0 && index < capacity() ? m_slots[static_cast<std::size_t>(index)]
                                                : nullptr;
    }
    int nextNonEmpty(int after) const;
    int highestNonEmptyBelow(int index) const;
    bool growTo(int slots);
    int find(Which w, int position) const;
    bool setCurrentAt(Which w, int position);
    bool moveIn(Which w, int fromIndex, int distance);
    int modify(Which w, int editStart, int delta, int markStart, int markEnd);
    void losePairing(const char* origin, const char* reason);
    void destroy(CInternalTranslationUnit* unit);

    CTMSourceChangeListener m_sourceListener;
    CTMTargetChangeListener m_targetListener;
    int m_userValue1 = 0;
    int m_userValue2 = 0;
    std::vector<CInternalTranslationUnit*> m_slots;
    int m_count = 0;
    int m_lastIndex = -1;
    int m_tuCursor = -1;
    int m_lastSourcePosition = 0;
    int m_lastTargetPosition = 0;
    TUIterator m_end;
    TUIterator m_begin;
    bool m_pairingLost = false;
    std::function<void()> m_pairingLostHandler;
    // Per side, the unit that took the last typed text and the position
    // where that text ended (in the text after the edit).
    struct Typing {
        CInternalTranslationUnit* unit = nullptr;
        long at = -1;
    };
    Typing m_typing[2];
    std::function<void(CInternalTranslationUnit*)> m_release;
};

} // namespace lark
