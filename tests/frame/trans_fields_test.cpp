// Target fields made and released around a run, clearing translations and
// word alternatives, and the formatting carried from source to target.
#include "app/frame_services.h"
#include "field_fixture.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "outside/basekit/alternatives.h"
#include "platform/command_registry.h"
#include "platform/res_string.h"
#include "support/message_box_recorder.h"

#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

namespace lark {
namespace {

using test_support::FieldFrame;

// Five sentences of four characters ("S1. " ... "S5."), and as many
// translations in the target.
class TransFields : public FieldFrame {
protected:
    // Sentence i covers 4*i up to, but not including, 4*i + 3, so the space after it belongs to no
    // record: i = 2 gives 8 to 11, "S3." and "T3.". Source and target use the same offsets, and
    // the tests below work out their cuts and expected spans from them.
    void MakeFiveRecords() {
        SetText(source, QStringLiteral("S1. S2. S3. S4. S5."));
        SetText(target, QStringLiteral("T1. T2. T3. T4. T5."));
        for (int i = 0; i < 5; ++i)
            AddRecord(4 * i, 4 * i + 3, 4 * i, 4 * i + 3);
    }
    // Reads the slot anew at each call, because ReleaseTargetFields and some tests set slots to
    // null. A pointer kept from before a release may be to a deleted record.
    SentInfo* Record(int i) { return frame->m_ppSentInfo[size_t(i)]; }
};

// Notes what the frame tells its sentence pane, so that ClearTranslations can be checked by the
// number of ClearLast calls and the last page shown. The window is a member and lives exactly as
// long as the pane.
class FakeSentInfoPane : public ISentInfoPane {
public:
    QWidget* Window() override { return &window; }
    int ShowSentence(const SentInfo*, const QString*, const QString*) override { return 0; }
    void ClearLast() override { ++cleared; }
    void ShowPage(const QString& html) override { page = html; }
    QWidget window;
    int cleared = 0;
    QString page;
};

TEST_F(TransFields, InsertedFieldsCoverTheSpansAndCarryTheRecordNumber) {
    MakeFiveRecords();
    frame->InsertTargetFields();
    EXPECT_EQ(frame->bIstInDieBinsenGegangen, 0);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const int id = Record(i)->targetField;
        ASSERT_GT(id, 0);
        // The number kept in a field counts from 1 while the slots count from 0, so the field of
        // slot 0 carries 1.
        EXPECT_EQ(Number(target, id), quint32(i + 1));
        EXPECT_EQ(target->Control()->FieldText(id), QStringLiteral("T%1.").arg(i + 1));
    }
    // The selection is left on the last span handled.
    EXPECT_EQ(Sel(target), (Selection{16, 19}));
}

TEST_F(TransFields, InsertingWhileFieldsAreUntrustedDoesNothing) {
    MakeFiveRecords();
    // A nonzero value makes InsertTargetFields leave the target and the records alone, so each
    // targetField keeps the -1 that means no field. InsertTargetFields sets the flag itself when a
    // span is refused, and ClearTranslations puts it back to 0.
    frame->bIstInDieBinsenGegangen = 1;
    frame->InsertTargetFields();
    EXPECT_TRUE(Fields(target).empty());
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(Record(i)->targetField, -1);
}

TEST_F(TransFields, ARefusedSpanLeavesItsRecordAndTheOthersGetFields) {
    MakeFiveRecords();
    // An empty span cannot become a field.
    Record(2)->targetStart = Record(2)->targetEnd = 9;
    // One refused span sets the flag but does not end the loop: slots 3 and 4 come after the
    // refused one and still get fields. Their numbers follow the slot and not the count of fields
    // made, so slot 3 carries 4 although its field is only the third.
    frame->InsertTargetFields();
    EXPECT_EQ(frame->bIstInDieBinsenGegangen, 1);
    EXPECT_EQ(Record(2)->targetField, -1);
    EXPECT_EQ(Record(2)->targetStart, 9);
    for (int i : {0, 1, 3, 4}) {
        SCOPED_TRACE(i);
        ASSERT_GT(Record(i)->targetField, 0);
        EXPECT_EQ(Number(target, Record(i)->targetField), quint32(i + 1));
    }
    EXPECT_EQ(Fields(target).size(), 4u);
}

TEST_F(TransFields, ReleasingAfterACutKeepsTheSpansBeforeItAndDropsTheRest) {
    MakeFiveRecords();
    frame->InsertTargetFields();
    // Taken before the release, because the dropped records take their source fields with them.
    // The ids then show that the two survivors are the old fields of the first two sentences and
    // not new ones.
    const std::vector<int> sourceFields = Fields(source);
    ASSERT_EQ(sourceFields.size(), 5u);
    {
        // The target cut from the third translation on.
        SystemModeGuard guard(target);
        // Position 8 is the start of "T3.", so "T1. T2. " remains, with the first two fields whole
        // and the other three gone.
        target->SetSelection(8, target->GetTextLength());
        target->Control()->ReplaceSelection(QString());
    }
    frame->ReleaseTargetFields();

    EXPECT_EQ(frame->m_nSentInfo, 2);
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        ASSERT_NE(Record(i), nullptr);
        // Releasing turns a field back into plain numbers: the record gets the span where the
        // field stood, 4 to 7 for slot 1, and its targetField goes back to -1. InsertTargetFields
        // can then build the fields again from these numbers.
        EXPECT_EQ(Record(i)->targetField, -1);
        EXPECT_EQ(Record(i)->targetStart, 4 * i);
        EXPECT_EQ(Record(i)->targetEnd, 4 * i + 3);
    }
    for (int i = 2; i < 5; ++i)
        EXPECT_EQ(Record(i), nullptr);
    EXPECT_TRUE(Fields(target).empty());
    EXPECT_EQ(Fields(source), (std::vector<int>{sourceFields[0], sourceFields[1]}));

