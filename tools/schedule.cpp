/*
 * Learns a run's timing from an event log and turns replayed walk ends back into results.
 * ScheduleOf reads the log's StaggerTick groups into walks and per-stagger clock times.
 * RecordSchedule logs two Simulator runs and requires both to give the same schedule. RenderRun
 * and EndCounts then use that schedule to place the ends of the recorded walks, one run at a time
 * or as a count per position.
 */
#include "tools/schedule.h"

#include "engine/walkrule.h"

#include <bit>
#include <stdexcept>
#include <string>

namespace rw::sim {

namespace {

[[noreturn]] void Unreplayable(const std::string& what, const RunEvent& at)
{
    throw std::logic_error("a run's schedule cannot be replayed: " + what + " at " + std::to_string(at.ms) + " ms");
}

} // namespace

Schedule ScheduleOf(Mode mode, const std::vector<RunEvent>& log)
{
    using Kind = RunEvent::Kind;
    Schedule schedule;
    schedule.mode = mode;
    Walk* walk = nullptr; // the walk under way, if any
    // Indexed by the 1-based column, so element 0 is never set.
    std::array<bool, kTrialsPerRun + 1> filled{};
    // Reading past the end gives StaggerTick, so a group cut off by the end of the log fails the
    // kind checks below instead of indexing out of range.
    const auto kindAt = [&log](size_t i) { return i < log.size() ? log[i].kind : Kind::StaggerTick; };

    for (size_t i = 0; i < log.size();) {
        const RunEvent& tick = log[i];
        if (tick.kind != Kind::StaggerTick)
            Unreplayable("the clock or the generator used outside a stagger", tick);
        if (kindAt(i + 1) == Kind::ClockRead) {
            const RunEvent& reading = log[i + 1];
            // Compares exact bit patterns, so the reseed must pass on exactly the float that was
            // read. Plus and minus zero count as different here.
            if (kindAt(i + 2) != Kind::Reseed || std::bit_cast<uint32_t>(log[i + 2].value) !=
                                                     std::bit_cast<uint32_t>(reading.value))
                Unreplayable("a stagger that does not reseed from its clock reading", tick);
            // After the four events of a stagger, the log must end or go straight on with the next
            // tick.
            if (kindAt(i + 3) != Kind::Draw || (i + 4 < log.size() && log[i + 4].kind != Kind::StaggerTick))
                Unreplayable("a stagger that does not draw exactly once", tick);
            // A count of zero starts a new walk. A walk left unrecorded keeps column 0 and is
            // skipped later.
            if (tick.caunt == 0) {
                schedule.walks.push_back({.startX = tick.x, .startY = tick.y,
                                          .firstStagger = static_cast<int32_t>(schedule.staggerMs.size())});
                walk = &schedule.walks.back();
            } else if (walk == nullptr || walk->staggers != tick.caunt) {
                Unreplayable("a stagger that continues no walk", tick);
            }
            if (walk->staggers >= kStaggersPerTrial)
                Unreplayable("a walk of more than 30 staggers", tick);
            schedule.staggerMs.push_back(reading.ms);
            ++walk->staggers;
            i += 4;
        } else if (kindAt(i + 1) == Kind::Record) {
            const int column = log[i + 1].column;
            // A record is accepted only after a full kStaggersPerTrial staggers.
            if (walk == nullptr || walk->staggers != kStaggersPerTrial)
                Unreplayable("a record of no whole walk", tick);
            if (column < 1 || column > kTrialsPerRun || filled[static_cast<size_t>(column)])
                Unreplayable("a column recorded twice", tick);
            filled[static_cast<size_t>(column)] = true;
            walk->column = static_cast<int16_t>(column);
            ++schedule.records;
            // Clearing the walk makes any further stagger or record for it throw.
            walk = nullptr;
            i += 2;
        } else {
            Unreplayable("a stagger tick that neither staggers nor records", tick);
        }
    }
    return schedule;
}

Schedule RecordSchedule(Mode mode)
{
    Simulator simulator(mode);
    RunResult result;
    std::vector<RunEvent> log;
    // The two runs differ in generator state and in clock start: noon (12 × 3,600,000 ms) here,
    // and one minute before midnight below.
    simulator.Run(0x243F6A8885A308D3u, 12 * 3'600'000, result, &log);
    const Schedule schedule = ScheduleOf(mode, log);
    log.clear();
    // A minute before midnight: the run crosses it.
    simulator.Run(0x13198A2E03707344u, kDayMs - 60'000, result, &log);
    if (!(ScheduleOf(mode, log) == schedule))
        throw std::logic_error("a run's schedule depends on its draws or on the time of day");
    return schedule;
}

void RenderRun(const Schedule& schedule, const RunEnds& ends, RunResult& result)
{
    // ends holds one entry per recorded walk, in walk order, and next moves through them only for
    // walks that have a column.
    result = RunResult{};
    size_t next = 0;
    for (const Walk& walk : schedule.walks) {
        if (walk.column == 0)
            continue;
        const TrialEnd end = ends[next++];
        const TrialRecord record = RecordOf(end.x, end.y);
        // Columns are 1-based in Walk but 0-based in the table.
        const auto column = static_cast<size_t>(walk.column - 1);
        result.table[RowIndex(TableRow::xz)][column].assign(record.xz);
        result.table[RowIndex(TableRow::yz)][column].assign(record.yz);
        result.table[RowIndex(TableRow::kr)][column].assign(record.kr);
        if (const int k = CounterOf(schedule.mode, end.x, record.distance); k >= 0)
            ++result.counts[static_cast<size_t>(k)];
        ++result.trials;
    }
}

void EndCounts::Add(const Schedule& schedule, const RunEnds& ends)
{
    // The first records entries of ends are used. Each end is shifted by kLow into a kSide × kSide
    // grid, so an end at the origin lands in the middle cell, at (kStaggersPerTrial,
    // kStaggersPerTrial).
    for (int j = 0; j < schedule.records; ++j) {
        const int x = ends[static_cast<size_t>(j)].x - kLow;
        const int y = ends[static_cast<size_t>(j)].y - kLow;
        if (x < 0 || x >= kSide || y < 0 || y >= kSide)
            throw std::logic_error("a trial ended where no walk can reach");
        ++m_counts[static_cast<size_t>(x * kSide + y)];
    }
}

Totals EndCounts::ToTotals(Mode mode) const
{
    Totals totals;
    for (int x = 0; x < kSide; ++x) {
        for (int y = 0; y < kSide; ++y) {
            const int64_t count = m_counts[static_cast<size_t>(x * kSide + y)];
            if (count == 0)
                continue;
            const int gridX = x + kLow;
            const int gridY = y + kLow;
            const TrialRecord record = RecordOf(gridX, gridY);
            const int dx = gridX - kOrigin;
            const int dy = gridY - kOrigin;
            totals.trials += count;
            // Records the squared distance, so DistanceSum can later take one square root per
            // distinct square.
            totals.CountSquare(dx * dx + dy * dy, count);
            if (const int k = CounterOf(mode, gridX, record.distance); k >= 0)
                totals.counts[static_cast<size_t>(k)] += count;
            else
                totals.uncounted += count;
        }
    }
    return totals;
}

} // namespace rw::sim
