#pragma once
// What a text view needs of the main frame that holds it. The frame (a
// higher layer) implements it; a view whose frame does not answers every
// question as "not busy" and calls nothing.
namespace lark {

class ILKViewHost {
public:
    virtual ~ILKViewHost() = default;
    // Either of the frame's busy flags (engine at work, text being loaded).
    virtual bool IsBusyForViews() const = 0;
    // The first busy flag only (disables the editing commands).
    virtual bool IsEngineBusy() const = 0;
    // The caret moved in a view (boxes and sentence pane follow).
    virtual void OnViewCaretMoved() = 0;
    // A view's text changed (unknown-word marks follow).
    virtual void OnViewTextChanged() = 0;
    // A view got the focus or was activated.
    virtual void OnViewActivate() = 0;
};

} // namespace lark
