// Speech output in a real frame with the text views, on the engine's test
// lexicon: the reading commands and runs against a recording speech service,
// and the file road end to end with the real one.
#include "field_fixture.h"
#include "outside/voicekit/voicekit.h"
#include "platform/command_registry.h"
#include "services/speech/speech_languages.h"
#include "services/speech/speech_service.h"
#include "speech_switch.h"
#include "support/message_box_recorder.h"
#include "support/shell_recorder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStatusBar>
#include <QTest>
#include <QWidget>

namespace lark {
namespace {

// Loop speech and reading commands reach the service through different methods, and the kind keeps
// them apart. The path is filled for "file" only, and "stop" has neither language nor text.
struct SpeechCall {
    QString kind; // "speak" (loop), "read", "file", "stop"
    int language = -1;
    QString text;
    QString path;
};

// Records what the frame asks of the speech service.
class RecordingSpeech : public ISpeechService {
public:
    // The log belongs to the fixture and the service to the frame, so a test can read and clear
    // the entries without going through the frame.
    explicit RecordingSpeech(std::vector<SpeechCall>& calls) : m_calls(calls) {}
    // The direction is kept aside and not logged, so that a test can still expect an empty log
    // after the languages were set.
    void InitLanguages(int direction) override { lastDirection = direction; }
    // The ids come from the program's own table, so the languages checked in the tests are not
    // made up by this recorder.
    int GetSpeechLangId(int direction, int side) override {
        return SpeechLangIdOf(direction, side);
    }
    void Speak(int language, const QString& text) override {
        m_calls.push_back({"speak", language, text, {}});
    }
    bool CanSpeak() const override { return canSpeak; }
    void Read(int language, const QString& text) override {
        m_calls.push_back({"read", language, text, {}});
    }
    // The call is logged even when it is set to fail, so a test can tell a failed write from one
    // that was never asked for.
    bool SpeakToFile(int language, const QString& path, const QString& text) override {
        m_calls.push_back({"file", language, text, path});
        return fileResult;
    }
    void StopAll() override { m_calls.push_back({"stop", -1, {}, {}}); }

    bool canSpeak = true;
    bool fileResult = true;
    int lastDirection = -1;

private:
    std::vector<SpeechCall>& m_calls;
};

// An assistant pane that keeps the statuses it is given.
class StatusPane : public IAssistantPane {
public:
    explicit StatusPane(std::vector<QString>& statuses) : m_statuses(statuses) {}
    QWidget* Window() override { return &m_widget; }
    void CreateState(int, bool, bool) override {}
    void SetStatus(const QString& text, bool) override { m_statuses.push_back(text); }

private:
    QWidget m_widget;
    std::vector<QString>& m_statuses;
};

// The fixture installs its service and pane before the frame exists, then brings the frame into
// the state in which the reading commands are enabled: not busy, translator loaded, speech output
// on.
class Speech : public test_support::FieldFrame {
protected:
    void BeforeFrame() override {
        CMainFrame::SetServicesSetup([this](FrameServices& services) {
            // The flag is read when the frame asks for its services, so a derived fixture has to
            // set it before that.
            if (realService) {
                services.speech = MakeVoiceKitSpeechService();
            } else {
                auto fake = std::make_unique<RecordingSpeech>(calls);
                // The plain pointer is taken before the move, after which fake is empty. The frame
                // owns the service, so recorder must not be used once the frame is gone, and it
                // stays null with the real service.
                recorder = fake.get();
                services.speech = std::move(fake);
            }
        });
        CMainFrame::PaneFactories panes;
        panes.assistant = [this](CMainFrame*) { return new StatusPane(statuses); };
        CMainFrame::SetPaneFactories(panes);
    }
    void SetUp() override {
        FieldFrame::SetUp();
        if (HasFatalFailure())
            return;
        // A busy frame disables the reading commands, so the flags must be down before any test
        // runs one.
        frame->ClearBusyFlags();
        ASSERT_TRUE(frame->HandleTransLoading());
        test_support::SetSpeechSwitch(*frame, CMainFrame::ID_SPEECH_ON_OFF,
                                      &SpeechReading::SpeechOut, true);
    }
    void TearDown() override {
        FieldFrame::TearDown();
        // Both hooks are static and hold this fixture's address. They are emptied after the
        // frame's teardown, or the next frame built would call into a fixture that no longer
        // exists.
        CMainFrame::SetServicesSetup({});
        CMainFrame::SetPaneFactories({});
    }
    void Caret(CLKView* view, int at) { Select(view, at, at); }
    void Select(CLKView* view, int a, int b) {
        SystemModeGuard guard(view);
        view->SetSelection(a, b);
    }
    bool Run(int id) { return frame->Commands()->Execute(id); }
    // The entries are copied in their order, so a result stays valid when the test clears the log
    // for its next step.
    std::vector<SpeechCall> Of(const QString& kind) const {
        std::vector<SpeechCall> out;
        for (const SpeechCall& c : calls)
            if (c.kind == kind)
                out.push_back(c);
        return out;
    }
    QStringList ReadTexts() const {
        QStringList texts;
        for (const SpeechCall& c : Of("read"))
            texts.append(c.text.trimmed());
        // Chunks keep the white space between sentences, so it is trimmed here to compare the
        // wording alone.
        return texts;
    }
    // This checks what a run may leave behind. A busy flag left up would block the next reading
    // command, and a remembered last chunk would silence a next run that begins with the same
    // text.
    void ExpectRunFinished() {
        EXPECT_EQ(frame->isbusy, 0);
        EXPECT_FALSE(frame->SpeechRun().RunGoing());
        EXPECT_EQ(frame->SpeechRun().Reading(), SpeechReading::None);
        EXPECT_FALSE(frame->SpeechRun().SetBusy());
        EXPECT_EQ(frame->m_nRunLimit, 0);
        EXPECT_TRUE(frame->SpeechRun().LastChunk().isEmpty());
    }

