#include "outside/lexpanes32/cancel_dialog.h"

#include "outside/lexpanes32/lexpanes32.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace lexpanes32 {
namespace {

// Shortest time between two drawings of the dialog during a run.
constexpr int kRepaintIntervalMs = 100;
// The lines the sentence is shown in; a longer one ends in an ellipsis.
constexpr int kSentenceLines = 3;

lark::ResLanguage LanguageOf(int guiLang) {
    switch (guiLang) {
    case 0:
        return lark::ResLanguage::German;
    case 4:
        return lark::ResLanguage::French;
    default:
        return lark::ResLanguage::English;
    }
}

// A string of the tables in the dialog's language; the English text when
// the tables do not have it.
QString Text(int id, int guiLang, const char* english) {
    const QString s = lark::ResString(id, LanguageOf(guiLang));
    return s.isEmpty() ? QString::fromUtf8(english) : s;
}

QString CancelText(int guiLang) {
    switch (guiLang) {
    case 0:
        return QStringLiteral("Abbrechen");
    case 4:
        return QStringLiteral("Annuler");
    default:
        return QStringLiteral("Cancel");
    }
}

// " of 30" behind the sentence number.
QString OfTotal(int guiLang, int total) {
    switch (guiLang) {
    case 0:
        return QStringLiteral(" von %1").arg(total);
    case 4:
        return QStringLiteral(" sur %1").arg(total);
    default:
        return QStringLiteral(" of %1").arg(total);
    }
}

// The dialog of the run; CancelRunningTranslation acts on it.
QPointer<CancelDialog>& Current() {
    static QPointer<CancelDialog> current;
    return current;
}

CancelDialog* AsDialog(QWidget* dlg) {
    return qobject_cast<CancelDialog*>(dlg);
}

} // namespace

CancelDialog::CancelDialog(int guiLang, int translator, QWidget* frame)
    : QDialog(frame), guiLang_(guiLang), translator_(translator) {
    setObjectName(QStringLiteral("CancelDlg"));
    setModal(false);
    setWindowTitle(Text(lark::IDS_CANCEL_TRANSLATION, guiLang, "Cancel translation"));
    // What changes during a run stands on a panel of its own.
    body_ = new QWidget(this);
    number_ = new QLabel(body_);
    sentence_ = new QLabel(body_);
    sentence_->setTextFormat(Qt::PlainText); // the sentence is text, never markup
    sentence_->setWordWrap(true);
    sentence_->setMinimumWidth(360);
    // Room for a few lines from the start: a long sentence wraps inside it
    // instead of being cut at top and bottom, and the dialog is not laid out
    // again for each sentence.
    sentence_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    sentence_->setMinimumHeight(kSentenceLines * sentence_->fontMetrics().lineSpacing() + 2);
    progress_ = new QProgressBar(body_);
    progress_->setTextVisible(false);
    progress_->hide(); // until the run's length is known
    cancel_ = new QPushButton(CancelText(guiLang), this);
    cancel_->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cancel_);
    auto* texts = new QVBoxLayout(body_);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->addWidget(number_);
    texts->addWidget(sentence_, 1);
    texts->addWidget(progress_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(body_, 1);
    layout->addLayout(buttons);
    connect(cancel_, &QPushButton::clicked, this, &CancelDialog::Cancel);
    SetSentNo(1);
}

// A run of short sentences changes the number and the sentence far faster
// than anyone reads them, and drawing the dialog for each one cost more than
// translating it; so did laying out the word-wrapped sentence for each one.
// The texts change at once (the sentence's label when the dialog is drawn,
// Sentence() at once); the window's drawing of its changes waits, so that it
// is drawn at most every kRepaintIntervalMs, the last state always. Only
// the drawing of changes waits, whole: whatever else makes the window draw
// (it is uncovered, say) draws all of it as it stands, never a part left
// blank.
void CancelDialog::HoldPainting() {
    if (held_)
        return;
    if (!painted_.isValid() || painted_.elapsed() >= kRepaintIntervalMs) {
        painted_.start();
        return;
    }
    held_ = true;
    const int wait = int(std::max<qint64>(1, kRepaintIntervalMs - painted_.elapsed()));
    QTimer::singleShot(wait, this, [this] {
        held_ = false;
        ShowSentence();
        // at once: the drawing asked for while it waited is done here
        repaint();
        painted_.start();
    });
}

