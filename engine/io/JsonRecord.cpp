#include "engine/io/JsonRecord.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace engine {

namespace {

// Values nested deeper than this in a raw ordered_json field are refused: the library writes
// them back recursively, and a hostile text must not be able to exhaust the stack on save.
constexpr std::size_t kMaxRawDepth = 256;
// Texts nested deeper than this are refused before parsing (see NestedDeeperThan).
constexpr std::size_t kMaxParseDepth = 256;

// The smallest magnitude that no longer rounds to a finite float (halfway between FLT_MAX and
// 2^128); anything below it converts to a float without overflow.
constexpr double kFloatOverflow = 0x1.ffffffp127;

// Length of the well-formed UTF-8 sequence starting at s[i] (i < n), or 0 if the byte there does
// not start one. Overlong forms, surrogates and values above U+10FFFF are not well-formed.
std::size_t Utf8SequenceLength(const unsigned char* s, std::size_t i, std::size_t n) {
    const unsigned char b = s[i];
    auto cont = [&](std::size_t k, unsigned char lo = 0x80, unsigned char hi = 0xBF) {
        return i + k < n && s[i + k] >= lo && s[i + k] <= hi;
    };
    if (b >= 0xC2 && b <= 0xDF) return cont(1) ? 2 : 0;
    if (b == 0xE0) return cont(1, 0xA0) && cont(2) ? 3 : 0;
    if ((b >= 0xE1 && b <= 0xEC) || b == 0xEE || b == 0xEF) return cont(1) && cont(2) ? 3 : 0;
    if (b == 0xED) return cont(1, 0x80, 0x9F) && cont(2) ? 3 : 0;
    if (b == 0xF0) return cont(1, 0x90) && cont(2) && cont(3) ? 4 : 0;
    if (b >= 0xF1 && b <= 0xF3) return cont(1) && cont(2) && cont(3) ? 4 : 0;
    if (b == 0xF4) return cont(1, 0x80, 0x8F) && cont(2) && cont(3) ? 4 : 0;
    return 0;
}

// Whether brackets outside strings nest deeper than limit. The library copies nested values
// recursively (ordered objects copy their members when they grow), so a hostile text nested
// thousands deep could exhaust the stack while it is being parsed; no real text comes close.
bool NestedDeeperThan(std::string_view text, std::size_t limit) {
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > limit) return true;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return false;
}

bool DeeperThan(const OrderedJson& root, std::size_t limit) {
    std::vector<std::pair<const OrderedJson*, std::size_t>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (!node->is_structured()) continue;
        if (depth > limit) return true;
        for (const auto& child : *node) stack.emplace_back(&child, depth + 1);
    }
    return false;
}

// The text with every number too large for a double (1e400) replaced by null; how many were.
std::string WithoutOverflowingNumbers(std::string_view text, int& replaced) {
    std::string out;
    out.reserve(text.size());
    replaced = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size();) {
        const char c = text[i];
        if (inString) {
            out.push_back(c);
            if (c == '\\' && i + 1 < text.size()) out.push_back(text[++i]);
            else if (c == '"') inString = false;
            ++i;
        } else if (c == '"') {
            inString = true;
            out.push_back(c);
            ++i;
        } else if (c == '-' || (c >= '0' && c <= '9')) {
            std::size_t end = i + 1;
            while (end < text.size() && std::strchr("0123456789.eE+-", text[end]) != nullptr && text[end] != '\0')
                ++end;
            const std::string token(text.substr(i, end - i));
            char* stop = nullptr;
            const double value = std::strtod(token.c_str(), &stop);
            if (stop == token.c_str() + token.size() && std::isinf(value)) {
                out += "null";
                ++replaced;
            } else {
                out += token;
            }
            i = end;
        } else {
            out.push_back(c);
            ++i;
        }
    }
    return out;
}

// The library's reason without the text it quotes (from the first quote on).
std::string ReasonWithoutText(const char* what) {
    std::string message = what;
    if (auto cut = message.find("; last read"); cut != std::string::npos) message.resize(cut);
    if (auto cut = message.find('\''); cut != std::string::npos) message.resize(cut);
    while (!message.empty() && (message.back() == ' ' || message.back() == ':')) message.pop_back();
    if (message.size() > 200) message = message.substr(0, 200) + "...";
    return message;
}

thread_local long tProblems = 0;
thread_local int tCounters = 0;

}  // namespace

JsonReadProblems::JsonReadProblems() : start_(tProblems) { ++tCounters; }
JsonReadProblems::~JsonReadProblems() { --tCounters; }
long JsonReadProblems::Count() const { return tProblems - start_; }
void JsonReadProblems::Note() { ++tProblems; }
bool JsonReadProblems::Counting() { return tCounters > 0; }

