/*
 * Checks the text control's file filters from outside: a transfer with a kind and a path goes into
 * Load or Save, and the outcome is judged by plain text, by the formatting at a position or by the
 * raw bytes on disk. The TextFilters tests go through LoadFile and SaveFile, which both end in
 * TransferFile. The later tests call WordConverter and PdfText directly and run small shell
 * scripts in place of the real programs. The chosen program outlives a test, so a test that
 * changes it has to put it back.
 */
#include "platform/textctl/converter_process.h"
#include "platform/textctl/text_control.h"
#include "platform/textctl/word_converter.h"
#include "support/converter_program.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// LARK_SAMPLES has to be a string literal: the slash is glued to it by the preprocessor's literal
// joining, not at run time.
QString Sample(const char* name) {
    return QStringLiteral(LARK_SAMPLES "/") + QLatin1String(name);
}

// Loads or saves the whole text through a file filter.
bool TransferFile(TextControl& ctl, bool save, TextTransfer::Kind kind, const QString& path,
                  QString* error) {
    TextTransfer t;
    t.kind = kind;
    t.selectionOnly = false;
    t.filePath = path;
    const bool ok = save ? ctl.Save(t) : ctl.Load(t);
    // The message is copied after success as well as failure, so a caller that reuses one string
    // for several calls sees the outcome of the latest call and not a leftover.
    if (error)
        *error = t.error;
    return ok;
}

bool LoadFile(TextControl& ctl, TextTransfer::Kind kind, const QString& path,
              QString* error = nullptr) {
    return TransferFile(ctl, false, kind, path, error);
}

bool SaveFile(TextControl& ctl, TextTransfer::Kind kind, const QString& path,
              QString* error = nullptr) {
    return TransferFile(ctl, true, kind, path, error);
}

// A file that cannot be opened gives the same empty array as an empty file. The callers compare
// with content that is not empty, so a missing file still fails their checks.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Restores the converter search after a test that hid it.
struct ConverterGuard {
    // The reset sits in a destructor because a failed ASSERT returns from the test at once. A
    // reset written as the last statement would then be skipped, and the fake program would stay
    // in force for later tests of the same process.
    ~ConverterGuard() { lark::test_support::UseProgram<WordConverter>(QString()); }
};

} // namespace

// Both samples hold the same letter in two code pages, so equal text shows that each kind picks
// its own decoding table. The umlauts are where a mixed-up table would show.
TEST(TextFilters, AnsiAndDosTextReadTheSameLetter) {
    TextControl ansi, dos;
    ASSERT_TRUE(LoadFile(ansi, TextTransfer::Ansi, Sample("geschaeftsbrief-ansi.txt")));
    ASSERT_TRUE(LoadFile(dos, TextTransfer::Dos, Sample("geschaeftsbrief-dos.txt")));
    EXPECT_TRUE(ansi.PlainText().contains(QStringLiteral("Müller & Söhne GmbH\nHauptstraße 12")));
    // The line ends inside the control are a bare '\n'; the carriage returns of a text file must
    // be gone after loading.
    EXPECT_FALSE(ansi.PlainText().contains(QLatin1Char('\r')));
    QString fromDos = dos.PlainText();
    QString fromAnsi = ansi.PlainText();
    // The DOS code page has no euro sign, and the DOS sample spells it as EUR. The ANSI text is
    // brought to that spelling first, so that the rest can be compared character by character.
    fromAnsi.replace(QStringLiteral("€"), QStringLiteral("EUR"));
    EXPECT_EQ(fromDos, fromAnsi);
}

TEST(TextFilters, EightBitSavesUseCrLfAndQuestionMarks) {
    TextControl ctl;
    // The string mixes letters that both code pages have (ü, ß), one that only the ANSI page has
    // (€) and one that neither can write (Ω).
    ctl.SetText(QStringLiteral("Grüße € Ω\nzwei"));
    QTemporaryDir dir;
    const QString ansi = dir.filePath(QStringLiteral("a.txt"));
    const QString dos = dir.filePath(QStringLiteral("d.txt"));
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Ansi, ansi));
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Dos, dos));
    // The literal is cut in two after \xDF because a hex escape takes in all hex digits that
    // follow: "\xDFe" would be read as one oversized escape. The euro sign becomes the byte 0x80,
    // Ω becomes '?', and the inner '\n' becomes CR LF, with no line end added after the last line.
    EXPECT_EQ(ReadAll(ansi), QByteArray("Gr\xFC\xDF"
                                        "e \x80 ?\r\nzwei"));
    // The same cut is needed after \xE1. Here ü is 0x81 and ß is 0xE1, and both € and Ω turn into
    // '?'. Code page 437 has a byte for Ω (0xEA), so the second question mark also rules that page
    // out.
    EXPECT_EQ(ReadAll(dos), QByteArray("Gr\x81\xE1"
                                       "e ? ?\r\nzwei"));
}

