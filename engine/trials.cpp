#include "engine/trials.h"

#include "engine/walkrule.h"

#include <cassert>

namespace rw {

namespace {

template <Mode kMode, Field kField>
void Walk(int staggers, Generator& generator, std::span<WalkEnd> ends)
{
    constexpr int origin = kOrigin;
    for (WalkEnd& end : ends) {
        int x = origin;
        int y = origin;
        for (int k = 0; k < staggers; ++k) {
            const int a = DirectionOf<int>(generator.NextRandom());
            if constexpr (kField == Field::Edged) {
                x = SideStep(a, x);
                TakeDownward(kMode, Downward(a, y), x, y);
            } else {
                // No edge is ever in reach: every stagger moves the walker as the rule moves it
                // from the origin, in the middle of the field, where each guard passes.
                x += SideStep(a, origin) - origin;
                TakeDownward(kMode, Downward(a, origin), x, y);
            }
        }
        end = {static_cast<int16_t>(x), static_cast<int16_t>(y)};
    }
}

template <Mode kMode>
void WalkOn(Field field, int staggers, Generator& generator, std::span<WalkEnd> ends)
{
    if (field == Field::Edged)
        Walk<kMode, Field::Edged>(staggers, generator, ends);
    else
        Walk<kMode, Field::Open>(staggers, generator, ends);
}

} // namespace

void MakeTrials(Mode mode, Field field, int staggers, Generator& generator, std::span<WalkEnd> ends)
{
    assert(staggers >= 0 && staggers <= kMaxStaggers);
    if (mode == Mode::Planar)
        WalkOn<Mode::Planar>(field, staggers, generator, ends);
    else
        WalkOn<Mode::Linear>(field, staggers, generator, ends);
}

} // namespace rw
