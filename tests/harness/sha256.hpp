#pragma once
// SHA-256 (FIPS 180-4) of a byte string, as lower-case hexadecimal: the form
// sha256sum prints, so that a digest kept for a test can be made or checked
// with the system's tool as well.

#include <string>
#include <string_view>

namespace zentob::testing {

std::string sha256Hex(std::string_view bytes);

}  // namespace zentob::testing
