// Loading big files into a text control the way the views do: a text file
// of one line, an HTML page of one line and an RTF document built from the
// long German sample, each at sizes up to 50 MB. Every iteration ends with
// the text laid out, so that the time is what the user waits for before the
// window shows the text. The counter "s_per_10MB" is the goal's measure.
#include "platform/textctl/text_control.h"
#include "views/document_files.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>

namespace {

using namespace lark;

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

QByteArray ReadSample(const char* name) {
    QFile f(QStringLiteral(LARK_SAMPLES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

// One line of German sentences, `bytes` long.
QByteArray OneLine(qint64 bytes) {
    QByteArray sentences = ReadSample("long-de.txt");
    sentences.replace("\r\n", " ");
    sentences.replace('\n', ' ');
    QByteArray out;
    out.reserve(bytes);
    while (out.size() < bytes)
        out += sentences;
    out.truncate(bytes);
    return out;
}

// The body of the long sample repeated until the file is `bytes` long.
QByteArray BigRtf(qint64 bytes) {
    const QByteArray sample = ReadSample("long-de.rtf");
    const qsizetype bodyStart = sample.indexOf("\\pard");
    const qsizetype bodyEnd = sample.lastIndexOf('}');
    const QByteArray head = sample.left(bodyStart);
    const QByteArray body = sample.mid(bodyStart, bodyEnd - bodyStart) + "\\par\n";
    QByteArray out = head;
    out.reserve(bytes + body.size());
    while (out.size() + body.size() < bytes)
        out += body;
    out += "}";
    return out;
}

QString WriteInput(const QString& name, const QByteArray& data) {
    const QString path = Dir().filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        std::abort();
    return path;
}

void Load(benchmark::State& state, const char* kind) {
    const qint64 bytes = state.range(0) * 1024;
    const QString k = QLatin1String(kind);
    QString path;
    int format = 2;
    if (k == QLatin1String("text")) {
        path = WriteInput(QStringLiteral("line-%1.txt").arg(bytes), OneLine(bytes));
    } else if (k == QLatin1String("html")) {
        path = WriteInput(QStringLiteral("line-%1.html").arg(bytes),
                          "<html><body><p>" + OneLine(bytes) + "</p></body></html>");
        format = 4;
    } else {
        path = WriteInput(QStringLiteral("big-%1.rtf").arg(bytes), BigRtf(bytes));
        format = 1;
    }
    double seconds = 0;
    for (auto _ : state) {
        TextControl control;
        const auto start = std::chrono::steady_clock::now();
        QString name = path;
        if (LoadTextFile(nullptr, &control, name, format, 0, QString(), false) < 0)
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(control.document()->documentLayout()->documentSize());
        QCoreApplication::processEvents();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    state.counters["s_per_10MB"] =
        seconds / double(state.iterations()) / (double(bytes) / (10.0 * 1024 * 1024));
}

void BM_LoadOneLineText(benchmark::State& state) {
    Load(state, "text");
}
void BM_LoadOneLineHtml(benchmark::State& state) {
    Load(state, "html");
}
void BM_LoadRtf(benchmark::State& state) {
    Load(state, "rtf");
}

// sizes in KB: 100 KB, 1 MB, 10 MB, 50 MB
BENCHMARK(BM_LoadOneLineText)
    ->Arg(100)
    ->Arg(1024)
    ->Arg(10 * 1024)
    ->Arg(50 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LoadOneLineHtml)
    ->Arg(100)
    ->Arg(1024)
    ->Arg(10 * 1024)
    ->Arg(50 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_LoadRtf)
    ->Arg(100)
    ->Arg(1024)
    ->Arg(10 * 1024)
    ->Arg(50 * 1024)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace
