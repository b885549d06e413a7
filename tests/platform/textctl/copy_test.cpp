// The direct copy of a range between documents against the road through a
// written and read RTF block: both must leave the same text, runs,
// paragraph formats and lists in the target.
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/text_format.h"

#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <functional>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// Everything a target holds, block by block: text, block format, the mark's
// format, list format and each fragment with its format.
void ExpectSameDocuments(const QTextDocument& a, const QTextDocument& b, const char* name) {
    SCOPED_TRACE(name);
    // The walk below pairs the blocks by position, so the counts must agree first. A failed
    // assertion leaves just this function, and the caller goes on with its next case.
    ASSERT_EQ(a.blockCount(), b.blockCount());
    ASSERT_EQ(a.toPlainText(), b.toPlainText());
    QTextBlock x = a.begin(), y = b.begin();
    for (; x.isValid() && y.isValid(); x = x.next(), y = y.next()) {
        SCOPED_TRACE(x.text().toStdString());
        EXPECT_EQ(x.blockFormat(), y.blockFormat());
        // This is the format of the paragraph mark. It does not show in the text, and in an empty
        // paragraph there is no fragment that could reveal a difference.
        EXPECT_EQ(x.charFormat(), y.charFormat());
        ASSERT_EQ(x.textList() != nullptr, y.textList() != nullptr);
        if (x.textList()) {
            EXPECT_EQ(x.textList()->format(), y.textList()->format());
            // Equal list formats do not prove equal lists: if one side had split a list in two,
            // the numbering would start again there.
            EXPECT_EQ(x.textList()->itemNumber(x), y.textList()->itemNumber(y));
        }
        auto i = x.begin(), j = y.begin();
        // Stops with the shorter paragraph, so a run that one side has split in two is caught by
        // the check after the loop.
        for (; !i.atEnd() && !j.atEnd(); ++i, ++j) {
            EXPECT_EQ(i.fragment().text(), j.fragment().text());
            EXPECT_EQ(i.fragment().charFormat(), j.fragment().charFormat());
        }
        EXPECT_TRUE(i.atEnd() && j.atEnd()) << "fragment counts differ";
    }
}

// A target with text around the place of the insertion, a few characters
// selected there (the selection is replaced, as in the loop).
std::unique_ptr<QTextDocument> Target() {
    auto doc = std::make_unique<QTextDocument>();
    // The sources in the comparison use the same default font, so a difference between the targets
    // cannot come from the base font.
    doc->setDefaultFont(TextControl::DefaultFont());
    QTextCursor c(doc.get());
    QTextCharFormat f;
    // Gives the text around the insertion a size of its own. If one road let copied text take on
    // its neighbour's format and the other did not, the targets would differ.
    f.setFontPointSize(9);
    c.insertText(QStringLiteral("Vorher. Platz"), f);
    c.insertBlock();
    c.insertText(QStringLiteral("Danach."));
    return doc;
}

QTextCursor InsertionPoint(QTextDocument* doc) {
    QTextCursor c(doc);
    // "Vorher. " fills positions 0 to 7, so "Platz" runs from 8 to 13. These numbers depend on the
    // text in Target() and must change with it.
    c.setPosition(8);
    c.setPosition(13, QTextCursor::KeepAnchor); // "Platz"
    return c;
}

// One source document and the part of it to copy. Positions count a paragraph end as one
// character.
struct Case {
    const char* name;
    std::function<void(QTextCursor&)> build; // writes the source
    int from, to;                            // the range copied; -1: the end
};

// Starts from an empty format, so properties that the function does not set stay unset and fall
// back to the document's defaults.
QTextCharFormat Formatted(std::function<void(QTextCharFormat&)> set) {
    QTextCharFormat f;
    set(f);
    return f;
}

