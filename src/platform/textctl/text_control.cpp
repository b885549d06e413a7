/*
 * Shows and edits one QTextDocument through a text item on a graphics scene, and reports caret,
 * text and page changes by signals and to a listener. Methods edit through text cursors inside an
 * Internal scope, which holds reports back, and then call Flush. The document's change signal only
 * notes what happened; Flush first settles display breaks and field edges in the inserted text,
 * then reports the caret before the text. Selection batches hold back showing the caret, and edit
 * groups merge edits into one undo step. Callers give lengths in twips, while the document works
 * in its own units.
 */
#include "platform/textctl/text_control.h"

#include "platform/textctl/paragraph_dialog.h"
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_format.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QFontDialog>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsTextItem>
#include <QMimeData>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyleOptionGraphicsItem>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextLayout>
#include <QTextList>
#include <QTextTable>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <functional>

namespace lark {

namespace {
// A cursor on [anchor, position). Placed in an edit block, it does not
// measure where it stands on its line, which lays the line out and shapes
// it: the cursors placed here are for reading and editing, and the text
// item measures the one it shows itself.
QTextCursor PlaceCursor(QTextDocument* doc, int anchor, int position) {
    QTextCursor c(doc);
    c.beginEditBlock();
    // The anchor is set first and the position moved with KeepAnchor, so the selection may run
    // backwards: anchor 9 and position 4 select the characters 4 to 8 with the caret at 4.
    c.setPosition(anchor);
    c.setPosition(position, QTextCursor::KeepAnchor);
    c.endEditBlock();
    return c;
}
} // namespace

// The editable text on the scene; it tells the control after every event
// so that the control can report what the event changed, in its order.
class TextItem : public QGraphicsTextItem {
public:
    TextItem(TextControl* owner) : owner_(owner) {}
    bool showControlChars = false;

protected:
    // The base class handles the event first, so the control compares the selection as the event
    // left it. Key presses, clicks and input method text all pass here, which makes this the one
    // place where user actions get reported.
    bool sceneEvent(QEvent* event) override {
        const QEvent::Type type = event->type();
        const bool handled = QGraphicsTextItem::sceneEvent(event);
        owner_->AfterUserEvent(type);
        return handled;
    }
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override {
        QGraphicsTextItem::mouseDoubleClickEvent(event);
        // The caret is reported before the double click, so a receiver of doubleClicked finds the
        // control's caret notice already given. The report is forced, since the double click may
        // leave the selection as it was.
        owner_->NoteCaret(true);
        owner_->Flush();
        emit owner_->doubleClicked();
        if (owner_->listener_)
            owner_->listener_->OnDoubleClick();
    }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
               QWidget* widget) override {
        // Order matters here: mark backgrounds go under the text, marked characters are drawn
        // again over it in their own colours, and the red waves come on top of both.
        owner_->PaintShownMarks(painter, false);
        QGraphicsTextItem::paint(painter, option, widget);
        owner_->PaintShownMarks(painter, true);
        owner_->PaintUnknownMarks(painter, option->exposedRect);
        if (showControlChars)
            PaintControlChars(painter);
    }

private:
    // Paragraph marks and tabs drawn over the text when asked for.
    void PaintControlChars(QPainter* painter) {
        QTextDocument* doc = document();
        auto* layout = doc->documentLayout();
        painter->save();
        painter->setPen(QColor(0, 0, 160));
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
            QTextLayout* tl = b.layout();
            // A paragraph without lines has not been laid out yet, so there is no place to draw
            // its marks.
            if (!tl || tl->lineCount() == 0)
                continue;
            const QPointF origin = layout->blockBoundingRect(b).topLeft();
            // The paragraph mark goes just behind the last character, on the last of the lines the
            // paragraph wraps into. In an empty paragraph that is the line's start.
            QTextLine last = tl->lineAt(tl->lineCount() - 1);
            const QString text = b.text();
            const qreal x = last.cursorToX(text.size());
            painter->drawText(QPointF(origin.x() + x + 1, origin.y() + last.y() + last.ascent()),
                              QString(QChar(0x00B6)));
            for (int i = 0; i < text.size(); ++i) {
                if (text[i] != QChar('\t'))
                    continue;
                // Each tab is drawn on the wrapped line that holds it, so its x and baseline come
                // from that line and not from the paragraph's first.
                QTextLine line = tl->lineForTextPosition(i);
                if (!line.isValid())
                    continue;
                painter->drawText(QPointF(origin.x() + line.cursorToX(i) + 1,
                                          origin.y() + line.y() + line.ascent()),
                                  QString(QChar(0x2192)));
            }
        }
        painter->restore();
    }
    TextControl* owner_;
};

TextControl::TextControl(QWidget* parent) : QGraphicsView(parent) {
    scene_ = new QGraphicsScene(this);
    setScene(scene_);
    item_ = new TextItem(this);
    doc_ = new QTextDocument(this);
    doc_->setDefaultFont(DefaultFont());
    doc_->setDocumentMargin(TwipsToUnits(120));
    doc_->setUndoRedoEnabled(true);
    item_->setDocument(doc_);
    item_->setTextInteractionFlags(Qt::TextEditorInteraction);
    scene_->addItem(item_);
    setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    setBackgroundBrush(QColor(0x80, 0x80, 0x80));
    ConnectDocument();
    // Later sizes arrive by signal; this first one is fetched by hand, because Relayout builds the
    // scene rectangle from docSize_.
    docSize_ = doc_->size();
    Relayout();
    doc_->clearUndoRedoStacks(); // setting the control up is nothing to undo
    item_->setFocus();
}

TextControl::~TextControl() = default;

void TextControl::ConnectDocument() {
    // The item must show the same document whose signals are connected here, or edits made in the
    // item would go unreported.
    if (item_->document() != doc_)
        item_->setDocument(doc_);
    connect(doc_, &QTextDocument::contentsChange, this, &TextControl::OnContentsChange);
    connect(doc_, &QTextDocument::undoCommandAdded, this, [this] {
        // the document announces a step before the change it holds
        undoKinds_.push_back(UndoKind::None);
        // The new step has no kind yet. The flag stays up until the next contents change, which
        // writes the kind into the entry just added.
        undoKindOpen_ = true;
    });
    // Relayout may set a page size, which can change the document's size and lead back here. The
    // chain ends because Relayout sets the page size only when it differs from the present one.
    connect(doc_->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this](const QSizeF& size) {
                docSize_ = size;
                Relayout();
            });
}

QFont TextControl::DefaultFont() {
    return QFont(QStringLiteral("Arial"), 10);
}

// Every method takes its cursor from here and not from the item, so that within a batch each one
// sees the selection left by the one before it, although the item does not show it yet.
QTextCursor TextControl::ItemCursor() const {
    return batchDepth_ > 0 ? batched_ : item_->textCursor();
}

// Within a batch the cursor is only remembered. Showing it makes the item measure the caret's
// line, which a loop of many small edits would otherwise pay for at each step.
void TextControl::SetItemCursor(const QTextCursor& cursor) {
    if (batchDepth_ > 0) {
        batched_ = cursor;
        batchSet_ = true;
        return;
    }
    item_->setTextCursor(cursor);
}

// Batches nest by count: only the outermost one takes over the item's cursor, and only its end
// shows the result.
void TextControl::BeginSelectionBatch() {
    if (batchDepth_++ > 0)
        return;
    batched_ = item_->textCursor();
    batchSet_ = false;
}

void TextControl::EndSelectionBatch() {
    // An end without a beginning is ignored, and an inner end only lowers the count.
    if (batchDepth_ == 0 || --batchDepth_ > 0)
        return;
    const QTextCursor last = batched_;
    batched_ = QTextCursor();
    // A selection that came back to where it was is not given again: the
    // item would measure it all the same.
    const QTextCursor shown = item_->textCursor();
    // The character format is compared too: a format chosen at a bare caret lives in the cursor
    // alone and would be lost if equal positions were enough to skip this.
    if (batchSet_ && (last.anchor() != shown.anchor() || last.position() != shown.position() ||
                      last.charFormat() != shown.charFormat())) {
        // The glyph cache is switched on before the cursor is shown, because showing it is what
        // measures the line.
        KeepGlyphsAt(last.position());
        item_->setTextCursor(last);
    }
    batchSet_ = false;
}

// The paragraph a batch leaves the caret in is the one the next batch edits
// when a loop goes on there: laid out again, it keeps its glyphs, so that
// showing the caret does not shape its line once more. One paragraph at a
// time, since each keeps memory as long as its text.
void TextControl::KeepGlyphsAt(int position) {
    const QTextBlock block = doc_->findBlock(position);
    if (!block.isValid() || block.position() == glyphsKeptAt_)
        return;
    if (glyphsKeptAt_ >= 0) {
        const QTextBlock before = doc_->findBlock(glyphsKeptAt_);
        // glyphsKeptAt_ is a paragraph's start, and edits may have moved that paragraph since.
        // Only a paragraph that still starts there is switched off, and not one longer than
        // kLongParagraph, whose cache PutText turns on for its own sake.
        if (before.isValid() && before.position() == glyphsKeptAt_ &&
            before.length() <= kLongParagraph && before.layout())
            before.layout()->setCacheEnabled(false);
    }
    if (QTextLayout* layout = block.layout())
        layout->setCacheEnabled(true);
    glyphsKeptAt_ = block.position();
}

// ---------------------------------------------------------------------------
// notifications

void TextControl::OnContentsChange(int position, int removed, int added) {
    if (fixing_)
        return;
    // Equal counts move nothing, so formatting leaves the unknown-word spans where they are.
    if (added != removed && !unknownMarks_.empty())
        ShiftUnknownMarks(position, removed, added);
    // Growth counts as Insertion, shrinking as Deletion and equal counts as Formatting. An equal
    // count at a position that holds no character leaves the last kind as it was.
    if (added != removed || doc_->characterAt(position) != QChar()) {
        if (added > removed)
            lastEdit_ = UndoKind::Insertion;
        else if (added < removed)
            lastEdit_ = UndoKind::Deletion;
        else
            lastEdit_ = UndoKind::Formatting;
    }
    // Completes the undo step that was announced just before this change. Later changes do not
    // touch the entry, since the flag is down again.
    if (undoKindOpen_ && !undoKinds_.empty()) {
        undoKinds_.back() = lastEdit_;
        undoKindOpen_ = false;
    }
    // Noted ranges are later checked for field edges and display breaks. Changes inside a
    // FormatOnly scope are left out: the document reports reformatted text as removed and added,
    // and it would pass for typing.
    if (added > 0 && formatDepth_ == 0)
        insertions_.emplace_back(position, added);
    edits_.push_back({position, removed, added});
    textPending_ = true;
    NoteCaret(false);
    // Covers changes for which nothing else calls Flush. Several changes before the event loop
    // runs share one queued call, and if a Flush came in between, the queued one finds nothing
    // pending.
    if (!flushQueued_) {
        flushQueued_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                flushQueued_ = false;
                Flush();
            },
            Qt::QueuedConnection);
    }
}

// The last selection is updated even when it did not change or the report is forced, so the next
// call compares with what is true now. A pending caret notice is only ever set here, not
// withdrawn.
void TextControl::NoteCaret(bool force) {
    const Selection now = GetSelection();
    if (force || now != lastSel_)
        caretPending_ = true;
    lastSel_ = now;
}

void TextControl::AfterUserEvent(QEvent::Type type) {
    switch (type) {
    case QEvent::GraphicsSceneMousePress:
        NoteCaret(true); // a click that does not move the caret is still reported
        break;
    case QEvent::FocusIn:
        emit focusTaken();
        if (listener_)
            listener_->OnFocusTaken();
        // Focus events return without Flush, since they change neither text nor caret. Anything
        // still pending waits for the next event or the queued call.
        return;
    case QEvent::FocusOut:
        emit focusLost();
        if (listener_)
            listener_->OnFocusLost();
        return;
    default:
        NoteCaret(false);
        break;
    }
    Flush();
}

// For every edit the view hears first where the caret went, then that the
// text changed: its unit list takes the start of an edit from the caret.
void TextControl::Flush() {
    // Methods that nest, or that make several changes, report once: the inner calls return here
    // and the outermost one reports after its Internal scope has closed.
    if (internalDepth_ > 0)
        return;
    // Display breaks come first because both steps read the noted insertions and FixFieldEdges
    // empties the list.
    SettleDisplayBreaks();
    FixFieldEdges();
    NoteCaret(false);
    // A text change always brings a caret notice with it, even when the caret stands where it
    // stood.
    const bool caret = caretPending_ || textPending_;
    const bool text = textPending_;
    // Flags and edits are taken before anyone is told. A receiver that edits the text from its
    // handler starts a fresh set, and its own Flush does not repeat this one.
    caretPending_ = textPending_ = false;
    std::vector<TextEdit> edits = std::move(edits_);
    edits_.clear();
    if (caret) {
        emit caretMoved();
        if (listener_)
            listener_->OnCaretMoved();
    }
    if (text) {
        emit textChanged();
        if (listener_) {
            // a notice given inside this one reports its own changes
            std::swap(noticedEdits_, edits);
            listener_->OnTextChanged();
            std::swap(noticedEdits_, edits);
        }
    }
    // Compared on each Flush, so formatting, a new page size or undo can raise the page notice
    // just as typing can.
    const int pages = PageCount();
    if (pages != lastPageCount_) {
        lastPageCount_ = pages;
        emit pageChanged();
        if (listener_)
            listener_->OnPageChanged();
    }
}

namespace {
// Counts a scope in and out, so an early return inside a method still lowers the count. The same
// type serves two counters: internalDepth_ holds reports back, and formatDepth_, under the name
// FormatOnly, keeps changes out of the noted insertions.
struct Internal {
    explicit Internal(int& depth) : depth_(depth) { ++depth_; }
    ~Internal() { --depth_; }
    int& depth_;
};
using FormatOnly = Internal;
} // namespace

