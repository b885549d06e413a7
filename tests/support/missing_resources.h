#pragma once
// Tests make resources look missing ("menu:2", "toolbar:206", "statusbar",
// "bitmap:NAME", ...); an empty list gives them all back.
#include "platform/bars/bar_tables.h"

#include <QStringList>

namespace lark::bars {

inline void SetMissingResourcesForTest(const QStringList& names) {
    if (names.isEmpty()) {
        SetResourcePresence({});
        return;
    }
    SetResourcePresence([names](const QString& name) { return !names.contains(name); });
}

} // namespace lark::bars
