#include "approx/target_values.hpp"

#include <array>
#include <span>
#include <utility>

namespace zentob::approx {

namespace {

// The targets of every operand of each row's table range, by the row's own
// evaluator, run once by the compiler rather than once per search. Each is a
// constant of its own, so that no one evaluation grows long.
template <std::size_t row, std::int32_t operand>
constexpr double tabulatedTarget = numeric::toDouble(targetRows[row].evaluate(operand));

template <std::size_t row, std::int32_t... offsets>
constexpr std::array<double, sizeof...(offsets)> targetTable(std::integer_sequence<std::int32_t, offsets...>) {
    return {tabulatedTarget<row, targetRows[row].tabulated.first + offsets>...};
}

template <std::size_t row>
constexpr auto tableOfRow =
    targetTable<row>(std::make_integer_sequence<std::int32_t, targetRows[row].tabulated.count()>{});

template <std::size_t... rows>
constexpr std::array<std::span<const double>, sizeof...(rows)> tablesOfRows(std::index_sequence<rows...>) {
    return {std::span<const double>(tableOfRow<rows>)...};
}

constexpr auto targetTables = tablesOfRows(std::make_index_sequence<targetRows.size()>{});

}  // namespace

bool isOutsideDomain(TargetKind kind, std::int32_t operand) { return !targetRow(kind).domain.holds(operand); }

double computeTargetGeneral(TargetKind kind, std::int32_t operand) {
    return numeric::toDouble(targetRow(kind).evaluate(operand));
}

double computeTarget(TargetKind kind, std::int32_t operand) {
    const OperandRange& tabulated = targetRow(kind).tabulated;
    if (tabulated.holds(operand)) {
        return targetTables[static_cast<std::size_t>(kind)][static_cast<std::size_t>(operand - tabulated.first)];
    }
    return computeTargetGeneral(kind, operand);
}

}  // namespace zentob::approx
