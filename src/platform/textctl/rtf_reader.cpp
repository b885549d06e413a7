/*
 * Turns RTF bytes into text, formats, lists, tables and pictures at a text cursor. Parse walks the
 * bytes once and hands control words to Word and text bytes to PlainByte. Characters gather into
 * runs of the current paragraph, which EndParagraph emits at once or, inside a table, keeps until
 * EndRow builds the row. What a brace saves lives in GroupState, while paragraph properties and
 * the font, colour and list tables belong to the parser. RunCopy feeds the same emitting half from
 * a live document. FlushAtEnd must come last, since a paragraph without its closing mark is still
 * held then.
 */
#include "platform/textctl/rtf_reader.h"

#include "platform/textctl/text_format.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMap>
#include <QPointer>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

namespace lark {
namespace {

// A control word where it stands in the file. Names are compared by length
// first: a word is checked against a long list of names, most of them of
// another length.
struct RtfWord {
    // A view into the bytes being read, not a copy, so it holds only as long as they do.
    QByteArrayView text;
    // N counts the literal's closing zero: "par" has N = 4 and matches three bytes.
    template <std::size_t N> bool operator==(const char (&name)[N]) const {
        return text.size() == qsizetype(N - 1) && std::memcmp(text.data(), name, N - 1) == 0;
    }
};

bool LooksLikeRtf(const QByteArray& data) {
    int i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\r' || data[i] == '\n' || data[i] == '\t'))
        ++i;
    return data.mid(i, 5) == "{\\rtf";
}

// A single-byte code page as a table, so that \'xx needs no decoder state.
class ByteTable {
public:
    // Decodes the 256 byte values one at a time, once, so that a lookup is a plain index. A code
    // page without a decoder falls back to windows-1252, and if that is lacking too, byte n
    // becomes character n.
    explicit ByteTable(int codePage) {
        QByteArray name = "windows-" + QByteArray::number(codePage);
        if (codePage == 437 || codePage == 850)
            name = "IBM" + QByteArray::number(codePage);
        QStringDecoder dec(name.constData());
        if (!dec.isValid())
            dec = QStringDecoder("windows-1252");
        valid_ = dec.isValid();
        for (int i = 0; i < 256; ++i) {
            const char c = char(i);
            QString s = dec.decode(QByteArrayView(&c, 1));
            table_[i] = s.size() == 1 ? s[0] : QChar(0xFFFD);
        }
        if (!valid_)
            for (int i = 0; i < 256; ++i)
                table_[i] = QChar(i);
    }
    QChar operator[](unsigned char b) const { return table_[b]; }

private:
    std::array<QChar, 256> table_{};
    bool valid_ = false;
};

// Maps a font's \fcharset number to a code page. With 204 the font reads in 1251, so \'e0 becomes
// the Cyrillic letter U+0430.
int CharsetToCodePage(int charset) {
    switch (charset) {
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    default:
        return 0; // the document's code page
    }
}

// Where the content of a group goes. The value sits in GroupState, so nested groups inherit it and
// a closing brace brings back the outer one.
enum class Dest {
    Text,
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    FieldInst,
    Picture
};

// AddText compares whole states to decide whether a run goes on. A new attribute here is covered
// by the defaulted operator==, but must also be handled in CurrentCharFormat.
struct CharState {
    bool bold = false, italic = false, underline = false, strike = false;
    // Font -1 means the document's default font, 24 half-points are 12 pt, and colour 0 sets no
    // colour.
    int font = -1, halfPoints = 24, fg = 0, bg = 0;
    int vertical = 0; // 1 super, 2 sub
    bool operator==(const CharState&) const = default;
};

// Lengths are in twips. This state is not part of GroupState: a closing brace leaves it as it is,
// and \pard resets it.
struct ParaState {
    int align = 0; // 0 left, 1 right, 2 centre, 3 justify
    // The sign of sl carries meaning: positive is a minimum height, negative an exact one. With
    // slMult it is a multiple in which 240 is single spacing.
    int li = 0, ri = 0, fi = 0, sb = 0, sa = 0, sl = 0;
    bool slMult = false, inTable = false, pageBreakBefore = false;
    int ls = 0, ilvl = 0;
    std::vector<QTextOption::Tab> tabs;
    int pendingTabType = 0; // 0 left, 1 right, 2 centre, 3 decimal
};

struct GroupState {
    Dest dest = Dest::Text;
    CharState chr;
    int uc = 1;
    // Cleared at an opening brace, so a definition is committed by the group that began it and not
    // by a group nested in it.
    bool listDef = false, listLevelDef = false, overrideDef = false, fontDef = false;
};

struct Run {
    QString text;
    QTextCharFormat format;
};

struct Para {
    std::vector<Run> runs;
    ParaState props;
};

struct Cell {
    std::vector<Para> paras;
};

struct FontDef {
    QString name;
    // 0 means the font names no page and the document's applies.
    int codePage = 0;
};

// The number format of a list level that shows no number at all.
constexpr int kNfcNone = 255;

// The defaults, decimal numbers from 1, also serve a paragraph whose list is not defined.
struct ListLevelDef {
    int nfc = 0;
    int start = 1;
};

// Does one read and is then spent: nothing resets its members between calls of Run or RunCopy.
class Parser {
public:
    Parser(const QByteArray& data, QTextCursor& cursor, bool wholeDocument,
           const ProgressFunction& progress)
        : data_(data), cursor_(cursor), whole_(wholeDocument), progress_(progress) {}

    // Checks the signature before it touches the cursor, so a refused file leaves the text and the
    // selection alone. A file that ends early or nests too deeply still gives ok, with complete
    // set to false and what was read kept.
    RtfReadResult Run() {
        RtfReadResult result;
        int i = 0;
        while (i < data_.size() &&
               (data_[i] == ' ' || data_[i] == '\r' || data_[i] == '\n' || data_[i] == '\t'))
            ++i;
        if (!LooksLikeRtf(data_)) {
            result.error = QStringLiteral("The file is not an RTF document.");
            return result;
        }
        pos_ = i;
        // One edit block makes the whole insertion a single undo step; both ways out below must
        // close it.
        cursor_.beginEditBlock();
        if (cursor_.hasSelection())
            cursor_.removeSelectedText();
        Parse();
        if (cancelled_) {
            // Cancelling leaves the paragraphs emitted so far in the document; the one in progress
            // is dropped because FlushAtEnd does not run.
            cursor_.endEditBlock();
            result.cancelled = true;
            result.error = QStringLiteral("Reading the RTF document was cancelled.");
            return result;
        }
        FlushAtEnd();
        cursor_.endEditBlock();
        result.ok = true;
        if (depth_ > 0 || tooDeep_) {
            result.complete = false;
            result.error = tooDeep_ ? QStringLiteral("The RTF document is nested too deeply; it "
                                                     "was read as far as possible.")
                                    : QStringLiteral("The RTF document ends early; it was read "
                                                     "as far as it goes.");
        }
        return result;
    }

