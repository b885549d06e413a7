// Finding a sentence's partner through the fields, reading both texts, and
// checking a pairing after the user edited the texts.
#include "field_fixture.h"
#include "model/view_boundary_cache.h"
#include "platform/command_registry.h"
#include "platform/message_box.h"

#include <QTextCursor>
#include <QTextTable>

namespace lark {
namespace {

using test_support::FieldFrame;

// Two translated sentences with their fields in both views, and text
// behind them that no sentence covers.
class SentenceSync : public FieldFrame {
protected:
    // The first sentence takes characters 0 to 17, the second 18 to 35, and "Ohne Feld." starts at
    // 36. In the target they are 0 to 15 and 16 to 29. The tests' positions are counted from these
    // literals, so a changed word here shifts them.
    static inline const QString kSource =
        QStringLiteral("Der Hund schläft. Die Katze frisst. Ohne Feld.");
    static inline const QString kTarget = QStringLiteral("The dog sleeps. The cat eats. Loose.");

    void SetUp() override {
        FieldFrame::SetUp();
        // A fatal failure in the base SetUp ends only that function, so without this check the
        // code below would go on with a fixture that is not ready.
        if (HasFatalFailure())
            return;
        SetText(source, kSource);
        SetText(target, kTarget);
        // The source range comes first, then the target range, each with an exclusive end.
        first = AddRecord(0, 17, 0, 15);
        first->source = QStringLiteral("Der Hund schläft.");
        first->translations = {QStringLiteral("The dog sleeps.")};
        second = AddRecord(18, 35, 16, 29);
        second->source = QStringLiteral("Die Katze frisst.");
        second->translations = {QStringLiteral("The cat eats.")};
        frame->InsertTargetFields();
        ASSERT_GT(second->targetField, 0);
    }

    // The frame's record table holds these objects and the frame frees them, so a test that
    // deletes records must not use the pointers afterwards.
    SentInfo* first = nullptr;
    SentInfo* second = nullptr;
};

TEST_F(SentenceSync, CaretInASourceSentenceSelectsItAndItsTranslation) {
    frame->SetActiveView(source);
    // Caret 22 lies within 18 to 35, so the second record is the one to be found.
    source->SetSelection(22, 22);
    EXPECT_EQ(frame->SyncSentence(0), 1);
    EXPECT_EQ(Sel(source), (Selection{18, 35}));
    EXPECT_EQ(Sel(target), (Selection{16, 29}));

    // selectOwn 1 leaves the own selection alone.
    source->SetSelection(3, 3);
    // The first call left 16 to 29 selected. Resetting it makes sure that the 0 to 15 below comes
    // from the second call.
    target->SetSelection(0, 0);
    EXPECT_EQ(frame->SyncSentence(1), 1);
    EXPECT_EQ(Sel(source), (Selection{3, 3}));
    EXPECT_EQ(Sel(target), (Selection{0, 15}));
}

TEST_F(SentenceSync, TheCommandWorksFromTheTargetSideToo) {
    frame->SetActiveView(target);
    target->SetSelection(20, 20);
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_SYNC_SENTENCE));
    EXPECT_EQ(Sel(source), (Selection{18, 35}));
    EXPECT_EQ(Sel(target), (Selection{16, 29}));
}

TEST_F(SentenceSync, NoFieldOrNoRecordFindsNothing) {
    frame->SetActiveView(source);
    // This is a marker position that belongs to no sentence's bounds. If it is still there after a
    // call, the target was not touched.
    target->SetSelection(2, 2);
    source->SetSelection(40, 40); // behind every field
    EXPECT_EQ(frame->SyncSentence(0), 0);
    EXPECT_EQ(Sel(source), (Selection{40, 40}));
    EXPECT_EQ(Sel(target), (Selection{2, 2}));

    // A field whose record is gone.
    delete frame->m_ppSentInfo[1];
    // The slot is emptied because the field still leads to it, and a freed address left there
    // would be read by the next call.
    frame->m_ppSentInfo[1] = nullptr;
    source->SetSelection(22, 22);
    EXPECT_EQ(frame->SyncSentence(0), 0);
    EXPECT_EQ(Sel(target), (Selection{2, 2}));
    // The result is the record's index and 0 is the first record, so "nothing found" has to be -1.
    // SyncSentence on the other hand answers 0 for it.
    EXPECT_EQ(frame->GetActSentence(nullptr, nullptr), -1);

    // And without an active view.
    frame->SetActiveView(nullptr, false);
    EXPECT_EQ(frame->SyncSentence(0), 0);
    EXPECT_EQ(frame->GetActSentence(nullptr, nullptr), -1);
}

