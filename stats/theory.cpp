#include "stats/theory.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cstdint>

namespace rw::stats {

int DistanceClassOfSquare(int64_t n)
{
    assert(n >= 0);
    // 2 j^2 <= n exactly when j^2 <= floor(n / 2): the whole square root of n / 2, which the
    // rounded one misses by at most one either way.
    const int64_t half = n / 2;
    auto j = static_cast<int64_t>(std::sqrt(static_cast<double>(half)));
    while (j * j > half)
        --j;
    while ((j + 1) * (j + 1) <= half)
        ++j;
    return static_cast<int>(j);
}

double Theory::SdDistance() const
{
    return std::sqrt(std::max(0.0, meanSquareDistance - meanDistance * meanDistance));
}

namespace {

// A pair of the open planar walk's two independent walks (see Walker) weighing less than this is
// left out of its mean distance. Fewer than 2^20 pairs (1001 squared) weigh less than 2^-70
// together, and at a distance of at most 1000 < 2^10 they move a mean of 1 or more (the mean after
// one stagger) by less than 2^-60, far below its last bit. It spares the thousand means of the law
// most of their n^2 / 8 terms: some 12 n are left.
constexpr double kNegligible = 0x1p-90;

// The distances sqrt((u^2 + v^2) / 2) of the pairs the open planar mean takes in, worked out once
// for every n. u and v have the parity of n; for parity p, u = 2a + p and v = 2b + p. A pair is
// taken in only if C(n, k) / 2^n >= 2^-90 for both, and C(n, k) / C(n, n / 2) <= exp(-v^2 / 2n),
// so v^2 <= 2 n 90 ln 2 < 125 n, and v < 354 for n up to 1000.
class PairDistances {
public:
    static constexpr int kSide = 178; // a and b from 0 to 177: u and v up to 355

    PairDistances() : m_table(2 * kSide * kSide)
    {
        for (int p = 0; p < 2; ++p) {
            for (int a = 0; a < kSide; ++a) {
                for (int b = 0; b < kSide; ++b) {
                    const int64_t u = 2 * a + p;
                    const int64_t v = 2 * b + p;
                    m_table[static_cast<size_t>((p * kSide + a) * kSide + b)] =
                        std::sqrt(static_cast<double>((u * u + v * v) / 2));
                }
            }
        }
    }

