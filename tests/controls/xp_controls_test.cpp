/*
 * Checks menus, combo boxes, status bars, tool bars, glyph buttons and hover tracking by the data
 * they record and the pixels they paint. For menus, UpdateMenu has to run first, because it marks
 * the menu and fills the captions, images and item data that the later calls use. Expected shades
 * are mostly worked out with HLSTransform from a base colour, so they follow the system colours.
 * Mouse tracking holds up its caller until the button is released, so those tests plan the release
 * with a timer beforehand.
 */
#include "controls/draw_tools.h"
#include "controls/menu_xp.h"
#include "controls/xp_controls.h"
#include "platform/bars/looks.h"

#include <QAction>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace lark;

namespace {

// The number stored as the action's data is the key under which captions and images are found
// later. The parent owns the action.
QAction* command(QObject* parent, int id, const QString& text) {
    auto* a = new QAction(text, parent);
    a->setData(id);
    return a;
}

TEST(MenuXP, UpdateMenuRecordsCaptionsImagesAndItemData) {
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("bar"));
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QAction* open = command(&window, 57601, QStringLiteral("&Open..."));
    open->setIcon(QIcon(red));
    open->setShortcut(QKeySequence(QStringLiteral("Ctrl+O")));
    // New has no icon but still takes place 0 on the bar, so the image index expected for Open is
    // 1.
    bar->addAction(command(&window, 57600, QStringLiteral("New")));
    bar->addAction(open);
    QMenu menu;
    menu.addAction(open);
    menu.addSeparator();
    QAction* exit = command(&window, 57665, QStringLiteral("E&xit\tAlt+F4"));
    menu.addAction(exit);
    EXPECT_FALSE(CMenuXP::IsOwnerDrawn(&menu));
    CMenuXP::UpdateMenu(&menu, &window);
    EXPECT_TRUE(CMenuXP::IsOwnerDrawn(&menu));

    // The shortcut is joined to the caption with a tab, the same form that the Exit text already
    // has, so both can be split in one way.
    EXPECT_EQ(CMenuXP::CaptionMap().value(57601), QStringLiteral("&Open...\tCtrl+O"));
    const CImgDesc image = CMenuXP::ImageMap().value(57601);
    // The record names the toolbar and a place on it instead of holding a picture.
    EXPECT_EQ(image.imageList, bar);
    EXPECT_EQ(image.index, 1);
    EXPECT_FALSE(CMenuXP::ImageMap().contains(57665)); // on no toolbar

    // The text is cut at the tab: the part before it is the caption, with its ampersand kept, and
    // the part after it is the accelerator.
    const CMenuItemXP item(&menu, 57665, false);
    EXPECT_EQ(item.Caption(), QStringLiteral("E&xit"));
    EXPECT_EQ(item.Accelerator(), QStringLiteral("Alt+F4"));
    EXPECT_FALSE(item.IsSeparator());
    // With true as the last argument the number is a position, and position 1 is the separator.
    // With false, as above, it is a command number.
    EXPECT_TRUE(CMenuItemXP(&menu, 1, true).IsSeparator());

    const QFontMetrics fm(QApplication::font());
    // A row must hold the text with 2 pixels to spare or a 16-pixel image, whichever is higher,
    // plus 4. A font height of 13 gives max(15, 16) + 4 = 20.
    const int row = std::max(fm.height() + 2, 16) + 4;
    // One number packs three values: the row height in the low byte, a further width in the next
    // byte and the caption width in the upper 16 bits.
    const quint32 data = CMenuXP::ItemData(exit);
    EXPECT_EQ(int(data & 0xFF), row & 0xFF);
    // The caption width is the widest of the whole menu, measured without ampersands, so Exit
    // carries the width of the longer Open text and the columns line up.
    EXPECT_EQ(int(data >> 16), std::max(fm.horizontalAdvance(QStringLiteral("Open...")),
                                        fm.horizontalAdvance(QStringLiteral("Exit"))));
    // A separator stores a height alone: half the font height plus 2, so 13 gives 6 + 2 = 8.
    EXPECT_EQ(CMenuXP::ItemData(menu.actions().at(1)), quint32(fm.height() / 2 + 2));
    const QSize size = CMenuXP::MeasureItem(exit);
    EXPECT_EQ(size.height(), int(data & 0xFF));
    // Both stored widths and 42 fixed pixels add up to the row width; for instance 60 + 40 + 42 =
    // 142.
    EXPECT_EQ(size.width(), int(data >> 16) + int((data >> 8) & 0xFF) + 42);
}

