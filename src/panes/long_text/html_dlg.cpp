/*
 * Lets the user pick a source and a target page, then has a worker translate one into the other
 * while the dialog shows the per cent done. OnOK checks both paths, sets m_total and starts the
 * worker; progress calls update the state text, and OnTranslationDone joins the worker and clears
 * m_total, which frees the dialog for the next page. Until then Translating() holds, and it blocks
 * a second start, Esc and the window's close button. Cancelling only asks the dispatcher to stop;
 * the end still comes through OnTranslationDone.
 */
#include "panes/long_text/html_dlg.h"

#include "outside/tonguedetect/tonguedetect.h"
#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QCloseEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lark {

namespace {

constexpr int kStrFilter = 61305;
constexpr int kStrOpenTitle = 61306;
constexpr int kStrCreateTitle = 61307;
constexpr int kStrCancelling = 61308;
constexpr int kStrFinished = 61309;
constexpr int kStrSourceUnreadable = 61310;
constexpr int kStrNote = 61313;
constexpr int kStrLanguageIs = 61317;
constexpr int kStrEnglish = 61318;
constexpr int kStrGerman = 61319;
constexpr int kStrFrench = 61327;
constexpr int kStrSameFile = 61248;
constexpr int kStrStopped = 61265;
constexpr int kStrBoxCaption = 61227;
constexpr int kAbortCode = 23;
constexpr qint64 kLanguageSampleBytes = 32000;

// One chooser shared by every dialog, made on first use. While it is empty, BrowseHtmlFile falls
// back to ChooseWithFileDialog.
CHtmlDlg::FileChooser& Chooser() {
    static CHtmlDlg::FileChooser chooser;
    return chooser;
}

QPushButton* Button(QWidget* parent, int id, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // With auto-default off, Enter in a path field presses no button.
    button->setAutoDefault(false);
    return button;
}

// Makes two spellings of one file comparable, with links and ".." resolved. canonicalFilePath is
// empty for a file that does not exist, as a new target does not; if its folder is missing too,
// the plain absolute path has to do.
QString Canonical(const QString& path) {
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    // A file still to be made: its folder's canonical path and its name.
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + u'/' + info.fileName();
}

} // namespace

void CHtmlDlg::SetFileChooser(FileChooser chooser) {
    Chooser() = std::move(chooser);
}

QString CHtmlDlg::FileFilter() {
    // "text|pattern|text|pattern||": Qt wants "text (patterns);;...".
    const QStringList parts = ResString(kStrFilter).split(QLatin1Char('|'));
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        QString text = parts[i];
        const qsizetype paren = text.indexOf(QLatin1Char('('));
        if (paren > 0)
            text = text.left(paren).trimmed();
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        patterns.replace(QStringLiteral("*.*"), QStringLiteral("*"));
        filters << QStringLiteral("%1 (%2)").arg(text, patterns.simplified());
    }
    return filters.join(QStringLiteral(";;"));
}

