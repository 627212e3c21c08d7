#pragma once
// JSON records: plain structs whose fields are listed once, beside the struct, and written to
// and read from compact JSON.
//
//     namespace game {
//     struct LevelUnlock { bool IsUnlocked = false; int Star = 0; int64_t Score = 0; bool IsFirstPlay = true; };
//     ZEP_RECORD(LevelUnlock, IsUnlocked, Star, Score, IsFirstPlay)
//     }
//
// ZEP_RECORD must sit in the same namespace as the struct (it defines a function found by
// argument-dependent lookup). The member name is the JSON key, case-sensitive.
//
// Writing emits every listed field in order, with no whitespace:
//   bool            true / false
//   integers        exact decimal, any width (64-bit values stay exact)
//   float           the shortest text that reads back as the same float (0.1f -> 0.1); a handful
//                   of floats get a digit or two more, because readers (ours included) go
//                   through a double and the shortest text would land on the neighbour
//   double          the shortest text that reads back as the same double
//   non-finite      null (NaN and infinities have no JSON form; they read back as the default)
//   std::string     a JSON string; '"', '\' and control characters escaped, everything else raw
//                   UTF-8; bytes that are not valid UTF-8 are written as U+FFFD
//   enums           their number
//   std::vector<T>  an array
//   records         an object; std::optional<T> writes nullopt as T{} (an object of defaults)
//   SerializableDict {"_keys":[...],"_values":[...]} in insertion order
//   ordered_json    passed through as it is (on reading, anything but null, unless nested
//                   deeper than 256 levels)
//
// Reading starts from the value passed in (a default-constructed record keeps its member
// initialisers) and assigns each present key whose value has a compatible type. Missing keys,
// null, unknown keys and mismatched types leave the field as it was; a mismatch is logged.
// Compatible means:
//   bool fields     only true / false (0 and 1 are a mismatch)
//   integer fields  only integer JSON numbers that fit the field (1.0 or 3000000000 for an
//                   int field is a mismatch); enums likewise, by their underlying type
//   float / double  any JSON number; a value beyond the float's range is a mismatch
//   strings         only JSON strings
//   lists           only arrays; the list is replaced, and an element of the wrong type (or
//                   null) becomes a default element, so positions are kept
//   records         only objects, read field by field into the existing value
//   dictionaries    only objects holding "_keys" and "_values" arrays; pairs are taken by index
//                   up to the shorter array, a later duplicate key wins, a key of the wrong type
//                   drops its pair, a value of the wrong type becomes a default value
// A top level that is not an object, or text that is not JSON, leaves the value untouched and
// returns false with a warning. Nothing here throws.

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

// --- field list macro -------------------------------------------------------------------------

#define ZEP_RECORD_PARENS_ ()
#define ZEP_RECORD_EXPAND_(...) ZEP_RECORD_EXPAND4_(ZEP_RECORD_EXPAND4_(ZEP_RECORD_EXPAND4_(ZEP_RECORD_EXPAND4_(__VA_ARGS__))))
#define ZEP_RECORD_EXPAND4_(...) ZEP_RECORD_EXPAND3_(ZEP_RECORD_EXPAND3_(ZEP_RECORD_EXPAND3_(ZEP_RECORD_EXPAND3_(__VA_ARGS__))))
#define ZEP_RECORD_EXPAND3_(...) ZEP_RECORD_EXPAND2_(ZEP_RECORD_EXPAND2_(ZEP_RECORD_EXPAND2_(ZEP_RECORD_EXPAND2_(__VA_ARGS__))))
#define ZEP_RECORD_EXPAND2_(...) ZEP_RECORD_EXPAND1_(ZEP_RECORD_EXPAND1_(ZEP_RECORD_EXPAND1_(ZEP_RECORD_EXPAND1_(__VA_ARGS__))))
#define ZEP_RECORD_EXPAND1_(...) __VA_ARGS__
#define ZEP_RECORD_FOR_EACH_(macro, ...) __VA_OPT__(ZEP_RECORD_EXPAND_(ZEP_RECORD_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define ZEP_RECORD_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(ZEP_RECORD_FOR_EACH_AGAIN_ ZEP_RECORD_PARENS_(macro, __VA_ARGS__))
#define ZEP_RECORD_FOR_EACH_AGAIN_() ZEP_RECORD_FOR_EACH_STEP_
#define ZEP_RECORD_FIELD_(field) zepVisit(#field, "\"" #field "\":", &ZepSelf_::field);

