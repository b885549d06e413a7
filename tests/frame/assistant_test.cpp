// The assistant in a real frame with its text views, on the engine's test
// lexicon: the pages that follow a session, what edition and direction cut
// from them, outside values shown as text, every link reaching its command,
// and the options dialog whose every option changes what the program does
// and is still there after a restart.
#include "frame/assistant_pane.h"
#include "loop_fixture.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lexpanes32/options.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/command_registry.h"
#include "platform/help_viewer.h"
#include "platform/res_string.h"
#include "support/dialog_hook.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTabWidget>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>
#include <set>

namespace lark {
namespace {

// Closes every modal dialog that opens while it lives (file dialogs, the
// subject-area dialog), as a user pressing Cancel would.
class CancelModals {
public:
    // The connection names no context object; it ends with m_timer, its sender, so nothing fires
    // once this object is gone. The test itself is blocked while a modal dialog runs, so the
    // closing has to come from a timer served by the dialog's own event loop.
    CancelModals() {
        QObject::connect(&m_timer, &QTimer::timeout, [] {
            // activeModalWidget() may be null, or a modal window that is no QDialog. qobject_cast
            // turns both into null and the tick passes without effect. Each tick rejects at most
            // one dialog, so stacked dialogs go one after another from the top.
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                dialog->reject();
        });
        m_timer.start(20);
    }

private:
    QTimer m_timer;
};

// Fixture with the frame of LoopFrame and its assistant pane. Tests drive the frame through its
// Assi... methods or the pane through Click and OnLink, then read the result back with Shown,
// Links and PageSource. The beep counter tells whether the pane complained about something it was
// given.
class Assistant : public test_support::LoopFrame {
protected:
    // The factories are set through a static call and outlast a single frame: the restart test
    // below builds a second frame without setting them again. The two library calls are different,
    // since that test has to repeat them after _ExitOptionen.
    void BeforeFrame() override {
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        panes.assistant = &CreateAssistantPane;
        CMainFrame::SetPaneFactories(panes);
        lksettings::_InitSatzarchiveCLT({});
        lksettings::InitSpeech({});
    }
    void SetUp() override {
        LoopFrame::SetUp();
        // A fatal failure in the base SetUp only leaves that function. Without this check the next
        // line would go on to use a frame that may not have been made.
        if (HasFatalFailure())
            return;
        // The frame holds its assistant under another type. The cast gives null if the factory
        // made some other pane, and the assertion then stops the test before a helper uses the
        // pointer.
        pane = dynamic_cast<AssiDialog*>(frame->m_pAssistant);
        ASSERT_NE(pane, nullptr);
        // The beep function belongs to the class, not to this pane, and it captures the fixture.
        // TearDown must take it out again, or a later beep would count into a destroyed object.
        AssiDialog::SetBeepFunction([this] { ++beeps; });
        // Links are clicked on the pane as the user sees it.
        frame->resize(1200, 900);
        frame->show();
        // Click works with coordinates of the visible text view. The frame therefore needs its
        // size, the pane has to be in front, and the pending layout events must have run before
        // the first click.
        frame->OnShowPane(257);
        QApplication::processEvents();
    }
    // Both hooks outlive a single test, and the dialog handlers capture locals of the test that
    // set them. They are emptied first, so that nothing the base TearDown does can still call
    // them.
    void TearDown() override {
        AssiDialog::SetBeepFunction({});
        lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>({});
        LoopFrame::TearDown();
    }
    // The page as rendered text: tags are gone and entities are resolved. Tests that care about
    // the markup itself compare PageSource() instead.
    QString Shown() const { return pane->TextControl()->toPlainText(); }
    // The link targets of the page shown, in order.
    QStringList Links() const {
        // A link whose text changes its format halfway consists of several fragments with the same
        // target. removeDuplicates() joins them and keeps the first place of each target, so the
        // order is that of first appearance, and a target linked twice on a page is listed once.
        QStringList links;
        QTextDocument* doc = pane->TextControl()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().isAnchor())
                    links << it.fragment().charFormat().anchorHref();
        links.removeDuplicates();
        return links;
    }
    // Clicks the first link whose target is href, as the user does.
    void Click(const QString& href) {
        QTextDocument* doc = pane->TextControl()->document();
        for (QTextBlock b = doc->begin(); b.isValid(); b = b.next())
            for (auto it = b.begin(); !it.atEnd(); ++it)
                if (it.fragment().charFormat().anchorHref() == href) {
                    QTextCursor c(doc);
                    // One character into the fragment. At its very start the cursor would stand on
                    // the border with the text before it, and the click could land beside the
                    // link.
                    c.setPosition(it.fragment().position() + 1);
                    pane->TextControl()->setTextCursor(c);
                    // Scrolling has to come before cursorRect(), which answers in viewport
                    // coordinates. A link below the visible part would otherwise be clicked at a
                    // point outside the view.
                    pane->TextControl()->ensureCursorVisible();
                    QTest::mouseClick(pane->TextControl()->viewport(), Qt::LeftButton, {},
                                      pane->TextControl()->cursorRect(c).center());
                    // The walk must end here. The click may have made the pane write another page
                    // into this same document, after which the block and fragment iterators are no
                    // longer valid.
                    return;
                }
        // This does not stop the test, so the checks after a missing link still run and report
        // what the page did show.
        ADD_FAILURE() << "no link " << href.toStdString() << " on the page";
    }

