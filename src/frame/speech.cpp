// Speech output: reading the sentence, the selection, the rest or the whole
// of either text aloud or into WAV files, the speech switches per direction
// and the speech settings. The speaking itself is the speech service's.
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "model/boundary_view.h"
#include "outside/lksettings/lksettings.h"
#include "platform/command_registry.h"
#include "platform/message_box.h"
#include "platform/mode_words.h"
#include "platform/res_string.h"
#include "platform/string_ids.h"
#include "platform/textctl/text_control.h"
#include "services/speech/speech_languages.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QStatusBar>

#include <algorithm>
#include <cstdlib>

namespace lark {

namespace {

constexpr int kSpeechSaved = 61471;
constexpr int kSpeechNotSaved = 61472;
constexpr int kReadingCanceled = 64315;
// The sentence buffer of a reading.
constexpr int kReadBufferChars = 5120;
// A selection shorter than this is read as the sentence around it.
constexpr int kShortestReading = 4;

IBoundaryView* BoundsOf(ILKTextView* view) {
    return dynamic_cast<IBoundaryView*>(view);
}

ILKTextView* ActiveTextView(CFrameWnd* frame) {
    return dynamic_cast<ILKTextView*>(frame->GetActiveView());
}

// Does nothing for a view without a text control.
void SetRunModeWord(ILKTextView* view, quint32 word) {
    if (TextControl* control = ControlOf(view))
        control->SetModeWord(word);
}

// A file name as it may stand in the user's folder: no folder separators,
// no control characters, none of the characters shells and markup treat
// specially, and no leading dot or dash.
QString SafeFileName(const QString& name) {
    // Characters pass only if they are letters, digits or in this list, so slashes, backslashes,
    // colons and quotes drop out without being named.
    static const QString allowed = QStringLiteral(" ._-()+,=@[]!~");
    QString safe;
    for (const QChar c : name)
        if (c.isLetterOrNumber() || allowed.contains(c))
            safe.append(c);
    // Runs until the first character is acceptable, since removing one may bring up another:
    // "-.report <1>.rtf" has lost its angle brackets by now and ends as "report 1.rtf". A name of
    // nothing but such characters becomes empty, which MakeSpeechFileName handles.
    while (!safe.isEmpty() &&
           (safe.front() == u'.' || safe.front() == u'-' || safe.front() == u' '))
        safe.remove(0, 1);
    return safe.trimmed();
}

} // namespace

int CMainFrame::GetSpeechLangId(int direction, int side) {
    return SpeechLangIdOf(direction, side);
}

// Binds the speech commands to their handlers and to the state of their menu entries. The
// handlers, and the message sink handed to the service, capture this frame, so they must not be
// called once it is gone.
void CMainFrame::RegisterSpeechCommands() {
    // A reading while a translation run is busy would move the marks the
    // run works on: the read commands wait until it is over.
    const auto canRead = [this](CCmdUI& ui) { ui.Enable(m_speech.SpeechOut() && isbusy == 0); };
    OnCommand(ID_READ_SOURCE_SENTENCE, [this] { OnReadSourceSentence(); });
    OnCommand(ID_READ_SOURCE_REST, [this] { OnReadSourceRest(); });
    OnCommand(ID_READ_SOURCE_ALL, [this] { OnReadSourceAll(); });
    OnCommand(ID_READ_TARGET_SENTENCE, [this] { OnReadTargetSentence(); });
    OnCommand(ID_READ_TARGET_REST, [this] { OnReadTargetRest(); });
    OnCommand(ID_READ_TARGET_ALL, [this] { OnReadTargetAll(); });
    for (int id : {ID_READ_SOURCE_SENTENCE, ID_READ_SOURCE_REST, ID_READ_SOURCE_ALL,
                   ID_READ_TARGET_SENTENCE, ID_READ_TARGET_REST, ID_READ_TARGET_ALL})
        OnUpdateCommandUI(id, canRead);
    OnCommand(ID_SPEECH_STOP, [this] { OnSpeechStop(); });
    // Stop is not tied to isbusy as the read commands are: a reading run sets that flag itself and
    // must remain stoppable.
    OnUpdateCommandUI(ID_SPEECH_STOP, [this](CCmdUI& ui) { ui.Enable(m_speech.SpeechOut()); });
    OnCommand(ID_SPEECH_ON_OFF, [this] { OnSpeechOnOff(); });
    OnUpdateCommandUI(ID_SPEECH_ON_OFF, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_speech.SpeechOut() ? 1 : 0);
    });
    OnCommand(ID_SPEECH_READ_SOURCE, [this] { OnSpeechReadSource(); });
    OnUpdateCommandUI(ID_SPEECH_READ_SOURCE, [this](CCmdUI& ui) {
        ui.Enable(m_speech.SpeechOut());
        // With speech output off the entry is disabled and its check mark is not touched.
        if (m_speech.SpeechOut())
            ui.SetCheck(m_speech.ReadSource() ? 1 : 0);
    });
    OnCommand(ID_SPEECH_READ_TARGET, [this] { OnSpeechReadTarget(); });
    OnUpdateCommandUI(ID_SPEECH_READ_TARGET, [this](CCmdUI& ui) {
        ui.Enable(m_speech.SpeechOut());
        if (m_speech.SpeechOut())
            ui.SetCheck(m_speech.ReadTarget() ? 1 : 0);
    });
    OnCommand(ID_SPEAK_OPTIONS, [this] { OnSpeakOptions(); });
    OnUpdateCommandUI(ID_SPEAK_OPTIONS,
                      [this](CCmdUI& ui) { ui.Enable(m_speech.SpeechOut() && isbusy == 0); });
    OnCommand(ID_SPEECH_TO_FILE, [this] { OnSpeechToFile(); });
    OnUpdateCommandUI(ID_SPEECH_TO_FILE, [this](CCmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_speech.ToFile() ? 1 : 0);
    });
    // The service's failures (no sound device, no voices) go where the
    // reading's own messages go.
    if (m_services.speech)
        m_services.speech->SetMessageSink([this](const QString& text) {
            // The status bar takes the plain text, while the assistant's status takes markup,
            // hence the escaping there.
            if (m_wndStatusBar)
                m_wndStatusBar->showMessage(text);
            if (m_pAssistant)
                m_pAssistant->SetStatus(text.toHtmlEscaped(), true);
        });
}

