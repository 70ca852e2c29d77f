/*
 * Works out the exact probabilities of the guarded walk and tests simulated counts against them.
 * Stagger gives the move rule, FinalPositions steps the whole distribution through it one stagger
 * at a time, and Expect sums that distribution into counter probabilities and a mean distance.
 * PearsonChiSquare compares observed counter counts with those probabilities, pooling sparse
 * cells, and gets its p-value from the incomplete gamma routines below. Nothing here calls the
 * engine, so the check shares no code with what it checks.
 */
#include "stats/walkstats.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <numeric>

namespace rw::stats {

GridPoint Stagger(Mode mode, int a, GridPoint from, Field field)
{
    assert(a >= 1 && a <= 4);
    const bool open = field == Field::Open;
    GridPoint to = from;
    switch (a) {
    case 1:
        if (open || from.x < kGridHigh)
            ++to.x;
        break;
    case 2:
        if (open || from.y > kGridLow) {
            if (mode == Mode::Planar)
                --to.y;
            else
                ++to.x;
        }
        break;
    case 3:
        if (open || from.x > kGridLow)
            --to.x;
        break;
    case 4:
        if (open || from.y < kGridHigh) {
            if (mode == Mode::Planar)
                ++to.y;
            else
                --to.x;
        }
        break;
    }
    return to;
}

// Each stagger moves at most one square, so a side of 2 * staggers + 1 holds every reachable
// point; for 30 staggers that is 61 squares, low 15 - 30 = -15 to high 45 when kOrigin is 15.
FinalPositions::FinalPositions(Mode mode, int staggers, Field field)
    : m_mode(mode), m_field(field), m_staggers(staggers), m_side(2 * staggers + 1),
      m_p(static_cast<size_t>(m_side) * static_cast<size_t>(m_side), 0.0)
{
    assert(staggers >= 0);
    const auto index = [this](GridPoint p) {
        return static_cast<size_t>(p.y - low()) * static_cast<size_t>(m_side) + static_cast<size_t>(p.x - low());
    };
    m_p[index(GridPoint{})] = 1.0;
    std::vector<double> next(m_p.size());
    // A blocked stagger returns its starting point, so that quarter stays where it was; the total
    // probability stays 1 at every step.
    for (int step = 0; step < staggers; ++step) {
        std::fill(next.begin(), next.end(), 0.0);
        for (int y = low(); y <= high(); ++y) {
            for (int x = low(); x <= high(); ++x) {
                const double p = m_p[index({x, y})];
                if (p == 0.0)
                    continue;
                for (int a = 1; a <= 4; ++a)
                    next[index(Stagger(mode, a, {x, y}, field))] += p / 4.0;
            }
        }
        // After the swap m_p holds the new distribution; the old buffer is refilled with zeros at
        // the top of the next step.
        m_p.swap(next);
    }
}

double FinalPositions::Probability(int x, int y) const
{
    if (x < low() || x > high() || y < low() || y > high())
        return 0.0;
    return m_p[static_cast<size_t>(y - low()) * static_cast<size_t>(m_side) + static_cast<size_t>(x - low())];
}

int PlanarClassOfSquare(int n)
{
    assert(n >= 0);
    int j = 0;
    // Example: n = 8 gives j = 2, since 2 * 2 * 2 = 8 <= 8 but 2 * 3 * 3 = 18 > 8.
    while (2 * (j + 1) * (j + 1) <= n)
        ++j;
    return j < 15 ? j : -1;
}

int CounterIndex(Mode mode, GridPoint final)
{
    if (mode == Mode::Linear)
        return final.x >= 0 && final.x < kCounterCount ? final.x : -1;
    // Distances are taken from the grid origin, so a walker still at the origin gives a square of
    // 0, class 0.
    const int dx = final.x - kOrigin;
    const int dy = final.y - kOrigin;
    return PlanarClassOfSquare(dx * dx + dy * dy);
}

Expectation Expect(const FinalPositions& positions)
{
    Expectation e;
    for (int y = positions.low(); y <= positions.high(); ++y) {
        for (int x = positions.low(); x <= positions.high(); ++x) {
            const double p = positions.Probability(x, y);
            if (p == 0.0)
                continue;
            const int k = CounterIndex(positions.mode(), {x, y});
            (k >= 0 ? e.counters[static_cast<size_t>(k)] : e.uncounted) += p;
            // In linear mode Stagger never changes y, so dy is 0 and the distance is |x -
            // kOrigin|.
            const double dx = x - kOrigin;
            const double dy = y - kOrigin;
            e.distance += p * std::sqrt(dx * dx + dy * dy);
        }
    }
    return e;
}

namespace {

// Regularized lower incomplete gamma P(a, x) by its series; converges fast for x < a + 1.
double LowerGammaSeries(double a, double x)
{
    // Each term is the previous one times x / (a + n), giving x^n / (a (a + 1) ... (a + n)).
    double term = 1.0 / a;
    double sum = term;
    for (int n = 1; n < 1000; ++n) {
        term *= x / (a + n);
        sum += term;
        if (std::abs(term) < std::abs(sum) * 1e-16)
            break;
    }
    // The prefactor e^-x x^a / Gamma(a) is formed through logarithms, so large a or x cannot
    // overflow it.
    return sum * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

// Regularized upper incomplete gamma Q(a, x) by its continued fraction (modified Lentz);
// converges fast for x >= a + 1.
double UpperGammaFraction(double a, double x)
{
    constexpr double tiny = 1e-300;
    double b = x + 1.0 - a;
    double c = 1.0 / tiny;
    double d = 1.0 / b;
    double h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2.0;
        d = an * d + b;
        // The tiny floor keeps a zero denominator from dividing by zero in the Lentz recurrence.
        if (std::abs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::abs(c) < tiny)
            c = tiny;
        d = 1.0 / d;
        const double delta = d * c;
        h *= delta;
        if (std::abs(delta - 1.0) < 1e-16)
            break;
    }
    return h * std::exp(-x + a * std::log(x) - std::lgamma(a));
}

} // namespace

double ChiSquareUpperTail(double statistic, int degreesOfFreedom)
{
    if (degreesOfFreedom <= 0)
        return 1.0;
    if (std::isinf(statistic))
        return 0.0;
    if (statistic <= 0.0)
        return 1.0;
    // The chi-square tail with k degrees of freedom is Q(k / 2, s / 2); for s = 4 and k = 2, a = 1
    // and x = 2 is not below a + 1, so the continued fraction is used.
    const double a = degreesOfFreedom / 2.0;
    const double x = statistic / 2.0;
    return x < a + 1.0 ? 1.0 - LowerGammaSeries(a, x) : UpperGammaFraction(a, x);
}

ChiSquare PearsonChiSquare(std::span<const int64_t> observed, std::span<const double> probabilities, double minExpected)
{
    assert(observed.size() == probabilities.size());
    const auto total = static_cast<double>(std::accumulate(observed.begin(), observed.end(), int64_t{0}));
    // With no observations the default result stands: statistic 0, no degrees of freedom, p-value
    // 1.
    if (total == 0.0)
        return {};

    struct Cell {
        double observed;
        double expected;
    };
    std::vector<Cell> cells;
    Cell pool{0.0, 0.0};
    bool pooled = false;
    bool impossible = false;
    for (size_t k = 0; k < observed.size(); ++k) {
        const double o = static_cast<double>(observed[k]);
        const double e = probabilities[k] * total;
        // Zero-probability cells take no part in the statistic; a count in one only marks the
        // result impossible.
        if (probabilities[k] <= 0.0) {
            impossible = impossible || o > 0.0;
            continue;
        }
        if (e < minExpected) {
            pool.observed += o;
            pool.expected += e;
            pooled = true;
        } else {
            cells.push_back({o, e});
        }
    }
    if (pooled) {
        // The pool becomes its own cell when large enough, or when it is the only cell left.
        if (pool.expected >= minExpected || cells.empty()) {
            cells.push_back(pool);
        } else {
            auto smallest = std::min_element(cells.begin(), cells.end(),
                                             [](const Cell& l, const Cell& r) { return l.expected < r.expected; });
            smallest->observed += pool.observed;
            smallest->expected += pool.expected;
        }
    }

    ChiSquare result;
    // Degrees of freedom are set before the impossible case returns, so an infinite statistic
    // still reports them.
    result.degreesOfFreedom = std::max(0, static_cast<int>(cells.size()) - 1);
    if (impossible) {
        result.statistic = std::numeric_limits<double>::infinity();
        result.pValue = 0.0;
        return result;
    }
    for (const Cell& c : cells) {
        const double diff = c.observed - c.expected;
        result.statistic += diff * diff / c.expected;
    }
    result.pValue = ChiSquareUpperTail(result.statistic, result.degreesOfFreedom);
    return result;
}

} // namespace rw::stats
