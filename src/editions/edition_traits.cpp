/*
 * Turns the compile-time edition constants into one run-time value for the application object and
 * hands it the message filter functions, two of which are compiled and linked in only when
 * LARK_EDITION is 0.
 */
#include "editions/edition_traits.h"

#include "editions/edition.h"
#include "outside/lexwright/filter.h"
#if LARK_EDITION == 0
#include "outside/recallpane/filter.h"
#include "outside/sayingsbook/filter.h"
#endif

namespace lark::edition {

EditionTraits Traits() {
    EditionTraits t;
    t.edition = kEdition;
    t.productCode = QString::fromLatin1(kProductCode);
    t.programName = QString::fromLatin1(kProgramName);
    t.hasMemLexBridge = kFull;
    t.hasArchiveClient = kFull;
    t.firstFilter = &lexwright::LWPreTranslateMessage;
#if LARK_EDITION == 0
    t.moreFilters = {&recallpane::LKTMPreTranslateMessage, &sayingsbook::SYBKPreTranslateMessage};
#endif
    return t;
}

} // namespace lark::edition
