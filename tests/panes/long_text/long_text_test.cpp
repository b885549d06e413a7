// The long-text and HTML-file dialogs driving the dispatcher's file
// translation on their worker thread.
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "panes/long_text/fast_trans.h"
#include "panes/long_text/html_dlg.h"
#include "platform/res_string.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace lark {
namespace {

// A file that cannot be opened reads as empty, so tests for a missing result ask QFile::exists
// instead.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Replaces whatever the file held. The file is closed on return, so the data is on disk before a
// dialog reads it. A failed ASSERT leaves only this helper, not the calling test.
void WriteAll(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}

// Nothing processed and more than the total both count as 100. So does everything from 99 per cent
// up: 990 of 1000 gives 100, while 980 of 1000 still gives 98.
TEST(FileTranslation, ProgressInPerCent) {
    struct Case {
        quint64 processed, total;
        int percent;
    } cases[] = {
        {0, 1000, 100},
        {1001, 1000, 100},
        {995, 1000, 100},
        {990, 1000, 100},
        {420, 1000, 42},
        {1000, 1000, 100},
        {980, 1000, 98},
        // Far beyond 32 bits times 100.
        {quint64(3) << 32, quint64(4) << 32, 75},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ProgressPercent(c.processed, c.total), c.percent)
            << c.processed << " of " << c.total;
}

// The match ignores letter case but needs the hyphen, and a bare utf-8 at the start of the file is
// not enough. In the last head 999 spaces push the declaration to offsets 999 to 1011, where it is
// no longer found.
TEST(FileTranslation, AUtf8DeclarationIsFoundInTheFirstBytesOnly) {
    QTemporaryDir dir;
    struct Case {
        QByteArray head;
        bool utf8;
    } cases[] = {
        {"<html><head><meta charset=utf-8>", true},
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=UTF-8\">", true},
        {"<meta charset=Utf-8>", true},
        {"<meta charset=UTF8>", false},
        {"utf-8 is only at the very start", false},
        {QByteArray(999, ' ') + "charset=utf-8", false},
    };
    for (const Case& c : cases) {
        const QString path = dir.filePath(QStringLiteral("page.htm"));
        WriteAll(path, c.head);
        EXPECT_EQ(DeclaresUtf8(path), c.utf8) << c.head.left(60).toStdString();
    }
    // A file that cannot be read counts as not declared.
    EXPECT_FALSE(DeclaresUtf8(dir.filePath(QStringLiteral("missing.htm"))));
}

// A translator of one direction on a lexicon folder.
class WithTranslator : public ::testing::Test {
protected:
    // The language, the lexicon folder and the dispatcher are set up before the translator is
    // created. A failed ASSERT returns from here to SetUp; the framework then skips the test body
    // but still runs TearDown.
    void Make(int direction, const char* folder) {
        SetResourceLanguage(ResLanguage::English);
        relay32::SetLexiconFolder(QString::fromUtf8(folder));
        relay32::DispatcherInit();
        ASSERT_EQ(relay32::CreateTranslator(direction, 1, 4, 0, 0,
                                            tonguekit::GetWorkspace(direction), "LKMorvane",
                                            &handle),
                  relay32::Ok)
            << qPrintable(relay32::LastErrorText());
    }
    // The word delay and the lexicon folder are set through free functions and would carry over
    // into the next test. The translator goes first, while its folder is still set; a handle of -1
    // means that none was made.
    void TearDown() override {
        lark::test_support::SetWordDelay(0);
        if (handle >= 0)
            relay32::DeleteTranslator(handle);
        relay32::SetLexiconFolder({});
    }
    // Returns a copy of the options as they are now. A change to it takes effect only through
    // SetOptions, and a copy taken before a run stays good for comparing afterwards.
    relay32::OPTION Options() {
        relay32::OPTION o;
        EXPECT_EQ(relay32::GetOptions(handle, o), relay32::Ok);
        return o;
    }
    int handle = -1;
    QTemporaryDir dir;
};

