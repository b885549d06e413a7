/*
 * Tests the RTF reader and writer on QTextDocument alone, without the text control. Input comes
 * from sample files or short RTF strings; the reader fills a document, or inserts at a cursor, and
 * reports apart whether the input was accepted and whether it was complete. The helpers boil a
 * document down to comparable parts: formatting runs, blocks found by their text, the first table
 * and the first picture. The writer tests mostly read its output back and compare both documents,
 * so they rely on the reader being right.
 */
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_format.h"

#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <gtest/gtest.h>

using namespace lark;

namespace {

QByteArray ReadSample(const char* name) {
    QFile f(QStringLiteral(LARK_SAMPLES "/") + QLatin1String(name));
    // EXPECT is used because ASSERT cannot leave a function that returns a value. When the file is
    // missing the caller gets an empty array, which the reader refuses.
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// One formatting run: text and the attributes the filters must carry.
struct RunInfo {
    QString text;
    bool bold, italic, underline, strike;
    // Zero stands for text without a colour of its own. It cannot be mistaken for black, since an
    // opaque black has its alpha bits set.
    QRgb color;
    // RTF counts font sizes in half points, so 10.5 pt is 21 here. A rounded whole number also
    // avoids comparing floating point sizes.
    int halfPoints;
    QString face;
    // Compares all fields including the text; Runs has to get round that when it looks only at the
    // attributes.
    bool operator==(const RunInfo&) const = default;
};

// Flattens the document into runs that differ in formatting. Qt may cut equally formatted text
// into several fragments, and where it does so can differ between two documents, so neighbours
// with equal attributes are merged. This goes on across paragraph ends without a mark: paragraphs
// "one" and "two" in the same format give the run "onetwo".
std::vector<RunInfo> Runs(const QTextDocument& doc) {
    std::vector<RunInfo> runs;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat f = it.fragment().charFormat();
            // Only the first family counts; a list of fallback fonts behind it is ignored in the
            // comparison.
            const QStringList fam = f.fontFamilies().toStringList();
            RunInfo r{it.fragment().text(),
                      f.fontWeight() >= QFont::DemiBold,
                      f.fontItalic(),
                      f.fontUnderline(),
                      f.fontStrikeOut(),
                      f.hasProperty(QTextFormat::ForegroundBrush) ? f.foreground().color().rgb()
                                                                  : 0,
                      qRound(f.fontPointSize() * 2),
                      fam.isEmpty() ? QString() : fam.first()};
            // Takes the left run as a copy and gives it the other's text, so that the comparison
            // of all fields comes down to the attributes.
            auto same = [](RunInfo x, const RunInfo& y) {
                x.text = y.text;
                return x == y;
            };
            if (!runs.empty() && same(runs.back(), r))
                runs.back().text += r.text;
            else
                runs.push_back(r);
        }
    return runs;
}

// Returns the first block that contains the text, or an invalid block when there is none. An
// invalid block has no list and default formats, so a wrong search text shows up as a failed check
// on those.
QTextBlock BlockWith(const QTextDocument& doc, const QString& text) {
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.text().contains(text))
            return b;
    return {};
}

// The pointer leads into the caller's vector and is good only as long as that vector lives
// unchanged. Null means that no run holds the whole text, which also happens when a change of
// format cuts through it.
const RunInfo* RunWith(const std::vector<RunInfo>& runs, const QString& text) {
    for (const auto& r : runs)
        if (r.text.contains(text))
            return &r;
    return nullptr;
}

// Looks only at frames directly below the root, so a table nested in another table or frame is not
// found.
QTextTable* FirstTable(const QTextDocument& doc) {
    for (QTextFrame* f : doc.rootFrame()->childFrames())
        if (auto* t = qobject_cast<QTextTable*>(f))
            return t;
    return nullptr;
}

} // namespace

