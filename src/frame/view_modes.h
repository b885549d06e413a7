#pragma once
// The whole view-mode words the frame writes into a text control.
#include <QtGlobal>

namespace lark {

// Control characters shown, and hidden (the source view's start-up word).
inline constexpr quint32 kViewModeControlCharsShown = 0x39;
inline constexpr quint32 kViewModeControlCharsHidden = 0x829;

} // namespace lark
