#pragma once
// The rich-text control of the text views, the hidden transfer control and
// the panes: a word-processing control on QTextDocument with a true zoom, a
// page view, fields, tables, formatted transfers and file filters.
#include "platform/work_progress.h"

#include <QByteArray>
#include <QColor>
#include <QEvent>
#include <QFont>
#include <QGraphicsView>
#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <QTextCharFormat>
#include <QTextCursor>
#include <map>
#include <memory>
#include <set>
#include <vector>

class QGraphicsScene;
class QPainter;
class QPagedPaintDevice;
class QTextDocument;

namespace lark {

class TextItem;

// A selection as the views keep it: `first` is the anchor, `second` the end
// that moves; `first` may be the larger. -1 stands for the end of the text.
struct Selection {
    int first = 0;
    int second = 0;
    bool operator==(const Selection&) const = default;
};

// Character attribute bits (set/read together on a range).
enum CharAttribute : quint32 {
    kAttrBold = 4,
    kAttrItalic = 8,
    kAttrUnderline = 16,
    kAttrStrike = 32,
    // One bit per attribute that differs inside the selection.
    kAttrBoldMixed = 0x0400,
    kAttrItalicMixed = 0x0800,
    kAttrUnderlineMixed = 0x1000,
    kAttrStrikeMixed = 0x2000,
    kAttrUndetermined = 0x7E00, // any of these set: the selection is mixed
    kAttrUnknownWord = 0x10000,
};

// Changes of character attributes: an "on" code, its "off" code (the on
// code shifted left by 8 bits) and a reset of all three.
enum CharAttributeChange : quint32 {
    kBoldOn = 4,
    kItalicOn = 8,
    kUnderlineOn = 16,
    kBoldOff = 4 << 8,
    kItalicOff = 8 << 8,
    kUnderlineOff = 16 << 8,
    kAttributesReset = 0x1C00,
    kUnknownWordOn = 0x10000,
    kUnknownWordOff = 0x20000,
};

enum class Alignment { Undetermined = 0, Left = 1, Right = 2, Center = 3, Justify = 4 };

// The font at the selection; an empty face or size 0 means "undetermined".
struct FontInfo {
    QString face;
    int points = 0;
};

// View option bits of the control.
enum ViewOption : quint32 {
    kViewShowControlChars = 0x10,
};

// One tab stop: alignment 1 left, 2 right, 3 centred, 4 decimal; position in twips.
struct TabStop {
    int alignment = 1;
    int position = 0;
    bool operator==(const TabStop&) const = default;
};
constexpr int kMaxTabStops = 14;

// Paragraph indents and spacing in twips; line spacing in percent.
struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    int leftIndent = 0, rightIndent = 0, firstLineIndent = 0;
    int spaceBefore = 0, spaceAfter = 0;
    int lineSpacing = 100;
};

// Numbering of the paragraph at the caret.
struct Numbering {
    enum Kind { None = 0, Bullet = 1, Numbered = 4 };
    int kind = None;
    int level = 1;          // 1-based
    int number = 1;         // the paragraph's number (Numbered only)
    bool continues = false; // joins the list of the previous numbered paragraph
};

// The load/save record of formatted transfers, typed.
struct TextTransfer {
    enum Kind { Own = 5, Html = 6, Rtf = 7, Word = 11, Pdf = 14, Ansi = 100, Dos = 101 };
    Kind kind = Own;
    bool selectionOnly = true; // false: the whole text
    QString filePath;          // empty: memory (data)
    QByteArray data;           // filled by a save to memory, read by a load
    QString error;             // set when the transfer fails
    ProgressFunction progress; // hears a long transfer's progress and may cancel it
    bool cancelled = false;    // set when it was cancelled (error stays empty)
    // An HTML load shows lines longer than this cut into paragraphs (0: kept
    // whole), as a text file's are; a save joins them again.
    int cutLinesLongerThan = 0;
    int cuts = 0; // set by a load: the cuts it made
};

struct FieldRange {
    int start = 0; // one past the field's first character; (start - 1, end) selects it
    int end = 0;   // one past its last character
};

struct TablePlace {
    int table = 0;           // 0: not in a table
    int row = 0, column = 0; // 1-based
};

