/*
 * Checks the main window class with a fresh option store and without starting the whole program:
 * the values its constructor sets, the layout of the splitter, the table of sentence records, and
 * what its destructor releases and stores. Some tests only construct a CMainFrame, others also
 * call LoadFrame, which makes the splitter and the two views. The frame works with global handles
 * and a global failure flag, so the fixture resets them and a test changes them before the step it
 * examines. Small subclasses log the frame's service calls and system commands or count the
 * attributes still alive.
 */
#include "frame/main_frame.h"

#include "app/lk_app.h"
#include "app/lk_doc.h"
#include "controls/lk_splitter_wnd.h"
#include "frame/placeholder_view.h"
#include "model/internal_translation_unit.h"
#include "outside/lksettings/lksettings.h"
#include "outside/memorylink/attribute.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace lark;

namespace {

class Frame : public ::testing::Test {
protected:
    // The settings folder has to be redirected before _InitOptionen opens the store, or the user's
    // own settings would be read and changed. The globals are reset because tests in one process
    // share them: -1 stands for no translator, 0 for no dictionary.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                            lksettings::QESstring("release12"), {}, {}),
                  nullptr);
        lksettings::_InitLKGui({});
        lksettings::_InitUebersetzer({});
        g_bFrameCreateFailed = 0;
        g_hTranslator = -1;
        g_hDictionary = 0;
    }
    void TearDown() override { lksettings::_ExitOptionen(); }
    // A frame made as the application makes it; owned by the test.
    std::unique_ptr<CMainFrame> make() {
        auto frame = std::make_unique<CMainFrame>(&doc);
        // The unique_ptr owns the frame. With this attribute left on, closing the window would
        // delete it a second time; the frames on the stack below clear it for the same reason.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        // EXPECT and not ASSERT, because a failing ASSERT returns without a value, which does not
        // compile in a function that returns one.
        EXPECT_TRUE(frame->LoadFrame());
        return frame;
    }
    QTemporaryDir dir;
    // Frames hold only a pointer to it. As a member of the fixture it outlives the frames made in
    // a test body.
    CLKDoc doc;
};

TEST_F(Frame, TheSplitterFollowsTheStoredArrangement) {
    auto side = make();
    EXPECT_EQ(side->m_wndSplitter->RowCount(), 1);
    EXPECT_EQ(side->m_wndSplitter->ColumnCount(), 2);
    EXPECT_EQ(side->m_wndSplitter->orientation(), Qt::Horizontal);
    EXPECT_EQ(side->m_wndSplitter->GetPane(0, 0), side->GetInputView()->AsView());
    EXPECT_EQ(side->m_wndSplitter->GetPane(0, 1), side->GetOutputView()->AsView());
    side.reset();

    // The option is read while a frame is made, so the change needs a new one. Qt names a splitter
    // by the direction in which its panes line up: one row of two columns is Qt::Horizontal, and
    // the horizontal split with its two rows is Qt::Vertical.
    lksettings::GetPLKGui()->SplitHorizontal(1);
    CLKDoc other;
    CMainFrame stacked(&other);
    stacked.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(stacked.LoadFrame());
    EXPECT_EQ(stacked.m_bSplitHorizontal, 1);
    EXPECT_EQ(stacked.m_bSplitHorizontalNext, 1);
    EXPECT_EQ(stacked.m_wndSplitter->RowCount(), 2);
    EXPECT_EQ(stacked.m_wndSplitter->orientation(), Qt::Vertical);
    EXPECT_EQ(stacked.m_wndSplitter->GetPane(0, 0), stacked.GetInputView()->AsView());
    EXPECT_EQ(stacked.m_wndSplitter->GetPane(1, 0), stacked.GetOutputView()->AsView());
}

