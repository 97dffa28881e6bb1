#pragma once
// Deciding the final rounding of an approximation whose error is bounded.
//
// If the true value lies within errorUlps units of the last place of the
// approximation, it lies between the approximation lowered and raised by that
// much. Rounding to nearest is monotonic, so when both of those ends round to
// the same extended value, so does the true value, whatever it is. Both ends are
// rounded by roundAndPack itself, so the decision is made at the place where the
// result is actually rounded: bit 63 for normal results, higher up for denormals.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "numeric/extended.hpp"
#include "numeric/wide_float.hpp"

namespace zentob::numeric {

namespace detail {

// |value| moved by `units` units of its last place, down or up. The result is
// exact: lowered it may lose its leading bit (roundAndPack renormalises), raised
// past 2^p it is shifted right with the lost bit kept as sticky.
template <std::size_t N>
constexpr UnroundedValue offsetByUnits(const WideFloat<N>& value, std::uint64_t units, bool raise) {
    WideFloat<N> moved = value;
    bool lostBit = false;
    std::uint64_t carry = units;
    for (std::size_t i = 0; i < N && carry != 0; ++i) {
        const std::uint64_t before = moved.limbs[i];
        if (raise) {
            moved.limbs[i] = before + carry;
            carry = moved.limbs[i] < before ? 1 : 0;
        } else {
            moved.limbs[i] = before - carry;
            carry = before < carry ? 1 : 0;
        }
    }
    if (raise && carry != 0) {
        lostBit = (moved.limbs[0] & 1) != 0;
        shiftRight(moved.limbs, 1);
        moved.limbs[N - 1] |= std::uint64_t{1} << 63;
        moved.exponent += 1;
    }
    return toUnroundedValue(moved, lostBit);
}

}  // namespace detail

// The correctly rounded extended value of any number within errorUlps units of
// the last place of `approximation`, or nothing when they do not all round
// alike. `approximation` must be nonzero and errorUlps below 2^63.
template <std::size_t N>
constexpr std::optional<Extended> roundIfDecided(const WideFloat<N>& approximation, std::uint64_t errorUlps) {
    assert(!approximation.isZero() && errorUlps < (std::uint64_t{1} << 63));
    const Extended lower = roundAndPack(detail::offsetByUnits(approximation, errorUlps, false),
                                        Rounding::toNearestEven);
    const Extended upper = roundAndPack(detail::offsetByUnits(approximation, errorUlps, true),
                                        Rounding::toNearestEven);
    if (lower == upper) return lower;
    return std::nullopt;
}

}  // namespace zentob::numeric
