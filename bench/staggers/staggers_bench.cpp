// The window in which the number of staggers changes, on Qt (offscreen unless a display is asked
// for): the time from a change of the number to the window painted again, exact theory and all.
//   - Change/N: the number going between N and N - 1, the law's chart already reaching N (a pupil
//     stepping with the arrow keys or typing);
//   - Open: the window made (the laws of its mode worked out to 1000 staggers then) and painted;
//   - FirstJump/N: a window just made at 30, not yet painted, then N: its first paint, the law's
//     chart stretched from 30 to N and what the window posts to be done meanwhile (the other
//     mode's laws), the worst a single change can cost (N = 1000 is the worst of all);
//   - EveryNumber: a window just made, then every number from 1 to 1000 in turn; the counter
//     worst_ms is the slowest single change of them.
// Each in both modes (/0 planar, /1 linear), on the open field, which the window opens with.
//   staggers-bench [--benchmark_...]

#include "graphs/staggerswindow.h"
#include "ui/fonts.h"
#include "ui/qtforms.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

namespace {

struct Window {
    // settled: the window painted and the work it posts done (the laws of both modes worked out up
    // to 1000 staggers, as they are a moment after it opens); otherwise it is not even painted yet,
    // and the first change pays for that and for whatever of its posted work runs with it.
    Window(rw::Mode mode, bool settled) : generator(1), form(std::make_unique<graphs::StaggersWindow>(runtime, mode, generator))
    {
        form->Show();
        // The laws take some tens of milliseconds at most.
        QElapsedTimer waited;
        waited.start();
        while (settled && waited.elapsed() < 500)
            QApplication::processEvents();
    }
    // A change of the number as the window takes one from its number box, and the paint it asks for.
    void change(int staggers)
    {
        form->setStaggers(staggers);
        QApplication::processEvents();
    }

    ui::QtRuntime runtime;
    rw::Generator generator;
    std::unique_ptr<graphs::StaggersWindow> form;
};

rw::Mode ModeOf(int64_t arg)
{
    return arg == 0 ? rw::Mode::Planar : rw::Mode::Linear;
}

void BM_Change(benchmark::State& state)
{
    Window w(ModeOf(state.range(0)), true);
    const int n = int(state.range(1));
    w.change(n);
    int k = 0;
    for (auto _ : state)
        w.change(n - (++k & 1));
}
BENCHMARK(BM_Change)->ArgsProduct({{0, 1}, {30, 120, 480, 1000}})->Unit(benchmark::kMillisecond);

void BM_Open(benchmark::State& state)
{
    for (auto _ : state) {
        auto w = std::make_unique<Window>(ModeOf(state.range(0)), false);
        QApplication::processEvents();
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_FirstJump(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(ModeOf(state.range(0)), false);
        state.ResumeTiming();
        w->change(int(state.range(1)));
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FirstJump)->ArgsProduct({{0, 1}, {120, 480, 1000}})->Unit(benchmark::kMillisecond);

void BM_EveryNumber(benchmark::State& state)
{
    double worst = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto w = std::make_unique<Window>(ModeOf(state.range(0)), false);
        state.ResumeTiming();
        for (int n = 1; n <= rw::kMaxStaggers; ++n) {
            const auto start = std::chrono::steady_clock::now();
            w->change(n);
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        state.PauseTiming();
        w.reset();
        state.ResumeTiming();
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_EveryNumber)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    ui::installFontSubstitutions();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
