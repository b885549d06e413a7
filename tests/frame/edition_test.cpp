// Compiled once per edition: what tells the three programs apart.
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "editions/edition.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"

#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// What one edition must report. A row is picked with LARK_EDITION as the index, so its place in
// the table has to equal its edition number.
struct Expected {
    int edition;
    const char* product;
    const char* program;
    const char* dictionary;
    size_t moreFilters;
    // Checked against the archive client flag as well: both are present or both absent.
    bool memLexBridge;
    const char* englishHelpFile;
};

constexpr Expected kExpected[] = {
    {0, "tlarkstudio", "larkfull", "tLexStudio", 2, true, "larkfullE.chm"},
    {1, "tlarkadvance", "larkmid", "tLexAdvance", 0, false, "larkmidE.chm"},
    {2, "tlarklite", "larklite", "tLexLite", 0, false, "larkliteE.chm"},
};

TEST(Edition, TraitsNameTheProductTheProgramsAndTheFilterChain) {
    const Expected& e = kExpected[LARK_EDITION];
    const EditionTraits t = edition::Traits();
    EXPECT_EQ(t.edition, e.edition);
    EXPECT_EQ(t.productCode, e.product);
    EXPECT_EQ(t.programName, e.program);
    EXPECT_STREQ(edition::kDictionaryProgram, e.dictionary);
    EXPECT_NE(t.firstFilter, nullptr); // the dictionary-editing library in every edition
    EXPECT_EQ(t.moreFilters.size(), e.moreFilters);
    EXPECT_EQ(t.hasMemLexBridge, e.memLexBridge);
    EXPECT_EQ(t.hasArchiveClient, e.memLexBridge);
}

TEST(Edition, TheProgramStartsWithItsOwnCodesAndHelpFile) {
    const Expected& e = kExpected[LARK_EDITION];
    QTemporaryDir dir;
    // Set before the application object exists, so that its settings are looked for in the
    // temporary folder and not in the user's own.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    {
        // The interface language is English for this start.
        QSettings s(dir.path() + "/Larkspire/" + e.product + "/options.ini", QSettings::IniFormat);
        // The QSettings object ends with this block and writes its file then, before InitInstance
        // reads it.
        s.setValue("Optionen/GuiLang", 1);
    }
    std::vector<int> codes;
    // Stands in for the real exit, which would end the test process; the codes are collected
    // instead.
    CLKApp::SetExitFunction([&codes](int c) { codes.push_back(c); });
    MessageBoxRecorder boxes;
    {
        CLKApp app(edition::Traits(), &CreateMainFrame);
        ASSERT_TRUE(app.InitInstance("-e"));
        EXPECT_TRUE(lksettings::SettingsFilePath().contains(QString("/") + e.product + "/"));
        // The English file name also shows that the language written above was taken up.
        EXPECT_EQ(ResString(34001), e.englishHelpFile);
        auto* frame = static_cast<CMainFrame*>(app.MainFrame());
        ASSERT_NE(frame, nullptr);
        EXPECT_EQ(frame->m_nEdition, e.edition);
        if (e.edition != 0) {
            EXPECT_EQ(frame->m_bAutoSubjectAreas, 0);
        }
        EXPECT_EQ(app.MemLexBridge().FilterDllMsgTmLk != nullptr, e.memLexBridge);
        EXPECT_EQ(app.ExitInstance(), 0);
    }
    // The exit function holds a reference to the local codes, so it goes before they do. Settings
    // and resource language are process-wide and are put back for later tests.
    CLKApp::SetExitFunction(nullptr);
    lksettings::_ExitOptionen();
    SetResourceLanguage(ResLanguage::English);
    EXPECT_EQ(codes, std::vector<int>{0});
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
