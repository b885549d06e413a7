/*
 * Lets a test start a translation that answers later and still read as straight-line code. The
 * receiver appends what the dispatcher reports to its vectors, WaitFor keeps Qt's event loop
 * turning until a condition on them holds, and the fixture ties both to one handle, made in SetUp
 * and deleted in TearDown. The lexicon folder and the word delay are set without a handle, so
 * TearDown puts them back for the next test.
 */
#pragma once
// A window the dispatcher answers to, and a translator on the small test
// lexicon for each test.
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "support/engine_host.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QThread>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <vector>

// Readable failure output for Qt strings.
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}
inline void PrintTo(const QByteArray& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

class TestReceiver : public QObject, public relay32::IDispatcherWindow {
public:
    std::vector<relay32::SentenceRecord> sentences;
    std::vector<relay32::UnknownWordsRecord> searches;
    std::vector<long> progress;
    // Lets a test act from inside a progress report; it stays empty unless a test sets it, hence
    // the check before the call.
    std::function<void(long)> onProgress;

    void OnCopyData(int dwData, const relay32::SentenceRecord& r) override {
        EXPECT_EQ(dwData, relay32::kCopyDataSentence);
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        sentences.push_back(r);
    }
    void OnCopyData(int dwData, const relay32::UnknownWordsRecord& r) override {
        EXPECT_EQ(dwData, relay32::kCopyDataUnknownWords);
        searches.push_back(r);
    }
    void OnTranslateProgress(long bytes) override {
        EXPECT_EQ(QThread::currentThread(), QCoreApplication::instance()->thread());
        progress.push_back(bytes);
        if (onProgress)
            onProgress(bytes);
    }
};

// Pumps events until pred holds. The limit is only for a run that hangs: a
// loaded machine may take seconds to load a real lexicon.
inline bool WaitFor(const std::function<bool()>& pred, int ms = 30000) {
    // An answer that is already there returns at once, since pred is asked before any event is
    // pumped. pred runs many times, so it must not change what it tests.
    QElapsedTimer t;
    t.start();
    while (!pred() && t.elapsed() < ms) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    // Asked once more after the loop, so an answer that came in the last pass counts even if the
    // time ran out.
    return pred();
}

class TestLexiconTranslator : public ::testing::Test {
protected:
    void SetUp() override {
        relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
        relay32::DispatcherInit();
        // A fatal failure here keeps the test body from running, but TearDown still runs.
        ASSERT_EQ(relay32::CreateTranslator(0, 1, 4, 0, 0, tonguekit::GetWorkspace(0), "LKMorvane",
                                            &handle),
                  relay32::Ok)
            << qPrintable(relay32::LastErrorText());
    }
    void TearDown() override {
        lark::test_support::SetWordDelay(0);
        // A test that deleted its translator itself sets handle to -1 first, so the result is not
        // checked here.
        relay32::DeleteTranslator(handle);
        relay32::SetLexiconFolder({});
    }
    void setFlags(uint32_t flags) {
        relay32::OPTION o;
        // Reads the options first so that only the flags change and the rest go back as they were.
        ASSERT_EQ(relay32::GetOptions(handle, o), relay32::Ok);
        o.flags = flags;
        ASSERT_EQ(relay32::SetOptions(handle, o), relay32::Ok);
    }
    // Translates one sentence and waits for its answer.
    relay32::SentenceRecord translate(const QString& text,
                                      const basekit::IAW_SelectedWA_t* records = nullptr,
                                      int count = 0, const basekit::IAW_Translation_t* tr = nullptr,
                                      int trCount = 0) {
        // The answer is recognised by growth alone: with 2 records stored, the wait ends at the
        // third. Nothing else may be in flight when this is called.
        const size_t before = receiver.sentences.size();
        EXPECT_EQ(relay32::StartTranslateSentenceIAW(handle, &receiver, 0, text, records, count, tr,
                                                     trCount),
                  relay32::Ok);
        EXPECT_TRUE(WaitFor([&] { return receiver.sentences.size() > before; }));
        return receiver.sentences.empty() ? relay32::SentenceRecord{} : receiver.sentences.back();
    }

    int handle = -1;
    TestReceiver receiver;
};
