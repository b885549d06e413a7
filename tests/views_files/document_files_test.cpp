/*
 * Runs the loading, saving and file commands of a text view against a fake view, and checks what
 * reaches the disk, the text control, the frame and the user. The lower tests call LoadTextFile
 * and SaveTextFile directly: a load returns the format used or -1, a save returns 0 or the number
 * of a message. The command tests go through DocumentFiles and look at the view's path, format,
 * change flags and recorded frame calls. No one sits at the screen, so message boxes are recorded,
 * file dialogs are answered from a script, and other modal dialogs are worked by callbacks or
 * timers. Dialog function, converter program, string tables, language and progress delay are set
 * outside the view and outlive a test, so a test that changes one has to put it back.
 */
#include "fake_file_view.h"

#include "platform/codepage.h"
#include "platform/res_string.h"
#include "platform/textctl/converter_process.h"
#include "platform/textctl/text_format.h"
#include "platform/textctl/word_converter.h"
#include "platform/work_progress.h"
#include "support/converter_program.h"
#include "support/message_box_recorder.h"
#include "support/string_tables.h"
#include "views/document_files.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

using namespace lark;
using larktest::FakeView;
using larktest::OnNextModal;

namespace {

// LARK_SAMPLES has to be a string literal set by the build, since QStringLiteral works on
// literals. It names the folder without a closing slash; Sample adds one.
const QString kSamples = QStringLiteral(LARK_SAMPLES);

QString Sample(const char* name) {
    return kSamples + QLatin1Char('/') + QLatin1String(name);
}

// A file that cannot be opened and an empty file both give an empty array, so a test that expects
// no bytes must also check the result of the save.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// An existing file is truncated. The file is not opened in text mode, so line ends and control
// bytes land on the disk exactly as given.
bool WriteFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

// Answers the file dialogs of one test.
struct ScriptedFileDialog {
    // Kept in the order they came, so a test can check the title, the filters and the starting
    // path after the command has returned.
    QList<FileDialogRequest> requests;
    // The same answer is given to each request until the test sets another. Its parts are the
    // accepted flag, the path and the index of the chosen filter; a default-made answer counts as
    // a cancelled dialog.
    FileDialogAnswer answer;
    ScriptedFileDialog() {
        // The function holds a pointer to this object, so the object must stay where it is while
        // it is installed.
        SetFileDialogFunction([this](QWidget*, const FileDialogRequest& r) {
            requests.append(r);
            return answer;
        });
    }
    // Without this the next file dialog would call into a destroyed object.
    ~ScriptedFileDialog() { SetFileDialogFunction({}); }
};

// Records every modal dialog that comes up while it lives, and closes it.
struct QuestionWatch {
    // Object names of the dialogs that were closed. A test that expects no question checks that
    // this is empty at its end, and prints the names if it is not.
    QStringList seen;
    QTimer timer;
    QuestionWatch() {
        // A modal dialog runs its own event loop, and the timer keeps firing in it. That is how
        // the watch gets a turn while the code under test is blocked.
        timer.setInterval(10);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            // The cast gives null when no modal widget is up or when it is not a dialog, and the
            // tick then does nothing.
            auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // the progress of a slow load is no question
            if (d && d->objectName() != QLatin1String("WorkProgress")) {
                seen << d->objectName();
                // Rejecting lets the blocked call return as if the user had cancelled. An
                // unexpected question thus becomes a failed check and not a test that hangs.
                d->reject();
            }
        });
        timer.start();
    }
};

// A converter program of the test: a shell script.
QString FakeProgram(const QTemporaryDir& dir, const char* name, const QByteArray& body) {
    // Writes the body as a shell script into the test's folder and returns its path, or an empty
    // string when the file cannot be created. The script lives as long as the temporary folder.
    const QString path = dir.filePath(QLatin1String(name));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write("#!/bin/sh\n" + body + "\n");
    // Closed before it is run: the buffered text has to reach the disk, and Linux refuses to
    // execute a file that is still open for writing.
    f.close();
    // A newly written file has no execute permission, so starting it as a program would fail.
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    return path;
}

TEST(DocumentFormats, ExtensionTablesAndCurrentFormat) {
    // The two lookups differ for an extension they do not know. For "foo" and for no extension at
    // all, FileFormatFromExtension falls back to 2, while KnownFileFormatFromExtension answers -1,
    // so a caller can tell a guess from a match.
    struct Case {
        const char* ext;
        int format, known;
    };
    const Case cases[] = {{"rtf", 1, 1},  {"RTF", 1, 1},  {"txt", 2, 2},  {"ans", 2, 2},
                          {"doc", 5, 5},  {"htm", 4, 4},  {"HTML", 4, 4}, {"pdf", 6, 6},
                          {"docx", 5, 5}, {"foo", 2, -1}, {"", 2, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(FileFormatFromExtension(QLatin1String(c.ext)), c.format) << c.ext;
        EXPECT_EQ(KnownFileFormatFromExtension(QLatin1String(c.ext)), c.known) << c.ext;
    }
    // The call returns the format in force afterwards. 3 is accepted; 10 and -1 are out of range
    // and leave 3 standing. This makes -1 a way to ask for the current format, which the load
    // tests use.
    EXPECT_EQ(SetCurrentFileFormat(3), 3);
    EXPECT_EQ(SetCurrentFileFormat(10), 3);
    EXPECT_EQ(SetCurrentFileFormat(-1), 3);
    EXPECT_EQ(SetCurrentFileFormat(1), 1);
}

TEST(DocumentFormats, NameDecidesOrTheFormatDialogAsks) {
    // The last argument is the default for text. It decides for .txt, where 2 gives 2 and 3 gives
    // 3, but has no say for .rtf or .doc.
    EXPECT_EQ(FileFormatFromName(nullptr, QStringLiteral("/x/Brief.rtf"), true, 2), 1);
    EXPECT_EQ(FileFormatFromName(nullptr, QStringLiteral("/x/BRIEF.DOC"), true, 2), 5);
    EXPECT_EQ(FileFormatFromName(nullptr, QStringLiteral("/x/a.txt"), true, 2), 2);
    EXPECT_EQ(FileFormatFromName(nullptr, QStringLiteral("/x/a.txt"), true, 3), 3);
    // every other format the program reads is known by its extension
    for (auto [name, format] :
         {std::pair{"/x/a.htm", 4}, std::pair{"/x/a.HTML", 4}, std::pair{"/x/a.docx", 5},
          std::pair{"/x/a.pdf", 6}, std::pair{"/x/a.ans", 2}})
        EXPECT_EQ(FileFormatFromName(nullptr, QLatin1String(name), true, 2), format) << name;

    // These names ask, naming the file; the dialog is preset by what the
    // file's first bytes show, else by the text default.
    QTemporaryDir dir;
    // The name has no extension, so the bytes are the one hint: "%PDF" has to override the text
    // default of 2 that the case passes.
    const QString pdfNamedOtherwise = dir.filePath(QStringLiteral("scan"));
    ASSERT_TRUE(WriteFile(pdfNamedOtherwise, "%PDF-1.4\n"));
    // A .docx is a zip archive. Under the unknown extension .bak its first bytes still have to
    // preset the dialog to the Word button.
    const QString zipNamedOtherwise = dir.filePath(QStringLiteral("brief.bak"));
    ASSERT_TRUE(WriteFile(zipNamedOtherwise, ReadAll(Sample("geschaeftsbrief.docx"))));
    // The default passed in, the button expected to be checked when the dialog opens, the button
    // to click and the number returned. Buttons go by their object names. A null click cancels the
    // dialog, which returns -1.
    struct Case {
        QString name;
        int preset;
        const char* expectChecked;
        const char* click;
        int answer;
    };
    // For "Notes" the default 2 presets button 143; clicking 150 then returns 3. The PDF is passed
    // the same default 2 but opens on 153, and clicking that returns 6.
    const Case cases[] = {
        {"Notes", 2, "143", "150", 3},
        {"a.xyz", 3, "150", "142", 1},
        {"abcd", 1, "142", "143", 2},
        {"a.txt", 1, "142", nullptr, -1}, // .txt with a default that is no text format
        {pdfNamedOtherwise, 2, "153", "153", 6},
        {zipNamedOtherwise, 2, "152", "151", 4},
    };
    for (const Case& c : cases) {
        QString checked, named;
        // Installed before the call below, because FileFormatFromName does not return until its
        // dialog is closed.
        OnNextModal([&](QWidget* dlg) {
            EXPECT_EQ(dlg->objectName(), QStringLiteral("139"));
            EXPECT_EQ(dlg->findChildren<QRadioButton*>().size(), 6);
            if (auto* label = dlg->findChild<QLabel*>(QStringLiteral("fileName")))
                named = label->text();
            for (auto* b : dlg->findChildren<QRadioButton*>())
                if (b->isChecked())
                    checked = b->objectName();
            if (c.click) {
                dlg->findChild<QRadioButton*>(QLatin1String(c.click))->setChecked(true);
                // OnOK is called directly, after the button was checked, so the dialog takes its
                // answer from the new choice and not from the preset.
                static_cast<CFileFormatDlg*>(dlg)->OnOK();
            } else {
                static_cast<QDialog*>(dlg)->reject();
            }
        });
        EXPECT_EQ(FileFormatFromName(nullptr, c.name, true, c.preset), c.answer)
            << c.name.toStdString();
        // Checked outside the callback: had no dialog come up, checked and named would still be
        // empty and both checks would fail.
        EXPECT_EQ(checked, QLatin1String(c.expectChecked)) << c.name.toStdString();
        EXPECT_TRUE(named.contains(QFileInfo(c.name).fileName())) << named.toStdString();
    }
}

TEST(DocumentFormats, FormatDialogSpeaksTheInterfaceLanguage) {
    // The language is set before each dialog is built, and each dialog is checked before the next
    // switch. The test ends on English, which the later tests need for the texts they compare.
    SetResourceLanguage(ResLanguage::German);
    CFileFormatDlg german(2);
    EXPECT_EQ(german.windowTitle(), QString::fromUtf8("Dateiformat best\u00e4tigen"));
    SetResourceLanguage(ResLanguage::French);
    CFileFormatDlg french(2);
    EXPECT_EQ(french.findChild<QRadioButton*>(QStringLiteral("150"))->text(),
              QStringLiteral("Fichier texte DOS"));
    SetResourceLanguage(ResLanguage::English);
    CFileFormatDlg english(2);
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Confirm File Format"));
}

// ---------------------------------------------------------------------------
// loading

struct LoadCase {
    // Name within the sample folder, the format asked for and a piece of text whose accented
    // letters come out right only if the bytes were decoded with the right table.
    const char* file;
    int format;
    const char* expected; // a piece of the loaded text
};

TEST(DocumentLoad, SamplesOpenInTheirFormats) {
    const LoadCase cases[] = {
        {"geschaeftsbrief.rtf", 1, "M\u00fcller & S\u00f6hne GmbH"},
        {"geschaeftsbrief-ansi.txt", 2, "Hauptstra\u00dfe 12\n80331 M\u00fcnchen"},
        {"geschaeftsbrief-dos.txt", 3, "Hauptstra\u00dfe 12\n80331 M\u00fcnchen"},
        {"geschaeftsbrief.html", 4, "M\u00fcller & S\u00f6hne GmbH"},
        {"manual-en.rtf", 1, "\u00b0"},
        {"manual-en-ansi.txt", 2, "\u00b0"},
        {"manual-en.html", 4, "\u00b0"},
        {"long-de.txt", 7, "Das neue Ger\u00e4t ist leichter"}, // UTF-8
    };
    for (const LoadCase& c : cases) {
        FakeView v;
        // A fresh variable per case, since LoadTextFile takes the name as something it may write
        // to: it hands back the path chosen in the open dialog.
        QString name = Sample(c.file);
        MessageBoxRecorder boxes;
        EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, c.format, 61231, QString(), true),
                  c.format)
            << c.file;
        EXPECT_TRUE(boxes.Boxes().empty()) << c.file;
        EXPECT_TRUE(v.control->PlainText().contains(QString::fromUtf8(c.expected))) << c.file;
        // In the control a paragraph ends with a single line feed. A carriage return left over
        // from a CR LF file would shift positions and double up on saving.
        EXPECT_FALSE(v.control->PlainText().contains(QLatin1Char('\r'))) << c.file;
        EXPECT_FALSE(v.control->PlainText().contains(QLatin1Char('<'))) << c.file; // no mark-up
        EXPECT_EQ(v.control->GetSelection(), (Selection{0, 0})) << c.file;
        // -1 is out of range and changes nothing, so this asks which format the load has made the
        // current one.
        EXPECT_EQ(SetCurrentFileFormat(-1), c.format) << c.file;
    }
}