TEST(TextFilters, RtfFileRoundTripAndBrokenFile) {
    TextControl ctl;
    ASSERT_TRUE(LoadFile(ctl, TextTransfer::Rtf, Sample("manual-en.rtf")));
    const QString text = ctl.PlainText();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.rtf"));
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Rtf, path));
    // A fresh control is used for reading back, so its text can only come from the saved file.
    TextControl again;
    ASSERT_TRUE(LoadFile(again, TextTransfer::Rtf, path));
    EXPECT_EQ(again.PlainText(), text);

    // a broken file is refused with a message and the text stays
    const QString broken = dir.filePath(QStringLiteral("broken.rtf"));
    QFile f(broken);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The length is given because the data starts with a zero byte, at which a plain C string
    // would end: two control bytes and the seven letters of "garbage" make 9.
    f.write("\x00\x01garbage", 9);
    // Closing flushes the buffered bytes; the filter opens the file by its path and would
    // otherwise find it empty.
    f.close();
    QString error;
    EXPECT_FALSE(LoadFile(again, TextTransfer::Rtf, broken, &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("RTF import error: "))) << error.toStdString();
    EXPECT_EQ(again.PlainText(), text);
    EXPECT_FALSE(
        LoadFile(again, TextTransfer::Rtf, dir.filePath(QStringLiteral("none.rtf")), &error));
    // This is a real check although the string was filled by the load before: TransferFile
    // overwrites it with the message of this load, even if that were empty.
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(again.PlainText(), text);
}

