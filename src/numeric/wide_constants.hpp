#pragma once
// The constants of the logarithm and exponential kernels, to the widest
// precision they are ever evaluated at (6 limbs, 384 bits), each truncated
// toward zero so that truncating it again to fewer limbs is still within one
// unit of the last kept place of the true value.

#include <array>
#include <cstddef>
#include <cstdint>

#include "numeric/wide_float.hpp"

namespace zentob::numeric {

inline constexpr std::size_t maxWideLimbs = 6;

// ln 2 = 1.0110001... * 2^-1.
inline constexpr WideFloat<maxWideLimbs> wideLn2{
    false, -1,
    {0x559552FB4AFA1B10, 0xE7B876206DEBAC98, 0x8A0D175B8BAAFA2B,
     0x40F343267298B62D, 0xC9E3B39803F2F6AF, 0xB17217F7D1CF79AB}};

// log2 e = 1/ln 2 = 1.0111000... * 2^0.
inline constexpr WideFloat<maxWideLimbs> wideLog2E{
    false, 0,
    {0x24D92F75C16BE0B3, 0xDE1C43F755176CD6, 0x8B25166CD1A13247,
     0xEB577AA8DD695A58, 0xBE87FED0691D3E88, 0xB8AA3B295C17F0BB}};

// 1/d for d = 1 .. largestReciprocalDivisor, for the series coefficients
// (1/(2k+1) of the arctanh series, 1/j of the exponential). They are rational,
// so the table is computed by the compiler instead of being written out.
inline constexpr std::size_t largestReciprocalDivisor = 200;

namespace detail {

// The long division below takes each base-2^64 digit as two base-2^32 ones in
// 64-bit arithmetic, which holds while a remainder, below the divisor, shifted
// by 32 bits still fits. A 128-bit division would give the same digits, but on
// a 32-bit target it is a two-word division that the compiler evaluates slowly,
// in every file that includes this table.
static_assert(largestReciprocalDivisor < (std::uint64_t{1} << 32));

// 1/divisor (at most largestReciprocalDivisor) truncated to N limbs: its
// base-2^64 digits by long division, one limb beyond the N kept so that
// normalising (fewer than 64 leading zero bits) still leaves N full limbs.
template <std::size_t N>
constexpr WideFloat<N> reciprocalOf(std::uint64_t divisor) {
    if (divisor == 1) return wideFromInteger<N>(1, false, 0);
    std::array<std::uint64_t, N + 1> fraction{};  // 0.fraction[N] fraction[N-1] ...
    std::uint64_t remainder = 1;
    for (std::size_t i = N + 1; i-- > 0;) {
        const std::uint64_t upperDividend = remainder << 32;
        const std::uint64_t upperDigit = upperDividend / divisor;
        const std::uint64_t lowerDividend = (upperDividend % divisor) << 32;
        fraction[i] = (upperDigit << 32) | (lowerDividend / divisor);
        remainder = lowerDividend % divisor;
    }
    std::int32_t exponent = -1;
    const std::size_t zeros = countLeadingZeros(fraction);
    shiftLeft(fraction, zeros);
    exponent -= static_cast<std::int32_t>(zeros);
    WideFloat<N> result;
    result.exponent = exponent;
    for (std::size_t i = 0; i < N; ++i) result.limbs[i] = fraction[i + 1];
    return result;
}

}  // namespace detail

inline constexpr auto wideReciprocals = [] {
    std::array<WideFloat<maxWideLimbs>, largestReciprocalDivisor + 1> table{};
    for (std::size_t d = 1; d <= largestReciprocalDivisor; ++d) {
        table[d] = detail::reciprocalOf<maxWideLimbs>(d);
    }
    return table;
}();

template <std::size_t N>
constexpr WideFloat<N> wideReciprocal(std::size_t divisor) {
    return truncateTo<N>(wideReciprocals[divisor]);
}

}  // namespace zentob::numeric
