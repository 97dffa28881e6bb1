// The per-row cost of the free-form number fields: every table row formats two
// reals, so these kernels dominate the time a search spends writing.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>
#include <cstdint>

#include "console/decimal_digits.hpp"
#include "console/number_fields.hpp"

namespace {

using zentob::console::decimalDigits18;
using zentob::console::formatInteger32;
using zentob::console::formatReal64;

// What a search prints: ratios near the target, errors shrinking to 1e-18,
// plus the values that take the division and the retry.
constexpr std::array<double, 8> tableValues = {
    3.142857142857143, -0.14159265358979312, 0.0012644892673497412, 2.6676418918487356e-07,
    93648.047, -1.2e-17, 1202604.0, 0.09999999999999999,
};

constexpr std::array<double, 4> extremeValues = {1.7976931348623157e308, 5e-324, 1e153, 1.5e-300};

template <const auto& Values>
void digitString(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(decimalDigits18(Values[next]));
        next = (next + 1) % Values.size();
    }
}

template <const auto& Values>
void realField(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatReal64(Values[next]));
        next = (next + 1) % Values.size();
    }
}

void integerField(benchmark::State& state) {
    std::uint32_t pattern = 93648047;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatInteger32(static_cast<std::int32_t>(pattern)));
        pattern = pattern * 2654435761U;  // wraps: unsigned
    }
}

// The four fields of one table row, without the record around them.
void rowFields(benchmark::State& state) {
    std::size_t next = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(formatInteger32(93648047));
        benchmark::DoNotOptimize(formatInteger32(1000));
        benchmark::DoNotOptimize(formatReal64(tableValues[next]));
        benchmark::DoNotOptimize(formatReal64(tableValues[next + 1]));
        next = (next + 2) % tableValues.size();
    }
}

BENCHMARK(digitString<tableValues>)->Name("decimalDigits18/tableValues");
BENCHMARK(digitString<extremeValues>)->Name("decimalDigits18/extremeValues");
BENCHMARK(realField<tableValues>)->Name("formatReal64/tableValues");
BENCHMARK(realField<extremeValues>)->Name("formatReal64/extremeValues");
BENCHMARK(integerField)->Name("formatInteger32");
BENCHMARK(rowFields)->Name("rowFields");

}  // namespace
