// Walking a long text sentence by sentence: the boundary cache refreshed as
// the walker does it, against a fresh fill for every sentence.
#include "app/lk_doc.h"
#include "model/seg.h"
#include "model/view_boundary_cache.h"
#include "outside/relay32/segmenter.h"
#include "views/lk_view.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

using namespace lark;

// Gives the segmenter its German sentence bounds through relay32 and owns the boundary cache,
// which lives exactly as long as the host.
class Host : public ISegmenterHost {
public:
    std::unique_ptr<ViewBoundaryCache> cache = std::make_unique<ViewBoundaryCache>();
    ViewBoundaryCache* BoundaryCache() override { return cache.get(); }
    bool HandleTransLoading() override { return true; }
    int LineBreakEndsSentence() const override { return 1; }
    void MyGetSegment(const QString& text, int cursor, int eoleos, int* lb, int* rb) override {
        relay32::SentenceAt(QStringLiteral("de"), text, cursor, eoleos != 0, lb, rb);
    }
};

// The long German sample.
CInputView* LongView() {
    // Both statics are set up on the first call, so all walks share one loaded document and the
    // load stays outside the timed loops.
    static CLKDoc doc;
    static CInputView* view = [] {
        auto* v = new CInputView(&doc);
        v->LoadFile(QStringLiteral(LARK_SAMPLES "/long-de.rtf"), kFormatRtf);
        return v;
    }();
    return view;
}

void Walk(benchmark::State& state, bool rebuildEachSentence) {
    CInputView* view = LongView();
    int sentences = 0;
    for (auto _ : state) {
        // A new host for each pass brings a new cache, so no pass profits from the fills of the
        // one before.
        Host host;
        view->SetSelection(0, 0);
        CSeg seg(view, 0, &host);
        seg.First();
        // First() stands on a sentence already, so it is counted before Next() is asked: if Next()
        // succeeds twice, the count is 3.
        do {
            // The only difference between the two benchmarks.
            if (rebuildEachSentence)
                seg.GetSentBoundsT(1);
            ++sentences;
        } while (seg.Next());
        benchmark::DoNotOptimize(host.cache->Fills());
    }
    // The count runs over all passes and is averaged here: 1000 sentences in 5 passes show as 200.
    state.counters["sentences"] = benchmark::Counter(sentences, benchmark::Counter::kAvgIterations);
    state.counters["chars"] = view->GetTextLength();
}

void BM_WalkWithCacheRefresh(benchmark::State& state) {
    Walk(state, false);
}
BENCHMARK(BM_WalkWithCacheRefresh)->Unit(benchmark::kMillisecond);

void BM_WalkWithFillPerSentence(benchmark::State& state) {
    Walk(state, true);
}
BENCHMARK(BM_WalkWithFillPerSentence)->Unit(benchmark::kMillisecond);

} // namespace