    // The spans are good for the next end of a run.
    frame->InsertTargetFields();
    ASSERT_GT(Record(1)->targetField, 0);
    EXPECT_EQ(target->Control()->FieldText(Record(1)->targetField), QStringLiteral("T2."));
}

// A record whose field could not be inserted keeps its recorded span; it is
// dropped only when that span went with the cut.
TEST_F(TransFields, ReleasingKeepsARecordWithoutFieldWhoseSpanIsStillThere) {
    MakeFiveRecords();
    frame->InsertTargetFields();
    // One record on each side of the cut at 8 loses its field. Slot 1 has the span 4 to 7, which
    // is still in the text; slot 3 has 12 to 15, which lies behind the new end. Only the recorded
    // span can tell them apart.
    for (int i : {1, 3}) {
        target->Control()->DeleteField(Record(i)->targetField);
        // Set after the deletion, which still needs the id from the record.
        Record(i)->targetField = -1;
    }
    {
        SystemModeGuard guard(target);
        target->SetSelection(8, target->GetTextLength());
        target->Control()->ReplaceSelection(QString());
    }
    frame->ReleaseTargetFields();
    EXPECT_EQ(frame->m_nSentInfo, 2);
    ASSERT_NE(Record(1), nullptr);
    EXPECT_EQ(Record(1)->targetStart, 4);
    EXPECT_EQ(Record(1)->targetEnd, 7);
    EXPECT_EQ(Record(3), nullptr);
    EXPECT_EQ(Fields(source).size(), 2u);
}

TEST_F(TransFields, ReleasingPassesOverEmptySlotsAndDeletesStrayTargetFields) {
    MakeFiveRecords();
    frame->InsertTargetFields();
    delete Record(4);
    // The slot has to be null before the release, which would otherwise read a deleted record. The
    // target field made for it is still in the text with no record naming it, so the release
    // cannot find every field by way of the records.
    frame->m_ppSentInfo[4] = nullptr;
    delete Record(3);
    frame->m_ppSentInfo[3] = nullptr;
    frame->ReleaseTargetFields();
    EXPECT_EQ(frame->m_nSentInfo, 3);
    EXPECT_TRUE(Fields(target).empty());
    EXPECT_EQ(Record(2)->targetStart, 8);
}

TEST_F(TransFields, ClearingTranslationsEmptiesRecordsFieldsAndThePane) {
    auto* pane = new FakeSentInfoPane; // the frame owns its panes
    frame->m_pSentInfoDlg = pane;
    MakeFiveRecords();
    frame->InsertTargetFields();
    // Set so that the 0 expected below proves a reset; the insertion before it leaves the flag at
    // 0 anyway.
    frame->bIstInDieBinsenGegangen = 1;
    frame->ClearTranslations();
    EXPECT_EQ(frame->m_nSentInfo, 0);
    EXPECT_TRUE(Fields(source).empty());
    EXPECT_TRUE(Fields(target).empty());
    EXPECT_EQ(frame->bIstInDieBinsenGegangen, 0);
    EXPECT_EQ(pane->cleared, 1);
    EXPECT_EQ(pane->page, ResString(61447));
    // Without this the comparison above would also hold if the resource text and the page were
    // both empty.
    EXPECT_FALSE(pane->page.isEmpty());
    // The texts stay.
    EXPECT_EQ(source->Control()->PlainText(), QStringLiteral("S1. S2. S3. S4. S5."));
}