TEST(RtfReader, BusinessLetterHasTextTableListAndFormatting) {
    QTextDocument doc;
    // ok says that the input was accepted as RTF, complete that it was read to its proper end. A
    // good file needs both.
    const RtfReadResult r = RtfReader::ReadDocument(ReadSample("geschaeftsbrief.rtf"), &doc);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.complete);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Müller & Söhne GmbH\nHauptstraße 12")))
        << text.left(80).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("450,00 €")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("Hans Müller\nVertrieb")));
    EXPECT_FALSE(text.contains(QStringLiteral("LibreOffice"))) << "a skipped destination leaked";

    QTextTable* table = FirstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 4);
    EXPECT_EQ(table->columns(), 3);
    // Table cells have no text accessor, so the cell is selected from its first to its last
    // position. Row 2 is the third row, as rows count from 0.
    QTextCursor c = table->cellAt(2, 0).firstCursorPosition();
    c.setPosition(table->cellAt(2, 0).lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_EQ(c.selectedText(), QStringLiteral("Bürostuhl mit Armlehnen"));

    const QTextBlock item = BlockWith(doc, QStringLiteral("Die Zahlung ist"));
    ASSERT_TRUE(item.textList());
    EXPECT_EQ(item.textList()->format().style(), QTextListFormat::ListDecimal);
    EXPECT_EQ(item.textList()->count(), 3);
    // itemNumber counts from 0, so this is the second of the three items.
    EXPECT_EQ(item.textList()->itemNumber(item), 1);

    // The run pointers below lead into this vector, so it has to be kept in a variable.
    const auto runs = Runs(doc);
    const RunInfo* firm = RunWith(runs, QStringLiteral("Müller & Söhne"));
    ASSERT_TRUE(firm);
    EXPECT_TRUE(firm->bold);
    const RunInfo* offer = RunWith(runs, QStringLiteral("Angebot Nr."));
    ASSERT_TRUE(offer);
    EXPECT_TRUE(offer->bold && offer->underline);
    const RunInfo* italic = RunWith(runs, QStringLiteral("Für Rückfragen"));
    ASSERT_TRUE(italic);
    EXPECT_TRUE(italic->italic);
    // Italics must not spread over the letter: this sentence stays upright.
    EXPECT_FALSE(RunWith(runs, QStringLiteral("Sie erreichen"))->italic);
    const RunInfo* note = RunWith(runs, QStringLiteral("Hinweis:"));
    ASSERT_TRUE(note);
    EXPECT_EQ(note->color, qRgb(0xC0, 0, 0));
    // 22 half points are 11 pt.
    EXPECT_EQ(note->halfPoints, 22);
    EXPECT_EQ(note->face, QStringLiteral("Arial"));

    // The mask drops the vertical flags, so only left, right, centre or justify is compared.
    EXPECT_EQ(BlockWith(doc, QStringLiteral("den 3. März")).blockFormat().alignment() &
                  Qt::AlignHorizontal_Mask,
              Qt::AlignRight);
    // The name and the line below it are one paragraph with a line break inside. Qt keeps such a
    // break as U+2028 in the block and shows it as '\n' in plain text, so the check of the text's
    // end above could not tell it from a paragraph end.
    EXPECT_TRUE(
        BlockWith(doc, QStringLiteral("Hans Müller")).text().contains(QChar::LineSeparator));
}

TEST(RtfReader, ManualHasBulletsTableAndDegreeSign) {
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::ReadDocument(ReadSample("manual-en.rtf"), &doc).ok);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.contains(QChar(0x00B0))) << text.toStdString();
    ASSERT_NE(FirstTable(doc), nullptr);
    bool bullet = false;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc)
            bullet = true;
    EXPECT_TRUE(bullet);
}

// Each bullet is drawn in its paragraph's font, not in the one of the
// paragraph before it (a larger heading or body text).
TEST(RtfReader, BulletsTakeTheirOwnParagraphsFont) {
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::ReadDocument(ReadSample("manual-en.rtf"), &doc).ok);
    // Qt draws a list marker with the character format of the block and not with that of the first
    // letters. The sizes are therefore taken from the block, since looking at the text would miss
    // a wrong bullet.
    QList<qreal> sizes;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        if (b.textList() && b.textList()->format().style() == QTextListFormat::ListDisc)
            sizes << b.charFormat().font().pointSizeF();
    // All three bullets must have 12 pt; a size carried over from a paragraph before would break
    // the row.
    ASSERT_EQ(sizes.size(), 3);
    EXPECT_EQ(sizes, QList<qreal>(3, 12.0));
}

