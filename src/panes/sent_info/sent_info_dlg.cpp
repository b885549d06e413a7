/*
 * Turns a sentence record into an HTML page, shows it in a read-only browser and acts on clicks in
 * it. ShowSentence hands the record to Update, which builds the page; rendertext wraps a
 * ready-made text instead. Both pass the result to Load, which marks it as pending, and Render
 * gives it to the control once the pane is visible. Clicks arrive in HandleLink, which looks the
 * word up in a table and reaches the owner through the host. m_pLastRecord ties the two halves
 * together: Update sets it, and a click on an alternative is carried out for that record.
 */
#include "panes/sent_info/sent_info_dlg.h"

#include "platform/res_string.h"
#include "platform/shell.h"
#include "platform/string_ids.h"
#include "platform/trace.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTextBrowser>
#include <QTextCursor>
#include <QUrl>

namespace lark {

namespace {

constexpr int kStrSourceHeading = 61436;
constexpr int kStrTranslationHeading = 61437;
constexpr int kStrIdiomHeading = 61438;
constexpr int kStrUnknownHeading = 61439;
constexpr int kStrRedLine = 61440;
constexpr int kStrPostEdited = 61454;
constexpr int kStrEdited = 40;

// Result flags and the message each one gives, in the order they are listed.
struct FlagMessage {
    // A row applies when at least one bit of its mask is set, and several rows can apply to one
    // record.
    quint32 mask;
    int stringId;
};
constexpr FlagMessage kFlagMessages[] = {
    {kResultErrorMask, IDS_MSG_TRANSLATION_ERROR},
    {kResultTimeout, IDS_MSG_TIMEOUT},
    {kResultFromArchive, IDS_MSG_FROM_ARCHIVE},
    {kResultStopped, IDS_MSG_STOPPED},
    {kResultTooLong, IDS_MSG_TOO_LONG},
    {kResultNotForLanguage, IDS_MSG_NOT_FOR_DIRECTION},
};

// The pane's link words, matched in this order by prefix of the lower-case word.
struct LinkCommand {
    const char* word;
    int command; // 0: handled by the pane itself
};
// Order matters because matching is by prefix: "intellifeature" has to stand before "intelli",
// which would otherwise catch it and treat it as a word look-up.
constexpr LinkCommand kLinkTable[] = {
    {"uwordsdlg", 32807}, {"showwbdial", 32799}, {"intellifeature", 32799},
    {"dicts", 32798},     {"tlangopts", 61431},  {"showtmdial", 32821},
    {"sync", 61444},      {"alternative", 0},    {"intelli", 0},
};

// One style sheet shared by all panes, returned by reference so that SetStyleSheet can write it.
QString& StyleSheetText() {
    static QString css;
    return css;
}

QString Escaped(const QString& text) {
    return text.toHtmlEscaped();
}

} // namespace

// Redraws nothing: a page already shown keeps its old sheet until the next one is built.
void CSentInfoDlg::SetStyleSheet(const QString& css) {
    StyleSheetText() = css;
}

CSentInfoDlg::CSentInfoDlg(int templateId, std::unique_ptr<ISentInfoHost> host, QWidget* parent)
    : QDialog(parent), m_host(std::move(host)) {
    setObjectName(QString::number(templateId));
    setModal(false);
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    // The caption the docking pane shows.
    setWindowTitle(ResString(IDS_PANE_TITLE_SENTENCE).section(QLatin1Char('\n'), 0, 0));
    if (!OnInitDialog())
        Trace("CSentInfoDlg::CSentInfoDlg: the text control could not be made");
}

CSentInfoDlg::~CSentInfoDlg() = default;

bool CSentInfoDlg::OnInitDialog() {
    m_hiddenEdit = new QPlainTextEdit(this);
    m_hiddenEdit->setObjectName(QString::number(kHiddenEditId));
    m_hiddenEdit->hide();
    m_pText = new QTextBrowser(this);
    m_pText->setObjectName(QString::number(kTextPlaceId));
    // Left on, the browser would try to load the address of a clicked link itself and replace the
    // page. Switched off, it still emits anchorClicked.
    m_pText->setOpenLinks(false);
    m_pText->setOpenExternalLinks(false);
    m_pText->setReadOnly(true);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    m_pText->document()->setDefaultFont(font);
    // Percent codes are undone here, so HandleLink sees plain text: "intelli?a%20b" arrives as
    // "intelli?a b". This is the counterpart to the encoding in BraceGroupsToLinks.
    connect(m_pText, &QTextBrowser::anchorClicked, this,
            [this](const QUrl& url) { HandleLink(QUrl::fromPercentEncoding(url.toEncoded())); });
    m_strPageSource.clear();
    m_strMessage.clear();
    m_pLastRecord = nullptr;
    // Needs the text control made above, whose palette it changes.
    SetBackgroundColors(QColor(kDefaultBackground), QColor(kDefaultBackground), true);
    resize(300, 200);
    return true;
}

void CSentInfoDlg::PlaceAtParentCorner() {
    QWidget* own = window();
    QWidget* parent = own ? own->parentWidget() : nullptr;
    // Docked, the pane is part of the frame's window and the dock places it.
    if (!own || !parent || own == parent->window())
        return;
    const QRect area = parent->window()->frameGeometry();
    const int across = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int down = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    // QRect::right() is the last pixel inside, hence the + 1. With a frame from x 0 that is 1000
    // wide, a scroll bar of 16 and a pane of 300, x is 999 + 1 - 16 - 300 = 684, which leaves 16
    // pixels free at the right.
    own->move(area.right() + 1 - across - own->frameGeometry().width(), area.top() + down);
}

void CSentInfoDlg::showEvent(QShowEvent* event) {
    PlaceAtParentCorner();
    // Qt marks the widget visible before it sends this event, so the isVisible test in Render
    // passes here.
    QDialog::showEvent(event);
    // A page that changed while the pane was hidden is drawn now.
    Render();
}

void CSentInfoDlg::hideEvent(QHideEvent* event) {
    PlaceAtParentCorner();
    QDialog::hideEvent(event);
}

void CSentInfoDlg::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // There is no layout, so the text control is fitted by hand. A resize can also arrive before
    // OnInitDialog has made the control.
    if (m_pText)
        m_pText->setGeometry(rect());
}

