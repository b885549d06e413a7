#pragma once
// What the text views and their file, search and print commands need of the
// main frame. The frame (a higher layer) implements it beside its other
// interfaces; a view whose frame does not gets these do-nothing answers.
#include <QPoint>

namespace lark {

class CInternalTM;

class ViewFrameServices {
public:
    virtual ~ViewFrameServices() = default;

    // The frame's busy flags (engine at work; text being loaded or searched).
    virtual void GetBusyFlags(int& busy, int& busyChange) const {
        busy = 0;
        busyChange = 0;
    }
    virtual void SetBusyFlags(int /*busy*/, int /*busyChange*/) {}
    // Either flag set: the views ignore their own caret and change notices.
    bool IsBusyForViews() const {
        int busy = 0, busyChange = 0;
        GetBusyFlags(busy, busyChange);
        return busy != 0 || busyChange != 0;
    }
    // The engine flag alone disables the editing commands.
    bool IsEngineBusy() const {
        int busy = 0, busyChange = 0;
        GetBusyFlags(busy, busyChange);
        return busy != 0;
    }
    // The caret moved in a view (boxes and sentence pane follow).
    virtual void OnViewCaretMoved() {}
    // A view's text changed (unknown-word marks follow).
    virtual void OnViewTextChanged() {}
    // A view got the focus or was activated.
    virtual void OnViewActivate() {}
    // The control-character display, switched before and after a load.
    virtual void ToggleControlChars() {}
    virtual void ClearWordAlternatives() {}
    virtual void RemoveAllTranslationUnits() {}
    virtual void ClearSentenceInfo() {}
    virtual void RemoveUnknownWordMarks() {}
    virtual void ClearUnknownWords() {}
    // The dispatcher's fresh start with its current value.
    virtual void RAPInit() {}
    virtual int AssiCreatestate(int /*state*/, bool /*force*/, bool /*keepHistory*/) { return 0; }
    virtual void AssiSourceOpened() {}
    // The language identification's answer for a loaded source text.
    virtual void ApplyLoadAnalysis(int /*analysis*/) {}
    // The automatic unknown-word check over the whole text.
    virtual void AutoUnknownWordCheck() {}
    virtual void PrepareStatistics() {}
    // Change flags of the current scenario: `flags` 1 the first, 3 both.
    virtual void SetScenarioChanged(int /*flags*/, bool /*on*/) {}
    virtual int TransDir() const { return 0; }
    virtual int InstalledTransDirMask() const { return -1; }

    // The frame's translation-unit list (the word alternatives of the
    // target view live in its units); null when there is none.
    virtual CInternalTM* TranslationUnitList() { return nullptr; }
    // Shows context menu `menuId` at a screen point, with speech pop-up
    // `speechMenuId` merged in when it is not 0; the command chosen goes
    // to the frame.
    virtual void TrackContextMenu(int /*menuId*/, int /*speechMenuId*/,
                                  const QPoint& /*globalPos*/) {}

    // The services of a frame that offers none.
    static ViewFrameServices& None() {
        static ViewFrameServices none;
        return none;
    }
};

} // namespace lark
