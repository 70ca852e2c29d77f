#pragma once

#include <cstdint>
#include <cstdio>
#include <functional>

namespace rw::sim {

// How far a long job has come, for a terminal: "randomwalk-sim: 42% (4200 of 10000 runs)" on one
// line that each update writes over, at most every kInterval seconds, and that is wiped at the end,
// so that nothing of it stays among the program's output.
class ProgressLine {
public:
    static constexpr double kInterval = 0.25;
    using Clock = std::function<double()>; // seconds from any fixed start

    ProgressLine(std::FILE* out, int64_t total, Clock clock = SteadySeconds);
    ~ProgressLine() { Finish(); }
    ProgressLine(const ProgressLine&) = delete;
    ProgressLine& operator=(const ProgressLine&) = delete;

    // Shows the line the first time, then when kInterval has passed since it was last shown.
    void Update(int64_t done);
    // Wipes the line, if it was shown.
    void Finish();

    static double SteadySeconds();

private:
    std::FILE* m_out;
    int64_t m_total;
    Clock m_clock;
    bool m_shown = false;
    double m_shownAt = 0.0;
};

} // namespace rw::sim
