// The translation direction in a real frame: the user's choice through the
// direction dialog, the direction box and the menu is the one the frame keeps,
// and a translation run leaves it as it was, whatever the languages of its
// sentences; the run's status texts claim no speech without a voice.
#include "field_fixture.h"
#include "frame/main_frame.h"
#include "outside/acquirekit/acquirekit.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "outside/sayingsbook/idiom_dialog.h"
#include "outside/tonguedetect/tonguedetect.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/bars/command_bars.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "speech_switch.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"
#include "views/lk_view.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <gtest/gtest.h>
#include <set>

namespace lark {
namespace {

// Sentences long enough for the language check to tell them apart.
const QString kEnglish1 = QStringLiteral(
    "Thank you for your letter of last week and for the kind words about our service.");
const QString kFrench = QStringLiteral(
    "Nous vous remercions de votre lettre de la semaine derni\u00e8re et de votre confiance.");
const QString kEnglish2 = QStringLiteral(
    "The goods will be delivered within two weeks after we have received your order.");
const QString kGerman = QStringLiteral(
    "Die Lieferung erfolgt innerhalb von zwei Wochen nach dem Eingang Ihrer Bestellung.");

// Records the direction in force whenever the application handles an event,
// which includes the arrival of every sentence's result.
class DirectionWatch : public QObject {
public:
    std::set<int> seen;
    bool eventFilter(QObject*, QEvent*) override {
        seen.insert(g_nTransDir);
        return false;
    }
};

class TransDir : public test_support::FieldFrame {
protected:
    void SetUp() override {
        FieldFrame::SetUp();
        if (HasFatalFailure())
            return;
        frame->ClearBusyFlags();
        // Every direction has a lexicon: the test lexicon under each name.
        ASSERT_TRUE(lexicons.isValid());
        const QString from = QStringLiteral(LARK_TEST_LEXICONS "/lark-deu-eng.lex");
        for (int i = 0; i < tonguekit::kDirectionCount; ++i) {
            const QString name = QFileInfo(relay32::LexiconPath(i)).fileName();
            ASSERT_TRUE(QFile::copy(from, lexicons.filePath(name))) << name.toStdString();
        }
        relay32::SetLexiconFolder(lexicons.path());
        box = frame->GetCommandBars()->FindComboBox(CMainFrame::ID_TRANSDIR_BOX);
        ASSERT_NE(box, nullptr);
        frame->Commands()->Update(CMainFrame::ID_TRANSDIR_BOX);
    }
    void TearDown() override {
        CMainFrame::SetTransDirChooser({});
        FieldFrame::TearDown();
    }

    // The three ways of choosing a direction.
    enum Way { Dialog, Box, Menu };
    void Choose(Way way, int direction) {
        switch (way) {
        case Dialog:
            CMainFrame::SetTransDirChooser(
                [direction](CMainFrame*, int, int) { return direction; });
            EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_DIALOG));
            break;
        case Box: {
            const int row = box->findText(tonguekit::GetMenuTxt(direction, frame->m_nGuiLang));
            ASSERT_GE(row, 0);
            box->setCurrentIndex(row);
            emit box->activated(row);
            break;
        }
        case Menu:
            EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_TRANSDIR_FIRST + direction));
            break;
        }
    }

    // Everything that shows or keeps the direction says `direction`.
    void ExpectDirection(int direction, const char* when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(g_nTransDir, direction);
        EXPECT_EQ(lksettings::GetPOptionen()->GetTransDir(), direction);
        EXPECT_TRUE(
            frame->windowTitle().endsWith(tonguekit::GetMenuTxt(direction, frame->m_nGuiLang)))
            << frame->windowTitle().toStdString();
        EXPECT_EQ(box->currentText(), tonguekit::GetMenuTxt(direction, frame->m_nGuiLang));
        EXPECT_EQ(frame->m_nUserTransDir, -1);
    }

    void WaitForRun() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; },
                                    120000));
    }

    QTemporaryDir lexicons;
    QComboBox* box = nullptr;
};

TEST_F(TransDir, TheLanguageCheckTellsTheTestSentencesApart) {
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kEnglish1), QStringLiteral("en"));
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kFrench), QStringLiteral("fr"));
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kEnglish2), QStringLiteral("en"));
    EXPECT_EQ(tonguedetect::IdentifyLanguage(kGerman), QStringLiteral("de"));
}

