// The digits of an integer field's magnitude against the C library's for
// every count of digits: every magnitude of up to six digits, the ends of
// every count, the magnitudes whose lower pairs are all 99 or all 00 (where a
// fixed-point digit would first carry wrong) and random magnitudes.
#include "console/integer_digits.hpp"

#include "console/number_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace zentob::console {
namespace {

constexpr std::uint32_t largestMagnitude = std::numeric_limits<std::uint32_t>::max();

std::uint64_t tenTo(unsigned k) {
    std::uint64_t power = 1;
    for (unsigned i = 0; i < k; ++i) power *= 10;
    return power;
}

// The magnitudes of exactly `digits` digits to try: the first and last, every
// leading digit or pair followed by all 99s, all 00s or the pattern 0102..., and
// random ones; every one of them when there are at most a million.
std::vector<std::uint32_t> magnitudesOfCount(unsigned digits, std::mt19937& random) {
    const std::uint64_t lowest = digits == 1 ? 0 : tenTo(digits - 1);
    const std::uint64_t highest = digits == 10 ? largestMagnitude : tenTo(digits) - 1;
    std::vector<std::uint32_t> values;
    if (highest - lowest < 1'000'000) {
        for (std::uint64_t v = lowest; v <= highest; ++v) values.push_back(static_cast<std::uint32_t>(v));
        return values;
    }
    const unsigned tailDigits = digits % 2 == 1 ? digits - 1 : digits - 2;
    const std::uint64_t tail = tenTo(tailDigits);
    for (std::uint64_t lead = lowest / tail; lead * tail <= highest; ++lead) {
        for (std::uint64_t low = 0; low < tail; low = low * 100 + 99) {
            for (const std::uint64_t rest : {tail - 1 - low, low, low / 2, tail - 1}) {
                const std::uint64_t v = lead * tail + rest;
                if (v >= lowest && v <= highest) values.push_back(static_cast<std::uint32_t>(v));
            }
            if (low == tail - 1) break;
        }
    }
    std::uniform_int_distribution<std::uint64_t> any(lowest, highest);
    for (int i = 0; i < 300000; ++i) values.push_back(static_cast<std::uint32_t>(any(random)));
    return values;
}

template <int Digits>
void expectDigitsOfCount(std::mt19937& random) {
    for (const std::uint32_t v : magnitudesOfCount(Digits, random)) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%u", static_cast<unsigned>(v));
        ASSERT_EQ(std::string(expected).size(), static_cast<std::size_t>(Digits)) << v;
        // Written between guards, which must stay untouched.
        char out[Digits + 2];
        out[0] = '#';
        out[Digits + 1] = '#';
        writeIntegerDigits<Digits>(v, out + 1);
        ASSERT_EQ(std::string(out, Digits + 2), "#" + std::string(expected) + "#") << v;
    }
}

TEST(IntegerDigits, AgreeWithTheCLibraryForEveryCount) {
    std::mt19937 random(0xD161'75);
    [&random]<int... Digits>(std::integer_sequence<int, Digits...>) {
        (expectDigitsOfCount<Digits + 1>(random), ...);
    }(std::make_integer_sequence<int, largestIntegerDigits>{});
}

// Onto columns that are already blank, a field writes its sign and digits and
// leaves every column to their left as it found it.
TEST(IntegerFieldOnBlanks, WritesOnlyTheSignAndTheDigits) {
    std::vector<std::int32_t> values{0, 7, -7, 10, -10, 99, 100, -12345, 2147483647, -2147483647 - 1};
    std::mt19937 random(0xB1A2'C5);
    for (int i = 0; i < 20000; ++i) values.push_back(static_cast<std::int32_t>(random()) >> (random() % 32));
    for (const std::int32_t v : values) {
        char expected[16];
        std::snprintf(expected, sizeof expected, "%11d", static_cast<int>(v));
        std::string marked(expected);
        for (char& c : marked) {
            if (c != ' ') break;
            c = '#';
        }
        std::string field(integerFieldWidth, '#');
        writeInteger32OnBlanks(v, field.data());
        ASSERT_EQ(field, marked) << v;
    }
}

}  // namespace
}  // namespace zentob::console
