#pragma once
// A plain text pane that holds a splitter cell until the text views of the
// rich-text control take its place. It loads and saves plain text so that
// start-up, the command line and the close questions work end to end.
#include "app/text_view_iface.h"
#include "platform/doc_view.h"

class QPlainTextEdit;

namespace lark {

class PlaceholderTextView : public CView, public ILKTextView {
    Q_OBJECT
public:
    PlaceholderTextView(ViewKind kind, CDocument* document, QWidget* parent = nullptr);

    ViewKind Kind() const override { return m_kind; }
    CView* AsView() override { return this; }
    bool LoadFileByName(const QString& path, bool withQuestions) override;
    void SetControlOptions(int value) override { m_options = value; }
    void ActivateControl() override;
    int PromptSaveChanges() override;
    bool OnFileSave() override;
    int ChangeCounter() const override;
    void SaveViewState(int typeOnly) override;
    int SaveToFile(const QString& path) override;
    QString FilePath() const override { return m_path; }
    int FileFormat() const override { return m_format; }

    int ControlOptions() const { return m_options; }
    QString LastLoadRequest() const { return m_lastLoadRequest; }
    QPlainTextEdit* Editor() const { return m_edit; }
    void SetSpeechOut(int on) override { m_speechOut = on; }
    int setDocumentChangeListener(CDocumentChangeListener* listener) override {
        if (listener == m_listener)
            return -1;
        m_listener = listener;
        return 1;
    }
    CDocumentChangeListener* getDocumentChangeListener() const override { return m_listener; }
    void SetSystemMode(bool on) override { m_systemMode = on; }
    bool SystemMode() const override { return m_systemMode; }
    int SpeechOut() const { return m_speechOut; }
    int SavedStates() const { return m_savedStates; }

private:
    ViewKind m_kind;
    QPlainTextEdit* m_edit;
    QString m_path;
    QString m_lastLoadRequest;
    int m_format = kFormatAnsiText;
    int m_options = 0;
    int m_speechOut = 0;
    CDocumentChangeListener* m_listener = nullptr;
    bool m_systemMode = true;
    int m_savedStates = 0;
};

} // namespace lark
