// The Edit menu, page set-up and the Format menu on the active view's
// control, the two hidden commands that show and hide the engine's own
// windows, and Exit. Paste has logic of its own: a long plain text pasted
// into the source is given to the language identification and its passage
// to the unknown-word check.
#include "app/lk_doc.h"
#include "controls/color_box.h"
#include "controls/make_program_path.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "platform/res_string.h"
#include "views/page_setup.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QKeyEvent>
#include <QMimeData>
#include <QPointer>

namespace lark {

using namespace cmd;

namespace {

// Texts longer than this are worth identifying and checking.
constexpr int kLongPaste = 100;
// Flags of the language identification for a pasted text.
constexpr int kPasteIdentifyFlags = 4100;
constexpr int kStrHelpFile = 34001;

// The colours every colour dialog of the frame starts with as its custom
// colours: the colour box's fourteen, a light green and a light pink. What
// the user defines there lasts until the program ends.
void InstallCustomColors() {
    static bool done = false;
    if (done)
        return;
    done = true;
    const auto& boxColors = CColorBox::ColorTable();
    for (int i = 0; i < CColorBox::kFixedColors; ++i)
        QColorDialog::setCustomColor(i, boxColors[size_t(i)]);
    QColorDialog::setCustomColor(14, QColor(0x80, 0xFF, 0x80));
    QColorDialog::setCustomColor(15, QColor(0xFF, 0x80, 0xFF));
}

// The keys of the clipboard and undo commands: the text controls would take
// them for themselves, so the frame takes them first and runs the commands,
// which may do more than the control would (paste identifies the language).
class EditKeyRouter : public QObject {
public:
    EditKeyRouter(CMainFrame* frame) : QObject(frame), m_frame(frame) {
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress || !m_frame)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || widget->window() != m_frame)
            return false;
        auto* control = qobject_cast<TextControl*>(widget);
        if (!control)
            control = qobject_cast<TextControl*>(widget->parentWidget());
        // Only the two text views; panes keep their own keys.
        if (!control || (control != ControlOf(m_frame->GetInputView()) &&
                         control != ControlOf(m_frame->GetOutputView())))
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        const QKeySequence pressed(key->keyCombination());
        CommandRegistry* commands = m_frame->Commands();
        for (int id : {ID_EDIT_UNDO, ID_EDIT_REDO, ID_EDIT_CUT, ID_EDIT_COPY, ID_EDIT_PASTE}) {
            if (!commands->IsDefined(id) || !commands->Action(id)->shortcuts().contains(pressed))
                continue;
            if (!commands->Execute(id))
                QApplication::beep();
            return true;
        }
        return false;
    }

private:
    QPointer<CMainFrame> m_frame;
};

} // namespace

TextControl* CMainFrame::ActiveControl() const {
    return ControlOf(dynamic_cast<ILKTextView*>(GetActiveView()));
}

CLKView* CMainFrame::ActiveLKView() const {
    return dynamic_cast<CLKView*>(GetActiveView());
}

bool CMainFrame::IsSourceActive() const {
    CLKView* view = ActiveLKView();
    return view && view->IsInputView();
}

void CMainFrame::RegisterEditCommands() {
    InstallCustomColors();
    new EditKeyRouter(this);
    auto onControl = [this](void (*work)(TextControl*)) {
        return [this, work] {
            if (TextControl* c = ActiveControl())
                work(c);
        };
    };
    OnCommand(ID_SHOW_ENGINE_WINDOWS, [] {
        if (g_hTranslator != -1)
            relay32::MakeWindowsVisible();
    });
    OnCommand(ID_HIDE_ENGINE_WINDOWS, [] {
        if (g_hTranslator != -1)
            relay32::MakeWindowsInVisible();
    });
    OnCommand(ID_EDIT_UNDO, [this] { OnEditUndo(); });
    OnCommand(ID_EDIT_REDO, onControl([](TextControl* c) { c->Redo(); }));
    OnCommand(ID_EDIT_CUT, onControl([](TextControl* c) { c->Cut(); }));
    OnCommand(ID_EDIT_COPY, onControl([](TextControl* c) { c->Copy(); }));
    OnCommand(ID_EDIT_PASTE, [this] { OnEditPaste(); });
    OnCommand(ID_EDIT_CLEAR, onControl([](TextControl* c) { c->Clear(); }));
    OnCommand(ID_FILE_PAGE_SETUP, [this] { OnFilePageSetup(); });
    OnCommand(ID_APP_EXIT, [this] { close(); });
    OnCommand(ID_ALIGN_LEFT, [this] { SetParagraphAlignment(1); });
    OnCommand(ID_ALIGN_RIGHT, [this] { SetParagraphAlignment(2); });
    OnCommand(ID_ALIGN_CENTER, [this] { SetParagraphAlignment(3); });
    OnCommand(ID_ALIGN_JUSTIFY, [this] { SetParagraphAlignment(4); });
    OnCommand(ID_FORMAT_BOLD, [this] { ToggleCharAttribute(kBoldOn, kBoldOff); });
    OnCommand(ID_FORMAT_ITALIC, [this] { ToggleCharAttribute(kItalicOn, kItalicOff); });
    OnCommand(ID_FORMAT_UNDERLINE, [this] { ToggleCharAttribute(kUnderlineOn, kUnderlineOff); });
    OnCommand(ID_FORMAT_FONT, [this] {
        if (TextControl* c = ActiveControl()) {
            c->ShowFontDialog();
            OnTNPosChanged();
        }
    });
    OnCommand(ID_FORMAT_COLOR, [this] { OnFormatColor(); });
    OnUpdateCommandUI(ID_EDIT_REDO, [this](CCmdUI& ui) {
        const TextControl* c = ActiveControl();
        ui.Enable(!isbusy && c && c->CanRedo());
    });

    RegisterViewCommands();
    RegisterFormatBar();
    RegisterCharMapCommands();
    // Last: the state table takes over every state registered before it.
    RegisterCommandStates();
}

