#pragma once
// Help by context id: our own viewer (a QTextBrowser window) over the help
// sets in res/help/<lang>/. A help file name such as "larkfullE.chm" picks the
// set by the letter before its extension: D German, E English, F French.
// Each set has "map.tsv" (context id, tab, topic file) and "index.html".
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

class QTextBrowser;
class QWidget;

namespace lark {

constexpr int HH_DISPLAY_TOPIC = 0x0000;
constexpr int HH_HELP_CONTEXT = 0x000F;
// Dialog help contexts are the dialog's template id plus this base.
constexpr int kDialogHelpBase = 0x20000;

class HelpViewer {
public:
    // The one viewer window, created on first use.
    static HelpViewer& Instance();
    // Shows a context (HH_HELP_CONTEXT) or the contents (HH_DISPLAY_TOPIC);
    // a help file followed by "::/" and a topic shows that topic.
    // False, and the viewer stays as it was, when the help set or the
    // context is unknown.
    bool Show(QWidget* owner, const QString& helpFile, int command, quintptr data);
    QWidget* Window() const;
    QUrl CurrentTopic() const;
    QString LastError() const { return m_lastError; }
    // A link clicked in the viewer: pages of the shown help set open in it,
    // http and https in the web browser; every other link is refused (false).
    bool FollowLink(const QUrl& link);

    // The folder of the help set for a help file name, empty when none.
    static QString HelpSetFolder(const QString& helpFile);
    // Topic file of a context in a help set, empty when not mapped.
    static QString TopicForContext(const QString& folder, quintptr context);

private:
    HelpViewer() = default;
    QPointer<QWidget> m_window;
    QTextBrowser* m_browser = nullptr;
    QString m_folder;
    QString m_lastError;
};

// The HTML Help call: command 15 shows the context `data`, command 0 the
// contents; other commands do nothing (false).
bool HtmlHelp(QWidget* owner, const QString& helpFile, int command, quintptr data);

// Help for a dialog: the help file is string 34001 in the program's folder,
// the context dialogId + 0x20000.
bool ShowHelpContext(QWidget* window, int dialogId);

// F1 in any dialog of the application shows the dialog's help page: the
// context in its "larkHelpContext" property when it has one, else that of
// its template id (the dialog's object name, a number). Installed once by
// the program at start-up; dialogs then need no F1 handling of their own.
void InstallDialogHelp();

} // namespace lark