// Keeps both colours but paints only the one chosen. Without a text control they are still stored,
// and 0 is returned.
int CSentInfoDlg::SetBackgroundColors(const QColor& first, const QColor& second, bool useSecond) {
    m_crFirst = first;
    m_crSecond = second;
    if (!m_pText)
        return 0;
    QPalette palette = m_pText->palette();
    palette.setColor(QPalette::Base, useSecond ? second : first);
    m_pText->setPalette(palette);
    return 1;
}

QColor CSentInfoDlg::BackgroundColor() const {
    return m_pText ? m_pText->palette().color(QPalette::Base) : QColor();
}

int CSentInfoDlg::ShowSentence(const SentInfo* record, const QString* source,
                               const QString* target) {
    // The extra message belongs to one record: redrawing the same record keeps it, another record
    // drops it. The comparison has to come before Update, which replaces m_pLastRecord.
    if (record != m_pLastRecord)
        m_strMessage.clear();
    Update(record, source, target);
    return 0;
}

// Forgets the record without reading it and leaves the page standing. Alternative links on that
// page then do nothing.
void CSentInfoDlg::ClearLast() {
    m_pLastRecord = nullptr;
    m_strMessage.clear();
}

// Replaces the earlier message and draws nothing. The text appears at the foot of the next page
// that Update builds for an unedited sentence or that rendertext builds.
int CSentInfoDlg::addMessage(const QString& text) {
    m_strMessage = text;
    return 1;
}

void CSentInfoDlg::AppendHiddenText(const QString& text) {
    if (!m_hiddenEdit)
        return;
    QTextCursor cursor = m_hiddenEdit->textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(text);
    cursor.movePosition(QTextCursor::End);
    // textCursor returns a copy, so the moved cursor must be set back for the caret to follow the
    // text.
    m_hiddenEdit->setTextCursor(cursor);
}

// Reduces the last page to its inner HTML. Only these exact lower-case tags go, and the style
// sheet goes only if it still reads as it did when the page was built.
QString CSentInfoDlg::StripPage(const QString& css) const {
    QString page = m_strPageSource;
    for (const char* tag : {"<html>", "</html>", "<body>", "</body>"})
        page.remove(QLatin1String(tag));
    if (!css.isEmpty())
        page.remove(css);
    return page;
}

// m_strPageSource takes the new page at once, even while the pane is hidden, so PageSource can be
// ahead of what the control shows.
void CSentInfoDlg::Load(const QString& document) {
    m_strPageSource = document;
    m_strPending = document;
    m_bPending = true;
    Render();
}