TEST_F(Frame, EnlargingGivesTheFirstColumnHalfThePreviousWidth) {
    auto frame = make();
    EXPECT_EQ(frame->geometry().size(), QSize(636, 340));
    frame->show();
    QCoreApplication::processEvents();
    frame->resize(600, 400);
    QCoreApplication::processEvents();
    // Half of what is left beside the handle, so both columns start out equal.
    const int half = (frame->m_wndSplitter->width() - frame->m_wndSplitter->handleWidth()) / 2;
    frame->m_wndSplitter->SetColumnInfo(0, half, 0);
    frame->m_wndSplitter->RecalcLayout();
    ASSERT_EQ(frame->m_wndSplitter->sizes().value(1), half);
    EXPECT_EQ(frame->m_cxClient, 600);
    frame->resize(1000, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_cxClient, 1000);
    // Half of the previous client width, 600 / 2 = 300. A proportional layout would have given the
    // first column nearly 500.
    EXPECT_EQ(frame->m_wndSplitter->sizes().value(0), 300);
    // Shrinking in proportion keeps the proportional share.
    frame->m_wndSplitter->SetColumnInfo(0, 400, 0);
    frame->m_wndSplitter->RecalcLayout();
    // The part of the width that belongs to neither column. It does not shrink with the window, so
    // it is taken off both widths before the proportion is formed. With a border of 10, say, 890 *
    // 400 / 990 = 359.6, and adding 0.5 before the cut gives 360.
    const int border =
        1000 - (frame->m_wndSplitter->sizes().value(0) + frame->m_wndSplitter->sizes().value(1));
    frame->resize(900, 400);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->m_wndSplitter->sizes().value(0),
              int((900.0 - border) * 400 / (1000 - border) + 0.5));
}

TEST_F(Frame, TheFirstSizeOnlyRecordsIt) {
    CMainFrame frame(&doc);
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(frame.m_bSized, 0);
    // Called by hand on a frame without LoadFrame, so there is no splitter yet: the first size
    // must get by without one.
    frame.OnSize(800, 500);
    EXPECT_EQ(frame.m_bSized, 1);
    EXPECT_EQ(frame.m_cxClient, 800);
    EXPECT_EQ(frame.m_cyClient, 500);
}

TEST_F(Frame, ViewGettersAreNullWithoutViews) {
    CMainFrame frame(&doc);
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    // Views exist only after LoadFrame, so code that may run earlier has to check these getters
    // for null.
    EXPECT_EQ(frame.GetInputView(), nullptr);
    EXPECT_EQ(frame.GetOutputView(), nullptr);
}

TEST_F(Frame, ConstructionGivesEveryMemberADefinedValue) {
    // Both options are given values other than the ones a frame falls back on (0 and 1, see the
    // end of the test), so a match shows that the constructor has read them.
    lksettings::GetPOptionen()->GuiLang(4);
    lksettings::GetPUebersetzer()->SetAutoSetSubjAreas(false);
    CMainFrame f(&doc);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(f.isbusy, 1);
    EXPECT_EQ(f.isbusychange, 1);
    EXPECT_EQ(f.m_nGuiLang, 4);
    EXPECT_EQ(f.m_bAutoSubjectAreas, 0);
    EXPECT_EQ(f.m_nEdition, 0);
    EXPECT_EQ(f.m_nRedoSentInfo, -1);
    EXPECT_EQ(f.m_nShownSentence, -2);
    EXPECT_EQ(f.m_nNextGuiLang, -1);
    EXPECT_EQ(f.m_nUsersActiveTMs, -1);
    EXPECT_EQ(f.m_nSentInfoAlloc, 1024);
    EXPECT_EQ(f.m_ppSentInfo.size(), 1024u);
    // Values read before anything sets them start at zero.
    for (int v : {f.m_nRunMode, f.m_nResultStatus, f.m_nOptionValue, f.m_nResultLevel, f.m_bImages,
                  f.m_bMemoryHit, f.SentTab, f.BlockNewCell, f.m_nTrailing, f.m_nLastMenuId,
                  f.m_bPaneExpanded, f.m_nSubjectArea, f.SpellSearch().Range().m_nSpellPos})
        EXPECT_EQ(v, 0);
    EXPECT_EQ(f.m_nBestSubjectArea, -1);
    EXPECT_EQ(f.SpeechRun().Reading(), SpeechReading::None);
    EXPECT_FALSE(f.SpeechRun().RunGoing());
    // Without translator options automatic subject areas are on.
    lksettings::_ExitOptionen();
    CMainFrame bare(&doc);
    bare.setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(bare.m_bAutoSubjectAreas, 1);
    EXPECT_EQ(bare.m_nGuiLang, 0);
}

