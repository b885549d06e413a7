/*
 * Translates Windows-style flag words into a QMessageBox and the clicked button back into an ID
 * answer. MessageBox() passes the call to a process-wide replaceable function, or to
 * ShowMessageBox() while that is empty. ButtonsOf() is the shared table: the box, its default
 * button and its escape answer are all derived from it.
 */
#include "platform/message_box.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <utility>

namespace lark {

namespace {

MessageBoxFunction& messageBoxFunction() {
    static MessageBoxFunction function;
    return function;
}

struct Button {
    QMessageBox::StandardButton button;
    int answer;
};

// The order counts: the default flag is an index into this list, and the escape answer may be its
// last entry. The list is never empty, since unknown types give a single OK.
std::vector<Button> ButtonsOf(unsigned style) {
    switch (style & MB_TYPEMASK) {
    case MB_OKCANCEL:
        return {{QMessageBox::Ok, IDOK}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_ABORTRETRYIGNORE:
        return {{QMessageBox::Abort, IDABORT},
                {QMessageBox::Retry, IDRETRY},
                {QMessageBox::Ignore, IDIGNORE}};
    case MB_YESNOCANCEL:
        return {
            {QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}, {QMessageBox::Cancel, IDCANCEL}};
    case MB_YESNO:
        return {{QMessageBox::Yes, IDYES}, {QMessageBox::No, IDNO}};
    case MB_RETRYCANCEL:
        return {{QMessageBox::Retry, IDRETRY}, {QMessageBox::Cancel, IDCANCEL}};
    default:
        return {{QMessageBox::Ok, IDOK}};
    }
}

QMessageBox::Icon IconOf(unsigned style) {
    // The icon is a number within the mask, not separate bits: 0x30 is the exclamation mark, not
    // stop plus question.
    switch (style & MB_ICONMASK) {
    case MB_ICONSTOP:
        return QMessageBox::Critical;
    case MB_ICONQUESTION:
        return QMessageBox::Question;
    case MB_ICONEXCLAMATION:
        return QMessageBox::Warning;
    case MB_ICONINFORMATION:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int MessageBoxDefaultAnswer(unsigned style) {
    const std::vector<Button> buttons = ButtonsOf(style);
    // For style 0x123 the buttons are Yes, No, Cancel and the index is 1, so the answer is IDNO.
    // An index past the end, such as MB_DEFBUTTON3 with two buttons, falls back to the first.
    // ShowMessageBox() uses the same rule.
    const size_t index = (style & MB_DEFMASK) >> 8;
    return buttons[index < buttons.size() ? index : 0].answer;
}

int MessageBoxEscapeAnswer(unsigned style) {
    const std::vector<Button> buttons = ButtonsOf(style);
    for (const Button& b : buttons)
        if (b.answer == IDCANCEL)
            return IDCANCEL;
    // Boxes without Cancel: OK closes an OK box; Yes/No and Abort boxes give
    // their last, most cautious button.
    return buttons.back().answer;
}

MessageBoxFunction SetMessageBoxFunction(MessageBoxFunction function) {
    return std::exchange(messageBoxFunction(), std::move(function));
}

int MessageBox(const QString& text, const QString& caption, unsigned style, QWidget* parent) {
    // A replacement that wants the real box must call ShowMessageBox(); calling MessageBox() would
    // come back to itself.
    if (const MessageBoxFunction& function = messageBoxFunction())
        return function(text, caption, style, parent);
    return ShowMessageBox(text, caption, style, parent);
}

int ShowMessageBox(const QString& text, const QString& caption, unsigned style, QWidget* parent) {
    QMessageBox box(IconOf(style), caption, text, QMessageBox::NoButton,
                    parent ? parent : QApplication::activeWindow());
    // Texts carry file names, dictionary entries and other outside words:
    // never read as markup, so nothing in them becomes a link.
    box.setTextFormat(Qt::PlainText);
    const std::vector<Button> buttons = ButtonsOf(style);
    for (const Button& b : buttons)
        box.addButton(b.button);
    const size_t def = (style & MB_DEFMASK) >> 8;
    // The button is looked up among those already added, so this follows the loop above.
    box.setDefaultButton(buttons[def < buttons.size() ? def : 0].button);
    if (style & (MB_TOPMOST | MB_SETFOREGROUND))
        box.setWindowFlag(Qt::WindowStaysOnTopHint, (style & MB_TOPMOST) != 0);
    // Naming the escape button keeps Qt from choosing one itself, so closing the box agrees with
    // MessageBoxEscapeAnswer(): IDNO for Yes/No, IDIGNORE for Abort/Retry/Ignore.
    const int escape = MessageBoxEscapeAnswer(style);
    for (const Button& b : buttons)
        if (b.answer == escape)
            box.setEscapeButton(b.button);
    box.exec();
    const QMessageBox::StandardButton clicked = box.standardButton(box.clickedButton());
    for (const Button& b : buttons)
        if (b.button == clicked)
            return b.answer;
    // Reached when the clicked button matches no entry, for instance when there was no click.
    return escape;
}

} // namespace lark