TEST(MenuXP, MenuCharFindsTheMnemonic) {
    QMenu menu;
    QObject owner;
    const QStringList captions = {"&Open", "Save &As", "Fish && Chips", "E&xit", "Tab\tKey"};
    int id = 100;
    for (const QString& c : captions)
        menu.addAction(command(&owner, ++id, c));
    // Mnemonics need the captions only, so no window with toolbars is passed.
    CMenuXP::UpdateMenu(&menu, nullptr);
    // A hit has 2 in the upper word and the item's position in the lower one; "Save &As" is at
    // position 1. Case does not matter. The upper word is needed because a hit at position 0, as
    // for Open, would otherwise look like the 0 that means no match.
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('a')), 0x20001u);
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('X')), 0x20003u);
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('o')), 0x20000u);
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('c')), 0u);               // "&&" is a plain ampersand
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('k')), 0u);               // no "&" before the key
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('o'), true, true), 0u);   // system menu
    EXPECT_EQ(CMenuXP::MenuChar(&menu, QChar('o'), false, false), 0u); // not a pop-up
}

TEST(MenuXP, DrawsSelectionFrameIconColumnAndImage) {
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("bar"));
    QPixmap blue(16, 16);
    blue.fill(Qt::blue);
    QAction* open = command(&window, 57601, QStringLiteral("&Open"));
    open->setIcon(QIcon(blue));
    bar->addAction(open);
    QMenu menu;
    menu.addAction(open);
    CMenuXP::UpdateMenu(&menu, &window);
    const QRect rect(0, 0, 120, 22);
    QImage plain(120, 22, QImage::Format_RGB32), selected(120, 22, QImage::Format_RGB32);
    {
        QPainter p(&plain);
        CMenuXP::DrawItem(p, rect, &menu, open, false);
    }
    {
        QPainter p(&selected);
        CMenuXP::DrawItem(p, rect, &menu, open, true);
    }
    const QColor F = GetSysColor(COLOR_BTNFACE), H = GetSysColor(COLOR_HIGHLIGHT);
    // This point and the next lie near the bottom edge, below the image and clear of the text, so
    // they show the bare background.
    EXPECT_EQ(plain.pixelColor(1, 20), HLSTransform(F, 20, 0));   // icon column
    EXPECT_EQ(plain.pixelColor(110, 20), HLSTransform(F, 75, 0)); // the rest
    // The image covers 3 to 18 in both directions, so this samples a point in its middle.
    EXPECT_EQ(plain.pixelColor(3 + 8, 3 + 8), QColor(Qt::blue));  // the image at (3, 3)
    EXPECT_EQ(selected.pixelColor(0, 0), H);                      // the frame
    EXPECT_EQ(selected.pixelColor(110, 20), HLSTransform(H, 70, -57));
    EXPECT_EQ(selected.pixelColor(2, 2), QColor(Qt::blue)); // raised to (2, 2)
}

