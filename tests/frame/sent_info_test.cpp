// The sentence-information pane and the long-text road in a real frame with
// its text views, on the engine's test lexicon: the pane follows the caret
// after a run, a translation chosen in it replaces only its own sentence,
// and the whole-text command hands a long text file to the worker under the
// long-text dialog.
#include "frame/sent_info_pane.h"
#include "loop_fixture.h"
#include "outside/lksettings/lksettings.h"
#include "panes/long_text/fast_trans.h"
#include "panes/long_text/html_dlg.h"
#include "panes/long_text/long_text_service.h"
#include "platform/res_string.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QDockWidget>
#include <QFileInfo>
#include <QPushButton>
#include <QStyle>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTimer>

namespace lark {
namespace {

// Fixture for the pane tests. Translate fills the frame's records, Caret moves through them, and
// Shown and LastRecord tell what the pane made of it. The pane pointer is borrowed from the frame,
// so it is good only between SetUp and TearDown.
class SentInfoFrame : public test_support::LoopFrame {
protected:
    // The factories are static state of CMainFrame and are set here, ahead of the frame, so that
    // the frame has a real sentence pane for SetUp to find.
    void BeforeFrame() override {
        LoopFrame::BeforeFrame();
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        panes.sentInfo = &CreateSentInfoPane;
        CMainFrame::SetPaneFactories(panes);
    }
    void SetUp() override {
        LoopFrame::SetUp();
        // An ASSERT that fails in the base SetUp leaves only that function. Without this check the
        // lines below would go on with a frame that may not be there.
        if (HasFatalFailure())
            return;
        // The tests compare the pane's messages with English literals such as "Alternative
        // selected.".
        SetResourceLanguage(ResLanguage::English);
        pane = dynamic_cast<CSentInfoDlg*>(frame->m_pSentInfoDlg);
        ASSERT_NE(pane, nullptr);
        frame->show();
        frame->OnShowPane(260);
        ASSERT_TRUE(QTest::qWaitFor([this] { return pane->isVisible(); }, 2000));
    }
    // The word delay and the memory probe are set by the long-text tests and do not belong to one
    // frame. Left in place they would slow later tests or make their texts count as long.
    void TearDown() override {
        lark::test_support::SetWordDelay(0);
        CMainFrame::SetAvailableMemoryProbe({});
        LoopFrame::TearDown();
    }
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    // The caret into a view, as the user puts it there.
    void Caret(CLKView* view, int at) {
        frame->SetActiveView(view, false);
        view->SetSelection(at, at);
        // Called directly, so that the pane has caught up by the time Caret returns and the tests
        // can look at it without waiting.
        frame->OnTNPosChanged();
    }
    void Translate(const QString& text) {
        SetText(source, text);
        frame->OnTransAll();
        WaitForRun();
    }
    QString Shown() const { return pane->TextControl()->toPlainText(); }
    // The middle keeps the caret away from the borders, where two neighbouring sentences meet: a
    // field from 20 to 50 gives 35. A record whose field is gone fails the expectation.
    int SourceMiddle(const SentInfo* record) {
        FieldRange range;
        EXPECT_TRUE(source->Control()->GetFieldRange(record->sourceField, &range));
        return (range.start + range.end) / 2;
    }
    // The range is read from the view at each call, so the position is still right after earlier
    // edits have moved the sentence.
    int TargetMiddle(const SentInfo* record) {
        FieldRange range;
        EXPECT_TRUE(target->Control()->GetFieldRange(record->targetField, &range));
        return (range.start + range.end) / 2;
    }

