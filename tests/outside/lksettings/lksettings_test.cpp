/*
 * Checks the settings library against real files in a temporary folder: a case starts the library,
 * changes values through its global objects, writes them, and reads them back after a restart or a
 * switch of scenario. Some cases change the settings file with a plain QSettings while the library
 * is stopped, so that the next start has to deal with bad or foreign values. SetProjekt only
 * chooses the key that later reads and writes use, while ReadRegProjekt loads the values stored
 * under it. The last case covers the work folder of lkengine and needs none of this.
 */
#include "outside/lkengine/lkengine.h"
#include "outside/lksettings/lksettings.h"

#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lksettings;

namespace {

// Each test gets its own config and data folders.
class LkSettings : public ::testing::Test {
protected:
    // The library finds its folders through the XDG variables, so they must point into the
    // temporary folder before a start. Neither subfolder exists yet; a successful start has to
    // create what it needs. The variables stay set in the process until the next test overwrites
    // them.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", (dir.path() + "/config").toUtf8());
        qputenv("XDG_DATA_HOME", (dir.path() + "/data").toUtf8());
    }
    // Runs after each test of the fixture, even where nothing was started or the library was
    // already shut down, so _ExitOptionen must cope with both. It also runs before dir is
    // destroyed, so the settings are closed while their folder still exists.
    void TearDown() override { _ExitOptionen(); }
    // Returns null if the options cannot start. The interface and translator parts depend on the
    // options and are started only after them.
    COptionen* start(const char* product = "tlarkstudio") {
        COptionen* o = _InitOptionen(QESstring(product), QESstring("release12"),
                                     QESstring("Larkspire"), QESstring());
        if (o) {
            _InitLKGui(QESstring());
            _InitUebersetzer(QESstring());
        }
        return o;
    }
    QTemporaryDir dir;
};

TEST_F(LkSettings, StartFailsForUnknownProductEmptyReleaseOrUnwritableFolder) {
    // The release is valid here, so the product name is the only reason for the refusal.
    EXPECT_EQ(
        _InitOptionen(QESstring("tsomething"), QESstring("release12"), QESstring(), QESstring()),
        nullptr);
    EXPECT_EQ(_InitOptionen(QESstring("tlarklite"), QESstring(), QESstring(), QESstring()),
              nullptr);
    // A config "folder" that is a file cannot hold the settings.
    QFile blocker(dir.path() + "/blocker");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // This overrides what SetUp chose and takes effect because the folder is looked up at the
    // start. Creating a folder below a regular file fails for every user, whereas missing write
    // permission would not stop root.
    qputenv("XDG_CONFIG_HOME", blocker.fileName().toUtf8());
    EXPECT_EQ(start(), nullptr);
    EXPECT_EQ(GetPOptionen(), nullptr);
    EXPECT_EQ(GetPLKGui(), nullptr); // nothing else starts without the options
    EXPECT_EQ(_InitLKGui(QESstring()), nullptr);
}

// A settings file of garbage is kept aside as options.ini.bad, byte for
// byte, and the start goes on with the defaults.
TEST_F(LkSettings, GarbageFileIsSetAsideAndDefaultsStart) {
    // This start only serves to learn the path and to create the folder. The library is shut down
    // before the file is overwritten, so that it cannot write its own values over the garbage.
    ASSERT_NE(start(), nullptr);
    const QString path = SettingsFilePath();
    _ExitOptionen();
    QByteArray garbage;
    // A generator with a fixed seed gives the same bytes in each run. Unsigned arithmetic wraps at
    // 2^32, and the top byte is taken because the low bits of such a generator repeat quickly. The
    // first round gives 43 * 1664525 + 1013904223 = 1085478798, whose top byte is 64.
    quint32 x = 43;
    for (int i = 0; i < 4000; ++i) {
        x = x * 1664525u + 1013904223u;
        garbage += char(x >> 24);
    }
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(garbage);
    f.close();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(SetAsideSettingsFile(), path + ".bad");
    QFile aside(path + ".bad");
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);
    // No WriteReg was called, so the product entry shows that the start itself writes a usable new
    // file.
    QSettings fresh(path, QSettings::IniFormat);
    EXPECT_EQ(fresh.value("Installation/Product").toString(), "tlarkstudio");
    _ExitOptionen();
    ASSERT_NE(start(), nullptr); // the fresh file reads at the next start
    // The name of the file set aside belongs to one start: after a start that read its file well
    // it is empty again, although the .bad file still exists.
    EXPECT_TRUE(SetAsideSettingsFile().isEmpty());
}

