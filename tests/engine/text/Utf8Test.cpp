/*
 * Checks validation, counting, cleaning, cutting, encoding and classification of UTF-8 text. One
 * rule ties the first tests together: a byte that cannot be decoded counts as one code point and
 * is replaced by one U+FFFD, so Length, Sanitize and Cut agree on damaged text. Two tables drive
 * the validity and classification tests, and the rest use cases written out in place.
 */
#include "engine/text/Utf8.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// U+FFFD as its three UTF-8 bytes: one code point in counts, but longer than the single bad byte
// it replaces.
const std::string kReplacement = "\xEF\xBF\xBD";

struct ValidityCase {
    // A std::string rather than a char pointer, so that a case can carry a NUL inside its text.
    std::string text;
    bool valid;
    std::size_t length;  // code points, bad bytes counted one each
};

class Utf8ValidityTest : public ::testing::TestWithParam<ValidityCase> {};

TEST_P(Utf8ValidityTest, ValidatesAndCounts) {
    const auto& c = GetParam();
    EXPECT_EQ(Utf8::IsValid(c.text), c.valid);
    EXPECT_EQ(Utf8::Length(c.text), c.length);
    EXPECT_EQ(Utf8::Decode(c.text).has_value(), c.valid);
    const std::string clean = Utf8::Sanitize(c.text);
    EXPECT_TRUE(Utf8::IsValid(clean));
    // Replacement is one for one, so cleaning keeps the count though the size grows: E6 97 'a' is
    // 3 bytes and 3 code points before, 7 bytes and still 3 code points after.
    EXPECT_EQ(Utf8::Length(clean), c.length);
    if (c.valid) {
        EXPECT_EQ(clean, c.text);
    }
}

// Lengths count code points, not visible characters, hence 2 for the thumb with its skin tone. In
// "ab\xe6\x97\xa5\xe6" the middle three bytes form one character and the last is a lone lead byte:
// 2 + 1 + 1 = 4. The literal before "a" is split because a hex escape would otherwise take in the
// letter as another digit.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ValidityTest,
    ::testing::Values(ValidityCase{"", true, 0}, ValidityCase{"abc", true, 3},
                      ValidityCase{"日本語", true, 3}, ValidityCase{"😀", true, 1},
                      ValidityCase{"👍🏽", true, 2},                    // thumbs up + skin tone
                      ValidityCase{std::string("a\0b", 3), true, 3},  // NUL is a code point
                      ValidityCase{"\xf4\x8f\xbf\xbf", true, 1},      // U+10FFFF, the last one
                      ValidityCase{"\xff", false, 1}, ValidityCase{"\x80", false, 1},
                      ValidityCase{"\xc0\xaf", false, 2},          // overlong '/'
                      ValidityCase{"\xe0\x80\xaf", false, 3},      // overlong '/'
                      ValidityCase{"\xed\xa0\x80", false, 3},      // UTF-16 surrogate
                      ValidityCase{"\xf4\x90\x80\x80", false, 4},  // beyond U+10FFFF
                      ValidityCase{"\xe6\x97", false, 2},          // cut short
                      ValidityCase{"ab\xe6\x97\xa5\xe6", false, 4},
                      ValidityCase{"\xe6\x97" "a", false, 3}));  // a bad lead never swallows 'a'

TEST(Utf8Test, CutNeverSplitsACodePoint) {
    const std::string text = "Aあ😀é👍🏽漢z";
    const std::size_t length = Utf8::Length(text);
    ASSERT_EQ(length, 8u);
    std::string previous;
    // Runs two past the end to show that a limit above the length returns the whole text. Cutting
    // goes by code point, so at n = 5 the thumb is kept without its skin tone.
    for (std::size_t n = 0; n <= length + 2; ++n) {
        const std::string cut = Utf8::Cut(text, n);
        EXPECT_TRUE(Utf8::IsValid(cut)) << n;
        EXPECT_EQ(Utf8::Length(cut), std::min(n, length)) << n;
        EXPECT_EQ(text.compare(0, cut.size(), cut), 0) << "a prefix of the text at " << n;
        EXPECT_GE(cut.size(), previous.size());
        previous = cut;
    }
    EXPECT_EQ(Utf8::Cut("日本語テキスト", 3), "日本語");
    EXPECT_EQ(Utf8::Cut("😀😀", 1), "😀");
    EXPECT_EQ(Utf8::Cut("abc", 0), "");
}