struct CellRange {
    int first = 0;
    int last = -1; // an empty cell has last = first - 1
};

struct CellAttributes {
    QColor background;
    Qt::Alignment verticalAlignment = Qt::AlignTop;
};

struct FindOptions {
    bool select = true;
    bool matchCase = true;
    bool wholeWord = false;
};

// Undo kinds the edit menu names.
enum class UndoKind { None = 0, Insertion = 1, Deletion = 2, Formatting = 3 };

// Receiver of the control's notices (the owning view).
class TextControlListener {
public:
    virtual ~TextControlListener() = default;
    virtual void OnCaretMoved() {}
    virtual void OnTextChanged() {}
    virtual void OnFocusTaken() {}
    virtual void OnFocusLost() {}
    virtual void OnDoubleClick() {}
    virtual void OnPageChanged() {}
};

class TextControl : public QGraphicsView {
    Q_OBJECT
public:
    explicit TextControl(QWidget* parent = nullptr);
    ~TextControl() override;

    QTextDocument* document() const { return doc_; }
    // The font of text that has none of its own.
    static QFont DefaultFont();
    void SetListener(TextControlListener* listener) { listener_ = listener; }
    // One change of the text: `removed` characters at `position` gave way
    // to `added` ones.
    struct TextEdit {
        int position = 0;
        int removed = 0;
        int added = 0;
    };
    // The changes a text notice reports, in order (valid while the
    // listener's OnTextChanged runs).
    const std::vector<TextEdit>& NoticedEdits() const { return noticedEdits_; }

    // --- text ---
    bool SetText(const QString& text);
    // Sets a text whose lines longer than `limit` characters (0: no limit)
    // are shown as several paragraphs, since a paragraph is laid out whole
    // and a line of megabytes would hold the program for seconds. Each cut
    // takes the place of a blank (after a sentence end where there is one)
    // and reads, copies and saves as that blank, so positions, searches and
    // saved files are those of the text. A line without a blank after
    // `limit` characters stays whole. Returns how many cuts were made.
    int SetTextCutForDisplay(QString text, int limit);
    // The same for the text as it stands (one read back from a copy of a
    // cut text, say): paragraphs longer than `limit` outside tables and
    // lists are cut. Returns how many cuts were made.
    int CutLongParagraphs(int limit);
    bool HasDisplayBreaks() const { return displayBreaks_ > 0; }
    int TextLength() const;
    bool HasText() const { return TextLength() > 0; }
    QString PlainText() const; // one character per position; paragraph ends are '\n'
    QString TextRange(int start, int count) const;
    bool ReplaceSelection(const QString& text);
    // The selection replaced by runs of text of their own formats, in one
    // change; the caret goes behind them.
    bool InsertRuns(const std::vector<std::pair<QString, QTextCharFormat>>& runs);
    // The edits between the two calls (they nest) change the document once:
    // it lays their paragraphs out once, not after each of them, and they
    // are one step of undo. Text is read and selected as always in between;
    // what is laid out (the caret's place on the screen, the page count)
    // catches up at the end. Text typed in a group goes in through
    // InsertRuns or ReplaceSelection, which note it for the fields' edges.
    void BeginEditGroup();
    void EndEditGroup();
    void Empty();
    void Cut();
    void Copy() const;
    void Paste();
    void Clear(); // deletes the selection
    void SetReadOnly(bool readOnly);

    // --- selection ---
    Selection GetSelection() const;
    void SetSelection(Selection sel);
    void SelectAll();
    QTextCursor Cursor() const;
    // The selections set between the two calls (they nest) are kept by the
    // control and given to the text item once, at the end: the item measures
    // the caret on the screen and scrolls to it for each selection it is
    // given, which costs a layout of the caret's line every time. Text is
    // read, selected and edited as always in between.
    void BeginSelectionBatch();
    void EndSelectionBatch();

    // --- formatted transfers ---
    QByteArray SelectionBlock() const; // the selection as a formatted block (RTF)
    bool InsertBlock(const QByteArray& block, bool atEnd = false);
    // The selection of `source` in place of this control's selection, with
    // its formats, as InsertBlock(source.SelectionBlock()) puts it there but
    // read straight from the other document where that gives the same text
    // and formats; the inserted text is selected. False when nothing was
    // inserted (no selection in `source`).
    bool InsertSelectionOf(const TextControl& source);
    bool Save(TextTransfer& transfer) const;
    bool Load(TextTransfer& transfer);

