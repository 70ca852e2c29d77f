/*
 * Shows a job's progress as one terminal line that each redraw overwrites, timed by a clock that
 * can be swapped out. Update redraws at once the first time and after that only when kInterval has
 * passed. Finish erases the line, and the destructor calls Finish, so the line goes away even when
 * Finish is never called.
 */
#include "tools/progress.h"

#include <chrono>

namespace rw::sim {

ProgressLine::ProgressLine(std::FILE* out, int64_t total, Clock clock)
    : m_out(out), m_total(total), m_clock(std::move(clock))
{
}

void ProgressLine::Update(int64_t done)
{
    const double now = m_clock();
    // Any call inside the interval is dropped, so a loop can call this on every run at little
    // cost.
    if (m_shown && now - m_shownAt < kInterval)
        return;
    // Integer division truncates: 4199 of 10000 shows 41. A total of zero or less shows 100 rather
    // than dividing by zero.
    const int percent = m_total > 0 ? static_cast<int>(done * 100 / m_total) : 100;
    // "\033[K" clears what a longer earlier line left to the right.
    std::fprintf(m_out, "\rrandomwalk-sim: %d%% (%lld of %lld runs)\033[K", percent, static_cast<long long>(done),
                 static_cast<long long>(m_total));
    std::fflush(m_out);
    m_shown = true;
    m_shownAt = now;
}

void ProgressLine::Finish()
{
    if (!m_shown)
        return;
    std::fputs("\r\033[K", m_out);
    std::fflush(m_out);
    // Clearing the flag makes a second Finish, such as the destructor's, write nothing more, and
    // lets a later Update draw again at once.
    m_shown = false;
}

double ProgressLine::SteadySeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace rw::sim
