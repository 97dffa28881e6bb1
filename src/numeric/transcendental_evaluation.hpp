#pragma once
// Argument screening and the precision ladder behind log2 and exp2Minus1.
// Each kernel runs at the first precision of the ladder; when its error bound
// leaves the rounding undecided it runs again at the next. The ladder is a
// template argument so that tests can start it low enough to see every step.

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "numeric/extended.hpp"
#include "numeric/rounding_decision.hpp"
#include "numeric/transcendental_kernels.hpp"
#include "numeric/wide_float.hpp"

namespace zentob::numeric {

struct TracedResult {
    Extended value;
    std::size_t limbsUsed = 0;  // 0: answered without a series (special or exact)
    bool decided = true;        // false only if the widest precision was still undecided
};

struct Log2Kernel {
    template <std::size_t N>
    static constexpr WideFloat<N> at(PositiveNormal x) { return log2Kernel<N>(x); }
};

struct Exp2Minus1Kernel {
    template <std::size_t N>
    static constexpr WideFloat<N> at(PositiveNormal x) { return exp2Minus1Kernel<N>(x); }
};

template <typename Kernel, std::size_t First, std::size_t... Wider>
constexpr TracedResult evaluateCorrectlyRounded(PositiveNormal x) {
    const WideFloat<First> approximation = Kernel::template at<First>(x);
    if (const std::optional<Extended> rounded = roundIfDecided(approximation, kernelErrorUlps)) {
        return {*rounded, First, true};
    }
    if constexpr (sizeof...(Wider) > 0) {
        return evaluateCorrectlyRounded<Kernel, Wider...>(x);
    } else {
        // Undecided with hundreds of bits to spare would need the true value
        // within 2^-370 of a midpoint; the nearest rounding of the approximation
        // is then the best answer there is.
        return {roundAndPack(toUnroundedValue(approximation), Rounding::toNearestEven), First, false};
    }
}

// For finite nonzero x (pseudo-denormals included; unsupported encodings are refused before).
constexpr PositiveNormal normalisedPositive(Extended x) {
    assert(hasValue(x) && !signBit(x));
    return unpack(x).magnitude;
}

template <std::size_t... Ladder>
constexpr TracedResult log2Traced(Extended x) {
    if (!hasValue(x)) return {resultWithoutValue(x), 0, true};
    if (exponentField(x) == maxExponentField) return {signBit(x) ? defaultNaN() : x, 0, true};
    if (x.significand == 0) return {infinity(true), 0, true};
    if (signBit(x)) return {defaultNaN(), 0, true};
    const PositiveNormal normalised = normalisedPositive(x);
    if (normalised.significand == integerBit) return {fromInt32(normalised.exponent), 0, true};
    return evaluateCorrectlyRounded<Log2Kernel, Ladder...>(normalised);
}

template <std::size_t... Ladder>
constexpr TracedResult exp2Minus1Traced(Extended x) {
    if (!hasValue(x)) return {resultWithoutValue(x), 0, true};
    if (exponentField(x) != maxExponentField && x.significand == 0) return {x, 0, true};  // either zero, as it is
    if (signBit(x) || exponentField(x) == maxExponentField) return {defaultNaN(), 0, true};
    const PositiveNormal normalised = normalisedPositive(x);
    const bool aboveOneHalf = normalised.exponent > -1 || (normalised.exponent == -1 && normalised.significand != integerBit);
    if (aboveOneHalf) return {defaultNaN(), 0, true};
    return evaluateCorrectlyRounded<Exp2Minus1Kernel, Ladder...>(normalised);
}

// The ladder of the program: 128 bits leave 58 bits between the 64-bit result
// with its error bound and the approximation's last place, so they decide all
// but about one argument in 2^57; 384 bits the rest. A first rung of three
// limbs decided no more in practice and cost half as much again.
inline constexpr std::size_t firstLimbs = 2;
inline constexpr std::size_t fallbackLimbs = 6;

// The program's log2 and 2^x - 1 on that ladder, correctly rounded (to nearest,
// ties to even, 64-bit significand): the x87 instructions and the C library's
// long double functions are not, so neither is used. Constant expressions, so
// that the compiler evaluates them where the argument is a constant.
// log2: every positive finite x; -infinity for a zero, +infinity for
// +infinity, the default NaN for a negative argument.
// exp2Minus1: 0 <= x <= 0.5, a zero returned as it is; the default NaN for any
// other argument (negative, above 0.5, infinite).
// A NaN or unsupported argument follows the rule of extended.hpp.
constexpr Extended log2OnLadder(Extended x) { return log2Traced<firstLimbs, fallbackLimbs>(x).value; }
constexpr Extended exp2Minus1OnLadder(Extended x) { return exp2Minus1Traced<firstLimbs, fallbackLimbs>(x).value; }

}  // namespace zentob::numeric
