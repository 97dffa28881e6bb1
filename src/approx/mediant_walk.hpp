#pragma once
// The walk of mediants towards a target: every fraction whose error beats all
// earlier rows of the same search becomes a row.

#include <cstdint>
#include <limits>

#include "numeric/extended.hpp"

namespace zentob::approx {

// Components are held wider than the 32 bits a row shows, so that the next
// mediant can be formed and checked before it is taken: a candidate only ever
// holds values that fit a signed 32-bit integer.
struct Fraction {
    std::int64_t numerator = 0;
    std::int64_t denominator = 1;
};

struct TableRowValues {
    std::int32_t numerator;
    std::int32_t denominator;
    double ratio;
    double signedError;
};

inline constexpr double initialBestError = 0.999;
inline constexpr double endThreshold = 2.0e-18;

// Truncation toward zero; a target outside the 32-bit range, or not a number,
// starts the walk at the most negative integer.
inline std::int32_t integerPartOf(double target) {
    if (!(target > -2147483649.0 && target < 2147483648.0)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(target);
}

inline bool fitsInt32(std::int64_t value) {
    return value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max();
}

// Calls sink(row) for every written row, in order. The walk ends after a row
// whose error is below the end threshold, or when the next mediant would not fit
// 32-bit components (which is also what ends it at the numerator limit 2^31, and
// for targets of 2^31 and more or not a number, before any row).
template <typename RowSink>
void walkMediants(double target, RowSink&& sink) {
    const std::int32_t start = integerPartOf(target);
    Fraction lowerBound{start, 1};
    Fraction upperBound{std::int64_t{start} + 1, 1};
    Fraction candidate{start, 1};
    double bestError = initialBestError;
    numeric::Extended bestErrorExt = numeric::fromDouble(bestError);  // changes only with a row
    const numeric::Extended targetExt = numeric::fromDouble(target);

    for (;;) {
        const numeric::Extended q = numeric::divideIntegers(static_cast<std::int32_t>(candidate.numerator),
                                                            static_cast<std::int32_t>(candidate.denominator));
        const numeric::Extended d = numeric::subtract(q, targetExt);  // from the unrounded quotient
        const numeric::Extended absD = numeric::absolute(d);
        const double signedError = numeric::toDouble(d);

        if (numeric::isLess(absD, bestErrorExt)) {
            const double absError = numeric::toDouble(absD);
            sink(TableRowValues{static_cast<std::int32_t>(candidate.numerator),
                                static_cast<std::int32_t>(candidate.denominator), numeric::toDouble(q), signedError});
            if (absError < endThreshold) return;
            bestError = absError;
            bestErrorExt = numeric::fromDouble(bestError);
            if (signedError > 0) {
                upperBound = candidate;
            } else {
                lowerBound = candidate;
            }
        }

        // Above the target the candidate combines with the lower bound; at or
        // below it (or not a number) with the upper bound.
        const Fraction& other = signedError > 0 ? lowerBound : upperBound;
        const Fraction next{candidate.numerator + other.numerator, candidate.denominator + other.denominator};
        if (!fitsInt32(next.numerator) || !fitsInt32(next.denominator)) return;
        candidate = next;
    }
}

}  // namespace zentob::approx
