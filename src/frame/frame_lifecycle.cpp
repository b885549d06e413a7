// The frame between its creation and its end: the first showing, the
// settings kept in the profile and the options library, activation, the
// caret refresh, the interface-language pop-up, the pane colours, and
// closing, by the user and at the end of the session.
#include "app/assistant_states.h"
#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "app/projekt.h"
#include "controls/color_box.h"
#include "controls/lk_splitter_wnd.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/bars/command_bars.h"
#include "platform/bars/docking_pane_manager.h"
#include "platform/bars/looks.h"
#include "platform/ini_file.h"
#include "platform/messages.h"
#include "platform/profile.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "platform/trace.h"

#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLayout>
#include <QMenu>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>
#include <utility>

namespace lark {

namespace {
// Set once the session asked whether it may end.
const char* const kSessionQueried = "larkSessionQueried";

// The look command of each look number.
int lookCommand(int designType) {
    switch (designType) {
    case 0:
        return 33068;
    case 1:
        return 33067;
    case 2:
        return 33066;
    case 4:
        return 34034;
    case 5:
        return 34035;
    case 6:
        return 34032;
    case 7:
        return 34033;
    default:
        return 33073;
    }
}

// Paint theme and skin of each look command, for when the look commands
// are not there to apply themselves.
void applyLookDirectly(QMainWindow* frame, int command) {
    switch (command) {
    case 33066:
        looks::SetPaintTheme(frame, looks::kOffice2000);
        looks::LoadSkin(frame, QString());
        break;
    case 33067:
        looks::SetPaintTheme(frame, looks::kOfficeXP);
        looks::LoadSkin(frame, QString());
        break;
    case 33068:
        looks::SetPaintTheme(frame, looks::kOffice2003);
        looks::LoadSkin(frame, QString());
        break;
    case 34032:
        looks::SetPaintTheme(frame, looks::kOffice2007);
        looks::LoadSkin(frame, QStringLiteral("Office2007.cjstyles"));
        break;
    case 34034:
        looks::SetPaintTheme(frame, looks::kNativeWindows);
        looks::LoadSkin(frame, QStringLiteral("WinXP.Luna.cjstyles"));
        break;
    case 34035:
        looks::SetPaintTheme(frame, looks::kNativeWindows);
        looks::LoadSkin(frame, QStringLiteral("WinXP.Royale.cjstyles"));
        break;
    default:
        looks::SetPaintTheme(frame, looks::kNativeWindows);
        looks::LoadSkin(frame, QString());
        break;
    }
}

// Lets every pending layout of the window run, so that the splitter has its
// final width before it takes the stored sizes.
void settleLayout(QWidget* window) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (window->layout())
        window->layout()->activate();
}

QString prefsPath(const QString& designDir) {
    return designDir + QStringLiteral("UsrPrefs.cfg");
}

// The placement of a window as the options library keeps it.
lksettings::WindowPlacement placementOf(const QWidget* w) {
    lksettings::WindowPlacement p;
    p.showCmd = w->isMaximized() ? 3 : w->isMinimized() ? 2 : 1;
    p.normalPosition = w->normalGeometry().isValid() ? w->normalGeometry() : w->geometry();
    return p;
}
} // namespace

// ---- first showing ------------------------------------------------------------

