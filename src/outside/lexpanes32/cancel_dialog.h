#pragma once
// The small modeless dialog a translation run shows: which sentence is being
// translated, the sentence itself and a Cancel button. Pressing Cancel (or
// closing the dialog, or Escape) emits cancelRequested(); whoever runs the
// translation stops it then (the dispatcher does, once the dialog is its
// abort window). The dialog stays until the run destroys it.
#include <QDialog>
#include <QElapsedTimer>

class QLabel;
class QProgressBar;
class QPushButton;

namespace lexpanes32 {

class CancelDialog : public QDialog {
    Q_OBJECT
public:
    // guiLang: 0 German, 1 English, 4 French (any other: English).
    CancelDialog(int guiLang, int translator, QWidget* frame);

    void SetSentNo(int n);
    // The run's number of sentences; 0 hides the total and the bar.
    void SetSentTotal(int total);
    void SetSentence(const QString& text);
    int SentNo() const { return sentNo_; }
    int SentTotal() const { return total_; }
    QString NumberText() const;
    QProgressBar* ProgressBar() const { return progress_; }
    QString Sentence() const;
    int Translator() const { return translator_; }
    QPushButton* CancelButton() const { return cancel_; }
    // Changes wait to be drawn (they are drawn a few times a second).
    bool DrawingHeld() const { return held_; }

public slots:
    // What the Cancel button does.
    void Cancel();

signals:
    void cancelRequested();

protected:
    void reject() override; // Escape and the window's close box cancel the run
    bool event(QEvent* e) override;

private:
    void HoldPainting();
    void ShowSentence(); // the sentence's label takes the sentence as it is now

    int guiLang_;
    int translator_;
    int sentNo_ = 0;
    int total_ = 0;
    QWidget* body_ = nullptr; // the number, the sentence and the bar
    QLabel* number_ = nullptr;
    QProgressBar* progress_ = nullptr;
    QLabel* sentence_ = nullptr;
    QString sentence_text_; // the sentence, given to its label when drawn
    QPushButton* cancel_ = nullptr;
    QElapsedTimer painted_; // when the dialog was last let draw its changes
    bool held_ = false;     // drawing waits for the interval's end
};

} // namespace lexpanes32
