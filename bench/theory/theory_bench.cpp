// What a window that lets a pupil change the number of staggers asks of the exact theory and of the
// trials made at once, each time the number changes: the worst case is 1000 staggers, with the law
// of the mean distance for every number from 1 to 1000. bench/theory/wasm.sh times the same in
// WebAssembly.

#include "stats/theory.h"

#include "engine/generator.h"
#include "engine/trials.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace rw;

Mode ModeOf(int64_t arg)
{
    return arg == 0 ? Mode::Planar : Mode::Linear;
}

Field FieldOf(int64_t arg)
{
    return arg == 0 ? Field::Edged : Field::Open;
}

std::string Label(Mode mode, Field field)
{
    return std::string(mode == Mode::Planar ? "planar" : "linear") + (field == Field::Edged ? ", edged" : ", open");
}

// The distribution after 1000 staggers.
void BM_TheoryOf(benchmark::State& state)
{
    const Mode mode = ModeOf(state.range(0));
    const Field field = FieldOf(state.range(1));
    for (auto _ : state)
        benchmark::DoNotOptimize(stats::TheoryOf(mode, field, kMaxStaggers));
    state.SetLabel(Label(mode, field));
}
BENCHMARK(BM_TheoryOf)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The mean distance for every number of staggers up to 1000, worked out from nothing.
void BM_LawFromNothing(benchmark::State& state)
{
    const Mode mode = ModeOf(state.range(0));
    const Field field = FieldOf(state.range(1));
    for (auto _ : state) {
        stats::MeanDistanceLaw law(mode, field);
        benchmark::DoNotOptimize(law.UpTo(kMaxStaggers).data());
    }
    state.SetLabel(Label(mode, field));
}
BENCHMARK(BM_LawFromNothing)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

// The worst first redraw of a mode: 1000 staggers on both fields, and both fields' laws from
// nothing. After it, the laws are kept, and a change of the number costs only the TheoryOf pair.
void BM_WorstRedraw(benchmark::State& state)
{
    const Mode mode = ModeOf(state.range(0));
    for (auto _ : state) {
        for (const Field field : {Field::Edged, Field::Open}) {
            benchmark::DoNotOptimize(stats::TheoryOf(mode, field, kMaxStaggers));
            stats::MeanDistanceLaw law(mode, field);
            benchmark::DoNotOptimize(law.UpTo(kMaxStaggers).data());
        }
    }
    state.SetLabel(mode == Mode::Planar ? "planar" : "linear");
}
BENCHMARK(BM_WorstRedraw)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A pupil's "try it": 2040 trials (40 classes' worth of 51) of 1000 staggers.
void BM_MakeTrials(benchmark::State& state)
{
    const Mode mode = ModeOf(state.range(0));
    const Field field = FieldOf(state.range(1));
    Generator generator(1);
    std::vector<WalkEnd> ends(2040);
    for (auto _ : state) {
        MakeTrials(mode, field, kMaxStaggers, generator, ends);
        benchmark::DoNotOptimize(ends.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(ends.size()) * kMaxStaggers);
    state.SetLabel(Label(mode, field));
}
BENCHMARK(BM_MakeTrials)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
