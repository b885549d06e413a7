#pragma once
// One message box function with Windows-style flags and answers, over
// QMessageBox, or over what the program hands in instead.
#include <QString>

#include <functional>

class QWidget;

namespace lark {

// Buttons.
constexpr unsigned MB_OK = 0x0;
constexpr unsigned MB_OKCANCEL = 0x1;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x2;
constexpr unsigned MB_YESNOCANCEL = 0x3;
constexpr unsigned MB_YESNO = 0x4;
constexpr unsigned MB_RETRYCANCEL = 0x5;
constexpr unsigned MB_TYPEMASK = 0xF;
// Icons.
constexpr unsigned MB_ICONHAND = 0x10;
constexpr unsigned MB_ICONSTOP = 0x10;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONEXCLAMATION = 0x30;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONASTERISK = 0x40;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr unsigned MB_ICONMASK = 0xF0;
// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x0;
constexpr unsigned MB_DEFBUTTON2 = 0x100;
constexpr unsigned MB_DEFBUTTON3 = 0x200;
constexpr unsigned MB_DEFMASK = 0xF00;
// Modality and placement (accepted; the box is always application modal).
constexpr unsigned MB_APPLMODAL = 0x0;
constexpr unsigned MB_SYSTEMMODAL = 0x1000;
constexpr unsigned MB_TASKMODAL = 0x2000;
constexpr unsigned MB_SETFOREGROUND = 0x10000;
constexpr unsigned MB_TOPMOST = 0x40000;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Shows a modal box and returns the answer (IDOK, IDYES, ...). Closing the
// box answers IDCANCEL where it has a Cancel button, otherwise IDOK or IDNO.
int MessageBox(const QString& text, const QString& caption, unsigned style = MB_OK,
               QWidget* parent = nullptr);

// The button a box answers when it is closed without a choice, and the one
// its default flag names.
int MessageBoxEscapeAnswer(unsigned style);
int MessageBoxDefaultAnswer(unsigned style);

// How boxes reach the user: the program hands in ShowMessageBox, the modal
// QMessageBox below; another front end (or a test) hands in its own. Returns
// the function in use before; an empty function means ShowMessageBox.
using MessageBoxFunction = std::function<int(const QString& text, const QString& caption,
                                             unsigned style, QWidget* parent)>;
MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function);
int ShowMessageBox(const QString& text, const QString& caption, unsigned style, QWidget* parent);

} // namespace lark
