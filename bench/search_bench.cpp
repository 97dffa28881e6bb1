// The cost of the search itself: one step of the mediant walk, a whole walk of
// pi^-9 with every row formatted as the console writes it, and the targets.
// pi^-9 is the longest table the menu can ask for, so its per-row figure is what
// a session pays at worst.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "approx/mediant_walk.hpp"
#include "approx/target_values.hpp"
#include "console/number_fields.hpp"

namespace {

using zentob::approx::Fraction;
using zentob::approx::TableRowValues;
namespace console = zentob::console;

constexpr std::int32_t longestOperand = -9;

double longestTarget() { return zentob::approx::computeTarget(zentob::approx::TargetKind::piPower, longestOperand); }

// Every candidate the walk measures, seen through its observer hook, and
// every row: a step's cost depends on the candidate it divides.
struct WalkTrace {
    std::vector<Fraction> candidates;
    std::vector<TableRowValues> rows;
};

WalkTrace traceWalk(double target) {
    WalkTrace trace;
    zentob::approx::walkMediantsFast(
        target, [&](const TableRowValues& row) { trace.rows.push_back(row); },
        [&](const Fraction& candidate, const zentob::approx::BestError&) { trace.candidates.push_back(candidate); });
    return trace;
}

const WalkTrace& longestTrace() {
    static const WalkTrace trace = traceWalk(longestTarget());
    return trace;
}

// One row's text as writeTableRow lays it out in a record of at least 76
// columns: column 1 blank, then the four fields one blank apart.
class RowText {
public:
    RowText() { text_.fill(' '); }

    void format(const TableRowValues& row) {
        put(0, console::formatInteger32(row.numerator));
        put(1, console::formatInteger32(row.denominator));
        put(2, console::formatReal64(row.ratio));
        put(3, console::formatReal64(row.signedError));
        benchmark::DoNotOptimize(text_.data());
        benchmark::ClobberMemory();
    }

    const char* data() const { return text_.data(); }
    static constexpr std::size_t size() { return rowLength; }

private:
    static constexpr std::size_t integerWidth = console::integerFieldWidth;
    static constexpr std::size_t realWidth = console::realFieldWidth;
    static constexpr std::array<std::size_t, 4> offsets = {1, 2 + integerWidth, 3 + 2 * integerWidth,
                                                           4 + 2 * integerWidth + realWidth};
    static constexpr std::size_t rowLength = offsets[3] + realWidth;

    template <std::size_t width>
    void put(std::size_t field, const std::array<char, width>& text) {
        std::memcpy(text_.data() + offsets[field], text.data(), width);
    }

    std::array<char, rowLength> text_{};
};
static_assert(RowText::size() == 76);

void setPerRowCounters(benchmark::State& state, std::size_t rows, std::size_t steps) {
    using benchmark::Counter;
    const auto perUnit = Counter::kIsIterationInvariantRate | Counter::kInvert;
    state.counters["rows"] = static_cast<double>(rows);
    state.counters["search_iterations"] = static_cast<double>(steps);
    // Seconds per row and per step; Google Benchmark prints them scaled (ns, us).
    state.counters["per_row"] = Counter(static_cast<double>(rows), perUnit);
    state.counters["per_search_iteration"] = Counter(static_cast<double>(steps), perUnit);
}

// One step of the walk over the candidates the pi^-9 walk divides: quotient,
// signed error, the comparison with the best error so far, the next mediant.
void BM_searchIteration(benchmark::State& state) {
    const WalkTrace& trace = longestTrace();
    const zentob::approx::CandidateMeasure measure(longestTarget());
    const zentob::approx::BestError best = measure.bestError(1.0e-12);
    std::size_t k = 0;
    for (auto _ : state) {
        const Fraction& candidate = trace.candidates[k];
        const zentob::approx::CandidateFigures figures = measure.figuresFast<true>(
            static_cast<std::int32_t>(candidate.numerator), static_cast<std::int32_t>(candidate.denominator), best);
        const Fraction next{candidate.numerator + 1, candidate.denominator + (figures.above ? 1 : 2)};
        benchmark::DoNotOptimize(figures);
        benchmark::DoNotOptimize(next);
        if (++k == trace.candidates.size()) k = 0;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_searchIteration);

// The walk alone, each row handed to a sink that only keeps it.
void BM_searchPiMinus9WalkOnly(benchmark::State& state) {
    const double target = longestTarget();
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        zentob::approx::walkMediantsFast(target, [&](const TableRowValues& row) {
            benchmark::DoNotOptimize(row);
            ++rows;
        });
    }
    setPerRowCounters(state, rows, longestTrace().candidates.size());
}
BENCHMARK(BM_searchPiMinus9WalkOnly)->Unit(benchmark::kMillisecond);

// The whole pi^-9 search with every row's four fields formatted into one row
// buffer, as the console statement does before it writes: everything a table
// row costs but the two write requests.
void BM_searchPiMinus9Formatted(benchmark::State& state) {
    const double target = longestTarget();
    const WalkTrace& trace = longestTrace();
    RowText text;
    std::size_t rows = 0;
    for (auto _ : state) {
        rows = 0;
        zentob::approx::walkMediantsFast(target, [&](const TableRowValues& row) {
            text.format(row);
            ++rows;
        });
    }
    setPerRowCounters(state, rows, trace.candidates.size());
}
BENCHMARK(BM_searchPiMinus9Formatted)->Unit(benchmark::kMillisecond);

// The formatting of the pi^-9 rows alone, for the share of the row cost.
void BM_formatPiMinus9Rows(benchmark::State& state) {
    const WalkTrace& trace = longestTrace();
    RowText text;
    for (auto _ : state) {
        for (const TableRowValues& row : trace.rows) text.format(row);
    }
    setPerRowCounters(state, trace.rows.size(), trace.candidates.size());
}
BENCHMARK(BM_formatPiMinus9Rows)->Unit(benchmark::kMillisecond);

// The target of each menu choice, over the operands a two-column field holds;
// the square root only of those it does not report as an error.
void BM_computeTarget(benchmark::State& state) {
    namespace approx = zentob::approx;
    const approx::TargetRow& row = *approx::targetOfChoice(static_cast<std::int32_t>(state.range(0)));
    const std::int32_t first = std::max(approx::fieldOperands.first, row.domain.first);
    std::int32_t operand = first;
    for (auto _ : state) {
        benchmark::DoNotOptimize(approx::computeTarget(row.kind, operand));
        if (++operand > approx::fieldOperands.last) operand = first;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_computeTarget)->ArgName("choice")->DenseRange(1, static_cast<int>(zentob::approx::targetRows.size()));

}  // namespace