class FastTrans : public WithTranslator {
protected:
    // Direction 0 goes from German to English. The text is 40 equal lines, so sentences and tags
    // can be counted in the result.
    void SetUp() override {
        Make(0, LARK_TEST_LEXICONS);
        in = dir.filePath(QStringLiteral("FasttransIn.txt"));
        // Only the path is set here. The file itself must come from a run, which lets a test take
        // its absence as proof that nothing was written.
        out = dir.filePath(QStringLiteral("FasttransOut.txt"));
        QByteArray text;
        for (int i = 0; i < 40; ++i)
            text += "Der Kunde hat die Rechnung noch nicht bezahlt.<br>\n";
        WriteAll(in, text);
    }
    // Stands in for the dialog's caller: both paths and the size, which is the total for the per
    // cent figure, are set before a run starts. The dialog must be shown, because Ended takes its
    // disappearance as the end of the run.
    std::unique_ptr<CFastTrans> Dialog() {
        auto dialog = std::make_unique<CFastTrans>(handle);
        dialog->m_strSource = in;
        dialog->m_strTarget = out;
        dialog->m_dwsize = quint32(QFile(in).size());
        dialog->show();
        return dialog;
    }
    // The wait keeps the event loop turning, so the dialog can react to its worker. False means it
    // was still open after the given milliseconds.
    bool Ended(CFastTrans& dialog, int ms = 30000) {
        return QTest::qWaitFor([&] { return !dialog.isVisible(); }, ms);
    }
    QString in, out;
};

TEST_F(FastTrans, FastHalvesTheBreadthForTheRunAndRestoresTheOptions) {
    // Halving drops the fraction, 7 / 2 = 3, but never goes below 1: a breadth of 1 stays 1
    // instead of becoming 0.
    for (const auto& [breadth, halved] : {std::pair{7, 3}, std::pair{1, 1}}) {
        relay32::OPTION o = Options();
        o.searchBreadth = breadth;
        // Both kinds of alternatives are switched on first, otherwise it would not show that the
        // fast run switches them off.
        o.flags |= relay32::OptWordAlternatives | relay32::OptSentenceAlternatives;
        ASSERT_EQ(relay32::SetOptions(handle, o), relay32::Ok);
        // Removes the result of the previous round, so that the checks below cannot pass on an old
        // file.
        QFile::remove(out);
        auto dialog = Dialog();
        dialog->OnFast();
        EXPECT_EQ(dialog->GetState(), CFastTrans::Fast);
        // Read before the event loop runs again: the reduced options must be in force when OnFast
        // returns.
        EXPECT_EQ(Options().searchBreadth, halved);
        EXPECT_EQ(Options().flags &
                      (relay32::OptWordAlternatives | relay32::OptSentenceAlternatives),
                  0u);
        ASSERT_TRUE(Ended(*dialog));
        // A run that completes closes the dialog with IDCANCEL. IDOK is the result after a
        // cancelled or a failed run, as the tests below show.
        EXPECT_EQ(dialog->result(), IDCANCEL);
        EXPECT_EQ(dialog->Result(), relay32::StatusOk);
        EXPECT_EQ(Options().searchBreadth, breadth);
        EXPECT_EQ(Options().flags, o.flags);
        EXPECT_EQ(dialog->ProgressText(), QStringLiteral("100%"));
        const QString result = QString::fromUtf8(ReadAll(out));
        EXPECT_TRUE(result.startsWith(QStringLiteral("The customer has")))
            << result.left(80).toStdString();
        EXPECT_EQ(result.count(QStringLiteral("The customer")), 40);
        EXPECT_EQ(result.count(QStringLiteral("<br>")), 40);
    }
}

// The dispatcher reports every per cent; the dialog shows a new figure at
// most ten times a second, and the end at once.
TEST_F(FastTrans, ProgressIsShownAtMostEveryTenthOfASecond) {
    auto dialog = Dialog();
    const quint64 size = dialog->m_dwsize;
    // The handler is called directly, without a run. The file has 40 x 51 = 2040 bytes, so a tenth
    // is 204 and gives exactly 10%.
    dialog->OnProgressChange(size / 10);
    EXPECT_EQ(dialog->ProgressText(), QStringLiteral("10%"));
    dialog->OnProgressChange(size / 2);
    EXPECT_EQ(dialog->ProgressText(), QStringLiteral("10%"));
    // Only the text is held back; the count itself follows at once.
    EXPECT_EQ(dialog->Processed(), size / 2);
    dialog->OnProgressChange(size);
    EXPECT_EQ(dialog->ProgressText(), QStringLiteral("100%"));
    // Longer than the tenth of a second, so the next figure is shown again. It may also be lower
    // than the last one: 60% follows 100%.
    QTest::qWait(120);
    dialog->OnProgressChange(size * 6 / 10);
    EXPECT_EQ(dialog->ProgressText(), QStringLiteral("60%"));
}

