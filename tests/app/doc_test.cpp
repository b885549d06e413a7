/*
 * Checks the document without starting the application: its settings records, the questions asked
 * on closing, saving and mailing, and the lookup of its views. FakeFrame plays the frame during a
 * close, and Views attaches a source and a target view that the document then finds by kind. A
 * recorder answers each message box with the button it was given, so one answer decides the path a
 * close takes. The options are shared by the whole process, so tests that need them call
 * startOptions and the fixture drops them afterwards. The choice dialog is tested on its own at
 * the end.
 */
#include "app/frame_iface.h"
#include "app/lk_doc.h"
#include "frame/placeholder_view.h"
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"
#include "support/shell_recorder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUrlQuery>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// A frame as the document's close check sees it.
class FakeFrame : public ILKFrame {
public:
    CFrameWnd window;
    // The switches below are set by a test before the close; the counters are read after it.
    bool hasAssistant = false;
    bool assistantWindow = false;
    bool running = false;
    int closeMode = 0;
    // Starts at 1 so that the 0 written by ClearCollectStatistics can be told from a call that
    // never came.
    int collect = 1;
    int assistantShown = 0;
    int finished = 0;

    CFrameWnd* FrameWindow() override { return &window; }
    void ClearBusyFlags() override {}
    void OnFillFontBoxes() override {}
    void OnCaretMoved() override {}
    void InitialShowWindow(int) override {}
    // The frame offers no views, so the close check can only reach them through the document.
    ILKTextView* GetInputTextView() override { return nullptr; }
    ILKTextView* GetOutputTextView() override { return nullptr; }
    void ClearCollectStatistics() override { collect = 0; }
    bool IsTranslationRunning() const override { return running; }
    // Ends the run as a real frame would; a second close then sees no translation running.
    void FinishTranslation(ILKTextView*) override {
        ++finished;
        running = false;
    }
    bool HasAssistantPane() const override { return hasAssistant; }
    bool AssistantPageVisible() const override { return assistantWindow; }
    void ShowAssistantForClosing() override { ++assistantShown; }
    int CloseMode() const override { return closeMode; }
    void SetCloseMode(int mode) override { closeMode = mode; }
};

class Document : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
        SetResourceLanguage(ResLanguage::English);
    }
    void TearDown() override { lksettings::_ExitOptionen(); }
    // The general options come first, the GUI options after them. A failed assertion leaves only
    // this helper, not the test that called it.
    void startOptions() {
        ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                            lksettings::QESstring("release12"), {}, {}),
                  nullptr);
        ASSERT_NE(lksettings::_InitLKGui({}), nullptr);
    }
    QTemporaryDir dir;
};

TEST_F(Document, WithoutGuiOptionsTheRecordsKeepTheirDefaults) {
    // Drops options that earlier code in this process may have left, so the document really finds
    // none.
    lksettings::_ExitOptionen();
    CLKDoc doc;
    EXPECT_EQ(doc.m_inputSettings.pageType, 0);
    EXPECT_EQ(doc.m_outputSettings.pageType, 0);
    EXPECT_EQ(doc.m_inputSettings.zoom, 3);
    EXPECT_EQ(doc.m_outputSettings.leftBorder, 0);
}

TEST_F(Document, RecordsAreReadFromAndWrittenBackToTheGuiOptions) {
    startOptions();
    lksettings::CLKGui* gui = lksettings::GetPLKGui();
    gui->GetInputSettings()->SetLeftBorder(500);
    gui->GetInputSettings()->SetZoom(2);
    gui->GetInputSettings()->SetPageType(2);
    gui->GetOutputSettings()->SetZoom(7);
    gui->GetOutputSettings()->SetPortrait(0);
    {
        // The inner scope matters: the records are filled when the document is created and written
        // back when it is destroyed, so the checks after the brace see the result.
        CLKDoc doc;
        EXPECT_EQ(doc.m_inputSettings.leftBorder, 500);
        EXPECT_EQ(doc.m_inputSettings.zoom, 2);
        EXPECT_EQ(doc.m_inputSettings.pageType, 2);
        EXPECT_EQ(doc.m_outputSettings.zoom, 7);
        EXPECT_EQ(doc.m_outputSettings.portrait, 0);
        // The target record starts as a copy of the source record.
        EXPECT_EQ(doc.m_outputSettings.leftBorder, gui->GetOutputSettings()->LeftBorder());
        doc.m_inputSettings.topBorder = 1234;
        doc.m_outputSettings.isPageView = 1;
    }
    EXPECT_EQ(gui->GetInputSettings()->TopBorder(), 1234);
    EXPECT_EQ(gui->GetOutputSettings()->IsPageView(), 1);
    // Written to disk, not only to the object.
    lksettings::_ExitOptionen();
    // Dropping the options and starting them again forces a read from disk.
    startOptions();
    EXPECT_EQ(lksettings::GetPLKGui()->GetInputSettings()->TopBorder(), 1234);
    // The zoom field holds a step and not a percentage; step 6 means 200 percent.
    EXPECT_EQ(ViewSettingsRecord::ZoomPercent(6), 200);
}