void CMainFrame::InitialShowWindow(int showCommand) {
    if (showCommand == 0)
        return;
    // The user's settings come before the placement that depends on them.
    RestoreUserSettings();
    // The stored look's colours are the bars' before they are first
    // polished, so that showing styles them once; its command runs below.
    applyLookDirectly(this, lookCommand(m_nDesignType));
    // Placement and splitter.
    lksettings::WindowPlacement placement;
    const bool placed = GetSavedWindowPlacement(placement);
    if (placed) {
        if (showCommand != 1)
            placement.showCmd = showCommand;
        setGeometry(placement.normalPosition);
        if (placement.showCmd == 3)
            showMaximized();
        else if (placement.showCmd == 2 || placement.showCmd == 6 || placement.showCmd == 7)
            showMinimized();
        else
            show();
    } else {
        // A first start opens on most of the screen, not at the small
        // creation size.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect room = screen->availableGeometry();
            QRect frame(0, 0, room.width() * 9 / 10, room.height() * 9 / 10);
            frame.moveCenter(room.center());
            setGeometry(frame);
        }
        show();
    }
    InitialUpdateFrame();
    // The classic bars the user had switched off.
    if (lksettings::CLKGui* gui = lksettings::GetPLKGui()) {
        CommandRegistry* commands = m_commands;
        if (!gui->Toolbar())
            PostCall(this, [commands] { commands->Execute(cmd::ID_VIEW_TOOLBAR); });
        if (!gui->TXToolbar())
            PostCall(this, [commands] { commands->Execute(cmd::ID_VIEW_FORMATBAR); });
        if (!gui->CharMapbar())
            PostCall(this, [commands] { commands->Execute(cmd::ID_VIEW_CHARMAPBAR); });
    }
    m_commands->Execute(cmd::ID_VIEW_CHARMAPBAR);
    // The unit list hears both views.
    if (ILKTextView* source = GetInputView())
        if (CDocumentChangeListener* l = m_internalTM.getSourceChangeListener())
            source->setDocumentChangeListener(l);
    if (ILKTextView* target = GetOutputView())
        if (CDocumentChangeListener* l = m_internalTM.getTargetChangeListener())
            target->setDocumentChangeListener(l);
    // The command-bar boxes and the classic bars.
    HideClassicToolbars();
    // The stored look, through its command where there is one.
    const int look = lookCommand(m_nDesignType);
    if (!m_commands->Execute(look))
        applyLookDirectly(this, look);
    // Title, scenario flags, foreground.
    const QString title =
        ResString(IDS_FRAME_TITLE) + tonguekit::GetMenuTxt(g_nTransDir, m_nGuiLang);
    CurrentProjekt().SetTemplateChanged(false);
    CurrentProjekt().SetProjectChanged(false);
    raise();
    activateWindow();
    setWindowTitle(title);
    if (CurrentProjekt().IsProject())
        LoadUserWordList();
    // The assistant's first page.
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiAppStart, true, false);
    // The menus' highlight colours follow the look.
    GUISetHoppColor(m_crLight, m_crFace, 1);
    // The splitter takes its sizes last, once the bars and panes stand and
    // the window has laid out the room they leave it.
    settleLayout(this);
    if (placed) {
        if (m_bSplitHorizontal)
            RestoreSplitterRows(0, 0);
        else
            RestoreSplitterColumns(0, 0);
    } else {
        // Without stored sizes the two views share the room equally.
        const int room = (m_bSplitHorizontal ? m_wndSplitter->height() : m_wndSplitter->width()) -
                         m_wndSplitter->handleWidth();
        const int half = std::max(10, room / 2);
        if (m_bSplitHorizontal)
            m_wndSplitter->SetRowInfo(0, half, 10);
        else
            m_wndSplitter->SetColumnInfo(0, half, 10);
        m_wndSplitter->RecalcLayout();
    }
    // From now on the views tell the unit list of every change.
    for (ILKTextView* view : {GetInputView(), GetOutputView()})
        if (view)
            view->SetSystemMode(false);
}

// ---- settings -------------------------------------------------------------------

void CMainFrame::RestoreUserSettings() {
    const QString assistant = QStringLiteral("Assistant");
    toviOnTop = GetProfileInt(assistant, QStringLiteral("TovTopPos"), 1);
    m_bSettingsActive = GetProfileInt(assistant, QStringLiteral("SetingsActive"), 1);
    toviNeeded = GetProfileInt(assistant, QStringLiteral("AssistantActive"), 1);
    m_bToviOnTopNext = toviOnTop;
    m_bToviNeededNext = toviNeeded;
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!opt)
        return;
    g_nTransDir = opt->GetTransDir();
    LoadSpeechSwitches();
    // The program folder must hold the program; otherwise the program's own
    // folder stands in for it in this run.
    const QString moduleDir = QCoreApplication::applicationDirPath();
    const QString programName = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString programDir = opt->ProgramDir();
    if (programDir.isEmpty() ||
        !QFileInfo(programDir + QLatin1Char('/') + programName).isReadable())
        if (!moduleDir.isEmpty())
            opt->GetRunTime()->ProgramDir(moduleDir);
    if (opt->TempDir().isEmpty() && !moduleDir.isEmpty())
        opt->GetRunTime()->TempDir(moduleDir);
}