// Lists the serialised fields of Type, in order. Up to 256 fields.
#define ZEP_RECORD(Type, ...)                                                            \
    template <typename ZepVisitor_>                                                      \
    inline void ZepRecordVisit(const Type*, ZepVisitor_&& zepVisit) {                     \
        using ZepSelf_ [[maybe_unused]] = Type;                                          \
        ZEP_RECORD_FOR_EACH_(ZEP_RECORD_FIELD_, __VA_ARGS__)                             \
        (void)zepVisit;                                                                  \
    }

namespace engine {

using OrderedJson = nlohmann::ordered_json;

// --- dictionary -------------------------------------------------------------------------------

// A dictionary that remembers insertion order, the shape the save records use for maps.
// Keys need std::hash and ==. Setting an existing key replaces its value in place; removing a
// key keeps the order of the others.
template <typename K, typename V>
class SerializableDict {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    SerializableDict() = default;
    SerializableDict(std::initializer_list<value_type> pairs) {
        for (const auto& [k, v] : pairs) Set(k, v);
    }

    // Inserts at the end, or replaces the value of an existing key keeping its position.
    V& Set(const K& key, V value) {
        if (auto it = index_.find(key); it != index_.end()) {
            entries_[it->second].second = std::move(value);
            return entries_[it->second].second;
        }
        index_.emplace(key, entries_.size());
        entries_.emplace_back(key, std::move(value));
        return entries_.back().second;
    }
    // The value for key, inserting a default one at the end when missing.
    V& operator[](const K& key) {
        if (auto it = index_.find(key); it != index_.end()) return entries_[it->second].second;
        return Set(key, V{});
    }
    V* TryGet(const K& key) {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    const V* TryGet(const K& key) const {
        auto it = index_.find(key);
        return it == index_.end() ? nullptr : &entries_[it->second].second;
    }
    // A copy of the value, or fallback when the key is missing.
    V Get(const K& key, V fallback = V{}) const {
        const V* found = TryGet(key);
        return found ? *found : std::move(fallback);
    }
    bool Contains(const K& key) const { return index_.find(key) != index_.end(); }
    bool Remove(const K& key) {
        auto it = index_.find(key);
        if (it == index_.end()) return false;
        const std::size_t at = it->second;
        index_.erase(it);
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(at));
        for (std::size_t i = at; i < entries_.size(); ++i) index_[entries_[i].first] = i;
        return true;
    }
    void Clear() {
        entries_.clear();
        index_.clear();
    }
    void Reserve(std::size_t n) {
        entries_.reserve(n);
        index_.reserve(n);
    }

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const_iterator begin() const { return entries_.begin(); }
    const_iterator end() const { return entries_.end(); }
    // The pairs in insertion order.
    const std::vector<value_type>& Entries() const { return entries_; }