TEST_F(SentenceSync, ActSentenceReadsBothTextsButNotAnOverlongOne) {
    frame->SetActiveView(source);
    source->SetSelection(5, 5);
    QString src, tgt;
    EXPECT_EQ(frame->GetActSentence(&src, &tgt), 0);
    EXPECT_EQ(src, QStringLiteral("Der Hund schläft."));
    EXPECT_EQ(tgt, QStringLiteral("The dog sleeps."));

    // A translation of 600 characters is left out; the record still counts.
    const QString longTarget = QString(600, QLatin1Char('w'));
    SetText(target, longTarget);
    // The new target text needs a field of its own over all 600 characters, and the record must be
    // pointed at it before the sentence is read again.
    const int field = MakeField(target, 0, 600, 1);
    first->targetField = field;
    src.clear();
    // The source string is emptied so that its text below must come from this call. The marker in
    // the other one shows that an overlong translation leaves the caller's string as it was, not
    // even cleared.
    tgt = QStringLiteral("untouched");
    EXPECT_EQ(frame->GetActSentence(&src, &tgt), 0);
    EXPECT_EQ(src, QStringLiteral("Der Hund schläft."));
    EXPECT_EQ(tgt, QStringLiteral("untouched"));
    EXPECT_EQ(Sel(source), (Selection{5, 5}));
}

TEST_F(SentenceSync, UnchangedSentencePairIsConfirmedAndItsTranslationSelected) {
    // The selection runs backwards, from 24 to 20. It must come out the same way round, since only
    // the target's selection may change.
    source->SetSelection(24, 20);
    target->SetSelection(1, 1);
    EXPECT_EQ(frame->RealSyncSentence(0), 1);
    EXPECT_EQ(Sel(target), (Selection{16, 29}));
    EXPECT_EQ(Sel(source), (Selection{24, 20}));
}

TEST_F(SentenceSync, EditedTranslationIsNotConfirmedAndTheTargetSelectionStays) {
    {
        // The guard covers only the edit and ends with the block, before the pairing is checked.
        // "cow" is as long as "cat", so the sentence still stands at 16 to 29 and only its wording
        // differs from the record.
        SystemModeGuard guard(target);
        target->SetSelection(20, 23); // "cat" -> "cow"
        target->Control()->ReplaceSelection(QStringLiteral("cow"));
    }
    source->SetSelection(20, 20);
    target->SetSelection(3, 5);
    EXPECT_EQ(frame->RealSyncSentence(0), 0);
    EXPECT_EQ(Sel(target), (Selection{3, 5}));

    // Outside every field nothing is looked at.
    source->SetSelection(40, 40);
    EXPECT_EQ(frame->RealSyncSentence(0), 0);
    EXPECT_EQ(Sel(target), (Selection{3, 5}));
}

TEST_F(SentenceSync, TwoCharacterSourceIsNeverConfirmedByItsPieces) {
    SetText(source, QStringLiteral("Ja"));
    SetText(target, QStringLiteral("Yes"));
    // This frees the records made in SetUp, so first and second are invalid from here on and the
    // test works with its own record.
    frame->DeleteAllSentInfo();
    SentInfo* record = AddRecord(0, 2, 0, 3);
    // The translation agrees, so the source alone decides. A third of two characters is 2 / 3 = 0
    // in whole numbers, and empty pieces would agree with any text, "Ja" with "Na" too.
    record->source = QStringLiteral("Na");
    record->translations = {QStringLiteral("Yes")};
    frame->InsertTargetFields();
    source->SetSelection(1, 1);
    target->SetSelection(3, 3);
    EXPECT_EQ(frame->RealSyncSentence(0), 0);
    EXPECT_EQ(Sel(target), (Selection{3, 3}));
}

