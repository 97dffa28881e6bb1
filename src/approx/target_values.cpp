#include "approx/target_values.hpp"

#include <array>
#include <cassert>
#include <utility>

#include "numeric/transcendental_evaluation.hpp"

namespace zentob::approx {

namespace {

using numeric::Extended;
using numeric::Rounding;

// Beyond this the power of two over- or underflows whatever the significand.
constexpr std::int32_t powerOfTwoBound = 1 << 20;

// An integral extended value as a power of two for scaling, clamped to the range
// where scaling still means something.
constexpr std::int32_t integralToScale(Extended integral) {
    if (numeric::isNaN(integral)) return 0;
    const std::uint64_t magnitude = numeric::integralMagnitude(integral);
    const auto scale =
        magnitude < std::uint64_t{powerOfTwoBound} ? static_cast<std::int32_t>(magnitude) : powerOfTwoBound;
    return numeric::signBit(integral) ? -scale : scale;
}

// 2^y: the integer part k toward minus infinity, then (2^(f/2))^2 for the
// fraction f, so that 2^x - 1 only ever sees arguments from 0 to 0.5.
constexpr Extended powerOfTwo(Extended y) {
    const Extended one = numeric::fromInt32(1);
    const Extended k = numeric::roundToIntegral(y, Rounding::towardMinusInfinity);
    const Extended f = numeric::subtract(y, k);
    const Extended t = numeric::exp2Minus1OnLadder(numeric::scaleByPowerOfTwo(f, -1));
    const Extended u = numeric::add(t, one);
    const Extended v = numeric::multiply(u, u);
    return numeric::scaleByPowerOfTwo(v, integralToScale(k));
}

// base^exponent for a positive finite base: 1 for the exponent 0 (no
// logarithm formed), otherwise 2^(log2(base) |exponent|), and its reciprocal
// for a negative exponent.
constexpr Extended integerPower(Extended base, std::int32_t exponent) {
    const Extended one = numeric::fromInt32(1);
    if (exponent == 0) return one;
    const Extended log2OfBase = numeric::log2OnLadder(base);
    const Extended magnitude = numeric::absolute(numeric::fromInt32(exponent));
    const Extended y = numeric::multiply(log2OfBase, magnitude);
    const Extended r = powerOfTwo(y);
    return exponent < 0 ? numeric::divide(one, r) : r;
}

// e^argument for an integral argument.
constexpr Extended exponential(Extended argument) {
    if (numeric::isZero(argument)) return numeric::fromInt32(1);
    // A negative argument needs no reciprocal: k is negative and f still lies in [0, 1).
    return powerOfTwo(numeric::multiply(argument, log2e));
}

// The power of choice 1 or 2 as the program forms it, rounded once to a double.
constexpr double powerTarget(std::int32_t menuChoice, std::int32_t operand) {
    return numeric::toDouble(menuChoice == 1 ? integerPower(pi, operand) : exponential(numeric::fromInt32(operand)));
}

// The powers for every operand the dialogue's two-character field can deliver,
// by the very functions above, run once by the compiler rather than once per
// search. Each is a constant of its own, so that no one evaluation grows long.
constexpr std::int32_t firstTabulatedOperand = -9;
constexpr std::int32_t lastTabulatedOperand = 99;

template <std::int32_t menuChoice, std::int32_t operand>
constexpr double tabulatedPower = powerTarget(menuChoice, operand);

template <std::int32_t menuChoice, std::int32_t... offsets>
constexpr std::array<double, sizeof...(offsets)> powerTable(std::integer_sequence<std::int32_t, offsets...>) {
    return {tabulatedPower<menuChoice, firstTabulatedOperand + offsets>...};
}

constexpr auto tabulatedOperands =
    std::make_integer_sequence<std::int32_t, lastTabulatedOperand - firstTabulatedOperand + 1>{};
constexpr auto piPowers = powerTable<1>(tabulatedOperands);
constexpr auto ePowers = powerTable<2>(tabulatedOperands);

}  // namespace

Extended squareRoot(Extended argument) {
    if (numeric::isZero(argument)) return numeric::zero(false);
    if (numeric::signBit(argument)) return numeric::defaultNaN();
    return numeric::squareRoot(argument);
}

bool isOutsideDomain(std::int32_t menuChoice, std::int32_t operand) { return menuChoice == 3 && operand < 0; }

double computeTargetGeneral(std::int32_t menuChoice, std::int32_t operand) {
    assert(menuChoice >= 1 && menuChoice <= 3);
    if (menuChoice == 3) return numeric::toDouble(approx::squareRoot(numeric::fromInt32(operand)));
    return powerTarget(menuChoice, operand);
}

double computeTarget(std::int32_t menuChoice, std::int32_t operand) {
    assert(menuChoice >= 1 && menuChoice <= 3);
    if (menuChoice != 3 && operand >= firstTabulatedOperand && operand <= lastTabulatedOperand) {
        const auto index = static_cast<std::size_t>(operand - firstTabulatedOperand);
        return menuChoice == 1 ? piPowers[index] : ePowers[index];
    }
    return computeTargetGeneral(menuChoice, operand);
}

}  // namespace zentob::approx