TEST(DocumentLoad, PlainTextIsUtf8WhenItDecodesElseItsCodePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    // The format asked for is only a starting point. "Gr\xC3" ends in the middle of a UTF-8
    // sequence, so it does not decode and is read as Windows-1252. In the bytes 94, E1 and 81 the
    // DOS letters ö, ß and ü are recognised, so the result is 3 although 2 was asked for. The
    // quoted "Zitat" holds 84 and 93 as well, but as quotation marks, and stays 2.
    struct Case {
        QByteArray bytes;
        int format; // asked for
        const char* text;
        int used;
    };
    // UTF-8 text is Unicode text (7), saved as it came
    const Case cases[] = {
        {"Das Ger\xC3\xA4t", 2, "Das Ger\u00e4t", 7},
        {"\xEF\xBB\xBF"
         "Das Ger\xC3\xA4t",
         2, "Das Ger\u00e4t", 7}, // mark dropped
        {"Gr\xC3\xB6\xC3\x9F"
         "e",
         3, "Gr\u00f6\u00dfe", 7},                // UTF-8 before DOS
        {"Das Ger\xE4t", 2, "Das Ger\u00e4t", 2}, // Windows-1252
        {"Gr\xC3", 2, "Gr\u00c3", 2},             // a cut sequence
        {"Gr\x94\xE1"
         "e, M\x81ller",
         2, "Gr\u00f6\u00dfe, M\u00fcller", 3}, // DOS text
        {"Stra\xE1"
         "e",
         2, "Stra\u00dfe", 3},
        {"\x84Zitat\x93 \x96 Stra\xDF"
         "e",
         2, "\u201eZitat\u201c \u2013 Stra\u00dfe", 2},
        {"caf\xE9 cr\xE8me", 2, "caf\u00e9 cr\u00e8me", 2},
    };
    for (const Case& c : cases) {
        // The same file is overwritten for each case, so the name and extension stay equal and the
        // bytes alone decide.
        ASSERT_TRUE(WriteFile(file, c.bytes));
        FakeView v;
        QString name = file;
        // No owner and the last argument false: the load runs without talking to the user, and the
        // format it settled on is in the return value.
        EXPECT_EQ(LoadTextFile(nullptr, v.control, name, c.format, 61231, QString(), false), c.used)
            << c.text;
        EXPECT_EQ(v.control->PlainText(), QString::fromUtf8(c.text));
    }
}

TEST(DocumentLoad, WordDocumentOpensAndSavesAsWord) {
    // Word files go through an external converter. Where none is installed the test is skipped,
    // not failed.
    if (!WordConverter::Available())
        GTEST_SKIP() << "no converter";
    FakeView v;
    QString name = Sample("geschaeftsbrief.doc");
    MessageBoxRecorder boxes;
    ASSERT_EQ(LoadTextFile(v.Owner(), v.control, name, 5, 61231, QString(), true), 5);
    EXPECT_TRUE(v.control->PlainText().contains(QStringLiteral("M\u00fcller & S\u00f6hne")));
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("brief.doc"));
    EXPECT_EQ(SaveTextFile(v.control, out, 5), 0);
    // Looks at the signature and not just the result 0, so a file of another format under the name
    // .doc would be noticed.
    EXPECT_TRUE(ReadAll(out).startsWith(QByteArray("\xD0\xCF\x11\xE0", 4))); // OLE compound file
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DocumentLoad, NulBytesShowAsCharacterTwo) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("nul.txt"));
    // The length is given because the literal holds zero bytes, at which a plain conversion would
    // stop. Of the six bytes, each of the two zeros becomes character 2 and CR LF becomes one line
    // feed, so five characters are loaded.
    ASSERT_TRUE(WriteFile(file, QByteArray("a\0b\r\n\0", 6)));
    FakeView v;
    QString name = file;
    EXPECT_EQ(LoadTextFile(nullptr, v.control, name, 2, 61231, QString(), false), 2);
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("a\u0002b\n\u0002"));
}

TEST(DocumentLoad, AFailedOrCutShortLoadShowsWhyAndKeepsThePreviousText) {
    QTemporaryDir dir;
    // Writes a file and returns its path for the table below. It uses EXPECT because ASSERT
    // returns without a value, which does not compile in a lambda that returns one.
    const auto file = [&](const char* name, const QByteArray& bytes) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        EXPECT_TRUE(WriteFile(path, bytes));
        return path;
    };
    // Created up front because an empty RTF file is the one case here that loads. It replaces the
    // old text with nothing.
    const QString emptyRtf = file("empty.rtf", QByteArray());
    struct Case {
        QString file;
        int format;
        int message;    // 0: loads
        QString detail; // the reader's reason in the message
    };
    // The RTF files are broken in different ways: no RTF header, groups left open, 600 nested
    // groups, and \bin999, which announces 999 bytes where only a few follow. Each has to give its
    // own reason in the message.
    const Case cases[] = {
        {dir.filePath(QStringLiteral("missing.txt")), 2, 61215, "the file does not exist"},
        {dir.path(), 2, 61215, "it is a folder"},
        {file("bad.rtf", "plain words, no RTF"), 1, 61221, "not an RTF document"},
        {file("cut.rtf", "{\\rtf1 Hello {\\b world"), 1, 61221, "ends early"},
        {file("deep.rtf", "{\\rtf1 " + QByteArray(600, '{') + "x" + QByteArray(600, '}') + "}"), 1,
         61221, "nested too deeply"},
        {file("bin.rtf", "{\\rtf1 Hello \\bin999 xyz}"), 1, 61221, "ends early"},
        {emptyRtf, 1, 0, {}}, // an empty RTF file is an empty text
    };
    for (const Case& c : cases) {
        FakeView v;
        // Text that stands in the control before the load, so that a failure that had already
        // emptied the control would show.
        v.control->SetText(QStringLiteral("old text"));
        QString name = c.file;
        MessageBoxRecorder boxes;
        const int r = LoadTextFile(v.Owner(), v.control, name, c.format, 61231, QString(), true);
        // A failed load returns -1 whatever its cause; the cause is found in the message box
        // alone.
        EXPECT_EQ(r, c.message ? -1 : c.format) << c.file.toStdString();
        if (c.message) {
            ASSERT_EQ(boxes.Boxes().size(), 1u) << c.file.toStdString();
            // The box starts with the general message from the string table, and the reader's
            // reason comes after it.
            EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(c.message)));
            EXPECT_TRUE(boxes.Boxes()[0].text.contains(c.detail))
                << boxes.Boxes()[0].text.toStdString();
            EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Larkspire"));
            EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
        }
        EXPECT_EQ(v.control->PlainText(), c.message ? QStringLiteral("old text") : QString())
            << c.file.toStdString();
        // quiet when not interactive
        boxes.Clear();
        // Set again because the first load may have changed the variable.
        name = c.file;
        // The same file once more with the interactive flag off. The failures are the same, but no
        // box may come up.
        LoadTextFile(v.Owner(), v.control, name, c.format, 61231, QString(), false);
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST(DocumentLoad, OpenDialogChoosesFormatAndRefusesTheOtherViewsFile) {
    ScriptedFileDialog dialog;
    FakeView v;
    MessageBoxRecorder boxes;

    // the DOS filter turns a text file into DOS text
    dialog.answer = {true, Sample("geschaeftsbrief-dos.txt"), 3};
    QString name;
    // Format -1 asks for the open dialog. The message number before the last path picks its title,
    // and the chosen path comes back through name.
    EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, -1, 61234, QString(), true), 3);
    EXPECT_EQ(name, Sample("geschaeftsbrief-dos.txt"));
    EXPECT_TRUE(v.control->PlainText().contains(QStringLiteral("M\u00fcnchen")));
    ASSERT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(dialog.requests[0].title, QStringLiteral("Open Target Text"));
    EXPECT_EQ(dialog.requests[0].filters.size(), 8);
    // every format the program reads is among the documents
    EXPECT_TRUE(dialog.requests[0].filters[0].endsWith(
        QStringLiteral("(*.doc *.docx *.rtf *.htm *.html *.pdf *.txt)")));
    EXPECT_FALSE(dialog.requests[0].save);

    // the target view's own file in the source view
    dialog.answer = {true, Sample("manual-en.rtf"), 0};
    name.clear();
    EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, -1, 61231, Sample("manual-en.rtf"), true),
              -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("Source and target text file may not be identical."));

    // cancelled: no message
    boxes.Clear();
    // A cancelled dialog returns -1 just as a failed load does. The difference for the user is
    // that no message appears.
    dialog.answer = {};
    EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, -1, 61231, QString(), true), -1);
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DocumentLoad, HelpersOfTheModule) {
    EXPECT_TRUE(FileExists(Sample("manual-en.rtf")));
    EXPECT_FALSE(FileExists(Sample("no-such-file.rtf")));
    // Sixteen pieces are enough for a label and a pattern for each of eight filters. The PDF
    // pattern is at index 13, counted from 0.
    EXPECT_EQ(LoadFilterString(61208).size(), 16);
    EXPECT_EQ(LoadFilterString(61208)[13], QStringLiteral("*.pdf"));
    // A number without a string gives an empty list, which a caller can test for before it opens a
    // dialog.
    EXPECT_TRUE(LoadFilterString(999999).isEmpty());

    // the loader without questions: RTF, or else plain text
    FakeView v;
    MessageBoxRecorder boxes;
    // Format 1 is read as RTF. With any other number tried here, namely 4, the same file is taken
    // as plain text, so its control words show up in the view, yet the number passed in is still
    // returned.
    EXPECT_EQ(LoadTextFileDirect(v.Owner(), v.control, Sample("manual-en.rtf"), 1), 1);
    EXPECT_FALSE(v.control->PlainText().contains(QStringLiteral("\\rtf")));
    EXPECT_EQ(LoadTextFileDirect(v.Owner(), v.control, Sample("manual-en.rtf"), 4), 4);
    EXPECT_TRUE(v.control->PlainText().startsWith(QStringLiteral("{\\rtf")));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(LoadTextFileDirect(v.Owner(), v.control, Sample("no-such-file.rtf"), 1), -1);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // the message and its cause
    EXPECT_EQ(boxes.Boxes()[0].text,
              ResString(61215) + "\n\nno-such-file.rtf: the file does not exist");

    // Puts up a box from a string number and returns the button pressed. This recorder was given
    // no answers and replies with IDYES.
    EXPECT_EQ(ShowMessageFromIds(nullptr, MB_YESNO, 61246), IDYES);
    EXPECT_EQ(boxes.Boxes().back().text, QStringLiteral(" text?"));
    EXPECT_EQ(boxes.Boxes().back().caption, QStringLiteral("Larkspire"));
}