void CMainFrame::SaveUserSettings() {
    const QString assistant = QStringLiteral("Assistant");
    WriteProfileInt(assistant, QStringLiteral("TovTopPos"), m_bToviOnTopNext);
    WriteProfileInt(assistant, QStringLiteral("SetingsActive"), m_bSettingsActive);
    WriteProfileInt(assistant, QStringLiteral("AssistantActive"), m_bToviNeededNext);
    if (lksettings::CLKSpeech* speech = lksettings::InitSpeech({}))
        speech->WriteReg();
    if (lksettings::CLKGui* gui = lksettings::GetPLKGui()) {
        gui->SplitHorizontal(m_bSplitHorizontalNext);
        int first = 0, second = 0, minimum = 0;
        m_wndSplitter->GetColumnInfo(0, first, minimum);
        m_wndSplitter->GetColumnInfo(1, second, minimum);
        if (m_bSplitHorizontal) {
            gui->InY1(first);
            gui->InY2(second);
        } else {
            gui->InX1(first);
            gui->InX2(second);
        }
        gui->TXToolbar(m_wndFormatBar->isVisible() ? 1 : 0);
        gui->Toolbar(m_wndToolBar->isVisible() ? 1 : 0);
        gui->CharMapbar(m_wndCharMapBar->isVisible() ? 1 : 0);
        gui->WriteReg();
    }
    // The classic bars' own state under the profile name.
    const QString section = ProfileName() + QStringLiteral("-Bars");
    for (QToolBar* bar : {m_wndToolBar, m_wndStandardBar, m_wndFormatBar, m_wndCharMapBar})
        WriteProfileInt(section, bar->objectName(), bar->isVisible() ? 1 : 0);
    SaveUserWordList();
}

void CMainFrame::RestoreSplitterColumns(int first, int second) {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (first == 0)
        first = gui ? gui->InX1() : 0;
    if (first == 0)
        return;
    if (second == 0)
        second = gui ? gui->InX2() : 0;
    if (second == 0)
        return;
    if (m_cxClient > 0) {
        int w0 = 0, w1 = 0, minimum = 0;
        m_wndSplitter->GetColumnInfo(0, w0, minimum);
        m_wndSplitter->GetColumnInfo(1, w1, minimum);
        m_cxClient = m_cxClient - w0 - w1 + first + second;
    }
    m_wndSplitter->SetColumnInfo(0, first, 10);
    m_wndSplitter->RecalcLayout();
}

void CMainFrame::RestoreSplitterRows(int first, int second) {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (first == 0)
        first = gui ? gui->InY1() : 0;
    if (first == 0)
        return;
    if (second == 0)
        second = gui ? gui->InY2() : 0;
    if (second == 0)
        return;
    if (m_cyClient > 0) {
        int h0 = 0, h1 = 0, minimum = 0;
        m_wndSplitter->GetRowInfo(0, h0, minimum);
        m_wndSplitter->GetRowInfo(1, h1, minimum);
        m_cyClient = m_cyClient - h0 - h1 + first + second;
    }
    m_wndSplitter->SetRowInfo(0, first, 10);
    m_wndSplitter->RecalcLayout();
}

bool CMainFrame::IsWindowsVersionAtLeast(int major, int minor) {
    // This system takes the newest look the program knows: it counts as
    // version 6.1.
    const qint64 running = (qint64(6) << 24) + (qint64(1) << 16);
    return (qint64(major) << 24) + (qint64(minor) << 16) <= running;
}

bool CMainFrame::GetSavedWindowPlacement(lksettings::WindowPlacement& placement) const {
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    if (!gui)
        return false;
    lksettings::WindowPlacement stored;
    if (!gui->GetSettings(stored))
        return false;
    const QRect& r = stored.normalPosition;
    for (int v : {r.left(), r.top(), r.right() + 1, r.bottom() + 1})
        if (v < 0 || v > 2000)
            return false;
    placement = stored;
    return true;
}