QString CHtmlDlg::ChooseWithFileDialog(bool open, QWidget* parent) {
    QFileDialog dialog(parent, ResString(open ? kStrOpenTitle : kStrCreateTitle));
    dialog.setNameFilter(FileFilter());
    // A name typed without an extension gets .htm.
    dialog.setDefaultSuffix(QStringLiteral("htm"));
    if (open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
        return dialog.selectedFiles().first();
    return {};
}

// path is written only when something was chosen, so after a cancel the callers keep the text
// already in their field.
bool CHtmlDlg::BrowseHtmlFile(bool open, QWidget* parent, QString& path) {
    const QString chosen = Chooser() ? Chooser()(open, parent) : ChooseWithFileDialog(open, parent);
    if (chosen.isEmpty())
        return false;
    path = chosen;
    return true;
}

CHtmlDlg::CHtmlDlg(long translator, QWidget* parent) : QDialog(parent), m_translator(translator) {
    setObjectName(QString::number(IDD));
    setWindowTitle(ResString(IDS_HTML_TITLE));
    m_source = new QLineEdit(this);
    m_source->setObjectName(QString::number(IDC_SOURCE));
    m_target = new QLineEdit(this);
    m_target->setObjectName(QString::number(IDC_TARGET));
    m_select = Button(this, IDC_SELECT, ResString(IDS_HTML_SELECT));
    m_create = Button(this, IDC_CREATE, ResString(IDS_HTML_CREATE));
    m_start = Button(this, IDC_START, ResString(IDS_HTML_START_TRANSLATION));
    m_cancel = Button(this, IDC_CANCEL_TRANSLATION, ResString(IDS_HTML_CANCEL_TRANSLATION));
    m_close = Button(this, IDC_CLOSE, ResString(IDS_HTML_CLOSE));
    auto* help = Button(this, IDC_HELP_BUTTON, ResString(IDS_HTML_HELP));
    m_state = new QLabel(this);
    m_state->setObjectName(QString::number(IDC_STATE));
    m_note = new QLabel(ResString(kStrNote), this);
    m_note->setObjectName(QString::number(IDC_NOTE));
    m_note->setWordWrap(true);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(ResString(IDS_HTML_SOURCE_FILE), this), 0, 0);
    grid->addWidget(m_source, 0, 1);
    grid->addWidget(m_select, 0, 2);
    grid->addWidget(new QLabel(ResString(IDS_HTML_TARGET_FILE), this), 1, 0);
    grid->addWidget(m_target, 1, 1);
    grid->addWidget(m_create, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_start);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_close);
    buttons->addWidget(help);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addWidget(m_note);
    layout->addWidget(m_state);
    layout->addLayout(buttons);
    resize(560, 220);

    connect(m_select, &QPushButton::clicked, this, [this] { OnSelectSource(); });
    connect(m_create, &QPushButton::clicked, this, [this] { OnCreateTarget(); });
    connect(m_start, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnCancelTranslation(); });
    // done() skips the check in reject(), so SetRunning disables this button during a translation.
    connect(m_close, &QPushButton::clicked, this, [this] { done(IDCANCEL); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, IDD); });

    // Initialisation.
    m_source->clear();
    m_target->clear();
    m_cancel->setEnabled(false);
    m_processed = 0;
}

CHtmlDlg::~CHtmlDlg() {
    // Without the cancel, Join would wait for the whole page. A done call still queued finds its
    // QPointer empty and does nothing.
    if (m_worker.Running()) {
        relay32::CancelTranslation(int(m_translator));
        m_worker.Join();
    }
}

QString CHtmlDlg::StateText() const {
    return m_state->text();
}

QString CHtmlDlg::NoteText() const {
    return m_note->text();
}

