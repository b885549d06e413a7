/*
 * Drives a ruler with simulated mouse events and checks the result on the text control it is
 * attached to, since a drag ends as a tab stop or indent there. Positions are in twips and pass
 * through XForTwips to become pixels, so the layout must be sized before the first click. A second
 * test counts paint events to show that a zoom change alone repaints the ruler.
 */
#include "platform/textctl/ruler_control.h"
#include "platform/textctl/text_control.h"

#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace lark;

TEST(RulerControl, ClickSetsTabAndDragsMoveIndentsAndTabs) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* ruler = new RulerControl;
    auto* ctl = new TextControl;
    layout->addWidget(ruler);
    layout->addWidget(ctl);
    page.resize(800, 400);
    ruler->Attach(ctl);
    page.show();
    ctl->SetText(QStringLiteral("text"));
    EXPECT_EQ(ruler->TwipsForX(ruler->XForTwips(1440)), 1440);

    QTest::mouseClick(ruler, Qt::LeftButton, {}, QPoint(ruler->XForTwips(1440), 20));
    ASSERT_EQ(ctl->TabStops().size(), 1u);
    EXPECT_NEAR(ctl->TabStops()[0].position, 1440, 100);

    // The stop may lie up to 100 twips from the clicked 1440, so the drag grabs it where it was
    // stored.
    const int tabX = ruler->XForTwips(ctl->TabStops()[0].position);
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(tabX, 28));
    QTest::mouseMove(ruler, QPoint(ruler->XForTwips(2880), 28));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->XForTwips(2880), 28));
    ASSERT_EQ(ctl->TabStops().size(), 1u);
    EXPECT_NEAR(ctl->TabStops()[0].position, 2880, 100);

    // the left-indent marker sits at the bottom left; the first line stays put
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(ruler->XForTwips(0), 30));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(ruler->XForTwips(720), 30));
    const ParagraphFormat f = ctl->GetParagraphFormat();
    EXPECT_NEAR(f.leftIndent, 720, 100);
    // The first-line indent is relative to the left indent: with the marker dropped at 720 it must
    // become -720 for the first line to stay at 0.
    EXPECT_EQ(f.leftIndent + f.firstLineIndent, 0);

    // a tab dragged off the ruler is removed
    const int x = ruler->XForTwips(ctl->TabStops()[0].position);
    QTest::mousePress(ruler, Qt::LeftButton, {}, QPoint(x, 28));
    QTest::mouseMove(ruler, QPoint(x, 120));
    QTest::mouseRelease(ruler, Qt::LeftButton, {}, QPoint(x, 120));
    EXPECT_TRUE(ctl->TabStops().empty());
}

TEST(RulerControl, RedrawsWhenTheZoomChanges) {
    QWidget page;
    auto* layout = new QVBoxLayout(&page);
    auto* ruler = new RulerControl;
    auto* ctl = new TextControl;
    layout->addWidget(ruler);
    layout->addWidget(ctl);
    page.resize(800, 400);
    ruler->Attach(ctl);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ctl->SetText(QStringLiteral("text"));
    struct PaintCounter : QObject {
        int paints = 0;
        bool eventFilter(QObject*, QEvent* e) override {
            // The filter only counts; returning false lets the ruler handle the event and paint.
            if (e->type() == QEvent::Paint)
                ++paints;
            return false;
        }
    } counter;
    ruler->installEventFilter(&counter);
    for (int zoom : {200, 100}) {
        // Paints still pending from earlier steps are used up before the counter is zeroed, so
        // only those after SetZoom count.
        QCoreApplication::processEvents();
        counter.paints = 0;
        ctl->SetZoom(zoom); // from the zoom box: the caret and the text stay as they are
        QTest::qWait(30);
        EXPECT_GT(counter.paints, 0) << "the ruler still shows the scale before " << zoom << " %";
    }
}
