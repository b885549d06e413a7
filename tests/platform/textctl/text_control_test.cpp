/*
 * Exercises a rich-text control through its public calls and simulated input: selection,
 * formatting, paragraphs, numbering, tables, search, undo, zoom, paging, transfer between
 * controls, and fields and unknown-word marks. A fixture gives each of its tests a fresh 600 by
 * 400 control and a recorder that lists the notices it sends. Tests that need keyboard or focus
 * call Show() first, which activates the window and empties the recorder. Text positions count
 * from 0 in the plain text, where a paragraph end or a picture takes one character, and most
 * expected numbers below follow from counting in the sample strings. Many tests run as one
 * sequence, so a step relies on the text, selection and undo stack the previous ones left.
 */
#include "platform/textctl/text_control.h"

#include "platform/textctl/paragraph_dialog.h"
#include "platform/textctl/text_format.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// Records the notices in the order the view receives them.
class Recorder : public TextControlListener {
public:
    QStringList events;
    void OnCaretMoved() override { events << QStringLiteral("caret"); }
    void OnTextChanged() override { events << QStringLiteral("text"); }
    void OnFocusTaken() override { events << QStringLiteral("focus"); }
    void OnFocusLost() override { events << QStringLiteral("blur"); }
    void OnDoubleClick() override { events << QStringLiteral("double"); }
};

// Sizes the control and connects the recorder without showing the window. Tests that only call the
// interface stay that way; those that send keys or check focus use Show().
class TextControlTest : public ::testing::Test {
protected:
    void SetUp() override {
        ctl.resize(600, 400);
        ctl.SetListener(&rec);
    }
    // Key events and focus notices need an active window, so this waits for activation and then
    // processes what is pending. Showing and focusing produce notices of their own; clearing them
    // last lets a test compare the exact list that its own actions cause.
    void Show() {
        ctl.show();
        QApplication::setActiveWindow(&ctl);
        ctl.setFocus();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&ctl));
        QApplication::processEvents();
        rec.events.clear();
    }
    // Loads a whole RTF sample from disk. LARK_SAMPLES has to be a string literal, because it is
    // joined with the slash at compile time. The result must be checked by the caller, since a
    // failed load would otherwise show up only as odd positions later.
    bool LoadSample(const char* name) {
        TextTransfer t;
        t.kind = TextTransfer::Rtf;
        t.selectionOnly = false;
        t.filePath = QStringLiteral(LARK_SAMPLES "/") + QLatin1String(name);
        return ctl.Load(t);
    }
    TextControl ctl;
    Recorder rec;
};

} // namespace

TEST_F(TextControlTest, SelectionKeepsItsOrderAndMinusOneMeansEnd) {
    ctl.SetText(QStringLiteral("Hello world"));
    EXPECT_EQ(ctl.TextLength(), 11);
    // The first number is the anchor and the second the caret, so {7, 2} is a selection made
    // backwards. It must be returned in that order, while the selected text reads forwards:
    // characters 2 to 6, "llo w".
    ctl.SetSelection({7, 2});
    EXPECT_EQ(ctl.GetSelection(), (Selection{7, 2}));
    EXPECT_EQ(ctl.Cursor().selectedText(), QStringLiteral("llo w"));
    ctl.SetSelection({3, -1});
    EXPECT_EQ(ctl.GetSelection(), (Selection{3, 11}));
    // With -1 in both places the selection collapses to a caret at the end, here 11. Later tests
    // use this to move to the end without knowing the length.
    ctl.SetSelection({-1, -1});
    EXPECT_EQ(ctl.GetSelection(), (Selection{11, 11}));
    ctl.SelectAll();
    EXPECT_EQ(ctl.GetSelection(), (Selection{0, 11}));
}

TEST_F(TextControlTest, ReplaceSelectionTakesFormatAndLeavesCaretBehind) {
    ctl.SetText(QStringLiteral("abcdef"));
    ctl.SetSelection({1, 3});
    ctl.ChangeCharAttributes(kBoldOn);
    ctl.SetSelection({3, 2}); // inside the bold "bc", backwards
    // Only the "c" at position 2 is replaced, giving "ab" + "XY" + "def". The caret ends behind
    // the new text at 2 + 2 = 4, no matter that the selection ran backwards, and "XY" takes over
    // the bold of what it replaced.
    ASSERT_TRUE(ctl.ReplaceSelection(QStringLiteral("XY")));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("abXYdef"));
    EXPECT_EQ(ctl.GetSelection(), (Selection{4, 4}));
    ctl.SetSelection({2, 4});
    EXPECT_EQ(ctl.CharAttributes() & kAttrBold, kAttrBold);
    ctl.Empty();
    EXPECT_EQ(ctl.TextLength(), 0);
    EXPECT_FALSE(ctl.HasText());
}

TEST_F(TextControlTest, CutCopyPasteKeepFormatting) {
    ctl.SetText(QStringLiteral("one two"));
    ctl.SetSelection({0, 3});
    ctl.ChangeCharAttributes(kItalicOn);
    ctl.Cut();
    EXPECT_EQ(ctl.PlainText(), QStringLiteral(" two"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("one"));
    ctl.SetSelection({-1, -1});
    ctl.Paste();
    EXPECT_EQ(ctl.PlainText(), QStringLiteral(" twoone"));
    // After the paste the text is " twoone", so 4 to 7 is the pasted "one"; its italic has
    // survived the trip through the clipboard.
    ctl.SetSelection({4, 7});
    EXPECT_EQ(ctl.CharAttributes() & kAttrItalic, kAttrItalic);
    ctl.SetSelection({0, 4});
    ctl.Clear();
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("one"));
    // a bitmap on the clipboard is pasted as one object character
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::red);
    QApplication::clipboard()->setImage(image);
    ctl.SetSelection({3, 3});
    ctl.Paste();
    EXPECT_EQ(ctl.TextLength(), 4);
    // The picture occupies one position holding the object replacement character, so the length
    // goes from 3 to 4. NextImage searches from the given position onwards: from 0 it finds 3,
    // from 4 there is nothing left and it returns -1.
    EXPECT_EQ(ctl.document()->characterAt(3), QChar::ObjectReplacementCharacter);
    EXPECT_EQ(ctl.NextImage(0), 3);
    EXPECT_EQ(ctl.NextImage(4), -1);
}

TEST_F(TextControlTest, TypingNotifiesCaretBeforeText) {
    Show();
    QTest::keyClicks(ctl.viewport(), QStringLiteral("ab"));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("ab"));
    // Two keys give two separate pairs, each with the caret notice before the text notice. A
    // listener may therefore not assume, on a caret notice, that the text notice for the same key
    // has already come. A pure caret move, as with the Left key below, sends no text notice.
    EXPECT_EQ(rec.events, (QStringList{"caret", "text", "caret", "text"}));
    rec.events.clear();
    QTest::keyClick(ctl.viewport(), Qt::Key_Backspace);
    EXPECT_EQ(rec.events, (QStringList{"caret", "text"}));
    rec.events.clear();
    QTest::keyClick(ctl.viewport(), Qt::Key_Left);
    EXPECT_EQ(rec.events, (QStringList{"caret"}));
}