TEST_F(LkSettings, EachProductHasItsOwnFile) {
    ASSERT_NE(start("tlarkadvance"), nullptr);
    // Only the end is compared, since the front part is the temporary folder.
    EXPECT_TRUE(SettingsFilePath().endsWith("/Larkspire/tlarkadvance/options.ini"));
    EXPECT_TRUE(QFileInfo::exists(SettingsFilePath()));
    // The two key parts are compared joined together, so the test does not fix where one ends and
    // the other begins.
    EXPECT_EQ(GetPKeys()->RTInstallation() + GetPKeys()->RTKomponente(), "/tlarkadvance/release12");
}

TEST_F(LkSettings, ValuesWrittenAreReadBackUnchangedAfterRestart) {
    ASSERT_NE(start(), nullptr);
    // With an argument these methods set the value, without one they return it. The numbers differ
    // from the known defaults (language 1, direction 0, zoom 3, page type 0), so a read that fell
    // back to defaults would be noticed.
    GetPOptionen()->GuiLang(4);
    GetPOptionen()->SetTransDir(5);
    // The options, the interface and the translator each write their own part, hence three
    // WriteReg calls in this test.
    ASSERT_TRUE(GetPOptionen()->WriteReg());
    CLKGui* gui = GetPLKGui();
    CViewSettings* in = gui->GetInputSettings();
    in->SetLeftBorder(720);
    in->SetRightBorder(360);
    in->SetTopBorder(100);
    in->SetBottomBorder(200);
    in->SetIsPageView(1);
    in->SetZoom(6);
    in->SetPortrait(0);
    in->SetPageType(3);
    // Input and output keep separate view settings: zoom 1 here against 6 above would reveal a
    // mix-up of the two groups.
    gui->GetOutputSettings()->SetZoom(1);
    gui->SplitHorizontal(1);
    gui->InX1(123);
    gui->GetInput()->Selection(4, 9);
    gui->GetOutput()->File("/tmp/out.rtf");
    WindowPlacement wp;
    wp.flags = 2;
    wp.showCmd = 3;
    // QRect takes left, top, width and height, so the right edge is 309 and not 310. The stored
    // form has to bring back the same four numbers.
    wp.normalPosition = QRect(10, 20, 300, 200);
    gui->SetSettings(wp);
    ASSERT_TRUE(gui->WriteReg());
    GetPUebersetzer()->SetAutoSetSubjAreas(false);
    ASSERT_TRUE(GetPUebersetzer()->WriteReg());

    _ExitOptionen();
    ASSERT_NE(start(), nullptr);
    EXPECT_EQ(GetPOptionen()->GuiLang(), 4);
    EXPECT_EQ(GetPOptionen()->GetTransDir(), 5);
    // The pointers are fetched anew, since those from before the restart belong to the earlier
    // run.
    gui = GetPLKGui();
    in = gui->GetInputSettings();
    EXPECT_EQ(in->LeftBorder(), 720);
    EXPECT_EQ(in->RightBorder(), 360);
    EXPECT_EQ(in->TopBorder(), 100);
    EXPECT_EQ(in->BottomBorder(), 200);
    EXPECT_EQ(in->IsPageView(), 1);
    EXPECT_EQ(in->Zoom(), 6);
    EXPECT_EQ(in->Portrait(), 0);
    EXPECT_EQ(in->PageType(), 3);
    EXPECT_EQ(gui->GetOutputSettings()->Zoom(), 1);
    EXPECT_EQ(gui->SplitHorizontal(), 1);
    EXPECT_EQ(gui->InX1(), 123);
    EXPECT_EQ(gui->GetInput()->Selection(), qMakePair(4, 9));
    EXPECT_EQ(gui->GetOutput()->File(), "/tmp/out.rtf");
    WindowPlacement back;
    ASSERT_TRUE(gui->GetSettings(back));
    EXPECT_EQ(back.flags, 2);
    EXPECT_EQ(back.showCmd, 3);
    EXPECT_EQ(back.normalPosition, QRect(10, 20, 300, 200));
    EXPECT_FALSE(GetPUebersetzer()->GetAutoSetSubjAreas());
}

