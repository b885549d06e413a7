#pragma once
// Document files of the text views: format codes and how a format is chosen
// from a name or asked for, the loader and the writer that move text between
// a file and a rich-text control, and the views' file commands New, Open,
// Save and Save As with their questions and side effects.
//
// The commands work on a FileViewContext: what they need of a text view
// (its control, path, format, change counter and system mode) and of the
// frame around it. The view implements it; tests use a small fake.
#include "views/view_frame_services.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QRadioButton;

namespace lark {

class TextControl;

// Format codes (see app/text_view_iface.h DocFormat): 1 RTF, 2 ANSI text,
// 3 DOS text, 4 HTML, 5 Word, 6 PDF, 7 Unicode (UTF-8) text; any other code
// is plain text as 2.

// Keeps `code` as the module-wide current format when it lies in 0..9 and
// returns the current format (1 at start).
int SetCurrentFileFormat(int code);

// Extensions without their dot, compared in lower case.
int FileFormatFromExtension(const QString& extension);      // unknown: 2
int KnownFileFormatFromExtension(const QString& extension); // unknown: -1

// The format of a file by its extension: ".txt" `textDefault` when that is
// 2 or 3, any other known extension its format (".docx" Word); any other
// name asks the user with the format dialog, preset to what the file's
// first bytes show or else `textDefault` (-1 when cancelled).
int FileFormatFromName(QWidget* owner, const QString& name, bool opening, int textDefault);

// Dialog 139, "Confirm File Format": RTF file (142), text file (143), DOS
// text file (150), HTML file (151), Word file (152), PDF file (153); help
// (102) and F1 open its help topic. It names the file it asks about.
class CFileFormatDlg : public QDialog {
    Q_OBJECT
public:
    CFileFormatDlg(int preset, QWidget* parent = nullptr, const QString& fileName = QString());
    // The format code of the selected button (1 to 6); -1 after Cancel.
    int Answer() const { return m_answer; }
    void OnOK();
    void OnHelp();

protected:
    bool event(QEvent* e) override;

private:
    QRadioButton* m_rtf;
    QRadioButton* m_text;
    QRadioButton* m_dos;
    QRadioButton* m_html;
    QRadioButton* m_word;
    QRadioButton* m_pdf;
    int m_answer = -1;
};

// The open and save file dialogs, as one request and answer, so that another
// front end (or a test) can stand in for the user.
struct FileDialogRequest {
    bool save = false;
    QString title;
    QStringList filters; // "Description (*.ext)" each
    int filterIndex = 0; // preselected, 0-based
    QString initialPath;
    QString defaultSuffix;
};
struct FileDialogAnswer {
    bool accepted = false;
    QString path;
    int filterIndex = 0; // 0-based, the filter chosen
};
using FileDialogFunction = std::function<FileDialogAnswer(QWidget*, const FileDialogRequest&)>;
// The program hands in ShowFileDialog, the system's file dialog (also what an
// empty function means). Returns the function in use before.
FileDialogFunction SetFileDialogFunction(FileDialogFunction function);
FileDialogAnswer ShowFileDialog(QWidget* owner, const FileDialogRequest& request);

// The parts of a filter string whose last character separates them
// ("Text|*.txt||" gives "Text", "*.txt"); empty when the string is missing.
QStringList LoadFilterString(int stringId);
// Filter pairs of such a string as the file dialog takes them.
QStringList FileDialogFilters(int stringId);

// True when the file can be opened for reading.
bool FileExists(const QString& name);

// Message box with string `textId` (printf-style, with `arguments`) and the
// program's caption; returns the answer.
int ShowMessageFromIds(QWidget* owner, unsigned flags, int textId,
                       const QVariantList& arguments = {});

// The largest file that can be opened: 128 MB. A bigger one is refused
// before anything is read, with a message that names the limit; the text
// in the view stays. Files up to the limit load in time linear in their
// size, with a progress dialog and Cancel once the load takes a moment.
constexpr qint64 kBytesPerMB = 1024 * 1024;
constexpr qint64 kMaxLoadBytes = 128 * kBytesPerMB;

// A text line longer than this many characters is shown as several
// paragraphs (see TextControl::SetTextCutForDisplay); the scenario setting
// "LongLineLimit" changes it, 0 turns the cutting off.
constexpr int kDefaultLongLineLimit = 50000;
constexpr int kMinLongLineLimit = 1000;
int LongLineLimit();

// Loads a file into `control`. With `format` below 0 or an empty name, an
// open dialog asks for the file (titled by `titleId`; the file `otherPath`
// is refused). Returns the format used, or -1; `name` gets the final name.
// When `interactive`, failures are shown as message boxes. A load the user
// cancels shows nothing, keeps the previous text and sets `cancelled`.
int LoadTextFile(QWidget* owner, TextControl* control, QString& name, int format, int titleId,
                 const QString& otherPath, bool interactive, bool* cancelled = nullptr);
// Without questions: RTF (format 1) or plain text; -1 after showing the error.
int LoadTextFileDirect(QWidget* owner, TextControl* control, const QString& name, int format);

// Writes the control's whole text to `path` in `format`: 0, the id of the
// message that says why it failed, or kSaveCancelled when the user stopped
// a conversion (nothing to tell). The file is replaced only when all of it
// was written; a failed save leaves the previous file as it was. `reason`,
// when given, receives the system's or the converter's own words for a
// failed write.
constexpr int kSaveCancelled = -1;
int SaveTextFile(TextControl* control, const QString& path, int format, QString* reason = nullptr);

// Deletes every character 31 (a marker the Word and RTF readers can leave)
// from the control; returns how many there were.
int RemoveMarkerChars(TextControl* control);

// What the file commands need of a view and of the frame around it. The
// frame's part has do-nothing defaults for views without a frame.
class FileViewContext {
public:
    virtual ~FileViewContext() = default;