TEST_F(FastTrans, CancelAsksAndOnlyYesStopsTheTranslationLeavingNoFile) {
    // Slows the run down so that it is still going while the questions are asked.
    lark::test_support::SetWordDelay(5);
    auto dialog = Dialog();
    dialog->OnBackground();
    EXPECT_EQ(dialog->GetState(), CFastTrans::Background);
    EXPECT_EQ(dialog->ProgressText(), QStringLiteral("0%"));
    // Progress above zero proves that the worker is translating, so the cancel below meets a run
    // in full swing.
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Processed() > 0; }, 10000));
    {
        // The recorder answers the question in place of a user, here with No. Its scope ends
        // before the second question, which gets a recorder and an answer of its own.
        MessageBoxRecorder boxes({IDNO});
        dialog->OnOK();
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Are you sure?"));
        EXPECT_EQ(boxes.Boxes()[0].caption, QStringLiteral("Cancel translation"));
    }
    EXPECT_TRUE(dialog->isVisible());
    // After No the run must really go on, not just leave the dialog open, so the count has to pass
    // this mark.
    const quint64 before = dialog->Processed();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->Processed() > before; }, 10000));
    {
        MessageBoxRecorder boxes({IDYES});
        dialog->OnOK();
    }
    // No waiting here: OnOK returns only after the dialog has closed.
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->result(), IDOK);
    // Cancelled and failed runs both close with IDOK. The state tells them apart: it is still set
    // after a cancel and Idle after a failure.
    EXPECT_NE(dialog->GetState(), CFastTrans::Idle);
    // The worker has ended before the dialog did; no file was written.
    QTest::qWait(50);
    EXPECT_FALSE(QFile::exists(out));
    EXPECT_LT(dialog->Processed(), quint64(QFile(in).size()));
}

TEST_F(FastTrans, AFailedTranslationSaysSoAndLeavesTheTextToTheLoop) {
    // Removed before the dialog is made, so the size it gets is 0 as well.
    QFile::remove(in); // nothing to read
    auto dialog = Dialog();
    MessageBoxRecorder boxes;
    dialog->OnBackground();
    ASSERT_TRUE(Ended(*dialog));
    EXPECT_EQ(dialog->result(), IDOK);
    EXPECT_EQ(dialog->GetState(), CFastTrans::Idle);
    EXPECT_NE(dialog->Result(), relay32::StatusOk);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.contains(QStringLiteral("could not be translated")));
}

// The tags of a page in order, each as written.
QStringList Tags(const QString& html) {
    QStringList tags;
    // Compiled once and kept for later calls. Each match runs from a < to the next >, so
    // attributes are compared along with the tag names.
    static const QRegularExpression tag(QStringLiteral("<[^>]*>"));
    for (auto it = tag.globalMatch(html); it.hasNext();)
        tags << it.next().captured();
    return tags;
}

// Runs of blanks and line breaks become single spaces, so a sentence that is wrapped in the page
// can be found as one string.
QString VisibleText(const QString& html) {
    QString text = html;
    text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
    return text.simplified();
}

class HtmlDlg : public WithTranslator {
protected:
    // Direction 1 goes from English to German, the opposite of the fast-translation tests, and
    // uses the other lexicon folder.
    void SetUp() override { Make(1, LARK_LEXICONS); }
    // The file chooser belongs to the class, not to one dialog, and those set by a test refer to
    // its local variables. It must be cleared before the next test. The base version is called by
    // hand because this one replaces it.
    void TearDown() override {
        CHtmlDlg::SetFileChooser({});
        WithTranslator::TearDown();
    }
    // The controls carry their id in decimal as the object name. An id that does not exist gives a
    // null pointer.
    QLineEdit* Field(CHtmlDlg& dialog, int id) {
        return dialog.findChild<QLineEdit*>(QString::number(id));
    }
    QPushButton* Button(CHtmlDlg& dialog, int id) {
        return dialog.findChild<QPushButton*>(QString::number(id));
    }
    // True means only that no translation is running any more. When Start refuses the paths
    // nothing runs, so it returns true at once; whether a page was translated must be read from
    // Result or from the target file.
    bool Translate(CHtmlDlg& dialog, const QString& source, const QString& target) {
        Field(dialog, CHtmlDlg::IDC_SOURCE)->setText(source);
        Field(dialog, CHtmlDlg::IDC_TARGET)->setText(target);
        Button(dialog, CHtmlDlg::IDC_START)->click();
        return QTest::qWaitFor([&] { return !dialog.Translating(); }, 60000);
    }
};

