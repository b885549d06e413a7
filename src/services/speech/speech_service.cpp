/*
 * Forwards the frame's speech calls to voicekit and turns the library's failure reports into
 * resource texts for the frame. The reports travel through a handler registered in the
 * constructor, which reaches the current sink through a weak pointer. Files written by SpeakToFile
 * are remembered by canonical path, and OpenSpeechFile opens no others.
 */
#include "services/speech/speech_service.h"

#include "services/speech/speech_languages.h"
#include "outside/voicekit/voicekit.h"
#include "platform/res_string.h"
#include "platform/shell.h"

#include <QFileInfo>

namespace lark {

namespace {

constexpr int kNoSoundDevice = 61494;
constexpr int kNoVoices = 61495;

QString CanonicalOf(const QString& path) {
    return QFileInfo(path).canonicalFilePath();
}

} // namespace

VoiceKitSpeechService::VoiceKitSpeechService()
    : m_sink(std::make_shared<std::function<void(const QString&)>>()) {
    // A message already on its way when the service goes finds no sink.
    std::weak_ptr<std::function<void(const QString&)>> sink = m_sink;
    voicekit::SetMessageHandler([sink](voicekit::Failure failure, const QString&) {
        // The lock keeps the sink alive during the call; the second test drops the message while
        // no function has been set.
        if (auto target = sink.lock(); target && *target)
            (*target)(
                ResString(failure == voicekit::Failure::NoVoices ? kNoVoices : kNoSoundDevice));
    });
}

// The handler is removed before speech is stopped, so stopping cannot report into a service that
// is going away.
VoiceKitSpeechService::~VoiceKitSpeechService() {
    voicekit::SetMessageHandler({});
    voicekit::voicekit_v_stopall();
}

void VoiceKitSpeechService::InitLanguages(int direction) {
    // Both directions of a language pair give the same order here: 0 and 1 each yield 1031, 1033.
    const SpeechLanguagePair pair = SpeechPairOf(direction);
    voicekit::voicekit_a_initlangdir(pair.first, pair.second);
}

int VoiceKitSpeechService::GetSpeechLangId(int direction, int side) {
    return SpeechLangIdOf(direction, side);
}

void VoiceKitSpeechService::Speak(int languageId, const QString& text) {
    voicekit::voicekit_v_speak(languageId, text, 0, 0);
}

bool VoiceKitSpeechService::CanSpeak() const {
    return voicekit::SampleRate() > 0;
}

void VoiceKitSpeechService::Read(int languageId, const QString& text) {
    voicekit::voicekit_v_speak(languageId, text, 1, 0);
}

bool VoiceKitSpeechService::SpeakToFile(int languageId, const QString& path, const QString& text) {
    if (voicekit::voicekit_v_speak_2_file(languageId, path, text, 1) == 0)
        return false;
    // Resolved after the write, because canonicalFilePath() gives an empty string for a file that
    // does not exist.
    const QString canonical = CanonicalOf(path);
    if (!canonical.isEmpty())
        m_written.insert(canonical);
    return true;
}

void VoiceKitSpeechService::StopAll() {
    voicekit::voicekit_v_stopall();
}

void VoiceKitSpeechService::SettingsDialog(int languageId) {
    voicekit::voicekit_a_dogui(languageId, 0);
}

// Comparing canonical paths lets another spelling, such as one with ".." or a symbolic link in it,
// match the same file. A file deleted since then resolves to nothing and is refused.
bool VoiceKitSpeechService::OpenSpeechFile(const QString& path) {
    const QString canonical = CanonicalOf(path);
    if (canonical.isEmpty() || !m_written.contains(canonical))
        return false;
    return ShellOpenDocument(canonical);
}

// Replaces the function inside the shared object, not the pointer, so the handler registered
// earlier sees the new sink.
void VoiceKitSpeechService::SetMessageSink(std::function<void(const QString&)> sink) {
    *m_sink = std::move(sink);
}

std::unique_ptr<ISpeechService> MakeVoiceKitSpeechService() {
    return std::make_unique<VoiceKitSpeechService>();
}

} // namespace lark
