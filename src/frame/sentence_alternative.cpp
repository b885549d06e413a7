// The sentence pane's part of the frame: the record of the sentence at the
// caret, and another of the engine's translations of a sentence put in place
// of the one its target shows.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "platform/res_string.h"

#include <QApplication>
#include <QClipboard>
#include <utility>

namespace lark {

namespace {

constexpr int kStrNotSelectable = 61444;
constexpr int kStrAlternativeSelected = 61445;
constexpr int kStrOriginalSelected = 61446;
constexpr int kStrPasteManually = 61442;
// The texts read from the views.
constexpr int kLongestText = 2048;

QString Leading(const QString& text) {
    qsizetype n = 0;
    while (n < text.size() && text.at(n).isSpace())
        ++n;
    return text.left(n);
}

QString Trailing(const QString& text) {
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1).isSpace())
        --n;
    return text.mid(n);
}

// Replaces [start, start + length) of a view's text so that the field the
// text lies in keeps it: text put in at a field's edge would fall outside
// the field, so the new text goes in behind the old first character, and
// the old characters go afterwards.
bool ReplaceInField(CLKView* view, TextControl* control, int start, int length,
                    const QString& text) {
    if (length < 2 || text.isEmpty()) {
        view->SetSelection(start, start + length);
        return control->ReplaceSelection(text);
    }
    view->SetSelection(start + 1, start + 1);
    if (!control->ReplaceSelection(text))
        return false;
    view->SetSelection(start, start + 1);
    control->ReplaceSelection(QString());
    const int rest = start + int(text.size());
    view->SetSelection(rest, rest + length - 1);
    return control->ReplaceSelection(QString());
}

} // namespace

void CMainFrame::ShowSentenceAtCaret(bool force) {
    if (!m_pSentInfoDlg || !m_pSentInfoDlg->Window())
        return;
    QString sourceText, targetText;
    // Finding the sentence moves the caret for a moment: those moves are
    // not the user's and must not come back here.
    const int busyChange = std::exchange(isbusychange, 1);
    const int index = GetActSentence(&sourceText, &targetText);
    isbusychange = busyChange;
    const SentInfo* record = SentInfoAt(index);
    if (!record || (!force && index == m_nShownSentence))
        return;
    m_pSentInfoDlg->ShowSentence(record, &sourceText, &targetText);
    m_nShownSentence = index;
}

void CMainFrame::OnUseAlternative(int recordIndex, int alternative) {
    SentInfo* record = SentInfoAt(recordIndex);
    if (!record || alternative < 0 || alternative >= record->translations.size())
        return;
    CLKView* source = LKView(GetInputView());
    CLKView* target = LKView(GetOutputView());
    TextControl* control = ControlOf(target);
    if (!source || !control) {
        if (CView* view = GetActiveView())
            view->setFocus();
        return;
    }
    int sourceFirst = 0, sourceSecond = 0;
    source->GetSelection(&sourceFirst, &sourceSecond);

    // The sentence's own target range: its field once the run has ended,
    // else the span the result was inserted at. Nothing outside it is
    // searched or replaced.
    int lo = record->targetStart, hi = record->targetEnd;
    FieldRange range;
    if (record->targetField > 0 && control->GetFieldRange(record->targetField, &range)) {
        const Selection sel = FieldSelection(range);
        lo = std::min(sel.first, sel.second);
        hi = std::max(sel.first, sel.second);
    }
    const int length = int(control->PlainText().size());
    lo = std::clamp(lo, 0, length);
    hi = std::clamp(hi, lo, std::min(length, lo + kLongestText));
    QString current;
    target->GetTextFromPos(current, lo, hi - lo);

    const QString chosen = record->translations.at(alternative);
    const QString wanted = Leading(current) + chosen + Trailing(current);
    const QString wantedCore = wanted.trimmed();
    int status = 0;
    if (wantedCore.isEmpty()) {
        status = kStrNotSelectable;
    } else {
        for (const QString& shown : record->translations) {
            if (shown.trimmed().isEmpty())
                continue;
            const int at = int(current.indexOf(shown));
            if (at < 0)
                continue;
            if (current.contains(wantedCore)) {
                status = kStrOriginalSelected;
                break;
            }
            const int start = lo + at;
            const QString replacement = Leading(shown) + chosen.trimmed() + Trailing(shown);
            SystemModeGuard quiet(target);
            if (!ReplaceInField(target, control, start, int(shown.size()), replacement))
                break;
            m_internalTM.modifyTarget(start, int(replacement.size()) - int(shown.size()), start,
                                      start + int(shown.size()));
            if (record->targetField <= 0)
                record->targetEnd += int(replacement.size()) - int(shown.size());
            status = kStrAlternativeSelected;
            break;
        }
        if (status == 0) {
            // The sentence no longer holds any of its translations: the
            // user places the text.
            status = kStrPasteManually;
            QApplication::clipboard()->setText(wanted);
        }
    }
    {
        SystemModeGuard quiet(source);
        source->SetSelection(sourceFirst, sourceSecond);
    }
    if (m_pSentInfoDlg && status) {
        m_pSentInfoDlg->addMessage(ResString(status));
        // The pane shows the message with the record at once.
        m_pSentInfoDlg->ShowSentence(record, nullptr, nullptr);
    }
    if (CView* view = GetActiveView())
        view->setFocus();
}

} // namespace lark