std::optional<OrderedJson> ParseJsonText(std::string_view text, std::string* error) {
    if (NestedDeeperThan(text, kMaxParseDepth)) {
        if (error) *error = fmt::format("nested deeper than {} levels", kMaxParseDepth);
        return std::nullopt;
    }
    try {
        return OrderedJson::parse(text.data(), text.data() + text.size());
    } catch (const OrderedJson::out_of_range& e) {
        // A number beyond any field's range: that field reads as missing, the rest as it stands.
        if (e.id == 406) {
            try {
                int replaced = 0;
                const std::string cleaned = WithoutOverflowingNumbers(text, replaced);
                if (replaced > 0) {
                    auto parsed = OrderedJson::parse(cleaned);
                    for (int k = 0; k < replaced; ++k) JsonReadProblems::Note();
                    Log::Warning("JSON text holds {} number(s) too large for any field; reading them as missing",
                                 replaced);
                    return parsed;
                }
            } catch (const std::exception& again) {
                if (error) *error = ReasonWithoutText(again.what());
                return std::nullopt;
            } catch (...) {
            }
        }
        if (error) *error = ReasonWithoutText(e.what());
    } catch (const std::exception& e) {
        if (error) *error = ReasonWithoutText(e.what());
    } catch (...) {
        if (error) *error = "unknown failure";
    }
    return std::nullopt;
}

namespace detail {

JsonScratch& ThreadJsonScratch() {
    thread_local JsonScratch scratch;
    return scratch;
}

void ReleaseJsonScratch(JsonScratch& scratch) {
    scratch.busy = false;
    // Keep room for a save file, not for whatever the largest text ever was.
    if (scratch.buffer.size() > (std::size_t{16} << 20)) std::string().swap(scratch.buffer);
}

void JsonOut::Grow(std::size_t n) {
    const std::size_t want = std::max({len_ + n, s_.size() * 2, std::size_t{256}});
    s_.resize(want);
}

namespace {

// 1 for bytes a string cannot carry as they are: controls, '"', '\' and everything above ASCII
// (which is copied too, once checked to be UTF-8).
constexpr auto kNeedsLook = [] {
    std::array<unsigned char, 256> table{};
    for (int b = 0; b < 0x20; ++b) table[static_cast<std::size_t>(b)] = 1;
    for (int b = 0x80; b < 0x100; ++b) table[static_cast<std::size_t>(b)] = 1;
    table['"'] = 1;
    table['\\'] = 1;
    return table;
}();

#if defined(__SSE2__)
// The sixteen bytes at s, and a bit for each one a JSON string cannot carry as it is: '"', '\',
// a control character or a byte above ASCII (below 0x20 as a signed byte).
struct Block16 {
    __m128i bytes;
    int special;
};
inline Block16 LoadBlock16(const unsigned char* s) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('"')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\\'))),
                     _mm_cmplt_epi8(v, _mm_set1_epi8(0x20)));
    return {v, _mm_movemask_epi8(special)};
}
#endif

}  // namespace

