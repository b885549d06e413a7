/*
 * Turns a help file name and a context number into an HTML page and shows it in one reused window.
 * Show finds the language folder, looks the context up in that folder's map, checks that the page
 * exists and only then touches the window. FollowLink relies on the folder and page Show left
 * behind to decide where a clicked link may lead. An application-wide event filter feeds F1
 * presses in dialogs into the same path.
 */
#include "platform/help_viewer.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPointer>
#include <QTextBrowser>
#include <QTextStream>
#include <QVBoxLayout>

namespace lark {

namespace {

QString languageFolder(const QString& helpFile) {
    // Only the last extension is dropped, so "larkfullE.chm" gives "larkfullE" and its final E
    // selects "en". Case does not matter; another letter yields an empty string, and HelpSetFolder
    // then finds no set.
    const QString base = QFileInfo(QString(helpFile).replace('\\', '/')).completeBaseName();
    if (base.isEmpty())
        return QString();
    switch (base.back().toUpper().unicode()) {
    case 'D':
        return QStringLiteral("de");
    case 'E':
        return QStringLiteral("en");
    case 'F':
        return QStringLiteral("fr");
    default:
        return QString();
    }
}

// Installed sets lie in help/ beside the program; a build from the source
// tree reads res/help of that tree.
QStringList helpRoots(const QString& helpFile) {
    // The order is the search order. A name with a path, such as "C:\lark\larkfullE.chm", puts
    // "C:/lark/help" first; a bare name starts at the program's folder.
    QStringList roots;
    const QString file = QString(helpFile).replace('\\', '/');
    if (file.contains('/'))
        roots << QFileInfo(file).absolutePath() + "/help";
    roots << QCoreApplication::applicationDirPath() + "/help";
    roots << QFileInfo(QStringLiteral(__FILE__)).absolutePath() + "/../../res/help";
    return roots;
}

} // namespace

HelpViewer& HelpViewer::Instance() {
    static HelpViewer viewer;
    return viewer;
}

QString HelpViewer::HelpSetFolder(const QString& helpFile) {
    const QString lang = languageFolder(helpFile);
    if (lang.isEmpty())
        return QString();
    for (const QString& root : helpRoots(helpFile)) {
        const QString folder = QDir::cleanPath(root + "/" + lang);
        // A folder counts as a help set only when it holds a map, so an empty language folder does
        // not hide a later root.
        if (QFileInfo::exists(folder + "/map.tsv"))
            return folder;
    }
    return QString();
}

QString HelpViewer::TopicForContext(const QString& folder, quintptr context) {
    QFile map(folder + "/map.tsv");
    if (!map.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&map);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith('#'))
            continue;
        const QStringList parts = line.split('\t');
        if (parts.size() < 2)
            continue;
        bool ok = false;
        // Base 0 lets the map write ids in decimal or with a 0x prefix: "0x20064" and "131172" are
        // the same context. A line whose id does not parse is skipped, and the first match wins.
        const qulonglong id = parts[0].trimmed().toULongLong(&ok, 0);
        if (ok && id == context)
            return parts[1].trimmed();
    }
    return QString();
}

bool HelpViewer::Show(QWidget* owner, const QString& helpFile, int command, quintptr data) {
    if (command != HH_HELP_CONTEXT && command != HH_DISPLAY_TOPIC) {
        m_lastError = QStringLiteral("unsupported help command %1").arg(command);
        return false;
    }
    // "file::/topic" names a topic of the help set; the pages are .html.
    QString file = helpFile;
    QString named;
    // Directory and extension of the topic are dropped: "larkfullE.chm::/pages/intro.htm" becomes
    // "intro.html". The file part must be cut off before the folder lookup, which reads the
    // language from the end of the name.
    if (const qsizetype sep = file.indexOf(QStringLiteral("::/")); sep >= 0) {
        named = QFileInfo(file.mid(sep + 3)).completeBaseName() + QStringLiteral(".html");
        file = file.left(sep);
    }
    const QString folder = HelpSetFolder(file);
    if (folder.isEmpty()) {
        m_lastError = QStringLiteral("no help set for %1").arg(helpFile);
        return false;
    }
    QString topic = named.isEmpty() ? QStringLiteral("index.html") : named;
    if (command == HH_HELP_CONTEXT) {
        topic = TopicForContext(folder, data);
        if (topic.isEmpty()) {
            m_lastError = QStringLiteral("help context 0x%1 is not mapped").arg(data, 0, 16);
            return false;
        }
    }
    // A topic may name a section of a page ("commands.html#c57601").
    const QString fragment = topic.section('#', 1);
    // The section is split off first because the existence check needs a plain file path; it goes
    // back on as the URL's fragment below.
    const QString path = folder + "/" + topic.section('#', 0, 0);
    if (!QFileInfo::exists(path)) {
        m_lastError = QStringLiteral("help topic %1 is missing").arg(path);
        return false;
    }
    // Closing the dialog deletes it and empties this QPointer, so the next call builds a new one.
    // The browser is a raw pointer to a child of the dialog and may be used only while m_window is
    // set.
    if (!m_window) {
        auto* dlg = new QDialog(owner ? owner->window() : nullptr, Qt::Window);
        dlg->setObjectName(QStringLiteral("HelpViewer"));
        dlg->setAttribute(Qt::WA_DeleteOnClose);
        dlg->resize(640, 480);
        auto* layout = new QVBoxLayout(dlg);
        layout->setContentsMargins(0, 0, 0, 0);
        m_browser = new QTextBrowser(dlg);
        m_browser->setObjectName(QStringLiteral("HelpBrowser"));
        // Links are followed here, not by the browser: a page may lead to
        // another page of the help set or out to the web, and nowhere else.
        m_browser->setOpenLinks(false);
        QObject::connect(m_browser, &QTextBrowser::anchorClicked, m_browser,
                         [this](const QUrl& url) { FollowLink(url); });
        layout->addWidget(m_browser);
        m_window = dlg;
    }
    // FollowLink confines links to this folder, so it must change together with the page shown.
    m_folder = folder;
    m_browser->setSearchPaths({folder});
    QUrl source = QUrl::fromLocalFile(path);
    if (!fragment.isEmpty())
        source.setFragment(fragment);
    m_browser->setSource(source);
    // Read after setSource, since the title comes from the page just loaded.
    m_window->setWindowTitle(m_browser->documentTitle().isEmpty() ? QStringLiteral("Larkspire")
                                                                  : m_browser->documentTitle());
    m_window->show();
    m_window->raise();
    m_lastError.clear();
    return true;
}