void CMainFrame::StoreWindowPlacement(const lksettings::WindowPlacement& placement) {
    if (lksettings::CLKGui* gui = lksettings::GetPLKGui()) {
        gui->SetSettings(placement);
        gui->WriteReg();
    }
}

// ---- closing ----------------------------------------------------------------------

namespace {
void saveAll(CMainFrame* f, CDockingPaneManager* panes, CommandBars* bars) {
    f->SaveUserSettings();
    if (bars)
        bars->SaveState(QStringLiteral("CommandBars"));
    WriteProfileInt(QStringLiteral("Design"), QStringLiteral("Type"), f->m_nDesignType);
    WriteProfileInt(QStringLiteral("Toolbar"), QStringLiteral("Size"), f->m_nToolbarSize);
    const QString saved = ResString(IDS_SETTINGS_SAVED);
    if (!saved.isEmpty() && f->m_pAssistant)
        f->m_pAssistant->SetStatus(saved, true);
    (void)panes;
}
} // namespace

bool CMainFrame::OnClose() {
    m_bClosing = 1;
    m_search.RequestStop();
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiAppEnding, false, false);
    if (GetPrivateProfileInt(QStringLiteral("Helpers"), QStringLiteral("NoWait"), 0,
                             prefsPath(m_strDesignDir)) != 0)
        m_bCloseDirect = 1;
    if (isMinimized()) {
        QApplication::alert(this);
        showNormal();
    }
    if (g_hTranslator != -1)
        m_services.translator->StopDictionaryDialog(g_hTranslator);
    if (m_paneManager)
        m_paneManager->SaveLayoutToProfile(QStringLiteral("NormalLayout"));
    lksettings::WindowPlacement placement = placementOf(this);
    placement.flags = isMaximized() ? 2 : 0;
    StoreWindowPlacement(placement);
    saveAll(this, m_paneManager, m_commandBars);
    const bool closes = !m_document || m_document->CanCloseFrame(this);
    if (!closes)
        m_bClosing = 0;
    return closes;
}

bool CMainFrame::OnQueryEndSession() {
    setProperty(kSessionQueried, true);
    m_bClosing = 1;
    m_search.RequestStop();
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiAppEnding, false, false);
    m_bCloseDirect = 1;
    if (g_hTranslator != -1)
        m_services.translator->StopDictionaryDialog(g_hTranslator);
    if (m_paneManager)
        m_paneManager->SaveLayoutToProfile(QStringLiteral("NormalLayout"));
    if (!isMinimized()) {
        lksettings::WindowPlacement placement = placementOf(this);
        placement.flags = isMaximized() ? 2 : 0;
        StoreWindowPlacement(placement);
    }
    saveAll(this, m_paneManager, m_commandBars);
    return true;
}

void CMainFrame::OnEndSession(bool ending) {
    // A session end that was called off leaves the program running.
    if (!ending) {
        m_bClosing = 0;
        return;
    }
    close();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    if (!OnClose()) {
        event->ignore();
        return;
    }
    CFrameWnd::closeEvent(event);
}

// ---- activation ---------------------------------------------------------------------

void CMainFrame::ActivateMyMainWindow() {
    CLKApp* app = CLKApp::Instance();
    QWidget* main = app && app->MainWindow() ? app->MainWindow() : nullptr;
    if (!main)
        return;
    main->activateWindow();
    if (!isMinimized())
        if (CView* view = GetActiveView()) {
            view->update();
            view->activateWindow();
        }
}

void CMainFrame::OnActivateApp(bool active) {
    if (!active)
        return;
    raise();
    ActivateMyMainWindow();
}

// ---- caret refresh ----------------------------------------------------------------------

