// Translator loading and the translation direction: the translator of the
// current direction is made on first need and dropped when the direction
// changes; the direction's options go to the translator.
#include "app/assistant_states.h"
#include "app/lk_app.h"
#include "app/projekt.h"
#include "frame/main_frame.h"
#include "outside/acquirekit/acquirekit.h"
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/locutions/locutions.h"
#include "outside/relay32/relay32.h"
#include "outside/sayingsbook/idiom_dialog.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/bars/command_bars.h"
#include "platform/message_box.h"
#include "platform/mode_words.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "platform/trace.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileInfo>
#include <QInputDialog>
#include <QLabel>
#include <QStatusBar>
#include <QTimer>
#include <utility>

namespace lark {

namespace {

constexpr int kDirectionCount = 8;
constexpr unsigned kHelpButton = 0x4000;
constexpr int kStrSelectDirectionFirst = 32880;
constexpr int kStrDirectionFromLanguage = 61743;

CMainFrame::TransDirChooser& transDirChooser() {
    static CMainFrame::TransDirChooser chooser;
    return chooser;
}

} // namespace

void CMainFrame::SetTransDirChooser(TransDirChooser chooser) {
    transDirChooser() = std::move(chooser);
}

int CMainFrame::RegisterTransCommands() {
    OnCommandRange(ID_TRANSDIR_FIRST, ID_TRANSDIR_LAST,
                   [this](CommandId id) { ChangeTransDir(id - ID_TRANSDIR_FIRST); });
    OnCommand(ID_TRANSDIR_DIALOG, [this] { OnSelectTransDir(); });
    OnCommand(ID_TRANSDIR_BOX, [this] { OnTransDirBox(); });
    OnUpdateCommandUI(ID_TRANSDIR_BOX, [this](CCmdUI& ui) { SetSelTransDir(&ui); });
    OnUpdateCommandUI(ID_FONTNAME_BOX, [this](CCmdUI& ui) { SetSelFontName(&ui); });
    OnCommand(ID_MARK, [this] { OnMark(); });
    OnCommand(ID_EDIT_EXPAND_MARK, [this] { OnEditExpandMark(); });
    OnCommand(ID_MARK_ALL, [this] { OnMarkAll(); });
    OnCommand(ID_DO_NOT_TRANSLATE_MARK, [this] { OnDoNotTranslateMark(); });
    RegisterFieldCommands();
    RegisterLoopCommands();
    RegisterSpellCommands();
    return 1;
}

bool CMainFrame::IsTransDirInstalled(int index) {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    return opt && opt->GetInstallation()->FindTransDir(index);
}

int CMainFrame::GetInstalledTransDirMask() {
    int mask = 0;
    for (int i = 0; i < kDirectionCount; ++i)
        if (IsTransDirInstalled(i))
            mask |= 1 << i;
    return mask;
}

bool CMainFrame::HandleTransLoading() {
    if (!lksettings::GetPOptionen())
        return false;
    if (g_hTranslator != -1)
        return true;

    int handle = -1;
    int error = relay32::ErrNoWorkspace;
    if (const char* workspace = tonguekit::GetWorkspace(g_nTransDir))
        error = relay32::CreateTranslator(g_nTransDir, m_nGuiLang, 4, 0, 0, workspace, "LKMorvane",
                                          &handle);
    if (error != relay32::Ok) {
        ShowFrameErrorBox(IDS_TRANSLATOR_INIT_FAILED);
        return false;
    }
    g_hTranslator = handle;
    lexpanes32::AttachTranslator(handle, 2);

    ApplyTransDirOptions(true);

    if (relay32::DictLoadDBModule(g_hTranslator, relay32::GetWhichDB(0)) != relay32::Ok) {
        // A translator without its dictionary module cannot translate; keeping
        // it would make the next call report it ready. It goes, and the next
        // call tries (and reports) again.
        relay32::DeleteTranslator(g_hTranslator);
        g_hTranslator = -1;
        ShowFrameErrorBox(IDS_DICTIONARY_INIT_FAILED);
        return false;
    }
    m_services.translator->RegisterTranslator(g_hTranslator);

    const int reverse = tonguekit::GetReverseLanguagePair(g_nTransDir);
    const char* systemDict = tonguekit::GetSystemDict(reverse, m_nEdition);
    if (tonguekit::GetDictSect(g_nTransDir))
        lexpanes32::InitDictsFromEXT(int(g_hTranslator), 1, this);
    relay32::ReloadGlobalSGList(g_hTranslator);
    if (tonguekit::GetSubjSect(g_nTransDir)) {
        if (std::shared_ptr<relay32::SGList> list = relay32::GetGlobalSGList(int(g_hTranslator))) {
            lexpanes32::TransferSelectionsFromExtSG(list.get());
            relay32::SetGlobalSGList(int(g_hTranslator), list.get());
        }
    }
    relay32::SetWatchWindow(g_hTranslator, this, 1000);

    // The system dictionary lies beside the program.
    g_hDictionary = 0;
    if (systemDict) {
        const QString path = QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                             QString::fromUtf8(systemDict) + QStringLiteral(".dct");
        if (QFileInfo(path).isFile()) {
            int database = 0;
            if (relay32::DictOpenDBEx(g_hTranslator, path, relay32::GetWhichDB(1), &database) ==
                relay32::Ok)
                g_hDictionary = database;
        }
    }
    return true;
}

void CMainFrame::ApplyTransDirOptions(bool passToTranslator) {
    lksettings::COptionen* opt = lksettings::GetPOptionen();
    const int direction = opt ? opt->GetTransDir() : 0;
    relay32::OPTION options;
    const bool loaded = lexpanes32::LoadOptionsFromEXT(tonguekit::GetOptionSect(direction), options,
                                                       &m_nOptionValue) != 0;
    if (passToTranslator && loaded && g_hTranslator != -1)
        relay32::SetOptions(int(g_hTranslator), options);
    update();
    if (isVisible()) {
        raise();
        activateWindow();
    }
}

bool CMainFrame::ChangeTransDir(int index, bool withinRun) {
    // Without the options library no direction can be set or loaded.
    if (!lksettings::GetPOptionen()) {
        ShowFrameErrorBox(IDS_TRANSLATOR_INIT_FAILED);
        return false;
    }
    if (!tonguekit::IsValidDirection(index) || !IsTransDirInstalled(index))
        return false;
    // Only the run itself may change the direction of a running translation.
    if (!withinRun && IsTranslationRunning())
        return index == g_nTransDir;
    // The views' listeners see nothing of what follows.
    SystemModeGuard sourceQuiet(GetInputView());
    SystemModeGuard targetQuiet(GetOutputView());
    // The user's own choice ends a switch the loop made for one sentence.
    const bool wasSwitched = !withinRun && m_nUserTransDir >= 0;
    if (!withinRun)
        m_nUserTransDir = -1;
    if (index == g_nTransDir && !wasSwitched) {
        if (!withinRun)
            SelectCurrentTransDir();
        return true;
    }

    tonguedetect::SetLngIdentifyOptLangPair(index);
    // The phrase library (middle and basic editions) follows the direction,
    // also for one sentence of a run in another language.
    if (m_nEdition != kEditionFull && locutions::LCInit(index) != 0)
        Trace("CMainFrame::ChangeTransDir: the phrase library of %d could not be started", index);
    if (!withinRun) {
        // The dialogs that work in the old direction close.
        if (m_nEdition == kEditionFull)
            sayingsbook::SYBKCloseDlg();
        if (m_nEdition != kEditionBasic) {
            acquirekit::AQW_StopDictCandidatesDialog();
            acquirekit::AQ_DestroySecondaryTranslator();
        }
    }
    ReleaseTranslator();

    lksettings::COptionen* opt = lksettings::GetPOptionen();
    opt->SetTransDir(index);
    g_nTransDir = index;
    if (withinRun) {
        // A change the loop makes for one sentence's language swaps only the
        // translator: the scenario, the title, the direction box, the
        // assistant and what the run has made so far (records, fields, word
        // alternatives, unknown words) stay the user's.
        if (m_speech.Available())
            InitSpeechLanguages();
        return true;
    }
    // The working settings of the new direction take over, unless a
    // scenario being loaded brought this direction with it.
    if (!m_bLoadingScenario) {
        CurrentProjekt().m_strCurrentKey = CProjekt::CurrentKey();
        CurrentProjekt().m_strChosenKey.clear();
        LadeProjekt(CProjekt::CurrentKey());
    }

    setWindowTitle(ResString(IDS_FRAME_TITLE) + tonguekit::GetMenuTxt(index, m_nGuiLang));

    ClearUnknownWords();
    m_unknownWords.clear();
    SelectCurrentTransDir();
    if (m_speech.Available())
        InitSpeechLanguages();
    LoadSpeechSwitches();
    if (m_pAssistant)
        m_pAssistant->CreateState(kAssiAppStart, true, false);
    ClearTranslations();
    ClearWordAlternatives();
    return true;
}

void CMainFrame::RestoreUserTransDir() {
    if (m_nUserTransDir < 0)
        return;
    const int user = std::exchange(m_nUserTransDir, -1);
    if (user == g_nTransDir || !ChangeTransDir(user, true))
        return;
    // A run that goes on is stopped through its cancel dialog again.
    if (m_pCancelDlg && HandleTransLoading())
        relay32::SetAbortWindow32(int(g_hTranslator), m_pCancelDlg, 23);
}

// The direction dialog: a list of the installed directions; -1 when it is
// cancelled.
int ChooseTransDir(CMainFrame* frame, int current, int installedMask) {
    QStringList names;
    QList<int> directions;
    int currentRow = 0;
    for (int i = 0; i < kDirectionCount; ++i) {
        if (!(installedMask & (1 << i)))
            continue;
        if (i == current)
            currentRow = int(directions.size());
        names << tonguekit::GetMenuTxt(i, frame->m_nGuiLang);
        directions << i;
    }
    if (names.isEmpty())
        return -1;
    bool ok = false;
    const QString title = ResString(CMainFrame::ID_TRANSDIR_DIALOG);
    const QString chosen =
        QInputDialog::getItem(frame, title, title, names, currentRow, false, &ok);
    const int row = int(names.indexOf(chosen));
    return ok && row >= 0 ? directions.at(row) : -1;
}

int CMainFrame::RunTransDirDialog(CMainFrame* frame, int current, int installedMask) {
    return ChooseTransDir(frame, current, installedMask);
}

void CMainFrame::OnSelectTransDir() {
    // The running translation keeps its direction.
    if (IsTranslationRunning()) {
        QApplication::beep();
        return;
    }
    TransDirChooser& chooser = transDirChooser();
    const int mask = GetInstalledTransDirMask();
    const int chosen =
        chooser ? chooser(this, g_nTransDir, mask) : ChooseTransDir(this, g_nTransDir, mask);
    if (chosen >= 0)
        ChangeTransDir(chosen);
}

// The direction changed by the language of an opened text: the user is told
// in the status bar and the assistant, since every translation from now on
// goes the other way.
void CMainFrame::TellDirectionFromLanguage() {
    // the name the direction's command gives it, after its last blank
    const QString name = ResString(kStrSelectDirectionFirst + g_nTransDir)
                             .section(u' ', -1)
                             .section(u':', -1)
                             .trimmed();
    const QString text = ResString(kStrDirectionFromLanguage).arg(name);
    if (text.isEmpty())
        return;
    // beside the status text, which the automatic check rewrites at once
    if (m_wndStatusBar) {
        auto* notice = m_wndStatusBar->findChild<QLabel*>(QStringLiteral("DirectionNotice"));
        if (!notice) {
            notice = new QLabel(m_wndStatusBar);
            notice->setObjectName(QStringLiteral("DirectionNotice"));
            m_wndStatusBar->addPermanentWidget(notice);
        }
        notice->setText(text);
        notice->show();
        QTimer::singleShot(15000, notice, [notice, text] {
            if (notice->text() == text)
                notice->hide();
        });
    }
    if (m_pAssistant)
        m_pAssistant->SetStatus(text.toHtmlEscaped(), true);
}

void CMainFrame::ApplyLoadAnalysis(int analysis) {
    int finding = 0;
    int direction = analysis;
    if (analysis >= 5001) {
        finding = 1;
        direction = analysis - 10000;
    } else if (analysis < -5000) {
        finding = -1;
        direction = analysis + 10000;
    }
    if (direction >= 0) {
        const int before = g_nTransDir;
        ChangeTransDir(direction);
        if (g_nTransDir != before) {
            ApplyTransDirOptions(false);
            TellDirectionFromLanguage();
        }
    }

    int advice = 0;
    if (finding == 1 && !m_nOptionValue)
        advice = IDS_ADVICE_NO_SENTENCE_MARKS;
    else if (finding == -1 && m_nOptionValue)
        advice = IDS_ADVICE_BREAKS_IN_SENTENCES;
    if (!advice)
        return;
    const QString text = ResString(advice);
    if (CView* view = GetActiveView()) {
        // The control characters are shown so that the line breaks the advice
        // is about can be seen.
        if (TextControl* control = view->findChild<TextControl*>())
            if (!(control->ViewOptions() & kViewShowControlChars))
                control->SetViewOptions(kViewModeControlCharsShown);
    }
    if (!m_pAssistant)
        MessageBox(text, ResString(IDS_PUNCTUATION_ANALYSIS), MB_ICONINFORMATION | kHelpButton,
                   this);
    else
        m_pAssistant->SetStatus(
            QStringLiteral("<a href=\"cmd:slangopts\">") + text + QStringLiteral("</a>"), true);
}

void CMainFrame::SetSelTransDir(CCmdUI* ui) {
    (void)ui;
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_TRANSDIR_BOX) : nullptr;
    if (!box || box->count() > 0)
        return;
    FillDirectionCombo();
    SelectCurrentDirection();
}

