// The speech-output state on its own: what a reading reads, when a run
// speaks a chunk, and what its end undoes.
#include "frame/speech_reading.h"

#include <gtest/gtest.h>

namespace lark {
namespace {

TEST(SpeechReading, ASentenceReadingSpeaksOnceAndLeavesNoRun) {
    struct Row {
        bool source;
        int side;
    };
    for (const Row r : {Row{true, 1}, Row{false, 2}}) {
        SpeechReading speech;
        speech.ChooseSentence(r.source);
        EXPECT_EQ(speech.SideOfReading(), r.side);
        EXPECT_FALSE(speech.RunGoing());
        // A run step after a sentence reading speaks nothing.
        EXPECT_FALSE(speech.TakeChunk(QStringLiteral("Der Hund schläft.")));
    }
    SpeechReading idle;
    EXPECT_EQ(idle.SideOfReading(), 0);
    EXPECT_EQ(idle.Reading(), SpeechReading::None);
}

TEST(SpeechReading, ARunSpeaksEachNewChunkOnce) {
    SpeechReading speech;
    speech.BeginRun(false);
    EXPECT_EQ(speech.Reading(), SpeechReading::TargetRun);
    EXPECT_TRUE(speech.RunGoing());
    EXPECT_EQ(speech.SideOfReading(), 2);
    EXPECT_TRUE(speech.RunGoing());
    EXPECT_TRUE(speech.TakeChunk(QStringLiteral("Gut. ")));
    EXPECT_FALSE(speech.TakeChunk(QStringLiteral("Gut. "))); // the same chunk again
    EXPECT_FALSE(speech.TakeChunk(QStringLiteral(" \n\t"))); // blank
    EXPECT_TRUE(speech.TakeChunk(QStringLiteral("Gut. ")));  // not the last one any more
    EXPECT_EQ(speech.LastChunk(), QStringLiteral("Gut. "));
}

TEST(SpeechReading, TheEndUndoesOnlyWhatTheReadingSet) {
    {
        // A run that found the frame busy leaves the flag to its owner.
        SpeechReading speech;
        speech.BeginRun(true);
        speech.TakeChunk(QStringLiteral("Eins."));
        const SpeechReading::Undo undo = speech.Finish();
        EXPECT_FALSE(undo.clearBusy);
        EXPECT_TRUE(undo.clearRunLimit);
    }
    {
        SpeechReading speech;
        speech.BeginRun(true);
        speech.NoteBusySet();
        EXPECT_TRUE(speech.SetBusy());
        const SpeechReading::Undo undo = speech.Finish();
        EXPECT_TRUE(undo.clearBusy);
        EXPECT_FALSE(speech.SetBusy());
        EXPECT_FALSE(speech.RunGoing());
        EXPECT_TRUE(speech.LastChunk().isEmpty());
        EXPECT_EQ(speech.Reading(), SpeechReading::None);
        // A second end has nothing left to undo.
        const SpeechReading::Undo again = speech.Finish();
        EXPECT_FALSE(again.clearBusy);
        EXPECT_FALSE(again.clearRunLimit);
    }
    {
        // A sentence reading never held the run limit.
        SpeechReading speech;
        speech.ChooseSentence(true);
        speech.SideOfReading();
        EXPECT_FALSE(speech.Finish().clearRunLimit);
    }
}

TEST(SpeechReading, SwitchesAndWhetherTheLoopSpeaks) {
    SpeechReading speech;
    EXPECT_TRUE(speech.SpeaksResults());
    EXPECT_FALSE(speech.ToFile());
    speech.SetAvailable(false);
    EXPECT_FALSE(speech.SpeaksResults()); // no voice
    speech.SetAvailable(true);
    speech.SwitchOff();
    EXPECT_FALSE(speech.SpeaksResults());
    EXPECT_TRUE(speech.ToggleSpeechOut());
    EXPECT_FALSE(speech.ToggleReadSource());
    EXPECT_FALSE(speech.ToggleReadTarget());
    EXPECT_TRUE(speech.ToggleToFile());
    speech.SetSwitches(false, true, false);
    EXPECT_FALSE(speech.SpeechOut());
    EXPECT_TRUE(speech.ReadSource());
    EXPECT_FALSE(speech.ReadTarget());
    EXPECT_TRUE(speech.ToFile()); // not a switch of the direction
}

} // namespace
} // namespace lark
