/*
 * Drives TranslateFile on real files and checks the returned status, the text written and the
 * progress reported. Input comes from a temporary folder or the samples, passes through a worker
 * thread into an output file, and is then read back and checked. Progress reaches the shared
 * receiver while the test's own thread pumps, so the wait and the translation have to overlap.
 * Tests that look at progress or cancel name the receiver through SetAbortWindow32 before they
 * start the run.
 */
#include "test_receiver.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <thread>

using namespace relay32;

namespace {

// A file that can't be opened gives the same empty array as an empty file, so tests that need to
// know whether a file exists ask QFile::exists.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// ASSERT_TRUE needs a void function, and its failure leaves only this helper, not the calling
// test. The QFile destructor closes the file, so the data is on disk before a translation reads
// it.
void writeAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

} // namespace

class Relay32File : public TestLexiconTranslator {
protected:
    // Runs TranslateFile in a worker thread, as the dialogs do, pumping the
    // GUI thread meanwhile.
    int run(const QString& in, const QString& out, int utf8, int* second = nullptr) {
        int result = -1, sentences = -1;
        std::atomic<bool> done{false};
        std::thread worker([&] {
            TranslateFile(handle, in, out, utf8, &result, &sentences);
            done = true;
        });
        // EXPECT, not ASSERT: the function returns a value, and leaving it before join() would
        // destroy a running thread and terminate the program. After a timeout, join() still blocks
        // until TranslateFile returns.
        EXPECT_TRUE(WaitFor([&] { return done.load(); }, 60000));
        worker.join();
        // The predicate never holds, so this pumps for the whole interval and its result is
        // ignored.
        WaitFor([] { return false; }, 50); // progress still queued
        if (second)
            *second = sentences;
        return result;
    }
    // GoogleTest builds a new fixture object for each test, so names such as out.txt don't
    // collide; the folder is deleted with the object.
    QTemporaryDir dir;
};

TEST_F(Relay32File, LongTextReportsProgressAndStopsHalfWayOnCancel) {
    const QString in = QStringLiteral(LARK_SAMPLES "/long-de.txt");
    const qint64 total = QFile(in).size();
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    writeAll(out, "previous translation");
    ASSERT_EQ(SetAbortWindow32(handle, &receiver, 23), Ok);
    bool cancelled = false;
    // Runs inside the pumping of run(). The flag keeps later reports from cancelling a second
    // time.
    receiver.onProgress = [&](long bytes) {
        if (!cancelled && bytes >= total / 2) {
            cancelled = true;
            EXPECT_EQ(CancelTranslation(handle), Ok); // from the GUI thread
        }
    };
    int sentences = 0;
    EXPECT_EQ(run(in, out, 1, &sentences), StatusStopped);
    EXPECT_TRUE(cancelled);
    ASSERT_GE(receiver.progress.size(), 10u);
    // Equal neighbours pass too; the byte count just may not fall.
    EXPECT_TRUE(std::is_sorted(receiver.progress.begin(), receiver.progress.end()));
    EXPECT_LT(receiver.progress.back(), total);
    // The bounds are wide because the worker goes on translating while the half-way report travels
    // to this thread and the cancel travels back.
    EXPECT_GT(sentences, 1000); // about half of 3,000 sentences
    EXPECT_LT(sentences, 2500);
    // Nothing half-done is written; the previous file stays.
    EXPECT_EQ(readAll(out), QByteArray("previous translation"));
}

TEST_F(Relay32File, PlainTextIsTranslatedWholeIntoTheOemCodePage) {
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    // Windows-1252, with the "<br>" marks of the whole-text road.
    writeAll(in, QByteArray("Der Kunde hat bezahlt.<br>\r\nDie T\xfcr ist gro\xdf.<br>\r\n"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_EQ(SetAbortWindow32(handle, &receiver, 23), Ok);
    int sentences = 0;
    ASSERT_EQ(run(in, out, 0, &sentences), StatusOk);
    // The "<br>" marks and line ends add no sentences of their own.
    EXPECT_EQ(sentences, 2);
    const QString text = QStringDecoder("IBM850").decode(readAll(out));
    EXPECT_EQ(text, QStringLiteral("The customer has paid.<br>\r\nThe door is big.<br>\r\n"));
    ASSERT_FALSE(receiver.progress.empty());
    // Progress counts bytes of the source, so it ends at the input's size, whatever the output's
    // length.
    EXPECT_EQ(receiver.progress.back(), QFile(in).size());
}

TEST_F(Relay32File, HtmlAndRtfKeepTheirMarkup) {
    const QString html = dir.filePath(QStringLiteral("in.html"));
    // "Haus" and "Kunde" are words the lexicon translates, placed in an attribute and a comment to
    // show that these stay as they are, while the title and body text change.
    writeAll(
        html,
        "<html><head><style>p { color: red; }</style><title>Haus</title></head>"
        "<body><p class=\"Kunde\">Der Kunde &amp; das <b>Haus</b>.</p><!-- Haus --></body></html>");
    const QString htmlOut = dir.filePath(QStringLiteral("out.html"));
    ASSERT_EQ(run(html, htmlOut, 1), StatusOk);
    EXPECT_EQ(readAll(htmlOut),
              QByteArray("<html><head><style>p { color: red; }</style><title>House</title></head>"
                         "<body><p class=\"Kunde\">The customer &amp; the <b>house</b>.</p>"
                         "<!-- Haus --></body></html>"));

    const QString rtf = dir.filePath(QStringLiteral("in.rtf"));
    // Of the two blanks after \b0 the first ends the control word and the second is text, so both
    // must survive. The escapes \'fc and \'df stand for ü and ß and must be decoded for "Tür" and
    // "groß" to be found.
    writeAll(rtf, "{\\rtf1\\ansi{\\fonttbl{\\f0 Haus;}}{\\*\\generator Kunde;}\\f0\\b Die "
                  "T\\'fcr\\b0  ist gro\\'df.\\par}");
    const QString rtfOut = dir.filePath(QStringLiteral("out.rtf"));
    ASSERT_EQ(run(rtf, rtfOut, 0), StatusOk);
    EXPECT_EQ(readAll(rtfOut), QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0 Haus;}}{\\*\\generator "
                                          "Kunde;}\\f0\\b The door\\b0  is big.\\par}"));
}

