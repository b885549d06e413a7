/*
 * Shows an HTML page in a read-only text control and turns clicks on its links into program
 * commands. The page source lives in m_strPage, with marker tags around the parts that change:
 * FillTag and BuildHistory edit this source only, and Update wraps it into a document and leaves
 * it pending. Render brings the pending document to the screen, at once or delayed, and keeps it
 * while the pane is hidden. Clicks arrive through eventFilter and go to OnLink, which looks the
 * word up in LinkTable and passes the command to the driver.
 */
#include "panes/assistant/assi_dialog.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/trace.h"

#include <QApplication>
#include <QDockWidget>
#include <QEvent>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTextBrowser>

namespace lark {

namespace {

// Read when a pane sets up its text control, so a factory set later does not change panes that
// already have one.
AssiDialog::TextControlFactory& textControlFactory() {
    static AssiDialog::TextControlFactory factory;
    return factory;
}

std::function<void()>& beepFunction() {
    static std::function<void()> beep;
    return beep;
}

} // namespace

// OnLink compares by prefix and takes the first row that fits. No word here begins with another
// one; a new word that does must stand above the shorter word, or it would run the shorter word's
// command.
const QList<AssiDialog::LinkRow>& AssiDialog::LinkTable() {
    static const QList<LinkRow> table = {
        {"uwordsdlg", 32807},
        {"addtotm", 32858},
        {"postedit", 61426},
        {"mruproj", 61424},
        {"mrutmpl", 61425},
        {"canceltrans", 61416},
        {"cancelspeech", 34020},
        {"starttrans", 32848},
        {"interactive", 61415},
        {"savesource", 61413},
        {"savetarget", 61414},
        {"conttrans", 32849},
        {"newtrans", 61412},
        {"showwbdial", 32799},
        {"tms", 32824},
        {"dicts", 32798},
        {"slangopts", 61430},
        {"subjareas", 61432},
        {"autosubjareason", 61458},
        {"autosubjareasoff", 61459},
        {"techvocs", 61457},
        {"spelling", 61433},
        {"timelimit", 61434},
        {"tlangopts", 61431},
        {"template", 32854},
        {"savetemplate", 32854},
        {"project", 32854},
        {"saveproject", 32854},
        {"showtmdial", 32821},
        {"opendoc", 61454},
        {"min", kMinimise},
        {"close", 61435},
        {"normalclose", 61453},
        {"dopostedit", 61448},
        {"stopspell", 61449},
        {"dospell", 32827},
        {"showtovi", 34036},
        {"showsettings", 34037},
        {"toviontop", 34038},
        {"pedithelp", 61455},
    };
    return table;
}

AssiDialog::AssiDialog(QWidget* parent) : CDialogResizable(IDD, parent) {
    setWindowFlags(Qt::Widget);
    // OnInitDialog takes the text control's first geometry from this label and then hides it, so
    // the label must exist before the pane is initialised.
    m_wndStatic = new QLabel(this);
    m_wndStatic->setObjectName(QString::number(kTextId));
    m_wndStatic->setGeometry(0, 0, 220, 300);
    resize(220, 300);
    m_renderTimer.setSingleShot(true);
    connect(&m_renderTimer, &QTimer::timeout, this, [this] { Render(true); });
    EnsureInitialised();
}

AssiDialog::~AssiDialog() {
    // The text control goes before the rest of the pane. The pointer is
    // cleared first: the pane's event filter still hears the control's own
    // events while it is taken apart, and must not use it then.
    QTextBrowser* text = m_pText;
    m_pText = nullptr;
    delete text;
}

bool AssiDialog::OnInitDialog() {
    CDialogResizable::OnInitDialog();
    // A Windows colour word holds red in its lowest byte, so 0xE7F1F9 is red F9, green F1, blue
    // E7.
    m_crSecond = QColor(0xF9, 0xF1, 0xE7); // 0xE7F1F9 as a Windows colour word
    m_crFirst = QColor(0xE0, 0xDA, 0xCE);  // 0xCEDAE0
    m_pText = textControlFactory() ? textControlFactory()(this) : MakeTextControl(this);
    if (!m_pText)
        return false;
    m_pText->setObjectName(QStringLiteral("assistantText"));
    m_pText->setGeometry(m_wndStatic->geometry());
    m_pText->setReadOnly(true);
    m_pText->setOpenLinks(false);
    m_pText->setOpenExternalLinks(false);
    m_pText->setFrameShape(QFrame::NoFrame);
    m_pText->setFont(QFont(QStringLiteral("Arial"), 8));
    m_pText->setUndoRedoEnabled(false);
    // Both filters are needed: mouse events go to the viewport, key events to the control itself.
    m_pText->viewport()->installEventFilter(this);
    m_pText->installEventFilter(this);
    m_wndStatic->hide();
    QPalette p = m_pText->palette();
    p.setColor(QPalette::Base, Qt::white);
    m_pText->setPalette(p);
    m_nState = -1;
    return true;
}

void AssiDialog::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    update();
    if (m_pText)
        m_pText->setGeometry(rect());
}