int CMainFrame::OnTNPosChanged() {
    if (isbusy || isbusychange)
        return 0;
    CView* view = GetActiveView();
    if (!view || !m_document)
        return 0;
    QComboBox* barName =
        m_commandBars ? m_commandBars->FindComboBox(cmd::ID_FONTNAME_BOX) : nullptr;
    QComboBox* barSize =
        m_commandBars ? m_commandBars->FindComboBox(cmd::ID_FONTSIZE_BOX) : nullptr;
    auto fillSizes = [this, barSize](const QString& face) {
        FillFontSizes(face);
        if (barSize) {
            barSize->clear();
            for (int i = 0; i < m_wndFontSizeBox->count(); ++i)
                barSize->addItem(m_wndFontSizeBox->itemText(i));
        }
    };
    if (TextControl* control = view->findChild<TextControl*>()) {
        const FontInfo font = control->Font();
        // Font name.
        // A face the machine does not have (a document written elsewhere)
        // is still named, dimmed, so the user sees which font the text asks for.
        auto showFace = [&font](QComboBox* box) {
            const int row = font.face.isEmpty() ? -1 : box->findText(font.face);
            box->setPlaceholderText(row < 0 ? font.face : QString());
            box->setCurrentIndex(row);
        };
        const QString shownFace = m_wndFontNameBox->currentIndex() < 0
                                      ? m_wndFontNameBox->placeholderText()
                                      : m_wndFontNameBox->currentText();
        if (shownFace != font.face) {
            showFace(m_wndFontNameBox);
            if (barName)
                showFace(barName);
            fillSizes(font.face);
        }
        // Size.
        QString shown = m_wndFontSizeBox->currentText().left(15);
        if (shown.isEmpty())
            shown = QStringLiteral("0");
        const QString size = QString::number(font.points);
        if (shown != size) {
            if (font.points == 0) {
                fillSizes(QString());
                m_wndFontSizeBox->setEditText(QString());
                if (barSize)
                    barSize->setEditText(QString());
            } else {
                if (shown.startsWith(QLatin1Char('0')))
                    fillSizes(font.face);
                m_wndFontSizeBox->setEditText(size);
                if (barSize)
                    barSize->setEditText(size);
            }
        }
        // Colour.
        const QColor colour = control->TextColor();
        if (!colour.isValid()) {
            m_wndColorBox->setCurrentIndex(-1);
            m_crTextColor = QColor(Qt::black);
        } else {
            const int index = m_wndColorBox->GetColorIndex(colour);
            if (index == 15) {
                m_wndColorBox->SetCustomColor(colour);
                m_wndColorBox->setCurrentIndex(14);
            } else if (m_wndColorBox->currentIndex() != index) {
                m_wndColorBox->setCurrentIndex(index);
            }
            m_crTextColor = colour;
        }
    }
    // The zoom boxes show the active view's zoom.
    const ViewSettingsRecord& record = (GetInputView() && GetInputView()->AsView() == view)
                                           ? m_document->m_inputSettings
                                           : m_document->m_outputSettings;
    const int item = record.isPageView ? 8 : record.zoom;
    m_wndZoomBox->setCurrentIndex(item);
    if (m_commandBars)
        if (QComboBox* box = m_commandBars->FindComboBox(cmd::ID_ZOOM_BOX))
            if (item < box->count())
                box->setCurrentIndex(item);
    // The record of the sentence at the caret, when the pane can be seen.
    if (m_pSentInfoDlg && m_pSentInfoDlg->Window() && m_pSentInfoDlg->Window()->isVisible())
        ShowSentenceAtCaret(false);
    return 0;
}

void CMainFrame::OnCaretMoved() {
    OnTNPosChanged();
}

void CMainFrame::OnInitPopupBar(QMenu* popup) {
    WatchMenuSelect(popup);
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    if (!popup || !opt || !m_commands)
        return;
    lksettings::CIntVektor installed;
    opt->GetInstalledGuiLangs(installed);
    bool german = false, english = false, french = false;
    for (int i = 0; i < installed.GetSize(); ++i) {
        const int v = installed.GetAt(i);
        if (v == 1)
            english = true;
        else if (v == 4)
            french = true;
        else
            german = true;
    }
    const std::pair<int, bool> entries[] = {{34022, german}, {34021, english}, {34023, french}};
    for (const auto& [id, present] : entries)
        if (!present && m_commands->IsDefined(id) &&
            popup->actions().contains(m_commands->Action(id)))
            popup->removeAction(m_commands->Action(id));
}

// ---- pane colours --------------------------------------------------------------------------