// Random bytes under a Word, HTML, PDF or RTF name are refused with the
// kind's own title and a reason after one colon; the text stays.
TEST(TextFilters, RandomBytesAreRefusedWithTheRightWords) {
    QTemporaryDir dir;
    // The noise comes from a linear congruential generator with a fixed start, so each run tests
    // the same bytes. The 32-bit product wraps around by design. Bits 16 to 23 are taken because
    // the low bits of such a generator repeat after a short period. The first step gives 7 *
    // 1103515245 + 12345 = 3429651764 after wrapping, and shifted by 16 its low byte is 0x6C.
    QByteArray noise;
    quint32 x = 7;
    for (int i = 0; i < 6000; ++i) {
        x = x * 1103515245u + 12345u;
        noise += char(x >> 16);
    }
    // Word and HTML are checked down to the start of the reason. For PDF and RTF only the title
    // and its colon are fixed, and the reason behind them is left open.
    const struct {
        const char* name;
        TextTransfer::Kind kind;
        const char* says;
    } cases[] = {
        {"noise.doc", TextTransfer::Word, "DOC Import Error: the file does not look like a Word"},
        {"noise.docx", TextTransfer::Word, "DOC Import Error: the file does not look like a Word"},
        {"noise.html", TextTransfer::Html, "HTML import error: the file does not look like HTML"},
        {"noise.pdf", TextTransfer::Pdf, "PDF import error: "},
        {"noise.rtf", TextTransfer::Rtf, "RTF import error: "},
    };
    // One control goes through all the cases, so its text has to survive each refusal in turn.
    TextControl ctl;
    ctl.SetText(QStringLiteral("Bleibt."));
    for (const auto& c : cases) {
        QFile f(dir.filePath(QLatin1String(c.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(noise);
        f.close();
        QString error;
        EXPECT_FALSE(LoadFile(ctl, c.kind, f.fileName(), &error)) << c.name;
        EXPECT_TRUE(error.startsWith(QLatin1String(c.says)))
            << c.name << ": " << error.toStdString();
        // A full stop right before a colon would mean that a finished sentence was used as a title
        // and a second message was hung behind it.
        EXPECT_FALSE(error.contains(QLatin1String(".:"))) << error.toStdString();
        EXPECT_EQ(ctl.PlainText(), QStringLiteral("Bleibt.")) << c.name;
    }
    // A real page still opens.
    QFile page(dir.filePath(QStringLiteral("page.html")));
    // The counterpart to the refusals: the check for HTML must not be so strict that it turns away
    // a page without a doctype or a head. The load also has to replace the text that the refusals
    // left in place.
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write("<html><body><p>Ein <b>Satz</b>.</p></body></html>");
    page.close();
    EXPECT_TRUE(LoadFile(ctl, TextTransfer::Html, page.fileName()));
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("Ein Satz."));
}

// A filter that cannot create its target must return false with its own title, not report success
// for a file that was not written. Two folder levels are missing, so creating just the last one
// would not help.
TEST(TextFilters, SaveIntoMissingFolderFailsWithTheFilterError) {
    TextControl ctl;
    ctl.SetText(QStringLiteral("abc"));
    QString error;
    EXPECT_FALSE(
        SaveFile(ctl, TextTransfer::Html, QStringLiteral("/nonexistent/x/y.html"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("HTML Export Filter Error")));
    EXPECT_FALSE(SaveFile(ctl, TextTransfer::Pdf, QStringLiteral("/nonexistent/x/y.pdf"), &error));
    // A failed PDF save is expected under the DOC export title, the same one that a failed Word
    // save carries further down.
    EXPECT_TRUE(error.startsWith(QStringLiteral("DOC Export Filter Error")));
}

TEST(TextFilters, HtmlAndPdfWriters) {
    TextControl ctl;
    ASSERT_TRUE(LoadFile(ctl, TextTransfer::Rtf, Sample("geschaeftsbrief.rtf")));
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("l.html"));
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Html, html));
    // Decoding the bytes as UTF-8 also fixes the encoding of the written page: in an 8-bit code
    // page the ü of the searched text would not be found.
    const QString written = QString::fromUtf8(ReadAll(html));
    EXPECT_TRUE(written.contains(QStringLiteral("<table")));
    EXPECT_TRUE(written.contains(QStringLiteral("Bürostuhl mit Armlehnen")));
    TextControl back;
    ASSERT_TRUE(LoadFile(back, TextTransfer::Html, html));
    // Qt's HTML reader adds an empty paragraph behind a table; the text is the same
    auto lines = [](const QString& t) { return t.split(QLatin1Char('\n'), Qt::SkipEmptyParts); };
    EXPECT_EQ(lines(back.PlainText()), lines(ctl.PlainText()));

    const QString pdf = dir.filePath(QStringLiteral("l.pdf"));
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Pdf, pdf));
    const QByteArray bytes = ReadAll(pdf);
    EXPECT_TRUE(bytes.startsWith("%PDF"));
    // Counts the page objects in the raw PDF. The [^s] keeps out the page tree node, which is
    // written as "/Type /Pages" and would add one to the count. Latin-1 maps each byte to one
    // character, so compressed streams in between cannot spoil the decoding. The pattern relies on
    // the single blank that Qt's PDF writer puts between the two names.
    auto pages = [](const QByteArray& pdf) {
        return QString::fromLatin1(pdf).count(
            QRegularExpression(QStringLiteral("/Type /Page[^s]")));
    };
    const int fullPages = int(pages(bytes));
    EXPECT_GE(fullPages, 1);
    // the pages are the print paper's, whatever the view shows
    ctl.SetPageExtent(9072, 2880);
    // The same path is written again, so each ReadAll below sees the newest save. The small page
    // extent set just before belongs to the view and must not change the page count.
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Pdf, pdf));
    EXPECT_EQ(pages(ReadAll(pdf)), fullPages);
    // The lengths are in twips, twenty to a point: the A4 width of 11906 twips is 595.3 points,
    // which is why the check stops after "595.".
    EXPECT_TRUE(ReadAll(pdf).contains("/MediaBox [0 0 595.")) << "A4";
    // The paper keeps the A4 width but is only 5760 twips (4 inches) high. With 1440 twips kept
    // free above and below, 2880 twips or 2 inches remain for text, so the letter must spread over
    // clearly more pages.
    ctl.SetPrintPaper(QSizeF(11906, 5760), QRectF(1417, 1440, 9072, 2880));
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Pdf, pdf));
    EXPECT_GT(pages(ReadAll(pdf)), fullPages + 2);
    EXPECT_TRUE(ReadAll(pdf).contains("/MediaBox [0 0 595.")) << "the same width";
}

