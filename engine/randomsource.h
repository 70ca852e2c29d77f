#pragma once

namespace rw {

// Time of day and random numbers for the staggers.
class RandomSource {
public:
    virtual ~RandomSource() = default;

    // Seconds since local midnight, with the fraction of a second.
    virtual float ReadClock() = 0;
    // Mixes the seed into the generator (the engine reseeds before every stagger).
    virtual void Reseed(float seed) = 0;
    // Uniform on [0, 1).
    virtual float NextRandom() = 0;
};

} // namespace rw
