/*
 * Runs the engine and run control in a simulated window, with a simulated clock and generator
 * driven by a Scheduler's virtual time, and adds many runs into totals. When SimWindow and
 * SimRandomSource are given a log, they append the RunEvents that ScheduleOf reads. Simulator::Run
 * steps timer ticks until the trial timer finds every trial made. Simulate splits a Plan's runs
 * into blocks across threads. It uses the engine itself, a batched kernel that replays a recorded
 * Schedule and is checked against the engine on some runs, or MakeTrials for trials unlike the
 * window's. It merges each worker's totals at the end.
 */
#include "tools/simulator.h"

#include "tools/blockrunner.h"
#include "tools/kernels.h"
#include "tools/schedule.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>

namespace rw::sim {

SimWindow::SimWindow(Mode mode, Scheduler& scheduler) : m_mode(mode), m_scheduler(scheduler)
{
}

void SimWindow::SetTableCell(TableRow row, int column, std::string_view text)
{
    assert(column >= 1 && column <= kTrialsPerRun);
    m_table[RowIndex(row)][static_cast<size_t>(column - 1)].assign(text);
    // Only a non-empty distance cell logs a Record. That cell is also what AddRun, Run and
    // CsvWriter take as the mark of a recorded trial.
    if (log && row == TableRow::kr && !text.empty())
        log->push_back({.kind = RunEvent::Kind::Record, .ms = static_cast<int32_t>(m_scheduler.now()),
                        .column = static_cast<int16_t>(column)});
}

void SimRandomSource::Restart(uint64_t generatorState, int32_t clockStartMs)
{
    // The clock start must be a time of day in milliseconds, from 0 up to but not including
    // kDayMs.
    assert(clockStartMs >= 0 && clockStartMs < kDayMs);
    m_generator = Generator(generatorState);
    m_clockStartMs = clockStartMs;
}

float SimRandomSource::ReadClock()
{
    // A run lasts far less than a day, so it passes midnight at most once.
    const auto offset = static_cast<int32_t>(m_scheduler.now());
    // The offset is virtual milliseconds since the run started, added to the run's clock start to
    // give the time of day the engine sees.
    const float reading = ClockReading<float, double>(TimeOfDayMs(m_clockStartMs, offset));
    if (log)
        log->push_back({.kind = RunEvent::Kind::ClockRead, .ms = offset, .value = reading});
    return reading;
}

void SimRandomSource::Reseed(float seed)
{
    if (log)
        log->push_back({.kind = RunEvent::Kind::Reseed, .ms = static_cast<int32_t>(m_scheduler.now()), .value = seed});
    // The event is logged before reseeding, which keeps the log's order ClockRead, Reseed, Draw
    // for each stagger.
    m_generator.Reseed(seed);
}

float SimRandomSource::NextRandom()
{
    if (log)
        log->push_back({.kind = RunEvent::Kind::Draw, .ms = static_cast<int32_t>(m_scheduler.now())});
    return m_generator.NextRandom();
}

Simulator::Simulator(Mode mode)
    : m_window(mode, m_scheduler), m_random(m_scheduler), m_engine(m_window, m_random),
      m_control(m_engine, m_window, m_window)
{
    // Form_Load, then the first Form_Activate, which leaves the idle state.
    m_engine.LoadStartValues();
    // After these two calls the start button is usable, which Run requires before every run.
    m_control.MainWindowActivated();
}

void Simulator::Run(uint64_t generatorState, int32_t clockStartMs, RunResult& result, std::vector<RunEvent>* log)
{
    // A click on an unusable button never reaches its handler, so needing one is a fault.
    const auto requireUsable = [this](Control control, const char* what) {
        if (!m_window.IsUsable(control))
            throw std::logic_error(what);
    };

    // Virtual time restarts at zero, so every logged ms is an offset from this run's start button.
    m_scheduler.Reset();
    m_random.Restart(generatorState, clockStartMs);
    // The log is the caller's for this run only, whatever way the run ends.
    struct Logging {
        SimRandomSource& random;
        SimWindow& window;
        // Clears both logs on every exit, including a throw, so a later run without a log never
        // appends to a vector the caller has freed.
        ~Logging() { random.log = window.log = nullptr; }
    } logging{m_random, m_window};
    m_random.log = log;
    m_window.log = log;

    requireUsable(Control::StartButton, "start button unusable before a run");
    m_control.StartRun();
    for (;;) {
        TimerId timer{};
        // NextTick returns false when no timer is running.
        if (!m_scheduler.NextTick(timer))
            throw std::logic_error("both timers off before the run finished");
        if (m_scheduler.now() > kRunLengthMs)
            throw std::logic_error("run did not finish on time");
        // The walker's state is logged before StaggerTick, so caunt is the number of staggers this
        // walk had made before this one.
        if (timer == TimerId::Timer1) {
            if (log) {
                const WalkState& w = m_engine.state();
                log->push_back({.kind = RunEvent::Kind::StaggerTick, .ms = static_cast<int32_t>(m_scheduler.now()),
                                .x = w.x, .y = w.y, .caunt = w.caunt});
            }
            m_engine.StaggerTick();
        } else {
            // The tick that finds every trial made ends the run; nothing after it changes the run.
            const bool finishing = m_control.AllTrialsMade();
            m_control.TrialTick();
            if (finishing)
                break;
        }
    }
    result.table = m_window.table();
    const auto dosu = m_engine.dosu();
    for (size_t k = 0; k < result.counts.size(); ++k)
        result.counts[k] = static_cast<int>(dosu[k]);
    // The trial count is the number of non-empty distance cells, not the engine's counters, so
    // uncounted trials are included.
    result.trials = static_cast<int>(std::count_if(result.table[RowIndex(TableRow::kr)].begin(),
                                                   result.table[RowIndex(TableRow::kr)].end(),
                                                   [](const ShortText& cell) { return !cell.view().empty(); }));

    // InitializeRun resets the control, so the same Simulator can make its next run.
    requireUsable(Control::InitializeButton, "initialize button unusable after a run");
    m_control.InitializeRun();
}

uint64_t RunGeneratorState(uint64_t seed, int64_t run)
{
    // Each run's state depends only on the seed and the run index, so results do not depend on the
    // thread count or on block boundaries.
    return Generator::SplitMix(Generator::SplitMix(seed) ^ static_cast<uint64_t>(run));
}

int32_t RunClockStartMs(uint64_t seed, int64_t run)
{
    // Each run lasts exactly kRunLengthMs and the next one starts at once.
    const auto first = static_cast<int64_t>(Generator::SplitMix(~seed) % static_cast<uint64_t>(kDayMs));
    // Run r starts at (first + r × kRunLengthMs) mod kDayMs. Taking r mod kDayMs first leaves the
    // result unchanged, since kDayMs × kRunLengthMs is a whole number of days, and it keeps the
    // product small for very large r.
    return static_cast<int32_t>((first + (run % kDayMs) * kRunLengthMs) % kDayMs);
}

void Totals::CountSquare(int64_t n, int64_t count)
{
    assert(n >= 0);
    const auto at = static_cast<size_t>(n);
    // A histogram by squared distance that grows as needed: an end at offset (3, 4) adds to
    // bySquare[25] and contributes 5 to DistanceSum.
    if (bySquare.size() <= at)
        bySquare.resize(at + 1, 0);
    bySquare[at] += count;
}

double Totals::DistanceSum() const
{
    double sum = 0.0;
    for (size_t n = 0; n < bySquare.size(); ++n)
        sum += static_cast<double>(bySquare[n]) * std::sqrt(static_cast<double>(n));
    return sum;
}

Totals& Totals::operator+=(const Totals& other)
{
    runs += other.runs;
    trials += other.trials;
    for (size_t k = 0; k < counts.size(); ++k)
        counts[k] += other.counts[k];
    uncounted += other.uncounted;
    if (bySquare.size() < other.bySquare.size())
        bySquare.resize(other.bySquare.size(), 0);
    // Sums element by element after growing to the longer histogram; a shorter other leaves the
    // upper bins as they were.
    for (size_t n = 0; n < other.bySquare.size(); ++n)
        bySquare[n] += other.bySquare[n];
    return *this;
}

namespace {

int CellInteger(const ShortText& cell)
{
    const std::string_view text = cell.view();
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole cell must be one integer, so an empty cell or trailing text throws.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::logic_error("result table cell is not an integer");
    return value;
}

} // namespace

void AddRun(const RunResult& run, Totals& totals)
{
    ++totals.runs;
    totals.trials += run.trials;
    int counted = 0;
    for (size_t k = 0; k < run.counts.size(); ++k) {
        totals.counts[k] += run.counts[k];
        counted += run.counts[k];
    }
    // Whatever trials no counter claimed are uncounted.
    totals.uncounted += run.trials - counted;
    for (size_t column = 0; column < static_cast<size_t>(kTrialsPerRun); ++column) {
        if (run.table[RowIndex(TableRow::kr)][column].view().empty())
            continue;
        const int x = CellInteger(run.table[RowIndex(TableRow::xz)][column]);
        const int y = CellInteger(run.table[RowIndex(TableRow::yz)][column]);
        // The shown x and y are treated as offsets from the origin.
        const int n = x * x + y * y;
        if (n > kLargestSquare)
            throw std::logic_error("result table holds a position out of reach");
        totals.CountSquare(n, 1);
    }
}

void RenderTrials(Mode mode, std::span<const WalkEnd> ends, RunResult& result)
{
    // Column i of the table takes the end ends[i], and every column is filled.
    assert(ends.size() == static_cast<size_t>(kTrialsPerRun));
    result = RunResult{};
    for (size_t column = 0; column < ends.size(); ++column) {
        const int dx = ends[column].x - kOrigin;
        const int dy = ends[column].y - kOrigin;
        const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
        // Shown coordinates may pass 99 here, beyond the window's texts (RecordOf).
        result.table[RowIndex(TableRow::xz)][column] = IntegerText(dx);
        result.table[RowIndex(TableRow::yz)][column] = IntegerText(dy);
        result.table[RowIndex(TableRow::kr)][column] = OneDecimalText(distance);
        if (const int k = CounterOf(mode, ends[column].x, distance); k >= 0)
            ++result.counts[static_cast<size_t>(k)];
    }
    result.trials = static_cast<int>(ends.size());
}

bool CheckedAgainstTheEngine(uint64_t generatorState, int64_t run)
{
    // Run 0 is always checked. Any other run is checked only when the top byte of its state is
    // zero.
    return run == 0 || (generatorState >> 56) == 0;
}

int UsableThreads(int requested, int64_t runs)
{
    const auto cores = static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency()));
    // The result is the smaller of the request and the core count, kept between 1 and the number
    // of runs: 16 requested on 8 cores for 3 runs gives 3.
    return static_cast<int>(std::clamp<int64_t>(std::min<int64_t>(requested, cores), 1, std::max<int64_t>(runs, 1)));
}

