/*
 * Turns text into 16-bit samples with espeak-ng and lists its voices and variants. The library and
 * the sink pointer are shared by the whole process, so the methods that use the engine hold one
 * mutex and start it through StartLocked first. Synthesize selects the voice, sets its parameters
 * and publishes a sink; the library then hands over the sound in pieces to OnSamples, which
 * appends them to the caller's vector.
 */
#include "outside/voicekit/synthesizer.h"

#include <QRegularExpression>

#include <cstring>

#include <espeak-ng/speak_lib.h>

namespace voicekit {

namespace {

// What the synthesis callback writes to; set while the mutex is held.
struct Sink {
    // Both pointers borrow arguments of the running Synthesize call and mean nothing after it
    // returns.
    std::vector<qint16>* samples = nullptr;
    const std::function<bool()>* keepGoing = nullptr;
};
Sink* g_sink = nullptr;

int OnSamples(short* wav, int count, espeak_EVENT*) {
    if (!g_sink)
        return 1;
    // The library also calls with a null buffer to mark the end, which adds no samples.
    if (wav && count > 0)
        g_sink->samples->insert(g_sink->samples->end(), wav, wav + count);
    // An empty function means no wish to stop; calling it would throw, hence the extra test. The
    // question comes after the piece is stored, so a stopped run keeps what it already has.
    if (g_sink->keepGoing && *g_sink->keepGoing && !(*g_sink->keepGoing)())
        return 1; // ends the synthesis
    return 0;
}

} // namespace

Synthesizer& Synthesizer::Instance() {
    static Synthesizer synthesizer;
    return synthesizer;
}

// The mutex must already be held. The engine is started at most once: a failure is remembered, and
// later calls report it again without another attempt.
bool Synthesizer::StartLocked(QString* error) {
    if (!m_tried) {
        m_tried = true;
        // In this mode the samples go to the callback instead of a sound device, and espeak_Synth
        // returns only when the text is done.
        const int rate = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
        if (rate > 0) {
            m_rate = rate;
            espeak_SetSynthCallback(&OnSamples);
        }
    }
    if (m_rate <= 0 && error)
        *error = QStringLiteral("the speech synthesizer or its voices are not installed");
    return m_rate > 0;
}

int Synthesizer::SampleRate() {
    std::lock_guard lock(m_mutex);
    StartLocked(nullptr);
    return m_rate;
}

// New samples are added after those already in the vector, so a caller wanting only this text must
// pass an empty one.
bool Synthesizer::Synthesize(const lksettings::VoiceSettings& voice, const QString& text,
                             std::vector<qint16>& samples, const std::function<bool()>& keepGoing,
                             QString* error) {
    std::lock_guard lock(m_mutex);
    if (!StartLocked(error))
        return false;
    const QByteArray name = voice.voice.toUtf8();
    if (espeak_SetVoiceByName(name.constData()) != EE_OK) {
        // A stored voice the data no longer has: the plain language voice.
        const QByteArray plain = name.left(name.indexOf('+') < 0 ? name.size() : name.indexOf('+'));
        // A missing "de+f2" is tried again as "de". A name without a plus sign equals its plain
        // form, so it fails at once.
        if (plain == name || espeak_SetVoiceByName(plain.constData()) != EE_OK) {
            if (error)
                *error = QStringLiteral("the voice \"%1\" is not installed").arg(voice.voice);
            return false;
        }
    }
    // The engine keeps parameters between calls, so all three are set anew each time; the final 0
    // makes the values absolute.
    espeak_SetParameter(espeakRATE, voice.rate, 0);
    espeak_SetParameter(espeakPITCH, voice.pitch, 0);
    espeak_SetParameter(espeakVOLUME, voice.volume, 0);
    const QByteArray utf8 = text.toUtf8();
    Sink sink{&samples, &keepGoing};
    g_sink = &sink;
    // The size counts bytes and includes the closing zero: "für" is 4 bytes in UTF-8, so 5 is
    // passed.
    const espeak_ERROR result = espeak_Synth(utf8.constData(), size_t(utf8.size()) + 1, 0,
                                             POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, nullptr);
    // The sink is a local variable, so the pointer must be cleared before it goes out of scope.
    g_sink = nullptr;
    if (result != EE_OK) {
        if (error)
            *error = QStringLiteral("the synthesizer failed (%1)").arg(int(result));
        return false;
    }
    return true;
}

QStringList Synthesizer::Voices(const QString& language) {
    std::lock_guard lock(m_mutex);
    QStringList names;
    if (!StartLocked(nullptr))
        return names;
    for (const espeak_VOICE** v = espeak_ListVoices(nullptr); v && *v; ++v) {
        // The voice's file name is what SetVoiceByName takes ("en-US").
        QString id = QString::fromLatin1((*v)->identifier ? (*v)->identifier : "");
        // Keeps the part after the last slash. Without a slash, lastIndexOf gives -1 and the whole
        // name stays.
        id = id.mid(id.lastIndexOf(QLatin1Char('/')) + 1);
        bool matches = false;
        // The languages field: a priority byte before each zero-ended name.
        for (const char* p = (*v)->languages; p && *p; p += std::strlen(p + 1) + 2) {
            // Skips the priority byte. For "en" the entry takes 4 bytes, which is the loop's step
            // of 2 + 2, and a zero priority byte ends the list.
            const QString lang = QString::fromLatin1(p + 1);
            // The hyphen keeps "en" from matching a longer code that merely begins with the same
            // letters, while "en-gb" still matches.
            if (lang.compare(language, Qt::CaseInsensitive) == 0 ||
                lang.startsWith(language + QLatin1Char('-'), Qt::CaseInsensitive))
                matches = true;
        }
        if (!matches || id.isEmpty() || names.contains(id, Qt::CaseInsensitive))
            continue;
        // The voice named exactly like the language goes to the front, so it heads the list.
        if (id.compare(language, Qt::CaseInsensitive) == 0)
            names.prepend(id);
        else
            names.append(id);
    }
    return names;
}

QStringList Synthesizer::Variants() {
    std::lock_guard lock(m_mutex);
    QStringList names;
    if (!StartLocked(nullptr))
        return names;
    espeak_VOICE wanted{};
    wanted.languages = "variant";
    // Lets through only names such as "m3" or "f2"; variants with other names are left out.
    static const QRegularExpression plain(QStringLiteral("^[mf][0-9]$"));
    for (const espeak_VOICE** v = espeak_ListVoices(&wanted); v && *v; ++v) {
        QString id = QString::fromLatin1((*v)->identifier ? (*v)->identifier : "");
        id = id.mid(id.lastIndexOf(QLatin1Char('/')) + 1);
        if (plain.match(id).hasMatch())
            names.append(id);
    }
    names.sort();
    return names;
}

} // namespace voicekit
