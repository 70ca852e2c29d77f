// The worst cases of theory_bench.cpp timed with the standard clock alone, so that the same program
// runs as WebAssembly (bench/theory/wasm.sh) and natively: the fastest of 7 rounds, in ms.

#include "stats/theory.h"

#include "engine/generator.h"
#include "engine/trials.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using namespace rw;

template <class Work>
double Fastest(Work&& work)
{
    double best = 1e300;
    for (int round = 0; round < 7; ++round) {
        const auto start = std::chrono::steady_clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

const char* NameOf(Mode mode)
{
    return mode == Mode::Planar ? "planar" : "linear";
}

} // namespace

int main()
{
    double sink = 0.0;
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        // The first redraw at 1000 staggers: both fields' distributions and both laws from nothing.
        const double first = Fastest([&] {
            for (const Field field : {Field::Edged, Field::Open}) {
                sink += stats::TheoryOf(mode, field, kMaxStaggers).meanDistance;
                stats::MeanDistanceLaw law(mode, field);
                sink += law.UpTo(kMaxStaggers)[kMaxStaggers];
            }
        });
        // Any later redraw at 1000 staggers: the laws are kept.
        const double later = Fastest([&] {
            for (const Field field : {Field::Edged, Field::Open})
                sink += stats::TheoryOf(mode, field, kMaxStaggers).meanDistance;
        });
        std::printf("%s: first redraw at 1000 staggers %.2f ms, a later one %.2f ms\n", NameOf(mode), first, later);
    }
    for (const Mode mode : {Mode::Planar, Mode::Linear}) {
        for (const Field field : {Field::Edged, Field::Open}) {
            Generator generator(1);
            std::vector<WalkEnd> ends(2040);
            const double trials = Fastest([&] {
                MakeTrials(mode, field, kMaxStaggers, generator, ends);
                sink += ends[0].x;
            });
            std::printf("%s, %s: 2040 trials of 1000 staggers %.2f ms\n", NameOf(mode),
                        field == Field::Edged ? "edged" : "open", trials);
        }
    }
    return sink == 0.0; // keeps the work from being optimised away
}
