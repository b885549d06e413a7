/*
 * Turns speech requests into sound or into WAV files. The sound road wraps text and voice settings
 * in a Job for the one Player, whose worker thread synthesizes a job, then feeds its samples block
 * by block to an IAudioDevice. A generation number guarded by the player's mutex ties the two
 * sides: a job carries the number current when it was queued, a stop raises it, and the worker
 * gives up a job whose number is outdated. The file road synthesizes in the caller's thread and
 * does not use the queue, so a stop does not reach it.
 */
#include "outside/voicekit/voicekit.h"

#include "outside/voicekit/synthesizer.h"
#include "outside/voicekit/wav_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QPointer>
#include <QStandardPaths>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

extern "C" {
#include <pcaudiolib/audio.h>
}

Q_LOGGING_CATEGORY(lcVoicekit, "lark.voicekit", QtInfoMsg)

namespace voicekit {

namespace {

struct LanguageEntry {
    int id;
    const char* language;
};
constexpr LanguageEntry kLanguages[] = {
    {kGerman, "de"},  {kEnglish, "en"}, {kFrench, "fr"},
    {kSpanish, "es"}, {kItalian, "it"}, {kDutch, "nl"},
};

// The sound card through the portable audio layer espeak-ng itself plays
// with (PulseAudio, ALSA or OSS, whichever answers).
class SoundCard : public IAudioDevice {
public:
    ~SoundCard() override { Close(); }
    bool Buffers() const override { return true; }
    bool Open(int rate, QString* error) override {
        m_object = create_audio_device_object(nullptr, "Larkspire", "Text-to-Speech");
        if (!m_object) {
            *error = QStringLiteral("no audio output available");
            return false;
        }
        const int result =
            audio_object_open(m_object, AUDIO_OBJECT_FORMAT_S16LE, uint32_t(rate), 1);
        if (result != 0) {
            // The reason is asked of the object and copied into a QString before the object is
            // destroyed.
            const char* why = audio_object_strerror(m_object, result);
            *error = why ? QString::fromLocal8Bit(why) : QStringLiteral("error %1").arg(result);
            audio_object_destroy(m_object);
            m_object = nullptr;
            return false;
        }
        return true;
    }
    bool Write(const qint16* samples, int count) override {
        return m_object &&
               audio_object_write(m_object, samples, size_t(count) * sizeof(qint16)) == 0;
    }
    void Flush() override {
        if (m_object)
            audio_object_flush(m_object);
    }
    void Drain() override {
        if (m_object)
            audio_object_drain(m_object);
    }
    void Close() override {
        if (!m_object)
            return;
        audio_object_close(m_object);
        audio_object_destroy(m_object);
        m_object = nullptr;
    }

private:
    audio_object* m_object = nullptr;
};

// One request of the sound-card road.
struct Job {
    VoiceSettings voice;
    QString text;
    bool report = false;
    quint64 generation = 0;
};

// The worker that synthesizes and plays the queued requests in order.
class Player {
public:
    // Samples handed to the device at a time: short enough that a stop is
    // heard within a few hundredths of a second.
    static constexpr int kBlock = 512;

    Player() : m_thread([this] { Run(); }) {}
    // Raising the generation makes Current fail, so a job in progress ends at its next check and
    // join need not wait for the whole text. The lock is released before the join because the
    // worker needs it to leave its loop.
    ~Player() {
        {
            std::lock_guard lock(m_mutex);
            m_quit = true;
            ++m_generation;
            m_queue.clear();
        }
        m_wake.notify_all();
        m_thread.join();
    }