TEST(DocumentLoad, MissingFilterStringIsAnImportError) {
    // Replaces the English table by one with a single entry. The filter string is then missing, so
    // the load has to stop before it opens a file dialog.
    LoadStringTableForTest(ResLanguage::English, QStringLiteral("61220\tImport error.\n"));
    FakeView v;
    MessageBoxRecorder boxes;
    QString name;
    EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, -1, 61231, QString(), true), -1);
    // Put back before the first ASSERT, because a failing ASSERT leaves the test at once and the
    // later tests would run with the one-line table.
    ResetStringTables();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Import error."));
}

// ---------------------------------------------------------------------------
// saving

TEST(DocumentSave, PlainTextWritesCrLfInItsCodePage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("t.txt"));
    // Each line feed becomes CR LF, also at the very end. The euro sign is byte 80 in Windows-1252
    // but is missing from the DOS code page, where it becomes a question mark. Character 2 is
    // written as it is and not turned back into a zero byte. Format 9 is unknown and is written as
    // plain text.
    struct Case {
        QString text;
        int format;
        QByteArray bytes;
    };
    // The byte strings are split after "\xDF" and "\xE1" because the next letter is an e: written
    // in one piece, the escape would take the e as a further hex digit.
    const Case cases[] = {
        {QStringLiteral("Gr\u00fc\u00dfe\nzwei"), 2,
         QByteArray("Gr\xFC\xDF"
                    "e\r\nzwei")},
        {QStringLiteral("Gr\u00fc\u00dfe\nzwei"), 3,
         QByteArray("Gr\x81\xE1"
                    "e\r\nzwei")},
        {QStringLiteral("end\n"), 2, QByteArray("end\r\n")},
        {QStringLiteral("\n\n"), 2, QByteArray("\r\n\r\n")},
        {QStringLiteral("\u20ac 5"), 2, QByteArray("\x80 5")},
        {QStringLiteral("\u20ac 5"), 3, QByteArray("? 5")},
        {QStringLiteral("\u0002x"), 2, QByteArray("\x02x")},
        {QString(), 2, QByteArray()},
        {QStringLiteral("any code"), 9, QByteArray("any code")},
    };
    for (const Case& c : cases) {
        FakeView v;
        v.control->SetText(c.text);
        // SaveTextFile replaces the euro sign without asking. The question about characters that
        // would be lost belongs to the save command of DocumentFiles.
        EXPECT_EQ(SaveTextFile(v.control, file, c.format), 0);
        EXPECT_EQ(ReadAll(file), c.bytes) << c.text.toStdString();
    }
}

TEST(DocumentSave, SamplesRoundTripThroughTextFiles) {
    // ANSI and DOS text come back byte for byte (both use CR LF already).
    QTemporaryDir dir;
    for (auto [sample, format] :
         {std::pair{"geschaeftsbrief-ansi.txt", 2}, std::pair{"geschaeftsbrief-dos.txt", 3},
          std::pair{"manual-en-ansi.txt", 2}}) {
        FakeView v;
        QString name = Sample(sample);
        // ASSERT, since comparing the files says nothing if the text was not loaded in the format
        // it is about to be saved in.
        ASSERT_EQ(LoadTextFile(nullptr, v.control, name, format, 61231, QString(), false), format);
        const QString out = dir.filePath(QStringLiteral("out.txt"));
        ASSERT_EQ(SaveTextFile(v.control, out, format), 0);
        EXPECT_EQ(ReadAll(out), ReadAll(Sample(sample))) << sample;
        // and across: DOS text saved as ANSI is the ANSI letter except the
        // euro sign, which the DOS file spells out
        if (format == 3) {
            ASSERT_EQ(SaveTextFile(v.control, out, 2), 0);
            // Not const, because replace changes the array in place. Byte 80 is the euro sign in
            // the ANSI letter and becomes the three letters EUR of the DOS one.
            QByteArray ansi = ReadAll(Sample("geschaeftsbrief-ansi.txt"));
            EXPECT_EQ(ReadAll(out), ansi.replace("\x80", "EUR"));
        }
    }
}

TEST(DocumentSave, FormattedFormatsWriteTheirFiles) {
    FakeView v;
    QString name = Sample("geschaeftsbrief.rtf");
    ASSERT_EQ(LoadTextFile(nullptr, v.control, name, 1, 61231, QString(), false), 1);
    QTemporaryDir dir;
    struct Case {
        int format;
        const char* file;
        QByteArray start;
    };
    // The first bytes tell whether the right writer ran, independent of the file's extension.
    const Case cases[] = {{1, "a.rtf", "{\\rtf"}, {4, "a.htm", "<!DOCTYPE"}, {6, "a.pdf", "%PDF"}};
    for (const Case& c : cases) {
        const QString out = dir.filePath(QLatin1String(c.file));
        ASSERT_EQ(SaveTextFile(v.control, out, c.format), 0) << c.file;
        EXPECT_TRUE(ReadAll(out).startsWith(c.start)) << c.file;
    }
    // The RTF comes back with its text and formatting.
    FakeView back;
    name = dir.filePath(QStringLiteral("a.rtf"));
    ASSERT_EQ(LoadTextFile(nullptr, back.control, name, 1, 61231, QString(), false), 1);
    // Both sides are texts read from RTF, so what is compared is our writer followed by our
    // reader, not the bytes of the sample.
    EXPECT_EQ(back.control->PlainText(), v.control->PlainText());
    // The HTML file opens as formatted text.
    name = dir.filePath(QStringLiteral("a.htm"));
    ASSERT_EQ(LoadTextFile(nullptr, back.control, name, 4, 61231, QString(), false), 4);
    EXPECT_TRUE(back.control->PlainText().contains(QStringLiteral("Hauptstra\u00dfe")));
    EXPECT_FALSE(back.control->PlainText().contains(QStringLiteral("<body")));
    int rows = 0, columns = 0;
    // Asks for table 1 of the document. The control's own count of columns shows that the table
    // came back as a table and not as loose text.
    EXPECT_TRUE(back.control->TableSize(1, &rows, &columns));
    EXPECT_EQ(columns, 3);
}

