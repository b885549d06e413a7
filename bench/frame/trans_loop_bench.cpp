// Times the whole-text translation of long-de.txt through the frame's loop
// (views, units, records, fields) and the same sentences through the engine
// alone, and the time per sentence of the loop's first and last 300
// sentences, to show whether the loop slows down as the document grows.
//
// Usage: trans_loop_bench [sentences]   (default: the whole file)
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

namespace {

// Receives the engine's answers for the engine-alone run.
class Receiver : public QObject, public relay32::IDispatcherWindow {
public:
    int answers = 0;
    void OnCopyData(int, const relay32::SentenceRecord&) override { ++answers; }
};

double Mean(const std::vector<qint64>& at, int from, int to) {
    if (to - from < 1 || from < 1)
        return 0;
    return double(at[size_t(to)] - at[size_t(from - 1)]) / double(to - from + 1) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QApplication app(argc, argv);
    const int wanted = argc > 1 ? std::atoi(argv[1]) : 0;

    using namespace lark;
    SetResourceLanguage(ResLanguage::English);
    if (!lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                   lksettings::QESstring("release12"), {}, {})) {
        std::fprintf(stderr, "the options library did not start\n");
        return 1;
    }
    lksettings::_InitLKGui({});
    lksettings::_InitUebersetzer({});
    relay32::SetLexiconFolder(QStringLiteral(LARK_LEXICONS));

    QFile file(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "long-de.txt not found\n");
        return 1;
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));

    CLKDoc doc;
    CMainFrame::SetViewFactory(&CreateTextView);
    g_nTransDir = 0;
    auto* frame = new CMainFrame(&doc);
    if (!frame->LoadFrame()) {
        std::fprintf(stderr, "the frame could not be made\n");
        return 1;
    }
    frame->ClearBusyFlags();
    auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
    if (!source || !frame->HandleTransLoading()) {
        std::fprintf(stderr, "no source view or no translator: %s\n",
                     qPrintable(relay32::LastErrorText()));
        return 1;
    }
    {
        SystemModeGuard quiet(source);
        source->Control()->SetText(text);
    }
    // As after the frame's first showing: the unit list hears both views.
    auto* target = dynamic_cast<CLKView*>(frame->GetOutputView());
    source->setDocumentChangeListener(frame->m_internalTM.getSourceChangeListener());
    target->setDocumentChangeListener(frame->m_internalTM.getTargetChangeListener());
    source->SetSystemMode(false);
    target->SetSystemMode(false);

    // The loop: a timestamp each time a sentence record appears.
    std::vector<qint64> at{0};
    QElapsedTimer clock;
    clock.start();
    frame->OnTransAll();
    while (frame->isbusy != 0 || frame->TransLoop != 0) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        while (int(at.size()) <= frame->m_nSentInfo)
            at.push_back(clock.nsecsElapsed());
        if (wanted > 0 && frame->m_nSentInfo >= wanted) {
            frame->FinishTranslation(nullptr, nullptr);
            break;
        }
    }
    const qint64 loopNs = clock.nsecsElapsed();
    const int n = frame->m_nSentInfo;

    // The engine alone on the very sentences the loop sent.
    QStringList sentences;
    for (int i = 0; i < n; ++i)
        if (const SentInfo* info = frame->m_ppSentInfo[size_t(i)])
            sentences << info->source.trimmed();
    Receiver receiver;
    clock.restart();
    for (const QString& s : sentences) {
        const int before = receiver.answers;
        relay32::StartTranslateSentenceIAW(int(g_hTranslator), &receiver, 0, s, nullptr, 0);
        while (receiver.answers == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const qint64 engineNs = clock.nsecsElapsed();

    const int first = std::min(300, n);
    std::printf("sentences: %d (of a text of %lld characters)\n", n, qlonglong(text.size()));
    std::printf("loop:   %.2f s (%.3f ms per sentence)\n", loopNs / 1e9,
                n ? loopNs / 1e6 / n : 0.0);
    std::printf("engine: %.2f s (%.3f ms per sentence)\n", engineNs / 1e9,
                sentences.isEmpty() ? 0.0 : engineNs / 1e6 / sentences.size());
    std::printf("ratio loop/engine: %.1f\n", engineNs ? double(loopNs) / double(engineNs) : 0.0);
    std::printf("loop, first %d sentences: %.3f ms per sentence\n", first, Mean(at, 1, first));
    // The last sentence's step also ends the run (the target fields of all
    // sentences go in then): it is shown on its own.
    std::printf("loop, last %d sentences:  %.3f ms per sentence (the run's end apart)\n", first,
                Mean(at, std::max(1, n - first), n - 1));
    if (n >= 2)
        std::printf("last sentence and the run's end: %.0f ms\n",
                    double(at[size_t(n)] - at[size_t(n - 1)]) / 1e6);
    // Translating the rest again from the middle: the command's work before
    // its first sentence (the target cut, the target fields released).
    if (n > 2) {
        const SentInfo* middle = frame->m_ppSentInfo[size_t(n / 2)];
        FieldRange range;
        if (middle && source->Control()->GetFieldRange(middle->sourceField, &range)) {
            {
                SystemModeGuard quiet(source);
                source->SetSelection(range.start, range.start);
            }
            frame->SetActiveView(source);
            clock.restart();
            frame->OnTransRest();
            std::printf("rest of the text from sentence %d, up to its first sentence: %.0f ms\n",
                        n / 2 + 1, clock.nsecsElapsed() / 1e6);
            while (frame->isbusy != 0 || frame->TransLoop != 0) {
                if (frame->m_nSentInfo > n / 2 + 2)
                    frame->FinishTranslation(nullptr, nullptr);
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            }
        }
    }

    // A second whole-text run first takes all translations away.
    clock.restart();
    frame->ClearTranslations();
    std::printf("clearing %d translations: %.0f ms\n", n, clock.nsecsElapsed() / 1e6);
    delete frame;
    lksettings::_ExitOptionen();
    return 0;
}