    // --- character format ---
    quint32 CharAttributes() const;
    bool HasUnknownWordAt(int position) const;
    void ChangeCharAttributes(quint32 change);
    // The unknown-word mark put on or taken off [start, end) (-1: the end of
    // the text) as ChangeCharAttributes does it on a selection; the selection
    // stays where it is. The marks are drawn over the text and kept beside
    // the document: they are no format of the text, no step of undo and no
    // change, and they never reach a saved file, a copy or another control.
    // They move with edits of the text; text typed inside a marked word is
    // marked, text typed at its edges is not.
    void SetUnknownWordMark(int start, int end, bool on);
    // The marked spans [start, end), in order.
    const std::map<int, int>& UnknownWordMarks() const { return unknownMarks_; }
    FontInfo Font() const;
    void SetFont(const QString& face, int points); // empty face / 0 leaves it
    QColor TextColor() const;                      // invalid when mixed
    void SetTextColor(const QColor& color);
    void SetRangeColors(int start, int end, const QColor& text, const QColor& background);
    // A colour mark over [start, end) that is only shown: drawn with the
    // text, it is no format of it, so no undo step, saved file, copy or
    // transfer to another control carries it. It follows the text it covers
    // through edits and goes when that text goes. A valid text colour draws
    // the marked text in it; an invalid one keeps the text's own colour.
    void SetShownMark(int start, int end, const QColor& text, const QColor& background);
    // Takes away the shown marks that overlap [start, end).
    void ClearShownMarks(int start, int end);
    // The background of the shown mark over the character at `position`;
    // invalid when there is none.
    QColor ShownMarkAt(int position) const;
    static QStringList FontList();
    static QList<int> SizeList(const QString& face);
    bool ShowFontDialog();

    // --- paragraphs ---
    Alignment GetAlignment() const;
    void SetAlignment(Alignment alignment);
    ParagraphFormat GetParagraphFormat() const;
    void SetParagraphFormat(const ParagraphFormat& format);
    int LineSpacing() const;
    void SetLineSpacing(int percent);
    std::vector<TabStop> TabStops() const;
    void SetTabStops(const std::vector<TabStop>& tabs);
    Numbering GetNumbering() const;
    void SetNumbering(const Numbering& numbering);
    int ParagraphFlags(int position) const; // 2 bulleted, 4 numbered
    // The whole formats of the paragraphs from the one at `start` to the one
    // at `end` (list membership included), and their setting back onto as
    // many paragraphs from the one at `start` on.
    std::vector<QTextBlockFormat> ParagraphFormats(int start, int end) const;
    void SetParagraphFormats(int start, const std::vector<QTextBlockFormat>& formats);
    bool ShowParagraphDialog();

    // --- view ---
    quint32 ViewOptions() const { return viewOptions_; }
    void SetViewOptions(quint32 options);
    quint32 ModeWord() const { return modeWord_; }
    void SetModeWord(quint32 mode) { modeWord_ = mode; }
    // Lays the whole text out now, from the start in slices, telling
    // `progress` how many characters are done; false when it cancelled (the
    // rest is then laid out later, as it is shown). A text that was set is
    // otherwise laid out in steps from the event loop, as far as it is shown.
    bool LayOutText(const ProgressFunction& progress);
    void SetScreenUpdates(bool on);
    bool ScreenUpdates() const { return screenUpdates_; }
    void SetPageExtent(int widthTwips, int heightTwips); // height -1: normal view
    bool IsPageView() const { return pageHeightTwips_ > 0; }
    int Zoom() const { return zoom_; }
    void SetZoom(int percent);
    int CaretLine() const; // 0-based line of the caret over the whole text
    int LineCount() const;
    int LineTop(int line) const; // twips from the top of the text
    int CurrentPage() const;     // 1-based
    int PageCount(int printableHeightTwips = 0) const;
    int FirstVisiblePosition() const;
    bool ScrolledFromStart() const; // FirstVisiblePosition() > 0, cheaply
    int VisibleTop() const;         // twips
    void ScrollTo(int topTwips);
    QRect VisibleRect() const;
    bool PrintPage(QPainter& painter, int page, const QRectF& textRectTwips) const;
    // The paper PDF files are written on, in twips: its size as oriented
    // and the text area inside its margins (A4 with 2.5 cm margins until
    // the view sets its page set-up).
    void SetPrintPaper(const QSizeF& paperTwips, const QRectF& textRectTwips);