// Switches are kept per translation direction. They are read for the current g_nTransDir, the same
// key the toggle handlers write under. Without speech settings m_speech keeps what it has.
void CMainFrame::LoadSpeechSwitches() {
    lksettings::InitSpeech({});
    if (lksettings::CLKSpeech* speech = lksettings::GetPSpeech()) {
        m_speech.SetSwitches(speech->GetSpeechOut(g_nTransDir), speech->GetSource(g_nTransDir),
                             speech->GetTarget(g_nTransDir));
    }
}

// Builds the full path of a WAV file: the document's cleaned name plus ".wav", or the UTC time
// when no usable name exists. "/home/me/letter.rtf" gives "letter.rtf.wav", so a document gets the
// same name at each reading.
QString CMainFrame::MakeSpeechFileName(const QString& documentPath) const {
    QString name = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyMMddHHmmss")) +
                   QStringLiteral(".wav");
    const int slash = int(documentPath.lastIndexOf(QLatin1Char('/')));
    // A path without a slash, the empty path included, or with its only slash in front keeps the
    // time as its name.
    if (slash > 0) {
        const QString own = SafeFileName(documentPath.mid(slash + 1));
        if (!own.isEmpty())
            name = own + QStringLiteral(".wav");
    }
    QString folder;
    if (lksettings::COptionen* options = lksettings::GetPOptionen())
        folder = options->BuildPathCurrentUser();
    else
        folder = QCoreApplication::applicationDirPath();
    return folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
}

