#pragma once
// The scale factors 10^m by which a double is brought to 18 digits, made at
// compile time by the very same binary powering the figures have always used:
// p = 1, b = 10; for each bit of m from the lowest, p = p * b when the bit is set,
// b = b * b while higher bits remain; every product cut toward zero to 64 bits.
// The cuts make 10^32 and above fall a little short of the true power, and the
// printed digits depend on that shortfall, so the factors must not be computed
// any better than this.

#include <array>
#include <cstddef>

#include "numeric/extended.hpp"

namespace zentob::console {

// The smallest subnormal double needs 10^341, the largest double 10^-291.
inline constexpr int largestScalePower = 341;

namespace scale_detail {

constexpr auto buildScaleFactors() {
    using numeric::Extended;
    using numeric::Rounding;

    // b after j squarings: 10^(2^j), for every bit a power up to 341 can have.
    constexpr std::size_t squaringCount = 9;
    std::array<Extended, squaringCount> squares{};
    squares[0] = numeric::fromInt32(10);
    for (std::size_t j = 1; j < squaringCount; ++j) {
        squares[j] = numeric::multiply(squares[j - 1], squares[j - 1], Rounding::towardZero);
    }

    // p after the bits of m below its highest bit is the factor for m without
    // that bit, so each factor is one product away from an earlier one.
    std::array<Extended, largestScalePower + 1> factors{};
    factors[0] = numeric::fromInt32(1);
    for (std::size_t m = 1; m < factors.size(); ++m) {
        std::size_t highest = 0;
        while ((m >> (highest + 1)) != 0) {
            ++highest;
        }
        const std::size_t rest = m - (std::size_t{1} << highest);
        factors[m] = rest == 0 ? squares[highest]
                               : numeric::multiply(factors[rest], squares[highest], Rounding::towardZero);
    }
    return factors;
}

}  // namespace scale_detail

inline constexpr auto binaryPoweredTens = scale_detail::buildScaleFactors();

}  // namespace zentob::console
