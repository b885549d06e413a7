// Entry point of larkfull, larkmid and larklite (one source, three editions).
#include "app/lk_app.h"
#include "editions/edition.h"
#include "editions/edition_traits.h"
#include "frame/main_frame.h"
#include "frame/sent_info_pane.h"
#include "frame/assistant_pane.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"
#include "panes/long_text/long_text_service.h"
#include "services/speech/speech_service.h"
#include "views/lk_view.h"
#if LARK_EDITION == 0
#include "services/archive/archive_memory.h"
#include "services/idioms/idiom_service.h"
#endif

#include <QApplication>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Larkspire"));
    QApplication::setApplicationName(QString::fromLatin1(lark::edition::kProgramName));
    // The splitter cells hold the source and target text views.
    lark::CMainFrame::SetViewFactory(&lark::CreateTextView);
    // The panes the frame makes with its window, and the services it calls.
    lark::CMainFrame::PaneFactories panes;
    panes.unknownWords = &lark::CreateUnknownWordsPane;
    panes.statistics = &lark::CreateStatisticsPane;
    panes.sentInfo = &lark::CreateSentInfoPane;
    panes.assistant = &lark::CreateAssistantPane;
    lark::CMainFrame::SetPaneFactories(panes);
    lark::CMainFrame::SetServicesSetup([](lark::FrameServices& services) {
        services.speech = lark::MakeVoiceKitSpeechService();
#if LARK_EDITION <= 1
        // The whole-text command's file road (full and middle editions).
        services.longText =
            std::make_unique<lark::LongTextTranslation>([] { return lark::g_hTranslator; });
#endif
#if LARK_EDITION == 0
        services.idioms = lark::MakeSaySeekIdiomService();
        services.memory = lark::MakeArchiveMemory([] { return lark::g_nTransDir; });
        services.archive = lark::MakeSentenceArchive();
#endif
    });
    lark::CLKApp theApp(lark::edition::Traits(), &lark::CreateMainFrame);
    // The command line as one text: the arguments joined by blanks.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    if (!theApp.InitInstance(commandLine))
        return theApp.ExitInstance(1);
    const int code = QApplication::exec();
    return theApp.ExitInstance(code);
}
