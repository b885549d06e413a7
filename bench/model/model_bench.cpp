// What one keystroke costs the unit list of a long document: 10,000 units,
// each with one observer, edited in the middle through the view's listener,
// and the lookup of the unit under the caret.
#include "model/internal_tm.h"
#include "model/internal_translation_unit.h"
#include "outside/memorylink/tu_change_listener.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int kUnits = 10000;
constexpr int kWidth = 60; // characters per sentence, spaces included

struct CountingListener : memorylink::ITUChangeListener {
    long calls = 0;
    void SourceMoved(long, long) override { ++calls; }
    void TargetMoved(long, long) override { ++calls; }
    void SourceModified(long, long, long) override { ++calls; }
    void TargetModified(long, long, long) override { ++calls; }
    void Deleting() override { ++calls; }
};

struct Document {
    std::vector<CountingListener> listeners{kUnits}; // outlive the units they observe
    lark::CInternalTM tm;
    long length = static_cast<long>(kUnits) * kWidth;

    Document() {
        const std::string sentence(kWidth - 1, 'x');
        for (int i = 0; i < kUnits; ++i) {
            auto* u = new lark::CInternalTranslationUnit;
            u->setSource((sentence + ".").c_str());
            u->setSourceBoundaries(i * kWidth, i * kWidth + kWidth - 1);
            u->setTargetBoundaries(i * kWidth, i * kWidth + kWidth - 1);
            u->addTUChangeListener(&listeners[static_cast<std::size_t>(i)]);
            tm.addTranslationUnit(u);
        }
    }
    // Typing one character at pos, as the view reports it.
    void type(long pos) {
        auto* l = tm.getSourceChangeListener();
        l->CaretChanged(pos + 1, pos);
        l->TextLengthChanged(length + 1, length);
        ++length;
    }
    // Backspace with the caret at pos.
    void backspace(long pos) {
        auto* l = tm.getSourceChangeListener();
        l->CaretChanged(pos - 1, pos);
        l->TextLengthChanged(length - 1, length);
        --length;
    }
};

constexpr long kMiddle = static_cast<long>(kUnits / 2) * kWidth + 20;

void BM_TypeOneCharacter(benchmark::State& state) {
    Document doc;
    for (auto _ : state) {
        doc.type(kMiddle);
        state.PauseTiming();
        doc.backspace(kMiddle + 1);
        state.ResumeTiming();
    }
    if (doc.tm.numTranslationUnits() != kUnits)
        state.SkipWithError("units lost");
}
BENCHMARK(BM_TypeOneCharacter);

void BM_DeleteOneCharacter(benchmark::State& state) {
    Document doc;
    for (auto _ : state) {
        doc.backspace(kMiddle + 1);
        state.PauseTiming();
        doc.type(kMiddle);
        state.ResumeTiming();
    }
    if (doc.tm.numTranslationUnits() != kUnits)
        state.SkipWithError("units lost");
}
BENCHMARK(BM_DeleteOneCharacter);

// The caret walks through the text one character at a time.
void BM_FindUnitAtCaretStep(benchmark::State& state) {
    Document doc;
    long caret = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(doc.tm.setCurrentTranslationUnitAtSourcePosition(caret));
        caret = caret + 1 == doc.length ? 0 : caret + 1;
    }
}
BENCHMARK(BM_FindUnitAtCaretStep);

// The caret jumps anywhere (a click, a search hit): the walk from the
// current unit is as long as the jump.
void BM_FindUnitAtCaretJump(benchmark::State& state) {
    Document doc;
    std::mt19937 random(7);
    std::uniform_int_distribution<long> anywhere(0, doc.length - 1);
    for (auto _ : state) {
        benchmark::DoNotOptimize(
            doc.tm.setCurrentTranslationUnitAtSourcePosition(static_cast<int>(anywhere(random))));
    }
}
BENCHMARK(BM_FindUnitAtCaretJump);

} // namespace