// Every sample opens by name (as from the command line) in its own format
// without a question; then the letter goes through each format the program
// writes and comes back by name.
TEST(DocumentCommands, EverySampleOpensByNameAndEachFormatComesBack) {
    // Word and PDF files need outside programs. Where one is missing its cases are skipped and the
    // rest still run.
    const bool word = WordConverter::Available();
    const bool pdf = PdfText::Available();
    QTemporaryDir dir;
    // Watches the whole test, both loops included. It must exist before the first load by name, or
    // a question there would block.
    QuestionWatch questions;
    MessageBoxRecorder boxes;
    FakeView letter;
    QString name = Sample("geschaeftsbrief.rtf");
    ASSERT_EQ(LoadTextFile(nullptr, letter.control, name, 1, 61231, QString(), false), 1);
    // The PDF to read is made from the letter, so its text is known.
    const QString ownPdf = dir.filePath(QStringLiteral("own.pdf"));
    ASSERT_EQ(SaveTextFile(letter.control, ownPdf, 6), 0);

    // needs is true unless a case names the program it depends on, so the cases for the built-in
    // formats can leave it out.
    struct Case {
        QString file;
        int format;
        const char* expected;
        bool needs = true;
    };
    const Case cases[] = {
        {Sample("geschaeftsbrief.rtf"), 1, "M\u00fcller & S\u00f6hne GmbH"},
        {Sample("geschaeftsbrief.doc"), 5, "M\u00fcller & S\u00f6hne GmbH", word},
        {Sample("geschaeftsbrief.docx"), 5, "M\u00fcller & S\u00f6hne GmbH", word},
        {Sample("geschaeftsbrief.html"), 4, "M\u00fcller & S\u00f6hne GmbH"},
        {Sample("geschaeftsbrief-ansi.txt"), 2, "80331 M\u00fcnchen"},
        {Sample("geschaeftsbrief-dos.txt"), 3, "80331 M\u00fcnchen"},
        {Sample("long-de.txt"), 7, "Das neue Ger\u00e4t"},
        {Sample("long-de.rtf"), 1, "Das neue Ger\u00e4t"},
        {Sample("manual-en.rtf"), 1, "\u00b0"},
        {Sample("manual-en.doc"), 5, "\u00b0", word},
        {Sample("manual-en.html"), 4, "\u00b0"},
        {Sample("manual-en-ansi.txt"), 2, "\u00b0"},
        {ownPdf, 6, "M\u00fcller & S\u00f6hne GmbH", pdf},
    };
    for (const Case& c : cases) {
        if (!c.needs)
            continue;
        FakeView v;
        // The view starts out as RTF, so any other number found afterwards was set by the load.
        v.format = 1;
        // LoadFile returns 1 when the text was loaded and 0 when it was not.
        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, c.file), 1) << c.file.toStdString();
        EXPECT_EQ(v.format, c.format) << c.file.toStdString();
        EXPECT_TRUE(v.control->PlainText().contains(QString::fromUtf8(c.expected)))
            << c.file.toStdString();
        EXPECT_FALSE(v.control->PlainText().contains(QStringLiteral("</"))) << c.file.toStdString();
        // The dot in "manual-en." keeps out manual-en-ansi.txt, a plain text without paragraph
        // formatting.
        if (c.file.contains(QStringLiteral("manual-en.")) && c.format != 2) {
            // headings are no list items; the three points are bulleted
            const QString text = v.control->PlainText();
            for (const char* heading : {"Installing the garden pump", "Safety", "Connecting"})
                EXPECT_EQ(v.control->ParagraphFlags(int(text.indexOf(QLatin1String(heading)))), 0)
                    << c.file.toStdString() << " " << heading;
            // Flag value 2 is that of a bulleted paragraph, 0 that of one outside a list. The
            // position of the found words picks the paragraph.
            EXPECT_EQ(v.control->ParagraphFlags(int(text.indexOf(QStringLiteral("Screw the")))), 2)
                << c.file.toStdString();
        }
    }

    struct Format {
        const char* file;
        int format;
        bool needs = true;
    };
    const Format formats[] = {{"back.rtf", 1},     {"back.txt", 2},       {"dos.txt", 3},
                              {"back.htm", 4},     {"back.doc", 5, word}, {"back.docx", 5, word},
                              {"back.pdf", 6, pdf}};
    for (const Format& f : formats) {
        if (!f.needs)
            continue;
        const QString out = dir.filePath(QLatin1String(f.file));
        // The letter is loaded once and written in each format, so a loss in one format cannot
        // carry over into the next.
        ASSERT_EQ(SaveTextFile(letter.control, out, f.format), 0) << f.file;
        FakeView v;
        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, out), 1) << f.file;
        EXPECT_EQ(v.format, f.format) << f.file;
        for (const char* piece : {"M\u00fcller & S\u00f6hne GmbH", "Hauptstra\u00dfe 12",
                                  "B\u00fcrostuhl mit Armlehnen"})
            EXPECT_TRUE(v.control->PlainText().contains(QString::fromUtf8(piece)))
                << f.file << " " << piece;
    }
    // 81 is the ü of the DOS code page. An ANSI file would have FC here, so this shows the two
    // .txt files really differ.
    EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("dos.txt"))).contains("M\x81nchen"));
    if (word) {
        // A .docx is a zip archive and starts with PK; the old binary Word format does not.
        EXPECT_TRUE(ReadAll(dir.filePath(QStringLiteral("back.docx"))).startsWith("PK"));
    }
    EXPECT_TRUE(questions.seen.isEmpty()) << questions.seen.join(' ').toStdString();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DocumentLoad, PdfWithoutTextOrWithoutReaderIsToldAndKeepsTheText) {
    QTemporaryDir dir;
    const QString picture = dir.filePath(QStringLiteral("scan.pdf"));
    {
        // The block ends the painter and then the writer, and with that the PDF is complete on the
        // disk before it is read.
        QPdfWriter writer(picture);
        QPainter painter(&writer);
        painter.fillRect(QRect(100, 100, 2000, 1000), Qt::darkGray); // no text on the page
    }
    MessageBoxRecorder boxes;
    FakeView v;
    v.control->SetText(QStringLiteral("before"));
    // A name the view has before the load, so that its being cleared below can be seen.
    v.path = QStringLiteral("/x/before.rtf");
    if (PdfText::Available()) {
        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, picture), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, ResString(61531));
        EXPECT_EQ(v.control->PlainText(), QStringLiteral("before")); // nothing lost
        // The text stays but the view becomes untitled. This is unlike a cancelled load, where the
        // old path is kept.
        EXPECT_TRUE(v.path.isEmpty());
    }
    // Points the PDF reader at a program that does not exist, so the second half runs the same way
    // on a machine with or without one.
    lark::test_support::UseProgram<PdfText>(QStringLiteral("/nonexistent/pdftotext"));
    FakeView w;
    QString name = picture;
    EXPECT_EQ(LoadTextFile(w.Owner(), w.control, name, 6, 61231, QString(), true), -1);
    // Undone before the assertion below, which could leave the test early.
    lark::test_support::UseProgram<PdfText>(QString());
    ASSERT_FALSE(boxes.Boxes().empty());
    // The recorder still holds the box of the first half where a reader is installed, so the last
    // box is the one to look at.
    EXPECT_EQ(boxes.Boxes().back().text, ResString(61532));
}

// While the Word converter works the window keeps its event loop: a busy
// cursor and a status text show, and both go when it is done.
TEST(DocumentLoad, SlowConverterShowsBusyAndKeepsTheLoopRunning) {
    QTemporaryDir dir;
    lark::test_support::UseProgram<WordConverter>(FakeProgram(dir, "soffice", "sleep 0.5; exit 1"));
    QMainWindow window;
    // QMainWindow creates its status bar on the first call, so this makes sure there is one to
    // write to.
    window.statusBar();
    auto* control = new TextControl(&window);
    window.setCentralWidget(control);
    MessageBoxRecorder boxes;
    for (bool saving : {false, true}) {
        SCOPED_TRACE(saving);
        QString status;
        bool busyCursor = false;
        QTimer probe;
        probe.setSingleShot(true);
        // The timer can fire during the load or save only if events are handled meanwhile. If the
        // loop stood still, status would stay empty and the comparison below would fail.
        QObject::connect(&probe, &QTimer::timeout, [&] {
            status = window.statusBar()->currentMessage();
            busyCursor = QApplication::overrideCursor() &&
                         QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        });
        probe.start(150);
        const QString file = dir.filePath(QStringLiteral("slow.doc"));
        if (saving) {
            control->SetText(QStringLiteral("Text"));
            // A failed save returns the number of its message and shows nothing itself, while the
            // interactive load in the other pass shows a box.
            EXPECT_EQ(SaveTextFile(control, file, 5), 61322);
            EXPECT_EQ(status, QStringLiteral("Saving slow.doc \u2026"));
        } else {
            ASSERT_TRUE(WriteFile(file, ReadAll(Sample("geschaeftsbrief.doc"))));
            QString name = file;
            EXPECT_EQ(LoadTextFile(&window, control, name, 5, 61231, QString(), true), -1);
            EXPECT_EQ(status, QStringLiteral("Opening slow.doc \u2026"));
        }
        EXPECT_TRUE(busyCursor);
        // The busy cursor must be taken off after a failure too; a null pointer means no override
        // is left.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_TRUE(window.statusBar()->currentMessage().isEmpty());
    }
    lark::test_support::UseProgram<WordConverter>(QString());
    // One box for two failures: it comes from the load, the save having only returned its number.
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(61321)));
}

TEST(DocumentSave, AFailedSaveKeepsTheOldFile) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("keep.rtf"));
    const QByteArray old("{\\rtf1 old}");
    ASSERT_TRUE(WriteFile(file, old));
    FakeView v;
    // 100000 characters are far more than the 4096 bytes allowed below, so the write is certain to
    // run into the limit.
    v.control->SetText(QString(100000, QLatin1Char('x')));

    // A full disk, simulated by a limit on file sizes.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft one
    // again without special rights.
    small.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // The results are kept and checked after the limit is lifted, so that a failure report is not
    // itself held to 4096 bytes.
    const int rtf = SaveTextFile(v.control, file, 1);
    const int text = SaveTextFile(v.control, file, 2);
    setrlimit(RLIMIT_FSIZE, &saved);
    EXPECT_EQ(rtf, 61215);
    EXPECT_EQ(text, 61215);
    EXPECT_EQ(ReadAll(file), old);
    // The old file is the only one in the folder, so the failed saves left no half-written file
    // behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.rtf")});

    // A folder that cannot be written to.
    const QString locked = dir.filePath(QStringLiteral("locked"));
    ASSERT_TRUE(QDir().mkdir(locked));
    const QString lockedFile = locked + QStringLiteral("/keep.txt");
    ASSERT_TRUE(WriteFile(lockedFile, old));
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner);
    // Permissions do not bind a user such as root. Whether a file can be created is tried out, and
    // the checks run only where the lock really holds.
    QFile probe(locked + QStringLiteral("/probe"));
    const bool writable = probe.open(QIODevice::WriteOnly);
    if (writable)
        probe.remove();
    if (!writable) {
        EXPECT_EQ(SaveTextFile(v.control, lockedFile, 2), 61215);
        EXPECT_EQ(ReadAll(lockedFile), old);
    }
    // Write permission is given back so that the temporary folder can delete what is inside.
    QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // A write-protected file (only where the permissions hold for us).
    const QString protectedFile = dir.filePath(QStringLiteral("protected.txt"));
    ASSERT_TRUE(WriteFile(protectedFile, old));
    QFile::setPermissions(protectedFile, QFile::ReadOwner);
    if (!QFileInfo(protectedFile).isWritable()) {
        EXPECT_EQ(SaveTextFile(v.control, protectedFile, 2), 61215);
        EXPECT_EQ(ReadAll(protectedFile), old);
    }

    // A folder that does not exist.
    EXPECT_EQ(SaveTextFile(v.control, dir.filePath(QStringLiteral("no/such.txt")), 2), 61215);
}

// ---------------------------------------------------------------------------
// the views' commands

TEST(DocumentCommands, SaveQuestionOnlyForAChangedText) {
    FakeView v;
    v.path = QStringLiteral("/x/brief.rtf");
    v.control->SetText(QStringLiteral("text"));
    // The answer given to the questions that follow. With IDNO nothing is saved, so the invented
    // path is not touched.
    MessageBoxRecorder boxes{IDNO};
    DocumentFiles files(v);
    v.changes = 1;
    // -1 means there was no need to ask: a change value of 1 does not bring the question, while 2
    // does.
    EXPECT_EQ(files.PromptSaveChanges(), -1);
    v.changes = 2;
    EXPECT_EQ(files.PromptSaveChanges(), IDNO);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("Do you want to save the changes to the source /x/brief.rtf text?"));
    EXPECT_EQ(boxes.Boxes()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
    v.source = false;
    files.PromptSaveChanges();
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(
        QStringLiteral("Do you want to save the changes to the target ")));
    // An untitled view is named as its file-name bar names it.
    v.path.clear();
    files.PromptSaveChanges();
    EXPECT_EQ(boxes.Boxes()[2].text,
              QStringLiteral("Do you want to save the changes to the target (untitled) text?"));
    v.control->SetText(QString());
    // The change value is still 2, but the text is empty, and an empty text is not worth a
    // question.
    EXPECT_EQ(files.PromptSaveChanges(), -1);
}

