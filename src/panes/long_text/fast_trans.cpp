#include "panes/long_text/fast_trans.h"

#include "platform/help_viewer.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace lark {

namespace {

constexpr int kStrAreYouSure = 61391;
constexpr int kStrCancelCaption = 61392;
constexpr int kAbortCode = 23;
constexpr qint64 kProgressInterval = 100; // ms between two progress texts

QPushButton* Button(QWidget* parent, int id, const QString& text) {
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    button->setAutoDefault(false);
    return button;
}

} // namespace

CFastTrans::CFastTrans(long translator, QWidget* parent)
    : QDialog(parent), m_translator(translator) {
    setObjectName(QString::number(IDD));
    setWindowTitle(ResString(IDS_FASTTRANS_TITLE));
    auto* explanation = new QLabel(ResString(IDS_FASTTRANS_EXPLANATION), this);
    explanation->setWordWrap(true);
    m_background = Button(this, IDC_BACKGROUND, ResString(IDS_FASTTRANS_BACKGROUND));
    m_fast = Button(this, IDC_FAST, ResString(IDS_FASTTRANS_FAST));
    m_cancel = Button(this, IDOK, ResString(IDS_FASTTRANS_CANCEL));
    auto* help = Button(this, ID_HELP_BUTTON, ResString(IDS_FASTTRANS_HELP));
    m_statusLabel = new QLabel(ResString(IDS_FASTTRANS_STATUS), this);
    m_statusLabel->setObjectName(QString::number(IDC_STATUS_LABEL));
    m_progress = new QLabel(this);
    m_progress->setObjectName(QString::number(IDC_PROGRESS));
    m_progress->setMinimumWidth(60);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_background);
    buttons->addWidget(m_fast);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(help);
    auto* status = new QHBoxLayout;
    status->addWidget(m_statusLabel);
    status->addWidget(m_progress, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(explanation);
    layout->addLayout(status);
    layout->addLayout(buttons);
    resize(440, 160);

    connect(m_background, &QPushButton::clicked, this, [this] { OnBackground(); });
    connect(m_fast, &QPushButton::clicked, this, [this] { OnFast(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { OnOK(); });
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpContext(this, IDD); });

    // Initialisation: nothing translates yet.
    m_nState = Idle;
    m_statusLabel->setEnabled(false);
}

CFastTrans::~CFastTrans() {
    // A worker still running (the dialog went without its Cancel) is
    // stopped and waited for: it must not outlive what it reports to.
    if (m_worker.Running()) {
        relay32::CancelTranslation(int(m_translator));
        m_worker.Join();
        RestoreOptions();
    }
}

QString CFastTrans::ProgressText() const {
    return m_progress->text();
}

void CFastTrans::OnBackground() {
    m_background->setEnabled(false);
    m_fast->setEnabled(false);
    m_statusLabel->setEnabled(true);
    m_progress->setText(QStringLiteral("0%"));
    if (m_nState != Fast)
        m_nState = Background;
    StartWorker();
}

void CFastTrans::OnFast() {
    relay32::GetOptions(int(m_translator), m_workingOptions);
    relay32::GetOptions(int(m_translator), m_savedOptions);
    // Fewer readings weighed per word, and no alternatives kept.
    m_workingOptions.searchBreadth = std::max(1, m_workingOptions.searchBreadth / 2);
    m_workingOptions.flags &=
        ~quint32(relay32::OptWordAlternatives | relay32::OptSentenceAlternatives);
    relay32::SetOptions(int(m_translator), m_workingOptions);
    m_nState = Fast;
    OnBackground();
}

void CFastTrans::StartWorker() {
    FileTranslationParams params;
    params.source = m_strSource;
    params.target = m_strTarget;
    params.translator = m_translator;
    // The whole-text road writes its file as UTF-8.
    params.utf8 = true;
    params.window = this;
    relay32::SetAbortWindow32(int(m_translator), this, kAbortCode);
    m_worker.Start(std::move(params));
}

void CFastTrans::RestoreOptions() {
    if (m_nState == Fast)
        relay32::SetOptions(int(m_translator), m_savedOptions);
}

void CFastTrans::EndDialog(int code) {
    m_ended = true;
    done(code);
}

void CFastTrans::OnOK() {
    if (m_ended)
        return;
    if (m_nState != Idle) {
        if (MessageBox(ResString(kStrAreYouSure), ResString(kStrCancelCaption), MB_YESNO, this) !=
            IDYES)
            return;
        relay32::CancelTranslation(int(m_translator));
        // The options go back only once the worker no longer uses them.
        m_worker.Join();
    }
    RestoreOptions();
    EndDialog(IDOK);
}

void CFastTrans::closeEvent(QCloseEvent* event) {
    event->ignore();
    OnOK();
}

void CFastTrans::OnTranslateProgress(long bytesProcessed) {
    OnProgressChange(quint64(std::max(0L, bytesProcessed)));
}

void CFastTrans::OnProgressChange(quint64 processed) {
    if (m_dwsize == 0 || m_ended)
        return;
    m_processed = processed;
    // The dispatcher reports each per cent; a fast translation would have
    // the dialog drawn every few milliseconds, time taken from the
    // translation itself. Ten times a second is as often as an eye follows.
    const int percent = ProgressPercent(processed, m_dwsize);
    if (m_shown.isValid() && m_shown.elapsed() < kProgressInterval && percent < 100)
        return;
    m_shown.start();
    m_progress->setText(QStringLiteral("%1%").arg(percent));
}

void CFastTrans::OnTranslationDone(int result) {
    if (m_ended)
        return;
    m_worker.Join();
    RestoreOptions();
    m_nResult = result;
    if (result != relay32::StatusOk) {
        // A failed file translation gives no text: the whole text goes
        // through the sentence-by-sentence loop instead.
        MessageBox(ResString(IDS_FASTTRANS_NOT_TRANSLATED), ResString(IDS_CAPTION),
                   MB_OK | MB_ICONEXCLAMATION, this);
        m_nState = Idle;
        EndDialog(IDOK);
        return;
    }
    EndDialog(IDCANCEL);
}

} // namespace lark