namespace {

// The field id of the character at `pos`, read from the fragment that
// holds it. A paragraph end counts as the first character of the paragraph
// after it, or as its own mark when that paragraph is empty.
int FieldIdAt(const QTextDocument* doc, int pos) {
    const QTextBlock block = doc->findBlock(pos);
    if (!block.isValid())
        return 0;
    // A block's length includes its end mark: one that starts at 10 with length 6 has its mark at
    // 15. No fragment covers that position, so it is answered from the next block.
    if (pos == block.position() + block.length() - 1) {
        const QTextBlock next = block.next();
        if (!next.isValid())
            return 0;
        if (next.length() > 1 && !next.begin().atEnd())
            return next.begin().fragment().charFormat().intProperty(kFieldIdProperty);
        return next.charFormat().intProperty(kFieldIdProperty); // the mark's own format
    }
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment f = it.fragment();
        if (pos >= f.position() && pos < f.position() + f.length())
            return f.charFormat().intProperty(kFieldIdProperty);
    }
    return 0;
}

// Calls `visit(start, end, format)` for each run of one format in [from, to):
// the text fragments, and each paragraph end as a run of one with its own
// format. One pass over the blocks, so that a long insertion costs its length.
template <typename Visit>
void ForEachRun(const QTextDocument* doc, int from, int to, Visit&& visit) {
    // The fourth argument tells a paragraph end from text, and a visitor that returns false stops
    // the walk. Fragments are trimmed to the range. The end of the last block is no run, since no
    // paragraph follows it.
    for (QTextBlock b = doc->findBlock(from); b.isValid() && b.position() < to; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int start = std::max(f.position(), from);
            const int end = std::min(f.position() + f.length(), to);
            if (start < end && !visit(start, end, f.charFormat(), false))
                return;
        }
        const int mark = b.position() + b.length() - 1;
        const QTextBlock next = b.next();
        if (mark >= from && mark < to && next.isValid() &&
            !visit(mark, mark + 1, next.charFormat(), true))
            return;
    }
}

// Looks through the document's table of formats and not its text, so a document without fields is
// dismissed quickly. A true answer only means that the text is worth searching.
bool AnyFieldFormat(const QTextDocument* doc) {
    const QList<QTextFormat> formats = doc->allFormats();
    return std::any_of(formats.begin(), formats.end(),
                       [](const QTextFormat& f) { return f.hasProperty(kFieldIdProperty); });
}

} // namespace

// A paragraph made by pressing Enter copies the block format of the one it splits, the display
// break property with it. The typed break is a real one, so the property is cleared on each
// paragraph that starts within inserted text. Otherwise PlainText would show the break as a blank.
void TextControl::SettleDisplayBreaks() {
    if (displayBreaks_ == 0 || insertions_.empty())
        return;
    const int length = TextLength();
    std::vector<int> starts;
    for (auto [pos, added] : insertions_) {
        if (pos < 0 || pos >= length)
            continue;
        // Enter typed at 10 gives an insertion of one character and a new paragraph at 11, which
        // lies behind pos and not beyond end. A paragraph starting exactly at pos was there before
        // and keeps its property.
        const int end = std::min(pos + added, length);
        for (QTextBlock b = doc_->findBlock(pos + 1); b.isValid() && b.position() <= end;
             b = b.next())
            if (b.position() > pos && DisplayBreakBefore(b))
                starts.push_back(b.position());
    }
    if (starts.empty())
        return;
    // Joined to the previous edit block, so that one undo takes back the typing together with this
    // correction.
    QTextCursor c(doc_);
    c.joinPreviousEditBlock();
    fixing_ = true;
    for (int at : starts) {
        c.setPosition(at);
        QTextBlockFormat f = c.blockFormat();
        f.clearProperty(kDisplayBreakProperty);
        c.setBlockFormat(f);
    }
    fixing_ = false;
    c.endEditBlock();
}

// Text typed at a field's edge stays outside the field; text typed inside
// it belongs to it. The formats are read fragment by fragment: a cursor per
// character would lay out the paragraph for each one, which for a long
// paragraph costs its length every time.
void TextControl::FixFieldEdges() {
    if (insertions_.empty())
        return;
    // The list is taken over and emptied first, so that no insertion is looked at twice, even when
    // this returns early.
    auto pending = std::move(insertions_);
    insertions_.clear();
    if (!AnyFieldFormat(doc_))
        return; // no field anywhere: nothing can be inside one
    const int length = TextLength();
    auto idAt = [this, length](int pos) {
        return pos < 0 || pos >= length ? 0 : FieldIdAt(doc_, pos);
    };
    for (auto [pos, added] : pending) {
        // Entries are positions from the time of each edit; one that no longer fits the text is
        // passed over.
        if (pos < 0 || pos + added > length)
            continue;
        // Only text with the same field on both sides is inside it. Between 7 and 7 it gets 7;
        // between 7 and 0, or between 7 and 8, it belongs to no field.
        const int before = idAt(pos - 1);
        const int after = idAt(pos + added);
        const int keep = before != 0 && before == after ? before : 0;
        bool differs = false;
        // Looks before it writes and stops at the first run that differs. Where all is right, no
        // undo step or new layout is caused.
        ForEachRun(doc_, pos, pos + added,
                   [&](int start, int end, const QTextCharFormat& f, bool mark) {
                       // a paragraph end reads as the text after it
                       const int id = mark ? idAt(start) : f.intProperty(kFieldIdProperty);
                       differs = id != keep;
                       (void)end;
                       return !differs;
                   });
        if (!differs)
            continue;
        QTextCursor c(doc_);
        c.joinPreviousEditBlock();
        fixing_ = true;
        if (keep) {
            c.setPosition(pos);
            c.setPosition(pos + added, QTextCursor::KeepAnchor);
            // The format carries nothing but the field property, so merging it leaves fonts and
            // colours alone.
            QTextCharFormat f;
            f.setProperty(kFieldIdProperty, keep);
            c.mergeCharFormat(f);
        } else {
            // clear only the field property; every other attribute stays
            struct Clear {
                int start, end;
                QTextCharFormat format;
            };
            // The runs are collected first and changed afterwards, because setting a format splits
            // or joins the fragments being walked.
            std::vector<Clear> clears;
            ForEachRun(doc_, pos, pos + added,
                       [&](int start, int end, const QTextCharFormat& f, bool) {
                           if (f.hasProperty(kFieldIdProperty)) {
                               QTextCharFormat cleared = f;
                               cleared.clearProperty(kFieldIdProperty);
                               clears.push_back({start, end, cleared});
                           }
                           return true;
                       });
            for (const Clear& cl : clears) {
                c.setPosition(cl.start);
                c.setPosition(cl.end, QTextCursor::KeepAnchor);
                c.setCharFormat(cl.format);
            }
        }
        fixing_ = false;
        c.endEditBlock();
    }
}

// ---------------------------------------------------------------------------
// text

namespace {

bool IsBlank(QChar c) {
    return c == u' ' || c == u'\t';
}

// A blank right after a sentence's end mark (or a quote or bracket closing
// behind it) is where a reader expects a new line.
bool EndsSentence(const QString& text, qsizetype blank, qsizetype lineStart) {
    // In `He left." Then` the blank at 9 has a quote before it, which is skipped, and then the
    // full stop at 7, so the blank ends a sentence. The line's start bounds the search.
    qsizetype i = blank - 1;
    while (i > lineStart && QStringView(u"\"')\u00bb\u201d\u2019").contains(text[i]))
        --i;
    return i >= lineStart && QStringView(u".!?").contains(text[i]);
}

// Where the lines of `text` longer than `limit` are cut: each cut is a
// blank, at most `limit` characters after the previous cut or the line's
// start; the latest sentence end in the second half of that stretch, else
// its latest blank, else the first blank after it.
std::vector<int> DisplayCuts(const QString& text, qsizetype limit) {
    std::vector<int> cuts;
    const qsizetype size = text.size();
    qsizetype lineStart = 0;
    while (lineStart < size) {
        qsizetype lineEnd = text.indexOf(u'\n', lineStart);
        if (lineEnd < 0)
            lineEnd = size;
        qsizetype start = lineStart;
        while (lineEnd - start > limit) {
            qsizetype cut = -1, blank = -1;
            // With start 0 and limit 100 this looks at 100 down to 51. The first blank met is the
            // latest one and is kept as second choice while the search goes on for a sentence end.
            for (qsizetype i = start + limit; i > start + limit / 2; --i) {
                if (!IsBlank(text[i]))
                    continue;
                if (blank < 0)
                    blank = i;
                if (EndsSentence(text, i, start)) {
                    cut = i;
                    break;
                }
            }
            if (cut < 0)
                cut = blank;
            // Runs only when that half has no blank. The stretch then grows longer than the limit,
            // since a word is not split.
            for (qsizetype i = start + limit + 1; cut < 0 && i < lineEnd; ++i)
                if (IsBlank(text[i]))
                    cut = i;
            // No blank is left in the line, so its rest stays in one piece.
            if (cut < 0)
                break;
            cuts.push_back(int(cut));
            // The blank itself becomes the break, so the next stretch starts behind it. A line of
            // 250 with limit 100 and blanks at 98 and 190 is cut at both: 250 - 99 is over the
            // limit, 250 - 191 is not.
            start = cut + 1;
        }
        lineStart = lineEnd + 1;
    }
    return cuts;
}

} // namespace

bool TextControl::SetText(const QString& text) {
    PutText(text, {});
    return true;
}

int TextControl::SetTextCutForDisplay(QString text, int limit) {
    std::vector<std::pair<int, char16_t>> cuts;
    if (limit > 0 && text.size() > limit) {
        for (int at : DisplayCuts(text, limit)) {
            // The blank is read before it is overwritten. One character replaces one, so the cut
            // positions hold in the document as well.
            cuts.emplace_back(at, text[at].unicode());
            text[at] = u'\n';
        }
    }
    PutText(text, cuts);
    return int(cuts.size());
}

// At blanks as DisplayCuts chooses them, each cut remembering the blank it
// stands for.
int CutParagraphsOf(QTextDocument* doc, int limit) {
    std::vector<std::pair<int, char16_t>> cuts;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // Paragraphs in lists stay whole, since a second part would count as an item of its own,
        // and so does text in tables and other frames.
        if (b.length() - 1 <= limit || b.textList() ||
            QTextCursor(b).currentFrame() != doc->rootFrame())
            continue;
        const QString text = b.text();
        for (int at : DisplayCuts(text, limit))
            cuts.emplace_back(b.position() + at, text[at].unicode());
    }
    if (cuts.empty())
        return 0;
    QTextCursor c(doc);
    c.beginEditBlock();
    // from the end, so that the positions before stay
    for (auto it = cuts.rbegin(); it != cuts.rend(); ++it) {
        // The blank is selected by itself. Its character format goes to the new paragraph's mark
        // and the paragraph's block format is copied, so both halves look as before. One break
        // takes the place of one blank, and the text keeps its length.
        c.setPosition(it->first);
        c.setPosition(it->first + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat blank = c.charFormat();
        QTextBlockFormat f = c.blockFormat();
        // The property's value is the code of the blank, so that a space and a tab can be told
        // apart when the text is joined again.
        f.setProperty(kDisplayBreakProperty, int(it->second));
        c.removeSelectedText();
        c.insertBlock(f, blank);
    }
    c.endEditBlock();
    // Paragraphs that are short now no longer need their glyphs kept, which costs memory as long
    // as their text.
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
        if (b.length() <= kLongParagraph)
            b.layout()->setCacheEnabled(false);
    return int(cuts.size());
}

int TextControl::CutLongParagraphs(int limit) {
    if (limit <= 0)
        return 0;
    bool any = false;
    // A cheap look first: when no paragraph is too long, the undo history, the page and the caret
    // stay untouched.
    for (QTextBlock b = doc_->begin(); b.isValid() && !any; b = b.next())
        any = b.length() - 1 > limit;
    if (!any)
        return 0;
    int cuts = 0;
    {
        Internal in(internalDepth_);
        const bool undo = doc_->isUndoRedoEnabled();
        // Switching undo off also drops the steps recorded so far, whose positions and formats
        // would not fit the cut text.
        doc_->setUndoRedoEnabled(false); // nothing the user did
        const QSizeF page = doc_->pageSize();
        doc_->setPageSize(QSizeF(0, 0)); // no layout of what is cut next
        cuts = CutParagraphsOf(doc_, limit);
        if (cuts > 0) {
            // The cuts are no typing. Left in the list, they would be taken by SettleDisplayBreaks
            // for real paragraph ends and lose their marks.
            insertions_.clear();
            displayBreaks_ += cuts;
            // The caret returns to the start of the text. The page comes back only after that, so
            // nothing is laid out for the old caret.
            SetItemCursor(QTextCursor(doc_));
        }
        doc_->setPageSize(page);
        doc_->setUndoRedoEnabled(undo);
    }
    Flush();
    return cuts;
}

// A copy of the document with the paragraphs cut for display joined again
// at the blanks they stand for: what a file is written from.
std::unique_ptr<QTextDocument> TextControl::JoinedCopy() const {
    std::unique_ptr<QTextDocument> copy(doc_->clone());
    copy->setUndoRedoEnabled(false);
    copy->setPageSize(QSizeF(0, 0));
    std::vector<std::pair<int, char16_t>> joins;
    // Starts at the second paragraph, since nothing comes before the first. The break to replace
    // is the character just before the paragraph, hence the position minus one.
    for (QTextBlock b = copy->begin().next(); b.isValid(); b = b.next())
        if (const char16_t blank = DisplayBreakBefore(b))
            joins.emplace_back(b.position() - 1, blank);
    QTextCursor c(copy.get());
    c.beginEditBlock();
    // From the last to the first, and each break selected so that the blank replaces it. One
    // character stands for one, so positions in the copy are those of the shown document.
    for (auto it = joins.rbegin(); it != joins.rend(); ++it) {
        c.setPosition(it->first);
        c.setPosition(it->first + 1, QTextCursor::KeepAnchor);
        c.insertText(QString(QChar(it->second)));
    }
    c.endEditBlock();
    return copy;
}

