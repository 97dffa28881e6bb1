#pragma once
// Operand generators and helpers shared by the tests of the software extended real
// (extended_x87_test.cpp, extended_mpfr_test.cpp).

#include <bit>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <utility>

#include "numeric/extended.hpp"

namespace zentob::numeric::testing {

inline std::string describe(Extended x) {
    char text[40];
    std::snprintf(text, sizeof text, "%04X:%016llX", x.signExponent, static_cast<unsigned long long>(x.significand));
    return text;
}

inline std::string describeDouble(double d) {
    char text[24];
    std::snprintf(text, sizeof text, "%016llX", static_cast<unsigned long long>(std::bit_cast<std::uint64_t>(d)));
    return text;
}

// The comparison of every agreement test: bit for bit, except that for a NaN result
// it is enough that both are NaN.
inline bool sameResult(Extended expected, Extended actual) {
    if (isNaN(expected) || isNaN(actual)) return isNaN(expected) && isNaN(actual);
    return expected == actual;
}

inline bool sameDouble(double expected, double actual) {
    const bool expectedNaN = expected != expected;  // NOLINT: deliberate NaN test
    const bool actualNaN = actual != actual;
    if (expectedNaN || actualNaN) return expectedNaN && actualNaN;
    return std::bit_cast<std::uint64_t>(expected) == std::bit_cast<std::uint64_t>(actual);
}

inline constexpr Rounding allRoundings[] = {Rounding::toNearestEven, Rounding::towardZero,
                                            Rounding::towardMinusInfinity};

inline const char* roundingName(Rounding r) {
    switch (r) {
        case Rounding::toNearestEven: return "toNearestEven";
        case Rounding::towardZero: return "towardZero";
        case Rounding::towardMinusInfinity: return "towardMinusInfinity";
    }
    return "?";
}

enum class Operation { add, subtract, multiply, divide, squareRoot, roundToIntegral };

inline const char* operationName(Operation op) {
    switch (op) {
        case Operation::add: return "add";
        case Operation::subtract: return "subtract";
        case Operation::multiply: return "multiply";
        case Operation::divide: return "divide";
        case Operation::squareRoot: return "squareRoot";
        case Operation::roundToIntegral: return "roundToIntegral";
    }
    return "?";
}

inline Extended apply(Operation op, Extended a, Extended b, Rounding r) {
    switch (op) {
        case Operation::add: return add(a, b, r);
        case Operation::subtract: return subtract(a, b, r);
        case Operation::multiply: return multiply(a, b, r);
        case Operation::divide: return divide(a, b, r);
        case Operation::squareRoot: return squareRoot(a, r);
        case Operation::roundToIntegral: return roundToIntegral(a, r);
    }
    return defaultNaN();
}

inline constexpr int bias = extendedExponentBias;
inline constexpr int minNormal = 1 - bias;  // unbiased exponent of the smallest normal

// Builds the canonical extended value nearest below (truncating) sign * sig * 2^(e - 63),
// sig with bit 63 set: a normal number, or a denormal when e is below the normal
// range (a nonzero result is kept nonzero by falling back to the smallest denormal).
inline Extended makeValue(bool negative, int e, std::uint64_t sig) {
    const std::uint16_t sign = negative ? 0x8000 : 0;
    if (e > bias) return Extended{static_cast<std::uint16_t>(sign | 0x7FFE), sig};
    if (e >= minNormal) return Extended{static_cast<std::uint16_t>(sign | (e + bias)), sig};
    const int shift = minNormal - e;
    std::uint64_t denormal = shift >= 64 ? 0 : sig >> shift;
    if (denormal == 0) denormal = 1;
    return Extended{sign, denormal};
}

inline int unbiasedExponent(Extended x) {
    // For a normal number; the denormals are counted at the smallest normal's scale.
    const int field = x.signExponent & 0x7FFF;
    return (field == 0 ? minNormal : field - bias) - std::countl_zero(x.significand);
}

class OperandGenerator {
public:
    explicit OperandGenerator(std::uint64_t seed) : engine_(seed) {}

    std::uint64_t bits() { return engine_(); }
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
    bool chance(int percent) { return uniform(0, 99) < percent; }

    // A significand with bit 63 set, in one of several shapes: random, with many
    // trailing zeros (exact results and ties), runs of ones (carries), sparse.
    std::uint64_t significand() {
        std::uint64_t s = bits();
        switch (uniform(0, 5)) {
            case 0:
            case 1: break;
            case 2: {
                const int zeros = uniform(0, 63);
                s = zeros == 0 ? s : (s >> zeros) << zeros;
                break;
            }
            case 3: s = ~(std::uint64_t{1} << uniform(0, 63)) & (~std::uint64_t{0} << uniform(0, 12)); break;
            case 4: s = (std::uint64_t{1} << uniform(0, 63)) | (std::uint64_t{1} << uniform(0, 63)); break;
            default: s |= ~std::uint64_t{0} >> uniform(1, 63) >> 1 << 1; break;
        }
        return s | (std::uint64_t{1} << 63);
    }

