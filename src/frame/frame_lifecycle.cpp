// The frame's window: creation, first showing, closing, and what the
// application and the document ask of it.
#include "frame/main_frame.h"

#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "controls/lk_splitter_wnd.h"
#include "outside/lksettings/lksettings.h"
#include "platform/profile.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontDatabase>
#include <QStatusBar>
#include <QTextEdit>

namespace lark {

bool CMainFrame::LoadFrame() {
    QRect rect;
    if (!PreCreateWindow(rect))
        return false;
    setGeometry(rect);
    setWindowTitle(QStringLiteral("Larkspire"));
    if (OnCreate() != 0)
        return false;
    return OnCreateClient();
}

int CMainFrame::OnCreate() {
    setStatusBar(m_wndStatusBar);
    m_hIcon = windowIcon();
    m_nCharMapSet = 1;
    m_bSystemColors = 1;
    m_crFace = palette().color(QPalette::Button);
    m_crLight = palette().color(QPalette::Light);
    m_strDesignDir = QCoreApplication::applicationDirPath() + "/Design/";
    m_nDesignType = GetProfileInt(QStringLiteral("Design"), QStringLiteral("Type"), 0);
    m_nToolbarSize = GetProfileInt(QStringLiteral("Toolbar"), QStringLiteral("Size"), 2);
    if (lksettings::CLKGui* gui = lksettings::GetPLKGui())
        m_bSplitHorizontal = gui->SplitHorizontal() == 1 ? 1 : 0;
    m_bSplitHorizontalNext = m_bSplitHorizontal;
    // The hidden text control "HC" carries formatted text between the views.
    CLKApp* app = CLKApp::Instance();
    QWidget* hidden =
        (app && app->CreateTextControl()) ? app->CreateTextControl()(this) : new QTextEdit(this);
    hidden->setObjectName(QStringLiteral("HC"));
    hidden->hide();
    m_hHiddenText = hidden;
    m_commands->AttachTo(this);
    return 0;
}

void CMainFrame::ClearBusyFlags() {
    isbusy = 0;
    isbusychange = 0;
}

void CMainFrame::OnFillFontBoxes() {
    m_wndFontNameBox->clear();
    m_wndFontNameBox->addItems(QFontDatabase::families());
    m_wndFontSizeBox->clear();
    for (int size : QFontDatabase::standardSizes())
        m_wndFontSizeBox->addItem(QString::number(size));
}

// The caret notification refreshes the boxes and the sentence pane; both
// arrive with their own parts, so there is nothing to refresh yet.
void CMainFrame::OnCaretMoved() {}

void CMainFrame::InitialShowWindow(int showCommand) {
    if (showCommand == 0)
        return;
    show();
    InitialUpdateFrame();
}

void CMainFrame::FinishTranslation(ILKTextView*) {
    TransLoop = 0;
    TransLoopPre = 0;
    m_nRunLimit = 0;
}

bool CMainFrame::AssistantWindowExists() const {
    return m_pAssistant && m_pAssistant->Window() != nullptr;
}

void CMainFrame::ShowAssistantForClosing() {
    if (m_pAssistant)
        m_pAssistant->CreateState(11, true, false);
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (m_document && !m_document->CanCloseFrame(this)) {
        event->ignore();
        return;
    }
    CFrameWnd::closeEvent(event);
}

ILKFrame* CreateMainFrame(CLKDoc* document) {
    auto* frame = new CMainFrame(document);
    if (!frame->LoadFrame()) {
        delete frame;
        return nullptr;
    }
    return frame;
}

} // namespace lark
