// Compiled with -ffp-contract=off and without fast-math: the clock reading and the draw must round
// exactly as the engine's own code does. Each kernel carries the instruction set it needs in a
// target attribute; nothing here assumes more than x86-64's baseline of the processor it runs on.

#include "tools/kernels.h"

#include "engine/generator.h"
#include "engine/lanes.h"
#include "engine/walkrule.h"
#include "tools/schedule.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstring>

namespace rw::sim {

namespace {

// One run a lane, so one value of each type.
struct ScalarLanes {
    static constexpr int kLanes = 1;
    using U64 = uint64_t;
    using U32 = uint32_t;
    using I32 = int32_t;
    using F32 = float;
    using F64 = double;
};

// N runs a lane vector.
template <int N>
struct VectorLanes {
    static constexpr int kLanes = N;
    using U64 [[gnu::vector_size(8 * N)]] = uint64_t;
    using U32 [[gnu::vector_size(4 * N)]] = uint32_t;
    using I32 [[gnu::vector_size(4 * N)]] = int32_t;
    using F32 [[gnu::vector_size(4 * N)]] = float;
    using F64 [[gnu::vector_size(8 * N)]] = double;
};

template <class V, class T>
[[gnu::always_inline]] inline V Load(const T* from)
{
    V v;
    static_assert(sizeof v % sizeof(T) == 0);
    std::memcpy(&v, from, sizeof v);
    return v;
}

// Replays the schedule for kLanes * kGroup runs. The lanes of kGroup vectors advance together, and
// each walk goes in three passes, so that the hash chain of a run, where each stagger waits for the
// one before, is all that stays in sequence: first every stagger's seed term from its clock reading
// (known from the schedule), then the chain of reseeds and advances, then the draws and the moves.
template <class L, int kGroup, Mode kMode>
[[gnu::always_inline]] inline void ReplayGroup(const Schedule& schedule, const uint64_t* states,
                                               const int32_t* clockStarts, RunEnds* ends)
{
    using U64 = typename L::U64;
    using U32 = typename L::U32;
    using I32 = typename L::I32;
    using F32 = typename L::F32;
    using F64 = typename L::F64;
    constexpr int kLanes = L::kLanes;

    U64 state[kGroup];
    I32 start[kGroup];
    for (int g = 0; g < kGroup; ++g) {
        state[g] = Load<U64>(states + g * kLanes);
        start[g] = Load<I32>(clockStarts + g * kLanes);
    }
    U64 chain[kStaggersPerTrial][kGroup];
    size_t record = 0;
    for (const Walk& walk : schedule.walks) {
        const int32_t* offsets = schedule.staggerMs.data() + walk.firstStagger;
        const int staggers = walk.staggers;
        assert(staggers <= kStaggersPerTrial);
        for (int k = 0; k < staggers; ++k) {
#pragma GCC unroll 16
            for (int g = 0; g < kGroup; ++g) {
                const F32 reading = ClockReading<F32, F64>(TimeOfDayMs(start[g], offsets[k]));
                chain[k][g] = Generator::SeedTerm<U64>(LaneBits<U32>(reading));
            }
        }
        for (int k = 0; k < staggers; ++k) {
#pragma GCC unroll 16
            for (int g = 0; g < kGroup; ++g) {
                state[g] = Generator::Advanced(Generator::Reseeded(state[g], chain[k][g]));
                chain[k][g] = state[g];
            }
        }
        I32 x[kGroup];
        I32 y[kGroup];
        for (int g = 0; g < kGroup; ++g) {
            x[g] = I32{} + walk.startX;
            y[g] = I32{} + walk.startY;
        }
        for (int k = 0; k < staggers; ++k) {
#pragma GCC unroll 16
            for (int g = 0; g < kGroup; ++g) {
                const I32 a = DirectionOf<I32>(Generator::DrawOf<F32, I32>(chain[k][g]));
                x[g] = SideStep(a, x[g]);
                TakeDownward(kMode, Downward(a, y[g]), x[g], y[g]);
            }
        }
        if (walk.column == 0)
            continue;
        for (int g = 0; g < kGroup; ++g) {
            int32_t xs[kLanes];
            int32_t ys[kLanes];
            std::memcpy(xs, &x[g], sizeof xs);
            std::memcpy(ys, &y[g], sizeof ys);
            for (int lane = 0; lane < kLanes; ++lane)
                ends[g * kLanes + lane][record] = {static_cast<int8_t>(xs[lane]), static_cast<int8_t>(ys[lane])};
        }
        ++record;
    }
}

template <class L, int kGroup, Mode kMode>
[[gnu::always_inline]] inline void ReplayRuns(const Schedule& schedule, std::span<const uint64_t> states,
                                              std::span<const int32_t> clockStarts, std::span<RunEnds> ends)
{
    constexpr size_t kRuns = static_cast<size_t>(L::kLanes * kGroup);
    const size_t count = states.size();
    assert(clockStarts.size() == count && ends.size() == count);
    size_t i = 0;
    for (; i + kRuns <= count; i += kRuns)
        ReplayGroup<L, kGroup, kMode>(schedule, &states[i], &clockStarts[i], &ends[i]);
    if (i == count)
        return;
    // The last runs fill a group up, repeating the last of them.
    std::array<uint64_t, kRuns> lastStates;
    std::array<int32_t, kRuns> lastStarts;
    std::array<RunEnds, kRuns> lastEnds;
    for (size_t j = 0; j < kRuns; ++j) {
        lastStates[j] = states[std::min(i + j, count - 1)];
        lastStarts[j] = clockStarts[std::min(i + j, count - 1)];
    }
    ReplayGroup<L, kGroup, kMode>(schedule, lastStates.data(), lastStarts.data(), lastEnds.data());
    std::copy_n(lastEnds.begin(), count - i, &ends[i]);
}

template <class L, int kGroup>
[[gnu::always_inline]] inline void ReplayEitherMode(const Schedule& schedule, std::span<const uint64_t> states,
                                                    std::span<const int32_t> clockStarts, std::span<RunEnds> ends)
{
    if (schedule.mode == Mode::Planar)
        ReplayRuns<L, kGroup, Mode::Planar>(schedule, states, clockStarts, ends);
    else
        ReplayRuns<L, kGroup, Mode::Linear>(schedule, states, clockStarts, ends);
}

// Sixteen runs in plain 64-bit registers: enough independent chains to keep the multiplier busy.
void ReplayScalar(const Schedule& schedule, std::span<const uint64_t> states, std::span<const int32_t> clockStarts,
                  std::span<RunEnds> ends)
{
    ReplayEitherMode<ScalarLanes, 16>(schedule, states, clockStarts, ends);
}

// Eight runs a vector (two 256-bit registers of states), four vectors at a time. AVX2 has no 64-bit
// multiply; the compiler builds one from 32-bit ones.
[[gnu::target("avx2")]] void ReplayAvx2(const Schedule& schedule, std::span<const uint64_t> states,
                                        std::span<const int32_t> clockStarts, std::span<RunEnds> ends)
{
    ReplayEitherMode<VectorLanes<8>, 4>(schedule, states, clockStarts, ends);
}

// Sixteen runs a vector, four vectors at a time: the states fill two 512-bit registers, their 32-bit
// lanes one, so that comparisons go to mask registers. AVX-512 DQ multiplies 64-bit lanes (vpmullq).
[[gnu::target("avx512f,avx512dq,avx512vl,prefer-vector-width=512")]] void ReplayAvx512(const Schedule& schedule,
                                                              std::span<const uint64_t> states,
                                                              std::span<const int32_t> clockStarts,
                                                              std::span<RunEnds> ends)
{
    ReplayEitherMode<VectorLanes<16>, 4>(schedule, states, clockStarts, ends);
}

template <class L>
[[gnu::always_inline]] inline void Move(Mode mode, std::span<const int32_t> a, std::span<int32_t> x,
                                        std::span<int32_t> y)
{
    using I32 = typename L::I32;
    constexpr size_t kLanes = L::kLanes;
    assert(a.size() % kLanes == 0 && x.size() == a.size() && y.size() == a.size());
    for (size_t i = 0; i < a.size(); i += kLanes) {
        const I32 direction = Load<I32>(&a[i]);
        I32 laneX = Load<I32>(&x[i]);
        I32 laneY = Load<I32>(&y[i]);
        laneX = SideStep(direction, laneX);
        TakeDownward(mode, Downward(direction, laneY), laneX, laneY);
        std::memcpy(&x[i], &laneX, sizeof laneX);
        std::memcpy(&y[i], &laneY, sizeof laneY);
    }
}

void MoveScalar(Mode mode, std::span<const int32_t> a, std::span<int32_t> x, std::span<int32_t> y)
{
    Move<ScalarLanes>(mode, a, x, y);
}

[[gnu::target("avx2")]] void MoveAvx2(Mode mode, std::span<const int32_t> a, std::span<int32_t> x,
                                      std::span<int32_t> y)
{
    Move<VectorLanes<8>>(mode, a, x, y);
}

[[gnu::target("avx512f,avx512dq,avx512vl,prefer-vector-width=512")]] void MoveAvx512(
    Mode mode, std::span<const int32_t> a, std::span<int32_t> x, std::span<int32_t> y)
{
    Move<VectorLanes<16>>(mode, a, x, y);
}

} // namespace

void KernelMoves::Move(KernelId kernel, Mode mode, std::span<const int32_t> a, std::span<int32_t> x,
                       std::span<int32_t> y)
{
    assert(KernelAvailable(kernel));
    switch (kernel) {
    case KernelId::Engine:
    case KernelId::Scalar: MoveScalar(mode, a, x, y); break;
    case KernelId::Avx2: MoveAvx2(mode, a, x, y); break;
    case KernelId::Avx512: MoveAvx512(mode, a, x, y); break;
    }
}

CpuFeatures ThisProcessor()
{
    __builtin_cpu_init();
    CpuFeatures cpu;
    cpu.avx2 = __builtin_cpu_supports("avx2");
    cpu.avx512 = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512dq") &&
                 __builtin_cpu_supports("avx512vl");
    return cpu;
}

std::string_view KernelName(KernelId kernel)
{
    switch (kernel) {
    case KernelId::Engine: return "engine";
    case KernelId::Scalar: return "scalar";
    case KernelId::Avx2: return "avx2";
    case KernelId::Avx512: return "avx512";
    }
    return "?";
}

std::optional<KernelId> KernelNamed(std::string_view name)
{
    for (const KernelId kernel : {KernelId::Engine, KernelId::Scalar, KernelId::Avx2, KernelId::Avx512})
        if (KernelName(kernel) == name)
            return kernel;
    return std::nullopt;
}

std::string_view KernelNeeds(KernelId kernel)
{
    switch (kernel) {
    case KernelId::Avx2: return "AVX2";
    case KernelId::Avx512: return "AVX-512 (F, DQ and VL)";
    default: return "";
    }
}

bool KernelRuns(KernelId kernel, const CpuFeatures& cpu)
{
    switch (kernel) {
    case KernelId::Avx2: return cpu.avx2;
    case KernelId::Avx512: return cpu.avx512;
    default: return true;
    }
}

bool KernelAvailable(KernelId kernel)
{
    static const CpuFeatures cpu = ThisProcessor();
    return KernelRuns(kernel, cpu);
}

std::vector<KernelId> AvailableKernels()
{
    std::vector<KernelId> kernels;
    for (const KernelId kernel : {KernelId::Engine, KernelId::Scalar, KernelId::Avx2, KernelId::Avx512})
        if (KernelAvailable(kernel))
            kernels.push_back(kernel);
    return kernels;
}

KernelId BestKernel()
{
    return AvailableKernels().back();
}

ReplayFunction ReplayOf(KernelId kernel)
{
    switch (kernel) {
    case KernelId::Scalar: return ReplayScalar;
    case KernelId::Avx2: return ReplayAvx2;
    case KernelId::Avx512: return ReplayAvx512;
    default: return nullptr;
    }
}

} // namespace rw::sim
