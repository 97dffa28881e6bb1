// Arbitrary 80-bit encodings through every operation and comparison of the
// software extended real, against the x87 unit bit for bit. Input: operand a
// (10 bytes, significand then sign and exponent, as the unit stores them),
// operand b (10 bytes), a power of two for the scaling (4 bytes); missing
// bytes read as zeros. log2 and 2^x - 1 have no x87 counterpart that rounds
// correctly: they only have to return, with the rule's NaNs.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "fuzz_check.hpp"
#include "numeric/extended.hpp"
#include "numeric/transcendental_evaluation.hpp"
#include "numeric/x87_unit.hpp"

namespace {

using zentob::numeric::Extended;
using zentob::numeric::Ordering;
using zentob::numeric::Rounding;
namespace numeric = zentob::numeric;
namespace x87 = zentob::numeric::x87;

struct Input {
    Extended a;
    Extended b;
    std::int32_t power = 0;
};

Input inputOf(const std::uint8_t* data, std::size_t size) {
    unsigned char bytes[24] = {};
    std::memcpy(bytes, data, size < sizeof bytes ? size : sizeof bytes);
    Input input;
    std::memcpy(&input.a.significand, bytes, 8);
    std::memcpy(&input.a.signExponent, bytes + 8, 2);
    std::memcpy(&input.b.significand, bytes + 10, 8);
    std::memcpy(&input.b.signExponent, bytes + 18, 2);
    std::memcpy(&input.power, bytes + 20, 4);
    return input;
}

void checkUnary(Extended a) {
    for (const Rounding r : {Rounding::toNearestEven, Rounding::towardZero, Rounding::towardMinusInfinity}) {
        ZENTOB_FUZZ_CHECK(numeric::squareRoot(a, r) == x87::squareRoot(a, r));
        ZENTOB_FUZZ_CHECK(numeric::roundToIntegral(a, r) == x87::roundToIntegral(a, r));
    }
    ZENTOB_FUZZ_CHECK(std::bit_cast<std::uint64_t>(numeric::toDouble(a)) ==
                      std::bit_cast<std::uint64_t>(x87::toDouble(a)));
    // No reference, but an answer, and a NaN one exactly where the rule says.
    const Extended logarithm = numeric::log2OnLadder(a);
    const Extended power = numeric::exp2Minus1OnLadder(a);
    if (!numeric::hasValue(a)) {
        ZENTOB_FUZZ_CHECK(logarithm == numeric::resultWithoutValue(a) && power == numeric::resultWithoutValue(a));
    }
}

void checkBinary(Extended a, Extended b) {
    for (const Rounding r : {Rounding::toNearestEven, Rounding::towardZero, Rounding::towardMinusInfinity}) {
        ZENTOB_FUZZ_CHECK(numeric::add(a, b, r) == x87::add(a, b, r));
        ZENTOB_FUZZ_CHECK(numeric::subtract(a, b, r) == x87::subtract(a, b, r));
        ZENTOB_FUZZ_CHECK(numeric::multiply(a, b, r) == x87::multiply(a, b, r));
        ZENTOB_FUZZ_CHECK(numeric::divide(a, b, r) == x87::divide(a, b, r));
    }
    const Ordering order = x87::compare(a, b);
    ZENTOB_FUZZ_CHECK(numeric::compare(a, b) == order);
    ZENTOB_FUZZ_CHECK(numeric::isLess(a, b) == (order == Ordering::less));
    ZENTOB_FUZZ_CHECK(numeric::isLessEqual(a, b) == (order == Ordering::less || order == Ordering::equal));
    ZENTOB_FUZZ_CHECK(numeric::isEqual(a, b) == (order == Ordering::equal));
    ZENTOB_FUZZ_CHECK(numeric::isGreater(a, b) == (order == Ordering::greater));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const Input input = inputOf(data, size);
    checkUnary(input.a);
    checkUnary(input.b);
    checkBinary(input.a, input.b);
    checkBinary(input.b, input.a);
    ZENTOB_FUZZ_CHECK(numeric::scaleByPowerOfTwo(input.a, input.power) == x87::scale(input.a, input.power));
    ZENTOB_FUZZ_CHECK(numeric::scaleByPowerOfTwo(input.b, input.power) == x87::scale(input.b, input.power));
    return 0;
}
