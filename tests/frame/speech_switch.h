#pragma once
// Sets a speech switch of a frame through its menu command, as a user does
// (Into File's notice is answered).
#include "frame/main_frame.h"
#include "platform/command_registry.h"
#include "support/message_box_recorder.h"

#include <gtest/gtest.h>

namespace lark::test_support {

inline void SetSpeechSwitch(CMainFrame& frame, int commandId, bool (SpeechReading::*read)() const,
                            bool on) {
    if ((frame.SpeechRun().*read)() != on) {
        MessageBoxRecorder boxes;
        ASSERT_TRUE(frame.Commands()->Execute(commandId)) << commandId;
    }
    ASSERT_EQ((frame.SpeechRun().*read)(), on) << commandId;
}

// Speech output on or off, and with it the two reading switches.
inline void SetSpeechSwitches(CMainFrame& frame, bool out, bool source, bool target) {
    SetSpeechSwitch(frame, CMainFrame::ID_SPEECH_ON_OFF, &SpeechReading::SpeechOut, true);
    SetSpeechSwitch(frame, CMainFrame::ID_SPEECH_READ_SOURCE, &SpeechReading::ReadSource, source);
    SetSpeechSwitch(frame, CMainFrame::ID_SPEECH_READ_TARGET, &SpeechReading::ReadTarget, target);
    SetSpeechSwitch(frame, CMainFrame::ID_SPEECH_ON_OFF, &SpeechReading::SpeechOut, out);
}

} // namespace lark::test_support
