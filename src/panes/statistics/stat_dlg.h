#pragma once
// The statistics of the current translation run: the source document, the
// number of sentences, the processing time, the text sizes and how many
// sentences had messages, unknown words and the like. A display only: a
// click or a key press into it activates the main window.
#include "app/frame_panes.h"

#include <QColor>
#include <QDateTime>
#include <QDialog>
#include <QString>
#include <functional>

class QPlainTextEdit;

namespace lark {

class StatDlg : public QDialog, public IStatisticsPane {
    Q_OBJECT
public:
    static constexpr int IDD = 201;
    static constexpr int kTextId = 174;

    // The labels the text is built from, in one interface language.
    struct Labels {
        QString hours, minutes, seconds;
        QString untitled, document, processingTime;
        QString sentences, sourceWords, sourceChars, targetWords, targetChars;
        QString messages, timeouts, fromArchive, cancelled, withUnknownWords, withUnknownCompounds,
            notTranslatedForDirection;
    };
    // 0 German; every other value English.
    static Labels LabelsFor(int guiLang);

    // The clock the timing reads (the system's unless one is set); whole
    // seconds count.
    using Clock = std::function<QDateTime()>;

    // Creates the window at once. The creator then calls SetLabelTexts,
    // which also sets the window texts.
    StatDlg(int templateId, int guiLang, QWidget* parent = nullptr);
    ~StatDlg() override;

    void SetLabelTexts(int guiLang);
    void SetClock(Clock clock);

    // IStatisticsPane.
    QWidget* Window() override { return this; }
    void ShowStatistics() override;
    StatCounters& Counters() override { return m_counters; }
    void ResetCounters() override;
    void SetTitle(const QString& path) override { m_title = path; }
    void StartTiming() override;
    void StopTiming(int keepStopTime) override;
    void UpdateElapsedTime() override;
    bool Recording() const override { return m_recording != 0; }
    void SetRecording(bool on) override { m_recording = on ? 1 : 0; }
    void SetRunning(bool running) override { m_running = running ? 1 : 0; }
    void SetBackgroundColor(const QColor& colour) override;

    // The text ShowStatistics puts into the control (lines end in CR LF).
    QString StatisticsText();
    // The text last shown.
    QString Text() const { return m_shown; }
    bool Running() const { return m_running != 0; }
    bool Used() const override { return m_used != 0; }
    qint64 ElapsedSeconds() const { return m_elapsed; }
    QString Title() const { return m_title; }
    QColor BackgroundColor() const { return m_background; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QDateTime Now() const;
    static QString TimeParts(qint64 seconds, const Labels& labels);

    QColor m_background;
    int m_running = 0;
    Labels m_labels;
    QDateTime m_start;
    QDateTime m_stop;
    QString m_title;
    qint64 m_elapsed = 0;
    StatCounters m_counters;
    int m_used = 0;
    int m_recording = 1;
    QPlainTextEdit* m_text = nullptr;
    QString m_shown;
    Clock m_clock;
};

} // namespace lark