TEST_F(SentenceSync, PairingRules) {
    // 30 characters: thirds of 10.
    const QString r = QStringLiteral("Der Hund schläft gern im Haus.");
    ASSERT_EQ(r.size(), 30);
    struct Case {
        const char* what;
        QString s;
        QString recordSource;
        bool confirmed;
    };
    // In r the first third is 0 to 9, the middle 10 to 19 and the last 20 to 29. The three edits
    // hit index 15, indexes 25 to 28 and indexes 0 to 2, so each one spoils a single third and
    // keeps the length of 30.
    QString middle = r;
    middle[15] = QLatin1Char('X');
    QString lastThird = r;
    lastThird.replace(25, 4, QStringLiteral("Hofs"));
    QString firstThird = r;
    firstThird.replace(0, 3, QStringLiteral("Ein"));
    // Two rows are close calls. With both ends changed, "chläft ger" still stands at 10 to 19 and
    // is enough. "Der Hund schlief nie im Haus." has 29 characters and keeps only its first ten,
    // because its last ten are "e im Haus." instead of "n im Haus.", and that is not enough.
    const Case cases[] = {
        {"unchanged, with white space around", QStringLiteral("  ") + r + QStringLiteral(" "), r,
         true},
        {"middle third changed", middle, r, true},
        {"last third changed, still one sentence", lastThird, r, true},
        {"first third changed, still one sentence", firstThird, r, true},
        {"last third made into two sentences", QStringLiteral("Der Hund schläft gern. Er bellt"), r,
         false},
        {"both ends changed, middle kept", QStringLiteral("Ein Kater chläft gerXXXXXXXXXX"), r,
         true},
        {"only the middle differs in length", QStringLiteral("Der Hund schlief nie im Haus."), r,
         false},
        {"source two characters", QStringLiteral("Ja"), QStringLiteral("Na"), false},
        {"everything else changed", QStringLiteral("Völlig anderer Satz ohne Bezug"), r, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SentInfo record;
        record.source = c.recordSource;
        // The match comes third, behind an empty entry and a wrong one, so the search must not
        // stop at either. The translation is passed with blanks around it and fits in every row,
        // which leaves the decision to the source.
        record.translations = {QString(), QStringLiteral("Other."), QStringLiteral("The dog.")};
        EXPECT_EQ(frame->SyncTextsCorrespond(record, c.s, QStringLiteral(" The dog. ")),
                  c.confirmed);
    }
}

// The one-sentence test of an edited sentence cuts at table cells by the
// text's own place in the view, not by the window the cache read last.
TEST_F(SentenceSync, TheOneSentenceTestReadsTheCellsWhereTheTextStands) {
    SetText(source, QString());
    QTextCursor c(source->Control()->document());
    QTextTable* table = c.insertTable(1, 2);
    table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("abc"));
    table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("def"));
    QTextCursor end(source->Control()->document());
    end.movePosition(QTextCursor::End);
    const QString sentence = QStringLiteral("Der Hund schläft gern im Haus.");
    // The position is taken before inserting, because the cursor moves along with the text it
    // inserts.
    const int base = end.position();
    end.insertText(sentence);
    ASSERT_NE(frame->m_boundaryCache, nullptr);
    // The cache last read the table.
    frame->m_boundaryCache->Build(source, 0, 0);
    // Both cells end within the first few positions of the document. Counted from 0 instead of
    // from base, their edges would fall inside the 30 characters and cut the sentence. The last
    // check shows that a real sentence end is still seen at this base.
    EXPECT_TRUE(frame->IsOneSentence(sentence, base));
    EXPECT_TRUE(frame->IsOneSentence(sentence));
    EXPECT_FALSE(frame->IsOneSentence(QStringLiteral("Der Hund schläft. Er bellt."), base));
}

TEST_F(SentenceSync, OnlyTheFirstTwentyTranslationsCount) {
    SentInfo record;
    record.source = QStringLiteral("Der Hund schläft.");
    for (int i = 1; i <= 25; ++i)
        record.translations.append(QStringLiteral("Translation %1").arg(i));
    EXPECT_FALSE(
        frame->SyncTextsCorrespond(record, record.source, QStringLiteral("Translation 22")));
    EXPECT_TRUE(
        frame->SyncTextsCorrespond(record, record.source, QStringLiteral("Translation 20")));
    // Each entry begins with this word, so a hit here would mean that part of a translation is
    // enough.
    EXPECT_FALSE(frame->SyncTextsCorrespond(record, record.source, QStringLiteral("Translation")));
}

TEST_F(SentenceSync, RemovingMarksSparesTheTargetWhileASentenceIsRedone) {
    source->SetSelection(18, 35);
    target->SetSelection(16, 29);
    // Any index from 0 up stands for a sentence being redone; -1 means none.
    frame->m_nRedoSentInfo = 3;
    EXPECT_EQ(frame->RemoveSentenceMarks(), 1);
    EXPECT_EQ(Sel(source), (Selection{35, 35}));
    EXPECT_EQ(Sel(target), (Selection{16, 29}));

    frame->m_nRedoSentInfo = -1;
    // The source selection was already collapsed to 35 by the first call and is counted again, so
    // the result is the number of views handled, not of selections changed.
    EXPECT_EQ(frame->RemoveSentenceMarks(), 2);
    EXPECT_EQ(Sel(target), (Selection{29, 29}));
}

} // namespace
} // namespace lark
