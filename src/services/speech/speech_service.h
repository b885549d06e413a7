#pragma once
// The frame's speech output on the voicekit library: the languages of the
// direction, speaking without waiting, WAV files, stopping and the voice
// settings. The files it wrote are the only ones its links may open.
#include "app/frame_services.h"

#include <QSet>
#include <memory>

namespace lark {

class VoiceKitSpeechService : public ISpeechService {
public:
    VoiceKitSpeechService();
    ~VoiceKitSpeechService() override;

    void InitLanguages(int direction) override;
    int GetSpeechLangId(int direction, int side) override;
    void Speak(int languageId, const QString& text) override;
    bool CanSpeak() const override;
    void Read(int languageId, const QString& text) override;
    bool SpeakToFile(int languageId, const QString& path, const QString& text) override;
    void StopAll() override;
    void SettingsDialog(int languageId) override;
    bool OpenSpeechFile(const QString& path) override;
    void SetMessageSink(std::function<void(const QString&)> sink) override;

private:
    std::shared_ptr<std::function<void(const QString&)>> m_sink;
    QSet<QString> m_written; // canonical paths of the files written
};

std::unique_ptr<ISpeechService> MakeVoiceKitSpeechService();

} // namespace lark
