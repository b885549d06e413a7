/*
 * Turns a document, or the text between two positions of it, into RTF bytes. A Writer lives for
 * one call: it walks the blocks, appends their text to a body buffer and, on the way, collects the
 * fonts, colours and lists they use. Only then is the header put together, because its tables must
 * name what the body refers to by number. Text passes through one pending run, so that
 * neighbouring pieces with the same formatting share a group; that run has to be flushed before
 * anything else goes into the body.
 */
#include "platform/textctl/rtf_writer.h"

#include "platform/textctl/text_format.h"

#include <QBuffer>
#include <QColor>
#include <QHash>
#include <QImage>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <vector>

namespace lark {
namespace {

// Good for a single Run: the tables and the body only grow and are never cleared. The document is
// borrowed and must outlive the object.
class Writer {
public:
    Writer(const QTextDocument* doc, int from, int to, bool partOnly)
        : doc_(doc), from_(from), to_(to) {
        // The position of the last paragraph mark: characterCount counts that mark too, so a
        // document holding just "abc" has 4 characters and end is 3. A negative or too large `to`
        // means up to here.
        const int end = doc->characterCount() - 1;
        if (to_ < 0 || to_ > end)
            to_ = end;
        // Needs to_ settled first, as it is the upper bound; a start behind the end becomes an
        // empty range.
        from_ = std::clamp(from_, 0, to_);
        // With partOnly even a range over the whole text is not whole, so its last paragraph is
        // written without a closing \par.
        whole_ = !partOnly && from_ == 0 && to_ == end;
        // The default font must be registered first: it gets index 0, which \deff0 in the header
        // names and which runs without a font family fall back to.
        Font(doc->defaultFont().family());
    }

    QByteArray Run() {
        // The short walk is taken only if no frame is near, since it goes from block to block and
        // would not notice a table.
        if (!whole_ && NoFrameNear())
            WriteRange();
        else
            WriteFrame(doc_->rootFrame());
        FlushRun(); // a range that ends right behind a display break
        QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < fonts_.size(); ++i)
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset0 " + Escape(fonts_[i]) + ";}";
        // The lone semicolon is entry 0, the automatic colour, so the collected colours count from
        // 1.
        out += "}\n{\\colortbl;";
        for (const QColor& c : colors_)
            out += "\\red" + QByteArray::number(c.red()) + "\\green" +
                   QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ";";
        out += "}\n";
        if (!lists_.empty()) {
            out += "{\\*\\listtable";
            for (size_t i = 0; i < lists_.size(); ++i) {
                out += "{\\list\\listtemplateid" + QByteArray::number(int(i + 1));
                QTextListFormat lf = lists_[i]->format();
                // All nine levels get the same numbering, because a paragraph refers to its list
                // with any \ilvl from 0 to 8, depending on the indent.
                for (int level = 0; level < 9; ++level) {
                    out += "{\\listlevel\\levelnfc" + QByteArray::number(Nfc(lf.style())) +
                           "\\levelstartat" +
                           QByteArray::number(lf.hasProperty(kListStartProperty)
                                                  ? lf.intProperty(kListStartProperty)
                                                  : 1) +
                           "{\\leveltext;}{\\levelnumbers;}}";
                }
                out += "\\listid" + QByteArray::number(int(i + 1)) + "}";
            }
            out += "}\n{\\*\\listoverridetable";
            // Paragraphs name a list by its \ls number. Override and list share the same number
            // here, the index in lists_ plus 1.
            for (size_t i = 0; i < lists_.size(); ++i)
                out += "{\\listoverride\\listid" + QByteArray::number(int(i + 1)) + "\\ls" +
                       QByteArray::number(int(i + 1)) + "}";
            out += "}\n";
        }
        out += body_;
        out += "}\n";
        return out;
    }

private:
    static int Nfc(QTextListFormat::Style s) { return ListNumberFormatCode(s); }

    int Font(const QString& family) {
        int i = fonts_.indexOf(family);
        if (i < 0) {
            fonts_.append(family);
            i = int(fonts_.size()) - 1;
        }
        return i;
    }