    AssiDialog* pane = nullptr;
    int beeps = 0;
};

const QString kText = QStringLiteral("Der Mann ist zu Hause. Der Kunde hat die Rechnung nicht "
                                     "bezahlt. Ich zahle die Zinsen der Bank.");

// Follows one session through its states: 1 ready, 4 text opened, 7 translating, 8 cancelled, then
// 7 again up to 9 finished, and 10 post-editing. Apart from the first, no state is set by the
// test; each comes from the action a user would take.
TEST_F(Assistant, ThePaneFollowsASession) {
    frame->AssiCreatestate(1, true, false);
    EXPECT_EQ(frame->AssiGetState(), 1);
    EXPECT_TRUE(Shown().contains("Larkspire ready")) << Shown().toStdString();
    // The settings block is filled from the current direction and options.
    EXPECT_TRUE(Shown().contains("Source text: German")) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains("Target text: English"));
    EXPECT_TRUE(Shown().contains("Line break as end of sentence (Off)"));
    EXPECT_TRUE(Shown().contains("Word Alternatives: nouns"));
    EXPECT_FALSE(Shown().contains("Unknown"));
    EXPECT_TRUE(Links().contains("cmd:opendoc"));

    SetText(source, kText);
    frame->AssiSourceOpened();
    EXPECT_EQ(frame->AssiGetState(), 4);
    EXPECT_TRUE(Shown().contains("Source text opened"));

    // The delay keeps the run busy after OnTransAll returns. Without it the short text could be
    // finished before state 7 is checked and the cancel link is clicked. It goes back to 0 once
    // the run has ended, so the second run is not slowed down.
    lark::test_support::SetWordDelay(30);
    frame->OnTransAll();
    EXPECT_EQ(frame->AssiGetState(), 7);
    EXPECT_TRUE(Shown().contains("Translation in progress"));
    EXPECT_TRUE(Links().contains("cmd:canceltrans"));
    // The page's own cancel link stops the run as the dialog's button does.
    std::vector<int> executed;
    QObject::connect(frame->Commands(), &CommandRegistry::commandExecuted,
                     [&executed](int id) { executed.push_back(id); });
    Click("cmd:canceltrans");
    // The whole list is compared, so the click must have run this one command and no other. Later
    // commands are added to the same list but are not looked at.
    EXPECT_EQ(executed, std::vector<int>{61416});
    WaitForRun();
    lark::test_support::SetWordDelay(0);
    EXPECT_EQ(frame->AssiGetState(), 8);
    EXPECT_TRUE(Shown().contains("Translation cancelled")) << Shown().toStdString();
    // Five links in their order, counted from the first save link; whatever stands before them on
    // the page does not matter. If that link were missing, the slice could not begin with it and
    // the comparison would fail.
    EXPECT_EQ(Links().mid(Links().indexOf("cmd:savesource"), 5),
              (QStringList{"cmd:savesource", "cmd:savetarget", "cmd:conttrans", "cmd:postedit",
                           "cmd:newtrans"}));

