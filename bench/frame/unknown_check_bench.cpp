// Times the automatic unknown-word check of a whole text through the frame
// (views, the engine's answers, marks, the list) on long-de.txt with a
// stretch of empty lines added: none, 60,000 and 240,000 (the last is the
// 401 KB file a user opened), and on the file twice and four times over. A
// check that costs by the text's length shows times that grow with the
// characters, not with the empty lines. Each line gives the characters, the
// time and the unknown words listed.
//
// Usage: unknown_check_bench [--blank=0,60000,240000] [--copies=1,2,4]
#include "app/lk_doc.h"
#include "frame/main_frame.h"
#include "frame/unknown_words_pane.h"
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
#include <cstring>
#include <vector>

namespace {

using namespace lark;

std::vector<int> Numbers(const char* list) {
    std::vector<int> out;
    for (const QByteArray& n : QByteArray(list).split(','))
        if (!n.isEmpty())
            out.push_back(n.toInt());
    return out;
}

void Run(const QString& text, const char* what) {
    CLKDoc doc;
    g_nTransDir = 0;
    auto* frame = new CMainFrame(&doc);
    if (!frame->LoadFrame() || !frame->HandleTransLoading()) {
        std::fprintf(stderr, "the frame or the translator could not be made\n");
        std::exit(1);
    }
    frame->ClearBusyFlags();
    auto* source = dynamic_cast<CLKView*>(frame->GetInputView());
    if (!source) {
        std::fprintf(stderr, "no source view\n");
        std::exit(1);
    }
    {
        SystemModeGuard quiet(source);
        source->Control()->SetText(text);
    }
    QElapsedTimer clock;
    clock.start();
    frame->AutoCheckUnknownWords(-1, -1);
    while (frame->SpellSearchRunning())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    const qint64 ms = clock.elapsed();
    const int words =
        frame->m_pUnknownWordsDlg ? int(frame->m_pUnknownWordsDlg->Words().size()) : 0;
    std::printf("%-28s %9lld chars %8lld ms %6d unknown words\n", what,
                static_cast<long long>(text.size()), static_cast<long long>(ms), words);
    std::fflush(stdout);
    delete frame;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir dir;
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    QApplication app(argc, argv);
    std::vector<int> blanks{0, 60000, 240000};
    std::vector<int> copies{1, 2, 4};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--blank=", 8) == 0)
            blanks = Numbers(argv[i] + 8);
        else if (std::strncmp(argv[i], "--copies=", 9) == 0)
            copies = Numbers(argv[i] + 9);
        else {
            std::fprintf(stderr, "usage: unknown_check_bench [--blank=0,60000,240000] "
                                 "[--copies=1,2,4]\n");
            return 2;
        }
    }
    SetResourceLanguage(ResLanguage::English);
    if (!lksettings::_InitOptionen(lksettings::QESstring("tlarkstudio"),
                                   lksettings::QESstring("release12"), {}, {})) {
        std::fprintf(stderr, "the options library did not start\n");
        return 1;
    }
    lksettings::_InitLKGui({});
    lksettings::_InitUebersetzer({});
    relay32::SetLexiconFolder(QStringLiteral(LARK_LEXICONS));
    CMainFrame::SetViewFactory(&CreateTextView);
    CMainFrame::PaneFactories panes;
    panes.unknownWords = &CreateUnknownWordsPane;
    CMainFrame::SetPaneFactories(panes);

    QFile file(QStringLiteral(LARK_SAMPLES "/long-de.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "long-de.txt not found\n");
        return 1;
    }
    QString whole = QString::fromUtf8(file.readAll());
    whole.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const qsizetype middle = whole.indexOf(u'\n', whole.size() / 2);
    for (int blank : blanks) {
        QString text = whole;
        text.insert(middle, QString(blank, u'\n'));
        Run(text, qPrintable(QStringLiteral("%1 empty lines").arg(blank)));
    }
    for (int n : copies)
        Run(whole.repeated(n), qPrintable(QStringLiteral("the file %1 times").arg(n)));
    CMainFrame::SetPaneFactories({});
    return 0;
}