const std::vector<Case>& Cases() {
    // Each range is counted from the text its function writes: "Das Haus ist rot." has 17
    // characters, so 0 to 17 takes the sentence without its paragraph end.
    static const std::vector<Case> cases = {
        {"plain text of the default format",
         [](QTextCursor& c) { c.insertText(QStringLiteral("Das Haus ist rot.")); }, 0, 17},
        {"character formats, faces, sizes and colours",
         [](QTextCursor& c) {
             // The range of this case starts at 2, inside this bold run, so its first copied piece
             // is "r ".
             c.insertText(QStringLiteral("Der "), Formatted([](auto& f) { f.setFontWeight(700); }));
             c.insertText(QStringLiteral("kleine "), Formatted([](auto& f) {
                              f.setFontItalic(true);
                              f.setFontFamilies({QStringLiteral("Times New Roman")});
                              f.setFontPointSize(14);
                          }));
             c.insertText(QStringLiteral("Hund "), Formatted([](auto& f) {
                              f.setFontUnderline(true);
                              f.setForeground(QColor(200, 10, 20));
                              f.setBackground(QColor(255, 255, 0));
                          }));
             c.insertText(QStringLiteral("bellt"), Formatted([](auto& f) {
                              f.setFontStrikeOut(true);
                              // RTF counts font sizes in half points, and 10.25 points would be
                              // 20.5 of them. The direct copy must arrive at the same size that
                              // comes back from the block.
                              f.setFontPointSize(10.25);
                              f.setFontFamilies({QStringLiteral("Courier New")});
                          }));
             c.insertText(QStringLiteral("2"), Formatted([](auto& f) {
                              f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
                          }));
             c.insertText(QStringLiteral("x"), Formatted([](auto& f) {
                              f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
                              // RTF's bold is either on or off, so a weight between normal and
                              // bold shows whether both roads settle on the same one.
                              f.setFontWeight(QFont::DemiBold);
                          }));
             c.insertText(QStringLiteral("."));
         },
         2, -1},
        {"the sentence's paragraph end, paragraph formats and tab stops",
         [](QTextCursor& c) {
             QTextBlockFormat bf;
             bf.setAlignment(Qt::AlignHCenter);
             bf.setLeftMargin(30);
             bf.setRightMargin(12);
             bf.setTextIndent(-10);
             bf.setTopMargin(6);
             // A fractional margin: RTF stores distances as whole numbers, so both roads have to
             // round alike.
             bf.setBottomMargin(4.3);
             bf.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
             QTextOption::Tab right(200, QTextOption::RightTab),
                 centre(100, QTextOption::CenterTab), decimal(300, QTextOption::DelimiterTab);
             // The comma is the German decimal sign, so an amount such as 12,50 lines up at it.
             // The delimiter is part of the tab stop and is compared with the block format.
             decimal.delimiter = QChar(',');
             bf.setTabPositions(
                 {QTextOption::Tab(50, QTextOption::LeftTab), centre, right, decimal});
             c.setBlockFormat(bf);
             // The text has 18 characters: 7 for "Betrag:", a tab, 5 for the amount, a tab and 4
             // for "EUR.". The range to 19 thus takes in the paragraph end, which carries the
             // paragraph's format.
             c.insertText(QStringLiteral("Betrag:\t12,50\tEUR."));
             c.insertBlock();
             c.insertText(QStringLiteral("Weiter."));
         },
         0, 19},
        {"several paragraphs with an empty one and other line heights",
         [](QTextCursor& c) {
             QTextBlockFormat bf;
             bf.setAlignment(Qt::AlignRight);
             bf.setLineHeight(20, QTextBlockFormat::MinimumHeight);
             c.setBlockFormat(bf);
             c.insertText(QStringLiteral("Erster."),
                          Formatted([](auto& f) { f.setFontPointSize(16); }));
             QTextBlockFormat empty;
             empty.setAlignment(Qt::AlignJustify);
             // Minimum height above and fixed height here add to the proportional height of the
             // case before, because RTF encodes these kinds differently.
             empty.setLineHeight(14, QTextBlockFormat::FixedHeight);
             empty.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
             c.insertBlock(empty);
             // An explicit empty format: without it the new paragraph would take over the
             // alignment, line height and page break of the empty one.
             c.insertBlock(QTextBlockFormat());
             // The first paragraph takes positions 0 to 7 with its end and the empty one position
             // 8, so this text starts at 9. The range 3 to 17 therefore copies "ter.", both
             // paragraph ends and "Dritter ".
             c.insertText(QStringLiteral("Dritter Satz"));
         },
         3, 17},
        {"numbered and bulleted lists",
         [](QTextCursor& c) {
             QTextListFormat numbered;
             numbered.setStyle(QTextListFormat::ListLowerRoman);
             numbered.setIndent(2);
             // The program's own property is stored in the list format, so the comparison of list
             // formats covers it as well.
             numbered.setProperty(kListStartProperty, 3);
             c.insertText(QStringLiteral("Erstens."));
             c.createList(numbered);
             c.insertBlock();
             c.insertText(QStringLiteral("Zweitens."));
             QTextListFormat bullets;
             bullets.setStyle(QTextListFormat::ListSquare);
             // An empty block format takes the new paragraph out of the numbered list, which a
             // plain insertBlock() would have continued.
             c.insertBlock(QTextBlockFormat());
             c.createList(bullets);
             c.insertText(QStringLiteral("Punkt."));
             // Leaves an empty list item at the end, so the copy also has to carry a paragraph
             // that has a list but no text.
             c.insertBlock();
         },
         0, -1},
        {"characters the file escapes or drops",
         [](QTextCursor& c) {
             // Braces and the backslash are RTF syntax and need escaping, and the emoji takes two
             // UTF-16 units. Whatever the written block loses of this text, the direct copy has to
             // lose too.
             c.insertText(QStringLiteral("Grüße {a\\b}\u00A0für\u2028Zeile €5 \u4E2D ") +
                          QString::fromUcs4(U"\U0001F600") + QStringLiteral("\x01\x7F."));
             // The test does not fix whether these marks survive a copy, just that both roads
             // treat them alike.
             QTextCharFormat field;
             field.setProperty(kFieldIdProperty, 4);
             field.setUnderlineStyle(QTextCharFormat::WaveUnderline);
             field.setProperty(kUnknownWordProperty, true);
             c.insertText(QStringLiteral(" Feld"), field);
         },
         0, -1},
        {"a part of a paragraph that starts in the middle of a run",
         [](QTextCursor& c) {
             // "Ein " takes four characters, so 4 to 10 is "langer", cut out of one bold run at
             // both ends.
             c.insertText(QStringLiteral("Ein langer fetter Satz."),
                          Formatted([](auto& f) { f.setFontWeight(700); }));
             c.insertBlock();
         },
         4, 10},
    };
    return cases;
}

