// Times the whole-text command's file road on long-de.txt (the text written
// to the road's file, the long-text dialog, the worker's file translation,
// the result read back into the target view) against the engine alone on
// the same text: the dispatcher's file translation called directly, and the
// text's sentences handed to the engine one by one.
//
// The road and the file translation alone take turns, so that a change of
// the machine's load touches both alike; the best and the median of each
// are compared.
//
// Usage: fast_road_bench [runs]   (default 20)
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "outside/lksettings/lksettings.h"
#include "outside/relay32/relay32.h"
#include "panes/long_text/fast_trans.h"
#include "panes/long_text/long_text_service.h"
#include "platform/res_string.h"
#include "platform/textctl/text_control.h"
#include "views/lk_view.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <thread>
#include <vector>

namespace {

class Receiver : public QObject, public relay32::IDispatcherWindow {
public:
    int answers = 0;
    void OnCopyData(int, const relay32::SentenceRecord&) override { ++answers; }
};

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QApplication app(argc, argv);
    const int runs = std::max(1, argc > 1 ? std::atoi(argv[1]) : 20);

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

    const QString path = QStringLiteral(LARK_SAMPLES "/long-de.txt");
    QFile file(path);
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
    frame->Services().longText =
        std::make_unique<LongTextTranslation>([] { return g_hTranslator; });
    CMainFrame::SetAvailableMemoryProbe([] { return quint64(0); });
    auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
    auto* target = dynamic_cast<CLKView*>(frame->GetOutputView());
    if (!source || !target || !frame->HandleTransLoading()) {
        std::fprintf(stderr, "no views or no translator: %s\n",
                     qPrintable(relay32::LastErrorText()));
        return 1;
    }
    {
        SystemModeGuard quiet(source);
        source->Control()->SetText(text);
    }
    source->SetFilePath(path);
    const int handle = int(g_hTranslator);
    const QByteArray input = text.toUtf8();

    // The road: the command from its start to the target holding the text.
    // The dialog's Background button is pressed as soon as it shows; the
    // timer that looks for it stops then, so that it takes nothing from
    // the translation.
    QTimer press;
    press.setInterval(1);
    QObject::connect(&press, &QTimer::timeout, [&press] {
        if (auto* dialog = qobject_cast<CFastTrans*>(QApplication::activeModalWidget()))
            if (auto* button = dialog->findChild<QPushButton*>(QStringLiteral("106"));
                button && button->isEnabled()) {
                press.stop();
                button->click();
            }
    });
    // The dispatcher's file translation alone, in a worker thread as the
    // road runs it, on the same bytes.
    const QString in = dir.filePath(QStringLiteral("in.txt"));
    const QString out = dir.filePath(QStringLiteral("out.txt"));
    {
        QFile f(in);
        f.open(QIODevice::WriteOnly);
        f.write(input);
    }
    std::vector<qint64> road, alone;
    qsizetype roadChars = 0;
    for (int run = 0; run < runs; ++run) {
        {
            SystemModeGuard quiet(target);
            target->Control()->SetText(QString());
        }
        press.start();
        QElapsedTimer clock;
        clock.start();
        frame->OnTransAll();
        road.push_back(clock.nsecsElapsed());
        press.stop();
        roadChars = target->Control()->PlainText().size();

        clock.start();
        std::thread worker([&] {
            int result = 0, second = 0;
            relay32::TranslateFile(handle, in, out, 1, &result, &second);
        });
        worker.join();
        alone.push_back(clock.nsecsElapsed());
    }
    const auto best = [](std::vector<qint64> v) { return *std::min_element(v.begin(), v.end()); };
    const auto median = [](std::vector<qint64> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const qint64 roadNs = best(road), fileNs = best(alone);
    const qint64 roadMedian = median(road), fileMedian = median(alone);

    // What putting the result into the target view takes on its own.
    const QString translation = target->Control()->PlainText();
    qint64 showNs = std::numeric_limits<qint64>::max();
    for (int run = 0; run < runs; ++run) {
        SystemModeGuard quiet(target);
        target->Control()->SetText(QString());
        QElapsedTimer clock;
        clock.start();
        target->Control()->SetText(translation);
        showNs = std::min(showNs, clock.nsecsElapsed());
    }

    // The engine on the text's sentences one by one.
    QStringList sentences;
    for (int at = 0; at < text.size();) {
        int left = -1, right = -1;
        if (relay32::GetSegment(handle, text, at, 0, 0, &left, &right) != 0 || right <= at)
            break;
        const QString s = text.mid(left, right - left).trimmed();
        if (!s.isEmpty())
            sentences << s;
        at = right;
    }
    Receiver receiver;
    QElapsedTimer clock;
    clock.start();
    for (const QString& s : sentences) {
        const int before = receiver.answers;
        relay32::StartTranslateSentenceIAW(handle, &receiver, 0, s, nullptr, 0);
        while (receiver.answers == before)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const qint64 sentenceNs = clock.nsecsElapsed();

    std::printf("text: %lld characters, %lld bytes, %lld sentences; translation %lld characters\n",
                qlonglong(text.size()), qlonglong(input.size()), qlonglong(sentences.size()),
                qlonglong(roadChars));
    std::printf("file road (command to target, best of %d): %.2f s\n", runs, roadNs / 1e9);
    std::printf("dispatcher's file translation alone:       %.2f s\n", fileNs / 1e9);
    std::printf("engine sentence by sentence:               %.2f s\n", sentenceNs / 1e9);
    std::printf("of the road, the text into the target view: %.2f s\n", showNs / 1e9);
    std::printf("road / file translation alone: %+.1f %% (best), %+.1f %% (median: %.3f s / "
                "%.3f s)\n",
                (double(roadNs) / double(fileNs) - 1.0) * 100.0,
                (double(roadMedian) / double(fileMedian) - 1.0) * 100.0, roadMedian / 1e9,
                fileMedian / 1e9);
    std::printf("road / engine sentence by sentence: %+.1f %%\n",
                (double(roadNs) / double(sentenceNs) - 1.0) * 100.0);
    delete frame;
    lksettings::_ExitOptionen();
    return 0;
}