// Declare it after its document, so that the views are destroyed first while the document they
// point to still exists.
struct Views {
    explicit Views(CLKDoc* doc) : source(ViewKind::Source, doc), target(ViewKind::Target, doc) {}
    PlaceholderTextView source;
    PlaceholderTextView target;
};

TEST_F(Document, OnlyChangedViewsAreAskedAndEachStateIsSaved) {
    CLKDoc doc;
    Views v(&doc);
    // Inserting text counts as an edit and marks this view as changed; the source view is left
    // untouched.
    v.target.Editor()->insertPlainText("changed");
    FakeFrame frame;
    MessageBoxRecorder boxes{IDNO};
    EXPECT_TRUE(doc.CanCloseFrame(&frame));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(ResString(61247)));
    // Answering No discards the text but still saves the state of both views, including the one
    // nobody was asked about.
    EXPECT_EQ(v.source.SavedStates(), 1);
    EXPECT_EQ(v.target.SavedStates(), 1);
    EXPECT_EQ(frame.collect, 0);
}

TEST_F(Document, CancelInTheFirstQuestionKeepsTheFrameAndSavesNoState) {
    CLKDoc doc;
    Views v(&doc);
    v.source.Editor()->insertPlainText("changed");
    // Both views are changed, yet Cancel in the first question must keep the second from being
    // asked.
    v.target.Editor()->insertPlainText("changed too");
    FakeFrame frame;
    frame.running = true;
    MessageBoxRecorder boxes{IDCANCEL};
    EXPECT_FALSE(doc.CanCloseFrame(&frame));
    EXPECT_EQ(frame.finished, 1); // a running translation was finished first
    // The window stays open: the user learns that the run did stop.
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    EXPECT_EQ(boxes.Boxes()[1].text, ResString(41));
    EXPECT_EQ(boxes.Boxes()[1].style & MB_ICONMASK, MB_ICONINFORMATION);
    // Without a run, a cancelled close says nothing more.
    boxes.Clear();
    // FinishTranslation cleared the running flag, so this second close shows the question alone.
    EXPECT_FALSE(doc.CanCloseFrame(&frame));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(v.source.SavedStates(), 0);
    EXPECT_EQ(v.target.SavedStates(), 0);
}

TEST_F(Document, YesThatCannotSaveKeepsTheFrameOpen) {
    CLKDoc doc;
    Views v(&doc);
    v.source.Editor()->insertPlainText("untitled and changed");
    FakeFrame frame;
    // Yes is answered for a view that never had a file name. The save fails, and a failed save
    // must count like a cancel or the text would be lost.
    MessageBoxRecorder boxes{IDYES};
    EXPECT_FALSE(doc.CanCloseFrame(&frame));
    EXPECT_EQ(v.source.SavedStates(), 0);
}

TEST_F(Document, WithTheAssistantTheFirstCloseShowsItsPageInstead) {
    CLKDoc doc;
    Views v(&doc);
    FakeFrame frame;
    frame.hasAssistant = true;
    MessageBoxRecorder boxes;
    v.target.Editor()->insertPlainText("changed");
    // The first close only sets the close mode to 1 and shows the page; the changed target is not
    // asked about yet.
    EXPECT_FALSE(doc.CanCloseFrame(&frame));
    EXPECT_EQ(frame.closeMode, 1);
    EXPECT_EQ(frame.assistantShown, 1);
    EXPECT_TRUE(boxes.Boxes().empty());
    // The second attempt asks the save questions.
    boxes.Answer(IDNO);
    // With the mode at 1 the page is not shown again and the usual question follows.
    EXPECT_TRUE(doc.CanCloseFrame(&frame));
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // Nothing changed: the first attempt already lets the frame close.
    FakeFrame fresh;
    fresh.hasAssistant = true;
    fresh.assistantWindow = true;
    CLKDoc quiet;
    Views q(&quiet);
    // A document of its own with unchanged views: the assistant alone does not hold the frame
    // open.
    EXPECT_TRUE(quiet.CanCloseFrame(&fresh));
    EXPECT_EQ(fresh.assistantShown, 0);
}

TEST_F(Document, SendingAnUntitledTargetNamesTheAttachmentByItsFormat) {
    CLKDoc doc;
    Views v(&doc);
    v.target.Editor()->setPlainText("Translated text");
    const QString path = dir.path() + "/attachment";
    ASSERT_TRUE(doc.OnSaveDocument(path));
    // The document's name is not the path written to: the text goes to "attachment" while the name
    // becomes that of the mail attachment.
    EXPECT_EQ(doc.GetPathName(), "Mail.TXT");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "Translated text");
    // An RTF target.
    const QString rtf = dir.path() + "/in.rtf";
    QFile r(rtf);
    ASSERT_TRUE(r.open(QIODevice::WriteOnly));
    r.write("x");
    r.close();
    // The content is no real RTF; the point is that the target now has a file name, which the
    // document takes over in place of the mail name.
    ASSERT_TRUE(v.target.LoadFileByName(rtf, false));
    ASSERT_TRUE(doc.OnSaveDocument(dir.path() + "/again"));
    EXPECT_EQ(doc.GetPathName(), QFileInfo(rtf).absoluteFilePath());
}