// A list level without a number (the outline level Word files give their
// headings) makes no list item; raised and lowered text (\up, \dn) is super-
// and subscript.
TEST(RtfReader, UnnumberedLevelsMakeNoListAndRaisedTextIsSuperscript) {
    const QByteArray rtf =
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}"
        "{\\*\\listtable{\\list{\\listlevel\\levelnfc255{\\leveltext\\'00;}}\\listid1}"
        "{\\list{\\listlevel\\levelnfc23{\\leveltext\\'01\\u8226 ?;}}\\listid2}}"
        "{\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid2\\ls2}}"
        "\\pard\\ls1\\ilvl0\\li0\\fs36 Heading\\par"
        "\\pard\\ls2\\ilvl0\\li709\\fi-283\\fs24 Point\\par"
        "\\pard Preis:\\tab 100 m{\\up8\\fs19 2}\\tab H{\\dn2\\fs19 2}O{\\up0  flat}\\par}";
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::ReadDocument(rtf, &doc).ok);
    const QTextBlock heading = doc.begin();
    EXPECT_EQ(heading.text(), QStringLiteral("Heading"));
    EXPECT_EQ(heading.textList(), nullptr);
    // The explicit \li0 holds: without a list there is no indent for a marker either.
    EXPECT_EQ(heading.blockFormat().leftMargin(), 0);
    const QTextBlock point = heading.next();
    ASSERT_NE(point.textList(), nullptr);
    EXPECT_EQ(point.textList()->format().style(), QTextListFormat::ListDisc);
    // \fs24 is 12 pt. The heading's \fs36 would show here as 18 if the block format were set
    // before the new size was read.
    EXPECT_EQ(point.charFormat().font().pointSizeF(), 12.0);
    const QTextBlock prices = point.next();
    EXPECT_EQ(prices.text(), QStringLiteral("Preis:\t100 m2\tH2O flat"));
    std::vector<std::pair<QString, int>> vertical;
    for (auto it = prices.begin(); !it.atEnd(); ++it)
        vertical.emplace_back(it.fragment().text(), it.fragment().charFormat().verticalAlignment());
    const std::vector<std::pair<QString, int>> expected = {
        {"Preis:\t100 m", QTextCharFormat::AlignNormal},
        {"2", QTextCharFormat::AlignSuperScript},
        {"\tH", QTextCharFormat::AlignNormal},
        {"2", QTextCharFormat::AlignSubScript},
        {"O flat", QTextCharFormat::AlignNormal}};
    EXPECT_EQ(vertical, expected);
    // and the writer keeps them
    QTextDocument again;
    ASSERT_TRUE(RtfReader::ReadDocument(RtfWriter::Write(&doc), &again).ok);
    EXPECT_EQ(again.begin().textList(), nullptr);
    // The row of prices has to be the last block, so a writer that added an empty paragraph at the
    // end would give a count of 0. Each comparison adds 0 or 1.
    int raised = 0;
    for (auto it = again.lastBlock().begin(); !it.atEnd(); ++it)
        raised +=
            it.fragment().charFormat().verticalAlignment() == QTextCharFormat::AlignSuperScript;
    EXPECT_EQ(raised, 1);
}

// Load, save, load gives the same text and the same formatting runs.
TEST(RtfWriter, RoundTripKeepsTextAndRuns) {
    for (const char* name : {"geschaeftsbrief.rtf", "manual-en.rtf", "long-de.rtf"}) {
        SCOPED_TRACE(name);
        QTextDocument first;
        ASSERT_TRUE(RtfReader::ReadDocument(ReadSample(name), &first).ok);
        const QByteArray saved = RtfWriter::Write(&first);
        QTextDocument second;
        const RtfReadResult r = RtfReader::ReadDocument(saved, &second);
        // complete also checks the writer: a group it left open would still be read, but reported
        // as unfinished.
        ASSERT_TRUE(r.ok && r.complete) << r.error.toStdString();
        EXPECT_EQ(second.toPlainText(), first.toPlainText());
        // The text alone is not enough, because a paragraph end and a line break are both '\n' in
        // it. A paragraph turned into a line break changes only the number of blocks.
        EXPECT_EQ(second.blockCount(), first.blockCount());
        EXPECT_TRUE(Runs(second) == Runs(first));
        // paragraph formats and lists survive too
        for (QTextBlock a = first.begin(), b = second.begin(); a.isValid() && b.isValid();
             a = a.next(), b = b.next()) {
            EXPECT_EQ(a.blockFormat().alignment() & Qt::AlignHorizontal_Mask,
                      b.blockFormat().alignment() & Qt::AlignHorizontal_Mask);
            // The lists are different objects in the two documents, so only their presence is
            // compared.
            EXPECT_EQ(!a.textList(), !b.textList()) << a.text().toStdString();
            // The file stores whole twips, and one twip is 96 / 1440 = 0.067 pixels. The tolerance
            // leaves room for that rounding and for little more.
            EXPECT_NEAR(a.blockFormat().leftMargin(), b.blockFormat().leftMargin(), 0.1);
        }
    }
}