void CHtmlDlg::OnSelectSource() {
    m_state->clear();
    QString path;
    if (!BrowseHtmlFile(true, this, path))
        return;
    // The path stays in the field even if the file cannot be opened below; OnOK checks it again.
    m_source->setText(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    ShowPageLanguage(file.read(kLanguageSampleBytes));
}

void CHtmlDlg::ShowPageLanguage(const QByteArray& page) {
    // The text without its tags, up to the first NUL.
    QByteArray bytes = page;
    if (const qsizetype nul = bytes.indexOf('\0'); nul >= 0)
        bytes.truncate(nul);
    const QString html = QString::fromUtf8(bytes);
    QString text;
    bool inTag = false;
    // A '>' met outside a tag is ordinary text, so "5 > 3" stays whole, whereas after a '<'
    // everything is dropped up to the next '>'. Text within script and style elements is kept and
    // counts in the guess.
    for (QChar c : html) {
        if (c == u'<')
            inTag = true;
        else if (c == u'>' && inTag)
            inTag = false;
        else if (!inTag)
            text += c;
    }
    // Built afresh from the string table, so a second page's language replaces the first one's. A
    // language other than these three adds no name.
    QString note = ResString(kStrNote) + u' ' + ResString(kStrLanguageIs);
    const QString language = tonguedetect::IdentifyLanguage(text);
    const int nameId = language == u"de"   ? kStrGerman
                       : language == u"en" ? kStrEnglish
                       : language == u"fr" ? kStrFrench
                                           : 0;
    if (nameId)
        note += u' ' + ResString(nameId) + u'.';
    m_note->setText(note);
}

void CHtmlDlg::OnCreateTarget() {
    m_state->clear();
    QString path;
    if (BrowseHtmlFile(false, this, path))
        m_target->setText(path);
}

void CHtmlDlg::SetRunning(bool running) {
    m_select->setEnabled(!running);
    m_create->setEnabled(!running);
    m_start->setEnabled(!running);
    m_close->setEnabled(!running);
    m_cancel->setEnabled(running);
}

void CHtmlDlg::OnOK() {
    if (Translating())
        return;
    m_state->clear();
    // Copied here, so edits made in the fields during the run count only for the next page.
    const QString source = m_source->text().trimmed();
    const QString target = m_target->text().trimmed();
    m_processed = 0;
    if (source.isEmpty() || target.isEmpty())
        return;
    // A page translated onto itself would be lost.
    if (Canonical(source) == Canonical(target)) {
        MessageBox(ResString(kStrSameFile), ResString(kStrBoxCaption), MB_OK | MB_ICONEXCLAMATION,
                   this);
        return;
    }
    QFile file(source);
    if (!file.open(QIODevice::ReadOnly)) {
        MessageBox(ResString(kStrSourceUnreadable), ResString(kStrBoxCaption),
                   MB_OK | MB_ICONEXCLAMATION, this);
        return;
    }
    // At least 1, so that an empty page still counts as running: Translating() and
    // OnProgressChange take 0 as no translation.
    m_total = quint64(std::max<qint64>(1, file.size()));
    file.close();
    SetRunning(true);
    // Set before the worker starts, so that progress has a window from the first report.
    relay32::SetAbortWindow32(int(m_translator), this, kAbortCode);
    // utf8 stays false here, so the worker looks for a declaration in the page itself.
    FileTranslationParams params;
    params.source = source;
    params.target = target;
    params.translator = m_translator;
    params.window = this;
    m_nResult = -1;
    m_worker.Start(std::move(params));
}

void CHtmlDlg::OnCancelTranslation() {
    if (m_translator == -1)
        return;
    // The buttons stay as they are until OnTranslationDone; the result it brings decides the final
    // text.
    m_state->setText(ResString(kStrCancelling));
    relay32::CancelTranslation(int(m_translator));
}

void CHtmlDlg::OnTranslateProgress(long bytesProcessed) {
    // A negative count becomes 0, as the cast would turn it into a huge number.
    OnProgressChange(quint64(std::max(0L, bytesProcessed)));
}

void CHtmlDlg::OnProgressChange(quint64 processed) {
    // Reports that arrive after OnTranslationDone are dropped, so they do not overwrite the final
    // text.
    if (m_total == 0)
        return;
    m_processed = processed;
    m_state->setText(QStringLiteral("%1%").arg(ProgressPercent(processed, m_total)));
}

void CHtmlDlg::OnTranslationDone(int result) {
    // Needed even though the thread is at its end: it stays joinable until joined, and
    // Translating() would remain true.
    m_worker.Join();
    m_nResult = result;
    SetRunning(false);
    m_total = 0;
    // The state says how the page ended: a stopped or failed translation
    // wrote no file.
    if (result == relay32::StatusOk)
        m_state->setText(ResString(kStrFinished));
    else if (result == relay32::StatusStopped)
        m_state->setText(ResString(kStrStopped));
    else
        m_state->setText(ResString(IDS_HTML_NOT_TRANSLATED));
}

void CHtmlDlg::reject() {
    if (Translating())
        return;
    QDialog::reject();
}

void CHtmlDlg::closeEvent(QCloseEvent* event) {
    if (Translating()) {
        // Ignoring the event keeps the window open.
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}

} // namespace lark