    // The distances of u = 2a + p from v = 2b + p, for b from 0 up.
    const double* Row(int parity, int a) const
    {
        assert(a >= 0 && a < kSide);
        return m_table.data() + static_cast<size_t>((parity * kSide + a) * kSide);
    }

private:
    std::vector<double> m_table;
};

// The mean distance of the open planar walk from its binomial row (Walker).
double OpenPlanarMeanDistance(std::span<const double> row, int n)
{
    static const PairDistances distances;
    // The pairs u <= v, both >= 0, stand for all: the signs of u and v, and u and v swapped,
    // give the same distance. k = (n + 1) / 2 is the first with u = 2k - n >= 0, and from there on
    // the row falls, so once a pair is negligible so is every one farther out.
    const int half = (n + 1) / 2;
    const int parity = n % 2;
    double sum = 0.0;
    int end = n + 1; // past the last v taken in with this u
    for (int i = half; i <= n && row[static_cast<size_t>(i)] >= 0x1p-45; ++i) {
        const double bu = row[static_cast<size_t>(i)];
        const double least = kNegligible / bu;
        while (end > i + 1 && row[static_cast<size_t>(end - 1)] < least)
            --end;
        assert(end <= i + 1 || end - 1 - half < PairDistances::kSide);
        const double* d = distances.Row(parity, i - half); // v = 2j - n at d[j - half]
        // The pairs with v > u, in four sums, so that the additions need not wait for each other.
        double f[4] = {0.0, 0.0, 0.0, 0.0};
        int j = i + 1;
        for (; j + 3 < end; j += 4) {
            for (int l = 0; l < 4; ++l)
                f[l] += row[static_cast<size_t>(j + l)] * d[j + l - half];
        }
        for (; j < end; ++j)
            f[0] += row[static_cast<size_t>(j)] * d[j - half];
        const double farther = (f[0] + f[1]) + (f[2] + f[3]);
        // Weights: 2 for each sign of a nonzero u or v, 2 for swapping u < v. u = v is at
        // distance u.
        const int64_t u = 2 * i - n;
        const double wu = u > 0 ? 2.0 : 1.0;
        sum += bu * wu * (bu * wu * static_cast<double>(u) + 4.0 * farther);
    }
    return sum;
}

} // namespace

namespace detail {

// The distribution after some number of staggers, stepped one stagger at a time.
//
// With the edges, the probability of every square of a box that holds all the walker can reach:
// the field's 30 x 30 squares in planar mode, in linear mode the row of x from 15 - reach to
// 15 + reach. Each step gathers, for every square, a quarter of the probability of each square
// that one stagger (Stagger) takes there, in the order in which FinalPositions scatters them, so
// that both give the same numbers bit for bit.
//
// On the open field, the binomial row of C(n, k) / 2^n, k = 0..n, from which either mode follows.
// Linear: every stagger is +1 (directions 1, 2) or -1 (3, 4), so x = 2k - n. Planar: u = x + y and
// v = x - y each go +1 or -1 at every stagger, the four pairs of signs one for each direction, so
// they are two independent such walks and (u, v) = (2k - n, 2l - n) has the product of their
// probabilities; x^2 + y^2 = (u^2 + v^2) / 2.
class Walker {
public:
    Walker(Mode mode, Field field, int reach) : m_mode(mode), m_field(field)
    {
        assert(reach >= 0 && reach <= kMaxStaggers);
        if (field == Field::Open) {
            m_row.reserve(static_cast<size_t>(reach) + 1);
            m_row.push_back(1.0);
            return;
        }
        if (mode == Mode::Planar) {
            m_low = {kGridLow, kGridLow};
            m_high = {kGridHigh, kGridHigh};
        } else {
            m_low = {kOrigin - reach, kOrigin};
            m_high = {kOrigin + reach, kOrigin};
        }
        m_width = m_high.x - m_low.x + 1;
        const size_t cells = static_cast<size_t>(m_width) * static_cast<size_t>(m_high.y - m_low.y + 1);
        m_p.assign(cells, 0.0);
        m_next.assign(cells, 0.0);
        m_distance.resize(cells);
        m_p[Index(GridPoint{})] = 1.0;

        // The sources of each square, in the order of the squares they come from (by rows, then
        // columns) and of the directions: the order of FinalPositions' sums.
        std::vector<int32_t> count(cells + 1, 0);
        const auto eachMove = [&](auto&& visit) {
            for (int y = m_low.y; y <= m_high.y; ++y) {
                for (int x = m_low.x; x <= m_high.x; ++x) {
                    for (int a = 1; a <= 4; ++a) {
                        const GridPoint to = Stagger(mode, a, {x, y}, field);
                        if (Inside(to)) // a square at the box's end reached only after `reach` staggers
                            visit(Index({x, y}), Index(to));
                    }
                }
            }
        };
        eachMove([&](size_t, size_t to) { ++count[to + 1]; });
        for (size_t c = 0; c < cells; ++c)
            count[c + 1] += count[c];
        m_sourceStart = count;
        m_sources.resize(static_cast<size_t>(count[cells]));
        eachMove([&](size_t from, size_t to) { m_sources[static_cast<size_t>(count[to]++)] = static_cast<int32_t>(from); });

        for (int y = m_low.y; y <= m_high.y; ++y) {
            for (int x = m_low.x; x <= m_high.x; ++x) {
                const double dx = x - kOrigin;
                const double dy = y - kOrigin;
                m_distance[Index({x, y})] = std::sqrt(dx * dx + dy * dy);
            }
        }
    }

    int staggers() const { return m_staggers; }

    void Step()
    {
        ++m_staggers;
        if (m_field == Field::Open) {
            // C(n, k) = C(n - 1, k - 1) + C(n - 1, k), halved, from the top down in place.
            m_row.push_back(0.0);
            for (size_t k = m_row.size() - 1; k > 0; --k)
                m_row[k] = (m_row[k - 1] + m_row[k]) / 2.0;
            m_row[0] /= 2.0;
            return;
        }
        // Only the squares within reach: the others hold 0 in both buffers.
        const GridPoint low = ReachLow();
        const GridPoint high = ReachHigh();
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const size_t c = Index({x, y});
                double sum = 0.0;
                for (int32_t s = m_sourceStart[c]; s < m_sourceStart[c + 1]; ++s)
                    sum += m_p[static_cast<size_t>(m_sources[static_cast<size_t>(s)])] / 4.0;
                m_next[c] = sum;
            }
        }
        m_p.swap(m_next);
    }