void TextControl::PutText(const QString& text, const std::vector<std::pair<int, char16_t>>& cuts) {
    {
        Internal in(internalDepth_);
        const bool undo = doc_->isUndoRedoEnabled();
        doc_->setUndoRedoEnabled(false); // a new text is nothing to undo
        // Without a page the document is not laid out while the text goes
        // in and the caret returns to the start; with the page back it is
        // laid out from the start in steps, as far as something is shown
        // or asked for.
        const QSizeF page = doc_->pageSize();
        doc_->setPageSize(QSizeF(0, 0));
        doc_->clear();
        keptFields_.clear(); // a new text has no fields
        QTextCursor c(doc_);
        c.beginEditBlock();
        c.insertText(text);
        // A cut at 98 is the line break at 98, so the paragraph it opens starts at 99. That
        // paragraph carries the property, not the one before it.
        for (const auto& [at, blank] : cuts) {
            QTextCursor next(doc_->findBlock(at + 1));
            QTextBlockFormat f = next.blockFormat();
            f.setProperty(kDisplayBreakProperty, int(blank));
            next.setBlockFormat(f);
        }
        // Long paragraphs keep their shaped glyphs, so that measuring the caret in them does not
        // shape the whole paragraph again. The size test spares short texts the pass over all
        // blocks.
        if (text.size() > kLongParagraph) {
            for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
                if (b.length() > kLongParagraph)
                    b.layout()->setCacheEnabled(true);
        }
        c.endEditBlock();
        // The text went into an empty document: no field or cut to settle.
        insertions_.clear();
        displayBreaks_ = int(cuts.size());
        SetItemCursor(QTextCursor(doc_));
        doc_->setPageSize(page);
        doc_->setUndoRedoEnabled(undo);
    }
    Flush();
}

// The document counts its final paragraph mark as a character, and the length here does not. An
// empty text has length 0, and the length itself is the last position a caret can take.
int TextControl::TextLength() const {
    return doc_->characterCount() - 1;
}

QString TextControl::PlainText() const {
    // One character per position: each paragraph, cell and table mark and each
    // line break becomes '\n', a no-break space a space, a display break
    // the blank it stands for.
    QString text = doc_->toPlainText();
    // Each position is one character of the string, so the break before a paragraph can be
    // overwritten in place.
    if (displayBreaks_ > 0)
        for (QTextBlock b = doc_->begin().next(); b.isValid(); b = b.next())
            if (const char16_t blank = DisplayBreakBefore(b))
                text[b.position() - 1] = QChar(blank);
    return text;
}

QString TextControl::TextRange(int start, int count) const {
    // Bounds are pulled into the text instead of refused: a start behind the end or a negative
    // count gives an empty string.
    const int length = TextLength();
    start = std::clamp(start, 0, length);
    count = std::clamp(count, 0, length - start);
    // Long ranges are cut from the whole text; short ones (the sentence
    // loop's) are read where they stand, so that reading a sentence does
    // not cost the whole document. Same mapping as PlainText.
    if (count > 4096)
        return PlainText().mid(start, count);
    // Paragraph by paragraph: a character looked up by its position costs a
    // search of the whole text each time.
    QString out;
    out.reserve(count);
    const int end = start + count;
    for (QTextBlock b = doc_->findBlock(start); b.isValid() && b.position() < end; b = b.next()) {
        const int from = std::max(start, b.position());
        const int mark = b.position() + b.length() - 1; // the paragraph's (cell's, table's) end
        // False when the range takes in only the paragraph's mark, which the second part adds.
        if (from < std::min(mark, end)) {
            const QString text = b.text();
            const qsizetype at = out.size();
            out += QStringView(text).mid(from - b.position(), std::min(mark, end) - from);
            QChar* const last = out.data() + out.size();
            for (QChar* c = out.data() + at; c != last; ++c) {
                if (*c == QChar::LineSeparator)
                    *c = u'\n';
                else if (*c == QChar::Nbsp)
                    *c = u' ';
            }
        }
        // The end never passes the text's length, and the last paragraph's mark stands exactly
        // there. So a mark inside the range has a paragraph after it to ask for the display break.
        if (mark >= from && mark < end) {
            const char16_t blank = displayBreaks_ > 0 ? DisplayBreakBefore(b.next()) : 0;
            out += blank ? QChar(blank) : QChar(u'\n');
        }
    }
    return out;
}

bool TextControl::ReplaceSelection(const QString& text) {
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        // In an edit block the cursor does not measure where it ended on
        // its line: for a paragraph of megabytes that costs as much as
        // laying it out again.
        c.beginEditBlock();
        // Taken before inserting, because insertText first removes the selection and then leaves
        // the cursor behind the new text. EndInsertion needs both ends.
        const int start = c.selectionStart();
        c.insertText(text);
        c.endEditBlock();
        EndInsertion(c, start);
    }
    Flush();
    return true;
}

bool TextControl::InsertRuns(const std::vector<std::pair<QString, QTextCharFormat>>& runs) {
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        c.beginEditBlock();
        if (c.hasSelection())
            c.removeSelectedText();
        // A length of 1 means the paragraph holds only its mark. The mark then takes the first
        // run's format, so the empty paragraph does not keep another font than the text put into
        // it.
        if (!runs.empty() && c.block().length() == 1)
            c.mergeBlockCharFormat(
                ParagraphMarkFormat(runs.front().second)); // keeps a cell's format
        // Read after the selection is gone, so that it is the place where the first run goes in.
        const int start = c.position();
        for (const auto& [text, format] : runs)
            c.insertText(text, format);
        c.endEditBlock();
        EndInsertion(c, start);
    }
    Flush();
    return true;
}

void TextControl::EndInsertion(const QTextCursor& c, int start) {
    // In a group the document tells of its change at the group's end,
    // merged with the group's other edits; the text typed is this.
    if (groupDepth_ > 0 && formatDepth_ == 0 && c.position() > start)
        insertions_.emplace_back(start, c.position() - start);
    SetItemCursor(c);
}

// group_ stays a member because its edit block must remain open between the two calls. All edits
// until the matching end become one undo step, and the document announces them as one change.
void TextControl::BeginEditGroup() {
    if (groupDepth_++ > 0)
        return;
    group_ = QTextCursor(doc_);
    group_.beginEditBlock();
}

void TextControl::EndEditGroup() {
    if (groupDepth_ == 0 || --groupDepth_ > 0)
        return;
    {
        // The text the group typed was noted edit by edit; the merged change
        // would take the group's formatting for typing too.
        FormatOnly formatOnly(formatDepth_);
        // Closing the block is what makes the document announce the merged change, so the
        // FormatOnly scope has to enclose exactly this call.
        group_.endEditBlock();
    }
    group_ = QTextCursor();
    Flush();
}

void TextControl::Empty() {
    {
        Internal in(internalDepth_);
        doc_->clear();
        // What is kept beside the document refers to text that is gone, so marks, fields and the
        // count of display breaks go with it.
        shownMarks_.clear();
        fieldNumbers_.clear();
        keptFields_.clear();
        displayBreaks_ = 0;
        currentField_ = 0;
        SetItemCursor(QTextCursor(doc_));
    }
    Flush();
}

void TextControl::Cut() {
    Copy();
    Clear();
}

void TextControl::Copy() const {
    QTextCursor c = ItemCursor();
    if (!c.hasSelection())
        return;
    auto* mime = new QMimeData;
    // With display breaks in the text, the plain text is read through TextRange, which gives back
    // the blank for each break. Pasted elsewhere, the paragraph is whole again.
    mime->setText(displayBreaks_ > 0
                      ? TextRange(c.selectionStart(), c.selectionEnd() - c.selectionStart())
                      : c.selection().toPlainText());
    mime->setData(QStringLiteral("text/rtf"), SelectionBlock());
    mime->setHtml(c.selection().toHtml());
    // The clipboard takes ownership of the data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(mime);
}

void TextControl::Paste() {
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    if (!mime)
        return;
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        // Tries the richest form first and uses just one. A clipboard often holds the same content
        // as RTF, HTML and plain text, and text alone would lose the formatting.
        if (mime->hasFormat(QStringLiteral("text/rtf"))) {
            RtfReader::Insert(mime->data(QStringLiteral("text/rtf")), c);
        } else if (mime->hasImage()) {
            c.insertImage(qvariant_cast<QImage>(mime->imageData()));
        } else if (mime->hasHtml()) {
            c.insertFragment(QTextDocumentFragment::fromHtml(mime->html()));
        } else if (mime->hasText()) {
            c.insertText(mime->text());
        }
        // The edit was made with a copy of the cursor, so it is handed back to place the caret
        // behind what was pasted.
        SetItemCursor(c);
    }
    Flush();
}

// Removes the selected text; with a bare caret there is nothing to remove and the text stays as it
// is.
void TextControl::Clear() {
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        c.removeSelectedText();
        SetItemCursor(c);
    }
    Flush();
}

void TextControl::SetReadOnly(bool readOnly) {
    // This stops the user's typing only. Text can still be selected and links followed, and the
    // methods here still change a read-only text, since they edit by cursor.
    item_->setTextInteractionFlags(readOnly ? Qt::TextBrowserInteraction
                                            : Qt::TextEditorInteraction);
}

// ---------------------------------------------------------------------------
// selection

Selection TextControl::GetSelection() const {
    // The order is anchor, then caret, so the first value is the larger one in a selection made
    // backwards. Code that needs the start takes the smaller of the two.
    const QTextCursor c = ItemCursor();
    return {c.anchor(), c.position()};
}

void TextControl::SetSelection(Selection sel) {
    const int length = TextLength();
    // Negative values and values behind the text both mean its end: in a text of 20, {5, 999}
    // selects from 5 to 20 and {-1, -1} puts the caret last.
    auto fix = [length](int v) { return v < 0 || v > length ? length : v; };
    {
        Internal in(internalDepth_);
        SetItemCursor(PlaceCursor(doc_, fix(sel.first), fix(sel.second)));
    }
    // Forced, so that a caller who sets the selection it already has still gets a caret notice.
    NoteCaret(true);
    Flush();
}

void TextControl::SelectAll() {
    SetSelection({0, -1});
}

QTextCursor TextControl::Cursor() const {
    return ItemCursor();
}

QTextCursor TextControl::SelectionCursor() const {
    return ItemCursor();
}

// A negative start means 0 here and a negative end means the text's end, which differs from
// SetSelection. The cursor is independent of the item's, so using it does not move what the user
// has selected.
QTextCursor TextControl::RangeCursor(int start, int end) const {
    const int length = TextLength();
    return PlaceCursor(doc_, std::clamp(start, 0, length),
                       end < 0 ? length : std::clamp(end, 0, length));
}

// ---------------------------------------------------------------------------
// formatted blocks

QByteArray TextControl::SelectionBlock() const {
    const QTextCursor c = ItemCursor();
    if (!c.hasSelection())
        return {};
    return RtfWriter::Write(doc_, c.selectionStart(), c.selectionEnd(), true);
}

bool TextControl::InsertBlock(const QByteArray& block, bool atEnd) {
    if (block.isEmpty())
        return false;
    RtfReadResult r;
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        if (atEnd) {
            c.clearSelection();
            c.movePosition(QTextCursor::End);
        }
        // The start is read before the block replaces the selection. Afterwards the range from
        // there to the cursor is what came in, and it is left selected.
        const int start = c.selectionStart();
        r = RtfReader::Insert(block, c);
        // When the block cannot be read, the selection is not set to a range. Flush still runs and
        // reports whatever changed.
        if (r.ok)
            SetItemCursor(PlaceCursor(doc_, start, c.position()));
    }
    Flush();
    return r.ok;
}

bool TextControl::InsertSelectionOf(const TextControl& source) {
    const QTextCursor from = source.ItemCursor();
    if (!from.hasSelection())
        return false;
    bool ok = false;
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        const int start = c.selectionStart();
        const int a = from.selectionStart(), z = from.selectionEnd();
        // A copy within one document reads what it changes: that one goes
        // through the file.
        ok = &source != this && RtfReader::InsertCopy(source.doc_, a, z, c);
        // Runs for a copy within one document and whenever the direct copy was refused. Both ways
        // leave the cursor behind the new text, so the selection below fits either.
        if (!ok)
            ok = RtfReader::Insert(RtfWriter::Write(source.doc_, a, z, true), c).ok;
        if (ok)
            SetItemCursor(PlaceCursor(doc_, start, c.position()));
    }
    Flush();
    return ok;
}

// ---------------------------------------------------------------------------
// character format

