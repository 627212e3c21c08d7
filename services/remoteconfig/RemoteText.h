#pragma once
// How the game reads the parts of its remote texts. A text is split at every ';' (empty parts
// stay, so "" is one empty part). Numbers are plain decimal text read with std::from_chars, with
// '.' as the decimal mark and no group separators, so a remote "1.5" means one and a half on
// every device whatever its language and region, and "1,5" is no number at all.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct RemoteText {
    static std::vector<std::string> Split(std::string_view text, char separator = ';');
    // A whole decimal number with an optional sign, blanks around allowed, that fits an int.
    static std::optional<int> ParseInt(std::string_view part);
    // A finite decimal number (optional sign, fraction and exponent), blanks around allowed, that
    // fits a float.
    static std::optional<float> ParseFloat(std::string_view part);
    // Every ' ' removed.
    static std::string RemoveSpaces(std::string_view text);
    // ASCII letters in lower case.
    static std::string ToLower(std::string_view text);
    static bool EqualsIgnoreCase(std::string_view a, std::string_view b);
};

}  // namespace game
