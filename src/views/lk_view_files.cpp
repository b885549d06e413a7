// CLKView: document files, find and replace, and printing. The commands
// themselves live in document_files, find_replace and printing; this part
// of the view hands them the view and its frame.
#include "views/lk_view.h"

#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "platform/message_box.h"
#include "views/document_files.h"
#include "views/find_replace.h"
#include "views/printing.h"

#include <QPrinter>

namespace lark {

// The view as the file and search commands see it; a child of the view, so
// that it lives as long as the view and the dialogs the view owns.
class LKViewFiles : public QObject, public FileViewContext, public FindReplaceView {
public:
    explicit LKViewFiles(CLKView* view) : QObject(view), m_view(view) {
        setObjectName(QStringLiteral("LKViewFiles"));
    }

    static LKViewFiles& Of(CLKView* view) {
        for (QObject* child : view->children())
            if (auto* f = dynamic_cast<LKViewFiles*>(child))
                return *f;
        return *new LKViewFiles(view);
    }

    // FileViewContext and FindReplaceView
    TextControl* Control() override { return m_view->Control(); }
    QWidget* Owner() override { return m_view; }
    bool IsSourceView() const override { return m_view->IsInputView(); }
    QString Path() const override { return m_view->GetFilePath(); }
    void SetPath(const QString& path) override { m_view->SetFilePath(path); }
    int Format() const override { return m_view->FileFormat(); }
    void SetFormat(int format) override { m_view->SetFileFormat(format); }
    int ChangeCounter() const override { return m_view->RawChangeCounter(); }
    void SetChangeCounter(int count) override { m_view->SetChangeCounter(count); }
    bool SystemMode() const override { return m_view->SystemMode(); }
    void SetSystemMode(bool on) override { m_view->SetSystemMode(on); }
    // The bar follows the path; this redraws it with the page indicator.
    void SetFileNameText(const QString&) override { m_view->SetFilePath(m_view->GetFilePath()); }
    QString OtherViewPath() const override {
        ILKTextView* other =
            m_view->IsInputView() ? m_view->GetFrameOutputView() : m_view->GetFrameInputView();
        return other ? other->FilePath() : QString();
    }
    bool NormalView() const override { return m_view->IsNormalView(); }
    void SetNormalView(bool normal) override {
        if (normal)
            m_view->OnViewNormal();
        else
            m_view->OnViewPage();
    }
    void SetPageExtent(bool repaint) override { m_view->SetTXExtent(repaint); }
    void SetRemovedHyphens(int count) override { m_view->m_nRemovedHyphens = count; }
    void FocusControl() override {
        if (TextControl* c = m_view->Control())
            c->setFocus();
    }
    void NoteNewText() override { m_view->NoteNewText(); }
    int GuiLang() const override { return m_view->m_nGuiLang; }
    bool HasParentFrame() const override { return m_view->GetParentFrame() != nullptr; }
    ViewFrameServices& Frame() override {
        if (auto* services = dynamic_cast<ViewFrameServices*>(m_view->GetParentFrame()))
            return *services;
        return ViewFrameServices::None();
    }
    QWidget* FindDialog() const override { return m_view->m_findDialog; }
    void SetFindDialog(QWidget* dialog) override { m_view->m_findDialog = dialog; }

private:
    CLKView* m_view;
};

// ---------------------------------------------------------------------------
// files

int CLKView::LoadFile(bool askFormat, bool interactive, const QString& name) {
    return DocumentFiles(LKViewFiles::Of(this)).LoadFile(askFormat, interactive, name);
}

bool CLKView::LoadFile(const QString& path, int format) {
    // a file the view reopens by itself: no questions, but a failure is told
    m_nFormat = format;
    m_strPath = path;
    const int loaded = DocumentFiles(LKViewFiles::Of(this)).LoadFile(false, false, QString(), true);
    if (loaded) {
        if (CDocument* doc = GetDocument())
            doc->SetModifiedFlag(false);
        UpdateStatusText();
    }
    return loaded != 0;
}

bool CLKView::LoadFileByName(const QString& path, bool withQuestions) {
    return DocumentFiles(LKViewFiles::Of(this)).LoadFile(false, withQuestions, path, true) != 0;
}

bool CLKView::OpenFileByName(const QString& path) {
    return DocumentFiles(LKViewFiles::Of(this)).OpenFile(path) != 0;
}

void CLKView::OnFileNew() {
    DocumentFiles(LKViewFiles::Of(this)).OnFileNew();
}

void CLKView::OnFileOpen() {
    DocumentFiles(LKViewFiles::Of(this)).OnFileOpen();
}

void CLKView::OnFileSaveAs() {
    DocumentFiles(LKViewFiles::Of(this)).OnFileSaveAs();
}

bool CLKView::OnFileSave() {
    DocumentFiles(LKViewFiles::Of(this)).OnFileSave();
    return m_nChangeCounter == 0;
}

int CLKView::SaveToFile(const QString& path) {
    return DocumentFiles(LKViewFiles::Of(this)).SaveToFile(path);
}

int CLKView::PromptSaveChanges() {
    const int answer = DocumentFiles(LKViewFiles::Of(this)).PromptSaveChanges();
    return answer < 0 ? IDNO : answer; // nothing to ask: as if No
}

// ---------------------------------------------------------------------------
// find and replace

void CLKView::OnEditFindReplace(bool replace) {
    if (onFindReplace) {
        onFindReplace(this, replace);
        return;
    }
    ShowFindReplace(LKViewFiles::Of(this), !replace);
}

// ---------------------------------------------------------------------------
// printing

bool CLKView::OnPreparePrinting(CPrintInfo* info) {
    const ViewSettingsRecord* rec = Settings();
    if (!rec || !m_control || !info)
        return false;
    auto* printer = dynamic_cast<QPrinter*>(info->m_device);
    if (!printer) {
        // a plain paint device (a PDF writer): no dialog, the record's pages
        info->SetMaxPage(m_control->PageCount(int(PrintTextRect(*rec).height())));
        return true;
    }
    return PreparePrinting(this, *rec, m_control, info, printer);
}

void CLKView::OnFilePrint() {
    if (!m_control || !m_control->HasText())
        return;
    // The printer chosen in File / Print Setup prints; its page is the
    // view's own (PreparePrinting sets it).
    QPrinter printer(QPrinter::HighResolution);
    if (CLKApp* app = CLKApp::Instance())
        ApplyPrinterChoice(app->PrinterSettings(), &printer);
    PrintView(this, &printer);
}

void CLKView::OnPrint(QPainter* painter, CPrintInfo* info) {
    if (const ViewSettingsRecord* rec = Settings())
        PrintViewPage(painter, *rec, m_control, info);
}

} // namespace lark
