/*
 * Wraps the constexpr ladder evaluations in ordinary linkable functions, so callers needn't
 * include the kernels.
 */
#include "numeric/transcendental.hpp"

#include "numeric/transcendental_evaluation.hpp"

namespace zentob::numeric {

Extended log2(Extended x) { return log2OnLadder(x); }

Extended exp2Minus1(Extended x) { return exp2Minus1OnLadder(x); }

}  // namespace zentob::numeric
