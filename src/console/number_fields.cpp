#include "console/number_fields.hpp"

#include <array>
#include <bit>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "console/decimal_digits.hpp"
#include "console/integer_digits.hpp"
#include "numeric/extended.hpp"

namespace zentob::console {
namespace {

constexpr std::size_t digitBufferLength = 25;

// The digit buffer of a field: D1 to D18 followed by seven zeros.
struct DigitBuffer {
    explicit DigitBuffer(std::uint64_t digits) {
        writeEighteenDigits(digits, characters);
        std::memset(characters + significantDigits, '0', digitBufferLength - significantDigits);
    }
    char characters[digitBufferLength];
};

// 17 digits after the point. Of the digit buffer only digit 18 can follow a
// kept digit with anything but zeros, and only when |x| is below 1: it rounds
// up when above 5; a 5, with nothing but zeros behind it, is dropped.
void plainNotation(ScaledDecimal decimal, bool negative, char* field) {
    std::memset(field, ' ', 8);  // the widest text leaves at least one of these
    if (decimal.exponent <= 0) {
        // "0." and 17 digits: the kept digits as an 18-digit number lead with
        // its "0", or with "1" when the rounding carried out of the first digit.
        std::uint64_t kept = decimal.digits / 10;
        if (decimal.digits % 10 > 5) ++kept;
        const DigitBuffer buffer(kept);
        field[6] = buffer.characters[0];
        field[7] = '.';
        std::memcpy(field + 8, buffer.characters + 1, 17);
        if (negative) field[5] = '-';
        return;
    }
    // e digits, the point, the 17 that follow: e + 18 characters ending in the
    // last column. The whole digits are copied eight at a time, before the
    // point and the fraction digits overwrite the rest of that copy.
    assert(decimal.exponent <= 6);  // below 10^6
    const auto whole = static_cast<std::size_t>(decimal.exponent);
    const DigitBuffer buffer(decimal.digits);
    std::memcpy(field + 7 - whole, buffer.characters, 8);
    field[7] = '.';
    std::memcpy(field + 8, buffer.characters + whole, 17);
    if (negative) field[6 - whole] = '-';
}

// The four columns of a power of ten after the digits: "E+dd" up to 99 in
// magnitude, "+ddd" beyond, the letter giving way to the third digit. Every
// power a double's digits can have is in the table, one four-byte copy each.
constexpr int smallestDecimalPower = -325;  // the smallest subnormal is 4.9E-324
constexpr int largestDecimalPower = 309;    // the largest double is 1.8E+308

constexpr auto buildPowerColumns() {
    std::array<std::array<char, 4>, largestDecimalPower - smallestDecimalPower + 1> table{};
    for (int power = smallestDecimalPower; power <= largestDecimalPower; ++power) {
        std::array<char, 4>& columns = table[static_cast<std::size_t>(power - smallestDecimalPower)];
        const char sign = power < 0 ? '-' : '+';
        const int magnitude = power < 0 ? -power : power;
        const auto digit = [](int value) { return static_cast<char>('0' + value); };
        if (magnitude <= 99) {
            columns = {'E', sign, digit(magnitude / 10), digit(magnitude % 10)};
        } else {
            columns = {sign, digit(magnitude / 100), digit(magnitude / 10 % 10), digit(magnitude % 10)};
        }
    }
    return table;
}

inline constexpr auto powerColumns = buildPowerColumns();

// The first five columns of exponent notation, two blanks and D1.D2, for
// every leading pair of digits: eight bytes, of which the digits that follow
// overwrite the last three. A minus sign takes the second blank.
constexpr std::size_t mantissaHeadColumns = 5;

constexpr auto buildMantissaHeads() {
    std::array<std::array<char, 8>, 100> heads{};
    for (std::size_t pair = 0; pair < 100; ++pair) {
        heads[pair] = {' ', ' ', static_cast<char>('0' + pair / 10), '.', static_cast<char>('0' + pair % 10), ' ', ' ', ' '};
    }
    return heads;
}

inline constexpr auto mantissaHeads = buildMantissaHeads();

// D1.D2...D18 and the power of ten of D1 in the last four columns.
void exponentNotation(ScaledDecimal decimal, bool negative, char* field) {
    const LeadingPairSplit split = splitLeadingPair(decimal.digits);
    std::memcpy(field, mantissaHeads[split.leadingPair].data(), 8);
    if (negative) field[1] = '-';
    writeSixteenDigits(split.fraction, field + mantissaHeadColumns);
    const std::ptrdiff_t power = std::ptrdiff_t{decimal.exponent} - 1;
    assert(power >= smallestDecimalPower && power <= largestDecimalPower);
    std::memcpy(field + 21, powerColumns[static_cast<std::size_t>(power - smallestDecimalPower)].data(), 4);
}

// Plain notation is for 0.1 <= |x| < 10^6, with the doubles nearest those
// bounds, compared exactly; that is a decimal exponent from 0 to 6. The
// exponent is floor(log10 |x|) + 1, or one more when the scaling rounded up to
// 10^18, which takes a value less than 5e-19 of its size below a power of ten
// (the factors for these sizes are exact powers): the doubles next below 0.1
// and 10^6 lie about 1e-16 of theirs below them.
void writeDigits(ScaledDecimal digits, bool negative, char* field) {
    if (static_cast<unsigned>(digits.exponent) <= 6) {
        plainNotation(digits, negative, field);
    } else {
        exponentNotation(digits, negative, field);
    }
}

// The values that have no digits: zero and those that are not finite. Out of
// line, as no row of a table but a zero error meets it.
[[gnu::noinline]] void writeRealWithoutDigits(double value, char* field) {
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits & numeric::doubleSignBit) != 0;
    const std::uint64_t magnitudeBits = bits & ~numeric::doubleSignBit;
    if (magnitudeBits == 0) {
        exponentNotation(ScaledDecimal{}, false, field);
        return;
    }
    const char fill = magnitudeBits > numeric::doubleInfinityBits ? '?' : negative ? '-' : '+';
    std::memset(field, fill, realFieldWidth);
}

// An integer field whose magnitude has Fewest to Most digits: each comparison
// with a power of ten halves that range, until the count is known and its own
// straight run writes the digits, at the columns that count gives them.
template <int Fewest, int Most>
void writeIntegerOfDigits(std::uint32_t magnitude, bool negative, char* field) {
    if constexpr (Fewest == Most) {
        writeIntegerDigits<Fewest>(magnitude, field + integerFieldWidth - Fewest);
        if (negative) field[integerFieldWidth - Fewest - 1] = '-';
    } else {
        constexpr int split = (Fewest + Most) / 2;
        if (magnitude < tenToThe(split)) {
            writeIntegerOfDigits<Fewest, split>(magnitude, negative, field);
        } else {
            writeIntegerOfDigits<split + 1, Most>(magnitude, negative, field);
        }
    }
}

}  // namespace

void writeInteger32OnBlanks(std::int32_t value, char* field) {
    // Unsigned negation, so that the most negative value has a magnitude too.
    const auto bits = static_cast<std::uint32_t>(value);
    const std::uint32_t magnitude = value < 0 ? 0U - bits : bits;
    // One digit, the commonest numerator, is tested for first.
    if (magnitude < 10) {
        writeIntegerOfDigits<1, 1>(magnitude, value < 0, field);
    } else {
        writeIntegerOfDigits<2, largestIntegerDigits>(magnitude, value < 0, field);
    }
}

void writeReal64(double value, char* field) {
    const ScaledDecimal digits = decimalDigits18(value);
    if (digits.digits == 0) {
        writeRealWithoutDigits(value, field);
        return;
    }
    writeDigits(digits, (std::bit_cast<std::uint64_t>(value) & numeric::doubleSignBit) != 0, field);
}

IntegerField formatInteger32(std::int32_t value) {
    IntegerField field;
    std::memset(field.data(), ' ', integerFieldWidth - 1);  // the last column always holds a digit
    writeInteger32OnBlanks(value, field.data());
    return field;
}

RealField formatReal64(double value) {
    RealField field;
    writeReal64(value, field.data());
    return field;
}

}  // namespace zentob::console
