#pragma once
// The main window and hub of the workbench. The class is split by concern
// over several files: main_frame.cpp (object, splitter, sizing, activation),
// frame_lifecycle.cpp (window creation, first showing, closing, the
// application's view of the frame). Later concerns add their own files.
#include "app/frame_iface.h"
#include "app/frame_services.h"
#include "app/sent_info.h"
#include "app/text_view_iface.h"
#include "frame/archive_check.h"
#include "frame/speech_reading.h"
#include "frame/unknown_word_search.h"
#include "model/internal_tm.h"
#include "outside/relay32/relay32.h"
#include "platform/doc_view.h"
#include "views/view_frame_services.h"

#include <QColor>
#include <QFont>
#include <QIcon>
#include <QOperatingSystemVersion>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QMenu;
class QShortcut;
class QStatusBar;
class QToolBar;

namespace basekit {
class CAlternatives;
}
namespace lksettings {
struct WindowPlacement;
}

namespace lark {

class CColorBox;
class TextControl;
class CLKView;
class CSeg;
struct TextTransfer;
class CDockingPane;
class CDockingPaneManager;
class CommandBars;
class TimerSet;
class CLKDoc;
class CLKSplitterWnd;
class CMessageDialog;
class ILKTextView;
class ViewBoundaryCache;
struct ViewSettingsRecord;

// Program-wide scratch buffers of the sentence loop and the settings code
// (2048 characters each), kept from the frame's construction to exit.
inline constexpr int kTextBufferChars = 2048;
extern QString TextBuffer1;
extern QString TextBuffer2;
extern QString TextBuffer3;
extern QString TextBuffer4;
// The frame font ("Arial", 10 pixels).
QFont& FrameFont();
// Set when a bar or the status bar could not be made during window creation.
extern int g_bFrameCreateFailed;
// Whether a saved docking layout was found.
extern int g_bLayoutSaved;
// The translator handle (-1 none) and the dictionary handle (0 none).
extern long g_hTranslator;
extern long g_hDictionary;
extern int g_nTransDir;

class CMainFrame : public CFrameWnd,
                   public ILKFrame,
                   public ViewFrameServices,
                   public relay32::IDispatcherWindow {
    Q_OBJECT
public:
    static constexpr int kResultChars = 5120;
    static constexpr int kUnknownList1Chars = 10240;
    static constexpr int kSentInfoBlock = 1024;
    static constexpr int WM_SYSCOMMAND_SC_PREVWINDOW = 0xF050;

    // The three programs share this frame; which one it serves is told when
    // it is made (0 full, 1 middle, 2 basic) and decides the commands, panes
    // and libraries it uses.
    static constexpr int kEditionFull = 0;
    static constexpr int kEditionMiddle = 1;
    static constexpr int kEditionBasic = 2;
    explicit CMainFrame(CLKDoc* document, QWidget* parent = nullptr, int edition = kEditionFull);
    // Declared before every member whose initializer registers commands.
    int m_nEdition = kEditionFull;

private:
    // The state of the runs the frame holds, made before the commands that
    // use it are registered (the registering initializers below run in
    // declaration order).
    SpeechReading m_speech;
    UnknownWordSearch m_search;
    ArchiveCheck m_archiveCheck;
    // Esc in the window stops a running search; live only while one runs.
    QShortcut* m_pStopSpellKey = nullptr;

public:
    ~CMainFrame() override;

    // Window creation: PreCreateWindow, OnCreate, OnCreateClient. False when
    // the window could not be made.
    bool LoadFrame();
    // Sets the initial window rectangle; true.
    virtual bool PreCreateWindow(QRect& rect);
    // Creates the splitter and the two views; the OR of the three results.
    virtual bool OnCreateClient();
    void OnSize(int cx, int cy);
    void OnActivate(bool active, bool minimized, bool byClick, QWidget* other);
    virtual void OnSysCommand(int command);

    ILKTextView* GetInputView() const;
    ILKTextView* GetOutputView() const;
    CLKDoc* Document() const { return m_document; }
    FrameServices& Services() { return m_services; }
    // The commands of the window, routed through the active view, its
    // document, the frame and the application.
    CommandRegistry* Commands() const { return m_commands; }

    // Makes the views of the splitter cells; without one the cells hold
    // plain text panes.
    using ViewFactory = std::function<CView*(ViewKind kind, CLKDoc* document, QWidget* parent)>;
    static void SetViewFactory(ViewFactory factory);
    // Replaces services of the frames made from now on (the programs install
    // the real ones; a service left alone keeps its null implementation).
    using ServicesSetup = std::function<void(FrameServices& services)>;
    static void SetServicesSetup(ServicesSetup setup);

    // ILKFrame.
    CFrameWnd* FrameWindow() override { return this; }
    void ClearBusyFlags() override;
    void OnFillFontBoxes() override;
    void OnCaretMoved() override;
    void InitialShowWindow(int showCommand) override;
    ILKTextView* GetInputTextView() override { return GetInputView(); }
    ILKTextView* GetOutputTextView() override { return GetOutputView(); }
    void ClearCollectStatistics() override { m_bCollectStatistics = 0; }
    bool IsTranslationRunning() const override { return TransLoop > 0 || TransLoopPre > 0; }
    void FinishTranslation(ILKTextView* source) override { FinishTranslation(source, nullptr); }
    bool HasAssistantPane() const override { return m_pAssistant != nullptr; }
    bool AssistantPageVisible() const override;
    void ShowAssistantForClosing() override;
    int CloseMode() const override { return m_bCloseDirect; }
    void SetCloseMode(int mode) override { m_bCloseDirect = mode; }

    // ViewFrameServices: what the text views ask of the frame
    // (frame/view_host.cpp). The services the later parts of the frame own
    // keep the interface's do-nothing answers until those parts land.
    void GetBusyFlags(int& busy, int& busyChange) const override {
        busy = isbusy;
        busyChange = isbusychange;
    }
    void SetBusyFlags(int busy, int busyChange) override {
        isbusy = busy;
        isbusychange = busyChange;
    }
    int TransDir() const override { return g_nTransDir; }
    void OnViewCaretMoved() override;
    // A user's edit: typing inside a marked unknown word takes the mark off
    // the whole word and says so in the status bar (unknown_words.cpp).
    void OnViewTextChanged() override;
    void OnViewActivate() override;
    // What New and Open of the views ask of the frame (frame_lifecycle.cpp):
    // a fresh document context for the dispatcher, the control-character
    // display switched over for a load and back after it (the second call
    // restores the view's whole display word), and the statistics pane
    // reset to the newly loaded text.
    void RAPInit() override;
    void ToggleControlChars() override;
    void PrepareStatistics() override;

    // Sentence-information records: the frame owns them.
    SentInfo* NewSentInfo();
    void DeleteAllSentInfo();

    // ---- window creation (window_create.cpp) ------------------------------
    static constexpr int kStartupTimer = 999666999;
    // The modeless panes' objects, made by window creation. Unset ones leave
    // the pane empty; a factory that returns null is a failed creation.
    struct PaneFactories {
        std::function<IUnknownWordsPane*(CMainFrame* frame, int templateId)> unknownWords;
        std::function<ISentInfoPane*(CMainFrame* frame)> sentInfo;
        std::function<IAssistantPane*(CMainFrame* frame)> assistant;
        std::function<IStatisticsPane*(CMainFrame* frame, int guiLang)> statistics;
    };
    static void SetPaneFactories(PaneFactories factories);
    CommandBars* GetCommandBars() const { return m_commandBars; }
    int OnInitMemoryWindow();
    void FillFontNames();
    void FillFontSizes(const QString& fontName);
    static bool IsWordDelimiter(int character);
    void ShowFrameErrorBox(int stringId);
    void HideClassicToolbars();

    // ---- docking panes (docking.cpp) ---------------------------------------
    void SetupDockingPanes(bool reset);
    void OnViewStandardLayout();
    void LocalizePanes();
    void OnShowPane(int id);
    int OnPaneNotify(int code, int action, CDockingPane* pane);
    // The window the pane of that id shows, or null when it has none.
    QWidget* PaneWindow(int paneId) const;
    // Closes every pane that has no window to show.
    void CloseEmptyPanes();

    // ---- lifecycle (frame_lifecycle.cpp) -----------------------------------
    void RestoreUserSettings();
    void SaveUserSettings();
    void RestoreSplitterColumns(int first, int second);
    void RestoreSplitterRows(int first, int second);
    static bool IsWindowsVersionAtLeast(int major, int minor);
    bool GetSavedWindowPlacement(lksettings::WindowPlacement& placement) const;
    void StoreWindowPlacement(const lksettings::WindowPlacement& placement);
    // False when the document kept the frame open.
    bool OnClose();
    bool OnQueryEndSession();
    void OnEndSession(bool ending);
    void ActivateMyMainWindow();
    void OnActivateApp(bool active);
    int OnTNPosChanged();
    void OnInitPopupBar(QMenu* popup);
    void GUISetHoppColor(const QColor& first, const QColor& second, int flag);

    // ---- translator and direction (trans_dir.cpp) ---------------------------
    static constexpr int ID_TRANSDIR_FIRST = 32880; // German-English; +index up to 32887
    static constexpr int ID_TRANSDIR_LAST = 32887;
    static constexpr int ID_TRANSDIR_DIALOG = 33009;
    static constexpr int ID_TRANSDIR_BOX = 33019;
    static constexpr int ID_FONTNAME_BOX = 33048;
    // Makes sure a translator of the current direction exists; false (after
    // telling the user) when none could be made.
    bool HandleTransLoading();
    // Stops what hangs on the translator, closes its dictionary and deletes
    // it; nothing when none exists.
    void ReleaseTranslator();
    // Switches to another direction; false for a direction that is not
    // installed (nothing changes then).
    // withinRun: the loop changes the direction for one sentence's language;
    // the run's records and lists stay.
    bool ChangeTransDir(int index, bool withinRun = false);
    // Back to the direction the user chose, after a sentence the loop sent
    // in another direction because of its language; nothing otherwise.
    void RestoreUserTransDir();
    void ApplyTransDirOptions(bool passToTranslator);
    void TellDirectionFromLanguage();
    static bool IsTransDirInstalled(int index);
    static int GetInstalledTransDirMask();
    // The language and line-break finding of a newly loaded text.
    void ApplyLoadAnalysis(int analysis) override;
    int InstalledTransDirMask() const override { return GetInstalledTransDirMask(); }
    void OnSelectTransDir();
    void SetSelTransDir(CCmdUI* ui);
    // An entry chosen in the direction box.
    void OnTransDirBox();
    // The direction box shows the current direction (filled when empty).
    void SelectCurrentTransDir();
    void SetSelFontName(CCmdUI* ui);
    // Runs the direction dialog: the program hands in RunTransDirDialog,
    // another front end its own. The answer is the chosen direction or a
    // negative value.
    using TransDirChooser = std::function<int(CMainFrame* frame, int current, int installedMask)>;
    static void SetTransDirChooser(TransDirChooser chooser);
    static int RunTransDirDialog(CMainFrame* frame, int current, int installedMask);

    // ---- sentence marking (sentence_mark.cpp) ------------------------------
    static constexpr int ID_MARK = 32788;
    static constexpr int ID_EDIT_EXPAND_MARK = 32789;
    static constexpr int ID_MARK_ALL = 32790;
    static constexpr int ID_DO_NOT_TRANSLATE_MARK = 33062;
    static constexpr int WM_EXPAND_MARK = 0x0400 + 12351;
    static constexpr int kMarkRetries = 20;
    // A selection as {moving end, other end}; the first may be the larger.
    struct MarkRecord {
        int first = 0;
        int second = 0;
    };
    // Sentence bounds around cursor in text, cut at table cells. The
    // language rules are those of view (the view the text comes from); null
    // means the active view. Without a view lb and rb stay as they are.
    void MyGetSegment(long handle, const QString& text, int cursor, int eoleos, int* lb, int* rb,
                      ILKTextView* view = nullptr);
    void RemoveMark(ILKTextView* view, MarkRecord* record);
    void MarkSentence(ILKTextView* view);
    void OnExpandMark(ILKTextView* view, MarkRecord* record);
    int OnExpandMarkMessage(long wParam, long lParam);
    void OnMark();
    void OnEditExpandMark();
    void OnMarkAll();
    void OnDoNotTranslateMark();
    // Switches the control characters' display of a view over (shown <-> hidden).
    void OnViewControlChars(ILKTextView* view);
    bool CanSearchMemory(int) { return true; }

    // ---- sending a sentence and receiving its result (trans_loop.cpp) ------
    static constexpr int ONESENTENCE = 1;
    static constexpr int WM_TRANS_NEXT = 0x0400 + 11;    // the loop's next step
    static constexpr int WM_MEMORY_HIT = 0x0400 + 12345; // a sentence found in memory
    static constexpr int kLongestSentence = 510;         // longer selections are cut
    static constexpr int kMaxSelectedRecords = 64;       // chosen readings sent along
    static constexpr int kMaxSelectedTranslations = 256;
    // One step of a run: picks the next sentence and hands it to the engine.
    // 0, 12345 (no unit or the sentence could not be saved) or 35.
    int StartTransSelection(long wParam, long lParam);
    // Cuts a selection longer than kLongestSentence behind a separator.
    void LimitSelectionLength(MarkRecord& sel, int* length, ILKTextView* view);
    int OnMemoryHit(long wParam, long lParam);
    // Puts a result into the target and goes on with the run.
    int EndTransSelection(int fromMemory, int fromDispatcher,
                          const relay32::SentenceRecord* record);
    // Ends a run; a missing view is taken from the frame.
    int FinishTranslation(ILKTextView* source, ILKTextView* target);
    // Shows the record a run held back from the sentence pane, if any.
    void ShowWaitingSentInfo();
    // The dispatcher's answers.
    void OnCopyData(int dwData, const relay32::SentenceRecord& record) override;
    void OnCopyData(int dwData, const relay32::UnknownWordsRecord& record) override;
    // Requests of the panes: accepted only from the frame's own panes.
    enum PaneRequestKind { PaneUseAlternative = 0xF001, PaneReverseLookup = 0xF026 };
    struct PaneRecord {
        int kind = 0;
        int recordIndex = -1; // PaneUseAlternative: sentence record
        int alternative = 0;
        QString text; // PaneReverseLookup: the word
    };
    bool OnPaneCopyData(QObject* sender, const PaneRecord& record);
    // The markup library's rendered translation: the control's whole text
    // saved into converted; 1 done, 0 failed.
    int OnLKMLTransfer(TextControl* control, TextTransfer& converted);
    // Statistics of a starting run (the statistics pane).
    void StartStatistics();

    // ---- translate commands, timers and dropped files (trans_commands.cpp) --
    static constexpr int ID_TRANS_SENTENCE = 32794;
    static constexpr int ID_TRANS_MARKED = 32795;
    static constexpr int ID_TRANS_REST = 32849;
    static constexpr int ID_TRANS_ALL = 32848;
    static constexpr int kMemoryWindowTimer = 999666999;
    static constexpr int kDictionaryShowTimer = 1401;
    static constexpr int kTransRestTimer = 1400;
    void OnTransSentenceCmd();
    void TransSentence(int mode);
    void OnTransMarked();
    void OnTransRest();
    void OnTransAll();
    void OnTimer(int id);
    // Free physical memory as the whole-text command measures it: the
    // program hands in SystemAvailableMemory (null: the same).
    static void SetAvailableMemoryProbe(std::function<quint64()> probe);
    static quint64 SystemAvailableMemory();
    void RegisterLoopCommands();
    void OpenCancelDialog();
    CLKView* SourceForNewRun();
    // Widens [lo, hi) to the recorded sentences its ends cut into.
    void WidenToRecordedSentences(CLKView* source, int* lo, int* hi);
    // Asks before a whole-text run replaces the target's text.
    bool MayReplaceTargetText(CLKView* target);
    void BeginLoopRun(CLKView* source, CLKView* target);
    void ApplyIdiomThreshold();
    bool TransAllFast(CLKView* source, CLKView* target);
    // A file dropped at a point of the frame (frame coordinates).
    void OnDropFiles(const QStringList& files, const QPoint& point);

    // ---- translation fields in the target view (trans_fields.cpp) ----------
    static constexpr int ID_UNMARK_UNKNOWN_WORDS = 32998;
    void InsertTargetFields();
    void ReleaseTargetFields();
    void ClearTranslations();
    void ClearWordAlternatives() override;
    void SetCursorBehindCharsAfterSentence();
    // 1 done, 35 no transfer record, 12345 the save or the load failed.
    int CopySourceSelectionToTarget();
    void CopySourceFontToTarget();
    // 0 done, 1 failed.
    int SetPlainTextToHC(const QString& text);
    int GetPlainTextFromHC(QString& buffer);
    void OnUnmarkUnknownWords();
    // What the views' New and Open ask of the frame.
    void ClearSentenceInfo() override { ClearTranslations(); }
    void RemoveUnknownWordMarks() override { OnUnmarkUnknownWords(); }
    void RemoveAllTranslationUnits() override;
    // Commands 32998 and 32871 (sentence synchronisation); called while the
    // frame is built.
    void RegisterFieldCommands();

    // ---- sentence synchronisation (sentence_sync.cpp) ----------------------
    static constexpr int ID_SYNC_SENTENCE = 32871;
    int SyncSentence(int selectOwn);
    // Selects the sentence under the active view's selection (unless
    // selectOwn) and its counterpart in the other view; 1 when the sentence
    // has a record (and, when otherRequired, its counterpart was selected).
    int SelectSentencePair(int selectOwn, bool selectionAsIs, bool otherRequired);
    void OnSyncSentence() { SyncSentence(0); }
    // The record index of the sentence under the active view's selection, or
    // -1; the buffers (when given) get the two texts.
    int GetActSentence(QString* source, QString* target);
    int RealSyncSentence(int unused);
    int RemoveSentenceMarks();
    // The record at index; null for an index that names none.
    SentInfo* SentInfoAt(int index) const;
    // Whether a sentence and its translation as read from the views still
    // pair with the record (after the user may have edited either).
    // sourceStart: where source stands in the source view (-1 unknown).
    bool SyncTextsCorrespond(const SentInfo& record, const QString& source, const QString& target,
                             int sourceStart = -1);
    // Whether the segmenter sees text as a single sentence.
    // base: where text stands in the source view (-1 unknown).
    bool IsOneSentence(const QString& text, int base = -1);

    // ---- unknown words (unknown_words.cpp) ---------------------------------
    bool AddUnknownWords(const QString& list1, const QString& list2);
    void ClearUnknownWords() override;

    // ---- edit and format commands (edit_commands.cpp) ----------------------
    // Registers the edit, format and view commands, the formatting boxes, the
    // character maps and, last, the command states. Called while the frame
    // is built.
    void RegisterEditCommands();
    // The rich-text control of the active view, or null.
    TextControl* ActiveControl() const;
    CLKView* ActiveLKView() const;
    bool IsSourceActive() const;
    void OnEditUndo();
    void OnEditPaste();
    void OnFilePageSetup();
    void OnFormatColor();
    // Alignment 1 left, 2 right, 3 centred, 4 justified.
    void SetParagraphAlignment(int alignment);
    void ToggleCharAttribute(quint32 on, quint32 off);
    // The colour dialog with the frame's custom colours; false on Cancel.
    static bool ChooseColor(const QColor& initial, QColor* chosen, QWidget* parent);

    // ---- view commands and zoom (view_commands.cpp) -------------------------
    void RegisterViewCommands();
    // The active view's settings record, or null.
    ViewSettingsRecord* ActiveViewSettings() const;
    void OnViewSwitchActive();
    void OnZoomWindow(int step);
    void OnZoomPage();
    // Whether step (0 to 7, 8 page width) is the active view's zoom.
    bool OnUpdateZoomXXX(int step) const;
    void OnViewRulerOf(ILKTextView* view);
    void OnFormatTransfer();
    void OnViewSplitHorizontal();
    // Arranges the views one above the other (stacked) or side by side now.
    void SetSplitArrangement(bool stacked);
    // File / Print Setup: the printer the views print on; a changed page is
    // refused (error 25) and A4 portrait kept.
    static constexpr int ID_FILE_PRINT_SETUP = 57606;
    void OnFilePrintSetup();

    // ---- command states (command_states.cpp) --------------------------------
    void RegisterCommandStates();
    void OnUpdateTransDir(CCmdUI* ui, int index);

    // ---- formatting boxes (format_bar.cpp) ----------------------------------
    // The controls the frame builds itself for the formatting toolbar; null
    // for the others.
    QWidget* OnCreateControl(int barId, int id, QToolBar* bar);
    void RegisterFormatBar();
    void FillFontNameCombo();
    void FillFontSizeCombo(const QString& fontName);
    void SelectFontNameInCombo(const QString& name);
    void SelectFontSizeInCombo(const QString& size);
    void SetZoomComboSel(int item);
    void OnFontNameChanged();
    void OnFontSizeChanged();
    void OnZoomChanged();
    void OnZoomSelChanged();
    void OnApplyMoreColors(const QColor& colour);
    void OnMoreColors();
    void OnColorSelChanged();
    void FillDirectionCombo();
    void SelectCurrentDirection();
    void OnFontNameSelChanged();
    void OnFontSizeSelChanged();
    void OnFontSizeEditChanged();
    void FocusActiveView();

    // ---- character maps (char_map.cpp) --------------------------------------
    void RegisterCharMapCommands();
    void OnCharMapNew(int id);
    void OnCharMap(int id);
    // Request 1 to 5; see the set table in char_map.cpp.
    void SetCharMapSet(int request);
    void InsertCharMapChar(const QString& text);

    // ---- word alternatives (brace_groups.cpp) ------------------------------
    // text without its {...} groups of word alternatives.
    static QString RemoveBraceGroups(const QString& text);

    // ---- speech output (speech.cpp) ------------------------------------------
    static constexpr int ID_READ_SOURCE_SENTENCE = 32994;
    static constexpr int ID_READ_SOURCE_REST = 32986;
    static constexpr int ID_READ_SOURCE_ALL = 32987;
    static constexpr int ID_READ_TARGET_SENTENCE = 32995;
    static constexpr int ID_READ_TARGET_REST = 32989;
    static constexpr int ID_READ_TARGET_ALL = 32990;
    static constexpr int ID_SPEECH_STOP = 34020;
    static constexpr int ID_SPEECH_ON_OFF = 34024;
    static constexpr int ID_SPEECH_READ_SOURCE = 34025;
    static constexpr int ID_SPEECH_READ_TARGET = 34026;
    static constexpr int ID_SPEAK_OPTIONS = 32993;
    static constexpr int ID_SPEECH_TO_FILE = 34040;
    static constexpr int WM_READ_LOOP = 0x0400 + 12352;
    void RegisterSpeechCommands();
    // The three speech switches of the current direction from the options.
    void LoadSpeechSwitches();
    static int GetSpeechLangId(int direction, int side);
    // The WAV file a reading of the document at documentPath goes into.
    QString MakeSpeechFileName(const QString& documentPath) const;
    static QString CompactPathForDisplay(const QString& path, int maxChars = 40);
    void OnReadSourceSentence();
    void OnReadSourceRest();
    void OnReadSourceAll();
    void OnReadTargetSentence();
    void OnReadTargetRest();
    void OnReadTargetAll();
    // Reads the active view's selection, or the sentence at its caret.
    void OnRead();
    // One reading run from the active view's mark to its end; 0.
    int ReadLoop(long wParam, long lParam);
    // Reads a range of a view into one file: 0 the whole text, 3 from the
    // selection on, 1 and 2 the selection or the sentence at the caret.
    void OnReadSel(ILKTextView* view, int selector);
    void OnSpeechStop();
    void OnSpeechOnOff();
    void OnSpeechReadSource();
    void OnSpeechReadTarget();
    void OnSpeakOptions();
    void OnSpeechToFile();
    // An assistant link "exec?<file>": opens the file when speech output
    // wrote it in this run; false (and nothing opened) otherwise.
    bool OpenSpeechFileLink(const QString& href);
    // The speech switches and the reading in progress.
    const SpeechReading& SpeechRun() const { return m_speech; }
    // ---- sentence archive (archive.cpp; stubs outside the full edition) ---
    static constexpr int ID_ARCHIVE_SENT = 32820;
    static constexpr int ID_ARCHIVE_LOOKUP_SENTENCE = 32821;
    static constexpr int ID_ARCHIVE_SETTINGS = 32824;
    static constexpr int ID_ARCHIVE_CHECK = 32852;
    static constexpr int ID_ARCHIVE_LOOKUP_WORD = 32856;
    static constexpr int ID_ARCHIVE_REST = 32857;
    static constexpr int ID_ARCHIVE_ALL = 32858;
    static constexpr int ID_ARCHIVE_IMPORT = 32866;
    static constexpr int ID_ARCHIVE_LOOKUP_TRANSLATION = 32875;
    static constexpr int ID_ARCHIVE_EXPORT = 32991;
    static constexpr int ID_ARCHIVE_MERGE = 32992;
    static constexpr int ID_ARCHIVE_INVERT = 33012;
    // The result of archiving a pair: 0 stopped, 1 archived, 2 not archived,
    // 3 replaced, 4 exists already, other values an error.
    int ArchiveSegments(CSeg* source, CSeg* target);
    int ArchiveSent(const QString& source, const QString& target);
    void ArchiveSegmentLoop(CSeg* source, CSeg* target);
    void OnArchiveSent();
    void OnArchiveRest();
    void OnArchiveAll();
    // A text the archive's look-up dialog hands back (side non-zero: the
    // source view); only the library in this process calls it.
    int OnArchiveInsertText(long wParam, const QString& text);
    void InsertArchiveText(const QString& text, int side);
    void OnArchiveLookUpSentence();
    void OnArchiveSettings();
    void OnArchiveImport();
    void OnArchiveExport();
    void OnArchiveMerge();
    void OnArchiveInvert();
    void OpenArchiveSearch();
    int IsArchiveAvailable();
    void OnArchiveLookUpWord();
    // Pre-translates the whole source text from the archive, with a report.
    void OnArchiveLokUpAll();
    // The figures of the last such check.
    const ArchiveCheck& ArchiveCheckRun() const { return m_archiveCheck; }
    // Only the full edition has the sentence archive.
    bool HasArchive() const { return m_nEdition == kEditionFull; }
    int RegisterArchiveCommands();
    // ---- unknown-word search (unknown_search.cpp) ---------------------------
    static constexpr int ID_SPELL_SENTENCE = 32825;
    static constexpr int ID_SPELL_TEXT = 32827;
    static constexpr int ID_SPELL_REST = 32850;
    static constexpr int ID_SHOW_UNKNOWN_WORDS = 32807;
    void RegisterSpellCommands();
    void OnSpellCheckSentence();
    void OnSpellCheckText();
    void OnSpellCheckRest();
    void OnShowUnknownWords();
    // After a paste, a drop or an open: the new text's range, or -1, -1 for
    // the whole text.
    void AutoCheckUnknownWords(int start, int end);
    // Opening or dropping a source text checks the whole new text.
    void AutoUnknownWordCheck() override { AutoCheckUnknownWords(-1, -1); }
    // The user word list file: loaded for a project (from the options' file
    // or the project's folder), saved with the user settings into the
    // project's folder, or beside the program when UsrPrefs.cfg asks so.
    // restoreViews: the views' states (and a project's texts) come back first.
    void LoadUserWordList(bool restoreViews = true);
    void SaveUserWordList();
    void CheckSelection();
    void CheckWholeText();
    void StartUWordSelection();
    // Sends the next sentence of the search (blank stretches passed over).
    void SendUWordSentence();
    void EndUWordSelection();
    // At the end of a search: the areas the engine counted, the best of
    // them as the subject area when automatic areas are on, and the
    // assistant's message.
    void DetectSubjectAreas();
    bool SpellSearchRunning() const { return m_search.Running(); }
    const UnknownWordSearch& SpellSearch() const { return m_search; }

    // ---- assistant pages and links (assistant.cpp, assistant_links.cpp) ---
    int AssiCreatestate(int state, bool force, bool keepHistory) override;
    int AssiGetState() const;
    int AssiSetState(int state);
    int AssiShowPage(const QString& html, bool replace);
    int AssiCreateSettings(int edition, bool replace);
    // The page template of a state (or the settings block, the style sheet)
    // in the interface language; empty when there is none.
    static QString AssiRetrieveHTML(const QString& name);
    int AssiInstantiateTemplate(const QString& tag, const QString& value);
    int AssiHideTemplate(const QString& tag, bool rerender);
    int AssiAdjustVersion(int edition);
    int AssiAdjustTemplate(const QString& name);
    int AssiSetStatus(const QString& text, bool addToHistory);
    void AssiSourceOpened() override;
    void ShowAssistantPage();
    std::unique_ptr<IAssistantDriver> MakeAssistantDriver();
    // Readable texts for the settings block: markup-escaped, joined by <br>.
    bool GetTransOptionsHumanText(QString& source, QString& target, QString& spelling);
    bool GetSubjHumanText(QString& text);
    // Set from the first showing until the window has painted once: the
    // engine (only the assistant's subject areas want it by then) loads
    // after that paint, not before it.
    bool m_bEngineAfterFirstPaint = false;
    QString GetSourceLangText() const;
    QString GetTargetLangText() const;
    QString AssiGetScenarioName() const;
    QString AssiGetMruProjectName() const;
    QString AssiGetMruTemplateName() const;
    QString GetDictsHumanText() const;
    QString GetArchivesHumanText() const;
    // The link commands and the options dialogs.
    int RegisterAssistantCommands();
    void OnAssiNewTrans();
    void OnAssiSaveSource() { AssiSaveView(true); }
    void OnAssiSaveTarget() { AssiSaveView(false); }
    int AssiSaveView(bool source);
    void OnAssiInteractive();
    void OnAssiCancelTrans();
    void OnAssiMruProjekt();
    void OnAssiMruVorlage();
    void OnAssiPostEdit();
    void OnAssiClose();
    void OnAssiDoPostEdit();
    void OnAssiStopSpell();
    void OnAssiNormalClose();
    void OnAssiOpenDoc();
    void AssiShowPEHelp();
    void OnAssiTechVocs();
    void OnAssiAutoSubjAreasOn();
    void OnAssiAutoSubjAreasOff();
    void OnShowTovi();
    void OnShowSettings();
    void OnToviOnTop();
    // Translate / Messages: the current sentence's pane (full edition), the
    // message list (middle and basic editions).
    void OnTransMessages();
    void OnTransStatistics();
    void OnTransOptions();
    void ShowOptionsSection(int section);
    int SetSingleSubjArea(int area);
    int m_nAssiCommands = RegisterAssistantCommands();

    // ---- the message list (message_list.cpp; middle and basic editions) ----
    // One line per translated sentence with its messages; the window is made
    // with the frame's and shown by Translate / Messages.
    CMessageDialog* m_pMessageDlg = nullptr;
    void OnShowMessageList();
    void AddMessageLine(quint32 flags, const QString& sentence, const QString& translation);

    // ---- members, in declaration order -----------------------------------
    CLKSplitterWnd* m_wndSplitter = nullptr;
    ViewBoundaryCache* m_boundaryCache = nullptr; // the view boundary cache, when the model has it
    IUnknownWordsPane* m_pUnknownWordsDlg = nullptr;
    ISentInfoPane* m_pSentInfoDlg = nullptr;
    QWidget* m_pCancelDlg = nullptr;
    int m_bCollectStatistics = 1;
    IStatisticsPane* m_pStatDlg = nullptr;
    IAssistantPane* m_pAssistant = nullptr;
    int m_nSubjectArea = 0;
    int m_nPrevSubjectArea = 0;
    int m_nBestSubjectArea = -1;
    // The areas the last detection found (selected flags) and the areas
    // selected before it changed them; the assistant's apply and restore
    // links hand them back to the translator.
    std::unique_ptr<relay32::SGList> m_pSubjectAreaList;
    std::unique_ptr<relay32::SGList> m_pSubjectAreaList2;
    int m_bAutoSubjectAreas = 0;
    int m_nRunLimit = 0;
    int m_nGuiLang = 0;
    int TransLoop = 0;
    int TransLoopPre = 0;
    int m_nRunMode = 0;
    int isbusy = 1;
    int isbusychange = 1;
    int m_nResultLevel = 0;
    int m_bImages = 0;
    int m_nRedoSentInfo = -1;
    // The user's direction while one sentence runs in another (-1: none).
    int m_nUserTransDir = -1;
    int bIstInDieBinsenGegangen = 0;
    int m_nOptionValue = 0;
    int m_bMemoryHit = 0;
    int m_bSized = 0;
    int m_nResultStatus = 0;
    QString m_szResult;
    QColor m_crTextColor{Qt::black};
    qint16 m_nNextGuiLang = -1;
    QStringList m_unknownWords;
    QString m_szUnknownList1;
    QString InSentence;
    QString m_szUnknownList2;
    QString m_strIdioms;
    QToolBar* m_wndToolBar = nullptr;
    QToolBar* m_wndFormatBar = nullptr;
    QToolBar* m_wndCharMapBar = nullptr;
    QToolBar* m_wndStandardBar = nullptr;
    int m_nCharMapSet = 0;
    CColorBox* m_wndColorBox = nullptr;
    QComboBox* m_wndFontNameBox = nullptr;
    QComboBox* m_wndFontSizeBox = nullptr;
    QComboBox* m_wndZoomBox = nullptr;
    QWidget* m_hHiddenText = nullptr;
    int m_cyClient = 0;
    int m_cxClient = 0;
    int SentTab = 0;
    int BlockNewCell = 0;
    int LastTableLoc = 0;
    int m_nLastTableLocSaved = 0;
    int m_nTrailing = 0;
    QString m_szLead;
    int m_nLastMenuId = 0;
    int m_nDesignType = 0;
    int m_nToolbarSize = 2;
    std::vector<SentInfo*> m_ppSentInfo;
    int m_nSentInfo = 0;
    int m_nSentInfoAlloc = 0;
    CInternalTM m_internalTM;
    std::vector<basekit::CAlternatives*> m_presetAlternatives;
    int m_bSystemColors = 0;
    QColor m_crFace;
    QColor m_crLight;
    int toviNeeded = 1;
    int m_bSettingsActive = 1;
    int toviOnTop = 1;
    int m_bToviOnTopNext = 1;
    int m_bToviNeededNext = 1;
    QString m_strDesignDir;
    int m_nShownSentence = -2;
    int m_nSentInfoWaiting = -1; // a run's record the sentence pane shows at the run's end
    int m_bPaneExpanded = 0;
    int m_bCloseDirect = 0;
    CDockingPaneManager* m_paneManager = nullptr; // docking arrives with the command bars
    QIcon m_hIcon;
    QOperatingSystemVersion m_osvi = QOperatingSystemVersion::current();
    int m_bSplitHorizontal = 0;
    int m_bSplitHorizontalNext = 0;
    QString m_strScenario;
    QStatusBar* m_wndStatusBar = nullptr;
    // ToggleControlChars: the view switched over and its display word then.
    CView* m_controlCharsView = nullptr;
    quint32 m_controlCharsSaved = 0;
    int m_nUsersActiveTMs = -1;
    // Registers the direction and marking commands while the frame is built.
    int m_nTransCommands = RegisterTransCommands();
    int RegisterTransCommands();
    int m_nArchiveCommands = RegisterArchiveCommands();

    // ---- word alternatives in the target text (word_alternatives.cpp) ----
    static constexpr int ID_WA_USE_TRANSLATION = 34045;
    static constexpr int ID_WA_USE_TRANSLATION_GLOBALLY = 34046;
    // The group and reading under [start, end] of the target text: 0, or -1
    // (not one unit), -2 (no unit), -3 (no alternatives), -4 (no reading).
    int FindWordAlternative(int start, int end, int* unitIndex, int* block, int* alternative,
                            std::vector<basekit::CAlternatives>** list);
    // A reading under the target selection that may be chosen (always: for
    // every later translation).
    bool CanUseWordAlternative(bool always = false);
    // Chooses it: it is marked, the word before its group takes its
    // wording; always: the choice goes to every later translation too.
    bool UseWordAlternative(bool always);
    void OnWAUseTranslation();
    void OnWAUseTranslationGlobally();
    // The word-alternatives level for the assistant's pages; empty without
    // translator options.
    QString GetWordAlternativesStatus() const;
    // The sentence pane's choice of translation `index` of sentence record
    // `recordIndex`: it replaces the translation in that sentence's own
    // target range, else it goes to the clipboard.
    void OnUseAlternative(int recordIndex, int index);
    // Selects the counterpart of the sentence under the active view's
    // selection; 1 when it was selected.
    int SelectCorrespondingSentence(int selectOwn);
    // The text views' word alternatives and context menus.
    CInternalTM* TranslationUnitList() override { return &m_internalTM; }
    void TrackContextMenu(int menuId, int speechMenuId, const QPoint& globalPos) override;
    // Erases every group of the target text and the blank before it, with
    // the units' alternatives.
    static constexpr int ID_EDIT_REMOVE_ALTERNATIVES = 34041;
    void OnEditRemoveAlternatives();
    int m_nWordAltCommands = RegisterWordAlternativeCommands();
    int RegisterWordAlternativeCommands();
    // ---- dictionary candidates (dict_cands.cpp; dict_cands_basic.cpp) ----
    // The learning library proposes dictionary entries from the translated
    // units. The basic edition has no learning library: the two members keep
    // their shape, and only the command states of the three commands are
    // known.
    static constexpr int ID_DICTCANDS_SENTENCE = 34091;
    static constexpr int ID_DICTCANDS_FROMCARET = 34092;
    static constexpr int ID_DICTCANDS_WHOLETEXT = 34093;
    // One unit to the library: 1 go on, 0 stop.
    int GetDictCands();
    // A run over the units the command names; 0 for an id it does not
    // handle (basic edition: 1 for every id).
    int OnGetDictCands(unsigned id);
    void OnUpdateGetDictCands(CCmdUI& ui);
    int m_nDictCandCommands = RegisterDictCandCommands();
    int RegisterDictCandCommands();

    // ---- dictionary commands, idioms, online look-up (dict_commands.cpp) ---
    static constexpr int ID_DICT_SETTINGS_CMD = 32798;
    static constexpr int ID_IDIOMS_CMD = 32861;
    static constexpr int ID_IDIOMS_FOR_SOURCE = 32834;
    static constexpr int ID_IMPORT_WORD_LIST = 32870;
    static constexpr int ID_EXPORT_WORD_LIST = 32873;
    static constexpr int ID_MERGE_DICTIONARIES = 32869;
    static constexpr int ID_EXPORT_XML_DICTIONARY = 32981;
    static constexpr int ID_IMPORT_XML_DICTIONARY = 32982;
    static constexpr int ID_WEB_LOOKUP = 34039;
    static constexpr int ID_GOTO_WEBSITE = 33061;
    void OnDictionarySettings();
    void OnIdioms();
    // The idiom look-up of text, then the dictionary of idioms at the idiom
    // found (or at text); ShowIdiomsForWord: at the word of the caret.
    void ShowIdioms(const QString& text);
    void ShowIdiomsForWord();
    void OnImportWordList();
    void OnExportWordList();
    void OnMergeDictionaries();
    void OnExportXmlDictionary();
    void OnImportXmlDictionary();
    void OnWebLookUp();
    void OnGotoWebsite();
    // The online dictionary's query for a word (sourceSide: it comes from
    // the source view), opened in the browser; false when it was not.
    bool CallWebLarkspire(const QString& word, int sourceSide);
    QUrl OnlineDictionaryQuery(const QString& word, int sourceSide) const;
    // Opens an http or https address; anything else, or no browser, is
    // told to the user.
    bool OpenWebAddress(const QUrl& url);
    // The text's ANSI bytes for a query: letters and digits as they are,
    // white space as '+', every other byte as "%XX".
    static QString URLEncode(const QString& text);
    static QChar HexDigit(int value);
    int m_nDictCommands = RegisterDictCommands();
    int RegisterDictCommands();

    // ---- the dictionary program and the editor at a word (dict_program.cpp) --
    // Look Up / Edit Word: the target view's word and sentence to the
    // dictionary program, the source view's word to lexwright's editor.
    void OnEditLex();
    // A single word to the dictionary program: 0 sent or started, -1 not
    // sent, -2 the program could not be started, -3 no program path, -4 an
    // empty word.
    int DoReverseLookupByTovak(const QString& word);
    // The edition's dictionary program in the program folder.
    QString UtilityGetTV3Path();
    // How long OnEditLex waits for a program it started: the program hands
    // in kTovakStartWait (also the default).
    static constexpr int kTovakStartWait = 1000;
    static void SetTovakStartWait(int milliseconds);
    int m_nDictProgramCommands = RegisterDictProgramCommands();
    int RegisterDictProgramCommands();

    // ---- looks, toolbar sizes and interface language (look_commands.cpp) ----
    static constexpr int ID_VIEW_TOOLBAR_SMALL = 33070;
    static constexpr int ID_VIEW_TOOLBAR_NORMAL = 33071;
    static constexpr int ID_VIEW_TOOLBAR_LARGE = 33072;
    static constexpr int ID_GUILANG_GERMAN = 34022;
    static constexpr int ID_GUILANG_ENGLISH = 34021;
    static constexpr int ID_GUILANG_FRENCH = 34023;
    // Paint theme of the bars and panes (0 to 5) and skin variant (0 none,
    // 4 Luna, 5 Royale, 7 the Larkspire look).
    void SetTheme(int paintTheme, int variant);
    void OnToolbarSize(int setting);
    void OnGuiLanguage(int value);
    // The two appearance settings and the two icon flags the last look set.
    struct LookSettings {
        int flatMenus = 0;
        int flatBars = 0;
        bool iconsFlag1 = true;
        bool iconsFlag2 = false;
    } m_lookSettings;
    // The view's Format / Tabs... opens the tab-stop dialog on its control.
    static void AttachTabDialog(CView* view);
    int m_nLookCommands = RegisterLookCommands();
    int RegisterLookCommands();

    // ---- help commands (help_commands.cpp) ---------------------------------
    static constexpr int ID_HELP_CONTENTS = 57666;
    static constexpr int ID_HELP_USING = 57668;
    static constexpr int ID_CONTEXT_HELP = 57669;
    static constexpr int ID_HELP_CURRENT = 57670;
    static constexpr int ID_HELP_INDEX = 57671;
    // Help contexts of commands and of the main window.
    static constexpr int kCommandHelpBase = 0x10000;
    static constexpr int kMainWindowHelp = 0x20000 + 128;
    // The help file of the interface language in the program folder.
    QString HelpFilePath() const;
    // A menu item was highlighted (0 for a pop-up entry).
    void OnMenuSelect(int itemId);
    // Makes the frame report the items highlighted in a menu.
    void WatchMenuSelect(QMenu* menu);
    void OnHelpContents();
    void OnHelpCurrentCommand();
    void OnHelpIDMenus(int id);
    void OnHelpUsing();
    // Shift+F1: the next click on a control or menu entry opens its help.
    void OnContextHelp();
    bool InContextHelpMode() const;
    void OnHelpIndex();
    // The help context of what lies at a point of a widget (context help):
    // a command's for its toolbar button, box or menu entry, else the main
    // window's.
    int HelpContextAt(QWidget* widget, const QPoint& localPos) const;
    void BringToForeground();
    void BringOptionsWindowToFront();
    int m_nHelpCommands = RegisterHelpCommands();
    int RegisterHelpCommands();

    // ---- the sentence pane and the file translations
    // (sentence_alternative.cpp, html_file.cpp) ----
    // The pane shows the record at the caret when it is not the one shown.
    void ShowSentenceAtCaret(bool force);
    static constexpr int ID_TRANSLATE_HTML_FILE = 32983;
    void OnTranslateHtmlFile();
    int m_nFileTransCommands = RegisterFileTranslationCommands();
    int RegisterFileTranslationCommands();

    // ---- scenarios (scenarios.cpp) ------------------------------------------
    // The scenario manager (File / Scenario Manager...), until it is closed.
    void OnProjekt();
    // Loads the scenario of key (empty: the working settings) into the
    // running program; a scenario saved in another direction brings it
    // along. reopenViews: a project's texts come back into the views, after
    // the user was asked about unsaved text. False when nothing was loaded
    // (no scenario key, or the question was cancelled).
    bool LadeProjekt(const QString& key, bool reopenViews = true);
    // Writes the current settings under key (empty: the chosen key).
    void SaveScenario(const QString& key);
    void SaveViewTextsOnExit();
    // The name the manager offers for saving (empty: none); unnamed
    // changed settings are saved as the working settings instead.
    QString SuggestScenarioName(const QString& chosenKey);
    // "Name (Template)" -> "Template Name", the same for projects.
    static QString KochMirEinSzenario(const QString& displayName);
    // The views' word on the current scenario's change flags (1 the
    // template's, 3 both).
    void SetScenarioChanged(int flags, bool on) override;
    // Set by the close and end-of-session handlers.
    int m_bClosing = 0;
    // A scenario being loaded brings its direction: the direction change
    // does not load the working settings over it.
    int m_bLoadingScenario = 0;
    int m_nScenarioCommands = RegisterScenarioCommands();
    int RegisterScenarioCommands();

protected:
    // Window creation (bars, panes and the rest come with their own parts).
    virtual int OnCreate();
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Files dropped on the frame (drop_files.cpp).
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QComboBox* MakeBarBox(int id, bool editable, int width, QWidget* parent);
    QWidget* MakeColorPopup(QToolBar* bar);
    void ApplyZoomItem(int item);
    void InitSpeechLanguages();
    // Speech output (speech.cpp).
    void SpeakReading(ILKTextView* view, const QString& text);
    void ReportSpeechFile(bool written, const QString& fileName);
    void StartReadRun(ILKTextView* view, bool whole);
    void FinishReadRun(ILKTextView* view);
    // The stages of one step of a run (StartTransSelection, trans_loop.cpp):
    // the sentence is chosen, its unit and the target made ready, its
    // language judged, and it goes to the memory or the engine. What the
    // step works on travels in a SentenceStep.
    struct SentenceStep;
    enum class StepOutcome { Send, Skip, End };
    void ContinueBehindTargetTable(SentenceStep& step);
    void PlaceRetranslatedSentence(SentenceStep& step);
    // False when the run is over (it was finished).
    bool ReadNextSentence(SentenceStep& step);
    void FindOrMakeUnit(SentenceStep& step);
    bool PrepareSentenceUnitAndTarget(SentenceStep& step);
    bool PrepareTarget(SentenceStep& step);
    void FormatTargetParagraph(SentenceStep& step);
    void MakeTargetTableRow(SentenceStep& step);
    void CopyImagesToTarget(SentenceStep& step);
    void SetUnitTargetSpan(SentenceStep& step, int keptSpan);
    void KeepSentenceWhiteSpace(SentenceStep& step);
    StepOutcome JudgeSentenceLanguage(SentenceStep& step);
    bool MoveToNextSentence(SentenceStep& step);
    bool UseSentenceDirection(SentenceStep& step);
    void LookUpSentenceIdioms();
    void ShowRunProgress();
    bool TagSentence(SentenceStep& step, bool* tagged);
    void CollectChosenReadings(SentenceStep& step);
    void LookUpSentenceInMemory();
    bool SendSentence(SentenceStep& step, bool tagged);

    CLKDoc* m_document;
    FrameServices m_services;
    CommandRegistry* m_commands = nullptr;
    int m_pendingFirstPane = -1;
    CommandBars* m_commandBars = nullptr;
    TimerSet* m_timers = nullptr;
};

// Splits text into its leading white space, its core and its trailing white
// space (characters 1 to 32). All white space is leading; a null output is
// skipped.
void SplitOffWhiteSpace(const QString& text, QString* core, QString* leading, QString* trailing);
// Splits text at its outer blanks, tabs, line ends and vertical tabs; the
// core keeps at least one character, and an empty text leaves leading and
// trailing as they are.
void SplitOuterWhiteSpace(const QString& text, QString* core, QString* leading, QString* trailing);

// Builds the frame with its views for the application (its frame factory).
ILKFrame* CreateMainFrame(CLKDoc* document);

} // namespace lark
