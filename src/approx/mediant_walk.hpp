#pragma once
// The walk of mediants towards a target: every fraction whose error beats all
// earlier rows of the same search becomes a row.

#include <bit>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <utility>

#include "numeric/extended.hpp"
#include "numeric/narrow_operand_paths.hpp"

namespace zentob::approx {

// A candidate or a bound of the walk; every one fits the 32 bits a row shows.
struct Fraction {
    std::int32_t numerator = 0;
    std::int32_t denominator = 1;
};

struct TableRowValues {
    std::int32_t numerator;
    std::int32_t denominator;
    double ratio;
    double signedError;
};

inline constexpr double initialBestError = 0.999;
inline constexpr double endThreshold = 2.0e-18;

// The numerator limit 2^31: the walk ends when the numerator of the next
// mediant would reach it. A sum of exactly 2^31 ends it too, since no 32-bit
// numerator holds it. The limit is one above the largest 32-bit integer, so
// the test is whether the sum still fits 32 bits, and the denominators, which
// nothing else bounds, end the walk at the same limit.
inline constexpr std::int64_t numeratorLimit = std::int64_t{1} << 31;
static_assert(numeratorLimit - 1 == std::numeric_limits<std::int32_t>::max() &&
              -numeratorLimit == std::numeric_limits<std::int32_t>::min());

// Truncation toward zero; a target outside the 32-bit range (at or above the
// numerator limit, or at or below its negative less one), or not a number,
// starts the walk at the most negative integer.
inline std::int32_t integerPartOf(double target) {
    constexpr auto limit = static_cast<double>(numeratorLimit);
    if (!(target > -limit - 1 && target < limit)) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(target);
}

// a + b into sum, and whether it lies in [-numeratorLimit, numeratorLimit),
// that is, fits 32 bits (sum is unspecified otherwise): the general form, in 64 bits.
inline bool addWithin32BitsGeneral(std::int32_t a, std::int32_t b, std::int32_t& sum) {
    const std::int64_t wide = std::int64_t{a} + b;
    sum = static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(wide)));
    return wide >= -numeratorLimit && wide < numeratorLimit;
}

// The same from the compiler's overflow check, one addition and one branch on
// the processor's overflow flag where the compiler offers it: a 32-bit sum
// overflows exactly outside that range (the static_assert above).
inline bool addWithin32BitsFast(std::int32_t a, std::int32_t b, std::int32_t& sum) {
#if defined(__GNUC__) || defined(__clang__)
    return !__builtin_add_overflow(a, b, &sum);
#else
    return addWithin32BitsGeneral(a, b, sum);
#endif
}

// The smallest error of the rows so far, always a positive normal double, and
// the bound of the far test that belongs to it (CandidateMeasure::farFromBest),
// B (1 + 2^-40) + t 2^-62 for the best error B and the target t, rounded as
// the far test states. The bound changes only with the best error, so it is
// worked out with each row rather than at each step. CandidateMeasure::bestError
// makes one for its target.
class BestError {
public:
    // farMargin is t 2^-62, or zero where the far test does not apply.
    BestError(double value, double farMargin) : farMargin_(farMargin) { set(value); }

    void set(double value) {
        value_ = value;
        farBound_ = (value + value * 0x1p-40) + farMargin_;
    }
    double value() const { return value_; }
    double farBound() const { return farBound_; }

private:
    double value_;
    double farBound_;
    double farMargin_;
};

// What the walk needs to know of one candidate: whether its error, before it
// is rounded to a double, beats the best so far; on which side of the target
// it lies (above when its error as a double is greater than zero); and, when
// it beats the best, its row's two reals. The integer path leaves the two reals
// of any other candidate unset (zero): no row shows them.
struct CandidateFigures {
    double ratio;
    double signedError;
    bool beatsBest;
    bool above;
};