    CSentInfoDlg* pane = nullptr;
};

const QString kThree = QStringLiteral(
    "Das Haus ist groß. Der Kunde hat die Rechnung noch nicht bezahlt. Die Tür ist groß.");

TEST_F(SentInfoFrame, TheCaretInEitherViewShowsItsSentencesRecord) {
    Translate(kThree);
    ASSERT_EQ(frame->m_nSentInfo, 3);
    for (CLKView* view : {source, target}) {
        SCOPED_TRACE(view == source ? "source" : "target");
        // After the run the pane shows record 2. The order 1, 0, 2, gone through for both views,
        // never asks for the record already shown, so each check needs the caret to have had an
        // effect.
        for (int i : {1, 0, 2}) {
            const SentInfo* record = frame->m_ppSentInfo[size_t(i)];
            Caret(view, view == source ? SourceMiddle(record) : TargetMiddle(record));
            EXPECT_EQ(pane->LastRecord(), record) << i;
            EXPECT_TRUE(Shown().contains(record->source.trimmed())) << Shown().toStdString();
            EXPECT_TRUE(Shown().contains(record->translations.first().trimmed()));
            EXPECT_FALSE(Shown().contains(QStringLiteral("was edited")));
        }
    }
    // A translation edited by the user says so in the red line.
    const SentInfo* first = frame->m_ppSentInfo[0];
    {
        SystemModeGuard quiet(target);
        // Start and end are equal, so ReplaceSelection inserts "xx" in the middle of the
        // translation and removes nothing. The rest of the sentence stays in its field.
        target->SetSelection(TargetMiddle(first), TargetMiddle(first));
        target->Control()->ReplaceSelection(QStringLiteral("xx"));
    }
    // The detour through the second sentence makes the return to the first a change of record,
    // whatever the pane showed before, so its page is built from the edited text.
    Caret(source, SourceMiddle(frame->m_ppSentInfo[1]));
    Caret(source, SourceMiddle(first));
    EXPECT_TRUE(Shown().contains(QStringLiteral("The translation was edited.")));
}

// During a run the pane is not built anew for every sentence; the run's
// last sentence is the one it shows when the run is over.
TEST_F(SentInfoFrame, ARunEndsWithItsLastSentenceShown) {
    QString text;
    for (int i = 0; i < 11; ++i)
        text +=
            i % 2 ? QStringLiteral("Das Haus ist groß. ") : QStringLiteral("Die Tür ist groß. ");
    // This sentence differs from the eleven before it, so its words in the pane can come only from
    // the twelfth record, at index 11.
    text += QStringLiteral("Der Kunde hat die Rechnung noch nicht bezahlt.");
    Translate(text);
    ASSERT_EQ(frame->m_nSentInfo, 12);
    const SentInfo* last = frame->m_ppSentInfo[11];
    EXPECT_EQ(pane->LastRecord(), last);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Rechnung noch nicht bezahlt")))
        << Shown().toStdString();
}

// The pane's pages take the assistant's style sheet (its link colour), and
// a floating pane shown goes to the top-right corner of the main window.
TEST_F(SentInfoFrame, ThePaneLooksLikeTheAssistantAndStandsInTheFramesCorner) {
    // The misspelt "Rechnng" gives the pane a word to link to uwordsdlg, and the colour of that
    // link is what is examined below.
    Translate(QStringLiteral("Der Kunde hat die Rechnng nicht bezahlt."));
    ASSERT_GE(frame->m_nSentInfo, 1);
    Caret(source, 3);
    ASSERT_TRUE(Shown().contains(QStringLiteral("Rechnng"))) << Shown().toStdString();
    // Stays an invalid colour if no such link is found, and the comparison then fails instead of
    // passing unnoticed.
    QColor link;
    QTextDocument* document = pane->TextControl()->document();
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            if (it.fragment().charFormat().anchorHref().contains(u"uwordsdlg"))
                link = it.fragment().charFormat().foreground().color();
    EXPECT_EQ(link, QColor(0x00, 0x33, 0x99));

    auto* dock = qobject_cast<QDockWidget*>(pane->parentWidget());
    ASSERT_NE(dock, nullptr);
    frame->setGeometry(100, 80, 900, 700);
    dock->setFloating(true);
    // The pane starts away from the expected corner and hidden, so only OnShowPane can have put it
    // where the checks want it.
    dock->move(0, 0);
    dock->hide();
    frame->OnShowPane(260);
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane->isVisible(); }, 2000));
    // The pane keeps the width of a scroll bar from the right and top edges. With no window border
    // the frame's right edge is 100 + 900 - 1 = 999, and an extent of 16 puts the pane's right
    // edge at 983.
    const int extent = pane->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    EXPECT_EQ(dock->frameGeometry().right(), frame->frameGeometry().right() - extent);
    EXPECT_EQ(dock->frameGeometry().top(), frame->frameGeometry().top() + extent);
}

