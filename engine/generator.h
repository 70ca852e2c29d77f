#pragma once

#include "engine/randomsource.h"

#include <cstdint>

namespace rw {

// The program's pseudo-random generator: SplitMix64 (a 64-bit Weyl sequence through Stafford's
// Mix13 finalizer). Reseed mixes the seed's bits into the current state through the same
// finalizer (it does not restart from the seed alone), so two staggers that read the same clock
// value still draw independently.
class Generator {
public:
    explicit Generator(uint64_t state = 0) : m_state(state) {}

    void Reseed(float seed);
    // 24 random bits scaled to [0, 1).
    float NextRandom();

    uint64_t stateForTesting() const { return m_state; }

private:
    uint64_t m_state;
};

// Seconds since local midnight, with the fraction of a second.
float ReadLocalClock();

// The runtime's RandomSource: the local clock and the program's generator,
// seeded at construction from the system's entropy.
class ClockRandomSource final : public RandomSource {
public:
    ClockRandomSource();
    float ReadClock() override { return ReadLocalClock(); }
    void Reseed(float seed) override { m_generator.Reseed(seed); }
    float NextRandom() override { return m_generator.NextRandom(); }

private:
    Generator m_generator;
};

} // namespace rw
