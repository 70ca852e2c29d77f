#pragma once

// What theory says of a trial of any number of staggers up to 1000, on the main window's field,
// whose edges stop the walker, or on an open field: the exact distribution of where it ends, its
// mean distance, and the mean distance against the number of staggers (the square-root law).
// Exact up to double rounding, and quick enough to be worked out again whenever a pupil changes
// the number of staggers. Like walkstats.h, it shares no code with the engine it checks: the move
// rule is walkstats.h's Stagger.

#include "stats/walkstats.h"

#include "engine/walkdisplay.h"
#include "engine/walkfield.h"
#include "engine/walkstate.h"

#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <vector>

namespace rw::stats {

// The class of a squared distance n (shown x squared plus shown y squared) in classes sqrt(2)
// wide: the largest j with 2 j^2 <= n. Unlike PlanarClassOfSquare, without an upper bound: class
// j holds the distances from j sqrt(2) (included) to (j + 1) sqrt(2). Precondition: n >= 0.
int DistanceClassOfSquare(int64_t n);

// One trial of `staggers` staggers from the origin, each direction drawn with probability 1/4.
struct Theory {
    Mode mode = Mode::Planar;
    Field field = Field::Edged;
    int staggers = 0;

    // The main window's counters: the probability that a trial lands in dosu(k), and in none.
    std::array<double, kCounterCount> counters{};
    double uncounted = 0.0;

    // The final distance from the origin; in linear mode that is |x|, as y stays at the origin.
    double meanDistance = 0.0;
    double meanSquareDistance = 0.0; // on the open field the number of staggers, in either mode
    // The mean shown final x. 0 wherever the walk is symmetric; with edges it is not quite, since
    // the field's shown x runs from -14 to +15.
    double meanX = 0.0;

    // Planar mode: the probability of each class of the final distance (DistanceClassOfSquare),
    // from class 0 to the farthest of nonzero probability. Empty in linear mode.
    std::vector<double> distanceClasses;
    // Linear mode: the probability of each shown final x, from lowestX up to the highest x of
    // nonzero probability; on the open field every other one is 0 (the parity of the staggers).
    // Empty in planar mode.
    int lowestX = 0;
    std::vector<double> finalX;

    double RootMeanSquareDistance() const { return std::sqrt(meanSquareDistance); }
    // The standard deviation of the final distance (planar) or of |x| (linear).
    double SdDistance() const;
    // The part of it the simulator's report and the chart marks use.
    Expectation expectation() const { return {counters, uncounted, meanDistance}; }
};

// Precondition: 0 <= staggers <= kMaxStaggers. With the edges and 30 staggers, every number is
// bit for bit what FinalPositions and Expect give: the edged walk is stepped in the same order.
// A few milliseconds at most for 1000 staggers (bench/theory/theory_bench.cpp).
Theory TheoryOf(Mode mode, Field field, int staggers = kStaggersPerTrial);

namespace detail {
class Walker;
}

// The mean distance (planar) or mean |x| (linear) after n staggers, for every n: what the chart of
// the square-root law draws. Keeps what it has worked out, so asking again, or for fewer staggers,
// costs nothing, and asking for more only steps on from where it stopped. The value for n is
// the meanDistance of TheoryOf(mode, field, n), bit for bit.
class MeanDistanceLaw {
public:
    MeanDistanceLaw(Mode mode, Field field);
    ~MeanDistanceLaw();
    MeanDistanceLaw(MeanDistanceLaw&&) noexcept;
    MeanDistanceLaw& operator=(MeanDistanceLaw&&) noexcept;

    Mode mode() const { return m_mode; }
    Field field() const { return m_field; }

    // The means for n = 0 to upTo, at index n. Precondition: 0 <= upTo <= kMaxStaggers. The view
    // holds until the next call that asks for more.
    std::span<const double> UpTo(int upTo);

private:
    Mode m_mode;
    Field m_field;
    std::unique_ptr<detail::Walker> m_walker;
    std::vector<double> m_means;
};

} // namespace rw::stats