// Indents in the units pages use (cm, pt, in) open as the RTF road opens
// them; text that only looks like a length stays as written.
TEST(TextFilters, HtmlKeepsParagraphIndentsInAbsoluteUnits) {
    QTemporaryDir dir;
    const QString html = dir.filePath(QStringLiteral("indents.html"));
    {
        // The file object lives in a block of its own: leaving the block closes it and flushes the
        // text before LoadFile opens the path.
        QFile f(html);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The cases are an inline style, an inline style with capital property names and decimals,
        // a rule from the style sheet and a paragraph without indents. The first also has
        // "margin-left:2cm" in its visible text, which a plain search and replace over the page
        // would alter.
        f.write(R"(<html><head><style>
p.quote { margin-left: 1in; margin-right: 0.5in }
</style></head><body>
<p style="margin-left:2cm">Zwei Zentimeter: margin-left:2cm bleibt Text.</p>
<p style="MARGIN-LEFT: 36.0pt; TEXT-INDENT: -18.0pt; font-size: 12pt">Hanging.</p>
<p class="quote">Quoted.</p>
<p>Plain.</p>
</body></html>)");
    }
    const QString rtf = dir.filePath(QStringLiteral("indents.rtf"));
    {
        QFile f(rtf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The same paragraphs in twips, 1440 to the inch: 2 cm is 2 / 2.54 * 1440 = 1134, 36 pt is
        // 720, -18 pt is -360, 1 in is 1440 and 0.5 in is 720.
        f.write(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24
\pard\li1134 Zwei Zentimeter: margin-left:2cm bleibt Text.\par
\pard\li720\fi-360 Hanging.\par
\pard\li1440\ri720 Quoted.\par
\pard Plain.\par})");
    }
    TextControl fromHtml, fromRtf;
    ASSERT_TRUE(LoadFile(fromHtml, TextTransfer::Html, html));
    ASSERT_TRUE(LoadFile(fromRtf, TextTransfer::Rtf, rtf));
    const QStringList lines = fromRtf.PlainText().split(u'\n', Qt::SkipEmptyParts);
    // Without the fixed count an RTF load that lost its text would leave the loop with nothing to
    // check, and the test would pass.
    ASSERT_EQ(lines.size(), 4);
    for (const QString& line : lines) {
        SCOPED_TRACE(line.toStdString());
        // The position is searched in each text separately, because the two readers need not place
        // the paragraphs at the same offsets. Finding the line at all also shows that its wording
        // came through the HTML reader unchanged.
        const int inHtml = int(fromHtml.PlainText().indexOf(line));
        const int inRtf = int(fromRtf.PlainText().indexOf(line));
        ASSERT_GE(inHtml, 0) << fromHtml.PlainText().toStdString();
        // Start and end are equal, so this is a caret and not a selection. One step behind the
        // first character lies surely inside the paragraph and not on its border.
        fromHtml.SetSelection({inHtml + 1, inHtml + 1});
        fromRtf.SetSelection({inRtf + 1, inRtf + 1});
        const ParagraphFormat h = fromHtml.GetParagraphFormat();
        const ParagraphFormat r = fromRtf.GetParagraphFormat();
        // Pixels are whole in the HTML reader: a twentieth of a millimetre.
        EXPECT_NEAR(h.leftIndent, r.leftIndent, 15);
        // At 96 pixels to the inch a pixel is 1440 / 96 = 15 twips. 2 cm are 75.6 pixels; cut to
        // 75 they come back as 1125 twips, rounded to 76 as 1140, and both lie within 15 of 1134.
        EXPECT_NEAR(h.rightIndent, r.rightIndent, 15);
        EXPECT_NEAR(h.firstLineIndent, r.firstLineIndent, 15);
    }
    // The loop only compares the two readers and would pass if both dropped the indents. This line
    // ties the first paragraph to the absolute value.
    fromHtml.SetSelection({1, 1});
    EXPECT_NEAR(fromHtml.GetParagraphFormat().leftIndent, 1134, 15);
}