    // The cancelled run may have left part of a translation in the target view. A question raised
    // when the translation starts again is answered Yes, so the second run goes through to its
    // end.
    MessageBoxRecorder replace({IDYES});
    frame->OnTransAll();
    WaitForRun();
    EXPECT_EQ(frame->AssiGetState(), 9);
    EXPECT_TRUE(Shown().contains("Translation finished"));
    Click("cmd:postedit");
    EXPECT_EQ(frame->AssiGetState(), 10);
    EXPECT_TRUE(Shown().contains("Post-editing"));
    EXPECT_TRUE(Links().contains("cmd:pedithelp"));
    EXPECT_EQ(beeps, 0);
}

TEST_F(Assistant, TheSameStateTwiceChangesNothingAndStatusLinesGoToTheHistory) {
    frame->AssiCreatestate(7, false, false);
    frame->AssiSetStatus("first", true);
    frame->AssiSetStatus("second", true);
    // Status lines in quick succession are drawn together, the last one too.
    EXPECT_TRUE(QTest::qWaitFor([this] { return Shown().contains("second"); }, 2000));
    // The snapshot is taken only after the wait above, because a status line is drawn with a
    // delay. Taken earlier, the page could still change by itself and the comparison below would
    // fail for the wrong reason.
    const QString before = pane->PageSource();
    // Asked for the state it is already in, and with the second argument false, the call answers 1
    // and leaves the page alone. With true it draws the page again although the state stays the
    // same.
    EXPECT_EQ(frame->AssiCreatestate(7, false, false), 1);
    EXPECT_EQ(pane->PageSource(), before);
    // A forced refresh that keeps the history shows both lines as history.
    frame->AssiCreatestate(7, true, true);
    EXPECT_TRUE(pane->PageSource().contains("&bull; first<br><br>&bull; second<br><br>"))
        << pane->PageSource().toStdString();
    // Again a forced refresh of state 7, but with the third argument false. That drops the
    // history, so the lines that were just shown as bullets are gone.
    frame->AssiCreatestate(7, true, false);
    EXPECT_FALSE(Shown().contains("first"));
}

TEST_F(Assistant, EditionAndDirectionCutTheirBlocks) {
    // Edition 0 has every block, edition 1 loses only the archive, and edition 2 loses all three.
    // The advanced column stands for two lines of the page, the scenario manager and the
    // dictionary editing.
    struct Case {
        int edition;
        bool archive, dictionaries, advanced;
    } cases[] = {{0, true, true, true}, {1, false, true, true}, {2, false, false, false}};
    for (const Case& c : cases) {
        // Setting the edition does not draw anything by itself. The state stays 1 through the
        // loop, so each refresh has to be forced.
        frame->m_nEdition = c.edition;
        frame->AssiCreatestate(1, true, false);
        const QString page = Shown();
        EXPECT_EQ(page.contains("Sentence Archives:"), c.archive) << c.edition;
        EXPECT_EQ(Links().contains("cmd:showtmdial"), c.archive) << c.edition;
        EXPECT_EQ(page.contains("Dictionaries:"), c.dictionaries) << c.edition;
        EXPECT_EQ(page.contains("Scenario manager:"), c.advanced) << c.edition;
        EXPECT_EQ(page.contains("Edit the dictionary"), c.advanced) << c.edition;
    }
    // The loop ends on edition 2, which cuts blocks from the page. The direction checks below need
    // the full page again.
    frame->m_nEdition = 0;
    // German source (0): the spelling line stands with the source text;
    // German target (7): with the target; neither for English-Italian (2).
    const auto spellingSide = [this] {
        // The side is found by position: before "Target text:" the spelling line belongs to the
        // source, after it to the target. A second occurrence gives "twice", so a page with the
        // line on both sides cannot pass as either.
        const QString page = Shown();
        const qsizetype spelling = page.indexOf("German spelling");
        if (spelling < 0 || page.indexOf("German spelling", spelling + 1) >= 0)
            return spelling < 0 ? QString("none") : QString("twice");
        return spelling < page.indexOf("Target text:") ? QString("source") : QString("target");
    };
    frame->AssiCreatestate(1, true, false);
    EXPECT_EQ(spellingSide(), "source");
    ASSERT_TRUE(frame->ChangeTransDir(7));
    // The page is not refreshed by the test here. ChangeTransDir draws it anew itself, and the
    // state number stays the same while the text changes.
    EXPECT_EQ(frame->AssiGetState(), 1);
    EXPECT_EQ(spellingSide(), "target");
    EXPECT_TRUE(Shown().contains("Source text: French")) << Shown().toStdString();
    // Three answers are ready for the boxes this change of direction may bring up. How many really
    // come is not checked.
    MessageBoxRecorder boxes({IDOK, IDOK, IDOK});
    ASSERT_TRUE(frame->ChangeTransDir(2));
    EXPECT_EQ(spellingSide(), "none");
}