// The page is given to the text control only where the user can see it: a
// hidden pane (behind the assistant, or closed) takes the latest page when
// it shows, and the page shown is not laid out again unchanged.
void CSentInfoDlg::Render() {
    if (!m_bPending || !m_pText || !isVisible())
        return;
    m_bPending = false;
    // An unchanged page also keeps the position the user has scrolled to.
    if (m_strPending == m_strShown)
        return;
    m_strShown = m_strPending;
    m_pText->setHtml(m_strShown);
    m_pText->verticalScrollBar()->setValue(0);
}

// A null record changes nothing, and the page already shown stays.
void CSentInfoDlg::Update(const SentInfo* record, const QString* source, const QString* target) {
    const QString css = StyleSheetText();
    if (!record)
        return;
    // The sentence was edited since it was translated: its record no longer
    // tells the truth about it. The record keeps the paragraph end a
    // sentence was cut with, its field does not: blanks at the ends do not
    // count as an edit.
    if (source && source->trimmed() != record->source.trimmed()) {
        if (m_pText) {
            const QString document = QStringLiteral("<html>") + css + QStringLiteral("<body>") +
                                     ResString(kStrPostEdited) +
                                     QStringLiteral("</p></body></html>");
            Load(document);
        }
        // Leaves before m_pLastRecord is set, so that still names the record shown earlier.
        return;
    }
    m_pLastRecord = record;
    // Load overwrites this with the complete new page; the stripped text remains only if no page
    // follows.
    m_strPageSource = StripPage(css);

    QString sourceBlock = ResString(kStrSourceHeading);
    if (!record->source.isEmpty())
        sourceBlock += Escaped(record->source);

    QString translationBlock = ResString(kStrTranslationHeading);
    const bool links = record->translations.size() > 1;
    for (int i = 0; i < record->translations.size() && i < kMaxTranslations; ++i) {
        const QString& translation = record->translations.at(i);
        if (translation.isEmpty())
            continue;
        // The link carries the index in the record, not the position on the page: if the second of
        // three translations is empty, the third still gets 2, as HandleLink expects. The
        // translation is filled in last, so a "%1" inside it is not taken for a placeholder.
        if (links)
            translationBlock += QStringLiteral("<a href=\"cmd:alternative?%1\">%2</a><br>")
                                    .arg(i)
                                    .arg(Escaped(translation));
        else
            translationBlock += Escaped(translation) + QStringLiteral("<br>");
    }

    QString idiomBlock;
    if (!record->idioms.isEmpty())
        idiomBlock = ResString(kStrIdiomHeading) + Escaped(record->idioms);

    QString unknownBlock;
    if (!record->unknownWords.isEmpty()) {
        // Each word ends with its separator: joined, not ended, by slashes.
        const QString words = record->UnknownWordList().join(QStringLiteral(" / "));
        unknownBlock = ResString(kStrUnknownHeading) +
                       QStringLiteral("<a href=\"cmd:uwordsdlg\">%1</a>").arg(Escaped(words));
    }

    QStringList messages;
    for (const FlagMessage& m : kFlagMessages)
        if (record->flags & m.mask)
            messages << ResString(m.stringId);
    // A target that no longer reads as the engine's translation was edited.
    if (target) {
        // Only the first translation counts, so a target that took over a different alternative is
        // listed as edited too. Without translations, a target that is not blank counts as edited.
        const QString first =
            record->translations.isEmpty() ? QString() : record->translations.first();
        if (target->trimmed() != first.trimmed())
            messages << ResString(kStrEdited);
    }

    // Unknown words stand before the idioms on the page, although they are built after them.
    QString page = sourceBlock + translationBlock + unknownBlock + idiomBlock;
    if (!messages.isEmpty()) {
        const QString joined = Escaped(messages.join(QStringLiteral(" / ")));
        const QString red = ResString(kStrRedLine);
        // The string table's line marks the place for the messages with %s. If the string is
        // empty, a plain paragraph keeps the messages from being lost.
        page += red.isEmpty() ? QStringLiteral("<p>") + joined + QStringLiteral("</p>")
                              : QString(red).replace(QStringLiteral("%s"), joined);
    }
    if (m_pText && !page.isEmpty())
        Load(QStringLiteral("<html>") + css + QStringLiteral("<body>") + page +
             QStringLiteral("<p>") + Escaped(m_strMessage) + QStringLiteral("</p></body></html>"));
}