// Shortens in three steps, each giving up more: the middle folders, then the front of the path,
// then the end of the file name.
QString CMainFrame::CompactPathForDisplay(const QString& path, int maxChars) {
    if (path.size() <= maxChars)
        return path;
    const QString ellipsis = QStringLiteral("...");
    const int slash = int(path.lastIndexOf(QLatin1Char('/')));
    const QString name = path.mid(slash + 1);
    // The search starts at 1 to pass over a root slash. For "/home/user/docs/letter.rtf.wav" it
    // finds 5, and with a limit of 24 the result is "/home/.../letter.rtf.wav", exactly 24
    // characters.
    const int firstSlash = int(path.indexOf(QLatin1Char('/'), 1));
    if (slash > 0 && firstSlash > 0 && firstSlash < slash) {
        const QString shorter = path.left(firstSlash + 1) + ellipsis + path.mid(slash);
        if (shorter.size() <= maxChars)
            return shorter;
    }
    // With a limit of 20 the same path becomes the ellipsis and its last 17 characters,
    // "...cs/letter.rtf.wav"; the file name stays whole.
    if (name.size() + ellipsis.size() <= maxChars)
        return ellipsis + path.right(maxChars - ellipsis.size());
    // Here even the name does not fit and loses its end. A limit of 3 or less leaves the bare
    // ellipsis.
    return name.left(std::max(0, maxChars - int(ellipsis.size()))) + ellipsis;
}

// ---- the reading commands ----------------------------------------------------

void CMainFrame::OnReadSourceSentence() {
    // OnRead works on the active view, and SpeakReading asks m_speech for the side, so both are
    // set before the reading starts.
    if (ILKTextView* view = GetInputView())
        SetActiveView(view->AsView());
    m_speech.ChooseSentence(true);
    OnRead();
}

void CMainFrame::OnReadTargetSentence() {
    if (ILKTextView* view = GetOutputView())
        SetActiveView(view->AsView());
    m_speech.ChooseSentence(false);
    OnRead();
}

void CMainFrame::OnReadSourceRest() {
    // The flag chooses between the rest of the text, from the selection or caret on, and the whole
    // of it.
    StartReadRun(GetInputView(), false);
}
void CMainFrame::OnReadSourceAll() {
    StartReadRun(GetInputView(), true);
}
void CMainFrame::OnReadTargetRest() {
    StartReadRun(GetOutputView(), false);
}
void CMainFrame::OnReadTargetAll() {
    StartReadRun(GetOutputView(), true);
}

// Reads the active view's selection, or the sentence around it when fewer than four characters are
// selected. The mark stays on what was read.
void CMainFrame::OnRead() {
    if (!HandleTransLoading())
        return;
    ILKTextView* view = ActiveTextView(this);
    IBoundaryView* bounds = BoundsOf(view);
    if (!bounds)
        return;
    MarkRecord sel;
    bounds->GetSelection(&sel.first, &sel.second);
    // Up to three tries to get a mark worth reading. If the sentence found is too short, the
    // selection moves three characters back: a mark over 50 to 52 becomes 47 to 49, and the next
    // MarkSentence starts from 49, its larger end.
    for (int attempt = 0; attempt < 3 && std::abs(sel.first - sel.second) < kShortestReading;
         ++attempt) {
        MarkSentence(view);
        bounds->GetSelection(&sel.first, &sel.second);
        if (std::abs(sel.first - sel.second) < kShortestReading) {
            sel.first = std::max(0, sel.first - 3);
            sel.second = std::max(0, sel.second - 3);
            SystemModeGuard quiet(view);
            bounds->SetSelection(sel.first, sel.second);
        }
    }
    // At most 5120 characters are taken; an empty result ends the reading without a message.
    InSentence = bounds->SelectedText(kReadBufferChars);
    if (InSentence.isEmpty())
        return;
    SpeakReading(view, InSentence);
}