    // The text [from, to) of `source` inserted as reading what RtfWriter
    // writes of it (a part) inserts it, without the file: each step below
    // takes what the writer writes and this parser makes of it. False, with
    // nothing inserted, where the file would carry something this does not
    // follow (pictures, tables, font names the file changes).
    bool RunCopy(const QTextDocument* source, int from, int to) {
        // The document's count includes its final paragraph mark, which is not copied: "abc"
        // counts 4, so end is 3. A negative or too large `to` means up to that point.
        const int end = source->characterCount() - 1;
        if (to < 0 || to > end)
            to = end;
        from = std::clamp(from, 0, to);
        if (!CopyIsExact(source, from, to))
            return false;
        cursor_.beginEditBlock();
        if (cursor_.hasSelection())
            cursor_.removeSelectedText();
        defaultFont_ = CopyFont(source->defaultFont().family());
        colors_.assign(1, QColor()); // the table's first entry is "auto"
        const auto inside = [from, to](int pos) { return pos >= from && pos < to; };
        for (QTextBlock b = source->findBlock(from); b.isValid() && b.position() <= to;
             b = b.next()) {
            const int bStart = b.position();
            const int bEnd = bStart + b.length() - 1;
            // bEnd is the position of the block's mark. A block whose text ends where the range
            // begins is passed over: with text at 0 to 4 and its mark at 5, a range from 5 starts
            // with the next block, while an empty block at 5 is kept.
            if (bEnd < from || bStart >= to || (bEnd == from && bStart < from))
                continue;
            // After a display break inside the range the block continues the paragraph before it,
            // so the properties taken for the earlier block stay in force.
            if (!(DisplayBreakBefore(b) && inside(bStart - 1)))
                paraProps_ = CopyParagraph(source, b);
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                const int fs = frag.position();
                // Cuts the fragment to the range: one at 10 with length 8 and a range of 12 to 15
                // gives mid(2, 3).
                const int a = std::max(fs, from), z = std::min(fs + frag.length(), to);
                if (a < z)
                    CopyRun(frag.text().mid(a - fs, z - a), frag.charFormat());
            }
            if (inside(bEnd)) {
                const QTextBlock next = b.next();
                // A display break is copied as one blank in the next block's format instead of a
                // paragraph mark.
                if (const char16_t blank = DisplayBreakBefore(next)) {
                    CopyRun(QString(QChar(blank)), next.charFormat());
                    continue;
                }
                state_.chr = CharState{}; // the mark of an empty paragraph
                EndParagraph();
            }
        }
        state_.chr = CharState{};
        FlushAtEnd();
        cursor_.endEditBlock();
        return true;
    }

private:
    // The range holds nothing but text and paragraphs outside tables and
    // frames, and each font name goes through the file unchanged.
    static bool CopyIsExact(const QTextDocument* source, int from, int to) {
        // A frame's boundary characters lie one before its first and one after its last position,
        // so touching them counts as well. Nested frames lie inside the top-level ones checked
        // here.
        const QList<QTextFrame*> frames = source->rootFrame()->childFrames();
        for (const QTextFrame* f : frames)
            if (!(f->lastPosition() + 1 < from || f->firstPosition() - 1 > to))
                return false;
        if (!PlainFontName(source->defaultFont().family()))
            return false;
        for (QTextBlock b = source->findBlock(from); b.isValid() && b.position() <= to;
             b = b.next()) {
            // CopyParagraph marks a fixed height by a negative sl. A height that is itself
            // negative would turn positive there and read as a minimum height.
            const QTextBlockFormat bf = b.blockFormat();
            if (bf.lineHeightType() == QTextBlockFormat::FixedHeight && bf.lineHeight() < 0)
                return false;
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextFragment frag = it.fragment();
                if (frag.position() >= to || frag.position() + frag.length() <= from)
                    continue;
                const QTextCharFormat f = frag.charFormat();
                if (f.isImageFormat())
                    return false;
                const QStringList families = f.fontFamilies().toStringList();
                if (!families.isEmpty() && !PlainFontName(families.first()))
                    return false;
            }
        }
        return true;
    }

    // Printable ASCII without the characters that end or escape a name.
    static bool PlainFontName(const QString& name) {
        return std::all_of(name.begin(), name.end(), [](QChar c) {
            const char16_t u = c.unicode();
            return u >= 0x20 && u < 0x7F && u != ';' && u != '{' && u != '}' && u != '\\';
        });
    }

    // The font table's entry for a family, as its name is read back.
    int CopyFont(const QString& family) {
        // Families are looked up by their untouched name, while the stored name is trimmed as
        // FlushFontName does. tablesVersion_ can stay: a new entry has a new index, so no cached
        // run format refers to it.
        for (auto it = copyFonts_.cbegin(); it != copyFonts_.cend(); ++it)
            if (it->second == family)
                return it->first;
        const int index = int(copyFonts_.size());
        copyFonts_.emplace_back(index, family);
        FontDef def;
        def.name = family.trimmed();
        fonts_[index] = def;
        return index;
    }

    // Alpha is dropped, and equal colours are not looked up. Two runs in the same red get
    // different indexes, yet AddText still joins them because it then compares the finished
    // formats.
    int CopyColor(const QColor& c) {
        colors_.push_back(QColor(c.red(), c.green(), c.blue()));
        return int(colors_.size()) - 1;
    }

    // Expresses a block's format in the values that control words would set, so that
    // ApplyBlockFormat serves both ways in.
    ParaState CopyParagraph(const QTextDocument* source, const QTextBlock& block) {
        const QTextBlockFormat bf = block.blockFormat();
        ParaState pp;
        switch (bf.alignment() & Qt::AlignHorizontal_Mask) {
        case Qt::AlignRight:
            pp.align = 1;
            break;
        case Qt::AlignHCenter:
            pp.align = 2;
            break;
        case Qt::AlignJustify:
            pp.align = 3;
            break;
        default:
            break;
        }
        // Block indent and list indent are folded into one left margin. AttachList takes the
        // list's part off again: with an indent width of 40, a first-level item without a margin
        // goes in as 40 and ends at 0.
        double left = bf.leftMargin() + bf.indent() * source->indentWidth();
        if (QTextList* list = block.textList()) {
            const QTextListFormat lf = list->format();
            left += lf.indent() * source->indentWidth();
            auto known = std::find(copyLists_.begin(), copyLists_.end(), list);
            if (known == copyLists_.end()) {
                copyLists_.push_back(list);
                known = copyLists_.end() - 1;
                // Ids begin at 1 because ls 0 stands for no list.
                const int id = int(known - copyLists_.begin()) + 1;
                ListLevelDef level;
                level.nfc = ListNumberFormatCode(lf.style());
                level.start = lf.hasProperty(kListStartProperty)
                                  ? std::clamp(lf.intProperty(kListStartProperty), 0, 32767)
                                  : 1;
                // The same definition fills the nine levels, so LevelOf finds it whichever ilvl
                // the list's indent gives.
                lists_[id] = std::vector<ListLevelDef>(9, level);
                overrides_[id] = id;
            }
            pp.ls = int(known - copyLists_.begin()) + 1;
            // Indent 1 is level 0; ListFormat adds the 1 back.
            pp.ilvl = std::clamp(lf.indent() - 1, 0, 8);
        }
        pp.pageBreakBefore = (bf.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore) != 0;
        if (left != 0)
            pp.li = ClampTwips(UnitsToTwips(left));
        if (bf.rightMargin() != 0)
            pp.ri = ClampTwips(UnitsToTwips(bf.rightMargin()));
        if (bf.textIndent() != 0)
            pp.fi = ClampTwips(UnitsToTwips(bf.textIndent()));
        if (bf.topMargin() != 0)
            pp.sb = ClampTwips(UnitsToTwips(bf.topMargin()));
        if (bf.bottomMargin() != 0)
            pp.sa = ClampTwips(UnitsToTwips(bf.bottomMargin()));
        switch (bf.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            if (bf.lineHeight() != 100) {
                // 150 % becomes 360, which ApplyBlockFormat turns back into 360 * 100 / 240 = 150.
                // For 100 % sl stays 0 and no line height is set.
                pp.sl = ClampTwips(qRound(bf.lineHeight() * 240 / 100));
                pp.slMult = true;
            }
            break;
        case QTextBlockFormat::MinimumHeight:
            pp.sl = ClampTwips(UnitsToTwips(bf.lineHeight()));
            break;
        case QTextBlockFormat::FixedHeight:
            // The minus sign is what tells an exact height from a minimum one.
            pp.sl = ClampTwips(-UnitsToTwips(bf.lineHeight()));
            break;
        default:
            break;
        }
        static const QTextOption::TabType kinds[] = {QTextOption::LeftTab, QTextOption::RightTab,
                                                     QTextOption::CenterTab,
                                                     QTextOption::DelimiterTab};
        for (const QTextOption::Tab& tab : bf.tabPositions()) {
            if (pp.tabs.size() >= 64)
                break;
            const int type = tab.type == QTextOption::RightTab       ? 1
                             : tab.type == QTextOption::CenterTab    ? 2
                             : tab.type == QTextOption::DelimiterTab ? 3
                                                                     : 0;
            // The position goes to twips and back so that it carries the same rounding as a
            // position read from a file.
            QTextOption::Tab read(TwipsToUnits(ClampTwips(UnitsToTwips(tab.position))),
                                  kinds[type]);
            if (type == 3)
                read.delimiter = QChar(',');
            pp.tabs.push_back(read);
        }
        return pp;
    }

