#pragma once
// Starts the options library as the full edition does, on a profile in the
// given temporary folder and with English resources, for tests that build
// views or frames.
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lark::test_support {

inline void StartTestOptions(const QTemporaryDir& dir) {
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    SetResourceLanguage(ResLanguage::English);
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    ASSERT_NE(lksettings::_InitLKGui({}), nullptr);
    lksettings::_InitUebersetzer({});
}

} // namespace lark::test_support
