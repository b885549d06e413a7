#pragma once
// What the application object and the document need of the main frame. The
// frame (a higher layer) implements it.
namespace lark {

class CFrameWnd;
class ILKTextView;

class ILKFrame {
public:
    virtual ~ILKFrame() = default;
    virtual CFrameWnd* FrameWindow() = 0;

    // Start-up.
    virtual void ClearBusyFlags() = 0;
    virtual void OnFillFontBoxes() = 0; // fills the font boxes
    virtual void OnCaretMoved() = 0;    // refreshes boxes and sentence pane
    virtual void InitialShowWindow(int showCommand) = 0;
    virtual ILKTextView* GetInputTextView() = 0;
    virtual ILKTextView* GetOutputTextView() = 0;

    // The document's close check.
    virtual void ClearCollectStatistics() = 0;
    virtual bool IsTranslationRunning() const = 0;
    virtual void FinishTranslation(ILKTextView* source) = 0;
    virtual bool HasAssistantPane() const = 0;
    // The assistant's page can be seen: its window exists and its pane is
    // shown, in front of the panes that share its place.
    virtual bool AssistantPageVisible() const = 0;
    // Brings the assistant's closing page up where the user sees it: its
    // pane shown in front, or the standard pane layout when it has no window.
    virtual void ShowAssistantForClosing() = 0;
    virtual int CloseMode() const = 0;
    virtual void SetCloseMode(int mode) = 0;
};

} // namespace lark
