#pragma once
// The two text views: each hosts a rich-text control with a ruler above it
// and a one-pane file-name bar with the page indicator, keeps its view state
// in the options library, offers the frame the text, selection and field
// operations of the sentence loop, and tells the translation-unit list of
// every user edit (never of a programmatic one: system mode).
#include "app/text_view_iface.h"
#include "model/boundary_view.h"
#include "model/text_provider.h"
#include "platform/doc_view.h"
#include "platform/textctl/text_control.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace basekit {
class CAlternatives;
}

class QLabel;
class QTimer;
class QStatusBar;

namespace lark {

class CLKDoc;
class ViewFrameServices;
class RulerControl;
struct ViewSettingsRecord;

// The control's companion: the context-menu flags of the control window.
class CTXWindow : public QObject {
    Q_OBJECT
public:
    explicit CTXWindow(QObject* parent = nullptr) : QObject(parent) {}
    int m_bMenu = 0;      // the frame's speech switch: the context menu offers speech
    int m_bSource = 1;    // the owner is the source view
    bool m_bBusy = false; // set while the window itself clicks into the control
    // Right and left button releases; the word-alternative menus hook in here.
    std::function<void(QPoint)> onRButtonUp;
    std::function<void(QPoint)> onLButtonUp;
    // The menu key (or another keyboard request for the context menu).
    std::function<void()> onContextKey;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class CLKView : public CView,
                public ILKTextView,
                public ITextProvider,
                public IBoundaryView,
                private TextControlListener {
    Q_OBJECT
public:
    // Control and command ids.
    static constexpr int kControlId = 25400;
    static constexpr int kRulerId = 25500;
    static constexpr int kFileNameBarId = 0xE801;
    static constexpr int kRulerHeight = 34;
    static constexpr int kFileNameBarHeight = 20;
    static constexpr int ID_VIEW_RULER = 32829;
    static constexpr int ID_VIEW_FILENAME = 32837;
    static constexpr int ID_VIEW_PAGE = 32843;
    static constexpr int ID_VIEW_NORMAL = 32844;
    static constexpr int ID_FORMAT_PARAGRAPH = 32831;
    static constexpr int ID_FORMAT_TABS = 32832;
    static constexpr int ID_EDIT_FIND = 32815;
    static constexpr int ID_EDIT_REPLACE = 32830;
    static constexpr int ID_FILE_NEW = 57600;
    static constexpr int ID_FILE_OPEN = 57601;
    static constexpr int ID_FILE_SAVE = 57603;
    static constexpr int ID_FILE_SAVE_AS = 57604;
    static constexpr int ID_FILE_PRINT = 57607;
    static constexpr int ID_FILE_PRINT_PREVIEW = 57609;
    static constexpr int ID_FILE_NEW_2 = 33003;
    // Option bits added on activation and deactivation.
    static constexpr quint32 kOptionActive = 8;
    static constexpr quint32 kOptionInactive = 0x1000;

    CLKView(ViewKind kind, CDocument* document, QWidget* parent = nullptr);
    ~CLKView() override;

    // Makes the control of a view; returns null when the word-processing
    // module is missing. The program hands in MakeBoundControl (also what an
    // empty factory means); another front end its own.
    using ControlFactory = std::function<TextControl*(QWidget* parent)>;
    static void SetControlFactory(ControlFactory factory);
    static TextControl* MakeBoundControl(QWidget* parent);

    // ---- creation and layout ----
    bool OnCreate();
    void OnSize(int cx, int cy);
    void SetTXExtent(bool repaint);
    void SetTXZoom(bool repaint);
    void OnSetFocus();
    void OnActivateView(bool activate, CView* activated, CView* deactivated) override;
    void OnInitialUpdate() override;

    // ---- notifications of the control ----
    void OnTxChanged();
    void OnTNPosChanged();
    void TellListenerEdits(int length);

    // ---- ILKTextView ----
    ViewKind Kind() const override { return m_kind; }
    CView* AsView() override { return this; }
    bool LoadFileByName(const QString& path, bool withQuestions) override;
    bool OpenFileByName(const QString& path) override;
    void SetControlOptions(int value) override;
    void ActivateControl() override;
    void SetSpeechOut(int on) override;
    int PromptSaveChanges() override;
    bool OnFileSave() override;
    int ChangeCounter() const override;
    void SaveViewState(int typeOnly) override;
    int SaveToFile(const QString& path) override;
    QString FilePath() const override { return m_strPath; }
    int FileFormat() const override { return m_nFormat; }
    int setDocumentChangeListener(CDocumentChangeListener* listener) override;
    CDocumentChangeListener* getDocumentChangeListener() const override { return m_listener; }
    void SetSystemMode(bool on) override { m_bSystemMode = on; }
    bool SystemMode() const override { return m_bSystemMode; }

    // ---- text, selection and fields ----
    TextControl* Control() const { return m_control; }
    RulerControl* Ruler() const { return m_ruler; }
    bool GetSelection(int* start, int* end) override;
    bool GetSelectionRange(int* low, int* high);
    void SetSelection(int start, int end) override;
    int GetTextLength() override;
    // count characters from start (clipped to the text) into buffer; false
    // for count 0 or a start outside the text.
    bool GetTextFromPos(QString& buffer, int start, int count);
    bool GetTextFromPos(long start, long count, std::string& text) override;
    int CopyTextFromPosToBuf(QString& buffer, int position) override;
    int GetMarkedFieldFromSel(bool asIs);
    int GetMarkedFieldFromSelEx();
    int GetMarkedFieldStart(int asIs);
    // Formatted transfers through a hidden control (null: the view's own).
    int CopySelectionToHC(TextControl* hidden, bool replaceAll);
    int CopyTextFromCursorToHC(TextControl* hidden);
    int AppendFromHC(TextControl* hidden, bool atEnd);
    // The hidden control's plain text, at most size - 1 characters: 0, or 1
    // on failure.
    int GetPlainTextFromHC(QString& buffer, int size, TextControl* hidden = nullptr);
    void SetHiddenControl(TextControl* hidden) { m_hiddenControl = hidden; }
    TextControl* HiddenControl() const { return m_hiddenControl; }
    void ShowHiddenControl(bool show);
    void KeepCaretVisible();
    int DoUndo();
    bool CanUndo(int* kind);

    bool IsInputView() const { return m_kind == ViewKind::Source; }
    ILKTextView* GetFrameInputView() const;
    ILKTextView* GetFrameOutputView() const;
    QString GetFilePath() const { return m_strPath; }
    void SetFilePath(const QString& path);
    // Each new text of the view (opened, new, dropped) counts one up: a
    // target's file belongs to the source text it was named with.
    int TextGeneration() const { return m_nTextGeneration; }
    void NoteNewText() { ++m_nTextGeneration; }
    // Before a whole-text run: a target file named with another source text
    // holds that text's translation, and the new one must not be saved over
    // it; the target then has no file name (Save asks for one).
    void ForgetFileOfOtherSource();
    QString GetShortFileName() const;
    void SetFileFormat(int format) { m_nFormat = format; }

    // ---- file-name bar, ruler, page indicator, view mode ----
    void UpdateStatusText();
    // The page indicator follows edits and caret moves, counted at most a few
    // times a second: counting lays out the whole text.
    void ScheduleStatusText();
    static constexpr int kStatusTextDelayMs = 250;
    QString FileNameText() const;
    QStatusBar* FileNameBar() const { return m_fileNameBar; }
    bool FileNameBarVisible() const { return m_bFileNameVisible != 0; }
    bool RulerVisible() const { return m_bRulerVisible != 0; }
    bool IsNormalView() const { return m_bNormalView != 0; }
    // Pane 0 of the file-name bar: raised while the control has the focus.
    bool FileNamePanePoppedOut() const;
    void OnViewFileName();
    void OnViewRuler();
    void OnViewNormal();
    void OnViewPage();

    // ---- view state ----
    int RestoreViewState(int reopen);

    // ---- files (the document-file commands) ----
    // Loads path in a format (document format codes): true on success.
    bool LoadFile(const QString& path, int format);
    // The file commands' load: the format asked for or by name, with or
    // without questions; 1 when loaded (lk_view_files.cpp).
    int LoadFile(bool askFormat, bool interactive, const QString& name);
    void OnFileNew();
    void OnFileOpen();
    void OnFileSaveAs();
    // Find (replace false) and Replace open their dialog.
    void OnEditFindReplace(bool replace);
    // File / Print: the print dialog, then the pages.
    void OnFilePrint();
    // Find and replace open their dialog here.
    std::function<void(CLKView*, bool replace)> onFindReplace;
    // The tab-stop dialog opens here.
    std::function<void(CLKView*)> onTabs;

    // ---- printing ----
    bool OnPreparePrinting(CPrintInfo* info) override;
    void OnPrint(QPainter* painter, CPrintInfo* info) override;

    // ---- IBoundaryView ----
    bool IsOutputView() const override { return m_kind == ViewKind::Target; }
    void SetScreenUpdates(bool on) override;
    QString TextRange(int start, int count) override;
    int ParagraphFlagsAt(int position) override;
    int NextTable(int id) override;
    bool TableSize(int id, int* rows, int* columns) override;
    bool CellRange(int id, int row, int column, int* first, int* last) override;
    int NextTextField(int from) override;
    QString SelectedText(int maxChars) override;

    // State for the frame and the tests.
    int RawChangeCounter() const { return m_nChangeCounter; }
    void SetChangeCounter(int value) { m_nChangeCounter = value; }
    int LastCaret() const { return m_nLastCaret; }
    int LastLength() const { return m_nLastLength; }
    float TwipsPerPixel() const { return m_twipsPerPixel; }
    CTXWindow* TXWindow() const { return m_txWindow; }
    int RemovedHyphens() const { return m_nRemovedHyphens; }
    int m_nRemovedHyphens = 0;
    QWidget* m_findDialog = nullptr;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    // The double click of the target view (its word alternatives).
    virtual void OnDoubleClickControl() {}
    // The control window's button releases (word_alternatives_view.cpp):
    // a left click marks the word alternative under the caret; a right
    // click moves the caret to the point and shows the context menu.
    void OnTXLButtonUp(QPoint point);
    void OnTXRButtonUp(QPoint point);
    void ShowContextMenu(const QPoint& globalPos);
    // Sends a left click to the control at a viewport point.
    void ClickControlAt(QPoint point);

private:
    friend class LKViewFiles; // the file and search commands' view of it
    void OnCaretMoved() override { OnTNPosChanged(); }
    void OnTextChanged() override;
    void OnFocusTaken() override;
    void OnFocusLost() override;
    void OnDoubleClick() override { OnDoubleClickControl(); }
    void OnPageChanged() override { UpdateStatusText(); }

    void RegisterCommands();
    ViewFrameServices* Host() const;
    bool HostBusy() const;
    CLKDoc* Doc() const;
    ViewSettingsRecord* Settings() const;
    void SetPanePoppedOut(bool out);
    void Layout();
    void AddControlOptions(quint32 bits);
    TextControl* Hidden(TextControl* given) const { return given ? given : m_hiddenControl.data(); }

    ViewKind m_kind;
    float m_twipsPerPixel = 15.0f;
    TextControl* m_control = nullptr;
    QPointer<TextControl> m_hiddenControl;
    CTXWindow* m_txWindow = nullptr;
    RulerControl* m_ruler = nullptr;
    int m_bRulerVisible = 0;
    qint16 m_nRulerHeight = kRulerHeight;
    int m_nFormat = kFormatRtf;
    QString m_strPath;
    int m_nTextGeneration = 0;
    int m_nSourceOfFile = -1; // the source's text generation the target's file was named with
    int m_nChangeCounter = 0;
    QStatusBar* m_fileNameBar = nullptr;
    QLabel* m_fileNamePane = nullptr;
    QString m_pageIndicator; // what UpdateStatusText put after the file name
    QTimer* m_statusTextTimer = nullptr;
    int m_bNormalView = 1;
    int m_bFileNameVisible = 0;
    qint16 m_nFileNameHeight = kFileNameBarHeight;
    int m_nGuiLang = 0;
    bool m_bSystemMode = true;
    int m_nLastCaret = -1;
    int m_nLastLength = -1;
    CDocumentChangeListener* m_listener = nullptr;
    int m_lastCopiedLength = 0;
};

class CInputView : public CLKView {
    Q_OBJECT
public:
    explicit CInputView(CDocument* document, QWidget* parent = nullptr)
        : CLKView(ViewKind::Source, document, parent) {}
};

class COutputView : public CLKView {
    Q_OBJECT
public:
    explicit COutputView(CDocument* document, QWidget* parent = nullptr)
        : CLKView(ViewKind::Target, document, parent) {}
    // Double clicks reach the word alternatives here.
    std::function<void(COutputView*)> onDoubleClick;