// Speaks one text, or writes it to a file, in the language of the side m_speech names. Both OnRead
// and each step of ReadLoop end here.
void CMainFrame::SpeakReading(ILKTextView* view, const QString& text) {
    InitSpeechLanguages();
    const SpeechLanguagePair languages = ReadLanguagesOf(g_nTransDir);
    // Built once and used for writing as well as reporting: a name made from the time could differ
    // if it were built again.
    const QString fileName = m_speech.ToFile() ? MakeSpeechFileName(view->FilePath()) : QString();
    int language = 0;
    QString spoken = text;
    switch (m_speech.SideOfReading()) {
    case 1:
        language = languages.first;
        break;
    case 2:
        language = languages.second;
        // Brace groups are taken out of the target text only; the source is spoken as it stands.
        spoken = RemoveBraceGroups(text);
        break;
    default:
        // Without a chosen side there is no language to speak in, so nothing is read.
        return;
    }
    if (!m_speech.ToFile()) {
        m_services.speech->Read(language, spoken);
        return;
    }
    ReportSpeechFile(m_services.speech->SpeakToFile(language, fileName, spoken), fileName);
}

// Tells the outcome in the status bar and in the assistant, whichever of them exists.
void CMainFrame::ReportSpeechFile(bool written, const QString& fileName) {
    if (!written) {
        const QString text = ResString(kSpeechNotSaved);
        if (m_wndStatusBar)
            m_wndStatusBar->showMessage(text);
        if (m_pAssistant)
            m_pAssistant->SetStatus(text, true);
        return;
    }
    if (m_wndStatusBar)
        m_wndStatusBar->showMessage(ResString(kSpeechSaved) + fileName);
    // The name comes from the document's name: it is markup-escaped, and the
    // link opens only this file (the speech service keeps what it wrote).
    if (m_pAssistant)
        m_pAssistant->SetStatus(ResString(kSpeechSaved) + QStringLiteral("<br><a href=\"exec?") +
                                    fileName.toHtmlEscaped() + QStringLiteral("\">") +
                                    CompactPathForDisplay(fileName).toHtmlEscaped() +
                                    QStringLiteral("</a>"),
                                true);
}

// Counterpart of the link ReportSpeechFile builds. Only the prefix is cut off, so href must arrive
// with its markup escapes already resolved. False means that the link is of another kind, that
// there is no speech service, or that the service did not open the file.
bool CMainFrame::OpenSpeechFileLink(const QString& href) {
    const QString prefix = QStringLiteral("exec?");
    if (!href.startsWith(prefix) || !m_services.speech)
        return false;
    return m_services.speech->OpenSpeechFile(href.mid(prefix.size()));
}

// ---- reading runs --------------------------------------------------------------

void CMainFrame::StartReadRun(ILKTextView* view, bool whole) {
    // A null view has no bounds either, so a missing pane ends here.
    IBoundaryView* bounds = BoundsOf(view);
    // A translation run owns the marks, the busy flag and the range limit.
    if (!bounds || isbusy)
        return;
    SetActiveView(view->AsView());
    // File output takes the range in one piece. Through the loop each sentence would be written by
    // itself, for a named document under the same file name every time.
    if (m_speech.ToFile()) {
        OnReadSel(view, whole ? 0 : 3);
        return;
    }
    {
        SystemModeGuard quiet(view);
        if (whole) {
            // MarkSentence starts from the selection, so the caret goes to the start of the text
            // first.
            bounds->SetSelection(0, 0);
            MarkSentence(view);
        } else {
            int a = 0, b = 0;
            bounds->GetSelection(&a, &b);
            // An existing selection is kept and becomes the first chunk; the run continues behind
            // it.
            if (a == b)
                MarkSentence(view);
        }
    }
    m_speech.BeginRun(view->Kind() == ViewKind::Source);
    // Zero means no limit, here as in OnExpandMark, so the run goes to the end of the text.
    m_nRunLimit = 0;
    SetRunModeWord(view, kModeRunStart);
    ReadLoop(0, 0);
}