    bool realService = false;
    RecordingSpeech* recorder = nullptr;
    std::vector<SpeechCall> calls;
    std::vector<QString> statuses;
};

// The sentences stand at 0 to 17, 18 to 35 and 36 to 52. Carets and selections in the tests below
// are counted from this text.
const QString kSource = QStringLiteral("Der Hund schläft. Die Katze spielt. Der Vogel singt.");

TEST_F(Speech, SentenceOrSelectionReadsTheSentenceAroundAShortSelection) {
    SetText(source, kSource);
    Select(source, 20, 23); // three characters of the second sentence
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_SENTENCE));
    ASSERT_EQ(Of("read").size(), 1u);
    EXPECT_EQ(ReadTexts(), QStringList{"Die Katze spielt."});
    // The numbers are Windows language ids: 1031 is German, 1033 English and, further down, 1036
    // French.
    EXPECT_EQ(Of("read")[0].language, 1031);
    EXPECT_EQ(recorder->lastDirection, 0);
    // A longer selection is read as it stands; the target speaks English
    // without its word-alternative groups.
    SetText(target, QStringLiteral("The {dog|hound} sleeps."));
    // The text has 23 characters including the group, so this selects all of it.
    Select(target, 0, 23);
    calls.clear();
    ASSERT_TRUE(Run(CMainFrame::ID_READ_TARGET_SENTENCE));
    ASSERT_EQ(Of("read").size(), 1u);
    EXPECT_EQ(Of("read")[0].language, 1033);
    // The expected text comes from the same function the frame may use, so this alone would not
    // notice a group that the function leaves in. The next check looks for the brace itself.
    EXPECT_EQ(Of("read")[0].text, CMainFrame::RemoveBraceGroups("The {dog|hound} sleeps."));
    EXPECT_FALSE(Of("read")[0].text.contains(u'{'));
    EXPECT_EQ(frame->GetActiveView(), target);
}

TEST_F(Speech, RestOfTextReadsSentenceBySentenceFromTheCaret) {
    SetText(source, kSource);
    Caret(source, 22);
    // The command returns only when the whole run is over, which is why the calls can be checked
    // without waiting. Caret 22 is inside the second sentence, and reading starts at that
    // sentence's beginning, not at the caret.
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_REST));
    EXPECT_EQ(ReadTexts(), (QStringList{"Die Katze spielt.", "Der Vogel singt."}));
    for (const SpeechCall& c : Of("read"))
        EXPECT_EQ(c.language, 1031);
    ExpectRunFinished();
    EXPECT_EQ(source->Control()->ModeWord(), 0x8002u);
    // Entire Text starts at the beginning wherever the caret is.
    calls.clear();
    Caret(source, 40);
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_ALL));
    EXPECT_EQ(ReadTexts(),
              (QStringList{"Der Hund schläft.", "Die Katze spielt.", "Der Vogel singt."}));
    ExpectRunFinished();
}

