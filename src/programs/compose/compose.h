#pragma once
// How the program is put together: the text views, panes and services its
// main frame is made with. The program's main and the benchmarks that time
// the program as the user runs it share this one composition.
namespace lark {

// Sets the frame's view and pane factories and the services of this
// edition. Call once, after the QApplication and before the frame is made.
void ComposeProgram();

// Runs the program once its QApplication is made: the program's names, the
// composition, the application's start with the command line (the
// arguments joined by blanks), the event loop and the end. Returns the exit
// code.
int RunProgram();

} // namespace lark
