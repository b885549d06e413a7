// English into Spanish through the installed rule-based pair: the stream the
// pair gets, the analysis made of its answer (tags, unknown words, the
// user's readings, groups), the running pipeline, and the own engine
// standing in when the pair is missing.
#include "outside/engine_window/engine_window.h"
#include "outside/relay32/apertium_road.h"
#include "outside/relay32/test_receiver.h"
#include "outside/relay32/user_entries.h"
#include "support/engine_host.h"
#include "support/message_box_recorder.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <set>
#include <unistd.h>

using namespace relay32;
namespace ap = relay32::apertium;

namespace {

// The own engine's analysis of a sentence, made by hand: every word is one
// own word with the given readings (unknown when it has none).
Analysis OwnAnalysis(const QString& sentence, const QHash<QString, QStringList>& readings) {
    Analysis a;
    a.tokens = Tokenise(sentence);
    MarkExemptText(a.tokens);
    for (int i = 0; i < int(a.tokens.size()); ++i) {
        const Token& t = a.tokens[size_t(i)];
        if (t.kind != Token::Word || t.exempt || t.marker)
            continue;
        WordChoice w;
        w.firstToken = w.lastToken = i;
        w.source = t.text;
        w.base = t.text.toLower();
        w.senses = readings.value(w.base);
        w.unknown = w.senses.isEmpty();
        if (w.unknown)
            w.senses << t.text;
        w.subjects.assign(size_t(w.senses.size()), 0);
        w.pos = w.base == u"the"                      ? lexfmt::PosArticle
                : w.base == u"of" || w.base == u"not" ? lexfmt::PosFunction
                                                      : lexfmt::PosNoun;
        a.words.push_back(std::move(w));
    }
    return a;
}

const QHash<QString, QStringList> kReadings = {
    {"the", {"el", "la"}},      {"big", {"grande"}}, {"house", {"casa", "hogar", "vivienda"}},
    {"dogs", {"perro", "can"}}, {"of", {"de"}},      {"press", {"pulsar"}},
    {"now", {"ahora"}},         {"not", {"no"}},     {"know", {"saber"}},
};

QString Render(const Analysis& a, uint8_t groupPos = 0) {
    // Rendering needs no lexicon: the analysis holds every reading.
    static const Engine engine(nullptr, QStringLiteral("en"), QStringLiteral("es"));
    return engine.render(a, groupPos);
}

// Each tag once, the opening one first.
void ExpectBalancedTags(const QString& text) {
    for (const char* n : {"1", "2"}) {
        const QString open = QStringLiteral("<hp%1>").arg(QLatin1String(n));
        const QString close = QStringLiteral("</hp%1>").arg(QLatin1String(n));
        EXPECT_EQ(text.count(open), text.count(close)) << qPrintable(text);
        if (text.contains(open)) {
            EXPECT_LT(text.indexOf(open), text.indexOf(close)) << qPrintable(text);
        }
    }
}

// Whether the pair is installed and starts; a missing pair's notice is
// taken here, so that no box stays queued for a later test.
bool PairInstalled() {
    lark::MessageBoxRecorder boxes;
    const bool available = ap::Available(QStringLiteral("en"), QStringLiteral("es"));
    QCoreApplication::processEvents();
    return available;
}

} // namespace

