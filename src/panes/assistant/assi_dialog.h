#pragma once
// The assistant pane: one HTML page at a time in a read-only view. It keeps
// the body of the page it shows (the page source, in which the frame fills
// and cuts tagged blocks), the state number and the last five status lines,
// and turns a click on a "cmd:" link into a command for its owner.
#include "app/frame_services.h"
#include "controls/dialog_resizable.h"

#include <QColor>
#include <QElapsedTimer>
#include <QList>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>

class QLabel;
class QTextBrowser;

namespace lark {

struct HistoryBit {
    QString text;
};

class AssiDialog : public CDialogResizable, public IAssistantPane {
    Q_OBJECT
public:
    static constexpr int IDD = 256;
    static constexpr int kTextId = 197;
    static constexpr int kMaxHistory = 5;
    // The shortest time between two drawings of new values on one page, in ms.
    static constexpr qint64 kRenderInterval = 250;
    // What a link word becomes: a command id, or the pane minimising itself.
    static constexpr int kMinimise = -1;
    struct LinkRow {
        const char* word;
        int command;
    };
    // The link words in the order they are matched (by prefix, ignoring case).
    static const QList<LinkRow>& LinkTable();

    explicit AssiDialog(QWidget* parent = nullptr);
    ~AssiDialog() override;

    // IAssistantPane.
    QWidget* Window() override { return this; }
    void CreateState(int state, bool force, bool keepHistory) override;
    void SetStatus(const QString& text, bool addToHistory) override;
    int State() const override { return m_nState; }
    void SetDriver(std::unique_ptr<IAssistantDriver> driver) override;
    void SetState(int state) override { m_nState = state; }
    int Update(const QString& page, bool replace) override;
    int FillTag(const QString& tag, const QString& value) override;
    QString PageSource() const override { return m_strPage; }
    void SetPageSource(const QString& source) override { m_strPage = source; }
    int AddHistory(const QString& text) override;
    bool BuildHistory() override;
    int ClearHistory() override;
    int SetBackgroundColors(const QColor& first, const QColor& second, bool useSecond) override;
    void LockUpdates(bool lock) override;

    // Applies the stored second colour to the text control again.
    int ApplySecondColor();
    // The link protocol for one link target, as a click on it runs it.
    void OnLink(const QString& target);

    QTextBrowser* TextControl() const { return m_pText; }
    int HistorySize() const { return int(m_history.size()); }
    QColor FirstColor() const { return m_crFirst; }
    QColor SecondColor() const { return m_crSecond; }
    // The style sheet put in front of every page (empty when missing).
    static QString StyleSheet();

    // What the panes are made with: their text control (null: the pane
    // shows nothing) and the question beep. The program hands in
    // MakeTextControl and QApplication::beep (also what empty functions
    // mean); another front end its own.
    using TextControlFactory = std::function<QTextBrowser*(QWidget* parent)>;
    static void SetTextControlFactory(TextControlFactory factory);
    static QTextBrowser* MakeTextControl(QWidget* parent);
    static void SetBeepFunction(std::function<void()> beep);

protected:
    bool OnInitDialog() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void Beep();
    // Gives the page waiting to be drawn to the text control: at once when
    // now is set, else no sooner than kRenderInterval after the last time.
    // Nothing while the pane is hidden or its updates are locked, nor when
    // the page is the one shown.
    void Render(bool now);

    QColor m_crSecond;
    QColor m_crFirst;
    QList<HistoryBit> m_history;
    int m_nState = -1;
    QString m_strPage;
    QString m_strPending; // the page as the control is to show it
    QString m_strShown;   // the page the control shows
    bool m_bPending = false;
    bool m_bLocked = false;
    QElapsedTimer m_lastRender;
    QTimer m_renderTimer;
    QLabel* m_wndStatic = nullptr;
    QTextBrowser* m_pText = nullptr;
    std::unique_ptr<IAssistantDriver> m_driver;
};

} // namespace lark