    // --- the view ---
    virtual TextControl* Control() = 0;
    virtual QWidget* Owner() = 0;
    virtual bool IsSourceView() const = 0;
    virtual QString Path() const = 0;
    virtual void SetPath(const QString& path) = 0;
    virtual int Format() const = 0;
    virtual void SetFormat(int format) = 0;
    virtual int ChangeCounter() const = 0;
    virtual void SetChangeCounter(int count) = 0;
    virtual bool SystemMode() const = 0;
    virtual void SetSystemMode(bool on) = 0;
    virtual void SetFileNameText(const QString& text) = 0;
    virtual QString OtherViewPath() const = 0;
    virtual bool NormalView() const { return false; }
    virtual void SetNormalView(bool /*normal*/) {}
    virtual void SetPageExtent(bool /*repaint*/) {}
    virtual void SetRemovedHyphens(int /*count*/) {}
    virtual void FocusControl() {}
    // The view holds a new text: one the user opened or a new, empty one.
    virtual void NoteNewText() {}
    virtual int GuiLang() const { return 0; }

    // --- the frame ---
    virtual bool HasParentFrame() const { return false; }
    // The frame's services; none without a frame.
    virtual ViewFrameServices& Frame() { return ViewFrameServices::None(); }
};

// Holds a view's system mode on for its extent and restores it after.
class FileSystemModeGuard {
public:
    explicit FileSystemModeGuard(FileViewContext& view) : m_view(view), m_saved(view.SystemMode()) {
        m_view.SetSystemMode(true);
    }
    ~FileSystemModeGuard() { m_view.SetSystemMode(m_saved); }
    FileSystemModeGuard(const FileSystemModeGuard&) = delete;
    FileSystemModeGuard& operator=(const FileSystemModeGuard&) = delete;

private:
    FileViewContext& m_view;
    bool m_saved;
};

// The views' file commands.
class DocumentFiles {
public:
    explicit DocumentFiles(FileViewContext& view) : m_view(view) {}

    // The save question: IDYES, IDNO or IDCANCEL; -1 when nothing is to be asked.
    int PromptSaveChanges();
    void OnFileNew();
    void OnFileOpen();
    // File > Open with the file `name` (empty: the open dialog asks); 1 when
    // it was opened.
    int OpenFile(const QString& name);
    // 1 when a file was loaded, else 0. `reportErrors` shows a failed load
    // even without questions (a file the view reopens by itself).
    int LoadFile(bool askFormat, bool interactive, const QString& name, bool reportErrors = false);
    void OnFileSave();
    void OnFileSaveAs();
    // Saves in the view's format without reporting; returns the result of
    // SaveTextFile (0 or a message id).
    int SaveToFile(const QString& path);

    // The file-name bar's text for the view's path.
    QString FileNameText() const;
    // The filter of the save dialog (0-based) for a format code.
    static int SaveFilterIndex(int format);

private:
    void ResetAfterNoLoad();
    // A text format that cannot hold every character of the text says so
    // before anything is written: OK makes `format` Unicode text, Cancel
    // (false) saves nothing.
    bool SettleTextEncoding(int& format);
    void ShowSaveError(int id, const QString& reason);

    FileViewContext& m_view;
    bool m_loadCancelled = false; // the last LoadFile was cancelled by the user
};

} // namespace lark
