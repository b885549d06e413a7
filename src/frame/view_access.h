#pragma once
// How the frame's parts reach the text views the frame made, and their
// rich-text controls.
#include "app/text_view_iface.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

namespace lark {

inline CLKView* LKView(ILKTextView* view) {
    return dynamic_cast<CLKView*>(view);
}

inline TextControl* ControlOf(CLKView* view) {
    return view ? view->Control() : nullptr;
}

inline TextControl* ControlOf(ILKTextView* view) {
    return ControlOf(LKView(view));
}

// A field's range as a selection: the control reports its start one past
// the field's first character.
inline Selection FieldSelection(const FieldRange& range) {
    return {range.start > 0 ? range.start - 1 : range.start, range.end};
}

// The frame's two text views with their controls, both views' system mode
// held for the scope, so that programmatic changes reach no listener.
class QuietViews {
public:
    QuietViews(ILKTextView* sourceView, ILKTextView* targetView)
        : source(LKView(sourceView)), target(LKView(targetView)), sourceControl(ControlOf(source)),
          targetControl(ControlOf(target)), m_sourceQuiet(source), m_targetQuiet(target) {}
    // Both views and both controls are there.
    bool Ready() const { return sourceControl && targetControl; }

    CLKView* const source;
    CLKView* const target;
    TextControl* const sourceControl;
    TextControl* const targetControl;

private:
    SystemModeGuard m_sourceQuiet;
    SystemModeGuard m_targetQuiet;
};

} // namespace lark
