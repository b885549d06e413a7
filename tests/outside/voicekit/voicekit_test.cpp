// The speech library on espeak-ng: WAV files of the six languages, the
// sound-card road through a device the test controls (queueing, stopping,
// failing without a device), and the voice settings with their dialog.
#include "outside/voicekit/voicekit.h"

#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

namespace voicekit {
namespace {

// The options library on a profile in dir, as the full edition starts it.
void StartOptions(const QTemporaryDir& dir) {
    ASSERT_TRUE(dir.isValid());
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    ASSERT_NE(lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                        lksettings::QESstring("release12"), {}, {}),
              nullptr);
}

struct WavInfo {
    bool valid = false;
    int channels = 0;
    int rate = 0;
    int bits = 0;
    qint64 dataBytes = 0;
    bool audible = false; // some sample is not silence
};

WavInfo ReadWav(const QString& path) {
    WavInfo info;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return info;
    const QByteArray bytes = file.readAll();
    if (bytes.size() < 44 || !bytes.startsWith("RIFF") || bytes.mid(8, 8) != "WAVEfmt " ||
        bytes.mid(36, 4) != "data")
        return info;
    const char* d = bytes.constData();
    if (qFromLittleEndian<quint32>(d + 4) != quint32(bytes.size() - 8) ||
        qFromLittleEndian<quint16>(d + 20) != 1)
        return info;
    info.channels = qFromLittleEndian<quint16>(d + 22);
    info.rate = int(qFromLittleEndian<quint32>(d + 24));
    info.bits = qFromLittleEndian<quint16>(d + 34);
    info.dataBytes = qFromLittleEndian<quint32>(d + 40);
    info.valid = info.dataBytes == bytes.size() - 44 &&
                 qFromLittleEndian<quint32>(d + 28) == quint32(info.rate * info.channels * 2);
    for (qsizetype i = 44; i + 1 < bytes.size() && !info.audible; i += 2)
        info.audible = std::abs(qFromLittleEndian<qint16>(d + i)) > 500;
    return info;
}

// Two syntheses of the same text agree to a few samples, not exactly.
bool About(qint64 a, qint64 b) {
    return std::abs(a - b) <= std::max<qint64>(50, b / 200);
}

double Seconds(const WavInfo& info) {
    return info.rate ? double(info.dataBytes) / 2 / info.rate : 0;
}

// A sound device under the test's control: it takes samples at a set pace,
// records what it got, or refuses to open.
class FakeDevice : public IAudioDevice {
public:
    struct Log {
        std::mutex mutex;
        std::atomic<qint64> samples{0};
        std::atomic<int> opens{0};
        std::atomic<int> flushes{0};
        std::atomic<int> drains{0};
        bool failOpen = false;
        // A device that buffers: it takes samples at once and plays them in
        // real time; the most it was ever given ahead of what it played.
        bool buffers = false;
        std::atomic<double> maxLeadSeconds{0};
        // While closed, a write waits (and says so) until the test opens it.
        std::condition_variable gate;
        bool gateClosed = false;
        std::atomic<bool> waiting{false};
        void Open() {
            {
                std::lock_guard lock(mutex);
                gateClosed = false;
            }
            gate.notify_all();
        }
    };
    explicit FakeDevice(Log& log) : m_log(log) {}
    bool Open(int rate, QString* error) override {
        ++m_log.opens;
        if (m_log.failOpen || rate <= 0) {
            *error = QStringLiteral("no such device");
            return false;
        }
        m_rate = rate;
        return true;
    }
    bool Buffers() const override { return m_log.buffers; }
    bool Write(const qint16*, int count) override {
        {
            std::unique_lock lock(m_log.mutex);
            m_log.waiting = m_log.gateClosed;
            m_log.gate.wait_for(lock, std::chrono::seconds(20),
                                [this] { return !m_log.gateClosed; });
            m_log.waiting = false;
        }
        const auto now = std::chrono::steady_clock::now();
        if (m_given == 0)
            m_start = now;
        const double played = std::chrono::duration<double>(now - m_start).count();
        m_log.maxLeadSeconds =
            std::max(m_log.maxLeadSeconds.load(), double(m_given) / m_rate - played);
        m_given += count;
        m_log.samples += count;
        return true;
    }
    void Flush() override { ++m_log.flushes; }
    void Drain() override { ++m_log.drains; }
    void Close() override {}

private:
    Log& m_log;
    int m_rate = 1;
    qint64 m_given = 0;
    std::chrono::steady_clock::time_point m_start;
};

class Voicekit : public ::testing::Test {
protected:
    void SetUp() override {
        StartOptions(dir);
        if (HasFatalFailure())
            return;
        ASSERT_GT(SampleRate(), 0) << "espeak-ng and espeak-ng-data must be installed";
        SetAudioDeviceFactory([this] { return std::make_unique<FakeDevice>(log); });
        SetMessageHandler([this](Failure failure, const QString&) { failures.push_back(failure); });
        voicekit_a_initlangdir(kGerman, kEnglish);
    }
    void TearDown() override {
        voicekit_v_stopall();
        EXPECT_TRUE(WaitUntilIdle(5000));
        // Messages still on their way reach this test, not the next one.
        QCoreApplication::processEvents();
        SetAudioDeviceFactory({});
        SetMessageHandler({});
        lksettings::_ExitOptionen();
    }
    QString File(const QString& name) { return dir.filePath(name); }
    // The samples a text gives with the stored voice of a language.
    qint64 SamplesOf(int language, const QString& text) {
        const QString path = File(QStringLiteral("measure.wav"));
        EXPECT_EQ(voicekit_v_speak_2_file(language, path, text, 1), 1);
        return ReadWav(path).dataBytes / 2;
    }

