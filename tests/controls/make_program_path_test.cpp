/*
 * Checks that a bare file name gets the program folder put in front while a name with a path stays
 * as it is. The folder comes from the options when they are open and name one, otherwise from the
 * running application.
 */
#include "controls/make_program_path.h"

#include "outside/lksettings/lksettings.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using lark::MakeProgramPath;

namespace {

// MakeProgramPath changes its argument in place; taking the name by value lets the tests pass
// literals.
QString made(QString name) {
    MakeProgramPath(name);
    return name;
}

TEST(MakeProgramPath, BareNamesGoIntoTheProgramFolderPathsStay) {
    lksettings::_ExitOptionen();
    const QString dir = QCoreApplication::applicationDirPath();
    EXPECT_EQ(made("larkfullE.chm"), dir + "/larkfullE.chm");
    EXPECT_EQ(made("sub/file.txt"), "sub/file.txt");
    EXPECT_EQ(made("C:\\prog\\file.txt"), "C:\\prog\\file.txt");
    // A leading separator alone is no path: the folder is still put first.
    EXPECT_EQ(made("\\help.chm"), dir + "/help.chm");
    EXPECT_EQ(made("/help.chm"), dir + "/help.chm");
}

TEST(MakeProgramPath, TheOptionsProgramFolderWinsWhenSet) {
    QTemporaryDir config, program;
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    ASSERT_TRUE(QDir(program.path()).mkdir("sub"));
    // The detour through sub must be gone from the result, which holds the canonical folder.
    lksettings::GetPOptionen()->GetRunTime()->ProgramDir(program.path() + "/sub/..");
    EXPECT_EQ(made("tLexStudio"), QDir(program.path()).canonicalPath() + "/tLexStudio");
    // An empty folder counts as not set, even with the options open.
    lksettings::GetPOptionen()->GetRunTime()->ProgramDir(QString());
    EXPECT_EQ(made("x"), QCoreApplication::applicationDirPath() + "/x");
    lksettings::_ExitOptionen();
}

} // namespace