TEST(DirectCopy, GivesWhatTheRtfBlockGives) {
    for (const Case& test : Cases()) {
        QTextDocument source;
        source.setDefaultFont(TextControl::DefaultFont());
        QTextCursor build(&source);
        test.build(build);

        // The road through the RTF block is the reference. Each road gets a fresh target of its
        // own, with the same five characters selected.
        auto viaFile = Target();
        QTextCursor c1 = InsertionPoint(viaFile.get());
        ASSERT_TRUE(RtfReader::Insert(RtfWriter::Write(&source, test.from, test.to, true), c1).ok);

        auto direct = Target();
        QTextCursor c2 = InsertionPoint(direct.get());
        ASSERT_TRUE(RtfReader::InsertCopy(&source, test.from, test.to, c2)) << test.name;

        // The caller may go on inserting at this cursor, so both roads must leave it at the same
        // place.
        EXPECT_EQ(c1.position(), c2.position()) << test.name;
        ExpectSameDocuments(*viaFile, *direct, test.name);
    }
}

// What the file carries its own way is left to the file: nothing is
// inserted and the caller takes that road.
TEST(DirectCopy, DeclinesPicturesTablesAndUnusualFontNames) {
    const std::vector<std::pair<const char*, std::function<void(QTextCursor&)>>> refused = {
        {"picture",
         [](QTextCursor& c) {
             QImage image(4, 4, QImage::Format_RGB32);
             image.fill(Qt::red);
             // The image is registered under the name used below, so the source holds a real
             // picture and not just a name without data.
             c.document()->addResource(QTextDocument::ImageResource, QUrl("pic"), image);
             // Text ahead of the picture: a copy that noticed the picture only on reaching it
             // would already have changed the target.
             c.insertText(QStringLiteral("Bild "));
             QTextImageFormat f;
             f.setName(QStringLiteral("pic"));
             c.insertImage(f);
         }},
        {"table",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("Tabelle "));
             c.insertTable(1, 2);
         }},
        {"font name outside ASCII",
         [](QTextCursor& c) {
             c.insertText(QStringLiteral("Schrift"), Formatted([](auto& f) {
                              f.setFontFamilies({QStringLiteral("Schöne Schrift")});
                          }));
         }},
        {"font name with a semicolon",
         [](QTextCursor& c) {
             // A semicolon ends a name in RTF's font table, so this name cannot stand there as it
             // is.
             c.insertText(QStringLiteral("Schrift"),
                          Formatted([](auto& f) { f.setFontFamilies({QStringLiteral("A;B")}); }));
         }},
    };
    for (const auto& [name, build] : refused) {
        QTextDocument source;
        QTextCursor s(&source);
        build(s);
        auto target = Target();
        const QString before = target->toPlainText();
        QTextCursor c = InsertionPoint(target.get());
        EXPECT_FALSE(RtfReader::InsertCopy(&source, 0, -1, c)) << name;
        EXPECT_EQ(target->toPlainText(), before) << name;
        // The selection has to survive as well, because the caller goes on with the same cursor
        // and must still replace "Platz".
        EXPECT_EQ(c.selectedText(), QStringLiteral("Platz")) << name;
    }
}

