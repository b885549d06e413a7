/*
 * Checks that the loader's six entry points are bound together and cleared together: constructing
 * the object loads the library, and Unload or a missing file leaves them null.
 */
#include "services/idioms/dict_export_library.h"
#include "support/missing_library.h"

#include <gtest/gtest.h>

using lark::CDictExportLibrary;

TEST(DictExportLibrary, BindsAllSixEntryPointsAndUnloadClearsThem) {
    CDictExportLibrary lib;
    ASSERT_TRUE(lib.IsLoaded());
    EXPECT_TRUE(lib.StartTmExportDlg && lib.StartTmImportDlg && lib.StopTmExportDlg &&
                lib.StopTmImportDlg && lib.FilterDllMsgTmLk && lib.ShowHelp);
    lib.Unload();
    EXPECT_FALSE(lib.IsLoaded());
    // Joined with "or", so a single pointer left set fails the check.
    EXPECT_FALSE(lib.StartTmExportDlg || lib.StartTmImportDlg || lib.StopTmExportDlg ||
                 lib.StopTmImportDlg || lib.FilterDllMsgTmLk || lib.ShowHelp);
}

TEST(DictExportLibrary, MissingLibraryLeavesEveryEntryPointNull) {
    // Must stand before the object, whose constructor does the loading.
    lark::MissingLibraryScope missing({QString::fromLatin1(CDictExportLibrary::kFileName)});
    CDictExportLibrary lib;
    EXPECT_FALSE(lib.IsLoaded());
    EXPECT_FALSE(lib.StartTmExportDlg || lib.StartTmImportDlg || lib.StopTmExportDlg ||
                 lib.StopTmImportDlg || lib.FilterDllMsgTmLk || lib.ShowHelp);
    lib.Unload(); // nothing to free: harmless
}

TEST(DictExportLibrary, GetInstanceIsOneObject) {
    EXPECT_EQ(&CDictExportLibrary::GetInstance(), &CDictExportLibrary::GetInstance());
}
