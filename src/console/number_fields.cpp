#include "console/number_fields.hpp"

#include <bit>
#include <cstddef>
#include <cstdint>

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
    const int exponent = (integral.signExponent & 0x7FFF) - numeric::extendedExponentBias;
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

// The `count` decimal digits of value, leading zeros included, ending before `end`.
void writeDigits(std::uint64_t value, char* end, int count) {
    for (; count >= 2; count -= 2) {
        const auto pair = static_cast<std::size_t>(value % 100) * 2;
        value /= 100;
        end -= 2;
        end[0] = digitPairs[pair];
        end[1] = digitPairs[pair + 1];
    }
    if (count == 1) {
        *--end = static_cast<char>('0' + value % 10);
    }
}

RealField filledField(char fill) {
    RealField field;
    field.fill(fill);
    return field;
}

// Right-aligns text[0, length) in a field of blanks.
template <std::size_t Width>
std::array<char, Width> rightAligned(const char* text, std::size_t length) {
    std::array<char, Width> field;
    field.fill(' ');
    for (std::size_t i = 0; i < length; ++i) {
        field[Width - length + i] = text[i];
    }
    return field;
}

// 17 digits after the point; the digits' own 18th is rounded away below 1.
RealField plainNotation(DigitString digits, bool negative) {
    // The buffer is the 18 digits and seven zeros; only when e = 0 is any kept
    // digit followed by a nonzero one, digit 18, and a 5 there with nothing but
    // zeros behind it is dropped, not rounded up.
    std::array<char, 25> buffer;
    buffer.fill('0');
    for (std::size_t i = 0; i < digits.digits.size(); ++i) {
        buffer[i] = digits.digits[i];
    }
    int exponent = digits.exponent;
    const int kept = exponent + 17;
    if (kept >= 0 && kept < 25 && buffer[static_cast<std::size_t>(kept)] > '5') {
        int position = kept - 1;
        while (position >= 0 && buffer[static_cast<std::size_t>(position)] == '9') {
            buffer[static_cast<std::size_t>(position)] = '0';
            --position;
        }
        if (position >= 0) {
            ++buffer[static_cast<std::size_t>(position)];
        } else {
            buffer.fill('0');
            buffer[0] = '1';
            ++exponent;
        }
    }

    std::array<char, realFieldWidth> text{};
    std::size_t length = 0;
    if (negative) {
        text[length++] = '-';
    }
    std::size_t next = 0;
    if (exponent > 0) {
        for (; next < static_cast<std::size_t>(exponent); ++next) {
            text[length++] = buffer[next];
        }
    } else {
        text[length++] = '0';
    }
    text[length++] = '.';
    for (std::size_t i = 0; i < 17; ++i) {
        text[length++] = buffer[next + i];
    }
    return rightAligned<realFieldWidth>(text.data(), length);
}

// D1.D2...D18 and the power of ten of D1, three digits taking the letter's place.
RealField exponentNotation(const DigitString& digits, bool negative) {
    std::array<char, realFieldWidth> text{};
    std::size_t length = 0;
    if (negative) {
        text[length++] = '-';
    }
    text[length++] = digits.digits[0];
    text[length++] = '.';
    for (std::size_t i = 1; i < digits.digits.size(); ++i) {
        text[length++] = digits.digits[i];
    }
    const int power = digits.exponent - 1;
    const int magnitude = power < 0 ? -power : power;
    if (magnitude <= 99) {
        text[length++] = 'E';
    }
    text[length++] = power < 0 ? '-' : '+';
    const int exponentDigits = magnitude <= 99 ? 2 : 3;
    length += static_cast<std::size_t>(exponentDigits);
    writeDigits(static_cast<std::uint64_t>(magnitude), text.data() + length, exponentDigits);
    return rightAligned<realFieldWidth>(text.data(), length);
}

constexpr std::uint64_t positiveInfinityBits = 0x7FF0'0000'0000'0000ULL;

}  // namespace

DigitString decimalDigits18(double value) {
    DigitString result;
    result.digits.fill('0');
    const std::uint64_t magnitudeBits = std::bit_cast<std::uint64_t>(value) & ~(std::uint64_t{1} << 63);
    if (magnitudeBits == 0 || magnitudeBits >= positiveInfinityBits) {
        return result;  // zero; non-finite values have no digits and get zero's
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
    writeDigits(digits, result.digits.data() + result.digits.size(), significantDigits);
    result.exponent = significantDigits - n;
    return result;
}

IntegerField formatInteger32(std::int32_t value) {
    // The magnitude in 64 bits, so that the most negative value has one.
    const std::int64_t wide = value;
    std::uint64_t magnitude = static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
    std::array<char, integerFieldWidth> text{};
    std::size_t start = text.size();
    do {
        text[--start] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0) {
        text[--start] = '-';
    }
    return rightAligned<integerFieldWidth>(text.data() + start, text.size() - start);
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
        return exponentNotation(decimalDigits18(0.0), false);
    }

    const DigitString digits = decimalDigits18(value);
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