TEST_F(SentInfoFrame, MarkupInASentenceShowsAsTextAndLinksNothing) {
    Translate(QStringLiteral("Das Haus <a href=\"cmd:exec?/bin/sh\">hier</a> ist groß."));
    ASSERT_GE(frame->m_nSentInfo, 1);
    Caret(source, 3);
    const SentInfo* record = frame->m_ppSentInfo[0];
    ASSERT_EQ(pane->LastRecord(), record);
    // Makes sure that the markup reached the record. If it had been lost on the way, the search
    // for links below would find nothing and prove nothing.
    ASSERT_TRUE(record->source.contains(QStringLiteral("<a href=\"cmd:exec")));
    EXPECT_TRUE(Shown().contains(record->source.trimmed())) << Shown().toStdString();
    QTextDocument* document = pane->TextControl()->document();
    // The word "exec" is allowed in the visible text, so the link address of each fragment is
    // examined and not the text itself.
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        for (auto it = b.begin(); !it.atEnd(); ++it)
            EXPECT_FALSE(it.fragment().charFormat().anchorHref().contains(u"exec"));
}

TEST_F(SentInfoFrame, ChoosingAnotherTranslationReplacesOnlyThatSentence) {
    // The engine keeps its further translations of each sentence.
    lksettings::GetPUebersetzer()->SetOpt(lksettings::GetPUebersetzer()->GetOpt() | 4);
    // The first and last sentences are alike. A replacement that searched the whole target for the
    // old wording could hit the first one, so the record's field has to decide.
    const QString text = QStringLiteral("Das Haus ist groß. Der Kunde zahlt. Das Haus ist groß.");
    Translate(text);
    ASSERT_EQ(frame->m_nSentInfo, 3);
    const SentInfo* last = frame->m_ppSentInfo[2];
    ASSERT_GE(last->translations.size(), 2) << "no further translation of the sentence";
    const QString before = Text(target);
    const QString original = last->translations.at(0).trimmed();
    const QString other = last->translations.at(1).trimmed();
    // With two equal translations a replacement could not be seen, and the checks below would mean
    // nothing.
    ASSERT_NE(original, other);

    // The link carries only an index into the translations. The sentence it applies to is the one
    // the pane shows, so the caret has to be put there first.
    Caret(target, TargetMiddle(last));
    ASSERT_EQ(pane->LastRecord(), last);
    ASSERT_TRUE(pane->HandleLink(QStringLiteral("cmd:alternative?1")));
    const QString after = Text(target);
    // The first sentence reads as the last one did and stays as it was.
    EXPECT_TRUE(after.startsWith(original)) << after.toStdString();
    EXPECT_TRUE(after.trimmed().endsWith(other)) << after.toStdString();
    // One occurrence less, for example from two to one: the last sentence changed and its twin did
    // not.
    EXPECT_EQ(after.count(original), before.count(original) - 1);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Alternative selected.")));

    // The shown one again: nothing changes.
    pane->HandleLink(QStringLiteral("cmd:alternative?1"));
    EXPECT_EQ(Text(target), after);
    EXPECT_TRUE(Shown().contains(QStringLiteral("Original selected.")));
    // And back to the engine's first.
    pane->HandleLink(QStringLiteral("cmd:alternative?0"));
    // The whole text is compared, spaces included, so going there and back may not add or lose a
    // character around the sentence.
    EXPECT_EQ(Text(target), before);
    // The sentence's field still covers it: the caret finds its record.
    Caret(target, TargetMiddle(frame->m_ppSentInfo[1]));
    // Two characters before the end of the trimmed text is still inside the last sentence. The
    // caret was in the second one just before, so the pane has to look the record up again.
    Caret(target, int(Text(target).trimmed().size()) - 2);
    EXPECT_EQ(pane->LastRecord(), last);
}