    friend bool operator==(const SerializableDict& a, const SerializableDict& b) { return a.entries_ == b.entries_; }

private:
    std::vector<value_type> entries_;
    std::unordered_map<K, std::size_t> index_;
};

// --- public API -------------------------------------------------------------------------------

namespace detail {
struct NullFieldVisitor {
    template <typename K, typename M>
    void operator()(const char*, const K&, M) const {}
};
template <typename T>
concept JsonRecordType = std::is_class_v<T> && requires(const T* p) { ZepRecordVisit(p, NullFieldVisitor{}); };
template <typename T>
struct IsDict : std::false_type {};
template <typename K, typename V>
struct IsDict<SerializableDict<K, V>> : std::true_type {};
}  // namespace detail

// Types that are written as a JSON object and so can stand at the top level of a text.
template <typename T>
concept JsonObjectType = detail::JsonRecordType<T> || detail::IsDict<T>::value;

// Compact JSON for any supported value (normally a record or a dictionary). Empty only when
// writing failed (out of memory), which is logged; a written value is never empty. The text
// is built in a per-thread buffer kept between calls, so any thread may write.
template <typename T>
std::string ToJson(const T& value);

// Reads text into value (see the rules at the top). False, with a warning and value untouched,
// when the text is not JSON or its top level is not an object. A text as this game writes it is
// read straight into the value, with no parsed tree in between (the save at start-up); the
// result is the same either way.
template <JsonObjectType T>
bool FromJson(std::string_view text, T& value);

// A default-constructed T read from text; the defaults when the text is unusable.
template <JsonObjectType T>
T FromJsonOr(std::string_view text);

// The same, through an already parsed value. ToJsonValue holds exactly what ToJson writes
// (floats as the double nearest their shortest text, so dumping it gives the same digits).
template <typename T>
OrderedJson ToJsonValue(const T& value);
template <JsonObjectType T>
bool FromJsonValue(const OrderedJson& json, T& value);

// Parses text; nullopt, with the reason in *error, when it is not JSON. Never throws. A number
// too large for any field (1e400) reads as null, so the field keeps its default and the rest of
// the text still reads; it counts as a problem (see JsonReadProblems). The reason never quotes
// the text, which may be a decoded save.
std::optional<OrderedJson> ParseJsonText(std::string_view text, std::string* error = nullptr);

// Counts what the readers above find wrong on this thread while it lives: text that is not JSON,
// a top level that is not an object, a field, element or dictionary pair of the wrong type or
// out of range, a number too large for any field, and (only while a counter lives, so other
// readers stay quiet) keys no field of the record has. The save system reads each owner's record
// under one to tell a damaged record from a clean one. Counters may nest; each sees what was
// found in its own lifetime.
class JsonReadProblems {
public:
    JsonReadProblems();
    ~JsonReadProblems();
    JsonReadProblems(const JsonReadProblems&) = delete;
    JsonReadProblems& operator=(const JsonReadProblems&) = delete;

    long Count() const;
    bool Any() const { return Count() > 0; }

    // For the readers: notes one problem; whether unknown keys are looked for.
    static void Note();
    static bool Counting();

private:
    long start_;
};

// --- implementation ---------------------------------------------------------------------------

namespace detail {

// Appends to a string through a cursor, growing it geometrically: far cheaper per small write
// than std::string::append. The string gets its final length when the writer goes away
// (unless trim is false: then the bytes past Length() are left as spare room for reuse).
class JsonOut {
public:
    explicit JsonOut(std::string& target, std::size_t start, bool trim = true) : s_(target), len_(start), trim_(trim) {}
    explicit JsonOut(std::string& target) : JsonOut(target, target.size()) {}
    ~JsonOut() {
        if (trim_) s_.resize(len_);
    }
    std::size_t Length() const { return len_; }
    JsonOut(const JsonOut&) = delete;
    JsonOut& operator=(const JsonOut&) = delete;

