#include "engine/walkengine.h"

#include "engine/numbertext.h"

#include <cassert>
#include <cmath>
#include <numbers>

namespace rw {

namespace {

// T(k) = k * sqrt(2), formed in double and rounded to float, for k = 1..15. kyori is the double
// distance rounded to float as well, so a distance of exactly k * sqrt(2) meets a threshold equal to
// itself and opens class k. A comparison in double, or floor(d / sqrt(2)), puts several of these
// boundary distances one class too low. std::numbers::sqrt2 is the correctly rounded double, the
// same value std::sqrt(2.0) gives, and lets the table be built at compile time.
constexpr std::array<float, kPlanarClasses + 1> kThresholds = [] {
    std::array<float, kPlanarClasses + 1> t{};
    for (int k = 1; k <= kPlanarClasses; ++k)
        t[static_cast<size_t>(k)] = static_cast<float>(k * std::numbers::sqrt2);
    return t;
}();

} // namespace

int PlanarClass(double distance)
{
    const auto kyori = static_cast<float>(distance);
    for (int k = 1; k <= kPlanarClasses; ++k) {
        if (kyori < kThresholds[static_cast<size_t>(k)])
            return k - 1;
    }
    return -1; // shown (+15, +15), n = 450: not below T(15)
}

WalkEngine::WalkEngine(WalkDisplay& display, RandomSource& random)
    : m_display(display)
    , m_random(random)
{
}

void WalkEngine::LoadStartValues()
{
    m_state.x = kOrigin;
    m_state.y = kOrigin;
    m_state.ct = 0;
    m_state.s = 0.0f;
    ClearCounters();
}

void WalkEngine::AdvanceTrial()
{
    assert(m_state.ct < kTrialsPerRun);
    ++m_state.ct;
    m_trialUnderWay = true;
}

void WalkEngine::PrepareTrial()
{
    m_state.x = kOrigin;
    m_state.y = kOrigin;
    m_state.caunt = 0;
    ShowWalker();
    m_display.ShowStaggerCount(SmallIntegerText(m_state.caunt));
}

void WalkEngine::StaggerTick()
{
    WalkState& w = m_state;
    if (w.caunt >= kStaggersPerTrial) {
        RecordTrial();
        return;
    }

    m_random.Reseed(m_random.ReadClock());
    const float r = m_random.NextRandom();
    assert(r >= 0.0f && r < 1.0f);
    const int a = DirectionOf<int>(r);
    w.a = static_cast<int16_t>(a);

    // The moves are worked out as 0 or 1 steps rather than branches on the direction, which is
    // random and would mispredict most of the time; only the question of the mode stays a branch.
    int x = SideStep(a, static_cast<int>(w.x));
    int y = w.y;
    if (const int downward = Downward(a, y); downward != 0)
        TakeDownward(m_display.SelectedMode(), downward, x, y);
    w.x = static_cast<int16_t>(x);
    w.y = static_cast<int16_t>(y);

    ShowWalker();
    m_display.ShowStaggerCount(SmallIntegerText(w.caunt + 1));
    ++w.caunt;
}

void WalkEngine::ShowWalker()
{
    m_display.MoveSprite(static_cast<float>(m_state.x), m_state.y);
    m_display.ShowX(SmallIntegerText(m_state.x - kOrigin));
    m_display.ShowY(SmallIntegerText(m_state.y - kOrigin));
}

void WalkEngine::RecordTrial()
{
    WalkState& w = m_state;
    assert(w.ct >= 1 && w.ct <= kTrialsPerRun);

    m_display.StopStaggerTimer();
    m_trialUnderWay = false;
    const TrialRecord record = RecordOf(w.x, w.y);
    m_display.SetTableCell(TableRow::xz, w.ct, record.xz);
    m_display.SetTableCell(TableRow::yz, w.ct, record.yz);
    m_display.SetTableCell(TableRow::kr, w.ct, record.kr);

    // Summed in double, stored in float; averaged in float.
    w.s = static_cast<float>(static_cast<double>(w.s) + record.distance);
    const float average = w.s / static_cast<float>(w.ct);
    m_display.ShowAverage(OneDecimalText(average));

    const Mode mode = m_display.SelectedMode();
    ++m_recordedTrials;
    if (mode == Mode::Planar)
        w.kyori = static_cast<float>(record.distance);
    if (const int k = CounterOf(mode, w.x, record.distance); k >= 0)
        m_dosu[static_cast<size_t>(k)] += 1.0f;
}

void WalkEngine::ClearCounters()
{
    m_dosu.fill(0.0f);
    m_recordedTrials = 0;
}

void WalkEngine::ResetExperiment()
{
    WalkState& w = m_state;
    ClearCounters();
    m_trialUnderWay = false;
    w.x = kOrigin;
    w.y = kOrigin;
    w.ct = 0;
    w.caunt = 0;
    w.s = 0.0f;
    ShowWalker();
    m_display.ShowStaggerCount(SmallIntegerText(w.caunt));
    m_display.ShowTrialNumber(SmallIntegerText(w.ct));
    m_display.ShowAverage({});
    for (w.i = 1; w.i <= kTrialsPerRun; ++w.i) {
        m_display.SetTableCell(TableRow::xz, w.i, {});
        m_display.SetTableCell(TableRow::yz, w.i, {});
        m_display.SetTableCell(TableRow::kr, w.i, {});
    }
}

} // namespace rw
