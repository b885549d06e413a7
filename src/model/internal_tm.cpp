#include "model/internal_tm.h"

#include "model/boundary_error.h"
#include "model/internal_translation_unit.h"
#include "model/model_trace.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <new>

namespace lark {

namespace {

using Unit = CInternalTranslationUnit;

// What the list does with one side of a unit, so that the source and the
// target versions of each operation share one body.
struct SideOps {
    int (Unit::*left)() const;
    int (Unit::*right)() const;
    int (Unit::*span)() const;
    int (Unit::*modify)(int, int);
    bool (Unit::*moveBy)(int);
};

const SideOps kSourceOps{&Unit::getSourceLBoundary, &Unit::getSourceRBoundary,
                         &Unit::getSourceSpanLength, &Unit::modifySource, &Unit::moveInSourceBy};
const SideOps kTargetOps{&Unit::getTargetLBoundary, &Unit::getTargetRBoundary,
                         &Unit::getTargetSpanLength, &Unit::modifyTarget, &Unit::moveInTargetBy};

bool holds(const Unit* u, const SideOps& ops, long position) {
    return u && (u->*ops.left)() <= position && position <= (u->*ops.right)();
}

} // namespace

// ---- construction ----

CInternalTM::CInternalTM()
    : m_sourceListener(this), m_targetListener(this), m_slots(kInitialSlots, nullptr) {}

CInternalTM::~CInternalTM() {
    for (Unit*& u : m_slots) {
        destroy(u);
        u = nullptr;
    }
}

void CInternalTM::destroy(Unit* unit) {
    for (Typing& t : m_typing)
        if (t.unit == unit)
            t = {};
    if (unit && m_release)
        m_release(unit);
    delete unit;
}

bool CInternalTM::growTo(int slots) {
    if (slots <= capacity())
        return true;
    try {
        m_slots.resize(static_cast<std::size_t>(slots), nullptr);
    } catch (const std::bad_alloc&) {
        return false;
    } catch (const std::length_error&) {
        return false;
    }
    return true;
}

int CInternalTM::nextNonEmpty(int after) const {
    for (int i = std::max(after + 1, 0); i <= m_lastIndex; ++i)
        if (m_slots[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

int CInternalTM::highestNonEmptyBelow(int index) const {
    for (int i = std::min(index, capacity()) - 1; i >= 0; --i)
        if (m_slots[static_cast<std::size_t>(i)])
            return i;
    return -1;
}

// ---- adding and removing ----

bool CInternalTM::addTranslationUnit(Unit* unit) {
    if (!unit)
        return false;
    int S = -1, T = -1;
    if (const Unit* lastUnit = slotAt(m_lastIndex)) {
        S = lastUnit->getSourceRBoundary();
        T = lastUnit->getTargetRBoundary();
    }
    if (unit->getSourceLBoundary() <= S)
        throw new BoundaryError("CInternalTM::addTranslationUnit",
                                "New translation unit source sentence overlaps with last one",
                                unit->getSourceLBoundary(), S);
    if (unit->getTargetLBoundary() <= T)
        throw new BoundaryError("CInternalTM::addTranslationUnit",
                                "New translation unit target sentence overlaps with last one",
                                unit->getTargetLBoundary(), T);
    if (m_lastIndex >= capacity() - 1 && !growTo(capacity() + kGrowBy))
        return false;
    m_slots[static_cast<std::size_t>(++m_lastIndex)] = unit;
    ++m_count;
    return true;
}

int CInternalTM::insertTranslationUnit(Unit* unit) {
    if (!unit || unit->getSourceLBoundary() == -1 || unit->getSourceRBoundary() == -1)
        return -1;
    const bool target = unit->isTargetValid();
    if (target && (unit->getTargetLBoundary() == -1 || unit->getTargetRBoundary() == -1))
        return -1;

    int i = -1, j = -1;
    for (int k = 0; k <= m_lastIndex; ++k) {
        const Unit* u = m_slots[static_cast<std::size_t>(k)];
        if (u && u->getSourceRBoundary() >= unit->getSourceLBoundary()) {
            i = k;
            break;
        }
    }
    if (i == -1) {
        i = m_lastIndex + 1;
        j = m_lastIndex;
    } else {
        for (j = i; j >= 0; --j) {
            const Unit* u = m_slots[static_cast<std::size_t>(j)];
            if (u && u->getSourceLBoundary() <= unit->getSourceRBoundary())
                break;
        }
        if (j == i)
            return -1; // the source spans overlap
    }
    if (target) {
        const Unit* atI = slotAt(i);
        const Unit* atJ = slotAt(j);
        if (atI && atI->getTargetLBoundary() <= unit->getTargetRBoundary())
            return -1;
        if (atJ && atJ->getTargetRBoundary() >= unit->getTargetLBoundary())
            return -1;
    }
    if (!ensureFreeSlots(i, 1))
        return -1;
    m_slots[static_cast<std::size_t>(i)] = unit;
    ++m_count;
    m_lastIndex = std::max(m_lastIndex, i);
    return i;
}

bool CInternalTM::ensureFreeSlots(int index, int n) {
    if (index < 0)
        return false;
    if (n <= 0)
        return true;
    // Empty slots that already stand at index, index + 1, ... are used as
    // they are.
    int e = 0;
    while (e < n && index + e <= m_lastIndex && !m_slots[static_cast<std::size_t>(index + e)])
        ++e;
    if (index + e > m_lastIndex) {
        // Nothing stands at or after index + e: only the array must reach.
        return growTo(index + n);
    }
    if (e == n)
        return true; // enough empty slots already; moving by zero would drop the rest
    // Open the remaining m slots by moving every unit from index + e up to
    // the last index m places up; the array always grows far enough for all
    // n slots, however close to its end index lies.
    const int m = n - e;
    const int firstMoved = index + e;
    if (!growTo(m_lastIndex + m + 1))
        return false;
    for (int k = m_lastIndex; k >= firstMoved; --k) {
        m_slots[static_cast<std::size_t>(k + m)] = m_slots[static_cast<std::size_t>(k)];
        m_slots[static_cast<std::size_t>(k)] = nullptr;
    }
    m_lastIndex = highestNonEmptyBelow(m_lastIndex + m + 1);
    return true;
}

bool CInternalTM::deleteTranslationUnitAt(int index) {
    if (index < 0 || index > m_lastIndex || !m_slots[static_cast<std::size_t>(index)])
        return false;
    Unit*& slot = m_slots[static_cast<std::size_t>(index)];
    Unit* unit = slot;
    slot = nullptr;
    --m_count;
    if (index == m_lastIndex)
        m_lastIndex = highestNonEmptyBelow(index);
    destroy(unit);
    return true;
}

void CInternalTM::removeFrom(int index) {
    index = std::max(index, 0);
    for (int i = index; i < capacity(); ++i) {
        Unit*& slot = m_slots[static_cast<std::size_t>(i)];
        if (slot) {
            Unit* unit = slot;
            slot = nullptr;
            --m_count;
            destroy(unit);
        }
    }
    m_lastIndex = highestNonEmptyBelow(index);
}

// ---- finding and the current unit ----

int CInternalTM::find(Which w, int position) const {
    const SideOps& ops = w == Which::Source ? kSourceOps : kTargetOps;
    if (capacity() == 0)
        return -1;
    // Start at the current unit: lookups on every caret move stay near it.
    const int k = m_tuCursor == -1 ? 0 : m_tuCursor;
    if (k >= capacity())
        return -1;
    const Unit* u = m_slots[static_cast<std::size_t>(k)];
    if (u) {
        if (holds(u, ops, position))
            return k;
        if ((u->*ops.left)() > position) {
            for (int i = k - 1; i >= 0; --i)
                if (holds(m_slots[static_cast<std::size_t>(i)], ops, position))
                    return i;
            return -1;
        }
        for (int i = k + 1; i <= m_lastIndex; ++i)
            if (holds(m_slots[static_cast<std::size_t>(i)], ops, position))
                return i;
        return -1;
    }
    for (int i = 0; i <= m_lastIndex; ++i)
        if (holds(m_slots[static_cast<std::size_t>(i)], ops, position))
            return i;
    return -1;
}

int CInternalTM::findTranslationUnitAtSourcePosition(int position) const {
    return find(Which::Source, position);
}

int CInternalTM::findTranslationUnitAtTargetPosition(int position) const {
    return find(Which::Target, position);
}

Unit* CInternalTM::getTranslationUnitAtSourcePosition(int position) const {
    return slotAt(find(Which::Source, position));
}

bool CInternalTM::setCurrentTranslationUnit(int index) {
    if (index < 0 || index > m_lastIndex || !m_slots[static_cast<std::size_t>(index)])
        return false;
    m_tuCursor = index;
    return true;
}

bool CInternalTM::setCurrentAt(Which w, int position) {
    const int index = find(w, position);
    if (index == -1 || !setCurrentTranslationUnit(index))
        return false;
    (w == Which::Source ? m_lastSourcePosition : m_lastTargetPosition) = position;
    return true;
}

bool CInternalTM::setCurrentTranslationUnitAtSourcePosition(int position) {
    return setCurrentAt(Which::Source, position);
}

bool CInternalTM::setCurrentTranslationUnitAtTargetPosition(int position) {
    return setCurrentAt(Which::Target, position);
}

Unit* CInternalTM::getCurrentTranslationUnit() const {
    return slotAt(m_tuCursor);
}

Unit* CInternalTM::getTranslationUnitAt(int index) const {
    if (index < 0 || index > m_lastIndex)
        return nullptr;
    return m_slots[static_cast<std::size_t>(index)];
}

// ---- replacing the units of a source span ----

bool CInternalTM::replaceTranslationUnitsInSourceSpan(int start, int end, Unit* unit,
                                                      int* newIndex) {
    if (!unit || start > end)
        return false;
    const int remembered = m_tuCursor;
    int first = find(Which::Source, start);
    m_tuCursor = first;
    int last = find(Which::Source, end);

    // The span may begin or end between units: take the outermost units that
    // lie inside it.
    long lowerBound = start;
    if (first == -1) {
        long best = -1;
        for (int i = 0; i <= m_lastIndex; ++i) {
            const Unit* u = m_slots[static_cast<std::size_t>(i)];
            if (u && u->getSourceRBoundary() >= start && u->getSourceLBoundary() <= end &&
                (first == -1 || u->getSourceLBoundary() < best)) {
                first = i;
                best = u->getSourceLBoundary();
            }
        }
        if (first != -1) {
            lowerBound =
                static_cast<long>(m_slots[static_cast<std::size_t>(first)]->getSourceRBoundary()) +
                1;
            if (m_tuCursor == -1 || m_tuCursor < first)
                m_tuCursor = first;
        }
    }
    if (last == -1) {
        long best = -1;
        for (int i = 0; i <= m_lastIndex; ++i) {
            const Unit* u = m_slots[static_cast<std::size_t>(i)];
            if (u && u->getSourceRBoundary() > lowerBound && u->getSourceLBoundary() <= end &&
                std::min<long>(u->getSourceRBoundary(), end) > best) {
                last = i;
                best = std::min<long>(u->getSourceRBoundary(), end);
            }
        }
    }
    if (first == -1 && last == -1)
        return insertTranslationUnit(unit) != -1;

    Unit* firstUnit = slotAt(first);
    Unit* lastUnit = slotAt(last);
    if (!firstUnit || !lastUnit || first > last)
        return false;
    const int TL0 = firstUnit->getTargetLBoundary();
    const int TR0 = lastUnit->getTargetRBoundary();

    std::unique_ptr<Unit> head, tail;
    try {
        if (firstUnit->getSourceLBoundary() < start) {
            head.reset(firstUnit->partialCopySource(-1, start - 1));
            if (!head)
                return false;
        }
        if (lastUnit->getSourceRBoundary() > end) {
            tail.reset(lastUnit->partialCopySource(end + 1, -1));
            if (!tail)
                return false;
        }
    } catch (BoundaryError* e) {
        delete e;
        return false;
    }
    const int need = 1 + (head ? 1 : 0) + (tail ? 1 : 0);
    // Room first, so that nothing is deleted when the array cannot grow.
    if (!growTo(m_lastIndex + 1 + need))
        return false;

    for (int i = first; i <= last; ++i)
        deleteTranslationUnitAt(i);
    ensureFreeSlots(first, need); // cannot fail: the array is large enough

    int at = first;
    auto store = [&](Unit* u) {
        m_slots[static_cast<std::size_t>(at)] = u;
        ++m_count;
        m_lastIndex = std::max(m_lastIndex, at);
        return at++;
    };
    if (head)
        store(head.release());
    const int index = store(unit);
    if (tail)
        store(tail.release());
    if (newIndex)
        *newIndex = index;

    int TL = TL0, TR = TR0;
    if (TL == -1 && TR != -1)
        TL = TR + 1;
    if (TR == -1 && TL != -1)
        TR = TL - 1;
    if (TL != -1 && TR != -1) {
        try {
            unit->setTargetBoundaries(TL, TR);
        } catch (BoundaryError* e) {
            delete e;
        }
    }
    if (remembered < first || remembered > last)
        m_tuCursor = remembered;
    return true;
}

// ---- shifting and edits ----

bool CInternalTM::moveIn(Which w, int fromIndex, int distance) {
    const SideOps& ops = w == Which::Source ? kSourceOps : kTargetOps;
    if (distance == 0)
        return true;
    if (fromIndex > m_lastIndex)
        return false;
    bool all = true;
    for (int i = std::max(fromIndex, 0); i <= m_lastIndex; ++i)
        if (Unit* u = m_slots[static_cast<std::size_t>(i)])
            all = (u->*ops.moveBy)(distance) && all;
    return all;
}

bool CInternalTM::moveInSource(int fromIndex, int distance) {
    return moveIn(Which::Source, fromIndex, distance);
}

bool CInternalTM::moveInTarget(int fromIndex, int distance) {
    return moveIn(Which::Target, fromIndex, distance);
}

int CInternalTM::modifySource(int editStart, int delta, int markStart, int markEnd) {
    return modify(Which::Source, editStart, delta, markStart, markEnd);
}

int CInternalTM::modifyTarget(int editStart, int delta, int markStart, int markEnd) {
    return modify(Which::Target, editStart, delta, markStart, markEnd);
}

int CInternalTM::modify(Which w, int editStart, int delta, int markStart, int markEnd) {
    const SideOps& ops = w == Which::Source ? kSourceOps : kTargetOps;
    Typing& typing = m_typing[w == Which::Source ? 0 : 1];
    if (m_lastIndex == -1)
        return -1;

    // The edit is a deletion of toDelete characters at editStart followed by
    // an insertion of `inserted` characters there.
    long toDelete = 0, inserted = 0;
    if (markStart != -1 && markEnd != -1) {
        toDelete = std::labs(static_cast<long>(markStart) - markEnd);
        inserted = toDelete + delta;
        if (inserted < 0) { // more went than the mark held
            toDelete -= inserted;
            inserted = 0;
        }
    } else if (delta < 0) {
        toDelete = -static_cast<long>(delta);
    } else {
        inserted = delta;
    }
    if (toDelete == 0 && inserted == 0)
        return 0;

    long at = editStart;
    auto left = [&](const Unit* u) { return static_cast<long>((u->*ops.left)()); };
    auto right = [&](const Unit* u) { return static_cast<long>((u->*ops.right)()); };
    auto moveTo = [&](Unit* u, long newLeft) {
        if (newLeft != left(u))
            (u->*ops.moveBy)(static_cast<int>(newLeft - left(u)));
    };

    int slot = find(w, static_cast<int>(at));
    if (toDelete == 0) {
        // Text typed straight on from where the last typing into a unit ended
        // stays in that unit, even where the next unit begins.
        if (typing.unit && at == typing.at) {
            const int before = find(w, static_cast<int>(at - 1));
            if (Unit* u = slotAt(before); u == typing.unit && right(u) == at - 1)
                slot = before;
        }
        // Text typed right after a unit's last character continues it.
        if (slot == -1)
            slot = find(w, static_cast<int>(at - 1));
    }
    if (slot == -1) {
        // The edit starts between units or outside all of them.
        for (int i = 0; i <= m_lastIndex && slot == -1; ++i)
            if (const Unit* u = m_slots[static_cast<std::size_t>(i)]; u && left(u) > at)
                slot = i;
        if (slot == -1) {
            typing = {};
            return -1;
        }
        if (toDelete == 0) {
            for (int i = slot; i <= m_lastIndex; ++i)
                if (Unit* u = m_slots[static_cast<std::size_t>(i)]; u && left(u) > at)
                    (u->*ops.moveBy)(static_cast<int>(inserted));
            typing = {};
            return 0;
        }
    }

    if (toDelete == 0) {
        Unit* u = m_slots[static_cast<std::size_t>(slot)];
        (u->*ops.modify)(static_cast<int>(at), static_cast<int>(inserted));
        for (int i = slot + 1; i <= m_lastIndex; ++i)
            if (Unit* later = m_slots[static_cast<std::size_t>(i)])
                (later->*ops.moveBy)(static_cast<int>(inserted));
        typing = {u, at + inserted};
        return 0;
    }

    // The deletion walk, unit by unit and gap by gap. A replacement empties
    // the units it covers whole instead of deleting them at once: the last
    // unit it reaches takes the typed text, so that text typed over a whole
    // sentence stays that sentence's and does not join a neighbour.
    const bool replacing = inserted > 0;
    long remaining = toDelete;
    long removedTotal = 0;
    int deletedUnits = 0;
    int lastUnitSlot = -1; // the unit the deletion reached last
    bool pastLastUnit = false;
    std::vector<int> emptied;
    while (remaining > 0) {
        Unit* u = slotAt(slot);
        if (slot > m_lastIndex || !u || right(u) < at) {
            slot = slot > m_lastIndex ? -1 : nextNonEmpty(slot);
            if (slot == -1) {
                // The rest lies after the last unit.
                removedTotal += remaining;
                at += remaining;
                remaining = 0;
                pastLastUnit = true;
                break;
            }
            continue;
        }
        if (left(u) > at) {
            const long g = std::min(remaining, left(u) - at);
            removedTotal += g;
            at += g;
            remaining -= g;
            if (remaining == 0)
                break; // the deletion ends in the gap
        }
        const long span = (u->*ops.span)();
        if (at == left(u) && span <= remaining) {
            if (replacing) {
                (u->*ops.modify)(static_cast<int>(at + span), static_cast<int>(-span));
                emptied.push_back(slot);
            } else {
                deleteTranslationUnitAt(slot);
                ++deletedUnits;
            }
            removedTotal += span;
            at += span;
            remaining -= span;
        } else {
            const long n = std::min(remaining, right(u) - at + 1);
            const int result = (u->*ops.modify)(static_cast<int>(at + n), static_cast<int>(-n));
            removedTotal += -result;
            at += n;
            remaining -= n;
        }
        lastUnitSlot = slot;
    }

    // A replacement: the typed text goes to the unit the deletion reached
    // last, where its remaining text meets the edit; when the deletion met
    // no unit, to the next unit, else to the unit just before.
    Unit* receiver = nullptr;
    if (replacing) {
        Unit* candidate = slotAt(lastUnitSlot);
        long point = 0;
        if (candidate) {
            point = std::max(left(candidate), static_cast<long>(editStart));
        } else {
            point = static_cast<long>(editStart) + toDelete;
            const int next = slotAt(slot) ? slot : nextNonEmpty(slot);
            candidate = slotAt(next);
            if (!candidate)
                candidate = slotAt(find(w, static_cast<int>(point - 1)));
        }
        if (candidate) {
            try {
                (candidate->*ops.modify)(static_cast<int>(point), static_cast<int>(inserted));
                receiver = candidate;
            } catch (BoundaryError* e) {
                delete e; // the text joins no unit
            } catch (...) {
                removeAll();
                typing = {};
                return deletedUnits;
            }
        }
        for (int i : emptied)
            if (slotAt(i) != receiver && deleteTranslationUnitAt(i))
                ++deletedUnits;
    }

    // Shifting. The unit that took the typed text begins where the edit
    // did; a unit that lost its head begins behind the typed text; the units
    // after the edit move by the net change.
    for (int i = 0; i <= m_lastIndex; ++i) {
        Unit* u = m_slots[static_cast<std::size_t>(i)];
        if (!u || left(u) <= editStart)
            continue;
        if (u == receiver)
            moveTo(u, editStart);
        else if (i == lastUnitSlot)
            moveTo(u, static_cast<long>(editStart) + inserted);
        else
            moveTo(u, left(u) + inserted - removedTotal);
    }

    if (receiver)
        typing = {receiver, editStart + inserted};
    else if (typing.unit && editStart + toDelete == typing.at && !replacing)
        typing.at = editStart; // deleting back from the end of the typing
    else
        typing = {};
    return pastLastUnit ? -1 : deletedUnits;
}

void CInternalTM::losePairing(const char* origin, const char* reason) {
    modelTrace("CInternalTM: edit could not be followed (%s: %s); units dropped",
               origin ? origin : "?", reason ? reason : "?");
    removeAll();
    m_pairingLost = true;
    if (m_pairingLostHandler)
        m_pairingLostHandler();
}

// ---- iteration ----

CInternalTM::TUIterator CInternalTM::begin() {
    // Start at the first unit itself: starting on an empty slot would make
    // the walk meet that unit twice.
    const int first = nextNonEmpty(-1);
    m_begin.init(first == -1 ? m_lastIndex + 1 : first, this);
    return m_begin;
}

CInternalTM::TUIterator CInternalTM::end() {
    m_end.init(m_lastIndex + 1, this);
    return m_end;
}

CInternalTM::TUIterator CInternalTM::iteratorAt(int index) {
    if (index < 0 || index > m_lastIndex)
        return end();
    TUIterator it;
    it.init(index, this);
    return it;
}

int CInternalTM::TUIterator::nextValidTU() const {
    return m_list ? m_list->nextNonEmpty(m_index) : -1;
}

CInternalTranslationUnit* CInternalTM::TUIterator::operator*() const {
    if (!m_list)
        return nullptr;
    if (Unit* u = m_list->slotAt(m_index))
        return u;
    return m_list->slotAt(m_list->nextNonEmpty(m_index));
}

CInternalTranslationUnit* CInternalTM::TUIterator::operator->() const {
    return m_list ? m_list->slotAt(m_index) : nullptr;
}

CInternalTM::TUIterator& CInternalTM::TUIterator::operator++() {
    if (m_list) {
        const int next = m_list->nextNonEmpty(m_index);
        m_index = next == -1 ? m_list->m_lastIndex + 1 : next;
    }
    return *this;
}

CInternalTM::TUIterator CInternalTM::TUIterator::operator++(int) {
    TUIterator old = *this;
    ++*this;
    return old;
}

// ---- the views' listeners ----

void CInternalTM::CTMChangeListener::CaretChanged(long newCaret, long previousCaret) {
    if (m_markStart != -1 && m_markEnd != -1 && previousCaret != m_markStart &&
        previousCaret != m_markEnd)
        m_markStart = m_markEnd = -1;
    m_caret = static_cast<int>(newCaret);
    m_previousCaret = static_cast<int>(previousCaret);
    if (m_source)
        m_list->setCurrentTranslationUnitAtSourcePosition(m_caret);
    else
        m_list->setCurrentTranslationUnitAtTargetPosition(m_caret);
}

void CInternalTM::CTMChangeListener::SelectionChanged(long start, long end, long, long) {
    m_markStart = static_cast<int>(start);
    m_markEnd = static_cast<int>(end);
    m_previousCaret = -1;
    if (m_source)
        m_list->setCurrentTranslationUnitAtSourcePosition(m_markStart);
    else
        m_list->setCurrentTranslationUnitAtTargetPosition(m_markStart);
}

void CInternalTM::CTMChangeListener::TextLengthChanged(long newLength, long oldLength) {
    if (oldLength == -1)
        return;
    int editStart;
    if (m_markStart != -1 && m_markEnd != -1)
        editStart = std::min(m_markStart, m_markEnd);
    else if (newLength > oldLength)
        editStart = m_previousCaret; // where the typing began
    else if (newLength < oldLength)
        editStart = m_caret; // where the deleted range begins
    else
        return;
    const int delta = static_cast<int>(newLength - oldLength);
    const Which w = m_source ? Which::Source : Which::Target;
    const int markStart = m_markStart, markEnd = m_markEnd;
    m_markStart = m_markEnd = -1;
    // The views do not expect an error from here: an edit the units cannot
    // follow must not end the program with the user's texts unsaved.
    try {
        m_list->modify(w, editStart, delta, markStart, markEnd);
    } catch (BoundaryError* e) {
        std::unique_ptr<BoundaryError> error(e);
        m_list->losePairing(e->getOrigin(), e->getReason());
    } catch (const std::exception& e) {
        m_list->losePairing("exception", e.what());
    } catch (...) {
        m_list->losePairing("exception", "unknown");
    }
}

} // namespace lark