TEST(MenuXP, TheStyleDrawsMarkedMenusOnly) {
    QMainWindow window;
    QMenu marked, plain;
    QObject owner;
    // Both menus get the style and the same commands. The marking by UpdateMenu is then the one
    // thing that can make them look different.
    for (QMenu* m : {&marked, &plain}) {
        m->setStyle(new MenuStyleXP);
        m->addAction(command(&owner, 57601, QStringLiteral("&Open")));
        m->addAction(command(&owner, 57603, QStringLiteral("&Save")));
    }
    CMenuXP::UpdateMenu(&marked, &window);
    const QImage drawn = marked.grab().toImage();
    const QImage other = plain.grab().toImage();
    QAction* save = marked.actions().at(1);
    const QRect row = marked.actionGeometry(save);
    // The layout must use the measured height, or the rows would not fit what DrawItem paints into
    // them.
    EXPECT_EQ(row.height(), CMenuXP::MeasureItem(save).height());
    // The icon column and the light rest of the row.
    EXPECT_EQ(drawn.pixelColor(row.left() + 1, row.center().y()).rgb(),
              HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0).rgb());
    EXPECT_EQ(drawn.pixelColor(row.right() - 2, row.center().y()).rgb(),
              HLSTransform(GetSysColor(COLOR_BTNFACE), 75, 0).rgb());
    const QRect plainRow = plain.actionGeometry(plain.actions().at(1));
    EXPECT_NE(other.pixelColor(plainRow.right() - 2, plainRow.center().y()).rgb(),
              HLSTransform(GetSysColor(COLOR_BTNFACE), 75, 0).rgb());
}