    // Room for n more bytes at the returned cursor; Advance by what was used.
    char* Reserve(std::size_t n) {
        if (s_.size() - len_ < n) Grow(n);
        return s_.data() + len_;
    }
    void Advance(std::size_t n) { len_ += n; }
    void Put(char c) {
        *Reserve(1) = c;
        ++len_;
    }
    void Put(const char* bytes, std::size_t n) {
        if (n == 0) return;
        std::memcpy(Reserve(n), bytes, n);
        len_ += n;
    }
    template <std::size_t N>
    void PutLiteral(const char (&literal)[N]) {
        Put(literal, N - 1);
    }

private:
    void Grow(std::size_t n);
    std::string& s_;
    std::size_t len_;
    bool trim_;
};

// A per-thread buffer that texts are written into and kept between calls, so that big texts
// do not pay for growing and faulting in fresh memory every time.
struct JsonScratch {
    std::string buffer;
    bool busy = false;
};
JsonScratch& ThreadJsonScratch();
void ReleaseJsonScratch(JsonScratch& scratch);

// Runs write against the thread's scratch buffer and returns a copy of what it wrote.
template <typename Write>
std::string WriteWithScratch(Write&& write) {
    JsonScratch& scratch = ThreadJsonScratch();
    if (scratch.busy) {  // a writer inside a writer: use a plain string
        std::string text;
        {
            JsonOut out(text);
            write(out);
        }
        return text;
    }
    scratch.busy = true;
    struct Release {
        JsonScratch& scratch;
        ~Release() { ReleaseJsonScratch(scratch); }
    } release{scratch};
    JsonOut out(scratch.buffer, 0, false);
    write(out);
    return std::string(scratch.buffer.data(), out.Length());
}

// Writers for the leaf types, shared with other compact-JSON writers in the engine.
void WriteJsonString(JsonOut& out, std::string_view text);
void WriteJsonFloat(JsonOut& out, float value);
void WriteJsonDouble(JsonOut& out, double value);
void WriteRawJson(JsonOut& out, const OrderedJson& json);
inline void WriteJsonInt(JsonOut& out, std::int64_t value) {
    char* at = out.Reserve(24);
    out.Advance(static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - at));
}
inline void WriteJsonUInt(JsonOut& out, std::uint64_t value) {
    char* at = out.Reserve(24);
    out.Advance(static_cast<std::size_t>(std::to_chars(at, at + 24, value).ptr - at));
}

// Readers for the leaf types: false (value untouched) on a type mismatch.
bool ReadJsonBool(const OrderedJson& json, bool& out);
bool ReadJsonSigned(const OrderedJson& json, std::int64_t lo, std::int64_t hi, std::int64_t& out);
bool ReadJsonUnsigned(const OrderedJson& json, std::uint64_t hi, std::uint64_t& out);
bool ReadJsonFloat(const OrderedJson& json, float& out);
bool ReadJsonDouble(const OrderedJson& json, double& out);
bool ReadJsonString(const OrderedJson& json, std::string& out);
bool ReadRawJson(const OrderedJson& json, OrderedJson& out);
const char* JsonKindName(const OrderedJson& json);
void WarnJsonMismatch(const char* key, const OrderedJson& json);
void WarnJsonUnknownKeys(std::size_t count);
void WarnJsonWriteFailed(const char* what);

template <typename T>
struct IsVector : std::false_type {};
template <typename T, typename A>
struct IsVector<std::vector<T, A>> : std::true_type {};
template <typename T>
struct IsOptional : std::false_type {};
template <typename T>
struct IsOptional<std::optional<T>> : std::true_type {};

template <typename T>
inline constexpr bool kAlwaysFalse = false;

template <typename T>
constexpr bool IsPlainInteger() {
    return std::is_integral_v<T> && !std::is_same_v<T, bool> && !std::is_same_v<T, char> &&
           !std::is_same_v<T, wchar_t> && !std::is_same_v<T, char8_t> && !std::is_same_v<T, char16_t> &&
           !std::is_same_v<T, char32_t>;
}

template <typename T>
void WriteValue(JsonOut& out, const T& value);

template <typename T>
void WriteRecord(JsonOut& out, const T& record) {
    out.Put('{');
    bool first = true;
    ZepRecordVisit(static_cast<const T*>(nullptr), [&](const char*, const auto& quotedKey, auto member) {
        if (!first) out.Put(',');
        first = false;
        out.PutLiteral(quotedKey);
        WriteValue(out, record.*member);
    });
    out.Put('}');
}

template <typename T>
void WriteValue(JsonOut& out, const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        if (value)
            out.PutLiteral("true");
        else
            out.PutLiteral("false");
    } else if constexpr (std::is_enum_v<T>) {
        using U = std::underlying_type_t<T>;
        if constexpr (std::is_signed_v<U>)
            WriteJsonInt(out, static_cast<std::int64_t>(value));
        else
            WriteJsonUInt(out, static_cast<std::uint64_t>(value));
    } else if constexpr (IsPlainInteger<T>()) {
        if constexpr (std::is_signed_v<T>)
            WriteJsonInt(out, static_cast<std::int64_t>(value));
        else
            WriteJsonUInt(out, static_cast<std::uint64_t>(value));
    } else if constexpr (std::is_same_v<T, float>) {
        WriteJsonFloat(out, value);
    } else if constexpr (std::is_same_v<T, double>) {
        WriteJsonDouble(out, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        WriteJsonString(out, value);
    } else if constexpr (std::is_same_v<T, OrderedJson>) {
        WriteRawJson(out, value);
    } else if constexpr (IsVector<T>::value) {
        out.Put('[');
        bool first = true;
        for (const auto& element : value) {
            if (!first) out.Put(',');
            first = false;
            WriteValue(out, static_cast<const typename T::value_type&>(element));
        }
        out.Put(']');
    } else if constexpr (IsOptional<T>::value) {
        if (value)
            WriteValue(out, *value);
        else
            WriteValue(out, typename T::value_type{});
    } else if constexpr (IsDict<T>::value) {
        out.PutLiteral("{\"_keys\":[");
        bool first = true;
        for (const auto& entry : value) {
            if (!first) out.Put(',');
            first = false;
            WriteValue(out, entry.first);
        }
        out.PutLiteral("],\"_values\":[");
        first = true;
        for (const auto& entry : value) {
            if (!first) out.Put(',');
            first = false;
            WriteValue(out, entry.second);
        }
        out.PutLiteral("]}");
    } else if constexpr (JsonRecordType<T>) {
        WriteRecord(out, value);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "this type cannot be written as JSON: use bool, integers, float, double, std::string, enums, "
                      "std::vector, std::optional, engine::SerializableDict, ordered_json or a ZEP_RECORD struct");
    }
}