TEST(TextFilters, WordWithoutConverterReportsImportAndExportErrors) {
    ConverterGuard guard;
    // The override has to come before the first use of the Word filter, and the guard before the
    // override, so that the search is restored on each way out of the test.
    lark::test_support::UseProgram<WordConverter>(QStringLiteral("/nonexistent/soffice"));
    EXPECT_FALSE(WordConverter::Available());
    TextControl ctl;
    ctl.SetText(QStringLiteral("stays"));
    QString error;
    // The sample is a good Word file, so the refusal can only come from the converter that is not
    // there.
    EXPECT_FALSE(LoadFile(ctl, TextTransfer::Word, Sample("geschaeftsbrief.doc"), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("DOC Import Error"))) << error.toStdString();
    EXPECT_EQ(ctl.PlainText(), QStringLiteral("stays"));
    QTemporaryDir dir;
    EXPECT_FALSE(SaveFile(ctl, TextTransfer::Word, dir.filePath(QStringLiteral("x.doc")), &error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("DOC Export Filter Error")));
    // A failed save must not leave an empty or half-written target that looks like a document.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("x.doc"))));
}

// Each converter start costs seconds: one test reads both Word samples, one
// writes a .doc and reads it back through the converter.
TEST(TextFilters, WordSamplesLoadThroughTheConverter) {
    // The skip returns from the test and shows up as skipped in the results, so a machine without
    // the converter does not pass this silently.
    if (!WordConverter::Available())
        GTEST_SKIP() << "soffice is not installed; the Word filter cannot be checked";
    for (const char* name : {"geschaeftsbrief.doc", "geschaeftsbrief.docx"}) {
        SCOPED_TRACE(name);
        TextControl ctl;
        QString error;
        ASSERT_TRUE(LoadFile(ctl, TextTransfer::Word, Sample(name), &error)) << error.toStdString();
        const QString text = ctl.PlainText();
        EXPECT_TRUE(text.contains(QStringLiteral("Müller & Söhne GmbH")));
        EXPECT_TRUE(text.contains(QStringLiteral("Bürostuhl mit Armlehnen")));
        int rows = 0, cols = 0;
        // Tables are addressed by a number here, and the letter's table answers to 1. Its 4 rows
        // and 3 columns are what the RTF sample of the same name gives in the reader tests.
        ASSERT_TRUE(ctl.TableSize(1, &rows, &cols));
        EXPECT_EQ(rows, 4);
        EXPECT_EQ(cols, 3);
        int at = int(text.indexOf(QStringLiteral("Angebot Nr.")));
        // The selection covers exactly the phrase, 11 characters from its start. The comparison is
        // for equality, so a further attribute on the phrase fails as well as a lost one.
        ctl.SetSelection({at, at + 11});
        EXPECT_EQ(ctl.CharAttributes(), kAttrBold | kAttrUnderline);
        at = int(text.indexOf(QStringLiteral("Für Rückfragen")));
        ctl.SetSelection({at, at + 14});
        EXPECT_EQ(ctl.CharAttributes(), quint32(kAttrItalic));
        at = int(text.indexOf(QStringLiteral("Hinweis:")));
        ctl.SetSelection({at, at + 8});
        EXPECT_EQ(ctl.TextColor(), QColor(0xC0, 0, 0));
        at = int(text.indexOf(QStringLiteral("München, den")));
        // An empty selection is enough here, since alignment belongs to the whole paragraph around
        // the caret.
        ctl.SetSelection({at, at});
        EXPECT_EQ(ctl.GetAlignment(), Alignment::Right);
        at = int(text.indexOf(QStringLiteral("Die Zahlung")));
        EXPECT_EQ(ctl.ParagraphFlags(at), 4);
    }
}

TEST(TextFilters, WrittenDocOpensWithTheSameText) {
    if (!WordConverter::Available())
        GTEST_SKIP() << "soffice is not installed; the Word filter cannot be checked";
    TextControl ctl;
    // The source is loaded as RTF so that the Word filter is first used by the save; a fault in
    // loading Word files then shows up only in the second half.
    ASSERT_TRUE(LoadFile(ctl, TextTransfer::Rtf, Sample("geschaeftsbrief.rtf")));
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("brief.doc"));
    QString error;
    ASSERT_TRUE(SaveFile(ctl, TextTransfer::Word, doc, &error)) << error.toStdString();
    // The name alone proves nothing, since word processors also open RTF under a .doc name. The
    // signature shows that a binary Word file was written.
    EXPECT_TRUE(ReadAll(doc).startsWith("\xD0\xCF\x11\xE0")) << "an OLE compound file";
    TextControl back;
    ASSERT_TRUE(LoadFile(back, TextTransfer::Word, doc, &error)) << error.toStdString();
    EXPECT_EQ(back.PlainText(), ctl.PlainText());
}

