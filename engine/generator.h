#pragma once

#include "engine/randomsource.h"

#include <bit>
#include <cstdint>

namespace rw {

// The program's pseudo-random generator: SplitMix64 (a 64-bit Weyl sequence through Stafford's
// Mix13 finalizer). Reseed mixes the seed's bits into the current state through the same
// finalizer (it does not restart from the seed alone), so two staggers that read the same clock
// value still draw independently.
//
// Reseed and NextRandom are defined here because every stagger calls both through its random
// source: inlined into the source's overrides, each costs one call instead of two.
class Generator {
public:
    explicit Generator(uint64_t state = 0) : m_state(state) {}

    void Reseed(float seed)
    {
        // The seed is folded into the current state rather than replacing it: staggers 100 ms apart
        // may read the same coarse clock value, and a generator restarted from the seed alone would
        // then repeat the same direction. Spreading the 32 seed bits with an odd multiplier and
        // passing the result through the bijective finalizer makes every bit of the seed affect
        // every bit of the state, and two different states never meet under the same seed.
        const uint64_t seedBits = std::bit_cast<uint32_t>(seed);
        m_state = mix64(m_state ^ (seedBits * 0xD1342543DE82EF95u + kGoldenGamma));
    }

    // 24 random bits scaled to [0, 1).
    float NextRandom()
    {
        m_state += kGoldenGamma;
        // The top 24 bits fill a float's significand exactly, so the result is a multiple of 2^-24
        // below 1 and never rounds up to 1.
        return static_cast<float>(mix64(m_state) >> 40) * 0x1p-24f;
    }

    uint64_t stateForTesting() const { return m_state; }

    // SplitMix64 (Steele, Lea and Flood 2014): a Weyl sequence with this odd increment, each
    // value passed through Stafford's "Mix13" finalizer. Passes BigCrush; 64 bits of state.
    static constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15u;

    static constexpr uint64_t mix64(uint64_t z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // What a generator in state z puts out next (as 64 bits): one SplitMix64 step. Spreads
    // neighbouring inputs, such as a seed and the numbers of runs, over all 64 bits.
    static constexpr uint64_t SplitMix(uint64_t z) { return mix64(z + kGoldenGamma); }

private:
    uint64_t m_state;
};

// Seconds since local midnight, with the fraction of a second.
float ReadLocalClock();

// 64 bits from the system's entropy source; without one, the steady clock's reading mixed, which
// differs from one start of the program to the next, all a seed needs.
uint64_t EntropySeed();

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
