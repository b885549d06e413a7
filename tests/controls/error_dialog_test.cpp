/*
 * Checks the message boxes and error dialogs made from numbered strings and templates, and the
 * help pages they lead to. A recorder has to exist before the call under test; it collects what is
 * shown, and the test reads the list afterwards. Texts and help pages follow the shared resource
 * language. The help viewer is a single instance that keeps its topic from one call to the next,
 * so the order of the help calls matters.
 */
#include "controls/error_dialog.h"

#include "platform/help_viewer.h"
#include "platform/res_string.h"
#include "support/error_dialog_recorder.h"
#include "support/message_box_recorder.h"
#include "support/string_tables.h"

#include <QPushButton>
#include <QTest>
#include <QWidget>
#include <gtest/gtest.h>

using namespace lark;

namespace {

class ErrorBoxes : public ::testing::Test {
protected:
    // The language outlives a test, so it is set again before each one; otherwise a test would get
    // whatever language the previous one left.
    void SetUp() override { SetResourceLanguage(ResLanguage::English); }
};

TEST_F(ErrorBoxes, ShowErrorBoxUsesTheStringTheCommonCaptionAndTheExclamationIcon) {
    MessageBoxRecorder boxes;
    ShowErrorBox(nullptr, 38);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text,
              "Larkspire options could not be initialized. Please re-install Larkspire.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Larkspire");
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONEXCLAMATION);
}

TEST_F(ErrorBoxes, AMissingStringShowsNothing) {
    MessageBoxRecorder boxes;
    // Guards the premise: if this number had a string, the boxes below would rightly appear.
    ASSERT_FALSE(HasResString(987654));
    ShowErrorBox(nullptr, 987654);
    ShowErrorBox(nullptr, 987654, "argument");
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(ErrorBoxes, TheArgumentFormIsFormattedIntoTheString) {
    // Each entry is a number, a tab and the text. The text that the caption check expects is
    // supplied beside the message.
    LoadStringTableForTest(ResLanguage::English, "61227\tLarkspire\n900001\tFile %s not found.\n");
    MessageBoxRecorder boxes;
    ShowErrorBox(nullptr, 900001, "letter.rtf");
    // Done before the assertions, because a failed ASSERT leaves the function at once and the test
    // table would stay in force for later tests.
    ResetStringTables();
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, "File letter.rtf not found.");
    EXPECT_EQ(boxes.Boxes()[0].caption, "Larkspire");
}

TEST_F(ErrorBoxes, ShowErrorDlgShowsTheTemplateAndTheFirst255CharactersOfTheMessage) {
    ErrorDialogRecorder dialogs;
    EXPECT_EQ(ShowErrorDlg(nullptr, 154), IDOK);
    EXPECT_EQ(ShowErrorDlg(nullptr, 155, QString(300, 'x')), IDOK);
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(dialogs.Dialogs()[0].templateId, 154);
    EXPECT_TRUE(dialogs.Dialogs()[0].body.contains("graphics"));
    EXPECT_TRUE(dialogs.Dialogs()[0].message.isEmpty());
    EXPECT_TRUE(dialogs.Dialogs()[1].body.contains("RTF"));
    // Of the 300 characters passed in, the last 45 are dropped without any sign to the caller, who
    // still gets IDOK.
    EXPECT_EQ(dialogs.Dialogs()[1].message, QString(255, 'x'));
    EXPECT_EQ(dialogs.Dialogs()[1].title, "Larkspire");
}

TEST_F(ErrorBoxes, TheTemplateTextFollowsTheResourceLanguage) {
    ErrorDialogRecorder dialogs;
    // The language is changed between the calls to show that each dialog picks its text when it is
    // made, not once for the whole program.
    SetResourceLanguage(ResLanguage::German);
    ShowErrorDlg(nullptr, 155);
    SetResourceLanguage(ResLanguage::French);
    ShowErrorDlg(nullptr, 155);
    // Tests outside this fixture do not go through SetUp, so English is put back for them.
    SetResourceLanguage(ResLanguage::English);
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_TRUE(dialogs.Dialogs()[0].body.contains("RTF-Filter"));
    EXPECT_TRUE(dialogs.Dialogs()[1].body.contains("filtre RTF"));
}

TEST_F(ErrorBoxes, TheDialogIsCentredOnItsParent) {
    QWidget parent;
    parent.setGeometry(100, 200, 600, 400);
    parent.show();
    ErrorDialogRecorder dialogs;
    CErrorDialog dlg(154, &parent);
    dlg.exec();
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    // The outer frames are centred, not the client areas. For a parent frame at x = 100 with width
    // 600 and a dialog 300 wide, the left edge is (200 + 600 - 300) / 2 = 250.
    const QRect p = parent.frameGeometry();
    const QSize s = dlg.frameGeometry().size();
    EXPECT_EQ(dialogs.Dialogs()[0].topLeft.x(), (2 * p.left() + p.width() - s.width()) / 2);
    EXPECT_EQ(dialogs.Dialogs()[0].topLeft.y(), (2 * p.top() + p.height() - s.height()) / 2);
}

TEST_F(ErrorBoxes, HelpButtonAndF1OpenTheTemplatesHelpContext) {
    CErrorDialog dlg(155);
    // The help button is found by its number, which is its object name.
    auto* help = dlg.findChild<QPushButton*>("102");
    ASSERT_NE(help, nullptr);
    help->click();
    QWidget* viewer = HelpViewer::Instance().Window();
    ASSERT_NE(viewer, nullptr) << HelpViewer::Instance().LastError().toStdString();
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/en/missing_rtf.html"));
    viewer->close();
    QCoreApplication::processEvents();

    // Another template is used here, so its topic cannot be mistaken for the one the click left in
    // the viewer.
    CErrorDialog other(154);
    QTest::keyClick(&other, Qt::Key_F1);
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/en/missing_graphics.html"));
}

TEST(HelpViewer, ContextsContentsAndUnknownRequests) {
    // The letter before the dot picks the language in either case: D leads to the German pages
    // and, below, f to the French ones.
    EXPECT_TRUE(HtmlHelp(nullptr, "/opt/prog/larkfullD.chm", HH_HELP_CONTEXT, 0x2008B));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/de/file_format.html"));
    // Asking for a topic without a number opens the index page.
    EXPECT_TRUE(HtmlHelp(nullptr, "larkmidf.chm", HH_DISPLAY_TOPIC, 0));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/fr/index.html"));
    // An unmapped context, an unknown language letter and another command
    // leave the viewer where it was and say why.
    EXPECT_FALSE(HtmlHelp(nullptr, "larkfullE.chm", HH_HELP_CONTEXT, 0x2FFFF));
    EXPECT_TRUE(HelpViewer::Instance().LastError().contains("not mapped"));
    EXPECT_FALSE(HtmlHelp(nullptr, "larkfullX.chm", HH_HELP_CONTEXT, 0x20064));
    EXPECT_FALSE(HtmlHelp(nullptr, "larkfullE.chm", 7, 0));
    EXPECT_TRUE(HelpViewer::Instance().CurrentTopic().path().endsWith("/fr/index.html"));
}

} // namespace