TEST_F(TextControlTest, ProgramChangesNotifyAndClickWithoutMoveIsReported) {
    Show();
    ctl.ReplaceSelection(QStringLiteral("xyz"));
    EXPECT_EQ(rec.events, (QStringList{"caret", "text"}));
    rec.events.clear();
    ctl.SetSelection({1, 1});
    EXPECT_EQ(rec.events, (QStringList{"caret"}));
    rec.events.clear();
    // The point is computed in document coordinates just inside the margin on the first line and
    // then mapped to the viewport, so it hits the text whatever the scroll offset is.
    const QPoint at = ctl.mapFromScene(QPointF(ctl.document()->documentMargin() + 1, 8));
    QTest::mouseClick(ctl.viewport(), Qt::LeftButton, {}, at);
    // The second click lands where the caret already is. It must still be reported as a caret
    // notice, which is why at least two are expected, and neither click may claim that the text
    // changed.
    QTest::mouseClick(ctl.viewport(), Qt::LeftButton, {}, at);
    EXPECT_GE(rec.events.count(QStringLiteral("caret")), 2);
    EXPECT_FALSE(rec.events.contains(QStringLiteral("text")));
    rec.events.clear();
    QTest::mouseDClick(ctl.viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(rec.events.contains(QStringLiteral("double")));
}

TEST_F(TextControlTest, MixedSelectionReportsUndetermined) {
    ctl.SetText(QStringLiteral("plain bold"));
    ctl.SetSelection({6, 10});
    ctl.ChangeCharAttributes(kBoldOn | kUnderlineOn);
    ctl.SetFont(QStringLiteral("Courier New"), 14);
    ctl.SetSelection({0, 10});
    const quint32 a = ctl.CharAttributes();
    // Over "plain bold" only part of the selection is bold, so the plain bold bit stays clear and
    // the mixed bit plus the general undetermined bit are set instead. Nothing is italic, hence no
    // mixed bit for italic: mixed means that the characters differ, not that the attribute is
    // absent.
    EXPECT_EQ(a & kAttrBold, 0u);
    EXPECT_NE(a & kAttrUndetermined, 0u);
    EXPECT_NE(a & kAttrBoldMixed, 0u);
    EXPECT_EQ(a & kAttrItalicMixed, 0u);
    const FontInfo f = ctl.Font();
    // Where face or size differ within the selection, Font() answers with an empty name and 0
    // points. Callers must treat these as "mixed" and not write them back as a font.
    EXPECT_TRUE(f.face.isEmpty());
    EXPECT_EQ(f.points, 0);
    ctl.SetSelection({7, 9});
    EXPECT_EQ(ctl.CharAttributes(), kAttrBold | kAttrUnderline);
    EXPECT_EQ(ctl.Font().face, QStringLiteral("Courier New"));
    EXPECT_EQ(ctl.Font().points, 14);
    // Switching bold off touches nothing else, so the underline set together with it remains.
    // kAttributesReset then takes away that as well and leaves 0.
    ctl.ChangeCharAttributes(kBoldOff);
    EXPECT_EQ(ctl.CharAttributes(), quint32(kAttrUnderline));
    ctl.ChangeCharAttributes(kAttributesReset);
    EXPECT_EQ(ctl.CharAttributes(), 0u);
}

TEST_F(TextControlTest, ColoursAndUnknownWordMark) {
    ctl.SetText(QStringLiteral("red word"));
    ctl.SetSelection({0, 3});
    ctl.SetTextColor(QColor(0xC0, 0, 0));
    EXPECT_EQ(ctl.TextColor(), QColor(0xC0, 0, 0));
    ctl.SetSelection({0, 8});
    EXPECT_FALSE(ctl.TextColor().isValid()); // mixed
    ctl.SetSelection({4, 8});
    ctl.ChangeCharAttributes(kUnderlineOn);
    // The mark is put on a word that already has an underline of its own. After kUnknownWordOff
    // over the whole text, the attributes of the word must be the underline and nothing more, so
    // removing a mark cannot be done by clearing underlines.
    ctl.ChangeCharAttributes(kUnknownWordOn);
    EXPECT_TRUE(ctl.HasUnknownWordAt(5));
    EXPECT_FALSE(ctl.HasUnknownWordAt(1));
    ctl.SelectAll();
    ctl.ChangeCharAttributes(kUnknownWordOff);
    EXPECT_FALSE(ctl.HasUnknownWordAt(5));
    ctl.SetSelection({4, 8});
    EXPECT_EQ(ctl.CharAttributes(), quint32(kAttrUnderline)) << "a real underline survives";
    // Takes positions and not the selection; the selection is set afterwards only to read the
    // colour back. The third argument is the text colour.
    ctl.SetRangeColors(0, 3, QColor(Qt::white), QColor(0xFF, 0x88, 0x37));
    ctl.SetSelection({0, 3});
    EXPECT_EQ(ctl.TextColor(), QColor(Qt::white));
}

TEST_F(TextControlTest, FontAndSizeLists) {
    const QStringList fonts = TextControl::FontList();
    EXPECT_FALSE(fonts.isEmpty());
    const QList<int> sizes = TextControl::SizeList(fonts.first());
    EXPECT_FALSE(sizes.isEmpty());
    EXPECT_TRUE(std::is_sorted(sizes.begin(), sizes.end()));
}

TEST_F(TextControlTest, ParagraphAlignmentTabsAndSpacing) {
    ctl.SetText(QStringLiteral("one\ntwo"));
    ctl.SetSelection({0, 0});
    ctl.SetAlignment(Alignment::Center);
    EXPECT_EQ(ctl.GetAlignment(), Alignment::Center);
    // The range 0 to 5 reaches into "two", whose alignment was never set, so the centred first
    // paragraph and the second one disagree. Setting Justify applies to both paragraphs and makes
    // the answer definite again.
    ctl.SetSelection({0, 5});
    EXPECT_EQ(ctl.GetAlignment(), Alignment::Undetermined);
    ctl.SetAlignment(Alignment::Justify);
    EXPECT_EQ(ctl.GetAlignment(), Alignment::Justify);

    // the list carries its count (a stop at 0 ends nothing), skips negative
    // positions and holds at most 14 stops
    std::vector<TabStop> tabs = {{2, 2880}, {1, 720}, {3, 4320}, {1, 0}, {1, -5}, {1, 5760}};
    ctl.SetTabStops(tabs);
    // The stops come back sorted by position with each type still attached to its own position. Of
    // the six given, the one at -5 is dropped and the one at 0 is kept, which leaves five.
    EXPECT_EQ(ctl.TabStops(),
              (std::vector<TabStop>{{1, 0}, {1, 720}, {2, 2880}, {3, 4320}, {1, 5760}}));
    std::vector<TabStop> many;
    for (int i = 1; i <= 20; ++i)
        many.push_back({1, i * 360});
    // Twenty stops from 360 to 7200 twips go in and the list is cut to kMaxTabStops instead of
    // being refused.
    ctl.SetTabStops(many);
    EXPECT_EQ(int(ctl.TabStops().size()), kMaxTabStops);

    ctl.SetLineSpacing(150);
    EXPECT_EQ(ctl.LineSpacing(), 150);
    // Reading the format, changing some values and setting it again keeps the rest: the spacing of
    // 150 set before is still there at the end. The first-line indent is relative, so 1440 with
    // -360 is a hanging indent whose first line starts at 1080.
    ParagraphFormat p = ctl.GetParagraphFormat();
    p.leftIndent = 1440;
    p.firstLineIndent = -360;
    p.spaceAfter = 120;
    ctl.SetParagraphFormat(p);
    const ParagraphFormat back = ctl.GetParagraphFormat();
    EXPECT_EQ(back.leftIndent, 1440);
    EXPECT_EQ(back.firstLineIndent, -360);
    EXPECT_EQ(back.spaceAfter, 120);
    EXPECT_EQ(back.lineSpacing, 150);
}

TEST_F(TextControlTest, ParagraphDialogCarriesEveryValue) {
    ParagraphDialog dlg;
    ParagraphFormat f;
    f.alignment = Alignment::Right;
    f.leftIndent = 567;
    f.firstLineIndent = -283;
    f.lineSpacing = 200;
    dlg.SetFormat(f);
    // The dialog's widgets are found by object name; a renamed widget would make findChild return
    // null and the call crash. Index 2 of the alignment box must remain Center for the check
    // below.
    dlg.findChild<QComboBox*>(QStringLiteral("alignment"))->setCurrentIndex(2);
    dlg.findChild<QDoubleSpinBox*>(QStringLiteral("rightIndent"))->setValue(1.0);
    const ParagraphFormat out = dlg.Format();
    EXPECT_EQ(out.alignment, Alignment::Center);
    EXPECT_NEAR(out.leftIndent, 567, 3);
    EXPECT_NEAR(out.firstLineIndent, -283, 3);
    // The box value 1.0 comes back as about 567 twips, which is one centimetre: 1440 / 2.54 =
    // 566.9. The tolerance of 3 twips allows for rounding on the way through the decimal boxes.
    EXPECT_NEAR(out.rightIndent, 567, 3);
    EXPECT_EQ(out.lineSpacing, 200);
}

TEST_F(TextControlTest, NumberingCanContinueAcrossParagraphs) {
    ctl.SetText(QStringLiteral("a\nb\nplain\nc"));
    // In "a\nb\nplain\nc" the paragraphs start at 0, 2, 4 and 10. The selection 0 to 3 touches the
    // first two, so these are numbered and "plain", asked at position 5, is not. ParagraphFlags
    // answers 4 for a numbered paragraph, 2 for a bullet and 0 for neither.
    ctl.SetSelection({0, 3});
    Numbering n;
    n.kind = Numbering::Numbered;
    ctl.SetNumbering(n);
    EXPECT_EQ(ctl.ParagraphFlags(0), 4);
    EXPECT_EQ(ctl.ParagraphFlags(5), 0);
    ctl.SetSelection({10, 10}); // "c"
    n.continues = true;
    ctl.SetNumbering(n);
    // "a" and "b" hold 1 and 2, and the paragraph between without a number does not count, so the
    // continued list goes on at 3. With continues off, the number given is used as it is.
    EXPECT_EQ(ctl.GetNumbering().number, 3);
    n.continues = false;
    n.number = 7;
    ctl.SetNumbering(n);
    EXPECT_EQ(ctl.GetNumbering().number, 7);
    n.kind = Numbering::Bullet;
    ctl.SetNumbering(n);
    EXPECT_EQ(ctl.GetNumbering().kind, Numbering::Bullet);
    EXPECT_EQ(ctl.ParagraphFlags(10), 2);
    ctl.SetNumbering(Numbering{});
    EXPECT_EQ(ctl.ParagraphFlags(10), 0);
}

// A field keeps its text while text is typed before, inside and after it.
TEST_F(TextControlTest, FieldKeepsItsTextWhileTyping) {
    Show();
    ctl.SetText(QStringLiteral("Hello world end"));
    ctl.SetSelection({6, 11}); // "world"
    const int id = ctl.InsertField(42);
    ASSERT_NE(id, 0);
    // The selection still covers the new field, so a second one is refused with 0, the value that
    // stands for "no field" in the calls returning an id.
    EXPECT_EQ(ctl.InsertField(1), 0) << "fields do not overlap";
    quint32 number = 0;
    ASSERT_TRUE(ctl.FieldNumber(id, &number));
    EXPECT_EQ(number, 42u);

    ctl.SetSelection({6, 6}); // at its start
    QTest::keyClicks(ctl.viewport(), QStringLiteral("AB"));
    // "AB" typed at the start edge stayed outside and pushed "world" to 8 to 13, so 13 is its end
    // edge. "CD" typed there stays outside too, and the field still covers 8 to 13 when the "x"
    // goes in at 10.
    ctl.SetSelection({13, 13}); // at its end
    QTest::keyClicks(ctl.viewport(), QStringLiteral("CD"));
    ctl.SetSelection({10, 10}); // inside
    QTest::keyClicks(ctl.viewport(), QStringLiteral("x"));
    ctl.SetSelection({0, 0}); // far before
    QTest::keyClicks(ctl.viewport(), QStringLiteral(">"));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral(">Hello ABwoxrldCD end"));
    EXPECT_EQ(ctl.FieldText(id), QStringLiteral("woxrld"));

    FieldRange r;
    ASSERT_TRUE(ctl.GetFieldRange(id, &r));
    // FieldRange counts its start from 1 and its end inclusively, which makes the selection start
    // - 1 to end. Here "woxrld" lies behind the nine characters ">Hello AB", so the range is 10 to
    // 15 and the selection 9 to 15.
    ctl.SetSelection({r.start - 1, r.end});
    EXPECT_EQ(ctl.Cursor().selectedText(), QStringLiteral("woxrld"));
    EXPECT_EQ(ctl.FieldAtSelection(), id);
    ctl.SetSelection({r.end, r.end}); // a caret just behind still reports it
    EXPECT_EQ(ctl.FieldAtSelection(), id);

    // Undo of the typing inside leaves the field whole
    ctl.SetSelection({r.start - 1, r.end});
    // Putting an empty string over all of "woxrld" takes the field away with its text, and both
    // calls that ask for its id then return false.
    ctl.ReplaceSelection(QString());
    EXPECT_FALSE(ctl.GetFieldRange(id, &r)) << "a field whose text is gone is gone";
    EXPECT_FALSE(ctl.FieldNumber(id, &number));
}

