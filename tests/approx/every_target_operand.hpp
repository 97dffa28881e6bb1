#pragma once
// Every kind of target with every operand the dialogue's field delivers, in
// the order the sweep session asks for them: the one enumeration behind every
// sweep of the tests, read from the target table.

#include <cstdint>
#include <ostream>
#include <vector>

#include "approx/target_kinds.hpp"

namespace zentob::testing {

struct TargetOperand {
    const approx::TargetRow* row;
    std::int32_t operand;
    approx::TargetKind kind() const { return row->kind; }
    std::int32_t menuChoice() const { return row->menuChoice; }
};

inline std::ostream& operator<<(std::ostream& out, const TargetOperand& target) {
    return out << "choice " << target.menuChoice() << " operand " << target.operand;
}

inline std::vector<std::int32_t> everyFieldOperand() {
    std::vector<std::int32_t> operands;
    for (std::int32_t operand = approx::fieldOperands.first; operand <= approx::fieldOperands.last; ++operand) {
        operands.push_back(operand);
    }
    return operands;
}

// Every kind, kind after kind, each with every operand of the field.
inline std::vector<TargetOperand> everyTargetOperand() {
    std::vector<TargetOperand> targets;
    for (const approx::TargetRow& row : approx::targetRows) {
        for (const std::int32_t operand : everyFieldOperand()) targets.push_back({&row, operand});
    }
    return targets;
}

}  // namespace zentob::testing
