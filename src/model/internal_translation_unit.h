#pragma once
// One sentence pair of the open document: where the source sentence and its
// translation stand in the two views, the whitespace at both ends of each
// span, a cached copy of both texts, named attributes and the observers that
// follow the unit while the user edits.
//
// Positions are character positions as the views count them (UTF-16 units);
// spans are inclusive, [L, L-1] is empty and [-1, -1] is no span at all.
// Cached texts are UTF-8 and are measured in the same units.
#include "outside/memorylink/basic_tu.h"
#include "outside/memorylink/tu_change_listener.h"

#include <string>

namespace lark {

class ITextProvider;

class CInternalTranslationUnit : public memorylink::basic_tu {
public:
    static constexpr int kMaxListeners = 25;

    CInternalTranslationUnit();
    ~CInternalTranslationUnit() override;

    void setSourceBoundaries(int left, int right);
    void setTargetBoundaries(int left, int right);
    void setSourceLBoundary(int left) { setSourceBoundaries(left, m_src.right); }
    void setSourceRBoundary(int right) { setSourceBoundaries(m_src.left, right); }
    void setTargetLBoundary(int left) { setTargetBoundaries(left, m_tgt.right); }
    void setTargetRBoundary(int right) { setTargetBoundaries(m_tgt.left, right); }
    int getSourceLBoundary() const { return m_src.left; }
    int getSourceRBoundary() const { return m_src.right; }
    int getTargetLBoundary() const { return m_tgt.left; }
    int getTargetRBoundary() const { return m_tgt.right; }

    void setSourcePadding(int before, int after);
    void setTargetPadding(int before, int after);
    void setSourcePaddingBefore(int before);
    void setSourcePaddingAfter(int after);
    void setTargetPaddingBefore(int before);
    void setTargetPaddingAfter(int after);
    int getSourcePaddingBefore() const { return m_src.padBefore; }
    int getSourcePaddingAfter() const { return m_src.padAfter; }
    int getTargetPaddingBefore() const { return m_tgt.padBefore; }
    int getTargetPaddingAfter() const { return m_tgt.padAfter; }

    int getSourceSpanLength() const { return spanLength(m_src); }
    int getTargetSpanLength() const { return spanLength(m_tgt); }
    int getSourceStringLength() const { return stringLength(m_src); }
    int getTargetStringLength() const { return stringLength(m_tgt); }

    void setSource(const char* text) override;
    void setTarget(const char* text) override;
    // The cached texts (re-read first from a provider when one is set); null
    // while the side is invalid or has no text.
    const char* getSource();
    const char* getTarget();

    void invalidate() { m_src.valid = m_tgt.valid = false; }
    void invalidateTarget() { m_tgt.valid = false; }
    bool isSourceValid() const { return m_src.valid; }
    bool isTargetValid() const { return m_tgt.valid; }

    void setSourceTextProvider(ITextProvider* view) { m_src.provider = view; }
    void setTargetTextProvider(ITextProvider* view) { m_tgt.provider = view; }

    bool addTUChangeListener(memorylink::ITUChangeListener* listener);
    void removeTUChangeListener(memorylink::ITUChangeListener* listener);
    void notifySourceMoved(int oldLeft, int newLeft);
    void notifyTargetMoved(int oldLeft, int newLeft);
    void notifySourceModified(int dirtyStart, int dirtyEnd, int insertedCount);
    void notifyTargetModified(int dirtyStart, int dirtyEnd, int insertedCount);
    void notifyDeleting();

    bool moveInSourceBy(int distance);
    bool moveInTargetBy(int distance);

    // The side was edited at the caret: delta > 0 characters inserted there,
    // or -delta characters before it deleted. Returns the delta the unit took.
    int modifySource(int caret, int delta);
    int modifyTarget(int caret, int delta);

    // A new unit holding the part [from, to] of this unit's source (-1 for
    // either end stands for this unit's own); the caller owns it.
    CInternalTranslationUnit* partialCopySource(int from, int to);

    void setUserAttr(memorylink::attribute* attr) override;
    // Takes the first attribute of that name out of the table; the object
    // itself belongs to whoever removes it.
    void deleteUserAttr(const char* name);
    bool hasUserAttr(const char* name) const;

private:
    struct Side {
        int left = 0;
        int right = 0;
        int padBefore = 0;
        int padAfter = 0;
        bool valid = false;
        ITextProvider* provider = nullptr;
        bool hasText = false;
        std::string text;
        long textUnits = 0; // length of text in UTF-16 units
    };
    enum class Which { Source, Target };

    static int spanLength(const Side& s);
    static int stringLength(const Side& s);
    Side& side(Which w) { return w == Which::Source ? m_src : m_tgt; }

    void setBoundaries(Which w, int left, int right, const char* origin);
    void setPadding(Which w, int before, int after, const char* origin);
    void setText(Which w, const char* text);
    const char* getText(Which w);
    bool moveBy(Which w, int distance);
    int modify(Which w, int caret, int delta);
    void notifyMoved(Which w, int oldLeft, int newLeft);
    void notifyModified(Which w, int dirtyStart, int dirtyEnd, int insertedCount);
    template <class Call> void notifyAll(Call call);

    Side m_src;
    Side m_tgt;
    memorylink::ITUChangeListener* m_listeners[kMaxListeners] = {};
    int m_listenerEnd = 0; // slots at and above it have never been used
};

} // namespace lark