TEST(ApertiumStream, WordsAndNumbersTravelAsUnitsTagsStayOutExemptTextIsOnePlaceholder) {
    struct Case {
        const char* sentence;
        const char* stream;
    };
    const Case cases[] = {
        {"The <hp1>big</hp1> house.", "[[t:0]]The[[/]] [[t:3]]big[[/]] [[t:6]]house[[/]].[]"},
        {"Costs: 5 [$] / <b>",
         "[[t:0]]Costs[[/]]: [[t:3]]5[[/]] \\[\\$\\] \\/ \\<[[t:12]]b[[/]]\\>[]"},
        {"Press :t.Ctrl+S:et. now", "[[t:0]]Press[[/]] [[e:5]]Zxqvjk[[/]] [[t:12]]now[[/]][]"},
        {"5~6 #1", "[[t:0]]5[[/]][\\~][[t:2]]6[[/]] \\#[[t:5]]1[[/]][]"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ap::StreamFor(OwnAnalysis(QString::fromUtf8(c.sentence), kReadings)),
                  QByteArray(c.stream))
            << c.sentence;
}

// For the pair's analyser the words go as plain text, so that it finds its
// units of several words; what the user decided and kept text stay units.
TEST(ApertiumStream, TheAnalyserReadsPlainWordsAndBindsTheUnitsItFinds) {
    struct Case {
        const char* sentence;
        const char* stream;
        const char* analysed; // what the analyser answers to the stream
        const char* bound;
    };
    const Case cases[] = {
        // A unit of two words carries both places; punctuation carries none.
        {"We take place.", "We take place.[]", "^We/prn$ ^take place/take# place<vblex>$^./.$[]",
         "[[t:0]]^We/prn$[[/]] [[t:2; t:4]]^take place/take# place<vblex>$[[/]]^./.$[]"},
        // Escaped characters count once; a superblank is not text.
        {"5~6 a/b", "5[\\~]6 a\\/b[]", "^5/5<num>$[\\~]^6/6<num>$ ^a\\/b/a\\/b<n>$[]",
         "[[t:0]]^5/5<num>$[[/]][\\~][[t:2]]^6/6<num>$[[/]] [[t:4; t:6]]^a\\/b/a\\/b<n>$[[/]][]"},
        // Kept text is one unit of its own; a month the engine named stands
        // as the source's month, so that the pair builds the date round it.
        {"Press :t.Ctrl+S:et. now", "Press [[e:5]]Zxqvjk[[/]] now[]",
         "^Press/press<vblex>$ [[e:5]]^Zxqvjk/*Zxqvjk$[[/]] ^now/now<adv>$[]",
         "[[t:0]]^Press/press<vblex>$[[/]] [[e:5]]^Zxqvjk/*Zxqvjk$[[/]] "
         "[[t:12]]^now/now<adv>$[[/]][]"},
    };
    for (const Case& c : cases) {
        const Analysis own = OwnAnalysis(QString::fromUtf8(c.sentence), kReadings);
        const ap::PlainStream plain =
            ap::PlainStreamFor(own, {}, QStringLiteral("en"), QStringLiteral("es"));
        EXPECT_EQ(plain.stream, QByteArray(c.stream)) << c.sentence;
        EXPECT_EQ(ap::BindAnalysed(plain, c.analysed), QByteArray(c.bound)) << c.sentence;
    }
    // The month the engine put into Spanish goes to the pair in English.
    Analysis dated = OwnAnalysis(QStringLiteral("on 3 mayo"), kReadings);
    dated.tokens[4].exempt = true;
    EXPECT_EQ(ap::PlainStreamFor(dated, {}, QStringLiteral("en"), QStringLiteral("es")).stream,
              QByteArray("on 3 [[e:4]]May[[/]][]"));
    // A chosen reading keeps its word out of the analyser's units.
    EngineSettings chosen;
    chosen.preferred.insert(QStringLiteral("house"), QStringLiteral("hogar"));
    const Analysis own = OwnAnalysis(QStringLiteral("The big house."), kReadings);
    EXPECT_EQ(ap::PlainStreamFor(own, chosen, QStringLiteral("en"), QStringLiteral("es")).stream,
              QByteArray("The big [[t:4]]house[[/]].[]"));
}

TEST(ApertiumAnswer, ReorderedWordsKeepTagsUnknownWordsAndGroups) {
    const Analysis own =
        OwnAnalysis(QStringLiteral("The <hp1>big</hp1> house of Xyzzy."), kReadings);
    // What the pair answers: adjective after the noun, the name unknown.
    const Analysis a = ap::AnalysisFromAnswer(
        own,
        "[[t:0]]La[[/]] [[t:6]]casa[[/]] [[t:3]]grande[[/]] [[t:8]]de[[/]] [[t:10]]*Xyzzy[[/]].[]",
        {});
    EXPECT_EQ(Render(a), QStringLiteral("La casa <hp1>grande</hp1> de Xyzzy."));
    EXPECT_EQ(a.unknown, QStringList{QStringLiteral("Xyzzy")});
    // The group of the noun: the pair's word first, then the own readings.
    EXPECT_EQ(Render(a, lexfmt::PosNoun),
              QStringLiteral("La casa {casa|hogar|vivienda} <hp1>grande</hp1> de Xyzzy."));
    // The next best translation takes the second reading of the noun.
    static const Engine engine(nullptr, QStringLiteral("en"), QStringLiteral("es"));
    EXPECT_EQ(engine.render(a, 0, 0, 1), QStringLiteral("La casa <hp1>grande</hp1> de Xyzzy."));
    EXPECT_TRUE(engine.render(a, 0, 0, 0).contains(QStringLiteral("hogar")));
}

TEST(ApertiumAnswer, TagsOfDroppedOrMovedWordsStayBalanced) {
    struct Case {
        const char* sentence;
        const char* answer;
    };
    const Case cases[] = {
        // "I" and "do" have no word of their own in Spanish.
        {"I <hp1>do</hp1> not know.", "[[t:6]]No[[/]] [[t:8]]sé[[/]].[]"},
        // An element around the first words, which the pair turns round.
        {"<hp1>The big</hp1> <hp2>house</hp2>.",
         "[[t:1]]La[[/]] [[t:7]]casa[[/]] [[t:3]]grande[[/]].[]"},
        // Nothing came through at all.
        {"<hp1>Xyzzy</hp1>", "[]"},
    };
    for (const Case& c : cases) {
        const Analysis own = OwnAnalysis(QString::fromUtf8(c.sentence), kReadings);
        const QString out = Render(ap::AnalysisFromAnswer(own, c.answer, {}));
        ExpectBalancedTags(out);
        EXPECT_EQ(out.count(QStringLiteral("<hp")), QString::fromUtf8(c.sentence).count("<hp"))
            << qPrintable(out);
    }
}

TEST(ApertiumAnswer, AWordThePairLeavesOutLeavesNoDoubleBlank) {
    struct Case {
        const char* sentence;
        const char* answer;
        const char* expected;
    };
    const Case cases[] = {
        // The subject pronoun goes at the start and in the middle.
        {"I know the house.", " [[t:2]]sé[[/]] [[t:4]]la[[/]] [[t:6]]casa[[/]].[]", "sé la casa."},
        {"The house I know.", "[[t:0]]La[[/]] [[t:2]]casa[[/]]  [[t:6]]sé[[/]].[]", "La casa sé."},
        // Blanks the writer put in themselves stay.
        {"The house  I know.", "[[t:0]]La[[/]] [[t:2]]casa[[/]]   [[t:6]]sé[[/]].[]",
         "La casa   sé."},
    };
    for (const Case& c : cases) {
        const Analysis own = OwnAnalysis(QString::fromUtf8(c.sentence), kReadings);
        EXPECT_EQ(Render(ap::AnalysisFromAnswer(own, c.answer, {})), QString::fromUtf8(c.expected))
            << c.sentence;
    }
}

TEST(ApertiumAnswer, AUnitOfSeveralWordsIsTheContentWordsHead) {
    // Through Spanish into Italian the second pair joins words into one unit.
    const Analysis own = OwnAnalysis(QStringLiteral("The house of Xyzzy."), kReadings);
    const Analysis a =
        ap::AnalysisFromAnswer(own, "[[t:0; t:2]]La casa[[/]] [[t:4; t:6]]di *Xyzzy[[/]].[]", {});
    EXPECT_EQ(Render(a, lexfmt::PosNoun),
              QStringLiteral("La casa {casa|hogar|vivienda} di Xyzzy."));
    EXPECT_EQ(a.unknown, QStringList{QStringLiteral("Xyzzy")});
}

TEST(ApertiumAnswer, APhraseOfThePairsOwnStaysWholeWithoutTheOwnReadings) {
    // "big house" as one unit of the pair: no own word stands for its words.
    const Analysis own = OwnAnalysis(QStringLiteral("The big house."), kReadings);
    const Analysis a =
        ap::AnalysisFromAnswer(own, "[[t:0]]La[[/]] [[t:2; t:4]]mansión grande[[/]].[]", {});
    EXPECT_EQ(Render(a, kAllPos), QStringLiteral("La mansión grande."));
}

TEST(ApertiumAnswer, CapitalsAndBlanksAroundKeptText) {
    struct Case {
        const char* sentence;
        const char* answer;
        const char* expected;
    };
    const Case cases[] = {
        // Kept text opening the sentence keeps the blank after it, and the
        // capital the pair gives the next word goes: it begins no sentence.
        {":t.Xyzzy:et. know the house.",
         "[[e:3]]*Zxqvjk[[/]] [[t:8]]Sé[[/]] [[t:10]]la[[/]] [[t:12]]casa[[/]].[]",
         "Xyzzy sé la casa."},
        // After a full stop a capital begins the next sentence.
        {"The house. the dogs.",
         "[[t:0]]La[[/]] [[t:2]]casa[[/]]. [[t:5]]Los[[/]] [[t:7]]perros[[/]].[]",
         "La casa. Los perros."},
    };
    for (const Case& c : cases) {
        const Analysis own = OwnAnalysis(QString::fromUtf8(c.sentence), kReadings);
        EXPECT_EQ(Render(ap::AnalysisFromAnswer(own, c.answer, {})), QString::fromUtf8(c.expected))
            << c.sentence;
    }
}

TEST(ApertiumAnswer, ExemptTextEscapesAndMarksComeOutAsWritten) {
    const Analysis own = OwnAnalysis(QStringLiteral("Press :t.Ctrl+S:et. now [x]"), kReadings);
    const Analysis a = ap::AnalysisFromAnswer(
        own, "[[t:0]]Pulse[[/]] [[e:5]]*Zxqvjk[[/]] [[t:12]]#ahora[[/]] \\[[[t:15]]x[[/]]\\][]",
        {});
    EXPECT_EQ(Render(a), QStringLiteral("Pulse Ctrl+S ahora [x]"));
    EXPECT_TRUE(a.unknown.isEmpty()) << qPrintable(a.unknown.join(u','));
}

TEST(ApertiumAnswer, TheUsersReadingsWin) {
    // A chosen alternative replaces the pair's word; the article it put in stays.
    {
        Analysis own = OwnAnalysis(QStringLiteral("The dogs."), kReadings);
        own.words[1].senses = {QStringLiteral("can"), QStringLiteral("perro")};
        EngineSettings s;
        s.preferred.insert(QStringLiteral("dogs"), QStringLiteral("can"));
        const Analysis a = ap::AnalysisFromAnswer(own, "[[t:2]]Los[[/]] [[t:2]]perros[[/]].[]", s);
        EXPECT_EQ(Render(a), QStringLiteral("Los can."));
    }
    // A user's entry for a phrase: its reading once, where the phrase's last
    // word came out, the other words of the phrase gone; an unknown mark
    // goes with them.
    {
        Analysis own = OwnAnalysis(QStringLiteral("New York is big."), kReadings);
        own.words[0].lastToken = 2;
        own.words[0].source = QStringLiteral("New York");
        own.words[0].senses = {QStringLiteral("Nueva York")};
        own.words[0].asWritten = true;
        own.words[0].unknown = false;
        own.words.erase(own.words.begin() + 1);
        const Analysis a = ap::AnalysisFromAnswer(
            own, "[[t:2]]*York[[/]] [[t:0]]Nuevo[[/]] [[t:4]]es[[/]] [[t:6]]grande[[/]].[]", {});
        EXPECT_EQ(Render(a), QStringLiteral("Nueva York es grande."));
        EXPECT_TRUE(a.unknown.isEmpty());
        // The pair kept the phrase as one unit: it is replaced whole.
        const Analysis b = ap::AnalysisFromAnswer(
            own, "[[t:0; t:2]]New York[[/]] [[t:4]]es[[/]] [[t:6]]grande[[/]].[]", {});
        EXPECT_EQ(Render(b), QStringLiteral("Nueva York es grande."));
    }
    // The capital the own engine gave for the start of the sentence goes
    // where the pair put the word inside it.
    {
        Analysis own = OwnAnalysis(QStringLiteral("Dogs bark."), kReadings);
        own.words[0].senses = {QStringLiteral("Canes")};
        own.words[0].initial = true;
        own.words[0].asWritten = true;
        const Analysis a = ap::AnalysisFromAnswer(
            own, "[[t:0]]Los[[/]] [[t:0]]perros[[/]] [[t:2]]ladran[[/]].[]", {});
        EXPECT_EQ(Render(a), QStringLiteral("Los canes ladran."));
    }
}

TEST(ApertiumMode, ThePipelineRunsOnlyKnownProgramsWithDataInsideTheFolder) {
    if (QStandardPaths::findExecutable(QStringLiteral("lt-proc")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("apertium-wblank-attach")).isEmpty())
        GTEST_SKIP() << "the pair's programs are not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const char* name : {"a.bin", "b.bin", "c.bin"}) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString d = dir.path();
    ASSERT_TRUE(
        QFile::link(QStringLiteral("/etc/hostname"), dir.filePath(QStringLiteral("out.bin"))));
    QString error;
    const auto commands = ap::PipelineFromMode(
        QStringLiteral(
            "lt-proc '%1/a.bin' | apertium-tagger -g $2 '%1/b.bin' | lt-proc $1 '%1/c.bin'")
            .arg(d),
        d, &error);
    ASSERT_EQ(commands.size(), 5u) << qPrintable(error);
    QStringList programs;
    for (const auto& c : commands)
        programs << QFileInfo(c.program).fileName();
    EXPECT_EQ(programs, (QStringList{"lt-proc", "apertium-wblank-attach", "apertium-tagger",
                                     "apertium-wblank-detach", "lt-proc"}));
    EXPECT_TRUE(QFileInfo(commands[0].program).isAbsolute());
    EXPECT_EQ(commands[0].arguments, (QStringList{"-z", QDir(d).canonicalPath() + "/a.bin"}));
    EXPECT_EQ(commands[4].arguments, (QStringList{"-z", "-g", QDir(d).canonicalPath() + "/c.bin"}));

    const char* refused[] = {
        "rm -rf '%1' | lt-proc $1 '%1/c.bin'",                  // a program of no pair
        "lt-proc /etc/passwd | lt-proc $1 '%1/c.bin'",          // data outside the folder
        "lt-proc '%1/out.bin' | lt-proc $1 '%1/c.bin'",         // a link out of it
        "lt-proc '%1/a.bin' | lt-proc '%1/c.bin'",              // no generator
        "lt-proc $(reboot) '%1/a.bin' | lt-proc $1 '%1/c.bin'", // shell text
        "lt-proc -x;id '%1/a.bin' | lt-proc $1 '%1/c.bin'",     // an odd option
        "lt-proc - '%1/a.bin' | lt-proc $1 '%1/c.bin'",         // a bare dash
        "lt-proc '%1/a.bin' || lt-proc $1 '%1/c.bin'",          // an empty command
    };
    for (const char* mode : refused) {
        error.clear();
        EXPECT_TRUE(ap::PipelineFromMode(QString::fromLatin1(mode).arg(d), d, &error).empty())
            << mode;
        EXPECT_FALSE(error.isEmpty()) << mode;
    }
}

TEST(ApertiumPipeline, AnswersInOrderAndADeadProgramIsAFailureNotACrash) {
    const QString cat = QStandardPaths::findExecutable(QStringLiteral("cat"));
    const QString truth = QStandardPaths::findExecutable(QStringLiteral("true"));
    ASSERT_FALSE(cat.isEmpty());
    ap::Pipeline echo({{cat, {}}, {cat, {}}});
    QString error;
    ASSERT_TRUE(echo.start(&error)) << qPrintable(error);
    EXPECT_EQ(echo.run("first"), QByteArray("first"));
    EXPECT_EQ(echo.run(QByteArray(200000, 'x')), QByteArray(200000, 'x')); // beyond a pipe's buffer
    EXPECT_EQ(echo.run("third"), QByteArray("third"));
    // Many streams at once come back in order, one answer each, also when
    // together they are more than the pipes hold.
    std::vector<QByteArray> many;
    for (int i = 0; i < 2000; ++i)
        many.push_back(QByteArray::number(i) + QByteArray(i % 7 ? 10 : 500, 'y'));
    const auto answers = echo.runMany(many);
    ASSERT_TRUE(answers.has_value());
    EXPECT_EQ(*answers, many);
    EXPECT_EQ(echo.run("after"), QByteArray("after"));

    ap::Pipeline dead({{truth, {}}});
    ASSERT_TRUE(dead.start(&error));
    EXPECT_FALSE(dead.run("anything", 2000).has_value());
    EXPECT_FALSE(dead.running());

    // A program that flushes a NUL unasked, as one whose input ended does
    // while its pipeline dies: that is no answer to the next stream, whether
    // it comes before the stream is written or after.
    const QString sh = QStandardPaths::findExecutable(QStringLiteral("sh"));
    ASSERT_FALSE(sh.isEmpty());
    for (const char* pause : {"", "sleep 0.3; "}) {
        ap::Pipeline flushing(
            {{sh, {QStringLiteral("-c"), QString::fromLatin1(pause) + "printf '\\0'; exec cat"}}});
        ASSERT_TRUE(flushing.start(&error));
        if (!*pause)
            QThread::msleep(300);
        EXPECT_FALSE(flushing.run("question", 2000).has_value()) << pause;
        EXPECT_FALSE(flushing.running()) << pause;
    }

    ap::Pipeline missing({{QStringLiteral("/nonexistent/lt-proc"), {}}});
    EXPECT_FALSE(missing.start(&error));
    EXPECT_TRUE(error.contains(QStringLiteral("/nonexistent/lt-proc"))) << qPrintable(error);
}

// A translator of English into Spanish on the small test lexicon.
class ApertiumTranslator : public ::testing::Test {
protected:
    void SetUp() override {
        SetLexiconFolder(QStringLiteral(LARK_ROAD_LEXICONS));
        ASSERT_EQ(CreateTranslator(3, 1, 4, 0, 0, tonguekit::GetWorkspace(3), "LKMorvane", &handle),
                  Ok)
            << qPrintable(LastErrorText());
    }
    void TearDown() override {
        SetUserEntrySource(nullptr);
        DeleteTranslator(handle);
        SetLexiconFolder({});
        ap::SetDataFolder({});
    }
    void setAlternatives(int level) {
        OPTION o;
        ASSERT_EQ(GetOptions(handle, o), Ok);
        o.flags = OptWordAlternatives;
        o.alternativesLevel = level;
        ASSERT_EQ(SetOptions(handle, o), Ok);
    }
    SentenceRecord translate(const QString& text,
                             const basekit::IAW_SelectedWA_t* records = nullptr, int count = 0,
                             const basekit::IAW_Translation_t* tr = nullptr, int trCount = 0) {
        const size_t before = receiver.sentences.size();
        EXPECT_EQ(
            StartTranslateSentenceIAW(handle, &receiver, 0, text, records, count, tr, trCount), Ok);
        EXPECT_TRUE(WaitFor([&] { return receiver.sentences.size() > before; }, 20000));
        return receiver.sentences.empty() ? SentenceRecord{} : receiver.sentences.back();
    }

    int handle = -1;
    TestReceiver receiver;
};

TEST_F(ApertiumTranslator, SentencesGoThroughThePairWithTheirRecords) {
    if (!PairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    setAlternatives(10);
    struct Case {
        const char* source;
        const char* contains; // in the target
        const char* unknown;  // the record's unknown words
    };
    const Case cases[] = {
        // The pair's word order: the adjective after the noun, which the
        // own engine alone never writes; the noun with its group.
        {"The big house is red.", "casa {casa|hogar|vivienda} grande", "0"},
        {"The <hp1>big</hp1> house.", "casa {casa|hogar|vivienda} <hp1>grande</hp1>", "0"},
        {"The Xyzzy is red.", "Xyzzy", "Xyzzy\x01"},
        {"We paid 3,500 euros on 12 May 2024.", "3,500", "0"},
        // Characters the pair's stream reserves come out as written.
        {"The house costs 5~6 <euros> #1 / 2.", "5~6 <euros> #1 / 2.", "0"},
    };
    for (const Case& c : cases) {
        const SentenceRecord r = translate(QString::fromUtf8(c.source));
        EXPECT_EQ(r.status, StatusOk) << c.source;
        EXPECT_TRUE(r.target.contains(QString::fromUtf8(c.contains))) << qPrintable(r.target);
        EXPECT_FALSE(r.target.contains(u'*')) << qPrintable(r.target);
        EXPECT_EQ(r.unknownWords, QString::fromUtf8(c.unknown)) << c.source;
    }
    // The group's record names the own word and its readings.
    const SentenceRecord r = translate(QStringLiteral("The big house is red."));
    ASSERT_EQ(r.selectableCount, 1);
    EXPECT_EQ(r.selectable[0].base, QStringLiteral("house"));
    ASSERT_EQ(r.selectable[0].count, 3);
    EXPECT_EQ(r.translations[1].text, QStringLiteral("hogar"));
}

// The running pipeline programs of this process (its live children).
std::set<pid_t> PipelinePrograms() {
    std::set<pid_t> out;
    for (const QString& d : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool ok = false;
        const pid_t pid = d.toInt(&ok);
        QFile f(QStringLiteral("/proc/%1/stat").arg(d));
        if (!ok || !f.open(QIODevice::ReadOnly))
            continue;
        const QByteArray stat = f.readAll();
        const QList<QByteArray> fields = stat.mid(stat.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields[0] != "Z" && fields[1].toInt() == ::getpid())
            out.insert(pid);
    }
    return out;
}

TEST_F(ApertiumTranslator, OnePipelinePerTranslatorStartedAgainOnlyWhenItDied) {
    if (!PairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    const std::set<pid_t> before = PipelinePrograms();
    // The pair's word order, which the own engine never writes.
    auto throughPair = [](const SentenceRecord& r) {
        const qsizetype casa = r.target.indexOf(QStringLiteral("casa"));
        return r.status == StatusOk && casa >= 0 &&
               r.target.indexOf(QStringLiteral("grande")) > casa;
    };
    const SentenceRecord opening = translate(QStringLiteral("The big house is red."));
    EXPECT_TRUE(throughPair(opening)) << qPrintable(opening.target);
    const std::set<pid_t> first = PipelinePrograms();
    ASSERT_GT(first.size(), before.size());
    // Sentence after sentence through the same programs.
    for (const char* s : {"The dog is big.", "We sell the big house.", "The big house is red."})
        EXPECT_EQ(translate(QString::fromLatin1(s)).status, StatusOk) << s;
    EXPECT_TRUE(throughPair(translate(QStringLiteral("The big house is red."))));
    EXPECT_EQ(PipelinePrograms(), first);

    // A second translator has programs of its own; they end with it.
    int other = -1;
    ASSERT_EQ(CreateTranslator(3, 1, 4, 0, 0, tonguekit::GetWorkspace(3), "LKMorvane", &other), Ok);
    TestReceiver otherReceiver;
    ASSERT_EQ(StartTranslateSentenceIAW(other, &otherReceiver, 0,
                                        QStringLiteral("The big house is red."), nullptr, 0,
                                        nullptr, 0),
              Ok);
    ASSERT_TRUE(WaitFor([&] { return !otherReceiver.sentences.empty(); }, 20000));
    EXPECT_TRUE(throughPair(otherReceiver.sentences.back()))
        << qPrintable(otherReceiver.sentences.back().target);
    EXPECT_EQ(PipelinePrograms().size() - first.size(), first.size() - before.size());
    DeleteTranslator(other);
    EXPECT_TRUE(WaitFor([&] { return PipelinePrograms() == first; }, 5000));

    // Killed, the pipeline starts again with the next sentence, which still
    // goes through the pair.
    for (pid_t pid : first)
        if (!before.count(pid))
            ::kill(pid, SIGKILL);
    EXPECT_TRUE(throughPair(translate(QStringLiteral("The big house is red."))));
    const std::set<pid_t> restarted = PipelinePrograms();
    EXPECT_EQ(restarted.size(), first.size());
    EXPECT_NE(restarted, first);
}

// A document's sentences go through the pipeline together: each comes back
// as it does alone, with its tags, unknown words and exempt text in place.
TEST(ApertiumDocument, SentencesSentTogetherComeBackAsEachAlone) {
    if (!PairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    const auto lex = Lexicon::open(QStringLiteral(LARK_ROAD_LEXICONS "/lark-eng-spa.lex"), nullptr);
    ASSERT_TRUE(lex);
    const Engine engine(lex, QStringLiteral("en"), QStringLiteral("es"));
    const QStringList sentences = {QStringLiteral("The big house is red."),
                                   QStringLiteral("The <hp1>big</hp1> house."),
                                   QStringLiteral("The Xyzzy is red."),
                                   QStringLiteral("We paid 3,500 euros on 12 May 2024."),
                                   QStringLiteral("The house costs 5~6 <euros> #1 / 2."),
                                   QStringLiteral("Now."),
                                   QStringLiteral("[lark-sentence] is no separator here.")};
    EngineSettings together;
    together.deferPair = true;
    std::vector<Analysis> analyses;
    for (const QString& s : sentences)
        analyses.push_back(engine.analyse(s, together, {}, {}));
    std::vector<Analysis*> pointers;
    for (Analysis& a : analyses)
        pointers.push_back(&a);
    RetranslateManyThroughPair(QStringLiteral("en"), QStringLiteral("es"), together, pointers);
    for (qsizetype i = 0; i < sentences.size(); ++i) {
        const Analysis alone = engine.analyse(sentences[i], {}, {}, {});
        EXPECT_EQ(engine.render(analyses[size_t(i)], kAllPos), engine.render(alone, kAllPos))
            << qPrintable(sentences[i]);
        EXPECT_EQ(analyses[size_t(i)].unknown, alone.unknown) << qPrintable(sentences[i]);
    }
    // The pair's order shows it went through the pair.
    EXPECT_TRUE(engine.render(analyses[0], 0).contains(QStringLiteral("casa grande")))
        << qPrintable(engine.render(analyses[0], 0));
}

// The pair's analyser sees the sentence's words together: its units of
// several words translate as wholes, dates take the pair's form around the
// engine's month, names the engine keeps stand with their blanks.
TEST(ApertiumDocument, UnitsOfSeveralWordsDatesAndNames) {
    if (!PairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    const auto lex = Lexicon::open(QStringLiteral(LARK_REAL_LEXICONS "/lark-eng-spa.lex"), nullptr);
    if (!lex)
        GTEST_SKIP() << "the English-Spanish lexicon is not built";
    const Engine engine(lex, QStringLiteral("en"), QStringLiteral("es"));
    struct Case {
        const char* sentence;
        const char* contains;
    };
    const Case cases[] = {
        {"The meeting will take place next week.", "tendrá lugar la semana que viene"},
        {"I have to work today.", "Tengo que"},
        {"Clean the filter once a month.", "una vez al mes"},
        {"Our manager signed the contract on 3 May.", "el 3 de mayo"},
        {"Ms Brown is our new manager.", "Señora Brown es "},
        {"Thank you for your quick reply.", "Gracias para"},
    };
    for (const Case& c : cases) {
        const QString out =
            engine.render(engine.analyse(QString::fromUtf8(c.sentence), {}, {}, {}), 0);
        EXPECT_TRUE(out.contains(QString::fromUtf8(c.contains)))
            << c.sentence << " -> " << qPrintable(out);
    }
}

TEST_F(ApertiumTranslator, ChosenAlternativesAndUserEntriesWin) {
    if (!PairInstalled())
        GTEST_SKIP() << "apertium-eng-spa is not installed";
    setAlternatives(0); // the plain text: no group repeats the readings
    basekit::IAW_SelectedWA_t chosen;
    chosen.base = QStringLiteral("house");
    chosen.count = 3;
    chosen.selected = 2;
    const basekit::IAW_Translation_t readings[] = {{QStringLiteral("casa"), 0, 'y'},
                                                   {QStringLiteral("hogar"), 0, 'u'},
                                                   {QStringLiteral("vivienda"), 0, 'y'}};
    SentenceRecord r = translate(QStringLiteral("The big house is red."), &chosen, 1, readings, 3);
    EXPECT_TRUE(r.target.contains(QStringLiteral("hogar"))) << qPrintable(r.target);
    EXPECT_FALSE(r.target.contains(QStringLiteral("casa"))) << qPrintable(r.target);

    class Source : public UserEntrySource {
    public:
        std::shared_ptr<const Lexicon> UserLexicon(int) override {
            return MakeUserLexicon({{QStringLiteral("house"), QStringLiteral("chalet")},
                                    {QStringLiteral("Xyzzy"), QStringLiteral("Plugh")}},
                                   QStringLiteral("en"), QStringLiteral("es"));
        }
    };
    SetUserEntrySource(std::make_shared<Source>());
    r = translate(QStringLiteral("The Xyzzy saw the big house."));
    EXPECT_TRUE(r.target.contains(QStringLiteral("chalet"))) << qPrintable(r.target);
    EXPECT_TRUE(r.target.contains(QStringLiteral("Plugh"))) << qPrintable(r.target);
    EXPECT_FALSE(r.target.contains(QStringLiteral("casa"))) << qPrintable(r.target);
    EXPECT_EQ(r.unknownWords, QStringLiteral("0"));
}

TEST_F(ApertiumTranslator, AMissingOrBrokenPairLeavesTheOwnEngineWithOneNotice) {
    // The pair hidden (an empty data folder), and a pair whose data files
    // are damaged: its programs start and end without an answer.
    QTemporaryDir empty, broken;
    ASSERT_TRUE(empty.isValid() && broken.isValid());
    ASSERT_TRUE(QDir(broken.path()).mkpath(QStringLiteral("modes")));
    for (const char* name : {"a.bin", "b.bin"}) {
        QFile f(broken.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("not a transducer");
    }
    {
        QFile mode(broken.filePath(QStringLiteral("modes/eng-spa.mode")));
        ASSERT_TRUE(mode.open(QIODevice::WriteOnly));
        mode.write(QStringLiteral("lt-proc '%1/a.bin' | lt-proc $1 '%1/b.bin'")
                       .arg(broken.path())
                       .toUtf8());
    }
    const bool programs =
        !QStandardPaths::findExecutable(QStringLiteral("lt-proc")).isEmpty() &&
        !QStandardPaths::findExecutable(QStringLiteral("apertium-wblank-attach")).isEmpty();
    struct Case {
        QString folder;
        const char* says;
    };
    std::vector<Case> cases = {{empty.path(), "eng-spa.mode"}};
    if (programs)
        cases.push_back({broken.path(), "damaged"});
    // The program's host: the notice is a box.
    engine_window::EngineWindow window;
    lark::test_support::EngineHostScope host(&window);
    for (const Case& c : cases) {
        ap::SetDataFolder(c.folder);
        lark::MessageBoxRecorder boxes;
        const SentenceRecord first = translate(QStringLiteral("The big house is red."));
        const SentenceRecord second = translate(QStringLiteral("The dog is red."));
        WaitFor([&] { return !boxes.Boxes().empty(); });
        WaitFor([] { return false; }, 100);
        // The own engine's translation: its words in the English order.
        EXPECT_EQ(first.status, StatusOk);
        EXPECT_TRUE(first.target.contains(QStringLiteral("grande casa")))
            << qPrintable(first.target);
        EXPECT_EQ(second.status, StatusOk);
        EXPECT_TRUE(second.target.contains(QStringLiteral("perro"))) << qPrintable(second.target);
        ASSERT_EQ(boxes.Boxes().size(), 1u) << c.says;
        EXPECT_TRUE(boxes.Boxes()[0].text.startsWith(
            ap::MissingNotice(QStringLiteral("en"), QStringLiteral("es"))));
        EXPECT_TRUE(boxes.Boxes()[0].text.contains(QLatin1String(c.says)))
            << qPrintable(boxes.Boxes()[0].text);
    }
    // Back on the installed pair, the road opens again.
    ap::SetDataFolder({});
}

// Into Italian and French the sentence goes on through Spanish; the records
// stay the same.
TEST(ApertiumChain, ItalianAndFrenchGoThroughSpanish) {
    struct Case {
        int direction;
        const char* target;
        const char* contains;
    };
    const Case cases[] = {{2, "it", "<hp1>grande</hp1>"}, {4, "fr", "<hp1>grande</hp1>"}};
    SetLexiconFolder(QStringLiteral(LARK_REAL_LEXICONS));
    for (const Case& c : cases) {
        {
            lark::MessageBoxRecorder boxes;
            const bool available = ap::Available(QStringLiteral("en"), QLatin1String(c.target));
            QCoreApplication::processEvents();
            if (!available)
                continue; // that pair is not installed
        }
        int handle = -1;
        ASSERT_EQ(CreateTranslator(c.direction, 1, 4, 0, 0, tonguekit::GetWorkspace(c.direction),
                                   "LKMorvane", &handle),
                  Ok)
            << qPrintable(LastErrorText());
        TestReceiver receiver;
        ASSERT_EQ(StartTranslateSentenceIAW(handle, &receiver, 0,
                                            QStringLiteral("The <hp1>big</hp1> house of Xyzzy."),
                                            nullptr, 0),
                  Ok);
        ASSERT_TRUE(WaitFor([&] { return !receiver.sentences.empty(); }, 20000));
        const SentenceRecord& r = receiver.sentences.front();
        EXPECT_EQ(r.status, StatusOk);
        EXPECT_TRUE(r.target.contains(QLatin1String(c.contains))) << qPrintable(r.target);
        EXPECT_FALSE(r.target.contains(u'*')) << qPrintable(r.target);
        EXPECT_EQ(r.unknownWords, QStringLiteral("Xyzzy\x01")) << c.target;
        DeleteTranslator(handle);
    }
    SetLexiconFolder({});
}
