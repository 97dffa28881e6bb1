#pragma once
// The one normalised form of a finite nonzero magnitude, whatever it was read
// from: an extended real, a double, an integer or a table of powers.

#include <compare>
#include <cstdint>

namespace zentob::numeric {

// significand * 2^(exponent - 63) with bit 63 of the significand set. The
// fields are in this order so that, for two such magnitudes, the defaulted
// comparison is the order of their values.
struct PositiveNormal {
    std::int32_t exponent = 0;
    std::uint64_t significand = 0;

    friend constexpr auto operator<=>(const PositiveNormal&, const PositiveNormal&) = default;
};

}  // namespace zentob::numeric
