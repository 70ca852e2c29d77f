#pragma once

#include "tools/kernels.h"
#include "tools/simulator.h"

namespace rw::sim {

// What the tests reach of the simulator beyond its interface.
struct SimulatorTestAccess {
    // The simulator's run control, to put it in a state from which no run can begin.
    static RunControl& control(Simulator& simulator) { return simulator.m_control; }

    // SimulateRuns with this replay in place of the plan's kernel's.
    static Totals SimulateRuns(const Plan& plan, ReplayFunction replay, const RunSink& onRun = {})
    {
        return ReplacedReplay::SimulateRuns(plan, replay, onRun, {});
    }

    // One stagger for every i by the kernel's own lanes (KernelMoves).
    static void Move(KernelId kernel, Mode mode, std::span<const int32_t> a, std::span<int32_t> x,
                     std::span<int32_t> y)
    {
        KernelMoves::Move(kernel, mode, a, x, y);
    }
};

} // namespace rw::sim