    Extended special() {
        static const Extended values[] = {
            Extended{0x0000, 0},                              // +0
            Extended{0x8000, 0},                              // -0
            Extended{0x7FFF, 0x8000'0000'0000'0000},          // +inf
            Extended{0xFFFF, 0x8000'0000'0000'0000},          // -inf
            Extended{0xFFFF, 0xC000'0000'0000'0000},          // default NaN
            Extended{0x7FFF, 0xC000'0000'0000'1234},          // quiet NaN with payload
            Extended{0x7FFF, 0x8000'0000'0000'0001},          // signalling NaN
            Extended{0x0000, 1},                              // smallest denormal
            Extended{0x8000, 1},
            Extended{0x0000, 0x7FFF'FFFF'FFFF'FFFF},          // largest denormal
            Extended{0x8000, 0x4000'0000'0000'0000},
            Extended{0x0001, 0x8000'0000'0000'0000},          // smallest normal
            Extended{0x8001, 0x8000'0000'0000'0001},
            Extended{0x7FFE, 0xFFFF'FFFF'FFFF'FFFF},          // largest finite
            Extended{0xFFFE, 0xFFFF'FFFF'FFFF'FFFF},
            Extended{0x7FFE, 0x8000'0000'0000'0000},
            Extended{0x3FFF, 0x8000'0000'0000'0000},          // 1
            Extended{0xBFFF, 0x8000'0000'0000'0000},          // -1
            Extended{0x3FFE, 0x8000'0000'0000'0000},          // 0.5
            Extended{0x403E, 0x8000'0000'0000'0000},          // 2^63
            Extended{0x403D, 0xFFFF'FFFF'FFFF'FFFF},          // 2^63 - 1/2
        };
        return values[uniform(0, sizeof values / sizeof values[0] - 1)];
    }

    // An operand anywhere: specials, the whole exponent range, near the ends of the
    // range, denormals, moderate values.
    Extended operand() {
        const bool negative = chance(50);
        switch (uniform(0, 9)) {
            case 0: return special();
            case 1:
            case 2: return makeValue(negative, uniform(minNormal, bias), significand());
            case 3: return makeValue(negative, uniform(minNormal - 66, minNormal + 66), significand());
            case 4: return makeValue(negative, uniform(bias - 66, bias), significand());
            default: return makeValue(negative, uniform(-80, 80), significand());
        }
    }

    // A second operand for a with the exponent chosen so that the result of op lands
    // near a chosen exponent: mostly near the underflow boundary, near overflow, or in
    // between; for add and subtract close to a's exponent.
    Extended partner(Operation op, Extended a) {
        const bool negative = chance(50);
        if (isNaN(a) || isInfinite(a) || isZero(a) || chance(15)) return operand();
        const int ea = unbiasedExponent(a);
        int target = 0;
        switch (uniform(0, 5)) {
            case 0:
            case 1: target = uniform(minNormal - 68, minNormal + 2); break;
            case 2: target = uniform(bias - 2, bias + 1); break;
            default: target = uniform(-100, 100); break;
        }
        int eb = 0;
        switch (op) {
            case Operation::add:
            case Operation::subtract: eb = ea + uniform(-70, 70); break;
            case Operation::multiply: eb = target - ea; break;
            case Operation::divide: eb = ea - target; break;
            default: eb = uniform(-80, 80); break;
        }
        if (eb < minNormal - 63) eb = minNormal - 63;
        if (eb > bias) eb = bias;
        return makeValue(negative, eb, significand());
    }

    // Two operands for op whose result lies within a few units of the last place of
    // a boundary: the largest finite value, the smallest normal, the largest denormal,
    // the smallest denormals. The first operand is formed from the intended result and
    // the second with this library's own arithmetic in a random mode.
    std::pair<Extended, Extended> boundaryPair(Operation op) {
        static const Extended boundaries[] = {
            Extended{0x7FFE, 0xFFFF'FFFF'FFFF'FFFF}, Extended{0x7FFE, 0xFFFF'FFFF'FFFF'FFF0},
            Extended{0x0001, 0x8000'0000'0000'0000}, Extended{0x0001, 0x8000'0000'0000'0008},
            Extended{0x0000, 0x7FFF'FFFF'FFFF'FFF8}, Extended{0x0000, 0x0000'0000'0000'0010},
            Extended{0x0000, 0x0000'0000'0000'0001}, Extended{0x0000, 0x0000'0000'8000'0000},
        };
        if (op == Operation::divide && chance(50)) {
            // An exact quotient of 32 bits that lands among the denormals, where the
            // rounding cuts it: ties of division exist only there.
            const std::uint64_t quotient = (bits() >> 32) | 0x8000'0001;
            const std::uint64_t divisor = (bits() >> 32) | 0x8000'0000;
            const std::uint64_t dividend = quotient * divisor;
            const int eb = uniform(-64, 64);
            const int target = uniform(minNormal - 64, minNormal - 28);
            const int shift = std::countl_zero(dividend);
            return {makeValue(chance(50), eb + target + (shift == 0 ? 1 : 0), dividend << shift),
                    makeValue(chance(50), eb, divisor << 32)};
        }
        Extended r = boundaries[uniform(0, sizeof boundaries / sizeof boundaries[0] - 1)];
        r.significand += static_cast<std::uint64_t>(uniform(-8, 8));
        if ((r.signExponent & 0x7FFF) != 0 && (r.significand >> 63) == 0) r.significand |= std::uint64_t{1} << 63;
        if ((r.signExponent & 0x7FFF) == 0 && (r.significand >> 63) != 0) r.significand = 1;
        if (chance(50)) r = negate(r);
        const Rounding mode = allRoundings[uniform(0, 2)];
        const int range = chance(50) ? 2 : 64;
        const Extended b = makeValue(chance(50), uniform(-range, range), significand());
        switch (op) {
            case Operation::multiply: return {divide(r, b, mode), b};
            case Operation::divide: return {multiply(r, b, mode), b};
            default: {
                const Extended small = scaleByPowerOfTwo(b, unbiasedExponent(r) - 64 - uniform(-2, 64));
                return {subtract(r, small, mode), small};
            }
        }
    }

    // Two operands for a binary operation: mostly independent or correlated through
    // partner(), some aimed at a boundary of the range.
    std::pair<Extended, Extended> binaryPair(Operation op) {
        if (chance(10)) return boundaryPair(op);
        const Extended a = operand();
        return {a, partner(op, a)};
    }

    // Two operands for the comparisons: mostly close to each other, some equal,
    // negations of each other or neighbours in the last bit.
    std::pair<Extended, Extended> comparisonPair() {
        const Extended a = operand();
        Extended b = chance(70) ? partner(Operation::add, a) : operand();
        if (chance(10)) b = a;
        if (chance(5)) b = negate(a);
        if (chance(5) && !isNaN(a) && !isInfinite(a) && !isZero(a)) {
            b = a;
            b.significand += chance(50) ? 1 : -1;  // neighbours
            if ((b.significand >> 63) == 0 && exponentField(b) != 0) b = a;
        }
        return {a, b};
    }

    // Operands for squareRoot: mostly positive, some exact squares, across the range.
    Extended rootOperand() {
        if (chance(20)) {
            // An exact square: root with at most 32 significant bits, squared exactly.
            const std::uint64_t root = (bits() | (std::uint64_t{1} << 31)) & 0xFFFF'FFFF;
            const std::uint64_t square = root * root;  // 63 or 64 bits
            const int e = uniform(minNormal - 62, bias - 1);
            const int shift = std::countl_zero(square);
            const std::uint64_t sig = square << shift;
            // value = square * 2^(shift + e - 63): make that power even
            return makeValue(false, (e & ~1) + ((63 - shift) & 1), sig);
        }
        Extended x = operand();
        if (chance(80)) x = absolute(x);
        return x;
    }

    // Operands for roundToIntegral: mostly of moderate size, with exact halves.
    Extended integralOperand() {
        if (chance(20)) return operand();
        const bool negative = chance(50);
        const int e = uniform(-3, 65);
        std::uint64_t sig = significand();
        if (chance(30) && e >= 0 && e < 63) {
            // an exact half: integer bits, then a one, then zeros
            const int fractionBits = 63 - e;
            sig = (sig >> fractionBits << fractionBits) | (std::uint64_t{1} << (fractionBits - 1));
        }
        return makeValue(negative, e, sig);
    }

    // Operands for toDouble: around the double range's ends and double ties.
    Extended doubleOperand() {
        const bool negative = chance(50);
        switch (uniform(0, 5)) {
            case 0: return special();
            case 1: return operand();
            case 2: return makeValue(negative, uniform(-1022 - 56, -1020), significand());
            case 3: return makeValue(negative, uniform(1020, 1025), significand());
            default: {
                std::uint64_t sig = significand();
                if (chance(50)) sig = (sig >> 11 << 11) | (std::uint64_t{1} << 10);  // a double tie
                return makeValue(negative, uniform(-1100, 1100), sig);
            }
        }
    }

private:
    std::mt19937_64 engine_;
};

}  // namespace zentob::numeric::testing