TEST_F(Speech, LongSentencesAreReadInChunksOfAtMost510Characters) {
    QString longSentence = QStringLiteral("Der Hund");
    // Eight characters grow by 13 a round and stop at 606, so the sentence has 607 with its full
    // stop. It takes one chunk of 510 and one for the rest, and the short sentence makes the
    // third.
    while (longSentence.size() < 600)
        longSentence += QStringLiteral(" und der Hund");
    longSentence += u'.';
    const QString text = longSentence + QStringLiteral(" Die Katze spielt.");
    SetText(target, text);
    ASSERT_TRUE(Run(CMainFrame::ID_READ_TARGET_ALL));
    const auto reads = Of("read");
    ASSERT_EQ(reads.size(), 3u);
    EXPECT_EQ(reads[0].text, text.left(510));
    QString joined;
    for (const SpeechCall& c : reads) {
        EXPECT_LE(c.text.size(), 510);
        // The words are German but stand in the target view. The language follows the side and
        // direction, not the text.
        EXPECT_EQ(c.language, 1033);
        joined += c.text;
    }
    // Joined without trimming, the chunks must give the text again, so no character is lost or
    // read twice where a sentence is cut.
    EXPECT_EQ(joined, text);
    ExpectRunFinished();
}

TEST_F(Speech, ARepeatedChunkIsNotSpokenTwice) {
    SetText(source, QStringLiteral("Gut. Gut. Gut. Die Katze spielt."));
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_ALL));
    const QStringList texts = ReadTexts();
    // The three equal sentences follow one another, and a run compares each chunk with the last
    // one spoken. The different sentence after them shows that the run goes on past the skipped
    // ones.
    EXPECT_EQ(texts.count("Gut."), 1) << texts.join('|').toStdString();
    EXPECT_EQ(texts.last(), "Die Katze spielt.");
}

TEST_F(Speech, ReadCommandsWaitForATranslationRunAndLeaveItsState) {
    SetText(source, kSource);
    Caret(source, 22);
    // A translation run holds the busy flag and its range limit.
    frame->isbusy = 1;
    frame->m_nRunLimit = 35;
    for (int id : {CMainFrame::ID_READ_SOURCE_SENTENCE, CMainFrame::ID_READ_SOURCE_REST,
                   CMainFrame::ID_READ_SOURCE_ALL, CMainFrame::ID_READ_TARGET_SENTENCE,
                   CMainFrame::ID_READ_TARGET_REST, CMainFrame::ID_READ_TARGET_ALL,
                   CMainFrame::ID_SPEAK_OPTIONS}) {
        EXPECT_FALSE(frame->Commands()->QueryState(id).IsEnabled()) << id;
        EXPECT_FALSE(Run(id)) << id;
    }
    // Calling the handlers directly goes round the command state, so they have to refuse a busy
    // frame themselves.
    frame->OnReadSourceRest();
    frame->OnReadTargetAll();
    // A reading step that finds no reading going finishes only itself.
    Select(source, 18, 35);
    // No run was begun, so there is nothing for its end to undo. The busy flag, the limit of 35
    // and the selection belong to the translation run and must survive, or that run would lose its
    // range.
    frame->ReadLoop(0, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(frame->isbusy, 1);
    EXPECT_EQ(frame->m_nRunLimit, 35);
    EXPECT_EQ(Sel(source), (Selection{18, 35}));
    frame->isbusy = 0;
    frame->m_nRunLimit = 0;
    // With the flag down the command is enabled again, so being busy was the only thing that held
    // it back.
    EXPECT_TRUE(frame->Commands()->QueryState(CMainFrame::ID_READ_SOURCE_REST).IsEnabled());
}

TEST_F(Speech, AStepWithoutATranslatorFinishesTheRun) {
    SetText(source, kSource);
    Select(source, 0, 18);
    frame->SetActiveView(source);
    // Both steps are needed: the loaded translator is let go, and the empty folder keeps a new one
    // from loading.
    frame->ReleaseTranslator();
    QTemporaryDir empty;
    relay32::SetLexiconFolder(empty.path());
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_REST));
    EXPECT_TRUE(calls.empty());
    // The failure is reported once, not once for each sentence that was left to read.
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    ExpectRunFinished();
    EXPECT_EQ(source->Control()->ModeWord(), 0x8002u);
    // The lexicon folder is not part of the frame, so it is set back for the tests that follow.
    relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
}

