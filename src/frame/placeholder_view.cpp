/*
 * Wraps a QPlainTextEdit as a document view whose text is read from and written to disk as UTF-8.
 * LoadFileByName sets the path that OnFileSave later writes to, so a save fails until a load has
 * succeeded. The Qt document's modified flag is the sole record of unsaved text: loading and
 * OnFileSave clear it, while ChangeCounter and PromptSaveChanges read it. SaveToFile writes a copy
 * and leaves both the path and the flag alone.
 */
#include "frame/placeholder_view.h"
#include "platform/atomic_write.h"

#include "controls/error_dialog.h"
#include "outside/lksettings/lksettings.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace lark {

PlaceholderTextView::PlaceholderTextView(ViewKind kind, CDocument* document, QWidget* parent)
    : CView(parent), m_kind(kind), m_edit(new QPlainTextEdit(this)) {
    setObjectName(kind == ViewKind::Source ? QStringLiteral("SourceView")
                                           : QStringLiteral("TargetView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_edit);
    setFocusProxy(m_edit);
    if (document)
        document->AddView(this);
}

bool PlaceholderTextView::LoadFileByName(const QString& path, bool withQuestions) {
    // Stored before the open, so LastLoadRequest also reports a path that could not be read.
    m_lastLoadRequest = path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (withQuestions)
            ShowErrorBox(this, IDS_FILE_ACCESS_ERROR);
        return false;
    }
    m_edit->setPlainText(QString::fromUtf8(file.readAll()));
    m_edit->document()->setModified(false);
    m_path = QFileInfo(path).absoluteFilePath();
    // The ending of the name decides, not the content: "A.RTF" gives kFormatRtf, "a.txt" gives
    // kFormatAnsiText.
    m_format =
        path.endsWith(QLatin1String(".rtf"), Qt::CaseInsensitive) ? kFormatRtf : kFormatAnsiText;
    return true;
}

void PlaceholderTextView::ActivateControl() {
    m_edit->update();
    m_edit->setFocus();
}

int PlaceholderTextView::ChangeCounter() const {
    return m_edit->document()->isModified() ? 1 : 0;
}

int PlaceholderTextView::PromptSaveChanges() {
    // Unmodified text answers IDNO without a box, so a caller goes on as if there were nothing to
    // save.
    if (!ChangeCounter())
        return IDNO;
    const int id = m_kind == ViewKind::Source ? IDS_SAVE_SOURCE_CHANGES : IDS_SAVE_TARGET_CHANGES;
    const QString name = m_path.isEmpty() ? QStringLiteral("?") : QFileInfo(m_path).fileName();
    return MessageBox(ResString(id) + name, ResString(IDS_CAPTION),
                      MB_YESNOCANCEL | MB_ICONQUESTION, this);
}

bool PlaceholderTextView::OnFileSave() {
    if (m_path.isEmpty())
        return false;
    const int error = SaveToFile(m_path);
    if (error) {
        ShowErrorBox(this, error);
        return false;
    }
    m_edit->document()->setModified(false);
    return true;
}

void PlaceholderTextView::SaveViewState(int typeOnly) {
    ++m_savedStates;
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (!gui)
        return;
    lksettings::CTextView* state = m_kind == ViewKind::Source ? gui->GetInput() : gui->GetOutput();
    // A nonzero typeOnly leaves the stored selection as it is.
    if (!typeOnly) {
        const QTextCursor c = m_edit->textCursor();
        state->Selection(c.selectionStart(), c.selectionEnd());
    }
    if (!m_path.isEmpty() && m_format >= 1 && m_format <= 9)
        gui->FileType(m_format);
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        opt->WriteReg();
    gui->WriteReg();
}

int PlaceholderTextView::SaveToFile(const QString& path) {
    // The result is a string id, which OnFileSave hands straight to ShowErrorBox; 0 means success.
    return WriteFileAtomically(path, m_edit->toPlainText().toUtf8()) ? 0 : IDS_FILE_ACCESS_ERROR;
}

} // namespace lark
