// Loading and saving the long German sample through the RTF filters, alone
// and through the text control.
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_control.h"

#include <QApplication>
#include <QFile>
#include <QTextDocument>
#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

QByteArray LongRtf() {
    QFile f(QStringLiteral(LARK_SAMPLES "/long-de.rtf"));
    if (!f.open(QIODevice::ReadOnly))
        std::abort();
    return f.readAll();
}

void BM_RtfRead(benchmark::State& state) {
    const QByteArray data = LongRtf();
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(lark::RtfReader::ReadDocument(data, &doc).ok);
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_RtfRead)->Unit(benchmark::kMillisecond);

void BM_RtfWrite(benchmark::State& state) {
    QTextDocument doc;
    lark::RtfReader::ReadDocument(LongRtf(), &doc);
    for (auto _ : state)
        benchmark::DoNotOptimize(lark::RtfWriter::Write(&doc).size());
}
BENCHMARK(BM_RtfWrite)->Unit(benchmark::kMillisecond);

// What the user waits for: the file loaded into a control (laid out) and saved.
void BM_ControlLoadSave(benchmark::State& state) {
    const QString path = QStringLiteral(LARK_SAMPLES "/long-de.rtf");
    for (auto _ : state) {
        lark::TextControl ctl;
        lark::TextTransfer in;
        in.kind = lark::TextTransfer::Rtf;
        in.selectionOnly = false;
        in.filePath = path;
        if (!ctl.Load(in))
            state.SkipWithError("load failed");
        lark::TextTransfer out;
        out.kind = lark::TextTransfer::Rtf;
        out.selectionOnly = false;
        ctl.Save(out);
        benchmark::DoNotOptimize(out.data.size());
    }
}
BENCHMARK(BM_ControlLoadSave)->Unit(benchmark::kMillisecond);

} // namespace