template <typename T>
bool ReadValue(const OrderedJson& json, T& value);

template <typename T>
bool ReadRecord(const OrderedJson& json, T& record) {
    if (!json.is_object()) return false;
    std::size_t known = 0;
    ZepRecordVisit(static_cast<const T*>(nullptr), [&](const char* key, const auto&, auto member) {
        auto it = json.find(key);
        if (it == json.end()) return;
        ++known;
        if (it->is_null()) return;
        if (!ReadValue(*it, record.*member)) WarnJsonMismatch(key, *it);
    });
    if (known < json.size() && JsonReadProblems::Counting()) WarnJsonUnknownKeys(json.size() - known);
    return true;
}

template <typename T>
bool ReadValue(const OrderedJson& json, T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return ReadJsonBool(json, value);
    } else if constexpr (std::is_enum_v<T> || IsPlainInteger<T>()) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        if constexpr (std::is_signed_v<U>) {
            std::int64_t raw = 0;
            if (!ReadJsonSigned(json, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), raw)) return false;
            value = static_cast<T>(raw);
        } else {
            std::uint64_t raw = 0;
            if (!ReadJsonUnsigned(json, std::numeric_limits<U>::max(), raw)) return false;
            value = static_cast<T>(raw);
        }
        return true;
    } else if constexpr (std::is_same_v<T, float>) {
        return ReadJsonFloat(json, value);
    } else if constexpr (std::is_same_v<T, double>) {
        return ReadJsonDouble(json, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        return ReadJsonString(json, value);
    } else if constexpr (std::is_same_v<T, OrderedJson>) {
        return ReadRawJson(json, value);
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) return false;
        T list;
        list.reserve(json.size());
        for (const auto& item : json) {
            typename T::value_type element{};
            if (!item.is_null() && !ReadValue(item, element)) {
                WarnJsonMismatch("(list element)", item);
                element = typename T::value_type{};
            }
            list.push_back(std::move(element));
        }
        value = std::move(list);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner = value ? *value : typename T::value_type{};
        if (!ReadValue(json, inner)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (IsDict<T>::value) {
        if (!json.is_object()) return false;
        auto keys = json.find("_keys");
        auto values = json.find("_values");
        if (keys == json.end() || values == json.end() || !keys->is_array() || !values->is_array()) return false;
        if (keys->size() != values->size()) {
            JsonReadProblems::Note();
            Log::Warning("JSON dictionary has {} keys but {} values; reading {} pairs", keys->size(), values->size(),
                         std::min(keys->size(), values->size()));
        }
        T dict;
        const std::size_t n = std::min(keys->size(), values->size());
        dict.Reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            const auto& keyJson = (*keys)[i];
            typename T::key_type key{};
            if (!ReadValue(keyJson, key)) {
                WarnJsonMismatch("(dictionary key)", keyJson);
                continue;
            }
            const auto& valueJson = (*values)[i];
            typename T::mapped_type mapped{};
            if (!valueJson.is_null() && !ReadValue(valueJson, mapped)) {
                WarnJsonMismatch("(dictionary value)", valueJson);
                mapped = typename T::mapped_type{};
            }
            dict.Set(key, std::move(mapped));
        }
        value = std::move(dict);
        return true;
    } else if constexpr (JsonRecordType<T>) {
        return ReadRecord(json, value);
    } else {
        static_assert(kAlwaysFalse<T>,
                      "this type cannot be read from JSON: use bool, integers, float, double, std::string, enums, "
                      "std::vector, std::optional, engine::SerializableDict, ordered_json or a ZEP_RECORD struct");
        return false;
    }
}

