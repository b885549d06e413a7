/*
 * Keeps one sentence pair's two spans, paddings and cached texts consistent while text around and
 * inside them is edited. Each public source or target method forwards to one shared worker that
 * picks the side, so both sides follow the same rules. An edit enters through modify, which splits
 * it between the paddings and the string, refreshes or drops the cached text, stores the new span
 * and then tells the listeners. Range errors are thrown as BoundaryError pointers, so whoever
 * catches one has to delete it.
 */
#include "model/internal_translation_unit.h"

#include "model/boundary_error.h"
#include "model/text_provider.h"
#include "model/text_units.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <new>

namespace lark {

namespace {

// Strings that let the shared workers name the public method in their errors. The setters get the
// string they need as origin, while modify picks a whole table by side.
struct SideNames {
    const char* setBoundaries;
    const char* setPadding;
    const char* setPaddingBefore;
    const char* setPaddingAfter;
    const char* modify;
    const char* modifyReason;
};

// The strings are matched to the fields by position, so a change to the order of the fields in
// SideNames has to be made in both tables too.
const SideNames kSourceNames{
    "CInternalTranslationUnit::setSourceBoundaries",
    "CInternalTranslationUnit::setSourcePadding",
    "CInternalTranslationUnit::setSourcePaddingBefore",
    "CInternalTranslationUnit::setSourcePaddingAfter",
    "CInternalTranslationUnit::modifySource",
    "caret not inside source span",
};

const SideNames kTargetNames{
    "CInternalTranslationUnit::setTargetBoundaries",
    "CInternalTranslationUnit::setTargetPadding",
    "CInternalTranslationUnit::setTargetPaddingBefore",
    "CInternalTranslationUnit::setTargetPaddingAfter",
    "CInternalTranslationUnit::modifyTarget",
    "caret not inside Target span",
};

const char* const kWhitespaceExceeds = "Whitespace exceeds string length";

// Number of positions that the half-open ranges [a0, a1) and [b0, b1) share.
long overlap(long a0, long a1, long b0, long b1) {
    // Disjoint ranges would give a negative difference, so the result is held at 0. For [1, 4) and
    // [2, 9) it is 4 - 2 = 2.
    return std::max(0L, std::min(a1, b1) - std::max(a0, b0));
}

// The first `units` UTF-16 units of text, padded with fill up to exactly that many.
std::string fitToUnits(const std::string& text, long units, char fill) {
    // A text already long enough is only cut. The length is measured again after the cut, so the
    // fill depends on what the prefix really holds.
    std::string out = text.substr(0, utf8OffsetOfUnit(text, units, false));
    const long have = utf16Length(out);
    if (have < units)
        out.append(static_cast<std::size_t>(units - have), fill);
    return out;
}

} // namespace

// A new unit has both spans at [0, 0], which counts as one position and not as no span, and both
// sides invalid. partialCopySource builds its pieces from this state.
CInternalTranslationUnit::CInternalTranslationUnit() = default;

CInternalTranslationUnit::~CInternalTranslationUnit() {
    // Listeners are told first, while the spans, texts and attributes can still be read.
    notifyDeleting();
    // The unit never owns its attributes: whoever removes one frees it.
    m_attrCount = 0;
}

int CInternalTranslationUnit::spanLength(const Side& s) {
    // [-1, -1] needs its own case because the formula below would give 1 for it. An empty span
    // such as [5, 4] comes out as 0 by itself.
    if (s.left == -1 && s.right == -1)
        return 0;
    return s.right - s.left + 1;
}

// The string is what the span leaves between its two paddings; the result stays at 0 even when the
// paddings add up to more than the span.
int CInternalTranslationUnit::stringLength(const Side& s) {
    return std::max(0, spanLength(s) - s.padBefore - s.padAfter);
}

// ---- boundaries and paddings ----

void CInternalTranslationUnit::setBoundaries(Which w, int left, int right, const char* origin) {
    // Both checks come before anything is stored, so a throw leaves the side unchanged. The sums
    // are done in 64 bits because left - 1 or left + n could overflow an int. [L, L-1] passes the
    // first check as an empty span, and a cached text has to fit in the new span.
    Side& s = side(w);
    const std::int64_t L = left, R = right;
    const std::int64_t n = s.hasText ? s.textUnits : 0;
    if (L - 1 > R)
        throw new BoundaryError(origin, "Reversed Boundaries", left, right);
    if (L + n - 1 > R)
        throw new BoundaryError(origin, "Bad Range", left, right);

    // Moving the left boundary left adds padding, moving it right removes it;
    // likewise for the right boundary and the padding after.
    std::int64_t b = std::max<std::int64_t>(0, s.padBefore + (s.left - L));
    // With span [10, 19], paddings 2 and 1 and a text of 7, a new left of 8 gives b = 2 + 2 = 4,
    // and 4 + 7 + 1 fills the 12 positions. A new left of 13 gives b = 0, and 0 + 7 + 1 is one
    // more than the 7 positions.
    std::int64_t a = std::max<std::int64_t>(0, s.padAfter + (R - s.right));
    const std::int64_t span = R - L + 1;
    // What does not fit is taken from the padding after first and from the padding before only if
    // that is not enough. The text itself is never shortened. In the second example above, a drops
    // from 1 to 0.
    if (b + n + a > span)
        a = std::max<std::int64_t>(0, a - (b + n + a - span));
    if (b + n + a > span)
        b = std::max<std::int64_t>(0, b - (b + n + a - span));
    s.padBefore = static_cast<int>(b);
    s.padAfter = static_cast<int>(a);
    s.left = left;
    s.right = right;
}

void CInternalTranslationUnit::setSourceBoundaries(int left, int right) {
    setBoundaries(Which::Source, left, right, kSourceNames.setBoundaries);
}

void CInternalTranslationUnit::setTargetBoundaries(int left, int right) {
    setBoundaries(Which::Target, left, right, kTargetNames.setBoundaries);
}

void CInternalTranslationUnit::setPadding(Which w, int before, int after, const char* origin) {
    Side& s = side(w);
    // Only the sum is checked against the span, so a caller that changes span and paddings
    // together has to set the boundaries first.
    if (static_cast<std::int64_t>(before) + after > spanLength(s))
        throw new BoundaryError(origin, kWhitespaceExceeds, before, after);
    s.padBefore = before;
    s.padAfter = after;
}

void CInternalTranslationUnit::setSourcePadding(int before, int after) {
    setPadding(Which::Source, before, after, kSourceNames.setPadding);
}
void CInternalTranslationUnit::setTargetPadding(int before, int after) {
    setPadding(Which::Target, before, after, kTargetNames.setPadding);
}
void CInternalTranslationUnit::setSourcePaddingBefore(int before) {
    setPadding(Which::Source, before, m_src.padAfter, kSourceNames.setPaddingBefore);
}
void CInternalTranslationUnit::setSourcePaddingAfter(int after) {
    setPadding(Which::Source, m_src.padBefore, after, kSourceNames.setPaddingAfter);
}
void CInternalTranslationUnit::setTargetPaddingBefore(int before) {
    setPadding(Which::Target, before, m_tgt.padAfter, kTargetNames.setPaddingBefore);
}
void CInternalTranslationUnit::setTargetPaddingAfter(int after) {
    setPadding(Which::Target, m_tgt.padBefore, after, kTargetNames.setPaddingAfter);
}

// ---- texts ----

void CInternalTranslationUnit::setText(Which w, const char* text) {
    // Null leaves the side untouched; an empty string is a real text of length 0 and makes the
    // side valid.
    if (!text)
        return;
    Side& s = side(w);
    // The old text is dropped before the copy, so a failed copy leaves the side with no text and
    // not with the old one.
    s.hasText = false;
    s.text.clear();
    s.text.shrink_to_fit();
    s.textUnits = 0;
    try {
        s.text.assign(text);
    } catch (const std::bad_alloc&) {
        s.text.clear();
        return; // no copy: no text, and the side keeps its valid flag
    }
    s.hasText = true;
    s.textUnits = utf16Length(s.text);
    // The rest of the span counts as trailing whitespace.
    if (!(s.left == -1 && s.right == -1)) {
        // Boundaries are not moved here. A text that reaches the right end or passes it leaves the
        // padding after as it was.
        const std::int64_t end = static_cast<std::int64_t>(s.left) + s.textUnits - 1;
        if (end < s.right)
            s.padAfter = static_cast<int>(s.right - end);
    }
    s.valid = true;
}

void CInternalTranslationUnit::setSource(const char* text) {
    setText(Which::Source, text);
}
void CInternalTranslationUnit::setTarget(const char* text) {
    setText(Which::Target, text);
}

const char* CInternalTranslationUnit::getText(Which w) {
    Side& s = side(w);
    // With a provider, each call reads the string afresh from its place after the leading padding.
    // A string of length 0 needs no read and becomes an empty text. If the read fails, the earlier
    // copy stays in use, when there is one.
    if (s.provider) {
        const int length = stringLength(s);
        std::string fresh;
        if (length == 0 || s.provider->GetTextFromPos(s.left + s.padBefore, length, fresh)) {
            s.text.swap(fresh);
            s.textUnits = utf16Length(s.text);
            s.hasText = true;
        }
    }
    // The pointer leads into the cached string, so it holds only until the side's text is next
    // read or changed.
    return s.valid && s.hasText ? s.text.c_str() : nullptr;
}

const char* CInternalTranslationUnit::getSource() {
    return getText(Which::Source);
}
const char* CInternalTranslationUnit::getTarget() {
    return getText(Which::Target);
}

// ---- listeners ----

bool CInternalTranslationUnit::addTUChangeListener(memorylink::ITUChangeListener* listener) {
    if (!listener)
        return false;
    // The first slot that is free or already holds this listener is taken, and copies of it in
    // later slots are cleared, so no listener is told twice. Adding one that sits in slot 3 while
    // slot 1 is free moves it to slot 1.
    int chosen = -1;
    for (int i = 0; i < kMaxListeners; ++i) {
        if (chosen == -1 && (!m_listeners[i] || m_listeners[i] == listener))
            chosen = i;
        else if (m_listeners[i] == listener)
            m_listeners[i] = nullptr;
    }
    // Reached only when every slot holds some other listener.
    if (chosen == -1)
        return false;
    m_listeners[chosen] = listener;
    m_listenerEnd = std::max(m_listenerEnd, chosen + 1);
    return true;
}

// The slot is emptied and the others do not shift, so a listener may remove itself during a
// notification without disturbing the loop in notifyAll.
void CInternalTranslationUnit::removeTUChangeListener(memorylink::ITUChangeListener* listener) {
    for (auto& slot : m_listeners)
        if (slot == listener)
            slot = nullptr;
}

template <class Call> void CInternalTranslationUnit::notifyAll(Call call) {
    // Every edit moves all later units: skip the slots no one ever used.
    for (int i = 0; i < m_listenerEnd; ++i) {
        // Held by reference because the call may change the slot. After a failure it is cleared
        // only if it still holds the same listener, so one that was put there during the call is
        // kept.
        memorylink::ITUChangeListener*& slot = m_listeners[i];
        memorylink::ITUChangeListener* listener = slot;
        if (!listener)
            continue;
        // A listener that fails is dropped; the others are still told.
        try {
            call(listener);
        } catch (BoundaryError* e) {
            // The error was thrown as a pointer and ends here, so it is freed here.
            delete e;
            if (slot == listener)
                slot = nullptr;
        } catch (...) {
            if (slot == listener)
                slot = nullptr;
        }
    }
}

void CInternalTranslationUnit::notifySourceMoved(int oldLeft, int newLeft) {
    notifyAll([&](memorylink::ITUChangeListener* l) { l->SourceMoved(oldLeft, newLeft); });
}
void CInternalTranslationUnit::notifyTargetMoved(int oldLeft, int newLeft) {
    notifyAll([&](memorylink::ITUChangeListener* l) { l->TargetMoved(oldLeft, newLeft); });
}
void CInternalTranslationUnit::notifySourceModified(int dirtyStart, int dirtyEnd,
                                                    int insertedCount) {
    notifyAll([&](memorylink::ITUChangeListener* l) {
        l->SourceModified(dirtyStart, dirtyEnd, insertedCount);
    });
}
void CInternalTranslationUnit::notifyTargetModified(int dirtyStart, int dirtyEnd,
                                                    int insertedCount) {
    notifyAll([&](memorylink::ITUChangeListener* l) {
        l->TargetModified(dirtyStart, dirtyEnd, insertedCount);
    });
}
void CInternalTranslationUnit::notifyDeleting() {
    notifyAll([](memorylink::ITUChangeListener* l) { l->Deleting(); });
}

void CInternalTranslationUnit::notifyMoved(Which w, int oldLeft, int newLeft) {
    if (w == Which::Source)
        notifySourceMoved(oldLeft, newLeft);
    else
        notifyTargetMoved(oldLeft, newLeft);
}

void CInternalTranslationUnit::notifyModified(Which w, int dirtyStart, int dirtyEnd,
                                              int insertedCount) {
    if (w == Which::Source)
        notifySourceModified(dirtyStart, dirtyEnd, insertedCount);
    else
        notifyTargetModified(dirtyStart, dirtyEnd, insertedCount);
}

// ---- moving and editing ----

bool CInternalTranslationUnit::moveBy(Which w, int distance) {
    // No move means no notice to the listeners.
    if (distance == 0)
        return true;
    Side& s = side(w);
    // Negated in 64 bits, since the lowest int has no positive counterpart. A refused move changes
    // nothing and tells no one.
    if (distance < 0 && -static_cast<std::int64_t>(distance) > s.left)
        return false; // the span would pass the start of the text
    const int oldLeft = s.left;
    // Paddings and cached text are independent of the span's position, so only the two ends
    // change. Listeners are told afterwards and already see the new place.
    s.left += distance;
    s.right += distance;
    notifyMoved(w, oldLeft, s.left);
    return true;
}

bool CInternalTranslationUnit::moveInSourceBy(int distance) {
    return moveBy(Which::Source, distance);
}
bool CInternalTranslationUnit::moveInTargetBy(int distance) {
    return moveBy(Which::Target, distance);
}

// Works on local copies of the paddings and lengths, then stores text, boundaries and paddings in
// that order and notifies last. The left end never changes here; an edit only moves the right end.
int CInternalTranslationUnit::modify(Which w, int caret, int delta) {
    Side& s = side(w);
    const SideNames& names = w == Which::Source ? kSourceNames : kTargetNames;
    const int l = s.left;
    const int r = s.right;
    const int b0 = s.padBefore;
    int b = s.padBefore;
    int a = s.padAfter;
    const int len = stringLength(s);

    // Caret r + 1 is accepted: it is the place for text added at the end and for a deletion of the
    // last characters. The sum is done in 64 bits in case r is the largest int.
    if (caret < l || static_cast<std::int64_t>(caret) > static_cast<std::int64_t>(r) + 1)
        throw new BoundaryError(names.modify, names.modifyReason, l, r);

    const int off = caret - l - b; // caret's offset from the string start
    int d = delta;
    int noticeCaret = caret;
    int stringDelta = 0; // change of the string itself
    int editOffset = 0;  // offset of the edit in the old string
    int joinedBefore = 0, joinedAfter = 0;

    if (d < 0) {
        if (caret > r)
            noticeCaret = r;
        // A deletion that began before the span only takes what lies inside
        // it: it is cut at the span's start and stays a deletion.
        if (static_cast<std::int64_t>(caret) + d < l)
            d = l - caret;
        // Split the deleted range between the two paddings and the string.
        const long from = static_cast<long>(caret) - l + d; // relative to l, half-open
        const long to = static_cast<long>(caret) - l;
        // For span [10, 19], paddings 2 and 1, caret 14 and delta -3, the range is [1, 4): one
        // position from the padding before, two from the string, none from the padding after.
        const long fromBefore = overlap(from, to, 0, b0);
        const long fromString = overlap(from, to, b0, static_cast<long>(b0) + len);
        const long fromAfter =
            overlap(from, to, static_cast<long>(b0) + len, static_cast<long>(b0) + len + a);
        b -= static_cast<int>(fromBefore);
        a -= static_cast<int>(fromAfter);
        stringDelta = -static_cast<int>(fromString);
        // A deletion that starts in the leading padding gives a negative offset, which becomes 0,
        // the start of the string.
        editOffset = static_cast<int>(std::clamp<long>(from - b0, 0, len));
    } else if (d > 0) {
        stringDelta = d;
        // With span [10, 19], padding before 2 and caret 11, off is -1: one whitespace position
        // joins the string and b falls to 1. A caret exactly at either end of the string joins
        // nothing.
        if (off < 0) {
            // Typing inside the leading whitespace: the whitespace between
            // the caret and the string joins the string.
            joinedBefore = -off;
            b -= joinedBefore;
            editOffset = 0;
        } else if (off > len) {
            // The same at the other end: whitespace between the string and the caret becomes part
            // of the string, and only what follows the caret stays padding.
            joinedAfter = off - len;
            a -= joinedAfter;
            editOffset = len;
        } else {
            editOffset = off;
        }
    }
    const int result = d;
    // Joined whitespace is counted here because it has already been taken off b or a, so the span
    // grows by exactly d.
    const int newLength = len + stringDelta + joinedBefore + joinedAfter;

    if (newLength == 0) {
        // An empty string is fully known, so it is stored at once, even with a provider.
        setText(w, "");
    } else if (stringDelta != 0 && s.provider) {
        // The provider gives the text on the next read; the copy is stale.
        s.hasText = false;
        s.text.clear();
        s.textUnits = 0;
    } else if (stringDelta != 0) {
        std::string rebuilt;
        try {
            // With no provider the real characters cannot be read, so marks stand in for them to
            // keep the length right: '#' for missing text, '*' for typed characters, '-' and '+'
            // for whitespace that joined the string.
            const std::string base = fitToUnits(s.hasText ? s.text : std::string(), len, '#');
            const std::size_t cut = utf8OffsetOfUnit(base, editOffset, false);
            rebuilt.assign(static_cast<std::size_t>(joinedBefore), '-');
            rebuilt.append(base, 0, cut);
            if (stringDelta > 0) {
                rebuilt.append(static_cast<std::size_t>(joinedAfter), '+');
                rebuilt.append(static_cast<std::size_t>(stringDelta), '*');
                rebuilt.append(base, cut);
            } else {
                // stringDelta is negative here, so this is the offset just behind the deleted
                // part; what follows it is kept.
                const std::size_t end = utf8OffsetOfUnit(base, editOffset - stringDelta, true);
                rebuilt.append(base, end);
            }
        } catch (const std::bad_alloc&) {
            // Nothing has been stored yet, so the unit stays as it was, reports that it took
            // nothing and tells no listener.
            return 0;
        }
        setText(w, rebuilt.c_str());
    }

    // In the deletion example b = 1, a = 1 and the string has 5 left, so the new right is 10 + 1 +
    // 5 + 1 - 1 = 16, three less than 19.
    const std::int64_t newRight = static_cast<std::int64_t>(l) + b + newLength + a - 1;
    // The text has to be in place before this, since the new span is checked against its length.
    // setText and setBoundaries both adjust the paddings by their own rules, so the exact values
    // are written last.
    setBoundaries(w, l, static_cast<int>(newRight), names.setBoundaries);
    setPadding(w, b, a, names.setPadding);

    // The dirty range is inclusive and in positions before the edit: caret 14 with -3 reports 11
    // to 13. An insertion reports the empty range from caret to caret - 1 together with the number
    // of characters.
    if (result < 1)
        notifyModified(w, noticeCaret + result, noticeCaret - 1, 0);
    else
        notifyModified(w, noticeCaret, noticeCaret - 1, result);
    return result;
}

int CInternalTranslationUnit::modifySource(int caret, int delta) {
    return modify(Which::Source, caret, delta);
}
int CInternalTranslationUnit::modifyTarget(int caret, int delta) {
    return modify(Which::Target, caret, delta);
}

CInternalTranslationUnit* CInternalTranslationUnit::partialCopySource(int from, int to) {
    // Only -1 marks an end as the unit's own. Passing the same position as a number gives the same
    // source part but no whitespace from the translation.
    const bool fromStart = from == -1;
    const bool toEnd = to == -1;
    if (fromStart)
        from = m_src.left;
    if (toEnd)
        to = m_src.right;
    // A reversed pair such as 14 and 12 inside the span passes this test, copies nothing and is
    // refused later by setSourceBoundaries; the unique_ptr then frees the piece.
    if (!(from >= m_src.left && to <= m_src.right))
        throw new BoundaryError("CInternalTranslationUnit::partialCopySource",
                                "Copy boundaries outside original boundaries", from, to);

    std::unique_ptr<CInternalTranslationUnit> piece;
    try {
        const long n = std::max(0L, static_cast<long>(to) - from + 1);
        const long offset = static_cast<long>(from) - m_src.left;
        // Only what the cached text really holds is copied; the rest of the
        // piece is marked unknown with '~'.
        std::string buffer;
        if (m_src.hasText && offset <= stringLength(m_src) && offset < m_src.textUnits) {
            const std::size_t start = utf8OffsetOfUnit(m_src.text, offset, true);
            const std::size_t end = utf8OffsetOfUnit(m_src.text, offset + n, false);
            if (end > start)
                buffer.assign(m_src.text, start, end - start);
        }
        // The piece gets exactly n units, so its text fills the span it is given below.
        buffer = fitToUnits(buffer, n, '~');
        piece.reset(new CInternalTranslationUnit);
        piece->setSource(buffer.c_str());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    // This has to follow setSource. For [12, 16] the new piece first gets a padding after of 16,
    // which the 5 units of text cut back to 0. Without the text it would keep 5, and the whole
    // piece would count as whitespace.
    piece->setSourceBoundaries(from, to);
    piece->invalidateTarget();

    // A piece that starts or ends where this unit does takes the whitespace
    // of the translation at that end.
    if (fromStart) {
        // With T = 30 and P = 2 the piece gets target span [30, 31], all of it padding before;
        // with P = 0 it gets an empty span at T. The target side stays invalid, as boundaries do
        // not touch that flag.
        const int T = m_tgt.left, P = m_tgt.padBefore;
        try {
            piece->setTargetBoundaries(T, T + P - 1);
            piece->setTargetPadding(P, 0);
        } catch (BoundaryError* e) {
            // A target span that cannot be set does not spoil the source piece, so the error is
            // freed and the copy goes on.
            delete e;
        }
    }
    if (toEnd) {
        // The mirror case: with T = 40 and P = 3 the span is [38, 40], all of it padding after.
        const int T = m_tgt.right, P = m_tgt.padAfter;
        try {
            piece->setTargetBoundaries(T - P + 1, T);
            piece->setTargetPadding(0, P);
        } catch (BoundaryError* e) {
            delete e;
        }
    }
    return piece.release();
}

// ---- attributes ----

void CInternalTranslationUnit::setUserAttr(memorylink::attribute* attr) {
    storeUserAttr(attr);
}

void CInternalTranslationUnit::deleteUserAttr(const char* name) {
    takeUserAttr(name);
}

bool CInternalTranslationUnit::hasUserAttr(const char* name) const {
    // While the source side is invalid the answer is false, even for a name that is still in the
    // table.
    return m_src.valid && getUserAttr(name) != nullptr;
}

} // namespace lark