TEST_F(SentInfoFrame, ATranslationNoLongerInItsSentenceGoesToTheClipboard) {
    // The bit is added to the options already set, which leaves the others alone, and it is set
    // before the run that has to deliver the further translations.
    lksettings::GetPUebersetzer()->SetOpt(lksettings::GetPUebersetzer()->GetOpt() | 4);
    Translate(QStringLiteral("Das Haus ist groß. Die Tür ist groß."));
    const SentInfo* first = frame->m_ppSentInfo[0];
    ASSERT_GE(first->translations.size(), 2);
    Caret(target, TargetMiddle(first));
    // The user rewrote the sentence.
    {
        FieldRange range;
        ASSERT_TRUE(target->Control()->GetFieldRange(first->targetField, &range));
        SystemModeGuard quiet(target);
        // The last two characters of the field stay. The translation's wording is gone, but the
        // field is not emptied.
        target->SetSelection(range.start, range.end - 2);
        target->Control()->ReplaceSelection(QStringLiteral("Rewritten"));
    }
    // Taken after the rewriting, so the comparison shows that the link leaves the user's own words
    // alone and puts the chosen translation on the clipboard instead.
    const QString before = Text(target);
    pane->HandleLink(QStringLiteral("cmd:alternative?1"));
    EXPECT_EQ(Text(target), before);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), first->translations.at(1).trimmed());
    EXPECT_TRUE(Shown().contains(ResString(61442)));
}

TEST_F(SentInfoFrame, AnEarlySentenceShowsItsFurtherTranslationsAfterALongerRun) {
    lksettings::GetPUebersetzer()->SetOpt(lksettings::GetPUebersetzer()->GetOpt() | 4);
    QStringList sentences;
    // Twenty pairs make 40 sentences. The first record must still have all its translations after
    // 39 more have been handled.
    for (int i = 0; i < 20; ++i)
        sentences << QStringLiteral("Das Haus ist groß.") << QStringLiteral("Der Kunde zahlt.");
    Translate(sentences.join(u' '));
    ASSERT_EQ(frame->m_nSentInfo, 40);
    const SentInfo* first = frame->m_ppSentInfo[0];
    ASSERT_GE(first->translations.size(), 2) << "no further translation of the sentence";
    Caret(target, TargetMiddle(first));
    ASSERT_EQ(pane->LastRecord(), first);
    const QString shown = Shown();
    for (const QString& translation : first->translations) {
        EXPECT_FALSE(translation.trimmed().isEmpty());
        EXPECT_TRUE(shown.contains(translation.trimmed())) << translation.toStdString();
    }
    EXPECT_NE(first->translations.at(1), first->translations.at(0));
}

// The record keeps further translations as what differs from the first:
// each reads back whole, whatever it shares with the first.
TEST(SentTranslations, EachTranslationReadsBackAsItWasGiven) {
    // The lists vary what is shared with the first entry: "The house is large." has its first 13
    // characters and the full stop in common, others only a beginning, only an end, everything or
    // nothing. With "aaaa" and "aa" the common beginning and the common end are both two long and
    // must not be counted twice. The last entry has 70001 characters, more than a 16-bit length
    // can hold.
    const QList<QStringList> cases = {
        {},
        {QStringLiteral("The house is big.")},
        {QStringLiteral("The house is big."), QStringLiteral("The house is large."),
         QStringLiteral("The building is big."), QStringLiteral("The house is big."),
         QStringLiteral("The house"), QStringLiteral("The house is big. Really."),
         QStringLiteral("house is big."), QString(), QStringLiteral("Something else.")},
        {QString(), QStringLiteral("Not empty."), QString()},
        {QStringLiteral("aaaa"), QStringLiteral("aa"), QStringLiteral("aaaaaa"),
         QStringLiteral("aba")},
        {QStringLiteral("Ünïcödé – 家"), QStringLiteral("Ünïcödé — 家"),
         QString(70000, u'x') + QStringLiteral("!")},
    };
    for (const QStringList& list : cases) {
        SentTranslations kept;
        for (const QString& t : list)
            kept << t;
        // Reading back is tested after squeezing, which may not change what the list returns.
        kept.squeeze();
        ASSERT_EQ(kept.size(), list.size());
        EXPECT_EQ(kept.toList(), list) << list.join(u'|').left(200).toStdString();
        // An index one past the end gives an empty string. For the empty list that is index 0.
        EXPECT_EQ(kept.value(list.size()), QString());
        // Built from the whole list at once, the translations must read the same as when appended
        // one by one.
        const SentTranslations copied(list);
        EXPECT_EQ(copied.join(u'|'), list.join(u'|'));
    }
}

