/*
 * Fake random source that logs each call in calls, serves draws from a queue in order, and turns
 * direction digits into the numbers that draw them.
 */
#include "tests/engine/fakes/scriptedrandom.h"

#include <gtest/gtest.h>

namespace rw::fakes {

float ScriptedRandom::ReadClock()
{
    calls.push_back('C');
    const float now = clock;
    readings.push_back(now);
    clock += 0.1f;
    return now;
}

void ScriptedRandom::Reseed(float seed)
{
    calls.push_back('S');
    reseeds.push_back(seed);
}

float ScriptedRandom::NextRandom()
{
    calls.push_back('R');
    ++draws;
    if (m_script.empty()) {
        // An empty queue fails the test but returns 0, which draws direction 1.
        ADD_FAILURE() << "NextRandom called with nothing scripted";
        return 0.0f;
    }
    const float r = m_script.front();
    m_script.pop_front();
    return r;
}

void ScriptedRandom::pushDirections(std::string_view directions)
{
    for (const char c : directions) {
        if (c < '1' || c > '4') {
            ADD_FAILURE() << "direction '" << c << "' is not 1..4";
            continue;
        }
        // The middle of the direction's quarter of [0, 1).
        push(static_cast<float>(c - '1') * 0.25f + 0.125f);
    }
}

} // namespace rw::fakes