namespace {

// What one thread keeps: its simulator, its totals, and for a batched kernel the inputs and ends of
// a chunk and the final positions it has seen.
struct Worker {
    explicit Worker(Mode mode) : simulator(mode) {}
    Simulator simulator;
    Totals totals;
    EndCounts endCounts;
    std::vector<uint64_t> states;
    std::vector<int32_t> clockStarts;
    std::vector<RunEnds> chunkEnds;
    RunResult engineRun;
    RunResult replayedRun;
    std::vector<WalkEnd> trialEnds = std::vector<WalkEnd>(kTrialsPerRun);
};

// A run of trials made at once into the totals, as AddRun adds the window's.
void AddTrials(Mode mode, std::span<const WalkEnd> ends, Totals& totals)
{
    ++totals.runs;
    totals.trials += static_cast<int64_t>(ends.size());
    for (const WalkEnd& end : ends) {
        const int dx = end.x - kOrigin;
        const int dy = end.y - kOrigin;
        const int n = dx * dx + dy * dy;
        totals.CountSquare(n, 1);
        // Mirrors AddRun, but works from the ends directly instead of parsing table text.
        if (const int k = CounterOf(mode, end.x, std::sqrt(static_cast<double>(n))); k >= 0)
            ++totals.counts[static_cast<size_t>(k)];
        else
            ++totals.uncounted;
    }
}

// SimulateRuns, with the replay of a batched kernel given.
Totals Simulate(const Plan& plan, ReplayFunction replay, const RunSink& onRun, const ProgressSink& onProgress)
{
    assert(plan.runs >= 0);
    assert(plan.staggers >= 1 && plan.staggers <= kMaxStaggers);
    // windows means trials like the window's. batched means those trials are replayed by a kernel
    // instead of the engine.
    const bool windows = plan.WindowsTrials();
    const bool batched = windows && plan.kernel != KernelId::Engine;
    if (!KernelAvailable(plan.kernel))
        throw std::invalid_argument("the " + std::string(KernelName(plan.kernel)) + " kernel needs " +
                                    std::string(KernelNeeds(plan.kernel)) + ", which this processor lacks");
    // Recorded once, before any thread starts, and then only read by the workers.
    const Schedule schedule = batched ? RecordSchedule(plan.mode) : Schedule{};

    BlockPlan blocks;
    blocks.runs = plan.runs;
    // Threads are kept between 1 and the number of runs.
    blocks.threads = static_cast<int>(std::clamp<int64_t>(plan.threads, 1, std::max<int64_t>(plan.runs, 1)));
    // The results of a block, not of the whole plan, are held until they are reported; the block's
    // size does not depend on the number of threads, so neither does the memory.
    blocks.blockRuns = !batched ? kEngineBlockRuns : onRun ? kBatchedBlockRuns : kUnreportedBatchedBlockRuns;
    // Runs each worker call receives at a time.
    blocks.chunkRuns = batched ? 256 : 8;

    std::vector<std::unique_ptr<Worker>> workers;
    for (int t = 0; t < blocks.threads; ++t)
        workers.push_back(std::make_unique<Worker>(plan.mode));
    // Kept for the runs' reports only.
    const auto blockSize = static_cast<size_t>(std::min(blocks.blockRuns, plan.runs));
    // Kept only when there is a reporter. Each buffer is indexed by run % blockRuns, so the runs
    // of one block use distinct slots.
    std::vector<RunResult> blockRuns(onRun && windows && !batched ? blockSize : 0);
    std::vector<RunEnds> blockEnds(onRun && batched ? blockSize : 0);
    std::vector<WalkEnd> blockTrialEnds(onRun && !windows ? blockSize * kTrialsPerRun : 0);

    const auto engineWork = [&](Worker& w, int64_t first, int64_t count) {
        for (int64_t run = first; run < first + count; ++run) {
            // With a reporter, the engine writes straight into the block slot that the report step
            // reads.
            RunResult& result = onRun ? blockRuns[static_cast<size_t>(run % blocks.blockRuns)] : w.engineRun;
            w.simulator.Run(RunGeneratorState(plan.seed, run), RunClockStartMs(plan.seed, run), result);
            AddRun(result, w.totals);
        }
    };
    const auto batchedWork = [&](Worker& w, int64_t first, int64_t count) {
        const auto n = static_cast<size_t>(count);
        w.states.resize(n);
        w.clockStarts.resize(n);
        for (size_t i = 0; i < n; ++i) {
            w.states[i] = RunGeneratorState(plan.seed, first + static_cast<int64_t>(i));
            w.clockStarts[i] = RunClockStartMs(plan.seed, first + static_cast<int64_t>(i));
        }
        std::span<RunEnds> ends;
        if (onRun) {
            ends = std::span(blockEnds).subspan(static_cast<size_t>(first % blocks.blockRuns), n);
        } else {
            w.chunkEnds.resize(n);
            ends = w.chunkEnds;
        }
        // Fills one RunEnds per run in the chunk, from each run's state and clock start.
        replay(schedule, w.states, w.clockStarts, ends);
        for (size_t i = 0; i < n; ++i) {
            const int64_t run = first + static_cast<int64_t>(i);
            // Every run's ends are counted, whether or not it is checked.
            w.endCounts.Add(schedule, ends[i]);
            if (!CheckedAgainstTheEngine(w.states[i], run))
                continue;
            w.simulator.Run(w.states[i], w.clockStarts[i], w.engineRun);
            // The replayed ends are rendered as the window would show them and must match the
            // engine's whole result, table and counters alike.
            RenderRun(schedule, ends[i], w.replayedRun);
            if (!(w.replayedRun == w.engineRun))
                throw std::runtime_error("run " + std::to_string(run + 1) + " of the " +
                                         std::string(KernelName(plan.kernel)) + " kernel differs from the engine's");
        }
        // Only runs are counted here; trials and positions reach the totals through endCounts at
        // the merge.
        w.totals.runs += count;
    };
    const auto trialsWork = [&](Worker& w, int64_t first, int64_t count) {
        for (int64_t run = first; run < first + count; ++run) {
            std::span<WalkEnd> ends = w.trialEnds;
            if (onRun)
                ends = std::span(blockTrialEnds).subspan(static_cast<size_t>(run % blocks.blockRuns) * kTrialsPerRun,
                                                         kTrialsPerRun);
            Generator generator(RunGeneratorState(plan.seed, run));
            // Only the generator state is used; these trials take no clock reading.
            MakeTrials(plan.mode, plan.field, plan.staggers, generator, ends);
            AddTrials(plan.mode, ends, w.totals);
        }
    };

    RunInBlocks(
        blocks,
        [&](int thread, int64_t first, int64_t count) {
            Worker& w = *workers[static_cast<size_t>(thread)];
            if (!windows)
                trialsWork(w, first, count);
            else if (batched)
                batchedWork(w, first, count);
            else
                engineWork(w, first, count);
        },
        [&](int64_t first, int64_t count) {
            if (onRun) {
                // Reused for every run of the block; engine runs hand on their block slot instead.
                RunResult rendered;
                for (int64_t run = first; run < first + count; ++run) {
                    const auto slot = static_cast<size_t>(run % blocks.blockRuns);
                    if (!windows)
                        RenderTrials(plan.mode, std::span(blockTrialEnds).subspan(slot * kTrialsPerRun, kTrialsPerRun),
                                     rendered);
                    else if (batched)
                        RenderRun(schedule, blockEnds[slot], rendered);
                    onRun(run, batched || !windows ? rendered : blockRuns[slot]);
                }
            }
            if (onProgress)
                onProgress(first + count);
        });

    Totals totals;
    for (const auto& w : workers) {
        totals += w->totals;
        if (batched)
            totals += w->endCounts.ToTotals(plan.mode);
    }
    return totals;
}

} // namespace

Totals SimulateRuns(const Plan& plan, const RunSink& onRun, const ProgressSink& onProgress)
{
    // Replays with the plan's own kernel.
    return Simulate(plan, ReplayOf(plan.kernel), onRun, onProgress);
}

Totals ReplacedReplay::SimulateRuns(const Plan& plan, ReplayFunction replay, const RunSink& onRun,
                                    const ProgressSink& onProgress)
{
    // The same simulation, but with the caller's replay function in place of the kernel's.
    return Simulate(plan, replay, onRun, onProgress);
}

} // namespace rw::sim
