#pragma once
// What the application and the document need of a text view. The source and
// target views implement it; the document finds them among its views by it.
#include <QString>

namespace lark {

class CView;
class CDocumentChangeListener;

enum class ViewKind { Source, Target };

// Document format codes.
enum DocFormat : int {
    kFormatRtf = 1,
    kFormatAnsiText = 2,
    kFormatDosText = 3,
    kFormatHtml = 4,
    kFormatWord = 5,
    kFormatPdf = 6,
    // plain text in UTF-8: a text file that came so, or a new one
    kFormatUnicodeText = 7,
};

class ILKTextView {
public:
    virtual ~ILKTextView() = default;
    virtual ViewKind Kind() const = 0;
    virtual CView* AsView() = 0;

    // Loads a file, its format judged by its name, asking the user where
    // the name does not tell. False when nothing was loaded.
    virtual bool LoadFileByName(const QString& path, bool withQuestions) = 0;
    // Opens a file by its name as File > Open does with the file chosen
    // (its language guessed, the assistant told, the automatic check run).
    virtual bool OpenFileByName(const QString& path) { return LoadFileByName(path, true); }
    // The control's option word (which notifications and display it uses).
    virtual void SetControlOptions(int value) = 0;
    // Repaints the control, activates it and gives it the focus.
    virtual void ActivateControl() = 0;
    // The frame's speech switch, which the view's context menu follows.
    virtual void SetSpeechOut(int on) = 0;

    // The save question for this view: IDYES, IDNO or IDCANCEL (IDNO
    // without asking when the text is unchanged).
    virtual int PromptSaveChanges() = 0;
    // Saves under the view's path (asking for one when untitled); false when
    // not saved.
    virtual bool OnFileSave() = 0;
    // Non-zero while the text has changes not saved.
    virtual int ChangeCounter() const = 0;
    // Stores the view's state in the options library.
    virtual void SaveViewState(int typeOnly) = 0;
    // Writes the text to `path` in the view's format: 0, or the string id of
    // the message that says why it failed.
    virtual int SaveToFile(const QString& path) = 0;
    // The view's file path (empty when untitled) and format code.
    virtual QString FilePath() const = 0;
    virtual int FileFormat() const = 0;

    // The translation-unit list's observer of this view (not owned): 1 when
    // it changed, -1 when the same one was installed already.
    virtual int setDocumentChangeListener(CDocumentChangeListener* listener) = 0;
    virtual CDocumentChangeListener* getDocumentChangeListener() const = 0;
    // While set, edits reach no listener (programmatic changes).
    virtual void SetSystemMode(bool on) = 0;
    virtual bool SystemMode() const = 0;
};

// Holds a view's system mode for the whole of a programmatic change and
// gives back the mode it found, on every way out of the scope.
class SystemModeGuard {
public:
    explicit SystemModeGuard(ILKTextView* view) : m_view(view) {
        if (m_view) {
            m_saved = m_view->SystemMode();
            m_view->SetSystemMode(true);
        }
    }
    ~SystemModeGuard() {
        if (m_view)
            m_view->SetSystemMode(m_saved);
    }
    SystemModeGuard(const SystemModeGuard&) = delete;
    SystemModeGuard& operator=(const SystemModeGuard&) = delete;

private:
    ILKTextView* m_view;
    bool m_saved = false;
};

} // namespace lark