TEST_F(TextControlTest, AllFieldsGoAtOnceKeepingTextAndParagraphEnds) {
    ctl.SetText(QStringLiteral("aa bb\ncc dd"));
    ctl.SetSelection({0, 6}); // over the first paragraph's end
    const int first = ctl.InsertField(1);
    ASSERT_GT(first, 0);
    ctl.SetSelection({6, 8});
    // This field starts at 6, exactly where the first one ends. Touching is allowed; only a shared
    // character makes an overlap.
    ASSERT_GT(ctl.InsertField(2), 0);
    ctl.SetCurrentField(first);
    EXPECT_EQ(ctl.DeleteAllFields(), 2);
    EXPECT_EQ(ctl.FirstField(), 0);
    // Deleting the field that was made current also resets CurrentField to 0, so no id of a
    // deleted field is left behind there.
    EXPECT_EQ(ctl.CurrentField(), 0);
    for (int p = 0; p < ctl.TextLength(); ++p)
        EXPECT_EQ(ctl.FieldAtPosition(p), 0) << p;
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("aa bb\ncc dd"));
    // A new field may take the whole first paragraph again.
    ctl.SetSelection({0, 6});
    const int again = ctl.InsertField(3);
    ASSERT_GT(again, 0);
    ctl.SetSelection({9, 11});
    const int last = ctl.InsertField(4);
    ASSERT_GT(last, 0);
    // The ranges of one pass are those asked one by one.
    const std::map<int, FieldRange> ranges = ctl.FieldRanges();
    ASSERT_EQ(ranges.size(), 2u);
    for (const auto& [id, range] : ranges) {
        FieldRange one;
        ASSERT_TRUE(ctl.GetFieldRange(id, &one));
        EXPECT_EQ(range.start, one.start);
        EXPECT_EQ(range.end, one.end);
    }
    // Only the named ones go.
    EXPECT_EQ(ctl.DeleteFields({again}), 1);
    EXPECT_EQ(ctl.FirstField(), last);
    EXPECT_EQ(ctl.DeleteAllFields(), 1);
    EXPECT_EQ(ctl.DeleteAllFields(), 0);
}

TEST_F(TextControlTest, FieldsAreWalkedAndDeletedKeepingText) {
    ctl.SetText(QStringLiteral("aa bb cc"));
    ctl.SetSelection({6, 8});
    // The fields are made in the order third, first, second, while FirstField and NextField walk
    // them by position in the text. The order of creation or of the ids must not show, and the
    // walk ends with 0.
    const int third = ctl.InsertField(3);
    ctl.SetSelection({0, 2});
    const int first = ctl.InsertField(1);
    ctl.SetSelection({3, 5});
    const int second = ctl.InsertField(2);
    EXPECT_EQ(ctl.FirstField(), first);
    EXPECT_EQ(ctl.NextField(first), second);
    EXPECT_EQ(ctl.NextField(second), third);
    EXPECT_EQ(ctl.NextField(third), 0);
    ASSERT_TRUE(ctl.SetFieldNumber(second, 99));
    quint32 n = 0;
    ASSERT_TRUE(ctl.FieldNumber(second, &n));
    EXPECT_EQ(n, 99u);
    ctl.SetCurrentField(second);
    EXPECT_EQ(ctl.CurrentField(), second);
    int id;
    // FirstField is asked anew each round because the id just deleted can no longer be walked
    // from. The assertion also ends the loop if a deletion fails; otherwise the same id would come
    // back forever.
    while ((id = ctl.FirstField()) != 0)
        ASSERT_TRUE(ctl.DeleteField(id));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("aa bb cc"));
    EXPECT_EQ(ctl.CurrentField(), 0);
}