// --- the direct reader ------------------------------------------------------------------------
//
// Reads a text straight into a record, with no parsed tree in between: the way every text this
// game writes is read back. It takes only what it can read exactly as the tree reader above
// would, and gives up on anything else (a syntax error, a field of the wrong type, an unknown,
// repeated or reordered key, a number it cannot read exactly, a raw JSON field), before saying
// or counting anything: the caller then reads the whole text again through the tree, which
// reports it. Keys are taken in the order the fields are listed, any of them missing, which is
// how every older or newer record this game wrote looks.

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : p_(text.data()), end_(text.data() + text.size()) {}

    void SkipSpace() {
        while (p_ < end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
    }
    bool AtEnd() const { return p_ == end_; }
    bool Peek(char c) const { return p_ < end_ && *p_ == c; }
    // Skips white space, then c.
    bool Take(char c) {
        SkipSpace();
        if (!Peek(c)) return false;
        ++p_;
        return true;
    }
    template <std::size_t N>
    bool TakeLiteral(const char (&literal)[N]) {
        if (static_cast<std::size_t>(end_ - p_) < N - 1 || std::memcmp(p_, literal, N - 1) != 0) return false;
        p_ += N - 1;
        return true;
    }
    bool TakeNull() { return TakeLiteral("null"); }

    // A JSON string at the cursor, unescaped, checked to be UTF-8 as the tree reader checks it.
    bool ReadString(std::string& out);
    // A JSON number at the cursor: an integer that fits 64 bits (kind Unsigned when it has no
    // minus sign, Signed when it has), or a number with a fraction or an exponent (kind Float).
    enum class NumberKind { Unsigned, Signed, Float };
    struct Number {
        NumberKind kind = NumberKind::Unsigned;
        std::uint64_t u = 0;
        std::int64_t i = 0;
        double d = 0.0;
    };
    bool ReadNumber(Number& out);

private:
    const char* p_;
    const char* end_;
};

bool FastReadFloat(const JsonCursor::Number& n, double& out);

