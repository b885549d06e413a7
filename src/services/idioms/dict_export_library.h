#pragma once
// A loader of the memory-to-dictionary library memlexbridge: binds its six
// entry points by name. The application binds that library itself at start-up;
// this loader is complete but nothing in the program uses it.
#include "outside/memlexbridge/memlexbridge.h"
#include "platform/library.h"

namespace lark {

class CDictExportLibrary {
public:
    static constexpr const char* kFileName = "memlexbridge.DLL";

    // The one instance, made (and bound) on first use, never deleted.
    static CDictExportLibrary& GetInstance();

    // Loads the library and takes each entry point by name; when the library
    // is missing all six stay null, a missing entry point alone stays null.
    CDictExportLibrary();
    CDictExportLibrary(const CDictExportLibrary&) = delete;
    CDictExportLibrary& operator=(const CDictExportLibrary&) = delete;

    // Clears the six entry points and frees the library.
    void Unload();

    bool IsLoaded() const { return m_module.IsLoaded(); }

    memlexbridge::StartDlgFn StartTmExportDlg = nullptr;
    memlexbridge::StartDlgFn StartTmImportDlg = nullptr;
    memlexbridge::StopDlgFn StopTmExportDlg = nullptr;
    memlexbridge::StopDlgFn StopTmImportDlg = nullptr;
    memlexbridge::FilterFn FilterDllMsgTmLk = nullptr;
    memlexbridge::ShowHelpFn ShowHelp = nullptr;

private:
    Library m_module;
};

} // namespace lark