// The text goes into the page as HTML, so the caller must already have escaped plain text in it;
// only the message is escaped here. An empty text leaves the shown page in place.
void CSentInfoDlg::rendertext(const QString& text) {
    const QString css = StyleSheetText();
    m_strPageSource = StripPage(css);
    if (!m_pText || text.isEmpty())
        return;
    Load(QStringLiteral("<html>") + css + QStringLiteral("<body>") + text + QStringLiteral("<p>") +
         Escaped(m_strMessage) + QStringLiteral("</p></body></html>"));
}

// Splits the link at the first question mark: "cmd:alternative?2" gives the word "alternative" and
// the parameter "2". Later question marks stay in the parameter, so a web address keeps its query.
// False is returned only when there is no text control.
bool CSentInfoDlg::HandleLink(const QString& href) {
    if (!m_pText)
        return false;
    QString link = href;
    if (link.startsWith(QLatin1String("cmd:")))
        link.remove(0, 4);
    link = link.trimmed();
    const qsizetype question = link.indexOf(QLatin1Char('?'));
    const QString word = question < 0 ? link : link.left(question);
    const QString parameter = question < 0 ? QString() : link.mid(question + 1);

    if (word.startsWith(QLatin1String("exec"))) {
        // Only web and mail addresses: a page link never starts a program.
        const QUrl url(parameter.trimmed());
        const QString scheme = url.scheme().toLower();
        if (url.isValid() && (scheme == u"http" || scheme == u"https" || scheme == u"mailto"))
            ShellOpenUrl(url);
        else
            Trace("CSentInfoDlg::HandleLink: exec of %s refused", qPrintable(parameter));
        // A refused address counts as handled too, so it does not reach the table or the beep.
        return true;
    }
    const QString lower = word.toLower();
    for (const LinkCommand& row : kLinkTable) {
        if (!lower.startsWith(QLatin1String(row.word)))
            continue;
        if (row.command) {
            if (m_host)
                m_host->SendCommand(row.command);
            return true;
        }
        if (qstrcmp(row.word, "alternative") == 0) {
            if (!m_pLastRecord || !m_host)
                return true;
            // The record must still be one of the owner's before it is read.
            const int index = m_host->RecordIndex(m_pLastRecord);
            if (index < 0)
                return true;
            bool ok = false;
            int n = parameter.trimmed().toInt(&ok);
            // A missing or unreadable number means the first translation.
            if (!ok)
                n = 0;
            // With three translations, 0 to 2 are accepted and 3 does nothing. An empty
            // translation is passed over, as it got no link either.
            if (n < 0 || n >= m_pLastRecord->translations.size() ||
                m_pLastRecord->translations.at(n).isEmpty())
                return true;
            m_host->UseAlternative(index, n);
            return true;
        }
        // The word look-up.
        const QString text = parameter.trimmed();
        if (!text.isEmpty() && m_host)
            m_host->LookUpWord(text.left(kMaxLookupChars));
        return true;
    }
    // No row matched. The beep is the whole answer, and the link still counts as handled.
    QApplication::beep();
    return true;
}

// Turns "see {a, b} now" into "see ", a link for a, a comma, a link for b and " now". Text outside
// the braces is copied unescaped. The pattern allows no braces inside a group, so of nested groups
// only the innermost becomes links. Groups beyond kMaxBraceGroups stay as plain text.
QString CSentInfoDlg::BraceGroupsToLinks(const QString& text) {
    static const QRegularExpression group(QStringLiteral("\\{([^{}]*)\\}"));
    QString out;
    qsizetype from = 0;
    int groups = 0;
    for (auto it = group.globalMatch(text); it.hasNext() && groups < kMaxBraceGroups; ++groups) {
        const QRegularExpressionMatch m = it.next();
        out += text.mid(from, m.capturedStart() - from);
        QStringList links;
        for (const QString& piece : m.captured(1).split(QLatin1Char(','))) {
            QString item = piece;
            static const QRegularExpression edges(QStringLiteral("^[\\s{},]+|[\\s{},]+$"));
            item.remove(edges);
            // Blank items are dropped, so a group such as "{ , }" vanishes from the text.
            if (item.isEmpty())
                continue;
            // The item is percent-encoded for the address and HTML-escaped for display. Both go in
            // through one arg call, so percent signs in the encoded item are not read as
            // placeholders.
            const QString escaped = item.toHtmlEscaped();
            links << QStringLiteral("<a href=\"intelli?%1\">%2</a>")
                         .arg(QString::fromLatin1(QUrl::toPercentEncoding(item)), escaped);
        }
        out += links.join(QStringLiteral(", "));
        from = m.capturedEnd();
    }
    out += text.mid(from);
    return out;
}

} // namespace lark