TEST_F(TextControlTest, TableCellPositionsIndexThePlainText) {
    ASSERT_TRUE(LoadSample("geschaeftsbrief.rtf"));
    const int table = ctl.NextTable(0);
    ASSERT_EQ(table, 1);
    EXPECT_EQ(ctl.NextTable(table), 0);
    int rows = 0, cols = 0;
    ASSERT_TRUE(ctl.TableSize(table, &rows, &cols));
    EXPECT_EQ(rows, 4);
    EXPECT_EQ(cols, 3);
    const QString text = ctl.PlainText();
    EXPECT_EQ(text.size(), ctl.TextLength());
    CellRange cell;
    // Tables, rows and columns count from 1. A cell's range counts from 0 and includes its last
    // character, so its length is last - first + 1, and it can index PlainText directly because
    // text size and TextLength agree.
    ASSERT_TRUE(ctl.GetCellRange(table, 2, 1, &cell));
    EXPECT_EQ(text.mid(cell.first, cell.last - cell.first + 1),
              QStringLiteral("Schreibtisch aus Eiche"));
    ASSERT_TRUE(ctl.GetCellRange(table, 4, 3, &cell));
    EXPECT_EQ(text.mid(cell.first, cell.last - cell.first + 1), QStringLiteral("99,90 €"));
    EXPECT_FALSE(ctl.GetCellRange(table, 5, 1, &cell));

    ctl.SetSelection({cell.first, cell.first});
    const TablePlace place = ctl.TableAtCaret();
    EXPECT_EQ(place.table, 1);
    EXPECT_EQ(place.row, 4);
    EXPECT_EQ(place.column, 3);
    // The caret is in row 4, the last one, and the table grows to 5 rows. Column 2 of row 5 is
    // empty, where last = first - 1 gives the length 0; code that works with last must expect it
    // to lie before first.
    ASSERT_TRUE(ctl.InsertRow());
    ASSERT_TRUE(ctl.TableSize(table, &rows, &cols));
    EXPECT_EQ(rows, 5);
    ASSERT_TRUE(ctl.GetCellRange(table, 5, 2, &cell));
    EXPECT_EQ(cell.last, cell.first - 1) << "an empty cell ends before it starts";
    ctl.SetSelection({0, 0});
    EXPECT_EQ(ctl.TableAtCaret().table, 0);

    ASSERT_TRUE(ctl.SetColumnPositions(table, {2000, 3000, 5000}));
    EXPECT_EQ(ctl.ColumnPositions(table), (std::vector<int>{2000, 3000, 5000}));
    // Column positions have to ascend. 1000 after 2000 is refused with false.
    EXPECT_FALSE(ctl.SetColumnPositions(table, {2000, 1000, 5000}));
    CellAttributes attr;
    attr.background = QColor(0xEE, 0xEE, 0x00);
    attr.verticalAlignment = Qt::AlignVCenter;
    ASSERT_TRUE(ctl.SetCellAttributes(table, 1, 1, attr));
    CellAttributes back;
    ASSERT_TRUE(ctl.GetCellAttributes(table, 1, 1, &back));
    EXPECT_EQ(back.background, attr.background);
    EXPECT_EQ(back.verticalAlignment, Qt::AlignVCenter);
}

TEST_F(TextControlTest, FindSelectsTheHit) {
    ctl.SetText(QStringLiteral("The cat and the catalogue"));
    EXPECT_EQ(ctl.Find(QStringLiteral("cat"), 0), 4);
    EXPECT_EQ(ctl.GetSelection(), (Selection{4, 7}));
    // From 5 on, the first "cat" at 4 is already passed, and the next hit is the beginning of
    // "catalogue" at 16. With the three options set, that part of a longer word no longer counts
    // and the result is -1.
    EXPECT_EQ(ctl.Find(QStringLiteral("cat"), 5), 16);
    EXPECT_EQ(ctl.Find(QStringLiteral("cat"), 5, {true, true, true}), -1);
    EXPECT_EQ(ctl.Find(QStringLiteral("the"), 1, {false, false, false}), 12);
    EXPECT_EQ(ctl.Find(QStringLiteral("dog"), 0), -1);
}

TEST_F(TextControlTest, UndoReportsItsKind) {
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::None);
    ctl.ReplaceSelection(QStringLiteral("abc"));
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::Insertion);
    // The kind belongs to the step that Undo would take back next. Clearing one character and then
    // making the other two bold puts a deletion and a formatting step on top of the insertion, and
    // each Undo uncovers the kind beneath it.
    ctl.SetSelection({0, 1});
    ctl.Clear();
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::Deletion);
    ctl.SetSelection({0, 2});
    ctl.ChangeCharAttributes(kBoldOn);
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::Formatting);
    ASSERT_TRUE(ctl.Undo());
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::Deletion);
    ASSERT_TRUE(ctl.Undo());
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("abc"));
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::Insertion);
    ASSERT_TRUE(ctl.Undo());
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::None);
    // With the stack empty Undo returns false instead of doing something to the text.
    EXPECT_FALSE(ctl.Undo());
}

// The zoom scales what is painted, not only font sizes.
TEST_F(TextControlTest, ZoomScalesThePaintedText) {
    ctl.SetText(QStringLiteral("Zoom me, please"));
    ctl.show();
    // Measures the text as painted: the distance between the leftmost and rightmost dark pixel of
    // the viewport. Without dark pixels maxX stays -1 and minX the image width, so the result is
    // negative (-601 for a width of 600) and the check for more than 20 fails before the division.
    auto inkWidth = [this] {
        const QImage img = ctl.viewport()->grab().toImage();
        int minX = img.width(), maxX = -1;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x)
                if (qGray(img.pixel(x, y)) < 100) {
                    minX = std::min(minX, x);
                    maxX = std::max(maxX, x);
                }
        return maxX - minX;
    };
    ctl.SetZoom(100);
    const int w100 = inkWidth();
    ctl.SetZoom(200);
    const int w200 = inkWidth();
    ASSERT_GT(w100, 20);
    EXPECT_NEAR(double(w200) / w100, 2.0, 0.15);
    // Values outside the range are not refused but brought to the nearest limit: 10 becomes 25 and
    // 1000 becomes 300.
    ctl.SetZoom(10);
    EXPECT_EQ(ctl.Zoom(), 25);
    ctl.SetZoom(1000);
    EXPECT_EQ(ctl.Zoom(), 300);
}

// Setting a paragraph format the selected paragraphs already have changes
// nothing: no document change (which would lay them out again) and no undo
// step; a format that differs in one of them is set on all.
TEST_F(TextControlTest, ParagraphFormatsThatChangeNothingAreNotSet) {
    ctl.SetText(QStringLiteral("Eins.\nZwei.\nDrei."));
    ctl.SetSelection({0, 8});
    ctl.SetAlignment(Alignment::Center);
    ctl.SetLineSpacing(150);
    ctl.SetTabStops({{1, 720}, {2, 1440}});
    ParagraphFormat format = ctl.GetParagraphFormat();
    format.leftIndent = 360;
    ctl.SetParagraphFormat(format);
    const UndoKind undo = ctl.GetUndoKind();
    // The spies start only after the formats were set once, so they count nothing but the four
    // repeated calls. Both must stay at 0, as must the kind of the next undo step.
    QSignalSpy changes(ctl.document(), &QTextDocument::contentsChange);
    QSignalSpy steps(ctl.document(), &QTextDocument::undoCommandAdded);
    ctl.SetAlignment(Alignment::Center);
    ctl.SetLineSpacing(150);
    ctl.SetTabStops({{1, 720}, {2, 1440}});
    ctl.SetParagraphFormat(format);
    EXPECT_EQ(changes.count(), 0);
    EXPECT_EQ(steps.count(), 0);
    EXPECT_EQ(ctl.GetUndoKind(), undo);

    // The third paragraph differs: all three take the alignment.
    ctl.SetSelection({0, -1});
    ctl.SetAlignment(Alignment::Center);
    // All three paragraphs are set, including the two that were centred already, yet the document
    // reports one change. A loop that set one paragraph after the other without grouping would
    // report several.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(ctl.GetAlignment(), Alignment::Center);
    ctl.SetLineSpacing(200);
    EXPECT_EQ(ctl.LineSpacing(), 200);
    EXPECT_EQ(changes.count(), 2);
}

