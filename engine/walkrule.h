#pragma once

// The stagger rule and the trial record as pure functions: WalkEngine applies them to the walk
// state, and the simulator's batched kernels to many runs at once, one run a lane (see lanes.h for
// the lane types; I32 holds 32-bit integers, F32 single precision).

#include "engine/lanes.h"
#include "engine/numbertext.h"
#include "engine/walkdisplay.h"
#include "engine/walkstate.h"

#include <array>
#include <cmath>
#include <string_view>

namespace rw {

// The direction of a stagger from its draw r, 0 <= r < 1: a = floor(4 r) + 1, from 1 to 4.
template <class I32, class F32>
[[gnu::always_inline]] constexpr I32 DirectionOf(F32 r)
{
    return LaneCast<I32>(4.0f * r) + 1;
}

// The move rule. Each direction has a guard, and a stagger whose guard fails still counts.
// Directions 1 and 3 move x right or left within 1..30, whatever the mode:
template <class I32>
[[gnu::always_inline]] constexpr I32 SideStep(I32 a, I32 x)
{
    return x + (OneIf(a == 1) & OneIf(x < kGridHigh)) - (OneIf(a == 3) & OneIf(x > kGridLow));
}

// Directions 2 and 4 test y: +1 for 4 when y < 30, -1 for 2 when y > 1, 0 otherwise. Only a
// stagger that passes here asks the mode (TakeDownward).
template <class I32>
[[gnu::always_inline]] constexpr I32 Downward(I32 a, I32 y)
{
    return (OneIf(a == 4) & OneIf(y < kGridHigh)) - (OneIf(a == 2) & OneIf(y > kGridLow));
}

// Where a step that passed the guard of 2 or 4 goes: down the y axis in planar mode, the other
// way along x in linear mode. In linear mode y stays at the origin, so those guards always pass.
template <class I32>
[[gnu::always_inline]] constexpr void TakeDownward(Mode mode, I32 downward, I32& x, I32& y)
{
    if (mode == Mode::Planar)
        y += downward;
    else
        x -= downward;
}

// The planar classes: class k, counted in dosu(k), holds the final distances from k*sqrt(2)
// (included) to (k + 1)*sqrt(2) (excluded), for k = 0..14. The one reachable distance beyond them,
// 15*sqrt(2) at shown (+15, +15), is counted nowhere; dosu(15)..dosu(30) stay 0 in planar mode.
inline constexpr int kPlanarClasses = 15;

// The classes as a teacher writes them, class k at index k.
inline constexpr std::array<std::string_view, kPlanarClasses> kPlanarClassLabels{
    "0〜√2",      "√2〜2√2",    "2√2〜3√2",   "3√2〜4√2",   "4√2〜5√2",
    "5√2〜6√2",   "6√2〜7√2",   "7√2〜8√2",   "8√2〜9√2",   "9√2〜10√2",
    "10√2〜11√2", "11√2〜12√2", "12√2〜13√2", "13√2〜14√2", "14√2〜15√2",
};

// Class of a planar final distance: the counter index 0..kPlanarClasses - 1, or -1 when it is
// counted nowhere. Uses the single-precision comparison chain kyori < k*sqrt(2) (threshold rounded
// to float).
int PlanarClass(double distance);

// The record of a trial that ended at grid position (x, y).
struct TrialRecord {
    std::string_view xz; // shown x, the integer text of x - 15
    std::string_view yz; // shown y
    ShortText kr;        // the one-decimal text of the distance
    double distance;     // from the origin, in double precision
};

inline TrialRecord RecordOf(int x, int y)
{
    const int dx = x - kOrigin;
    const int dy = y - kOrigin;
    // The sum of squares is a whole number up to 900, exact in double.
    const double distance = std::sqrt(static_cast<double>(dx * dx + dy * dy));
    return {SmallIntegerText(dx), SmallIntegerText(dy), OneDecimalText(distance), distance};
}

// The frequency counter a trial counts in, 0..30, or -1 when none: in linear mode the final x when
// 0 <= x <= 30, in planar mode the class of the final distance.
inline int CounterOf(Mode mode, int x, double distance)
{
    if (mode == Mode::Linear)
        return x >= 0 && x < kCounterCount ? x : -1;
    return PlanarClass(distance);
}

} // namespace rw
