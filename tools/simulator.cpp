#include "tools/simulator.h"

#include "tools/blockrunner.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace rw::sim {

void Caption::assign(std::string_view text)
{
    assert(text.size() <= m_text.size());
    m_length = static_cast<unsigned char>(std::min(text.size(), m_text.size()));
    std::copy_n(text.data(), m_length, m_text.data());
}

void SimDisplay::SetTableCell(TableRow row, int column, std::string_view text)
{
    assert(column >= 1 && column <= kTrialsPerRun);
    m_table[RowIndex(row)][static_cast<size_t>(column - 1)].assign(text);
}

SimPanel::SimPanel(Scheduler& scheduler) : m_scheduler(scheduler)
{
    // Usable as the main window's layout leaves them; the first activation corrects the rest.
    m_usable.fill(true);
    SetUsable(Control::Command4, false);
}

void SimRandomSource::Restart(uint64_t generatorState, int64_t clockStartMs)
{
    assert(clockStartMs >= 0 && clockStartMs < kDayMs);
    m_generator = Generator(generatorState);
    m_clockStartMs = clockStartMs;
}

float SimRandomSource::ReadClock()
{
    // A run lasts far less than a day, so it passes midnight at most once.
    int64_t ms = m_clockStartMs + m_scheduler.now();
    if (ms >= kDayMs)
        ms -= kDayMs;
    // The same float as ms / 1000.0 for every millisecond of the day (checked for all 86 400 000),
    // without a division's latency at the head of every stagger.
    return static_cast<float>(static_cast<double>(ms) * 0.001);
}

Simulator::Simulator(Mode mode)
    : m_display(mode, m_scheduler), m_panel(m_scheduler), m_random(m_scheduler), m_engine(m_display, m_random),
      m_control(m_engine, m_display, m_panel)
{
    // Form_Load, then the first Form_Activate, which leaves the idle state.
    m_engine.LoadStartValues();
    m_control.MainWindowActivated();
}

namespace {

int CellInteger(const Caption& cell)
{
    const std::string_view text = cell.view();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        throw std::logic_error("result table cell is not an integer");
    return value;
}

} // namespace

void Simulator::Run(uint64_t generatorState, int64_t clockStartMs, RunResult& result)
{
    // A click on an unusable button never reaches its handler, so needing one is a fault.
    const auto requireUsable = [this](Control control, const char* what) {
        if (!m_panel.IsUsable(control))
            throw std::logic_error(what);
    };

    m_scheduler.Reset();
    m_random.Restart(generatorState, clockStartMs);

    requireUsable(Control::Command6, "start button unusable before a run");
    m_control.StartRun();
    for (;;) {
        TimerId timer{};
        if (!m_scheduler.NextTick(timer))
            throw std::logic_error("both timers off before the run finished");
        if (m_scheduler.now() > kRunLengthMs)
            throw std::logic_error("run did not finish on time");
        if (timer == TimerId::Timer1) {
            m_engine.StaggerTick();
        } else {
            // The tick that finds ct > 50 makes the run finished; nothing after it changes the run.
            const bool finishing = m_engine.state().ct > kTrialsPerRun - 1;
            m_control.TrialTick();
            if (finishing)
                break;
        }
    }

    const ResultTable& table = m_display.table();
    result.table = table;
    const auto dosu = m_engine.dosu();
    for (size_t k = 0; k < result.counts.size(); ++k)
        result.counts[k] = static_cast<int>(dosu[k]);
    result.trials = 0;
    result.distanceSum = 0.0;
    for (size_t column = 0; column < static_cast<size_t>(kTrialsPerRun); ++column) {
        if (table[RowIndex(TableRow::kr)][column].view().empty())
            continue;
        ++result.trials;
        const double x = CellInteger(table[RowIndex(TableRow::xz)][column]);
        const double y = CellInteger(table[RowIndex(TableRow::yz)][column]);
        result.distanceSum += std::sqrt(x * x + y * y);
    }

    requireUsable(Control::Command4, "initialize button unusable after a run");
    m_control.InitializeRun();
}

uint64_t RunGeneratorState(uint64_t seed, int64_t run)
{
    return Generator::SplitMix(Generator::SplitMix(seed) ^ static_cast<uint64_t>(run));
}

int64_t RunClockStartMs(uint64_t seed, int64_t run)
{
    // Each run lasts exactly kRunLengthMs and the next one starts at once.
    const auto first = static_cast<int64_t>(Generator::SplitMix(~seed) % static_cast<uint64_t>(kDayMs));
    return (first + (run % kDayMs) * kRunLengthMs) % kDayMs;
}

int UsableThreads(int requested, int64_t runs)
{
    const auto cores = static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(requested, cores), 1, std::max<int64_t>(runs, 1)));
}

Totals SimulateRuns(const Plan& plan, const std::function<void(int64_t run, const RunResult& result)>& onRun)
{
    assert(plan.runs >= 0);
    BlockPlan blocks;
    blocks.runs = plan.runs;
    blocks.threads = static_cast<int>(std::clamp<int64_t>(plan.threads, 1, std::max<int64_t>(plan.runs, 1)));
    // The results of a block, not of the whole plan, are held until they are merged; the block's
    // size does not depend on the number of threads, so neither does the memory.
    blocks.blockRuns = kBlockRuns;
    blocks.chunkRuns = 8;

    std::vector<std::unique_ptr<Simulator>> simulators;
    for (int t = 0; t < blocks.threads; ++t)
        simulators.push_back(std::make_unique<Simulator>(plan.mode));
    std::vector<RunResult> results(static_cast<size_t>(std::min(kBlockRuns, plan.runs)));

    Totals totals;
    RunInBlocks(
        blocks,
        [&](int thread, int64_t first, int64_t count) {
            for (int64_t run = first; run < first + count; ++run)
                simulators[static_cast<size_t>(thread)]->Run(RunGeneratorState(plan.seed, run),
                                                             RunClockStartMs(plan.seed, run),
                                                             results[static_cast<size_t>(run % kBlockRuns)]);
        },
        [&](int64_t blockStart, int64_t blockRuns) {
            for (int64_t i = 0; i < blockRuns; ++i) {
                const RunResult& r = results[static_cast<size_t>(i)];
                ++totals.runs;
                totals.trials += r.trials;
                int counted = 0;
                for (size_t k = 0; k < r.counts.size(); ++k) {
                    totals.counts[k] += r.counts[k];
                    counted += r.counts[k];
                }
                totals.uncounted += r.trials - counted;
                totals.distanceSum += r.distanceSum;
                if (onRun)
                    onRun(blockStart + i, r);
            }
        });
    return totals;
}

} // namespace rw::sim