TEST_F(TransFields, ANewTargetTextClearsTheTranslationsAndUnits) {
    MakeFiveRecords();
    frame->InsertTargetFields();
    // Gives the internal memory something to lose, so that the count of 0 at the end means it was
    // emptied.
    AddUnit(0, 3);
    MessageBoxRecorder boxes({IDNO});
    target->OnFileNew();
    EXPECT_EQ(frame->m_nSentInfo, 0);
    EXPECT_TRUE(Fields(source).empty());
    EXPECT_EQ(frame->m_internalTM.numTranslationUnits(), 0);
}

TEST_F(TransFields, ClearingWordAlternativesUnhooksThemFromEveryUnit) {
    CInternalTranslationUnit* unit = AddUnit(0, 3);
    // A unit without the attribute, which the clearing has to pass over.
    CInternalTranslationUnit* bare = AddUnit(4, 7);
    auto* list = new std::vector<basekit::CAlternatives>(2);
    auto* attr = new CTUBinaryAttribute(kWordAlternativesAttr);
    attr->setPointerValue(list);
    unit->setUserAttr(attr);
    // The unit is given the addresses of the vector's own elements, so the vector must not grow
    // from here on, and the listeners must be taken off the unit before the list is freed.
    for (basekit::CAlternatives& a : *list)
        ASSERT_TRUE(unit->addTUChangeListener(&a));
    frame->m_presetAlternatives.push_back(new basekit::CAlternatives);

    frame->ClearWordAlternatives();
    EXPECT_TRUE(frame->m_presetAlternatives.empty());
    EXPECT_FALSE(unit->hasUserAttr(kWordAlternativesAttr));
    EXPECT_FALSE(bare->hasUserAttr(kWordAlternativesAttr));
    // The freed alternatives hear nothing more of the unit.
    unit->notifyDeleting();
    // Only the alternatives go; both units stay in the memory.
    EXPECT_EQ(frame->m_internalTM.numTranslationUnits(), 2);
}

TEST_F(TransFields, CaretGoesBehindTheTrailingCharacters) {
    SetText(target, QString(40, QLatin1Char('x')));
    // The selection runs backwards, and the trailing characters are counted from its higher end:
    // 30 + 2 gives 32, where counting from 25 would give 27.
    target->SetSelection(30, 25);
    frame->m_nTrailing = 2;
    frame->SentTab = 0;
    frame->SetCursorBehindCharsAfterSentence();
    EXPECT_EQ(Sel(target), (Selection{32, 32}));

    // Without trailing characters the selection stays.
    target->SetSelection(30, 25);
    frame->m_nTrailing = 0;
    frame->SetCursorBehindCharsAfterSentence();
    EXPECT_EQ(Sel(target), (Selection{30, 25}));
}

int NextCellStart(CLKView* view) {
    QTextCursor c(view->Control()->document());
    // Position 2 is one character into the first cell of a table inserted into an empty text, the
    // same place where the test below puts its carets. Outside a table the result is -1, which
    // matches no caret.
    c.setPosition(2);
    QTextTable* table = c.currentTable();
    return table ? table->cellAt(0, 1).firstCursorPosition().position() : -1;
}

TEST_F(TransFields, AClosedCellPutsBothCaretsBehindTheirCell) {
    for (CLKView* view : {source, target}) {
        SetText(view, QString());
        QTextCursor c(view->Control()->document());
        QTextTable* table = c.insertTable(1, 2);
        table->cellAt(0, 0).firstCursorPosition().insertText(QStringLiteral("abc"));
        table->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("def"));
        const int inFirst = table->cellAt(0, 0).firstCursorPosition().position() + 1;
        view->SetSelection(inFirst, inFirst);
    }
    const TablePlace place = target->Control()->TableAtCaret();
    ASSERT_NE(place.table, 0);
    CellRange cell;
    ASSERT_TRUE(target->Control()->GetCellRange(place.table, place.row, place.column, &cell));
    frame->m_nTrailing = 0;
    // With no trailing characters and SentTab at 0 the selection would stay where it is; the 2 is
    // what sends both carets out of their cells. Both views hold the same table, so one expected
    // position serves for both.
    frame->SentTab = 2;
    frame->SetCursorBehindCharsAfterSentence();
    // Behind the cell is the next cell's start.
    const int next = NextCellStart(target);
    EXPECT_EQ(Sel(target), (Selection{next, next}));
    EXPECT_EQ(Sel(source), (Selection{next, next}));
    // TableAtCaret counts columns from 1, so 2 is the cell that Qt's cellAt(0, 1) names.
    EXPECT_EQ(target->Control()->TableAtCaret().column, 2);
}