TEST(RtfWriter, PartialRangeInsertsIntoAnotherDocument) {
    QTextDocument src;
    QTextCursor c(&src);
    c.insertText(QStringLiteral("one "));
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("two"), bold);
    // The empty format is passed on purpose: without it the cursor would go on in bold, and "two"
    // would not be a run of its own.
    c.insertText(QStringLiteral(" three"), QTextCharFormat());
    // The range runs from the first position up to but not including the second: "one " takes 0 to
    // 3 and "two" 4 to 6.
    const QByteArray block = RtfWriter::Write(&src, 4, 7); // "two"
    QTextDocument dst;
    dst.setPlainText(QStringLiteral("ab"));
    QTextCursor at(&dst);
    // The insertion point lies between 'a' and 'b', so both sides show whether the insert adds a
    // paragraph or a blank.
    at.setPosition(1);
    ASSERT_TRUE(RtfReader::Insert(block, at).ok);
    EXPECT_EQ(dst.toPlainText(), QStringLiteral("atwob"));
    QTextCursor check(&dst);
    // A cursor reports the format of the character before it, so position 2 asks about the 't' at
    // position 1.
    check.setPosition(2);
    EXPECT_GE(check.charFormat().fontWeight(), QFont::Bold);
    // The cursor ends behind the inserted text, 1 + 3 = 4, so that a caller can go on from there.
    EXPECT_EQ(at.position(), 4);
}

TEST(RtfWriter, PlainRunsGainNoBlanks) {
    // Runs without any character property: a writer that puts a blank after
    // the opening brace adds a space to every transfer.
    QTextDocument src;
    // Plain text set this way carries no character properties. "beta" takes the positions 6 to 9,
    // and a blank too many would show at its front.
    src.setPlainText(QStringLiteral("alpha beta"));
    QTextDocument dst;
    ASSERT_TRUE(RtfReader::ReadDocument(RtfWriter::Write(&src, 6, 10), &dst).ok);
    EXPECT_EQ(dst.toPlainText(), QStringLiteral("beta"));
    QTextDocument whole;
    ASSERT_TRUE(RtfReader::ReadDocument(RtfWriter::Write(&src), &whole).ok);
    EXPECT_EQ(whole.toPlainText(), src.toPlainText());
}

struct EscapeCase {
    const char* rtf;
    const char16_t* text;
};

