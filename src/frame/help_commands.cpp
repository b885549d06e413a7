// The Help menu, help on the current command and context help, the
// add-on menus' information topics, and bringing windows to the front.
#include "app/lk_app.h"
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "platform/command_registry.h"
#include "platform/help_viewer.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QToolButton>

namespace lark {

namespace {

const char* const kWatchedProperty = "larkMenuSelectWatched";

// The command of a menu entry: the registry's action, or the stand-in entry
// of a command shown only in expanded menus ("hidden<id>"); 0 for a pop-up
// entry or an entry that is not a command.
int commandOfEntry(const CommandRegistry* commands, const QAction* action) {
    if (!action || action->menu() || action->isSeparator())
        return 0;
    const int id = commands ? commands->IdOf(action) : -1;
    if (id > 0)
        return id;
    const QString name = action->objectName();
    if (name.startsWith(QLatin1String("hidden"))) {
        bool ok = false;
        const int hidden = name.mid(6).toInt(&ok);
        if (ok)
            return hidden;
    }
    return 0;
}

// Context-help mode: the cursor shows a question mark until the next click,
// which opens the help of what was clicked instead of acting on it. Escape
// leaves the mode. Clicks on the menu bar still open menus, so that menu
// entries can be asked about too.
class ContextHelpMode : public QObject {
public:
    explicit ContextHelpMode(CMainFrame* frame) : QObject(frame), m_frame(frame) {
        QApplication::setOverrideCursor(Qt::WhatsThisCursor);
        qApp->installEventFilter(this);
    }
    ~ContextHelpMode() override {
        qApp->removeEventFilter(this);
        QApplication::restoreOverrideCursor();
    }
    static ContextHelpMode*& Current() {
        static ContextHelpMode* current = nullptr;
        return current;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                finish(0);
                return true;
            }
            return false;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            auto* w = qobject_cast<QWidget*>(watched);
            if (!w || qobject_cast<QMenuBar*>(w))
                return false;
            if (qobject_cast<QMenu*>(w))
                return true; // the entry is taken on release, as menus do
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            finish(m_frame->HelpContextAt(w, pos));
            return true;
        }
        case QEvent::MouseButtonRelease: {
            auto* menu = qobject_cast<QMenu*>(watched);
            if (!menu)
                return false;
            const QPoint pos = static_cast<QMouseEvent*>(event)->position().toPoint();
            const int context = m_frame->HelpContextAt(menu, pos);
            if (context == 0)
                return true; // a pop-up entry: the menu stays open
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            finish(context);
            return true;
        }
        default:
            return false;
        }
    }

private:
    void finish(int context) {
        Current() = nullptr;
        qApp->removeEventFilter(this);
        deleteLater();
        if (context == 0 || !m_frame)
            return;
        const QString file = m_frame->HelpFilePath();
        if (!HtmlHelp(m_frame, file, HH_HELP_CONTEXT, quintptr(context)))
            HtmlHelp(m_frame, file, HH_HELP_CONTEXT, quintptr(CMainFrame::kMainWindowHelp));
    }

    QPointer<CMainFrame> m_frame;
};

} // namespace

int CMainFrame::RegisterHelpCommands() {
    OnCommand(ID_HELP_CONTENTS, [this] { OnHelpContents(); });
    OnCommand(ID_HELP_CURRENT, [this] { OnHelpCurrentCommand(); });
    for (int id :
         {cmd::ID_MORE_INFO_ACQUIREKIT, cmd::ID_MORE_INFO_PICKWISE, cmd::ID_MORE_INFO_LEXWELL})
        OnCommand(id, [this, id] { OnHelpIDMenus(id); });
    OnCommand(ID_HELP_USING, [this] { OnHelpUsing(); });
    OnUpdateCommandUI(ID_HELP_USING, [](CCmdUI& ui) { ui.Enable(true); });
    OnCommand(ID_CONTEXT_HELP, [this] { OnContextHelp(); });
    OnCommand(ID_HELP_INDEX, [this] { OnHelpIndex(); });
    return 1;
}

QString CMainFrame::HelpFilePath() const {
    QString folder;
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        folder = opt->ProgramDir();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    return QDir(folder).filePath(ResString(IDS_HELP_FILE));
}

