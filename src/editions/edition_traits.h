#pragma once
// What the application object needs to know of this program's edition.
#include "app/lk_app.h"

namespace lark::edition {

EditionTraits Traits();

} // namespace lark::edition