void AssiDialog::SetDriver(std::unique_ptr<IAssistantDriver> driver) {
    m_driver = std::move(driver);
}

void AssiDialog::CreateState(int state, bool force, bool keepHistory) {
    if (m_driver)
        m_driver->AssiCreatestate(state, force, keepHistory);
}

void AssiDialog::SetStatus(const QString& text, bool addToHistory) {
    if (m_driver)
        m_driver->AssiSetStatus(text, addToHistory);
}

QString AssiDialog::StyleSheet() {
    // Read once: the resource does not change while the program runs.
    static const QString css = [] {
        QFile file(QStringLiteral(":/assistant/assi.css"));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }();
    return css;
}

// An empty page shows the stored source again, which is how values set by FillTag reach the
// screen; otherwise the page replaces the source or is appended to it. The wrapper tags and the
// style sheet are cut from the stored source first, since a page handed in earlier may have
// carried them and they are added afresh below. Without a text control it returns 0 and does not
// store the page.
int AssiDialog::Update(const QString& page, bool replace) {
    const QString css = StyleSheet();
    for (const char* marker : {"<html>", "</html>", "<body>", "</body>"})
        m_strPage.remove(QLatin1String(marker));
    if (!css.isEmpty())
        m_strPage.remove(css);
    QString document;
    if (page.isEmpty())
        document = QStringLiteral("<html>") + css + QStringLiteral("<body>") + m_strPage +
                   QStringLiteral("</body></html>");
    else if (replace)
        document = QStringLiteral("<html>\n") + css + QStringLiteral("<body>\n") + page +
                   QStringLiteral("\n</body>\n</html>");
    else
        document = QStringLiteral("<html>\n") + css + QStringLiteral("<body>\n") + m_strPage +
                   page + QStringLiteral("\n</body>\n</html>");
    if (!m_pText)
        return 0;
    if (replace && !page.isEmpty())
        m_strPage = page;
    else if (!replace)
        m_strPage += page;
    m_strPending = document;
    m_bPending = true;
    // A new page shows at once; new values on the same page (the status
    // line of every sentence of a run) at most a few times a second.
    if (!m_bLocked)
        Render(!page.isEmpty());
    return 1;
}

void AssiDialog::Render(bool now) {
    if (!m_bPending || !m_pText)
        return;
    // A pane the user does not see is drawn when it shows again.
    if (!isVisible())
        return;
    if (m_strPending == m_strShown) {
        m_bPending = false;
        return;
    }
    // Too early to draw again: the timer is set for the rest of the interval. If the interval were
    // 300 ms with 120 gone, it would fire in 180. A running timer is not restarted, so steady
    // updates cannot put the drawing off, and when it fires the newest pending document is drawn.
    if (!now && m_lastRender.isValid() && m_lastRender.elapsed() < kRenderInterval) {
        if (!m_renderTimer.isActive())
            m_renderTimer.start(int(kRenderInterval - m_lastRender.elapsed()));
        return;
    }
    m_renderTimer.stop();
    m_bPending = false;
    m_strShown = m_strPending;
    // Keep the reader's place when the same page is shown again with new values.
    const int scroll = m_pText->verticalScrollBar()->value();
    // The block markers are for filling and cutting only; the view shows
    // what they enclose.
    static const QRegularExpression markers(QStringLiteral("</?(_T_[A-Za-z0-9_]*|poscmd)>"));
    // The markers are cut from a copy. m_strShown keeps them, because the next call compares it
    // with a pending document that still has them.
    QString document = m_strShown;
    document.remove(markers);
    m_pText->setHtml(document);
    m_pText->verticalScrollBar()->setValue(scroll);
    m_lastRender.start();
}

void AssiDialog::showEvent(QShowEvent* event) {
    CDialogResizable::showEvent(event);
    if (!m_bLocked)
        Render(true);
}

// Replaces what stands between the opening and closing tag and leaves the tags in place, so the
// same block can be filled again. With the tag T and the value new, <T>old</T> becomes <T>new</T>.
// Blocks with the same old content are changed together; the loop goes on to those that differ,
// for ten rounds at most. A tag that is not on the page still gives 0; -1 means an empty page or
// tag name.
int AssiDialog::FillTag(const QString& tag, const QString& value) {
    if (m_strPage.isEmpty() || tag.isEmpty())
        return -1;
    const QString open = u'<' + tag + u'>';
    const QString close = QStringLiteral("</") + tag + u'>';
    qsizetype from = 0;
    for (int round = 0; round < 10; ++round) {
        const qsizetype p = m_strPage.indexOf(open, from);
        if (p < 0)
            break;
        const qsizetype q = m_strPage.indexOf(close, p);
        if (q < 0)
            break;
        const QString old = m_strPage.mid(p + open.size(), q - p - open.size());
        m_strPage.replace(open + old + close, open + value + close);
        from = p + 1;
    }
    return 0;
}

int AssiDialog::AddHistory(const QString& text) {
    const int n = int(m_history.size());
    if (n >= kMaxHistory)
        m_history.removeFirst();
    m_history.append({text});
    return std::min(n, kMaxHistory);
}