TEST(Utf8Test, CutTurnsBadBytesIntoReplacements) {
    // Replacements use up the limit like other characters: two for the bad bytes, then one for
    // "a".
    EXPECT_EQ(Utf8::Cut("\xe6\x97" "abc", 3), kReplacement + kReplacement + "a");
    EXPECT_EQ(Utf8::Cut("ok\xff", 10), "ok" + kReplacement);
    EXPECT_EQ(Utf8::Cut("\xff\xfe", 1), kReplacement);
}

TEST(Utf8Test, EncodeAndDecodeRoundTrip) {
    // The list form keeps the trailing 0 as an element, so the round trip also covers NUL, along
    // with the highest code point.
    const std::u32string points = {U'A', U'あ', U'😀', 0x10FFFF, 0};
    const std::string encoded = Utf8::Encode(points);
    EXPECT_EQ(Utf8::Decode(encoded), points);
    EXPECT_EQ(Utf8::Encode(U'€'), "€");
    // A surrogate and a value past U+10FFFF have no valid UTF-8 form, so encoding yields the
    // replacement instead of failing.
    EXPECT_EQ(Utf8::Encode(char32_t{0xD800}), kReplacement);
    EXPECT_EQ(Utf8::Encode(char32_t{0x110000}), kReplacement);
}

struct ClassCase {
    char32_t codePoint;
    CharClass expected;
};

class Utf8ClassTest : public ::testing::TestWithParam<ClassCase> {};

// Each predicate must agree with exactly one class. A circled digit is Number, so IsDigit is false
// for it, and tab and newline are Control, so IsSpace is false for them.
TEST_P(Utf8ClassTest, Classifies) {
    const auto& c = GetParam();
    EXPECT_EQ(Utf8::Classify(c.codePoint), c.expected) << std::hex << static_cast<uint32_t>(c.codePoint);
    EXPECT_EQ(Utf8::IsEmoji(c.codePoint), c.expected == CharClass::Emoji);
    EXPECT_EQ(Utf8::IsLetter(c.codePoint), c.expected == CharClass::Letter);
    EXPECT_EQ(Utf8::IsDigit(c.codePoint), c.expected == CharClass::Digit);
    EXPECT_EQ(Utf8::IsSpace(c.codePoint), c.expected == CharClass::Space);
}

// The close calls matter most here. The joiner U+200D and the variation selector U+FE0F count as
// Emoji, since they occur inside emoji sequences, while the zero-width space U+200B is Format.
// Private-use, unassigned and out-of-range values fall to Other.
INSTANTIATE_TEST_SUITE_P(
    Table, Utf8ClassTest,
    ::testing::Values(ClassCase{U'a', CharClass::Letter}, ClassCase{U'Z', CharClass::Letter},
                      ClassCase{U'あ', CharClass::Letter}, ClassCase{U'ア', CharClass::Letter},
                      ClassCase{U'漢', CharClass::Letter}, ClassCase{U'ー', CharClass::Letter},
                      ClassCase{U'é', CharClass::Letter}, ClassCase{U'5', CharClass::Digit},
                      ClassCase{U'٣', CharClass::Digit}, ClassCase{U'５', CharClass::Digit},
                      ClassCase{U'①', CharClass::Number}, ClassCase{0x2780, CharClass::Number},  // dingbat circled 1
                      ClassCase{U' ', CharClass::Space}, ClassCase{0x3000, CharClass::Space},
                      ClassCase{U'\t', CharClass::Control}, ClassCase{U'\n', CharClass::Control},
                      ClassCase{0, CharClass::Control}, ClassCase{U'!', CharClass::Punctuation},
                      ClassCase{U'。', CharClass::Punctuation}, ClassCase{U'$', CharClass::Symbol},
                      ClassCase{U'+', CharClass::Symbol}, ClassCase{0x0301, CharClass::Mark},
                      ClassCase{0x200B, CharClass::Format}, ClassCase{0x202E, CharClass::Format},
                      ClassCase{U'😀', CharClass::Emoji}, ClassCase{0x2764, CharClass::Emoji},   // heart
                      ClassCase{0x2B50, CharClass::Emoji}, ClassCase{0x1F1EF, CharClass::Emoji},  // star, flag letter
                      ClassCase{0x1F3FD, CharClass::Emoji}, ClassCase{0x200D, CharClass::Emoji},  // skin tone, joiner
                      ClassCase{0xFE0F, CharClass::Emoji}, ClassCase{0x1FAE8, CharClass::Emoji},
                      ClassCase{0xE000, CharClass::Other}, ClassCase{0x0378, CharClass::Other},
                      ClassCase{0x110000, CharClass::Other}));

}  // namespace