void CMainFrame::WatchMenuSelect(QMenu* menu) {
    if (!menu || menu->property(kWatchedProperty).toBool())
        return;
    menu->setProperty(kWatchedProperty, true);
    connect(menu, &QMenu::hovered, this,
            [this](QAction* action) { OnMenuSelect(commandOfEntry(m_commands, action)); });
}

void CMainFrame::OnMenuSelect(int itemId) {
    m_nLastMenuId = itemId;
    // The status bar shows the entry's text, as for every hovered action.
}

void CMainFrame::OnHelpContents() {
    HtmlHelp(this, HelpFilePath(), HH_DISPLAY_TOPIC, 0);
}

void CMainFrame::OnHelpCurrentCommand() {
    // The XML dictionary commands have their help in their own library.
    if (CLKApp* app = CLKApp::Instance();
        m_nEdition == kEditionFull && app && app->MemLexBridge().ShowHelp &&
        (m_nLastMenuId == ID_IMPORT_XML_DICTIONARY || m_nLastMenuId == ID_EXPORT_XML_DICTIONARY)) {
        app->MemLexBridge().ShowHelp(this, ID_IMPORT_XML_DICTIONARY, 0);
        return;
    }
    if (m_nLastMenuId == ID_HELP_CONTENTS) {
        OnHelpContents();
        return;
    }
    // The page of the entry last highlighted in a menu; without one, or
    // when it has no page, the main window's page.
    const QString file = HelpFilePath();
    if (m_nLastMenuId > 0 &&
        HtmlHelp(this, file, HH_HELP_CONTEXT, quintptr(kCommandHelpBase + m_nLastMenuId)))
        return;
    HtmlHelp(this, file, HH_HELP_CONTEXT, quintptr(kMainWindowHelp));
}

void CMainFrame::OnHelpIDMenus(int id) {
    if (!lksettings::GetPOptionen())
        return;
    HtmlHelp(this, HelpFilePath(), HH_HELP_CONTEXT, quintptr(id));
}

void CMainFrame::OnHelpUsing() {
    // The application's help on using help.
    if (CLKApp* app = CLKApp::Instance())
        app->OnHelpUsing();
}

void CMainFrame::OnContextHelp() {
    if (ContextHelpMode::Current())
        return;
    ContextHelpMode::Current() = new ContextHelpMode(this);
}

bool CMainFrame::InContextHelpMode() const {
    return ContextHelpMode::Current() != nullptr;
}

void CMainFrame::OnHelpIndex() {
    OnHelpContents();
}

int CMainFrame::HelpContextAt(QWidget* widget, const QPoint& localPos) const {
    if (auto* menu = qobject_cast<QMenu*>(widget)) {
        QAction* action = menu->actionAt(localPos);
        const int id = commandOfEntry(m_commands, action);
        return id > 0 ? kCommandHelpBase + id : 0;
    }
    for (QWidget* w = widget; w && w != this; w = w->parentWidget()) {
        if (auto* button = qobject_cast<QToolButton*>(w)) {
            const int id = commandOfEntry(m_commands, button->defaultAction());
            if (id > 0)
                return kCommandHelpBase + id;
        }
        if (qobject_cast<QComboBox*>(w)) {
            bool ok = false;
            const int id = w->objectName().toInt(&ok);
            if (ok && id > 0)
                return kCommandHelpBase + id;
        }
    }
    return kMainWindowHelp;
}

void CMainFrame::BringToForeground() {
    show();
    raise();
    activateWindow();
}

void CMainFrame::BringOptionsWindowToFront() {
    static const char* const kTitles[] = {
        "\u00dcbersetzungsweise", "W\u00f6rterbuch nachschlagen/bearbeiten",
        "W\u00f6rterb\u00fccher", "Dictionary Look-Up And Editing",
        "Dictionaries",           "Translation Options"};
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (const char* title : kTitles)
        for (QWidget* w : windows)
            if (w->isVisible() && w->windowTitle() == QString::fromUtf8(title)) {
                w->raise();
                w->activateWindow();
                w->setFocus();
                return;
            }
    BringToForeground();
}

} // namespace lark