TEST_F(LkSettings, OutOfRangeStoredValuesFallBackToDefaults) {
    ASSERT_NE(start(), nullptr);
    const QString path = SettingsFilePath();
    _ExitOptionen();
    {
        // The inner scope matters: QSettings writes its pending changes when it is destroyed, so
        // the file is complete before the next start reads it.
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Optionen/GuiLang", 7);
        raw.setValue("Optionen/TransDir", 42);
        raw.setValue("LKGui/InputSettings/Zoom", 12);
        raw.setValue("LKGui/InputSettings/PageType", -3);
    }
    ASSERT_NE(start(), nullptr);
    // A bad value is replaced by its default and not moved to the nearest valid one: zoom 12
    // becomes 3, although 6 is valid as well.
    EXPECT_EQ(GetPOptionen()->GuiLang(), 1); // English
    EXPECT_EQ(GetPOptionen()->GetTransDir(), 0);
    EXPECT_EQ(GetPLKGui()->GetInputSettings()->Zoom(), 3);
    EXPECT_EQ(GetPLKGui()->GetInputSettings()->PageType(), 0);
}

TEST_F(LkSettings, StoredInterfaceLanguageIsReadWithoutStartingOrWriting) {
    // The programs that come with the workbench read the user's choice.
    ASSERT_NE(start("tlarkadvance"), nullptr);
    GetPOptionen()->GuiLang(4);
    ASSERT_TRUE(GetPOptionen()->WriteReg());
    const QString path = SettingsFilePath();
    _ExitOptionen();
    // The library is shut down at this point, so the value comes straight from the file of the
    // named product.
    EXPECT_EQ(StoredGuiLang("tlarkadvance"), 4);
    // Another product has its own file, an unknown product none.
    const int system = StoredGuiLang("tlarkstudio");
    EXPECT_TRUE(system == 0 || system == 1 || system == 4);
    // The name is not simply pasted into a path; with dots and a slash it counts as an unknown
    // product and gives the same default.
    EXPECT_EQ(StoredGuiLang("../tlarkadvance"), system);
    // A language we do not have reads as English; garbage as the default.
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Optionen/GuiLang", 2);
    }
    EXPECT_EQ(StoredGuiLang("tlarkadvance"), 1);
    QFile garbage(path);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly));
    // The length is given because the data begins with a zero byte, where a C string would end.
    // The 16 characters and the closing null make 17.
    garbage.write(QByteArray("\x00\x01\xff not settings", 17));
    garbage.close();
    EXPECT_EQ(StoredGuiLang("tlarkadvance"), system);
    EXPECT_FALSE(QFileInfo::exists(path + ".bad")); // read only: nothing set aside
}

TEST_F(LkSettings, TranslatorOptionsAreKeptPerScenario) {
    ASSERT_NE(start(), nullptr);
    GetPOptionen()->SetProjekt(QESstring("PBrochure"));
    GetPUebersetzer()->SetAutoSetSubjAreas(false);
    GetPUebersetzer()->WriteReg();
    GetPOptionen()->SetProjekt(QESstring("VCurrent"));
    GetPOptionen()->ReadRegProjekt();
    // Nothing was stored for VCurrent, so reading it brings back the default, true, in place of
    // the false still held from PBrochure.
    EXPECT_TRUE(GetPUebersetzer()->GetAutoSetSubjAreas());
    GetPOptionen()->SetProjekt(QESstring("PBrochure"));
    GetPOptionen()->ReadRegProjekt();
    EXPECT_FALSE(GetPUebersetzer()->GetAutoSetSubjAreas());
    CStringVektor list;
    GetPOptionen()->GetProjektList(list);
    EXPECT_TRUE(list.toStringList().contains("PBrochure"));
    // VManual is listed although the test never saved it.
    EXPECT_TRUE(list.toStringList().contains("VManual"));
}