// The control's copy of another control's selection: the same as the
// formatted block of that selection inserted, and the inserted text selected,
// whichever road the content takes; a cut shown as paragraphs reads as
// the blank it stands for.
TEST(DirectCopy, ControlCopiesTheOtherSelectionAsItsBlock) {
    TextControl source;
    QString line;
    for (int i = 0; i < 30; ++i)
        line += QStringLiteral("Satz %1 ist hier. ").arg(i);
    // Thirty sentences make 530 characters, 10 of 17 and 20 of 18, far beyond the 100 passed here.
    // The assertion makes sure that there are display cuts for the copies to meet.
    ASSERT_GT(source.SetTextCutForDisplay(line + QStringLiteral("\nZweite Zeile."), 100), 0);
    QTextCursor bold(source.document());
    // Bold from 5 to 40 puts a change of format inside the range 0 to 20 below.
    bold.setPosition(5);
    bold.setPosition(40, QTextCursor::KeepAnchor);
    QTextCharFormat f;
    f.setFontWeight(700);
    bold.mergeCharFormat(f);

    // The first range lies around the cut length of 100, the second crosses the start of the bold
    // text, and the third runs from 500 to the end, over the real line end at 530.
    for (const Selection& range : {Selection{80, 130}, Selection{0, 20}, Selection{500, -1}}) {
        source.SetSelection(range);
        TextControl viaBlock, direct;
        for (TextControl* t : {&viaBlock, &direct}) {
            t->SetText(QStringLiteral("Vorher. Platz\nDanach."));
            // The same places as in InsertionPoint(): "Platz" is selected and gets replaced.
            t->SetSelection({8, 13});
        }
        ASSERT_TRUE(viaBlock.InsertBlock(source.SelectionBlock()));
        ASSERT_TRUE(direct.InsertSelectionOf(source));
        EXPECT_EQ(direct.GetSelection(), viaBlock.GetSelection());
        EXPECT_EQ(direct.PlainText(), viaBlock.PlainText());
        ExpectSameDocuments(*viaBlock.document(), *direct.document(), "control");
    }

    // A control copying its own selection reads it before it changes.
    TextControl self;
    self.SetText(QStringLiteral("Eins zwei."));
    self.SetSelection({0, 5});
    // "Eins " is copied over itself and the text stays as it was. Had the selection been deleted
    // before it was read, "zwei." alone would be left.
    ASSERT_TRUE(self.InsertSelectionOf(self));
    EXPECT_EQ(self.PlainText(), QStringLiteral("Eins zwei."));

    // Nothing selected: nothing to copy.
    source.SetSelection({3, 3});
    TextControl target;
    target.SetText(QStringLiteral("Bleibt."));
    // The refusal leaves the target's text alone.
    EXPECT_FALSE(target.InsertSelectionOf(source));
    EXPECT_EQ(target.PlainText(), QStringLiteral("Bleibt."));
}

// Selections set in a batch reach the text item once, at the end; reads in
// between see the newest, and a batch that ends where it began leaves the
// item's cursor alone.
TEST(SelectionBatch, ReadsSeeTheBatchAndTheItemGetsTheLast) {
    TextControl control;
    control.SetText(QStringLiteral("Eins zwei drei vier."));
    control.SetSelection({0, 4});
    int moves = 0;
    // Connected after the first selection, so the count starts with the moves made inside the
    // batch.
    QObject::connect(&control, &TextControl::caretMoved, [&moves] { ++moves; });

    control.BeginSelectionBatch();
    control.SetSelection({5, 9});
    EXPECT_EQ(control.GetSelection(), (Selection{5, 9}));
    // The cursor handed out must show the pending selection too, or edits made through it would
    // hit the old place.
    EXPECT_EQ(control.Cursor().selectedText(), QStringLiteral("zwei"));
    control.BeginSelectionBatch(); // nested
    control.SetSelection({10, 14});
    control.ReplaceSelection(QStringLiteral("DREI"));
    // Closes just the inner batch; the outer one stays open until the second call.
    control.EndSelectionBatch();
    // "Eins zwei " takes ten characters and the four of "DREI" replace the four selected ones, so
    // the caret ends behind them at 14.
    EXPECT_EQ(control.GetSelection(), (Selection{14, 14}));
    control.EndSelectionBatch();
    EXPECT_EQ(control.GetSelection(), (Selection{14, 14}));
    EXPECT_EQ(control.PlainText(), QStringLiteral("Eins zwei DREI vier."));
    EXPECT_GT(moves, 0); // the caret moves were reported as they happened

    // Moved away and back: the same selection as before.
    control.BeginSelectionBatch();
    control.SetSelection({0, 3});
    control.SetSelection({14, 14});
    control.EndSelectionBatch();
    EXPECT_EQ(control.GetSelection(), (Selection{14, 14}));
    // One undo step brings the old word back, so the batch that merely moved the selection has
    // left no step of its own in between.
    EXPECT_TRUE(control.Undo());
    EXPECT_EQ(control.PlainText(), QStringLiteral("Eins zwei drei vier."));
}

} // namespace
