// The program's frame with the text views in its splitter.
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "model/internal_translation_unit.h"
#include "model/view_boundary_cache.h"
#include "outside/lksettings/lksettings.h"
#include "platform/res_string.h"
#include "support/test_options.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace lark {
namespace {

// Each test begins with its options started in a private temporary folder and with the text view
// factory installed. TearDown undoes both, so neither the factory nor the settings reach the next
// test.
class ViewsInFrame : public ::testing::Test {
protected:
    void SetUp() override {
        lark::test_support::StartTestOptions(dir);
        // A fatal failure inside StartTestOptions returns from that helper alone, so it is tested
        // here before the set-up goes on.
        if (HasFatalFailure())
            return;
        // Must be set before LoadFrame, because the casts to CInputView and COutputView expect
        // views made by this factory.
        CMainFrame::SetViewFactory(&CreateTextView);
    }
    void TearDown() override {
        CMainFrame::SetViewFactory({});
        lksettings::_ExitOptionen();
    }
    QTemporaryDir dir;
    CLKDoc doc;
};

TEST_F(ViewsInFrame, TheSplitterHoldsTheTextViewsAndTheirFirstShowingWiresTheUnits) {
    auto frame = std::make_unique<CMainFrame>(&doc);
    // The unique_ptr owns the frame; with delete-on-close set, closing it would delete it a second
    // time.
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    ASSERT_TRUE(frame->LoadFrame());
    auto* source = dynamic_cast<CInputView*>(frame->GetInputView());
    auto* target = dynamic_cast<COutputView*>(frame->GetOutputView());
    ASSERT_NE(source, nullptr);
    ASSERT_NE(target, nullptr);
    EXPECT_TRUE(source->SystemMode()); // until the first showing
    ASSERT_NE(frame->m_boundaryCache, nullptr);

    frame->InitialShowWindow(1);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(frame.get()));
    EXPECT_FALSE(source->SystemMode());
    EXPECT_FALSE(target->SystemMode());
    EXPECT_EQ(source->getDocumentChangeListener(), frame->m_internalTM.getSourceChangeListener());
    EXPECT_EQ(target->getDocumentChangeListener(), frame->m_internalTM.getTargetChangeListener());
    EXPECT_TRUE(source->FileNameText().startsWith(QStringLiteral("Source Text - ")));

    // A user's typing reaches the frame's unit list.
    {
        // The text is set under system mode and before the unit exists, so this step cannot move
        // the unit's boundaries.
        SystemModeGuard guard(source);
        source->Control()->SetText(QStringLiteral("Eins. Zwei."));
    }
    auto* unit = new CInternalTranslationUnit;
    // Both ends count as inside: in "Eins. Zwei." the Z is at 6 and the last full stop at 10.
    unit->setSourceBoundaries(6, 10);
    unit->setTargetBoundaries(0, 3);
    ASSERT_TRUE(frame->m_internalTM.addTranslationUnit(unit));
    QApplication::setActiveWindow(frame.get());
    source->Control()->setFocus();
    source->SetSelection(0, 0);
    QTest::keyClicks(source->Control()->viewport(), QStringLiteral("Null. "));
    // "Null. " puts six characters in front of the unit, so 6 to 10 becomes 12 to 16.
    EXPECT_EQ(unit->getSourceLBoundary(), 12);
    EXPECT_EQ(unit->getSourceRBoundary(), 16);

    // The frame's first busy flag disables the view's editing commands.
    auto saveEnabled = [source] {
        CCmdUI ui(CLKView::ID_FILE_SAVE);
        source->DispatchUpdate(ui);
        return ui.IsEnabled();
    };
    frame->isbusy = 1;
    EXPECT_FALSE(saveEnabled());
    frame->isbusy = 0;
    // Cleared along with isbusy, so that no busy flag is left when the command is expected to be
    // enabled.
    frame->isbusychange = 0;
    EXPECT_TRUE(saveEnabled());

    // The frame's cache reads this view's tables and fields.
    frame->m_boundaryCache->Build(source, 0, 0);
    EXPECT_EQ(frame->m_boundaryCache->LastView(), static_cast<IBoundaryView*>(source));
    EXPECT_EQ(frame->m_boundaryCache->Mode(), 1);
}

} // namespace
} // namespace lark
