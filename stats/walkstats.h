#pragma once

// Exact probabilities of the guarded walk and the chi-square test that compares a simulation
// with them. Independent of the engine on purpose: the simulator's counts are checked against
// numbers that share no code with the engine that produced them.

#include "engine/walkdisplay.h"
#include "engine/walkfield.h"
#include "engine/walkstate.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace rw::stats {

// The walker's position after one stagger in direction a (1..4) from grid position (x, y):
// the move rule with its guards. Planar: 1 right, 2 up, 3 left, 4 down, each only inside
// 1..30. Linear: 1 and 3 move along x inside 1..30; 2 and 4 move along x without bound,
// because their guards test y, which stays at the origin. On the open field there are no
// guards: every stagger moves.
struct GridPoint {
    int x = kOrigin;
    int y = kOrigin;
    friend bool operator==(const GridPoint&, const GridPoint&) = default;
};
GridPoint Stagger(Mode mode, int a, GridPoint from, Field field = Field::Edged);

// The probability of every final position after a number of staggers from the origin, each
// of the four directions drawn with probability 1/4. Computed by stepping the whole
// distribution one stagger at a time, so it is exact up to double rounding. It steps every square
// a walk of that length could reach, edges or not: the plain reference for a few dozen staggers;
// theory.h works out the same numbers far faster.
class FinalPositions {
public:
    explicit FinalPositions(Mode mode, int staggers = kStaggersPerTrial, Field field = Field::Edged);

    Mode mode() const { return m_mode; }
    Field field() const { return m_field; }
    int staggers() const { return m_staggers; }

    // Grid coordinates, origin at (15, 15); 0 for a position that cannot be reached.
    double Probability(int x, int y) const;
    double Probability(GridPoint p) const { return Probability(p.x, p.y); }

    // The square that holds every reachable position: low..high in both coordinates.
    int low() const { return kOrigin - m_staggers; }
    int high() const { return kOrigin + m_staggers; }

private:
    Mode m_mode;
    Field m_field;
    int m_staggers;
    int m_side;
    std::vector<double> m_p; // m_side * m_side, row-major by y
};

// Counter index 0..30 of a final position, or -1 when no counter counts it.
// Linear: the grid x when 0 <= x <= 30. Planar: the class of the squared distance
// (PlanarClassOfSquare).
int CounterIndex(Mode mode, GridPoint final);

// Planar class in whole numbers: the largest j with 2 j^2 <= n, where n is the squared shown
// distance; -1 when that j is 15 or more (n = 450 is the only reachable such value).
int PlanarClassOfSquare(int n);

// What one trial contributes on average.
struct Expectation {
    std::array<double, kCounterCount> counters{}; // probability that a trial lands in dosu(k)
    double uncounted = 0.0;                       // probability that it lands in none
    double distance = 0.0;                        // mean final distance from the origin
};
Expectation Expect(const FinalPositions& positions);

// Pearson's chi-square of observed counts against the probabilities of the same cells.
// Cells whose expected count is below minExpected are pooled into one cell (and that pool, if
// still too small, into the smallest other cell), so sparse tails do not dominate. A cell of
// probability 0 with a nonzero count makes the statistic infinite.
struct ChiSquare {
    double statistic = 0.0;
    int degreesOfFreedom = 0;
    double pValue = 1.0; // probability of a statistic at least this large under the probabilities
};
ChiSquare PearsonChiSquare(std::span<const int64_t> observed, std::span<const double> probabilities,
                           double minExpected = 5.0);

// Upper tail of the chi-square distribution: P(X >= statistic) with the given degrees of freedom.
double ChiSquareUpperTail(double statistic, int degreesOfFreedom);

} // namespace rw::stats