TEST_F(LkSettings, ScenariosAreFoundWhateverTheCaseAndDeletedWithTheirFolder) {
    COptionen* opt = start();
    ASSERT_NE(opt, nullptr);
    // start() leaves the sentence archives out, so a test that uses them starts them itself, after
    // the options.
    _InitSatzarchiveCLT(QESstring());
    ASSERT_TRUE(opt->SetProjekt(QESstring("PBrochure")));
    GetPSatzarchiveCLT()->SetArchives("Law", {"Medicine", "Tech"});
    GetPSatzarchiveCLT()->WriteReg();
    ASSERT_TRUE(opt->SaveProjekt2File());
    // The path belongs to the scenario selected now, so it is kept for the check after the
    // deletion.
    const QString folder = opt->GetProjektPath().str();
    EXPECT_TRUE(QFileInfo(folder).isDir());
    ASSERT_TRUE(opt->SetProjekt(QESstring("VCurrent")));
    ASSERT_TRUE(opt->SaveProjekt2File());

    EXPECT_TRUE(opt->ProjektExists(QESstring("Pbrochure")));
    // The search ignores case but returns the key as it was stored. The first letter is part of
    // the key, so VBrochure is a different scenario.
    EXPECT_EQ(opt->FindProjekt(QESstring("PBROCHURE")).str(), "PBrochure");
    EXPECT_FALSE(opt->ProjektExists(QESstring("VBrochure")));
    CStringVektor list;
    opt->GetProjektList(list);
    // The working scenario is left out of the list even though it was saved just before.
    EXPECT_FALSE(list.toStringList().contains("VCurrent"));

    // Keys become parts of setting names and folders: only scenario keys pass.
    for (const char* bad : {"V../x", "Pa/b", "P", "XName", "V\\x",
                            "V"
                            "1234567890123456789012345678901"})
        EXPECT_FALSE(opt->SetProjekt(QESstring(bad))) << bad;
    // A refused key leaves the selection as it was. Refused above are path characters, a P with no
    // name after it, a first letter other than V or P, and a key that is too long: V and 31 digits
    // make 32 characters.
    EXPECT_EQ(opt->GetProjekt().str(), "VCurrent");

    // The archives come back with the scenario.
    opt->SetProjekt(QESstring("PBrochure"));
    opt->ReadRegProjekt();
    EXPECT_EQ(GetPSatzarchiveCLT()->GetActiveArchive(), "Law");
    EXPECT_EQ(GetPSatzarchiveCLT()->GetFurtherArchives(), QStringList({"Medicine", "Tech"}));
    opt->SetProjekt(QESstring("VCurrent"));

    // The result is 0 for deleted, 1 for a scenario that may not be deleted and 2 for one that
    // does not exist. VManual is refused although it is not the selected one.
    EXPECT_EQ(opt->DeleteProjekt(QESstring("VManual")), 1);
    EXPECT_EQ(opt->DeleteProjekt(QESstring("VCurrent")), 1);
    EXPECT_EQ(opt->DeleteProjekt(QESstring("PNone")), 2);
    EXPECT_EQ(opt->DeleteProjekt(QESstring("PBROCHURE")), 0);
    EXPECT_FALSE(opt->ProjektExists(QESstring("PBrochure")));
    EXPECT_FALSE(QFileInfo::exists(folder));
    // The working settings are untouched.
    EXPECT_TRUE(QSettings(SettingsFilePath(), QSettings::IniFormat)
                    .contains("Scenario/VCurrent/Optionen/TransDir"));
}