template <typename T>
bool FastRead(JsonCursor& in, T& value);

// An element, a value or a key: null stands for the default value where the tree reader takes
// it so (list elements, dictionary values).
template <typename T>
bool FastReadOrDefault(JsonCursor& in, T& value) {
    in.SkipSpace();
    if (in.TakeNull()) {
        value = T{};
        return true;
    }
    return FastRead(in, value);
}

template <typename T>
bool FastReadRecord(JsonCursor& in, T& record) {
    if (!in.Take('{')) return false;
    in.SkipSpace();
    bool atKey = !in.Peek('}');
    bool ok = true;
    ZepRecordVisit(static_cast<const T*>(nullptr), [&](const char*, const auto& quotedKey, auto member) {
        if (!ok || !atKey || !in.TakeLiteral(quotedKey)) return;  // this field is missing here
        in.SkipSpace();
        if (!in.TakeNull() && !FastRead(in, record.*member)) {
            ok = false;
            return;
        }
        atKey = in.Take(',');
        if (atKey) in.SkipSpace();
    });
    // Anything left (an unknown key, one out of order or twice, a comma before the brace) is the
    // tree reader's.
    return ok && !atKey && in.Take('}');
}

template <typename T>
bool FastRead(JsonCursor& in, T& value) {
    in.SkipSpace();
    if constexpr (std::is_same_v<T, bool>) {
        if (in.TakeLiteral("true")) {
            value = true;
            return true;
        }
        if (in.TakeLiteral("false")) {
            value = false;
            return true;
        }
        return false;
    } else if constexpr (std::is_enum_v<T> || IsPlainInteger<T>()) {
        using U = typename std::conditional_t<std::is_enum_v<T>, std::underlying_type<T>, std::type_identity<T>>::type;
        JsonCursor::Number n;
        if (!in.ReadNumber(n) || n.kind == JsonCursor::NumberKind::Float) return false;
        if constexpr (std::is_signed_v<U>) {
            if (n.kind == JsonCursor::NumberKind::Unsigned) {
                if (n.u > static_cast<std::uint64_t>(std::numeric_limits<U>::max())) return false;
                value = static_cast<T>(static_cast<U>(n.u));
            } else {
                if (n.i < std::numeric_limits<U>::min() || n.i > std::numeric_limits<U>::max()) return false;
                value = static_cast<T>(static_cast<U>(n.i));
            }
        } else {
            if (n.kind != JsonCursor::NumberKind::Unsigned || n.u > std::numeric_limits<U>::max()) return false;
            value = static_cast<T>(static_cast<U>(n.u));
        }
        return true;
    } else if constexpr (std::is_same_v<T, float> || std::is_same_v<T, double>) {
        JsonCursor::Number n;
        double d = 0.0;
        if (!in.ReadNumber(n) || !FastReadFloat(n, d)) return false;
        if constexpr (std::is_same_v<T, float>) {
            if (std::fabs(d) >= 0x1.ffffffp127) return false;  // beyond the float's range
            value = static_cast<float>(d);
        } else {
            value = d;
        }
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return in.ReadString(value);
    } else if constexpr (std::is_same_v<T, OrderedJson>) {
        return false;  // raw values go through the tree
    } else if constexpr (IsVector<T>::value) {
        if (!in.Take('[')) return false;
        T list;
        if (in.Take(']')) {
            value = std::move(list);
            return true;
        }
        do {
            typename T::value_type element{};
            if (!FastReadOrDefault(in, element)) return false;
            list.push_back(std::move(element));
        } while (in.Take(','));
        if (!in.Take(']')) return false;
        value = std::move(list);
        return true;
    } else if constexpr (IsOptional<T>::value) {
        typename T::value_type inner = value ? *value : typename T::value_type{};
        if (!FastRead(in, inner)) return false;
        value = std::move(inner);
        return true;
    } else if constexpr (IsDict<T>::value) {
        // Exactly {"_keys":[...],"_values":[...]} with as many values as keys, as written.
        if (!in.Take('{')) return false;
        in.SkipSpace();
        if (!in.TakeLiteral("\"_keys\"") || !in.Take(':')) return false;
        // A null key is a mismatch the tree reader reports, so keys are read without defaults.
        std::vector<typename T::key_type> keys;
        if (!in.Take('[')) return false;
        if (!in.Take(']')) {
            do {
                typename T::key_type key{};
                if (!FastRead(in, key)) return false;
                keys.push_back(std::move(key));
            } while (in.Take(','));
            if (!in.Take(']')) return false;
        }
        if (!in.Take(',')) return false;
        in.SkipSpace();
        if (!in.TakeLiteral("\"_values\"") || !in.Take(':') || !in.Take('[')) return false;
        T dict;
        dict.Reserve(keys.size());
        std::size_t n = 0;
        if (!in.Take(']')) {
            do {
                typename T::mapped_type mapped{};
                if (n >= keys.size() || !FastReadOrDefault(in, mapped)) return false;
                dict.Set(keys[n++], std::move(mapped));
            } while (in.Take(','));
            if (!in.Take(']')) return false;
        }
        if (n != keys.size() || !in.Take('}')) return false;
        value = std::move(dict);
        return true;
    } else if constexpr (JsonRecordType<T>) {
        return FastReadRecord(in, value);
    } else {
        static_assert(kAlwaysFalse<T>, "this type cannot be read from JSON");
        return false;
    }
}