quint32 TextControl::CharAttributes() const {
    const QTextCursor c = ItemCursor();
    if (!c.hasSelection()) {
        const QTextCharFormat f = c.charFormat();
        quint32 a = 0;
        if (f.fontWeight() >= QFont::DemiBold)
            a |= kAttrBold;
        if (f.fontItalic())
            a |= kAttrItalic;
        if (f.fontUnderline())
            a |= kAttrUnderline;
        if (f.fontStrikeOut())
            a |= kAttrStrike;
        // the character the caret stands behind, whose format the caret has
        if (c.position() > 0 && HasUnknownWordAt(c.position() - 1))
            a |= kAttrUnknownWord;
        return a;
    }
    // Characters are counted per attribute and compared with the total. Of 10 selected characters,
    // 4 bold ones give the mixed flag, 10 the plain flag and 0 neither. Paragraph marks are not
    // counted, so they cannot make a uniform selection look mixed.
    int counts[4] = {0, 0, 0, 0};
    int total = 0;
    const int s = c.selectionStart(), e = c.selectionEnd();
    for (QTextBlock b = doc_->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            const int a = std::max(s, fr.position()), z = std::min(e, fr.position() + fr.length());
            if (a >= z)
                continue;
            const QTextCharFormat f = fr.charFormat();
            const int n = z - a;
            total += n;
            counts[0] += f.fontWeight() >= QFont::DemiBold ? n : 0;
            counts[1] += f.fontItalic() ? n : 0;
            counts[2] += f.fontUnderline() ? n : 0;
            counts[3] += f.fontStrikeOut() ? n : 0;
        }
    }
    // The selection holds only paragraph ends, so no character can answer.
    if (total == 0)
        return 0;
    static const quint32 on[] = {kAttrBold, kAttrItalic, kAttrUnderline, kAttrStrike};
    static const quint32 mixed[] = {kAttrBoldMixed, kAttrItalicMixed, kAttrUnderlineMixed,
                                    kAttrStrikeMixed};
    quint32 result = 0;
    for (int i = 0; i < 4; ++i) {
        if (counts[i] == total)
            result |= on[i];
        else if (counts[i] > 0)
            result |= mixed[i];
    }
    // unknownMarks_ maps each span's start to its end. upper_bound finds the first span that
    // starts behind s, so the one before it is the only one that can cover s. Failing that, the
    // next span counts if it starts inside the selection.
    auto it = unknownMarks_.upper_bound(s);
    if (it != unknownMarks_.begin() && std::prev(it)->second > s)
        result |= kAttrUnknownWord;
    else if (it != unknownMarks_.end() && it->first < e)
        result |= kAttrUnknownWord;
    return result;
}

bool TextControl::HasUnknownWordAt(int position) const {
    if (position < 0 || position >= TextLength())
        return false;
    // Spans do not include their end: one stored as 5 to 9 covers the characters 5, 6, 7 and 8.
    auto it = unknownMarks_.upper_bound(position);
    return it != unknownMarks_.begin() && std::prev(it)->second > position;
}

void TextControl::MergeFormat(const QTextCharFormat& format) {
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        c.mergeCharFormat(format); // on a caret: the format of the text typed next
        // At a bare caret the merged format exists only in this copy of the cursor. Without
        // handing it back, the next typed character would not have it.
        SetItemCursor(c);
    }
    Flush();
}

void TextControl::ChangeCharAttributes(quint32 change) {
    FormatOnly formatOnly(formatDepth_);
    if (change == kAttributesReset) {
        QTextCharFormat f;
        f.setFontWeight(QFont::Normal);
        f.setFontItalic(false);
        f.setFontUnderline(false);
        f.setFontStrikeOut(false);
        MergeFormat(f);
        return;
    }
    // The unknown-word mark is no character format but a span kept beside the text. Setting it
    // therefore makes no undo step and is not written with the text's formats.
    if (change == kUnknownWordOn || change == kUnknownWordOff) {
        const QTextCursor c = ItemCursor();
        SetUnknownWordMark(c.selectionStart(), c.selectionEnd(), change == kUnknownWordOn);
        return;
    }
    // Only attributes named by a bit are put into the format, and merging leaves the others alone.
    // If both the on and the off bit of one attribute are set, off wins because it is tested
    // later.
    QTextCharFormat f;
    if (change & kBoldOn)
        f.setFontWeight(QFont::Bold);
    if (change & kBoldOff)
        f.setFontWeight(QFont::Normal);
    if (change & kItalicOn)
        f.setFontItalic(true);
    if (change & kItalicOff)
        f.setFontItalic(false);
    if (change & kUnderlineOn)
        f.setFontUnderline(true);
    if (change & kUnderlineOff)
        f.setFontUnderline(false);
    if (change & kAttrStrike)
        f.setFontStrikeOut(true);
    if (change & (kAttrStrike << 8))
        f.setFontStrikeOut(false);
    MergeFormat(f);
}

void TextControl::SetUnknownWordMark(int start, int end, bool on) {
    const int length = TextLength();
    auto fix = [length](int v) { return v < 0 || v > length ? length : v; };
    const int s = std::min(fix(start), fix(end)), e = std::max(fix(start), fix(end));
    if (s >= e)
        return;
    int from = s, to = e;
    // the spans that overlap or touch [s, e)
    auto first = unknownMarks_.upper_bound(s);
    // The spans are kept apart and in order, so at most one that starts at or before s can reach
    // it. Touching counts as well, which lets neighbours grow together.
    if (first != unknownMarks_.begin() && std::prev(first)->second >= s)
        --first;
    auto last = first;
    std::vector<std::pair<int, int>> kept;
    bool changed = false;
    for (; last != unknownMarks_.end() && last->first <= e; ++last) {
        const int a = last->first, z = last->second;
        // Marking 6 to 8 beside the spans 3 to 6 and 8 to 10 gives a single span from 3 to 10.
        // Unmarking 5 to 7 in that span leaves the pieces 3 to 5 and 7 to 10.
        if (on) {
            from = std::min(from, a);
            to = std::max(to, z);
            changed |= a > s || z < e;
        } else {
            if (a < s)
                kept.emplace_back(a, s);
            if (z > e)
                kept.emplace_back(e, z);
            changed |= a < e && z > s;
        }
    }
    if (on)
        changed |= first == last;
    // A range that is already as asked for costs no repaint, which helps when the same words are
    // marked again.
    if (!changed)
        return;
    unknownMarks_.erase(first, last);
    if (on)
        unknownMarks_.emplace(from, to);
    for (auto [a, z] : kept)
        unknownMarks_.emplace(a, z);
    item_->update();
}

// The marks follow the text: a span behind the edit moves with it, one the
// edit removes goes, and text typed inside a marked word is part of it.
void TextControl::ShiftUnknownMarks(int position, int removed, int added) {
    const int delta = added - removed;
    const int cut = position + removed;
    std::map<int, int> moved;
    // Spans that end at or before the edit keep their place. The first one to look at may start
    // before the edit and reach past it, hence the step back.
    auto it = unknownMarks_.upper_bound(position);
    if (it != unknownMarks_.begin() && std::prev(it)->second > position)
        --it;
    for (auto keep = it; keep != unknownMarks_.end(); ++keep) {
        // With 4 characters removed at 10, a span 8 to 12 shrinks to 8 to 10, one from 12 to 20
        // becomes 10 to 16, and one from 20 to 25 moves to 16 to 21.
        int a = keep->first, z = keep->second;
        if (a >= cut) {
            a += delta;
            z += delta;
        } else if (a >= position) { // starts inside the removed text
            a = position + added;
            z = z <= cut ? a : z + delta;
        } else if (z > position) { // starts before the edit
            z = z <= cut ? position : z + delta;
        }
        // A span that lost all its text has equal ends and is dropped here.
        if (a < z)
            moved.emplace(a, z);
    }
    unknownMarks_.erase(it, unknownMarks_.end());
    unknownMarks_.merge(moved);
}

// A red wave under each marked span that lies in the exposed area.
void TextControl::PaintUnknownMarks(QPainter* painter, const QRectF& exposed) const {
    if (unknownMarks_.empty())
        return;
    auto* layout = doc_->documentLayout();
    QPen pen(QColor(Qt::red));
    pen.setWidthF(1.0);
    painter->save();
    painter->setPen(pen);
    painter->setRenderHint(QPainter::Antialiasing, true);
    for (auto it = unknownMarks_.begin(); it != unknownMarks_.end(); ++it) {
        const int a = it->first, z = it->second;
        QTextBlock b = doc_->findBlock(a);
        bool below = false;
        for (; b.isValid() && b.position() < z; b = b.next()) {
            const QRectF box = layout->blockBoundingRect(b);
            // The spans are in text order, so once a paragraph lies below the exposed area, the
            // later ones do too, and both loops can stop.
            if (box.top() > exposed.bottom()) {
                below = true;
                break;
            }
            QTextLayout* tl = b.layout();
            if (!tl || tl->lineCount() == 0 || box.bottom() < exposed.top())
                continue;
            // The span is cut to this paragraph, without its mark, and then to each wrapped line.
            // A span across a line break thus gets one wave per line.
            const int from = std::max(a, b.position()) - b.position();
            const int to = std::min(z, b.position() + b.length() - 1) - b.position();
            for (int l = 0; l < tl->lineCount(); ++l) {
                const QTextLine line = tl->lineAt(l);
                const int ls = std::max(from, line.textStart());
                const int le = std::min(to, line.textStart() + line.textLength());
                if (ls >= le)
                    continue;
                const qreal x0 = box.left() + line.cursorToX(ls);
                const qreal x1 = box.left() + line.cursorToX(le);
                const qreal y = box.top() + line.y() + line.ascent() + 2;
                // In right-to-left text the later character has the smaller x, so the wave starts
                // at the lesser of the two.
                QPainterPath wave(QPointF(std::min(x0, x1), y));
                bool up = true;
                for (qreal x = std::min(x0, x1) + 2; x <= std::max(x0, x1) + 0.5; x += 2) {
                    wave.lineTo(x, up ? y - 1.5 : y);
                    up = !up;
                }
                painter->drawPath(wave);
            }
        }
        if (below)
            break;
    }
    painter->restore();
}

// For a selection, an empty face or a size of 0 means that it holds more than one. Text with no
// font or size of its own counts as having the document's default.
FontInfo TextControl::Font() const {
    const QTextCursor c = ItemCursor();
    auto faceOf = [this](const QTextCharFormat& f) {
        const QStringList fams = f.fontFamilies().toStringList();
        return fams.isEmpty() ? doc_->defaultFont().family() : fams.first();
    };
    auto sizeOf = [this](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::FontPointSize) ? qRound(f.fontPointSize())
                                                         : doc_->defaultFont().pointSize();
    };
    if (!c.hasSelection())
        return {faceOf(c.charFormat()), sizeOf(c.charFormat())};
    FontInfo info;
    bool first = true, faceMixed = false, sizeMixed = false;
    const int s = c.selectionStart(), e = c.selectionEnd();
    for (QTextBlock b = doc_->findBlock(s); b.isValid() && b.position() < e; b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() >= e || fr.position() + fr.length() <= s)
                continue;
            const QString face = faceOf(fr.charFormat());
            const int size = sizeOf(fr.charFormat());
            if (first) {
                info = {face, size};
                first = false;
                continue;
            }
            faceMixed |= face != info.face;
            sizeMixed |= size != info.points;
        }
    }
    // No character lies in the selection, only paragraph ends, so the format at the cursor
    // answers.
    if (first)
        return {faceOf(c.charFormat()), sizeOf(c.charFormat())};
    if (faceMixed)
        info.face.clear();
    if (sizeMixed)
        info.points = 0;
    return info;
}

// An empty face or a size of 0 or less leaves that half of the font as it is. If neither is given,
// nothing is merged and no undo step arises.
void TextControl::SetFont(const QString& face, int points) {
    QTextCharFormat f;
    if (!face.isEmpty())
        f.setFontFamilies(QStringList{face});
    if (points > 0)
        f.setFontPointSize(std::clamp(points, 1, 1638));
    if (!f.properties().isEmpty())
        MergeFormat(f);
}

// An invalid colour means that the selection has several. Text without a colour of its own counts
// as black, so it agrees with text set to black.
QColor TextControl::TextColor() const {
    const QTextCursor c = ItemCursor();
    auto colorOf = [](const QTextCharFormat& f) {
        return f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color()
                                                           : QColor(Qt::black);
    };
    if (!c.hasSelection())
        return colorOf(c.charFormat());
    QColor found;
    const int s = c.selectionStart(), e = c.selectionEnd();
    for (QTextBlock b = doc_->findBlock(s); b.isValid() && b.position() < e; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment fr = it.fragment();
            if (fr.position() >= e || fr.position() + fr.length() <= s)
                continue;
            const QColor col = colorOf(fr.charFormat());
            if (!found.isValid())
                found = col;
            else if (found != col)
                return QColor();
        }
    return found.isValid() ? found : colorOf(c.charFormat());
}

void TextControl::SetTextColor(const QColor& color) {
    QTextCharFormat f;
    f.setForeground(color);
    MergeFormat(f);
}

void TextControl::SetRangeColors(int start, int end, const QColor& text, const QColor& background) {
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        // Works on a cursor of its own, so the user's selection and caret stay put. A background
        // that is invalid or black is taken as none.
        QTextCursor c = RangeCursor(start, end);
        QTextCharFormat f;
        f.setForeground(text.isValid() ? text : QColor(Qt::black));
        if (background.isValid() && background != QColor(Qt::black))
            f.setBackground(background);
        else
            f.setBackground(Qt::NoBrush);
        c.mergeCharFormat(f);
    }
    Flush();
}

// A shown mark is only painted and never enters the document's formats, so it can neither be
// undone nor saved. Its range is a pair of cursor ends, which the document moves along with later
// edits.
void TextControl::SetShownMark(int start, int end, const QColor& text, const QColor& background) {
    ClearShownMarks(start, end);
    const QTextCursor range = RangeCursor(start, end);
    if (!range.hasSelection())
        return;
    shownMarks_.push_back({range, text, background});
    item_->update();
}

void TextControl::ClearShownMarks(int start, int end) {
    const QTextCursor range = RangeCursor(start, end);
    const int lo = range.selectionStart(), hi = range.selectionEnd();
    const auto gone =
        std::remove_if(shownMarks_.begin(), shownMarks_.end(), [&](const ShownMark& m) {
            // An empty range is treated as one character: asking for 5 to 5 still removes a mark
            // from 3 to 8. Marks whose text is gone or that belong to another document are swept
            // out as well.
            return !m.range.hasSelection() || m.range.document() != doc_ ||
                   (m.range.selectionStart() < std::max(hi, lo + 1) && m.range.selectionEnd() > lo);
        });
    if (gone == shownMarks_.end())
        return;
    shownMarks_.erase(gone, shownMarks_.end());
    item_->update();
}

QColor TextControl::ShownMarkAt(int position) const {
    for (const ShownMark& m : shownMarks_)
        if (m.range.document() == doc_ && m.range.selectionStart() <= position &&
            position < m.range.selectionEnd())
            return m.background;
    return QColor();
}

