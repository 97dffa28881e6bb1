#pragma once
// The base-2 logarithm and 2^x - 1 evaluated in WideFloat<N>, with a proven
// bound on their error. The callers decide the rounding from that bound and
// repeat with more limbs when it is not decided.
//
// Notation: p = 64N, u = 2^(1-p). Every WideFloat operation, and every stored
// constant truncated to N limbs, errs by less than 1.01 u relative (see
// wide_float.hpp); second-order terms in u are far below the margins kept.

#include <cstddef>
#include <cstdint>

#include "numeric/positive_normal.hpp"
#include "numeric/wide_constants.hpp"
#include "numeric/wide_float.hpp"

namespace zentob::numeric {

// An approximation is within this many units of its own last place of the true
// value. The analyses below give under 16 for either kernel; the rest is margin,
// costing 6 of the p bits.
inline constexpr std::uint64_t kernelErrorUlps = 64;
static_assert(kernelErrorUlps >= 16);

// How many terms past the first a power series in z needs, when z < 2^-zBits
// and the k-th term is below z^k / 2^(bitsOfDivisor(1) + ... + bitsOfDivisor(k)),
// for the omitted tail to stay below 2^-(p+1) of a sum that is at least 1.
template <typename DivisorBits>
constexpr int seriesTermsNeeded(int precisionBits, std::int64_t zBits, DivisorBits bitsOfDivisor) {
    int terms = 0;
    std::int64_t bits = 0;
    do {
        ++terms;
        bits += zBits + bitsOfDivisor(terms);
    } while (bits < precisionBits + 1);
    return terms - 1;
}

constexpr std::int64_t floorLog2(std::int64_t value) {
    std::int64_t result = 0;
    while (value >= 2) {
        value /= 2;
        ++result;
    }
    return result;
}

// log2(x) for x != 1 << k (which the caller answers exactly), as e + log2(m),
// m = x / 2^e in [sqrt(1/2), sqrt(2)), and
//   log2(m) = 2 log2(e) atanh(s) = 2 log2(e) s (1 + z/3 + z^2/5 + ...),
// s = (m - 1)/(m + 1), z = s^2 <= 0.0295 < 2^-5.
// Error: s errs by u (a single truncated division of exact integers), z by
// 3.01u. In the Horner step T_k = 1/(2k+1) + z T_(k+1) the part z T_(k+1) is at
// most z/(1-z) < 0.031 of T_k, so the errors settle at about 2.2u, plus under
// u/4 for the omitted tail. s T adds 2.01u, the constant and its product 2.02u:
// log2(m) is within 6.5u of itself. When e != 0, |log2 m| <= 1/2 <= |result|, so
// the final addition brings the total to 7.6u relative, i.e. under 16 units of
// the last place of the approximation.
template <std::size_t N>
constexpr WideFloat<N> log2Kernel(PositiveNormal x) {
    // The threshold is sqrt(2) * 2^63 rounded up; which side an argument this
    // close to sqrt(2) falls does not matter to the bounds.
    constexpr std::uint64_t sqrtTwoSignificand = 0xB504F333F9DE6485;
    constexpr UInt128 two63 = static_cast<UInt128>(1) << 63;
    constexpr UInt128 two64 = static_cast<UInt128>(1) << 64;
    std::int32_t wholePart = x.exponent;
    UInt128 numerator;
    UInt128 denominator;
    bool belowOne = false;
    if (x.significand < sqrtTwoSignificand) {
        // m = significand / 2^63 in [1, sqrt 2).
        numerator = x.significand - two63;
        denominator = x.significand + two63;
    } else {
        // m = significand / 2^64 in [sqrt(1/2), 1).
        wholePart += 1;
        numerator = two64 - x.significand;
        denominator = x.significand + two64;
        belowOne = true;
    }
    const WideFloat<N> s = ratio<N>(numerator, denominator, belowOne, 0);
    const WideFloat<N> z = multiply(s, s);

    const std::int64_t zBits = -(static_cast<std::int64_t>(z.exponent) + 1);
    const int terms = seriesTermsNeeded(WideFloat<N>::precisionBits, zBits, [](int) { return std::int64_t{0}; });
    WideFloat<N> sum = wideReciprocal<N>(static_cast<std::size_t>(2 * terms + 1));
    for (int k = terms - 1; k >= 0; --k) {
        sum = add(wideReciprocal<N>(static_cast<std::size_t>(2 * k + 1)), multiply(z, sum));
    }
    const WideFloat<N> logOfM = scaleByPowerOfTwo(multiply(multiply(s, sum), truncateTo<N>(wideLog2E)), 1);
    if (wholePart == 0) return logOfM;
    const bool negativeWhole = wholePart < 0;
    const auto wholeMagnitude = static_cast<std::uint64_t>(negativeWhole ? -static_cast<std::int64_t>(wholePart)
                                                                         : static_cast<std::int64_t>(wholePart));
    return add(wideFromInteger<N>(wholeMagnitude, negativeWhole, 0), logOfM);
}

// 2^x - 1 for 0 < x <= 1/2, as expm1(z) = z R(z) with z = x ln 2 <= 0.347 and
//   R(z) = 1 + z/2! + z^2/3! + ... = 1 + z/2 (1 + z/3 (1 + z/4 (...))).
// Error: z errs by 2.02u (the constant and the product; x itself is exact). In
// the Horner step T_j = 1 + z T_(j+1) / (j+1), j >= 1, the part added to 1 is
// under 0.21 of T_j; three operations and the error of z settle at about 2.4u,
// plus under u/2 for the omitted tail. The final product adds 1.01u: 6u relative
// in all, under 12 units of the last place. Nothing here loses relative accuracy
// for small x, so denormal results come out as accurate as any other.
template <std::size_t N>
constexpr WideFloat<N> exp2Minus1Kernel(PositiveNormal x) {
    const WideFloat<N> argument = wideFromInteger<N>(x.significand, false, x.exponent - 63);
    const WideFloat<N> z = multiply(argument, truncateTo<N>(wideLn2));

    // Term j of R is z^j / (j+1)!, and (j+1)! >= 2^(floor log2 2 + ... + floor log2 (j+1)).
    const std::int64_t zBits = -(static_cast<std::int64_t>(z.exponent) + 1);
    const int terms = seriesTermsNeeded(WideFloat<N>::precisionBits, zBits,
                                        [](int j) { return floorLog2(std::int64_t{j} + 1); });
    WideFloat<N> sum = wideFromInteger<N>(1, false, 0);
    const WideFloat<N> one = sum;
    for (int j = terms; j >= 1; --j) {
        sum = add(one, multiply(multiply(z, sum), wideReciprocal<N>(static_cast<std::size_t>(j + 1))));
    }
    return multiply(z, sum);
}

// The most terms either series takes at the widest precision, which the table
// of reciprocals must cover: z < 2^-5 for the logarithm, z < 2^-1 for 2^x - 1.
static_assert(2 * seriesTermsNeeded(64 * maxWideLimbs, 5, [](int) { return std::int64_t{0}; }) + 1 <=
              static_cast<int>(largestReciprocalDivisor));
static_assert(seriesTermsNeeded(64 * maxWideLimbs, 1, [](int j) { return floorLog2(std::int64_t{j} + 1); }) + 1 <=
              static_cast<int>(largestReciprocalDivisor));

}  // namespace zentob::numeric
