#pragma once
// The kinds of target the menu offers, one row each: the number that chooses
// it, its line of the menu, the operands its routine accepts, how it is
// evaluated and which operands the compiler tabulates. The dialogue, the
// target values and the tests' sweeps all read this table; a new kind is a
// new row (and a refresh of the session digests, since the menu changes).

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "approx/target_evaluation.hpp"

namespace zentob::approx {

struct OperandRange {
    std::int32_t first;
    std::int32_t last;  // first > last: no operand
    constexpr bool holds(std::int32_t operand) const { return operand >= first && operand <= last; }
    constexpr std::int32_t count() const { return first > last ? 0 : last - first + 1; }
};

// Every operand the dialogue's integer field of two columns delivers: a sign
// and one digit, or two digits.
inline constexpr OperandRange fieldOperands{-9, 99};
inline constexpr OperandRange everyOperand{std::numeric_limits<std::int32_t>::min(),
                                           std::numeric_limits<std::int32_t>::max()};
inline constexpr OperandRange nonNegativeOperands{0, std::numeric_limits<std::int32_t>::max()};
inline constexpr OperandRange noOperand{1, 0};

enum class TargetKind : std::uint8_t { piPower, ePower, squareRoot };

struct TargetRow {
    TargetKind kind;
    std::int32_t menuChoice;
    std::string_view menuLine;
    // An operand outside it meets the routine's domain error, which the dialogue
    // reports before the target is evaluated.
    OperandRange domain;
    numeric::Extended (*evaluate)(std::int32_t operand);
    // The operands whose targets the compiler works out beforehand.
    OperandRange tabulated;
};

inline constexpr std::array targetRows{
    TargetRow{TargetKind::piPower, 1, "    1. Pi to some integer power < 10", everyOperand, detail::piToThe,
              fieldOperands},
    TargetRow{TargetKind::ePower, 2, "    2. e  to some integer power <10", everyOperand, detail::eToThe,
              fieldOperands},
    TargetRow{TargetKind::squareRoot, 3, "    3. Square root of an integer <100", nonNegativeOperands,
              detail::squareRootOf, noOperand},
};

// The rows stand in the order of their kinds and their menu choices, 1 on.
constexpr bool rowsInOrder() {
    for (std::size_t i = 0; i < targetRows.size(); ++i) {
        if (static_cast<std::size_t>(targetRows[i].kind) != i) return false;
        if (targetRows[i].menuChoice != static_cast<std::int32_t>(i) + 1) return false;
    }
    return true;
}
static_assert(rowsInOrder());

constexpr const TargetRow& targetRow(TargetKind kind) { return targetRows[static_cast<std::size_t>(kind)]; }

// The row a menu choice selects, or none for a choice the menu does not offer.
constexpr const TargetRow* targetOfChoice(std::int32_t menuChoice) {
    if (menuChoice < 1 || menuChoice > static_cast<std::int32_t>(targetRows.size())) return nullptr;
    return &targetRows[static_cast<std::size_t>(menuChoice - 1)];
}

}  // namespace zentob::approx
