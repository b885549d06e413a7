/*
 * Fills a set of public function pointers from a library loaded at run time, once, in the
 * constructor; callers test a pointer for null before calling through it.
 */
#include "services/idioms/dict_export_library.h"

namespace lark {

CDictExportLibrary& CDictExportLibrary::GetInstance() {
    static CDictExportLibrary* instance = new CDictExportLibrary;
    return *instance;
}

CDictExportLibrary::CDictExportLibrary() {
    if (!m_module.Load(QString::fromLatin1(kFileName)))
        return;
    StartTmExportDlg = m_module.ResolveAs<memlexbridge::StartDlgFn>("StartTmExportDlg");
    StartTmImportDlg = m_module.ResolveAs<memlexbridge::StartDlgFn>("StartTmImportDlg");
    StopTmExportDlg = m_module.ResolveAs<memlexbridge::StopDlgFn>("StopTmExportDlg");
    StopTmImportDlg = m_module.ResolveAs<memlexbridge::StopDlgFn>("StopTmImportDlg");
    FilterDllMsgTmLk = m_module.ResolveAs<memlexbridge::FilterFn>("FilterDllMsgTmLk");
    ShowHelp = m_module.ResolveAs<memlexbridge::ShowHelpFn>("ShowHelp");
}

// The pointers go first, so none is left pointing into a freed library. GetInstance() does not
// bind again afterwards, since the constructor runs once.
void CDictExportLibrary::Unload() {
    StartTmExportDlg = nullptr;
    StartTmImportDlg = nullptr;
    StopTmExportDlg = nullptr;
    StopTmImportDlg = nullptr;
    FilterDllMsgTmLk = nullptr;
    ShowHelp = nullptr;
    m_module.Free();
}

} // namespace lark
