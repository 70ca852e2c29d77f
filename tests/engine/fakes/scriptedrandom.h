#pragma once

#include "engine/randomsource.h"

#include <deque>
#include <string_view>
#include <vector>

namespace rw::fakes {

// A RandomSource that hands out scripted numbers. The clock advances 0.1 s per reading, like
// staggers 100 ms apart; every reseed is kept so tests can check that each stagger reseeds first.
class ScriptedRandom final : public RandomSource {
public:
    float ReadClock() override;
    void Reseed(float seed) override;
    float NextRandom() override;

    void push(float r) { m_script.push_back(r); }
    // Queues one number per character '1'..'4' that draws that direction (a = floor(4r) + 1).
    void pushDirections(std::string_view directions);
    size_t remaining() const { return m_script.size(); }

    float clock = 36000.0f;
    std::vector<float> readings;
    std::vector<float> reseeds;
    int draws = 0;
    // Order of the calls, to check that the reseed comes before the draw: 'C', 'S', 'R'.
    std::vector<char> calls;

private:
    std::deque<float> m_script;
};

} // namespace rw::fakes
