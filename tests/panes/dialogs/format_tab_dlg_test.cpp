/*
 * Drives the tab stop dialog as a user would, by typing into the combo box and clicking buttons,
 * then compares the list shown with the entries held in twips. The dialog works on its own entries
 * and hands them to the caller's TabRecord when OK succeeds. Input passes through parsing, a range
 * check and conversion to centimetres before it becomes an entry. The resource language is shared
 * by all dialogs, so each test sets it before building one.
 */
#include "panes/dialogs/format_tab_dlg.h"

#include "platform/res_string.h"
#include "support/message_box_recorder.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// Opens the dialog on a record and finds its controls by object name, which is the control id
// written as a number. The record is passed by pointer and has to outlive this object, so tests
// declare it first.
struct TabDialog {
    explicit TabDialog(TabRecord* record) : dlg(record) { dlg.show(); }
    CFormatTabDlg dlg;

    QComboBox* box() { return dlg.findChild<QComboBox*>(QStringLiteral("110")); }
    QPushButton* button(int id) { return dlg.findChild<QPushButton*>(QString::number(id)); }
    QRadioButton* radio(int id) { return dlg.findChild<QRadioButton*>(QString::number(id)); }
    // Real key strokes go through the line edit's own input handling, as a user's typing does.
    void type(const QString& text) {
        box()->lineEdit()->clear();
        QTest::keyClicks(box()->lineEdit(), text);
    }
    // Without a second argument the left radio button is checked, so a repeated set can turn an
    // existing stop back to left.
    void set(const QString& text, int alignmentRadio = CFormatTabDlg::IDC_LEFT) {
        type(text);
        radio(alignmentRadio)->setChecked(true);
        QTest::mouseClick(button(CFormatTabDlg::IDC_SET), Qt::LeftButton);
    }
    QStringList listed() {
        QStringList items;
        for (int i = 0; i < box()->count(); ++i)
            items << box()->itemText(i);
        return items;
    }
};

TEST(FormatTabDialog, SetsInOrderReplacesAndClears) {
    SetResourceLanguage(ResLanguage::English);
    TabRecord record;
    TabDialog t(&record);
    EXPECT_FALSE(t.button(CFormatTabDlg::IDC_SET)->isEnabled());
    EXPECT_FALSE(t.button(CFormatTabDlg::IDC_CLEAR_ALL)->isEnabled());
    EXPECT_TRUE(t.button(1)->isDefault());

    t.type(QStringLiteral("2,5"));
    EXPECT_TRUE(t.button(CFormatTabDlg::IDC_SET)->isEnabled());
    // Typing moves the default from OK to Set, so Enter would add the stop.
    EXPECT_TRUE(t.button(CFormatTabDlg::IDC_SET)->isDefault());
    // A comma is accepted as the decimal separator, and a number without a unit counts as
    // centimetres.
    t.set(QStringLiteral("2,5"), CFormatTabDlg::IDC_RIGHT);
    t.set(QStringLiteral("1 in"), CFormatTabDlg::IDC_CENTER);
    t.set(QStringLiteral("20 pt"), CFormatTabDlg::IDC_DECIMAL);
    // Shown in centimetres, in ascending order; the last typed stays selected.
    EXPECT_EQ(t.listed(), (QStringList{"0.71 cm", "2.5 cm", "2.54 cm"}));
    EXPECT_EQ(t.box()->lineEdit()->selectedText(), t.box()->currentText());
    ASSERT_EQ(t.dlg.Count(), 3);
    // 20 pt = 400 twips, normalised through 0.71 cm to 403
    EXPECT_EQ(t.dlg.Entries()[0].position, 403);
    EXPECT_EQ(t.dlg.Entries()[0].alignment, 4);
    // The dialog counts 567 twips to the centimetre: 2.5 * 567 = 1417.5, rounded to 1418.
    EXPECT_EQ(t.dlg.Entries()[1].position, 1418);
    EXPECT_EQ(t.dlg.Entries()[1].alignment, 2);
    EXPECT_EQ(t.dlg.Entries()[2].alignment, 3);

    // The same position again changes only the alignment.
    t.set(QStringLiteral("2.5 cm"), CFormatTabDlg::IDC_LEFT);
    EXPECT_EQ(t.dlg.Count(), 3);
    EXPECT_EQ(t.dlg.Entries()[1].alignment, 1);

    // Picking an entry selects its alignment's radio button.
    t.box()->setCurrentIndex(0);
    // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so the test
    // emits it itself.
    emit t.box()->activated(0);
    EXPECT_TRUE(t.radio(CFormatTabDlg::IDC_DECIMAL)->isChecked());
    QTest::mouseClick(t.button(CFormatTabDlg::IDC_CLEAR), Qt::LeftButton);
    EXPECT_EQ(t.listed(), (QStringList{"2.5 cm", "2.54 cm"}));

    // Clear of a typed position, then Clear All.
    t.type(QStringLiteral("1 inch"));
    QTest::mouseClick(t.button(CFormatTabDlg::IDC_CLEAR), Qt::LeftButton);
    EXPECT_EQ(t.listed(), (QStringList{"2.5 cm"}));
    QTest::mouseClick(t.button(CFormatTabDlg::IDC_CLEAR_ALL), Qt::LeftButton);
    EXPECT_EQ(t.dlg.Count(), 0);
    EXPECT_TRUE(t.listed().isEmpty());
    EXPECT_FALSE(t.button(CFormatTabDlg::IDC_CLEAR_ALL)->isEnabled());
}