TEST_F(LkSettings, UnreadableScenarioValuesTakeTheirDefaultsAndAreNamed) {
    ASSERT_NE(start(), nullptr);
    _InitSatzarchiveCLT(QESstring());
    const QString path = SettingsFilePath();
    {
        QSettings raw(path, QSettings::IniFormat);
        raw.setValue("Scenario/PHand/Uebersetzer/AutoSetSubjAreas", "perhaps");
        raw.setValue("Scenario/PHand/Uebersetzer/WordAlternativesLevel", "many");
        raw.setValue("Scenario/PHand/Uebersetzer/UseGlobalAlternatives", false);
        // The text "true" is a readable truth value, unlike "perhaps" above, so this entry must
        // not be reported.
        raw.setValue("Scenario/PHand/SAOptionen/DoNotTranslate", "true");
        raw.setValue("Scenario/PHand/Optionen/TransDir", 12);
        raw.setValue("Scenario/PHand/LKGui/Input/File", "/tmp/offer.rtf");
        raw.setValue("Scenario/PHand/LKGui/Input/FileType", "rtf");
        // An older run: a scenario with no values at all.
        raw.setValue("Scenario/VOld/Woerterbuecher/Stored", true);
    }
    COptionen* opt = GetPOptionen();
    opt->WriteReg(); // takes in what was written beside the library
    opt->SetProjekt(QESstring("PHand"));
    opt->ReadRegProjekt();
    // The names come without the scenario prefix, and the comparison includes their order:
    // translator, interface, then options.
    EXPECT_EQ(opt->ProjektProblems(),
              QStringList({"Uebersetzer/AutoSetSubjAreas", "Uebersetzer/WordAlternativesLevel",
                           "LKGui/Input/FileType", "Optionen/TransDir"}));
    // Defaults where a value could not be read, the rest as stored.
    EXPECT_TRUE(GetPUebersetzer()->GetAutoSetSubjAreas());
    int level = 0;
    GetPUebersetzer()->GetOpt(CUebersetzer::kOptWordAlternativesLevel, level);
    EXPECT_EQ(level, 10);
    EXPECT_FALSE(GetPUebersetzer()->GetUseGlobalAlternativesInTranslation());
    EXPECT_TRUE(GetPSatzarchiveCLT()->GetDoNotTranslate());
    // For a scenario, -1 means that no usable direction is stored; GetTransDir, by contrast, falls
    // back to 0.
    EXPECT_EQ(opt->GetProjektTransDir(), -1);
    EXPECT_EQ(GetPLKGui()->GetInput()->File(), "/tmp/offer.rtf");
    EXPECT_EQ(GetPLKGui()->GetInput()->GetFileType(), 1);

    opt->SetProjekt(QESstring("VOld"));
    opt->ReadRegProjekt();
    // A missing value is no problem, only an unreadable one is. The list is also made anew by each
    // read, so nothing of PHand is left in it.
    EXPECT_TRUE(opt->ProjektProblems().isEmpty());
    EXPECT_EQ(opt->GetProjektTransDir(), -1);
}

TEST_F(LkSettings, DirectionOptionsGoAlongWhenSettingsAreSavedUnderAnotherKey) {
    ASSERT_NE(start(), nullptr);
    COptionen* opt = GetPOptionen();
    EXPECT_FALSE(opt->ProjektChanged());
    ASSERT_TRUE(SetSectionOption("Opt_DE_EN", "SubjectAreas", QStringList({"LAW", "ECO"})));
    // Options of a direction section count as part of the scenario, so changing one marks it as
    // changed.
    EXPECT_TRUE(opt->ProjektChanged());
    opt->SetTransDir(3);
    // The key is switched first and the values in memory stay as they are, so the two writes below
    // store them under VLaw.
    opt->SetProjekt(QESstring("VLaw"));
    GetPUebersetzer()->WriteReg();
    opt->SaveProjekt2File();
    opt->SetProjekt(QESstring("VCurrent"));
    // The list is emptied under VCurrent, so that finding LAW and ECO later can only come from
    // what VLaw stored.
    ASSERT_TRUE(SetSectionOption("Opt_DE_EN", "SubjectAreas", QStringList()));
    opt->ReadRegProjekt();
    EXPECT_TRUE(GetSectionOption("Opt_DE_EN", "SubjectAreas", {}).toStringList().isEmpty());
    opt->SetProjekt(QESstring("VLaw"));
    opt->ReadRegProjekt();
    EXPECT_EQ(GetSectionOption("Opt_DE_EN", "SubjectAreas", {}).toStringList(),
              QStringList({"LAW", "ECO"}));
    EXPECT_EQ(opt->GetProjektTransDir(), 3);
}

TEST(LkEngine, RunOnceMakesTheWorkFolderAndNamesTheInputFile) {
    QTemporaryDir dir;
    qputenv("XDG_DATA_HOME", dir.path().toUtf8());
    EXPECT_TRUE(lkengine::LKAPIRunOnceForUser());
    EXPECT_TRUE(lkengine::LKAPIRunOnceForUser()); // the second call only checks
    EXPECT_TRUE(QFileInfo(lkengine::LKAPIWorkFolder()).isDir());
    EXPECT_EQ(lkengine::LKAPIGetOLInPath(), lkengine::LKAPIWorkFolder() + "/OLIn.htm");
    QFile blocker(dir.path() + "/file");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder is looked up again at each call, so the changed variable makes a call fail that
    // succeeded before.
    qputenv("XDG_DATA_HOME", blocker.fileName().toUtf8());
    EXPECT_FALSE(lkengine::LKAPIRunOnceForUser());
}

} // namespace