TEST_F(Document, AFailedSaveIsReportedAsAFailure) {
    CLKDoc doc;
    Views v(&doc);
    v.target.Editor()->setPlainText("text");
    MessageBoxRecorder boxes;
    // The parent folders do not exist, so the file cannot be created. The failure must reach both
    // the user, as a message, and the caller, as false.
    EXPECT_FALSE(doc.OnSaveDocument(dir.path() + "/no/such/folder/mail.txt"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61215));
    EXPECT_EQ(boxes.Boxes()[0].caption, "Larkspire");
}

TEST_F(Document, MailIsWrittenIntoAPrivateFolderAndNeverThroughALink) {
    // Another user got there first: the old fixed folder holds a link to a
    // file the mail must not overwrite.
    const QByteArray oldTmp = qgetenv("TMPDIR");
    // The temporary folder is moved into the fixture's own, so the prepared link lies where a
    // fixed mail folder would be.
    qputenv("TMPDIR", dir.path().toUtf8());
    const QString victim = dir.path() + "/victim.txt";
    QFile v0(victim);
    ASSERT_TRUE(v0.open(QIODevice::WriteOnly));
    v0.write("keep me");
    v0.close();
    ASSERT_TRUE(QDir(dir.path()).mkdir("larkspire-mail"));
    ASSERT_TRUE(QFile::link(victim, dir.path() + "/larkspire-mail/Mail.TXT"));

    CLKDoc doc;
    Views v(&doc);
    v.target.Editor()->setPlainText("Translated text");
    ShellRecorder shell;
    EXPECT_TRUE(doc.OnFileSendMail());
    QFile v1(victim);
    ASSERT_TRUE(v1.open(QIODevice::ReadOnly));
    EXPECT_EQ(v1.readAll(), "keep me");
    ASSERT_EQ(shell.Requests().size(), 1u);
    // The path of the attachment is known only from the mail request, where it is encoded as part
    // of the URL.
    const QString attached =
        QUrlQuery(shell.Requests()[0].url).queryItemValue("attach", QUrl::FullyDecoded);
    const QFileInfo file(attached);
    EXPECT_EQ(file.fileName(), "Mail.TXT");
    EXPECT_FALSE(file.isSymLink());
    EXPECT_NE(file.absolutePath(), dir.path() + "/larkspire-mail");
    // Only the read and write bits of group and others are compared; none of them may be set,
    // while the owner's are left open.
    EXPECT_EQ(QFileInfo(file.absolutePath()).permissions() &
                  (QFile::ReadGroup | QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther),
              QFileDevice::Permissions());
    QFile sent(attached);
    ASSERT_TRUE(sent.open(QIODevice::ReadOnly));
    EXPECT_EQ(sent.readAll(), "Translated text");
    // A link planted in our own folder later is removed, not written through.
    sent.close();
    ASSERT_TRUE(QFile::remove(attached));
    ASSERT_TRUE(QFile::link(victim, attached));
    // The second mail uses the same path again and must put a real file in place of the link.
    EXPECT_TRUE(doc.OnFileSendMail());
    // The file is still open from the first check, so it is rewound before being read again.
    ASSERT_TRUE(v1.seek(0));
    EXPECT_EQ(v1.readAll(), "keep me");
    EXPECT_FALSE(QFileInfo(attached).isSymLink());
    // The variable belongs to the whole process, and its folder disappears with the fixture.
    qputenv("TMPDIR", oldTmp);
}

TEST_F(Document, ViewGettersFindTheViewsByKind) {
    CLKDoc doc;
    EXPECT_EQ(doc.GetInputView(), nullptr);
    EXPECT_EQ(doc.GetOutputView(), nullptr);
    // Creating a view with the document is enough to attach it; the source getter must still
    // return null and not the other view.
    PlaceholderTextView target(ViewKind::Target, &doc);
    EXPECT_EQ(doc.GetInputView(), nullptr);
    EXPECT_EQ(doc.GetOutputView(), &target);
}

// The buttons are found by object name and their results do not follow their order: 141 gives 3,
// 142 gives 0 and 143 gives 1.
TEST(ChoiceDialog, OkAnswersByTheCheckedButton) {
    const struct {
        const char* button;
        int result;
    } cases[] = {{"141", 3}, {"142", 0}, {"143", 1}};
    for (const auto& c : cases) {
        CChoiceDlg dlg;
        dlg.findChild<QRadioButton*>(c.button)->setChecked(true);
        dlg.OnOK();
        EXPECT_EQ(dlg.Result(), c.result) << c.button;
    }
    CChoiceDlg preset;
    EXPECT_TRUE(preset.findChild<QRadioButton*>("141")->isChecked());
    // With no button checked OK leaves the dialog open.
    auto* b = preset.findChild<QRadioButton*>("141");
    // An exclusive radio button cannot be unchecked from code while it is the checked one, so the
    // exclusivity is switched off first.
    b->setAutoExclusive(false);
    b->setChecked(false);
    preset.OnOK();
    // -1 stands for a dialog that has not been answered.
    EXPECT_EQ(preset.Result(), -1);
}

} // namespace
