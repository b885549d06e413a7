#include "programs/compose/compose.h"

#include "app/lk_app.h"
#include "editions/edition.h"
#include "editions/edition_traits.h"
#include "frame/assistant_pane.h"
#include "frame/main_frame.h"
#include "frame/sent_info_pane.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "outside/engine_window/engine_window.h"
#include "outside/lexwright/word_list.h"
#include "outside/voicekit/voicekit.h"
#include "panes/assistant/assi_dialog.h"
#include "panes/long_text/html_dlg.h"
#include "panes/long_text/long_text_service.h"
#include "platform/bars/bar_tables.h"
#include "platform/library.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/popup_menu.h"
#include "platform/res_string.h"
#include "platform/shell.h"
#include "platform/textctl/converter_process.h"
#include "platform/textctl/word_converter.h"
#include "platform/work_progress.h"
#include "services/speech/speech_service.h"
#include "services/unknown_words/unknown_words_dialog.h"
#include "views/document_files.h"
#include "views/lk_view.h"
#include "views/printing.h"
#if LARK_EDITION >= 1
#include "msglist/message_dialog.h"
#endif
#if LARK_EDITION == 0
#include "services/archive/archive_memory.h"
#include "services/idioms/idiom_service.h"
#endif

#include <QApplication>

namespace lark {

void ComposeProgram() {
    // The string tables and the menus, bars and pictures compiled into the
    // program.
    SetStringTableSource(&CompiledStringTable);
    bars::SetResourcePresence(&bars::AllResourcesPresent);
    // Boxes are shown as modal message boxes; libraries bound by name are
    // found in the program's own folder.
    SetMessageBoxFunction(&ShowMessageBox);
    SetLibraryLocator(&FindInProgramFolder);
    SetPopupMenuFunction(&ExecPopupMenu);
    SetDialogRunner(&ExecDialog);
    SetShellHandler(&RunShellRequest);
    // Long work shows its progress dialog after a short while.
    WorkProgress::SetShowDelay(WorkProgress::kShowDelayMs);
    // The Word converter and the PDF reader installed on PATH.
    WordConverter::SetProgramFinder(&WordConverter::FindOnPath);
    PdfText::SetProgramFinder(&PdfText::FindOnPath);
    // The system's file and printer dialogs.
    SetFileDialogFunction(&ShowFileDialog);
    lexwright::SetFileChooser(&lexwright::ChooseWithFileDialog);
    CHtmlDlg::SetFileChooser(&CHtmlDlg::ChooseWithFileDialog);
#if LARK_EDITION >= 1
    CMessageDialog::SetFileChooser(&CMessageDialog::ChooseWithFileDialog);
#endif
    SetPrintSetupDialogFunction(&ShowPrintSetupDialog);
    SetPrintDialogFunction(&ShowPrintDialog);
    // The end of the run ends the process at once.
    CLKApp::SetExitFunction(&CLKApp::EndAtOnce);
    // The frame asks the user for a direction with its dialog and measures
    // the machine's free memory for the whole-text command.
    CMainFrame::SetTransDirChooser(&CMainFrame::RunTransDirDialog);
    CMainFrame::SetAvailableMemoryProbe(&CMainFrame::SystemAvailableMemory);
    // The engine's log window and notices. It lives to the process's end:
    // the engine may still report while the program ends.
    static engine_window::EngineWindow* const engineWindow = new engine_window::EngineWindow;
    relay32::SetEngineHost(engineWindow);
    // The assistant's text and its question beep; speech on the sound card.
    AssiDialog::SetTextControlFactory(&AssiDialog::MakeTextControl);
    AssiDialog::SetBeepFunction(&QApplication::beep);
    voicekit::SetAudioDeviceFactory(&voicekit::MakeSoundCard);
    // Spelling suggestions for unknown words from the spelling library; the
    // wait for the dictionary program to answer.
    CUnknownWordsDialog::SetSpellingSuggester(&CUnknownWordsDialog::SpellingLibrary);
    CMainFrame::SetTovakStartWait(CMainFrame::kTovakStartWait);
    // The splitter cells hold the source and target text views, whose
    // controls come from the bound word-processing module.
    CMainFrame::SetViewFactory(&CreateTextView);
    CLKView::SetControlFactory(&CLKView::MakeBoundControl);
    // The panes the frame makes with its window, and the services it calls.
    CMainFrame::PaneFactories panes;
    panes.unknownWords = &CreateUnknownWordsPane;
    panes.statistics = &CreateStatisticsPane;
    panes.sentInfo = &CreateSentInfoPane;
    panes.assistant = &CreateAssistantPane;
    CMainFrame::SetPaneFactories(panes);
    CMainFrame::SetServicesSetup([](FrameServices& services) {
        services.speech = MakeVoiceKitSpeechService();
#if LARK_EDITION <= 1
        // The whole-text command's file road (full and middle editions).
        services.longText = std::make_unique<LongTextTranslation>([] { return g_hTranslator; });
#endif
#if LARK_EDITION == 0
        services.idioms = MakeSaySeekIdiomService();
        services.memory = MakeArchiveMemory([] { return g_nTransDir; });
        services.archive = MakeSentenceArchive();
#endif
    });
}

int RunProgram() {
    QApplication::setOrganizationName(QStringLiteral("Larkspire"));
    QApplication::setApplicationName(QString::fromLatin1(edition::kProgramName));
    ComposeProgram();
    CLKApp theApp(edition::Traits(), &CreateMainFrame);
    // The command line as one text: the arguments joined by blanks.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (!theApp.InitInstance(commandLine))
        return theApp.ExitInstance(1);
    const int code = QApplication::exec();
    return theApp.ExitInstance(code);
}

} // namespace lark
