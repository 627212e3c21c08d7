#pragma once
// The parameter set of an analytics event: names mapped to typed values, in insertion order
// (setting an existing name replaces its value in place). A value is text, a 32- or 64-bit
// float, a decimal, a 32- or 64-bit integer, a boolean or an enumeration value; never null.
//
// Values have one text form, the same on every machine whatever its locale: numbers with a dot
// and the fewest digits that read back exactly, booleans as True / False, enumeration values
// as their member name. The deferred queue and the attribution kit use it, and the parsers
// below read it back.

#include <nlohmann/json.hpp>

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace game {

struct TrackingDecimal {
    double value = 0;
    friend bool operator==(const TrackingDecimal&, const TrackingDecimal&) = default;
};

struct TrackingEnum {
    std::int64_t value = 0;
    std::string name;  // the member name; the number stands in when empty
    friend bool operator==(const TrackingEnum&, const TrackingEnum&) = default;
};

using TrackingValue =
    std::variant<std::string, float, double, TrackingDecimal, std::int32_t, std::int64_t, bool, TrackingEnum>;

template <typename E>
TrackingEnum MakeTrackingEnum(E value, std::string name) {
    return TrackingEnum{static_cast<std::int64_t>(value), std::move(name)};
}

// The value's text form (see above).
std::string TrackingValueText(const TrackingValue& value);
// JSON: numbers as numbers (non-finite as null), booleans as booleans, texts and enumeration
// values as strings.
nlohmann::ordered_json TrackingValueJson(const TrackingValue& value);

// Locale-free parsers of the text form: the whole text must be the number. Integers accept
// surrounding blanks and a leading sign, as the remote rule texts may carry them.
std::optional<std::int32_t> ParseInt32(std::string_view text);
std::optional<std::int64_t> ParseInt64(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

class TrackingParams {
public:
    using Entry = std::pair<std::string, TrackingValue>;

    TrackingParams() = default;
    TrackingParams(std::initializer_list<Entry> entries);

    void Set(std::string_view name, TrackingValue value);
    const TrackingValue* Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name) != nullptr; }
    bool Remove(std::string_view name);
    void Clear() { entries_.clear(); }
    // Sets every entry of other, in its order.
    void Merge(const TrackingParams& other);

    // Typed reads for callers and tests: nullopt when missing or of another type.
    template <typename T>
    std::optional<T> Get(std::string_view name) const {
        const TrackingValue* v = Find(name);
        if (!v) return std::nullopt;
        if (const T* typed = std::get_if<T>(v)) return *typed;
        return std::nullopt;
    }
    // The text form of a value; nullopt when missing.
    std::optional<std::string> Text(std::string_view name) const;

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }
    const std::vector<Entry>& Entries() const { return entries_; }
    std::vector<std::string> Names() const;

    // A JSON object of the entries, in order.
    nlohmann::ordered_json ToJson() const;

    friend bool operator==(const TrackingParams&, const TrackingParams&) = default;

private:
    std::vector<Entry> entries_;
};

}  // namespace game