    // Colours of a word alternative in the target text.
    static QColor MarkedBackground() { return QColor(0xF7, 0xED, 0x65); } // light yellow
    static QColor HighlightText() { return QColor(0xFF, 0xFF, 0xFF); }
    static QColor HighlightBackground() { return QColor(0x37, 0x88, 0xFF); } // blue

    // The word alternative under [start, end] (inclusive) of the target
    // text: 0, or -1 (not within one unit), -2 (no unit), -3 (the unit has
    // no alternatives), -4 (no reading there). Any out pointer may be null.
    int findAlternativeBySelection(int start, int end, int* unitIndex, int* block, int* alternative,
                                   std::vector<basekit::CAlternatives>** vector);
    // Makes the reading under [start, end] the chosen one of its group and
    // marks it (highlight: in the highlight colours), un-marking the reading
    // chosen before; the group is copied to blockOut. 1 done, 0 nothing.
    int checkMarkAlternatives(int start, int end, bool highlight, basekit::CAlternatives* blockOut);
    void OnTNDoubleClicked();

protected:
    void OnDoubleClickControl() override {
        OnTNDoubleClicked();
        if (onDoubleClick)
            onDoubleClick(this);
    }
};

// The view of a splitter cell: a source or a target view, created.
CView* CreateTextView(ViewKind kind, CLKDoc* document, QWidget* parent);

} // namespace lark
