// Loading and storing the translation options of a direction's section.
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/tonguekit/tonguekit.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace lexpanes32 {
namespace {

// Runs the option functions against a settings library started on an empty temporary directory,
// with the section of direction 0 fetched once it is up.
class Options : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Has to come before _InitOptionen, so that the settings are looked up under the temporary
        // directory and not the user's own configuration.
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                            lksettings::QESstring("release12"), {}, {}),
                  nullptr);
        lksettings::_InitUebersetzer({});
        section = tonguekit::GetOptionSect(0);
        ASSERT_NE(section, nullptr);
    }
    void TearDown() override { lksettings::_ExitOptionen(); }
    QTemporaryDir dir;
    const char* section = nullptr;
};

TEST_F(Options, StoredOptionsComeBackAndBrokenValuesAreKeptInRange) {
    relay32::OPTION options;
    options.searchBreadth = 12;
    options.idiomThreshold = 65;
    options.alternativesLevel = 40;
    ASSERT_EQ(SaveOptionsToEXT(options, 1), 1);
    relay32::OPTION loaded;
    int lineBreak = 0;
    ASSERT_EQ(LoadOptionsFromEXT(section, loaded, &lineBreak), 1);
    EXPECT_EQ(loaded.searchBreadth, 12);
    EXPECT_EQ(loaded.idiomThreshold, 65);
    EXPECT_EQ(loaded.alternativesLevel, 40);
    // Nothing above touched options.flags, so the switch is on by default and survives the trip
    // with a level of 40.
    EXPECT_TRUE(loaded.flags & relay32::OptWordAlternatives);
    EXPECT_EQ(lineBreak, 1);
    // Hand-edited settings out of range or not numbers do not reach the engine.
    lksettings::SetSectionOption(section, "SearchBreadth", 999);
    lksettings::SetSectionOption(section, "IdiomThreshold", "lots");
    ASSERT_EQ(LoadOptionsFromEXT(section, loaded, &lineBreak), 1);
    EXPECT_EQ(loaded.searchBreadth, 32);
    // A value that is no number falls back to the default of a fresh OPTION, not to the 65 still
    // held in loaded; 999 is cut to the limit of 32 instead.
    EXPECT_EQ(loaded.idiomThreshold, relay32::OPTION().idiomThreshold);
    // Word alternatives off is a level of 0 and clears the switch.
    options.flags &= ~uint32_t(relay32::OptWordAlternatives);
    // alternativesLevel is still 40 here, so the cleared flag alone turns the alternatives off.
    SaveOptionsToEXT(options, 0);
    LoadOptionsFromEXT(section, loaded, &lineBreak);
    EXPECT_FALSE(loaded.flags & relay32::OptWordAlternatives);
    EXPECT_EQ(lineBreak, 0);
}

TEST_F(Options, NothingLoadsWithoutASectionOrTheLibrary) {
    relay32::OPTION options;
    // 7 is neither stored value, so finding it at the end shows that failed loads leave the output
    // alone.
    int lineBreak = 7;
    EXPECT_EQ(LoadOptionsFromEXT(nullptr, options, &lineBreak), 0);
    EXPECT_EQ(LoadOptionsFromEXT("", options, &lineBreak), 0);
    // TearDown calls this a second time, so it must bear being repeated.
    lksettings::_ExitOptionen();
    EXPECT_EQ(LoadOptionsFromEXT(section, options, &lineBreak), 0);
    EXPECT_EQ(SaveOptionsToEXT(options, 1), 0);
    EXPECT_EQ(lineBreak, 7);
}

} // namespace
} // namespace lexpanes32