TEST(FormatTabDialog, RefusesBadInputAndKeepsIt) {
    SetResourceLanguage(ResLanguage::English);
    MessageBoxRecorder boxes;
    TabRecord record;
    TabDialog t(&record);
    t.set(QStringLiteral("3 furlongs"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Invalid unit of measurement"));
    EXPECT_EQ(boxes.Boxes()[0].caption, ResString(61227));
    EXPECT_EQ(boxes.Boxes()[0].style & MB_ICONMASK, MB_ICONINFORMATION);
    // The refused text stays in the box, where the user can correct it.
    EXPECT_EQ(t.box()->currentText(), QStringLiteral("3 furlongs"));

    boxes.Clear();
    t.set(QStringLiteral("31681 pt")); // far beyond 22 inches
    t.set(QStringLiteral("-1"));
    ASSERT_EQ(boxes.Boxes().size(), 2u);
    for (const auto& box : boxes.Boxes()) {
        EXPECT_EQ(box.text, QStringLiteral("Measurements must be between 0 cm and 55.87 cm"));
        EXPECT_EQ(box.style & MB_ICONMASK, MB_ICONEXCLAMATION);
    }
    EXPECT_EQ(t.dlg.Count(), 0);

    // 31680 twips is the last position taken, 31681 the first refused.
    boxes.Clear();
    t.set(QStringLiteral("22 in"));
    // 1584.05 pt * 20 = 31681 twips. Both this and 22 in come to 55.87 cm when rounded, so the
    // limit has to be tested on the twips before rounding, or this value would pass.
    t.set(QStringLiteral("1584.05 pt"));
    EXPECT_EQ(t.dlg.Count(), 1);
    EXPECT_EQ(boxes.Boxes().size(), 1u);

    // OK with a refused input stays open and changes nothing.
    t.type(QStringLiteral("x"));
    QTest::mouseClick(t.button(1), Qt::LeftButton);
    EXPECT_EQ(t.dlg.result(), 0);
    EXPECT_EQ(record.count, 0);
}

TEST(FormatTabDialog, FifteenthTabIsRefused) {
    SetResourceLanguage(ResLanguage::English);
    MessageBoxRecorder boxes;
    TabRecord record;
    record.count = 14;
    for (int i = 0; i < 14; ++i) {
        record.alignments[size_t(i)] = 1;
        // Stops at 1 cm to 14 cm, stored as 567 to 7938 twips, fill every place.
        record.positions[size_t(i)] = quint16((i + 1) * 567);
    }
    TabDialog t(&record);
    // The test sets a count but no mask; opening the dialog marks the record valid.
    EXPECT_EQ(record.mask, TabRecord::kValid);
    EXPECT_EQ(t.dlg.Count(), 14);
    t.set(QStringLiteral("20"));
    ASSERT_EQ(boxes.Boxes().size(), 1u);
    EXPECT_EQ(boxes.Boxes()[0].text, QStringLiteral("Too many tabs set"));
    // Unlike input with a bad unit, the text is removed when the table is full.
    EXPECT_TRUE(t.box()->currentText().isEmpty());
    EXPECT_EQ(t.dlg.Count(), 14);
    // A new alignment at an existing position needs no free place.
    t.set(QStringLiteral("3"), CFormatTabDlg::IDC_RIGHT);
    EXPECT_EQ(boxes.Boxes().size(), 1u);
    // 3 cm is 1701 twips, the third stop, so index 2 takes the right alignment.
    EXPECT_EQ(t.dlg.Entries()[2].alignment, 2);
}

TEST(FormatTabDialog, OkHandsTheTabsBackAndSetsPendingInput) {
    SetResourceLanguage(ResLanguage::English);
    TabRecord record;
    record.count = 1;
    record.alignments[0] = 3;
    record.positions[0] = 1134;
    TabDialog t(&record);
    EXPECT_EQ(t.listed(), (QStringList{"2 cm"}));
    t.type(QStringLiteral("0")); // a stop at 0 is a stop like any other
    // OK first sets the text still in the box, then writes the record and closes.
    QTest::mouseClick(t.button(1), Qt::LeftButton);
    EXPECT_EQ(t.dlg.result(), int(QDialog::Accepted));
    EXPECT_EQ(record.count, 2);
    EXPECT_EQ(record.mask, TabRecord::kValid);
    EXPECT_EQ(record.positions[0], 0);
    // The new stop at 0 sorts to the front and moves the old one to index 1, together with its
    // alignment 3.
    EXPECT_EQ(record.positions[1], 1134);
    EXPECT_EQ(record.alignments[1], 3);

    // A record without the valid bits and no count starts empty.
    TabRecord stale;
    // With a count of 0 this leftover position must not turn into a stop.
    stale.positions[0] = 999;
    TabDialog empty(&stale);
    EXPECT_EQ(empty.dlg.Count(), 0);
}

TEST(FormatTabDialog, ContextHelpIdsAndLanguage) {
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(155), 7);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(157), 8);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(156), 9);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(158), 10);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(151), 1);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(152), 2);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(153), 3);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(110), 4);
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(154), 5);
    // The OK button has no help topic and gives 0.
    EXPECT_EQ(CFormatTabDlg::ContextHelpId(1), 0);
    // The language is chosen before the dialog is built, and the title and button texts follow it.
    SetResourceLanguage(ResLanguage::German);
    TabRecord record;
    TabDialog german(&record);
    EXPECT_EQ(german.dlg.windowTitle(), QStringLiteral("Tabulatoren"));
    EXPECT_EQ(german.button(CFormatTabDlg::IDC_CLEAR_ALL)->text(),
              QStringLiteral("&Alle l\u00f6schen"));
    SetResourceLanguage(ResLanguage::French);
    TabDialog french(&record);
    EXPECT_EQ(french.dlg.windowTitle(), QStringLiteral("Tabulations"));
    // The setting outlives the test, so English is restored for whatever runs next.
    SetResourceLanguage(ResLanguage::English);
}

} // namespace