// The cheap answer to "is the view scrolled away from the text's start"
// agrees with the hit test at every scroll position over the first
// paragraphs, with an empty first paragraph, spacing between paragraphs, a
// table at the start, and in page view.
TEST_F(TextControlTest, ScrolledFromStartAgreesWithTheHitTest) {
    ctl.resize(300, 200);
    ctl.show();
    const QString paragraph = QStringLiteral("Ein Satz mit einigen Worten. ").repeated(8);
    struct Case {
        const char* name;
        QString text;
        bool spacing, table, page;
    };
    const Case cases[] = {
        {"plain", (paragraph + u'\n').repeated(12), false, false, false},
        {"empty first", u'\n' + (paragraph + u'\n').repeated(12), false, false, false},
        {"spacing", (paragraph + u'\n').repeated(12), true, false, false},
        {"table", (paragraph + u'\n').repeated(12), false, true, false},
        {"page view", (paragraph + u'\n').repeated(12), true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A positive height turns page view on and -1 turns it off. It is set anew in each round
        // because the control is shared, and a case must not inherit the page view of another.
        ctl.SetPageExtent(11906 - 2 * 1417, c.page ? 4000 : -1);
        ctl.SetText(c.text);
        if (c.spacing) {
            ctl.SelectAll();
            ParagraphFormat f = ctl.GetParagraphFormat();
            f.spaceBefore = 300;
            f.spaceAfter = 500;
            ctl.SetParagraphFormat(f);
        }
        if (c.table) {
            ctl.SetSelection({0, 0});
            ASSERT_TRUE(ctl.InsertTableRow(2));
        }
        int scrolled = 0, atStart = 0;
        // Steps of 37 twips from 0 to 3996 give 109 scroll positions per case.
        // FirstVisiblePosition is the hit test that serves as the reference; ScrolledFromStart has
        // to give the same answer at each of them.
        for (int twips = 0; twips < 4000; twips += 37) {
            ctl.ScrollTo(twips);
            const bool away = ctl.FirstVisiblePosition() > 0;
            ASSERT_EQ(ctl.ScrolledFromStart(), away) << twips;
            ++(away ? scrolled : atStart);
        }
        // Both answers must have occurred, or the agreement would prove nothing: a control that
        // never scrolled would pass the loop with "at start" throughout.
        EXPECT_GT(scrolled, 0);
        EXPECT_GT(atStart, 0);
    }
}

TEST_F(TextControlTest, PageViewPagesLinesAndPrinting) {
    QFile f(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    ctl.SetText(QString::fromUtf8(f.readAll()).left(20000));
    EXPECT_EQ(ctl.PageCount(), 1);
    // Given a height, PageCount works out the pages for it although page view is still off;
    // without one it answers 1 here. Only SetPageExtent below switches the view itself.
    EXPECT_GT(ctl.PageCount(16838 - 2 * 1417), 1);
    ctl.SetPageExtent(11906 - 2 * 1417, 16838 - 2 * 1417);
    ASSERT_TRUE(ctl.IsPageView());
    const int pages = ctl.PageCount();
    EXPECT_GT(pages, 2);
    ctl.SetSelection({-1, -1});
    EXPECT_EQ(ctl.CurrentPage(), pages);
    EXPECT_GT(ctl.CaretLine(), 10);
    // Lines count from 0, so the caret at the end of the text is on line LineCount() - 1. Pages
    // count from 1, and the caret at the end is on page number PageCount().
    EXPECT_EQ(ctl.CaretLine(), ctl.LineCount() - 1);
    EXPECT_GT(ctl.LineTop(10), ctl.LineTop(1));
    ctl.SetSelection({0, 0});
    EXPECT_EQ(ctl.CurrentPage(), 1);
    ctl.ScrollTo(ctl.LineTop(40));
    EXPECT_GT(ctl.FirstVisiblePosition(), 0);
    ctl.SetPageExtent(11906 - 2 * 1417, -1);
    EXPECT_FALSE(ctl.IsPageView());

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
    {
        // The inner block ends the painter first and then the writer, which completes the PDF.
        // Reading the file before that could find it unfinished.
        QPdfWriter writer(pdf);
        QPainter painter(&writer);
        // Page view is off again at this point, so the page size comes with the rectangle: 9072 by
        // 14004 is the same extent as 11906 - 2 * 1417 by 16838 - 2 * 1417 above. Page 500 lies
        // beyond the end and gives false.
        EXPECT_TRUE(ctl.PrintPage(painter, 2, QRectF(1417, 1417, 9072, 14004)));
        EXPECT_FALSE(ctl.PrintPage(painter, 500, QRectF(1417, 1417, 9072, 14004)));
    }
    QFile out(pdf);
    ASSERT_TRUE(out.open(QIODevice::ReadOnly));
    EXPECT_TRUE(out.read(5).startsWith("%PDF"));
}

TEST_F(TextControlTest, AClickOnThePaperBelowTheTextPutsTheCaretInTheText) {
    ctl.SetPageExtent(11906 - 2 * 1417, 16838 - 2 * 1417);
    ctl.SetText(QStringLiteral("Hallo"));
    Show();
    // On the empty page far below the one line, and in the window's corner.
    int typed = 0;
    for (const QPoint& at : {QPoint(300, 350), QPoint(3, 396)}) {
        // The caret is put back to 0 before each click. If the click did not move it, the "!"
        // would be typed in front of "Hallo" and the last check would fail, so the test shows both
        // that the key arrives and that the caret moved.
        ctl.SetSelection({0, 0});
        QTest::mouseClick(ctl.viewport(), Qt::LeftButton, {}, at);
        QTest::keyClicks(ctl.viewport(), QStringLiteral("!"));
        EXPECT_EQ(ctl.PlainText().count(QLatin1Char('!')), ++typed) << at.x();
    }
    EXPECT_TRUE(ctl.PlainText().startsWith(QStringLiteral("Hallo")));
}

TEST_F(TextControlTest, ViewOptionsAndScreenUpdates) {
    ctl.SetText(QStringLiteral("a\tb"));
    ctl.show();
    const QImage plain = ctl.viewport()->grab().toImage();
    ctl.SetViewOptions(0x39);
    EXPECT_EQ(ctl.ViewOptions(), 0x39u);
    const QImage marks = ctl.viewport()->grab().toImage();
    EXPECT_NE(plain, marks) << "control characters are painted";
    // The two option values differ in the bits 0x10 and 0x800 and share the others. With this one
    // the picture must equal the one grabbed before any option was set, pixel for pixel.
    ctl.SetViewOptions(0x829);
    EXPECT_EQ(ctl.viewport()->grab().toImage(), plain);
    ctl.SetScreenUpdates(false);
    EXPECT_FALSE(ctl.ScreenUpdates());
    ctl.SetScreenUpdates(true);
    EXPECT_TRUE(ctl.viewport()->updatesEnabled());
}

TEST_F(TextControlTest, FormattedBlockTravelsToAHiddenControl) {
    ASSERT_TRUE(LoadSample("geschaeftsbrief.rtf"));
    const int start = int(ctl.PlainText().indexOf(QStringLiteral("Angebot Nr.")));
    ctl.SetSelection({start, start + 11});
    TextTransfer save; // own format, the selection, to memory
    ASSERT_TRUE(ctl.Save(save));
    ASSERT_FALSE(save.data.isEmpty());

    TextControl hidden;
    hidden.SetText(QStringLiteral("[]"));
    hidden.SetSelection({1, 1});
    TextTransfer load;
    load.data = save.data;
    // A default TextTransfer works on the selection and in memory, so the loaded block goes in at
    // the caret between the brackets instead of replacing the whole text.
    ASSERT_TRUE(hidden.Load(load));
    EXPECT_EQ(hidden.PlainText(), QStringLiteral("[Angebot Nr.]"));
    hidden.SetSelection({1, 12});
    EXPECT_EQ(hidden.CharAttributes(), kAttrBold | kAttrUnderline);

    const QByteArray block = ctl.SelectionBlock();
    hidden.SetSelection({0, 0});
    // The caret is at 0, yet the block arrives behind the closing bracket: the second argument
    // makes InsertBlock append at the end of the text. The text was 13 characters long and the
    // block has 11, hence the selection 13 to 24.
    ASSERT_TRUE(hidden.InsertBlock(block, true));
    EXPECT_EQ(hidden.PlainText(), QStringLiteral("[Angebot Nr.]Angebot Nr."));
    EXPECT_EQ(hidden.GetSelection(), (Selection{13, 24})) << "the inserted text is selected";
    EXPECT_FALSE(hidden.InsertBlock(QByteArray("not rtf")));
}

TEST_F(TextControlTest, HtmlLinksBecomeFieldsWithTheirTarget) {
    // Read-only keeps the user from typing, but LoadHtml still fills the control, and it leaves no
    // undo step behind.
    ctl.SetReadOnly(true);
    ctl.LoadHtml(QStringLiteral("<p>Go <a href=\"exec:open\">there <b>now</b></a> or "
                                "<a href=\"help:2\">help</a>.</p>"));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("Go there now or help."));
    // The link text "there now" covers 3 to 12, and position 5 is inside it. The bold part within
    // the link does not split it into two fields.
    ctl.SetSelection({5, 5});
    const int id = ctl.FieldAtSelection();
    ASSERT_NE(id, 0);
    EXPECT_EQ(ctl.FieldLinkTarget(id), QStringLiteral("exec:open"));
    EXPECT_EQ(ctl.FieldText(id), QStringLiteral("there now"));
    ctl.SetSelection({17, 17});
    EXPECT_EQ(ctl.FieldLinkTarget(ctl.FieldAtSelection()), QStringLiteral("help:2"));
    ctl.SetSelection({1, 1});
    EXPECT_EQ(ctl.FieldAtSelection(), 0);
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::None);
}

