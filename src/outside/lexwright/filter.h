#pragma once
// The dictionary-editing library: its message filter and the registry of its own windows.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace lexwright {

// Entry 2 of the library: the first filter of the application's chain.
// Non-zero when the message belonged to one of the library's windows.
int LWPreTranslateMessage(QObject* receiver, QEvent* event);

// The library's modeless windows register here so that its filter knows them.
void RegisterWindow(QWidget* window);
void UnregisterWindow(QWidget* window);
// Shows (non-zero) or hides the library's windows.
void SetVisibleState(int visible);

} // namespace lexwright
