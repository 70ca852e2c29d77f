#pragma once

// Arithmetic written once for one value and for a vector of values (the GCC and Clang vector
// extensions, which the simulator's batched kernels use, one run a lane). Operators work on both
// alike; what differs is written here: conversions, and comparisons, which give bool for one value
// and a lane mask (every bit set, or none) for a vector.
//
// The engine's pure rules built on these are always inlined: a kernel compiled for a wider
// instruction set takes them in whole at every optimisation level, so no vector ever crosses a call
// between code for different instruction sets, whose calling conventions for vectors differ.

#include <type_traits>

namespace rw {

// Each lane converted as static_cast converts one value (rounding to nearest, truncating towards
// zero from floating point to integer, dropping high bits from a wider integer).
template <class To, class From>
[[gnu::always_inline]] constexpr To LaneCast(From value)
{
    if constexpr (std::is_arithmetic_v<From>)
        return static_cast<To>(value);
    else
        return __builtin_convertvector(value, To);
}

// The same bits read as another type of the same size (std::bit_cast, lane by lane).
template <class To, class From>
[[gnu::always_inline]] constexpr To LaneBits(From value)
{
    static_assert(sizeof(To) == sizeof(From));
    return __builtin_bit_cast(To, value);
}

// 1 in the lanes where a comparison holds, 0 in the others.
template <class Condition>
[[gnu::always_inline]] constexpr auto OneIf(Condition condition)
{
    if constexpr (std::is_same_v<Condition, bool>)
        return static_cast<int>(condition);
    else
        return -condition;
}

} // namespace rw
