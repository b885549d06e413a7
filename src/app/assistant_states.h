#pragma once
// The assistant's states: what the user is doing, each with a page of its own
// (the page's resource name follows each state). Parts of the program ask for
// a state when the work changes; the assistant remembers the one it shows.

namespace lark {

inline constexpr int kAssiAppStart = 1;      // APPSTART: ready
inline constexpr int kAssiDirectTrans = 2;   // DIRECTTRANS: write and translate
inline constexpr int kAssiEmpty = 3;         // no page of its own
inline constexpr int kAssiSourceOpened = 4;  // SOURCEOPENED
inline constexpr int kAssiProjectOpened = 5; // PROJECTOPENED
inline constexpr int kAssiWordSelected = 6;  // WORDSELECTED
inline constexpr int kAssiTransRunning = 7;  // TRANSRUNNING: a run is going on
inline constexpr int kAssiTransCancel = 8;   // TRANSCANCEL: the engine stopped the run
inline constexpr int kAssiTransDone = 9;     // TRANSDONE: a run has ended
inline constexpr int kAssiPostEdit = 10;     // POSTEDIT
inline constexpr int kAssiAppEnding = 11;    // APPENDING: the program is closing

} // namespace lark