TEST_F(Speech, StopEndsSpeechAndDisablesReadingUntilSpeechIsSwitchedOn) {
    ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_STOP));
    ASSERT_EQ(Of("stop").size(), 1u);
    EXPECT_FALSE(frame->SpeechRun().SpeechOut());
    for (int id : {CMainFrame::ID_READ_SOURCE_SENTENCE, CMainFrame::ID_READ_TARGET_ALL,
                   CMainFrame::ID_SPEECH_STOP, CMainFrame::ID_SPEECH_READ_SOURCE,
                   CMainFrame::ID_SPEAK_OPTIONS})
        EXPECT_FALSE(frame->Commands()->QueryState(id).IsEnabled()) << id;
    // Stop clears the same switch that the On/Off command shows, so that command is the way back.
    // It is therefore not among the disabled ones above.
    EXPECT_EQ(frame->Commands()->QueryState(CMainFrame::ID_SPEECH_ON_OFF).Check(), 0);
    ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_ON_OFF));
    EXPECT_TRUE(frame->Commands()->QueryState(CMainFrame::ID_READ_SOURCE_SENTENCE).IsEnabled());
    EXPECT_EQ(frame->Commands()->QueryState(CMainFrame::ID_SPEECH_ON_OFF).Check(), 1);
}

TEST_F(Speech, SwitchesAreStoredPerDirectionAndIntoFileIsNot) {
    frame->LoadSpeechSwitches();
    EXPECT_TRUE(frame->SpeechRun().SpeechOut());
    EXPECT_FALSE(frame->SpeechRun().ReadSource());
    ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_ON_OFF)); // off in direction 0
    ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_ON_OFF)); // on again
    ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_READ_TARGET));
    {
        // Switched on, Into File is checked and says where the sound goes;
        // switched off, it goes quietly.
        MessageBoxRecorder boxes;
        ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_TO_FILE));
        EXPECT_EQ(frame->Commands()->QueryState(CMainFrame::ID_SPEECH_TO_FILE).Check(), 1);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(
            QDir::toNativeSeparators(lksettings::GetPOptionen()->BuildPathCurrentUser())))
            << boxes.Boxes()[0].text.toStdString();
        ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_TO_FILE));
        EXPECT_EQ(frame->Commands()->QueryState(CMainFrame::ID_SPEECH_TO_FILE).Check(), 0);
        EXPECT_EQ(boxes.Boxes().size(), 1u);
        // The third call leaves Into File on, so that the direction changes below can show that it
        // is kept.
        ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_TO_FILE));
    }
    EXPECT_EQ(frame->Commands()->QueryState(CMainFrame::ID_SPEECH_READ_TARGET).Check(), 1);
    ASSERT_TRUE(frame->ChangeTransDir(1));
    // Read Target was switched on in direction 0 only. Direction 1 brings its own stored switches,
    // and going back must bring the first ones again.
    EXPECT_FALSE(frame->SpeechRun().ReadTarget());
    EXPECT_EQ(recorder->lastDirection, 1);
    ASSERT_TRUE(frame->ChangeTransDir(0));
    EXPECT_TRUE(frame->SpeechRun().ReadTarget());
    EXPECT_TRUE(frame->SpeechRun().ToFile());
    // Stored: a new start of the options reads them back.
    lksettings::_ExitOptionen();
    test_support::StartTestOptions(dir);
    EXPECT_TRUE(lksettings::InitSpeech({})->GetTarget(0));
    EXPECT_FALSE(lksettings::GetPSpeech()->GetTarget(1));
}