TEST_F(HtmlDlg, APageIsTranslatedWithEveryTagKeptAndSeveralInARow) {
    const QString source = QStringLiteral(LARK_SAMPLES "/manual-en.html");
    const QString page = QString::fromUtf8(ReadAll(source));
    CHtmlDlg dialog(handle);
    dialog.show();
    // Both rounds use the same dialog and translator, so the second one fails if the first leaves
    // anything behind that blocks a new start.
    for (const QString& name : {QStringLiteral("first.htm"), QStringLiteral("second.htm")}) {
        SCOPED_TRACE(name.toStdString());
        const QString target = dir.filePath(name);
        ASSERT_TRUE(Translate(dialog, source, target));
        EXPECT_EQ(dialog.Result(), relay32::StatusOk);
        EXPECT_EQ(dialog.StateText(), QStringLiteral("Translation finished"));
        const QString translated = QString::fromUtf8(ReadAll(target));
        // Compares the whole list: a lost, added, changed or moved tag breaks it.
        EXPECT_EQ(Tags(translated), Tags(page));
        const QString text = VisibleText(translated);
        EXPECT_FALSE(text.contains(QStringLiteral("Read these instructions carefully")));
        EXPECT_FALSE(text.contains(QStringLiteral("Never run the pump without water")));
        EXPECT_TRUE(text.contains(QStringLiteral("Pumpe"))) << text.toStdString();
        // Numbers, units and model names pass unchanged.
        EXPECT_TRUE(text.contains(QStringLiteral("GP 4500")));
        EXPECT_TRUE(text.contains(QStringLiteral("35 °C")));
        // The two buttons swap roles: during a run Close is disabled and only cancelling is
        // possible, and the end of the run turns this round.
        EXPECT_TRUE(Button(dialog, CHtmlDlg::IDC_CLOSE)->isEnabled());
        EXPECT_FALSE(Button(dialog, CHtmlDlg::IDC_CANCEL_TRANSLATION)->isEnabled());
    }
}

// The same sentence stands in the script and in the paragraph, so the test can tell translating by
// place from translating by content. The a < b in the script must not be taken for the start of a
// tag.
TEST_F(HtmlDlg, ScriptsAndStylesStayAsTheyAre) {
    const QString source = dir.filePath(QStringLiteral("page.html"));
    const QByteArray page =
        "<html><head><meta charset=\"utf-8\"><style>p { color: red; } /* The pump */</style>"
        "<script>var s = \"The pump starts automatically.\"; if (a < b) {}</script></head>"
        "<body><p title=\"The pump\">The pump starts automatically.</p></body></html>";
    WriteAll(source, page);
    CHtmlDlg dialog(handle);
    ASSERT_TRUE(Translate(dialog, source, dir.filePath(QStringLiteral("out.html"))));
    const QString out = QString::fromUtf8(ReadAll(dir.filePath(QStringLiteral("out.html"))));
    EXPECT_TRUE(out.contains(QStringLiteral("<style>p { color: red; } /* The pump */</style>")));
    EXPECT_TRUE(out.contains(QStringLiteral(
        "<script>var s = \"The pump starts automatically.\"; if (a < b) {}</script>")));
    EXPECT_TRUE(out.contains(QStringLiteral("<p title=\"The pump\">")));
    // The > before and the </p> after it limit the search to the paragraph; the copy in the script
    // has to stay.
    EXPECT_FALSE(out.contains(QStringLiteral(">The pump starts automatically.</p>")));
}