TEST_F(TransFields, SourceFontOfMixedFacesIsTheFirstCharacters) {
    SetText(source, QStringLiteral("abcdef"));
    {
        SystemModeGuard guard(source);
        source->SetSelection(0, 3);
        source->Control()->SetFont(QStringLiteral("Serif One"), 14);
        source->SetSelection(3, 6);
        source->Control()->SetFont(QStringLiteral("Sans Two"), 9);
    }
    SetText(target, QStringLiteral("xyz"));
    target->SetSelection(0, 3);
    // Covers both faces and runs backwards. The font has to come from position 0, and the
    // selection must be back afterwards with its direction unchanged.
    source->SetSelection(6, 0);
    frame->CopySourceFontToTarget();
    const FontInfo font = target->Control()->Font();
    EXPECT_EQ(font.face, QStringLiteral("Serif One"));
    EXPECT_EQ(font.points, 14);
    EXPECT_EQ(Sel(source), (Selection{6, 0}));

    // One face and size all through: taken as it is.
    source->SetSelection(3, 6);
    frame->CopySourceFontToTarget();
    EXPECT_EQ(target->Control()->Font().face, QStringLiteral("Sans Two"));
    EXPECT_EQ(target->Control()->Font().points, 9);
}

TEST_F(TransFields, FormattedCopyOfTheSourceSelectionKeepsBold) {
    SetText(source, QStringLiteral("plain BOLD plain"));
    {
        SystemModeGuard guard(source);
        source->SetSelection(6, 10);
        source->Control()->ChangeCharAttributes(kBoldOn);
    }
    SetText(target, QStringLiteral("xxyy"));
    target->SetSelection(2, 2);
    source->SetSelection(6, 10);
    // Here 1 means success, unlike the hidden control's calls below, which return 0 for it.
    EXPECT_EQ(frame->CopySourceSelectionToTarget(), 1);
    EXPECT_EQ(target->Control()->PlainText(), QStringLiteral("xxBOLDyy"));
    // The four letters went in at 2, so they now fill 2 to 6; the "xx" before them must not have
    // turned bold.
    target->SetSelection(2, 6);
    EXPECT_TRUE(target->Control()->CharAttributes() & kAttrBold);
    target->SetSelection(0, 2);
    EXPECT_FALSE(target->Control()->CharAttributes() & kAttrBold);
}

TEST_F(TransFields, HiddenControlCarriesPlainText) {
    {
        // A frame whose window was never made has no HC.
        CLKDoc otherDoc;
        // Declared after the document whose address it takes, so it is destroyed first.
        CMainFrame bare(&otherDoc);
        QString buffer = QStringLiteral("kept");
        EXPECT_EQ(bare.SetPlainTextToHC(QStringLiteral("Hallo")), 1);
        EXPECT_EQ(bare.GetPlainTextFromHC(buffer), 1);
        EXPECT_EQ(buffer, QStringLiteral("kept"));
    }
    QString buffer;
    ASSERT_EQ(frame->SetPlainTextToHC(QStringLiteral("first text")), 0);
    // A second text replaces the first one and is not added to it.
    ASSERT_EQ(frame->SetPlainTextToHC(QStringLiteral("Hallo Welt")), 0);
    EXPECT_EQ(frame->GetPlainTextFromHC(buffer), 0);
    EXPECT_EQ(buffer, QStringLiteral("Hallo Welt"));
    // Nothing to read is a failure.
    ASSERT_EQ(frame->SetPlainTextToHC(QString()), 0);
    EXPECT_EQ(frame->GetPlainTextFromHC(buffer), 1);
}

TEST_F(TransFields, UnmarkCommandRemovesUnknownWordMarksAndKeepsTheSelection) {
    SetText(source, QStringLiteral("ein Wort und Xyzzy hier"));
    {
        SystemModeGuard guard(source);
        source->SetSelection(0, 3);
        source->Control()->ChangeCharAttributes(kUnknownWordOn);
        source->SetSelection(13, 18);
        source->Control()->ChangeCharAttributes(kUnknownWordOn);
    }
    // A backward selection inside "Wort", which carries no mark: the command has to work on the
    // whole text and not on the selection.
    source->SetSelection(8, 5);
    // Proves that the marks were really set; otherwise the checks after the command would pass
    // with nothing removed.
    ASSERT_TRUE(source->Control()->HasUnknownWordAt(14));
    EXPECT_TRUE(frame->Commands()->Execute(CMainFrame::ID_UNMARK_UNKNOWN_WORDS));
    // The first and last characters of "ein" (0 to 3) and "Xyzzy" (13 to 18), so a mark removed
    // only in part is noticed.
    for (int p : {0, 2, 13, 17})
        EXPECT_FALSE(source->Control()->HasUnknownWordAt(p)) << p;
    EXPECT_EQ(Sel(source), (Selection{8, 5}));
}

} // namespace
} // namespace lark
