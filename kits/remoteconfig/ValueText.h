#pragma once
// The kit's reading of value texts. Plain decimal text only, read with std::from_chars, so the
// result is the same whatever the machine's language and region.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kits::valuetext {

// Without the blanks (space, tab, CR, LF) around it.
std::string_view Trim(std::string_view text);
// ASCII letters in lower case; other bytes as they are.
std::string Lower(std::string_view text);
// A whole decimal integer with an optional sign, blanks around allowed; nullopt otherwise or
// when it does not fit.
std::optional<std::int64_t> ParseInt64(std::string_view text);
// A finite decimal number ('.' decimal mark, optional sign and exponent), blanks around allowed.
std::optional<double> ParseDouble(std::string_view text);

}  // namespace kits::valuetext
