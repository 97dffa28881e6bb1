#pragma once
// Random arguments for log2 and 2^x - 1, weighted toward the places where a
// correctly rounded evaluation is most easily got wrong.

#include <bit>
#include <cstdint>
#include <random>
#include <vector>

#include "numeric/extended.hpp"

namespace zentob::numeric::testing {

inline Extended normalExtended(std::uint64_t significand, int exponentOfBit63) {
    return Extended{static_cast<std::uint16_t>(exponentOfBit63 + extendedExponentBias),
                    significand | (std::uint64_t{1} << 63)};
}

inline Extended denormalExtended(std::uint64_t significand) {
    return Extended{0, significand & ~(std::uint64_t{1} << 63)};
}

inline std::uint64_t shortRandom(std::mt19937_64& random) { return random() >> (random() % 64); }

// Positive finite arguments of log2: all binades, denormals, and many within a
// few units of 1 on either side, where log2 is tiny and relative accuracy hard.
inline std::vector<Extended> log2Arguments(std::mt19937_64& random, int count) {
    std::vector<Extended> arguments;
    for (int i = 0; i < count; ++i) {
        switch (i % 6) {
            case 0:
            case 1:
                arguments.push_back(normalExtended(random(), static_cast<int>(random() % 32766) - 16382));
                break;
            case 2:
                arguments.push_back(normalExtended(shortRandom(random), 0));  // just above 1
                break;
            case 3:
                arguments.push_back(normalExtended(~shortRandom(random), -1));  // just below 1
                break;
            case 4: {
                // Near the ends of the reduced range, sqrt(1/2) and sqrt(2), in any binade.
                const std::uint64_t offset = shortRandom(random) >> 8;
                const std::uint64_t nearSqrtTwo = 0xB504F333F9DE6484 + ((random() % 2 == 0) ? offset : -offset);
                arguments.push_back(normalExtended(nearSqrtTwo, static_cast<int>(random() % 200) - 100));
                break;
            }
            default: {
                const std::uint64_t significand = random() >> (1 + random() % 63);
                arguments.push_back(denormalExtended(significand == 0 ? 1 : significand));
                break;
            }
        }
    }
    return arguments;
}

// Arguments of 2^x - 1 in (0, 0.5]: uniform, log-uniform down to the
// denormals, denormals themselves, and the top end next to 0.5.
inline std::vector<Extended> exp2Minus1Arguments(std::mt19937_64& random, int count) {
    std::vector<Extended> arguments;
    for (int i = 0; i < count; ++i) {
        switch (i % 5) {
            case 0:
            case 1: {
                // Uniform on [0, 0.5): a random 64-bit fraction of 0.5, then normalised.
                const std::uint64_t fraction = random() | 1;
                const int zeros = std::countl_zero(fraction);
                arguments.push_back(normalExtended(fraction << zeros, -2 - zeros));
                break;
            }
            case 2:
                arguments.push_back(normalExtended(random(), -2 - static_cast<int>(random() % 16381)));
                break;
            case 3: {
                const std::uint64_t significand = random() >> (1 + random() % 63);
                arguments.push_back(denormalExtended(significand == 0 ? 1 : significand));
                break;
            }
            default:
                arguments.push_back(normalExtended(~shortRandom(random), -2));  // just below 0.5
                break;
        }
    }
    return arguments;
}

}  // namespace zentob::numeric::testing