void TextControl::PaintShownMarks(QPainter* painter, bool text) const {
    // Marks whose text is gone (or whose document was replaced) go.
    std::erase_if(shownMarks_, [this](const ShownMark& m) {
        return !m.range.hasSelection() || m.range.document() != doc_;
    });
    QAbstractTextDocumentLayout* layout = doc_->documentLayout();
    for (const ShownMark& m : shownMarks_) {
        // The second pass only redraws characters, so a mark without a text colour has nothing to
        // do in it; its background was filled in the first.
        if (text && !m.text.isValid())
            continue;
        const int start = m.range.selectionStart(), end = m.range.selectionEnd();
        for (QTextBlock b = doc_->findBlock(start); b.isValid() && b.position() < end;
             b = b.next()) {
            QTextLayout* tl = b.layout();
            if (!tl || tl->lineCount() == 0)
                continue;
            const QPointF origin = layout->blockBoundingRect(b).topLeft();
            const int from = std::max(start - b.position(), 0);
            const int to = std::min(end - b.position(), b.length() - 1);
            if (to <= from)
                continue;
            for (int i = 0; i < tl->lineCount(); ++i) {
                const QTextLine line = tl->lineAt(i);
                const int lineFrom = std::max(from, line.textStart());
                const int lineTo = std::min(to, line.textStart() + line.textLength());
                if (lineTo <= lineFrom)
                    continue;
                // Both x values are needed in either order, because in right-to-left text the
                // start lies right of the end.
                const qreal x0 = line.cursorToX(lineFrom), x1 = line.cursorToX(lineTo);
                const QRectF rect(origin.x() + std::min(x0, x1), origin.y() + line.y(),
                                  std::abs(x1 - x0), line.height());
                if (!text) {
                    painter->fillRect(rect, m.background);
                    continue;
                }
                // The marked characters drawn again in the mark's colours.
                QTextLayout::FormatRange marked;
                marked.start = lineFrom;
                marked.length = lineTo - lineFrom;
                marked.format.setForeground(m.text);
                if (m.background.isValid())
                    marked.format.setBackground(m.background);
                painter->save();
                // The layout draws the paragraph's lines, not just the marked piece. The clip
                // confines the result to the marked characters, so the rest is not painted twice.
                painter->setClipRect(rect, Qt::IntersectClip);
                tl->draw(painter, origin, {marked}, rect);
                painter->restore();
            }
        }
    }
}

QStringList TextControl::FontList() {
    return QFontDatabase::families();
}

QList<int> TextControl::SizeList(const QString& face) {
    QList<int> sizes = QFontDatabase::pointSizes(face);
    // A scalable font can be shown at any size, so the usual sizes are offered; only a font with
    // fixed sizes keeps its own list.
    if (sizes.isEmpty() || QFontDatabase::isSmoothlyScalable(face))
        sizes = QFontDatabase::standardSizes();
    return sizes;
}

bool TextControl::ShowFontDialog() {
    bool ok = false;
    const FontInfo info = Font();
    // A mixed selection reports an empty face or size 0, which the dialog cannot show, so the
    // default face and 10 points stand in for them.
    QFont start(info.face.isEmpty() ? doc_->defaultFont().family() : info.face,
                info.points > 0 ? info.points : 10);
    const QFont chosen = QFontDialog::getFont(&ok, start, this);
    if (!ok)
        return false;
    QTextCharFormat f;
    // Only the properties set in the chosen font are taken over, so the merge does not overwrite
    // attributes the font says nothing about.
    f.setFont(chosen, QTextCharFormat::FontPropertiesSpecifiedOnly);
    MergeFormat(f);
    return true;
}

// ---------------------------------------------------------------------------
// paragraphs

namespace {
Alignment AlignmentOf(const QTextBlockFormat& f) {
    switch (f.alignment() & Qt::AlignHorizontal_Mask) {
    case Qt::AlignRight:
        return Alignment::Right;
    case Qt::AlignHCenter:
        return Alignment::Center;
    case Qt::AlignJustify:
        return Alignment::Justify;
    default:
        return Alignment::Left;
    }
}
Qt::Alignment QtAlignment(Alignment a) {
    switch (a) {
    case Alignment::Right:
        return Qt::AlignRight;
    case Alignment::Center:
        return Qt::AlignHCenter;
    case Alignment::Justify:
        return Qt::AlignJustify;
    default:
        // AlignAbsolute keeps left as left in right-to-left paragraphs, where Qt would otherwise
        // mirror it.
        return Qt::AlignLeft | Qt::AlignAbsolute;
    }
}
} // namespace

// Whether merging `f` into the selection's paragraphs changes any of them.
// The document lays a paragraph out again after every format change, even
// one that changes nothing, and the loop sets the same formats sentence after
// sentence.
bool TextControl::ChangesParagraphs(const QTextBlockFormat& f) const {
    const QTextCursor c = ItemCursor();
    // Selected table cells are not one run of paragraphs from start to end, so the check below
    // would not fit them and a change is assumed.
    if (c.hasComplexSelection())
        return true;
    const QTextBlock last = doc_->findBlock(c.selectionEnd());
    for (QTextBlock b = doc_->findBlock(c.selectionStart()); b.isValid(); b = b.next()) {
        const QTextBlockFormat now = b.blockFormat();
        // The merge is tried on a copy and compared with the original, so the document itself is
        // not touched by asking.
        QTextBlockFormat merged = now;
        merged.merge(f);
        if (merged != now)
            return true;
        if (b == last)
            break;
    }
    return false;
}

// One paragraph that differs from the first makes the answer Undetermined. A bare caret has the
// same start and end and so asks only its own paragraph.
Alignment TextControl::GetAlignment() const {
    const QTextCursor c = ItemCursor();
    QTextBlock b = doc_->findBlock(c.selectionStart());
    const QTextBlock last = doc_->findBlock(c.selectionEnd());
    const Alignment a = AlignmentOf(b.blockFormat());
    for (; b.isValid() && b.blockNumber() <= last.blockNumber(); b = b.next())
        if (AlignmentOf(b.blockFormat()) != a)
            return Alignment::Undetermined;
    return a;
}

void TextControl::SetAlignment(Alignment alignment) {
    FormatOnly formatOnly(formatDepth_);
    if (alignment == Alignment::Undetermined)
        return;
    {
        Internal in(internalDepth_);
        QTextBlockFormat f;
        f.setAlignment(QtAlignment(alignment));
        // Leaving here skips Flush as well: nothing changed, so there is nothing to report and no
        // undo step. The scopes above still close.
        if (!ChangesParagraphs(f))
            return;
        ItemCursor().mergeBlockFormat(f);
    }
    Flush();
}

ParagraphFormat TextControl::GetParagraphFormat() const {
    // A cursor gives the format of the paragraph its position is in, so with several paragraphs
    // selected the one with the caret answers, not the first.
    const QTextBlockFormat f = ItemCursor().blockFormat();
    ParagraphFormat p;
    p.alignment = AlignmentOf(f);
    p.leftIndent = UnitsToTwips(f.leftMargin());
    p.rightIndent = UnitsToTwips(f.rightMargin());
    p.firstLineIndent = UnitsToTwips(f.textIndent());
    p.spaceBefore = UnitsToTwips(f.topMargin());
    p.spaceAfter = UnitsToTwips(f.bottomMargin());
    p.lineSpacing = LineSpacing();
    return p;
}

void TextControl::SetParagraphFormat(const ParagraphFormat& p) {
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextBlockFormat f;
        if (p.alignment != Alignment::Undetermined)
            f.setAlignment(QtAlignment(p.alignment));
        // Indents and spacing are held between 0 and 31680 twips, which is 22 inches. Only the
        // first line may go negative, as in a hanging indent that starts left of the other lines.
        f.setLeftMargin(TwipsToUnits(std::clamp(p.leftIndent, 0, 31680)));
        f.setRightMargin(TwipsToUnits(std::clamp(p.rightIndent, 0, 31680)));
        f.setTextIndent(TwipsToUnits(std::clamp(p.firstLineIndent, -31680, 31680)));
        f.setTopMargin(TwipsToUnits(std::clamp(p.spaceBefore, 0, 31680)));
        f.setBottomMargin(TwipsToUnits(std::clamp(p.spaceAfter, 0, 31680)));
        f.setLineHeight(std::clamp(p.lineSpacing, 50, 500), QTextBlockFormat::ProportionalHeight);
        if (!ChangesParagraphs(f))
            return;
        ItemCursor().mergeBlockFormat(f);
    }
    Flush();
}

int TextControl::LineSpacing() const {
    const QTextBlockFormat f = ItemCursor().blockFormat();
    // Only proportional spacing can be given as a percentage. Every other kind of line height is
    // reported as 100.
    if (f.lineHeightType() == QTextBlockFormat::ProportionalHeight)
        return qRound(f.lineHeight());
    return 100;
}

void TextControl::SetLineSpacing(int percent) {
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextBlockFormat f;
        f.setLineHeight(std::clamp(percent, 50, 500), QTextBlockFormat::ProportionalHeight);
        if (!ChangesParagraphs(f))
            return;
        ItemCursor().mergeBlockFormat(f);
    }
    Flush();
}

std::vector<TabStop> TextControl::TabStops() const {
    std::vector<TabStop> tabs;
    for (const QTextOption::Tab& t : ItemCursor().blockFormat().tabPositions()) {
        if (int(tabs.size()) == kMaxTabStops)
            break;
        TabStop s;
        s.position = UnitsToTwips(t.position);
        // The numbers are those of TabStop: 1 left, 2 right, 3 centred, 4 decimal. SetTabStops
        // turns them back with its table, so the two must agree.
        s.alignment = t.type == QTextOption::RightTab       ? 2
                      : t.type == QTextOption::CenterTab    ? 3
                      : t.type == QTextOption::DelimiterTab ? 4
                                                            : 1;
        tabs.push_back(s);
    }
    return tabs;
}

void TextControl::SetTabStops(const std::vector<TabStop>& tabs) {
    FormatOnly formatOnly(formatDepth_);
    QList<QTextOption::Tab> list;
    for (const TabStop& s : tabs) {
        // The list carries its count: a stop at position 0 is a stop like any
        // other, not the end of the list (which would lose every stop after it).
        if (list.size() == kMaxTabStops)
            break;
        if (s.position < 0)
            continue;
        // The table is indexed by the alignment, which is clamped to 1 to 4. Entry 0 only fills
        // the place, and an unknown alignment above 4 becomes a decimal tab.
        static const QTextOption::TabType kinds[] = {QTextOption::LeftTab, QTextOption::LeftTab,
                                                     QTextOption::RightTab, QTextOption::CenterTab,
                                                     QTextOption::DelimiterTab};
        QTextOption::Tab t(TwipsToUnits(std::min(s.position, 31680)),
                           kinds[std::clamp(s.alignment, 1, 4)]);
        // A decimal tab lines up at a character, for which the user's locale is asked, so it may
        // be a comma or a point.
        if (t.type == QTextOption::DelimiterTab)
            t.delimiter = QLocale().decimalPoint().at(0);
        list.append(t);
    }
    // Callers may append stops in any order, as the ruler does on a click. Readers then get them
    // from left to right.
    std::sort(list.begin(), list.end(), [](const QTextOption::Tab& a, const QTextOption::Tab& b) {
        return a.position < b.position;
    });
    {
        Internal in(internalDepth_);
        QTextBlockFormat f;
        f.setTabPositions(list);
        if (!ChangesParagraphs(f))
            return;
        ItemCursor().mergeBlockFormat(f);
    }
    Flush();
}

Numbering TextControl::GetNumbering() const {
    Numbering n;
    const QTextBlock b = ItemCursor().block();
    QTextList* list = b.textList();
    if (!list)
        return n;
    const QTextListFormat lf = list->format();
    const bool bullet = lf.style() == QTextListFormat::ListDisc ||
                        lf.style() == QTextListFormat::ListCircle ||
                        lf.style() == QTextListFormat::ListSquare;
    n.kind = bullet ? Numbering::Bullet : Numbering::Numbered;
    n.level = std::max(1, lf.indent());
    // The number is the list's start plus the paragraph's place in it, counted from 0: the third
    // item of a list that starts at 5 is 7. A list without a stored start begins at 1.
    const int start = lf.hasProperty(kListStartProperty) ? lf.intProperty(kListStartProperty) : 1;
    n.number = start + list->itemNumber(b);
    n.continues = lf.boolProperty(kListContinueProperty);
    return n;
}

// A numbered paragraph that continues joins the nearest numbered list above
// it; otherwise it starts a list of its own at the given number.
void TextControl::SetNumbering(const Numbering& n) {
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        c.beginEditBlock();
        QTextBlock first = doc_->findBlock(c.selectionStart());
        QTextBlock last = doc_->findBlock(c.selectionEnd());
        // The paragraphs are gathered before any is changed, so the loops work on a fixed set
        // while list membership is rewritten.
        std::vector<QTextBlock> blocks;
        for (QTextBlock b = first; b.isValid() && b.blockNumber() <= last.blockNumber();
             b = b.next())
            blocks.push_back(b);
        for (const QTextBlock& b : blocks)
            if (QTextList* l = b.textList()) {
                // Leaving a list keeps the paragraph's own indent: the list
                // would add its indent to it.
                const int indent = b.blockFormat().indent();
                l->remove(b);
                QTextBlockFormat f = b.blockFormat();
                f.setIndent(indent);
                QTextCursor(b).setBlockFormat(f);
            }
        if (n.kind != Numbering::None) {
            QTextList* join = nullptr;
            if (n.kind == Numbering::Numbered && n.continues) {
                // Searches upwards from the first selected paragraph, across plain ones in
                // between, for a decimal list; bullet lists are passed over. If there is none,
                // join stays null and a new list is made below.
                for (QTextBlock b = first.previous(); b.isValid(); b = b.previous())
                    if (QTextList* l = b.textList()) {
                        if (l->format().style() == QTextListFormat::ListDecimal) {
                            join = l;
                            break;
                        }
                    }
            }
            for (const QTextBlock& b : blocks) {
                if (join) {
                    join->add(b);
                    continue;
                }
                QTextListFormat lf;
                lf.setStyle(n.kind == Numbering::Bullet ? QTextListFormat::ListDisc
                                                        : QTextListFormat::ListDecimal);
                lf.setIndent(std::clamp(n.level, 1, 9));
                // A start of 1 is not stored, since GetNumbering assumes it when the property is
                // absent.
                if (n.kind == Numbering::Numbered && n.number != 1)
                    lf.setProperty(kListStartProperty, std::clamp(n.number, 0, 32767));
                lf.setProperty(kListContinueProperty, n.continues);
                QTextCursor bc(b);
                // The first paragraph creates the list. Keeping it in join lets the others be
                // added to it, so that a selection becomes one list and not one list per
                // paragraph.
                join = bc.createList(lf);
            }
        }
        c.endEditBlock();
    }
    Flush();
}

