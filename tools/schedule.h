#pragma once

// The schedule of a run: when each stagger reads the clock, where each walk begins, and which table
// column its record fills. It is learnt by driving the engine and run control through a run and
// watching what they ask of the clock and the generator, so that the batched kernels (kernels.h)
// replay exactly what the program does, and nothing of it is written twice.

#include "tools/simulator.h"

#include <cstdint>
#include <vector>

namespace rw::sim {

// One walk of the walker from its preparation: its staggers, then, unless a new walk cuts it short,
// its record.
struct Walk {
    int16_t startX = kOrigin;
    int16_t startY = kOrigin;
    int16_t column = 0;       // the table column its record fills; 0 when it is never recorded
    int32_t firstStagger = 0; // its first stagger in Schedule::staggerMs
    int32_t staggers = 0;     // 0 to kStaggersPerTrial
    friend bool operator==(const Walk&, const Walk&) = default;
};

struct Schedule {
    Mode mode = Mode::Planar;
    std::vector<Walk> walks;
    // Every stagger's clock reading, in milliseconds after the start button; each stagger reseeds
    // the generator from its own reading, then draws once.
    std::vector<int32_t> staggerMs;
    // Walks recorded, each in a column of its own; at most kTrialsPerRun.
    int records = 0;
    friend bool operator==(const Schedule&, const Schedule&) = default;
};

// The schedule of a run of the engine and run control, from the log of the run. Throws
// std::logic_error when the run does anything a replay could not repeat: use the clock or the
// generator other than as a stagger does (read the clock, reseed from that reading, draw once),
// record a walk it has not made, or fill a column twice.
Schedule ScheduleOf(Mode mode, const std::vector<RunEvent>& log);

// The schedule of every run in a mode, learnt from runs of a Simulator. A schedule depends only on
// the timers, not on the draws or the time of day: two runs that differ in both, one of them
// across midnight, must give the same one, or std::logic_error says so.
Schedule RecordSchedule(Mode mode);

// The result a run of the engine would have given, from the ends of its recorded walks: each walk's
// record (walkrule.h) in its column, and the counters it adds to.
void RenderRun(const Schedule& schedule, const RunEnds& ends, RunResult& result);

// How many recorded trials ended at each position a walk can reach, for the totals of many runs.
class EndCounts {
public:
    // Throws std::logic_error for an end no walk can reach.
    void Add(const Schedule& schedule, const RunEnds& ends);
    // The totals of the trials counted (not their runs), from each position's record.
    Totals ToTotals(Mode mode) const;

private:
    static constexpr int kLow = kOrigin - kStaggersPerTrial;
    static constexpr int kSide = 2 * kStaggersPerTrial + 1;
    std::array<int64_t, kSide * kSide> m_counts{};
};

} // namespace rw::sim
