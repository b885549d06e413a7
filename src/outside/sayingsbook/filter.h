#pragma once
// The idiom dialog library: its message filter and the registry of its own windows.
#include <QEvent>
#include <QObject>
#include <QWidget>

namespace sayingsbook {

// The library's message filter.
// Non-zero when the message belonged to one of the library's windows.
int SYBKPreTranslateMessage(QObject* receiver, QEvent* event);

// The library's modeless windows register here so that its filter knows them.
void RegisterWindow(QWidget* window);
void UnregisterWindow(QWidget* window);

} // namespace sayingsbook
