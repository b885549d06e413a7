// The edit menu's clipboard and undo commands and Exit. Their keys work in
// the text views on their own; the menu entries and buttons carry the same
// work to the active view's control, and their states follow that control:
// something to undo or redo, a selection, text on the clipboard.
#include "frame/main_frame.h"
#include "frame/view_access.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

namespace lark {

namespace {
constexpr int ID_EDIT_CLEAR = 32800;
constexpr int ID_EDIT_COPY = 57634;
constexpr int ID_EDIT_CUT = 57635;
constexpr int ID_EDIT_PASTE = 57637;
constexpr int ID_EDIT_UNDO = 57643;
constexpr int ID_EDIT_REDO = 57644;
constexpr int ID_APP_EXIT = 57665;

bool clipboardOffersText() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    return mime && (mime->hasText() || mime->hasImage() || mime->hasHtml() ||
                    mime->hasFormat(QStringLiteral("text/rtf")));
}
} // namespace

TextControl* CMainFrame::ActiveControl() const {
    return ControlOf(dynamic_cast<ILKTextView*>(GetActiveView()));
}

void CMainFrame::RegisterEditCommands() {
    // The control does the work; a command without a view does nothing.
    auto onControl = [this](void (*work)(TextControl*)) {
        return [this, work] {
            if (TextControl* c = ActiveControl())
                work(c);
        };
    };
    OnCommand(ID_EDIT_UNDO, onControl([](TextControl* c) { c->Undo(); }));
    OnCommand(ID_EDIT_REDO, onControl([](TextControl* c) { c->Redo(); }));
    OnCommand(ID_EDIT_CUT, onControl([](TextControl* c) { c->Cut(); }));
    OnCommand(ID_EDIT_COPY, onControl([](TextControl* c) { c->Copy(); }));
    OnCommand(ID_EDIT_PASTE, onControl([](TextControl* c) { c->Paste(); }));
    OnCommand(ID_EDIT_CLEAR, onControl([](TextControl* c) { c->Clear(); }));
    OnCommand(ID_APP_EXIT, [this] { close(); });

    // Disabled while the engine works, and when the active view has nothing
    // for the command.
    auto when = [this](bool (*test)(const TextControl*)) {
        return [this, test](CCmdUI& ui) {
            const TextControl* c = ActiveControl();
            ui.Enable(!isbusy && c && test(c));
        };
    };
    // Undo: only the user's own changes (loading a text leaves none).
    OnUpdateCommandUI(ID_EDIT_UNDO, [this](CCmdUI& ui) {
        auto* view = dynamic_cast<ILKTextView*>(GetActiveView());
        const TextControl* c = ControlOf(view);
        ui.Enable(!isbusy && c && c->GetUndoKind() != UndoKind::None && view->ChangeCounter() > 1);
    });
    OnUpdateCommandUI(ID_EDIT_REDO, when([](const TextControl* c) { return c->CanRedo(); }));
    auto hasSelection = [](const TextControl* c) { return c->Cursor().hasSelection(); };
    for (int id : {ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_CLEAR})
        OnUpdateCommandUI(id, when(hasSelection));
    OnUpdateCommandUI(ID_EDIT_PASTE,
                      when([](const TextControl*) { return clipboardOffersText(); }));
}

} // namespace lark
