#pragma once
// The sentence-information pane: the record of one translated sentence (its
// source, the engine's translations, idioms, unknown words and messages) as
// a read-only HTML page. Several translations become links that put the
// chosen one into the target text; the unknown words link to their list.
// Every text from a record is escaped, so a sentence that holds markup shows
// as the text it is and can never become a live link.
#include "app/frame_services.h"
#include "app/sent_info.h"

#include <QColor>
#include <QDialog>
#include <QString>
#include <memory>

class QPlainTextEdit;
class QTextBrowser;

namespace lark {

// What the pane asks of its owner (the frame). Links only ever carry the
// number of a translation; the owner checks the record it is told of.
class ISentInfoHost {
public:
    virtual ~ISentInfoHost() = default;
    // A command of the owner (unknown-words list, dictionary look-up, ...).
    virtual void SendCommand(int id) = 0;
    // The index of a record among the owner's records, -1 when the pointer
    // names no live record (the pane never reads a record it cannot find).
    virtual int RecordIndex(const SentInfo* record) const = 0;
    // The alternative-choice record {alternative, 0xF001, record index}.
    virtual void UseAlternative(int recordIndex, int alternative) = 0;
    // The word look-up record {0xF026, word}.
    virtual void LookUpWord(const QString& word) = 0;
};

class CSentInfoDlg : public QDialog, public ISentInfoPane {
    Q_OBJECT
public:
    static constexpr int IDD = 254;
    static constexpr int kHiddenEditId = 193;
    static constexpr int kTextPlaceId = 197;
    static constexpr int kMaxTranslations = 100;
    static constexpr int kMaxLookupChars = 99;
    static constexpr int kMaxBraceGroups = 1000;
    static constexpr QRgb kDefaultBackground = 0xE7F1F9;

    CSentInfoDlg(int templateId, std::unique_ptr<ISentInfoHost> host, QWidget* parent = nullptr);
    ~CSentInfoDlg() override;

    // ISentInfoPane.
    QWidget* Window() override { return this; }
    int ShowSentence(const SentInfo* record, const QString* source, const QString* target) override;
    void ClearLast() override;
    void ShowPage(const QString& html) override { rendertext(html); }

    void Update(const SentInfo* record, const QString* source, const QString* target);
    void rendertext(const QString& text);
    int addMessage(const QString& text) override;
    // Appends a text at the end of the hidden edit control 193.
    void AppendHiddenText(const QString& text);
    int SetBackgroundColors(const QColor& first, const QColor& second, bool useSecond) override;

    // A link of the page: "cmd:" links go through the pane's word table,
    // "exec" opens web and mail addresses only. True when it was handled.
    bool HandleLink(const QString& href);
    // Each {a,b,c} of a text as the look-up links of its items.
    static QString BraceGroupsToLinks(const QString& text);

    // The style sheet put in front of every page (a STYLE element); empty
    // renders without one.
    static void SetStyleSheet(const QString& css);

    // What the pane shows and keeps.
    QString PageSource() const { return m_strPageSource; }
    QString MessageText() const { return m_strMessage; }
    const SentInfo* LastRecord() const { return m_pLastRecord; }
    QTextBrowser* TextControl() const { return m_pText; }
    QColor BackgroundColor() const;

    // On showing and on hiding, a pane standing as a window of its own (a
    // floating dock, or the dialog itself) goes to the top-right corner of
    // the window it belongs to, keeping its size, a scroll bar's width in
    // from the right edge and a scroll bar's height down from the top.
    void PlaceAtParentCorner();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool OnInitDialog();
    void Load(const QString& document);
    void Render();
    QString StripPage(const QString& css) const;

    QColor m_crSecond;
    QColor m_crFirst;
    QString m_strMessage;
    QString m_strPageSource;
    QString m_strPending; // the page the control is to show
    QString m_strShown;   // the page the control shows
    bool m_bPending = false;
    const SentInfo* m_pLastRecord = nullptr;
    std::unique_ptr<ISentInfoHost> m_host;
    QPlainTextEdit* m_hiddenEdit = nullptr;
    QTextBrowser* m_pText = nullptr;
};

} // namespace lark
