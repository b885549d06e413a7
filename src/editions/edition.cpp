#include "editions/edition.h"

namespace lark::edition {
// Keeps one object file per edition so the library exists before the
// edition-specific frame code arrives.
const char* programName() {
    return kProgramName;
}
} // namespace lark::edition