    double MeanDistance() const
    {
        const int n = m_staggers;
        if (m_field == Field::Open) {
            if (m_mode == Mode::Planar)
                return OpenPlanarMeanDistance(m_row, n);
            double sum = 0.0;
            for (int k = 0; k <= n; ++k)
                sum += m_row[static_cast<size_t>(k)] * std::abs(2 * k - n);
            return sum;
        }
        // Square by square as Expect adds them up.
        double sum = 0.0;
        const GridPoint low = ReachLow();
        const GridPoint high = ReachHigh();
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const size_t c = Index({x, y});
                sum += m_p[c] * m_distance[c];
            }
        }
        return sum;
    }

    // Everything but the mode, the field and the staggers.
    void Describe(Theory& t) const
    {
        if (m_field == Field::Edged)
            DescribeBox(t);
        else if (m_mode == Mode::Linear)
            DescribeOpenLine(t);
        else
            DescribeOpenPlane(t);
        t.meanDistance = MeanDistance();
        // Trailing classes and x too unlikely for a double are no use to anyone.
        const auto trim = [](std::vector<double>& v) {
            while (!v.empty() && v.back() == 0.0)
                v.pop_back();
        };
        trim(t.distanceClasses);
        trim(t.finalX);
        const auto firstX = std::find_if(t.finalX.begin(), t.finalX.end(), [](double p) { return p != 0.0; });
        t.lowestX += static_cast<int>(firstX - t.finalX.begin());
        t.finalX.erase(t.finalX.begin(), firstX);
    }