    QTemporaryDir dir;
    FakeDevice::Log log;
    std::vector<Failure> failures;
};

const QString kGermanSentence = QStringLiteral("Der Hund läuft über die Straße.");
const QString kEnglishSentence = QStringLiteral("The dog runs across the street.");

TEST_F(Voicekit, GermanAndEnglishSentencesBecomeValidWavFiles) {
    for (const auto& [language, text] :
         {std::pair{int(kGerman), kGermanSentence}, std::pair{int(kEnglish), kEnglishSentence}}) {
        const QString path = File(QStringLiteral("s%1.wav").arg(language));
        ASSERT_EQ(voicekit_v_speak_2_file(language, path, text, 1), 1) << language;
        const WavInfo wav = ReadWav(path);
        EXPECT_TRUE(wav.valid) << language;
        EXPECT_EQ(wav.channels, 1);
        EXPECT_EQ(wav.bits, 16);
        EXPECT_EQ(wav.rate, SampleRate());
        EXPECT_TRUE(wav.audible);
        // A short sentence takes one to five seconds.
        EXPECT_GT(Seconds(wav), 1.0) << language;
        EXPECT_LT(Seconds(wav), 5.0) << language;
        // Nothing is left behind beside the file.
        EXPECT_EQ(QDir(dir.path()).entryList({QStringLiteral("*.wav*")}, QDir::Files),
                  QStringList{QFileInfo(path).fileName()});
        QFile::remove(path);
    }
}

TEST_F(Voicekit, DurationGrowsWithTheText) {
    const qint64 one = SamplesOf(kEnglish, kEnglishSentence);
    const qint64 three =
        SamplesOf(kEnglish, kEnglishSentence + " " + kEnglishSentence + " " + kEnglishSentence);
    EXPECT_GT(three, 2 * one);
    EXPECT_LT(three, 4 * one);
}

TEST_F(Voicekit, EveryLanguageSpeaksWithItsOwnVoice) {
    // The six languages and id 0, which speaks with the default voice.
    const std::pair<int, const char*> table[] = {
        {kGerman, "de"},  {kEnglish, "en"}, {kFrench, "fr"},    {kSpanish, "es"},
        {kItalian, "it"}, {kDutch, "nl"},   {kNoLanguage, "en"}};
    QMap<int, qint64> samples;
    for (const auto& [language, voice] : table) {
        EXPECT_EQ(VoiceLanguage(language), QLatin1String(voice));
        EXPECT_EQ(CurrentSettings(language).voice, QLatin1String(voice));
        if (language != kNoLanguage) {
            EXPECT_TRUE(VoicesOf(language).contains(QLatin1String(voice))) << voice;
        }
        samples[language] = SamplesOf(language, QStringLiteral("Amsterdam Berlin Paris Roma"));
        EXPECT_GT(samples[language], 0) << voice;
    }
    EXPECT_TRUE(About(samples[kNoLanguage], samples[kEnglish]));
    // Different voices pronounce the same letters differently.
    EXPECT_FALSE(About(samples[kGerman], samples[kEnglish]));
    EXPECT_FALSE(About(samples[kFrench], samples[kItalian]));
}

TEST_F(Voicekit, FileRoadRefusesWhatItCannotWriteAndLosesNothing) {
    // A folder that does not exist: nothing written, no message box needed.
    EXPECT_EQ(voicekit_v_speak_2_file(kEnglish, File("missing/x.wav"), kEnglishSentence, 1), 0);
    EXPECT_FALSE(QFileInfo::exists(File("missing")));
    // Without leave to overwrite, an existing file stays as it was.
    const QString path = File("kept.wav");
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("precious");
    }
    EXPECT_EQ(voicekit_v_speak_2_file(kEnglish, path, kEnglishSentence, 0), 0);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("precious"));
    // Empty text is nothing to write.
    EXPECT_EQ(voicekit_v_speak_2_file(kEnglish, File("empty.wav"), QStringLiteral("  "), 1), 0);
    EXPECT_FALSE(QFileInfo::exists(File("empty.wav")));
}

