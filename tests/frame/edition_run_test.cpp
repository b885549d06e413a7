// Compiled for the middle and basic editions: a run takes the sentences the
// phrase library knows from it, and the message list keeps a line for each
// translated sentence.
#include "msglist/message_dialog.h"
#include "outside/locutions/locutions.h"
#include "platform/textctl/text_control.h"
#include "support/message_box_recorder.h"
#include "views/find_replace.h"

#include <QFile>
#include <QPushButton>

#include "program_env.h"

namespace lark {
namespace {

// Each test writes its text into the fixture's folder, starts the program on it, translates with
// Ctrl+T and reads the result from the frame's sentence records, the target view and the message
// list.
class EditionRun : public ProgramTest {
protected:
    // The chooser is static and the tests give it lambdas that refer to their own locals, so it is
    // emptied before anything else is taken down. The phrase library is left last, after the base
    // has ended the program.
    void TearDown() override {
        CMessageDialog::SetFileChooser({});
        ProgramTest::TearDown();
        locutions::LCExit();
    }
    // The bytes go to disk as given. The QFile closes when the function returns, so the text is
    // complete on disk before the caller starts the program with the path.
    QString WriteText(const char* name, const QByteArray& text) {
        const QString path = dir.filePath(QString::fromLatin1(name));
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return path;
    }
    // The window is activated first because a shortcut needs an active window. An idle frame also
    // has both flags at 0, so the wait asks for at least one sentence record as well; otherwise it
    // could end before the first run has begun.
    void TranslateAll() {
        frame->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
        QTest::keyClick(source->Control(), Qt::Key_T, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return frame->m_nSentInfo >= 1 && frame->isbusy == 0 && frame->TransLoop == 0; },
            20000));
    }
    // Built with the fixture, so it is already recording when StartProgram runs and a box shown
    // during the start counts too.
    MessageBoxRecorder boxes;
};

TEST_F(EditionRun, PhrasesComeFromTheLibraryAndEverySentenceIsListed) {
    StartProgram(WriteText("brief.txt", "Mit freundlichen Grüßen\nDer Mann ist zu Hause.\n"));
    EXPECT_EQ(locutions::LCDirection(), 0) << "started with the window";
    TranslateAll();
    ASSERT_EQ(frame->m_nSentInfo, 2);
    const QStringList lines = target->Control()->PlainText().split(u'\n');
    // The text ends with a line break, so the split may give an empty third part; two is the
    // least, not the exact number.
    ASSERT_GE(lines.size(), 2) << target->Control()->PlainText().toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Yours sincerely"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral("at home."))) << lines[1].toStdString();
    // The phrase counts as a memory hit; the engine's sentence does not.
    EXPECT_EQ(frame->SentInfoAt(0)->flags & 0x40, 0x40u);
    EXPECT_EQ(frame->SentInfoAt(1)->flags & 0x40, 0u);

    CMessageDialog* list = frame->m_pMessageDlg;
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->List().GetCount(), 2);
    // A list line is the source sentence, the separator and the translation; the line break after
    // the sentence is not part of it.
    EXPECT_EQ(list->List().GetText(0), QStringLiteral("Mit freundlichen Grüßen") +
                                           MessageSeparator() + QStringLiteral("Yours sincerely"));
    EXPECT_EQ(list->List().GetItemData(0) & 0x40, 0x40);
    EXPECT_FALSE(list->isVisible());

    // Ctrl+M shows the list; the first line's messages and translation.
    frame->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(frame));
    QTest::keyClick(source->Control(), Qt::Key_M, Qt::ControlModifier);
    EXPECT_TRUE(list->isVisible());
    list->List().SetCurSel(0);
    list->RefreshDetails();
    EXPECT_EQ(list->MessageText(), ResString(61264));
    EXPECT_EQ(list->TranslationText(), QStringLiteral("Yours sincerely"));
    // Show finds the sentence in the source view.
    source->Control()->SetSelection({30, 30});
    frame->SetActiveView(source);
    list->Button(CMessageDialog::IDC_SHOW)->click();
    QString selected;
    ASSERT_TRUE(GetSelectedText(source->Control(), selected, 100, false));
    EXPECT_EQ(selected, QStringLiteral("Mit freundlichen Grüßen"));

    // Save, delete, load: the same lines come back.
    const QString file = dir.filePath(QStringLiteral("messages.txt"));
    // The same path answers both the save and the load, whatever arguments the dialog passes.
    CMessageDialog::SetFileChooser([&](QWidget*, bool, const QString&) { return file; });
    list->Button(CMessageDialog::IDC_SAVE)->click();
    const QList<QString> before = {list->List().GetText(0), list->List().GetText(1)};
    const QList<qint32> flags = {list->List().GetItemData(0), list->List().GetItemData(1)};
    // Both deletes come after the save. The list has to be empty before the load, so that the two
    // lines found afterwards can only stem from the file.
    list->Button(CMessageDialog::IDC_DELETE)->click();
    EXPECT_EQ(list->List().GetCount(), 1);
    list->Button(CMessageDialog::IDC_DELETE_ALL)->click();
    EXPECT_EQ(list->List().GetCount(), 0);
    list->Button(CMessageDialog::IDC_LOAD)->click();
    ASSERT_EQ(list->List().GetCount(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list->List().GetText(i), before[i]);
        EXPECT_EQ(list->List().GetItemData(i), flags[i]);
    }
    // Checked here so that the single box counted below belongs to the failed load.
    EXPECT_TRUE(boxes.Boxes().empty());
    // A file that is not there is told and changes nothing.
    CMessageDialog::SetFileChooser(
        [&](QWidget*, bool, const QString&) { return dir.filePath(QStringLiteral("none.txt")); });
    list->Button(CMessageDialog::IDC_LOAD)->click();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61215));
    EXPECT_EQ(list->List().GetCount(), 2);
}

TEST_F(EditionRun, TheNewDirectionsPhrasesServeAfterADirectionChange) {
    StartProgram(WriteText("lettre.txt", "Nous vous remercions de votre commande.\n"));
    ASSERT_TRUE(frame->ChangeTransDir(7)); // French-German
    EXPECT_EQ(locutions::LCDirection(), 7);
    TranslateAll();
    EXPECT_TRUE(target->Control()->PlainText().startsWith(
        QStringLiteral("Vielen Dank für Ihre Bestellung.")))
        << target->Control()->PlainText().toStdString();
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
} // namespace lark