TEST(DocumentCommands, NewEmptiesTheViewAndTellsTheFrame) {
    FakeView v;
    v.path = QStringLiteral("/x/brief.rtf");
    v.control->SetText(QStringLiteral("text"));
    v.changes = 5;
    {
        // The first round answers Cancel. The text must stay, and the frame must hear nothing.
        MessageBoxRecorder boxes{IDCANCEL};
        DocumentFiles(v).OnFileNew();
        EXPECT_EQ(v.control->PlainText(), QStringLiteral("text"));
        EXPECT_TRUE(v.frame.calls.isEmpty());
    }
    MessageBoxRecorder boxes{IDNO};
    // Emptied so that the list covers just the run below.
    v.systemModeSeen.clear();
    DocumentFiles(v).OnFileNew();
    EXPECT_FALSE(v.control->HasText());
    EXPECT_TRUE(v.path.isEmpty());
    EXPECT_EQ(v.changes, 0);
    EXPECT_EQ(v.fileNameText, QStringLiteral("Source Text - (untitled)"));
    // The emptied view goes back to a default font, so a new text does not take over the look of
    // the old one.
    EXPECT_EQ(v.control->Font().face, QStringLiteral("Arial"));
    EXPECT_EQ(v.control->Font().points, 10);
    EXPECT_FALSE(v.systemMode);
    // Checked first, since a list without entries would pass the next check without proving
    // anything. Together they say that each recorded step ran in system mode, and the line above
    // them that it was switched off at the end.
    ASSERT_FALSE(v.systemModeSeen.isEmpty());
    EXPECT_FALSE(v.systemModeSeen.contains(false));
    // The whole list is compared, so an added, missing or reordered call to the frame fails the
    // test.
    EXPECT_EQ(v.frame.calls,
              (QStringList{"AssiCreatestate 1 1 0", "SetScenarioChanged 3 0", "RAPInit",
                           "ClearUnknownWords", "ClearSentenceInfo", "RemoveUnknownWordMarks",
                           "ClearWordAlternatives", "RemoveAllTranslationUnits"}));

    // without a frame nothing happens after the question
    FakeView lone;
    // The text is still there afterwards, so the emptying depends on a frame and is not done
    // halfway.
    lone.hasFrame = false;
    lone.control->SetText(QStringLiteral("stays"));
    DocumentFiles(lone).OnFileNew();
    EXPECT_EQ(lone.control->PlainText(), QStringLiteral("stays"));
}

TEST(DocumentCommands, LoadByNameTakesItsFormatAndTellsTheFrame) {
    FakeView v;
    v.frame.busy = 0;
    MessageBoxRecorder boxes;
    EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, Sample("geschaeftsbrief-ansi.txt")), 1);
    EXPECT_EQ(v.format, 2);
    EXPECT_EQ(v.path, Sample("geschaeftsbrief-ansi.txt"));
    EXPECT_EQ(v.fileNameText,
              QStringLiteral("Source Text - ") + Sample("geschaeftsbrief-ansi.txt"));
    // Loading puts text into the control, which must not count as a change by the user, or closing
    // would ask to save an untouched file.
    EXPECT_EQ(v.changes, 0);
    // busy during the load, as before after it
    EXPECT_EQ(v.frame.busyHistory, (QList<std::pair<int, int>>{{1, 1}, {0, 0}}));
    // ToggleControlChars appears before and after the clearing steps, so the display of control
    // characters is switched for the load and switched back. The scenario flag and the statistics
    // come last, when the new text is in place.
    EXPECT_EQ(v.frame.calls,
              (QStringList{"ToggleControlChars", "ClearWordAlternatives",
                           "RemoveAllTranslationUnits", "ClearSentenceInfo", "ToggleControlChars",
                           "SetScenarioChanged 3 1", "PrepareStatistics"}));

    // a file that is not there: untitled, first scenario flag cleared
    v.frame.calls.clear();
    // The failure clears the path and the displayed name. The message gives the file's name
    // without its folder.
    EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, QStringLiteral("/no/such/file.rtf")), 0);
    EXPECT_TRUE(v.path.isEmpty());
    EXPECT_EQ(v.fileNameText, QStringLiteral("Source Text - (untitled)"));
    EXPECT_TRUE(v.frame.calls.contains(QStringLiteral("SetScenarioChanged 1 0")));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61215) + "\n\nfile.rtf: the file does not exist");
}

TEST(DocumentCommands, CancelledFormatQuestionKeepsTextAndFormat) {
    FakeView v;
    v.format = 3;
    v.path = QStringLiteral("/x/old.txt");
    v.control->SetText(QStringLiteral("as it was"));
    // "Notes" has no extension, so LoadFile asks for the format. Rejecting that dialog comes
    // before anything in the view or the frame is changed.
    OnNextModal([](QWidget* dlg) { static_cast<QDialog*>(dlg)->reject(); });
    EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, QStringLiteral("/x/Notes")), 0);
    EXPECT_EQ(v.format, 3);
    EXPECT_EQ(v.path, QStringLiteral("/x/old.txt"));
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("as it was"));
    EXPECT_TRUE(v.frame.calls.isEmpty());
}

// The pairing of the texts (units, word alternatives, sentence records) and
// the unknown-word list belong to the text the view keeps: cancelling the
// open dialog leaves them, the text, its file and its name as they were.
TEST(DocumentCommands, CancelledOpenChangesNothing) {
    // Run for both views, as each has its own data in the frame that an early clearing would
    // destroy.
    for (const bool source : {true, false}) {
        SCOPED_TRACE(source ? "source" : "target");
        ScriptedFileDialog dialog;
        dialog.answer = {false, QString(), 0};
        FakeView v;
        v.source = source;
        v.path = QStringLiteral("/x/brief.rtf");
        v.fileNameText = QStringLiteral("kept");
        v.control->SetText(QStringLiteral("as it was"));
        // Without a pending change no save question comes first, so the file dialog is the first
        // thing to appear.
        v.changes = 0;
        DocumentFiles(v).OnFileOpen();
        EXPECT_EQ(v.control->PlainText(), QStringLiteral("as it was"));
        EXPECT_EQ(v.path, QStringLiteral("/x/brief.rtf"));
        EXPECT_EQ(v.fileNameText, QStringLiteral("kept"));
        // The four clearing calls are ruled out by name; other calls to the frame are not judged
        // here.
        for (const char* call : {"ClearWordAlternatives", "RemoveAllTranslationUnits",
                                 "ClearSentenceInfo", "ClearUnknownWords"})
            EXPECT_FALSE(v.frame.calls.contains(QLatin1String(call))) << call;
    }
}

TEST(DocumentCommands, OpenSourceRemovesMarkersAndIdentifiesTheLanguage) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("brief.rtf"));
    // Two plain English sentences, long enough for the language to be recognised. The view's
    // direction is expected to turn round to suit them.
    ASSERT_TRUE(WriteFile(
        file, QByteArray("{\\rtf1\\ansi Thank you for your letter of last week.\\par We are "
                         "pleased to send you our offer, and the goods will be deli"
                         "vered within two weeks after we have received your order.\\par}")));
    ScriptedFileDialog dialog;
    dialog.answer = {true, file, 1};
    FakeView v;
    v.changes = 0;
    DocumentFiles(v).OnFileOpen();
    EXPECT_EQ(v.format, 1);
    EXPECT_EQ(v.removedHyphens, 0); // our RTF reader leaves no markers
    EXPECT_TRUE(v.control->PlainText().contains(QStringLiteral("offer")));
    // English text from German-English: English-German, direction 1
    EXPECT_EQ(v.frame.analysis % 10000, 1);
    EXPECT_TRUE(v.frame.calls.contains(QStringLiteral("AssiSourceOpened")));
    // Takes the list from ApplyLoadAnalysis to its end, so these three must be the last calls and
    // in this order: the analysis is applied before the unknown words are looked for.
    EXPECT_EQ(v.frame.calls.mid(v.frame.calls.indexOf(QStringLiteral("ApplyLoadAnalysis"))),
              (QStringList{"ApplyLoadAnalysis", "AutoUnknownWordCheck", "ClearSentenceInfo"}));
    EXPECT_EQ(v.frame.calls.first(), QStringLiteral("RAPInit"));
    // The work done on the text after loading must not leave the view marked as changed.
    EXPECT_EQ(v.changes, 0);
    EXPECT_FALSE(v.systemMode);
    EXPECT_FALSE(v.systemModeSeen.contains(false));
}

TEST(DocumentCommands, MarkerCharactersAreRemovedAndCounted) {
    FakeView v;
    const QChar m(31);
    // Markers at the start, doubled in the middle and at the end: 1 + 2 + 1 make the four counted
    // below. The double one would catch a removal that skips the character after a hit.
    v.control->SetText(QString(m) + QStringLiteral("Ab") + m + m + QStringLiteral("cd") + m);
    EXPECT_EQ(RemoveMarkerChars(v.control), 4);
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("Abcd"));
    // A second run finds nothing, so the count is of characters removed and not of characters
    // looked at.
    EXPECT_EQ(RemoveMarkerChars(v.control), 0);
}