bool HelpViewer::FollowLink(const QUrl& link) {
    if (!m_window || !m_browser)
        return false;
    const QString scheme = link.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https"))
        return QDesktopServices::openUrl(link);
    if (!scheme.isEmpty() && scheme != QLatin1String("file"))
        return false;
    // A link without a scheme is relative and resolves against the page now shown.
    const QUrl target = m_browser->source().resolved(link);
    if (!target.isLocalFile())
        return false;
    // Only an existing page of the help set shown, its links kept inside it.
    const QString page = QFileInfo(target.toLocalFile()).canonicalFilePath();
    const QString root = QFileInfo(m_folder).canonicalFilePath();
    const QString suffix = QFileInfo(page).suffix().toLower();
    // The canonical paths have ".." and symbolic links resolved, and are empty for a missing file.
    // The slash after the root matters: without it, a sibling folder "en-old" would pass as part
    // of "en".
    if (page.isEmpty() || root.isEmpty() || !page.startsWith(root + '/') ||
        (suffix != QLatin1String("html") && suffix != QLatin1String("htm")))
        return false;
    QUrl shown = QUrl::fromLocalFile(page);
    // The file path carries no section, so it is copied from the resolved link.
    shown.setFragment(target.fragment());
    m_browser->setSource(shown);
    return true;
}

QWidget* HelpViewer::Window() const {
    return m_window;
}

QUrl HelpViewer::CurrentTopic() const {
    return (m_window && m_browser) ? m_browser->source() : QUrl();
}

bool HtmlHelp(QWidget* owner, const QString& helpFile, int command, quintptr data) {
    return HelpViewer::Instance().Show(owner, helpFile, command, data);
}

// Dialog 100 asks for context 0x20064, which is 0x20000 plus 100.
bool ShowHelpContext(QWidget* window, int dialogId) {
    const QString file = QCoreApplication::applicationDirPath() + "/" + ResString(IDS_HELP_FILE);
    return HtmlHelp(window, file, HH_HELP_CONTEXT, quintptr(dialogId + kDialogHelpBase));
}

namespace {

class DialogHelpFilter : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress)
            return false;
        auto* key = static_cast<QKeyEvent*>(event);
        auto* widget = qobject_cast<QWidget*>(watched);
        // F1 with a modifier such as Shift goes on to its normal handling, as do events for
        // objects that are not widgets.
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier || !widget)
            return false;
        auto* dialog = qobject_cast<QDialog*>(widget->window());
        if (!dialog)
            return false;
        const QVariant own = dialog->property("larkHelpContext");
        bool numbered = false;
        const int templateId = dialog->objectName().toInt(&numbered);
        const QString file =
            QCoreApplication::applicationDirPath() + "/" + ResString(IDS_HELP_FILE);
        // The property holds a complete context, so kDialogHelpBase is not added to it. A dialog
        // with neither property nor positive numeric name, such as the help window itself, keeps
        // its F1.
        if (own.isValid())
            HtmlHelp(dialog, file, HH_HELP_CONTEXT, quintptr(own.toULongLong()));
        else if (numbered && templateId > 0)
            ShowHelpContext(dialog, templateId);
        else
            return false;
        return true; // the key was the dialog's help, whatever the page
    }
};

} // namespace

void InstallDialogHelp() {
    static QPointer<DialogHelpFilter> filter;
    // The application owns the filter and deletes it; the QPointer then empties, so a later
    // application object can get a new one. A call before the application exists installs nothing.
    if (filter || !QCoreApplication::instance())
        return;
    filter = new DialogHelpFilter(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}

} // namespace lark
