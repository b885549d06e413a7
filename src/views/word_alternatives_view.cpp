// Word alternatives in the target view: finding the group and reading under
// a selection, marking the chosen reading, and the context menus that both
// views show on a right click.
#include "model/internal_tm.h"
#include "model/internal_translation_unit.h"
#include "model/tu_binary_attribute.h"
#include "outside/basekit/alternatives.h"
#include "outside/lksettings/lksettings.h"
#include "views/lk_view.h"
#include "views/view_frame_services.h"

#include <QApplication>
#include <QMouseEvent>
#include <algorithm>

namespace lark {

namespace {

using AlternativesList = std::vector<basekit::CAlternatives>;

constexpr int kSourceContextMenu = 127;
constexpr int kTargetContextMenu = 128;
constexpr int kSourceSpeechMenu = 255;
constexpr int kTargetSpeechMenu = 256;

// Restores the busy flag of the control window however the scope ends.
class BusyFlag {
public:
    // A null window turns the guard into a no-op, so a caller need not test for one first.
    explicit BusyFlag(CTXWindow* window) : m_window(window) {
        if (m_window) {
            // The old value is kept instead of assuming false, so a nested guard puts back true
            // and the outer guard stays in force.
            m_saved = m_window->m_bBusy;
            m_window->m_bBusy = true;
        }
    }
    ~BusyFlag() {
        if (m_window)
            m_window->m_bBusy = m_saved;
    }
    BusyFlag(const BusyFlag&) = delete;
    BusyFlag& operator=(const BusyFlag&) = delete;

private:
    CTXWindow* m_window;
    bool m_saved = false;
};

} // namespace

// Returns 0 on a hit. -1 means no frame services, no unit list, or ends that do not lie in one
// unit; -2 no unit object, -3 no alternatives on the unit, -4 no group matching the range. The
// outputs are written only on 0, and each may be null.
int COutputView::findAlternativeBySelection(int start, int end, int* unitIndex, int* block,
                                            int* alternative, AlternativesList** vector) {
    ViewFrameServices* host = dynamic_cast<ViewFrameServices*>(GetParentFrame());
    CInternalTM* units = host ? host->TranslationUnitList() : nullptr;
    if (!units)
        return -1;
    const int first = units->findTranslationUnitAtTargetPosition(start);
    if (first < 0 || first != units->findTranslationUnitAtTargetPosition(end))
        return -1;
    CInternalTranslationUnit* unit = units->getTranslationUnitAt(first);
    if (!unit)
        return -2;
    // The list belongs to the unit's attribute; a caller gets a pointer into it, not a copy, so
    // changes made through it stay with the unit.
    auto* attr = dynamic_cast<CTUBinaryAttribute*>(unit->getUserAttr(kWordAlternativesAttr));
    auto* blocks = attr ? static_cast<AlternativesList*>(attr->getPointerValue()) : nullptr;
    if (!blocks)
        return -3;
    for (size_t i = 0; i < blocks->size(); ++i) {
        const basekit::CAlternatives& b = (*blocks)[i];
        // Readings are numbered from 1, which leaves 0 free for "no match"; an invalid group
        // counts as no match too.
        const int n = b.IsValid() ? b.findAlternative(start, end) : 0;
        if (n == 0)
            continue;
        if (unitIndex)
            *unitIndex = first;
        // Groups are reported from 1 as well: the group at index 0 comes back as 1, and
        // checkMarkAlternatives subtracts the 1 again.
        if (block)
            *block = int(i) + 1;
        if (alternative)
            *alternative = n;
        if (vector)
            *vector = blocks;
        return 0;
    }
    return -4;
}

// Returns 1 as soon as a group lies under the range, even if its reading is not usable and no mark
// was drawn; 0 means that nothing was found or the feature is off.
int COutputView::checkMarkAlternatives(int start, int end, bool highlight,
                                       basekit::CAlternatives* blockOut) {
    // Only an existing translator with the option off stops the marking; without a translator
    // object the work goes on.
    if (lksettings::CUebersetzer* translator = lksettings::GetPUebersetzer())
        if (!translator->GetUseSentenceAlternativesInTranslation())
            return 0;
    TextControl* control = Control();
    if (!control)
        return 0;
    SystemModeGuard quiet(this);
    int unitIndex = -1, block = 0, found = 0;
    AlternativesList* blocks = nullptr;
    if (findAlternativeBySelection(start, end, &unitIndex, &block, &found, &blocks) != 0 ||
        !blocks || blocks->empty())
        return 0;
    basekit::CAlternatives& group = (*blocks)[size_t(block - 1)];
    // A group without a choice yet counts as showing reading 1, so that is the mark to clear.
    const int previous = std::max(1, group.getSelectedAlternative());
    int selStart = 0, selEnd = 0;
    GetSelection(&selStart, &selEnd);

    // The mark only shows the choice: it is drawn over the text, never put
    // on it as a format, so it changes no text, no undo step and nothing
    // saved or copied.
    if (group.IsValid() && group.isWAUsable(found)) {
        // Boundaries include their last character while the marks take an exclusive end: 10 to 14
        // becomes 10 to 15. The old mark goes before the new one is set, otherwise choosing the
        // same reading again would erase its own mark.
        long from = -1, to = -1;
        if (group.getBoundaries(previous, from, to) && from != -1 && to != -1)
            control->ClearShownMarks(int(from), int(to) + 1);
        if (group.getBoundaries(found, from, to) && from != -1 && to != -1) {
            if (highlight)
                control->SetShownMark(int(from), int(to) + 1, HighlightText(),
                                      HighlightBackground());
            else
                control->SetShownMark(int(from), int(to) + 1, QColor(), MarkedBackground());
        }
        group.selectAlternative(found);
    }

    // The unit hears of edits through every block of its list, so that the
    // groups keep their places.
    ViewFrameServices* host = dynamic_cast<ViewFrameServices*>(GetParentFrame());
    // What is registered is the address of an element inside the vector, so the vector must not
    // reallocate while the unit still uses its listeners.
    if (CInternalTM* units = host ? host->TranslationUnitList() : nullptr)
        if (CInternalTranslationUnit* unit = units->getTranslationUnitAt(unitIndex))
            for (basekit::CAlternatives& b : *blocks)
                unit->addTUChangeListener(&b);

    SetSelection(selStart, selEnd);
    // The caller receives a copy taken after the choice was stored; changing it does not touch the
    // group.
    if (blockOut)
        *blockOut = group;
    return 1;
}

void COutputView::OnTNDoubleClicked() {
    int lo = 0, hi = 0;
    GetSelectionRange(&lo, &hi);
    // The end of the selection is exclusive, the search wants the last character: 12 to 17 is
    // looked up as 12 to 16. The max keeps an empty selection at 12 from becoming 12 to 11.
    checkMarkAlternatives(lo, std::max(lo, hi - 1), false, nullptr);
}

void CLKView::OnTXLButtonUp(QPoint) {
    CTXWindow* window = TXWindow();
    if (!window || window->m_bBusy)
        return;
    // Tested above and set here, the flag keeps this handler from running inside itself or during
    // the simulated click of OnTXRButtonUp.
    BusyFlag busy(window);
    if (auto* target = qobject_cast<COutputView*>(this)) {
        int lo = 0, hi = 0;
        GetSelectionRange(&lo, &hi);
        target->checkMarkAlternatives(lo, lo, false, nullptr);
    }
}

// Plays a full left click at a viewport position. sendEvent delivers at once, so the caller can
// read the new caret as soon as this returns.
void CLKView::ClickControlAt(QPoint point) {
    if (!m_control)
        return;
    QWidget* port = m_control->viewport();
    const QPointF local(point);
    const QPointF global(port->mapToGlobal(point));
    QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(port, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(port, &release);
}

void CLKView::OnTXRButtonUp(QPoint point) {
    CTXWindow* window = TXWindow();
    if (!m_control || !window)
        return;
    int start = 0, end = 0;
    GetSelection(&start, &end);
    if (auto* target = qobject_cast<COutputView*>(this)) {
        // The caret goes to the click; a reading there is what the menu's
        // commands work on, any other word gives the selection back.
        {
            BusyFlag busy(window);
            ClickControlAt(point);
        }
        int caret = 0, ignored = 0;
        GetSelection(&caret, &ignored);
        // Only the return code matters here, hence the null outputs. With an empty old selection
        // there is nothing to give back.
        if (target->findAlternativeBySelection(caret, caret, nullptr, nullptr, nullptr, nullptr) !=
                0 &&
            start != end) {
            SystemModeGuard quiet(this);
            SetSelection(start, end);
        }
    } else if (start == end) {
        // The source view moves the caret only when nothing is selected, so a right click keeps a
        // selection for the menu's commands.
        ClickControlAt(point);
    }
    ShowContextMenu(m_control->viewport()->mapToGlobal(point + QPoint(1, 1)));
}

void CLKView::ShowContextMenu(const QPoint& globalPos) {
    ViewFrameServices* host = Host();
    if (!host)
        return;
    const bool source = IsInputView();
    const bool speech = TXWindow() && TXWindow()->m_bMenu != 0;
    // The second menu id is 0 without speech: a source view with speech passes 127 and 255, a
    // target view without it 128 and 0.
    host->TrackContextMenu(source ? kSourceContextMenu : kTargetContextMenu,
                           speech ? (source ? kSourceSpeechMenu : kTargetSpeechMenu) : 0,
                           globalPos);
}

} // namespace lark