TEST(DocumentCommands, SaveAsPreselectsTheFormatsFilterAndTakesTheNewFormat) {
    QTemporaryDir dir;
    ScriptedFileDialog dialog;
    MessageBoxRecorder boxes;
    // The extension decides first, then the filter. A DOS view (3) saving a.txt under filter 1
    // gets 7, since its text was no ANSI text; an ANSI view (2) choosing filter 2 gets 3. Under
    // the last filter, 7, a.ans keeps the view's 3, while the unknown a.foo from a Word view
    // becomes 7. No case writes a Word file, so no converter is needed.
    struct Case {
        int viewFormat;
        int filterIndex; // preselected
        const char* chosen;
        int chosenFilter;
        int newFormat;
    };
    // The list offers every format the program writes; a text name takes
    // the code page of the chosen text filter, else the view's; a text that
    // was no ANSI text becomes Unicode text (7).
    const Case cases[] = {
        {1, 0, "a.rtf", 0, 1}, {2, 1, "a.txt", 0, 2}, {3, 2, "a.txt", 0, 3},  {3, 2, "a.ans", 7, 3},
        {5, 3, "a.foo", 7, 7}, {6, 6, "a.rtf", 0, 1}, {4, 5, "a.htm", 5, 4},  {3, 2, "a.rtf", 0, 1},
        {2, 1, "a.txt", 2, 3}, {3, 2, "a.txt", 1, 7}, {1, 0, "a.html", 5, 4}, {1, 0, "a.txt", 1, 7},
        {7, 1, "b.txt", 1, 7},
    };
    for (const Case& c : cases) {
        FakeView v;
        v.format = c.viewFormat;
        v.path = QStringLiteral("/x/old");
        v.changes = 4;
        v.control->SetText(QStringLiteral("Text"));
        // Emptied for each case so that requests[0] is the dialog of this one.
        dialog.requests.clear();
        dialog.answer = {true, dir.filePath(QLatin1String(c.chosen)), c.chosenFilter};
        DocumentFiles(v).OnFileSaveAs();
        ASSERT_EQ(dialog.requests.size(), 1);
        const FileDialogRequest& r = dialog.requests[0];
        EXPECT_TRUE(r.save);
        // The filter follows the view's format and not the extension of its old path, which has
        // none here.
        EXPECT_EQ(r.filterIndex, c.filterIndex) << c.viewFormat;
        EXPECT_EQ(r.filters.size(), 8);
        // Ties each index to its label: the number alone would still match if the list were put in
        // another order.
        EXPECT_TRUE(r.filters[r.filterIndex].startsWith(
            QStringList{"RTF", "Text", "DOS", "Word Files (.doc)", "Word Files (.docx)", "HTML",
                        "PDF", "All"}[r.filterIndex]));
        EXPECT_EQ(r.title, QStringLiteral("Save Source Text As"));
        EXPECT_EQ(r.initialPath, QStringLiteral("/x/old"));
        // The view takes over the format it was saved in, so the next plain Save writes the same
        // kind of file.
        EXPECT_EQ(v.format, c.newFormat) << c.chosen;
        EXPECT_EQ(v.path, dir.filePath(QLatin1String(c.chosen)));
        EXPECT_EQ(v.changes, 0);
        EXPECT_EQ(v.fileNameText, QStringLiteral("Source Text - ") + v.path);
    }
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST(DocumentCommands, PdfIsSavedInPageView) {
    QTemporaryDir dir;
    ScriptedFileDialog dialog;
    FakeView v;
    v.control->SetText(QStringLiteral("page"));
    dialog.answer = {true, dir.filePath(QStringLiteral("a.pdf")), 6};
    DocumentFiles(v).OnFileSaveAs();
    // The view is switched before the PDF is written and switched back afterwards, so the user
    // finds it as it was.
    EXPECT_EQ(v.viewModes, (QList<bool>{false, true}));
    EXPECT_EQ(v.format, 6);
    EXPECT_TRUE(ReadAll(v.path).startsWith("%PDF"));
}

TEST(DocumentCommands, FailedSaveShowsItsMessageAndChangesNothing) {
    MessageBoxRecorder boxes;
    FakeView v;
    v.control->SetText(QStringLiteral("Text"));
    v.path = QStringLiteral("/no/such/folder/a.txt");
    v.format = 2;
    v.changes = 3;
    DocumentFiles(v).OnFileSave();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    // The message, then the system's reason: the folder is missing.
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(61215)));
    // The reason is compared with the system's own text for a missing file, because its wording
    // depends on the platform and the language.
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QString::fromLocal8Bit(std::strerror(ENOENT))))
        << boxes.Boxes()[0].text.toStdString();
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
    // After a failed save the changes still count as unsaved, or the text could be closed without
    // a question.
    EXPECT_EQ(v.changes, 3);
    EXPECT_EQ(v.format, 2);

    ScriptedFileDialog dialog;
    dialog.answer = {true, QStringLiteral("/no/such/folder/b.rtf"), 0};
    DocumentFiles(v).OnFileSaveAs();
    EXPECT_EQ(boxes.Boxes().size(), 2u);
    // Path and format are taken over only once the file is written, so the view still belongs to
    // its old name.
    EXPECT_EQ(v.path, QStringLiteral("/no/such/folder/a.txt"));
    EXPECT_EQ(v.format, 2);
    EXPECT_EQ(v.changes, 3);

    // Save of an untitled view goes to Save As; success sets the first flag.
    QTemporaryDir dir;
    v.path.clear();
    // Filter 1 with a .txt name, while the view's format is still 2.
    dialog.answer = {true, dir.filePath(QStringLiteral("c.txt")), 1};
    DocumentFiles(v).OnFileSave();
    EXPECT_EQ(v.path, dir.filePath(QStringLiteral("c.txt")));
    EXPECT_EQ(v.changes, 0);
    v.changes = 2;
    v.frame.calls.clear();
    DocumentFiles(v).OnFileSave();
    EXPECT_EQ(v.changes, 0);
    // The frame hears of this save through this one call and no other.
    EXPECT_EQ(v.frame.calls, QStringList{"SetScenarioChanged 1 1"});
}

} // namespace

// A file past the size limit is refused before anything is read: the
// message names the limit and the file's size, and the view keeps its text.
TEST(DocumentLoad, FilePastTheSizeLimitIsRefusedWithTheLimitNamed) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.txt"));
    {
        QFile f(path); // sparse: it takes no room on the disk
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte past the limit, the smallest size that must be refused. The message calls it
        // 129 MB, so the size is rounded up; rounded down it would read as 128 MB, which is
        // allowed.
        ASSERT_TRUE(f.resize(kMaxLoadBytes + 1));
    }
    FakeView v;
    v.control->SetText(QStringLiteral("as it was"));
    MessageBoxRecorder boxes;
    EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, path), 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("The file is too large to open. Files of up to 128 MB can be "
                             "opened.\n\nbig.txt: 129 MB"));
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("as it was"));
}

// A big file shows its progress while it loads, and Cancel stops it: the
// view keeps its text, file and format, and no message comes. Without
// Cancel the same file loads whole.
TEST(DocumentCommands, BigLoadShowsProgressAndCancelKeepsTheView) {
    QTemporaryDir dir;
    const QByteArray sample = ReadAll(Sample("long-de.rtf"));
    // Cuts the sample into its header, up to the first \pard, and its body. The header with fonts
    // and colours may stand only once, while the body can be repeated.
    const qsizetype bodyStart = sample.indexOf("\\pard");
    // Stops before the last brace, which closes the document; a repeated brace would end the text
    // after the first copy.
    const QByteArray body = sample.mid(bodyStart, sample.lastIndexOf('}') - bodyStart);
    QByteArray rtf = sample.left(bodyStart);
    QByteArray line;
    while (rtf.size() < 3 * 1024 * 1024)
        rtf += body + "\\par\n";
    rtf += "}";
    // CR and LF each become a blank, so the joined copies are a single line with many places to
    // cut it.
    const QByteArray text = ReadAll(Sample("long-de.txt")).replace('\n', ' ').replace('\r', ' ');
    while (line.size() < 3 * 1024 * 1024)
        line += text;
    const QString rtfPath = dir.filePath(QStringLiteral("big.rtf"));
    const QString textPath = dir.filePath(QStringLiteral("line.txt"));
    ASSERT_TRUE(WriteFile(rtfPath, rtf));
    ASSERT_TRUE(WriteFile(textPath, line));

    // With no delay the dialog comes up at once, however fast the machine loads. The last line of
    // the test sets it back with -1.
    WorkProgress::SetShowDelay(0);
    for (const QString& path : {rtfPath, textPath}) {
        SCOPED_TRACE(path.toStdString());
        FakeView v;
        v.format = 3;
        v.path = QStringLiteral("/x/old.txt");
        v.control->SetText(QStringLiteral("as it was"));
        QString label;
        QTimer cancel; // clicks Cancel once the dialog shows
        // An interval of 0 fires on each turn of the event loop. Until the dialog exists
        // CurrentDialog is null and the tick does nothing.
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            if (QProgressDialog* d = WorkProgress::CurrentDialog()) {
                // Read before the click, since the dialog goes away once the load is cancelled.
                label = d->labelText();
                d->findChild<QPushButton*>()->click();
            }
        });
        cancel.start(0);
        MessageBoxRecorder boxes;
        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, path), 0);
        // Stopped before the second load, which would otherwise be cancelled as well.
        cancel.stop();
        EXPECT_EQ(label, QStringLiteral("Opening %1 \u2026").arg(QFileInfo(path).fileName()));
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(v.control->PlainText(), QStringLiteral("as it was"));
        EXPECT_EQ(v.path, QStringLiteral("/x/old.txt"));
        EXPECT_EQ(v.format, 3);
        EXPECT_EQ(WorkProgress::CurrentDialog(), nullptr);
        // The units belong to the text that was kept, so they may not be cleared when the load is
        // given up.
        EXPECT_FALSE(v.frame.calls.contains(QStringLiteral("RemoveAllTranslationUnits")));

        // The same view and file again: a cancelled load must leave nothing behind that stops or
        // shortens the next one.
        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, path), 1);
        EXPECT_EQ(v.path, path);
        EXPECT_GT(v.control->TextLength(), 1024 * 1024);
        // the one line is shown cut into paragraphs, which is said once
        const bool line = path == textPath;
        // The recorder covers both loads. The cancelled one added no box, so the single box for
        // the long line comes from the complete load.
        ASSERT_EQ(boxes.Boxes().size(), line ? 1u : 0u);
        if (line) {
            EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(QStringLiteral("Lines longer than")));
        }
    }
    WorkProgress::SetShowDelay(-1);
}

// The text read is laid out under the same dialog. Cancel then (the
// control already holds the new text) also brings the previous text back,
// and the status bar says that it stayed; the next load lays it out whole.
// A text of one long line too: it is laid out a piece at a time.
TEST(DocumentCommands, CancelWhileTheTextIsLaidOutKeepsTheTextAndSaysSo) {
    QTemporaryDir dir;
    const QByteArray sample = ReadAll(Sample("long-de.rtf"));
    const qsizetype bodyStart = sample.indexOf("\\pard");
    const QByteArray body = sample.mid(bodyStart, sample.lastIndexOf('}') - bodyStart);
    QByteArray rtf = sample.left(bodyStart);
    while (rtf.size() < 2 * 1024 * 1024)
        rtf += body + "\\par\n";
    rtf += "}";
    const QString rtfPath = dir.filePath(QStringLiteral("big.rtf"));
    ASSERT_TRUE(WriteFile(rtfPath, rtf));
    const QByteArray text = ReadAll(Sample("long-de.txt")).replace('\n', ' ').replace('\r', ' ');
    QByteArray line;
    while (line.size() < 2 * 1024 * 1024)
        line += text;
    const QString textPath = dir.filePath(QStringLiteral("line.txt"));
    ASSERT_TRUE(WriteFile(textPath, line));

    WorkProgress::SetShowDelay(0);
    for (const QString& path : {rtfPath, textPath}) {
        SCOPED_TRACE(path.toStdString());
        FakeView v;
        // A child of the view's owner, so that the notice has a status bar to go to; the owner
        // deletes it.
        auto* bar = new QStatusBar(v.owner.get());
        v.path = QStringLiteral("/x/old.txt");
        v.control->SetText(QStringLiteral("as it was"));
        bool laidOut = false, cancelledInLayout = false;
        QTimer cancel;
        QObject::connect(&cancel, &QTimer::timeout, [&] {
            QProgressDialog* d = WorkProgress::CurrentDialog();
            // The old text has nine characters, so a length of a megabyte means that the control
            // already holds the new one and the layout is under way.
            if (!d || v.control->TextLength() < 1024 * 1024)
                return; // still reading
            const QTextDocument* doc = v.control->document();
            // The last paragraph has lines only once the layout has reached the end, so this tells
            // a cancel in the middle from one that came too late.
            laidOut = doc->lastBlock().layout()->lineCount() > 0;
            cancelledInLayout = true;
            d->findChild<QPushButton*>()->click();
        });
        cancel.start(0);
        MessageBoxRecorder boxes;
        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, path), 0);
        cancel.stop();
        // Without this the test would also pass if no tick had hit the layout phase.
        EXPECT_TRUE(cancelledInLayout);
        EXPECT_FALSE(laidOut); // it was cancelled before the end of the layout
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(v.control->PlainText(), QStringLiteral("as it was"));
        EXPECT_EQ(v.path, QStringLiteral("/x/old.txt"));
        // No box comes up after a cancel; the status bar is where the user learns that the old
        // text is still there.
        EXPECT_EQ(bar->currentMessage(),
                  QStringLiteral("Opening was cancelled; the text is as it was."));

        EXPECT_EQ(DocumentFiles(v).LoadFile(false, true, path), 1);
        const QTextDocument* doc = v.control->document();
        // Lines in the last paragraph show that the layout ran to the end this time.
        EXPECT_GT(doc->lastBlock().layout()->lineCount(), 0);
        EXPECT_GT(v.control->TextLength(), 1024 * 1024);
    }
    WorkProgress::SetShowDelay(-1);
}