TEST_F(Frame, SentenceRecordsGrowByBlocks) {
    CMainFrame f(&doc);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    // One record more than a block of 1024 holds, so the last one forces the table to grow to
    // 2048. Index 1024 is the first slot of the new block.
    for (int i = 0; i < 1025; ++i)
        f.NewSentInfo()->source = QString::number(i);
    EXPECT_EQ(f.m_nSentInfo, 1025);
    EXPECT_EQ(f.m_nSentInfoAlloc, 2048);
    EXPECT_EQ(f.m_ppSentInfo[1024]->source, "1024");
    f.DeleteAllSentInfo();
    EXPECT_EQ(f.m_nSentInfo, 0);
    EXPECT_EQ(f.m_ppSentInfo[0], nullptr);
}

// Writes each call with its arguments to a list. The list belongs to the test, because the frame
// owns this object and destroys it before the test reads the calls.
struct Calls : ITranslatorServices {
    explicit Calls(std::vector<QString>* log) : log(log) {}
    void StopDictionaryDialog(long t) override { log->push_back(QString("stopdict %1").arg(t)); }
    void CloseDictionary(long t, long d) override {
        log->push_back(QString("close %1 %2").arg(t).arg(d));
    }
    void StopExportDialog(long t) override { log->push_back(QString("stopexport %1").arg(t)); }
    void DeleteTranslator(long t) override { log->push_back(QString("delete %1").arg(t)); }
    void RegisterTranslator(long t) override { log->push_back(QString("register %1").arg(t)); }
    std::vector<QString>* log;
};

TEST_F(Frame, DestructionReleasesTheTranslatorOnlyWhenOneExists) {
    std::vector<QString> log;
    {
        // SetUp left the translator handle at -1, so the destructor must not call the services at
        // all.
        CMainFrame f(&doc);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.Services().translator = std::make_unique<Calls>(&log);
    }
    EXPECT_TRUE(log.empty());
    g_hTranslator = 5;
    g_hDictionary = 7;
    {
        CMainFrame f(&doc);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.Services().translator = std::make_unique<Calls>(&log);
        f.NewSentInfo();
    }
    // The order counts: dialogs and dictionary are ended while translator 5 still exists, then it
    // is deleted, and -1 is registered in its place.
    EXPECT_EQ(log, (std::vector<QString>{"stopdict 5", "close 5 7", "stopexport 5", "delete 5",
                                         "register -1"}));
    EXPECT_EQ(g_hTranslator, -1);
    EXPECT_EQ(g_hDictionary, 0);
}

TEST_F(Frame, APendingInterfaceLanguageIsStoredAtDestruction) {
    {
        CMainFrame f(&doc);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.m_nNextGuiLang = 1;
    }
    // The store is closed and opened again so that the value is read back from the settings folder
    // and not from memory.
    lksettings::_ExitOptionen();
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
    EXPECT_EQ(lksettings::GetPOptionen()->GuiLang(), 1);
}

// Counts the living instances in a static, since the objects are deleted out of the test's sight.
// The override on the destructor makes the compiler insist on a virtual one in the base class,
// without which deletion through a base pointer would not be counted.
struct CountedAttribute : memorylink::attribute {
    explicit CountedAttribute(const char* name) : attribute(name) { ++alive; }
    ~CountedAttribute() override { --alive; }
    static int alive;
};
int CountedAttribute::alive = 0;