TEST_F(Speech, LanguageTablesOfTheDirections) {
    struct Row {
        // The first two ids are for the reading commands and the last two for the translation
        // loop, source side before target side. The tables are separate: direction 4 can be read
        // in 1033 and 1036, while the loop gets 0 for both.
        int direction, read1, read2, loop1, loop2;
    };
    // Direction 2 (English-Italian) has no speech languages: id 0.
    const Row rows[] = {{0, 1031, 1033, 1031, 1033},
                        {1, 1033, 1031, 1033, 1031},
                        {2, 0, 0, 0, 0},
                        {4, 1033, 1036, 0, 0},
                        {5, 1031, 1036, 1031, 1036},
                        {7, 1036, 1031, 1036, 1031},
                        {6, 0, 0, 0, 0}};
    for (const Row& r : rows) {
        EXPECT_EQ(ReadLanguagesOf(r.direction).first, r.read1) << r.direction;
        EXPECT_EQ(ReadLanguagesOf(r.direction).second, r.read2) << r.direction;
        EXPECT_EQ(CMainFrame::GetSpeechLangId(r.direction, 1), r.loop1) << r.direction;
        EXPECT_EQ(CMainFrame::GetSpeechLangId(r.direction, 2), r.loop2) << r.direction;
    }
    // A pair does not turn round with the direction. Direction 1 reads its source in 1033, yet its
    // pair begins with 1031, and in direction 7 the French source language is second.
    EXPECT_EQ(SpeechPairOf(1).first, 1031);
    EXPECT_EQ(SpeechPairOf(7).second, 1036);
    EXPECT_EQ(SpeechPairOf(2).first, 0);
}

TEST_F(Speech, TheLoopSpeaksResultsOnlyWhenTheServiceCanSpeak) {
    test_support::SetSpeechSwitches(*frame, true, true, true);
    SetText(source, QStringLiteral("Der Hund schläft."));
    // The mute round comes first. It does the same translation with all switches on, so the
    // service's answer is the only difference between the rounds.
    for (bool can : {false, true}) {
        calls.clear();
        recorder->canSpeak = can;
        Caret(source, 2);
        frame->OnTransSentenceCmd();
        // Unlike a reading command, the translation goes on after the call returns. Both the busy
        // flag and the loop must be down before the log is complete, and the wait keeps events
        // running for up to two minutes.
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; },
                                    120000));
        if (!can) {
            EXPECT_TRUE(calls.empty());
            continue;
        }
        const auto spoken = Of("speak");
        ASSERT_EQ(spoken.size(), 2u);
        EXPECT_EQ(spoken[0].language, 1031);
        EXPECT_EQ(spoken[0].text.trimmed(), "Der Hund schläft.");
        EXPECT_EQ(spoken[1].language, 1033);
        // The wording depends on the lexicon, so the test only asks that something was spoken
        // after the source sentence.
        EXPECT_FALSE(spoken[1].text.trimmed().isEmpty());
    }
}

TEST_F(Speech, FailedFileIsReportedAsNotSaved) {
    SetText(source, kSource);
    test_support::SetSpeechSwitch(*frame, CMainFrame::ID_SPEECH_TO_FILE, &SpeechReading::ToFile,
                                  true);
    // The service takes the request and answers that it failed. The frame must go by that answer
    // and tell both the status bar and the pane.
    recorder->fileResult = false;
    Caret(source, 2);
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_SENTENCE));
    ASSERT_EQ(Of("file").size(), 1u);
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), "Speech output not saved.");
    ASSERT_FALSE(statuses.empty());
    EXPECT_EQ(statuses.back(), "Speech output not saved.");
}

// The real speech service: the whole target text into a file named after
// the document, in the user's folder, with the target language.
class SpeechToFile : public Speech {
protected:
    void BeforeFrame() override {
        // The flag is set before the base class installs the hook that reads it. With it set,
        // recorder stays null and calls stays empty, so these tests look at files and messages.
        realService = true;
        Speech::BeforeFrame();
    }
    // Gives the number of sound bytes behind a 44-byte WAV header, or -1 if the file cannot be
    // opened or does not begin like one. A file with a header and no sound gives 0, so callers ask
    // for more than 0.
    static qint64 DataBytes(const QString& path) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return -1;
        const QByteArray b = f.readAll();
        if (b.size() < 44 || !b.startsWith("RIFF") || b.mid(8, 4) != "WAVE")
            return -1;
        return b.size() - 44;
    }
};

