// The two-word 128-bit integer against the compiler's unsigned __int128, bit
// for bit, on the operands where the word boundary and the carries bite and
// on random ones of every width. Only targets with both can compare; 32-bit
// targets use the two-word type for the whole arithmetic, and the cross test
// compares the program's output there byte for byte instead.

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numeric/portable_uint128.hpp"

#if defined(__SIZEOF_INT128__)

namespace zentob::numeric {
namespace {

using Native = unsigned __int128;

Native toNative(const PortableUInt128& value) { return (Native{value.high} << 64) | value.low; }
PortableUInt128 fromNative(Native value) {
    return PortableUInt128::fromWords(static_cast<std::uint64_t>(value >> 64), static_cast<std::uint64_t>(value));
}

std::string hex(Native value) {
    char text[40];
    std::snprintf(text, sizeof text, "%016llx:%016llx", static_cast<unsigned long long>(value >> 64),
                  static_cast<unsigned long long>(value));
    return text;
}

// Values at the word boundary and at both ends, then random ones of every
// bit length, some with one word all ones or all zeros.
std::vector<Native> operands() {
    const Native one = 1;
    std::vector<Native> values = {0, 1, 2, 3, 0xFFFF'FFFF, one << 32, (one << 63) - 1, one << 63,
                                  (one << 64) - 1, one << 64, (one << 64) + 1, (one << 96) - 1,
                                  (one << 127) - 1, one << 127, (one << 127) + 1, ~Native{0}, ~Native{0} - 1,
                                  ~Native{0} << 64, (~Native{0} << 64) | 1};
    std::mt19937_64 random(128);
    for (int length = 1; length <= 128; ++length) {
        for (int trial = 0; trial < 3; ++trial) {
            const Native bits = (Native{random()} << 64) | random();
            values.push_back(length == 128 ? bits : bits & ((one << length) - 1));
        }
    }
    for (int trial = 0; trial < 8; ++trial) {
        values.push_back((Native{random()} << 64) | 0xFFFF'FFFF'FFFF'FFFF);
        values.push_back(Native{random()} << 64);
    }
    return values;
}

TEST(PortableUInt128, ArithmeticAndBitwiseOperationsMatchTheCompilersType) {
    const std::vector<Native> values = operands();
    for (const Native a : values) {
        for (const Native b : values) {
            const PortableUInt128 x = fromNative(a);
            const PortableUInt128 y = fromNative(b);
            SCOPED_TRACE(hex(a) + " and " + hex(b));
            ASSERT_EQ(toNative(x + y), a + b);
            ASSERT_EQ(toNative(x - y), a - b);
            ASSERT_EQ(toNative(x * y), a * b);
            ASSERT_EQ(toNative(x & y), a & b);
            ASSERT_EQ(toNative(x | y), a | b);
            ASSERT_EQ(x == y, a == b);
            ASSERT_EQ(x != y, a != b);
            ASSERT_EQ(x < y, a < b);
            ASSERT_EQ(x <= y, a <= b);
            ASSERT_EQ(x > y, a > b);
            ASSERT_EQ(x >= y, a >= b);
            if (b != 0) {
                ASSERT_EQ(toNative(x / y), a / b);
                ASSERT_EQ(toNative(x % y), a % b);
            }
        }
    }
}

TEST(PortableUInt128, ShiftsByEveryCountMatchTheCompilersType) {
    for (const Native a : operands()) {
        const PortableUInt128 x = fromNative(a);
        for (int count = 0; count < 128; ++count) {
            SCOPED_TRACE(hex(a) + " by " + std::to_string(count));
            ASSERT_EQ(toNative(x << count), a << count);
            ASSERT_EQ(toNative(x >> count), a >> count);
            PortableUInt128 left = x, right = x;
            left <<= static_cast<std::int64_t>(count);
            right >>= static_cast<unsigned>(count);
            ASSERT_EQ(toNative(left), a << count);
            ASSERT_EQ(toNative(right), a >> count);
        }
    }
}

// The shapes the arithmetic writes: a word widened and multiplied by a word,
// a double word divided by a word, integers of other types mixed in.
TEST(PortableUInt128, MixedWithWordsAsTheArithmeticWritesIt) {
    std::mt19937_64 random(64);
    std::vector<std::uint64_t> words = {0, 1, 2, 0xFFFF'FFFF, 0x1'0000'0000, 0x7FFF'FFFF'FFFF'FFFF,
                                        0x8000'0000'0000'0000, 0xFFFF'FFFF'FFFF'FFFE, 0xFFFF'FFFF'FFFF'FFFF};
    for (int trial = 0; trial < 200; ++trial) words.push_back(random() >> (random() % 64));
    for (const std::uint64_t a : words) {
        for (const std::uint64_t b : words) {
            SCOPED_TRACE(std::to_string(a) + " and " + std::to_string(b));
            ASSERT_EQ(toNative(PortableUInt128{a} * b), Native{a} * b);
            ASSERT_EQ(toNative(PortableUInt128::wideProduct(a, b)), Native{a} * b);
            ASSERT_EQ(toNative(PortableUInt128{a} + b), Native{a} + b);
            ASSERT_EQ(toNative(a - PortableUInt128{b}), a - Native{b});
            ASSERT_EQ(PortableUInt128{a} > b, Native{a} > b);
            if (b != 0) {
                const PortableUInt128 dividend = PortableUInt128{a} << 64;
                ASSERT_EQ(toNative(dividend / b), (Native{a} << 64) / b);
                ASSERT_EQ(toNative(dividend % b), (Native{a} << 64) % b);
            }
        }
    }
}

TEST(PortableUInt128, ConversionsMatchTheCompilersType) {
    const std::vector<std::int64_t> integers = {0, 1, -1, 2, -2, INT32_MIN, INT32_MAX, INT64_MIN, INT64_MAX};
    for (const std::int64_t value : integers) {
        SCOPED_TRACE(value);
        EXPECT_EQ(toNative(PortableUInt128{value}), static_cast<Native>(value));
        const auto narrow = static_cast<std::int32_t>(value);
        EXPECT_EQ(toNative(PortableUInt128{narrow}), static_cast<Native>(narrow));
        EXPECT_EQ(toNative(PortableUInt128{static_cast<std::uint64_t>(value)}),
                  static_cast<Native>(static_cast<std::uint64_t>(value)));
    }
    EXPECT_EQ(toNative(PortableUInt128{true}), Native{1});
    for (const Native a : operands()) {
        const PortableUInt128 x = fromNative(a);
        SCOPED_TRACE(hex(a));
        EXPECT_EQ(static_cast<std::uint64_t>(x), static_cast<std::uint64_t>(a));
        EXPECT_EQ(static_cast<std::uint32_t>(x), static_cast<std::uint32_t>(a));
        EXPECT_EQ(static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(a));
    }
}

// The arithmetic is also evaluated by the compiler (the menu's targets).
TEST(PortableUInt128, WorksInConstantExpressions) {
    constexpr PortableUInt128 dividend = (PortableUInt128{0x0123'4567'89AB'CDEF} << 64) | 0xFEDC'BA98'7654'3210;
    constexpr PortableUInt128 divisor = PortableUInt128{0x1'0000'0001} * 0x1234'5678;
    constexpr PortableUInt128 quotient = dividend / divisor;
    constexpr PortableUInt128 remainder = dividend % divisor;
    static_assert(quotient * divisor + remainder == dividend && remainder < divisor);
    EXPECT_EQ(toNative(quotient), toNative(dividend) / toNative(divisor));
}

}  // namespace
}  // namespace zentob::numeric

#endif
