#pragma once
// The value each kind of target takes for an operand, evaluated in extended
// precision by its row of the target table and rounded once to a double.

#include <cstdint>

#include "approx/target_kinds.hpp"

namespace zentob::approx {

// Whether the kind's routine meets the operand outside its domain (the square
// root of a negative number), which the caller reports before it computes the target.
bool isOutsideDomain(TargetKind kind, std::int32_t operand);

// The target, rounded once to a double. For the operands of its row's table
// range it comes from a table the compiler worked out by calling the row's very
// evaluator; every other target is evaluated now.
double computeTarget(TargetKind kind, std::int32_t operand);

// The same, always evaluated now: the general path of computeTarget.
double computeTargetGeneral(TargetKind kind, std::int32_t operand);

}  // namespace zentob::approx
