#pragma once
// The memory-to-dictionary library: export and import of a user dictionary
// as an XML file. Loaded by name ("memlexbridge") at run time; these are the
// entry points the program takes by name.
#include <QEvent>
#include <QObject>
#include <QWidget>

#define MEMLEXBRIDGE_API extern "C" __attribute__((visibility("default")))

namespace memlexbridge {
using StartDlgFn = int (*)(long translator, long dictionary, int direction, int guiLang,
                           QWidget* owner);
using StopDlgFn = void (*)(long translator, int direction);
using FilterFn = int (*)(QObject* receiver, QEvent* event);
using ShowHelpFn = void (*)(QWidget* owner, int context, int data);
} // namespace memlexbridge

MEMLEXBRIDGE_API int StartTmExportDlg(long translator, long dictionary, int direction, int guiLang,
                                      QWidget* owner);
MEMLEXBRIDGE_API int StartTmImportDlg(long translator, long dictionary, int direction, int guiLang,
                                      QWidget* owner);
MEMLEXBRIDGE_API void StopTmExportDlg(long translator, int direction);
MEMLEXBRIDGE_API void StopTmImportDlg(long translator, int direction);
MEMLEXBRIDGE_API int FilterDllMsgTmLk(QObject* receiver, QEvent* event);
MEMLEXBRIDGE_API void ShowHelp(QWidget* owner, int context, int data);
