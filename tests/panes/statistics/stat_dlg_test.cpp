// The statistics text for sets of counters and run times, the timing, and
// the window as a display only.
#include "panes/statistics/stat_dlg.h"

#include <QApplication>
#include <QMainWindow>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace lark {
namespace {

// A fixed start keeps the results independent of the real clock. Times in the timing tests are
// given as offsets from it.
const QDateTime kStart(QDate(2026, 3, 2), QTime(9, 0, 0));

// A dialog on a clock the test moves.
struct Timed {
    explicit Timed(int guiLang) : dialog(StatDlg::IDD, guiLang) {
        // The labels are set before a run, because the expected texts below include them in the
        // language of `guiLang`.
        dialog.SetLabelTexts(guiLang);
        // The callback captures `this` and reads `now` at each call, so a test moves time simply
        // by assigning `now`. It also means a Timed must stay where it was built: a copy's dialog
        // would still read the clock of the first object.
        dialog.SetClock([this] { return now; });
    }
    // A run of `seconds` from kStart (plus `fraction` ms at either end).
    void Run(int seconds, int startMs = 0, int stopMs = 0) {
        // The start moment has to be on the clock before the next two calls, since resetting
        // restarts the times and starting reads the clock. The reset also clears title and
        // counters, so a test sets those after Run, not before.
        now = kStart.addMSecs(startMs);
        dialog.ResetCounters();
        dialog.StartTiming();
        // Run(1, 900, 100) starts at 09:00:00.900 and stops at 09:00:01.100, only 200 ms apart but
        // on different clock seconds.
        now = kStart.addSecs(seconds).addMSecs(stopMs);
        // With 0 the stop time is taken from the clock now; the timing test below shows that 1
        // keeps an earlier one.
        dialog.StopTiming(0);
    }
    // Declared before `dialog`, so it is initialised before the dialog and destroyed after it. The
    // clock callback therefore has a valid value to read for the dialog's whole life.
    QDateTime now = kStart;
    StatDlg dialog;
};

// One run and the exact text it must give. In the cases below `guiLang` 0 gives German, 1 English
// and 4 French, while 2 falls back to English. `expected` uses CRLF line ends, as the dialog's own
// text does.
struct TextCase {
    const char* name;
    int guiLang;
    int seconds;
    QString title;
    StatCounters counters;
    QString expected;
};

TEST(StatDlg, StatisticsTextForCounterSets) {
    // Only two counters are set, so the expected texts show which lines stay at zero and which are
    // dropped: the source characters are printed even at 0, the other counters below the time are
    // not.
    StatCounters few;
    few.sentences = 3;
    few.sourceChars = 120;
    // The values all differ, so two counters printed under each other's labels would show up as
    // wrong numbers. The order of assignment here is not the order of the lines in the text.
    StatCounters all;
    all.sentences = 7;
    all.sourceWords = 40;
    all.sourceChars = 250;
    all.targetWords = 42;
    all.targetChars = 260;
    all.messages = 1;
    all.timeouts = 2;
    all.fromArchive = 3;
    all.cancelled = 4;
    all.withUnknownWords = 5;
    all.withUnknownCompounds = 6;
    all.m_iMultiLangNoTrans = 8;
    // Target characters without target words, and two of the later counters: this checks that a
    // line is dropped by its own zero, not together with its neighbours. The set serves the three
    // language cases.
    StatCounters twoFlags;
    twoFlags.sentences = 2;
    twoFlags.sourceChars = 10;
    twoFlags.targetChars = 12;
    twoFlags.cancelled = 1;
    twoFlags.m_iMultiLangNoTrans = 1;

    // The time lines follow one pattern: hours and minutes appear only when not zero, with two
    // digits, and zero seconds read "< 1 Sec.". So 120 s gives "02 Min. < 1 Sec.", 3 * 3600 + 5
    // gives "03 Hrs. 05 Sec." with no minutes, and 25 * 3600 + 60 gives "25 Hrs. 01 Min. < 1
    // Sec.", as hours do not wrap at 24. The line holding a single space separates the blocks and
    // stays even when nothing follows it.
    const TextCase cases[] = {
        {"nothing counted, untitled, under a second", 1, 0, QString(), StatCounters{},
         QStringLiteral("Source text: Untitled\r\n"
                        "Source sentences: 0\r\n"
                        "Processing time: < 1 Sec.\r\n"
                        " \r\n"
                        "Characters in source text: 0\r\n"
                        " \r\n")},
        {"42 seconds, zero counters hidden", 1, 42, QStringLiteral("/tmp/brief.rtf"), few,
         QStringLiteral("Source text: /tmp/brief.rtf\r\n"
                        "Source sentences: 3\r\n"
                        "Processing time: 42 Sec.\r\n"
                        " \r\n"
                        "Characters in source text: 120\r\n"
                        " \r\n")},
        {"exactly two minutes", 1, 120, QString(), few,
         QStringLiteral("Source text: Untitled\r\n"
                        "Source sentences: 3\r\n"
                        "Processing time: 02 Min. < 1 Sec.\r\n"
                        " \r\n"
                        "Characters in source text: 120\r\n"
                        " \r\n")},
        {"every counter, hours shown, in order", 1, 3 * 3600 + 5, QStringLiteral("a.txt"), all,
         QStringLiteral("Source text: a.txt\r\n"
                        "Source sentences: 7\r\n"
                        "Processing time: 03 Hrs. 05 Sec.\r\n"
                        " \r\n"
                        "Characters in source text: 250\r\n"
                        "Words in source text: 40\r\n"
                        "Characters in target text: 260\r\n"
                        "Words in target text: 42\r\n"
                        " \r\n"
                        "Messages: 1\r\n"
                        "Sentences with unknown words: 5\r\n"
                        "Sentences with unknown compounds: 6\r\n"
                        "Sentences taken from archive: 3\r\n"
                        "Canceled sentences: 4\r\n"
                        "Timeouts: 2\r\n"
                        "Sentences not translated due to translation direction: 8\r\n")},
        {"German labels", 0, 61, QString(), twoFlags,
         QStringLiteral("Quelltext: Unbenannt\r\n"
                        "Sätze im Quelltext: 2\r\n"
                        "Bearbeitungszeit: 01 Min. 01 Sek.\r\n"
                        " \r\n"
                        "Zeichen im Quelltext: 10\r\n"
                        "Zeichen im Zieltext: 12\r\n"
                        " \r\n"
                        "Sätze mit Abbruch: 1\r\n"
                        "Unübersetzte Sätze (wegen Sprachrichtung): 1\r\n")},
        {"French labels", 4, 61, QString(), twoFlags,
         QString::fromUtf8("Texte source : Sans titre\r\n"
                           "Phrases du texte source : 2\r\n"
                           "Durée du traitement : 01 min 01 s\r\n"
                           " \r\n"
                           "Caractères du texte source : 10\r\n"
                           "Caractères du texte cible : 12\r\n"
                           " \r\n"
                           "Phrases interrompues : 1\r\n"
                           "Phrases non traduites en raison du sens de traduction : 1\r\n")},
        {"another interface language reads English", 2, 3600, QString(), twoFlags,
         QStringLiteral("Source text: Untitled\r\n"
                        "Source sentences: 2\r\n"
                        "Processing time: 01 Hrs. < 1 Sec.\r\n"
                        " \r\n"
                        "Characters in source text: 10\r\n"
                        "Characters in target text: 12\r\n"
                        " \r\n"
                        "Canceled sentences: 1\r\n"
                        "Sentences not translated due to translation direction: 1\r\n")},
        {"a run over a day keeps its hours", 1, 25 * 3600 + 60, QString(), StatCounters{},
         QStringLiteral("Source text: Untitled\r\n"
                        "Source sentences: 0\r\n"
                        "Processing time: 25 Hrs. 01 Min. < 1 Sec.\r\n"
                        " \r\n"
                        "Characters in source text: 0\r\n"
                        " \r\n")},
    };
    for (const TextCase& c : cases) {
        // Adds the case name to failures in the loop body, which would otherwise all point at the
        // same few lines.
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no language, title or counter carries over from the case
        // before.
        Timed t(c.guiLang);
        t.Run(c.seconds);
        // Must come after Run, whose reset would empty the title again. The empty titles in the
        // table are the ones that print as "Untitled" or its translation.
        t.dialog.SetTitle(c.title);
        // Counters() gives access to the dialog's own set, so this assignment replaces all of its
        // counters at once.
        t.dialog.Counters() = c.counters;
        // No UpdateElapsedTime call comes first, yet the text must already hold the time of the
        // run just stopped.
        t.dialog.ShowStatistics();
        EXPECT_EQ(t.dialog.Text(), c.expected);
        // The control shows the same lines.
        auto* text = t.dialog.findChild<QPlainTextEdit*>(QStringLiteral("174"));
        // Stops the test here if no child has that object name, since the next check goes through
        // the pointer.
        ASSERT_NE(text, nullptr);
        // QPlainTextEdit hands its lines back joined by a plain line feed, so the expected CRLF
        // pairs are reduced before comparing.
        EXPECT_EQ(text->toPlainText(),
                  QString(c.expected).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

// Elapsed time is the difference of the clock's whole seconds, not the rounded or truncated length
// of the run. A run of 200 ms can thus count as 1 s and one of 800 ms as 0 s.
TEST(StatDlg, ElapsedTimeCountsWholeSecondsOfTheClock) {
    Timed t(1);
    // 0.9 s to 1.1 s: the clock's seconds differ by one.
    t.Run(1, 900, 100);
    // ElapsedSeconds reports what the last update worked out, so the update has to come first.
    t.dialog.UpdateElapsedTime();
    EXPECT_EQ(t.dialog.ElapsedSeconds(), 1);
    // 0.1 s to 0.9 s: under a second.
    t.Run(0, 100, 900);
    t.dialog.UpdateElapsedTime();
    EXPECT_EQ(t.dialog.ElapsedSeconds(), 0);
    // 0 whole seconds is worded as less than one second, never as "0 Sec.".
    EXPECT_TRUE(t.dialog.StatisticsText().contains(QStringLiteral("Processing time: < 1 Sec.")));
}

TEST(StatDlg, TimingRunsUntilStoppedAndCanKeepItsStopTime) {
    Timed t(1);
    t.dialog.ResetCounters();
    // A reset alone does not count as use; starting the timing does.
    EXPECT_FALSE(t.dialog.Used());
    t.dialog.StartTiming();
    EXPECT_TRUE(t.dialog.Used());
    EXPECT_TRUE(t.dialog.Running());
    // The test never calls show(), so it is StartTiming that brings the window up.
    EXPECT_TRUE(t.dialog.isVisible());
    // While running the elapsed time follows the clock.
    t.now = kStart.addSecs(10);
    t.dialog.UpdateElapsedTime();
    EXPECT_EQ(t.dialog.ElapsedSeconds(), 10);
    t.now = kStart.addSecs(20);
    // Fixes the end at 20 s. The clock then jumps to 500 s, and an update must still give 20,
    // because a stopped run no longer follows the clock.
    t.dialog.StopTiming(0);
    EXPECT_FALSE(t.dialog.Running());
    t.now = kStart.addSecs(500);
    t.dialog.UpdateElapsedTime();
    EXPECT_EQ(t.dialog.ElapsedSeconds(), 20);
    // A second stop that keeps the stop time changes nothing.
    t.dialog.StopTiming(1);
    t.dialog.UpdateElapsedTime();
    EXPECT_EQ(t.dialog.ElapsedSeconds(), 20);
    // Resetting clears counters and title and restarts the times.
    t.dialog.Counters().sentences = 4;
    t.dialog.SetTitle(QStringLiteral("x"));
    t.dialog.ResetCounters();
    t.dialog.UpdateElapsedTime();
    EXPECT_EQ(t.dialog.Counters().sentences, 0);
    EXPECT_TRUE(t.dialog.Title().isEmpty());
    // The clock still stands at 500 s here. 0 shows that start and stop were both moved to the
    // present: an old start would give 500, and the old pair 20.
    EXPECT_EQ(t.dialog.ElapsedSeconds(), 0);
}

TEST(StatDlg, RecordingSwitchStartsOnAndFollowsItsSetter) {
    StatDlg dialog(StatDlg::IDD, 1);
    EXPECT_TRUE(dialog.Recording());
    dialog.SetRecording(false);
    EXPECT_FALSE(dialog.Recording());
    dialog.SetRecording(true);
    EXPECT_TRUE(dialog.Recording());
}

// Separate dialogs are used, so the English title cannot depend on German labels having been set
// before it.
TEST(StatDlg, LabelsAndTitleFollowTheInterfaceLanguage) {
    StatDlg german(StatDlg::IDD, 0);
    german.SetLabelTexts(0);
    EXPECT_EQ(german.windowTitle(), QStringLiteral("Statistik"));
    StatDlg english(StatDlg::IDD, 1);
    english.SetLabelTexts(1);
    EXPECT_EQ(english.windowTitle(), QStringLiteral("Statistics"));
}

TEST(StatDlg, BackgroundColourGoesToTheText) {
    StatDlg dialog(StatDlg::IDD, 1);
    dialog.SetBackgroundColor(QColor(10, 200, 30));
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("174"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(dialog.BackgroundColor(), QColor(10, 200, 30));
    // Base is the palette role a text edit fills its background with, so the colour has to reach
    // the child control and not only be stored in the dialog.
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(10, 200, 30));
    // An invalid colour leaves the one there.
    dialog.SetBackgroundColor(QColor());
    EXPECT_EQ(text->palette().color(QPalette::Base), QColor(10, 200, 30));
}

TEST(StatDlg, TextFillsTheWindowWhichKeepsItsMinimumSize) {
    StatDlg dialog(StatDlg::IDD, 1);
    const QSize minimum = dialog.minimumSize();
    // With a minimum of 0 the size checks at the end would pass whatever the dialog did.
    EXPECT_GT(minimum.width(), 0);
    dialog.show();
    dialog.resize(minimum.width() + 150, minimum.height() + 80);
    // Lets pending resize and layout events reach the text control before its geometry is read.
    QApplication::processEvents();
    auto* text = dialog.findChild<QPlainTextEdit*>(QStringLiteral("174"));
    ASSERT_NE(text, nullptr);
    // A child's geometry is in its parent's coordinates, so equality with rect() means that the
    // text has no margin on any side.
    EXPECT_EQ(text->geometry(), dialog.rect());
    // Far below the minimum on purpose: Qt has to hold the window at its minimum width and height
    // instead.
    dialog.resize(10, 10);
    QApplication::processEvents();
    EXPECT_GE(dialog.width(), minimum.width());
    EXPECT_GE(dialog.height(), minimum.height());
}

TEST(StatDlg, ClicksAndKeysActivateTheMainWindowAndChangeNothing) {
    QMainWindow main;
    main.show();
    // Created with new because `main` is its parent and deletes it. A stack object would also
    // work, but only if destroyed before its parent.
    auto* dialog = new StatDlg(StatDlg::IDD, 1, &main);
    dialog->SetLabelTexts(1);
    dialog->show();
    dialog->activateWindow();
    QApplication::processEvents();
    auto* text = dialog->findChild<QPlainTextEdit*>(QStringLiteral("174"));
    ASSERT_NE(text, nullptr);
    const QString before = text->toPlainText();
    // Without some text the comparison after the clicks would prove nothing.
    ASSERT_FALSE(before.isEmpty()); // shown on showing
    // Mouse events of a scrolling text control arrive at its viewport, not at the control itself.
    // A double click would normally select the word under it, which the selection check below
    // rules out.
    QTest::mouseDClick(text->viewport(), Qt::LeftButton);
    QTest::keyClick(text, Qt::Key_Delete);
    // Sent to the dialog and not to the text, so keys that arrive at either one are covered.
    QTest::keyClick(dialog, Qt::Key_X);
    // Gives a change of the active window time to be handled before it is checked.
    QApplication::processEvents();
    EXPECT_EQ(text->toPlainText(), before);
    EXPECT_FALSE(text->textCursor().hasSelection());
    EXPECT_EQ(QApplication::activeWindow(), &main);
}

} // namespace
} // namespace lark
