// Trials per second of the windowless simulator and of its parts: the engine and run control one
// run at a time, and each batched kernel this processor offers. bench/compare.py measures the
// command itself beside bench/numpy_walk.py.

#include "tools/kernels.h"
#include "tools/schedule.h"
#include "tools/simulator.h"

#include "engine/generator.h"
#include "engine/walkengine.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace rw;

Mode ModeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? Mode::Planar : Mode::Linear;
}

const char* ModeName(Mode mode)
{
    return mode == Mode::Planar ? "planar" : "linear";
}

// One run after another through the engine and run control on one thread: start button, 51 trials,
// initialize button.
void BM_EngineRuns(benchmark::State& state)
{
    sim::Simulator simulator(ModeOf(state));
    sim::RunResult result;
    int64_t run = 0;
    for (auto _ : state) {
        simulator.Run(sim::RunGeneratorState(1, run), sim::RunClockStartMs(1, run), result);
        benchmark::DoNotOptimize(result.counts);
        ++run;
    }
    state.SetItemsProcessed(state.iterations() * kTrialsPerRun);
    state.SetLabel(ModeName(ModeOf(state)));
}
BENCHMARK(BM_EngineRuns)->Arg(0)->Arg(1);

// A kernel alone, replaying the schedule for 4096 runs on one thread.
void BM_Replay(benchmark::State& state)
{
    const auto kernel = static_cast<sim::KernelId>(state.range(1));
    if (!sim::KernelAvailable(kernel)) {
        state.SkipWithError("not offered by this processor");
        return;
    }
    const sim::Schedule schedule = sim::RecordSchedule(ModeOf(state));
    constexpr size_t kRuns = 4096;
    std::vector<uint64_t> states(kRuns);
    std::vector<int32_t> starts(kRuns);
    std::vector<sim::RunEnds> ends(kRuns);
    int64_t run = 0;
    for (auto _ : state) {
        for (size_t i = 0; i < kRuns; ++i, ++run) {
            states[i] = sim::RunGeneratorState(1, run);
            starts[i] = sim::RunClockStartMs(1, run);
        }
        sim::ReplayOf(kernel)(schedule, states, starts, ends);
        benchmark::DoNotOptimize(ends.data());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(kRuns) * schedule.records);
    state.SetLabel(std::string(ModeName(ModeOf(state))) + ", " + std::string(sim::KernelName(kernel)));
}
BENCHMARK(BM_Replay)->ArgsProduct({{0, 1},
                                   {static_cast<int>(sim::KernelId::Scalar), static_cast<int>(sim::KernelId::Avx2),
                                    static_cast<int>(sim::KernelId::Avx512)}});

// What randomwalk-sim does: the runs spread over threads, checked in part against the engine, and
// their totals merged.
void BM_SimulateRuns(benchmark::State& state)
{
    sim::Plan plan;
    plan.mode = ModeOf(state);
    plan.kernel = static_cast<sim::KernelId>(state.range(1));
    plan.threads = static_cast<int>(state.range(2));
    plan.runs = plan.kernel == sim::KernelId::Engine ? 4096 : 65536;
    if (!sim::KernelAvailable(plan.kernel)) {
        state.SkipWithError("not offered by this processor");
        return;
    }
    for (auto _ : state) {
        const sim::Totals totals = sim::SimulateRuns(plan);
        benchmark::DoNotOptimize(totals.trials);
        ++plan.seed;
    }
    state.SetItemsProcessed(state.iterations() * plan.runs * kTrialsPerRun);
    state.SetLabel(std::string(ModeName(plan.mode)) + ", " + std::string(sim::KernelName(plan.kernel)) + ", " +
                   std::to_string(plan.threads) + " threads");
}
BENCHMARK(BM_SimulateRuns)
    ->ArgsProduct({{0, 1},
                   {static_cast<int>(sim::KernelId::Engine), static_cast<int>(sim::KernelId::Scalar),
                    static_cast<int>(sim::KernelId::Avx2), static_cast<int>(sim::KernelId::Avx512)},
                   {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The generator alone: reseed from a clock reading, then one draw, as every stagger does.
void BM_ReseedAndDraw(benchmark::State& state)
{
    Generator generator(1);
    float clock = 36000.0f;
    for (auto _ : state) {
        generator.Reseed(clock);
        benchmark::DoNotOptimize(generator.NextRandom());
        clock += 0.1f;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReseedAndDraw);

} // namespace

BENCHMARK_MAIN();
