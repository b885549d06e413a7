// Entry point of the separate dictionary program (tLexStudio, tLexAdvance,
// tLexLite: one source, the edition decides the name). One window per user:
// a second start hands its request to the running one and ends.
#include "outside/lexwright/tovak_request.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/lksettings/lksettings.h"
#include "platform/local_window.h"
#include "platform/message_box.h"
#include "platform/modal_dialog.h"
#include "platform/res_string.h"
#include "programs/dictionary/tovak_dialog.h"

#include <QApplication>
#include <QFileInfo>

namespace {

constexpr const char* kProgramNames[] = {"tLexStudio", "tLexAdvance", "tLexLite"};
// The workbench whose settings hold the interface language.
constexpr const char* kProductCodes[] = {"tlarkstudio", "tlarkadvance", "tlarklite"};

// Hands the request to the running window; true when one answered.
bool HandOver(const lexwright::TovakRequest* request) {
    const QString window = QString::fromLatin1(lexwright::kTovakWindowClass);
    if (!request)
        return lark::FindLocalWindow(window);
    return lark::SendLocalCopyData(window, lexwright::kTovakCopyData,
                                   lexwright::EncodeTovakRequest(*request)) >= 0;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Larkspire"));
    QApplication::setApplicationName(QString::fromLatin1(kProgramNames[LARK_EDITION]));
    // The workbench's interface language, as the user last chose it.
    const lark::ResLanguage language = lark::ResLanguageFromGui(
        lksettings::StoredGuiLang(QString::fromLatin1(kProductCodes[LARK_EDITION])));
    lark::SetResourceLanguage(language);
    lark::SetResourceEdition(LARK_EDITION);
    lark::InstallQtTranslation(language);
    // Its boxes and the entry dialog are shown to the user.
    lark::SetMessageBoxFunction(&lark::ShowMessageBox);
    lark::SetDialogRunner(&lark::ExecDialog);
    // The request is the whole command line ("pair:word:::sentence" or
    // "pair:word"), however the caller split it.
    const QString commandLine = QCoreApplication::arguments().mid(1).join(QLatin1Char(' '));
    lexwright::TovakRequest request;
    const bool hasRequest = lexwright::ParseTovakCommandLine(commandLine, &request);
    if (HandOver(hasRequest ? &request : nullptr))
        return 0;

    tovak::TovakDialog window(QApplication::applicationName());
    window.OpenUserDictionary(lexwright::UserDictionary::DefaultPath());
    QString error;
    if (!window.Listen(&error)) {
        // Another one started at the same moment and won: it gets the request.
        if (HandOver(hasRequest ? &request : nullptr))
            return 0;
        qWarning("%s", qPrintable(error));
    }
    window.show();
    if (hasRequest)
        window.ShowRequest(request);
    return QApplication::exec();
}