// Each pass takes the view's selection as its chunk, speaks it and moves the mark to the next
// sentence, which the following pass reads back. The ways out go through FinishReadRun, so that
// the busy flag and mode word are reset.
int CMainFrame::ReadLoop(long wParam, long lParam) {
    (void)wParam;
    (void)lParam;
    // The steps of a run follow each other in this loop rather than by
    // nesting, so that texts of many thousand sentences need no deep stack.
    for (;;) {
        if (!HandleTransLoading()) {
            FinishReadRun(ActiveTextView(this));
            return 0;
        }
        ILKTextView* view = ActiveTextView(this);
        IBoundaryView* bounds = BoundsOf(view);
        if (!bounds) {
            FinishReadRun(view);
            return 0;
        }
        SystemModeGuard quiet(view);
        MarkRecord sel;
        bounds->GetSelection(&sel.first, &sel.second);
        // With only a caret, the mark is stretched to the end of the sentence first.
        if (sel.first == sel.second) {
            OnEditExpandMark();
            bounds->GetSelection(&sel.first, &sel.second);
        }
        int lo = std::min(sel.first, sel.second);
        int hi = std::max(sel.first, sel.second);
        // An overlong chunk is cut and the selection set to match. The next mark starts from the
        // new hi, so the remainder is read in the following passes.
        if (hi - lo > kLongestSentence) {
            hi = lo + kLongestSentence;
            bounds->SetSelection(lo, hi);
        }
        // With a limit of 100, a chunk from 80 to 130 shrinks to 80 to 100; one from 110 to 130
        // collapses to 100, gives no text and ends the run.
        if (m_nRunLimit != 0 && (m_nRunLimit < lo || m_nRunLimit < hi)) {
            lo = std::min(lo, m_nRunLimit);
            hi = std::min(hi, m_nRunLimit);
            bounds->SetSelection(lo, hi);
        }
        const QString text = lo == hi ? QString() : bounds->SelectedText(kLongestSentence);
        if (text.isEmpty()) {
            FinishReadRun(view);
            return 0;
        }
        if (m_speech.RunGoing() && m_wndStatusBar)
            m_wndStatusBar->clearMessage();
        if (m_speech.TakeChunk(text))
            SpeakReading(view, text);
        // Asked after speaking and before the mark moves, so a run that is over leaves its last
        // chunk marked.
        if (!m_speech.RunGoing()) {
            FinishReadRun(view);
            return 0;
        }
        // The flag is raised only if nobody holds it, and m_speech is told, so that FinishReadRun
        // clears it only when this run set it.
        if (!isbusy) {
            isbusy = 1;
            m_speech.NoteBusySet();
        }
        const int length = bounds->GetTextLength();
        if (lo >= length || hi >= length ||
            (m_nRunLimit != 0 && (lo >= m_nRunLimit || hi >= m_nRunLimit))) {
            FinishReadRun(view);
            return 0;
        }
        // RemoveMark collapses the pair to hi, and OnExpandMark then moves one end on. After a
        // chunk from 0 to 40 the pair is 40 and 40, then perhaps 40 and 75, which is the next
        // chunk.
        MarkRecord next{hi, lo};
        RemoveMark(view, &next);
        OnExpandMark(view, &next);
        const int farthest = std::max(next.first, next.second);
        // The next sentence must lie beyond this chunk: a mark that does not
        // move ends the run, one that moved back means the text changed
        // under the reading.
        if (farthest == hi) {
            FinishReadRun(view);
            return 0;
        }
        if (farthest < hi) {
            if (m_wndStatusBar)
                m_wndStatusBar->showMessage(ResString(kReadingCanceled));
            FinishReadRun(view);
            return 0;
        }
    }
}

// view may be null, as when the active view is no text view; the flags are still reset then.
void CMainFrame::FinishReadRun(ILKTextView* view) {
    // Only what the reading run set itself goes: a translation run's busy
    // flag and range limit stay as they are.
    const SpeechReading::Undo undo = m_speech.Finish();
    if (undo.clearBusy)
        isbusy = 0;
    if (undo.clearRunLimit)
        m_nRunLimit = 0;
    if (view)
        SetRunModeWord(view, kModeRunEnd);
}

