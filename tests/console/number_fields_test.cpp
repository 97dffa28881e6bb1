/*
 * Checks the fixed-width text of doubles and 32-bit integers, and the 18-digit decimal string
 * behind the real fields. Literal tables pin known values, and integers are also compared with
 * printf. For doubles, sampleDoubles supplies one repeatable list to three tests: the digit string
 * is compared with an MPFR reckoning, the finished field is read back as a number, and the field
 * is compared with text that expectedFieldText builds from the reference digits. A fault in the
 * digits therefore shows apart from a fault in the layout.
 */
#include "console/number_fields.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "console/decimal_digits.hpp"
#include "console/reference_digit_string.hpp"

namespace zentob::console {
namespace {

// The field is an array of exactly Width characters with no terminating NUL, so the string is
// built from its two ends.
template <std::size_t Width>
std::string text(const std::array<char, Width>& field) {
    return {field.begin(), field.end()};
}

// The digit string's D1 to D18 as characters.
std::string digitText(const ScaledDecimal& digits) {
    // One place more than the digits, for the NUL of snprintf. The zero padding in the format
    // matters for the value 0, which must come out as eighteen zeros.
    char text[significantDigits + 1];
    std::snprintf(text, sizeof text, "%018llu", static_cast<unsigned long long>(digits.digits));
    return text;
}

struct RealCase {
    double value;
    const char* field;
};

TEST(RealField, KnownFields) {
    const double infinity = std::numeric_limits<double>::infinity();
    // Zero loses its sign and ends in E-01, because its digit string has exponent 0 and the power
    // shown is one less. In plain notation 17 places always follow the point: 93648.047476083 uses
    // up its 18 digits after 13 of them, and four zeros fill the rest.
    const RealCase cases[] = {
        {3.0, "      3.00000000000000000"},
        {-0.14159265358979312, "     -0.14159265358979312"},
        {3.142857142857143, "      3.14285714285714279"},
        {0.0012644892673496777, "  1.26448926734967770E-03"},
        {3.1415929203539825, "      3.14159292035398252"},
        {2.667641894049666e-07, "  2.66764189404966601E-07"},
        {2.0, "      2.00000000000000000"},
        {0.0, "  0.00000000000000000E-01"},
        {-0.0, "  0.00000000000000000E-01"},
        {93648.047476083, "  93648.04747608299660000"},
        {-1.2e-17, " -1.19999999999999993E-17"},
        {0.1, "      0.10000000000000001"},
        {0.09999999999999999, "  9.99999999999999917E-02"},
        {999999.9999999999, " 999999.99999999988400000"},
        {-999999.9999999999, "-999999.99999999988400000"},
        {1000000.0, "  1.00000000000000000E+06"},
        {123456.789, " 123456.78900000000400000"},
        {0.5822938038760203, "      0.58229380387602025"},
        {1.5e-300, "  1.50000000000000012-300"},
        {1.7976931348623157e308, "  1.79769313486231571+308"},
        {5e-324, "  4.94065645841246543-324"},
        {infinity, "+++++++++++++++++++++++++"},
        {-infinity, "-------------------------"},
        {std::numeric_limits<double>::quiet_NaN(), "?????????????????????????"},
    };
    for (const RealCase& c : cases) {
        EXPECT_EQ(text(formatReal64(c.value)), c.field) << "value " << c.value;
    }
}

TEST(RealField, EveryNaNAndTheExtremesOfBothSigns) {
    const std::string questionMarks(realFieldWidth, '?');
    // The patterns have the sign bit set and clear, and the quiet bit set and clear, so the fill
    // must not depend on the payload or the sign of a NaN.
    for (const std::uint64_t bits : {0x7FF8'0000'0000'0000ULL, 0xFFF8'0000'0000'0000ULL, 0x7FF0'0000'0000'0001ULL,
                                     0xFFFF'FFFF'FFFF'FFFFULL, 0x7FF4'0000'0000'0000ULL}) {
        EXPECT_EQ(text(formatReal64(std::bit_cast<double>(bits))), questionMarks) << std::hex << bits;
    }
    EXPECT_EQ(text(formatReal64(-1.7976931348623157e308)), " -1.79769313486231571+308");
    EXPECT_EQ(text(formatReal64(-5e-324)), " -4.94065645841246543-324");
}

TEST(DigitString, ZeroIsEighteenZerosAtExponentZero) {
    for (const double zero : {0.0, -0.0}) {
        const ScaledDecimal digits = decimalDigits18(zero);
        EXPECT_EQ(digitText(digits), std::string(18, '0'));
        EXPECT_EQ(digits.exponent, 0);
    }
}

// The nearest double to 10^153 lies 2.7e-19 below it, less than 10^135 cut to
// 64 bits falls short, so even after the one retry the quotient rounds to 10^18.
// Those are the figures of 10^153 itself: 18 leading digits, one power up.
TEST(DigitString, KeepsEighteenDigitsWhenTheRetryStillReachesTenToTheEighteenth) {
    const ScaledDecimal digits = decimalDigits18(1e153);
    EXPECT_EQ(digitText(digits), "100000000000000000");
    // The digits stand for 0.D1...D18 times 10^exponent, so 10^153 is 0.1 times 10^154, and the
    // field shows one less, +153.
    EXPECT_EQ(digits.exponent, 154);
    EXPECT_EQ(text(formatReal64(-1e153)), " -1.00000000000000000+153");
}

struct IntegerCase {
    std::int32_t value;
    const char* field;
};

TEST(IntegerField, KnownFields) {
    // The lowest value is written as a subtraction because 2147483648 does not fit an int. With
    // its sign it fills all 11 columns.
    const IntegerCase cases[] = {
        {0, "          0"},
        {-1, "         -1"},
        {2147483647, " 2147483647"},
        {-2147483647 - 1, "-2147483648"},
    };
    for (const IntegerCase& c : cases) {
        EXPECT_EQ(text(formatInteger32(c.value)), c.field);
    }
}

TEST(IntegerField, AgreesWithPrintfAcrossTheRange) {
    std::mt19937_64 random(20240611);
    std::uniform_int_distribution<std::int32_t> any(std::numeric_limits<std::int32_t>::min(),
                                                    std::numeric_limits<std::int32_t>::max());
    std::vector<std::int32_t> values;
    // The counter has 64 bits because the last step takes it to 10^10, beyond 32 bits. The values
    // on both sides of a power of ten are where the count of digits changes.
    for (std::int64_t power = 1; power <= 1'000'000'000; power *= 10) {
        for (const std::int64_t v : {power - 1, power, power + 1}) {
            values.push_back(static_cast<std::int32_t>(v));
            values.push_back(static_cast<std::int32_t>(-v));
        }
    }
    for (int i = 0; i < 20000; ++i) {
        values.push_back(any(random));
    }
    // Every count of digits alike, and so every count of leading blanks.
    for (int i = 0; i < 20000; ++i) {
        // About 95 percent of uniform draws have nine or ten digits, so a shift by 0 to 30 places
        // brings in the short ones. The shift keeps the sign.
        const std::int32_t v = any(random) >> (random() % 31);
        values.push_back(v);
    }
    for (const std::int32_t v : values) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%11d", static_cast<int>(v));
        ASSERT_EQ(text(formatInteger32(v)), expected);
    }
}

struct RowCase {
    std::int32_t numerator;
    std::int32_t denominator;
    double ratio;
    double signedError;
    const char* row;
};

TEST(TableRowFields, KnownRows) {
    const RowCase cases[] = {
        {3, 1, 3.0, -0.14159265358979312,
         "          3           1       3.00000000000000000      -0.14159265358979312"},
        {22, 7, 3.142857142857143, 0.0012644892673497412,
         "         22           7       3.14285714285714279   1.26448926734974124E-03"},
        {355, 113, 3.1415929203539825, 2.6676418918487356e-07,
         "        355         113       3.14159292035398252   2.66764189184873560E-07"},
        {2, 1, 2.0, 0.0, "          2           1       2.00000000000000000   0.00000000000000000E-01"},
        {93648047, 1000, 93648.047, -1.2e-17,
         "   93648047        1000   93648.04700000000590000  -1.19999999999999993E-17"},
        {1202604, 1, 1202604.0, -0.28416477679274976,
         "    1202604           1   1.20260400000000000E+06      -0.28416477679274976"},
    };
    for (const RowCase& c : cases) {
        // Three single blanks join fields of 11, 11, 25 and 25 characters into a row of 75. A
        // field of the wrong width shifts all that follows it.
        const std::string row = text(formatInteger32(c.numerator)) + " " + text(formatInteger32(c.denominator)) + " " +
                                text(formatReal64(c.ratio)) + " " + text(formatReal64(c.signedError));
        EXPECT_EQ(row, c.row);
    }
}

// Doubles from every part of the range, weighted toward the places where the
// decimal magnitude, the notation or the rounding changes.
std::vector<double> sampleDoubles() {
    std::vector<double> values;
    std::mt19937_64 random(0x5EED'2B0F);
    // Adds the centre and up to reach steps on both sides of it, 2 * reach + 1 values in all. The
    // centre must be positive, since "below" moves toward zero. Steps may run onto zero or
    // infinity, which are removed further down.
    const auto addWithNeighbours = [&values](double centre, int reach) {
        double below = centre;
        double above = centre;
        values.push_back(centre);
        for (int i = 0; i < reach; ++i) {
            below = std::nextafter(below, 0.0);
            above = std::nextafter(above, std::numeric_limits<double>::infinity());
            values.push_back(below);
            values.push_back(above);
        }
    };

    for (int i = 0; i < 60000; ++i) {  // every exponent alike
        // Random bits with the sign cleared make the exponents equally likely, where a draw
        // uniform in value would hardly leave the largest ones. Infinities, NaNs and zero are
        // dropped.
        const double value = std::bit_cast<double>(random() & 0x7FFF'FFFF'FFFF'FFFFULL);
        if (std::isfinite(value) && value != 0.0) {
            values.push_back(value);
        }
    }
    for (int i = 0; i < 5000; ++i) {  // subnormals
        // The mask keeps the 52 fraction bits and leaves the exponent field zero, which is what
        // makes the value subnormal.
        const std::uint64_t fraction = random() & 0x000F'FFFF'FFFF'FFFFULL;
        if (fraction != 0) {
            values.push_back(std::bit_cast<double>(fraction));
        }
    }
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int i = 0; i < 30000; ++i) {  // the sizes ratios and errors take
        // Uniform in the logarithm from -20 to 10, so each decade gets about 1000 of the 30000
        // values.
        const double logarithm = -20.0 + 30.0 * unit(random);
        values.push_back(std::pow(10.0, logarithm));
    }
    for (int k = -324; k <= 308; ++k) {  // nearest to each power of ten
        const std::string decimal = "1e" + std::to_string(k);
        const double nearest = std::strtod(decimal.c_str(), nullptr);
        // 1e-324 is less than half the smallest subnormal and reads as zero; 1e-323 does not.
        if (nearest != 0.0) {
            addWithNeighbours(nearest, 3);
        }
    }
    double exactPower = 1.0;
    // 10^22 is the last power of ten a double holds exactly, as 5^22 is below 2^53 and 5^23 is
    // not. Going further would add rounded products.
    for (int k = 0; k <= 22; ++k) {  // exact powers, and their halves for a tie at digit 18
        addWithNeighbours(exactPower, 2);
        values.push_back(exactPower * 0.5);
        values.push_back(exactPower * 0.25);
        exactPower *= 10.0;
    }
    addWithNeighbours(0.1, 50);
    addWithNeighbours(1000000.0, 50);
    addWithNeighbours(1.0, 50);
    addWithNeighbours(std::numeric_limits<double>::max(), 5);
    addWithNeighbours(std::numeric_limits<double>::min(), 5);
    addWithNeighbours(std::numeric_limits<double>::denorm_min() * 4, 3);

    // Stepping past the ends of the range reaches zero and infinity.
    std::erase_if(values, [](double value) { return value == 0.0 || !std::isfinite(value); });
    // The size is taken before the loop because the loop appends to the same vector; testing
    // against values.size() would keep it running over its own additions. Every third value gets a
    // negative twin.
    const std::size_t positives = values.size();
    for (std::size_t i = 0; i < positives; i += 3) {
        values.push_back(-values[i]);
    }
    return values;
}

TEST(DigitString, MatchesIndependentMpfrReckoning) {
    int mismatches = 0;
    for (const double value : sampleDoubles()) {
        const ScaledDecimal digits = decimalDigits18(value);
        const testing::ReferenceDigits reference = testing::referenceDigitString(value);
        ASSERT_EQ(reference.digits.size(), 18U) << "reference for " << value;
        const bool same = digitText(digits) == reference.digits && digits.exponent == reference.exponent;
        // The count goes up for each mismatch but only the first 20 are printed, so a broad
        // failure stays readable and the final check still gives the total.
        if (!same && ++mismatches <= 20) {
            ADD_FAILURE() << std::hexfloat << value << std::defaultfloat << " (" << value << "): got "
                          << digitText(digits) << " e" << digits.exponent << ", reference " << reference.digits
                          << " e" << reference.exponent;
        }
    }
    EXPECT_EQ(mismatches, 0);
}

// The field's text as a number: a three-digit exponent has no letter.
std::string readableNumber(const std::string& field) {
    std::string number = field.substr(field.find_first_not_of(' '));
    // The search starts at 1 to pass over a leading minus. "1.50000000000000012-300" becomes
    // "1.50000000000000012E-300", while "E-03" already has its letter and is left alone.
    const std::size_t exponentSign = number.find_first_of("+-", 1);
    if (exponentSign != std::string::npos && number[exponentSign - 1] != 'E') {
        number.insert(exponentSign, "E");
    }
    return number;
}

bool inPlainRange(double value) { return std::fabs(value) >= 0.1 && std::fabs(value) < 1000000.0; }

TEST(RealField, ReadsBackWithinItsDigitsAndIsRightAligned) {
    for (const double value : sampleDoubles()) {
        const std::string field = text(formatReal64(value));
        const std::size_t start = field.find_first_not_of(' ');
        ASSERT_NE(start, std::string::npos);
        // A blank after the first character of the number, even a trailing one, fails here, and
        // that is what shows the field to be right aligned.
        ASSERT_EQ(field.find_first_not_of("0123456789.E+-", start), std::string::npos) << '"' << field << '"';
        ASSERT_EQ(field.substr(start, 1) == "-", value < 0) << field;

        // Exponent notation is recognised by an E, a plus or a second minus. The last is needed
        // for forms such as "-300", which have no letter.
        const bool plain = field.find_first_of("E+", 1) == std::string::npos &&
                           field.find('-', start + 1) == std::string::npos;
        ASSERT_EQ(plain, inPlainRange(value)) << field << " for " << value;
        // 17 digits after the point: 18 significant ones from 1 up, fewer below.
        const double scale = plain ? std::fmax(std::fabs(value), 1.0) : std::fabs(value);
        // For 0.5 the text may be off by 1e-17, for 3.0 by 3e-17, and in exponent notation by
        // 1e-17 of the value itself.
        ASSERT_TRUE(testing::decimalTextWithin(readableNumber(field), value, 1e-17, scale))
            << field << " for " << std::hexfloat << value;
    }
}

// The text a field should show for the reference digit string: in plain notation
// the digits themselves, the 18th rounded away below 1 (up only when above 5); in
// exponent notation D1.D2...D18 and the power of ten of D1, whose three-digit
// forms drop the letter.
std::string expectedFieldText(double value, const testing::ReferenceDigits& reference) {
    std::string expected;
    if (!inPlainRange(value)) {
        // Moving the point behind D1 takes one from the exponent: 1.5e-300 has reference exponent
        // -299 and shows -300. Both exponent forms are four characters long, so the width of the
        // number does not change.
        const int power = reference.exponent - 1;
        const int magnitude = power < 0 ? -power : power;
        char exponent[8];
        std::snprintf(exponent, sizeof exponent, magnitude <= 99 ? "E%c%02d" : "%c%03d", power < 0 ? '-' : '+',
                      magnitude);
        expected = reference.digits.substr(0, 1) + "." + reference.digits.substr(1) + exponent;
    } else if (reference.exponent == 0) {
        unsigned long long seventeen = std::stoull(reference.digits.substr(0, 17));
        // 0.1 has the digits 1, sixteen zeros and 6, so the 17 kept digits go up by one and give
        // 0.10000000000000001. A last digit of 5 is dropped.
        if (reference.digits[17] > '5') {
            ++seventeen;
        }
        const std::string rounded = std::to_string(seventeen);
        // Seventeen nines carry to 10^17, which has 18 characters, and the text becomes "1." with
        // 17 zeros.
        expected = rounded.size() > 17 ? "1." + rounded.substr(1)
                                       : "0." + std::string(17 - rounded.size(), '0') + rounded;
    } else {
        // Seven zeros are enough: six whole digits and 17 places need 23 characters of the 25.
        // With fewer, substr would return a shorter text without an error.
        const std::string padded = reference.digits + "0000000";
        const auto wholeDigits = static_cast<std::size_t>(reference.exponent);
        expected = padded.substr(0, wholeDigits) + "." + padded.substr(wholeDigits, 17);
    }
    if (value < 0) {
        expected.insert(0, "-");
    }
    // The longest text, a minus, six digits, the point and 17 places, is exactly 25 characters, so
    // the unsigned subtraction cannot wrap.
    return std::string(realFieldWidth - expected.size(), ' ') + expected;
}

TEST(RealField, ShowsTheReferenceDigitString) {
    for (const double value : sampleDoubles()) {
        const testing::ReferenceDigits reference = testing::referenceDigitString(value);
        // Stricter than reading back within a tolerance: a wrong last digit, blank or exponent
        // form fails here.
        ASSERT_EQ(text(formatReal64(value)), expectedFieldText(value, reference)) << std::hexfloat << value;
    }
}

}  // namespace
}  // namespace zentob::console