TEST_F(Relay32File, UnreadableSourceOrTargetIsAnErrorAndWritesNothing) {
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    EXPECT_EQ(run(dir.filePath(QStringLiteral("missing.txt")), out, 0), StatusError);
    EXPECT_FALSE(QFile::exists(out));
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    writeAll(in, "Das Haus.");
    EXPECT_EQ(run(in, dir.filePath(QStringLiteral("no/such/folder/out.txt")), 0), StatusError);
    int result = -1;
    // Called directly because run() passes the fixture's own handle. The result is set even for an
    // unknown handle, and a null sentence counter is accepted.
    EXPECT_EQ(TranslateFile(handle + 1000, in, out, 0, &result, nullptr), StatusError);
    EXPECT_EQ(result, StatusError);
}

TEST_F(Relay32File, SampleLetterRtfAndHtmlKeepEveryControlWordAndTag) {
    auto count = [](const QByteArray& text, const QRegularExpression& re) {
        // Latin-1 maps each byte to one character, so no byte is lost before matching.
        int n = 0;
        for (auto it = re.globalMatch(QString::fromLatin1(text)); it.hasNext(); it.next())
            ++n;
        return n;
    };
    // Control words other than the escapes the text itself needs.
    const QRegularExpression controls(QStringLiteral("\\\\(?!')[a-z]+-?\\d*"));
    const QString rtfOut = dir.filePath(QStringLiteral("letter.rtf"));
    ASSERT_EQ(run(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"), rtfOut, 0), StatusOk);
    const QByteArray rtfIn = readAll(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.rtf"));
    const QByteArray rtf = readAll(rtfOut);
    EXPECT_TRUE(rtf.startsWith("{\\rtf1"));
    EXPECT_EQ(count(rtf, controls) - count(rtf, QRegularExpression(QStringLiteral("\\\\u-?\\d+"))),
              count(rtfIn, controls) -
                  count(rtfIn, QRegularExpression(QStringLiteral("\\\\u-?\\d+"))));
    // An escaped brace is text, so only the braces that open groups are compared.
    EXPECT_EQ(rtf.count('{') - rtf.count("\\{"), rtfIn.count('{') - rtfIn.count("\\{"));
    EXPECT_EQ(rtf.count('}') - rtf.count("\\}"), rtfIn.count('}') - rtfIn.count("\\}"));
    // Everything before the colour table must reappear byte for byte. Without a colour table
    // indexOf gives -1, and mid would then take the whole source.
    EXPECT_TRUE(rtf.contains(rtfIn.mid(0, rtfIn.indexOf("{\\colortbl")))); // font table untouched
    // Words without a translation stay German, and their umlaut is written back as an escape.
    EXPECT_TRUE(rtf.contains("The Angebot is until to the 31 March g\\'fcltig."))
        << rtf.constData();

    const QString htmlOut = dir.filePath(QStringLiteral("letter.html"));
    ASSERT_EQ(run(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.html"), htmlOut, 1), StatusOk);
    const QByteArray htmlIn = readAll(QStringLiteral(LARK_SAMPLES "/geschaeftsbrief.html"));
    const QByteArray html = readAll(htmlOut);
    const QRegularExpression tags(QStringLiteral("<[^>]*>"));
    EXPECT_EQ(count(html, tags), count(htmlIn, tags));
    // Equal tag counts would also hold for a plain copy, so this shows that some text did change.
    EXPECT_NE(html, htmlIn);
}

// The dialogs name their window, start the worker and may be cancelled
// before the worker has reached TranslateFile: that cancel still counts.
TEST_F(Relay32File, ACancelBetweenTheAbortWindowAndTheFileStopsIt) {
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    writeAll(in, "Der Kunde hat die Rechnung noch nicht bezahlt.");
    ASSERT_EQ(SetAbortWindow32(handle, &receiver, 23), Ok);
    ASSERT_EQ(CancelTranslation(handle), Ok);
    EXPECT_EQ(run(in, out, 1), StatusStopped);
    EXPECT_FALSE(QFile::exists(out));
    // The next file translation is not stopped by that old cancel.
    ASSERT_EQ(SetAbortWindow32(handle, &receiver, 23), Ok);
    // The same files now succeed, so the earlier stop came from the cancel and not from the input
    // or the target.
    EXPECT_EQ(run(in, out, 1), StatusOk);
    EXPECT_TRUE(QFile::exists(out));
}