// Writes a range to a file in one go: selector 0 takes the whole text, 3 the part from the
// selection's lower end on, and other values the selection, or the sentence at the caret when it
// is empty. The user's selection is put back afterwards.
void CMainFrame::OnReadSel(ILKTextView* view, int selector) {
    IBoundaryView* bounds = BoundsOf(view);
    if (!bounds)
        return;
    SystemModeGuard quiet(view);
    MarkRecord saved;
    bounds->GetSelection(&saved.first, &saved.second);
    if (selector == 0) {
        bounds->SetSelection(0, -1);
    } else if (selector == 3) {
        bounds->SetSelection(std::min(saved.first, saved.second), -1);
    } else if (saved.first == saved.second) {
        MarkSentence(view);
    }
    // The range as the control reports it back, in order.
    int a = 0, b = 0;
    bounds->GetSelection(&a, &b);
    const int lo = std::min(a, b);
    const int hi = std::max(a, b);
    const QString text = bounds->TextRange(lo, hi - lo);
    if (!text.isEmpty()) {
        InitSpeechLanguages();
        const SpeechLanguagePair languages = ReadLanguagesOf(g_nTransDir);
        // The view decides the language here, not m_speech: StartReadRun comes this way before it
        // calls BeginRun.
        const int language = view->Kind() == ViewKind::Source ? languages.first : languages.second;
        const QString fileName = MakeSpeechFileName(view->FilePath());
        ReportSpeechFile(
            m_services.speech->SpeakToFile(language, fileName, RemoveBraceGroups(text)), fileName);
    }
    bounds->SetSelection(saved.first, saved.second);
}

// ---- switches and settings ---------------------------------------------------

void CMainFrame::OnSpeechStop() {
    // The switch goes off before the service is stopped. The settings are not written here, unlike
    // in OnSpeechOnOff.
    m_speech.SwitchOff();
    m_services.speech->StopAll();
}

void CMainFrame::OnSpeechOnOff() {
    const bool on = m_speech.ToggleSpeechOut();
    // Both views get the new state, not just the active one; either may be missing.
    for (ILKTextView* view : {GetInputView(), GetOutputView()})
        if (view)
            view->SetSpeechOut(on ? 1 : 0);
    lksettings::InitSpeech({});
    if (lksettings::CLKSpeech* speech = lksettings::GetPSpeech()) {
        // Stored for the current direction only; WriteReg must follow the setter, or the change
        // stays out of the saved settings.
        speech->SetSpeechOut(g_nTransDir, on);
        speech->WriteReg();
    }
}

void CMainFrame::OnSpeechReadSource() {
    const bool on = m_speech.ToggleReadSource();
    lksettings::InitSpeech({});
    if (lksettings::CLKSpeech* speech = lksettings::GetPSpeech()) {
        speech->SetSource(g_nTransDir, on);
        speech->WriteReg();
    }
}

void CMainFrame::OnSpeechReadTarget() {
    const bool on = m_speech.ToggleReadTarget();
    lksettings::InitSpeech({});
    if (lksettings::CLKSpeech* speech = lksettings::GetPSpeech()) {
        speech->SetTarget(g_nTransDir, on);
        speech->WriteReg();
    }
}

void CMainFrame::OnSpeechToFile() {
    // Switched on, the reading goes silent: the user learns where it goes.
    if (m_speech.ToggleToFile()) {
        // The empty path yields a name made from the time, of which only the folder is used for
        // the notice.
        const QString folder = QFileInfo(MakeSpeechFileName(QString())).absolutePath();
        MessageBox(ResString(IDS_SPEECH_TO_WAV_NOTICE).arg(QDir::toNativeSeparators(folder)),
                   ResString(IDS_CAPTION), MB_OK | MB_ICONINFORMATION, this);
    }
}

void CMainFrame::OnSpeakOptions() {
    // Repeats the conditions of the menu entry, as the handler can also be called directly, and
    // asks for an active view as well.
    if (!m_speech.SpeechOut() || isbusy || !GetActiveView())
        return;
    // Stays in force for values of m_nGuiLang other than 1 to 4.
    int language = 1031;
    switch (m_nGuiLang) {
    case 1:
        language = 1033;
        break;
    case 2:
        language = 1034;
        break;
    case 3:
        language = 1040;
        break;
    case 4:
        language = 1036;
        break;
    default:
        break;
    }
    m_services.speech->SettingsDialog(language);
}

} // namespace lark
