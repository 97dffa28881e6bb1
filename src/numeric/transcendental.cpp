#include "numeric/transcendental.hpp"

#include "numeric/transcendental_evaluation.hpp"

namespace zentob::numeric {

Extended log2(Extended x) { return log2Traced<firstLimbs, fallbackLimbs>(x).value; }

Extended exp2Minus1(Extended x) { return exp2Minus1Traced<firstLimbs, fallbackLimbs>(x).value; }

}  // namespace zentob::numeric
