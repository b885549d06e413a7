/*
 * Runs the whole-text dialog modally for one file and turns its exit code and state into an
 * outcome.
 */
#include "panes/long_text/long_text_service.h"

#include "panes/long_text/fast_trans.h"
#include "platform/message_box.h"

namespace lark {

ILongTextTranslation::Outcome LongTextTranslation::Run(const QString& inPath,
                                                       const QString& outPath, qint64 size) {
    CFastTrans dialog(m_translator ? m_translator() : -1);
    dialog.m_strSource = inPath;
    dialog.m_strTarget = outPath;
    // Sizes beyond 32 bits show no progress rather than a wrong one.
    dialog.m_dwsize = size > 0 && size <= qint64(0xFFFFFFFFu) ? quint32(size) : 0;
    // A failed translation also ends with IDOK and state Idle, so it counts as Declined.
    if (dialog.exec() == IDOK)
        return dialog.GetState() == CFastTrans::Idle ? Declined : Cancelled;
    return Finished;
}

} // namespace lark