TEST_F(TextControlTest, FocusIsReported) {
    Show();
    ctl.clearFocus();
    QApplication::processEvents();
    // Taking the focus away already produces a notice, and it is removed here so that the check
    // below sees only the result of setFocus.
    rec.events.clear();
    ctl.setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(rec.events.contains(QStringLiteral("focus")));
    ctl.clearFocus();
    QApplication::processEvents();
    EXPECT_TRUE(rec.events.contains(QStringLiteral("blur")));
}

// Fields are bookkeeping beside the text: making and deleting them tells
// of no change, adds no step of undo, changes no format and no saved file,
// and the user's last edit stays the one Undo takes back.
TEST_F(TextControlTest, FieldsAreNoChangeOfTheText) {
    ASSERT_TRUE(LoadSample("geschaeftsbrief.rtf"));
    ctl.SetSelection({0, 0});
    ctl.ReplaceSelection(QStringLiteral("X"));
    const QString text = ctl.PlainText();
    const auto rtf = [this] {
        TextTransfer all;
        all.kind = TextTransfer::Rtf;
        all.selectionOnly = false;
        EXPECT_TRUE(ctl.Save(all));
        return all.data;
    };
    // Taken after the "X" was typed and before any field exists, as the reference for the later
    // save. The undo count is noted at the same point, and pending events are handled before the
    // recorder is cleared, so late notices of the edit are not blamed on the fields.
    const QByteArray saved = rtf();
    const int steps = ctl.document()->availableUndoSteps();
    QApplication::processEvents();
    rec.events.clear();
    QSignalSpy changes(ctl.document(), &QTextDocument::contentsChange);

    std::vector<int> ids;
    const int nr = int(text.indexOf(QStringLiteral("Angebot Nr.")));
    ASSERT_GE(nr, 0);
    const int paragraphEnd = int(text.indexOf(u'\n', nr));
    ids.push_back(ctl.InsertFieldIn(nr, paragraphEnd + 1, 1)); // over a paragraph's end
    ids.push_back(ctl.InsertFieldIn(1, 5, 2));
    ctl.SetSelection({paragraphEnd + 3, paragraphEnd + 9});
    ids.push_back(ctl.InsertField(3));
    for (int id : ids)
        ASSERT_GT(id, 0);
    ASSERT_TRUE(ctl.SetFieldNumber(ids[1], 7));
    ASSERT_TRUE(ctl.DeleteField(ids[1]));
    EXPECT_EQ(ctl.DeleteFields({ids[2]}), 1);
    // The field was made up to paragraphEnd + 1 and so includes the paragraph's end, but FieldText
    // leaves that end out. The expected text therefore stops at paragraphEnd.
    EXPECT_EQ(ctl.FieldText(ids[0]), text.mid(nr, paragraphEnd - nr));
    QApplication::processEvents();

    EXPECT_EQ(changes.count(), 0);
    EXPECT_FALSE(rec.events.contains(QStringLiteral("text")));
    EXPECT_EQ(ctl.document()->availableUndoSteps(), steps);
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::Insertion);
    const QList<QTextFormat> formats = ctl.document()->allFormats();
    // Looks through the document's formats themselves: the field id must not be stored there as a
    // property, since it would then travel with copies and saved files.
    EXPECT_TRUE(std::none_of(formats.begin(), formats.end(),
                             [](const QTextFormat& f) { return f.hasProperty(kFieldIdProperty); }));
    EXPECT_EQ(rtf(), saved);
    // A copy carries no field to the other control.
    TextControl other;
    ctl.SetSelection({nr, paragraphEnd});
    other.SetText(QStringLiteral("[]"));
    other.SetSelection({1, 1});
    ASSERT_TRUE(other.InsertSelectionOf(ctl));
    EXPECT_EQ(other.FirstField(), 0);

    // Undo takes back the "X" and not the later work on fields. The text moves one position to the
    // left, and the remaining field must move with it to keep its text.
    ASSERT_TRUE(ctl.Undo());
    EXPECT_EQ(ctl.PlainText(), text.mid(1));
    EXPECT_EQ(ctl.FieldText(ids[0]), text.mid(nr, paragraphEnd - nr)) << "the field moved back";
    EXPECT_EQ(ctl.DeleteAllFields(), 1);
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::None);
}