// The whole-text command on a long text file, through the long-text dialog.
class LongTextRoad : public SentInfoFrame {
protected:
    void SetUp() override {
        SentInfoFrame::SetUp();
        if (HasFatalFailure())
            return;
        // The lambda reads g_hTranslator when it is called, so the service works with the
        // translator of that moment and not with the one present during SetUp.
        frame->Services().longText =
            std::make_unique<LongTextTranslation>([] { return g_hTranslator; });
        // Little free memory: every text above 500 lines and stops is long.
        CMainFrame::SetAvailableMemoryProbe([] { return quint64(0); });
    }
    // Runs the command; act is called with the dialog while it is open.
    void RunWithDialog(const std::function<bool(CFastTrans&)>& act) {
        // OnTransAll does not return while the modal dialog is open, so the test acts from a timer
        // that fires inside the dialog's event loop. If act returns true it is called again at the
        // next tick. Before it returns false it must have clicked something that lets the dialog
        // end, or the command would never come back.
        QTimer timer;
        QPointer<CFastTrans> seen;
        timer.setInterval(20);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<CFastTrans*>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // The file names are copied at first sight, before act can close the dialog, because
            // the tests look for the files when the dialog is gone.
            if (!seen) {
                seen = dialog;
                source_ = dialog->m_strSource;
                target_ = dialog->m_strTarget;
            }
            if (!act(*dialog))
                timer.stop();
        });
        timer.start();
        frame->OnTransAll();
        timer.stop();
        // Without a dialog source_ stays empty, so a test can tell that the road was never
        // offered.
        dialogSeen = !source_.isEmpty();
    }
    QString source_, target_;
    bool dialogSeen = false;
};

TEST_F(LongTextRoad, LongDeIsOfferedTheRoadAndCanBeCancelledHalfWayWithoutAFileLeft) {
    const QString path = QStringLiteral(LARK_SAMPLES "/long-de.txt");
    ASSERT_TRUE(source->LoadFile(path, kFormatAnsiText));
    ASSERT_GT(Text(source).size(), 100000);
    // Slows the engine down, so that the timer sees steps of the progress before the translation
    // is finished.
    lark::test_support::SetWordDelay(1);
    MessageBoxRecorder boxes({IDYES});
    QStringList progress;
    bool started = false;
    RunWithDialog([&](CFastTrans& dialog) {
        // The first tick only starts the translation; the later ticks watch its progress.
        if (!started) {
            started = true;
            dialog.findChild<QPushButton*>(QStringLiteral("106"))->click();
            return true;
        }
        const QString shown = dialog.ProgressText();
        // Only a changed text is recorded, so two entries mean that the progress really moved.
        if (progress.isEmpty() || progress.last() != shown)
            progress << shown;
        // The percent sign is cut off before the comparison: "3%" gives 3 and waits, "7%" gives 7
        // and cancels. At "100%" there is no half-way left to cancel.
        if (shown.chopped(1).toInt() >= 5 && shown != u"100%") {
            dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
            return false;
        }
        return true;
    });
    ASSERT_TRUE(dialogSeen);
    EXPECT_TRUE(source_.startsWith(QDir::tempPath())) << source_.toStdString();
    EXPECT_GE(progress.size(), 2) << progress.join(u' ').toStdString();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Are you sure?"));
    // Stopped: the target is untouched, the road's folder and files are gone
    // and no sentence went through the loop.
    EXPECT_TRUE(Text(target).trimmed().isEmpty());
    EXPECT_FALSE(QFile::exists(target_));
    EXPECT_FALSE(QFile::exists(source_));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(source_).path()));
    EXPECT_EQ(frame->m_nSentInfo, 0);
    // A cancelled road must also leave the frame free for the next command.
    EXPECT_EQ(frame->isbusy, 0);
}

