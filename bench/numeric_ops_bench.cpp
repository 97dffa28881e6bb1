// Cost per operation of the software extended real (src/numeric/extended.hpp), over
// a ring of 1024 operand pairs of moderate size (normal results, all rounding paths),
// plus a few special inputs. Each iteration performs one operation.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <random>

#include "numeric/extended.hpp"

namespace {

using namespace zentob::numeric;

// Must stay a power of two, because the loops wrap their index with a mask: 1023 + 1 = 1024, and
// 1024 & 1023 is 0. With another size the mask would skip slots.
constexpr std::size_t ringSize = 1024;

// Parallel arrays indexed by one slot number: a and b feed the two-operand kernels, d and i the
// conversions from double and from 32-bit integers.
struct Operands {
    std::array<Extended, ringSize> a{};
    std::array<Extended, ringSize> b{};
    std::array<double, ringSize> d{};
    std::array<std::int32_t, ringSize> i{};
};

// The ring is filled once, on the first call, and the fixed seed gives repeated runs of one build
// the same operands. The loops fetch the reference before they start timing, so the filling is not
// measured.
const Operands& operands() {
    static const Operands ops = [] {
        Operands o;
        std::mt19937_64 engine(42);
        std::uniform_int_distribution<int> exponent(-40, 40);
        for (std::size_t k = 0; k < ringSize; ++k) {
            // Draws an exponent within 40 of the bias, so products and quotients stay far from
            // overflow and underflow.
            const auto field = [&] { return static_cast<std::uint16_t>(extendedExponentBias + exponent(engine)); };
            // The OR sets bit 63, the integer bit that the extended format stores explicitly; a
            // normal number needs it. The sign bit of a stays clear, so squareRoot gets positive
            // input.
            o.a[k] = Extended{field(), engine() | 0x8000'0000'0000'0000};
            // Bit 15 holds the sign. Giving b a random one makes add and subtract meet both equal
            // and opposite signs.
            o.b[k] = Extended{static_cast<std::uint16_t>(field() | ((engine() & 1) << 15)),
                              engine() | 0x8000'0000'0000'0000};
            o.d[k] = toDouble(o.a[k]);
            o.i[k] = static_cast<std::int32_t>(engine());
        }
        return o;
    }();
    return ops;
}

// Taking the callable as a template parameter lets the compiler inline the kernel into the loop.
// Kernels with one operand use the same loop and leave b unused.
template <typename F>
void runBinary(benchmark::State& state, F f) {
    const Operands& o = operands();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(f(o.a[k], o.b[k]));
        k = (k + 1) & (ringSize - 1);
    }
    // Reports a rate of operations per second, as one iteration is one operation.
    state.SetItemsProcessed(state.iterations());
}

void BM_add(benchmark::State& s) { runBinary(s, [](Extended a, Extended b) { return add(a, b); }); }
void BM_subtract(benchmark::State& s) { runBinary(s, [](Extended a, Extended b) { return subtract(a, b); }); }
void BM_multiply(benchmark::State& s) { runBinary(s, [](Extended a, Extended b) { return multiply(a, b); }); }
void BM_multiplyTowardZero(benchmark::State& s) {
    runBinary(s, [](Extended a, Extended b) { return multiply(a, b, Rounding::towardZero); });
}
// The divisor is never zero, since the top bit of b's significand is set.
void BM_divide(benchmark::State& s) { runBinary(s, [](Extended a, Extended b) { return divide(a, b); }); }
void BM_squareRoot(benchmark::State& s) { runBinary(s, [](Extended a, Extended) { return squareRoot(a); }); }
void BM_roundToIntegral(benchmark::State& s) {
    runBinary(s, [](Extended a, Extended) { return roundToIntegral(a, Rounding::towardMinusInfinity); });
}
void BM_scaleByPowerOfTwo(benchmark::State& s) {
    // The mask drops the sign and the high exponent bits, leaving a scale from 0 to 63; 0x4004,
    // for instance, gives 4.
    runBinary(s, [](Extended a, Extended b) { return scaleByPowerOfTwo(a, b.signExponent & 0x3F); });
}
void BM_isLess(benchmark::State& s) { runBinary(s, [](Extended a, Extended b) { return isLess(a, b); }); }
void BM_toDouble(benchmark::State& s) { runBinary(s, [](Extended a, Extended) { return toDouble(a); }); }

// Has its own loop because runBinary passes only Extended operands.
void BM_fromDouble(benchmark::State& state) {
    const Operands& o = operands();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fromDouble(o.d[k]));
        k = (k + 1) & (ringSize - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_fromInt32(benchmark::State& state) {
    const Operands& o = operands();
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(fromInt32(o.i[k]));
        k = (k + 1) & (ringSize - 1);
    }
    state.SetItemsProcessed(state.iterations());
}

// Denormal results: the underflow path of roundAndPack.
void BM_multiplyDenormal(benchmark::State& s) {
    runBinary(s, [](Extended a, Extended b) {
        return multiply(Extended{static_cast<std::uint16_t>(a.signExponent - 16383 + 20), a.significand},
                        Extended{0x0010, b.significand});
    });
}

#if defined(__x86_64__) || defined(__i386__)
// For scale: the x87 unit's own multiply and divide on the same operands.
long double native(Extended x) {
    long double v = 0;
    // An x87 long double keeps the significand in bytes 0 to 7 and the sign with the exponent in
    // bytes 8 and 9, so two copies transfer the value without rounding.
    __builtin_memcpy(&v, &x.significand, 8);
    __builtin_memcpy(reinterpret_cast<char*>(&v) + 8, &x.signExponent, 2);
    return v;
}
void BM_x87Multiply(benchmark::State& state) {
    const Operands& o = operands();
    // Converted ahead of the timed loop, so that only the loads and the multiplication are
    // measured.
    std::array<long double, ringSize> a{}, b{};
    for (std::size_t k = 0; k < ringSize; ++k) a[k] = native(o.a[k]), b[k] = native(o.b[k]);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[k] * b[k]);
        k = (k + 1) & (ringSize - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
void BM_x87Divide(benchmark::State& state) {
    const Operands& o = operands();
    // As for the multiplication, the conversion stays outside the timed loop.
    std::array<long double, ringSize> a{}, b{};
    for (std::size_t k = 0; k < ringSize; ++k) a[k] = native(o.a[k]), b[k] = native(o.b[k]);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a[k] / b[k]);
        k = (k + 1) & (ringSize - 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_x87Multiply);
BENCHMARK(BM_x87Divide);
#endif

// Benchmarks are reported in the order of registration, so on x86 the x87 pair comes first.
BENCHMARK(BM_add);
BENCHMARK(BM_subtract);
BENCHMARK(BM_multiply);
BENCHMARK(BM_multiplyTowardZero);
BENCHMARK(BM_multiplyDenormal);
BENCHMARK(BM_divide);
BENCHMARK(BM_squareRoot);
BENCHMARK(BM_roundToIntegral);
BENCHMARK(BM_scaleByPowerOfTwo);
BENCHMARK(BM_isLess);
BENCHMARK(BM_toDouble);
BENCHMARK(BM_fromDouble);
BENCHMARK(BM_fromInt32);

}  // namespace