// A field's edges follow each edit as it happens: text put in at an edge
// stays outside, inside joins, taken out leaves it, and a field whose text
// is gone is gone (also when Undo brings the text back). Undo and Redo move
// the edges with the text.
TEST_F(TextControlTest, FieldEdgesFollowEveryEdit) {
    ctl.SetText(QStringLiteral("one two three four"));
    const int a = ctl.InsertFieldIn(4, 7, 1);   // "two"
    const int b = ctl.InsertFieldIn(14, 18, 2); // "four"
    ASSERT_GT(a, 0);
    ASSERT_GT(b, 0);
    // Positions refer to the text as the earlier rows left it, so the rows work only in this
    // order. "two" starts at 4 to 7; after the first four edits it is "txwo" at 8 to 12. Removing
    // 7 to 10 ("Btx") leaves "wo" at 8 to 10 and "four" at 19 to 23, so 21 to 23 cuts off "ur".
    const struct {
        const char* step;
        int from, to;
        const char* text;
        const char* a; // the fields' texts after the edit ("" gone)
        const char* b;
    } edits[] = {
        {"before", 0, 0, "> ", "two", "four"},        {"start edge", 6, 6, "AB", "two", "four"},
        {"inside", 9, 9, "x", "txwo", "four"},        {"end edge", 12, 12, "CD", "txwo", "four"},
        {"over the start", 7, 10, "!", "wo", "four"}, {"over the end", 21, 23, "?", "wo", "fo"},
        {"the whole field", 8, 10, "-", "", "fo"},
    };
    for (const auto& e : edits) {
        SCOPED_TRACE(e.step);
        ctl.SetSelection({e.from, e.to});
        ctl.ReplaceSelection(QString::fromLatin1(e.text));
        EXPECT_EQ(ctl.FieldText(a), QString::fromLatin1(e.a));
        EXPECT_EQ(ctl.FieldText(b), QString::fromLatin1(e.b));
    }
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("> one A!-CD three fo?"));
    ASSERT_TRUE(ctl.Undo()); // the whole field's text comes back, the field does not
    ASSERT_TRUE(ctl.Undo()); // "ur" comes back at the end edge
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("> one A!woCD three four"));
    EXPECT_EQ(ctl.FieldText(a), QString());
    EXPECT_EQ(ctl.FieldText(b), QStringLiteral("fo"));
    // Going back and forward over this step moves "fo" two positions to the right and back again.
    // Its edges must end where they were, at 19 to 21.
    ASSERT_TRUE(ctl.Undo()); // "Btx" back before the field
    ASSERT_TRUE(ctl.Redo());
    EXPECT_EQ(ctl.FieldText(b), QStringLiteral("fo"));
    FieldRange range;
    ASSERT_TRUE(ctl.GetFieldRange(b, &range));
    EXPECT_EQ(ctl.PlainText().mid(range.start - 1, range.end - range.start + 1),
              QStringLiteral("fo"));
    EXPECT_EQ(ctl.FirstField(), b);
    EXPECT_EQ(ctl.InsertFieldIn(range.start - 1, range.end, 3), 0) << "fields do not overlap";
}

// A short range reads as the same stretch of the whole plain text: line
// breaks, no-break spaces, pictures, paragraph, cell and table ends.
TEST_F(TextControlTest, ShortRangesReadAsTheWholeTextDoes) {
    ctl.SetText(QStringLiteral("First\u00a0line\u2028broken.\n\nSecond paragraph.\nLast."));
    ctl.SetSelection({6, 6});
    QTextCursor c = ctl.Cursor();
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    c.insertImage(image);
    ctl.SetSelection({29, 29});
    ASSERT_TRUE(ctl.InsertTableRow(2));
    ctl.ReplaceSelection(QStringLiteral("cell"));
    const QString whole = ctl.PlainText();
    const int length = ctl.TextLength();
    ASSERT_EQ(whole.size(), length);
    // The start runs up to the length itself, where the range is empty, and many counts reach past
    // the end. TextRange must shorten these as QString::mid does and return what is there.
    for (int start = 0; start <= length; ++start)
        for (int count : {0, 1, 2, 7, 30, length})
            ASSERT_EQ(ctl.TextRange(start, count), whole.mid(start, count))
                << start << " + " << count;
}

namespace lark {

// Text put into the empty paragraph after a heading (as the translation loop
// does, straight or as RTF) gives the paragraph's mark its own size: a
// bullet of that paragraph would otherwise be drawn at the heading's size.
TEST(TextControlMarks, TextIntoAnEmptyParagraphGivesTheMarkItsFont) {
    QTextCharFormat heading;
    heading.setFontPointSize(24);
    QTextCharFormat body;
    body.setFontPointSize(11);
    // RTF gives font sizes in half points, so \fs22 is 11 points, the same size that the run in
    // the other round has. Both ways can thus share the checks below.
    const QByteArray rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs22 Screw the hose on.}");
    for (const bool asRtf : {false, true}) {
        SCOPED_TRACE(asRtf ? "RTF" : "runs");
        TextControl ctl;
        QTextCursor c(ctl.document());
        c.insertText(QStringLiteral("Connecting the hose"), heading);
        // The new paragraph is created with the heading's character format, so its mark starts out
        // at 24 points. That is the situation in which the inserted text has to bring its own size
        // to the mark.
        c.insertBlock(QTextBlockFormat(), heading);
        ctl.SetSelection({c.position(), c.position()});
        if (asRtf)
            ASSERT_TRUE(ctl.InsertBlock(rtf, true));
        else
            ASSERT_TRUE(ctl.InsertRuns({{QStringLiteral("Screw the hose on."), body}}));
        const QTextBlock item = ctl.document()->lastBlock();
        EXPECT_EQ(item.text(), QStringLiteral("Screw the hose on."));
        EXPECT_EQ(item.charFormat().font().pointSizeF(), 11.0);
        // The first paragraph's mark never got a size, which reads as 0. It has to stay unset, so
        // the fix of the mark may reach only the paragraph receiving the text.
        EXPECT_EQ(ctl.document()->firstBlock().charFormat().fontPointSize(), 0.0)
            << "the heading's own paragraph is left alone";
    }
}

} // namespace lark

namespace lark {

// The loop puts a translation, its field and its paragraph's format into the
// target as one change: one layout and one step of undo. Text typed inside
// a field in the group joins the field as it would outside a group.
TEST_F(TextControlTest, AnEditGroupChangesTheDocumentOnce) {
    Show();
    ctl.SetText(QStringLiteral("One two. Three."));
    ctl.SetSelection({0, 8});
    const int outer = ctl.InsertField(1);
    ASSERT_GT(outer, 0);
    QSignalSpy changes(ctl.document(), &QTextDocument::contentsChange);
    rec.events.clear();

    ctl.BeginEditGroup();
    ctl.BeginEditGroup(); // groups nest
    ctl.SetSelection({3, 3});
    ASSERT_TRUE(ctl.InsertRuns({{QStringLiteral(" and"), QTextCharFormat()}}));
    // Closes only the inner group. The outer one is still open, so the document goes on holding
    // back its notice until the second EndEditGroup.
    ctl.EndEditGroup();
    // Positions already follow the inserted " and" although nothing has been announced yet:
    // "Three." has moved from 9 to 13. Calls within a group must count in the current text, not in
    // the one before the group.
    ctl.SetSelection({13, 19});
    const int inner = ctl.InsertField(2);
    ASSERT_GT(inner, 0);
    ctl.SetAlignment(Alignment::Right);
    EXPECT_EQ(changes.count(), 0) << "nothing is told before the group's end";
    ctl.EndEditGroup();

    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(rec.events.contains(QStringLiteral("text")));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("One and two. Three."));
    EXPECT_EQ(ctl.FieldAtPosition(4), outer) << "typed inside the field, joins it";
    EXPECT_EQ(ctl.FieldText(outer), QStringLiteral("One and two."));
    EXPECT_EQ(ctl.FieldText(inner), QStringLiteral("Three."));
    EXPECT_EQ(ctl.GetAlignment(), Alignment::Right);
    ctl.EndEditGroup(); // one end too many does nothing

    ASSERT_TRUE(ctl.Undo());
    // One Undo reverts the inserted text and the alignment together. The field made inside the
    // group is not taken away; it moves back with its text.
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("One two. Three."));
    EXPECT_NE(ctl.GetAlignment(), Alignment::Right);
    EXPECT_EQ(ctl.FieldText(outer), QStringLiteral("One two."));
    EXPECT_EQ(ctl.FieldText(inner), QStringLiteral("Three.")) << "fields are no step of undo";
}

} // namespace lark

