#include "platform/work_progress.h"

#include "platform/res_string.h"
#include "platform/string_ids.h"

#include <QApplication>
#include <QEventLoop>
#include <QProgressDialog>
#include <QTimer>

#include <algorithm>

namespace lark {
namespace {

// Events are let through this often while work steps.
constexpr int kPumpIntervalMs = 30;
constexpr int kStrCancel = 64466;

int g_showDelayMs = -1;
WorkProgress* g_current = nullptr;
QPointer<QProgressDialog> g_dialog;

} // namespace

WorkProgress::WorkProgress(QWidget* owner, const QString& label)
    : m_owner(owner), m_label(label), m_outer(g_current) {
    m_started.start();
    m_lastPump.start();
    if (!m_outer)
        g_current = this;
}

WorkProgress::~WorkProgress() {
    if (g_current == this)
        g_current = nullptr;
    if (m_dialog) {
        m_dialog->hide();
        delete m_dialog.data();
    }
}

QString WorkProgress::CancelText() {
    return ResString(kStrCancel);
}

void WorkProgress::SetShowDelay(int ms) {
    g_showDelayMs = ms;
}

QProgressDialog* WorkProgress::CurrentDialog() {
    return g_dialog && g_dialog->isVisible() ? g_dialog.data() : nullptr;
}

ProgressFunction WorkProgress::Function() {
    return [this](qint64 done, qint64 total) { return Step(done, total); };
}

void WorkProgress::ShowDialog() {
    // Application modal: while it shows, clicks and keys reach no other
    // window, so no command runs in the middle of the work.
    auto* dialog =
        new QProgressDialog(m_label, CancelText(), 0, 0, m_owner ? m_owner->window() : nullptr);
    const QString caption = ResString(IDS_CAPTION);
    dialog->setWindowTitle(caption.isEmpty() ? QStringLiteral("Larkspire") : caption);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->setObjectName(QStringLiteral("WorkProgress"));
    dialog->setAutoClose(false);
    dialog->setAutoReset(false);
    dialog->setMinimumDuration(0);
    // Cancel, Escape and the window's close button all cancel
    const auto cancel = [this] {
        m_cancelled = true;
        Wake();
    };
    QObject::connect(dialog, &QProgressDialog::canceled, dialog, cancel);
    QObject::connect(dialog, &QDialog::rejected, dialog, cancel);
    m_dialog = dialog;
    g_dialog = dialog;
    dialog->show();
}

void WorkProgress::Pump() {
    m_lastPump.restart();
    const int delay = g_showDelayMs >= 0 ? g_showDelayMs : kShowDelayMs;
    if (!m_dialog && !m_cancelled && m_started.elapsed() >= delay)
        ShowDialog();
    if (m_dialog) {
        if (m_total > 0) {
            m_dialog->setMaximum(1000);
            m_dialog->setValue(int(std::clamp<qint64>(m_done * 1000 / m_total, 0, 1000)));
        } else {
            m_dialog->setMaximum(0); // no measure: the bar runs
        }
    }
    // Before the dialog shows, clicks and keys wait for the end of the work.
    QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents
                                             : QEventLoop::ExcludeUserInputEvents);
    if (m_dialog && m_dialog->wasCanceled())
        m_cancelled = true;
}

bool WorkProgress::Step(qint64 done, qint64 total) {
    if (m_outer)
        return m_outer->Step(done, total);
    m_done = done;
    m_total = total;
    // (a test that shows the dialog at once lets events through every step)
    const int interval = g_showDelayMs == 0 ? 0 : kPumpIntervalMs;
    if (!m_cancelled && m_lastPump.elapsed() >= interval)
        Pump();
    return !m_cancelled;
}

bool WorkProgress::Wait(int ms) {
    if (m_outer)
        return m_outer->Wait(ms);
    if (m_cancelled)
        return false;
    Pump();
    if (m_cancelled)
        return false;
    QEventLoop loop;
    QTimer::singleShot(std::max(ms, 0), &loop, &QEventLoop::quit);
    m_wait = &loop;
    loop.exec(m_dialog ? QEventLoop::AllEvents : QEventLoop::ExcludeUserInputEvents);
    m_wait = nullptr;
    return !m_cancelled;
}

void WorkProgress::Wake() {
    if (m_outer) {
        m_outer->Wake();
        return;
    }
    if (m_wait)
        m_wait->quit();
}

} // namespace lark