    void Enqueue(Job job) {
        {
            std::lock_guard lock(m_mutex);
            // Stamped in the same locked step as the push, so a stop comes either before the job,
            // which then survives, or after it and drops it.
            job.generation = m_generation;
            m_queue.push_back(std::move(job));
        }
        m_wake.notify_all();
    }
    // Clearing the queue drops what waits; raising the generation ends what plays. A job stamped 3
    // is outdated once the number is 4, while one queued after the stop gets 4 and is played.
    void Stop() {
        {
            std::lock_guard lock(m_mutex);
            ++m_generation;
            m_queue.clear();
            m_failureReported = false;
        }
        m_wake.notify_all();
    }
    bool Busy() {
        std::lock_guard lock(m_mutex);
        return m_busy || !m_queue.empty();
    }
    bool WaitIdle(int timeoutMs) {
        std::unique_lock lock(m_mutex);
        return m_idle.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [this] { return !m_busy && m_queue.empty(); });
    }
    void SetFactory(AudioDeviceFactory factory) {
        std::lock_guard lock(m_mutex);
        m_factory = std::move(factory);
    }
    void SetHandler(MessageHandler handler) {
        std::lock_guard lock(m_mutex);
        m_handler = std::move(handler);
        m_handlerContext = QCoreApplication::instance();
        // A new listener has heard of no failure yet.
        m_failureReported = false;
        m_loopFailureReported = false;
    }

private:
    // Takes m_mutex, which is not recursive, so it must not be called with that lock held.
    bool Current(quint64 generation) {
        std::lock_guard lock(m_mutex);
        return generation == m_generation && !m_quit;
    }

    // Decides under the lock whether the failure is still news, copies what it needs and posts the
    // call after unlocking. The handler runs from the event loop of the application object's
    // thread, not on the worker. The flag is set even when no handler is installed; SetHandler
    // clears it.
    void Report(const Job& job, Failure failure, const QString& detail) {
        qCDebug(lcVoicekit, "voicekit::Player::Report: %s", qPrintable(detail));
        MessageHandler handler;
        QPointer<QObject> context;
        {
            std::lock_guard lock(m_mutex);
            // A reading reports once until the next stop; the translation
            // loop's sentences report once to each message handler.
            bool& reported = job.report ? m_failureReported : m_loopFailureReported;
            if (reported || job.generation != m_generation)
                return;
            reported = true;
            handler = m_handler;
            context = m_handlerContext;
        }
        if (handler && context)
            QMetaObject::invokeMethod(
                context, [handler, failure, detail] { handler(failure, detail); },
                Qt::QueuedConnection);
    }

    void Run() {
        std::unique_ptr<IAudioDevice> device;
        for (;;) {
            Job job;
            {
                std::unique_lock lock(m_mutex);
                // Idle is announced here, after the drain and close of the previous round, not
                // when the last sample is written.
                if (m_queue.empty()) {
                    m_busy = false;
                    m_idle.notify_all();
                }
                m_wake.wait(lock, [this] { return m_quit || !m_queue.empty(); });
                if (m_quit)
                    break;
                job = std::move(m_queue.front());
                m_queue.pop_front();
                // Set under the same lock that takes the job off the queue, so Busy and WaitIdle
                // cannot see an empty queue while this job is still to be played.
                m_busy = true;
            }
            Play(job, device);
            std::unique_lock lock(m_mutex);
            if (m_queue.empty() && device) {
                // Read while still locked. After a stop the samples the device holds are thrown
                // away, at a normal end they are played out. The lock is dropped first because a
                // drain takes time, and Enqueue, Stop and Busy must not wait for it.
                const bool stopped = job.generation != m_generation;
                lock.unlock();
                if (stopped)
                    device->Flush();
                else
                    device->Drain();
                device->Close();
                device.reset();
            }
        }
        if (device) {
            device->Flush();
            device->Close();
        }
        std::lock_guard lock(m_mutex);
        m_busy = false;
        m_idle.notify_all();
    }

