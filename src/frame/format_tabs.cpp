// Format / Tabs... of the text views: the control's tab stops go through the
// tab-stop dialog and back.
#include "frame/main_frame.h"
#include "panes/dialogs/format_tab_dlg.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

namespace lark {

namespace {

// Works on a copy: the control's stops fill a record, the dialog gets that record, and the control
// is written to only after the dialog is accepted.
void runTabDialog(CLKView* view) {
    TextControl* control = view ? view->Control() : nullptr;
    if (!control)
        return;
    TabRecord record;
    for (const TabStop& stop : control->TabStops()) {
        if (record.count == CFormatTabDlg::kMaxTabs)
            break;
        record.alignments[record.count] = quint8(stop.alignment);
        // Clamping comes before the narrowing to 16 bits, where a position of -5 would otherwise
        // wrap to 65531; here it becomes 0.
        record.positions[record.count] =
            quint16(std::clamp(stop.position, 0, int(CFormatTabDlg::kMaxTwips)));
        ++record.count;
    }
    CFormatTabDlg dialog(&record, view);
    if (dialog.exec() != QDialog::Accepted)
        return;
    std::vector<TabStop> stops;
    for (int i = 0; i < record.count; ++i)
        stops.push_back({record.alignments[size_t(i)], record.positions[size_t(i)]});
    control->SetTabStops(stops);
}

} // namespace

void CMainFrame::AttachTabDialog(CView* view) {
    // Views of another type are passed over, and a handler already set stays in place, so repeated
    // calls change nothing.
    if (auto* textView = dynamic_cast<CLKView*>(view); textView && !textView->onTabs)
        textView->onTabs = &runTabDialog;
}

} // namespace lark
