// Look Up / Edit Word (F11): the word at the caret, in either view, goes
// with its sentence to the separate dictionary program, which is started
// when it is not running. The sentence pane's single-word look-up takes the
// same road to the program.
#include "frame/command_ids.h"
#include "frame/main_frame.h"
#include "frame/view_access.h"
#include "outside/lexwright/dict_dialog.h"
#include "outside/lexwright/engine_source.h"
#include "outside/lexwright/tovak_request.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "outside/tonguekit/tonguekit.h"
#include "platform/local_window.h"
#include "platform/shell.h"
#include "views/lk_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRegularExpression>
#include <QThread>

namespace lark {

namespace {

// Each edition's dictionary program, by edition.
constexpr const char* kTovakPrograms[] = {"tLexStudio", "tLexAdvance", "tLexLite"};

int& startWait() {
    static int ms = CMainFrame::kTovakStartWait;
    return ms;
}

const QString& SentenceDelimiters() {
    static const QString d = QStringLiteral(",;.:!?");
    return d;
}

QString WindowClass() {
    return QString::fromLatin1(lexwright::kTovakWindowClass);
}

// The selected text as the editor and the program take it: at most 98
// characters, cut at the first line break, without a closing sentence
// delimiter.
QString WordOfSelection(CLKView* view) {
    QString word = view->SelectedText(98);
    const qsizetype lineEnd = word.indexOf(QRegularExpression(QStringLiteral("[\\r\\n]")));
    if (lineEnd >= 0)
        word.truncate(lineEnd);
    if (!word.isEmpty() && SentenceDelimiters().contains(word.back()))
        word.chop(1);
    return word;
}

} // namespace

void CMainFrame::SetTovakStartWait(int milliseconds) {
    startWait() = milliseconds;
}

int CMainFrame::RegisterDictProgramCommands() {
    OnCommand(cmd::ID_LOOKUP_WORD, [this] { OnEditLex(); });
    // Whatever translator this frame makes consults the user's own entries.
    lexwright::AttachUserDictionaryToEngine();
    return 1;
}

QString CMainFrame::UtilityGetTV3Path() {
    // Never a bare name: the search path must not decide which program runs.
    QString folder;
    if (lksettings::COptionen* opt = lksettings::GetPOptionen())
        folder = opt->ProgramDir();
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    while (folder.size() > 1 && folder.endsWith(u'/'))
        folder.chop(1);
    const int edition = m_nEdition >= kEditionFull && m_nEdition <= kEditionBasic ? m_nEdition : 0;
    return folder + u'/' + QLatin1String(kTovakPrograms[edition]);
}

int CMainFrame::DoReverseLookupByTovak(const QString& word) {
    if (word.isEmpty())
        return -4;
    lexwright::TovakRequest request;
    request.kind = lexwright::kTovakWord;
    request.languagePair = tonguekit::GetReverseLanguagePair(g_nTransDir);
    request.word = word.left(lexwright::kTovakWordChars);
    if (FindLocalWindow(WindowClass()))
        return SendLocalCopyData(WindowClass(), lexwright::kTovakCopyData,
                                 lexwright::EncodeTovakRequest(request)) >= 0
                   ? 0
                   : -1;
    const QString program = UtilityGetTV3Path();
    if (program.isEmpty())
        return -3;
    // The request travels as one argument: no shell splits or reads it.
    if (!ShellStartProgram(program, {lexwright::TovakCommandLine(request)},
                           QFileInfo(program).absolutePath()))
        return -2;
    return 0;
}

void CMainFrame::OnEditLex() {
    struct ResultReset {
        QString& result;
        ~ResultReset() { result.clear(); }
    } reset{m_szResult};
    CLKView* view = dynamic_cast<CLKView*>(GetActiveView());
    if (!view || !view->Control())
        return;
    int low = 0, high = 0;
    view->GetSelectionRange(&low, &high);

    // Both views take one road: the dictionary program shows the word's
    // entries in the lexicons of the language pair (either language) and in
    // the user dictionary, and takes the user's own entries.
    const bool inTarget = view == LKView(GetOutputView());
    {
        // The word around the lower end of the selection.
        const int offset = view->CopyTextFromPosToBuf(TextBuffer1, low);
        const int base = low - offset;
        const QString& window = TextBuffer1;
        const auto stopsWord = [](QChar c) { return IsWordDelimiter(c.unicode()) || c == u','; };
        int start = offset;
        while (start > 0 && !stopsWord(window[start - 1]) && window[start - 1] != u'{')
            --start;
        int end = offset;
        while (end < window.size() && !stopsWord(window[end]) && window[end] != u'}')
            ++end;
        {
            SystemModeGuard quiet(view);
            view->SetSelection(base + start, base + end);
        }
        const QString word = WordOfSelection(view);

        // The sentence: behind the previous delimiter up to and with the next
        // closing mark, within the window and at most 1,023 characters.
        int sentenceStart = start;
        while (sentenceStart > 0 && !SentenceDelimiters().contains(window[sentenceStart - 1]))
            --sentenceStart;
        int sentenceEnd = end;
        const int limit = std::min<int>(int(window.size()), 1024);
        while (sentenceEnd < limit) {
            const QChar c = window[sentenceEnd];
            if (c == QChar(0) || c == u'\n' || c == u'\r')
                break;
            ++sentenceEnd;
            if (QStringLiteral("!.:;?").contains(c))
                break;
        }
        QString sentence = window.mid(sentenceStart, std::min(sentenceEnd - sentenceStart, 1023));
        // The segmenter narrows it, on this copy alone: the boundary cache
        // describes the view's text, not the copy.
        if (HandleTransLoading()) {
            int lb = 0, rb = 0;
            const int at = std::clamp(start - sentenceStart, 0, int(sentence.size()));
            if (relay32::GetSegment(int(g_hTranslator), sentence, at, m_nOptionValue,
                                    inTarget ? 1 : 0, &lb, &rb) == relay32::Ok &&
                rb != 0 && rb != lb && lb >= 0 && rb <= sentence.size())
                sentence = sentence.mid(lb, rb - lb);
        }
        if (word.trimmed().isEmpty())
            return;

        lexwright::TovakRequest request;
        request.kind = lexwright::kTovakWordWithSentence;
        request.languagePair = tonguekit::GetReverseLanguagePair(g_nTransDir);
        request.word = word;
        request.sentence = sentence.trimmed().left(lexwright::kTovakSentenceChars);
        if (!FindLocalWindow(WindowClass())) {
            const QString program = UtilityGetTV3Path();
            if (!program.isEmpty())
                ShellStartProgram(program, {lexwright::TovakCommandLine(request)},
                                  QFileInfo(program).absolutePath());
            // The program needs a moment for its window; the record follows
            // the command line once the window answers.
            QElapsedTimer waited;
            waited.start();
            bool found = false;
            while (!found && waited.elapsed() < startWait()) {
                QThread::msleep(50);
                found = FindLocalWindow(WindowClass(), 100);
            }
            if (!found)
                return;
        }
        SendLocalCopyData(WindowClass(), lexwright::kTovakCopyData,
                          lexwright::EncodeTovakRequest(request));
    }
}

} // namespace lark