    // Returns the number for \cf and the like, adding the colour if it is new. rgb() leaves
    // transparency out, so colours that differ only in alpha share an entry.
    int Color(const QColor& c) {
        for (size_t i = 0; i < colors_.size(); ++i)
            if (colors_[i].rgb() == c.rgb())
                return int(i) + 1;
        colors_.push_back(c);
        return int(colors_.size());
    }

    static QByteArray Escape(const QString& s) {
        QByteArray out;
        out.reserve(s.size());
        for (QChar ch : s) {
            const char16_t u = ch.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                out += '\\';
                out += char(u);
            } else if (u == '\t') {
                // The blank ends the control word and is not text; without it a following letter
                // would be read as part of the word.
                out += "\\tab ";
            } else if (u == QChar::LineSeparator) {
                out += "\\line ";
            } else if (u == QChar::Nbsp) {
                out += "\\~";
            } else if (u >= 0x20 && u < 0x80) {
                out += char(u);
            } else if (u < 0x20) {
                // Other control characters, line feeds included, are dropped; tab was handled
                // above.
                continue;
            } else {
                const QByteArray b = Cp1252(ch);
                out += "\\u" + QByteArray::number(int(qint16(u)));
                if (b.isEmpty())
                    out += '?';
                else
                    out += "\\'" + QByteArray::number(uchar(b[0]), 16).rightJustified(2, '0');
            }
        }
        return out;
    }

    // The single windows-1252 byte for a character, or empty if there is none; the caller then
    // writes '?' as the fallback.
    static QByteArray Cp1252(QChar ch) {
        static QStringEncoder enc("windows-1252");
        // Half of a surrogate pair would be kept by the encoder as state for the next call, so it
        // is turned away before encoding.
        if (ch.isSurrogate() || !enc.isValid())
            return {};
        QByteArray b = enc.encode(QString(ch));
        if (enc.hasError()) {
            // The encoder is shared between calls, so an error must be cleared or it would be
            // reported for the next character too.
            enc.resetState();
            return {};
        }
        return b;
    }

    // Walks in document order. Frames that are not tables leave no trace of their own: their
    // paragraphs are written as if they stood in the text around them.
    void WriteFrame(const QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (QTextFrame* child = it.currentFrame()) {
                if (auto* table = qobject_cast<QTextTable*>(child))
                    WriteTable(table);
                else
                    WriteFrame(child);
            } else {
                WriteBlock(it.currentBlock(), false);
            }
        }
    }

    // The range is half open: the character at to_ is not part of it.
    bool Inside(int pos) const { return pos >= from_ && pos < to_; }

    // No table or other frame reaches the range (or touches its ends).
    bool NoFrameNear() const {
        // The direct children are enough, as deeper frames lie within them. The 1 added and taken
        // off covers the marker characters around a frame: with to_ at 20, a frame whose
        // firstPosition is 21 still counts as near.
        const QList<QTextFrame*> frames = doc_->rootFrame()->childFrames();
        return std::all_of(frames.begin(), frames.end(), [this](const QTextFrame* f) {
            return f->lastPosition() + 1 < from_ || f->firstPosition() - 1 > to_;
        });
    }

    // A part of the text outside every frame: only its own paragraphs are
    // visited, so that saving a sentence does not cost the whole text. The
    // paragraphs before and after it write nothing in the walk over all.
    void WriteRange() {
        // A block that starts exactly at to_ is still visited, but WriteBlock turns it away.
        for (QTextBlock b = doc_->findBlock(from_); b.isValid() && b.position() <= to_;
             b = b.next())
            WriteBlock(b, false);
    }

    void WriteTable(const QTextTable* table) {
        const bool whole = table->firstPosition() - 1 >= from_ && table->lastPosition() < to_ + 1;
        // A table that is only partly in the range is not written as a table; the covered
        // paragraphs of its cells become ordinary ones.
        if (!whole) {
            for (int r = 0; r < table->rows(); ++r)
                for (int c = 0; c < table->columns(); ++c) {
                    QTextTableCell cell = table->cellAt(r, c);
                    // A merged cell is returned for each position it spans; only its top left
                    // position counts, or its text would be written several times.
                    if (cell.row() != r || cell.column() != c)
                        continue;
                    for (auto it = cell.begin(); !it.atEnd(); ++it)
                        if (!it.currentFrame())
                            WriteBlock(it.currentBlock(), false);
                }
            return;
        }
        const QTextTableFormat tf = table->format();
        const QList<QTextLength> widths = tf.columnWidthConstraints();
        for (int r = 0; r < table->rows(); ++r) {
            body_ += "\\trowd\\trgaph60";
            // \cellx takes the right edge of a cell, not its width, so the widths are summed:
            // three columns without fixed widths give 3000, 6000 and 9000.
            int x = 0;
            for (int c = 0; c < table->columns(); ++c) {
                int w = 9000 / std::max(1, table->columns());
                if (c < widths.size() && widths[c].type() == QTextLength::FixedLength)
                    w = UnitsToTwips(widths[c].rawValue());
                x += w;
                QTextTableCell cell = table->cellAt(r, c);
                QTextCharFormat cf = cell.format();
                if (cf.background().style() != Qt::NoBrush)
                    body_ += "\\clcbpat" + QByteArray::number(Color(cf.background().color()));
                if (cf.verticalAlignment() == QTextCharFormat::AlignMiddle)
                    body_ += "\\clvertalc";
                else if (cf.verticalAlignment() == QTextCharFormat::AlignBottom)
                    body_ += "\\clvertalb";
                body_ += "\\clbrdrt\\brdrs\\clbrdrl\\brdrs\\clbrdrb\\brdrs\\clbrdrr\\brdrs\\cellx" +
                         QByteArray::number(x);
            }
            body_ += "\n";
            for (int c = 0; c < table->columns(); ++c) {
                QTextTableCell cell = table->cellAt(r, c);
                if (cell.row() != r || cell.column() != c) {
                    // Positions covered by a merged cell still get an empty cell, because a row
                    // needs as many \cell as it declared \cellx.
                    body_ += "\\pard\\intbl\\cell\n";
                    continue;
                }
                bool first = true;
                for (auto it = cell.begin(); !it.atEnd(); ++it) {
                    if (it.currentFrame())
                        continue;
                    // \par stands only between the paragraphs of a cell; the last one is ended by
                    // \cell.
                    if (!first)
                        body_ += "\\par\n";
                    first = false;
                    WriteBlock(it.currentBlock(), true);
                }
                body_ += "\\cell\n";
            }
            body_ += "\\row\n";
        }
    }

    // Writes the part of one paragraph that lies in the range. In a table the caller writes the
    // paragraph and cell ends, so no \par is added here.
    void WriteBlock(const QTextBlock& block, bool inTable) {
        const int bStart = block.position();
        const int bEnd = bStart + block.length() - 1; // position of the paragraph mark
        if (bEnd < from_ || bStart >= to_)
            return;
        if (bEnd == from_ && bStart < from_)
            return; // only the mark of a paragraph that began before the range
        const QTextBlockFormat bf = block.blockFormat();
        // A display break is no paragraph end: the text goes on in the
        // paragraph written before (see the end of this function).
        const bool continues = !inTable && DisplayBreakBefore(block) && Inside(bStart - 1);
        // If the mark before this block lies in the range, the previous call wrote a blank in its
        // place and left the run open. A new \pard here would cut that paragraph in two.
        if (!continues)
            WriteParagraphStart(block, bf, inTable);
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment frag = it.fragment();
            const int fs = frag.position();
            const int fe = fs + frag.length();
            // Clips the fragment to the range: for a fragment from 10 to 20 and a range from 14 to
            // 18, the text is mid(4, 4).
            const int a = std::max(fs, from_), b = std::min(fe, to_);
            if (a >= b)
                continue;
            if (frag.charFormat().isImageFormat()) {
                FlushRun();
                // Equal pictures side by side can form one fragment, with one character for each,
                // so the picture is written once per character.
                for (int i = a; i < b; ++i)
                    WritePicture(frag.charFormat().toImageFormat());
                continue;
            }
            WriteRun(frag.text().mid(a - fs, b - a), frag.charFormat());
        }
        // The paragraph mark belongs to the range when its position does.
        if (!inTable && (Inside(bEnd) || (whole_ && bEnd == to_))) {
            // The last mark of a whole document sits at to_, outside the half-open range, and is
            // let in by the second condition above. A display break is written as its blank
            // character, and the run stays open so that the next block can join it.
            const QTextBlock next = block.next();
            if (const char16_t blank = DisplayBreakBefore(next); blank && Inside(bEnd)) {
                WriteRun(QString(QChar(blank)), next.charFormat());
                return;
            }
            FlushRun();
            body_ += "\\par\n";
            return;
        }
        // Reached in a table cell, or when the range ends before the paragraph mark; text without
        // \par is left open for what follows.
        FlushRun();
    }

    // Resets the paragraph and character formatting, then states what differs from the defaults.
    // This is why zero margins and indents can be left out below.
    void WriteParagraphStart(const QTextBlock& block, const QTextBlockFormat& bf, bool inTable) {
        FlushRun();
        body_ += "\\pard\\plain";
        if (inTable)
            body_ += "\\intbl";
        switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignRight:
            body_ += "\\qr";
            break;
        case Qt::AlignHCenter:
            body_ += "\\qc";
            break;
        case Qt::AlignJustify:
            body_ += "\\qj";
            break;
        default:
            body_ += "\\ql";
            break;
        }
        // RTF has a single left indent, so margin, block indent and list indent are added up.
        double left = bf.leftMargin() + bf.indent() * doc_->indentWidth();
        if (QTextList* list = block.textList()) {
            left += list->format().indent() * doc_->indentWidth();
            size_t id = 0;
            // Lists are told apart by object, not by format, so two lists that look alike keep
            // their own numbering.
            while (id < lists_.size() && lists_[id] != list)
                ++id;
            if (id == lists_.size())
                lists_.push_back(list);
            // \listtext carries the finished marker as plain text for programs that do not build
            // lists themselves.
            body_ += "{\\listtext " + Escape(list->itemText(block)) + "\\tab}";
            // List indent 1 is level 0; the clamp keeps deeper lists within the nine levels of the
            // list table.
            body_ += "\\ls" + QByteArray::number(int(id + 1)) + "\\ilvl" +
                     QByteArray::number(std::clamp(list->format().indent() - 1, 0, 8));
        }
        if (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            body_ += "\\pagebb";
        if (left != 0)
            body_ += "\\li" + QByteArray::number(UnitsToTwips(left));
        if (bf.rightMargin() != 0)
            body_ += "\\ri" + QByteArray::number(UnitsToTwips(bf.rightMargin()));
        if (bf.textIndent() != 0)
            body_ += "\\fi" + QByteArray::number(UnitsToTwips(bf.textIndent()));
        if (bf.topMargin() != 0)
            body_ += "\\sb" + QByteArray::number(UnitsToTwips(bf.topMargin()));
        if (bf.bottomMargin() != 0)
            body_ += "\\sa" + QByteArray::number(UnitsToTwips(bf.bottomMargin()));
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            // With \slmult1 the value counts in 240ths of a line: 150 percent gives \sl360. 100
            // percent is the default and is left out.
            if (bf.lineHeight() != 100)
                body_ +=
                    "\\sl" + QByteArray::number(qRound(bf.lineHeight() * 240 / 100)) + "\\slmult1";
            break;
        case QTextBlockFormat::MinimumHeight:
            body_ += "\\sl" + QByteArray::number(UnitsToTwips(bf.lineHeight())) + "\\slmult0";
            break;
        case QTextBlockFormat::FixedHeight:
            // The minus sign makes the height exact; the positive value in the case above means at
            // least.
            body_ += "\\sl-" + QByteArray::number(UnitsToTwips(bf.lineHeight())) + "\\slmult0";
            break;
        default:
            break;
        }
        for (const QTextOption::Tab& tab : bf.tabPositions()) {
            // The kind of a tab must come before its \tx, which completes the tab stop; a left tab
            // needs no word.
            if (tab.type == QTextOption::RightTab)
                body_ += "\\tqr";
            else if (tab.type == QTextOption::CenterTab)
                body_ += "\\tqc";
            else if (tab.type == QTextOption::DelimiterTab)
                body_ += "\\tqdec";
            body_ += "\\tx" + QByteArray::number(UnitsToTwips(tab.position));
        }
        body_ += ' ';
    }

    // A picture of the document's resources, as PNG; one the document does
    // not hold is left out.
    void WritePicture(const QTextImageFormat& f) {
        const QVariant resource = doc_->resource(QTextDocument::ImageResource, QUrl(f.name()));
        QImage image = resource.value<QImage>();
        if (image.isNull())
            image = QImage(f.name()); // a file the document names
        if (image.isNull())
            return;
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        if (!image.save(&buffer, "PNG"))
            return;
        // The size set in the format wins over the pixel size. \picw and \pich keep the pixels,
        // the goal values the size to show.
        const qreal w = f.width() > 0 ? f.width() : image.width();
        const qreal h = f.height() > 0 ? f.height() : image.height();
        body_ += "{\\pict\\pngblip\\picw" + QByteArray::number(image.width()) + "\\pich" +
                 QByteArray::number(image.height()) + "\\picwgoal" +
                 QByteArray::number(UnitsToTwips(w)) + "\\pichgoal" +
                 QByteArray::number(UnitsToTwips(h)) + "\n";
        const QByteArray hex = png.toHex();
        // Breaks the hex digits into lines of 128, which is 64 bytes each; line ends within the
        // data carry no meaning.
        for (qsizetype i = 0; i < hex.size(); i += 128)
            body_ += hex.mid(i, 128) + "\n";
        body_ += "}";
    }

    // Translates the format to control words and either extends the pending run or starts a new
    // one. Comparing the finished words, not the formats, decides whether two pieces match.
    void WriteRun(const QString& text, const QTextCharFormat& f) {
        QByteArray props;
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty())
            props += "\\f" + QByteArray::number(Font(families.first()));
        // \fs counts half points, so 10.5 points become \fs21.
        if (f.hasProperty(QTextFormat::FontPointSize))
            props += "\\fs" + QByteArray::number(qRound(f.fontPointSize() * 2));
        // RTF knows only bold or not: weights from DemiBold up become bold, lighter ones are
        // written as normal.
        if (f.fontWeight() >= QFont::DemiBold)
            props += "\\b";
        if (f.fontItalic())
            props += "\\i";
        if (f.fontUnderline())
            props += "\\ul";
        if (f.fontStrikeOut())
            props += "\\strike";
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            props += "\\cf" + QByteArray::number(Color(f.foreground().color()));
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            props += "\\chcbpat" + QByteArray::number(Color(f.background().color()));
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            props += "\\super";
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            props += "\\sub";
        QString t = text;
        t.replace(QChar(0xFFFC), QString()); // objects are not carried
        // Neighbours that differ only in what the file does not carry (the
        // sentence fields, for one) make one run: the file does not change
        // with them.
        if (runOpen_ && props == runProps_) {
            runText_ += t;
            return;
        }
        FlushRun();
        runProps_ = props;
        runText_ = t;
        runOpen_ = true;
    }

    // Writes the pending run as a group of its own, so its formatting ends at the brace and need
    // not be switched off. Code that appends to body_ must call this first, or its output would
    // land before the waiting text.
    void FlushRun() {
        if (!runOpen_)
            return;
        // The blank only ends a control word; after a bare brace it would be text.
        body_ += "{" + runProps_ + (runProps_.isEmpty() ? "" : " ") + Escape(runText_) + "}";
        runOpen_ = false;
        runText_.clear();
    }

    const QTextDocument* doc_;
    int from_, to_;
    bool whole_ = true;
    // The position in these three tables is the number used in the body, so entries may only be
    // added at the end, never moved or removed.
    QStringList fonts_;
    std::vector<QColor> colors_;
    std::vector<QTextList*> lists_;
    QByteArray body_;
    bool runOpen_ = false; // a run waits for neighbours of the same format
    QByteArray runProps_;
    QString runText_;
};

} // namespace

QByteArray RtfWriter::Write(const QTextDocument* doc, int from, int to, bool partOnly) {
    return Writer(doc, from, to, partOnly).Run();
}

} // namespace lark