void CMainFrame::SelectCurrentTransDir() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_TRANSDIR_BOX) : nullptr;
    if (!box)
        return;
    if (box->count() == 0) {
        SetSelTransDir(nullptr);
        return;
    }
    const int row = box->findText(tonguekit::GetMenuTxt(g_nTransDir, m_nGuiLang));
    if (row >= 0) {
        const QSignalBlocker quiet(box);
        box->setCurrentIndex(row);
    }
}

void CMainFrame::OnTransDirBox() {
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_TRANSDIR_BOX) : nullptr;
    if (!box)
        return;
    // A running translation keeps its direction; the box shows it again.
    if (isbusy || TransLoop > 0) {
        SelectCurrentTransDir();
        return;
    }
    const QString chosen = box->currentText();
    if (chosen.isEmpty())
        return;
    for (int i = 0; i < kDirectionCount; ++i)
        if (IsTransDirInstalled(i) && tonguekit::GetMenuTxt(i, m_nGuiLang) == chosen) {
            ChangeTransDir(i);
            return;
        }
}

void CMainFrame::SetSelFontName(CCmdUI* ui) {
    (void)ui;
    QComboBox* box = m_commandBars ? m_commandBars->FindComboBox(ID_FONTNAME_BOX) : nullptr;
    if (!box || box->count() > 0)
        return;
    FillFontNames();
    {
        const QSignalBlocker quiet(box);
        box->clear();
        for (int i = 0; i < m_wndFontNameBox->count(); ++i)
            box->addItem(m_wndFontNameBox->itemText(i));
    }
    CView* view = GetActiveView();
    TextControl* control = view ? view->findChild<TextControl*>() : nullptr;
    if (!control)
        return;
    const QString face = control->Font().face;
    if (face.isEmpty())
        return;
    box->setCurrentIndex(box->findText(face));
    FillFontSizes(face);
    OnTNPosChanged();
}

} // namespace lark