    // Opens a device only once there are samples, so a failed synthesis does not touch the sound
    // output. The device belongs to Run and stays open for the next queued job; resetting it here
    // after a failure tells Run that nothing is left to drain or close.
    void Play(const Job& job, std::unique_ptr<IAudioDevice>& device) {
        std::vector<qint16> samples;
        QString error;
        const quint64 generation = job.generation;
        const bool done = m_synthesizer.Synthesize(
            job.voice, job.text, samples, [this, generation] { return Current(generation); },
            &error);
        if (!done) {
            // A stop can also end the synthesis without a result, and that is no failure to
            // report.
            if (Current(generation))
                Report(job, Failure::NoVoices, error);
            return;
        }
        if (samples.empty() || !Current(generation))
            return;
        if (!device) {
            AudioDeviceFactory factory;
            {
                std::lock_guard lock(m_mutex);
                // Copied out so that the factory runs without the lock. A factory set later serves
                // the next device, not one already open.
                factory = m_factory;
            }
            device = factory ? factory() : MakeSoundCard();
            m_deviceWritten = 0;
            if (!device || !device->Open(Synthesizer::Instance().SampleRate(), &error)) {
                device.reset();
                Report(job, Failure::NoSoundDevice, error);
                // Every request behind this one would fail the same way.
                std::lock_guard lock(m_mutex);
                // Report has released the lock by now, so a stop may have come in between. Jobs
                // queued after that stop belong to a newer generation and keep their own try.
                if (job.generation == m_generation)
                    m_queue.clear();
                return;
            }
        }
        for (size_t at = 0; at < samples.size(); at += kBlock) {
            if (!Current(generation)) {
                device->Flush();
                return;
            }
            if (device->Buffers() && !KeepLead(generation, *device))
                return;
            // The last block may be shorter: 1200 samples go out as 512, 512 and 176.
            const int count = int(std::min<size_t>(kBlock, samples.size() - at));
            if (m_deviceWritten == 0)
                m_deviceStart = std::chrono::steady_clock::now();
            m_deviceWritten += count;
            if (!device->Write(samples.data() + at, count)) {
                Report(job, Failure::NoSoundDevice, QStringLiteral("the sound device failed"));
                device->Close();
                device.reset();
                return;
            }
        }
    }

    // A device that takes samples faster than it plays them gets at most
    // kLeadMs ahead of what is heard: a stop then silences it at once, and the
    // drain at the end is short. False when a stop came while waiting.
    bool KeepLead(quint64 generation, IAudioDevice& device) {
        using namespace std::chrono;
        // What has been heard is estimated from the time since the first block. At 22050 Hz, for
        // example, the allowed lead is 22050 * 250 / 1000 = 5512.5 samples: with nothing heard
        // yet, ten blocks (5120) are within it and an eleventh is written, making 5632; the next
        // waits until about 120 samples have been heard.
        const double rate = m_synthesizer.SampleRate();
        for (;;) {
            if (!Current(generation)) {
                device.Flush();
                return false;
            }
            if (m_deviceWritten == 0)
                return true;
            const auto now = steady_clock::now();
            double played = duration<double>(now - m_deviceStart).count() * rate;
            // The device ran dry (between requests): it plays on from here.
            if (played > double(m_deviceWritten)) {
                // With 22050 samples written at 22050 Hz and 3 seconds gone, the estimate would be
                // 66150. The start moves to one second before now, so that heard equals written;
                // otherwise the idle time would count as credit and later blocks would pass
                // without a limit.
                m_deviceStart = now - duration_cast<steady_clock::duration>(
                                          duration<double>(double(m_deviceWritten) / rate));
                played = double(m_deviceWritten);
            }
            if (double(m_deviceWritten) - played <= rate * kLeadMs / 1000.0)
                return true;
            // Short sleeps, so that a stop is noticed within about 10 ms.
            std::this_thread::sleep_for(milliseconds(10));
        }
    }

    static constexpr int kLeadMs = 250;
    // Made before the player, so that it outlives the player's thread.
    Synthesizer& m_synthesizer = Synthesizer::Instance();
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    std::deque<Job> m_queue;
    quint64 m_generation = 0;
    bool m_busy = false;
    bool m_quit = false;
    bool m_failureReported = false;
    bool m_loopFailureReported = false;
    AudioDeviceFactory m_factory;
    MessageHandler m_handler;
    QPointer<QObject> m_handlerContext;
    // The worker's own: when the device's first sample went out, and how
    // many it has been given since.
    std::chrono::steady_clock::time_point m_deviceStart;
    qint64 m_deviceWritten = 0;
    // Declared last: the thread starts in the constructor and uses the members above at once, so
    // they must already be built.
    std::thread m_thread;
};

Player& ThePlayer() {
    static Player player;
    return player;
}

struct Pair {
    int language1 = 0;
    int language2 = 0;
};
Pair& ThePair() {
    static Pair pair;
    return pair;
}

int CurrentDirection() {
    lksettings::COptionen* options = lksettings::GetPOptionen();
    return options ? options->GetTransDir() : 0;
}

// A file name without a folder goes into the library's own folder of the
// user's data, never into the working folder.
QString ResolveFileName(const QString& fileName) {
    // A name that is not absolute keeps its last part only: out/a.wav becomes a.wav in the
    // library's folder. An empty result means that the folder is unknown or could not be made, and
    // the caller then writes nothing.
    const QFileInfo info(fileName);
    if (info.isAbsolute())
        return fileName;
    const QString root = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    if (root.isEmpty())
        return QString();
    const QString folder = root + QStringLiteral("/Larkspire/speech");
    if (!QDir().mkpath(folder))
        return QString();
    return folder + QLatin1Char('/') + info.fileName();
}

} // namespace