    // --- undo ---
    UndoKind GetUndoKind() const;
    bool Undo();
    bool CanRedo() const;
    bool Redo();

    // --- fields ---
    // Makes the selection a field numbered `number`; 0 when there is none or
    // it overlaps a field. A field is the program's bookkeeping, kept beside
    // the text and not in its formats: making, moving or deleting one is no
    // change of the text, no step of undo, and never reaches a saved file,
    // a copy or another control. Its edges follow every edit of the text
    // (undo and redo too); text typed at either edge stays outside it, text
    // typed inside joins it, and a field whose text is deleted is gone.
    int InsertField(quint32 number);
    // The same for [start, end) (ends as SetSelection takes them); the
    // selection stays where it is.
    int InsertFieldIn(int start, int end, quint32 number);
    int FieldAtSelection() const;
    bool FieldNumber(int id, quint32* number) const;
    bool SetFieldNumber(int id, quint32 number);
    bool GetFieldRange(int id, FieldRange* range) const;
    QString FieldText(int id) const;
    void SetCurrentField(int id) { currentField_ = id; }
    int CurrentField() const { return currentField_; }
    bool DeleteField(int id);
    // Deletes every field (their text stays); the number of fields known.
    int DeleteAllFields();
    // Deletes the fields named (all when none is named) in one change; the
    // number of those that were known.
    int DeleteFields(const std::set<int>& ids);
    // The range of every field that still has text, found in one pass.
    std::map<int, FieldRange> FieldRanges() const;
    int FirstField() const;
    int NextField(int id) const;
    int FieldAtPosition(int position) const;
    // Images take one position each; the next one at or after `from`, -1 when none.
    int NextImage(int from) const;

    // --- HTML pages of the panes: each link becomes a field with its target ---
    void LoadHtml(const QString& html);
    QString FieldLinkTarget(int id) const;
    void SetPaperColor(const QColor& color);

    // --- search ---
    int Find(const QString& text, int from, FindOptions options = {});

    // --- tables ---
    int NextTable(int id) const; // 0 starts, 0 ends
    TablePlace TableAtCaret() const;
    bool TableSize(int id, int* rows, int* columns) const;
    bool GetCellRange(int id, int row, int column, CellRange* range) const;
    bool InsertRow(); // below the caret's row
    // A row of `columns` cells at the caret: added to the table that ends
    // right before the caret, else a new one-row table. The caret goes into
    // the row's first cell.
    bool InsertTableRow(int columns);
    // The table layout at a position: its column count, kind 1 when the
    // position lies in the first column of a row (a row begins there), else
    // 0, and the column edges in twips. False outside tables.
    bool TableLayoutAt(int position, int* columns, int* kind, std::vector<int>* edges) const;
    std::vector<int> ColumnPositions(int id) const; // right edges in twips
    bool SetColumnPositions(int id, const std::vector<int>& rightEdges);
    bool GetCellAttributes(int id, int row, int column, CellAttributes* attributes) const;
    bool SetCellAttributes(int id, int row, int column, const CellAttributes& attributes);

signals:
    void caretMoved();
    void textChanged();
    void focusTaken();
    void focusLost();
    void doubleClicked();
    void pageChanged();

protected:
    void drawBackground(QPainter* painter, const QRectF& rect) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    friend class TextItem;
    void OnContentsChange(int position, int removed, int added);
    void AfterUserEvent(QEvent::Type type);
    void NoteCaret(bool force);
    void Flush();
    // The cursor of an insertion from start back on the text, the insertion
    // noted for an open edit group.
    void EndInsertion(const QTextCursor& c, int start);
    void FixFieldEdges();
    // A paragraph split off a display-cut one by an edit is a paragraph of
    // its own: it does not keep the mark of the cut.
    void SettleDisplayBreaks();
    void PutText(const QString& text, const std::vector<std::pair<int, char16_t>>& cuts);
    // Whole-document loads are read into a document of the same defaults
    // aside, which then takes the place of the control's document.
    std::unique_ptr<QTextDocument> NewStaging() const;
    std::unique_ptr<QTextDocument> JoinedCopy() const;
    void AdoptContent(std::unique_ptr<QTextDocument> staged);
    void ConnectDocument(); // shows doc_ and hears its changes
    void Relayout();
    // The selection: the text item's, or the one kept during a batch.
    QTextCursor ItemCursor() const;
    void KeepGlyphsAt(int position);
    // The shown marks as the text item draws them: their backgrounds under
    // the text, or the text of those with a colour of their own over it.
    void PaintShownMarks(QPainter* painter, bool text) const;
    void SetItemCursor(const QTextCursor& cursor);
    QTextCursor RangeCursor(int start, int end) const;
    QTextCursor SelectionCursor() const;
    void MergeFormat(const QTextCharFormat& format);
    bool ChangesParagraphs(const QTextBlockFormat& f) const;
    QTextTable* TableById(int id) const;
    QList<QTextTable*> Tables() const;
    std::pair<int, int> FieldSpan(int id) const;
    // The first field at or after `from` other than `except`; 0 when none.
    int FieldFrom(int from, int except) const;
    int InsertFieldSpan(int s, int e, quint32 number);
    void ShiftUnknownMarks(int position, int removed, int added);
    void PaintUnknownMarks(QPainter* painter, const QRectF& exposed) const;