TEST_F(Assistant, PagesComeInTheInterfaceLanguage) {
    SetResourceLanguage(ResLanguage::German);
    // The texts are fetched while the page is built, so a change of language shows only after a
    // refresh, forced because the state is still 1. The link targets are the same in every
    // language.
    frame->AssiCreatestate(1, true, false);
    EXPECT_TRUE(Shown().contains("Larkspire bereit")) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains("Ausgangstext:"));
    EXPECT_TRUE(Links().contains("cmd:spelling"));
    SetResourceLanguage(ResLanguage::French);
    frame->AssiCreatestate(1, true, false);
    EXPECT_TRUE(Shown().contains(QString::fromUtf8("Larkspire est prêt"))) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(QString::fromUtf8("Texte source :")));
    EXPECT_FALSE(Shown().contains("What would you like to do next?"));
    SetResourceLanguage(ResLanguage::English);
    frame->AssiCreatestate(1, true, false);
    EXPECT_TRUE(Shown().contains("Larkspire ready"));
}

TEST_F(Assistant, OutsideNamesShowAsTextAndTheirLinksRunNothing) {
    // The name holds a quote that would end an attribute, a whole link, an entity already written
    // out and an open tag. It must come out letter for letter: if only the angle brackets were
    // escaped, its "&amp;" would read as "&" and the comparison would fail.
    const QString evil = QStringLiteral("x\"><a href=\"exec?/bin/sh\">run</a>&amp;<b>");
    frame->m_strScenario = QStringLiteral("V") + evil;
    lksettings::GetPOptionen()->SetMRUprojekt(lksettings::QESstring(QStringLiteral("P") + evil));
    frame->AssiCreatestate(1, true, false);
    EXPECT_TRUE(Shown().contains(evil.mid(0) + " (Template)")) << Shown().toStdString();
    EXPECT_TRUE(Shown().contains(evil + " (Project)"));
    // A link taken over from one of the names would turn up here with its exec target. Only the
    // program's own cmd targets may be on the page.
    for (const QString& link : Links())
        EXPECT_TRUE(link.startsWith("cmd:")) << link.toStdString();
    // A link to a file the program did not write opens nothing.
    frame->AssiSetStatus(QStringLiteral("<a href=\"exec?/bin/sh\">sh</a>"), false);
    // Unlike the names, a status line is taken as markup, so here the same kind of link does
    // become a real one. The wait makes sure of that first; the click then tests how the pane
    // handles the target, not how it writes the text.
    ASSERT_TRUE(QTest::qWaitFor([this] { return Links().contains("exec?/bin/sh"); }, 2000));
    Click("exec?/bin/sh");
    EXPECT_EQ(beeps, 0);
    EXPECT_EQ(frame->AssiGetState(), 1);
}