TEST_F(SpeechToFile, EntireTargetTextGoesIntoDocumentNameWav) {
    const QString text = QStringLiteral("The dog sleeps. The cat plays.");
    SetText(target, text);
    target->SetFilePath(dir.filePath("letter.txt"));
    // Only "dog" is selected. The command must read the whole text all the same and put this
    // selection back.
    Select(target, 4, 7);
    MessageBoxRecorder boxes;
    ASSERT_TRUE(Run(CMainFrame::ID_SPEECH_TO_FILE));
    ASSERT_TRUE(Run(CMainFrame::ID_READ_TARGET_ALL));
    const QString folder = lksettings::GetPOptionen()->BuildPathCurrentUser();
    ASSERT_FALSE(folder.isEmpty());
    const QString path = folder + "/letter.txt.wav";
    const qint64 bytes = DataBytes(path);
    ASSERT_GT(bytes, 0);
    // Spoken with the target language of direction 0: nearer to the English
    // voice's length than to the German one's.
    const QString check = dir.filePath("check.wav");
    // The same text is spoken in both languages as a measure. Both go into the same file, so the
    // German length has to be read before the English call overwrites it.
    ASSERT_EQ(voicekit::voicekit_v_speak_2_file(1031, check, text, 1), 1);
    const qint64 german = DataBytes(check);
    ASSERT_EQ(voicekit::voicekit_v_speak_2_file(1033, check, text, 1), 1);
    const qint64 english = DataBytes(check);
    EXPECT_LT(std::abs(english - bytes), std::abs(german - bytes)) << english << " " << german;
    EXPECT_EQ(frame->m_wndStatusBar->currentMessage(), "Speech output saved as " + path);
    ASSERT_FALSE(statuses.empty());
    // The pane shows a shortened path, but the link carries the full one, because that is what is
    // handed back when it is opened.
    EXPECT_EQ(statuses.back(), "Speech output saved as <br><a href=\"exec?" + path + "\">" +
                                   CMainFrame::CompactPathForDisplay(path) + "</a>");
    // The selection is given back, and the run left nothing set.
    EXPECT_EQ(Sel(target), (Selection{4, 7}));
    EXPECT_EQ(frame->isbusy, 0);
    // The link opens that file and nothing else.
    ShellRecorder shell;
    EXPECT_TRUE(frame->OpenSpeechFileLink("exec?" + path));
    ASSERT_EQ(shell.Requests().size(), 1u);
    // The request holds the resolved path, so the expected one is resolved too. Otherwise a
    // temporary folder reached through a symbolic link would fail the comparison.
    EXPECT_EQ(shell.Requests()[0].url.toLocalFile(), QFileInfo(path).canonicalFilePath());
    // Three links are refused: an existing WAV file that is not the saved one, a program, and a
    // missing file reached by a detour through the parent folder. The count below shows that none
    // of them got as far as the shell.
    EXPECT_FALSE(frame->OpenSpeechFileLink("exec?" + check));
    EXPECT_FALSE(frame->OpenSpeechFileLink(QStringLiteral("exec?/usr/bin/env")));
    EXPECT_FALSE(frame->OpenSpeechFileLink("exec?" + folder + "/../" +
                                           QFileInfo(folder).fileName() + "/missing.wav"));
    EXPECT_EQ(shell.Requests().size(), 1u);
}

TEST_F(SpeechToFile, DocumentNamesCannotInjectMarkupOrPaths) {
    SetText(source, kSource);
    target->SetFilePath(QString());
    // The quotes, angle brackets, ampersand and dollar sign are dropped from the name and the
    // letters stay, so this becomes abx.txt and the sound file abx.txt.wav.
    source->SetFilePath(dir.filePath(QStringLiteral("a\"<b>'&$x.txt")));
    test_support::SetSpeechSwitch(*frame, CMainFrame::ID_SPEECH_TO_FILE, &SpeechReading::ToFile,
                                  true);
    Caret(source, 2);
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_SENTENCE));
    const QString folder = lksettings::GetPOptionen()->BuildPathCurrentUser();
    const QString path = folder + "/abx.txt.wav";
    EXPECT_GT(DataBytes(path), 0);
    ASSERT_FALSE(statuses.empty());
    const QString html = statuses.back();
    static const QRegularExpression links(QStringLiteral("<a "));
    // A quote or tag that got through from the name could end the link early or start another one.
    // One link, no bold tag and the complete address together rule that out.
    EXPECT_EQ(html.count(links), 1);
    EXPECT_FALSE(html.contains("<b>"));
    EXPECT_TRUE(html.contains("href=\"exec?" + path + "\""));
    // An untitled document is named by the time of day.
    calls.clear();
    source->SetFilePath(QString());
    ASSERT_TRUE(Run(CMainFrame::ID_READ_SOURCE_SENTENCE));
    // The message ends with the path, so the pattern is tied to its end: a slash, exactly twelve
    // digits and the extension.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/\\d{12}\\.wav$"))
                    .match(frame->m_wndStatusBar->currentMessage())
                    .hasMatch())
        << frame->m_wndStatusBar->currentMessage().toStdString();
}

} // namespace
} // namespace lark
