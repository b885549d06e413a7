#pragma once
// The speech output library: speaks text through the sound card or into WAV
// files, in the voices of the languages of the translation directions, on
// the espeak-ng synthesizer.
//
// Speaking to the sound card never blocks the caller: the text is queued and
// a worker thread of the library synthesizes and plays it, one request after
// the other. voicekit_v_stopall ends what is playing and drops the queue at
// once. Without a sound device the request fails softly: the message handler
// hears of it (once until the next stop) and nothing else happens. The file
// road is synchronous and works without a sound device.
//
// Language ids are Windows language identifiers. Id 0 (a direction without
// a speech language) and ids the library does not know speak with the
// default voice, English.
#include "outside/lksettings/lksettings.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QWidget;

namespace voicekit {

enum LanguageId : int {
    kNoLanguage = 0,
    kGerman = 1031,
    kEnglish = 1033,
    kSpanish = 1034,
    kFrench = 1036,
    kItalian = 1040,
    kDutch = 1043,
};

using lksettings::VoiceSettings;

// The six languages the library speaks, in the order its dialog lists them.
const QList<int>& Languages();
// The language's espeak language ("de", "en", ...); "en" for id 0 and for
// ids the library does not know.
QString VoiceLanguage(int languageId);
// True for the six languages (id 0 and others: false).
bool IsKnownLanguage(int languageId);

// Sets the two languages of the current direction (their voices are read
// from the speech options of the current direction). 1 done.
int voicekit_a_initlangdir(int language1, int language2);
// Queues text to be spoken through the sound card and returns at once.
// report: 1 for a reading, whose failure (no sound device, no voices)
// reaches the message handler once until the next stop; 0 for the
// translation loop's sentences, whose failure reaches a handler once. The fourth argument is not
// used.
void voicekit_v_speak(int languageId, const QString& text, int report, int unused);
// Speaks text into a 16-bit mono WAV file at fileName, written through a
// temporary file and renamed when complete, so that a failed write leaves
// no half file and keeps a file of that name that was there. overwrite: 1
// replaces an existing file; 0 refuses it. 0 when the file was not written.
int voicekit_v_speak_2_file(int languageId, const QString& fileName, const QString& text,
                            int overwrite);
// Ends what is being spoken and drops what is queued.
void voicekit_v_stopall();
// The settings dialog for the voices of the current languages, in the
// language given (1031 German, 1036 French, others English). 1 when the
// user changed and stored the settings, 0 otherwise.
int voicekit_a_dogui(int languageId, int unused);

// Queues text with the voice given instead of the stored one (the
// dialog's sample).
void SpeakWith(const VoiceSettings& voice, const QString& text);

// The current language pair (as given to voicekit_a_initlangdir).
int Language1();
int Language2();
// The synthesizer's sample rate (Hz); 0 when it could not be started.
int SampleRate();
// The voices of a language as espeak names ("de", "en-us", ...).
QStringList VoicesOf(int languageId);
// The voice variants ("f1", "m3", ...), which a voice may carry as "+f1".
QStringList Variants();
// Settings a language speaks with now: those stored for the current
// direction, or the defaults (the language's first voice).
VoiceSettings CurrentSettings(int languageId);

// Failure texts of the sound-card road reach this handler on the thread
// that installed it (through its event loop); null removes it.
enum class Failure { NoSoundDevice, NoVoices };
using MessageHandler = std::function<void(Failure failure, const QString& detail)>;
void SetMessageHandler(MessageHandler handler);

// Something is queued or playing.
bool IsSpeaking();
// Waits until nothing is queued or playing; false when timeoutMs passed.
bool WaitUntilIdle(int timeoutMs);

// Where spoken samples go. The library opens one device per run of queued
// requests; the default is the sound card.
class IAudioDevice {
public:
    virtual ~IAudioDevice() = default;
    // False (and why) when the device cannot take 16-bit mono at rate.
    virtual bool Open(int rate, QString* error) = 0;
    // Plays samples; may block for the time they take. False on failure.
    virtual bool Write(const qint16* samples, int count) = 0;
    // Drops what the device still holds (a stop), or plays it out (the end).
    virtual void Flush() = 0;
    virtual void Drain() = 0;
    virtual void Close() = 0;
    // True when Write returns before the samples are heard (the device
    // buffers them): the library then keeps only a short lead.
    virtual bool Buffers() const { return false; }
};
using AudioDeviceFactory = std::function<std::unique_ptr<IAudioDevice>()>;
// Where the speech is played: the program hands in MakeSoundCard (also what
// an empty factory means); another front end (or a test) its own device.
void SetAudioDeviceFactory(AudioDeviceFactory factory);
std::unique_ptr<IAudioDevice> MakeSoundCard();

// Makes the settings dialog without running it (voicekit_a_dogui runs it
// through the program's dialog runner).
QWidget* CreateSettingsDialog(int languageId, QWidget* parent);

} // namespace voicekit