namespace lark {

// The loop marks ranges without moving the selection there and back: the
// range calls leave the text as the selection calls do, and the selection
// where it was.
TEST_F(TextControlTest, RangeCallsMarkAsSelectionCallsDo) {
    struct Case {
        int start, end; // -1: the end of the text
        bool field;     // a field, else the unknown-word mark on and off
    };
    const Case cases[] = {{4, 9, true},  {9, 4, true},  {10, -1, true}, {3, 3, true},
                          {0, 9, false}, {9, 0, false}, {4, -1, false}};
    for (const Case& c : cases) {
        // Two controls get the same text and underline, then one is marked through the selection
        // and the other through a range. Comparing them, instead of fixed numbers, covers reversed
        // ranges, -1 as the end and the empty range 3 to 3 with the same checks.
        TextControl bySelection, byRange;
        for (TextControl* t : {&bySelection, &byRange}) {
            t->SetText(QStringLiteral("One two three\nfour five"));
            t->SetSelection({0, 4});
            t->ChangeCharAttributes(kUnderlineOn); // an underline the mark keeps aside
        }
        byRange.SetSelection({2, 2});
        int viaSelection = 0, viaRange = 0;
        if (c.field) {
            bySelection.SetSelection({c.start, c.end});
            viaSelection = bySelection.InsertField(7);
            viaRange = byRange.InsertFieldIn(c.start, c.end, 7);
            // Only success or failure is compared, since the ids are each control's own affair. A
            // range that one way refuses must be refused by the other too.
            EXPECT_EQ(viaRange > 0, viaSelection > 0) << c.start << "-" << c.end;
            FieldRange a, b;
            if (viaSelection > 0 && viaRange > 0) {
                ASSERT_TRUE(bySelection.GetFieldRange(viaSelection, &a));
                ASSERT_TRUE(byRange.GetFieldRange(viaRange, &b));
                EXPECT_EQ(a.start, b.start);
                EXPECT_EQ(a.end, b.end);
            }
        } else {
            bySelection.SetSelection({c.start, c.end});
            bySelection.ChangeCharAttributes(kUnknownWordOn);
            byRange.SetUnknownWordMark(c.start, c.end, true);
            for (int p = 0; p < byRange.TextLength(); ++p)
                EXPECT_EQ(byRange.HasUnknownWordAt(p), bySelection.HasUnknownWordAt(p)) << p;
            bySelection.ChangeCharAttributes(kUnknownWordOff);
            byRange.SetUnknownWordMark(c.start, c.end, false);
        }
        TextTransfer a, b;
        a.kind = b.kind = TextTransfer::Rtf;
        a.selectionOnly = b.selectionOnly = false;
        ASSERT_TRUE(bySelection.Save(a));
        ASSERT_TRUE(byRange.Save(b));
        // After the marks are on and off again, or with the field still in place, both controls
        // must save the same bytes, which includes the underline set at the start.
        EXPECT_EQ(a.data, b.data) << c.start << "-" << c.end << " " << c.field;
        EXPECT_EQ(byRange.GetSelection(), (Selection{2, 2})) << "the selection stays";
    }
}

} // namespace lark

namespace lark {

// The unknown-word marks are drawn over the text: setting and clearing them
// leaves the document as it was (formats, undo, changed flag, saved file,
// notices), a real underline under a mark stays the text's, and the marks
// follow edits of the text.
TEST_F(TextControlTest, UnknownWordMarksAreNoPartOfTheDocument) {
    ctl.SetText(QStringLiteral("Nr. 5 und Wrt hier"));
    ctl.SetSelection({0, 3});
    ctl.ChangeCharAttributes(kUnderlineOn);
    // The flag and the undo stack are reset after the underline was set, so that whatever they
    // show later could only come from the marks.
    ctl.document()->setModified(false);
    ctl.document()->clearUndoRedoStacks();
    TextTransfer before;
    before.kind = TextTransfer::Rtf;
    before.selectionOnly = false;
    ASSERT_TRUE(ctl.Save(before));
    Recorder recorder;
    ctl.SetListener(&recorder);
    QSignalSpy textSignals(&ctl, &TextControl::textChanged);

    ctl.SetUnknownWordMark(0, 3, true);   // over the underlined "Nr."
    ctl.SetUnknownWordMark(10, 13, true); // "Wrt"
    QCoreApplication::processEvents();
    EXPECT_TRUE(ctl.HasUnknownWordAt(0));
    EXPECT_TRUE(ctl.HasUnknownWordAt(12));
    // The end of a range is not part of it: 10 to 13 marks the characters 10, 11 and 12.
    EXPECT_FALSE(ctl.HasUnknownWordAt(13));
    EXPECT_FALSE(ctl.document()->isModified());
    EXPECT_FALSE(ctl.document()->isUndoAvailable());
    EXPECT_EQ(ctl.GetUndoKind(), UndoKind::None);
    EXPECT_EQ(textSignals.count(), 0);
    EXPECT_FALSE(recorder.events.contains(QStringLiteral("text")));
    TextTransfer marked = before;
    ASSERT_TRUE(ctl.Save(marked));
    EXPECT_EQ(marked.data, before.data) << "a mark never reaches a saved file";
    for (QTextBlock b = ctl.document()->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            EXPECT_FALSE(it.fragment().charFormat().hasProperty(kUnknownWordProperty));
            EXPECT_NE(it.fragment().charFormat().underlineStyle(), QTextCharFormat::WaveUnderline);
        }
    ctl.SetSelection({0, 3});
    // The attributes report the real underline and the mark as two bits side by side, although the
    // mark is not in the character format, as the loop above has shown.
    EXPECT_EQ(ctl.CharAttributes(), quint32(kAttrUnderline | kAttrUnknownWord));
    TextControl other;
    ASSERT_TRUE(other.InsertSelectionOf(ctl));
    EXPECT_FALSE(other.HasUnknownWordAt(1)) << "a copy takes no mark";

    // edits move the marks; typing inside a word stays marked, at its edge not
    struct Edit {
        int at, remove;
        const char* insert;
        const char* markedAfter; // the marked characters, '_' for unmarked
    };
    const Edit edits[] = {
        {4, 1, "55", "XXX________XXX_____"},    // behind "Nr.", before "Wrt"
        {12, 0, "o", "XXX________XXXX_____"},   // inside "Wrt": "Wort"
        {11, 0, "x", "XXX_________XXXX_____"},  // at the start edge of "Wort"
        {16, 0, "e", "XXX_________XXXX______"}, // at its end edge
        {11, 3, "", "XXX________XX______"},     // removes its start
    };
    ctl.SetUnknownWordMark(0, -1, false);
    ctl.SetUnknownWordMark(0, 3, true);
    ctl.SetUnknownWordMark(10, 13, true);
    for (const Edit& e : edits) {
        // Each row works on the text the row before left. "Wrt" moves to 11 to 14, becomes "Wort"
        // at 11 to 15 and is pushed to 12 to 16 by the "x", while the "e" at 16 stays unmarked.
        // Removing 11 to 14 takes "xWo" and leaves "rt" marked at 11 to 13.
        ctl.SetSelection({e.at, e.at + e.remove});
        ctl.ReplaceSelection(QString::fromUtf8(e.insert));
        QString seen;
        for (int p = 0; p < ctl.TextLength(); ++p)
            seen += ctl.HasUnknownWordAt(p) ? u'X' : u'_';
        EXPECT_EQ(seen, QString::fromLatin1(e.markedAfter))
            << e.at << " " << ctl.PlainText().toStdString();
    }
    // the marks are painted: a grab shows red under the marked word
    ctl.SetUnknownWordMark(0, -1, false);
    const QImage clean = ctl.grab().toImage();
    ctl.SetUnknownWordMark(0, 3, true);
    const QImage wavy = ctl.grab().toImage();
    int red = 0;
    for (int y = 0; y < wavy.height(); ++y)
        for (int x = 0; x < wavy.width(); ++x) {
            const QColor c = wavy.pixelColor(x, y);
            // Counts pixels that differ from the picture without the mark and are also reddish, so
            // the black underline "Nr." already has does not count.
            red += c != clean.pixelColor(x, y) && c.red() > 150 && c.green() < 120;
        }
    EXPECT_GT(red, 3);
    // The recorder is local to this test and ends before the control does, so the control must let
    // go of it here.
    ctl.SetListener(nullptr);
}

} // namespace lark
