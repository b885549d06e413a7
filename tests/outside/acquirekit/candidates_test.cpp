// Dictionary candidates on the engine's test lexicon: unknown words, words
// of a compound and neighbouring words translated one by one are proposed
// with the target words in their place (as the engine wrote them or as the
// user corrected them); the list ranks what comes back; the dialog takes
// checked candidates into the user dictionary.
#include "outside/acquirekit/acquirekit.h"
#include "outside/acquirekit/candidates_dialog.h"
#include "outside/lexwright/user_dictionary.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "support/message_box_recorder.h"

#include <QLabel>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace acquirekit {
namespace {

class Candidates : public ::testing::Test {
protected:
    void SetUp() override {
        relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
        auto lexicon = relay32::Lexicon::open(relay32::LexiconPath(0), nullptr);
        ASSERT_TRUE(lexicon);
        engine =
            std::make_unique<relay32::Engine>(lexicon, QStringLiteral("de"), QStringLiteral("en"));
    }
    void TearDown() override { relay32::SetLexiconFolder({}); }
    // The engine's own translation of a sentence.
    QString Translate(const QString& sentence) const {
        const relay32::Analysis a = engine->analyse(sentence, {}, {}, {});
        return engine->render(a, 0);
    }
    const Candidate* Find(const QList<Candidate>& list, const QString& source) const {
        for (const Candidate& c : list)
            if (c.source == source)
                return &c;
        return nullptr;
    }
    std::unique_ptr<relay32::Engine> engine;
};

TEST_F(Candidates, UnknownWordIsPairedWithTheWordsInItsPlace) {
    const QString source = QStringLiteral("Der Kunde Blumenkohlfeld hat die Rechnung bezahlt.");
    const QString engineTarget = Translate(source);
    ASSERT_TRUE(engineTarget.contains(QStringLiteral("Blumenkohlfeld")))
        << engineTarget.toStdString();
    // As the engine left it: the word itself stands in its place.
    QList<Candidate> found = ExtractCandidates(*engine, source, engineTarget, {});
    const Candidate* c = Find(found, QStringLiteral("Blumenkohlfeld"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->kind, Candidate::Unknown);
    EXPECT_EQ(c->target, QStringLiteral("Blumenkohlfeld"));
    // The user wrote a translation in its place: that is proposed.
    QString edited = engineTarget;
    edited.replace(QStringLiteral("Blumenkohlfeld"), QStringLiteral("cauliflower field"));
    found = ExtractCandidates(*engine, source, edited, {});
    c = Find(found, QStringLiteral("Blumenkohlfeld"));
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->target, QStringLiteral("cauliflower field")) << edited.toStdString();
    // Known words alone are not proposed.
    EXPECT_EQ(Find(found, QStringLiteral("Kunde")), nullptr);
    EXPECT_EQ(Find(found, QStringLiteral("Rechnung")), nullptr);
}

TEST_F(Candidates, CompoundAndNeighboursTranslatedOneByOneAreProposed) {
    const QString source = QStringLiteral("Die Haustür ist groß. Der Mann hat große Arbeit.");
    const QString target = Translate(source);
    const QList<Candidate> found = ExtractCandidates(*engine, source, target, {});
    const Candidate* compound = Find(found, QStringLiteral("Haustür"));
    ASSERT_NE(compound, nullptr) << target.toStdString();
    EXPECT_EQ(compound->kind, Candidate::Compound);
    EXPECT_EQ(compound->target, QStringLiteral("house door")) << target.toStdString();
    EXPECT_EQ(compound->partOfSpeech, QStringLiteral("noun"));
    // Article and noun, verb and adjective are no pair; adjective and noun are.
    EXPECT_EQ(Find(found, QStringLiteral("Der Mann")), nullptr);
    EXPECT_EQ(Find(found, QStringLiteral("hat große")), nullptr);
    const Candidate* pair = Find(found, QStringLiteral("große Arbeit"));
    ASSERT_NE(pair, nullptr) << target.toStdString();
    EXPECT_EQ(pair->kind, Candidate::WordByWord);
    EXPECT_EQ(pair->target, QStringLiteral("big work")) << target.toStdString();
    EXPECT_EQ(pair->partOfSpeech, QStringLiteral("noun"));
    // Words on two lines are no pair.
    const QString lines = QStringLiteral("Das ist groß\nArbeit");
    EXPECT_EQ(Find(ExtractCandidates(*engine, lines, Translate(lines), {}),
                   QStringLiteral("groß Arbeit")),
              nullptr);
    const QString blank = QStringLiteral("Das ist groß Arbeit");
    EXPECT_NE(Find(ExtractCandidates(*engine, blank, Translate(blank), {}),
                   QStringLiteral("groß Arbeit")),
              nullptr);
}

TEST_F(Candidates, ListRanksUnknownWordsFirstAndWhatComesBackHigher) {
    CandidateList list;
    const Candidate pair{Candidate::WordByWord, QStringLiteral("hat Arbeit"),
                         QStringLiteral("has work")};
    const Candidate once{Candidate::Unknown, QStringLiteral("Xaver"), QStringLiteral("Xaver")};
    const Candidate typed{Candidate::Unknown, QStringLiteral("Quark"),
                          QStringLiteral("curd cheese")};
    EXPECT_EQ(list.Add({pair, once}), 2);
    EXPECT_EQ(list.Items()[0].source, QStringLiteral("Xaver"));
    // The user's own translation of an unknown word ranks above a copy.
    EXPECT_EQ(list.Add({typed}), 1);
    EXPECT_EQ(list.Items()[0].source, QStringLiteral("Quark"));
    // The same pair coming back again and again (case aside) outranks them.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list.Add({{Candidate::WordByWord, QStringLiteral("Hat Arbeit"),
                             QStringLiteral("Has work")}}),
                  0);
    ASSERT_EQ(list.Items().size(), 3);
    EXPECT_EQ(list.Items()[0].source, QStringLiteral("hat Arbeit"));
    EXPECT_EQ(list.Items()[0].count, 7);
}

