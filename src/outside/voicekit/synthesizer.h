#pragma once
// The espeak-ng synthesizer of the library: one per process, started on
// first use, turning text into 16-bit mono samples. espeak-ng keeps global
// state, so every call is serialised here.
#include "outside/lksettings/lksettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <mutex>
#include <vector>

namespace voicekit {

class Synthesizer {
public:
    static Synthesizer& Instance();

    // The sample rate in Hz; 0 when espeak-ng or its data cannot be started.
    int SampleRate();
    // Speaks text with the voice into samples (appended). keepGoing, when
    // given, is asked between pieces and ends the synthesis when false.
    // False (and why) when nothing could be synthesized.
    bool Synthesize(const lksettings::VoiceSettings& voice, const QString& text,
                    std::vector<qint16>& samples, const std::function<bool()>& keepGoing,
                    QString* error);
    // The voices whose language is `language` or one of its regional forms,
    // as espeak language names ("en", "en-us", ...), the plain one first.
    QStringList Voices(const QString& language);
    // The voice variants (m1 ... m7, f1 ... f5) the data holds.
    QStringList Variants();

private:
    Synthesizer() = default;
    bool StartLocked(QString* error);

    std::mutex m_mutex;
    bool m_tried = false;
    int m_rate = 0;
};

} // namespace voicekit