const QList<int>& Languages() {
    static const QList<int> ids = [] {
        QList<int> list;
        for (const LanguageEntry& e : kLanguages)
            list.append(e.id);
        return list;
    }();
    return ids;
}

QString VoiceLanguage(int languageId) {
    for (const LanguageEntry& e : kLanguages)
        if (e.id == languageId)
            return QString::fromLatin1(e.language);
    return QStringLiteral("en");
}

bool IsKnownLanguage(int languageId) {
    return Languages().contains(languageId);
}

int Language1() {
    return ThePair().language1;
}
int Language2() {
    return ThePair().language2;
}

int SampleRate() {
    return Synthesizer::Instance().SampleRate();
}

QStringList VoicesOf(int languageId) {
    return Synthesizer::Instance().Voices(VoiceLanguage(languageId));
}

QStringList Variants() {
    return Synthesizer::Instance().Variants();
}

// Runs in the thread that asks for the speech, so a queued job keeps the settings of that moment
// and a later change of options or direction does not alter it. When the stored voice has no name,
// only the name is filled in; the other stored fields stay.
VoiceSettings CurrentSettings(int languageId) {
    VoiceSettings settings;
    if (lksettings::CLKSpeech* speech = lksettings::InitSpeech({}))
        settings = speech->GetVoice(CurrentDirection(), languageId);
    if (settings.voice.isEmpty())
        settings.voice = VoiceLanguage(languageId);
    return settings;
}

int voicekit_a_initlangdir(int language1, int language2) {
    ThePair() = {language1, language2};
    return 1;
}

void voicekit_v_speak(int languageId, const QString& text, int report, int unused) {
    (void)unused;
    if (text.trimmed().isEmpty())
        return;
    ThePlayer().Enqueue({CurrentSettings(languageId), text, report != 0, 0});
}

int voicekit_v_speak_2_file(int languageId, const QString& fileName, const QString& text,
                            int overwrite) {
    if (text.trimmed().isEmpty() || fileName.isEmpty())
        return 0;
    const QString path = ResolveFileName(fileName);
    if (path.isEmpty())
        return 0;
    if (!overwrite && QFileInfo::exists(path))
        return 0;
    std::vector<qint16> samples;
    QString error;
    // The empty keepGoing lets the synthesis run to its end. It shares the one synthesizer with
    // the player's worker, so it may have to wait for a job being synthesized.
    if (!Synthesizer::Instance().Synthesize(CurrentSettings(languageId), text, samples, {},
                                            &error)) {
        qCDebug(lcVoicekit, "voicekit_v_speak_2_file: %s", qPrintable(error));
        return 0;
    }
    return WriteWavFile(path, Synthesizer::Instance().SampleRate(), samples, &error) ? 1 : 0;
}

void SpeakWith(const VoiceSettings& voice, const QString& text) {
    if (!text.trimmed().isEmpty())
        ThePlayer().Enqueue({voice, text, true, 0});
}

void voicekit_v_stopall() {
    ThePlayer().Stop();
}

void SetMessageHandler(MessageHandler handler) {
    ThePlayer().SetHandler(std::move(handler));
}

bool IsSpeaking() {
    return ThePlayer().Busy();
}

bool WaitUntilIdle(int timeoutMs) {
    return ThePlayer().WaitIdle(timeoutMs);
}

void SetAudioDeviceFactory(AudioDeviceFactory factory) {
    ThePlayer().SetFactory(std::move(factory));
}

std::unique_ptr<IAudioDevice> MakeSoundCard() {
    return std::make_unique<SoundCard>();
}

} // namespace voicekit
