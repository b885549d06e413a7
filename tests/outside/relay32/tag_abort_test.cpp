#include "outside/relay32/engine.h"
#include "test_receiver.h"

#include <QPointer>

using namespace relay32;

namespace {

// A window with the cancel signal a run's cancel dialog has.
class AbortWindow : public QObject {
    Q_OBJECT
signals:
    void cancelRequested();
};

} // namespace

TEST(Relay32Tags, TagsAreTokensOfTheirOwn) {
    struct Case {
        const char* text;
        std::vector<Token::Kind> kinds;
    };
    using K = Token::Kind;
    const Case cases[] = {
        {"<hp1>Haus</hp1>", {K::Tag, K::Word, K::Tag}},
        {"Ha<hp12>us", {K::Word, K::Tag, K::Word}},
        // Not our tags: punctuation and words as before.
        {"<hp>", {K::Punct, K::Word, K::Punct}},
        {"<hpx>", {K::Punct, K::Word, K::Punct}},
        {"<hp1", {K::Punct, K::Word}},
    };
    for (const Case& c : cases) {
        const std::vector<Token> t = Tokenise(QString::fromUtf8(c.text));
        std::vector<K> kinds;
        for (const Token& tok : t)
            kinds.push_back(tok.kind);
        EXPECT_EQ(kinds, c.kinds) << c.text;
    }
    EXPECT_EQ(UntaggedLength(QStringLiteral("<hp1>Haus</hp1> ist <hp")), 12);
}

using Relay32Tagged = TestLexiconTranslator;

TEST_F(Relay32Tagged, TagsStayAroundTheTranslationOfTheirWords) {
    setFlags(0);
    struct Case {
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Das <hp1>Haus</hp1> ist groß.", "The <hp1>house</hp1> is big."},
        {"<hp1>Das Haus</hp1> ist <hp2>groß</hp2>.", "<hp1>The house</hp1> is <hp2>big</hp2>."},
        // A tag inside a phrase of the lexicon keeps each word on its own.
        {"Der Kunde hat <hp1>noch</hp1> nicht bezahlt.", nullptr},
    };
    for (const Case& c : cases) {
        const SentenceRecord r = translate(QString::fromUtf8(c.in));
        EXPECT_EQ(r.status, StatusOk) << c.in;
        EXPECT_EQ(r.unknownWords, QStringLiteral("0")) << c.in;
        if (c.out)
            EXPECT_EQ(r.target, QString::fromUtf8(c.out)) << c.in;
        else
            EXPECT_EQ(r.target.count(QStringLiteral("<hp1>")) +
                          r.target.count(QStringLiteral("</hp1>")),
                      2)
                << qPrintable(r.target);
    }
}

TEST_F(Relay32Tagged, TagsDoNotCountTowardsTheSentenceLimit) {
    // 499 characters of sentence and 260 of tags.
    QString text;
    for (int i = 0; i < 20; ++i)
        text += QStringLiteral("<hp%1>Haus</hp%1> ").arg(i + 10) + QString(19, u'x') + u' ';
    text = text.left(text.size() - 1);
    ASSERT_LE(UntaggedLength(text), kSentenceLimit);
    ASSERT_GT(text.size(), kSentenceLimit);
    EXPECT_EQ(translate(text).status, StatusOk);
}

TEST_F(Relay32Tagged, TheAbortWindowsSignalStopsTheRun) {
    AbortWindow first, second;
    ASSERT_EQ(SetAbortWindow32(handle, &first, 23), Ok);
    lark::test_support::SetWordDelay(200);
    const QString slow = QStringLiteral("Der Kunde hat die Rechnung bezahlt.");
    // One sentence in flight, one queued: both are stopped.
    ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, slow, nullptr, 0), Ok);
    ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, slow, nullptr, 0), Ok);
    emit first.cancelRequested();
    ASSERT_TRUE(WaitFor([&] { return receiver.sentences.size() == 2; }));
    EXPECT_EQ(receiver.sentences[0].status, StatusStopped);
    EXPECT_EQ(receiver.sentences[1].status, StatusStopped);

    // A new abort window replaces the old one: the old signal stops nothing.
    ASSERT_EQ(SetAbortWindow32(handle, &second, 23), Ok);
    lark::test_support::SetWordDelay(20);
    ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0, slow, nullptr, 0), Ok);
    emit first.cancelRequested();
    ASSERT_TRUE(WaitFor([&] { return receiver.sentences.size() == 3; }));
    EXPECT_EQ(receiver.sentences[2].status, StatusOk);

    // A window without the signal is still taken (it gets file progress).
    QObject plain;
    EXPECT_EQ(SetAbortWindow32(handle, &plain, 23), Ok);
    EXPECT_EQ(SetAbortWindow32(handle, nullptr, 23), Ok);
}

TEST_F(Relay32Tagged, AbortWindowOutlivingItsTranslatorIsHarmless) {
    auto* w = new AbortWindow;
    QPointer<AbortWindow> alive(w);
    ASSERT_EQ(SetAbortWindow32(handle, w, 23), Ok);
    ASSERT_EQ(DeleteTranslator(handle), Ok);
    handle = -1;
    emit w->cancelRequested(); // reaches a handle that is gone
    delete w;
    EXPECT_TRUE(alive.isNull());
}

#include "support/engine_host.h"
#include "tag_abort_test.moc"