TEST_F(Voicekit, BareFileNameGoesIntoTheUserDataFolder) {
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    ASSERT_FALSE(data.isEmpty());
    ASSERT_EQ(voicekit_v_speak_2_file(kEnglish, QStringLiteral("bare.wav"), kEnglishSentence, 1),
              1);
    EXPECT_TRUE(ReadWav(data + "/Larkspire/speech/bare.wav").valid);
    EXPECT_FALSE(QFileInfo::exists(QDir::current().filePath("bare.wav")));
    QFile::remove(data + "/Larkspire/speech/bare.wav");
}

TEST_F(Voicekit, SpeakingQueuesInOrderWithoutWaiting) {
    const qint64 first = SamplesOf(kGerman, kGermanSentence);
    const qint64 second = SamplesOf(kEnglish, kEnglishSentence);
    log.gateClosed = true;
    voicekit_v_speak(kGerman, kGermanSentence, 1, 0);
    voicekit_v_speak(kEnglish, kEnglishSentence, 1, 0);
    // The device holds its first block while the caller goes on.
    ASSERT_TRUE(QTest::qWaitFor([this] { return log.waiting.load(); }, 10000));
    EXPECT_TRUE(IsSpeaking());
    log.Open();
    ASSERT_TRUE(WaitUntilIdle(20000));
    EXPECT_TRUE(About(log.samples.load(), first + second));
    EXPECT_EQ(log.opens.load(), 1); // one device for the run of requests
    EXPECT_EQ(log.drains.load(), 1);
    EXPECT_TRUE(failures.empty());
}

TEST_F(Voicekit, StopEndsSpeakingAtOnceAndDropsTheQueue) {
    const qint64 whole = SamplesOf(kEnglish, kEnglishSentence);
    log.gateClosed = true;
    for (int i = 0; i < 5; ++i)
        voicekit_v_speak(kEnglish, kEnglishSentence, 1, 0);
    ASSERT_TRUE(QTest::qWaitFor([this] { return log.waiting.load(); }, 10000));
    voicekit_v_stopall();
    log.Open();
    ASSERT_TRUE(WaitUntilIdle(5000));
    // Only the block the device held when the stop came was played.
    EXPECT_EQ(log.samples.load(), 512);
    EXPECT_GE(log.flushes.load(), 1);
    EXPECT_EQ(log.drains.load(), 0);
    // Speaking goes on normally after a stop.
    log.samples = 0;
    voicekit_v_speak(kEnglish, kEnglishSentence, 1, 0);
    ASSERT_TRUE(WaitUntilIdle(10000));
    EXPECT_TRUE(About(log.samples.load(), whole));
}

TEST_F(Voicekit, ABufferingDeviceIsNeverGivenMuchMoreThanItHasPlayed) {
    const qint64 whole = SamplesOf(kEnglish, kEnglishSentence);
    log.buffers = true;
    voicekit_v_speak(kEnglish, kEnglishSentence, 1, 0);
    ASSERT_TRUE(WaitUntilIdle(20000));
    EXPECT_TRUE(About(log.samples.load(), whole));
    // A quarter second of lead and one block; a device given everything at
    // once would be two seconds ahead.
    EXPECT_LT(log.maxLeadSeconds.load(), 0.4);
    EXPECT_GT(log.maxLeadSeconds.load(), 0.05); // but it is kept fed
}

TEST_F(Voicekit, NoSoundDeviceFailsSoftlyWithOneMessage) {
    log.failOpen = true;
    for (int i = 0; i < 3; ++i)
        voicekit_v_speak(kEnglish, kEnglishSentence, 1, 0);
    ASSERT_TRUE(WaitUntilIdle(10000));
    QCoreApplication::processEvents();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0], Failure::NoSoundDevice);
    EXPECT_EQ(log.samples.load(), 0);
    // The file road does not need a device.
    EXPECT_EQ(voicekit_v_speak_2_file(kEnglish, File("nodevice.wav"), kEnglishSentence, 1), 1);
    // A new reading after a stop tells the user again; the translation
    // loop's sentences tell once.
    voicekit_v_stopall();
    voicekit_v_speak(kEnglish, kEnglishSentence, 1, 0);
    ASSERT_TRUE(WaitUntilIdle(10000));
    for (int i = 0; i < 2; ++i) {
        voicekit_v_speak(kEnglish, kEnglishSentence, 0, 0);
        ASSERT_TRUE(WaitUntilIdle(10000));
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(failures.size(), 3u);
}

