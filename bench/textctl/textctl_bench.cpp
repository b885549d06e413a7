// Loading and saving the long German sample through the RTF filters, alone
// and through the text control.
#include "platform/textctl/rtf_reader.h"
#include "platform/textctl/rtf_writer.h"
#include "platform/textctl/text_control.h"

#include <QApplication>
#include <QFile>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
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

// One sentence of the long sample (with its paragraph formats) copied into
// another document, the way the translation loop puts the source sentence in
// the target: through a written and read RTF block, and read straight from
// the document. The target is not laid out, so that the copy alone counts.
void SentenceCopy(benchmark::State& state, bool direct) {
    QTextDocument source;
    lark::RtfReader::ReadDocument(LongRtf(), &source);
    const QTextBlock block = source.findBlock(source.characterCount() / 2);
    const int from = block.position(), to = from + std::min(block.length() - 1, 120);
    for (auto _ : state) {
        QTextDocument target;
        QTextCursor c(&target);
        if (direct)
            benchmark::DoNotOptimize(lark::RtfReader::InsertCopy(&source, from, to, c));
        else
            benchmark::DoNotOptimize(
                lark::RtfReader::Insert(lark::RtfWriter::Write(&source, from, to, true), c).ok);
    }
}
void BM_SentenceCopyThroughRtf(benchmark::State& state) {
    SentenceCopy(state, false);
}
BENCHMARK(BM_SentenceCopyThroughRtf)->Unit(benchmark::kMicrosecond);
void BM_SentenceCopyDirect(benchmark::State& state) {
    SentenceCopy(state, true);
}
BENCHMARK(BM_SentenceCopyDirect)->Unit(benchmark::kMicrosecond);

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