    QTextDocument* doc_ = nullptr;
    QGraphicsScene* scene_ = nullptr;
    TextItem* item_ = nullptr;
    TextControlListener* listener_ = nullptr;
    quint32 viewOptions_ = 0;
    quint32 modeWord_ = 0;
    bool screenUpdates_ = true;
    int pageWidthTwips_ = 11906 - 2 * 1417;
    int pageHeightTwips_ = -1;
    int zoom_ = 100;
    int nextFieldId_ = 1;
    int currentField_ = 0;
    std::map<int, quint32> fieldNumbers_;
    std::map<int, QString> fieldLinks_;
    // The fields of the views, beside the text: their edges are cursors of
    // the document, which moves them with each edit as it happens (inside an
    // edit group too, whose change the document tells only at its end). The
    // start moves on with text put in at it, the end stays.
    struct KeptField {
        QTextCursor start, end;
    };
    std::map<int, KeptField> keptFields_;
    std::map<int, int> unknownMarks_; // start -> end, disjoint and not touching
    QColor paper_ = Qt::white;
    QSizeF docSize_; // as far as the layout has got
    Selection lastSel_{};
    bool caretPending_ = false;
    bool textPending_ = false;
    bool flushQueued_ = false;
    bool fixing_ = false;
    int internalDepth_ = 0;
    int formatDepth_ = 0; // format-only changes: no text was typed
    std::vector<std::pair<int, int>> insertions_;
    std::vector<TextEdit> edits_;        // since the last text notice
    std::vector<TextEdit> noticedEdits_; // those of the notice being given
    int displayBreaks_ = 0;              // cuts made by the last text set; 0: none to look for
    int groupDepth_ = 0;
    QTextCursor group_; // holds the document's edit block of a group open
    int batchDepth_ = 0;
    QTextCursor batched_; // the selection during a batch
    bool batchSet_ = false;
    int glyphsKeptAt_ = -1; // the paragraph that keeps its glyphs (see KeepGlyphsAt)
    struct ShownMark {
        QTextCursor range; // follows the edits of the text
        QColor text, background;
    };
    mutable std::vector<ShownMark> shownMarks_;
    UndoKind lastEdit_ = UndoKind::None;
    mutable std::vector<UndoKind> undoKinds_; // one per undo step of the document
    bool undoKindOpen_ = false;               // a new step waits for its change
    int lastPageCount_ = 1;
    QSizeF printPaperTwips_{11906, 16838};
    QRectF printTextTwips_{1417, 1417, 11906 - 2 * 1417, 16838 - 2 * 1417};
};

} // namespace lark