void WriteJsonString(JsonOut& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    // The most one input byte can become is six (\u001f), so each block reserves six times its
    // length (plus a sequence running over its end) and is then written without further checks.
    constexpr std::size_t kBlock = 4096;
    constexpr std::size_t kWorst = 6;
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    const std::size_t n = text.size();
    out.Put('"');
    std::size_t i = 0;
    while (i < n) {
        const std::size_t blockEnd = std::min(n, i + kBlock);
        char* const start = out.Reserve((blockEnd - i + 3) * kWorst);
        char* p = start;
        while (i < blockEnd) {
#if defined(__SSE2__)
            // Sixteen bytes at a time, copied whole (the room is there) and kept up to the first
            // that is '"', '\', a control or above ASCII.
            while (i + 16 <= blockEnd) {
                const Block16 block = LoadBlock16(s + i);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(p), block.bytes);
                if (block.special == 0) {
                    i += 16;
                    p += 16;
                    continue;
                }
                const int plain = __builtin_ctz(static_cast<unsigned>(block.special));
                i += static_cast<std::size_t>(plain);
                p += plain;
                break;
            }
#endif
            // Eight plain bytes at a time: none below 0x20, none above 0x7F, no '"' or '\'.
            while (i + 8 <= blockEnd) {
                constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
                constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
                std::uint64_t x;
                std::memcpy(&x, s + i, 8);
                const std::uint64_t quote = x ^ (kOnes * '"');
                const std::uint64_t slash = x ^ (kOnes * '\\');
                const std::uint64_t special = ((x - kOnes * 0x20) | (quote - kOnes) | (slash - kOnes) | x) & kHighs;
                if (special != 0) break;
                std::memcpy(p, s + i, 8);
                p += 8;
                i += 8;
            }
            if (i >= blockEnd) break;
            const unsigned char b = s[i];
            if (!kNeedsLook[b]) {
                *p++ = static_cast<char>(b);
                ++i;
                continue;
            }
            if (b >= 0x80) {
                if (const std::size_t len = Utf8SequenceLength(s, i, n)) {
                    std::memcpy(p, s + i, len);
                    p += len;
                    i += len;
                } else {
                    std::memcpy(p, "\xEF\xBF\xBD", 3);  // a byte that is not UTF-8 becomes U+FFFD
                    p += 3;
                    ++i;
                }
                continue;
            }
            *p++ = '\\';
            switch (b) {
                case '"': *p++ = '"'; break;
                case '\\': *p++ = '\\'; break;
                case '\b': *p++ = 'b'; break;
                case '\f': *p++ = 'f'; break;
                case '\n': *p++ = 'n'; break;
                case '\r': *p++ = 'r'; break;
                case '\t': *p++ = 't'; break;
                default:
                    *p++ = 'u';
                    *p++ = '0';
                    *p++ = '0';
                    *p++ = kHex[b >> 4];
                    *p++ = kHex[b & 0xF];
            }
            ++i;
        }
        out.Advance(static_cast<std::size_t>(p - start));
    }
    out.Put('"');
}

void WriteJsonFloat(JsonOut& out, float value) {
    if (!std::isfinite(value)) {
        out.PutLiteral("null");
        return;
    }
    if (value == 0.0f && std::signbit(value)) {
        out.PutLiteral("-0.0");  // "-0" would read back as the integer 0
        return;
    }
    char* buf = out.Reserve(48);
    auto result = std::to_chars(buf, buf + 48, value);
    // Readers hold JSON numbers as doubles, and for a few floats (7.038531e-26 is one) the
    // shortest text, rounded to a double and then to a float, lands on the neighbouring float.
    // For those, use the fewest extra digits that survive the trip.
    for (int precision = 9; precision <= 17; ++precision) {
        double parsed = 0.0;
        const auto back = std::from_chars(buf, result.ptr, parsed);
        if (back.ec == std::errc() && static_cast<float>(parsed) == value) break;
        result = std::to_chars(buf, buf + 48, value, std::chars_format::general, precision);
    }
    out.Advance(static_cast<std::size_t>(result.ptr - buf));
}

void WriteJsonDouble(JsonOut& out, double value) {
    if (!std::isfinite(value)) {
        out.PutLiteral("null");
        return;
    }
    if (value == 0.0 && std::signbit(value)) {
        out.PutLiteral("-0.0");
        return;
    }
    char* buf = out.Reserve(48);
    const auto result = std::to_chars(buf, buf + 48, value);
    out.Advance(static_cast<std::size_t>(result.ptr - buf));
}

void WriteRawJson(JsonOut& out, const OrderedJson& json) {
    try {
        const std::string text = json.dump(-1, ' ', false, OrderedJson::error_handler_t::replace);
        out.Put(text.data(), text.size());
    } catch (...) {
        Log::Warning("a raw JSON value could not be written; wrote null instead");
        out.PutLiteral("null");
    }
}

bool ReadJsonBool(const OrderedJson& json, bool& out) {
    const auto* p = json.get_ptr<const OrderedJson::boolean_t*>();
    if (!p) return false;
    out = *p;
    return true;
}

bool ReadJsonSigned(const OrderedJson& json, std::int64_t lo, std::int64_t hi, std::int64_t& out) {
    if (const auto* u = json.get_ptr<const OrderedJson::number_unsigned_t*>()) {
        if (*u > static_cast<std::uint64_t>(hi)) return false;
        out = static_cast<std::int64_t>(*u);
        return true;
    }
    if (const auto* i = json.get_ptr<const OrderedJson::number_integer_t*>()) {
        if (*i < lo || *i > hi) return false;
        out = *i;
        return true;
    }
    return false;
}

bool ReadJsonUnsigned(const OrderedJson& json, std::uint64_t hi, std::uint64_t& out) {
    if (const auto* u = json.get_ptr<const OrderedJson::number_unsigned_t*>()) {
        if (*u > hi) return false;
        out = *u;
        return true;
    }
    if (const auto* i = json.get_ptr<const OrderedJson::number_integer_t*>()) {
        if (*i < 0 || static_cast<std::uint64_t>(*i) > hi) return false;
        out = static_cast<std::uint64_t>(*i);
        return true;
    }
    return false;
}