TEST_F(HtmlDlg, BadPathsAreRefusedWithAMessageAndNothingStarts) {
    CHtmlDlg dialog(handle);
    const QString page = dir.filePath(QStringLiteral("page.htm"));
    WriteAll(page, "<p>The pump.</p>");
    MessageBoxRecorder boxes;
    // The same file by two spellings.
    Translate(dialog, page, dir.path() + QStringLiteral("/./page.htm"));
    // A source that cannot be read.
    Translate(dialog, dir.filePath(QStringLiteral("missing.htm")),
              dir.filePath(QStringLiteral("out.htm")));
    // The boxes come in the order of the two calls, so index 0 is the shared file and index 1 the
    // unreadable source.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61248));
    EXPECT_EQ(boxes.Boxes()[1].text, ResString(61310));
    // Source and target were the same file here, so a run that started would have overwritten the
    // page.
    EXPECT_EQ(ReadAll(page), QByteArray("<p>The pump.</p>"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out.htm"))));
    // Still -1, since no run has ended in this dialog.
    EXPECT_EQ(dialog.Result(), -1);
    // Without both paths nothing happens at all.
    Translate(dialog, page, QString());
    // Still the two boxes from before: a missing path is passed over silently, while a bad one is
    // reported.
    EXPECT_EQ(boxes.Boxes().size(), 2u);
}

TEST_F(HtmlDlg, CancellingStopsThePageAndEscWaitsWhileItRuns) {
    lark::test_support::SetWordDelay(5);
    CHtmlDlg dialog(handle);
    dialog.show();
    const QString target = dir.filePath(QStringLiteral("out.htm"));
    Field(dialog, CHtmlDlg::IDC_SOURCE)->setText(QStringLiteral(LARK_SAMPLES "/manual-en.html"));
    Field(dialog, CHtmlDlg::IDC_TARGET)->setText(target);
    Button(dialog, CHtmlDlg::IDC_START)->click();
    // Already true when the click returns, before the event loop runs again. A second start or a
    // close therefore cannot slip in between.
    ASSERT_TRUE(dialog.Translating());
    EXPECT_FALSE(Button(dialog, CHtmlDlg::IDC_CLOSE)->isEnabled());
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog.isVisible());
    Button(dialog, CHtmlDlg::IDC_CANCEL_TRANSLATION)->click();
    // The click only asks the worker to stop. The text changes at once, but the translation counts
    // as running until the worker has ended, which the wait below allows for.
    EXPECT_EQ(dialog.StateText(), QStringLiteral("Cancel in progress..."));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.Translating(); }, 30000));
    EXPECT_EQ(dialog.Result(), relay32::StatusStopped);
    EXPECT_EQ(dialog.StateText(), QStringLiteral("Translation stopped"));
    EXPECT_FALSE(QFile::exists(target));
    // The key that was ignored during the run now closes the dialog.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(HtmlDlg, ChoosingASourceNamesItsLanguage) {
    CHtmlDlg dialog(handle);
    const QString german = dir.filePath(QStringLiteral("de.htm"));
    WriteAll(german, "<html><body><p>Lesen Sie diese Anleitung sorgfältig, bevor Sie die Pumpe "
                     "zum ersten Mal benutzen. Bewahren Sie sie an einem sicheren Ort auf. Die "
                     "Pumpe darf nicht von Kindern benutzt werden.</p></body></html>");
    struct Case {
        QString path;
        QString language;
    } cases[] = {{QStringLiteral(LARK_SAMPLES "/manual-en.html"), QStringLiteral("English")},
                 {german, QStringLiteral("German")}};
    for (const Case& c : cases) {
        // The flag is true when Select asks for a source and false when Create asks for a target.
        // The wrong flag would give an empty path and fail the check of the field.
        CHtmlDlg::SetFileChooser([&](bool open, QWidget*) { return open ? c.path : QString(); });
        Button(dialog, CHtmlDlg::IDC_SELECT)->click();
        EXPECT_EQ(Field(dialog, CHtmlDlg::IDC_SOURCE)->text(), c.path);
        // Only the end is compared, as the note may hold other text before this sentence.
        EXPECT_TRUE(dialog.NoteText().endsWith(
            QStringLiteral("The language of the web page is probably ") + c.language + u'.'))
            << dialog.NoteText().toStdString();
    }
    // Create: the chosen path goes into the target field; a cancelled
    // choice keeps it.
    CHtmlDlg::SetFileChooser([&](bool open, QWidget*) {
        return open ? QString() : dir.filePath(QStringLiteral("new.htm"));
    });
    Button(dialog, CHtmlDlg::IDC_CREATE)->click();
    EXPECT_EQ(Field(dialog, CHtmlDlg::IDC_TARGET)->text(), dir.filePath(QStringLiteral("new.htm")));
    CHtmlDlg::SetFileChooser([](bool, QWidget*) { return QString(); });
    Button(dialog, CHtmlDlg::IDC_CREATE)->click();
    EXPECT_EQ(Field(dialog, CHtmlDlg::IDC_TARGET)->text(), dir.filePath(QStringLiteral("new.htm")));
    EXPECT_EQ(CHtmlDlg::FileFilter(),
              QStringLiteral("HTML-Files (*.htm *.html);;Alle Dateien (*)"));
}

} // namespace
} // namespace lark