TEST(RtfReader, EscapesAndDestinations) {
    const EscapeCase cases[] = {
        {"{\\rtf1\\ansi caf\\'e9 \\'80}", u"café €"},
        {"{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"Аб"},
        {"{\\rtf1{\\fonttbl{\\f1\\fcharset204 X;}}\\f1 \\'c0}", u"А"},
        {"{\\rtf1 \\u8364?x}", u"€x"},
        {"{\\rtf1 \\uc2\\u8364\\'80\\'80x}", u"€x"},
        {"{\\rtf1 \\uc0\\u228 x}", u"äx"},
        {"{\\rtf1 \\u-3913?}", u"\xF0B7"},
        {"{\\rtf1 a{\\*\\unknown hidden}b}", u"ab"},
        {"{\\rtf1 a{\\info{\\title T}}b}", u"ab"},
        {"{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}}", u"link"},
        // the plain text shows a line break and a no-break space as '\n' and ' '
        {"{\\rtf1 a\\tab b\\line c\\par d}", u"a\tb\nc\nd"},
        {"{\\rtf1 \\{\\}\\\\\\~}", u"{}\\ "},
        {"{\\rtf1 a{\\*\\blob\\bin4 }}{x}b}", u"ab"},
        {"{\\rtf1 a\\bin999999999 }}}", u"a"},
        {"{\\rtf1 a\\par}", u"a"},
        {"{\\rtf1 a\\par\\par}", u"a\n"},
    };
    for (const auto& tc : cases) {
        QTextDocument doc;
        const RtfReadResult r = RtfReader::ReadDocument(tc.rtf, &doc);
        EXPECT_TRUE(r.ok) << tc.rtf;
        // \par ends a paragraph but opens no empty one at the end of the text: "a\par" gives "a",
        // and a second \par gives "a" and one empty paragraph.
        EXPECT_EQ(doc.toPlainText(), QString::fromUtf16(tc.text)) << tc.rtf;
    }
}

TEST(RtfReader, RefusedFileLeavesDocumentAlone) {
    // The inputs are an empty file, text without a brace, a header that is wrong by one letter,
    // and the start of a PNG picture. The reader has to decide on the header before it clears the
    // document.
    for (const char* bad : {"", "plain text", "{\\rtx1 nope}", "\x89PNG\r\n"}) {
        QTextDocument doc;
        doc.setPlainText(QStringLiteral("keep me"));
        const RtfReadResult r = RtfReader::ReadDocument(bad, &doc);
        EXPECT_FALSE(r.ok) << bad;
        EXPECT_FALSE(r.error.isEmpty());
        EXPECT_EQ(doc.toPlainText(), QStringLiteral("keep me"));
    }
}

TEST(RtfReader, MalformedInputIsReadAsFarAsItGoes) {
    struct Case {
        QByteArray rtf;
        bool complete;
        QString prefix;
    };
    // complete turns on the outer closing brace: input that stops before it is incomplete, and
    // surplus braces behind it change nothing. Numbers too long for an integer must not disturb
    // the text around them, so "xyz" stays whole. The 100000 open braces would exhaust the stack
    // of a reader that calls itself for each group.
    const Case cases[] = {
        {"{\\rtf1 abc", false, "abc"},
        {"{\\rtf1 ab}}}}c", true, "ab"},
        {"{\\rtf1 x\\fs99999999999999999999 y\\li-99999999999 z}", true, "xyz"},
        {"{\\rtf1 q\\", false, "q"},
        {"{\\rtf1 q\\'", false, "q"},
        {"{\\rtf1 q\\u", false, "q"},
        {"{\\rtf1 \\trowd\\cellx100 a\\cell b", false, ""},
        {"{\\rtf1 " + QByteArray(100000, '{') + "deep", false, ""},
        {"{\\rtf1 \\intbl a\\cell\\row\\intbl b\\cell c\\cell\\row}", true, ""},
    };
    for (const auto& tc : cases) {
        QTextDocument doc;
        const RtfReadResult r = RtfReader::ReadDocument(tc.rtf, &doc);
        // Only the first 60 bytes go into the message, or the case with the many braces would
        // flood the log.
        EXPECT_TRUE(r.ok) << tc.rtf.left(60).constData();
        EXPECT_EQ(r.complete, tc.complete) << tc.rtf.left(60).constData();
        // Incomplete input is accepted and yet comes with a message, so callers can show the text
        // and a warning together.
        if (!r.complete) {
            EXPECT_FALSE(r.error.isEmpty());
        }
        EXPECT_TRUE(doc.toPlainText().startsWith(tc.prefix)) << tc.rtf.left(60).constData();
    }
}

TEST(RtfReader, RandomBytesNeverCrash) {
    // The fixed seed gives the same damage in each run, so a crash can be repeated.
    QRandomGenerator gen(1234);
    const QByteArray base = ReadSample("geschaeftsbrief.rtf");
    for (int i = 0; i < 200; ++i) {
        // Each round starts from the intact sample. With 40 bytes changed the header often
        // survives, and the damage then reaches the deeper parts of the reader.
        QByteArray data = base;
        for (int k = 0; k < 40; ++k)
            data[gen.bounded(int(data.size()))] = char(gen.bounded(256));
        // The new length is at least 5 and at most 4 more than the size; truncating beyond the end
        // leaves the data as it is.
        data.truncate(gen.bounded(int(data.size())) + 5);
        QTextDocument doc;
        const RtfReadResult r = RtfReader::ReadDocument(data, &doc);
        // Both outcomes are fine, but a refusal has to give its reason.
        EXPECT_TRUE(r.ok || !r.error.isEmpty());
    }
}

TEST(RtfReader, FixtureCarriesParagraphListAndCodePageDetails) {
    QFile f(QStringLiteral(LARK_TEST_DATA "/textctl/mixed.rtf"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::ReadDocument(data, &doc).ok);
    const QString text = doc.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("bold italic under strike red\tx\none\ntwo\nnext")))
        << text.toStdString();
    // The first letter is the Cyrillic А, not the Latin one, so the text passes only if the right
    // code page was used for it.
    EXPECT_TRUE(text.contains(QStringLiteral("А€ä link"))) << text.toStdString();

    const QTextBlockFormat first = doc.begin().blockFormat();
    EXPECT_EQ(first.alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_NEAR(first.leftMargin(), 48, 0.1);  // 720 twips
    EXPECT_NEAR(first.textIndent(), -24, 0.1); // -360 twips
    EXPECT_EQ(first.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(first.lineHeight(), 150);
    ASSERT_EQ(first.tabPositions().size(), 1);
    EXPECT_EQ(first.tabPositions()[0].type, QTextOption::RightTab);
    // 288 pixels at 96 to the inch are 3 inches, or 4320 twips.
    EXPECT_NEAR(first.tabPositions()[0].position, 288, 0.1);

    const QTextBlock one = BlockWith(doc, QStringLiteral("one"));
    ASSERT_TRUE(one.textList());
    // The same list object is expected for both, not just two lists of one style: with separate
    // lists the second item would start counting again.
    EXPECT_EQ(one.textList(), BlockWith(doc, QStringLiteral("two")).textList());
    // The start number is kept in a property of the list format, so it has to survive writing as
    // well; the end of the test reads it again.
    EXPECT_EQ(one.textList()->format().intProperty(kListStartProperty), 3);

    QTextTable* table = FirstTable(doc);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 2);
    QTextCursor cell = table->cellAt(0, 1).firstCursorPosition();
    cell.setPosition(table->cellAt(0, 1).lastPosition(), QTextCursor::KeepAnchor);
    // Selected text shows a paragraph end as U+2029, which proves that the \par inside the cell
    // made a second paragraph and not a new cell.
    EXPECT_EQ(cell.selectedText(), QStringLiteral("b\u2029c")); // two paragraphs in one cell

    // and the writer keeps all of it
    QTextDocument again;
    ASSERT_TRUE(RtfReader::ReadDocument(RtfWriter::Write(&doc), &again).ok);
    EXPECT_EQ(again.toPlainText(), text);
    // Here the writer is measured against the first document and not against the fixture's bytes,
    // which it need not reproduce.
    EXPECT_TRUE(Runs(again) == Runs(doc));
    const QTextBlockFormat back = again.begin().blockFormat();
    EXPECT_EQ(back.lineHeight(), 150);
    EXPECT_EQ(back.tabPositions().size(), 1);
    EXPECT_EQ(BlockWith(again, QStringLiteral("one"))
                  .textList()
                  ->format()
                  .intProperty(kListStartProperty),
              3);
}

TEST(RtfReader, CellShadingAndPageBreaksSurviveARoundTrip) {
    // The shading and the vertical centring stand before the first \cellx and belong to that cell
    // alone; the second cell starts without them. \clcbpat1 is the first colour behind the table's
    // opening semicolon, yellow. The two page breaks come about differently: \page cuts a
    // paragraph in two, and \pagebb is a property of its paragraph.
    const QByteArray rtf = "{\\rtf1{\\colortbl;\\red255\\green255\\blue0;}"
                           "\\trowd\\clcbpat1\\clvertalc\\cellx1000\\cellx2000"
                           "\\pard\\intbl a\\cell b\\cell\\row"
                           "\\pard one\\page two\\par\\pard\\pagebb three}";
    QTextDocument doc;
    ASSERT_TRUE(RtfReader::ReadDocument(rtf, &doc).ok);
    // The first pass checks what the reader made of the string, the second what was left after the
    // writer. Both use the same checks, so they cannot drift apart.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        // The table is looked up again in each pass, because clearing the document destroys the
        // old object.
        QTextTable* table = FirstTable(doc);
        ASSERT_NE(table, nullptr);
        const QTextCharFormat shaded = table->cellAt(0, 0).format();
        EXPECT_EQ(shaded.background().color(), QColor(255, 255, 0));
        EXPECT_EQ(shaded.verticalAlignment(), QTextCharFormat::AlignMiddle);
        EXPECT_EQ(table->cellAt(0, 1).format().background().style(), Qt::NoBrush);
        auto breaks = [&doc](const QString& text) {
            // The policy is a set of flags, so the one bit is tested and not the whole value.
            return bool(BlockWith(doc, text).blockFormat().pageBreakPolicy() &
                        QTextFormat::PageBreak_AlwaysBefore);
        };
        EXPECT_FALSE(breaks(QStringLiteral("one")));
        EXPECT_TRUE(breaks(QStringLiteral("two")));
        EXPECT_TRUE(breaks(QStringLiteral("three")));
        const QByteArray saved = RtfWriter::Write(&doc);
        // The text is saved before this; clearing makes sure that nothing of the old document can
        // satisfy the checks of the next pass.
        doc.clear();
        ASSERT_TRUE(RtfReader::ReadDocument(saved, &doc).ok);
    }
}

