#pragma once
// The engine interface library: the engine's per-user set-up and the path of
// its work files.
#include <QString>

namespace lkengine {

// Makes the engine's per-user work folder (once per user; later calls only
// check it). Returns false when the folder cannot be made or written.
bool LKAPIRunOnceForUser();

// The engine's work folder for the current user (<data>/Larkspire/engine).
QString LKAPIWorkFolder();

// The path of the engine's input file "OLIn.htm" in its work folder (the
// library's entry 129). Empty when the folder cannot be made.
QString LKAPIGetOLInPath();

} // namespace lkengine
