// Cost of one correctly rounded log2 and 2^x - 1, on the arguments the program
// uses and on spread-out ones, and of the wider evaluation the fallback runs.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "numeric/transcendental_evaluation.hpp"

namespace zentob::numeric {
namespace {

Extended normalExtended(std::uint64_t significand, int exponentOfBit63) {
    return Extended{static_cast<std::uint16_t>(exponentOfBit63 + extendedExponentBias),
                    significand | (std::uint64_t{1} << 63)};
}

std::vector<Extended> spreadLog2Arguments() {
    std::mt19937_64 random(7);
    std::vector<Extended> arguments;
    for (int i = 0; i < 1024; ++i) arguments.push_back(normalExtended(random(), static_cast<int>(random() % 200) - 100));
    return arguments;
}

std::vector<Extended> spreadExp2Minus1Arguments() {
    std::mt19937_64 random(8);
    std::vector<Extended> arguments;
    for (int i = 0; i < 1024; ++i) arguments.push_back(normalExtended(random(), -2 - static_cast<int>(random() % 8)));
    return arguments;
}

// Out of line, as the program's run-time evaluation calls them, and so that no
// constant argument is evaluated by the compiler.
[[gnu::noinline]] Extended log2OutOfLine(Extended x) { return log2OnLadder(x); }
[[gnu::noinline]] Extended exp2Minus1OutOfLine(Extended x) { return exp2Minus1OnLadder(x); }

void log2OfPi(benchmark::State& state) {
    const Extended pi = normalExtended(0xC90FDAA22168C235, 1);
    for (auto _ : state) benchmark::DoNotOptimize(log2OutOfLine(pi));
}
BENCHMARK(log2OfPi);

void log2Spread(benchmark::State& state) {
    const auto arguments = spreadLog2Arguments();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(log2OutOfLine(arguments[i++ % arguments.size()]));
}
BENCHMARK(log2Spread);

void exp2Minus1Spread(benchmark::State& state) {
    const auto arguments = spreadExp2Minus1Arguments();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(exp2Minus1OutOfLine(arguments[i++ % arguments.size()]));
}
BENCHMARK(exp2Minus1Spread);

void exp2Minus1Tiny(benchmark::State& state) {
    const Extended tiny = normalExtended(0xA000000000000000, -16000);
    for (auto _ : state) benchmark::DoNotOptimize(exp2Minus1OutOfLine(tiny));
}
BENCHMARK(exp2Minus1Tiny);

// What an argument pays when the first precision is undecided: the fallback
// width evaluated on its own.
void log2FallbackWidth(benchmark::State& state) {
    const auto arguments = spreadLog2Arguments();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(log2Traced<fallbackLimbs>(arguments[i++ % arguments.size()]));
}
BENCHMARK(log2FallbackWidth);

void exp2Minus1FallbackWidth(benchmark::State& state) {
    const auto arguments = spreadExp2Minus1Arguments();
    std::size_t i = 0;
    for (auto _ : state) benchmark::DoNotOptimize(exp2Minus1Traced<fallbackLimbs>(arguments[i++ % arguments.size()]));
}
BENCHMARK(exp2Minus1FallbackWidth);

}  // namespace
}  // namespace zentob::numeric
