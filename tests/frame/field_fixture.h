#pragma once
// A real frame with its text views on the engine's test lexicon, and the
// sentence records and fields a translation run leaves behind, made by hand.
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "model/internal_translation_unit.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/textctl/text_control.h"
#include "support/test_options.h"
#include "views/lk_view.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace lark::test_support {

class FieldFrame : public ::testing::Test {
protected:
    void SetUp() override {
        StartTestOptions(dir);
        if (HasFatalFailure())
            return;
        relay32::SetLexiconFolder(QStringLiteral(LARK_TEST_LEXICONS));
        g_nTransDir = 0;
        CMainFrame::SetViewFactory(&CreateTextView);
        BeforeFrame();
        frame = std::make_unique<CMainFrame>(&doc);
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        ASSERT_TRUE(frame->LoadFrame());
        source = dynamic_cast<CLKView*>(frame->GetInputView());
        target = dynamic_cast<CLKView*>(frame->GetOutputView());
        ASSERT_NE(source, nullptr);
        ASSERT_NE(target, nullptr);
        // The engine is idle, as once the application has started: commands
        // are refused while it works.
        frame->isbusy = 0;
    }
    // What a fixture sets up before the frame is made (pane factories).
    virtual void BeforeFrame() {}

    void TearDown() override {
        frame.reset();
        g_hDictionary = 0;
        CMainFrame::SetViewFactory({});
        relay32::SetLexiconFolder({});
        lksettings::_ExitOptionen();
    }

    void SetText(CLKView* view, const QString& text) {
        SystemModeGuard guard(view);
        view->Control()->SetText(text);
    }
    Selection Sel(CLKView* view) {
        Selection sel;
        view->GetSelection(&sel.first, &sel.second);
        return sel;
    }
    // Makes the field of [start, end) (a selection) in a view's control.
    int MakeField(CLKView* view, int start, int end, int number) {
        SystemModeGuard guard(view);
        view->SetSelection(start, end);
        const int id = view->Control()->InsertField(quint32(number));
        EXPECT_GT(id, 0) << "field [" << start << ", " << end << ")";
        return id;
    }
    // A record as a run leaves it: a source field over [sourceStart,
    // sourceEnd) and the target span [targetStart, targetEnd) with no field.
    SentInfo* AddRecord(int sourceStart, int sourceEnd, int targetStart, int targetEnd) {
        SentInfo* record = frame->NewSentInfo();
        const int index = frame->m_nSentInfo - 1;
        record->sourceField = MakeField(source, sourceStart, sourceEnd, index + 1);
        record->targetField = -1;
        record->targetStart = targetStart;
        record->targetEnd = targetEnd;
        return record;
    }
    // A unit of the translation-unit list over [left, right] in both texts.
    CInternalTranslationUnit* AddUnit(int left, int right) {
        auto* unit = new CInternalTranslationUnit;
        unit->setSourceBoundaries(left, right);
        unit->setTargetBoundaries(left, right);
        EXPECT_TRUE(frame->m_internalTM.addTranslationUnit(unit));
        return unit;
    }
    // Every field of a control, in text order.
    static std::vector<int> Fields(CLKView* view) {
        std::vector<int> ids;
        for (int id = view->Control()->FirstField(); id; id = view->Control()->NextField(id))
            ids.push_back(id);
        return ids;
    }
    static quint32 Number(CLKView* view, int field) {
        quint32 number = 0;
        EXPECT_TRUE(view->Control()->FieldNumber(field, &number));
        return number;
    }

    QTemporaryDir dir;
    CLKDoc doc;
    std::unique_ptr<CMainFrame> frame;
    CLKView* source = nullptr;
    CLKView* target = nullptr;
};

} // namespace lark::test_support