TEST_F(Assistant, EveryLinkReachesItsCommand) {
    std::vector<int> executed;
    QObject::connect(frame->Commands(), &CommandRegistry::commandExecuted,
                     [&executed](int id) { executed.push_back(id); });
    // Three helpers keep the loop from hanging on a question: this handler cancels the options
    // dialog, CancelModals rejects other dialogs, and the recorder answers message boxes with No.
    lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>(
        [](lexpanes32::COptionsDialog&) { return false; });
    CancelModals cancel;
    MessageBoxRecorder boxes;
    for (int i = 0; i < 20; ++i)
        boxes.Answer(IDNO);
    SetText(source, kText);
    frame->AssiCreatestate(1, true, false);
    // The rows go straight to OnLink instead of being clicked, so a row does not depend on being
    // on the page shown at the moment.
    for (const auto& row : AssiDialog::LinkTable()) {
        if (row.command == AssiDialog::kMinimise || row.command == 61435)
            continue;
        // Without this a command left over from an earlier row could make the present one pass. A
        // row may run further commands besides its own, which is why the list is searched and not
        // compared as a whole.
        executed.clear();
        pane->OnLink(QStringLiteral("cmd:") + QLatin1String(row.word));
        WaitForRun();
        const bool ran = std::find(executed.begin(), executed.end(), row.command) != executed.end();
        EXPECT_TRUE(ran) << row.word;
    }
    EXPECT_EQ(beeps, 0);
    // The last row closes the program without asking, whatever changed.
    SetText(target, "changed");
    frame->show();
    // Forgets the boxes of the loop above, so that the empty list at the end speaks for the
    // closing alone.
    boxes.Clear();
    pane->OnLink("cmd:close");
    EXPECT_FALSE(frame->isVisible());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(Assistant, TogglesHideTheAssistantMoveItAndHideTheSettings) {
    frame->AssiCreatestate(1, true, false);
    // A switch that hides its own block must leave its link on the page, or there would be no way
    // back. The second click further down uses that link to bring the assistant back before its
    // place is changed.
    Click("cmd:showtovi");
    EXPECT_EQ(frame->toviNeeded, 0);
    EXPECT_FALSE(Shown().contains("Larkspire ready"));
    EXPECT_TRUE(Links().contains("cmd:showtovi"));
    EXPECT_TRUE(Shown().contains("Source text:")); // the settings are still filled
    EXPECT_FALSE(Shown().contains("Unknown"));
    Click("cmd:showtovi");
    Click("cmd:toviontop");
    EXPECT_EQ(frame->toviOnTop, 0);
    // With toviOnTop at 0 the settings come first, so their heading has the smaller position in
    // the text.
    EXPECT_LT(Shown().indexOf("Settings"), Shown().indexOf("Larkspire ready"));
    Click("cmd:showsettings");
    EXPECT_EQ(frame->m_bSettingsActive, 0);
    EXPECT_FALSE(Shown().contains("Source text:"));
    // The closing page stands alone, on top, and the choice is kept.
    frame->AssiCreatestate(11, true, false);
    EXPECT_EQ(frame->toviOnTop, 1);
    // The click above had set toviOnTop to 0. The closing page raises it to 1 for itself, while
    // this member still holds the 0 the user chose.
    EXPECT_EQ(frame->m_bToviOnTopNext, 0);
    EXPECT_TRUE(Shown().contains("Close Larkspire"));
    EXPECT_FALSE(Shown().contains("Settings"));
}

TEST_F(Assistant, TimeLimitLinkOpensItsSectionAndCancellingChangesNothing) {
    int opened = -1;
    lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>(
        [&opened](lexpanes32::COptionsDialog& dialog) {
            // The section is read inside the handler, while the dialog exists. If no dialog
            // opened, the variable would keep its -1 and the check below would fail.
            opened = dialog.CurrentSection();
            // Changes a value and then cancels by returning false. The 2 must reach neither the
            // page nor the engine, which is asked for its own options below.
            dialog.m_searchBreadth->setValue(2);
            return false;
        });
    frame->AssiCreatestate(9, true, false);
    const QString before = pane->PageSource();
    pane->OnLink("cmd:timelimit");
    EXPECT_EQ(opened, lexpanes32::SectionTimeLimit);
    EXPECT_EQ(pane->PageSource(), before);
    relay32::OPTION options;
    relay32::GetOptions(int(g_hTranslator), options);
    EXPECT_EQ(options.searchBreadth, relay32::OPTION().searchBreadth);
}

TEST_F(Assistant, PostEditingHelpOpensTheTopicOfTheEdition) {
    for (const auto& [edition, topic] :
         {std::pair{0, "TranslationPostEdit.html"}, std::pair{2, "TranslationPostEditLite.html"}}) {
        frame->m_nEdition = edition;
        pane->OnLink("cmd:pedithelp");
        EXPECT_TRUE(
            HelpViewer::Instance().CurrentTopic().path().endsWith(QStringLiteral("/en/") + topic))
            << HelpViewer::Instance().CurrentTopic().toString().toStdString()
            << HelpViewer::Instance().LastError().toStdString();
    }
    // The viewer is shared by the whole program and its window may not exist, hence the check.
    // Closing it keeps it from standing in front of the windows of later tests.
    if (QWidget* help = HelpViewer::Instance().Window())
        help->close();
}

TEST_F(Assistant, AutomaticSubjectAreasOffAnsweredNoStillClearsTheFlag) {
    frame->m_bAutoSubjectAreas = 1;
    frame->AssiCreatestate(1, true, false);
    // The pair of tags marks this message as the one about automatic subject areas. Once the flag
    // is cleared, the text between them has to leave the page, while the answer to the box makes
    // no difference to that.
    frame->AssiSetStatus("<_T_AUTOSUBMSG_>Automatic subjects on</_T_AUTOSUBMSG_>", false);
    MessageBoxRecorder boxes({IDNO});
    pane->OnLink("cmd:autosubjareasoff");
    EXPECT_EQ(frame->m_bAutoSubjectAreas, 0);
    EXPECT_FALSE(lksettings::GetPUebersetzer()->GetAutoSetSubjAreas());
    // A new value on the same page is drawn no sooner than the pane's
    // interval after the last one.
    EXPECT_TRUE(
        QTest::qWaitFor([this] { return !Shown().contains("Automatic subjects on"); }, 2000));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
}

// Every option of the dialog: set it, see the program act on it, restart, and
// see it again.
TEST_F(Assistant, EachOptionChangesTheProgramAndSurvivesARestart) {
    // expectEffects reads the options back from the engine, so a translator has to be loaded
    // before the dialog is used.
    ASSERT_TRUE(frame->HandleTransLoading());
    // Returning true accepts the dialog. The values are real changes: the first test shows a fresh
    // page with line breaks off and word alternatives for nouns.
    lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>(
        [](lexpanes32::COptionsDialog& d) {
            d.SubjectBox(9)->setChecked(true); // Law
            d.m_autoSubjects->setChecked(false);
            d.m_lineBreak->setChecked(true);
            d.m_wordAltLevel->setCurrentIndex(0); // off
            d.m_useSentenceAlt->setChecked(false);
            d.m_useGlobalAlt->setChecked(false);
            d.m_idiomThreshold->setValue(55);
            d.m_searchBreadth->setValue(3);
            d.m_speechOut->setChecked(false);
            d.m_readSource->setChecked(true);
            d.m_readTarget->setChecked(true);
            d.m_archiveDoNotTranslate->setChecked(true);
            d.m_archiveProceed->setChecked(true);
            return true;
        });
    frame->AssiCreatestate(1, true, false);
    frame->OnTransOptions();

    // Runs once after the dialog and once after the restart; the trace names the round in each
    // failure. A failed ASSERT leaves only this function, so the caller goes on.
    const auto expectEffects = [this](const char* when) {
        SCOPED_TRACE(when);
        relay32::OPTION options;
        ASSERT_EQ(relay32::GetOptions(int(g_hTranslator), options), relay32::Ok);
        EXPECT_EQ(options.searchBreadth, 3);
        EXPECT_EQ(options.idiomThreshold, 55);
        EXPECT_FALSE(options.flags & relay32::OptWordAlternatives);
        auto list = relay32::GetGlobalSGList(int(g_hTranslator));
        ASSERT_TRUE(list);
        // Works in both directions: the law entry must be selected, and no other entry may be.
        for (const relay32::SGEntry& e : list->entries)
            EXPECT_EQ(e.selected != 0, e.key == "jur") << e.key.toStdString();
        EXPECT_EQ(frame->m_bAutoSubjectAreas, 0);
        EXPECT_EQ(frame->m_nOptionValue, 1);
        // A line break now ends a sentence.
        int lb = -1, rb = -1;
        // "Erste Zeile" and its line break are 12 characters long and the whole text is 24. There
        // is no full stop, so only the option can end the segment at 12 or before.
        frame->MyGetSegment(g_hTranslator, "Erste Zeile\nZweite Zeile", 2, frame->m_nOptionValue,
                            &lb, &rb);
        EXPECT_LE(rb, 12);
        EXPECT_FALSE(frame->SpeechRun().SpeechOut());
        EXPECT_TRUE(frame->SpeechRun().ReadSource());
        EXPECT_TRUE(frame->SpeechRun().ReadTarget());
        EXPECT_TRUE(lksettings::GetPSatzarchiveCLT()->GetDoNotTranslate());
        EXPECT_TRUE(lksettings::GetPSatzarchiveCLT()->GetProceedWithNextSentence());
        const auto* t = lksettings::GetPUebersetzer();
        EXPECT_FALSE(t->GetUseSentenceAlternativesInTranslation());
        EXPECT_FALSE(t->GetUseGlobalAlternativesInTranslation());
        EXPECT_FALSE(frame->Commands()->QueryState(CMainFrame::ID_WA_USE_TRANSLATION).IsEnabled());
        // The settings block tells the new options.
        frame->AssiCreatestate(1, true, false);
        EXPECT_TRUE(Shown().contains("Law")) << Shown().toStdString();
        EXPECT_TRUE(Shown().contains("Word Alternatives (Off)"));
        EXPECT_TRUE(Shown().contains("Line break as end of sentence (On)"));
        EXPECT_TRUE(Shown().contains("Readings weighed per word: 3"));
    };
    expectEffects("after the dialog");
    // Word alternatives off: a translation carries no brace groups.
    SetText(source, "Der Mann ist zu Hause.");
    frame->OnTransAll();
    WaitForRun();
    EXPECT_FALSE(target->Control()->PlainText().contains(u'{'));

    // A restart: the library and the frame made afresh from the stored options.
    lark::test_support::AnswerDialogs<lexpanes32::COptionsDialog>({});
    // The frame goes first because it works with the translator and the options; those follow in
    // turn. The handle is set to -1 so that no stale translator is taken for a loaded one.
    frame.reset();
    relay32::DeleteTranslator(int(g_hTranslator));
    g_hTranslator = -1;
    lksettings::_ExitOptionen();
    // The same directory as before, so the options come from what the first half of the test has
    // stored. Nothing else is carried over.
    test_support::StartTestOptions(dir);
    lksettings::_InitSatzarchiveCLT({});
    lksettings::InitSpeech({});
    frame = std::make_unique<CMainFrame>(&doc);
    // The unique_ptr owns the frame. If closing deleted it as well, it would be destroyed twice.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(frame->LoadFrame());
    // The old pane went with the old frame, so the pointer has to be fetched again before Shown()
    // or Click() is used.
    pane = dynamic_cast<AssiDialog*>(frame->m_pAssistant);
    ASSERT_NE(pane, nullptr);
    frame->RestoreUserSettings();
    ASSERT_TRUE(frame->HandleTransLoading());
    // The pane draws its pages where the user sees them.
    frame->show();
    frame->OnShowPane(257);
    expectEffects("after a restart");
}

} // namespace
} // namespace lark

