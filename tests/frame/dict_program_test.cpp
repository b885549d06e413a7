// Look Up / Edit Word in a real frame on the engine's test lexicon: the
// word and sentence of either view reach the dictionary program (a window of
// the class answering in a thread, or a start from the program folder), and
// an entry made there changes the next translation.
#include "loop_fixture.h"
#include "outside/lexwright/dict_dialog.h"
#include "outside/lexwright/tovak_request.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/lexwright/user_entry_dialog.h"
#include "support/dialog_hook.h"
#include "support/local_window_thread.h"
#include "support/shell_recorder.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

namespace lark {
namespace {

using test_support::ServerThread;

const QString kClass = QString::fromLatin1(lexwright::kTovakWindowClass);

class DictProgram : public test_support::LoopFrame {
protected:
    void BeforeFrame() override {
        test_support::LoopFrame::BeforeFrame();
        // The user dictionary of this test alone.
        m_savedData = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", data.path().toUtf8());
        CMainFrame::SetTovakStartWait(0);
    }
    void TearDown() override {
        lexwright::StopDictDlg(0);
        lark::test_support::AnswerDialogs<lexwright::UserEntryDialog>({});
        test_support::LoopFrame::TearDown();
        qputenv("XDG_DATA_HOME", m_savedData);
        CMainFrame::SetTovakStartWait(1000);
    }
    QString Text(CLKView* view) { return view->Control()->PlainText(); }
    // The caret at the first occurrence of what in the view, plus offset.
    void CaretIn(CLKView* view, const QString& what, int offset = 1) {
        const int at = int(Text(view).indexOf(what));
        ASSERT_GE(at, 0);
        frame->SetActiveView(view, false);
        view->SetSelection(at + offset, at + offset);
    }
    lexwright::TovakRequest LastRequest(ServerThread& window) {
        const auto received = window.received();
        EXPECT_FALSE(received.isEmpty());
        lexwright::TovakRequest r;
        if (received.isEmpty())
            return r;
        EXPECT_EQ(received.back().first, 1036);
        EXPECT_TRUE(lexwright::DecodeTovakRequest(received.back().second, &r));
        return r;
    }

    QTemporaryDir data;
    QByteArray m_savedData;
};

TEST_F(DictProgram, F11InTheTargetStartsTheProgramFromItsFolderWithTheRequest) {
    SetText(target, "Hello there. The customer, who pays. More text.");
    CaretIn(target, "customer", 3);
    ShellRecorder shell;
    frame->Commands()->Execute(32799);
    ASSERT_EQ(shell.Requests().size(), 1u);
    const ShellRequest& start = shell.Requests().front();
    EXPECT_EQ(start.kind, ShellRequest::Program);
    EXPECT_TRUE(QFileInfo(start.program).isAbsolute()) << start.program.toStdString();
    EXPECT_EQ(QFileInfo(start.program).fileName(), "tLexStudio");
    // One argument: the word without its comma, and its sentence.
    EXPECT_EQ(start.arguments, QStringList({"0:customer:::The customer, who pays."}));
    EXPECT_EQ(frame->UtilityGetTV3Path(), start.program);
    // The word is selected in the view.
    EXPECT_EQ(target->SelectedText(100), "customer");
    EXPECT_TRUE(frame->m_szResult.isEmpty());
}

TEST_F(DictProgram, F11ReachesTheRunningProgramWithoutStartingAnother) {
    ServerThread window(kClass);
    ASSERT_TRUE(window.listening()) << window.error().toStdString();
    ShellRecorder shell;
    SetText(target, "Is this the customer? Yes.");
    // A selection that ends in a question mark.
    frame->SetActiveView(target, false);
    const int at = int(Text(target).indexOf("customer?"));
    target->SetSelection(at, at + 9);
    frame->Commands()->Execute(32799);
    EXPECT_TRUE(shell.Requests().empty());
    const lexwright::TovakRequest r = LastRequest(window);
    EXPECT_EQ(r.kind, 1039);
    EXPECT_EQ(r.languagePair, 0);
    EXPECT_EQ(r.word, "customer");
    EXPECT_EQ(r.sentence, "Is this the customer?");

    // The sentence pane's single word takes the same road.
    EXPECT_EQ(frame->DoReverseLookupByTovak("house"), 0);
    const lexwright::TovakRequest single = LastRequest(window);
    EXPECT_EQ(single.kind, 1037);
    EXPECT_EQ(single.word, "house");
    EXPECT_TRUE(single.sentence.isEmpty());
    EXPECT_TRUE(shell.Requests().empty());
}

TEST_F(DictProgram, SingleWordLookUpResults) {
    ShellRecorder shell;
    EXPECT_EQ(frame->DoReverseLookupByTovak(""), -4);
    EXPECT_TRUE(shell.Requests().empty());
    EXPECT_EQ(frame->DoReverseLookupByTovak("haus"), 0);
    ASSERT_EQ(shell.Requests().size(), 1u);
    EXPECT_EQ(shell.Requests().front().arguments, QStringList({"0:haus"}));
    shell.SetResult(false);
    EXPECT_EQ(frame->DoReverseLookupByTovak("haus"), -2);
}

// F11 has one road: a source word goes to the dictionary program with its
// sentence too, whose window shows the lexicon entries of either language of
// the pair; no editor of the program's own opens.
TEST_F(DictProgram, F11InTheSourceTakesTheSameRoadToTheProgram) {
    ServerThread window(kClass);
    ASSERT_TRUE(window.listening()) << window.error().toStdString();
    ShellRecorder shell;
    SetText(source, "Die Rechnungen sind bezahlt. Noch ein Satz.");
    CaretIn(source, "Rechnungen", 4);
    frame->Commands()->Execute(32799);
    EXPECT_TRUE(shell.Requests().empty());
    EXPECT_EQ(lexwright::DictDlgWindow(), nullptr);
    const lexwright::TovakRequest r = LastRequest(window);
    EXPECT_EQ(r.kind, 1039);
    EXPECT_EQ(r.languagePair, 0);
    EXPECT_EQ(r.word, "Rechnungen");
    EXPECT_EQ(r.sentence, "Die Rechnungen sind bezahlt.");
    EXPECT_EQ(source->SelectedText(100), "Rechnungen");
}

TEST_F(DictProgram, AnEntryMadeElsewhereChangesTheNextTranslation) {
    SetText(source, "Der Kunde zahlt.");
    frame->OnTransAll();
    WaitForRun();
    EXPECT_TRUE(Text(target).contains("customer")) << Text(target).toStdString();

    // As the dictionary program stores it: another connection to the file.
    lexwright::UserDictionary program;
    ASSERT_TRUE(program.Open(lexwright::UserDictionary::DefaultPath()));
    lexwright::UserEntry e;
    e.languagePair = 0;
    e.word = "Kunde";
    e.reading = "patron";
    e.partOfSpeech = lexwright::kPosNoun;
    ASSERT_TRUE(program.Add(e));

    SetText(target, "");
    frame->OnTransAll();
    WaitForRun();
    EXPECT_TRUE(Text(target).contains("patron")) << Text(target).toStdString();
    EXPECT_FALSE(Text(target).contains("customer")) << Text(target).toStdString();
}

} // namespace
} // namespace lark
