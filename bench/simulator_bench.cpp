// Trials per second of the windowless simulator, with every stagger through the real engine and
// run control. Compare with bench/numpy_walk.py (bench/compare.py runs both).

#include "tools/simulator.h"

#include "engine/generator.h"
#include "engine/walkengine.h"

#include <benchmark/benchmark.h>

#include <thread>

namespace {

using namespace rw;

Mode ModeOf(const benchmark::State& state)
{
    return state.range(0) == 0 ? Mode::Planar : Mode::Linear;
}

// One run after another on one thread: start button, 51 trials, initialize button.
void BM_OneThreadRuns(benchmark::State& state)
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
    state.SetLabel(ModeOf(state) == Mode::Planar ? "planar" : "linear");
}
BENCHMARK(BM_OneThreadRuns)->Arg(0)->Arg(1);

// What randomwalk-sim does: the runs spread over threads and merged in run order.
void BM_SimulateRuns(benchmark::State& state)
{
    sim::Plan plan;
    plan.mode = ModeOf(state);
    plan.runs = 4096;
    plan.threads = static_cast<int>(state.range(1));
    for (auto _ : state) {
        const sim::Totals totals = sim::SimulateRuns(plan);
        benchmark::DoNotOptimize(totals.distanceSum);
        ++plan.seed;
    }
    state.SetItemsProcessed(state.iterations() * plan.runs * kTrialsPerRun);
    state.SetLabel(std::string(ModeOf(state) == Mode::Planar ? "planar" : "linear") + ", " +
                   std::to_string(plan.threads) + " threads");
}
BENCHMARK(BM_SimulateRuns)
    ->ArgsProduct({{0, 1}, {1, 2}})
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// The engine alone, with a display that ignores everything and the program's generator on a
// clock that advances 100 ms per stagger: the share of a trial that run control and the
// scheduler do not add.
class NullDisplay final : public WalkDisplay {
public:
    void MoveSprite(float, int16_t) override {}
    void ShowX(std::string_view) override {}
    void ShowY(std::string_view) override {}
    void ShowStaggerCount(std::string_view) override {}
    void ShowTrialNumber(std::string_view) override {}
    void SetTableCell(TableRow, int, std::string_view) override {}
    void ShowAverage(std::string_view) override {}
    void StopStaggerTimer() override {}
    Mode SelectedMode() const override { return Mode::Planar; }
};

class SteppingClock final : public RandomSource {
public:
    float ReadClock() override
    {
        // Wrapped by a subtraction: a 64-bit division here would cost more than the stagger itself.
        m_ms += 100;
        if (m_ms >= 86'400'000)
            m_ms -= 86'400'000;
        return static_cast<float>(static_cast<double>(m_ms) / 1000.0);
    }
    void Reseed(float seed) override { m_generator.Reseed(seed); }
    float NextRandom() override { return m_generator.NextRandom(); }

private:
    Generator m_generator{1};
    int64_t m_ms = 0;
};

void BM_EngineTrial(benchmark::State& state)
{
    NullDisplay display;
    SteppingClock clock;
    WalkEngine engine(display, clock);
    engine.LoadStartValues();
    engine.state().ct = 1;
    for (auto _ : state) {
        engine.PrepareTrial();
        for (int tick = 0; tick <= kStaggersPerTrial; ++tick)
            engine.StaggerTick();
        benchmark::DoNotOptimize(engine.state());
        // Keep the counters from growing without end.
        if ((state.iterations() & 0xffff) == 0)
            engine.ClearCounters();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EngineTrial);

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

// Not the program but a bound on it: one trial's staggers written out in one loop, with the
// program's generator reseeded from a clock 100 ms a stagger and the guarded planar move, nothing
// shown and nothing called. The mode question stays a branch taken about half the time, as it must
// in the engine, which asks it only when 2 or 4 passes its guard; mispredicted, it waits for the
// reseed and the draw, and that is most of the cost. The simulator, which makes every call through
// the engine's interfaces, cannot be faster than this.
void BM_InlinedWalkBound(benchmark::State& state)
{
    Generator generator(1);
    int64_t ms = 36'000'000;
    int modeQuestions = 0;
    for (auto _ : state) {
        int x = kOrigin;
        int y = kOrigin;
        for (int k = 0; k < kStaggersPerTrial; ++k) {
            ms += 100;
            generator.Reseed(static_cast<float>(static_cast<double>(ms) * 0.001));
            const int a = static_cast<int>(4.0f * generator.NextRandom()) + 1;
            x += static_cast<int>(a == 1 && x < kGridHigh) - static_cast<int>(a == 3 && x > kGridLow);
            const int downward = static_cast<int>(a == 4 && y < kGridHigh) - static_cast<int>(a == 2 && y > kGridLow);
            if (downward != 0) {
                benchmark::DoNotOptimize(++modeQuestions);
                y += downward;
            }
        }
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InlinedWalkBound);

} // namespace

BENCHMARK_MAIN();
