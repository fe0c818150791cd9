// Numbers in text, read the same way whatever the host's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zoradid::platform {

// The C library's real syntax (as atof): leading white space skipped, the longest valid prefix
// converted, 0 when there is none. "D" and "d" also mark an exponent; "inf" and "nan" are read.
// Values beyond double range become infinities. `used` receives the characters consumed.
double parse_c_real(std::string_view text, std::size_t* used = nullptr);

// The C library's integer syntax (as atoi), clamped to the 32-bit range.
int32_t parse_c_integer(std::string_view text, std::size_t* used = nullptr);

// A token that must be a number from its first to its last character; "nan" gives NaN.
std::optional<double> parse_real_token(std::string_view token);

}  // namespace zoradid::platform