// The general path of a candidate's figures, the reference: the quotient of
// the two integers rounded once to 64 bits, its difference from the target
// (from the unrounded quotient) rounded once again, and the comparison of that
// difference's magnitude with the best error, all in the general extended
// arithmetic. The fast walk reaches it only at its start, or for a target of
// none of the fast paths' shapes, so it is kept out of line and out of the way
// of the walk's loop.
[[gnu::noinline, gnu::cold]] inline CandidateFigures figuresGeneral(std::int32_t numerator, std::int32_t denominator,
                                                                    const numeric::Extended& target,
                                                                    const BestError& best) {
    const numeric::Extended q = numeric::divideIntegers(numerator, denominator);
    const numeric::Extended d = numeric::subtract(q, target);
    const double signedError = numeric::toDouble(d);
    return {numeric::toDouble(q), signedError, numeric::isLess(numeric::absolute(d), numeric::fromDouble(best.value())),
            signedError > 0};
}

// The verdict and the side of a candidate whose error is far beyond the best,
// when decided without the rounded quotient: the far test's residual and the
// limit it must pass, each read only where it is needed.
class FarVerdict {
public:
    constexpr FarVerdict(double residual, double limit) : residual_(residual), limit_(limit) {}

    bool decided() const { return std::fabs(residual_) > limit_; }
    // Once decided, the residual is nonzero and its sign tells the side.
    bool above() const { return residual_ > 0; }

private:
    double residual_;
    double limit_;
};

// The fast path of a candidate's figures (figuresFast), with the same bits as
// figuresGeneral. First, a candidate far beyond the best error is told apart
// in double arithmetic (farFromBest), which then needs neither the quotient
// nor the difference. Otherwise the figures come by integer arithmetic when
// the shapes allow it: a positive normal target, a positive candidate, and a
// quotient within 2^63 of the target's scale. These give the general
// operations' bits (see narrow_operand_paths.hpp). The comparison is exact
// too: a zero difference is below every best error, all of which are
// positive, and any other difference of such operands lies between 2^-220 and
// 2^95 (the quotient between 2^-31 and 2^31, the target within 2^63 of it, and
// its lowest bit at most 2^63 below the target's), well inside the double's
// normal range, where isBelowDouble is exact. Any other candidate takes
// figuresGeneral.
class CandidateMeasure {
public:
    explicit CandidateMeasure(double target)
        : target_(numeric::fromDouble(target)),
          narrowTarget_(numeric::isPositiveNormal(target)),
          farTestApplies_(target >= 0x1p-500 && target <= 0x1p500),
          everyQuotientClose_(target >= 0x1p-32 && target < 0x1p31) {
        targetDouble_ = target;
        if (narrowTarget_) unpackedTarget_ = numeric::unpackPositiveNormal(target);
        if (farTestApplies_) {
            targetHigh_ = numeric::leadingBitsOf(target, 22);
            targetLow_ = target - targetHigh_;  // exact: both lie in [t / 2, t]
            targetMargin_ = target * 0x1p-62;
        }
    }

    // A best error of the given value, with the far test's bound for this target.
    BestError bestError(double value) const { return BestError(value, targetMargin_); }

    // For a candidate x = n / d >= 0 and a target t in [2^-500, 2^500]
    // (farTestApplies), with B the best error. The target is split into
    // t = h + l, h its first 22 significant bits, so that h d is exact in
    // doubles and l < 2^-21 t. The residual r = fl(fl(n - h d) - fl(l d)) is
    // then within 2^-51 |n - t d| + 2^-72 t d of n - t d. The general
    // difference D, from the quotient rounded to 64 bits and rounded once
    // more, is within 2^-64 x + 2^-64 |D| of x - t. When
    // |r| > fl(fl(fl(B (1 + 2^-40)) + t 2^-62) d), even after the roundings of
    // that bound (the best error's farBound), |x - t| exceeds
    // B (1 + 2^-41) + t 2^-62 (1 - 2^-9), so |D| is above B, as the general
    // comparison finds, and D is nonzero with the sign of r, which is the
    // general side. Undecided otherwise: then the error is near the best, or
    // the best is near the precision of the quotient.
    FarVerdict farFromBest(std::int32_t numerator, std::int32_t denominator, const BestError& best) const {
        assert(farTestApplies_ && numerator >= 0 && denominator > 0);
        const auto d = static_cast<double>(denominator);
        const double residual = (static_cast<double>(numerator) - targetHigh_ * d) - targetLow_ * d;
        return {residual, best.farBound() * d};
    }