    // One fragment's text in its format, as its run in the file is read.
    void CopyRun(const QString& text, const QTextCharFormat& f) {
        CharState c;
        const QStringList families = f.fontFamilies().toStringList();
        if (!families.isEmpty())
            c.font = CopyFont(families.first());
        // Sizes are carried in half-points: 10.3 pt gives 21 and is inserted as 10.5 pt.
        if (f.hasProperty(QTextFormat::FontPointSize))
            c.halfPoints = std::clamp(qRound(f.fontPointSize() * 2), 2, 3276);
        // Weights from DemiBold up become bold; lighter ones are read as normal.
        c.bold = f.fontWeight() >= QFont::DemiBold;
        c.italic = f.fontItalic();
        c.underline = f.fontUnderline();
        c.strike = f.fontStrikeOut();
        if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
            c.fg = CopyColor(f.foreground().color());
        if (f.hasProperty(QTextFormat::BackgroundBrush) && f.background().style() != Qt::NoBrush)
            c.bg = CopyColor(f.background().color());
        if (f.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            c.vertical = 1;
        else if (f.verticalAlignment() == QTextCharFormat::AlignSubScript)
            c.vertical = 2;
        // Control characters and objects are not carried.
        QString kept;
        kept.reserve(text.size());
        for (QChar ch : text)
            if ((ch.unicode() >= 0x20 || ch == u'\t') && ch != QChar::ObjectReplacementCharacter)
                kept += ch;
        if (kept.isEmpty())
            return;
        state_.chr = c;
        AddText(kept);
    }

    // ---- tokenizer -------------------------------------------------------
    void Parse() {
        // Reads until the root group closes, the nesting limit is hit, the caller cancels or the
        // data ends. Text goes to PlainByte byte by byte, while ControlWord moves pos_ past what
        // it reads.
        const int n = int(data_.size());
        int nextReport = kReportBytes;
        while (pos_ < n) {
            if (pos_ >= nextReport && progress_) {
                nextReport = pos_ + kReportBytes;
                if (!progress_(pos_, n)) {
                    cancelled_ = true;
                    return;
                }
            }
            const char c = data_[pos_];
            if (c == '{') {
                ++pos_;
                // Tested before the push, so the stack does not grow past the limit; the read
                // stops here and Run reports it incomplete.
                if (depth_ >= RtfReader::kMaxDepth) {
                    tooDeep_ = true;
                    return;
                }
                stack_.push_back(state_);
                ++depth_;
                state_.listDef = state_.listLevelDef = state_.overrideDef = state_.fontDef = false;
                // Word opens destinations while this is set; the group's first word or byte ends
                // it.
                groupStart_ = true;
                continue;
            }
            if (c == '}') {
                ++pos_;
                EndGroup();
                if (depth_ == 0 && sawRoot_)
                    return; // the document's outer group is closed
                continue;
            }
            if (depth_ == 0) {
                ++pos_; // text outside every group is not part of the document
                continue;
            }
            sawRoot_ = true;
            if (c == '\\') {
                ++pos_;
                ControlWord();
                if (!ignorableNext_)
                    groupStart_ = false; // "\*" keeps the group's first word a destination
                continue;
            }
            groupStart_ = false;
            ++pos_;
            // Line breaks in the source are layout of the file, not text; paragraphs come from
            // \par.
            if (c == '\r' || c == '\n')
                continue;
            PlainByte(static_cast<unsigned char>(c));
        }
    }

    // Commits whatever the closing group defined, then restores the outer state. The commits come
    // first because they read the flags and destination of the group that is closing.
    void EndGroup() {
        if (depth_ == 0)
            return; // a stray closing brace is ignored
        FlushFontName();
        if (state_.dest == Dest::ColorTable && colorPending_)
            CommitColor();
        if (state_.listLevelDef)
            curList_.push_back(curLevel_);
        // The \listid may come after the levels, so they wait in curList_ until the group ends. A
        // list without an id is dropped.
        if (state_.listDef) {
            if (curListId_ != 0)
                lists_[curListId_] = curList_;
            curList_.clear();
            curListId_ = 0;
        }
        if (state_.overrideDef && overrideId_ != 0 && overrideLs_ != 0)
            overrides_[overrideLs_] = overrideId_;
        // A picture group can hold groups of its own; the picture is complete when the outermost
        // one with that destination closes.
        const bool pictureEnds =
            state_.dest == Dest::Picture && stack_.back().dest != Dest::Picture;
        state_ = stack_.back();
        if (pictureEnds)
            EndPicture();
        stack_.pop_back();
        --depth_;
    }

    // Reads a name, an optional signed number and one delimiting blank, then passes them to Word.
    // A character that is not a letter makes it a control symbol instead.
    void ControlWord() {
        const int n = int(data_.size());
        if (pos_ >= n)
            return;
        const char c = data_[pos_];
        if (!IsAlpha(c)) {
            ++pos_;
            ControlSymbol(c);
            return;
        }
        const int start = pos_;
        while (pos_ < n && IsAlpha(data_[pos_]) && pos_ - start < 32)
            ++pos_;
        while (pos_ < n && IsAlpha(data_[pos_]))
            ++pos_; // over-long words are cut, not trusted
        const RtfWord word{QByteArrayView(data_.constData() + start, std::min(pos_ - start, 32))};
        bool hasParam = false;
        bool negative = false;
        long long param = 0;
        // A minus sign belongs to the word if a digit follows; otherwise it is left in the text.
        if (pos_ < n && data_[pos_] == '-' && pos_ + 1 < n && IsDigit(data_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        while (pos_ < n && IsDigit(data_[pos_])) {
            hasParam = true;
            // Digits past this bound are consumed but not added, so a long number cannot overflow;
            // the clamp below brings the value into int range.
            if (param < 100000000000LL)
                param = param * 10 + (data_[pos_] - '0');
            ++pos_;
        }
        // One blank ends the word and is not text; a second one is kept.
        if (pos_ < n && data_[pos_] == ' ')
            ++pos_;
        if (negative)
            param = -param;
        // Parameters are 16-bit signed in practice; anything beyond is clamped.
        const int p = int(std::clamp<long long>(param, -2000000000LL, 2000000000LL));
        if (word == "bin") {
            // raw bytes follow; they may hold braces and must not be parsed
            ignorableNext_ = false;
            // The count is held between 0 and the bytes left, so pos_ runs neither past the data
            // nor backwards.
            pos_ += int(std::clamp<long long>(param, 0, n - pos_));
            return;
        }
        Word(word, hasParam, p);
    }

    // Handles a backslash followed by a non-letter. Except for \* itself, a symbol ends the effect
    // of a preceding \*.
    void ControlSymbol(char c) {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            AddChar(QChar(c));
            break;
        case '~':
            AddChar(QChar(0xA0));
            break;
        case '_':
            AddChar(QChar(0x2011));
            break;
        case '-':
            break; // optional hyphen
        case '*':
            ignorableNext_ = true;
            return;
        case '\'': {
            const int n = int(data_.size());
            int v = 0, digits = 0;
            // Takes up to two hex digits: \'e9 gives 14 * 16 + 9 = 233. Without a digit nothing is
            // added.
            while (digits < 2 && pos_ < n && IsHex(data_[pos_])) {
                v = v * 16 + HexValue(data_[pos_]);
                ++pos_;
                ++digits;
            }
            if (digits > 0)
                HexByte(static_cast<unsigned char>(v));
            break;
        }
        case '\r':
        case '\n':
            // A backslash before a line end means \par.
            Word(RtfWord{"par"}, false, 0);
            break;
        default:
            break;
        }
        ignorableNext_ = false;
    }

    // ---- destinations and text ----------------------------------------------
    void PlainByte(unsigned char b) {
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        switch (state_.dest) {
        case Dest::FontTable:
            // The semicolon closes a name, so one table can list several fonts without groups.
            if (b == ';')
                FlushFontName();
            else
                fontName_.append(char(b));
            return;
        case Dest::ColorTable:
            if (b == ';')
                CommitColor();
            return;
        case Dest::Text:
            AddChar(ByteToChar(b));
            return;
        case Dest::Picture:
            if (IsHex(char(b)) && pictHex_.size() < kMaxPictureHex)
                pictHex_.append(char(b));
            return;
        default:
            return;
        }
    }

    // A picture as its own run: the object character in an image format
    // that names the picture, which the document keeps as a resource.
    void EndPicture() {
        // Word sets the kind for PNG and JPEG; another format leaves it empty and adds nothing.
        if (pictKind_.isEmpty() || pictHex_.isEmpty())
            return; // a format we do not draw
        QImage image;
        if (!image.loadFromData(QByteArray::fromHex(pictHex_)))
            return;
        QTextDocument* doc = cursor_.document();
        // Shared by the parsers of the process and atomic, so that two reads, even in different
        // threads, do not give two pictures the same name.
        static std::atomic<int> pictures{0};
        const QString name = QStringLiteral("rtfpict:%1").arg(++pictures);
        doc->addResource(QTextDocument::ImageResource, QUrl(name), image);
        QTextImageFormat format;
        format.setName(name);
        if (pictWidthTwips_ > 0)
            format.setWidth(TwipsToUnits(pictWidthTwips_));
        if (pictHeightTwips_ > 0)
            format.setHeight(TwipsToUnits(pictHeightTwips_));
        para_.runs.push_back({QString(QChar::ObjectReplacementCharacter), format});
        lastRunValid_ = false; // text after the picture starts a run of its own
        paraHasContent_ = true;
        pictHex_.clear();
    }

    // An escaped byte is content and not syntax: an escaped semicolon becomes part of a font name,
    // where a plain one would end it.
    void HexByte(unsigned char b) {
        if (skipFallback_ > 0) {
            --skipFallback_;
            return;
        }
        if (state_.dest == Dest::FontTable) {
            fontName_.append(char(b));
            return;
        }
        if (state_.dest == Dest::Text)
            AddChar(ByteToChar(b));
    }

    // The code page is that of the current font, or the document's where the font is unknown or
    // names none. Bytes below 0x80 are taken as ASCII whatever the page.
    QChar ByteToChar(unsigned char b) {
        int cp = docCodePage_;
        if (state_.chr.font >= 0) {
            auto it = fonts_.constFind(state_.chr.font);
            if (it != fonts_.constEnd() && it->codePage != 0)
                cp = it->codePage;
        }
        if (b < 0x80)
            return QChar(b);
        return Table(cp)[b];
    }

    // Builds a table at its first use and keeps it, so the reference stays valid as long as the
    // parser.
    const ByteTable& Table(int cp) {
        auto it = tables_.find(cp);
        if (it == tables_.end())
            it = tables_.emplace(cp, std::make_unique<ByteTable>(cp)).first;
        return *it->second;
    }

    void AddChar(QChar ch) {
        skipFallback_ = 0;
        if (state_.dest != Dest::Text)
            return;
        if (ch.unicode() < 0x20 && ch != QChar('\t'))
            return; // control characters are not text
        AddText(ch);
    }

    // Text in the character state of the run before it joins that run
    // without its format being built again: most characters of a file do.
    template <typename Text> void AddText(const Text& s) {
        auto& runs = para_.runs;
        // The cheap test: the state, the font and colour tables and the default font must be those
        // the last run was built with. A changed table can give the same index another font or
        // colour.
        if (!runs.empty() && lastRunValid_ && lastRunState_ == state_.chr &&
            lastRunTables_ == tablesVersion_ && lastRunDefaultFont_ == defaultFont_) {
            runs.back().text += s;
            paraHasContent_ = true;
            return;
        }
        QTextCharFormat fmt = CurrentCharFormat();
        // Different states can give the same format, as \cf0 and a \cf whose index is not in the
        // table do; such text still joins the run.
        if (!runs.empty() && runs.back().format == fmt)
            runs.back().text += s;
        else
            runs.push_back({QString(s), fmt});
        lastRunValid_ = true;
        lastRunState_ = state_.chr;
        lastRunTables_ = tablesVersion_;
        lastRunDefaultFont_ = defaultFont_;
        paraHasContent_ = true;
    }

    // Leaves out what the file does not settle: a font missing from the table or without a name
    // sets no family, and a colour index that is 0, out of range or "auto" sets no colour.
    QTextCharFormat CurrentCharFormat() {
        const CharState& c = state_.chr;
        QTextCharFormat f;
        int font = c.font >= 0 ? c.font : defaultFont_;
        auto it = fonts_.constFind(font);
        if (it != fonts_.constEnd() && !it->name.isEmpty())
            f.setFontFamilies(QStringList{it->name});
        f.setFontPointSize(std::clamp(c.halfPoints, 2, 3276) / 2.0);
        if (c.bold)
            f.setFontWeight(QFont::Bold);
        if (c.italic)
            f.setFontItalic(true);
        if (c.underline)
            f.setFontUnderline(true);
        if (c.strike)
            f.setFontStrikeOut(true);
        if (c.fg > 0 && c.fg < int(colors_.size()) && colors_[c.fg].isValid())
            f.setForeground(colors_[c.fg]);
        if (c.bg > 0 && c.bg < int(colors_.size()) && colors_[c.bg].isValid())
            f.setBackground(colors_[c.bg]);
        if (c.vertical == 1)
            f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        else if (c.vertical == 2)
            f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        return f;
    }

    // Called at a semicolon, before a new \f, at a group's end and at the end of the read.
    // Clearing fontDef makes a repeated call do nothing, so a font is not stored twice.
    void FlushFontName() {
        if (state_.dest != Dest::FontTable || !state_.fontDef)
            return;
        QString name = QString::fromLatin1(fontName_).trimmed();
        if (!name.isEmpty() && curFont_ >= 0) {
            fonts_[curFont_].name = name;
            fonts_[curFont_].codePage = curFontCp_;
            ++tablesVersion_;
        }
        fontName_.clear();
        state_.fontDef = false;
    }

    // Called at a semicolon: \colortbl;\red255\green0\blue0; gives an invalid entry 0 and red as
    // entry 1. No component since the last semicolon is what marks the auto entry.
    void CommitColor() {
        ++tablesVersion_;
        if (colorPending_)
            colors_.push_back(QColor(red_, green_, blue_));
        else
            colors_.push_back(QColor()); // the "auto" entry
        colorPending_ = false;
        red_ = green_ = blue_ = 0;
    }

    // ---- control words --------------------------------------------------------
    void Word(const RtfWord& w, bool hasParam, int p) {
        // Taken and cleared here, before the branches that return, so \* affects just this one
        // word.
        const bool ignorable = ignorableNext_;
        ignorableNext_ = false;
        const bool atGroupStart = groupStart_;

        // Destinations: each one opens its group.
        if (atGroupStart) {
            if (w == "fonttbl") {
                state_.dest = Dest::FontTable;
                return;
            }
            if (w == "colortbl") {
                state_.dest = Dest::ColorTable;
                colors_.clear();
                ++tablesVersion_;
                return;
            }
            if (w == "listtable") {
                state_.dest = Dest::ListTable;
                return;
            }
            if (w == "listoverridetable") {
                state_.dest = Dest::ListOverrideTable;
                return;
            }
            if (w == "fldinst") {
                state_.dest = Dest::FieldInst;
                return;
            }
            if (w == "fldrslt" || w == "field") {
                return; // a field keeps its shown text
            }
            // Outside body text, as in a skipped group, \pict goes on to the skip list instead.
            if (w == "pict" && state_.dest == Dest::Text) {
                state_.dest = Dest::Picture;
                pictHex_.clear();
                pictKind_.clear();
                pictWidthTwips_ = pictHeightTwips_ = 0;
                return;
            }
            // Comes before the skip test, as \shppict is usually written with \*, which would skip
            // it.
            if (w == "shppict" && state_.dest == Dest::Text)
                return; // its picture is read; the one in nonshppict is skipped
            if (w == "list" && state_.dest == Dest::ListTable) {
                state_.listDef = true;
                curList_.clear();
                curListId_ = 0;
                return;
            }
            if (w == "listlevel" && state_.dest == Dest::ListTable) {
                state_.listLevelDef = true;
                curLevel_ = ListLevelDef{};
                return;
            }
            if (w == "listoverride" && state_.dest == Dest::ListOverrideTable) {
                state_.overrideDef = true;
                overrideId_ = overrideLs_ = 0;
                return;
            }
            // A font in a group of its own, as in {\f0 Arial;}. The entry is created empty and
            // named later by FlushFontName.
            if (state_.dest == Dest::FontTable && w == "f") {
                state_.fontDef = true;
                curFont_ = p;
                curFontCp_ = 0;
                fontName_.clear();
                fonts_[p] = FontDef{};
                ++tablesVersion_;
                return;
            }
            // A destination marked by \* that no branch above took is dropped with its content;
            // one without the mark is dropped if it is in the list. Other words go on as ordinary
            // ones.
            if (ignorable || IsSkippedDestination(w)) {
                state_.dest = Dest::Skip;
                return;
            }
        }
        // Formatting words in skipped text must not reach the paragraph being read.
        if (state_.dest == Dest::Skip || state_.dest == Dest::FieldInst)
            return;
        if (state_.dest == Dest::Picture) {
            if (w == "pngblip" || w == "jpegblip")
                pictKind_ = w.text.toByteArray();
            else if (w == "picwgoal" && hasParam)
                pictWidthTwips_ = p;
            else if (w == "pichgoal" && hasParam)
                pictHeightTwips_ = p;
            return;
        }

        if (state_.dest == Dest::FontTable) {
            if (w == "f") {
                // Fonts listed without groups: the next \f ends the one before.
                FlushFontName();
                state_.fontDef = true;
                curFont_ = p;
                curFontCp_ = 0;
                fonts_[p] = FontDef{};
                ++tablesVersion_;
            } else if (w == "fcharset") {
                curFontCp_ = CharsetToCodePage(p);
            } else if (w == "cpg") {
                // \cpg and \fcharset set the same field, so the later one counts.
                curFontCp_ = p > 0 && p < 65536 ? p : 0;
            } else if (w == "u" || w == "'") {
                // non-ASCII font names are rare; keep the ASCII part
            }
            return;
        }
        if (state_.dest == Dest::ColorTable) {
            colorPending_ = true;
            const int v = std::clamp(p, 0, 255);
            if (w == "red")
                red_ = v;
            else if (w == "green")
                green_ = v;
            else if (w == "blue")
                blue_ = v;
            return;
        }
        if (state_.dest == Dest::ListTable) {
            if (w == "listid" && state_.listDef)
                curListId_ = p;
            else if (w == "levelnfc" || w == "levelnfcn")
                curLevel_.nfc = p;
            else if (w == "levelstartat")
                curLevel_.start = std::clamp(p, 0, 32767);
            return;
        }
        if (state_.dest == Dest::ListOverrideTable) {
            // Ties an \ls number to a list id; EndGroup stores the pair if neither is 0.
            if (w == "listid")
                overrideId_ = p;
            else if (w == "ls")
                overrideLs_ = p;
            return;
        }

        CharState& c = state_.chr;
        ParaState& pp = paraProps_;
        // \b and \b1 switch on, \b0 switches off.
        const bool on = !hasParam || p != 0;

        // Text and breaks.
        if (w == "par") {
            EndParagraph();
        } else if (w == "line") {
            AddText(QString(QChar::LineSeparator));
        } else if (w == "tab") {
            AddText(QStringLiteral("\t"));
        } else if (w == "cell" || w == "nestcell") {
            // Nested tables are not built: their cells are parted by tabs in the outer cell's
            // text, and \nestrow adds nothing.
            if (w == "nestcell") {
                AddText(QStringLiteral("\t"));
                return;
            }
            EndCell();
        } else if (w == "row") {
            EndRow();
        } else if (w == "nestrow") {
            return;
        } else if (w == "u") {
            int v = p;
            if (v < 0)
                v += 65536;
            AddChar(QChar(char16_t(std::clamp(v, 0, 0xFFFF))));
            skipFallback_ = state_.uc;
        } else if (w == "uc") {
            state_.uc = std::clamp(p, 0, 10);
        } else if (w == "emdash") {
            AddChar(QChar(0x2014));
        } else if (w == "endash") {
            AddChar(QChar(0x2013));
        } else if (w == "bullet") {
            AddChar(QChar(0x2022));
        } else if (w == "lquote") {
            AddChar(QChar(0x2018));
        } else if (w == "rquote") {
            AddChar(QChar(0x2019));
        } else if (w == "ldblquote") {
            AddChar(QChar(0x201C));
        } else if (w == "rdblquote") {
            AddChar(QChar(0x201D));
        } else if (w == "enspace" || w == "emspace" || w == "qmspace") {
            AddChar(QChar(' '));
        }
        // Document.
        else if (w == "ansicpg") {
            if (p > 0 && p < 65536)
                docCodePage_ = p;
        } else if (w == "pc") {
            docCodePage_ = 437;
        } else if (w == "pca") {
            docCodePage_ = 850;
        } else if (w == "mac") {
            docCodePage_ = 10000;
        } else if (w == "deff") {
            defaultFont_ = p;
        }
        // Characters.
        else if (w == "plain") {
            c = CharState{};
        } else if (w == "b") {
            c.bold = on;
        } else if (w == "i") {
            c.italic = on;
        } else if (w == "ul" || w == "uld" || w == "uldb" || w == "ulw" || w == "uldash" ||
                   w == "ulth" || w == "ulwave") {
            c.underline = on;
        } else if (w == "ulnone") {
            c.underline = false;
        } else if (w == "strike" || w == "striked") {
            c.strike = on;
        } else if (w == "f") {
            c.font = p;
        } else if (w == "fs") {
            c.halfPoints = hasParam ? std::clamp(p, 2, 3276) : 24;
        } else if (w == "cf") {
            c.fg = std::max(0, p);
        } else if (w == "cb" || w == "highlight" || w == "chcbpat") {
            c.bg = std::max(0, p);
        } else if (w == "super") {
            c.vertical = on ? 1 : 0;
        } else if (w == "sub") {
            c.vertical = on ? 2 : 0;
        } else if (w == "nosupersub") {
            c.vertical = 0;
        } else if (w == "up" || w == "dn") {
            // raised or lowered by half-points: shown as super- or subscript
            c.vertical = !hasParam || p != 0 ? (w == "up" ? 1 : 2) : 0;
        }
        // Paragraphs.
        else if (w == "pard") {
            // Resets table membership and list too, so a cell's paragraphs need \intbl again after
            // it.
            pp = ParaState{};
        } else if (w == "ql") {
            pp.align = 0;
        } else if (w == "qr") {
            pp.align = 1;
        } else if (w == "qc") {
            pp.align = 2;
        } else if (w == "qj") {
            pp.align = 3;
        } else if (w == "li") {
            pp.li = ClampTwips(p);
        } else if (w == "ri") {
            pp.ri = ClampTwips(p);
        } else if (w == "fi") {
            pp.fi = ClampTwips(p);
        } else if (w == "sb") {
            pp.sb = ClampTwips(p);
        } else if (w == "sa") {
            pp.sa = ClampTwips(p);
        } else if (w == "sl") {
            pp.sl = ClampTwips(p);
        } else if (w == "slmult") {
            pp.slMult = on;
        } else if (w == "pagebb") {
            pp.pageBreakBefore = on;
        } else if (w == "intbl") {
            pp.inTable = true;
        } else if (w == "ls") {
            pp.ls = p;
        } else if (w == "ilvl") {
            // The bound matters to AttachList, which packs the level into eight bits.
            pp.ilvl = std::clamp(p, 0, 8);
        } else if (w == "tqr") {
            // Kept for the next \tx: \tqr\tx2880 makes a right tab at two inches.
            pp.pendingTabType = 1;
        } else if (w == "tqc") {
            pp.pendingTabType = 2;
        } else if (w == "tqdec") {
            pp.pendingTabType = 3;
        } else if (w == "tx" || w == "tb") {
            if (pp.tabs.size() < 64) {
                static const QTextOption::TabType kinds[] = {
                    QTextOption::LeftTab, QTextOption::RightTab, QTextOption::CenterTab,
                    QTextOption::DelimiterTab};
                QTextOption::Tab tab(TwipsToUnits(ClampTwips(p)), kinds[pp.pendingTabType]);
                if (pp.pendingTabType == 3)
                    tab.delimiter = QChar(',');
                pp.tabs.push_back(tab);
            }
            pp.pendingTabType = 0;
        }
        // Tables.
        else if (w == "trowd") {
            rowCellX_.clear();
            rowCells_.clear();
            cellDef_ = CellDef{};
        } else if (w == "clcbpat") {
            cellDef_.background = std::max(0, p);
        } else if (w == "clvertalc") {
            cellDef_.vertical = 1;
        } else if (w == "clvertalb") {
            cellDef_.vertical = 2;
        } else if (w == "clvertalt") {
            cellDef_.vertical = 0;
        } else if (w == "cellx") {
            if (rowCellX_.size() < 64) {
                // \cellx closes a cell's definition: it gives the right edge, and the properties
                // read before it become that cell's. The two vectors grow together, so one index
                // fits both.
                rowCellX_.push_back(ClampTwips(p));
                rowCells_.push_back(cellDef_);
            }
            cellDef_ = CellDef{};
        } else if (w == "page") {
            EndParagraph();
            // Set after EndParagraph, which would otherwise spend it on the paragraph that ends
            // here. EmitPara puts it on the next block it opens.
            pageBreakNext_ = true;
        }
    }

    // Bounds a length to -22 to 44 inches, at 1440 twips to the inch.
    static int ClampTwips(int v) { return std::clamp(v, -31680, 31680 * 2); }

    // \listtext and \pntext hold a written-out marker, which the list draws itself. \pict and
    // \shppict get here when they stand outside body text.
    static bool IsSkippedDestination(const RtfWord& w) {
        static const char* const kSkip[] = {
            "info",         "stylesheet", "header",     "headerl",    "headerr",
            "headerf",      "footer",     "footerl",    "footerr",    "footerf",
            "pict",         "object",     "listtext",   "pntext",     "pn",
            "footnote",     "xmlnstbl",   "rsidtbl",    "themedata",  "colorschememapping",
            "latentstyles", "datastore",  "filetbl",    "revtbl",     "generator",
            "shp",          "shppict",    "nonshppict", "objdata",    "bkmkstart",
            "bkmkend",      "template",   "userprops",  "pgdsctbl",   "ftnsep",
            "ftnsepc",      "aftnsep",    "aftnsepc",   "annotation", "atnid",
            "atnauthor"};
        for (const char* s : kSkip)
            if (w.text == QByteArrayView(s))
                return true;
        return false;
    }

    static bool IsAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
    static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
    static bool IsHex(char c) {
        return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    }
    // Expects a digit that IsHex accepted. Setting bit 0x20 turns capitals into small letters: C
    // gives 2 + 10 = 12.
    static int HexValue(char c) {
        if (IsDigit(c))
            return c - '0';
        return (c | 0x20) - 'a' + 10;
    }

    // ---- paragraphs, cells, rows ---------------------------------------------
    void EndParagraph() {
        para_.props = paraProps_;
        // In a table a paragraph waits in cell_, because the table's cells are made when the row
        // ends; elsewhere it is emitted at once.
        if (paraProps_.inTable) {
            cell_.paras.push_back(std::move(para_));
            para_ = Para{};
            paraHasContent_ = false;
            return;
        }
        // The first paragraph without \intbl ends an open table.
        CloseTable();
        EmitPara(para_, true);
        para_ = Para{};
        paraHasContent_ = false;
    }

    // The open paragraph is the cell's last one and is added even when empty. Cells past 64 are
    // dropped, and cell_ starts anew in both cases.
    void EndCell() {
        para_.props = paraProps_;
        cell_.paras.push_back(std::move(para_));
        para_ = Para{};
        paraHasContent_ = false;
        if (row_.size() < 64)
            row_.push_back(std::move(cell_));
        cell_ = Cell{};
    }

    // Turns the collected cells into one table row. The first row creates the table, and later
    // ones append to it until CloseTable. Columns are added for a longer row; a shorter one leaves
    // its last cells empty.
    void EndRow() {
        if (!cell_.paras.empty() || paraHasContent_)
            EndCell();
        if (row_.empty())
            return;
        const int cols = int(row_.size());
        if (!table_) {
            QTextTableFormat tf;
            tf.setBorder(1);
            tf.setCellPadding(4);
            tf.setCellSpacing(0);
            tf.setBorderCollapse(true);
            QList<QTextLength> widths;
            int prev = 0;
            for (int i = 0; i < cols; ++i) {
                // Edges become widths: 1440 and 4320 give 1440 and 2880 twips. A column without an
                // edge gets one inch, and 60 twips is the least width.
                int x = i < int(rowCellX_.size()) ? rowCellX_[i] : prev + 1440;
                widths.append(
                    QTextLength(QTextLength::FixedLength, TwipsToUnits(std::max(x - prev, 60))));
                prev = x;
            }
            tf.setColumnWidthConstraints(widths);
            // The mark held back before the table is spent on it: a block opened now would be an
            // empty paragraph above the table.
            pendingBreak_ = false;
            table_ = cursor_.insertTable(1, cols, tf);
        } else {
            if (table_->columns() < cols)
                table_->appendColumns(cols - table_->columns());
            table_->appendRows(1);
        }
        const int r = table_->rows() - 1;
        for (int col = 0; col < cols; ++col) {
            QTextTableCell cell = table_->cellAt(r, col);
            if (!cell.isValid())
                continue;
            if (col < int(rowCells_.size())) {
                const CellDef& def = rowCells_[col];
                QTextTableCellFormat cf = cell.format().toTableCellFormat();
                if (def.background > 0 && def.background < int(colors_.size()) &&
                    colors_[def.background].isValid())
                    cf.setBackground(colors_[def.background]);
                if (def.vertical == 1)
                    cf.setVerticalAlignment(QTextCharFormat::AlignMiddle);
                else if (def.vertical == 2)
                    cf.setVerticalAlignment(QTextCharFormat::AlignBottom);
                cell.setFormat(cf);
            }
            QTextCursor cc = cell.firstCursorPosition();
            auto& paras = row_[col].paras;
            // A cell's last paragraph mark is its \cell, not a break of its own.
            while (paras.size() > 1 && paras.back().runs.empty())
                paras.pop_back();
            // EmitPara writes through cursor_, a reference to the caller's cursor, so that one is
            // pointed into the cell and must be swapped back afterwards.
            std::swap(cursor_, cc);
            // The last paragraph opens no block after it, yet formatAlways gives it its own block
            // format.
            for (size_t k = 0; k < paras.size(); ++k)
                EmitPara(paras[k], k + 1 < paras.size(), true);
            std::swap(cursor_, cc);
            pendingBreak_ = false;
        }
        row_.clear();
    }

    // Moves the cursor behind the table, where the document already has a paragraph, so no
    // held-back mark is needed. Does nothing when no table is open.
    void CloseTable() {
        if (!table_)
            return;
        cursor_.setPosition(table_->lastPosition() + 1);
        table_ = nullptr;
        pendingBreak_ = false;
    }

    // A paragraph mark opens the next paragraph only when more follows, so a
    // table or the document's end right after a mark adds no empty paragraph.
    void EmitPara(const Para& para, bool ended, bool formatAlways = false) {
        // The mark of the paragraph before was held back until now, when more content follows it.
        if (pendingBreak_) {
            QTextBlockFormat next;
            if (pageBreakNext_)
                next.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            pageBreakNext_ = false;
            cursor_.insertBlock(next);
            pendingBreak_ = false;
            if (!para.runs.empty())
                cursor_.setBlockCharFormat(ParagraphMarkFormat(para.runs.front().format));
        } else if (!para.runs.empty() && cursor_.block().length() == 1) {
            // Text going into an empty paragraph (a translation after the
            // paragraph end of the one before) gives the mark its font too;
            // merged, since a table cell keeps its own format there.
            cursor_.mergeBlockCharFormat(ParagraphMarkFormat(para.runs.front().format));
        }
        for (const auto& run : para.runs)
            cursor_.insertText(run.text, run.format);
        // An inserted piece of text without its own paragraph mark keeps the format of the
        // paragraph it goes into.
        if (ended || whole_ || formatAlways)
            ApplyBlockFormat(para.props);
        if (para.runs.empty())
            cursor_.setBlockCharFormat(CurrentCharFormat());
        if (ended)
            pendingBreak_ = true;
    }

    void ApplyBlockFormat(const ParaState& pp) {
        QTextBlockFormat bf;
        // The block may already carry a page break from \page. It is read back here because
        // setBlockFormat below replaces the whole format.
        if (pp.pageBreakBefore ||
            (cursor_.blockFormat().pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore))
            bf.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        // Indexed by ParaState's align. AlignAbsolute keeps left at the left side in right-to-left
        // text too.
        static const Qt::Alignment kAlign[] = {Qt::AlignLeft | Qt::AlignAbsolute, Qt::AlignRight,
                                               Qt::AlignHCenter, Qt::AlignJustify};
        bf.setAlignment(kAlign[pp.align]);
        if (pp.li)
            bf.setLeftMargin(TwipsToUnits(pp.li));
        if (pp.ri)
            bf.setRightMargin(TwipsToUnits(pp.ri));
        if (pp.fi)
            bf.setTextIndent(TwipsToUnits(pp.fi));
        if (pp.sb)
            bf.setTopMargin(TwipsToUnits(pp.sb));
        if (pp.sa)
            bf.setBottomMargin(TwipsToUnits(pp.sa));
        if (pp.sl != 0) {
            if (pp.slMult)
                bf.setLineHeight(std::clamp(pp.sl * 100.0 / 240.0, 10.0, 1000.0),
                                 QTextBlockFormat::ProportionalHeight);
            else if (pp.sl > 0)
                bf.setLineHeight(TwipsToUnits(pp.sl), QTextBlockFormat::MinimumHeight);
            else
                bf.setLineHeight(TwipsToUnits(-pp.sl), QTextBlockFormat::FixedHeight);
        }
        if (!pp.tabs.empty())
            bf.setTabPositions(QList<QTextOption::Tab>(pp.tabs.begin(), pp.tabs.end()));
        // Must come before AttachList: setting a plain format afterwards would take the block out
        // of its list.
        cursor_.setBlockFormat(bf);
        // A level without a number (an outline level of headings) makes
        // no list item: no marker, no list indent.
        if (pp.ls != 0 && LevelOf(pp).nfc != kNfcNone)
            AttachList(pp);
    }

    // Follows \ls through the override table to a list; without an override the number is taken as
    // the list id itself. A missing list or level gives the defaults.
    ListLevelDef LevelOf(const ParaState& pp) const {
        auto ov = overrides_.constFind(pp.ls);
        const int listId = ov != overrides_.constEnd() ? ov.value() : pp.ls;
        auto def = lists_.constFind(listId);
        if (def != lists_.constEnd() && pp.ilvl < int(def->size()))
            return (*def)[pp.ilvl];
        return {};
    }

    // Paragraphs with the same \ls and level share one QTextList, which keeps the numbering
    // running even across text between them.
    void AttachList(const ParaState& pp) {
        // List 3 at level 2 gives 3 * 256 + 2 = 770.
        const qint64 key = (qint64(pp.ls) << 8) | pp.ilvl;
        const QTextBlockFormat bf = cursor_.blockFormat();
        QTextList* list = nullptr;
        auto it = activeLists_.find(key);
        // The QPointer turns null when the list object is deleted; a new one is then made.
        if (it != activeLists_.end() && it.value()) {
            list = it.value();
            list->add(cursor_.block());
        } else {
            list = cursor_.createList(ListFormat(pp));
            activeLists_[key] = list;
        }
        // The list's own indent is drawn in addition to the paragraph's margin.
        QTextBlockFormat after = cursor_.blockFormat();
        // A margin of 60 with one indent step of 40 leaves 20; a smaller margin stops at 0. The
        // format is read once the block has joined, so writing it back keeps the block in the
        // list.
        after.setLeftMargin(std::max(0.0, bf.leftMargin() - list->format().indent() *
                                                                cursor_.document()->indentWidth()));
        after.setTextIndent(bf.textIndent());
        after.setIndent(0);
        cursor_.setBlockFormat(after);
    }

    QTextListFormat ListFormat(const ParaState& pp) const {
        const ListLevelDef level = LevelOf(pp);
        QTextListFormat lf;
        switch (level.nfc) {
        case 1:
            lf.setStyle(QTextListFormat::ListUpperRoman);
            break;
        case 2:
            lf.setStyle(QTextListFormat::ListLowerRoman);
            break;
        case 3:
            lf.setStyle(QTextListFormat::ListUpperAlpha);
            break;
        case 4:
            lf.setStyle(QTextListFormat::ListLowerAlpha);
            break;
        case 23:
            lf.setStyle(QTextListFormat::ListDisc);
            break;
        // Codes without a case here, 0 among them, number in decimal.
        default:
            lf.setStyle(QTextListFormat::ListDecimal);
            break;
        }
        lf.setIndent(pp.ilvl + 1);
        if (level.start != 1)
            lf.setProperty(kListStartProperty, level.start);
        return lf;
    }

    void FlushAtEnd() {
        if (state_.dest == Dest::FontTable)
            FlushFontName();
        // An open row is finished first, which takes the held text into its last cell; text still
        // held after that is a last paragraph without \par.
        if (paraProps_.inTable && (!row_.empty() || !cell_.paras.empty() || paraHasContent_)) {
            EndRow(); // a table cut off in the middle keeps what it has
        }
        if (paraHasContent_ || !para_.runs.empty()) {
            CloseTable();
            para_.props = paraProps_;
            EmitPara(para_, false);
        }
        // An inserted text that ends with \par leaves the cursor in a new paragraph. In a whole
        // document the held-back mark is dropped: a\par b\par gives two paragraphs, not three.
        if (pendingBreak_ && !whole_)
            cursor_.insertBlock(QTextBlockFormat());
        pendingBreak_ = false;
    }

    // References to the caller's objects, which must outlive the parser; the caller's cursor moves
    // along with the read.
    const QByteArray& data_;
    QTextCursor& cursor_;
    bool whole_;
    // Progress is told every so many bytes; it may cancel the read.
    static constexpr int kReportBytes = 256 * 1024;
    ProgressFunction progress_;
    bool cancelled_ = false;
    // The character state the last run's format was built from.
    bool lastRunValid_ = false;
    CharState lastRunState_;
    int lastRunTables_ = 0;
    int lastRunDefaultFont_ = 0;
    // Raised when parsing changes fonts_ or colors_, so that AddText does not reuse a format built
    // from the old tables.
    int tablesVersion_ = 0;
    int pos_ = 0;
    int depth_ = 0;
    bool tooDeep_ = false;
    bool sawRoot_ = false;
    bool groupStart_ = false;
    // The picture being read.
    static constexpr int kMaxPictureHex = 64 * 1024 * 1024;
    QByteArray pictHex_;
    QByteArray pictKind_;
    int pictWidthTwips_ = 0, pictHeightTwips_ = 0;
    bool ignorableNext_ = false;
    int skipFallback_ = 0;
    // The group being read; the states of the groups around it wait in stack_, whose size depth_
    // equals.
    GroupState state_;
    std::vector<GroupState> stack_;
    ParaState paraProps_;
    Para para_;
    bool paraHasContent_ = false;
    Cell cell_;
    std::vector<Cell> row_;
    std::vector<int> rowCellX_;
    struct CellDef {
        int background = 0;
        int vertical = 0; // 0 top, 1 centre, 2 bottom
    };
    std::vector<CellDef> rowCells_;
    CellDef cellDef_;
    bool pageBreakNext_ = false;
    QTextTable* table_ = nullptr;
    // A paragraph has ended, but the block after it is not inserted yet.
    bool pendingBreak_ = false;

    int docCodePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontDef> fonts_;
    QByteArray fontName_;
    int curFont_ = -1, curFontCp_ = 0;
    std::vector<QColor> colors_;
    bool colorPending_ = false;
    int red_ = 0, green_ = 0, blue_ = 0;
    std::map<int, std::unique_ptr<ByteTable>> tables_;

    QHash<int, std::vector<ListLevelDef>> lists_;
    std::vector<ListLevelDef> curList_;
    ListLevelDef curLevel_;
    int curListId_ = 0;
    QHash<int, int> overrides_;
    int overrideId_ = 0, overrideLs_ = 0;
    QMap<qint64, QPointer<QTextList>> activeLists_;
    // A copy's font table and lists, in their order of appearance.
    std::vector<std::pair<int, QString>> copyFonts_;
    std::vector<const QTextList*> copyLists_;
};

} // namespace

RtfReadResult RtfReader::ReadDocument(const QByteArray& data, QTextDocument* doc,
                                      const ProgressFunction& progress) {
    // A refused file leaves the document as it was.
    if (!LooksLikeRtf(data)) {
        RtfReadResult result;
        result.error = QStringLiteral("The file is not an RTF document.");
        return result;
    }
    // Run makes the same test, but by then the old text is already gone; a cancelled read does not
    // bring it back.
    doc->clear();
    QTextCursor cursor(doc);
    Parser parser(data, cursor, true, progress);
    return parser.Run();
}

// Returns false, with the text at the cursor untouched, when the range holds something the copy
// does not follow.
bool RtfReader::InsertCopy(const QTextDocument* source, int from, int to, QTextCursor& cursor) {
    // The parser keeps a reference to its data, so the empty array must live as long as the
    // parser.
    static const QByteArray none;
    Parser parser(none, cursor, false, {});
    return parser.RunCopy(source, from, to);
}

// Puts the text at the cursor in place of its selection. With whole-document mode off, a last
// paragraph without a mark takes on the format of the one it lands in.
RtfReadResult RtfReader::Insert(const QByteArray& data, QTextCursor& cursor,
                                const ProgressFunction& progress) {
    Parser parser(data, cursor, false, progress);
    return parser.Run();
}

} // namespace lark
