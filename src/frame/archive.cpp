// The sentence archive (full edition): archiving sentence pairs one by one,
// from the caret or for the whole text; looking up a word or a sentence in
// the archive's look-up dialog and taking a text back; checking the whole
// source text against the archive with a report; and the archive's settings
// and tools. The middle and basic editions keep the members as stubs and
// only the white-space splitter.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/internal_translation_unit.h"
#include "model/seg.h"
#include "model/view_boundary_cache.h"
#include "outside/lexpanes32/cancel_dialog.h"
#include "outside/lexpanes32/lexpanes32.h"
#include "outside/lksettings/lksettings.h"
#include "outside/recallpane/recallpane.h"
#include "platform/ini_file.h"
#include "platform/message_box.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QInputEvent>
#include <QPointer>
#include <QStatusBar>
#include <algorithm>

namespace lark {

namespace {
// Tests for the five characters that SplitOuterWhiteSpace peels off. The set is fixed: a no-break
// space or a paragraph separator is not in it and so stays part of the core.
bool IsOuterWhite(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == QChar(0x0B);
}

// The all-users archive switch is asked at every update of the archive
// commands' state, several times a sentence in a run: the file is read again
// only when its path, time or size changed.
// (The middle and basic editions have no archive to ask.)
[[maybe_unused]] int AllUsersActiveTMs(const QString& path) {
    // One remembered answer with the file state it was read under. It holds a single path, so a
    // call with another path reads again and replaces it.
    struct Seen {
        QString path;
        bool exists = false;
        QDateTime modified;
        qint64 size = -1;
        int value = -1;
        bool valid = false;
    };
    static Seen seen;
    const QFileInfo info(path);
    const bool exists = info.exists();
    const QDateTime modified = exists ? info.lastModified() : QDateTime();
    const qint64 size = exists ? info.size() : -1;
    if (!seen.valid || seen.path != path || seen.exists != exists || seen.modified != modified ||
        seen.size != size) {
        // A missing file is remembered as -1 like any other answer, and the same -1 comes back
        // when the file is there without the key. A caller cannot tell the two cases apart.
        seen = {path,
                exists,
                modified,
                size,
                exists ? GetPrivateProfileInt(QStringLiteral("TMServ"),
                                              QStringLiteral("UsersActiveTMs"), -1, path)
                       : -1,
                true};
    }
    return seen.value;
}
} // namespace

// Cuts text into leading white space, core and trailing white space, which joined give the text
// again: " ab \n" becomes " ", "ab" and " \n". Each output may be null. The text is still read
// after leading and core are written, so it must not be the same string as either.
void SplitOuterWhiteSpace(const QString& text, QString* core, QString* leading, QString* trailing) {
    // Empty input clears the core alone; leading and trailing keep what they held, so callers pass
    // in fresh strings.
    if (text.isEmpty()) {
        if (core)
            core->clear();
        return;
    }
    const qsizetype n = text.size();
    qsizetype begin = 0;
    // Stopping at n - 1 leaves at least one character for the core, even when all of the text is
    // white: three blanks give two leading blanks, a core of one blank and nothing trailing.
    while (begin < n - 1 && IsOuterWhite(text[begin]))
        ++begin;
    qsizetype end = n;
    while (end > begin + 1 && IsOuterWhite(text[end - 1]))
        --end;
    if (leading)
        *leading = text.left(begin);
    if (core)
        *core = text.mid(begin, end - begin);
    if (trailing)
        *trailing = text.mid(end);
}

namespace {

// The limit for one side of a pair. A range of 510 characters or more is cut to 509, counted back
// from its end.
constexpr int kArchiveFieldChars = 510;
constexpr int kInsertChars = 2048;
constexpr QRgb kExactColour = 0xFA0000; // COLORREF 0x00BBGGRR: blue 250
constexpr QRgb kNearColour = 0x9600DC;  // red 220, blue 150
constexpr int kStringArchivedPairs = 61320;

// The translation as the reader sees it: the engine's word-alternative
// groups ("{first|second|...}", always with a bar and no brace inside) go
// with the blanks before them, the wording chosen in front of each stays.
// Any other brace, such as one the user typed, is text and stays.
QString WithoutWordAlternatives(const QString& text) {
    // Most calls can end here: without an opening brace the string goes back as it is, with no
    // copying loop.
    if (!text.contains(u'{'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype at = 0;
    for (;;) {
        const qsizetype open = text.indexOf(u'{', at);
        if (open < 0)
            break;
        const qsizetype close = text.indexOf(u'}', open + 1);
        if (close < 0)
            break;
        const QStringView inside = QStringView(text).mid(open + 1, close - open - 1);
        // A brace that opens no group is copied and the search resumes right behind it, so a group
        // further in is still found: "{a{b|c}" gives "{a". The position grows on each pass, which
        // ends the loop.
        if (inside.contains(u'{') || !inside.contains(u'|') || inside.contains(u'\n') ||
            inside.contains(QChar::ParagraphSeparator)) {
            out += QStringView(text).mid(at, open + 1 - at);
            at = open + 1;
            continue;
        }
        out += QStringView(text).mid(at, open - at);
        // The blanks go from the output already built, not from the input. "das Haus {Haus|Bau}
        // ist" first yields "das Haus ", loses the blank, then takes up " ist" behind the brace,
        // so one blank remains between the words.
        qsizetype keep = out.size();
        while (keep > 0 && (out.at(keep - 1) == u' ' || out.at(keep - 1) == u'\t'))
            --keep;
        out.truncate(keep);
        at = close + 1;
    }
    // Takes the rest behind the last group, including an opening brace that is never closed.
    out += QStringView(text).mid(at);
    return out;
}

// The low byte is red here, the reverse of Qt's own QRgb layout. Giving the constants straight to
// QColor would swap red and blue.
QColor FromColorRef(QRgb ref) {
    return QColor(int(ref & 0xFF), int((ref >> 8) & 0xFF), int((ref >> 16) & 0xFF));
}

// The segmenter of the frame for the sentence walkers of one view.
class FrameSegmenter : public ISegmenterHost {
public:
    // Keeps plain pointers to the frame and the view and owns neither, so it must not outlive
    // them. The view is kept because the frame's segment search needs to know which side it works
    // on.
    FrameSegmenter(CMainFrame* frame, ILKTextView* view) : m_frame(frame), m_view(view) {}
    ViewBoundaryCache* BoundaryCache() override { return m_frame->m_boundaryCache; }
    bool HandleTransLoading() override { return m_frame->HandleTransLoading(); }
    int LineBreakEndsSentence() const override { return m_frame->m_nOptionValue; }
    void MyGetSegment(const QString& text, int cursor, int eoleos, int* lb, int* rb) override {
        m_frame->MyGetSegment(g_hTranslator, text, cursor, eoleos, lb, rb, m_view);
    }

private:
    CMainFrame* m_frame;
    ILKTextView* m_view;
};

// The walkers over both views with their segmenters.
struct Walkers {
    // Each walker is given the address of its host in this same object. The hosts are therefore
    // declared first, so they are built before the walkers and destroyed after them; keep that
    // order.
    Walkers(CMainFrame* frame, CLKView* source, CLKView* target)
        : sourceHost(frame, source), targetHost(frame, target), src(source, 1, &sourceHost),
          tgt(target, 0, &targetHost) {}
    FrameSegmenter sourceHost, targetHost;
    CSeg src, tgt;
};

// Keyboard and mouse input to the frame's window is held back while a
// command pumps messages, so that no other command runs over the same
// buffers; the cancel dialog, a window of its own, still gets its clicks.
class FrameInputBlock : public QObject {
public:
    // The filter sits on the whole application, so it sees the events of every window and has to
    // pick out the frame's own. It works for exactly as long as the object lives, which makes its
    // scope the length of the block.
    explicit FrameInputBlock(QWidget* frame) : m_frame(frame) { qApp->installEventFilter(this); }
    ~FrameInputBlock() override { qApp->removeEventFilter(this); }
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Qt's shortcut event does not derive from QInputEvent, so a menu key would slip through
        // the cast; it is therefore tested by its type. Paint, timer and other events pass
        // untouched.
        if (!dynamic_cast<QInputEvent*>(event) && event->type() != QEvent::Shortcut &&
            event->type() != QEvent::ShortcutOverride)
            return false;
        auto* widget = qobject_cast<QWidget*>(watched);
        // Returning true swallows the event. A dialog is its own window() even when the frame is
        // its parent, which is what lets clicks on Cancel through.
        return widget && m_frame && widget->window() == m_frame;
    }

private:
    QPointer<QWidget> m_frame;
};

// The archive cancel dialog: Proceed turns false once the user cancelled.
class ArchiveCancel {
public:
    // The dialog itself is the context of the connection, so the lambda that holds this object's
    // address is dropped together with the dialog, which the destructor takes down.
    ArchiveCancel(int guiLang, QWidget* frame)
        : m_dialog(lexpanes32::CreateCancelDlg(guiLang, 0, frame, -1)) {
        if (auto* d = qobject_cast<lexpanes32::CancelDialog*>(m_dialog.data()))
            QObject::connect(d, &lexpanes32::CancelDialog::cancelRequested, d,
                             [this] { m_proceed = false; });
    }
    ~ArchiveCancel() { lexpanes32::DestroyCancelDlg(m_dialog); }
    bool Proceed() const { return m_proceed; }
    QWidget* Dialog() const { return m_dialog; }
    // Shows the number, redraws, and lets the pending messages through once.
    void Step(int number, const QString* sentence) {
        // A null sentence leaves the dialog's sentence text as it is; the pair loop uses this to
        // show the number alone.
        if (sentence)
            lexpanes32::SetSentence(m_dialog, *sentence);
        lexpanes32::SetSentNo(m_dialog, number);
        if (m_dialog)
            m_dialog->repaint();
        // A click on Cancel is delivered while events are pumped here, so a loop has to call Step
        // before Proceed can turn false. The 5 is a limit in milliseconds that keeps a busy queue
        // from stalling the run.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

private:
    QPointer<QWidget> m_dialog;
    bool m_proceed = true;
};

// The two ends of a selection as the view reports them, in either order. Equal ends mean a bare
// caret. Use lo and hi for arithmetic, and a and b to put a selection back as it was.
struct SelRange {
    int a = 0, b = 0;
    int lo() const { return std::min(a, b); }
    int hi() const { return std::max(a, b); }
};

SelRange ReadRange(CLKView* view) {
    SelRange r;
    view->GetSelection(&r.a, &r.b);
    return r;
}

} // namespace

// Binds the archive commands to their handlers and their enabled state. Returns 0 without binding
// when the program has no archive, otherwise 1. Word and translation look-up share one handler,
// which finds out the side from the active view.
int CMainFrame::RegisterArchiveCommands() {
    if (!HasArchive())
        return 0;
    OnCommand(ID_ARCHIVE_SENT, [this] { OnArchiveSent(); });
    OnCommand(ID_ARCHIVE_REST, [this] { OnArchiveRest(); });
    OnCommand(ID_ARCHIVE_ALL, [this] { OnArchiveAll(); });
    OnCommand(ID_ARCHIVE_LOOKUP_SENTENCE, [this] { OnArchiveLookUpSentence(); });
    OnCommand(ID_ARCHIVE_SETTINGS, [this] { OnArchiveSettings(); });
    OnCommand(ID_ARCHIVE_IMPORT, [this] { OnArchiveImport(); });
    OnCommand(ID_ARCHIVE_EXPORT, [this] { OnArchiveExport(); });
    OnCommand(ID_ARCHIVE_MERGE, [this] { OnArchiveMerge(); });
    OnCommand(ID_ARCHIVE_INVERT, [this] { OnArchiveInvert(); });
    OnCommand(ID_ARCHIVE_LOOKUP_WORD, [this] { OnArchiveLookUpWord(); });
    OnCommand(ID_ARCHIVE_LOOKUP_TRANSLATION, [this] { OnArchiveLookUpWord(); });
    OnCommand(ID_ARCHIVE_CHECK, [this] { OnArchiveLokUpAll(); });
    // These commands need an archive that is switched on, while the look-ups below are held back
    // only by a running job.
    for (int id : {ID_ARCHIVE_SENT, ID_ARCHIVE_REST, ID_ARCHIVE_ALL, ID_ARCHIVE_SETTINGS,
                   ID_ARCHIVE_IMPORT, ID_ARCHIVE_EXPORT, ID_ARCHIVE_MERGE, ID_ARCHIVE_INVERT})
        OnUpdateCommandUI(id, [this](CCmdUI& ui) { ui.Enable(IsArchiveAvailable() && !isbusy); });
    for (int id : {ID_ARCHIVE_LOOKUP_SENTENCE, ID_ARCHIVE_CHECK, ID_ARCHIVE_LOOKUP_WORD,
                   ID_ARCHIVE_LOOKUP_TRANSLATION})
        OnUpdateCommandUI(id, [this](CCmdUI& ui) { ui.Enable(!isbusy); });
    // A text the look-up dialog offers comes back through the in-process
    // road only.
    recallpane::SetInsertHandler([frame = QPointer<CMainFrame>(this)](int side, const QString& t) {
        if (frame)
            frame->OnArchiveInsertText(side, t);
    });
    return 1;
}

// Answers whether archiving is switched on. A stored answer in m_nUsersActiveTMs wins while it is
// 0 or 1; a negative value means it has yet to be worked out from the all-users file and then the
// user's own file.
int CMainFrame::IsArchiveAvailable() {
    if (!HasArchive())
        return 0;
    if (m_nUsersActiveTMs >= 0)
        return m_nUsersActiveTMs;
    lksettings::COptionen* options = lksettings::GetPOptionen();
    // The general data paths serve as a fallback and are replaced when an options object can build
    // its own.
    QString all = lksettings::AllUsersDataPath(), user = lksettings::CurrentUserDataPath();
    if (options) {
        lksettings::QESstring path;
        options->BuildPathAllUsers(path);
        all = path.str();
        options->BuildPathCurrentUser(path);
        user = path.str();
    }
    const QString section = QStringLiteral("TMServ");
    // Only a written 0 passes the decision on to the user's file. A missing file or key reads as
    // -1 and counts as switched on. This answer is not stored, so the all-users file is asked
    // again next time.
    if (AllUsersActiveTMs(all + QStringLiteral("/TMSERVER.INI")) != 0)
        return 1;
    // Here the rule is the other way round: only a written 1 switches the archive on, and a
    // missing key gives 0. The result is stored and later calls return it without looking at
    // either file.
    m_nUsersActiveTMs = GetPrivateProfileInt(section, QStringLiteral("UserActiveTMs"), -1,
                                             user + QStringLiteral("/TMSERVER.INI")) == 1
                            ? 1
                            : 0;
    return m_nUsersActiveTMs;
}

// Stores one pair, shows the outcome in the status bar and the assistant, and returns the outcome
// code. The loops rely on it: 0 ends a run, 1 and 3 count as archived. Without an archive it
// returns -1.
int CMainFrame::ArchiveSent(const QString& source, const QString& target) {
    if (!HasArchive())
        return -1;
    int result = 2;
    // The archive keeps the translation without the engine's word
    // alternatives, as it reads.
    const QString translation = WithoutWordAlternatives(target);
    // An empty side leaves the code at 2, not archived, and the archive is not called. The test
    // uses the stripped translation, so a target made of nothing but "{a|b}" is turned away as
    // well.
    if (!source.isEmpty() && !translation.isEmpty())
        result = recallpane::LKTMArchivieren(g_nTransDir, source, translation);
    // Stays in force for any code the switch does not name, so an unexpected result is shown as an
    // error.
    int id = IDS_ARCHIVING_ERROR;
    switch (result) {
    case 0:
        id = IDS_ARCHIVING_STOPPED;
        break;
    case 1:
        id = IDS_ARCHIVING_DONE;
        break;
    case 2:
        id = IDS_ARCHIVING_NOT_DONE;
        break;
    case 3:
        id = IDS_ARCHIVING_REPLACED;
        break;
    case 4:
        id = IDS_ARCHIVING_EXISTS;
        break;
    default:
        break;
    }
    const QString text = ResString(id);
    if (m_wndStatusBar)
        m_wndStatusBar->showMessage(text);
    if (!text.isEmpty() && m_pAssistant)
        m_pAssistant->SetStatus(text, false);
    return result;
}

// Archives the pair the two walkers stand on. Both texts are read before either caret moves, and
// the carets are then put behind the segments whatever the outcome, so the caller must look at the
// returned code.
int CMainFrame::ArchiveSegments(CSeg* source, CSeg* target) {
    if (!HasArchive())
        return -1;
    source->Mark();
    const QString s = source->GetText();
    target->Mark();
    const QString t = target->GetText();
    const int result = ArchiveSent(s, t);
    target->MoveCaretBehind();
    source->MoveCaretBehind();
    return result;
}

// Archives pair after pair from where the walkers stand, so the caller has to place both on their
// first segment. The run ends when the archive answers 0, when either side has no next segment, or
// when the user cancels.
void CMainFrame::ArchiveSegmentLoop(CSeg* source, CSeg* target) {
    if (!HasArchive())
        return;
    int archived = 0;
    {
        // The inner scope ends the input block and closes the cancel dialog before the total is
        // shown. The block is built first and so is lifted last, after the dialog has gone.
        FrameInputBlock block(this);
        ArchiveCancel cancel(m_nGuiLang, this);
        int pairs = 0;
        for (;;) {
            ++pairs;
            const int result = ArchiveSegments(source, target);
            if (result == 0)
                break;
            // New and replaced pairs count; pairs already there or not archived are passed over.
            // Codes 1, 4 and 3 in a row give three pairs shown in the dialog but a total of 2.
            if (result == 1 || result == 3)
                ++archived;
            cancel.Step(pairs, nullptr);
            // The order counts: when the source has run out, the target is not moved any more. A
            // cancel is seen after both sides have stepped on, with the current pair already
            // stored.
            if (!source->Next() || !target->Next() || !cancel.Proceed())
                break;
        }
    }
    if (m_wndStatusBar)
        m_wndStatusBar->showMessage(
            QStringLiteral("%1 %2").arg(archived).arg(ResString(kStringArchivedPairs)));
    update();
}

// Archives one pair. The ranges come from the internal unit at the selection, else from the user's
// selections, with the sentence record filling in a side that has none. If the text of a range
// cannot be read, the walkers mark and archive the segments instead.
void CMainFrame::OnArchiveSent() {
    if (!HasArchive())
        return;
    CLKView* src = LKView(GetInputView());
    CLKView* tgt = LKView(GetOutputView());
    if (!src || !tgt)
        return;
    CLKView* active = dynamic_cast<CLKView*>(GetActiveView());
    // Any active view other than the target, or none at all, counts as the source.
    if (active != tgt)
        active = src;
    SystemModeGuard quietSource(src), quietTarget(tgt);
    src->SetScreenUpdates(false);
    tgt->SetScreenUpdates(false);
    // Switches screen updates on again at each of the returns below. It is declared after the two
    // guards and so runs before they are released.
    struct Restore {
        CLKView *s, *t;
        ~Restore() {
            s->SetScreenUpdates(true);
            t->SetScreenUpdates(true);
        }
    } restore{src, tgt};

    SelRange rs = ReadRange(src), rt = ReadRange(tgt);
    bool hasSource = rs.a != rs.b, hasTarget = rt.a != rt.b;
    // The unit under the active view's selection gives both sides; its
    // spans are inclusive, so the selection ends one past the right
    // boundary and the pair keeps its last character.
    if (m_internalTM.numTranslationUnits() > 0) {
        const SelRange ra = active == src ? rs : rt;
        // The lower end of the active side's selection picks the unit, so one click on either side
        // is enough to find both halves.
        const int index = active == src ? m_internalTM.findTranslationUnitAtSourcePosition(ra.lo())
                                        : m_internalTM.findTranslationUnitAtTargetPosition(ra.lo());
        if (CInternalTranslationUnit* unit =
                index >= 0 ? m_internalTM.getTranslationUnitAt(index) : nullptr) {
            rs = {unit->getSourceLBoundary(), unit->getSourceRBoundary() + 1};
            rt = {unit->getTargetLBoundary(), unit->getTargetRBoundary() + 1};
            src->SetSelection(rs.a, rs.b);
            tgt->SetSelection(rt.a, rt.b);
            hasSource = hasTarget = true;
        }
    }
    if (!hasSource || !hasTarget) {
        const int index = active->GetMarkedFieldStart(1);
        if (const SentInfo* record = SentInfoAt(index)) {
            FieldRange range;
            // A side the user has selected is left alone; the record only fills in the one that is
            // missing.
            if (!hasSource && src->Control()->GetFieldRange(record->sourceField, &range)) {
                const Selection sel = FieldSelection(range);
                rs = {sel.first, sel.second};
                src->SetSelection(rs.a, rs.b);
                hasSource = true;
            }
            if (!hasTarget) {
                // The target field comes first, and the stored positions serve when there is no
                // field or its range cannot be had. They must span at least one character to
                // count.
                if (record->targetField > 0 &&
                    tgt->Control()->GetFieldRange(record->targetField, &range)) {
                    const Selection sel = FieldSelection(range);
                    rt = {sel.first, sel.second};
                    hasTarget = true;
                } else if (record->targetStart >= 0 && record->targetEnd > record->targetStart) {
                    rt = {record->targetStart, record->targetEnd};
                    hasTarget = true;
                }
                if (hasTarget)
                    tgt->SetSelection(rt.a, rt.b);
            }
        }
    }
    if (!hasSource || !hasTarget)
        return;
    // Over-long ranges keep their last 509 characters.
    auto limit = [](CLKView* view, SelRange& r) {
        r = {r.lo(), r.hi()};
        // Counting back from the end, a range from 100 to 700 becomes 191 to 700. The ends were
        // put in order just before, which this subtraction relies on. The view's selection
        // follows, so the screen shows what is archived.
        if (r.b - r.a >= kArchiveFieldChars) {
            r.a = r.b - (kArchiveFieldChars - 1);
            view->SetSelection(r.a, r.b);
        }
    };
    limit(src, rs);
    limit(tgt, rt);
    QString s, t;
    if (!src->GetTextFromPos(s, rs.a, rs.b - rs.a) || !tgt->GetTextFromPos(t, rt.a, rt.b - rt.a)) {
        Walkers walk(this, src, tgt);
        walk.src.Mark();
        walk.tgt.Mark();
        ArchiveSegments(&walk.src, &walk.tgt);
        return;
    }
    ArchiveSent(s.trimmed(), t.trimmed());
    // The marks go; each caret stays behind its side of the pair.
    RemoveMark(src, nullptr);
    RemoveMark(tgt, nullptr);
}

// Archives from the caret on, by one of two roads. With sentence records, SyncSentence finds each
// next pair; without them, or once it fails, the walkers take over for the remaining text.
void CMainFrame::OnArchiveRest() {
    if (!HasArchive())
        return;
    CLKView* src = LKView(GetInputView());
    CLKView* tgt = LKView(GetOutputView());
    if (!src || !tgt)
        return;
    if (m_nSentInfo > 0 && bIstInDieBinsenGegangen == 0) {
        // Read before the marks are removed, because the run steps on from the end of this
        // selection.
        SelRange sel = ReadRange(src);
        RemoveMark(src, nullptr);
        RemoveMark(tgt, nullptr);
        const int textLength = src->GetTextLength();
        for (;;) {
            const SelRange before = sel;
            {
                SystemModeGuard quietSource(src), quietTarget(tgt);
                // Probes just behind the last sentence, so that the synchronising call below lands
                // on the next one: after a sentence from 10 to 40 the source selection is 41 to
                // 42. The target is reset to its start and gets its place from that call.
                src->SetSelection(sel.hi() + 1, sel.hi() + 2);
                tgt->SetSelection(0, 0);
            }
            SetActiveView(src, false);
            const int synced = SyncSentence(0);
            const SelRange now = ReadRange(src);
            // No progress means the end. Either the upper end of the source selection did not move
            // or the previous sentence already reached the end of the text; without this test the
            // same pair would be archived for ever.
            if (now.hi() == before.hi() || before.hi() + 1 >= textLength)
                return;
            if (!synced) {
                SystemModeGuard quietSource(src);
                // Goes back to the last position that worked, undoing the probe, and lets the
                // walkers finish from there. Their loop runs to the end, hence the return behind
                // it.
                src->SetSelection(before.a, before.b);
                RemoveMark(src, nullptr);
                Walkers walk(this, src, tgt);
                walk.src.Mark();
                walk.tgt.Mark();
                ArchiveSegmentLoop(&walk.src, &walk.tgt);
                return;
            }
            const SelRange rt = ReadRange(tgt);
            // Both sides keep their last 509 characters, as a single pair does.
            auto read = [](CLKView* view, SelRange r) {
                r = {r.lo(), r.hi()};
                if (r.b - r.a >= kArchiveFieldChars)
                    r.a = r.b - (kArchiveFieldChars - 1);
                QString text;
                view->GetTextFromPos(text, r.a, r.b - r.a);
                return text.trimmed();
            };
            if (ArchiveSent(read(src, now), read(tgt, rt)) == 0)
                return;
            // Makes this sentence the starting point of the next probe.
            sel = now;
        }
    }
    Walkers walk(this, src, tgt);
    walk.src.Mark();
    walk.tgt.Mark();
    ArchiveSegmentLoop(&walk.src, &walk.tgt);
}

// Archives the whole text by putting both sides at their start and then running the same two roads
// as OnArchiveRest.
void CMainFrame::OnArchiveAll() {
    if (!HasArchive())
        return;
    CLKView* src = LKView(GetInputView());
    CLKView* tgt = LKView(GetOutputView());
    if (!src || !tgt)
        return;
    if (m_nSentInfo > 0 && bIstInDieBinsenGegangen == 0) {
        RemoveMark(src, nullptr);
        RemoveMark(tgt, nullptr);
        {
            SystemModeGuard quietSource(src), quietTarget(tgt);
            // A caret at 0 makes the first probe in OnArchiveRest select 1 to 2, close to the
            // start of the text, so the run begins there and not behind a sentence the user had
            // selected.
            src->SetSelection(0, 0);
            tgt->SetSelection(0, 0);
        }
        OnArchiveRest();
        return;
    }
    Walkers walk(this, src, tgt);
    walk.src.First();
    walk.tgt.First();
    ArchiveSegmentLoop(&walk.src, &walk.tgt);
}

// Opens the look-up dialog with the source sentence, even when the target view is active; that
// view then only supplies the font.
void CMainFrame::OnArchiveLookUpSentence() {
    if (!HasArchive())
        return;
    CLKView* src = LKView(GetInputView());
    if (!src)
        return;
    CLKView* active = dynamic_cast<CLKView*>(GetActiveView());
    // With the source active, the sentence at the caret is synchronised, or simply marked if that
    // fails. With the target active, the source selection is left as it stands.
    if ((!active || active == src) && !RealSyncSentence(0))
        MarkSentence(src);
    FrameSegmenter host(this, src);
    CSeg walk(src, 1, &host);
    walk.Mark();
    const QString text = walk.GetText();
    const FontInfo font = ControlOf(active ? active : src)->Font();
    recallpane::SetDirection(g_nTransDir);
    recallpane::LKTMSucheDlg(text, 2, font.face, font.points);
}

int CMainFrame::OnArchiveInsertText(long wParam, const QString& text) {
    if (!HasArchive())
        return 0;
    InsertArchiveText(text, int(wParam));
    return 0;
}

// Puts a text from the look-up dialog in place of the selection: a side other than 0 means the
// source view, 0 the target. With the matching option set, it then looks up the next source
// sentence.
void CMainFrame::InsertArchiveText(const QString& text, int side) {
    if (!HasArchive())
        return;
    CLKView* view = LKView(side ? GetInputView() : GetOutputView());
    TextControl* control = ControlOf(view);
    if (!control)
        return;
    {
        SystemModeGuard quiet(view);
        const QString selected = view->SelectedText(kInsertChars);
        QString core, leading, trailing;
        // Only the core is replaced, so blanks and line ends around a sentence survive: with "
        // Haus \n" selected, the offered text "house" goes in as " house \n".
        SplitOuterWhiteSpace(selected, &core, &leading, &trailing);
        // The control counts the replacement as a change of the view.
        control->ReplaceSelection(leading + text + trailing);
    }
    const lksettings::CSAOptionen* options = lksettings::GetPSatzarchiveCLT();
    if (options && options->GetProceedWithNextSentence()) {
        CLKView* src = LKView(GetInputView());
        if (!src)
            return;
        const SelRange sel = ReadRange(src);
        {
            SystemModeGuard quiet(src);
            // Steps over the gap behind the sentence, so that the look-up finds the following one:
            // a selection ending at 20 puts the caret at 22.
            src->SetSelection(sel.hi() + 2, sel.hi() + 2);
        }
        OnArchiveLookUpSentence();
    }
}

void CMainFrame::OpenArchiveSearch() {
    if (!HasArchive())
        return;
    // Opens the dialog with no text, so that the user can type the search.
    if (CanSearchMemory(1))
        recallpane::LKTMSucheDlg(QString(), 0, QString(), 0);
}

void CMainFrame::OnArchiveSettings() {
    if (!HasArchive())
        return;
    recallpane::LKTMSatzarchivOptionen();
    // Only the page's archive block changes: the history stays.
    AssiInstantiateTemplate(QStringLiteral("_T_SARC_"), GetArchivesHumanText());
}

void CMainFrame::OnArchiveImport() {
    if (!HasArchive())
        return;
    // The recallpane calls work on the direction set last, so it is set anew before the command,
    // as the user may have switched languages since. Export, merge and invert do the same.
    recallpane::SetDirection(g_nTransDir);
    recallpane::LKTMSatzpaareImportieren();
}

void CMainFrame::OnArchiveExport() {
    if (!HasArchive())
        return;
    recallpane::SetDirection(g_nTransDir);
    recallpane::LKTMSatzpaareExportieren();
}

void CMainFrame::OnArchiveMerge() {
    if (!HasArchive())
        return;
    recallpane::SetDirection(g_nTransDir);
    recallpane::LKTMSatzarchiveZusammenfuehren(g_nTransDir);
}

void CMainFrame::OnArchiveInvert() {
    if (!HasArchive())
        return;
    recallpane::SetDirection(g_nTransDir);
    recallpane::LKTMShowInvertDlg();
}

// Looks up the selected words, or the word at the caret, on the side of the active view. The text
// is cleaned of delimiters and punctuation at its ends before the dialog opens.
void CMainFrame::OnArchiveLookUpWord() {
    if (!HasArchive())
        return;
    CLKView* view = dynamic_cast<CLKView*>(GetActiveView());
    if (view != LKView(GetOutputView()))
        view = LKView(GetInputView());
    TextControl* control = ControlOf(view);
    if (!control)
        return;
    SelRange sel = ReadRange(view);
    if (sel.a == sel.b) {
        // The word at the caret, up to the delimiters on both sides.
        const int off = view->CopyTextFromPosToBuf(TextBuffer1, sel.a);
        // The call returns where the caret lies within the buffer, and base turns buffer offsets
        // back into view positions. With the caret at 105, an offset of 5 and "the houses x" in
        // the buffer, base is 100 and the selection becomes 104 to 110, "houses".
        const int base = sel.a - off;
        int s = off, e = off;
        while (s > 0 && !IsWordDelimiter(TextBuffer1[s - 1].unicode()))
            --s;
        while (e < TextBuffer1.size() && !IsWordDelimiter(TextBuffer1[e].unicode()))
            ++e;
        sel = {base + s, base + e};
        SystemModeGuard quiet(view);
        view->SetSelection(sel.a, sel.b);
    }
    // The selection is measured before its text is fetched, so an over-long one is refused
    // outright; the text itself is measured again below.
    if (sel.hi() - sel.lo() > kLongestSentence) {
        ShowFrameErrorBox(IDS_SENTENCE_TOO_LONG);
        return;
    }
    QString word = view->SelectedText(kResultChars);
    while (!word.isEmpty() && IsWordDelimiter(word.back().unicode()))
        word.chop(1);
    if (word.size() > kLongestSentence) {
        ShowFrameErrorBox(IDS_SENTENCE_TOO_LONG);
        return;
    }
    const QString trimChars = QStringLiteral("!;.:\"");
    word = word.trimmed();
    while (!word.isEmpty() && trimChars.contains(word.front()))
        word.remove(0, 1);
    while (!word.isEmpty() && trimChars.contains(word.back()))
        word.chop(1);
    const FontInfo font = control->Font();
    recallpane::SetDirection(g_nTransDir);
    // The second argument tells the dialog which side the word comes from: 0 for the source and 1
    // for the target.
    recallpane::LKTMSucheDlg(word, view == LKView(GetInputView()) ? 0 : 1, font.face, font.points);
}

// Walks the source segment by segment, rebuilds the target with the source's layout, and puts in
// the archive's translation, coloured by score, or else the source text in black. The hits are
// counted in m_archiveCheck, from which the closing report is made.
void CMainFrame::OnArchiveLokUpAll() {
    if (!HasArchive())
        return;
    CLKView* src = LKView(GetInputView());
    CLKView* tgt = LKView(GetOutputView());
    TextControl* sc = ControlOf(src);
    TextControl* tc = ControlOf(tgt);
    if (!sc || !tc)
        return;
    // The check writes the target anew: an existing translation is not
    // thrown away, nor appended to, without the user's word.
    recallpane::SetDirection(g_nTransDir);
    // Taken before anything is cleared, as it decides both whether the user is asked and whether
    // the target is emptied below.
    const bool hadTarget = tc->HasText();
    if (recallpane::LKTMIsActiveOpen(-1) && hadTarget && !MayReplaceTargetText(tgt))
        return;
    // The check leaves the translation statistics alone.
    struct StatSwitch {
        // Puts the recording state back at every return. The old state has to be read into it
        // before recording is switched off, so keep the two steps in this order.
        IStatisticsPane* pane;
        bool was;
        ~StatSwitch() {
            if (pane)
                pane->SetRecording(was);
        }
    } stats{m_pStatDlg, m_pStatDlg && m_pStatDlg->Recording()};
    if (m_pStatDlg)
        m_pStatDlg->SetRecording(false);
    ClearTranslations();
    ClearWordAlternatives();
    // The units hold positions in the target text, which would be wrong once that text is written
    // anew.
    m_internalTM.removeAll();
    if (!recallpane::LKTMIsActiveOpen(-1))
        return;
    if (hadTarget) {
        SystemModeGuard quiet(tgt);
        tc->Empty();
    }
    // A pair is taken over from the score the user set in the archive
    // settings on (80 when none is set); the counts by score band stay.
    m_archiveCheck.Begin(recallpane::LKTMTakeOverScore(80));

    // Turns false when writing to the target fails. A cancelled run keeps it true and still
    // reports the segments counted so far.
    bool report = true;
    {
        FrameInputBlock block(this);
        ArchiveCancel cancel(m_nGuiLang, this);
        QString archiveName;
        recallpane::LKTMNameOfActive(&archiveName, 260);
        m_archiveCheck.SetArchiveName(archiveName);
        SetActiveView(src, false);
        {
            SystemModeGuard quiet(src);
            src->SetSelection(0, 0);
        }
        TransLoopPre = 1;
        if (m_boundaryCache) {
            const int off = src->CopyTextFromPosToBuf(TextBuffer1, 0);
            // Built from the start of the text before the first mark is expanded, because the
            // table and field questions in the loop are put to this cache.
            m_boundaryCache->Build(src, off, 0);
        }
        OnExpandMark(src, nullptr);
        TransLoop = 1;

        // The segment at the source selection: false ends the run.
        auto read = [&](SelRange* sel, bool* cellEnd) {
            *sel = ReadRange(src);
            // A bare caret covers no character, so the range is moved back to take in the one
            // before it: a caret at 30 asks about 29 to 29, and a selection from 10 to 20 about 10
            // to 19.
            const int cell = m_boundaryCache
                                 ? m_boundaryCache->GetTableCellState(
                                       sel->lo() - (sel->a == sel->b ? 1 : 0), sel->hi() - 1)
                                 : 0;
            *cellEnd = (cell & 4) != 0;
            // Tested before the empty selection, because the end of a cell may be just a caret and
            // must not end the run. InSentence then still holds the previous segment.
            if (*cellEnd)
                return true;
            if (sel->a == sel->b)
                return false;
            InSentence = src->SelectedText(5120);
            return !InSentence.isEmpty();
        };
        SelRange sel;
        bool cellEnd = false;
        bool going = read(&sel, &cellEnd);
        if (going) {
            const TablePlace place = tc->TableAtCaret();
            int rows = 0, columns = 0;
            CellRange last;
            // If the target caret stands in a table, it is moved behind the table's last cell, so
            // that the new text does not land inside.
            if (place.table != 0 && tc->TableSize(place.table, &rows, &columns) &&
                tc->GetCellRange(place.table, rows, columns, &last)) {
                SystemModeGuard quiet(tgt);
                tgt->SetSelection(last.last + 2, last.last + 2);
            }
        }
        while (going && cancel.Proceed()) {
            // The cancel click arrives in here, so the segment in hand is still finished and the
            // loop stops before the next one.
            cancel.Step(m_archiveCheck.Result().segments, &InSentence);
            if (cellEnd) {
                // The end of a table cell: nothing to look up or insert.
                SentTab = 3;
                m_nTrailing = 0;
            } else {
                SystemModeGuard quietSource(src), quietTarget(tgt);
                // The segment as a run prepares a sentence, without units.
                MarkRecord mark{sel.a, sel.b};
                LimitSelectionLength(mark, nullptr, src);
                // The limit may have shortened the selection, so the range and the sentence are
                // taken again; the positions worked out below depend on both matching.
                sel = {mark.first, mark.second};
                InSentence = src->SelectedText(5120);
                const int cell = m_boundaryCache
                                     ? m_boundaryCache->GetTableCellState(sel.lo(), sel.hi() - 1)
                                     : 0;
                // Bit 2 wins when both bits are set. Any value but 0 means the segment lies in a
                // table and takes the road that copies cells and rows.
                SentTab = (cell & 2) ? 2 : (cell & 1) ? 1 : 0;
                tc->SetParagraphFormat(sc->GetParagraphFormat());
                if (SentTab == 0) {
                    if (src->CopySelectionToHC(tc, false) != 0) {
                        FinishTranslation(src, tgt);
                        report = false;
                        break;
                    }
                } else {
                    // A source table row starts a target table row, as in a
                    // translation run.
                    if (TransLoop <= 1)
                        BlockNewCell = 0;
                    if (BlockNewCell == 0) {
                        int columns = 0, kind = 0;
                        std::vector<int> edges;
                        // Asked of the source at the start of the segment. If the new row cannot
                        // be inserted, the target selection is put back so that the copy below
                        // still goes to the right place.
                        if (sc->TableLayoutAt(sel.lo(), &columns, &kind, &edges) && kind == 1) {
                            const SelRange saved = ReadRange(tgt);
                            if (tc->InsertTableRow(columns)) {
                                const TablePlace place = tc->TableAtCaret();
                                if (place.table != 0)
                                    tc->SetColumnPositions(place.table, edges);
                            } else {
                                tgt->SetSelection(saved.a, saved.b);
                            }
                        }
                    }
                    // After a segment with SentTab 1 the next one may not start another row; after
                    // SentTab 2 it may again.
                    BlockNewCell = SentTab == 1 ? 1 : 0;
                    const SelRange before = ReadRange(tgt);
                    CopySourceSelectionToTarget();
                    const SelRange after = ReadRange(tgt);
                    // Selects exactly what the copy brought in, from the old caret to the new one,
                    // so that it can be replaced by the translation.
                    tgt->SetSelection(before.lo(), after.hi());
                }
                QString core, lead, trail;
                SplitOffWhiteSpace(InSentence, &core, &lead, &trail);
                // For a segment of nothing but white space, the trailing part is dropped, so the
                // end of the target selection is not pulled back.
                if (core.isEmpty())
                    trail.clear();
                SelRange t = ReadRange(tgt);
                t = {t.lo(), t.hi()};
                // Leading white space is skipped only if the target really has it. For " Haus. "
                // copied to 100 to 107 the selection shrinks to 101 to 106, so the replacement
                // leaves both blanks alone.
                if (!lead.isEmpty() && tgt->TextRange(t.a, int(lead.size())) == lead)
                    t.a += int(lead.size());
                m_nTrailing = int(trail.size());
                // Never lets the end fall before the start, whatever length was copied.
                t.b = std::max(t.a, t.b - m_nTrailing);
                tgt->SetSelection(t.a, t.b);
                // The segment's fields (pictures) stand in front of the text
                // that replaces it, as in a translation run.
                int fields = 0;
                if (SentTab == 0 && m_boundaryCache) {
                    int insertAt = t.a;
                    for (int p = m_boundaryCache->FindNextField(sel.lo(), sel.hi(), 0); p >= 0;
                         p = m_boundaryCache->FindNextField(sel.lo(), sel.hi(), p)) {
                        tgt->SetSelection(insertAt, insertAt);
                        src->SetSelection(p - 1, p);
                        const int before = tgt->GetTextLength();
                        CopySourceSelectionToTarget();
                        // Only a copy that made the target longer by exactly one character counts
                        // as a field. With two of them, a selection from 101 to 106 moves to 103
                        // to 108, so the pictures stay outside the text to be replaced.
                        if (tgt->GetTextLength() == before + 1) {
                            ++insertAt;
                            ++fields;
                        }
                    }
                    src->SetSelection(sel.a, sel.b);
                    tgt->SetSelection(t.a + fields, t.b + fields);
                    // The pictures already stand in the target, so their placeholder characters
                    // must not go into the look-up or be inserted a second time.
                    core.remove(QChar::ObjectReplacementCharacter);
                }
                TextBuffer2 = core.left(kTextBufferChars - 1);
                // The source sentence's font and character attributes; mixed
                // values are those of its first character.
                FontInfo font = sc->Font();
                quint32 attributes = sc->CharAttributes();
                // An empty face, a size of 0 or the undetermined bit shows a mixed selection. The
                // source selection is narrowed to one character for the reading and then restored,
                // as the loop still needs it.
                if (font.face.isEmpty() || font.points == 0 || (attributes & kAttrUndetermined)) {
                    src->SetSelection(sel.lo(), sel.lo() + 1);
                    if (font.face.isEmpty() || font.points == 0)
                        font = sc->Font();
                    if (attributes & kAttrUndetermined)
                        attributes = sc->CharAttributes();
                    src->SetSelection(sel.a, sel.b);
                }
                attributes &= kAttrBold | kAttrItalic | kAttrUnderline | kAttrStrike;
                quint32 change = 0;
                for (quint32 bit : {quint32(kAttrBold), quint32(kAttrItalic),
                                    quint32(kAttrUnderline), quint32(kAttrStrike)})
                    change |= (attributes & bit) ? bit : bit << 8;
                const auto carryFormat = [&] {
                    tc->SetFont(font.face, font.points);
                    tc->ChangeCharAttributes(change);
                };
                carryFormat();
                const int spacing = sc->LineSpacing();
                // Any other spacing is not passed on and the target keeps the one it has.
                if (spacing == 100 || spacing == 150 || spacing == 200)
                    tc->SetLineSpacing(spacing);

                int score = 0;
                bool taken = false;
                m_szResult.clear();
                if (!TextBuffer2.isEmpty()) {
                    score = recallpane::LKTMFind(&m_szResult, TextBuffer2, 1, 80, kResultChars);
                    // Count both records the score and decides whether the hit is good enough. If
                    // it is not, the source text takes the place of whatever the search returned,
                    // so the gap stays visible in the target.
                    taken = m_archiveCheck.Count(score);
                    if (!taken)
                        m_szResult = TextBuffer2;
                }
                if (!tc->ReplaceSelection(m_szResult)) {
                    FinishTranslation(src, tgt);
                    report = false;
                    break;
                }
                const SelRange end = ReadRange(tgt);
                const int inserted = int(m_szResult.size());
                // The caret now stands behind the new text, so the text is selected by counting
                // back: 12 characters ending at 130 give 118 to 130. The font and attributes are
                // applied again to what was really inserted.
                tgt->SetSelection(end.hi() - inserted, end.hi());
                carryFormat();
                // Text not taken over is set to black explicitly, so that it does not inherit the
                // colour of a hit before it.
                tc->SetTextColor(FromColorRef(!taken         ? 0
                                              : score == 100 ? kExactColour
                                                             : kNearColour));
                tgt->SetSelection(end.a, end.b);
            }
            SetCursorBehindCharsAfterSentence();
            // On to the next segment.
            const SelRange now = ReadRange(src);
            const int length = src->GetTextLength();
            // Goes on only while both ends lie before the last character: in a text of 200, an end
            // at 198 continues and one at 199 stops.
            if (now.a < length - 1 && now.b < length - 1) {
                // The old mark has to go before the next segment is expanded, since read takes its
                // segment from the source selection.
                RemoveMark(src, nullptr);
                OnExpandMark(src, nullptr);
                ++TransLoop;
                going = read(&sel, &cellEnd);
                if (!going)
                    FinishTranslation(tgt, nullptr);
            } else {
                going = false;
            }
        }
        // The failing branches have already finished the translation before leaving the loop, so
        // this is done here for the other endings alone.
        if (report) {
            FinishTranslation(src, tgt);
            RemoveMark(src, nullptr);
            RemoveMark(tgt, nullptr);
        }
    }
    // Reset on the failing paths too, as these breaks leave only the loop. By now the input block
    // and the cancel dialog are gone, so the report opens over a frame that takes input again.
    TransLoopPre = 0;
    TransLoop = 0;
    m_archiveCheck.Finish(report);
    if (!report)
        return;

    // The labels of the report stand in the string tables.
    const ResLanguage language = ResLanguageFromGui(m_nGuiLang);
    const auto label = [language](int id) { return ResString(id, language); };
    MessageBox(m_archiveCheck.ReportText(label), m_archiveCheck.ReportCaption(label),
               MB_ICONINFORMATION, this);
}

} // namespace lark