// Gives 0 outside a list, 2 for a bullet and 4 for a number. The position is pulled into the text,
// so one behind the end asks about the last paragraph.
int TextControl::ParagraphFlags(int position) const {
    const QTextBlock b = doc_->findBlock(std::clamp(position, 0, TextLength()));
    QTextList* list = b.textList();
    if (!list)
        return 0;
    const auto s = list->format().style();
    return s == QTextListFormat::ListDisc || s == QTextListFormat::ListCircle ||
                   s == QTextListFormat::ListSquare
               ? 2
               : 4;
}

// Gives one format for each paragraph touched, in text order and whichever way round the bounds
// are. SetParagraphFormats takes such a list to put the formats back.
std::vector<QTextBlockFormat> TextControl::ParagraphFormats(int start, int end) const {
    std::vector<QTextBlockFormat> formats;
    const int length = TextLength();
    const QTextBlock last = doc_->findBlock(std::clamp(std::max(start, end), 0, length));
    for (QTextBlock b = doc_->findBlock(std::clamp(std::min(start, end), 0, length)); b.isValid();
         b = b.next()) {
        formats.push_back(b.blockFormat());
        if (b == last)
            break;
    }
    return formats;
}

void TextControl::SetParagraphFormats(int start, const std::vector<QTextBlockFormat>& formats) {
    if (formats.empty())
        return;
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextCursor c(doc_);
        // Joined to the edit before, so that a single undo takes both back.
        c.joinPreviousEditBlock();
        QTextBlock b = doc_->findBlock(std::clamp(start, 0, TextLength()));
        for (const QTextBlockFormat& format : formats) {
            // A list longer than the paragraphs left is cut off at the text's end.
            if (!b.isValid())
                break;
            // The whole format, list membership included.
            QTextCursor at(b);
            at.setBlockFormat(format);
            b = b.next();
        }
        c.endEditBlock();
    }
    Flush();
}

bool TextControl::ShowParagraphDialog() {
    ParagraphDialog dlg(this);
    dlg.SetFormat(GetParagraphFormat());
    if (dlg.exec() != QDialog::Accepted)
        return false;
    SetParagraphFormat(dlg.Format());
    return true;
}

// ---------------------------------------------------------------------------
// view

void TextControl::SetViewOptions(quint32 options) {
    viewOptions_ = options;
    item_->showControlChars = (options & kViewShowControlChars) != 0;
    item_->update();
}

bool TextControl::LayOutText(const ProgressFunction& progress) {
    // Qt lays a paragraph out whole, so a slice ends at a paragraph end:
    // the first one after so many characters.
    constexpr int kSlice = 64 * 1024;
    auto* layout = doc_->documentLayout();
    const qint64 total = doc_->characterCount();
    int next = 0;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const int end = b.position() + b.length();
        // After a slice that ended at 1000, paragraphs that end before 66536 are passed over. The
        // last paragraph is always taken, so a finished run has laid out everything and reported
        // the full count.
        if (end < next && b.next().isValid())
            continue;
        layout->blockBoundingRect(b); // lays the text out up to here
        next = end + kSlice;
        // A false from the callback stops the work. What is laid out stays so, but docSize_ is not
        // refreshed here.
        if (progress && !progress(end, total))
            return false;
    }
    docSize_ = layout->documentSize();
    Relayout();
    return true;
}

void TextControl::SetScreenUpdates(bool on) {
    screenUpdates_ = on;
    viewport()->setUpdatesEnabled(on);
    if (on)
        viewport()->update();
}

void TextControl::SetPageExtent(int widthTwips, int heightTwips) {
    pageWidthTwips_ = std::clamp(widthTwips, 720, 31680 * 2);
    // A height of 0 or less means no fixed page height and is stored as -1. Other values are held
    // between half an inch and twice 22 inches.
    pageHeightTwips_ = heightTwips <= 0 ? -1 : std::clamp(heightTwips, 720, 31680 * 2);
    Relayout();
    Flush();
}

void TextControl::SetZoom(int percent) {
    zoom_ = std::clamp(percent, 25, 300);
    setTransform(QTransform::fromScale(zoom_ / 100.0, zoom_ / 100.0));
    // Zoom is only a transform of the view. In normal view the wrap width depends on it as well,
    // because a larger zoom leaves fewer units of room in the window.
    if (!IsPageView())
        Relayout();
    viewport()->update();
}

void TextControl::resizeEvent(QResizeEvent* event) {
    QGraphicsView::resizeEvent(event);
    if (!IsPageView())
        Relayout();
}

void TextControl::showEvent(QShowEvent* event) {
    QGraphicsView::showEvent(event);
    // While the control is hidden, Relayout ignores the window's width, so the width has to be
    // applied once the control appears.
    if (!IsPageView())
        Relayout();
}

void TextControl::mousePressEvent(QMouseEvent* event) {
    // The paper around the text (below its end above all: an empty page) is
    // no item of the scene, and a press on no item takes the focus off the
    // text, so typing went nowhere. Such a press goes to the nearest point of
    // the text instead and places the caret there, as a word processor does.
    const QPoint at = event->position().toPoint();
    if (itemAt(at) == nullptr) {
        const QRectF area = item_->mapRectToScene(item_->boundingRect());
        // The clamp below keeps one unit away from each edge, which needs an area of at least two
        // units for its bounds to be in order.
        if (area.width() >= 2 && area.height() >= 2) {
            const QPointF scenePoint = mapToScene(at);
            const QPointF inside(std::clamp(scenePoint.x(), area.left() + 1, area.right() - 1),
                                 std::clamp(scenePoint.y(), area.top() + 1, area.bottom() - 1));
            // The same shift is applied to the local, scene and global positions, so that the
            // replacement event agrees with itself.
            const QPointF moved = QPointF(mapFromScene(inside)) - event->position();
            QMouseEvent onText(event->type(), event->position() + moved,
                               event->scenePosition() + moved, event->globalPosition() + moved,
                               event->button(), event->buttons(), event->modifiers(),
                               event->pointingDevice());
            QGraphicsView::mousePressEvent(&onText);
            // The view handled the replacement and not the original, so its verdict is copied
            // over; Qt looks at the original to decide whether a parent gets the press.
            event->setAccepted(onText.isAccepted());
            return;
        }
    }
    QGraphicsView::mousePressEvent(event);
}

void TextControl::Relayout() {
    qreal width = TwipsToUnits(pageWidthTwips_) + 2 * doc_->documentMargin();
    // In normal view a window narrower than the page wraps the text at its
    // own width, so that typing never scrolls sideways; the page view keeps
    // the page, and so does a control that is not on the screen.
    if (!IsPageView() && isVisible() && zoom_ > 0) {
        // The window's width in document units, less the 20 units that the scene rectangle adds on
        // each side and a little more. 800 pixels at 200 percent leave 359. Below half an inch of
        // room, the page width stays.
        const qreal room = viewport()->width() * 100.0 / zoom_ - 41;
        if (room >= TwipsToUnits(720))
            width = std::min(width, room);
    }
    if (IsPageView()) {
        const qreal height = TwipsToUnits(pageHeightTwips_) + 2 * doc_->documentMargin();
        // Set only when it differs, as a new page size makes the document lay itself out again,
        // and every resize comes through here.
        if (doc_->pageSize() != QSizeF(width, height))
            doc_->setPageSize(QSizeF(width, height));
    } else if (doc_->pageSize() != QSizeF(width, -1)) {
        // A height of -1 gives one endless page, so the text is wrapped at the width but not
        // divided into pages.
        doc_->setPageSize(QSizeF(width, -1));
    }
    // The size the layout has reached: a long text is laid out in steps
    // from the event loop, and asking for the final size here would lay it
    // all out at once.
    const QSizeF size = docSize_;
    scene_->setSceneRect(QRectF(-20, -20, size.width() + 40, size.height() + 40));
}

void TextControl::drawBackground(QPainter* painter, const QRectF& rect) {
    painter->fillRect(rect, backgroundBrush());
    const QSizeF size = docSize_;
    if (!IsPageView()) {
        // The paper reaches at least to the bottom of the exposed area, so a short text does not
        // end in grey.
        painter->fillRect(
            QRectF(QPointF(0, 0), QSizeF(size.width(), std::max(size.height(), rect.bottom()))),
            paper_);
        return;
    }
    const qreal h = doc_->pageSize().height();
    // Pages are counted from the size the layout has reached, not asked from the document, which
    // would have to finish laying out a long text just to be painted.
    const int pages = h > 0 ? std::max(1, int(std::ceil(size.height() / h))) : 1;
    for (int p = 0; p < pages; ++p) {
        // Each sheet is drawn 6 units shorter than its page, which leaves a visible gap. The
        // shadow, shifted by 3, falls into it.
        QRectF sheet(0, p * h, size.width(), h - 6);
        painter->fillRect(sheet.translated(3, 3), QColor(0x40, 0x40, 0x40));
        painter->fillRect(sheet, paper_);
    }
}

// Lines are counted from 0 as wrapped on screen. A paragraph not laid out yet counts as one line,
// so the result can grow as the layout proceeds. LineCount and LineTop count the same way, which
// keeps their numbers in step.
int TextControl::CaretLine() const {
    const QTextCursor c = ItemCursor();
    int line = 0;
    const QTextBlock cb = c.block();
    for (QTextBlock b = doc_->begin(); b.isValid() && b != cb; b = b.next())
        line += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    if (QTextLayout* tl = cb.layout()) {
        const QTextLine l = tl->lineForTextPosition(c.positionInBlock());
        if (l.isValid())
            line += l.lineNumber();
    }
    return line;
}

int TextControl::LineCount() const {
    int lines = 0;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        lines += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    return lines;
}

int TextControl::LineTop(int line) const {
    auto* layout = doc_->documentLayout();
    int n = 0;
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
        const int count = std::max(1, b.layout() ? b.layout()->lineCount() : 1);
        if (line < n + count) {
            const QRectF br = layout->blockBoundingRect(b);
            qreal y = br.top();
            if (b.layout() && b.layout()->lineCount() > line - n)
                y += b.layout()->lineAt(line - n).y();
            return UnitsToTwips(y);
        }
        n += count;
    }
    // A line behind the last one gives the bottom of the text.
    return line <= 0 ? 0 : UnitsToTwips(doc_->size().height());
}

int TextControl::CurrentPage() const {
    if (!IsPageView())
        return 1;
    const QRectF r = doc_->documentLayout()->blockBoundingRect(ItemCursor().block());
    const qreal h = doc_->pageSize().height();
    // The page is the one where the caret's paragraph begins, also when the caret itself stands on
    // a later page of it. A paragraph top of 2.5 page heights gives page 3.
    return std::clamp(int(r.top() / h) + 1, 1, doc_->pageCount());
}

int TextControl::PageCount(int printableHeightTwips) const {
    if (IsPageView() && printableHeightTwips <= 0)
        return doc_->pageCount();
    if (printableHeightTwips <= 0)
        return 1;
    // With a printable height, the pages are estimated from the text's height as it is wrapped
    // now: 2.1 heights need 3 pages. An empty text still takes one.
    const qreal h = TwipsToUnits(printableHeightTwips);
    return std::max(1, int(std::ceil(doc_->size().height() / h)));
}

int TextControl::FirstVisiblePosition() const {
    const QPointF top = mapToScene(QPoint(0, 0));
    // The view's corner may lie on the margin or the grey around the paper. Coordinates are raised
    // to 0 and the fuzzy test takes the nearest character; a miss, -1, becomes 0.
    const int pos = doc_->documentLayout()->hitTest(
        QPointF(std::max<qreal>(0, top.x()), std::max<qreal>(0, top.y())), Qt::FuzzyHit);
    return std::max(0, pos);
}

bool TextControl::ScrolledFromStart() const {
    // The hit test behind FirstVisiblePosition visits every paragraph of the
    // text. With two plain paragraphs at the start, a view whose top lies
    // above the first paragraph shows the start, and one whose top lies
    // below the second paragraph's top does not; only a top in between is
    // hit-tested.
    const QTextBlock first = doc_->begin();
    const QTextBlock second = first.next();
    const auto atTop = [this](const QTextBlock& b) {
        return QTextCursor(b).currentFrame() == doc_->rootFrame();
    };
    if (second.isValid() && atTop(first) && atTop(second)) {
        auto* layout = doc_->documentLayout();
        const qreal top = std::max<qreal>(0, mapToScene(QPoint(0, 0)).y());
        if (top > layout->blockBoundingRect(second).top() + 1)
            return true;
        if (top < layout->blockBoundingRect(first).top() - first.blockFormat().topMargin() - 1)
            return false;
    }
    return FirstVisiblePosition() > 0;
}

int TextControl::VisibleTop() const {
    return UnitsToTwips(std::max<qreal>(0, mapToScene(QPoint(0, 0)).y()));
}