TEST(FlatBoxXP, AutoCompletionCompletesAndLetsDeletionStand) {
    // Versions 5.1 and 5.2 qualify but 6.1 does not, so this is no plain test for "5.1 or later".
    EXPECT_TRUE(SystemDrawsXPLook(5, 1));
    EXPECT_TRUE(SystemDrawsXPLook(5, 2));
    EXPECT_FALSE(SystemDrawsXPLook(5, 0));
    EXPECT_FALSE(SystemDrawsXPLook(6, 1));

    CFlatBoxXP box;
    box.setEditable(true);
    box.addItems({QStringLiteral("abc"), QStringLiteral("xyz")});
    // Adding items to an empty combo box selects the first one and puts its text into the edit
    // field, so the field is emptied before typing.
    box.setEditText(QString());
    box.show();
    QLineEdit* edit = box.lineEdit();
    // Off: nothing is completed.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    edit->clear();
    box.SetAutoComplete(true);
    // Typing a fills in "abc" with "bc" selected. The b then replaces that selection, and the text
    // is completed again with only "c" selected. Selecting the added part is what lets the user
    // type on over it.
    QTest::keyClicks(edit, QStringLiteral("ab"));
    EXPECT_EQ(edit->text(), QStringLiteral("abc"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("c"));
    // Backspace removes the completed part, and it stays removed.
    QTest::keyClick(edit, Qt::Key_Backspace);
    // Completing again at this point would bring the c straight back, and the text could never be
    // shortened.
    EXPECT_EQ(edit->text(), QStringLiteral("ab"));
    // Typing something no item begins with keeps text and caret.
    edit->clear();
    QTest::keyClicks(edit, QStringLiteral("q"));
    EXPECT_EQ(edit->text(), QStringLiteral("q"));
    EXPECT_EQ(edit->cursorPosition(), 1);
}

TEST(FlatBoxXP, StatesAndColours) {
    CFlatBoxXP box;
    // The box gets the size of the images, so that column 2 at half height, 12, lies on the left
    // side of the inner frame.
    box.resize(120, 24);
    const QColor H = GetSysColor(COLOR_HIGHLIGHT);
    EXPECT_EQ(box.Colors()[7], HLSTransform(H, 50, -50));
    EXPECT_EQ(box.Colors()[8], HLSTransform(H, 70, -57));
    EXPECT_EQ(box.Colors()[9], HLSTransform(H, 50, -66));
    EXPECT_EQ(box.State(), CFlatBoxXP::Flat);
    QImage flat(120, 24, QImage::Format_RGB32), raised(120, 24, QImage::Format_RGB32);
    flat.fill(Qt::white);
    raised.fill(Qt::white);
    {
        QPainter p(&flat);
        box.DrawCombo(p, CFlatBoxXP::Flat);
    }
    {
        QPainter p(&raised);
        box.DrawCombo(p, CFlatBoxXP::Raised);
    }
    // The inner frame shows the hot border only when raised.
    EXPECT_EQ(raised.pixelColor(2, 12), box.Colors()[7]);
    EXPECT_EQ(flat.pixelColor(2, 12), box.Colors()[4]);
    // This form takes no painter and keeps the state it is given, as State then reports.
    box.DrawCombo(CFlatBoxXP::Pressed);
    EXPECT_EQ(box.State(), CFlatBoxXP::Pressed);
}

TEST(StatusBarXP, PanesAreFramedInTheShadowColour) {
    CStatusBarXP bar;
    ASSERT_TRUE(bar.SetIndicators({QStringLiteral("CAP"), QStringLiteral("NUM")}));
    EXPECT_EQ(bar.Panes().size(), 2);
    EXPECT_GE(bar.minimumHeight(), 20);
    bar.resize(300, 24);
    bar.show();
    // Gives the shown bar time to lay out its panes before their positions are read.
    QTest::qWait(10);
    const QImage image = bar.grab().toImage();
    // The frame is expected one pixel to the right of the pane's own left edge, so the rectangle
    // is shifted before sampling.
    const QRect pane = bar.Panes()[0]->geometry().translated(1, 0);
    EXPECT_EQ(image.pixelColor(pane.left(), pane.center().y()).rgb(),
              GetSysColor(COLOR_3DSHADOW).rgb());
}

TEST(ToolBarXP, ControlSlotsAppendAndHideWhenVertical) {
    QMainWindow window;
    auto* bar = new CToolBarXP(QStringLiteral("xp"), &window);
    window.addToolBar(bar);
    QObject owner;
    ASSERT_TRUE(bar->LoadToolBar({command(&owner, 1, "a"), command(&owner, 2, "b")}));
    // An empty list is refused and leaves the two loaded buttons in place, as the count of five
    // below confirms.
    EXPECT_FALSE(bar->LoadToolBar({}));
    auto* first = new QComboBox;
    first->resize(80, 20);
    // Both -1 and 99, which is past the end, append, so the boxes land at 2 and 3. The label put
    // in at 1 then moves them to 3 and 4.
    ASSERT_TRUE(bar->InsertControl(-1, first));
    ASSERT_TRUE(bar->InsertControl(99, new QComboBox));
    auto* middle = new QLabel(QStringLiteral("m"));
    ASSERT_TRUE(bar->InsertControl(1, middle));
    const QList<QAction*> actions = bar->actions();
    ASSERT_EQ(actions.size(), 5);
    EXPECT_EQ(bar->widgetForAction(actions[3]), first);
    EXPECT_EQ(bar->widgetForAction(actions[1]), middle);
    // The width given before the insertion is kept.
    EXPECT_EQ(first->width(), 80);
    window.show();
    bar->setOrientation(Qt::Vertical);
    for (QAction* slot : bar->ControlSlots())
        EXPECT_FALSE(slot->isVisible());
    bar->setOrientation(Qt::Horizontal);
    for (QAction* slot : bar->ControlSlots())
        EXPECT_TRUE(slot->isVisible());
    QImage image(40, 20, QImage::Format_RGB32);
    QPainter p(&image);
    // The result says that the background has been painted; its shade is the one of the menus'
    // icon column.
    EXPECT_TRUE(bar->EraseBackground(p));
    EXPECT_EQ(image.pixelColor(5, 5), HLSTransform(GetSysColor(COLOR_BTNFACE), 20, 0));
}

TEST(GlyphButtonXP, ArrowsAndFaces) {
    QImage image(20, 20, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setPen(Qt::black);
        // The tip is at (10, 5) and the arrow is 3 rows high. Each row is one pixel wider on both
        // sides: x = 10, then 9 to 11, then 8 to 12.
        CGlyphButtonXP::DrawArrow(p, 10, 5, 3, false);
    }
    // An upward triangle: one pixel at the tip, five at the base.
    EXPECT_EQ(image.pixelColor(10, 5), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(9, 5), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(8, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(12, 7), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(13, 7), QColor(Qt::white));

    CGlyphButtonXP button(CGlyphButtonXP::DownArrow | CGlyphButtonXP::XPLook | CGlyphButtonXP::Hot,
                          QRect(0, 0, 16, 16));
    // The right and bottom edges do not belong to the button: with a width of 16, x = 15 is inside
    // and x = 16 is not.
    EXPECT_TRUE(button.HitTest(QPoint(15, 15)));
    EXPECT_FALSE(button.HitTest(QPoint(16, 3)));
    QImage face(16, 16, QImage::Format_RGB32);
    face.fill(Qt::white);
    {
        QPainter p(&face);
        button.Draw(p);
    }
    const QColor H = GetSysColor(COLOR_HIGHLIGHT);
    // A hot button has a frame in the highlight colour and a lighter fill, the same pair of
    // colours as a selected menu row.
    EXPECT_EQ(face.pixelColor(0, 0), H);
    EXPECT_EQ(face.pixelColor(2, 2), HLSTransform(H, 70, -57));
    EXPECT_EQ(face.pixelColor(7, 9), QColor(Qt::black)); // the hot glyph is black
}

TEST(GlyphButtonXP, TrackReportsAClickInsideOnly) {
    QWidget owner;
    owner.resize(40, 40);
    owner.show();
    CGlyphButtonXP button(CGlyphButtonXP::UpArrow, QRect(0, 0, 20, 20));
    // Released inside: clicked, drawn pressed meanwhile and plain afterwards.
    quint32 drawnWhileHeld = 0;
    // Track does not return before the mouse is released, so the release has to be planned first.
    // The timer also reads the flags while the button is still held.
    QTimer::singleShot(20, [&] {
        drawnWhileHeld = button.DrawFlags();
        QTest::mouseRelease(&owner, Qt::LeftButton, {}, QPoint(5, 5));
    });
    // A click returns the drawing flags with the pressed bit 0x1000, while 0 means no click, so a
    // caller can test the result directly.
    EXPECT_EQ(button.Track(&owner, QPoint(5, 5)), quint32(CGlyphButtonXP::UpArrow | 0x1000));
    EXPECT_EQ(drawnWhileHeld, quint32(CGlyphButtonXP::UpArrow | 0x1000));
    EXPECT_EQ(button.DrawFlags(), quint32(CGlyphButtonXP::UpArrow));
    // Dragged out before the release: not clicked.
    QTimer::singleShot(20, [&] {
        QTest::mouseMove(&owner, QPoint(30, 30));
        QTest::mouseRelease(&owner, Qt::LeftButton, {}, QPoint(30, 30));
    });
    EXPECT_EQ(button.Track(&owner, QPoint(5, 5)), 0u);
    // Escape ends without a click.
    QTimer::singleShot(20, [&] { QTest::keyClick(&owner, Qt::Key_Escape); });
    EXPECT_EQ(button.Track(&owner, QPoint(5, 5)), 0u);
    // A disabled button is not tracked at all.
    CGlyphButtonXP disabled(CGlyphButtonXP::UpArrow | CGlyphButtonXP::Disabled,
                            QRect(0, 0, 20, 20));
    // No release is planned here, so the call has to return at once and not wait for one.
    EXPECT_EQ(disabled.Track(&owner, QPoint(5, 5)), 0u);
}

TEST(GlyphButtonXP, PairTracksItsHalfAndRepeats) {
    QWidget owner;
    owner.resize(40, 40);
    owner.show();
    CGlyphButtonXP pair(CGlyphButtonXP::Pair, QRect(0, 0, 20, 20));
    QList<int> codes;
    // The button is held for 350 ms so that at least one repeat comes before the release.
    QTimer::singleShot(350,
                       [&] { QTest::mouseRelease(&owner, Qt::LeftButton, {}, QPoint(5, 15)); });
    // The third argument packs a code for each half: 7 in the upper word and 3 in the lower. In a
    // button 20 high, y = 15 is in the lower half.
    const quint32 result =
        pair.Track(&owner, QPoint(5, 15), 0x00070003u, [&codes](int code) { codes << code; });
    // The bit is 0x2000 here and not the 0x1000 of the single button, so the result tells which
    // half was clicked.
    EXPECT_EQ(result, quint32(CGlyphButtonXP::Pair | 0x2000));
    ASSERT_FALSE(codes.isEmpty());
    EXPECT_EQ(codes.first(), 7); // the lower half repeats with the high word
}

TEST(GlyphButtonXP, HoverMakesTheButtonHotAndLeavingCold) {
    QWidget owner;
    CGlyphButtonXP button(CGlyphButtonXP::Cross | CGlyphButtonXP::XPLook, QRect(0, 0, 20, 20));
    button.TrackHover(&owner, QPoint(5, 5));
    EXPECT_TRUE(button.Flags() & CGlyphButtonXP::Hot);
    // The timer belongs to the owner widget and is found by its number as a name. It runs while
    // the button is hot and must stop on leaving, or it would go on firing for a cold button.
    auto* timer = owner.findChild<QTimer*>(QString::number(CGlyphButtonXP::kHoverTimerId));
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    button.TrackHover(&owner, QPoint(30, 30));
    EXPECT_FALSE(button.Flags() & CGlyphButtonXP::Hot);
    EXPECT_FALSE(timer->isActive());
    // The classic look has no hover.
    CGlyphButtonXP classic(CGlyphButtonXP::Cross, QRect(0, 0, 20, 20));
    classic.TrackHover(&owner, QPoint(5, 5));
    EXPECT_FALSE(classic.Flags() & CGlyphButtonXP::Hot);
}

TEST(HoverTracker, EnterAndLeave) {
    QWidget window;
    CHoverTracker tracker;
    tracker.Set(&window, 1);
    EXPECT_FALSE(tracker.IsHovering());
    // Enter answers true only when the state changes, so a caller can repaint once and ignore
    // further moves.
    EXPECT_TRUE(tracker.Enter());
    EXPECT_FALSE(tracker.Enter()); // already hovering
    QWidget other;
    // A leave reported for another window must not end the hovering; without an argument, as
    // below, it does end.
    EXPECT_FALSE(tracker.Leave(&other)); // not the one that entered
    EXPECT_TRUE(tracker.IsHovering());
    EXPECT_TRUE(tracker.Leave());
    EXPECT_FALSE(tracker.IsHovering());
}

} // namespace

TEST(ToolBarXP, PaintsHotCheckedAndPressedButtonsInShadesOfTheHighlight) {
    QMainWindow window;
    auto* bar = new CToolBarXP(QStringLiteral("xp"), &window);
    window.addToolBar(bar);
    const QColor h(0, 84, 227), f(236, 233, 216);
    // Fixed colours take the place of the system ones, so the shades below do not depend on the
    // platform.
    bar->SetColors(h, f);
    QObject owner;
    QPixmap red(16, 16);
    red.fill(Qt::red);
    QAction* plain = command(&owner, 1, "a");
    plain->setIcon(QIcon(red));
    QAction* toggle = command(&owner, 2, "b");
    toggle->setCheckable(true);
    toggle->setChecked(true);
    toggle->setIcon(QIcon(red));
    ASSERT_TRUE(bar->LoadToolBar({plain, toggle}));
    bar->addSeparator();
    QAction* more = command(&owner, 3, "c");
    more->setIcon(QIcon(red));
    bar->addAction(more);
    QMenu menu;
    menu.addAction(QStringLiteral("one"));
    bar->SetDropDown(more, &menu);
    window.show();
    // Sizes, pixels and click positions are taken from the buttons below, so the window has to be
    // on screen and laid out first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));

    // The four fills of the painting, each a shade of H.
    EXPECT_FALSE(bar->FillFor(false, false, false).isValid());
    // The arguments are hot, checked and pressed, in that order. Checked alone gives the lightest
    // fill, and a button both hot and checked gets the same fill as a pressed one.
    EXPECT_EQ(bar->FillFor(false, true, false), HLSTransform(h, 80, -66));
    EXPECT_EQ(bar->FillFor(true, false, false), HLSTransform(h, 70, -57));
    EXPECT_EQ(bar->FillFor(true, true, false), HLSTransform(h, 50, -50));
    EXPECT_EQ(bar->FillFor(false, false, true), HLSTransform(h, 50, -50));

    // A checked button at rest shows its fill inside an H frame.
    QWidget* checked = bar->widgetForAction(toggle);
    const QImage checkedImage = checked->grab().toImage();
    // The frame is one pixel wide: column 0 belongs to it, and (1, 1) is already fill.
    EXPECT_EQ(checkedImage.pixelColor(0, checked->height() / 2).rgb(), h.rgb());
    EXPECT_EQ(checkedImage.pixelColor(1, 1).rgb(), HLSTransform(h, 80, -66).rgb());
    // A plain button at rest shows no fill.
    QWidget* button = bar->widgetForAction(plain);
    EXPECT_NE(button->grab().toImage().pixelColor(1, 1).rgb(), HLSTransform(h, 80, -66).rgb());
    // The separator is a line in a darker shade of F.
    QWidget* separator = nullptr;
    // Qt has no public type for a toolbar separator, so it is picked out by its class name among
    // the bar's direct children.
    for (QWidget* child : bar->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (QLatin1String(child->metaObject()->className()) == QLatin1String("QToolBarSeparator"))
            separator = child;
    ASSERT_NE(separator, nullptr);
    const QImage line = separator->grab().toImage();
    // The line runs down the middle column; for an even width it is the left one of the two, so a
    // width of 6 gives 2.
    const int x = (line.width() - 1) / 2;
    EXPECT_EQ(line.pixelColor(x, line.height() / 2).rgb(), HLSTransform(f, -15, 0).rgb());

    // The drop-down button: an arrow right of a divider; a click on the arrow
    // opens the menu, a click on the picture runs the command.
    QWidget* dropButton = bar->widgetForAction(more);
    int runs = 0, drops = 0;
    QObject::connect(more, &QAction::triggered, [&] { ++runs; });
    QObject::connect(bar, &CToolBarXP::dropDown, [&](QAction* a) {
        EXPECT_EQ(a, more);
        ++drops;
    });
    // The open menu waits for the user, so a timer has to close it or the click below would not
    // come back.
    QTimer::singleShot(50, &menu, [&] { menu.close(); });
    // Five pixels from the right edge is on the arrow, while x = 6 in the second click is on the
    // picture.
    QTest::mouseClick(dropButton, Qt::LeftButton, {},
                      QPoint(dropButton->width() - 5, dropButton->height() / 2));
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(runs, 0);
    QTest::mouseClick(dropButton, Qt::LeftButton, {}, QPoint(6, dropButton->height() / 2));
    EXPECT_EQ(runs, 1);
    // Still 1: the click on the picture must run the command without opening the menu as well.
    EXPECT_EQ(drops, 1);
}

TEST(ToolBarXP, TheLookOfTheMainWindowColoursTheBar) {
    QMainWindow window;
    auto* bar = new CToolBarXP(QStringLiteral("xp"), &window);
    window.addToolBar(bar);
    looks::SetPaintTheme(&window, looks::kOffice2003);
    // Read straight after the theme is set on the window: the bar has to follow without a call of
    // its own.
    const QColor office2003 = bar->Highlight();
    looks::SetPaintTheme(&window, looks::kOfficeXP);
    EXPECT_NE(bar->Highlight(), office2003);
    // A default QColor is invalid, so this asks that the theme has given the bar a real face
    // colour.
    EXPECT_NE(bar->Face(), QColor());
}