// A converter that hangs is stopped at the time limit; one that writes
// nothing is a failed conversion; one that fails says why in its own
// words. None leaves a file behind.
TEST(WordConverter, HangingSilentOrFailingConverterFailsWithItsReason) {
    ConverterGuard guard;
    QTemporaryDir dir;
    // Writes a shell script, makes it executable and returns its path. EXPECT is used since ASSERT
    // cannot leave a function that returns a value. The file is closed before it is run: Linux may
    // refuse to start a program that is still open for writing.
    auto fake = [&dir](const char* name, const QByteArray& body) {
        const QString path = dir.filePath(QLatin1String(name));
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\n" + body + "\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
        return path;
    };
    const QString input = Sample("geschaeftsbrief.doc");
    struct Case {
        const char* name;
        QByteArray body;
        int timeoutMs;
        QString error;
    };
    // "exec" turns the shell itself into the sleep, so the process under the limit is the one that
    // hangs. The 300 ms limit is reported as "a second". A clean exit without an output file still
    // counts as failure. What the script writes to stderr is added behind the exit code, and "$$"
    // lets the shell kill itself, which ends it by a signal and not with a code.
    const Case cases[] = {
        {"hang", "exec sleep 30", 300,
         QStringLiteral("The Word converter did not finish within a second and was stopped.")},
        {"silent", "exit 0", 90000,
         QStringLiteral("The Word converter could not convert the document.")},
        {"failing", "echo 'Error: source file could not be loaded' >&2; exit 1", 90000,
         QStringLiteral("The Word converter ended with error code 1. Error: source file could "
                        "not be loaded")},
        {"crashing", "kill -SEGV $$", 90000,
         QStringLiteral("The Word converter stopped unexpectedly.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        lark::test_support::UseProgram<WordConverter>(fake(c.name, c.body));
        QString out, error;
        EXPECT_FALSE(WordConverter::Convert(input, QStringLiteral("rtf"), dir.path(), &out, &error,
                                            c.timeoutMs));
        EXPECT_EQ(error, c.error);
        // The output path stays empty on failure, so a caller cannot pick up a file name that
        // leads nowhere.
        EXPECT_TRUE(out.isEmpty());
    }
}

// The office suite's launcher starts the real converter as its child. At
// the time limit, or when the user cancels, the whole group ends, and only
// then does the profile folder go: nothing keeps working in a folder that
// is gone.
TEST(WordConverter, StoppedConverterEndsWithItsHelpersBeforeItsProfileGoes) {
    ConverterGuard guard;
    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("helper.pid"));
    const QString profileFile = dir.filePath(QStringLiteral("profile.txt"));
    const QString program = dir.filePath(QStringLiteral("soffice"));
    {
        // The script notes its first argument, from which the profile folder is read below, starts
        // the helper in the background and writes the helper's process id ($!). The final wait
        // keeps the launcher alive, so it is the limit or the cancel that ends the run.
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // the helper ignores the polite signal: it has to be forced
        f.write("#!/bin/sh\n"
                "echo \"$1\" > '" +
                profileFile.toUtf8() +
                "'\n"
                "sh -c 'trap \"\" TERM; while :; do sleep 0.1; done' &\n"
                "echo $! > '" +
                pidFile.toUtf8() +
                "'\n"
                "wait\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    lark::test_support::UseProgram<WordConverter>(program);
    const QString input = Sample("geschaeftsbrief.doc");
    // Without a cancel the limit of 1500 ms ends the run. With one the limit is 60000 ms, far
    // enough away that only the progress function can be the reason for stopping.
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "timed out");
        // The id file of the first round would otherwise make the second round cancel before its
        // own helper is running. The profile file needs no such step, because the script
        // overwrites it.
        QFile::remove(pidFile);
        int steps = 0;
        bool cancelled = false;
        QString out, error;
        // Returning false asks the converter to stop. The count makes sure that at least two
        // earlier calls were answered with true, so the cancel hits a run in progress.
        const ProgressFunction progress = [&](qint64, qint64) {
            ++steps;
            // cancelled once the helper is there
            return !(cancel && QFile::exists(pidFile) && steps > 2);
        };
        EXPECT_FALSE(WordConverter::Convert(input, QStringLiteral("rtf"), dir.path(), &out, &error,
                                            cancel ? 60000 : 1500, progress, &cancelled));
        // Both stops make Convert return false; this flag is what tells a user's cancel from a
        // timeout.
        EXPECT_EQ(cancelled, cancel);
        EXPECT_GT(steps, 0) << "progress heard of the run";
        QFile pid(pidFile);
        ASSERT_TRUE(pid.open(QIODevice::ReadOnly));
        const qint64 helper = pid.readAll().trimmed().toLongLong();
        // toLongLong gives 0 for an empty or garbled file, and the check of /proc would then look
        // at no helper at all.
        ASSERT_GT(helper, 0);
        // gone, or at most an unreaped zombie
        QFile stat(QStringLiteral("/proc/%1/stat").arg(helper));
        // If the entry cannot be opened, the process is gone and nothing is left to check. Once
        // the launcher has died, another process has to collect the helper, so a zombie may remain
        // for a while.
        if (stat.open(QIODevice::ReadOnly)) {
            const QByteArray line = stat.readAll();
            // A line reads like "4711 (sh) Z 1 ...". The name in brackets may itself hold blanks
            // or brackets, so the state letter is found from the last ')': skip it and the blank,
            // then take one character.
            EXPECT_EQ(line.mid(line.lastIndexOf(')') + 2, 1), "Z") << "the helper still runs";
        }
        QFile profile(profileFile);
        ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
        // The argument has the form name=url. The part behind the first '=' is taken, with later
        // ones kept, and turned from a file URL into a path.
        const QString url =
            QString::fromUtf8(profile.readAll().trimmed()).section(QLatin1Char('='), 1);
        EXPECT_FALSE(QFileInfo::exists(QUrl(url).toLocalFile())) << "the profile folder went";
    }
}

// The reader's lines become paragraphs again: a line that fills the width
// goes on in the next one, a shorter one ends its paragraph, as do empty
// lines and page ends; a break after a compound's hyphen adds no blank.
TEST(PdfText, WrappedLinesJoinAndShortOnesEndTheirParagraph) {
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile f(out);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The text covers each rule once: a heading before a full line, a full line that goes on,
        // an empty line, short lines in a row, a break behind a hyphen, and a form feed without a
        // newline in front of it.
        f.write("Heading\n"
                "A long line of the first paragraph that fills the width of the page\n"
                "and its end.\n"
                "\n"
                "2. Next heading\n"
                "Short item\n"
                "Another long line which was wrapped after the Kunden-\n"
                "service and goes on here.\f"
                "Cell\n");
    }
    const QString program = dir.filePath(QStringLiteral("pdftotext"));
    {
        QFile f(program);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The fake reader ignores its arguments and prints the prepared text, so the test covers
        // the joining of lines without needing a PDF.
        f.write("#!/bin/sh\ncat '" + out.toUtf8() + "'\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    lark::test_support::UseProgram<PdfText>(program);
    QString text, error;
    // No any.pdf exists in the folder; the path is just handed on to the program.
    EXPECT_TRUE(PdfText::Read(dir.filePath(QStringLiteral("any.pdf")), &text, &error));
    // The hyphen of "Kunden-service" stays and gets no blank, while the other joined line gets
    // one. The newline after "Cell" must not add an empty last paragraph.
    EXPECT_EQ(text.split(QLatin1Char('\n')),
              QStringList({"Heading",
                           "A long line of the first paragraph that fills the width of the page "
                           "and its end.",
                           "2. Next heading", "Short item",
                           "Another long line which was wrapped after the Kunden-service and "
                           "goes on here.",
                           "Cell"}));
    lark::test_support::UseProgram<PdfText>(dir.filePath(QStringLiteral("missing")));
    EXPECT_FALSE(PdfText::Read(dir.filePath(QStringLiteral("any.pdf")), &text, &error));
    EXPECT_EQ(error, QStringLiteral("The PDF reader (pdftotext) is not installed."));
    // A plain reset is enough here: between the first UseProgram call and this line there are only
    // EXPECTs, which do not leave the test early.
    lark::test_support::UseProgram<PdfText>(QString());
}
