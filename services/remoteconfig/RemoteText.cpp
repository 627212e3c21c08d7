/*
 * Cuts remote texts into parts and turns parts into numbers or normalised text, independent of the
 * device's locale. Both number parsers trim through one helper, then insist that std::from_chars
 * consumed all that is left, so a part is either wholly a number or std::nullopt.
 */
#include "services/remoteconfig/RemoteText.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

// The result views the caller's characters and must not outlive them. A plus is dropped only when
// no second sign follows: "+5" becomes "5", but "+-5" keeps its plus and fails to parse instead of
// reading as -5.
std::string_view Number(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    // from_chars takes a leading '-' but not '+'.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

}  // namespace

std::vector<std::string> RemoteText::Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.emplace_back(text.substr(start));
            return parts;
        }
        parts.emplace_back(text.substr(start, at - start));
        // After a trailing separator start equals text.size(), which find and substr both accept,
        // so "a;" ends with an empty second part.
        start = at + 1;
    }
}

std::optional<int> RemoteText::ParseInt(std::string_view part) {
    const std::string_view text = Number(part);
    if (text.empty()) return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    // The end test rejects "12x" and "1.5" instead of cutting them to 12 and 1; a number too large
    // for int sets ec.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<float> RemoteText::ParseFloat(std::string_view part) {
    const std::string_view text = Number(part);
    if (text.empty()) return std::nullopt;
    double value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    // "1e39" is a valid double but exceeds the float range, so it is stopped before the narrowing
    // cast.
    if (std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(value);
}

std::string RemoteText::RemoveSpaces(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text)
        if (c != ' ') out.push_back(c);
    return out;
}

std::string RemoteText::ToLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

bool RemoteText::EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

}  // namespace game