// A page's long paragraph is shown cut as a text file's line is; saved as
// HTML or RTF it is one paragraph again, its formatting kept.
TEST(DocumentLoad, LongHtmlParagraphsShowCutAndSaveWhole) {
    QTemporaryDir dir;
    const int limit = LongLineLimit();
    QByteArray sentences;
    // The size counts mark-up. One round is 61 bytes but 49 characters of text, so with a limit of
    // 50000 the loop makes 2460 rounds and about 120500 characters: three pieces and two cuts, as
    // checked below.
    while (sentences.size() < 3 * limit)
        sentences += "Der Hund schl&auml;ft vor dem Haus. Die <b>Katze</b> spielt! ";
    const QString path = dir.filePath(QStringLiteral("long.html"));
    ASSERT_TRUE(
        WriteFile(path, "<html><body><p>" + sentences.trimmed() + "</p><p>kurz</p></body></html>"));
    // Qt's own reading of the page is the yardstick, as it knows nothing of display cuts.
    QTextDocument page;
    page.setHtml(QString::fromLatin1(ReadAll(path)));
    const QString expected = page.toPlainText();

    FakeView v;
    MessageBoxRecorder boxes;
    QString name = path;
    ASSERT_EQ(LoadTextFile(v.Owner(), v.control, name, 4, 61231, QString(), true), 4);
    EXPECT_EQ(boxes.Boxes().size(), 1u); // the lines-cut notice
    const QTextDocument* doc = v.control->document();
    int cuts = 0, bold = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // The length of a QTextBlock includes its paragraph end, hence the minus 1.
        EXPECT_LE(b.length() - 1, limit) << b.position();
        cuts += DisplayBreakBefore(b) ? 1 : 0;
        for (auto it = b.begin(); !it.atEnd(); ++it)
            bold += it.fragment().charFormat().fontWeight() == QFont::Bold ? 1 : 0;
    }
    EXPECT_GE(cuts, 2);
    EXPECT_GT(bold, 0);
    // The text read back has a blank where a cut is shown, so it equals the uncut page although
    // the document has more paragraphs.
    EXPECT_EQ(v.control->PlainText(), expected);

    for (const int format : {4, 1}) {
        const QString out =
            dir.filePath(format == 4 ? QStringLiteral("out.html") : QStringLiteral("out.rtf"));
        ASSERT_EQ(SaveTextFile(v.control, out, format), 0);
        FakeView back;
        name = out;
        ASSERT_EQ(LoadTextFile(nullptr, back.control, name, format, 61231, QString(), false),
                  format);
        EXPECT_EQ(back.control->PlainText(), expected) << format;
        if (format == 4) {
            // The saved file is read by a plain QTextDocument, because PlainText of our control
            // hides cuts. An equal number of paragraphs shows that none was written to the file.
            QTextDocument saved;
            saved.setHtml(QString::fromUtf8(ReadAll(out)));
            EXPECT_EQ(saved.blockCount(), page.blockCount());
            EXPECT_EQ(saved.toPlainText(), expected);
        }
    }
}

// A line longer than the limit is shown as several paragraphs, cut at
// blanks (after a sentence end where there is one). Every reading of the
// text sees the blanks, so positions, searches and the saved file are the
// file's; an edit that parts a cut paragraph makes a real paragraph end.
TEST(DocumentLoad, LongLinesShowCutButReadAndSaveAsTheFileHasThem) {
    QTemporaryDir dir;
    const int limit = LongLineLimit();
    // The limit is a setting, and the figure of 50000 in the message below holds only for its
    // default.
    ASSERT_EQ(limit, kDefaultLongLineLimit);
    QByteArray sentences;
    // One round is 49 bytes, one per character, so 3062 rounds give 150038 characters, just over
    // three times the limit.
    while (sentences.size() < 3 * limit)
        sentences += "Der Hund schl\xE4"
                     "ft vor dem Haus. Die Katze\tspielt! ";
    QByteArray file = sentences + "\r\nkurz\r\n";
    // With no blank to cut at, this line stays in one piece although it is 100 characters too
    // long.
    file += QByteArray(limit + 100, 'x') + "\r\n";                           // no blank
    // The one blank comes 100 characters after the limit. The line is cut there all the same, late
    // but at the first place possible.
    file += QByteArray(limit + 100, 'y') + " " + QByteArray(limit / 2, 'z'); // one
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    ASSERT_TRUE(WriteFile(path, file));
    const QString expected = QString::fromLatin1(file).replace(QStringLiteral("\r\n"), "\n");

    FakeView v;
    MessageBoxRecorder boxes;
    QString name = path;
    ASSERT_EQ(LoadTextFile(v.Owner(), v.control, name, 2, 61231, QString(), true), 2);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              QStringLiteral("Lines longer than 50000 characters are shown as several "
                             "paragraphs. The text itself is unchanged: it is saved with its "
                             "lines as they were."));

    TextControl* c = v.control;
    const QTextDocument* doc = c->document();
    EXPECT_EQ(c->PlainText(), expected);
    // A cut takes the place of one blank and adds nothing, so the length and each position equal
    // those of the file's text.
    EXPECT_EQ(c->TextLength(), expected.size());
    int cuts = 0;
    for (QTextBlock b = doc->begin(); b.isValid(); b = b.next()) {
        // only a stretch without a blank reaches past the limit
        if (b.text().left(limit + 1).contains(QLatin1Char(' '))) {
            EXPECT_LE(b.length() - 1, limit) << b.position();
        }
        if (!DisplayBreakBefore(b))
            continue;
        ++cuts;
        // The block's position is that of its first character, so the cut, and the blank it stands
        // for, is one before it.
        const int at = b.position() - 1;
        EXPECT_EQ(c->TextRange(at - 6, 12), expected.mid(at - 6, 12));
        // the sentences are cut after an end mark, the y line at its blank
        const QChar before = expected[at - 1];
        EXPECT_TRUE(before == u'.' || before == u'!' || before == u'y') << at;
    }
    // The sentences need four pieces and so three cuts, and the y line has one. The x line and
    // "kurz" have none.
    EXPECT_EQ(cuts, 3 + 1);
    // The search begins behind the first cuts, so the result would be off if cuts counted
    // differently from blanks.
    EXPECT_EQ(c->Find(QStringLiteral("Haus. Die"), 2 * limit, {false}),
              expected.indexOf(QStringLiteral("Haus. Die"), 2 * limit));

    // a failed load brings the text back, shown cut as before
    const QString broken = dir.filePath(QStringLiteral("broken.rtf"));
    ASSERT_TRUE(WriteFile(broken, "{\\rtf1\\ansi {\\b cut short"));
    const int blocks = doc->blockCount();
    {
        MessageBoxRecorder failed;
        name = broken;
        EXPECT_EQ(LoadTextFile(v.Owner(), c, name, 1, 61231, QString(), true), -1);
        EXPECT_EQ(failed.Boxes().size(), 1u);
    }
    // Fetched again, since the failed load may have given the control another document.
    doc = c->document();
    EXPECT_EQ(c->PlainText(), expected);
    // An equal number of blocks shows that the cuts came back too. The text alone could not tell,
    // as it reads the same either way.
    EXPECT_EQ(doc->blockCount(), blocks);

    // a sentence across a cut is copied as one paragraph
    const int across = int(doc->findBlock(limit + 10).next().position()) - 1;
    c->SetSelection({across - 20, across + 20});
    const QByteArray block = c->SelectionBlock();
    // One \pard and no \par in the copied block mean a single paragraph, so the cut does not
    // travel to the place of pasting.
    EXPECT_FALSE(block.contains("\\par\n")) << block.toStdString();
    EXPECT_EQ(block.count("\\pard"), 1);
    FakeView pasted;
    pasted.control->InsertBlock(block);
    EXPECT_EQ(pasted.control->PlainText(), expected.mid(across - 20, 40));

    // saved as text it is the file; as RTF the lines stay whole paragraphs
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    ASSERT_EQ(SaveTextFile(c, out, 2), 0);
    EXPECT_EQ(ReadAll(out), file);
    const QString rtf = dir.filePath(QStringLiteral("out.rtf"));
    ASSERT_EQ(SaveTextFile(c, rtf, 1), 0);
    // The four lines of the file give four paragraph ends; written cuts would bring the count to
    // eight.
    EXPECT_EQ(ReadAll(rtf).count("\\par\n"), 4); // one per line
    FakeView back;
    name = rtf;
    ASSERT_EQ(LoadTextFile(nullptr, back.control, name, 1, 61231, QString(), false), 1);
    EXPECT_EQ(back.control->PlainText(), expected);

    // a paragraph end typed in a cut paragraph is one; undone, the file
    // comes back
    const int second = int(doc->findBlock(limit + 10).next().position()) + 20;
    c->SetSelection({second, second});
    c->ReplaceSelection(QStringLiteral("\n"));
    QString edited = expected;
    edited.insert(second, u'\n');
    EXPECT_EQ(c->PlainText(), edited);
    // Undo has to take out the typed end and keep the cuts as cuts; otherwise the file saved next
    // would have extra line ends.
    ASSERT_TRUE(c->Undo());
    ASSERT_EQ(SaveTextFile(c, out, 2), 0);
    EXPECT_EQ(ReadAll(out), file);
    // deleting a cut joins the words it parted
    const int cut = int(doc->findBlock(limit + 10).next().position()) - 1;
    // Makes sure that the position found is a cut; deleting an ordinary character would make the
    // next check worthless.
    ASSERT_TRUE(DisplayBreakBefore(doc->findBlock(cut + 1)));
    c->SetSelection({cut, cut + 1});
    c->Clear();
    edited = expected;
    // Deleting the cut removes its blank, so the text is one character shorter and has no
    // paragraph end there.
    edited.remove(cut, 1);
    EXPECT_EQ(c->PlainText(), edited);
}