bool CancelDialog::event(QEvent* e) {
    // the window's drawing of what changed, asked for while drawing waits
    if (e->type() == QEvent::UpdateRequest && held_)
        return true;
    return QDialog::event(e);
}

void CancelDialog::ShowSentence() {
    QString shown = sentence_text_;
    // a sentence longer than the label's lines is cut at a word, with an
    // ellipsis, rather than at the label's edges
    const int width = std::max(sentence_->width(), sentence_->minimumWidth());
    const int room = kSentenceLines * sentence_->fontMetrics().lineSpacing();
    const QFontMetrics fm = sentence_->fontMetrics();
    const auto height = [&fm, width](const QString& text) {
        return fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text).height();
    };
    if (height(shown) > room) {
        int keep = int(shown.size());
        while (keep > 0 && height(shown.left(keep) + QChar(0x2026)) > room) {
            const int blank = int(shown.lastIndexOf(u' ', keep - 1));
            keep = blank > 0 ? blank : keep * 3 / 4;
        }
        shown = shown.left(keep) + QChar(0x2026);
    }
    if (sentence_->text() != shown)
        sentence_->setText(shown);
}

void CancelDialog::SetSentNo(int n) {
    HoldPainting();
    sentNo_ = n;
    // A run may come out longer than counted (over-long sentences are cut):
    // the total grows with it.
    if (total_ > 0 && n > total_)
        total_ = n;
    const QString text = NumberText();
    if (number_->text() != text)
        number_->setText(text);
    if (total_ > 0) {
        if (progress_->maximum() != total_)
            progress_->setRange(0, total_);
        progress_->setValue(std::clamp(n - 1, 0, total_));
    }
}

void CancelDialog::SetSentTotal(int total) {
    total_ = std::max(0, total);
    progress_->setVisible(total_ > 0);
    SetSentNo(sentNo_);
}

QString CancelDialog::NumberText() const {
    QString text = lark::FormatPrintf(
        Text(lark::IDS_TRANSLATING_SENTENCE, guiLang_, "Translating sentence %ld"),
        {QVariant(sentNo_)});
    if (total_ > 0)
        text += OfTotal(guiLang_, total_);
    return text;
}

void CancelDialog::SetSentence(const QString& text) {
    if (sentence_text_ != text) {
        HoldPainting();
        sentence_text_ = text;
        if (!held_)
            ShowSentence();
    }
}

QString CancelDialog::Sentence() const {
    return sentence_text_;
}

void CancelDialog::Cancel() {
    emit cancelRequested();
}

void CancelDialog::reject() {
    Cancel();
}

QWidget* CreateCancelDlg(int guiLang, int flags, QWidget* frame, int translator) {
    (void)flags;
    auto* dlg = new (std::nothrow) CancelDialog(guiLang, translator, frame);
    if (!dlg)
        return nullptr;
    Current() = dlg;
    dlg->show();
    return dlg;
}

void SetSentNo(QWidget* dlg, int n) {
    if (CancelDialog* d = AsDialog(dlg))
        d->SetSentNo(n);
}

void SetSentTotal(QWidget* dlg, int total) {
    if (CancelDialog* d = AsDialog(dlg))
        d->SetSentTotal(total);
}

void SetSentence(QWidget* dlg, const QString& text) {
    if (CancelDialog* d = AsDialog(dlg))
        d->SetSentence(text);
}

void DestroyCancelDlg(QWidget* dlg) {
    CancelDialog* d = AsDialog(dlg);
    if (!d)
        return;
    if (Current() == d)
        Current().clear();
    // Later, not now: the call may come from inside the dialog's own signal.
    d->hide();
    d->deleteLater();
}

void CancelRunningTranslation() {
    if (CancelDialog* d = Current().data())
        d->Cancel();
}

} // namespace lexpanes32
