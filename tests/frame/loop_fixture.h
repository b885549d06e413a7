#pragma once
// A frame with the program's own panes and text views whose unit list hears
// both views, as after the frame's first showing: what the loop tests that
// run whole translations start from.
#include "field_fixture.h"
#include "frame/main_frame.h"
#include "frame/statistics_pane.h"
#include "frame/unknown_words_pane.h"

#include <QTest>

namespace lark::test_support {

class LoopFrame : public FieldFrame {
protected:
    void BeforeFrame() override {
        CMainFrame::PaneFactories panes;
        panes.unknownWords = &CreateUnknownWordsPane;
        panes.statistics = &CreateStatisticsPane;
        CMainFrame::SetPaneFactories(panes);
    }
    void SetUp() override {
        FieldFrame::SetUp();
        if (HasFatalFailure())
            return;
        frame->ClearBusyFlags();
        source->setDocumentChangeListener(frame->m_internalTM.getSourceChangeListener());
        target->setDocumentChangeListener(frame->m_internalTM.getTargetChangeListener());
        source->SetSystemMode(false);
        target->SetSystemMode(false);
    }
    void TearDown() override {
        FieldFrame::TearDown();
        CMainFrame::SetPaneFactories({});
    }
    void WaitForRun() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return frame->isbusy == 0 && frame->TransLoop == 0; },
                                    120000));
    }
};

} // namespace lark::test_support
