/*
 * Checks message boxes and shell requests in two ways: with recorder objects that answer in place
 * of the desktop, and with a real modal box and a really started program. A recorder works by
 * being alive in the test's scope, so the functions under test are called as usual. The real box
 * blocks its caller, so those tests queue a zero timer first, which runs inside the box's event
 * loop, reads the widget and clicks a button.
 */
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "qt_print.h"
#include "support/message_box_recorder.h"
#include "support/shell_recorder.h"

using namespace lark;

TEST(MessageBox, RecorderRecordsAndAnswersFromScript) {
    MessageBoxRecorder rec{IDNO, IDCANCEL};
    EXPECT_EQ(MessageBox("Save?", "Larkspire", MB_YESNOCANCEL | MB_ICONQUESTION), IDNO);
    EXPECT_EQ(MessageBox("Sure?", "Cancel translation", MB_OKCANCEL), IDCANCEL);
    // Script used up: the default button answers.
    EXPECT_EQ(MessageBox("Delete?", "Larkspire", MB_YESNO | MB_DEFBUTTON2), IDNO);
    EXPECT_EQ(MessageBox("Note", "Larkspire"), IDOK);
    ASSERT_EQ(rec.Boxes().size(), 4u);
    EXPECT_EQ(rec.Boxes()[0].text, "Save?");
    EXPECT_EQ(rec.Boxes()[0].caption, "Larkspire");
    EXPECT_EQ(rec.Boxes()[0].style, MB_YESNOCANCEL | MB_ICONQUESTION);
    // Index 2 is the first box past the script. MB_DEFBUTTON2 makes No the default of a Yes/No
    // box, and the record must hold that answer too, not just the request.
    EXPECT_EQ(rec.Boxes()[2].answer, IDNO);
}

TEST(MessageBox, AnswersWhenClosedWithoutChoice) {
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_YESNOCANCEL), IDCANCEL);
    // A Yes/No box has no Cancel button to stand for closing it, so closing counts as No.
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_YESNO), IDNO);
    EXPECT_EQ(MessageBoxEscapeAnswer(MB_OK), IDOK);
    EXPECT_EQ(MessageBoxDefaultAnswer(MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);
    EXPECT_EQ(MessageBoxDefaultAnswer(MB_OK | MB_DEFBUTTON3), IDOK) << "no third button";
}

TEST(MessageBox, RealBoxShowsTextButtonsAndMapsTheClick) {
    QString seenText, seenTitle;
    int buttons = 0;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    // Queued before MessageBox is called, because that call does not return until the box is
    // closed. The captured locals outlive the lambda's run, as the box runs within this test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seenText = box->text();
        seenTitle = box->windowTitle();
        buttons = box->buttons().size();
        icon = box->icon();
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox("Overwrite?", "Larkspire", MB_YESNO | MB_ICONEXCLAMATION), IDNO);
    EXPECT_EQ(seenText, "Overwrite?");
    EXPECT_EQ(seenTitle, "Larkspire");
    EXPECT_EQ(buttons, 2);
    EXPECT_EQ(icon, QMessageBox::Warning);
}

TEST(Shell, RecorderKeepsRequestsAndNothingStarts) {
    ShellRecorder rec(true);
    EXPECT_TRUE(ShellOpenUrl(QUrl("https://example.org/update?x=1")));
    EXPECT_TRUE(ShellStartProgram("/opt/lark/tLexStudio", {"1:Haus:::Das Haus; rm -rf ~"}));
    EXPECT_TRUE(ShellOpenDocument("speech out.wav"));
    EXPECT_FALSE(ShellOpenUrl(QUrl())) << "an empty URL is refused before recording";
    // Four calls were made above, but the empty URL leaves no record, so three remain and the
    // indexes below follow the order of the other calls.
    ASSERT_EQ(rec.Requests().size(), 3u);
    EXPECT_EQ(rec.Requests()[0].url.host(), "example.org");
    EXPECT_EQ(rec.Requests()[1].kind, ShellRequest::Program);
    // The argument stays one argument: no shell splits or interprets it.
    EXPECT_EQ(rec.Requests()[1].arguments, QStringList{"1:Haus:::Das Haus; rm -rf ~"});
    EXPECT_TRUE(rec.Requests()[2].url.isLocalFile());
    EXPECT_TRUE(rec.Requests()[2].url.toLocalFile().endsWith("/speech out.wav"));

    rec.SetResult(false);
    EXPECT_FALSE(ShellStartProgram("/opt/lark/tLexStudio"));
}

TEST(Shell, StartsAProgramWithoutAShell) {
    QTemporaryDir dir;
    const QString marker = dir.filePath("a b;c");
    // touch gets the name as one argument; a shell would have split it.
    ASSERT_TRUE(ShellStartProgram("/usr/bin/touch", {marker}));
    // The started program runs by itself and may not have made the file when the start call
    // returns, so the test polls for up to five seconds.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFile::exists(marker); }, 5000));
    EXPECT_FALSE(QFile::exists(dir.filePath("a")));
    EXPECT_FALSE(ShellStartProgram(dir.filePath("no-such-program")));
}

// A dictionary entry or file name with markup is shown as it is written:
// no bold, no link that a click could follow.
TEST(MessageBox, OutsideMarkupIsPlainText) {
    const QString entry = QStringLiteral("Delete <a href=\"exec:/bin/sh\">klick</a> <b>x</b>?");
    Qt::TextFormat format = Qt::AutoText;
    // Starts as true so that the test also fails when no label carries the entry's text.
    bool rich = true;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        format = box->textFormat();
        // The box's own format is a setting; the label inside is what draws the text, so both are
        // checked.
        for (QLabel* label : box->findChildren<QLabel*>())
            if (label->text() == entry)
                rich = label->textFormat() != Qt::PlainText;
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(MessageBox(entry, "Larkspire", MB_YESNO), IDNO);
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_FALSE(rich);
}