bool ReadJsonDouble(const OrderedJson& json, double& out) {
    if (const auto* d = json.get_ptr<const OrderedJson::number_float_t*>()) {
        if (!std::isfinite(*d)) return false;
        out = *d;
        return true;
    }
    if (const auto* u = json.get_ptr<const OrderedJson::number_unsigned_t*>()) {
        out = static_cast<double>(*u);
        return true;
    }
    if (const auto* i = json.get_ptr<const OrderedJson::number_integer_t*>()) {
        out = static_cast<double>(*i);
        return true;
    }
    return false;
}

bool ReadJsonFloat(const OrderedJson& json, float& out) {
    double d = 0.0;
    if (!ReadJsonDouble(json, d) || std::fabs(d) >= kFloatOverflow) return false;
    out = static_cast<float>(d);
    return true;
}

bool ReadJsonString(const OrderedJson& json, std::string& out) {
    const auto* p = json.get_ptr<const OrderedJson::string_t*>();
    if (!p) return false;
    out = *p;
    return true;
}

bool ReadRawJson(const OrderedJson& json, OrderedJson& out) {
    if (DeeperThan(json, kMaxRawDepth)) return false;
    out = json;
    return true;
}

const char* JsonKindName(const OrderedJson& json) {
    if (json.is_number_float()) return "a fractional number";
    if (json.is_number_integer()) return "an integer";
    if (json.is_string()) return "a string";
    if (json.is_boolean()) return "true/false";
    if (json.is_array()) return "an array";
    if (json.is_object()) return "an object";
    if (json.is_null()) return "null";
    return "an unusable value";
}

void WarnJsonMismatch(const char* key, const OrderedJson& json) {
    JsonReadProblems::Note();
    Log::Warning("JSON field '{}' holds {} of the wrong type or range; keeping its default", key, JsonKindName(json));
}

void WarnJsonUnknownKeys(std::size_t count) {
    // The keys themselves are not shown: they may be part of a damaged save.
    JsonReadProblems::Note();
    Log::Warning("JSON record holds {} key(s) it has no field for; ignoring them", count);
}

void WarnJsonWriteFailed(const char* what) {
    Log::Error("writing a JSON record as {} failed", what);
}

// --- the direct reader ------------------------------------------------------------------------

namespace {

// Four hex digits at p (with at least four bytes there); -1 when they are not.
long Hex4(const char* p) {
    unsigned value = 0;
    const auto r = std::from_chars(p, p + 4, value, 16);
    return r.ec == std::errc() && r.ptr == p + 4 ? static_cast<long>(value) : -1;
}

// Writes the code point as UTF-8 at o; returns the end.
char* AppendUtf8(char* o, std::uint32_t cp) {
    if (cp < 0x80) {
        *o++ = static_cast<char>(cp);
    } else if (cp < 0x800) {
        *o++ = static_cast<char>(0xC0 | (cp >> 6));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        *o++ = static_cast<char>(0xE0 | (cp >> 12));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        *o++ = static_cast<char>(0xF0 | (cp >> 18));
        *o++ = static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        *o++ = static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        *o++ = static_cast<char>(0x80 | (cp & 0x3F));
    }
    return o;
}

}  // namespace

bool JsonCursor::ReadString(std::string& out) {
    if (!Peek('"')) return false;
    const auto* s = reinterpret_cast<const unsigned char*>(p_ + 1);
    const auto* const e = reinterpret_cast<const unsigned char*>(end_);
    // Decoded into a buffer kept per thread, with room for a whole block past the cursor so that
    // plain bytes are copied a block at a time without looking where they end.
    thread_local std::string buffer;
    constexpr std::size_t kRoom = 32;
    if (buffer.size() < 256) buffer.resize(256);
    char* begin = buffer.data();
    char* o = begin;
    for (;;) {
        if (static_cast<std::size_t>(buffer.size() - static_cast<std::size_t>(o - begin)) < kRoom) {
            // What is left of the text bounds the string, so one step is enough for a long one.
            const std::size_t used = static_cast<std::size_t>(o - begin);
            buffer.resize(std::max(buffer.size() * 2, used + static_cast<std::size_t>(e - s) + kRoom));
            begin = buffer.data();
            o = begin + used;
        }
#if defined(__SSE2__)
        // Sixteen bytes at a time up to the first that is '"', '\', a control or above ASCII.
        if (e - s >= 16) {
            const Block16 block = LoadBlock16(s);
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), block.bytes);
            if (block.special == 0) {
                s += 16;
                o += 16;
                continue;
            }
            const int plain = __builtin_ctz(static_cast<unsigned>(block.special));
            s += plain;
            o += plain;
        }
