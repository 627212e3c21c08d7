#pragma once
// UTF-8 helpers for text that comes from players and files: counting and cutting by code
// point, validation, and a coarse character class for name checks.
//
// Text that is not valid UTF-8 is never trusted: Length and Cut treat each bad byte as one
// U+FFFD replacement character, so their results are always valid UTF-8.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class CharClass {
    Letter,       // any letter (Latin, kana, kanji, ...)
    Mark,         // combining marks (accents written separately, dakuten, ...)
    Digit,        // decimal digits of any script
    Number,       // other numerals (Roman numerals, circled digits, ...)
    Space,        // space separators, including the ideographic space; not tabs or newlines
    Punctuation,
    Symbol,       // maths, currency and other symbols that are not emoji
    Emoji,        // pictographs and the joiners and modifiers that build emoji sequences
    Control,      // control characters, tabs and newlines included
    Format,       // invisible format characters (bidi marks, zero-width space, ...)
    Other,        // unassigned, private use, surrogates
};

class Utf8 {
public:
    static constexpr char32_t kReplacement = 0xFFFD;

    // True when the whole text is well-formed UTF-8: no stray continuation bytes, no overlong
    // forms, no surrogates, nothing above U+10FFFF, no truncated sequence at the end.
    static bool IsValid(std::string_view text);

    // Number of code points; each invalid byte counts as one.
    static std::size_t Length(std::string_view text);

    // The first maxCodePoints code points, never splitting a sequence. Invalid bytes become
    // U+FFFD (and count as one code point each).
    static std::string Cut(std::string_view text, std::size_t maxCodePoints);

    // The same text with every invalid byte replaced by U+FFFD.
    static std::string Sanitize(std::string_view text);

    // The code points of a valid text; nullopt when the text is not valid UTF-8.
    static std::optional<std::u32string> Decode(std::string_view text);
    // UTF-8 for one code point; U+FFFD for surrogates and values beyond U+10FFFF.
    static std::string Encode(char32_t codePoint);
    static std::string Encode(std::u32string_view codePoints);

    static CharClass Classify(char32_t codePoint);
    static bool IsLetter(char32_t c) { return Classify(c) == CharClass::Letter; }
    static bool IsDigit(char32_t c) { return Classify(c) == CharClass::Digit; }
    static bool IsSpace(char32_t c) { return Classify(c) == CharClass::Space; }
    // Emoji-ish: the pictograph blocks, dingbats and miscellaneous symbols, regional indicator
    // letters, skin-tone modifiers, the emoji variation selector, the zero-width joiner and tag
    // characters. Deliberately broad: it exists to keep such characters out of names.
    static bool IsEmoji(char32_t c);
};

}  // namespace engine
