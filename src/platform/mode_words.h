#pragma once
// Whole words the program writes into a text control: the view-mode word
// (what the control shows, SetViewOptions) and the mode word that marks a
// run of translation or reading (SetModeWord).
#include <QtGlobal>

namespace lark {

// View-mode words. Control characters shown, and hidden (also the source
// view's start-up word); the target view's start-up word.
inline constexpr quint32 kViewModeControlCharsShown = 0x39;
inline constexpr quint32 kViewModeControlCharsHidden = 0x829;
inline constexpr quint32 kViewModeTargetStart = 0x1821;

// Mode words at the start of a run (marks on) and at its end.
inline constexpr quint32 kModeRunStart = 0x4001;
inline constexpr quint32 kModeRunEnd = 0x8002;

} // namespace lark