private:
    size_t Index(GridPoint p) const
    {
        return static_cast<size_t>(p.y - m_low.y) * static_cast<size_t>(m_width) + static_cast<size_t>(p.x - m_low.x);
    }
    bool Inside(GridPoint p) const
    {
        return p.x >= m_low.x && p.x <= m_high.x && p.y >= m_low.y && p.y <= m_high.y;
    }
    // The squares the walker can stand on after m_staggers staggers: within that many of the
    // origin along each axis, and inside the box.
    GridPoint ReachLow() const
    {
        return {std::max(m_low.x, kOrigin - m_staggers), std::max(m_low.y, kOrigin - m_staggers)};
    }
    GridPoint ReachHigh() const
    {
        return {std::min(m_high.x, kOrigin + m_staggers), std::min(m_high.y, kOrigin + m_staggers)};
    }

    void DescribeBox(Theory& t) const
    {
        const GridPoint low = ReachLow();
        const GridPoint high = ReachHigh();
        if (m_mode == Mode::Planar) {
            t.distanceClasses.assign(static_cast<size_t>(DistanceClassOfSquare(2 * kOrigin * kOrigin)) + 1, 0.0);
        } else {
            t.lowestX = low.x - kOrigin;
            t.finalX.assign(static_cast<size_t>(high.x - low.x + 1), 0.0);
        }
        // In the order of Expect and of the class pool's sums.
        for (int y = low.y; y <= high.y; ++y) {
            for (int x = low.x; x <= high.x; ++x) {
                const double p = m_p[Index({x, y})];
                if (p == 0.0)
                    continue;
                const int k = CounterIndex(m_mode, {x, y});
                (k >= 0 ? t.counters[static_cast<size_t>(k)] : t.uncounted) += p;
                const double dx = x - kOrigin;
                const double dy = y - kOrigin;
                t.meanSquareDistance += p * (dx * dx + dy * dy);
                t.meanX += p * dx;
                if (m_mode == Mode::Planar) {
                    const int n = (x - kOrigin) * (x - kOrigin) + (y - kOrigin) * (y - kOrigin);
                    t.distanceClasses[static_cast<size_t>(DistanceClassOfSquare(n))] += p;
                } else {
                    t.finalX[static_cast<size_t>(x - low.x)] += p;
                }
            }
        }
    }

    void DescribeOpenLine(Theory& t) const
    {
        const int n = m_staggers;
        t.lowestX = -n;
        t.finalX.assign(static_cast<size_t>(2 * n + 1), 0.0);
        for (int k = 0; k <= n; ++k) {
            const double p = m_row[static_cast<size_t>(k)];
            const int x = 2 * k - n;
            t.finalX[static_cast<size_t>(2 * k)] = p;
            const int k31 = CounterIndex(Mode::Linear, {kOrigin + x, kOrigin});
            (k31 >= 0 ? t.counters[static_cast<size_t>(k31)] : t.uncounted) += p;
            t.meanSquareDistance += p * x * x;
            t.meanX += p * x;
        }
    }

    void DescribeOpenPlane(Theory& t) const
    {
        const int n = m_staggers;
        t.distanceClasses.assign(static_cast<size_t>(DistanceClassOfSquare(int64_t{n} * n)) + 1, 0.0);
        // The pairs u <= v, both >= 0, as in OpenPlanarMeanDistance, down to the smallest
        // probability a double holds in full: below DBL_MIN a product would only slow the sums.
        for (int i = (n + 1) / 2; i <= n && m_row[static_cast<size_t>(i)] >= 0x1p-511; ++i) {
            const double bu = m_row[static_cast<size_t>(i)];
            const int64_t u = 2 * i - n;
            const double least = DBL_MIN / bu;
            // The sums that take in most of the pairs are made row by row first, which keeps
            // their rounding near that of one row.
            double uncounted = 0.0;
            double squares = 0.0;
            for (int j = i; j <= n && m_row[static_cast<size_t>(j)] >= least; ++j) {
                const int64_t v = 2 * j - n;
                const double weight = (u > 0 ? 2.0 : 1.0) * (v > 0 ? 2.0 : 1.0) * (j > i ? 2.0 : 1.0);
                const double p = bu * m_row[static_cast<size_t>(j)] * weight;
                const int64_t square = (u * u + v * v) / 2;
                const int c = DistanceClassOfSquare(square);
                (c < kPlanarCounters ? t.counters[static_cast<size_t>(c)] : uncounted) += p;
                t.distanceClasses[static_cast<size_t>(c)] += p;
                squares += p * static_cast<double>(square);
            }
            t.uncounted += uncounted;
            t.meanSquareDistance += squares;
        }
        // x -> -x with y kept is a symmetry of the open field: the mean x is 0.
        t.meanX = 0.0;
    }

    // The classes the main window counts in planar mode: dosu(0) to dosu(14).
    static constexpr int kPlanarCounters = 15;

    Mode m_mode;
    Field m_field;
    int m_staggers = 0;

    // Open field.
    std::vector<double> m_row;

    // Edged field: the box, each square's sources, its distance from the origin, and the
    // probabilities now and after the next stagger.
    GridPoint m_low;
    GridPoint m_high;
    int m_width = 1;
    std::vector<int32_t> m_sourceStart;
    std::vector<int32_t> m_sources;
    std::vector<double> m_distance;
    std::vector<double> m_p;
    std::vector<double> m_next;
};

} // namespace detail

Theory TheoryOf(Mode mode, Field field, int staggers)
{
    assert(staggers >= 0 && staggers <= kMaxStaggers);
    detail::Walker walker(mode, field, staggers);
    for (int n = 0; n < staggers; ++n)
        walker.Step();
    Theory t;
    t.mode = mode;
    t.field = field;
    t.staggers = staggers;
    walker.Describe(t);
    return t;
}

MeanDistanceLaw::MeanDistanceLaw(Mode mode, Field field)
    : m_mode(mode), m_field(field), m_walker(std::make_unique<detail::Walker>(mode, field, kMaxStaggers))
{
    m_means.reserve(kMaxStaggers + 1);
    m_means.push_back(0.0);
}

MeanDistanceLaw::~MeanDistanceLaw() = default;
MeanDistanceLaw::MeanDistanceLaw(MeanDistanceLaw&&) noexcept = default;
MeanDistanceLaw& MeanDistanceLaw::operator=(MeanDistanceLaw&&) noexcept = default;

std::span<const double> MeanDistanceLaw::UpTo(int upTo)
{
    assert(upTo >= 0 && upTo <= kMaxStaggers);
    while (m_walker->staggers() < upTo) {
        m_walker->Step();
        m_means.push_back(m_walker->MeanDistance());
    }
    return std::span<const double>(m_means).first(static_cast<size_t>(upTo) + 1);
}

} // namespace rw::stats