TEST_F(LongTextRoad, AFinishedFileTranslationReplacesTheTarget) {
    QString text;
    // 300 line ends and 300 full stops make 600, which is above the limit of 500 that applies with
    // no free memory.
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Der Kunde hat die Rechnung noch nicht bezahlt.\n");
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("long.txt"));
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("Alter Text auf der Platte.\n");
    }
    // The view's text, not the stored file, is what gets translated.
    SetText(source, text);
    source->SetFilePath(path);
    // The value that goes with line breaks ending a sentence, as each line here is a sentence of
    // its own.
    frame->m_nOptionValue = 1;
    RunWithDialog([&](CFastTrans& dialog) {
        dialog.findChild<QPushButton*>(QStringLiteral("107"))->click();
        return false;
    });
    ASSERT_TRUE(dialogSeen);
    const QString result = Text(target);
    EXPECT_TRUE(result.startsWith(QStringLiteral("The customer has")))
        << result.left(100).toStdString();
    // One hit for each source line: none was lost and none was translated twice.
    EXPECT_EQ(result.count(QStringLiteral("The customer")), 300);
    EXPECT_FALSE(result.contains(QStringLiteral("<br>")));
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(source_).path()));
    EXPECT_EQ(frame->m_nSentInfo, 0);
}

TEST_F(LongTextRoad, DecliningTheRoadRunsTheLoop) {
    QString text;
    for (int i = 0; i < 300; ++i)
        text += QStringLiteral("Das Haus ist groß.\n");
    SetText(source, text);
    // No such file exists and the extension is in capitals. The dialog must be offered all the
    // same, as the text comes from the view.
    source->SetFilePath(QStringLiteral("/nonexistent/long.TXT"));
    RunWithDialog([&](CFastTrans& dialog) {
        // Pressed before anything was started, this button declines the road. During a translation
        // the same button asks and then stops it.
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
        return false;
    });
    ASSERT_TRUE(dialogSeen);
    // The loop's work goes on after the command has returned, so the records may be counted only
    // when the run is over.
    WaitForRun();
    EXPECT_EQ(frame->m_nSentInfo, 300);
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(source_).path()));
}

TEST_F(SentInfoFrame, TheHtmlCommandOpensItsDialogOnlyWhenNotBusy) {
    CommandRegistry* commands = frame->Commands();
    ASSERT_NE(commands, nullptr);
    int opened = 0;
    QTimer timer;
    timer.setInterval(20);
    // Closes the dialog from inside its own event loop; otherwise Execute would not return.
    QObject::connect(&timer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<CHtmlDlg*>(QApplication::activeModalWidget())) {
            ++opened;
            EXPECT_EQ(dialog->parentWidget(), frame.get());
            dialog->findChild<QPushButton*>(QStringLiteral("2"))->click();
        }
    });
    timer.start();
    EXPECT_TRUE(commands->Execute(CMainFrame::ID_TRANSLATE_HTML_FILE));
    EXPECT_EQ(opened, 1);
    frame->isbusy = 1;
    EXPECT_FALSE(commands->Execute(CMainFrame::ID_TRANSLATE_HTML_FILE));
    // The direct call goes past the registry's check, so the handler has to refuse by itself while
    // the frame is busy. The timer is still running: a dialog opened by mistake would be counted
    // and closed instead of blocking the test.
    frame->OnTranslateHtmlFile();
    frame->isbusy = 0;
    timer.stop();
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace lark