void TextControl::ScrollTo(int topTwips) {
    const QPointF centre = mapToScene(viewport()->rect().center());
    const qreal half = centre.y() - mapToScene(QPoint(0, 0)).y();
    // The view can only be centred on a point, so half the visible height is added to bring the
    // wanted position to the top. The horizontal centre stays as it is.
    centerOn(centre.x(), TwipsToUnits(topTwips) + half);
}

QRect TextControl::VisibleRect() const {
    return viewport()->rect();
}

bool TextControl::PrintPage(QPainter& painter, int page, const QRectF& textRectTwips) const {
    if (page < 1 || textRectTwips.width() <= 0 || textRectTwips.height() <= 0)
        return false;
    std::unique_ptr<QTextDocument> copy(doc_->clone());
    // The page rectangle given is the text area alone, so the document's own margin must not be
    // added inside it.
    copy->setDocumentMargin(0);
    const QSizeF area(TwipsToUnits(textRectTwips.width()), TwipsToUnits(textRectTwips.height()));
    copy->setPageSize(area);
    // Pages are counted on the copy, whose width and height differ from the screen's. Callers can
    // print page after page until this returns false.
    if (page > copy->pageCount())
        return false;
    QPaintDevice* dev = painter.device();
    // The document measures 96 units to the inch, so a device with 600 dots per inch is drawn at a
    // scale of 6.25.
    const qreal scale = dev ? dev->logicalDpiX() / 96.0 : 1.0;
    painter.save();
    painter.scale(scale, scale);
    painter.translate(TwipsToUnits(textRectTwips.left()), TwipsToUnits(textRectTwips.top()));
    painter.setClipRect(QRectF(QPointF(0, 0), area));
    // The copy is one tall strip of pages. Moving it up by the pages before brings the wanted one
    // under the clip, and the same band in ctx.clip spares drawing the rest.
    painter.translate(0, -(page - 1) * area.height());
    QAbstractTextDocumentLayout::PaintContext ctx;
    ctx.clip = QRectF(0, (page - 1) * area.height(), area.width(), area.height());
    ctx.palette.setColor(QPalette::Text, Qt::black);
    copy->documentLayout()->draw(&painter, ctx);
    painter.restore();
    return true;
}

// ---------------------------------------------------------------------------
// undo

UndoKind TextControl::GetUndoKind() const {
    // steps undone by the user's own keys, or dropped by a new text, go too
    const size_t steps = size_t(std::max(0, doc_->availableUndoSteps()));
    while (undoKinds_.size() > steps)
        undoKinds_.pop_back();
    if (steps == 0)
        return UndoKind::None;
    // Steps without an entry of their own fall back on the kind of the last edit seen.
    return undoKinds_.empty() ? lastEdit_ : undoKinds_.back();
}

bool TextControl::Undo() {
    if (!doc_->isUndoAvailable())
        return false;
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        // The document moves the given cursor to where the undone change was, and the item's caret
        // follows it through SetItemCursor.
        doc_->undo(&c);
        SetItemCursor(c);
        insertions_.clear(); // undo restores formats as they were
    }
    Flush();
    return true;
}

bool TextControl::CanRedo() const {
    return doc_->isRedoAvailable();
}

bool TextControl::Redo() {
    if (!doc_->isRedoAvailable())
        return false;
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        doc_->redo(&c);
        SetItemCursor(c);
        // As with undo, the returned text already has its field marks and breaks, so it must not
        // be treated as typing.
        insertions_.clear();
    }
    Flush();
    return true;
}

// ---------------------------------------------------------------------------
// fields

namespace {

// Takes the field mark off [from, to), a range of one format. A cursor over a
// paragraph or cell separator reports the next paragraph's format, and one
// over a cell's edge takes in the whole table: setting a format there would
// give other text that format. A separator's mark is overwritten with "no
// field" instead.
void ClearFieldMark(QTextCursor range, int from, int to) {
    const QChar first = range.document()->characterAt(from);
    if (to == from + 1 && (first == QChar::ParagraphSeparator || first.unicode() == 0xFDD0 ||
                           first.unicode() == 0xFDD1)) {
        QTextCharFormat none;
        none.setProperty(kFieldIdProperty, 0);
        range.mergeCharFormat(none);
        return;
    }
    QTextCharFormat cf = range.charFormat();
    cf.clearProperty(kFieldIdProperty);
    range.setCharFormat(cf);
}

bool IsSeparator(QChar c) {
    return c == QChar::ParagraphSeparator || c.unicode() == 0xFDD0 || c.unicode() == 0xFDD1;
}

// The first and last field id marked on the text in [from, to) (the link
// fields of the panes' pages are marks of their text).
int MarkedFieldFrom(const QTextDocument* doc, int from, int except, int* at) {
    for (QTextBlock b = doc->findBlock(from); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Only fragments that start at or behind `from` count. A field that began earlier and
            // reaches across it is not found here, so InsertFieldSpan looks for that case itself.
            if (f.position() < from)
                continue;
            const int id = f.charFormat().intProperty(kFieldIdProperty);
            if (id && id != except) {
                *at = f.position();
                return id;
            }
        }
    return 0;
}

} // namespace

// A field's span as its text counts it: the paragraph ends at its edges
// belong to no field.
std::pair<int, int> TextControl::FieldSpan(int id) const {
    int start = -1, end = -1;
    if (id <= 0)
        return {start, end};
    // A field is held in one of two ways: by a pair of cursors in keptFields_, or by a property on
    // its characters. Both give a half-open span, and {-1, -1} says that the field has no text.
    if (auto kept = keptFields_.find(id); kept != keptFields_.end()) {
        int s = kept->second.start.position(), e = kept->second.end.position();
        while (s < e && IsSeparator(doc_->characterAt(s)))
            ++s;
        while (e > s && IsSeparator(doc_->characterAt(e - 1)))
            --e;
        return s < e ? std::pair{s, e} : std::pair{start, end};
    }
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.charFormat().intProperty(kFieldIdProperty) != id)
                continue;
            // A marked field may be split into several fragments by bold or colour. The span runs
            // from the first of them to the end of the last.
            if (start < 0)
                start = f.position();
            end = f.position() + f.length();
        }
    return {start, end};
}

int TextControl::InsertField(quint32 number) {
    const QTextCursor c = ItemCursor();
    return InsertFieldSpan(c.selectionStart(), c.selectionEnd(), number);
}

int TextControl::InsertFieldIn(int start, int end, quint32 number) {
    const int length = TextLength();
    auto fix = [length](int v) { return v < 0 || v > length ? length : v; };
    return InsertFieldSpan(std::min(fix(start), fix(end)), std::max(fix(start), fix(end)), number);
}

int TextControl::InsertFieldSpan(int s, int e, quint32 number) {
    if (s >= e)
        return 0;
    // Fields do not overlap. Fields whose text is gone are dropped here, so
    // that the document does not move their edges for ever.
    for (auto it = keptFields_.begin(); it != keptFields_.end();) {
        const int a = it->second.start.position(), z = it->second.end.position();
        if (a >= z) {
            fieldNumbers_.erase(it->first);
            it = keptFields_.erase(it);
            continue;
        }
        // Spans that only touch are allowed: a field on 2 to 5 and another on 5 to 8 do not
        // overlap.
        if (a < e && s < z)
            return 0;
        ++it;
    }
    int at = 0;
    if (MarkedFieldFrom(doc_, s, 0, &at) && at < e)
        return 0;
    // Finds a marked field that begins before s and reaches into the new span, which the search
    // from s on passes over.
    for (QTextBlock b = doc_->findBlock(s); b.isValid() && b.position() < s; b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (f.position() < s && f.position() + f.length() > s &&
                f.charFormat().intProperty(kFieldIdProperty) != 0)
                return 0;
        }
    const int id = nextFieldId_++;
    fieldNumbers_[id] = number;
    // Text typed at the start pushes the start cursor along, and the end cursor is told to stay,
    // so text at either edge falls outside. Text typed between them moves the end and becomes part
    // of the field.
    KeptField field{RangeCursor(s, s), RangeCursor(e, e)};
    field.end.setKeepPositionOnInsert(true); // text put in at the end stays outside
    keptFields_.emplace(id, std::move(field));
    return id;
}

int TextControl::FieldAtPosition(int position) const {
    if (position < 0 || position >= TextLength())
        return 0;
    // A paragraph separator belongs to no field (a field's span never
    // counts it), even when it carries a field's mark.
    if (doc_->characterAt(position) == QChar::ParagraphSeparator)
        return 0;
    // The cursor pairs are asked first, since a field held by them leaves no trace in the
    // character format.
    for (const auto& [id, field] : keptFields_)
        if (position >= field.start.position() && position < field.end.position())
            return id;
    return RangeCursor(position, position + 1).charFormat().intProperty(kFieldIdProperty);
}

// The field under the selection's start; a caret just behind a field's last
// character still reports that field.
int TextControl::FieldAtSelection() const {
    const QTextCursor c = ItemCursor();
    const int s = c.selectionStart();
    if (int id = FieldAtPosition(s))
        return id;
    // The step back is made only for a bare caret: a selection starting right behind a field does
    // not count as being in it.
    if (!c.hasSelection())
        return FieldAtPosition(s - 1);
    return 0;
}

bool TextControl::FieldNumber(int id, quint32* number) const {
    auto it = fieldNumbers_.find(id);
    // The number may outlive the text it belonged to. A field without text is treated as unknown,
    // and *number is then left untouched.
    if (it == fieldNumbers_.end() || FieldSpan(id).first < 0)
        return false;
    *number = it->second;
    return true;
}

bool TextControl::SetFieldNumber(int id, quint32 number) {
    auto it = fieldNumbers_.find(id);
    if (it == fieldNumbers_.end() || FieldSpan(id).first < 0)
        return false;
    it->second = number;
    return true;
}

bool TextControl::GetFieldRange(int id, FieldRange* range) const {
    const auto [s, e] = FieldSpan(id);
    if (s < 0)
        return false;
    // The range counts characters from 1 with both ends included, unlike the span: a span of 4 to
    // 9 becomes 5 to 9.
    range->start = s + 1;
    range->end = e;
    return true;
}

QString TextControl::FieldText(int id) const {
    const auto [s, e] = FieldSpan(id);
    if (s < 0)
        return {};
    return TextRange(s, e - s);
}

// Removes the field and leaves its text. The span is read first, because it can no longer be found
// once the entry is gone.
bool TextControl::DeleteField(int id) {
    const auto [s, e] = FieldSpan(id);
    fieldNumbers_.erase(id);
    if (currentField_ == id)
        currentField_ = 0;
    // A field held by cursors put nothing into the text, so dropping its entry is enough and no
    // undo step arises. Only marks on characters need the edit below.
    if (keptFields_.erase(id) > 0 || s < 0)
        return s >= 0;
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextCursor c(doc_);
        c.beginEditBlock();
        // A field made over a paragraph's end also marked its paragraph
        // separator, which the field's span does not count.
        const int last = doc_->characterAt(e) == QChar::ParagraphSeparator ? e + 1 : e;
        for (int p = s; p < last; ++p) {
            // A paragraph's end (a table cell's start) has the next
            // paragraph's block format, the cell's format with it.
            const QTextBlock next = doc_->findBlock(p + 1);
            if (next.isValid() && next.position() == p + 1) {
                QTextCharFormat cf = next.charFormat();
                if (cf.intProperty(kFieldIdProperty) == id) {
                    cf.clearProperty(kFieldIdProperty);
                    QTextCursor(next).setBlockCharFormat(cf);
                }
                continue;
            }
            QTextCursor one = RangeCursor(p, p + 1);
            if (one.charFormat().intProperty(kFieldIdProperty) == id)
                ClearFieldMark(one, p, p + 1);
        }
        c.endEditBlock();
    }
    Flush();
    return true;
}

std::map<int, FieldRange> TextControl::FieldRanges() const {
    std::map<int, FieldRange> ranges;
    // Ranges count like those of GetFieldRange. Fields held by cursors whose text is gone are left
    // out.
    for (const auto& [id, field] : keptFields_) {
        FieldRange range;
        if (GetFieldRange(id, &range))
            ranges.emplace(id, range);
    }
    for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            const int id = f.charFormat().intProperty(kFieldIdProperty);
            if (id == 0)
                continue;
            // The first fragment of a field fixes its start, and each later one only moves the
            // end, so a single pass over the text measures all marked fields at once.
            auto [at, added] = ranges.try_emplace(id, FieldRange{f.position() + 1, 0});
            at->second.end = f.position() + f.length();
        }
    return ranges;
}

int TextControl::DeleteAllFields() {
    return DeleteFields({});
}

int TextControl::DeleteFields(const std::set<int>& ids) {
    // An empty set stands for all fields, which is how DeleteAllFields calls this. Id 0 means no
    // field and is never chosen.
    const auto chosen = [&ids](int id) { return id != 0 && (ids.empty() || ids.count(id)); };
    std::erase_if(keptFields_, [&chosen](const auto& kept) { return chosen(kept.first); });
    // Every stretch that carries a chosen field's mark, found in one pass and
    // cleared as one change (laid out once, not once per field). Each keeps
    // its own format but the mark: a paragraph's end (a table cell's start,
    // whose format is the cell's) is the next paragraph's block format.
    std::vector<std::pair<int, int>> marked;
    std::vector<QTextBlock> markedEnds;
    if (AnyFieldFormat(doc_)) {
        for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                if (chosen(f.charFormat().intProperty(kFieldIdProperty)))
                    marked.emplace_back(f.position(), f.position() + f.length());
            }
            const QTextBlock next = b.next();
            if (next.isValid() && chosen(next.charFormat().intProperty(kFieldIdProperty)))
                markedEnds.push_back(next);
        }
    }
    int count = 0;
    // The count is of fields that had a number, whether or not any text was left to them. It is
    // complete before the text is touched, so the early return below can give it.
    if (ids.empty()) {
        count = int(fieldNumbers_.size());
        fieldNumbers_.clear();
        currentField_ = 0;
    } else {
        for (int id : ids) {
            count += int(fieldNumbers_.erase(id));
            if (currentField_ == id)
                currentField_ = 0;
        }
    }
    if (marked.empty() && markedEnds.empty())
        return count;
    FormatOnly formatOnly(formatDepth_);
    {
        Internal in(internalDepth_);
        QTextCursor c(doc_);
        c.beginEditBlock();
        for (const auto& [from, to] : marked) {
            QTextCursor range = RangeCursor(from, to);
            QTextCharFormat cf = range.charFormat();
            cf.clearProperty(kFieldIdProperty);
            range.setCharFormat(cf);
        }
        for (const QTextBlock& next : markedEnds) {
            QTextCharFormat cf = next.charFormat();
            cf.clearProperty(kFieldIdProperty);
            QTextCursor(next).setBlockCharFormat(cf);
        }
        c.endEditBlock();
    }
    Flush();
    return count;
}