TEST_F(Frame, UnitsTakeTheirAttributesWithThemWhenDeletedOrAtTheEnd) {
    {
        CMainFrame f(&doc);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        for (int i = 0; i < 3; ++i) {
            // Ownership passes with the calls: the unit takes over its attributes and the memory
            // takes over the unit, so the test deletes nothing itself.
            auto* unit = new CInternalTranslationUnit;
            unit->setSourceBoundaries(i * 10, i * 10 + 5);
            unit->setTargetBoundaries(i * 10, i * 10 + 5);
            unit->setUserAttr(new CountedAttribute("_trans_word_alt_bin_"));
            unit->setUserAttr(new CountedAttribute("other"));
            ASSERT_TRUE(f.m_internalTM.addTranslationUnit(unit));
        }
        // Three units with two attributes each make 6; removing one unit leaves 4, and the end of
        // the frame leaves none.
        EXPECT_EQ(CountedAttribute::alive, 6);
        // A unit that goes while the frame lives (an edit, a sentence
        // translated again) takes its attributes with it.
        ASSERT_TRUE(f.m_internalTM.deleteTranslationUnitAt(1));
        EXPECT_EQ(CountedAttribute::alive, 4);
    }
    EXPECT_EQ(CountedAttribute::alive, 0);
}

// Overrides the handler so that a system command is only noted and not carried out.
struct RecordingFrame : CMainFrame {
    using CMainFrame::CMainFrame;
    void OnSysCommand(int command) override { commands.push_back(command); }
    std::vector<int> commands;
};

TEST_F(Frame, AMinimisedFrameLosingActivationPassesItOn) {
    RecordingFrame f(&doc);
    f.setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(f.LoadFrame());
    QWidget other;
    ASSERT_TRUE(f.Commands()->Execute(CMainFrame::ID_SPEECH_STOP));
    f.SetActiveView(f.GetInputView()->AsView(), false);
    f.OnActivate(true, false, false, &other);
    // The cast relies on LoadFrame having made placeholder views here, whose speech state can be
    // read and set.
    EXPECT_EQ(static_cast<PlaceholderTextView*>(f.GetInputView())->SpeechOut(), 0);
    ASSERT_TRUE(f.Commands()->Execute(CMainFrame::ID_SPEECH_ON_OFF));
    // Set back by hand, because the command may already have switched it on. The 1 expected below
    // can then only come from OnActivate.
    static_cast<PlaceholderTextView*>(f.GetInputView())->SetSpeechOut(0);
    f.OnActivate(false, false, false, &other);
    EXPECT_EQ(static_cast<PlaceholderTextView*>(f.GetInputView())->SpeechOut(), 1);
    EXPECT_TRUE(f.commands.empty());
    // Of the three calls only this one reports a minimised frame, and only it may lead to a system
    // command; the list was still empty just before.
    f.OnActivate(false, true, false, &other);
    EXPECT_EQ(f.commands, std::vector<int>{0xF050});
}

TEST_F(Frame, ABarThatFailedEndsTheProgramWhenTheClientIsMade) {
    std::vector<int> codes;
    // The exit function is replaced so that a failed creation records its code and does not end
    // the test process.
    CLKApp::SetExitFunction([&codes](int c) { codes.push_back(c); });
    {
        CLKApp app(EditionTraits{}, nullptr);
        g_bFrameCreateFailed = 1;
        CMainFrame f(&doc);
        f.setAttribute(Qt::WA_DeleteOnClose, false);
        f.LoadFrame();
        g_bFrameCreateFailed = 0;
        // The flag has already been cleared again, so this shows that the application keeps its
        // own record of the failure.
        EXPECT_TRUE(app.CreationFailed()); // the start-up sees it too
    }
    // The function holds a reference to the local list and must not stay installed after the test
    // returns.
    CLKApp::SetExitFunction(nullptr);
    EXPECT_EQ(codes, std::vector<int>{1});
}

} // namespace
