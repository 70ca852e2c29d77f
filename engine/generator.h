#pragma once

#include "engine/lanes.h"
#include "engine/randomsource.h"

#include <cstdint>

namespace rw {

// The program's pseudo-random generator: SplitMix64 (a 64-bit Weyl sequence through Stafford's
// Mix13 finalizer). Reseed mixes the seed's bits into the current state through the same
// finalizer (it does not restart from the seed alone), so two staggers that read the same clock
// value still draw independently.
//
// Its arithmetic is a set of pure functions of the state, written for one state (uint64_t, as
// here) or a vector of them (the simulator's batched kernels): U64 holds states, U32 and I32 hold
// 32-bit lanes, F32 single precision, as many lanes of each.
//
// Reseed and NextRandom are defined here because every stagger calls both through its random
// source: inlined into the source's overrides, each costs one call instead of two.
class Generator {
public:
    explicit Generator(uint64_t state = 0) : m_state(state) {}

    void Reseed(float seed) { m_state = Reseeded(m_state, SeedTerm<uint64_t>(LaneBits<uint32_t>(seed))); }

    // 24 random bits scaled to [0, 1).
    float NextRandom()
    {
        m_state = Advanced(m_state);
        return DrawOf<float, int32_t>(m_state);
    }

    // SplitMix64 (Steele, Lea and Flood 2014): a Weyl sequence with this odd increment, each
    // value passed through Stafford's "Mix13" finalizer. Passes BigCrush; 64 bits of state.
    static constexpr uint64_t kGoldenGamma = 0x9E3779B97F4A7C15u;
    // Spreads the 32 bits of a seed over 64 before they meet the state.
    static constexpr uint64_t kSeedSpread = 0xD1342543DE82EF95u;

    template <class U64>
    [[gnu::always_inline]] static constexpr U64 Mix64(U64 z)
    {
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }

    // The seed's share of a reseed, from the bits of the single-precision seed. It does not depend
    // on the state, so it can be worked out before the state is known.
    //
    // The seed is folded into the current state rather than replacing it: staggers 100 ms apart
    // may read the same coarse clock value, and a generator restarted from the seed alone would
    // then repeat the same direction. Spreading the 32 seed bits with an odd multiplier and passing
    // the result through the bijective finalizer makes every bit of the seed affect every bit of
    // the state, and two different states never meet under the same seed.
    template <class U64, class U32>
    [[gnu::always_inline]] static constexpr U64 SeedTerm(U32 seedBits)
    {
        return LaneCast<U64>(seedBits) * kSeedSpread + kGoldenGamma;
    }

    // The state after a reseed whose seed gave this term.
    template <class U64>
    [[gnu::always_inline]] static constexpr U64 Reseeded(U64 state, U64 seedTerm)
    {
        return Mix64(state ^ seedTerm);
    }

    // The state a draw moves on to; the draw is made from it.
    template <class U64>
    [[gnu::always_inline]] static constexpr U64 Advanced(U64 state)
    {
        return state + kGoldenGamma;
    }

    // The draw made from an advanced state: its output's top 24 bits, which fill a float's
    // significand exactly, scaled by 2^-24: a multiple of 2^-24 below 1 that never rounds up to 1.
    template <class F32, class I32, class U64>
    [[gnu::always_inline]] static constexpr F32 DrawOf(U64 advancedState)
    {
        return LaneCast<F32>(LaneCast<I32>(Mix64(advancedState) >> 40)) * 0x1p-24f;
    }

    // What a generator in state z puts out next (as 64 bits): one SplitMix64 step. Spreads
    // neighbouring inputs, such as a seed and the numbers of runs, over all 64 bits.
    static constexpr uint64_t SplitMix(uint64_t z) { return Mix64(Advanced(z)); }

private:
    friend struct GeneratorTestAccess; // tests/engine: the state after a reseed
    uint64_t m_state;
};

// Seconds since local midnight, with the fraction of a second.
float ReadLocalClock();

// 64 bits from the system's entropy source; without one, the steady clock's reading mixed, which
// differs from one start of the program to the next, all a seed needs.
uint64_t EntropySeed();

// The runtime's RandomSource: the local clock and the program's generator,
// seeded at construction from the system's entropy.
class ClockRandomSource : public RandomSource {
public:
    ClockRandomSource();
    float ReadClock() override { return ReadLocalClock(); }
    void Reseed(float seed) override { m_generator.Reseed(seed); }
    float NextRandom() override { return m_generator.NextRandom(); }

private:
    Generator m_generator;
};

} // namespace rw
