#pragma once

// The batched kernels: each replays a run's schedule (schedule.h) for many runs at once, one run a
// lane, with the engine's own rules (the generator's steps in engine/generator.h, the stagger rule
// in engine/walkrule.h). Which one runs is chosen at run time from what the processor offers.

#include "tools/simulator.h"

#include <optional>
#include <string_view>
#include <vector>

namespace rw::sim {

// What a kernel needs of the processor beyond x86-64's baseline.
struct CpuFeatures {
    bool avx2 = false;
    bool avx512 = false; // AVX-512 F, DQ and VL
};

CpuFeatures ThisProcessor();

std::string_view KernelName(KernelId kernel); // "engine", "scalar", "avx2", "avx512"
std::optional<KernelId> KernelNamed(std::string_view name);
// What the kernel needs, for a message: "AVX2", "AVX-512 (F, DQ and VL)", or "" for none.
std::string_view KernelNeeds(KernelId kernel);

bool KernelRuns(KernelId kernel, const CpuFeatures& cpu);
bool KernelAvailable(KernelId kernel); // on this processor
// Every kernel this processor can run, the engine first, then from the narrowest to the widest.
std::vector<KernelId> AvailableKernels();
// The fastest kernel this processor can run.
KernelId BestKernel();

// The kernel's replay; nullptr for the engine, which makes its runs one at a time.
ReplayFunction ReplayOf(KernelId kernel);

// One stagger in direction a[i] from (x[i], y[i]) for every i, made by the kernel's own lanes (a
// batched kernel), or by one value at a time (the engine). Only the tests of the move rule reach it
// (SimulatorTestAccess, tests/tools).
class KernelMoves {
    friend struct SimulatorTestAccess;
    static void Move(KernelId kernel, Mode mode, std::span<const int32_t> a, std::span<int32_t> x,
                     std::span<int32_t> y);
};

} // namespace rw::sim