namespace lark {
namespace {

// Closing with a changed text while another pane stands in the assistant's
// place: the closing page comes up where it is seen, at the first close.
TEST_F(Assistant, ClosingShowsTheClosingPageWhenItsPaneIsHidden) {
    frame->OnShowPane(261); // the statistics in the assistant's place
    QApplication::processEvents();
    // The case only means something if the assistant is really out of sight, so the test stops
    // here if it is not.
    ASSERT_FALSE(frame->AssistantPageVisible());
    {
        // The guard covers just this block. The text is set under it, and the change counter is
        // then set by hand, so the number of changes does not depend on how the text came in.
        SystemModeGuard quiet(source);
        source->Control()->SetText(QStringLiteral("Der Mann ist zu Hause."));
    }
    source->SetChangeCounter(3);
    MessageBoxRecorder boxes;
    // false means that the frame stays open: the first attempt to close only brings up the page
    // with the question.
    EXPECT_FALSE(frame->OnClose());
    QApplication::processEvents();
    EXPECT_TRUE(frame->AssistantPageVisible());
    EXPECT_TRUE(Shown().contains("Close Larkspire"));
    EXPECT_TRUE(boxes.Boxes().empty()) << "the page asks, not a box";
    source->SetChangeCounter(0);
}

} // namespace
} // namespace lark
