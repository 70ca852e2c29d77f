#include "engine/generator.h"

#include <bit>
#include <chrono>
#include <ctime>
#include <random>

namespace rw {

namespace {

// SplitMix64 (Steele, Lea and Flood 2014): a Weyl sequence with this odd increment, each
// value passed through Stafford's "Mix13" finalizer. Passes BigCrush; 64 bits of state.
constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15u;

constexpr uint64_t mix64(uint64_t z)
{
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
    return z ^ (z >> 31);
}

} // namespace

void Generator::Reseed(float seed)
{
    // The seed is folded into the current state rather than replacing it: staggers 100 ms apart
    // may read the same coarse clock value, and a generator restarted from the seed alone would
    // then repeat the same direction. Spreading the 32 seed bits with an odd multiplier and
    // passing the result through the bijective finalizer makes every bit of the seed affect
    // every bit of the state, and two different states never meet under the same seed.
    const uint64_t seedBits = std::bit_cast<uint32_t>(seed);
    m_state = mix64(m_state ^ (seedBits * 0xD1342543DE82EF95u + kGoldenGamma));
}

float Generator::NextRandom()
{
    m_state += kGoldenGamma;
    // The top 24 bits fill a float's significand exactly, so the result is a multiple of 2^-24
    // below 1 and never rounds up to 1.
    return static_cast<float>(mix64(m_state) >> 40) * 0x1p-24f;
}

float ReadLocalClock()
{
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t seconds = system_clock::to_time_t(now);
    const auto fraction = duration<double>(now - system_clock::from_time_t(seconds)).count();
    std::tm local{};
    double sinceMidnight;
    if (localtime_r(&seconds, &local) != nullptr)
        sinceMidnight = local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec;
    else
        sinceMidnight = static_cast<double>(seconds % 86400); // no time zone data: UTC is still a time of day
    // to_time_t may round to the nearest second, leaving a fraction in (-1, 1).
    sinceMidnight += fraction;
    if (sinceMidnight < 0.0)
        sinceMidnight += 86400.0;
    return static_cast<float>(sinceMidnight);
}

namespace {

uint64_t entropySeed()
{
    try {
        std::random_device device;
        return (static_cast<uint64_t>(device()) << 32) ^ device();
    } catch (...) {
        // No entropy source: the steady clock differs from run to run, which is all a start needs.
        return mix64(static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()));
    }
}

} // namespace

ClockRandomSource::ClockRandomSource()
    : m_generator(entropySeed())
{
}

} // namespace rw