    // Every figure of a candidate, as the walk takes them: the far test where
    // it applies, then the figures without it. With KnownClose, for a measure
    // whose target lies in [2^-32, 2^31) (everyQuotientClose): the far test
    // applies, and the walk starts at 0 or above, so every bound and candidate
    // has a numerator of 0 or more; every positive quotient of two integers
    // below 2^31 lies in (2^-31, 2^31), so its exponent is at most 62 from the
    // target's, and the target is positive and normal. The walk chooses once
    // per search, which spares every step the checks of those shapes.
    template <bool KnownClose>
    CandidateFigures figuresFast(std::int32_t numerator, std::int32_t denominator, const BestError& best) const {
        assert(!KnownClose || (everyQuotientClose_ && numerator >= 0));
        if (KnownClose || (farTestApplies_ && numerator >= 0)) {
            const FarVerdict far = farFromBest(numerator, denominator, best);
            if (far.decided()) return {0.0, 0.0, false, far.above()};
        }
        if constexpr (KnownClose) {
            // A numerator of 0, the first candidate of a walk from 0: the
            // quotient is +0 exactly, and its difference from a target t > 0
            // is -t exactly, whose double is -t and whose magnitude beats the
            // best B exactly when t < B. (For t = 0 the general difference
            // would be +0, not -0: this holds only for a positive target.)
            // Written out, it leaves the loop of these targets without a call
            // of figuresGeneral, whose result in memory would keep every
            // candidate's figures there too (the sweep took 410 instructions
            // a row with that call, 404 without it).
            if (numerator == 0) return {0.0, -targetDouble_, targetDouble_ < best.value(), false};
        }
        return closeFigures<KnownClose>(numerator, denominator, best);
    }

    const numeric::Extended& target() const { return target_; }

    bool farTestApplies() const { return farTestApplies_; }

    // The shapes of figuresFast<true>: the far test and every quotient close.
    bool everyQuotientClose() const { return everyQuotientClose_; }

private:
    // The figures without the far test; with KnownClose, for a positive
    // numerator of a target of everyQuotientClose, which never falls back on
    // figuresGeneral.
    template <bool KnownClose>
    CandidateFigures closeFigures(std::int32_t numerator, std::int32_t denominator, const BestError& best) const {
        assert(!KnownClose || (everyQuotientClose_ && numerator > 0));
        // Every candidate's denominator is at least 1: the walk starts from 1
        // and every mediant adds two of them.
        assert(denominator >= 1);
        if (KnownClose || (narrowTarget_ && numerator > 0)) {
            const numeric::PositiveNormal q = numeric::quotientOfSmallIntegers(static_cast<std::uint32_t>(numerator),
                                                                               static_cast<std::uint32_t>(denominator));
            if (KnownClose || numeric::closeEnoughToSubtract(q, unpackedTarget_)) {
                const numeric::SignedNormal d = numeric::differenceOfClose(q, unpackedTarget_);
                if (d.zero) return {numeric::toDoubleInRange(false, q), 0.0, true, false};
                // A positive difference is at least the smallest normal double, so
                // its double is positive too.
                const bool above = !d.negative;
                if (!numeric::isBelowDouble(d.magnitude, best.value())) return {0.0, 0.0, false, above};
                return {numeric::toDoubleInRange(false, q), numeric::toDoubleInRange(d.negative, d.magnitude), true,
                        above};
            }
        }
        return figuresGeneral(numerator, denominator, target_, best);
    }

    numeric::Extended target_;
    double targetDouble_ = 0;
    numeric::PositiveNormal unpackedTarget_;
    double targetHigh_ = 0;
    double targetLow_ = 0;
    double targetMargin_ = 0;
    bool narrowTarget_;
    bool farTestApplies_;
    bool everyQuotientClose_;  // implies the other two
};

// Sees every candidate the walk measures, with the best error it is measured
// against; the walk itself needs none.
struct IgnoreSteps {
    void operator()(const Fraction&, const BestError&) const {}
};