// When the Word converter fails, the message says why in its own words,
// loading and saving. A converter the user cancels is ended at once and
// nothing is said; the text and the old file stay.
TEST(DocumentLoad, WordConverterShowsWhyItFailedAndCanBeCancelled) {
    QTemporaryDir dir;
    const QString doc = dir.filePath(QStringLiteral("brief.doc"));
    ASSERT_TRUE(WriteFile(doc, ReadAll(Sample("geschaeftsbrief.doc"))));
    const QString saved = dir.filePath(QStringLiteral("saved.doc"));
    // Not a Word file on purpose: the bytes are easy to compare, and any write to it would show.
    ASSERT_TRUE(WriteFile(saved, "old file"));
    FakeView v;
    v.control->SetText(QStringLiteral("Text"));
    v.path = saved;
    v.format = 5;
    MessageBoxRecorder boxes;

    // The reason goes to the error output, and the exit code is 1. Both have to be found again in
    // the message.
    lark::test_support::UseProgram<WordConverter>(
        FakeProgram(dir, "failing", "echo 'Error: no export filter found' >&2; exit 1"));
    const QString why =
        QStringLiteral("The Word converter ended with error code 1. Error: no export filter found");
    QString name = doc;
    EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, 5, 61231, QString(), true), -1);
    DocumentFiles(v).OnFileSave();
    // The first box is that of the load, the second that of the save.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(61321)));
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(why)) << boxes.Boxes()[0].text.toStdString();
    EXPECT_TRUE(boxes.Boxes()[1].text.startsWith(ResString(61322)));
    EXPECT_TRUE(boxes.Boxes()[1].text.contains(why)) << boxes.Boxes()[1].text.toStdString();

    boxes.Clear();
    // Far longer than the time allowed below, so waiting for this program to end cannot pass.
    lark::test_support::UseProgram<WordConverter>(FakeProgram(dir, "slow", "sleep 30"));
    WorkProgress::SetShowDelay(0);
    QTimer cancel;
    QObject::connect(&cancel, &QTimer::timeout, [] {
        if (QProgressDialog* d = WorkProgress::CurrentDialog())
            d->findChild<QPushButton*>()->click();
    });
    cancel.start(0);
    QElapsedTimer clock;
    clock.start();
    bool cancelled = false;
    name = doc;
    // A cancelled load returns -1 like a failed one; the flag passed last is how the caller tells
    // them apart.
    EXPECT_EQ(LoadTextFile(v.Owner(), v.control, name, 5, 61231, QString(), true, &cancelled), -1);
    EXPECT_TRUE(cancelled);
    // A cancelled save has its own return value, so that the command does not report it as an
    // error.
    EXPECT_EQ(SaveTextFile(v.control, saved, 5), kSaveCancelled);
    DocumentFiles(v).OnFileSave();
    // Three runs of a 30 second program are cancelled in turn. Less than 20 seconds for them
    // together means that none was waited for.
    EXPECT_LT(clock.elapsed(), 20000) << "the converter was not waited for";
    cancel.stop();
    WorkProgress::SetShowDelay(-1);
    lark::test_support::UseProgram<WordConverter>(QString());
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("Text"));
    // The cancelled saves went to this very path, directly and through the command, and did not
    // touch the old file.
    EXPECT_EQ(ReadAll(saved), QByteArray("old file"));
}

// A text file is saved in the encoding it came in; a format that cannot hold
// a character says so first and offers Unicode text; nothing is lost
// without a word.
TEST(DocumentSave, TextFilesKeepTheirEncodingAndAskBeforeLosingCharacters) {
    QTemporaryDir dir;
    const QByteArray utf8 =
        QStringLiteral("\u0141\u00f3d\u017a \u2192 Krak\u00f3w\r\nzwei\r\n").toUtf8();
    // The file is loaded by name, the typed text is added at the end and the view is saved. The
    // fields after that say how often the user is asked, which format the view has then and what
    // is on the disk.
    struct Case {
        const char* what;
        QByteArray file; // the file as opened (".txt")
        QString typed;   // appended to the text before Ctrl+S
        std::vector<int> answers;
        int boxes; // questions asked
        int formatAfter;
        QByteArray saved; // the file after the save
    };
    // "Ł" is not in Windows-1252. With OK the view turns to Unicode text (7) and the whole file is
    // written as UTF-8; with Cancel the view stays at 2 and the file keeps its bytes without the
    // typed letter.
    const Case cases[] = {
        {"UTF-8 stays UTF-8", utf8, QString(), {}, 0, 7, utf8},
        {"ANSI that stays ANSI",
         "Gr\xFC\xDF"
         "e\r\n",
         QStringLiteral("!"),
         {},
         0,
         2,
         "Gr\xFC\xDF"
         "e\r\n!"},
        {"ANSI, the user takes Unicode",
         "Gr\xFC\xDF"
         "e\r\n",
         QStringLiteral("\u0141"),
         {IDOK},
         1,
         7,
         QStringLiteral("Gr\u00fc\u00dfe\r\n\u0141").toUtf8()},
        {"ANSI, the user cancels",
         "Gr\xFC\xDF"
         "e\r\n",
         QStringLiteral("\u0141"),
         {IDCANCEL},
         1,
         2,
         "Gr\xFC\xDF"
         "e\r\n"},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("t.txt"));
        ASSERT_TRUE(WriteFile(path, c.file));
        FakeView v;
        MessageBoxRecorder boxes;
        // The answers are queued before the save, which blocks on the question.
        for (int a : c.answers)
            boxes.Answer(a);
        ASSERT_EQ(DocumentFiles(v).LoadFile(false, true, path), 1) << c.what;
        if (!c.typed.isEmpty()) {
            // Selecting {-1, -1} puts the cursor at the end of the text, so the typed characters
            // are appended.
            v.control->SetSelection({-1, -1});
            v.control->ReplaceSelection(c.typed);
            v.changes = 3;
        }
        DocumentFiles(v).OnFileSave();
        EXPECT_EQ(int(boxes.Boxes().size()), c.boxes) << c.what;
        if (c.boxes > 0) {
            EXPECT_TRUE(boxes.Boxes()[0].text.contains(c.typed)) << "names what would be lost";
            // OK leads to a finished save and clears the changes. Cancel leaves them, as the typed
            // letter is still not in any file.
            EXPECT_EQ(v.changes, c.formatAfter == 7 ? 0 : 3) << c.what;
        }
        EXPECT_EQ(v.format, c.formatAfter) << c.what;
        EXPECT_EQ(ReadAll(path), c.saved) << c.what;
    }

    // A DOS text asks too; a new text file from a formatted text is Unicode.
    {
        FakeView v;
        v.format = 3;
        v.path = dir.filePath(QStringLiteral("dos.txt"));
        v.control->SetText(QStringLiteral("5 \u20ac"));
        MessageBoxRecorder boxes({IDOK});
        DocumentFiles(v).OnFileSave();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        // The euro sign as its three UTF-8 bytes, where the DOS code page could only have given a
        // question mark.
        EXPECT_EQ(ReadAll(v.path), QByteArray("5 \xE2\x82\xAC"));
    }
    {
        ScriptedFileDialog dialog;
        FakeView v;
        v.format = 1;
        v.control->SetText(QStringLiteral("\u0141\u00f3d\u017a"));
        dialog.answer = {true, dir.filePath(QStringLiteral("new.txt")), 1};
        MessageBoxRecorder boxes;
        DocumentFiles(v).OnFileSaveAs();
        // The format becomes Unicode text through the choice of a text file, before anything could
        // be lost, so there is nothing to ask.
        EXPECT_TRUE(boxes.Boxes().empty());
        EXPECT_EQ(v.format, 7);
        EXPECT_EQ(ReadAll(v.path), QStringLiteral("\u0141\u00f3d\u017a").toUtf8());
    }
}

// Numbers and bullets of lists are part of the text a text file gets.
TEST(DocumentSave, TextFilesWriteListNumbersAndBullets) {
    QTemporaryDir dir;
    FakeView v;
    QString name = Sample("geschaeftsbrief.rtf");
    ASSERT_EQ(LoadTextFile(nullptr, v.control, name, 1, 61231, QString(), false), 1);
    v.control->SetSelection({-1, -1});
    v.control->ReplaceSelection(QStringLiteral("\nPunkt"));
    // Applies to the paragraph with the cursor, the "Punkt" just added at the end.
    v.control->SetNumbering({Numbering::Bullet, 1, 1, false});
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    // One code page format and Unicode text, as both have to write the labels. The bullet exists
    // in Windows-1252, so the same strings are expected from each.
    for (int format : {2, 7}) {
        ASSERT_EQ(SaveTextFile(v.control, out, format), 0);
        const QString text = format == 7 ? QString::fromUtf8(ReadAll(out)) : FromAnsi(ReadAll(out));
        // The labels are not characters of the control's text; they come from the numbering and
        // have to be written out at the start of the line, followed by a blank.
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n1. Das Angebot"))) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n3. Bei Abnahme")));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\n\u2022 Punkt")));
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nBitte beachten"))) << "no label elsewhere";
    }
}

// A cancelled open dialog changes nothing: the view keeps its file's name.
TEST(DocumentCommands, CancelledOpenKeepsTheFileName) {
    ScriptedFileDialog dialog;
    dialog.answer = {false, QString(), 0};
    FakeView v;
    v.path = QStringLiteral("/x/brief.rtf");
    v.fileNameText = QStringLiteral("Source Text - /x/brief.rtf");
    v.control->SetText(QStringLiteral("kept"));
    DocumentFiles(v).OnFileOpen();
    // Shows that the dialog did come up, so what is checked below is the cancelling and not a
    // command that stopped earlier.
    EXPECT_EQ(dialog.requests.size(), 1);
    EXPECT_EQ(v.path, QStringLiteral("/x/brief.rtf"));
    EXPECT_EQ(v.fileNameText, QStringLiteral("Source Text - /x/brief.rtf"));
    EXPECT_EQ(v.control->PlainText(), QStringLiteral("kept"));
}
