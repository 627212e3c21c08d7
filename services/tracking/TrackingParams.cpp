/*
 * Stores named, typed event values in a vector and converts them to text or JSON, and number texts
 * back to numbers. A value reaches its text through std::visit, which picks the overload for the
 * type held; floating types then share one shortest-digits writer, which JSON reuses for 32-bit
 * floats. Set is the one place that adds an entry, and its search before appending keeps names
 * unique, which lookup, removal and export rely on.
 */
#include "services/tracking/TrackingParams.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

template <typename T>
std::string ShortestText(T value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    if (ec != std::errc()) return "0";
    return std::string(buffer, end);
}

std::string_view TrimBlanks(std::string_view text) {
    auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

// std::from_chars takes a minus but no plus, so one plus is removed by hand. The sign check after
// it refuses "+-5", which would otherwise read as -5.
template <typename T>
std::optional<T> ParseInteger(std::string_view text) {
    text = TrimBlanks(text);
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && (text.front() == '-' || text.front() == '+')) return std::nullopt;
    }
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Both tests are needed: ec reports a number out of range for T, while the end check refuses
    // leftovers, as in "12x", where parsing stops after 12.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

// Unlike ParseInteger, this trims nothing and drops no plus, so " 1.5" and "+1.5" give nullopt at
// the first-character test.
template <typename T>
std::optional<T> ParseReal(std::string_view text) {
    if (text == "NaN") return std::numeric_limits<T>::quiet_NaN();
    if (text == "Infinity") return std::numeric_limits<T>::infinity();
    if (text == "-Infinity") return -std::numeric_limits<T>::infinity();
    if (text.empty()) return std::nullopt;
    // from_chars reads "inf" and "nan" itself; only our own spellings above are accepted.
    const char first = text.front() == '-' && text.size() > 1 ? text[1] : text.front();
    if (!((first >= '0' && first <= '9') || first == '.')) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

}  // namespace

std::string TrackingValueText(const TrackingValue& value) {
    // Each alternative has its own overload because a missing one can still compile: without the
    // float one, a float would promote to double and print extra digits.
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(float v) const { return ShortestText(v); }
        std::string operator()(double v) const { return ShortestText(v); }
        std::string operator()(const TrackingDecimal& v) const { return ShortestText(v.value); }
        std::string operator()(std::int32_t v) const { return std::to_string(v); }
        std::string operator()(std::int64_t v) const { return std::to_string(v); }
        std::string operator()(bool v) const { return v ? "True" : "False"; }
        std::string operator()(const TrackingEnum& v) const { return v.name.empty() ? std::to_string(v.value) : v.name; }
    };
    return std::visit(Visitor{}, value);
}

// An enumeration value without a name becomes the string "3", not the number 3. The float case
// dereferences ParseDouble unchecked, so ParseReal must accept each form ShortestText writes.
nlohmann::ordered_json TrackingValueJson(const TrackingValue& value) {
    using J = nlohmann::ordered_json;
    struct Visitor {
        J operator()(const std::string& v) const { return J(v); }
        // Through the shortest text, so 0.1f is written 0.1 and not 0.10000000149011612.
        J operator()(float v) const { return std::isfinite(v) ? J(static_cast<double>(*ParseDouble(ShortestText(v)))) : J(); }
        J operator()(double v) const { return std::isfinite(v) ? J(v) : J(); }
        J operator()(const TrackingDecimal& v) const { return std::isfinite(v.value) ? J(v.value) : J(); }
        J operator()(std::int32_t v) const { return J(v); }
        J operator()(std::int64_t v) const { return J(v); }
        J operator()(bool v) const { return J(v); }
        J operator()(const TrackingEnum& v) const { return J(TrackingValueText(v)); }
    };
    return std::visit(Visitor{}, value);
}

std::optional<std::int32_t> ParseInt32(std::string_view text) { return ParseInteger<std::int32_t>(text); }
std::optional<std::int64_t> ParseInt64(std::string_view text) { return ParseInteger<std::int64_t>(text); }
std::optional<float> ParseFloat(std::string_view text) { return ParseReal<float>(text); }
std::optional<double> ParseDouble(std::string_view text) { return ParseReal<double>(text); }

// --- TrackingParams ----------------------------------------------------------------------------

TrackingParams::TrackingParams(std::initializer_list<Entry> entries) {
    // Going through Set makes a repeated name collapse: a=1, b=2, a=3 leaves a=3, b=2.
    for (const auto& [name, value] : entries) Set(name, value);
}

void TrackingParams::Set(std::string_view name, TrackingValue value) {
    for (auto& entry : entries_)
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    entries_.emplace_back(std::string(name), std::move(value));
}

// The pointer aims into the vector: a later Set that appends, a Remove or a Clear can leave it
// dangling or on another entry.
const TrackingValue* TrackingParams::Find(std::string_view name) const {
    for (const auto& entry : entries_)
        if (entry.first == name) return &entry.second;
    return nullptr;
}

bool TrackingParams::Remove(std::string_view name) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it)
        if (it->first == name) {
            entries_.erase(it);
            return true;
        }
    return false;
}

void TrackingParams::Merge(const TrackingParams& other) {
    // When other is this same set, each name is found, so nothing is appended and the loop's
    // iterators stay valid.
    for (const auto& [name, value] : other.entries_) Set(name, value);
}

std::optional<std::string> TrackingParams::Text(std::string_view name) const {
    const TrackingValue* v = Find(name);
    if (!v) return std::nullopt;
    return TrackingValueText(*v);
}

std::vector<std::string> TrackingParams::Names() const {
    std::vector<std::string> names;
    names.reserve(entries_.size());
    for (const auto& entry : entries_) names.push_back(entry.first);
    return names;
}

nlohmann::ordered_json TrackingParams::ToJson() const {
    // Started as an object so that an empty set gives {} and not null.
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [name, value] : entries_) out[name] = TrackingValueJson(value);
    return out;
}

}  // namespace game