// Joins the entries that are not empty, each put into the line format: A and B with the fallback
// format give A<br>B<br>. The result is only in the page source until the next Update.
bool AssiDialog::BuildHistory() {
    QString format = ResString(IDS_ASSI_STATUS_LINE);
    if (format.isEmpty())
        format = QStringLiteral("%s<br>");
    QString lines;
    for (const HistoryBit& bit : m_history)
        if (!bit.text.isEmpty())
            lines += QString(format).replace(QStringLiteral("%s"), bit.text);
    FillTag(QStringLiteral("_T_STAT_HIST"), lines);
    return true;
}

int AssiDialog::ClearHistory() {
    if (m_history.isEmpty())
        return 0;
    while (!m_history.isEmpty())
        m_history.removeLast();
    return 1;
}

// The colours are remembered even when 0 is returned for a missing control or an invalid colour.
int AssiDialog::SetBackgroundColors(const QColor& first, const QColor& second, bool useSecond) {
    m_crFirst = first;
    m_crSecond = second;
    if (!m_pText)
        return 0;
    const QColor colour = useSecond ? second : first;
    if (!colour.isValid())
        return 0;
    QPalette p = m_pText->palette();
    p.setColor(QPalette::Base, colour);
    m_pText->setPalette(p);
    return 1;
}

int AssiDialog::ApplySecondColor() {
    return SetBackgroundColors(m_crFirst, m_crSecond, true);
}

// The lock is a plain flag and does not count: one unlock ends it, however many locks came before.
void AssiDialog::LockUpdates(bool lock) {
    setUpdatesEnabled(!lock);
    // The steps of a new state fill and cut its page many times: it is
    // drawn once, when they are done.
    m_bLocked = lock;
    if (!lock)
        Render(true);
}

void AssiDialog::SetTextControlFactory(TextControlFactory factory) {
    textControlFactory() = std::move(factory);
}

QTextBrowser* AssiDialog::MakeTextControl(QWidget* parent) {
    return new QTextBrowser(parent);
}

void AssiDialog::SetBeepFunction(std::function<void()> beep) {
    beepFunction() = std::move(beep);
}

void AssiDialog::Beep() {
    if (beepFunction())
        beepFunction()();
    else
        QApplication::beep();
}

bool AssiDialog::eventFilter(QObject* watched, QEvent* event) {
    if (!m_pText)
        return CDialogResizable::eventFilter(watched, event);
    // The pane is read-only: keys into its text go nowhere. The window's
    // shortcuts (Ctrl+T, F9, ...) still work while the pane has the focus:
    // the pane does not claim them.
    if (watched == m_pText && event->type() == QEvent::KeyPress) {
        event->accept();
        return true;
    }
    // A left press is handled here in full and kept from the control; other buttons go through to
    // it.
    if (watched == m_pText->viewport() && event->type() == QEvent::MouseButtonPress) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        const QPoint at = mouse->position().toPoint();
        // The caret goes to the click, then the link under it (if any) runs.
        m_pText->setTextCursor(m_pText->cursorForPosition(at));
        const QString target = m_pText->anchorAt(at);
        if (!target.isEmpty())
            OnLink(target);
        return true;
    }
    // The control did not see the left press, so the left release and double click are withheld as
    // well.
    if (watched == m_pText->viewport() && (event->type() == QEvent::MouseButtonRelease ||
                                           event->type() == QEvent::MouseButtonDblClick)) {
        auto* mouse = static_cast<QMouseEvent*>(event);
        return mouse->button() == Qt::LeftButton;
    }
    return CDialogResizable::eventFilter(watched, event);
}

// Splits the link at the first question mark: cmd:exec?a.txt gives the word exec and the parameter
// a.txt. The parameter is used for exec only. A table word may be followed by more text and still
// matches, in upper or lower case. A word found in no row beeps; a known word without a driver
// does nothing.
void AssiDialog::OnLink(const QString& target) {
    QString link = target;
    link.remove(QStringLiteral("cmd:"));
    link = link.trimmed();
    QString word = link;
    QString parameter;
    if (const qsizetype q = link.indexOf(u'?'); q >= 0) {
        word = link.left(q);
        parameter = link.mid(q + 1);
    }
    if (word.startsWith(QStringLiteral("exec"))) {
        // Only files the program wrote itself are opened; the driver checks.
        if (m_driver && !m_driver->AssiOpenFile(parameter))
            Trace("AssiDialog::OnLink: refused to open %s", qPrintable(parameter));
        return;
    }
    const QString lower = word.toLower();
    for (const LinkRow& row : LinkTable()) {
        if (!lower.startsWith(QLatin1String(row.word)))
            continue;
        if (row.command == kMinimise) {
            // Docked, the pane minimises by closing its docking pane.
            if (auto* dock = qobject_cast<QDockWidget*>(parentWidget()))
                dock->close();
            else
                ShowWindow(6);
        } else if (m_driver) {
            m_driver->AssiRunCommand(row.command);
        }
        return;
    }
    Beep();
}

} // namespace lark