TEST_F(Voicekit, StoredVoiceSettingsChangeTheSpeech) {
    const qint64 normal = SamplesOf(kGerman, kGermanSentence);
    lksettings::CLKSpeech* speech = lksettings::InitSpeech({});
    ASSERT_NE(speech, nullptr);
    lksettings::VoiceSettings slow;
    slow.voice = QStringLiteral("de");
    slow.rate = 90;
    speech->SetVoice(0, kGerman, slow);
    EXPECT_GT(SamplesOf(kGerman, kGermanSentence), normal * 3 / 2);
    // Another direction keeps its own voices.
    lksettings::GetPOptionen()->SetTransDir(5);
    EXPECT_TRUE(About(SamplesOf(kGerman, kGermanSentence), normal));
    lksettings::GetPOptionen()->SetTransDir(0);
    // A voice the data does not have falls back to the language's voice.
    slow.voice = QStringLiteral("de+nosuchvariant");
    slow.rate = 175;
    speech->SetVoice(0, kGerman, slow);
    EXPECT_TRUE(About(SamplesOf(kGerman, kGermanSentence), normal));
}

TEST_F(Voicekit, SettingsDialogStoresEachLanguageOfThePairForTheDirection) {
    voicekit_a_initlangdir(kGerman, kFrench);
    std::unique_ptr<QWidget> widget(CreateSettingsDialog(kGerman, nullptr));
    auto* dialog = qobject_cast<QDialog*>(widget.get());
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Einstellungen der Sprachausgabe"));
    auto* rate = dialog->findChild<QSpinBox*>("rate_1031");
    auto* volume = dialog->findChild<QSpinBox*>("volume_1036");
    auto* voice = dialog->findChild<QComboBox*>("voice_1036");
    auto* variant = dialog->findChild<QComboBox*>("variant_1031");
    ASSERT_TRUE(rate && volume && voice && variant);
    EXPECT_EQ(dialog->findChild<QSpinBox*>("rate_1033"), nullptr);
    EXPECT_EQ(voice->currentText(), QStringLiteral("fr"));
    rate->setValue(300);
    volume->setValue(150);
    ASSERT_GT(variant->count(), 1);
    variant->setCurrentIndex(1);
    const QString chosenVariant = variant->currentData().toString();
    dialog->accept();

    // Stored, and read back by a new start of the options library.
    lksettings::_ExitOptionen();
    StartOptions(dir);
    lksettings::CLKSpeech* speech = lksettings::InitSpeech({});
    ASSERT_NE(speech, nullptr);
    EXPECT_EQ(speech->GetVoice(0, kGerman).rate, 300);
    EXPECT_EQ(speech->GetVoice(0, kGerman).voice, "de+" + chosenVariant);
    EXPECT_EQ(speech->GetVoice(0, kFrench).volume, 150);
    EXPECT_EQ(speech->GetVoice(1, kGerman), lksettings::VoiceSettings());

    // Cancel keeps what is stored.
    std::unique_ptr<QWidget> again(CreateSettingsDialog(kEnglish, nullptr));
    auto* second = qobject_cast<QDialog*>(again.get());
    EXPECT_EQ(second->windowTitle(), QStringLiteral("Text-to-Speech Settings"));
    second->findChild<QSpinBox*>("rate_1031")->setValue(100);
    second->reject();
    EXPECT_EQ(lksettings::InitSpeech({})->GetVoice(0, kGerman).rate, 300);
}

TEST(SpeechOptions, SwitchesAreKeptPerDirection) {
    QTemporaryDir dir;
    StartOptions(dir);
    lksettings::CLKSpeech* speech = lksettings::InitSpeech({});
    ASSERT_NE(speech, nullptr);
    EXPECT_TRUE(speech->GetSpeechOut(3));
    EXPECT_FALSE(speech->GetSource(3));
    speech->SetSpeechOut(3, false);
    speech->SetTarget(7, true);
    speech->SetSource(99, true); // out of range: the first slot
    ASSERT_TRUE(speech->WriteReg());
    lksettings::_ExitOptionen();
    EXPECT_EQ(lksettings::GetPSpeech(), nullptr);
    StartOptions(dir);
    speech = lksettings::InitSpeech({});
    EXPECT_FALSE(speech->GetSpeechOut(3));
    EXPECT_TRUE(speech->GetSpeechOut(4));
    EXPECT_TRUE(speech->GetTarget(7));
    EXPECT_FALSE(speech->GetTarget(6));
    EXPECT_TRUE(speech->GetSource(0));
    lksettings::_ExitOptionen();
}

} // namespace
} // namespace voicekit
