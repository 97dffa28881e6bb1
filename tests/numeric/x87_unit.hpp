#pragma once
// The x87 unit itself, as the reference of the software extended real: each
// operation is one instruction on operands loaded from memory as they are (fldt
// loads every encoding unchanged), under a control word of 64-bit precision,
// the given rounding and every exception masked, restored afterwards. Inline
// assembly, so that no compiler folds, reorders or contracts anything and no
// floating-point environment of the process matters.
// Only on x86 hosts (ZENTOB_HAVE_X87); elsewhere there is nothing to compare with.

#include <cstdint>
#include <cstring>

#include "numeric/extended.hpp"

#if (defined(__x86_64__) || defined(__i386__)) && (defined(__GNUC__) || defined(__clang__))
#define ZENTOB_HAVE_X87 1
#else
#define ZENTOB_HAVE_X87 0
#endif

#if ZENTOB_HAVE_X87

namespace zentob::numeric::x87 {

// The memory image fldt and fstpt use: significand, then sign and exponent.
struct alignas(16) Image {
    unsigned char bytes[16] = {};
};

inline Image imageOf(Extended x) {
    Image image;
    std::memcpy(image.bytes, &x.significand, 8);
    std::memcpy(image.bytes + 8, &x.signExponent, 2);
    return image;
}

inline Extended fromImage(const Image& image) {
    Extended x;
    std::memcpy(&x.significand, image.bytes, 8);
    std::memcpy(&x.signExponent, image.bytes + 8, 2);
    return x;
}

// Precision control 11 (64 bits), every exception masked, rounding control as given.
inline std::uint16_t controlWord(Rounding r) {
    std::uint16_t roundingBits = 0;
    switch (r) {
        case Rounding::toNearestEven: roundingBits = 0; break;
        case Rounding::towardMinusInfinity: roundingBits = 1; break;
        case Rounding::towardZero: roundingBits = 3; break;
    }
    return static_cast<std::uint16_t>(0x037F | (roundingBits << 10));
}

// st(0) = a, st(1) = b; INSTRUCTION leaves the result in st(0), which is
// stored; st(1) is popped. The register forms with %st as destination read
// the same in AT&T and Intel syntax. A unary instruction leaves st(1) alone.
#define ZENTOB_X87_OPERATION(name, instruction)                                                           \
    inline Extended name(Extended a, Extended b, Rounding r) {                                            \
        const Image x = imageOf(a);                                                                       \
        const Image y = imageOf(b);                                                                       \
        const std::uint16_t control = controlWord(r);                                                     \
        std::uint16_t saved = 0;                                                                          \
        Image result;                                                                                     \
        asm volatile("fnstcw %[saved]\n\tfldcw %[control]\n\tfldt %[y]\n\tfldt %[x]\n\t" instruction     \
                     "\n\tfstpt %[result]\n\tfstp %%st(0)\n\tfnclex\n\tfldcw %[saved]"                    \
                     : [result] "=m"(result), [saved] "+m"(saved)                                         \
                     : [x] "m"(x), [y] "m"(y), [control] "m"(control)                                     \
                     : "st", "st(1)", "memory");                                                          \
        return fromImage(result);                                                                         \
    }

ZENTOB_X87_OPERATION(add, "fadd %%st(1), %%st")
ZENTOB_X87_OPERATION(subtract, "fsub %%st(1), %%st")
ZENTOB_X87_OPERATION(multiply, "fmul %%st(1), %%st")
ZENTOB_X87_OPERATION(divide, "fdiv %%st(1), %%st")
ZENTOB_X87_OPERATION(squareRootOfFirst, "fsqrt")
ZENTOB_X87_OPERATION(roundFirstToIntegral, "frndint")
#undef ZENTOB_X87_OPERATION

inline Extended squareRoot(Extended a, Rounding r) { return squareRootOfFirst(a, a, r); }
inline Extended roundToIntegral(Extended a, Rounding r) { return roundFirstToIntegral(a, a, r); }

// fscale with st(1) = the power, loaded exactly from a 32-bit integer.
inline Extended scale(Extended a, std::int32_t power) {
    const Image x = imageOf(a);
    const std::uint16_t control = controlWord(Rounding::toNearestEven);
    std::uint16_t saved = 0;
    Image result;
    asm volatile(
        "fnstcw %[saved]\n\tfldcw %[control]\n\tfildl %[power]\n\tfldt %[x]\n\tfscale\n\t"
        "fstpt %[result]\n\tfstp %%st(0)\n\tfnclex\n\tfldcw %[saved]"
        : [result] "=m"(result), [saved] "+m"(saved)
        : [x] "m"(x), [power] "m"(power), [control] "m"(control)
        : "st", "st(1)", "memory");
    return fromImage(result);
}

// fstpl: to the double's format, to nearest.
inline double toDouble(Extended a) {
    const Image x = imageOf(a);
    const std::uint16_t control = controlWord(Rounding::toNearestEven);
    std::uint16_t saved = 0;
    double result = 0;
    asm volatile("fnstcw %[saved]\n\tfldcw %[control]\n\tfldt %[x]\n\tfstpl %[result]\n\tfnclex\n\tfldcw %[saved]"
                 : [result] "=m"(result), [saved] "+m"(saved)
                 : [x] "m"(x), [control] "m"(control)
                 : "st", "memory");
    return result;
}

// fucomip sets ZF, PF and CF as an unsigned comparison of a with b would,
// all three for unordered.
inline Ordering compare(Extended a, Extended b) {
    const Image x = imageOf(a);
    const Image y = imageOf(b);
    unsigned char parity = 0;
    unsigned char zero = 0;
    unsigned char carry = 0;
    asm volatile("fldt %[y]\n\tfldt %[x]\n\tfucomip %%st(1), %%st\n\tfstp %%st(0)\n\tfnclex\n\t"
                 "setp %[parity]\n\tsetz %[zero]\n\tsetc %[carry]"
                 : [parity] "=q"(parity), [zero] "=q"(zero), [carry] "=q"(carry)
                 : [x] "m"(x), [y] "m"(y)
                 : "st", "st(1)", "cc", "memory");
    if (parity != 0) return Ordering::unordered;
    if (zero != 0) return Ordering::equal;
    return carry != 0 ? Ordering::less : Ordering::greater;
}

}  // namespace zentob::numeric::x87

#endif  // ZENTOB_HAVE_X87