// The whole text into value through the direct reader; false (value in an unknown state) when
// it gave up.
template <JsonObjectType T>
bool FastReadText(std::string_view text, T& value) {
    JsonCursor in(text);
    if (!FastRead(in, value)) return false;
    in.SkipSpace();
    return in.AtEnd();
}

}  // namespace detail

template <typename T>
std::string ToJson(const T& value) {
    try {
        return detail::WriteWithScratch([&](detail::JsonOut& out) { detail::WriteValue(out, value); });
    } catch (...) {
        detail::WarnJsonWriteFailed("text");
        return {};
    }
}

template <typename T>
OrderedJson ToJsonValue(const T& value) {
    const std::string text = ToJson(value);
    if (text.empty()) return OrderedJson();
    auto parsed = ParseJsonText(text);
    if (!parsed) {
        detail::WarnJsonWriteFailed("value");
        return OrderedJson();
    }
    return std::move(*parsed);
}

template <JsonObjectType T>
bool FromJsonValue(const OrderedJson& json, T& value) {
    if (!json.is_object()) {
        JsonReadProblems::Note();
        Log::Warning("JSON record expected an object, got {}; keeping defaults", detail::JsonKindName(json));
        return false;
    }
    try {
        // Read into a copy so that a failure part-way (out of memory) leaves value untouched.
        T result = value;
        if (!detail::ReadValue(json, result)) {
            JsonReadProblems::Note();
            Log::Warning("JSON object does not have the expected shape; keeping defaults");
            return false;
        }
        value = std::move(result);
        return true;
    } catch (...) {
        JsonReadProblems::Note();
        Log::Error("reading a JSON record failed unexpectedly; keeping defaults");
        return false;
    }
}

template <JsonObjectType T>
bool FromJson(std::string_view text, T& value) {
    // Texts this game wrote read directly; anything else is read, and reported, through the tree.
    try {
        T result = value;
        if (detail::FastReadText(text, result)) {
            value = std::move(result);
            return true;
        }
    } catch (...) {
    }
    std::string error;
    auto parsed = ParseJsonText(text, &error);
    if (!parsed) {
        JsonReadProblems::Note();
        Log::Warning("malformed JSON record ({}); keeping defaults", error);
        return false;
    }
    return FromJsonValue(*parsed, value);
}

template <JsonObjectType T>
T FromJsonOr(std::string_view text) {
    T value{};
    FromJson(text, value);
    return value;
}

}  // namespace engine