TEST_F(Candidates, TheDialogTakesCheckedCandidatesIntoTheUserDictionary) {
    QTemporaryDir dir;
    ASSERT_EQ(AQ_CreateSecondaryTranslator(1, 0), 0);
    CDictCandidatesDialog* dlg = AQW_CreateDictCandidatesDialog(nullptr, 1, false);
    ASSERT_NE(dlg, nullptr);
    dlg->SetDictionaryPath(dir.filePath("user.sqlite"));
    const QString source = QStringLiteral("Der Kunde Blumenkohlfeld hat die Haustür bezahlt.");
    EXPECT_GE(AQW_ExtractAndShowDictCandidates(source, Translate(source), -1, -1, 0, 1, 0), 2);
    QTableWidget* table = dlg->Table();
    ASSERT_GE(table->rowCount(), 2);
    int unknownRow = -1;
    for (int row = 0; row < table->rowCount(); ++row)
        if (table->item(row, CDictCandidatesDialog::ColSource)->text() == u"Blumenkohlfeld")
            unknownRow = row;
    ASSERT_GE(unknownRow, 0);
    // A candidate without translation is not taken: the user is asked for one.
    table->item(unknownRow, CDictCandidatesDialog::ColTarget)->setText(QString());
    dlg->SetChecked(unknownRow, true);
    {
        lark::MessageBoxRecorder boxes;
        EXPECT_EQ(dlg->AcceptChecked(), 0);
        ASSERT_EQ(boxes.Boxes().size(), 1u);
    }
    table->item(unknownRow, CDictCandidatesDialog::ColTarget)
        ->setText(QStringLiteral("Cauliflower"));
    const int rows = table->rowCount();
    EXPECT_EQ(dlg->AcceptChecked(), 1);
    EXPECT_EQ(table->rowCount(), rows - 1);
    lexwright::UserDictionary store;
    ASSERT_TRUE(store.Open(dir.filePath("user.sqlite")));
    const QList<lexwright::UserEntry> got =
        store.Lookup(tonguekit::GetReverseLanguagePair(0), QStringLiteral("Blumenkohlfeld"));
    ASSERT_EQ(got.size(), 1);
    EXPECT_EQ(got[0].reading, QStringLiteral("Cauliflower"));
    // From English to German the store keeps the pair the other way round.
    dlg->SetDirection(1);
    dlg->AddCandidates(
        {{Candidate::Unknown, QStringLiteral("kettle"), QStringLiteral("Wasserkocher")}});
    for (int row = 0; row < table->rowCount(); ++row)
        dlg->SetChecked(row,
                        table->item(row, CDictCandidatesDialog::ColSource)->text() == u"kettle");
    EXPECT_EQ(dlg->AcceptChecked(), 1);
    const QList<lexwright::UserEntry> turned =
        store.Lookup(tonguekit::GetReverseLanguagePair(1), QStringLiteral("Wasserkocher"));
    ASSERT_EQ(turned.size(), 1);
    EXPECT_EQ(turned[0].reading, QStringLiteral("kettle"));
    // Without the direction's dictionary the run stops and says why.
    AQ_DestroySecondaryTranslator();
    EXPECT_LT(AQW_ExtractAndShowDictCandidates(source, source, -1, -1, 0, 1, 0), 0);
    EXPECT_TRUE(dlg->Status()->text().contains(QStringLiteral("could not be read")));
    ASSERT_EQ(AQ_CreateSecondaryTranslator(1, 0), 0);
    // Closing the dialog stops a run: the next sentence is refused.
    dlg->close();
    EXPECT_LT(AQW_ExtractAndShowDictCandidates(source, source, -1, -1, 0, 1, 0), 0);
    AQ_DestroySecondaryTranslator();
    EXPECT_FALSE(AQ_HasSecondaryTranslator());
    delete dlg;
}

} // namespace
} // namespace acquirekit