#endif
        if (s >= e) return false;  // the text ends inside the string
        const unsigned char b = *s;
        if (!kNeedsLook[b]) {
            *o++ = static_cast<char>(b);
            ++s;
            continue;
        }
        if (b == '"') break;
        if (b >= 0x80) {
            const std::size_t len = Utf8SequenceLength(s, 0, static_cast<std::size_t>(e - s));
            if (len == 0) return false;  // not UTF-8: the tree reader refuses it
            std::memcpy(o, s, len);
            o += len;
            s += len;
            continue;
        }
        if (b != '\\') return false;  // a control character must be escaped
        if (e - s < 2) return false;
        const char c = static_cast<char>(s[1]);
        s += 2;
        switch (c) {
            case '"': *o++ = '"'; break;
            case '\\': *o++ = '\\'; break;
            case '/': *o++ = '/'; break;
            case 'b': *o++ = '\b'; break;
            case 'f': *o++ = '\f'; break;
            case 'n': *o++ = '\n'; break;
            case 'r': *o++ = '\r'; break;
            case 't': *o++ = '\t'; break;
            case 'u': {
                if (e - s < 4) return false;
                long cp = Hex4(reinterpret_cast<const char*>(s));
                if (cp < 0) return false;
                s += 4;
                if (cp >= 0xDC00 && cp <= 0xDFFF) return false;  // a low surrogate alone
                if (cp >= 0xD800 && cp <= 0xDBFF) {
                    if (e - s < 6 || s[0] != '\\' || s[1] != 'u') return false;
                    const long low = Hex4(reinterpret_cast<const char*>(s + 2));
                    if (low < 0xDC00 || low > 0xDFFF) return false;
                    s += 6;
                    cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                }
                o = AppendUtf8(o, static_cast<std::uint32_t>(cp));
                break;
            }
            default: return false;
        }
    }
    out.assign(begin, static_cast<std::size_t>(o - begin));
    p_ = reinterpret_cast<const char*>(s + 1);
    // Keep room for a save file's record, not for whatever the largest text ever was.
    if (buffer.size() > (std::size_t{16} << 20)) std::string().swap(buffer);
    return true;
}

bool JsonCursor::ReadNumber(Number& out) {
    const char* const start = p_;
    const char* q = p_;
    const bool negative = q < end_ && *q == '-';
    if (negative) ++q;
    if (q >= end_) return false;
    if (*q == '0') {
        ++q;
    } else if (*q >= '1' && *q <= '9') {
        while (q < end_ && *q >= '0' && *q <= '9') ++q;
    } else {
        return false;
    }
    bool fractional = false;
    if (q < end_ && *q == '.') {
        ++q;
        if (q >= end_ || *q < '0' || *q > '9') return false;
        while (q < end_ && *q >= '0' && *q <= '9') ++q;
        fractional = true;
    }
    if (q < end_ && (*q == 'e' || *q == 'E')) {
        ++q;
        if (q < end_ && (*q == '+' || *q == '-')) ++q;
        if (q >= end_ || *q < '0' || *q > '9') return false;
        while (q < end_ && *q >= '0' && *q <= '9') ++q;
        fractional = true;
    }
    if (fractional) {
        // Correctly rounded, as the tree reader's strtod; a value out of the double's range is
        // left to the tree reader, which says so.
        const auto r = std::from_chars(start, q, out.d);
        if (r.ec != std::errc() || r.ptr != q) return false;
        out.kind = NumberKind::Float;
    } else if (negative) {
        const auto r = std::from_chars(start, q, out.i);
        if (r.ec != std::errc() || r.ptr != q) return false;  // beyond 64 bits
        out.kind = NumberKind::Signed;
    } else {
        const auto r = std::from_chars(start, q, out.u);
        if (r.ec != std::errc() || r.ptr != q) return false;
        out.kind = NumberKind::Unsigned;
    }
    p_ = q;
    return true;
}

bool FastReadFloat(const JsonCursor::Number& n, double& out) {
    switch (n.kind) {
        case JsonCursor::NumberKind::Unsigned: out = static_cast<double>(n.u); return true;
        case JsonCursor::NumberKind::Signed: out = static_cast<double>(n.i); return true;
        case JsonCursor::NumberKind::Float: out = n.d; return std::isfinite(n.d);
    }
    return false;
}

}  // namespace detail

}  // namespace engine