namespace detail {

// The walk itself, the same for both paths: figuresOf(numerator, denominator,
// best) gives a candidate's figures, and nothing else differs between them.
template <typename Figures, typename RowSink, typename StepObserver>
void walkMediantsFrom(std::int32_t start, BestError best, const Figures& figuresOf, RowSink& sink,
                      StepObserver& observeStep) {
    Fraction lowerBound{start, 1};
    // The upper bound start + 1 does not fit 32 bits for the start 2^31 - 1;
    // there any positive numerator does what 2^31 would: the first candidate,
    // 2^31 - 1 over 1, has no mediant within 32 bits with either bound, so the
    // walk ends after that one step.
    const std::int32_t upperNumerator = start == std::numeric_limits<std::int32_t>::max() ? start : start + 1;
    Fraction upperBound{upperNumerator, 1};
    Fraction candidate{start, 1};

    for (;;) {
        observeStep(std::as_const(candidate), std::as_const(best));
        const CandidateFigures figures = figuresOf(candidate.numerator, candidate.denominator, std::as_const(best));
        const bool above = figures.above;
        if (figures.beatsBest) {
            const double signedError = figures.signedError;
            sink(TableRowValues{candidate.numerator, candidate.denominator, figures.ratio, signedError});
            const double absError = std::fabs(signedError);
            if (absError < endThreshold) return;
            best.set(absError);  // changes only with a row
            if (above) {
                upperBound = candidate;
            } else {
                lowerBound = candidate;
            }
        }

        // Above the target the candidate combines with the lower bound; at or
        // below it (or not a number) with the upper bound. A numerator sum
        // that reaches numeratorLimit ends the walk, and so does a
        // denominator sum that reaches it, or a sum below -numeratorLimit
        // (from the start -2^31 of a target that cannot be approximated).
        const Fraction& other = above ? lowerBound : upperBound;
        Fraction next;
        if (!addWithin32BitsFast(candidate.numerator, other.numerator, next.numerator) ||
            !addWithin32BitsFast(candidate.denominator, other.denominator, next.denominator)) {
            return;
        }
        // Denominators start at 1 and only ever add up, so only their top can be passed.
        assert(next.denominator >= 1);
        candidate = next;
    }
}

}  // namespace detail

// Calls sink(row) for every written row, in order, and observeStep(candidate,
// best) before every step. The walk ends after a row whose error is below the
// end threshold, or when the next mediant would not fit 32-bit components: a
// sum would reach numeratorLimit, or fall below -numeratorLimit (which ends
// the walk of a target of 2^31 and more or not a number, from -2^31, before
// any row). The program's walk: every candidate by figuresFast, the loop
// compiled once for each of its two cases.
template <typename RowSink, typename StepObserver = IgnoreSteps>
void walkMediantsFast(double target, RowSink&& sink, StepObserver&& observeStep = {}) {
    const CandidateMeasure measure(target);
    const BestError best = measure.bestError(initialBestError);
    if (measure.everyQuotientClose()) {
        const auto figuresOf = [&measure](std::int32_t n, std::int32_t d, const BestError& b) {
            return measure.figuresFast<true>(n, d, b);
        };
        detail::walkMediantsFrom(integerPartOf(target), best, figuresOf, sink, observeStep);
    } else {
        const auto figuresOf = [&measure](std::int32_t n, std::int32_t d, const BestError& b) {
            return measure.figuresFast<false>(n, d, b);
        };
        detail::walkMediantsFrom(integerPartOf(target), best, figuresOf, sink, observeStep);
    }
}

// The same walk with every candidate by figuresGeneral: the reference that
// walkMediantsFast reproduces row for row and step for step.
template <typename RowSink, typename StepObserver = IgnoreSteps>
void walkMediantsGeneral(double target, RowSink&& sink, StepObserver&& observeStep = {}) {
    const CandidateMeasure measure(target);
    const auto figuresOf = [&measure](std::int32_t n, std::int32_t d, const BestError& b) {
        return figuresGeneral(n, d, measure.target(), b);
    };
    detail::walkMediantsFrom(integerPartOf(target), measure.bestError(initialBestError), figuresOf, sink, observeStep);
}

}  // namespace zentob::approx
