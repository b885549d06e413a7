/*
 * Loads a small module by name through Library and checks what a successful load, a forced failure
 * and a refused name each leave behind. The module is looked for in the folder that
 * Library::ProgramFolder() returns, so the first test stops at once if the file is absent there.
 * The failure cases that read ErrorString() expect it to hold the name that was asked for.
 */
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "qt_print.h"
#include "support/missing_library.h"

using namespace lark;

namespace {
const char* kModule = "lark_test_module.so";
using AnswerFn = int (*)(int);
} // namespace

TEST(Library, LoadsFromProgramFolderAndResolves) {
    ASSERT_TRUE(QFile::exists(QDir(Library::ProgramFolder()).filePath(kModule)))
        << "the test module is built beside the test program";
    Library lib;
    ASSERT_TRUE(lib.Load(kModule)) << lib.ErrorString().toStdString();
    EXPECT_EQ(lib.FilePath(), QDir(Library::ProgramFolder()).filePath(kModule));
    auto answer = lib.ResolveAs<AnswerFn>("LarkTestModuleAnswer");
    ASSERT_NE(answer, nullptr);
    // The module computes x * 2 + 1, so 20 must come back as 41, which shows that the resolved
    // address is the real function and that its signature fits AnswerFn.
    EXPECT_EQ(answer(20), 41);
    EXPECT_EQ(lib.Resolve("NoSuchEntry"), nullptr);
    EXPECT_TRUE(lib.ErrorString().contains("NoSuchEntry"));
    EXPECT_TRUE(lib.Free());
    EXPECT_FALSE(lib.IsLoaded());

    // Without the suffix the same file is found.
    Library bare("lark_test_module");
    EXPECT_TRUE(bare.IsLoaded()) << bare.ErrorString().toStdString();
    // ... and so is it by a Windows-style name.
    Library dll("LARK_TEST_MODULE.DLL");
    EXPECT_TRUE(dll.IsLoaded()) << dll.ErrorString().toStdString();
    EXPECT_FALSE(Library("NO_SUCH_MODULE.DLL").IsLoaded());
}

TEST(Library, MadeMissingByTestHook) {
    {
        // The hook gets the name in upper case while Load gets it in lower case, so the match has
        // to ignore case.
        MissingLibraryScope missing({"LARK_TEST_MODULE.SO"});
        Library lib;
        EXPECT_FALSE(lib.Load(kModule));
        EXPECT_TRUE(lib.ErrorString().contains(kModule));
        EXPECT_EQ(lib.ResolveAs<AnswerFn>("LarkTestModuleAnswer"), nullptr);
    }
    Library lib;
    EXPECT_TRUE(lib.Load(kModule)) << "the hook ends with its scope";
}

TEST(Library, NeverFromWorkingFolderOrByPath) {
    QTemporaryDir dir;
    const QString name = "lark_only_here.so";
    ASSERT_TRUE(QFile::copy(QDir(Library::ProgramFolder()).filePath(kModule), dir.filePath(name)));
    const QString oldCwd = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    Library lib;
    const bool loaded = lib.Load(name);
    // The working folder belongs to the whole process, so it is put back before the checks and
    // before dir is deleted.
    QDir::setCurrent(oldCwd);
    EXPECT_FALSE(loaded) << "a library only in the working folder must not be found";
    EXPECT_TRUE(lib.ErrorString().contains(name));

    // A path part is refused outright, relative or absolute.
    EXPECT_FALSE(Library().Load(dir.filePath(name)));
    EXPECT_FALSE(Library().Load("../" + QString(kModule)));
    EXPECT_FALSE(Library().Load(""));
}