namespace {

// The picture of the first image character of a document, null when none.
QImage FirstPicture(const QTextDocument& doc, qreal* width = nullptr) {
    // An image is a single character whose format holds a resource name and the size to draw. The
    // pixels are looked up in the document by that name, so an image without its resource also
    // gives a null picture. The width is left untouched when no image is found.
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                if (width)
                    *width = f.width();
                return doc.resource(QTextDocument::ImageResource, QUrl(f.name())).value<QImage>();
            }
    return {};
}

} // namespace

TEST(RtfWriter, PicturesTravelAsPngAndComeBackWithTheirSize) {
    // The picture is 6 pixels wide but shown 30 wide, so the test can tell the pixel size from the
    // size on the page.
    QImage picture(6, 4, QImage::Format_RGB32);
    picture.fill(Qt::blue);
    QTextDocument src;
    src.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("mem:blue")), picture);
    QTextCursor c(&src);
    c.insertText(QStringLiteral("ab"));
    QTextImageFormat image;
    image.setName(QStringLiteral("mem:blue"));
    image.setWidth(30);
    c.insertImage(image);
    c.insertText(QStringLiteral("cd"));

    // A part holding only the picture, inserted elsewhere, and the whole text.
    QTextDocument part;
    QTextCursor at(&part);
    // The image takes one position, the one after "ab", so the range from 2 to 3 holds just the
    // picture.
    ASSERT_TRUE(RtfReader::Insert(RtfWriter::Write(&src, 2, 3, true), at).ok);
    // Exactly one character is expected: no blank beside it and no paragraph behind it.
    EXPECT_EQ(part.toPlainText(), QString(QChar::ObjectReplacementCharacter));
    qreal width = 0;
    const QImage back = FirstPicture(part, &width);
    ASSERT_FALSE(back.isNull());
    EXPECT_EQ(back.size(), picture.size());
    // PNG keeps colours without loss, so the pixel is compared exactly.
    EXPECT_EQ(back.pixelColor(1, 1), QColor(Qt::blue));
    // The width travels in RTF units and comes back with a small rounding error, so half a pixel
    // is allowed.
    EXPECT_NEAR(width, 30, 0.5);

    QTextDocument whole;
    ASSERT_TRUE(RtfReader::ReadDocument(RtfWriter::Write(&src), &whole).ok);
    EXPECT_EQ(whole.toPlainText(), QStringLiteral("ab") + QChar(QChar::ObjectReplacementCharacter) +
                                       QStringLiteral("cd"));
    EXPECT_FALSE(FirstPicture(whole).isNull());
}

TEST(RtfReader, APictureThatDoesNotDecodeIsLeftOut) {
    QTextDocument doc;
    // "zz" are no hex digits, and the rest is no PNG. Only the picture is dropped: the text on
    // both sides joins up, and no placeholder character stays behind.
    const QByteArray rtf = "{\\rtf1\\ansi a{\\pict\\pngblip\\picw2\\pich2 0011zz22}b}";
    ASSERT_TRUE(RtfReader::ReadDocument(rtf, &doc).ok);
    EXPECT_EQ(doc.toPlainText(), QStringLiteral("ab"));
}
