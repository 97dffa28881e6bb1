#include "console/number_fields.hpp"

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/binary_powered_tens.hpp"
#include "console/decimal_magnitude_bounds.hpp"
#include "numeric/extended.hpp"

namespace zentob::console {
namespace {

constexpr std::uint64_t eighteenDigitLimit = 1'000'000'000'000'000'000ULL;  // 10^18
constexpr int significantDigits = 18;

constexpr std::uint64_t doubleSignificandMask = (std::uint64_t{1} << 52) - 1;

// |value| as a normalised 64-bit binary magnitude; value finite and nonzero.
BinaryMagnitude magnitudeOf(double value) {
    const auto bits = std::bit_cast<std::uint64_t>(value);
    const auto biasedExponent = static_cast<std::int32_t>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & doubleSignificandMask;
    if (biasedExponent == 0) {  // subnormal: 0.fraction * 2^-1022
        const int shift = std::countl_zero(fraction);
        return {-1022 - (shift - 11), fraction << shift};
    }
    return {biasedExponent - 1023, ((fraction | (std::uint64_t{1} << 52)) << 11)};
}

// floor(log10 a), found by exact comparison with the powers of ten.
int decimalOrderOfMagnitude(BinaryMagnitude a) {
    // floor(exponent * log10 2) to within one; the comparisons settle it.
    int order = (a.exponent * 78913) >> 18;
    while (reachesPowerOfTen(a, order + 1)) {
        ++order;
    }
    while (!reachesPowerOfTen(a, order)) {
        --order;
    }
    return order;
}

// The integer part, toward zero, of 18 - log10 a. With k = floor(log10 a), log10 a
// lies in (k, k + 1) unless a is 10^k itself; then 18 - log10 a lies in
// (17 - k, 18 - k), whose integer part toward zero is 17 - k while that interval
// is above zero and 18 - k once it is at or below zero.
int scalePower(BinaryMagnitude a) {
    const int order = decimalOrderOfMagnitude(a);
    const DecimalMagnitudeBound& bound = decimalMagnitudeBound(order);
    const bool exactPower = bound.exact && a == bound.truncated;
    if (exactPower || order >= significantDigits) {
        return significantDigits - order;
    }
    return significantDigits - 1 - order;
}

// a scaled by 10^n and rounded to an integer, as the figures have it: the factor
// and the product or quotient cut toward zero, the integer to nearest even.
std::uint64_t scaledDigits(const numeric::Extended& a, int n) {
    using numeric::Rounding;
    numeric::Extended y = a;
    if (n > 0) {
        y = numeric::multiply(a, binaryPoweredTens[static_cast<std::size_t>(n)], Rounding::towardZero);
    } else if (n < 0) {
        y = numeric::divide(a, binaryPoweredTens[static_cast<std::size_t>(-n)], Rounding::towardZero);
    }
    const numeric::Extended integral = numeric::roundToIntegral(y, Rounding::toNearestEven);
    // Below 2^64 and integral, so the significand shifted down is the integer.
    const int exponent = numeric::exponentField(integral) - numeric::extendedExponentBias;
    if (integral.significand == 0 || exponent < 0) {
        return 0;
    }
    if (exponent > 63) {
        return UINT64_MAX;
    }
    return integral.significand >> (63 - exponent);
}

constexpr std::array<char, 200> makeDigitPairs() {
    std::array<char, 200> pairs{};
    for (std::size_t i = 0; i < 100; ++i) {
        pairs[2 * i] = static_cast<char>('0' + i / 10);
        pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
    }
    return pairs;
}
constexpr std::array<char, 200> digitPairs = makeDigitPairs();

// The nine decimal digits of value < 10^9, leading zeros included. One multiply
// turns value / 10^8 into a fixed-point number with 57 fraction bits; each further
// multiply by 100 lifts the next two digits above the point. The factor is rounded
// up, so the fraction is never short of its true value, and its excess (under
// 2^-29 of a unit) grows a hundredfold per digit pair: after the fourth pair it is
// still under a fifth of a unit, so no digit is ever off.
void writeNineDigits(std::uint32_t value, char* out) {
    constexpr int fractionBits = 57;
    constexpr std::uint64_t fractionMask = (std::uint64_t{1} << fractionBits) - 1;
    constexpr std::uint64_t reciprocalOfTenToTheEighth = 1'441'151'881;  // ceil(2^57 / 10^8)
    std::uint64_t scaled = std::uint64_t{value} * reciprocalOfTenToTheEighth;
    out[0] = static_cast<char>('0' + (scaled >> fractionBits));
    for (std::size_t i = 1; i < 9; i += 2) {
        scaled = (scaled & fractionMask) * 100;
        const std::size_t pair = static_cast<std::size_t>(scaled >> fractionBits) * 2;
        out[i] = digitPairs[pair];
        out[i + 1] = digitPairs[pair + 1];
    }
}

// The `count` (at most 9) decimal digits of value < 10^9, leading zeros
// included, ending before `end`.
void writeShortDigits(std::uint32_t value, char* end, int count) {
    char digits[9];
    writeNineDigits(value, digits);
    std::memcpy(end - count, digits + 9 - count, static_cast<std::size_t>(count));
}

// The `count` (at most 18) decimal digits of value, leading zeros included,
// ending before `end`. Split in two halves of nine digits whose conversions do
// not wait for each other.
void writeDigits(std::uint64_t value, char* end, int count) {
    constexpr std::uint64_t halfScale = 1'000'000'000;
    if (count <= 9) {
        writeShortDigits(static_cast<std::uint32_t>(value % halfScale), end, count);
        return;
    }
    writeShortDigits(static_cast<std::uint32_t>(value % halfScale), end, 9);
    writeShortDigits(static_cast<std::uint32_t>(value / halfScale % halfScale), end - 9, count - 9);
}

RealField filledField(char fill) {
    RealField field;
    field.fill(fill);
    return field;
}

// The digits as an integer of 18 digits (10^17 <= digits < 10^18, or zero) and
// the decimal exponent: |x| ~ digits * 10^(exponent - 18).
struct ScaledDecimal {
    std::uint64_t digits = 0;
    int exponent = 0;
};

constexpr std::uint64_t tenToTheSeventeenth = eighteenDigitLimit / 10;

// Fields are built from the right: the text is right-aligned in blanks.
class FieldWriter {
public:
    explicit FieldWriter(RealField& field) : field_(field) { field_.fill(' '); }
    void put(char c) { field_[--next_] = c; }
    void putDigits(std::uint64_t value, int count) {
        writeDigits(value, field_.data() + next_, count);
        next_ -= static_cast<std::size_t>(count);
    }

private:
    RealField& field_;
    std::size_t next_ = realFieldWidth;
};

// 17 digits after the point. Of the digit buffer, the 18 digits and seven zeros,
// only digit 18 can follow a kept digit with anything but zeros, and only when
// |x| is below 1: it rounds up when above 5; a 5, with nothing but zeros behind
// it, is dropped.
RealField plainNotation(ScaledDecimal decimal, bool negative) {
    RealField field;
    FieldWriter writer(field);
    if (decimal.exponent <= 0) {
        std::uint64_t kept = decimal.digits / 10;
        if (decimal.digits % 10 > 5) {
            ++kept;
        }
        if (kept == tenToTheSeventeenth) {  // carried out of the first digit
            writer.putDigits(0, 17);
            writer.put('.');
            writer.put('1');
        } else {
            writer.putDigits(kept, 17);
            writer.put('.');
            writer.put('0');
        }
    } else {
        const int wholeDigits = decimal.exponent;
        const int fractionDigits = 18 - wholeDigits;  // of the 18; zeros make up 17
        std::uint64_t scale = 1;
        for (int i = 0; i < fractionDigits; ++i) {
            scale *= 10;
        }
        writer.putDigits(0, 17 - fractionDigits);
        writer.putDigits(decimal.digits % scale, fractionDigits);
        writer.put('.');
        writer.putDigits(decimal.digits / scale, wholeDigits);
    }
    if (negative) {
        writer.put('-');
    }
    return field;
}

// D1.D2...D18 and the power of ten of D1, three digits taking the letter's place.
RealField exponentNotation(ScaledDecimal decimal, bool negative) {
    RealField field;
    FieldWriter writer(field);
    const int power = decimal.exponent - 1;
    const int magnitude = power < 0 ? -power : power;
    if (magnitude <= 99) {
        writer.putDigits(static_cast<std::uint64_t>(magnitude), 2);
        writer.put(power < 0 ? '-' : '+');
        writer.put('E');
    } else {
        writer.putDigits(static_cast<std::uint64_t>(magnitude), 3);
        writer.put(power < 0 ? '-' : '+');
    }
    writer.putDigits(decimal.digits % tenToTheSeventeenth, 17);
    writer.put('.');
    writer.put(static_cast<char>('0' + decimal.digits / tenToTheSeventeenth));
    if (negative) {
        writer.put('-');
    }
    return field;
}

constexpr std::uint64_t positiveInfinityBits = 0x7FF0'0000'0000'0000ULL;

ScaledDecimal scaledDecimal(double value) {
    const std::uint64_t magnitudeBits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
    if (magnitudeBits == 0 || magnitudeBits >= positiveInfinityBits) {
        return {};  // zero; non-finite values have no digits and get zero's
    }
    const BinaryMagnitude magnitude = magnitudeOf(value);
    const numeric::Extended a = numeric::fromDouble(std::bit_cast<double>(magnitudeBits));
    int n = scalePower(magnitude);
    std::uint64_t digits = scaledDigits(a, n);
    if (digits >= eighteenDigitLimit) {
        --n;
        digits = scaledDigits(a, n);
        // A value a hair below a power of ten, divided by a factor that fell short
        // of its power, can reach 10^18 even so; one more step down would give
        // 10^17, so the 18 leading digits of 10^18 with the exponent raised are
        // the same figures.
        if (digits >= eighteenDigitLimit) {
            --n;
            digits /= 10;
        }
    }
    return {digits, significantDigits - n};
}

}  // namespace

DigitString decimalDigits18(double value) {
    const ScaledDecimal decimal = scaledDecimal(value);
    DigitString result;
    writeDigits(decimal.digits, result.digits.data() + result.digits.size(), significantDigits);
    result.exponent = decimal.exponent;
    return result;
}

IntegerField formatInteger32(std::int32_t value) {
    // Unsigned negation, so that the most negative value has a magnitude too.
    const auto bits = static_cast<std::uint32_t>(value);
    std::uint32_t magnitude = value < 0 ? 0U - bits : bits;
    IntegerField field;
    field.fill(' ');
    std::size_t next = field.size();
    while (magnitude >= 100) {
        const std::size_t pair = std::size_t{magnitude % 100} * 2;
        magnitude /= 100;
        field[--next] = digitPairs[pair + 1];
        field[--next] = digitPairs[pair];
    }
    if (magnitude >= 10) {
        field[--next] = digitPairs[std::size_t{magnitude} * 2 + 1];
        field[--next] = digitPairs[std::size_t{magnitude} * 2];
    } else {
        field[--next] = static_cast<char>('0' + magnitude);
    }
    if (value < 0) {
        field[--next] = '-';
    }
    return field;
}

RealField formatReal64(double value) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const std::uint64_t magnitudeBits = bits & ~(std::uint64_t{1} << 63);
    if (magnitudeBits > positiveInfinityBits) {
        return filledField('?');
    }
    if (magnitudeBits == positiveInfinityBits) {
        return filledField(negative ? '-' : '+');
    }
    if (magnitudeBits == 0) {
        return exponentNotation(ScaledDecimal{}, false);
    }

    const ScaledDecimal digits = scaledDecimal(value);
    // Doubles of one sign order like their bit patterns, so this is the exact
    // comparison 0.1 <= |x| < 10^6 with the doubles nearest those bounds.
    constexpr std::uint64_t lowerPlainBound = std::bit_cast<std::uint64_t>(0.1);
    constexpr std::uint64_t upperPlainBound = std::bit_cast<std::uint64_t>(1000000.0);
    if (magnitudeBits >= lowerPlainBound && magnitudeBits < upperPlainBound) {
        return plainNotation(digits, negative);
    }
    return exponentNotation(digits, negative);
}

}  // namespace zentob::console