void CMainFrame::GUISetHoppColor(const QColor& first, const QColor& second, int flag) {
    (void)flag;
    auto paint = [](IFramePane* pane, const QColor& colour) {
        QWidget* w = pane ? pane->Window() : nullptr;
        if (!w || !colour.isValid())
            return;
        QPalette p = w->palette();
        p.setColor(QPalette::Window, colour);
        w->setPalette(p);
        w->setAutoFillBackground(true);
    };
    if (m_pAssistant && m_pAssistant->SetBackgroundColors(first, second, flag != 0) == 0)
        paint(m_pAssistant, first);
    if (m_pSentInfoDlg && m_pSentInfoDlg->SetBackgroundColors(first, second, flag != 0) == 0)
        paint(m_pSentInfoDlg, first);
    paint(m_pStatDlg, second);
    paint(m_pUnknownWordsDlg, second);
}

// ---- what the application asks of the frame ----------------------------------------------------

void CMainFrame::ClearBusyFlags() {
    isbusy = 0;
    isbusychange = 0;
}

void CMainFrame::OnFillFontBoxes() {
    FillFontNames();
    if (m_wndFontNameBox->count() == 0)
        m_wndFontNameBox->addItems(QFontDatabase::families());
    FillFontNameCombo();
}

bool CMainFrame::AssistantPageVisible() const {
    QWidget* page = m_pAssistant ? m_pAssistant->Window() : nullptr;
    // a pane hidden at the edge or behind another one's tab is not visible
    return page && page->isVisible();
}

void CMainFrame::ShowAssistantForClosing() {
    CDockingPane* pane = m_paneManager && m_pAssistant && m_pAssistant->Window()
                             ? m_paneManager->FindPane(cmd::ID_PANE_ASSISTANT)
                             : nullptr;
    if (pane)
        m_paneManager->ShowPane(pane);
    else if (m_paneManager)
        OnViewStandardLayout();
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiAppEnding, true, false);
}

ILKFrame* CreateMainFrame(CLKDoc* document) {
    // The program's edition, as its application object was made with.
    const CLKApp* app = CLKApp::Instance();
    auto* frame =
        new CMainFrame(document, nullptr, app ? app->Edition().edition : CMainFrame::kEditionFull);
    if (!frame->LoadFrame()) {
        delete frame;
        return nullptr;
    }
    // The session and the application's activation reach the frame.
    QObject::connect(qApp, &QGuiApplication::commitDataRequest, frame,
                     [frame](QSessionManager&) { frame->OnQueryEndSession(); });
    // The session really ends when the program is told to quit after the
    // query while its window still stands; a called-off end sends nothing.
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, frame, [frame] {
        if (frame->property(kSessionQueried).toBool() && frame->isVisible())
            frame->OnEndSession(true);
    });
    QObject::connect(qApp, &QGuiApplication::applicationStateChanged, frame,
                     [frame](Qt::ApplicationState state) {
                         frame->OnActivateApp(state == Qt::ApplicationActive);
                     });
    return frame;
}

// ---------------------------------------------------------------------------
// what New and Open of the views ask of the frame

void CMainFrame::RAPInit() {
    if (g_hTranslator != -1)
        relay32::RAPInit(int(g_hTranslator));
}

void CMainFrame::ToggleControlChars() {
    // The first call switches the active view over, the second switches it
    // back and gives it its display word as it was.
    if (m_controlCharsView) {
        CView* view = std::exchange(m_controlCharsView, nullptr);
        if (auto* lk = dynamic_cast<ILKTextView*>(view); lk && Views().contains(view)) {
            OnViewControlChars(lk);
            if (TextControl* control = ControlOf(lk))
                control->SetViewOptions(m_controlCharsSaved);
        }
        return;
    }
    auto* view = dynamic_cast<ILKTextView*>(GetActiveView());
    TextControl* control = ControlOf(view);
    if (!control)
        return;
    m_controlCharsView = GetActiveView();
    m_controlCharsSaved = control->ViewOptions();
    OnViewControlChars(view);
}

void CMainFrame::PrepareStatistics() {
    if (!m_pStatDlg)
        return;
    m_pStatDlg->ResetCounters();
    ILKTextView* source = GetInputView();
    m_pStatDlg->SetTitle(source ? source->FilePath() : QString());
    m_pStatDlg->ShowStatistics();
}

} // namespace lark