void CMainFrame::OnEditUndo() {
    if (CLKView* view = ActiveLKView())
        view->DoUndo();
}

void CMainFrame::OnEditPaste() {
    CLKView* view = ActiveLKView();
    TextControl* control = ControlOf(view);
    const bool intoSource = view && view->IsInputView();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    // A long plain text in the source may be in another language than the
    // direction's source language.
    if (intoSource && mime && mime->hasText()) {
        const QString text = mime->text();
        if (text.size() > kLongPaste) {
            QString help = ResString(kStrHelpFile);
            MakeProgramPath(help);
            const int analysis =
                tonguedetect::LngIdentify(text, g_nTransDir, GetInstalledTransDirMask(),
                                          kPasteIdentifyFlags, m_nGuiLang, this, help, 1);
            ApplyLoadAnalysis(analysis);
        }
    }
    mime = QApplication::clipboard()->mimeData();
    if (!mime || !control)
        return;
    if (!mime->hasText()) {
        // No plain text: the control takes what it understands.
        control->Paste();
        return;
    }
    // Plain text always goes in unformatted.
    const QString text = mime->text();
    int first = 0, second = 0;
    view->GetSelection(&first, &second);
    const int lower = qMin(first, second);
    control->ReplaceSelection(text);
    view->GetSelection(&first, &second);
    const int upper = qMax(first, second);
    if (upper - lower > kLongPaste && intoSource)
        AutoCheckUnknownWords(lower, upper);
}

void CMainFrame::OnFilePageSetup() {
    CLKView* view = ActiveLKView();
    if (!view || !m_document)
        return;
    CPageSetupDlg dialog(this);
    const bool source = view->IsInputView();
    ViewSettingsRecord& record =
        source ? m_document->m_inputSettings : m_document->m_outputSettings;
    dialog.m_bSource = source ? 1 : 0;
    dialog.m_nPageType = record.pageType;
    dialog.m_nLeft = record.leftBorder;
    dialog.m_nRight = record.rightBorder;
    dialog.m_nTop = record.topBorder;
    dialog.m_nBottom = record.bottomBorder;
    dialog.m_bPortrait = record.portrait;
    if (dialog.exec() != QDialog::Accepted)
        return;
    record.pageType = dialog.m_nPageType;
    record.leftBorder = dialog.m_nLeft;
    record.rightBorder = dialog.m_nRight;
    record.topBorder = dialog.m_nTop;
    record.bottomBorder = dialog.m_nBottom;
    record.portrait = dialog.m_bPortrait;
    view->SetTXExtent(false);
    view->SetTXZoom(true);
}

bool CMainFrame::ChooseColor(const QColor& initial, QColor* chosen, QWidget* parent) {
    InstallCustomColors();
    QColorDialog dialog(initial, parent);
    dialog.setObjectName(QStringLiteral("ColorDialog"));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    *chosen = dialog.selectedColor();
    return chosen->isValid();
}

void CMainFrame::OnFormatColor() {
    TextControl* control = ActiveControl();
    if (!control)
        return;
    QColor colour;
    if (!ChooseColor(m_wndColorBox->CustomColor(), &colour, this))
        return;
    m_wndColorBox->SetCustomColor(colour);
    control->SetTextColor(colour);
}

void CMainFrame::SetParagraphAlignment(int alignment) {
    TextControl* control = ActiveControl();
    if (!control || alignment < 1 || alignment > 4)
        return;
    if (int(control->GetAlignment()) != alignment)
        control->SetAlignment(Alignment(alignment));
}

void CMainFrame::ToggleCharAttribute(quint32 on, quint32 off) {
    TextControl* control = ActiveControl();
    if (!control)
        return;
    control->ChangeCharAttributes((control->CharAttributes() & on) ? off : on);
}

} // namespace lark
