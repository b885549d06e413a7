// Files dropped on the frame: the first file dropped on one of the two text
// controls replaces that view's text, as opening it would.
#include "controls/make_program_path.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "views/document_files.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

namespace lark {

namespace {

constexpr int kStrCaption = 61227;
constexpr int kStrNotOurDocument = 61193;
constexpr int kStrSaveSourceChanges = 61245;
constexpr int kStrSaveChangesEnd = 61246;
constexpr int kStrSaveTargetChanges = 61247;
constexpr int kStrUntitled = 61228;
constexpr int kStrIdenticalFiles = 61248;
constexpr int kStrHelpFile = 34001;
// Title of the loader's file dialog (never shown for a drop).
constexpr int kDropTitleId = 0x8024;

// A missing resource text gives a fixed title, so the message boxes below do not open with an
// empty caption.
QString BoxCaption() {
    const QString caption = ResString(kStrCaption);
    return caption.isEmpty() ? QStringLiteral("Larkspire") : caption;
}

// The text control that holds `widget` (its viewport or the control itself).
TextControl* ControlHolding(QWidget* widget) {
    // The walk starts at the widget itself and goes up through its parents. A null widget skips
    // the loop, so a point over no child gives null.
    for (QWidget* w = widget; w; w = w->parentWidget())
        if (auto* control = qobject_cast<TextControl*>(w))
            return control;
    return nullptr;
}

// Keeps the order of the dropped urls and leaves out those that are not local files. Null data
// gives an empty list, which the three event handlers take as nothing to accept.
QStringList LocalFiles(const QMimeData* data) {
    QStringList files;
    if (!data)
        return files;
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            files.append(url.toLocalFile());
    return files;
}

} // namespace

// Accepts as soon as one local file is carried. Neither the place nor the extension is looked at
// yet; OnDropFiles judges both once the file is let go.
void CMainFrame::dragEnterEvent(QDragEnterEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dragMoveEvent(QDragMoveEvent* event) {
    if (!LocalFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event) {
    const QStringList files = LocalFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    // The event's position is in the frame's own coordinates, which is what childAt expects in
    // OnDropFiles.
    OnDropFiles(files, event->position().toPoint());
}

// Works in a fixed order: find the view under the point, check the extension, offer to save, load,
// then reset what depended on the old text. Each return before the load leaves the control's text
// as it was.
void CMainFrame::OnDropFiles(const QStringList& files, const QPoint& point) {
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    if (!source || !target)
        return;
    // childAt gives the innermost child, often the viewport inside the control, so ControlHolding
    // climbs from there. A pane or a bar leads to neither text control and ends in the beep.
    QWidget* under = childAt(point);
    TextControl* hit = ControlHolding(under);
    CLKView* view = nullptr;
    if (hit && hit == source->Control())
        view = source;
    else if (hit && hit == target->Control())
        view = target;
    if (!view) {
        QApplication::beep();
        return;
    }
    if (files.isEmpty() || files.first().isEmpty())
        return;
    const QString name = files.first();
    const bool isSource = view == source;

    // The extension is what follows the last dot: "notes.old.rtf" gives "rtf". A name without a
    // dot gets -1 and is refused like an unknown extension.
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    const int format = dot < 0 ? -1 : KnownFileFormatFromExtension(name.mid(dot + 1));
    if (format < 0) {
        MessageBox(ResString(kStrNotOurDocument), BoxCaption(), MB_OK, this);
        return;
    }

    // Asked before anything is replaced. Cancel gives up the drop, No goes on and lets the changes
    // go, Yes saves first.
    if (view->ChangeCounter() != 0) {
        const QString viewName =
            view->FilePath().isEmpty() ? ResString(kStrUntitled) : view->FilePath();
        const QString question =
            ResString(isSource ? kStrSaveSourceChanges : kStrSaveTargetChanges) + viewName +
            ResString(kStrSaveChangesEnd);
        const int answer =
            MessageBox(question, BoxCaption(), MB_YESNOCANCEL | MB_ICONQUESTION, this);
        if (answer == IDCANCEL)
            return;
        if (answer == IDYES) {
            view->OnFileSave();
            // A counter that is still not zero means the save did not go through, so the drop is
            // given up rather than overwrite unsaved text.
            if (view->ChangeCounter() != 0)
                return;
        }
    }
    if (isSource)
        SetScenarioChanged(3, true);

    // A failed drop keeps the view's change state: the text the user had is
    // still unsaved, and must still be asked about.
    const int changeCounter = view->RawChangeCounter();
    const QString otherPath = (isSource ? target : source)->FilePath();
    // Zero is success, a positive value is the id of the text to show, and -1 means that the
    // loader has already told the user.
    int failure = 0;
    if (otherPath == name) {
        failure = kStrIdenticalFiles;
    } else {
        TextControl* control = view->Control();
        // The guard lives to the end of this block, so it spans both the load and the putting back
        // of the old text.
        SystemModeGuard quiet(view);
        // The loader empties the control before it reads; what the user had
        // comes back when the file cannot be read.
        TextTransfer before;
        before.kind = TextTransfer::Own;
        before.selectionOnly = false;
        // False without a control or when saving fails; the load is still tried, but there is then
        // nothing to put back.
        const bool kept = control && control->Save(before);
        // The loader gets a copy, so name is still the dropped path when it is stored in the view
        // below.
        QString loaded = name;
        // The loader shows its own message when it fails.
        if (LoadTextFile(under, control, loaded, format, kDropTitleId, otherPath, true) < 0) {
            failure = -1;
            if (kept && control) {
                before.selectionOnly = false;
                control->Load(before);
            }
        }
    }
    if (failure != 0) {
        view->SetFilePath(QString());
        view->SetChangeCounter(changeCounter);
        if (failure > 0)
            ShowFrameErrorBox(failure);
        return;
    }

    TextControl* control = view->Control();
    if (isSource) {
        // Done before the language identification, which reads the control's text and so sees it
        // without what is removed here.
        if (format == kFormatWord || format == kFormatRtf) {
            SystemModeGuard quiet(view);
            view->m_nRemovedHyphens = RemoveMarkerChars(control);
        }
        QString help = ResString(kStrHelpFile);
        MakeProgramPath(help);
        const int analysis =
            tonguedetect::LngIdentify(control->PlainText(), g_nTransDir, GetInstalledTransDirMask(),
                                      tonguedetect::kLoadedDocument, m_nGuiLang, this, help, 1);
        AssiSourceOpened();
        ApplyLoadAnalysis(analysis);
        ClearUnknownWords();
        AutoUnknownWordCheck();
    }
    ClearUnknownWords();
    ClearTranslations();
    ClearWordAlternatives();
    m_internalTM.removeAll();
    view->SetFileFormat(format);
    view->NoteNewText();
    view->SetFilePath(name);
    // Comes after the load and the removal of marker characters, so that whatever they counted as
    // changes is wiped and an untouched file does not raise the save question at the next drop.
    view->SetChangeCounter(0);
    StartStatistics();
    if (m_pStatDlg)
        m_pStatDlg->SetRunning(false);
}

} // namespace lark