// Directions: 0 de-en, 1 en-de, 2 en-it, 3 en-es, 4 en-fr, 5 de-fr, 6 en-nl, 7 fr-de.
TEST_F(TransDir, TheUsersDirectionHoldsThroughDialogBoxMenuAndARun) {
    // Each run replaces the last one's translation: asked first.
    MessageBoxRecorder boxes;
    struct Case {
        int direction;
        Way way;
        std::set<int> during; // directions the sentences may go in
    };
    // Only a sentence in the target language goes back the other way, and
    // only for that sentence.
    const Case cases[] = {
        {0, Dialog, {0, 1}}, {1, Box, {1, 0}},  {2, Menu, {2}},   {3, Dialog, {3}},
        {4, Box, {4}},       {5, Menu, {5, 7}}, {6, Dialog, {6}}, {7, Box, {7, 5}},
        {1, Menu, {1, 0}},   {4, Dialog, {4}},  {5, Box, {5, 7}}, {0, Menu, {0, 1}},
    };
    SetText(source, kEnglish1 + QLatin1Char(' ') + kFrench + QLatin1Char(' ') + kEnglish2 +
                        QLatin1Char(' ') + kGerman + QLatin1Char('\n'));
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "direction " << c.direction << " way " << c.way);
        // Start from another direction so that the choice changes something.
        Choose(Menu, (c.direction + 3) % tonguekit::kDirectionCount);
        Choose(c.way, c.direction);
        ExpectDirection(c.direction, "chosen");

        DirectionWatch watch;
        qApp->installEventFilter(&watch);
        boxes.Answer(IDYES);
        frame->OnTransAll();
        WaitForRun();
        qApp->removeEventFilter(&watch);
        EXPECT_EQ(frame->m_nSentInfo, 4);
        EXPECT_EQ(watch.seen, c.during);
        ExpectDirection(c.direction, "after the run");

        // The next run starts from it again.
        boxes.Answer(IDYES);
        frame->OnTransAll();
        WaitForRun();
        ExpectDirection(c.direction, "after a second run");
    }
}

TEST_F(TransDir, TheBoxKeepsTheDirectionOfARunningTranslation) {
    Choose(Menu, 1);
    SetText(source, kEnglish1 + QLatin1Char(' ') + kEnglish2 + QLatin1Char('\n'));
    lark::test_support::SetWordDelay(20);
    frame->OnTransAll();
    ASSERT_TRUE(frame->isbusy || frame->TransLoop > 0);
    Choose(Box, 4);
    EXPECT_EQ(g_nTransDir, 1);
    EXPECT_EQ(box->currentText(), tonguekit::GetMenuTxt(1, frame->m_nGuiLang));
    WaitForRun();
    lark::test_support::SetWordDelay(0);
    ExpectDirection(1, "after the run");
}

TEST_F(TransDir, NoReadingIsClaimedWithoutAVoice) {
    ASSERT_FALSE(frame->Services().speech->CanSpeak());
    test_support::SetSpeechSwitches(*frame, true, true, true);
    QSignalSpy messages(frame->m_wndStatusBar, &QStatusBar::messageChanged);
    SetText(source, kGerman + QLatin1Char(' ') + kGerman + QLatin1Char('\n'));
    Choose(Menu, 0);
    frame->OnTransAll();
    WaitForRun();
    ASSERT_EQ(frame->m_nSentInfo, 2);
    ASSERT_FALSE(messages.isEmpty());
    const QString reading = ResString(61312);
    for (const QList<QVariant>& message : messages)
        EXPECT_NE(message.value(0).toString(), reading);
}

TEST_F(TransDir, ADirectionChangeClosesTheDialogsOfTheOldDirection) {
    ASSERT_EQ(sayingsbook::SYBKShowDlg(0, 1, frame.get(), QString(), 0), 0);
    ASSERT_NE(acquirekit::AQW_CreateDictCandidatesDialog(frame.get(), 1, false), nullptr);
    acquirekit::AQW_StartDictCandidatesDialog(frame.get(), 1);
    ASSERT_NE(sayingsbook::IdiomDialogWindow(), nullptr);
    ASSERT_TRUE(frame->ChangeTransDir(1));
    EXPECT_EQ(sayingsbook::IdiomDialogWindow(), nullptr);
    EXPECT_EQ(acquirekit::DictCandidatesDialog(), nullptr);
    EXPECT_FALSE(acquirekit::AQ_HasSecondaryTranslator());
    // The language identification works in the new direction too.
    EXPECT_EQ(tonguedetect::LngIdentifyOptLangPair(), 1);
    EXPECT_EQ(tonguedetect::LngIdentify(kEnglish1, -1, -1, 0, 1, nullptr, QString()), 1)
        << "the options' direction stands in for a missing one";
}

TEST_F(TransDir, WithoutTheOptionsLibraryADirectionChangeIsToldAndRefused) {
    MessageBoxRecorder boxes;
    lksettings::_ExitOptionen();
    EXPECT_FALSE(frame->ChangeTransDir(2));
    EXPECT_EQ(g_nTransDir, 0);
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, ResString(61289));
    test_support::StartTestOptions(dir);
}

} // namespace
} // namespace lark
