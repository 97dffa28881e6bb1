// The 25-column real field of every double (each 8 input bytes are one bit
// pattern) and the 11-column integer field of every 32-bit value (each 4 bytes).
// A real field must have the right shape for its notation, and the number it
// shows, read back, must lie within what its digits can carry of the value.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

#include "console/decimal_digits.hpp"
#include "console/number_fields.hpp"
#include "fuzz_check.hpp"

namespace {

// Reading back with 64 significant bits keeps the read-back error (2^-64) far
// below the bounds checked.
static_assert(std::numeric_limits<long double>::digits == 64, "needs the x87 extended long double");

bool allDigits(const std::string& text) {
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

bool allOf(const std::string& text, char c) { return text.find_first_not_of(c) == std::string::npos; }

// The shown digits were made from 18 significant digits: the integer B >= 10^17
// rounded to nearest (at most 5e-18 relative) from a product whose power of ten
// and whose own rounding were cut toward zero a few times at 64 bits (below 3e-18
// together), so 1e-17 relative covers every 18-digit field. Plain notation below
// one shows 17 digits after the point: half a unit of the 17th more.
long double allowedDeviation(long double magnitude, bool seventeenDigitsAfterPoint) {
    const long double bound = 1e-17L * magnitude;
    return seventeenDigitsAfterPoint ? bound + 5e-18L : bound;
}

void checkReadBack(const std::string& number, double x, bool seventeenDigitsAfterPoint) {
    char* end = nullptr;
    const long double shown = std::strtold(number.c_str(), &end);
    ZENTOB_FUZZ_CHECK(end == number.c_str() + number.size());
    const long double value = std::fabs(static_cast<long double>(x));
    ZENTOB_FUZZ_CHECK(std::fabs(shown - value) <= allowedDeviation(value, seventeenDigitsAfterPoint));
}

void checkPlain(const std::string& body, double x, const std::string& digits, int decimalExponent) {
    const std::size_t point = body.find('.');
    ZENTOB_FUZZ_CHECK(point != std::string::npos && point >= 1);
    const std::string whole = body.substr(0, point);
    const std::string fraction = body.substr(point + 1);
    ZENTOB_FUZZ_CHECK(fraction.size() == 17);
    ZENTOB_FUZZ_CHECK(allDigits(whole) && allDigits(fraction));
    const bool belowOne = std::fabs(x) < 1.0;
    if (belowOne) {
        // Only a carry out of the 17th digit after the point makes it "1".
        ZENTOB_FUZZ_CHECK(whole == "0" || (whole == "1" && allOf(fraction, '0')));
    } else {
        ZENTOB_FUZZ_CHECK(whole.size() <= 6 && whole[0] != '0');
        // 18 significant digits, the rest of the 17 after the point zeros.
        const std::string significant = whole + fraction.substr(0, 18 - whole.size());
        ZENTOB_FUZZ_CHECK(significant == digits);
        ZENTOB_FUZZ_CHECK(allOf(fraction.substr(18 - whole.size()), '0'));
        ZENTOB_FUZZ_CHECK(static_cast<int>(whole.size()) == decimalExponent);
    }
    checkReadBack(body, x, belowOne);
}

void checkExponent(const std::string& body, double x, const std::string& digits, int decimalExponent) {
    // D1 "." D2..D18, then "E" sign two digits, or sign three digits.
    ZENTOB_FUZZ_CHECK(body.size() == 23);
    ZENTOB_FUZZ_CHECK(body[0] >= '1' && body[0] <= '9' && body[1] == '.');
    ZENTOB_FUZZ_CHECK(allDigits(body.substr(2, 17)));
    ZENTOB_FUZZ_CHECK(body.substr(0, 1) + body.substr(2, 17) == digits);
    const std::string exponent = body.substr(19);
    std::string number = body;
    int power = 0;
    if (exponent[0] == 'E') {
        ZENTOB_FUZZ_CHECK(exponent[1] == '+' || exponent[1] == '-');
        ZENTOB_FUZZ_CHECK(allDigits(exponent.substr(2)));
        power = std::atoi(exponent.substr(2).c_str());
        ZENTOB_FUZZ_CHECK(power <= 99);
        if (exponent[1] == '-') power = -power;
    } else {
        ZENTOB_FUZZ_CHECK(exponent[0] == '+' || exponent[0] == '-');
        ZENTOB_FUZZ_CHECK(allDigits(exponent.substr(1)));
        power = std::atoi(exponent.substr(1).c_str());
        ZENTOB_FUZZ_CHECK(power >= 100);
        if (exponent[0] == '-') power = -power;
        number.insert(19, "E");
    }
    ZENTOB_FUZZ_CHECK(power == decimalExponent - 1);
    checkReadBack(number, x, false);
}

void checkRealField(double x) {
    const zentob::console::RealField field = zentob::console::formatReal64(x);
    const std::string shown(field.begin(), field.end());
    ZENTOB_FUZZ_CHECK(shown.size() == 25);
    if (std::isnan(x)) {
        ZENTOB_FUZZ_CHECK(allOf(shown, '?'));
        return;
    }
    if (std::isinf(x)) {
        ZENTOB_FUZZ_CHECK(allOf(shown, x > 0 ? '+' : '-'));
        return;
    }
    if (x == 0.0) {
        ZENTOB_FUZZ_CHECK(shown == "  0.00000000000000000E-01");
        return;
    }
    // Right-aligned: blanks, then the text without a blank in it.
    const std::size_t first = shown.find_first_not_of(' ');
    ZENTOB_FUZZ_CHECK(first != std::string::npos);
    const std::string text = shown.substr(first);
    ZENTOB_FUZZ_CHECK(text.find(' ') == std::string::npos);
    const bool negative = std::signbit(x);
    ZENTOB_FUZZ_CHECK((text[0] == '-') == negative);
    const std::string body = negative ? text.substr(1) : text;
    ZENTOB_FUZZ_CHECK(!body.empty() && body[0] != '-' && body[0] != '+');

    const zentob::console::ScaledDecimal decimal = zentob::console::decimalDigits18(x);
    char digits[32];
    std::snprintf(digits, sizeof digits, "%llu", static_cast<unsigned long long>(decimal.digits));
    ZENTOB_FUZZ_CHECK(std::strlen(digits) == 18);
    const double magnitude = std::fabs(x);
    if (magnitude >= 0.1 && magnitude < 1000000.0) {
        checkPlain(body, x, digits, decimal.exponent);
    } else {
        checkExponent(body, x, digits, decimal.exponent);
    }
}

void checkIntegerField(std::int32_t value) {
    const zentob::console::IntegerField field = zentob::console::formatInteger32(value);
    char expected[16];
    std::snprintf(expected, sizeof expected, "%11d", static_cast<int>(value));
    ZENTOB_FUZZ_CHECK(std::strlen(expected) == 11);
    ZENTOB_FUZZ_CHECK(std::memcmp(field.data(), expected, 11) == 0);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (std::size_t offset = 0; offset + 8 <= size; offset += 8) {
        double x;
        std::memcpy(&x, data + offset, sizeof x);
        checkRealField(x);
    }
    for (std::size_t offset = 0; offset + 4 <= size; offset += 4) {
        std::int32_t value;
        std::memcpy(&value, data + offset, sizeof value);
        checkIntegerField(value);
    }
    return 0;
}
