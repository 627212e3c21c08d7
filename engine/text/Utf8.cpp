#include "engine/text/Utf8.h"

#include <utf8proc.h>

namespace engine {
namespace {

// Decodes one code point at text[pos]. Returns the bytes consumed (at least 1) and sets cp;
// an invalid byte consumes exactly one byte and yields U+FFFD with ok = false, so decoding
// always resumes at the next byte rather than skipping a good sequence after a bad one.
std::size_t Next(std::string_view text, std::size_t pos, char32_t& cp, bool& ok) {
    utf8proc_int32_t value = 0;
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data() + pos);
    const utf8proc_ssize_t n = utf8proc_iterate(bytes, static_cast<utf8proc_ssize_t>(text.size() - pos), &value);
    if (n <= 0 || value < 0) {
        cp = Utf8::kReplacement;
        ok = false;
        return 1;
    }
    cp = static_cast<char32_t>(value);
    ok = true;
    return static_cast<std::size_t>(n);
}

void AppendCodePoint(std::string& out, char32_t cp) {
    if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = Utf8::kReplacement;
    utf8proc_uint8_t buf[4];
    const utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(cp), buf);
    out.append(reinterpret_cast<const char*>(buf), static_cast<std::size_t>(n));
}

bool InRange(char32_t c, char32_t lo, char32_t hi) { return c >= lo && c <= hi; }

bool InEmojiBlock(char32_t c) {
    return InRange(c, 0x1F000, 0x1FAFF)     // pictographs, emoticons, transport, flags, ...
           || InRange(c, 0x2600, 0x27BF)    // miscellaneous symbols and dingbats
           || InRange(c, 0x2300, 0x23FF)    // watch, hourglass, media keys
           || InRange(c, 0x2B00, 0x2BFF)    // stars, large squares and circles
           || c == 0x3030 || c == 0x303D || c == 0x3297 || c == 0x3299
           || c == 0x200D                   // zero-width joiner inside sequences
           || c == 0x20E3                   // keycap
           || c == 0xFE0F                   // emoji presentation selector
           || InRange(c, 0xE0020, 0xE007F); // tag characters (subdivision flags)
}

}  // namespace

bool Utf8::IsValid(std::string_view text) {
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        bool ok;
        pos += Next(text, pos, cp, ok);
        if (!ok) return false;
    }
    return true;
}

std::size_t Utf8::Length(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size(); ++count) {
        char32_t cp;
        bool ok;
        pos += Next(text, pos, cp, ok);
    }
    return count;
}

std::string Utf8::Cut(std::string_view text, std::size_t maxCodePoints) {
    std::string out;
    std::size_t count = 0;
    for (std::size_t pos = 0; pos < text.size() && count < maxCodePoints; ++count) {
        char32_t cp;
        bool ok;
        const std::size_t n = Next(text, pos, cp, ok);
        if (ok)
            out.append(text.substr(pos, n));
        else
            AppendCodePoint(out, kReplacement);
        pos += n;
    }
    return out;
}

std::string Utf8::Sanitize(std::string_view text) { return Cut(text, text.size()); }

std::optional<std::u32string> Utf8::Decode(std::string_view text) {
    std::u32string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        char32_t cp;
        bool ok;
        pos += Next(text, pos, cp, ok);
        if (!ok) return std::nullopt;
        out.push_back(cp);
    }
    return out;
}

std::string Utf8::Encode(char32_t codePoint) {
    std::string out;
    AppendCodePoint(out, codePoint);
    return out;
}

std::string Utf8::Encode(std::u32string_view codePoints) {
    std::string out;
    out.reserve(codePoints.size());
    for (char32_t c : codePoints) AppendCodePoint(out, c);
    return out;
}

bool Utf8::IsEmoji(char32_t c) { return Classify(c) == CharClass::Emoji; }

CharClass Utf8::Classify(char32_t c) {
    if (c > 0x10FFFF) return CharClass::Other;
    const auto category = utf8proc_category(static_cast<utf8proc_int32_t>(c));
    switch (category) {
        // Letters, digits and numerals inside the emoji blocks (circled digits in the dingbats)
        // keep their own class; only symbol-like and invisible members count as emoji.
        case UTF8PROC_CATEGORY_SO:
        case UTF8PROC_CATEGORY_SK:
        case UTF8PROC_CATEGORY_SM:
        case UTF8PROC_CATEGORY_CF:
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_ME:
        case UTF8PROC_CATEGORY_CN:
            if (InEmojiBlock(c)) return CharClass::Emoji;
            break;
        default: break;
    }
    switch (category) {
        case UTF8PROC_CATEGORY_LU:
        case UTF8PROC_CATEGORY_LL:
        case UTF8PROC_CATEGORY_LT:
        case UTF8PROC_CATEGORY_LM:
        case UTF8PROC_CATEGORY_LO: return CharClass::Letter;
        case UTF8PROC_CATEGORY_MN:
        case UTF8PROC_CATEGORY_MC:
        case UTF8PROC_CATEGORY_ME: return CharClass::Mark;
        case UTF8PROC_CATEGORY_ND: return CharClass::Digit;
        case UTF8PROC_CATEGORY_NL:
        case UTF8PROC_CATEGORY_NO: return CharClass::Number;
        case UTF8PROC_CATEGORY_PC:
        case UTF8PROC_CATEGORY_PD:
        case UTF8PROC_CATEGORY_PS:
        case UTF8PROC_CATEGORY_PE:
        case UTF8PROC_CATEGORY_PI:
        case UTF8PROC_CATEGORY_PF:
        case UTF8PROC_CATEGORY_PO: return CharClass::Punctuation;
        case UTF8PROC_CATEGORY_SM:
        case UTF8PROC_CATEGORY_SC:
        case UTF8PROC_CATEGORY_SK:
        case UTF8PROC_CATEGORY_SO: return CharClass::Symbol;
        case UTF8PROC_CATEGORY_ZS:
        case UTF8PROC_CATEGORY_ZL:
        case UTF8PROC_CATEGORY_ZP: return CharClass::Space;
        case UTF8PROC_CATEGORY_CC: return CharClass::Control;
        case UTF8PROC_CATEGORY_CF: return CharClass::Format;
        default: return CharClass::Other;
    }
}

}  // namespace engine
