/*
 * Shows the counters and the elapsed time of a translation run as plain text in a small tool
 * window. StartTiming and StopTiming set the ends of the measured time, and StatisticsText works
 * out the elapsed seconds before it writes the lines. The text is renewed when the window is shown
 * or ShowStatistics is called; no timer runs here, so a caller who wants current figures has to
 * ask again. An event filter keeps clicks and key presses from the window and brings the parent's
 * window to the front instead.
 */
#include "panes/statistics/stat_dlg.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QStyle>
#include <QVBoxLayout>

namespace lark {

namespace {

constexpr int kGerman = 0;
const QString kLineEnd = QStringLiteral("\r\n");

// Key releases and wheel turns are not listed, so the filter lets them through.
bool IsClickOrKey(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
        return true;
    default:
        return false;
    }
}

// Pads to two digits but does not cut: 5 gives "05" and 125 gives "125".
QString TwoDigits(qint64 value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

StatDlg::Labels StatDlg::LabelsFor(int guiLang) {
    // The language is settled once and passed with each look-up, so all labels come from the
    // tables of guiLang.
    const ResLanguage language = ResLanguageFromGui(guiLang);
    const auto text = [language](int id) { return ResString(id, language); };
    Labels l;
    l.hours = text(IDS_STAT_HOURS);
    l.minutes = text(IDS_STAT_MINUTES);
    l.seconds = text(IDS_STAT_SECONDS);
    l.untitled = text(IDS_STAT_UNTITLED);
    l.document = text(IDS_STAT_DOCUMENT);
    l.processingTime = text(IDS_STAT_PROCESSING_TIME);
    l.sentences = text(IDS_STAT_SOURCE_SENTENCES);
    l.sourceWords = text(IDS_STAT_SOURCE_WORDS);
    l.sourceChars = text(IDS_STAT_SOURCE_CHARS);
    l.targetWords = text(IDS_STAT_TARGET_WORDS);
    l.targetChars = text(IDS_STAT_TARGET_CHARS);
    l.messages = text(IDS_STAT_MESSAGES);
    l.timeouts = text(IDS_STAT_TIMEOUTS);
    l.fromArchive = text(IDS_STAT_FROM_ARCHIVE);
    l.cancelled = text(IDS_STAT_CANCELLED);
    l.withUnknownWords = text(IDS_STAT_WITH_UNKNOWN_WORDS);
    l.withUnknownCompounds = text(IDS_STAT_WITH_UNKNOWN_COMPOUNDS);
    l.notTranslatedForDirection = text(IDS_STAT_NOT_FOR_DIRECTION);
    return l;
}

StatDlg::StatDlg(int templateId, int guiLang, QWidget* parent) : QDialog(parent) {
    setObjectName(QString::number(templateId));
    setModal(false);
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    // The template's own texts.
    setWindowTitle(QStringLiteral("Statistik"));
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QString::number(kTextId));
    m_text->setReadOnly(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setFocusPolicy(Qt::NoFocus);
    m_text->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_text);
    // A display only: clicks and keys go to the main window.
    installEventFilter(this);
    m_text->installEventFilter(this);
    // A scroll area receives its mouse events on the viewport, so a filter on the text control
    // alone would miss the clicks.
    m_text->viewport()->installEventFilter(this);

    // Initialisation of the window.
    m_running = 0;
    m_used = 0;
    m_recording = 1;
    // SetLabelTexts sets the labels and window texts; until then the text
    // is already readable in the interface language.
    m_labels = LabelsFor(guiLang);
    SetBackgroundColor(QApplication::palette().color(QPalette::Base));
    // No clock has been set yet, so these first times come from the system.
    ResetCounters();
    if (parent && !parent->windowIcon().isNull())
        setWindowIcon(parent->windowIcon());
    resize(300, 260);
    // The window can be enlarged but not made smaller than its first size.
    setMinimumSize(size());
}

StatDlg::~StatDlg() = default;

// Changes the labels only for the next text that is built; lines already shown stay. For German
// the window title is left alone.
void StatDlg::SetLabelTexts(int guiLang) {
    m_labels = LabelsFor(guiLang);
    if (guiLang != kGerman)
        setWindowTitle(ResString(IDS_STAT_TITLE, ResLanguageFromGui(guiLang)));
}

// Replaces the source of time for later calls; times already taken are kept. An empty clock brings
// back the system time.
void StatDlg::SetClock(Clock clock) {
    m_clock = std::move(clock);
}

QDateTime StatDlg::Now() const {
    return m_clock ? m_clock() : QDateTime::currentDateTime();
}

void StatDlg::ResetCounters() {
    m_counters = StatCounters{};
    m_start = Now();
    // Equal start and stop times make a stopped window report zero elapsed seconds.
    m_stop = m_start;
    m_title.clear();
}

void StatDlg::StartTiming() {
    m_used = 1;
    m_running = 1;
    m_start = Now();
    // Showing a hidden window runs showEvent, which writes the statistics, so the running flag and
    // the start time have to be set first.
    show();
    update();
}

// With keepStopTime set, the elapsed time is measured up to the m_stop already held.
void StatDlg::StopTiming(int keepStopTime) {
    m_running = 0;
    if (!keepStopTime)
        m_stop = Now();
}

void StatDlg::UpdateElapsedTime() {
    // Whole seconds of each time, as a clock of seconds gives them.
    const qint64 start = m_start.toSecsSinceEpoch();
    // A start at 10.9 and an end at 12.1 seconds count as 12 - 10 = 2.
    const qint64 end = m_running ? Now().toSecsSinceEpoch() : m_stop.toSecsSinceEpoch();
    // A clock that was set back, or a stop time before the start, gives zero and not a negative
    // time.
    m_elapsed = std::max<qint64>(0, end - start);
}

// Hours and minutes that are zero are left out: 3725 seconds give 01 hours, 02 minutes and 05
// seconds, while 3600 give 01 hours and "< 1" seconds. The seconds part is always written, so the
// result is never empty.
QString StatDlg::TimeParts(qint64 seconds, const Labels& labels) {
    // The hours are not reduced to a day: a run of 25 hours reads 25.
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const qint64 secs = seconds % 60;
    QString text;
    if (hours != 0)
        text += TwoDigits(hours) + labels.hours;
    if (minutes != 0)
        text += TwoDigits(minutes) + labels.minutes;
    text += (secs != 0 ? TwoDigits(secs) : QStringLiteral("< 1")) + labels.seconds;
    return text;
}

QString StatDlg::StatisticsText() {
    UpdateElapsedTime();
    const Labels& l = m_labels;
    const StatCounters& c = m_counters;
    QString text;
    auto line = [&text](const QString& content) { text += content + kLineEnd; };
    // Counters at zero get no line, except those passed with always, which are the sentences and
    // the source characters.
    auto counted = [&line](const QString& label, int value, bool always = false) {
        if (always || value > 0)
            line(label + QString::number(value));
    };
    line(l.document + (m_title.isEmpty() ? l.untitled : m_title));
    counted(l.sentences, c.sentences, true);
    line(l.processingTime + TimeParts(m_elapsed, l));
    line(QStringLiteral(" "));
    counted(l.sourceChars, c.sourceChars, true);
    counted(l.sourceWords, c.sourceWords);
    counted(l.targetChars, c.targetChars);
    counted(l.targetWords, c.targetWords);
    line(QStringLiteral(" "));
    counted(l.messages, c.messages);
    counted(l.withUnknownWords, c.withUnknownWords);
    counted(l.withUnknownCompounds, c.withUnknownCompounds);
    counted(l.fromArchive, c.fromArchive);
    counted(l.cancelled, c.cancelled);
    counted(l.timeouts, c.timeouts);
    counted(l.notTranslatedForDirection, c.m_iMultiLangNoTrans);
    return text;
}

void StatDlg::ShowStatistics() {
    m_shown = StatisticsText();
    // m_shown keeps the "\r\n" line ends. The replacement changes a string in place, so it is done
    // on a copy for the control.
    QString lines = m_shown;
    m_text->setPlainText(lines.replace(kLineEnd, QStringLiteral("\n")));
}

void StatDlg::SetBackgroundColor(const QColor& colour) {
    // An invalid colour leaves the previous background in force.
    if (!colour.isValid())
        return;
    m_background = colour;
    QPalette p = m_text->palette();
    p.setColor(QPalette::Base, colour);
    m_text->setPalette(p);
}

void StatDlg::showEvent(QShowEvent* event) {
    // A free window goes to the top right of its parent; docked it stays.
    if (isWindow() && parentWidget()) {
        const QRect parent = parentWidget()->window()->frameGeometry();
        const int arrow = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        // With a parent frame from x 0 that is 800 wide, a window of 320 and a scroll bar of 16, x
        // is 799 + 1 - 320 - 16 = 464.
        move(parent.right() + 1 - frameGeometry().width() - arrow, parent.top() + arrow);
    }
    ShowStatistics();
    update();
    QDialog::showEvent(event);
}

void StatDlg::resizeEvent(QResizeEvent* event) {
    // The layout lets the text fill the client area.
    QDialog::resizeEvent(event);
    update();
}

// Returning true ends the event here, so Escape does not close the dialog either. Without a parent
// the click or key is still swallowed, and no window is activated.
bool StatDlg::eventFilter(QObject* watched, QEvent* event) {
    if (IsClickOrKey(event->type())) {
        if (QWidget* parent = parentWidget())
            parent->window()->activateWindow();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace lark
