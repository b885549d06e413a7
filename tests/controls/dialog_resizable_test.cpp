/*
 * Checks how a dialog moves and stretches its controls, holds a minimum size and places its size
 * grip. A control's corners are tied to percentages of the client size, and the offset from each
 * such point is kept while the dialog changes size. A bottom-right percentage of -1 leaves the
 * control's own size alone.
 */
#include "controls/dialog_resizable.h"

#include <QPushButton>
#include <QSizeGrip>
#include <QTest>
#include <QTextEdit>
#include <gtest/gtest.h>

using lark::CDialogResizable;

namespace {

// A dialog of 400 x 300 with a text box that should grow and a button that
// should stay in the bottom-right corner.
struct Fixture {
    Fixture() {
        dlg.resize(400, 300);
        text = new QTextEdit(&dlg);
        // AddControl finds a control by the number in its object name.
        text->setObjectName("110");
        text->setGeometry(10, 10, 380, 240);
        button = new QPushButton("OK", &dlg);
        button->setObjectName("1");
        button->setGeometry(300, 260, 90, 30);
        // Has to come after the sizing: the size in force now becomes the initial and smallest
        // size.
        dlg.EnsureInitialised();
    }
    CDialogResizable dlg{162};
    // Both controls are children of the dialog, which deletes them.
    QTextEdit* text;
    QPushButton* button;
};

TEST(DialogResizable, AnchorsGrowOneControlAndMoveTheOther) {
    Fixture f;
    ASSERT_TRUE(f.dlg.AddControl(110, 0, 0, 100, 100));
    // The button starts 100 left of and 40 above the bottom-right corner, so 600 x 450 puts it at
    // (500, 410).
    ASSERT_TRUE(f.dlg.AddControl(1, 100, 100, -1, -1));
    EXPECT_FALSE(f.dlg.AddControl(999, 0, 0)); // no such control
    f.dlg.show();
    f.dlg.resize(600, 450);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.text->geometry(), QRect(10, 10, 580, 390));
    EXPECT_EQ(f.button->geometry(), QRect(500, 410, 90, 30));
    // Percentages between the edges use integer division of the client size.
    f.dlg.resize(401, 301);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.button->geometry(), QRect(301, 261, 90, 30));
}

TEST(DialogResizable, UpdateControlReplacesTheRecordOnlyOfRegisteredControls) {
    Fixture f;
    ASSERT_TRUE(f.dlg.AddControl(1, 100, 100));
    // Control 110 exists but was never added, so there is no record to replace.
    EXPECT_FALSE(f.dlg.UpdateControl(110, 0, 0, 100, 100));
    ASSERT_TRUE(f.dlg.UpdateControl(1, 50, 50));
    ASSERT_EQ(f.dlg.Controls().size(), 1u);
    EXPECT_EQ(f.dlg.Controls()[0].leftPercent, 50);
    // The offset is taken afresh from the new anchor: half of 400 x 300 is (200, 150), which
    // leaves (100, 110). At 600 x 500 the anchor is (300, 250) and the button lands at (400, 360).
    EXPECT_EQ(f.dlg.Controls()[0].topLeftOffset, QPoint(300 - 200, 260 - 150));
    f.dlg.show();
    f.dlg.resize(600, 500);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.button->geometry(), QRect(400, 360, 90, 30));
}

TEST(DialogResizable, CannotGetSmallerThanAtInitialisation) {
    Fixture f;
    EXPECT_EQ(f.dlg.InitialSize(), QSize(400, 300));
    EXPECT_EQ(f.dlg.MinTrackSize(), QSize(400, 300));
    f.dlg.show();
    f.dlg.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.dlg.size(), QSize(400, 300));
    // A minimum set by hand may lie below the initial size.
    f.dlg.SetMinTrackSize(250, 150);
    f.dlg.resize(200, 100);
    QCoreApplication::processEvents();
    EXPECT_EQ(f.dlg.size(), QSize(250, 150));
}

TEST(DialogResizable, WithoutControlsTheGripperSitsInTheCorner) {
    CDialogResizable dlg;
    dlg.resize(300, 200);
    dlg.show();
    QCoreApplication::processEvents();
    auto* grip = dlg.findChild<QSizeGrip*>("SizeGripper");
    ASSERT_NE(grip, nullptr);
    EXPECT_TRUE(grip->isVisible());
    EXPECT_EQ(grip->geometry(), dlg.GripperRect());
    // QRect counts the last pixel inside, so a width of 300 ends at 299.
    EXPECT_EQ(dlg.GripperRect().bottomRight(), QPoint(299, 199));
    dlg.resize(500, 350);
    QCoreApplication::processEvents();
    EXPECT_EQ(dlg.GripperRect().bottomRight(), QPoint(499, 349));
    dlg.ShowWindow(0);
    EXPECT_EQ(dlg.ShowState(), 0);
    EXPECT_FALSE(dlg.isVisible());
}

} // namespace