// Takes the nearest start from both kinds of field, leaving out `except`. A result of 0 means that
// there is none.
int TextControl::FieldFrom(int from, int except) const {
    int best = 0, bestAt = 0;
    for (const auto& [id, field] : keptFields_) {
        const auto [s, e] = FieldSpan(id);
        if (id != except && s >= from && (!best || s < bestAt)) {
            best = id;
            bestAt = s;
        }
    }
    int at = 0;
    if (const int marked = MarkedFieldFrom(doc_, from, except, &at);
        marked && (!best || at < bestAt))
        best = marked;
    return best;
}

int TextControl::FirstField() const {
    return FieldFrom(0, 0);
}

int TextControl::NextField(int id) const {
    const auto [s, e] = FieldSpan(id);
    // The search goes on from the end of this field, so a field that starts right there is the
    // next one. An unknown or empty field ends the walk with 0.
    return s < 0 ? 0 : FieldFrom(e, id);
}

int TextControl::NextImage(int from) const {
    for (QTextBlock b = doc_->findBlock(std::max(0, from)); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            // Neighbouring images of one format can share a fragment. A fragment that began
            // earlier but reaches past `from` therefore still counts, and the answer is then
            // `from` itself. -1 means no image follows.
            if (f.position() + f.length() <= from || !f.charFormat().isImageFormat())
                continue;
            return std::max(from, f.position());
        }
    return -1;
}

void TextControl::LoadHtml(const QString& html) {
    {
        Internal in(internalDepth_);
        FormatOnly formatOnly(formatDepth_);
        doc_->setHtml(html);
        keptFields_.clear();
        fieldNumbers_.clear();
        fieldLinks_.clear();
        currentField_ = 0;
        // one field per run of text under the same link
        struct Span {
            int start, end;
            QString href;
        };
        // Collected before any property is merged, as merging changes the fragments being walked.
        std::vector<Span> spans;
        for (QTextBlock b = doc_->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment f = it.fragment();
                const QTextCharFormat cf = f.charFormat();
                if (!cf.isAnchor() || cf.anchorHref().isEmpty())
                    continue;
                const int s = f.position(), e = s + f.length();
                // A bold word inside a link splits it into fragments. Pieces that follow each
                // other directly and have the same target are joined into one field; a gap or
                // another target starts a new one.
                if (!spans.empty() && spans.back().end == s && spans.back().href == cf.anchorHref())
                    spans.back().end = e;
                else
                    spans.push_back({s, e, cf.anchorHref()});
            }
        for (const Span& sp : spans) {
            const int id = nextFieldId_++;
            QTextCharFormat f;
            // Link fields are marks on the characters and not cursor pairs, so a page with many
            // links does not leave the document many cursors to move.
            f.setProperty(kFieldIdProperty, id);
            RangeCursor(sp.start, sp.end).mergeCharFormat(f);
            fieldNumbers_[id] = 0;
            fieldLinks_[id] = sp.href;
        }
        // The page and its marks were not made by the user, so there is nothing to undo.
        doc_->clearUndoRedoStacks();
        SetItemCursor(QTextCursor(doc_));
    }
    Flush();
}

QString TextControl::FieldLinkTarget(int id) const {
    auto it = fieldLinks_.find(id);
    return it == fieldLinks_.end() || FieldSpan(id).first < 0 ? QString() : it->second;
}

void TextControl::SetPaperColor(const QColor& color) {
    paper_ = color.isValid() ? color : QColor(Qt::white);
    viewport()->update();
}

// ---------------------------------------------------------------------------
// search

int TextControl::Find(const QString& text, int from, FindOptions options) {
    if (text.isEmpty())
        return -1;
    // The plain text has one character per position, so an index found in it can be used as a
    // document position, also across tables and display breaks.
    const QString plain = PlainText();
    const Qt::CaseSensitivity cs = options.matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    int pos = std::clamp(from, 0, int(plain.size()));
    while (true) {
        pos = int(plain.indexOf(text, pos, cs));
        if (pos < 0)
            return -1;
        if (options.wholeWord) {
            const bool before = pos > 0 && plain[pos - 1].isLetterOrNumber();
            const int after = pos + int(text.size());
            const bool behind = after < plain.size() && plain[after].isLetterOrNumber();
            if (before || behind) {
                // For a whole word, "art" inside "party" has letters on both sides and is passed
                // over. The search resumes one character on, so overlapping places are not missed.
                // It does not wrap round to the start.
                ++pos;
                continue;
            }
        }
        break;
    }
    if (options.select)
        SetSelection({pos, pos + int(text.size())});
    return pos;
}

// ---------------------------------------------------------------------------
// tables

QList<QTextTable*> TextControl::Tables() const {
    QList<QTextTable*> tables;
    // Walks all frames to the bottom, so tables within cells are found too. Sorting by position
    // makes the order that of the text, with an outer table before those inside it.
    std::function<void(QTextFrame*)> walk = [&](QTextFrame* frame) {
        for (QTextFrame* child : frame->childFrames()) {
            if (auto* t = qobject_cast<QTextTable*>(child))
                tables.append(t);
            walk(child);
        }
    };
    walk(doc_->rootFrame());
    std::sort(tables.begin(), tables.end(),
              [](QTextTable* a, QTextTable* b) { return a->firstPosition() < b->firstPosition(); });
    return tables;
}

QTextTable* TextControl::TableById(int id) const {
    const QList<QTextTable*> tables = Tables();
    // An id is the table's place in that order, counted from 1. It is not stored anywhere, so
    // inserting or removing a table shifts the ids of those behind it.
    return id >= 1 && id <= tables.size() ? tables[id - 1] : nullptr;
}

int TextControl::NextTable(int id) const {
    const int count = int(Tables().size());
    // Starting from 0 gives the first table, and 0 comes back after the last, so a loop can use
    // the same value for both ends.
    return id >= 0 && id < count ? id + 1 : 0;
}

TablePlace TextControl::TableAtCaret() const {
    TablePlace place;
    QTextTable* t = ItemCursor().currentTable();
    if (!t)
        return place;
    place.table = int(Tables().indexOf(t)) + 1;
    // Qt counts rows and columns from 0; callers here count from 1, as for table ids.
    const QTextTableCell cell = t->cellAt(ItemCursor());
    place.row = cell.row() + 1;
    place.column = cell.column() + 1;
    return place;
}

bool TextControl::TableSize(int id, int* rows, int* columns) const {
    QTextTable* t = TableById(id);
    if (!t)
        return false;
    *rows = t->rows();
    *columns = t->columns();
    return true;
}

bool TextControl::GetCellRange(int id, int row, int column, CellRange* range) const {
    QTextTable* t = TableById(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return false;
    const QTextTableCell cell = t->cellAt(row - 1, column - 1);
    range->first = cell.firstPosition();
    // The last position is that of the last character and not the one behind it. An empty cell
    // therefore gives a last value one below the first.
    range->last = cell.lastPosition() - 1;
    return true;
}

bool TextControl::InsertRow() {
    QTextTable* t = ItemCursor().currentTable();
    if (!t)
        return false;
    {
        Internal in(internalDepth_);
        const QTextTableCell cell = t->cellAt(ItemCursor());
        // The new row goes below the caret's row, so that row's index stays valid and the row
        // after it is the new one, where the caret then goes.
        t->insertRows(cell.row() + 1, 1);
        SetItemCursor(t->cellAt(cell.row() + 1, 0).firstCursorPosition());
    }
    Flush();
    return true;
}

bool TextControl::InsertTableRow(int columns) {
    if (columns < 1)
        return false;
    {
        Internal in(internalDepth_);
        QTextCursor c = ItemCursor();
        c.clearSelection();
        QTextTable* before = nullptr;
        // A table with as many columns that ends right before the caret gets one more row, so rows
        // added one after another there form one table. Any other case starts a table of its own.
        for (QTextTable* t : Tables())
            if (t->lastPosition() + 1 == c.position() && t->columns() == columns)
                before = t;
        if (before) {
            before->appendRows(1);
            SetItemCursor(before->cellAt(before->rows() - 1, 0).firstCursorPosition());
        } else {
            QTextTableFormat format;
            format.setBorder(1);
            format.setCellPadding(2);
            format.setCellSpacing(0);
            QTextTable* t = c.insertTable(1, columns, format);
            if (!t)
                return false;
            SetItemCursor(t->cellAt(0, 0).firstCursorPosition());
        }
    }
    Flush();
    return true;
}

bool TextControl::TableLayoutAt(int position, int* columns, int* kind,
                                std::vector<int>* edges) const {
    QTextCursor c(doc_);
    c.setPosition(std::clamp(position, 0, std::max(0, TextLength())));
    QTextTable* t = c.currentTable();
    if (!t)
        return false;
    const QTextTableCell cell = t->cellAt(c);
    // Each result is optional and is filled in only when its pointer is given. Without a table at
    // the position, none of them is touched.
    if (columns)
        *columns = t->columns();
    if (kind)
        *kind = cell.isValid() && cell.column() == 0 ? 1 : 0;
    if (edges)
        *edges = ColumnPositions(int(Tables().indexOf(t)) + 1);
    return true;
}

std::vector<int> TextControl::ColumnPositions(int id) const {
    std::vector<int> edges;
    QTextTable* t = TableById(id);
    if (!t)
        return edges;
    // Gives each column's right edge as a running sum: widths of 1000 and 1500 twips give 1000 and
    // 2500. A column without a fixed width is measured from its first paragraph in the top row.
    const QList<QTextLength> widths = t->format().columnWidthConstraints();
    int x = 0;
    for (int c = 0; c < t->columns(); ++c) {
        int w = 0;
        if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
            w = UnitsToTwips(widths[c].rawValue());
        else {
            const QTextTableCell cell = t->cellAt(0, c);
            w = 1440;
            if (cell.isValid()) {
                auto* layout = doc_->documentLayout();
                const QRectF r = layout->blockBoundingRect(doc_->findBlock(cell.firstPosition()));
                w = std::max(1, UnitsToTwips(r.width()));
            }
        }
        x += w;
        edges.push_back(x);
    }
    return edges;
}

bool TextControl::SetColumnPositions(int id, const std::vector<int>& rightEdges) {
    FormatOnly formatOnly(formatDepth_);
    QTextTable* t = TableById(id);
    if (!t || rightEdges.empty())
        return false;
    QList<QTextLength> widths;
    int prev = 0;
    for (int c = 0; c < t->columns(); ++c) {
        // Columns without an edge in the list get 1440 twips each: for two columns, {1000} means
        // edges at 1000 and 2440. All are checked before the table is changed, so a refusal leaves
        // it as it was.
        const int x = c < int(rightEdges.size()) ? rightEdges[c] : prev + 1440;
        if (x <= prev)
            return false; // edges must grow from left to right
        widths.append(QTextLength(QTextLength::FixedLength, TwipsToUnits(x - prev)));
        prev = x;
    }
    {
        Internal in(internalDepth_);
        QTextTableFormat f = t->format();
        f.setColumnWidthConstraints(widths);
        t->setFormat(f);
    }
    Flush();
    return true;
}

bool TextControl::GetCellAttributes(int id, int row, int column, CellAttributes* a) const {
    QTextTable* t = TableById(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return false;
    const QTextCharFormat f = t->cellAt(row - 1, column - 1).format();
    // A cell without a fill reports an invalid colour, and SetCellAttributes takes an invalid one
    // as no fill, so attributes read from one cell can be given to another.
    a->background = f.background().style() != Qt::NoBrush ? f.background().color() : QColor();
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignMiddle:
        a->verticalAlignment = Qt::AlignVCenter;
        break;
    case QTextCharFormat::AlignBottom:
        a->verticalAlignment = Qt::AlignBottom;
        break;
    default:
        a->verticalAlignment = Qt::AlignTop;
        break;
    }
    return true;
}

bool TextControl::SetCellAttributes(int id, int row, int column, const CellAttributes& a) {
    FormatOnly formatOnly(formatDepth_);
    QTextTable* t = TableById(id);
    if (!t || row < 1 || column < 1 || row > t->rows() || column > t->columns())
        return false;
    {
        Internal in(internalDepth_);
        QTextTableCell cell = t->cellAt(row - 1, column - 1);
        // Starts from the cell's present format, so attributes that are not set here, such as
        // borders and padding, stay.
        QTextTableCellFormat f = cell.format().toTableCellFormat();
        if (a.background.isValid())
            f.setBackground(a.background);
        else
            f.clearBackground();
        f.setVerticalAlignment(
            a.verticalAlignment == Qt::AlignVCenter  ? QTextCharFormat::AlignMiddle
            : a.verticalAlignment == Qt::AlignBottom ? QTextCharFormat::AlignBottom
                                                     : QTextCharFormat::AlignTop);
        cell.setFormat(f);
    }
    Flush();
    return true;
}

} // namespace lark
