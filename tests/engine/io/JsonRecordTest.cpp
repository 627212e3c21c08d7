/*
 * Pins down how records declared with ZEP_RECORD are written as JSON text and read back, along
 * with the ordered dictionary they use. The write tests compare ToJson with exact expected text or
 * with the JSON library's own output. The read tests feed FromJson partial, mismatched, damaged or
 * deeply nested text and check the record, the return value, the log and the JsonReadProblems
 * counter. They rest on one distinction: a bad field keeps its default and the read still
 * succeeds, while text that is not a JSON object fails and changes nothing. The last tests store
 * record texts as strings inside a dictionary.
 */
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <random>

namespace iotest::save {

// The values have a gap so that number and position differ: Rainbow is the third entry but must be
// written and read as 5.
enum class BoosterType { None = 0, Bomb = 1, Rainbow = 5 };
// 200 fits an unsigned byte but not a signed one, so the underlying type has to be respected; 256
// is used below as a value out of range.
enum class Tiny : std::uint8_t { A = 1, B = 200 };

struct LevelUnlock {
    bool IsUnlocked = false;
    int Star = 0;
    std::int64_t Score = 0;
    // The one default here that is not zero or false, so a list element built from the record's
    // defaults can be told from a zeroed one.
    bool IsFirstPlay = true;
    std::int16_t MoveBuyLost = 0;
};
// The macro gets the fields in the order they are declared, and the expected texts list the keys
// in that order under the same names.
ZEP_RECORD(LevelUnlock, IsUnlocked, Star, Score, IsFirstPlay, MoveBuyLost)

struct Booster {
    BoosterType Type = BoosterType::None;
    int Amount = 0;
};
ZEP_RECORD(Booster, Type, Amount)

struct Chest {
    int Current = 0;
    int Start = 0;
    int End = 0;
};
ZEP_RECORD(Chest, Current, Start, End)

struct Everything {
    // The signed fields start at -1, and several others start non-empty or non-zero, so a test can
    // tell a field that was left alone from one that was reset to zero.
    bool Flag = true;
    std::int8_t I8 = -1;
    std::uint8_t U8 = 0;
    std::int16_t I16 = -1;
    std::uint16_t U16 = 0;
    int I32 = -1;
    std::uint32_t U32 = 0;
    std::int64_t I64 = -1;
    std::uint64_t U64 = 0;
    float F = 1.5f;
    double D = 2.5;
    std::string Text = "default";
    BoosterType Kind = BoosterType::Bomb;
    Tiny Small = Tiny::A;
    std::vector<int> Numbers{1, 2};
    std::vector<bool> Bits;
    std::vector<Booster> Boosters;
    Chest LevelChest;
    // Absent by default, yet written as a default Chest. Absence therefore does not survive a trip
    // through text: reading that object back makes the value present.
    std::optional<Chest> MaybeChest;
    // The seed entry shows whether reading replaced the dictionary or left its default in place.
    engine::SerializableDict<std::string, int> Items = {{"seed", 1}};
    // Holds any JSON value as it is; the ordered variant keeps object keys in their original
    // order, which the byte comparisons rely on.
    nlohmann::ordered_json Extra;
};
ZEP_RECORD(Everything, Flag, I8, U8, I16, U16, I32, U32, I64, U64, F, D, Text, Kind, Small, Numbers, Bits, Boosters,
           LevelChest, MaybeChest, Items, Extra)

struct Empty {};
// A record without fields is allowed and is written as {}.
ZEP_RECORD(Empty)

}  // namespace iotest::save

namespace iotest::save::deeper {
// A record nested in another record's namespace, holding records from the outer one.
struct Progress {
    std::vector<LevelUnlock> Levels;
    // Keys need not be strings: they go into a "_keys" array as ordinary JSON values, with the
    // records at the same positions in "_values".
    engine::SerializableDict<int, Booster> ByLevel;
    std::vector<std::vector<int>> Grid;
    std::optional<int> MaybeNumber;
};
ZEP_RECORD(Progress, Levels, ByLevel, Grid, MaybeNumber)
}  // namespace iotest::save::deeper

namespace {

using engine::FromJson;
using engine::FromJsonOr;
using engine::SerializableDict;
using engine::ToJson;
using iotest::save::Booster;
using iotest::save::BoosterType;
using iotest::save::Chest;
using iotest::save::Everything;
using iotest::save::LevelUnlock;

// Spelled out by hand, so the writer is checked against something it did not produce. The read
// tests use it too, as the sign that a record still has its defaults.
const std::string kDefaultEverything =
    R"({"Flag":true,"I8":-1,"U8":0,"I16":-1,"U16":0,"I32":-1,"U32":0,"I64":-1,"U64":0,"F":1.5,"D":2.5,)"
    R"("Text":"default","Kind":1,"Small":1,"Numbers":[1,2],"Bits":[],"Boosters":[],)"
    R"("LevelChest":{"Current":0,"Start":0,"End":0},"MaybeChest":{"Current":0,"Start":0,"End":0},)"
    R"("Items":{"_keys":["seed"],"_values":[1]},"Extra":null})";

TEST(JsonRecordWrite, EveryFieldInDeclarationOrderCompactly) {
    EXPECT_EQ(ToJson(Everything{}), kDefaultEverything);
    EXPECT_EQ(ToJson(LevelUnlock{}), R"({"IsUnlocked":false,"Star":0,"Score":0,"IsFirstPlay":true,"MoveBuyLost":0})");
    EXPECT_EQ(ToJson(iotest::save::Empty{}), "{}");
    // The absent MaybeNumber appears as 0, the default of its type, just as an absent record
    // appears with its default fields.
    EXPECT_EQ(ToJson(iotest::save::deeper::Progress{}),
              R"({"Levels":[],"ByLevel":{"_keys":[],"_values":[]},"Grid":[],"MaybeNumber":0})");
}

TEST(JsonRecordWrite, FilledRecord) {
    iotest::save::deeper::Progress p;
    // 9007199254740993 is 2^53 + 1, which a double cannot hold; a writer that went through double
    // would print a number ending in 992.
    p.Levels = {{true, 3, 9007199254740993LL, false, -2}, {}};
    p.ByLevel.Set(7, {BoosterType::Rainbow, 4});
    // Added after key 7 and expected after it, so the output follows insertion and not numeric
    // order.
    p.ByLevel.Set(-1, {});
    p.Grid = {{1}, {}, {2, 3}};
    p.MaybeNumber = 5;
    EXPECT_EQ(ToJson(p),
              R"({"Levels":[{"IsUnlocked":true,"Star":3,"Score":9007199254740993,"IsFirstPlay":false,"MoveBuyLost":-2},)"
              R"({"IsUnlocked":false,"Star":0,"Score":0,"IsFirstPlay":true,"MoveBuyLost":0}],)"
              R"("ByLevel":{"_keys":[7,-1],"_values":[{"Type":5,"Amount":4},{"Type":0,"Amount":0}]},)"
              R"("Grid":[[1],[],[2,3]],"MaybeNumber":5})");
}

// The digits must be chosen for the type at hand: 0.1f widened to double is about 0.10000000149,
// but as a float "0.1" already identifies it.
TEST(JsonRecordWrite, FloatsUseTheShortestRoundTripText) {
    struct Case {
        float value;
        const char* text;
    };
    // Negative zero keeps a fraction so that its sign survives as a floating-point number, and NaN
    // and infinity become null because JSON has no form for them. The last value needs nine
    // digits, since reading through a double rounds twice, first to double and then to float.
    const Case cases[] = {
        {0.1f, "0.1"},
        {0.3f, "0.3"},
        {1.0f, "1"},
        {100.0f, "100"},
        {-2.5f, "-2.5"},
        {16777216.0f, "16777216"},
        {1e-7f, "1e-07"},
        {3.4028235e38f, "3.4028235e+38"},
        {1e-45f, "1e-45"},
        {-0.0f, "-0.0"},
        {std::nanf(""), "null"},
        {INFINITY, "null"},
        // The shortest text of this one reads back as its neighbour through a double.
        {0x1.5c87fap-84f, "7.03853069e-26"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ToJson(c.value), c.text);
    }
    EXPECT_EQ(ToJson(0.1), "0.1");
    EXPECT_EQ(ToJson(-0.0), "-0.0");
    EXPECT_EQ(ToJson(1e300), "1e+300");
}

struct Reals {
    float F = 0.0f;
    double D = 0.0;
};
ZEP_RECORD(Reals, F, D)

TEST(JsonRecordWrite, FloatsAndDoublesReadBackBitForBit) {
    // The seed is fixed and the generator's sequence is defined by the standard, so a failing
    // value turns up again on the next run.
    std::mt19937 rng(12345);
    int checked = 0;
    while (checked < 20000) {
        const auto bits = static_cast<std::uint32_t>(rng());
        // Random bits rather than random numbers reach subnormals and extreme exponents as readily
        // as everyday values.
        const float f = std::bit_cast<float>(bits);
        // The language leaves open which of the two draws becomes the high half. The check holds
        // either way, because d is compared with its own copy.
        const double d = std::bit_cast<double>((static_cast<std::uint64_t>(rng()) << 32) | rng());
        // NaN and infinity are written as null and cannot come back. They are skipped without
        // being counted, so 20000 finite pairs are still checked.
        if (!std::isfinite(f) || !std::isfinite(d)) continue;
        const std::string text = ToJson(Reals{f, d});
        Reals back;
        ASSERT_TRUE(FromJson(text, back));
        // Comparing bits tells -0.0 from 0.0, which the == operator treats as equal.
        ASSERT_EQ(std::bit_cast<std::uint32_t>(back.F), bits) << text;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(back.D), std::bit_cast<std::uint64_t>(d)) << text;
        ++checked;
    }
}

TEST(JsonRecordWrite, StringsEscapeOnlyWhatJsonRequires) {
    struct Case {
        std::string in;
        std::string out;
    };
    const Case cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\"", R"("say \"hi\"")"},
        {"back\\slash", R"("back\\slash")"},
        {"a/b", R"("a/b")"},
        {"line\nfeed\r\ttab\b\f", R"("line\nfeed\r\ttab\b\f")"},
        {std::string("nul\0x", 5), R"("nul\u0000x")"},
        {"\x01\x1f\x7f", "\"\\u0001\\u001f\x7f\""},
        {"日本語のテキスト", "\"日本語のテキスト\""},
        {"🎈👍🏽👨‍👩‍👧", "\"🎈👍🏽👨‍👩‍👧\""},
        {"é\u00a0\u2028", "\"é\u00a0\u2028\""},
        // Bytes that are not UTF-8 become U+FFFD, one per byte, so the text stays readable.
        {"a\xff" "b", "\"a\xEF\xBF\xBD" "b\""},
        {"\xe6\x97", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},          // cut-off sequence
        {"\xc0\xaf", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},          // overlong '/'
        {"\xed\xa0\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // surrogate
        {"\xf4\x90\x80\x80", "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\""},  // above U+10FFFF
        {"\xf0\x9f\x8e\x88\x80", "\"🎈\xEF\xBF\xBD\""},           // stray continuation byte
        {"0123456789\xff" "0123456789\xc3", "\"0123456789\xEF\xBF\xBD" "0123456789\xEF\xBF\xBD\""},  // in long runs
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.out);
        const std::string written = ToJson(c.in);
        EXPECT_EQ(written, c.out);
        // Whatever went in, what comes out is JSON that reads back.
        const auto parsed = engine::ParseJsonText(written);
        ASSERT_TRUE(parsed.has_value());
        // Where a replacement character was written, the original bytes are gone, so the
        // comparison with the input applies to the other cases.
        if (c.out.find("\xEF\xBF\xBD") == std::string::npos) {
            EXPECT_EQ(parsed->get<std::string>(), c.in);
        }
    }
}

TEST(JsonRecordWrite, StringsMatchTheLibraryWriterForAnyValidText) {
    // Fragments chosen to land on every path of the writer, including runs long enough for its
    // eight-bytes-at-a-time scan and fragments that straddle its block boundaries.
    const std::string fragments[] = {"a", "Zz09 ", "\"", "\\", "\n", "\t", std::string(1, '\0'), "\x1f", "\x7f",
                                  "é", "日本", "🎈", "plain ascii run", std::string(4093, 'x')};
    // A fixed seed makes the 2000 texts the same on each run, and the round number printed on
    // failure identifies the one that broke.
    std::mt19937 rng(99);
    for (int round = 0; round < 2000; ++round) {
        std::string text;
        // Gives 0 to 39 fragments, so the empty string is among the texts tried.
        const int count = static_cast<int>(rng() % 40);
        for (int i = 0; i < count; ++i) {
            const std::size_t pick = rng() % std::size(fragments);
            // The long fragment is the last of 14, so pick 13 meets the first condition, and seven
            // out of eight such draws are then dropped to keep the texts short.
            if (pick + 1 == std::size(fragments) && rng() % 8 != 0) continue;  // the long fragment only now and then
            text += fragments[pick];
        }
        // The library serves as reference here. That works because the fragments are valid UTF-8;
        // by default its dump throws on anything else.
        ASSERT_EQ(ToJson(text), nlohmann::ordered_json(text).dump()) << round;
    }
}

TEST(JsonRecordWrite, FullRecordRoundTrips) {
    Everything e;
    e.Flag = false;
    // The integers sit at the ends of their ranges, where a wrong intermediate type would wrap or
    // lose digits.
    e.I8 = -128;
    e.U8 = 255;
    e.I16 = -32768;
    e.U16 = 65535;
    e.I32 = INT32_MIN;
    e.U32 = UINT32_MAX;
    e.I64 = INT64_MIN;
    e.U64 = UINT64_MAX;
    e.F = 0.1f;
    e.D = 1e300;
    e.Text = "名前 \"quoted\" \\ 🎈\n";
    e.Kind = BoosterType::Rainbow;
    e.Small = iotest::save::Tiny::B;
    // The default list is {1, 2}, so this also checks that an empty list is written and read as
    // empty rather than taken for a missing one.
    e.Numbers = {};
    e.Bits = {true, false, true};
    e.Boosters = {{BoosterType::Bomb, 3}, {}};
    e.LevelChest = {1, 2, 3};
    e.MaybeChest = Chest{4, 5, 6};
    // Removes the seed entry. The record read below starts with that entry again, and reading has
    // to drop it.
    e.Items.Clear();
    e.Items.Set("z", 26);
    e.Items.Set("a", 1);
    e.Extra = nlohmann::ordered_json::parse(R"({"b":[1,2.5,"x",null],"a":{}})");

    const std::string text = ToJson(e);
    // Checks the text itself as well, because a writer and reader that made the same mistake would
    // still agree with each other.
    EXPECT_NE(text.find(R"("I64":-9223372036854775808,"U64":18446744073709551615)"), std::string::npos) << text;
    EXPECT_NE(text.find(R"("Items":{"_keys":["z","a"],"_values":[26,1]},"Extra":{"b":[1,2.5,"x",null],"a":{}})"),
              std::string::npos)
        << text;
    Everything back;
    ASSERT_TRUE(FromJson(text, back));
    // Writing the copy again compares all fields at once, without needing an equality operator on
    // the record.
    EXPECT_EQ(ToJson(back), text);
    EXPECT_EQ(back.Text, e.Text);
    EXPECT_EQ(back.Bits, e.Bits);
    EXPECT_EQ(back.Items, e.Items);
    EXPECT_EQ(back.Extra, e.Extra);
}

// --- reading ----------------------------------------------------------------------------------

struct ReadCase {
    const char* name;
    std::string text;
    // Receives the record after a read that started from default values.
    std::function<void(const Everything&)> check;
};

// Compares through text, which cannot show whether MaybeChest is absent or holds a default Chest;
// the case on nulls checks that separately.
void ExpectDefaults(const Everything& e) { EXPECT_EQ(ToJson(e), kDefaultEverything); }

TEST(JsonRecordRead, TableOfCases) {
    // Each text here is a well-formed object, so the read must return true whatever its fields
    // hold. The check then decides which fields took the value and which kept their default.
    const ReadCase cases[] = {
        {"empty object keeps every default", "{}", ExpectDefaults},
        {"missing keys keep constructor defaults", R"({"I32":5})",
         [](const Everything& e) {
             EXPECT_EQ(e.I32, 5);
             EXPECT_TRUE(e.Flag);
             EXPECT_EQ(e.I64, -1);
             EXPECT_EQ(e.Text, "default");
             EXPECT_EQ(e.Numbers, (std::vector<int>{1, 2}));
         }},
        {"null keeps defaults",
         R"({"Flag":null,"I32":null,"F":null,"Text":null,"Numbers":null,"LevelChest":null,"MaybeChest":null,"Items":null,"Extra":null})",
         [](const Everything& e) {
             ExpectDefaults(e);
             // Null leaves the optional absent, whereas an object, even a partial one, makes it
             // present.
             EXPECT_FALSE(e.MaybeChest.has_value());
         }},
        {"wrong types keep defaults",
         R"({"Flag":1,"I8":"1","I32":"5","I64":true,"U64":[1],"F":"1.5","D":{},"Text":5,"Kind":"Bomb",)"
         R"("Numbers":{"0":1},"Boosters":{},"LevelChest":[],"MaybeChest":7,"Items":[1,2],"Bits":true})",
         ExpectDefaults},
        {"fractional numbers do not fill integer fields", R"({"I32":3.0,"I64":1e3,"U8":2.5,"Kind":1.0})",
         ExpectDefaults},
        {"integers out of the field's range keep defaults",
         R"({"I8":128,"U8":-1,"I16":-32769,"U16":65536,"I32":2147483648,"U32":-1,"I64":9223372036854775808,"U64":-1,"Small":256})",
         ExpectDefaults},
        {"integer limits are exact",
         R"({"I8":-128,"U8":255,"I16":32767,"U16":65535,"I32":-2147483648,"U32":4294967295,)"
         R"("I64":-9223372036854775808,"U64":18446744073709551615})",
         [](const Everything& e) {
             EXPECT_EQ(e.I8, -128);
             EXPECT_EQ(e.U8, 255);
             EXPECT_EQ(e.I16, 32767);
             EXPECT_EQ(e.U16, 65535);
             EXPECT_EQ(e.I32, INT32_MIN);
             EXPECT_EQ(e.U32, UINT32_MAX);
             EXPECT_EQ(e.I64, INT64_MIN);
             EXPECT_EQ(e.U64, UINT64_MAX);
         }},
        {"64-bit values beyond a double's precision stay exact",
         R"({"I64":9007199254740993,"U64":9223372036854775807})",
         [](const Everything& e) {
             EXPECT_EQ(e.I64, 9007199254740993LL);
             EXPECT_EQ(e.U64, static_cast<std::uint64_t>(INT64_MAX));
         }},
        {"float fields take integers", R"({"F":3,"D":-9007199254740993})",
         [](const Everything& e) {
             EXPECT_EQ(e.F, 3.0f);
             // The text says -9007199254740993, which lies halfway between two doubles; the tie
             // goes to the even one, ending in 992.
             EXPECT_EQ(e.D, -9007199254740992.0);
         }},
        {"a float field keeps its default for a value beyond float range", R"({"F":1e39,"D":1e308})",
         [](const Everything& e) {
             // 1e39 exceeds the largest float, about 3.4e38, and would become infinity if
             // converted. The double beside it has room for 1e308 and takes it.
             EXPECT_EQ(e.F, 1.5f);
             EXPECT_EQ(e.D, 1e308);
         }},
        {"the largest float is still a float", R"({"F":3.4028235e+38,"D":-0.0})",
         [](const Everything& e) {
             EXPECT_EQ(e.F, 3.4028235e38f);
             // An equality test would accept positive zero too, so the sign bit is checked
             // directly.
             EXPECT_TRUE(std::signbit(e.D));
         }},
        {"unknown keys are ignored and keys are case-sensitive", R"({"i32":5,"Nope":[1,{"x":2}],"I32":7,"flag":false})",
         [](const Everything& e) {
             EXPECT_EQ(e.I32, 7);
             // The key "flag" differs from "Flag" in case, so its false must not reach the field.
             EXPECT_TRUE(e.Flag);
         }},
        {"a repeated key takes its last value", R"({"I32":1,"I32":2})", [](const Everything& e) { EXPECT_EQ(e.I32, 2); }},
        {"enums read their number", R"({"Kind":5,"Small":200})",
         [](const Everything& e) {
             EXPECT_EQ(e.Kind, BoosterType::Rainbow);
             EXPECT_EQ(e.Small, iotest::save::Tiny::B);
         }},
        {"nested record reads only the keys it has", R"({"LevelChest":{"End":9,"Extra":1}})",
         [](const Everything& e) {
             EXPECT_EQ(e.LevelChest.Current, 0);
             EXPECT_EQ(e.LevelChest.End, 9);
         }},
        {"optional record becomes present", R"({"MaybeChest":{"Start":2}})",
         [](const Everything& e) {
             // Reading through an empty optional is undefined, so the check stops here if the
             // value is absent.
             ASSERT_TRUE(e.MaybeChest.has_value());
             EXPECT_EQ(e.MaybeChest->Start, 2);
             EXPECT_EQ(e.MaybeChest->End, 0);
         }},
        {"a present list replaces the default", R"({"Numbers":[]})",
         [](const Everything& e) { EXPECT_TRUE(e.Numbers.empty()); }},
        {"bad list elements become defaults in place", R"({"Numbers":[3,"x",null,4.5,5],"Bits":[true,1,false]})",
         [](const Everything& e) {
             // A bad element takes the default of the element type and keeps its place, so later
             // elements do not shift. The second entry is 0, not the 2 that the default list held
             // there.
             EXPECT_EQ(e.Numbers, (std::vector<int>{3, 0, 0, 0, 5}));
             EXPECT_EQ(e.Bits, (std::vector<bool>{true, false, false}));
         }},
        {"list of records", R"({"Boosters":[{"Type":5,"Amount":2},null,7,{"Amount":1,"Type":"x"}]})",
         [](const Everything& e) {
             // Null and 7 are no records but still count as elements, so the size stays 4. The
             // last element loses its Type and keeps its Amount of 1.
             ASSERT_EQ(e.Boosters.size(), 4u);
             EXPECT_EQ(e.Boosters[0].Type, BoosterType::Rainbow);
             EXPECT_EQ(e.Boosters[0].Amount, 2);
             EXPECT_EQ(e.Boosters[1].Amount, 0);
             EXPECT_EQ(e.Boosters[2].Amount, 0);
             EXPECT_EQ(e.Boosters[3].Type, BoosterType::None);
             EXPECT_EQ(e.Boosters[3].Amount, 1);
         }},
        {"dictionary keeps file order; a later duplicate wins in the first one's place",
         R"({"Items":{"_keys":["b","a","b"],"_values":[1,2,3]}})",
         [](const Everything& e) {
             // The second "b" overwrites the value 1 with 3, but the entry stays ahead of "a",
             // where "b" first appeared.
             EXPECT_EQ(e.Items, (SerializableDict<std::string, int>{{"b", 3}, {"a", 2}}));
         }},
        {"dictionary with more keys than values", R"({"Items":{"_keys":["a","b","c"],"_values":[1]}})",
         [](const Everything& e) { EXPECT_EQ(e.Items, (SerializableDict<std::string, int>{{"a", 1}})); }},
        {"dictionary with more values than keys", R"({"Items":{"_keys":["a"],"_values":[1,2,3]}})",
         [](const Everything& e) { EXPECT_EQ(e.Items, (SerializableDict<std::string, int>{{"a", 1}})); }},
        {"dictionary drops pairs with bad keys and defaults bad values",
         R"({"Items":{"_keys":["a",5,null,"c","d"],"_values":[1,2,3,"x",null]}})",
         [](const Everything& e) {
             // A bad key leaves nothing to store under, so the pairs with 5 and null go. A bad
             // value still has a usable key, so "c" and "d" stay with 0.
             EXPECT_EQ(e.Items, (SerializableDict<std::string, int>{{"a", 1}, {"c", 0}, {"d", 0}}));
         }},
        {"present but empty dictionary empties it", R"({"Items":{"_keys":[],"_values":[]}})",
         [](const Everything& e) { EXPECT_TRUE(e.Items.empty()); }},
        {"dictionary without both arrays keeps its default",
         R"({"Items":{"_keys":["a"]}})", [](const Everything& e) { EXPECT_EQ(e.Items.Get("seed"), 1); }},
        {"raw JSON passes through", R"({"Extra":{"z":[1,{"y":null}],"a":"b"}})",
         [](const Everything& e) { EXPECT_EQ(e.Extra.dump(), R"({"z":[1,{"y":null}],"a":"b"})"); }},
        {"raw JSON nested deep (but not absurdly) passes through",
         R"({"Extra":)" + std::string(200, '[') + std::string(200, ']') + R"(,"I32":4})",
         [](const Everything& e) {
             // 200 opening and 200 closing brackets, written compactly, make 400 characters, so no
             // level was lost.
             EXPECT_EQ(e.Extra.dump().size(), 400u);
             EXPECT_EQ(e.I32, 4);
         }},
        {"unicode and escapes in text",
         R"({"Text":"\u65e5\u672c\ud83c\udf88 ok \"q\" \\ \n \u0000 end"})",
         [](const Everything& e) { EXPECT_EQ(e.Text, std::string("日本🎈 ok \"q\" \\ \n ") + '\0' + " end"); }},
        {"raw UTF-8 text", "{\"Text\":\"ゲーム🎈\"}", [](const Everything& e) { EXPECT_EQ(e.Text, "ゲーム🎈"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        Everything e;
        EXPECT_TRUE(FromJson(c.text, e));
        c.check(e);
    }
}

TEST(JsonRecordRead, MismatchIsLoggedWithTheKey) {
    engine::LogCapture log;
    Everything e;
    ASSERT_TRUE(FromJson(R"({"Star":1,"I32":"five","Flag":null})", e));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'I32'"));
    // Unknown keys do stay quiet here, but they are reported while a JsonReadProblems object
    // exists, as later tests show.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // unknown and null keys are not news
}

TEST(JsonRecordRead, ValuesBuiltInCodeAreRangeCheckedToo) {
    // Code-built values can hold positive numbers as signed integers, which text never does.
    nlohmann::ordered_json j;
    // 300 is above the int8 maximum of 127 and -40000 below the int16 minimum of -32768, so both
    // fields keep -1. The signed 7 further down is in range for an unsigned field and must be
    // accepted.
    j["I8"] = 300;
    j["I16"] = std::int64_t{-40000};
    j["U8"] = -1;
    j["U32"] = std::int64_t{7};
    j["I64"] = std::uint64_t{UINT64_MAX};
    j["F"] = std::int64_t{2};
    engine::LogCapture log;
    Everything e;
    ASSERT_TRUE(engine::FromJsonValue(j, e));
    EXPECT_EQ(e.I8, -1);
    EXPECT_EQ(e.I16, -1);
    EXPECT_EQ(e.U8, 0);
    EXPECT_EQ(e.U32, 7u);
    EXPECT_EQ(e.I64, -1);
    EXPECT_EQ(e.F, 2.0f);
}

TEST(JsonRecordRead, RawValueBuiltTooDeepIsRefused) {
    nlohmann::ordered_json deep = nlohmann::ordered_json::array();
    nlohmann::ordered_json* tip = &deep;
    // Ends with 301 arrays inside one another, the outer one and 300 added; the table above reads
    // 200 levels from text. The pointer to the newest array stays valid because its parent is not
    // changed again.
    for (int i = 0; i < 300; ++i) {
        tip->push_back(nlohmann::ordered_json::array());
        tip = &tip->back();
    }
    nlohmann::ordered_json record;
    record["I32"] = 4;
    record["Extra"] = std::move(deep);
    engine::LogCapture log;
    Everything e;
    ASSERT_TRUE(engine::FromJsonValue(record, e));
    // The field keeps its null default, and the refusal does not stop the rest of the record from
    // being read.
    EXPECT_TRUE(e.Extra.is_null());
    EXPECT_EQ(e.I32, 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "'Extra'"));
}

TEST(JsonRecordRead, ReadingStartsFromThePassedValue) {
    LevelUnlock level;
    level.Star = 3;
    level.Score = 77;
    // FromJson does not reset the record first: Star keeps the 3 set above because the text has no
    // such key. A caller that wants plain defaults must pass a new record.
    ASSERT_TRUE(FromJson(R"({"Score":5})", level));
    EXPECT_EQ(level.Star, 3);
    EXPECT_EQ(level.Score, 5);
    EXPECT_TRUE(level.IsFirstPlay);
}

TEST(JsonRecordRead, MalformedTextNeverThrowsAndChangesNothing) {
    // Three groups: broken JSON, sound JSON whose top level is no object, and nesting so deep that
    // recursion could exhaust the stack. The text with a zero byte is given its length of 10,
    // because the literal would otherwise end at that byte.
    const std::string cases[] = {
        "",
        " ",
        "{",
        "}",
        "{\"I32\":}",
        "{\"I32\":1,}",
        "{\"I32\" 1}",
        "{'I32':1}",
        "{I32:1}",
        "{\"I32\":1} trailing",
        "{\"I32\":1}{}",
        "{\"I32\":01}",
        "{\"I32\":-}",
        "{\"I32\":1e}",
        "{\"F\":1e400",
        "{\"I32\":NaN}",
        "{\"Text\":\"unterminated}",
        "{\"Text\":\"bad \\x escape\"}",
        "{\"Text\":\"\\ud800 lone surrogate\"}",
        "{\"Text\":\"raw\nnewline\"}",
        "{\"Text\":\"\xff\xfe not UTF-8\"}",
        std::string("{\"I32\":1\0}", 10),
        "[1,2]",
        "5",
        "\"text\"",
        "null",
        "true",
        std::string(100000, '['),
        std::string(100000, '{'),
        "[" + std::string(100000, '[') + std::string(100000, ']') + "]",
        // Valid but nested absurdly deep: refused before the library can recurse on it.
        R"({"Extra":)" + std::string(100000, '[') + std::string(100000, ']') + R"(,"I32":4})",
        [] {
            std::string t;
            // Each level opens with {"a": and closes with ,"b":2}, so two levels would give
            // {"a":{"a":1,"b":2},"b":2}. Every object has another key after the nested one, so the
            // depth comes from objects and not from arrays.
            for (int i = 0; i < 50000; ++i) t += R"({"a":)";
            t += "1";
            for (int i = 0; i < 50000; ++i) t += R"(,"b":2})";
            return t;
        }(),
        std::string("\x00\x01\x02", 3),
    };
    // The record holds values other than the defaults, so a failed read that reset it would show
    // up just like one that filled it halfway.
    Everything filled;
    filled.I32 = 42;
    filled.Text = "keep me";
    const std::string before = ToJson(filled);
    for (const auto& text : cases) {
        // Cut to 40 characters because some of the texts run to hundreds of thousands.
        SCOPED_TRACE(text.substr(0, 40));
        engine::LogCapture log;
        Everything e = filled;
        // Starts as true so that the check for false below cannot pass unless the call really
        // returned.
        bool ok = true;
        EXPECT_NO_THROW(ok = FromJson(text, e));
        EXPECT_FALSE(ok);
        EXPECT_EQ(ToJson(e), before);
        EXPECT_TRUE(log.Count(engine::LogLevel::Warning) >= 1);
        // Called without a fallback, FromJsonOr gives a default record when the text cannot be
        // read.
        EXPECT_EQ(ToJson(FromJsonOr<Everything>(text)), kDefaultEverything);
    }
}

TEST(JsonRecordRead, ANumberTooLargeForAnyFieldIsABadFieldNotABadRecord) {
    struct Case {
        std::string text;
        std::string expect;  // the record read, as JSON
    };
    Everything reference;
    // Builds the expected text from a default record with the named changes applied, so each case
    // states just what differs.
    const auto with = [](auto change) {
        Everything e;
        change(e);
        return ToJson(e);
    };
    // 1e400 and 2e308 exceed the largest double, about 1.8e308, yet the rest of the record must
    // still be read. The string "1e400" in the second case has to stay untouched, since it is text
    // and not a number.
    const Case cases[] = {
        {R"({"F":1e400,"I32":7})", with([](Everything& e) { e.I32 = 7; })},
        {R"({"I32":7,"D":-1e999,"Text":"1e400"})", with([](Everything& e) { e.I32 = 7; e.Text = "1e400"; })},
        {R"({"I64":1E+400,"Numbers":[1,2e308,3]})", with([](Everything& e) { e.Numbers = {1, 0, 3}; })},
        {R"({"Extra":{"deep":[9e9999]},"U8":3})", with([](Everything& e) {
             // Raw JSON has no default to fall back on inside a list, so the oversized number
             // turns into null there.
             e.Extra = nlohmann::ordered_json::parse(R"({"deep":[null]})");
             e.U8 = 3;
         })},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        engine::JsonReadProblems problems;
        Everything e;
        ASSERT_TRUE(FromJson(c.text, e));
        EXPECT_EQ(ToJson(e), c.expect);
        EXPECT_GE(problems.Count(), 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "too large"));
    }
    // Tiny numbers are just zero, as always.
    engine::JsonReadProblems problems;
    Everything e;
    ASSERT_TRUE(FromJson(R"({"D":1e-400})", e));
    // The default of D is 2.5, so 0.0 proves that the value was read and rounded down to zero, not
    // rejected.
    EXPECT_EQ(e.D, 0.0);
    EXPECT_EQ(problems.Count(), 0);
}

TEST(JsonRecordRead, ACounterSeesEveryProblemAndNothingElse) {
    struct Case {
        const char* text;
        bool problem;
    };
    // The counter is stricter than the return value: several of these texts read successfully and
    // still count as a problem, so a caller can tell a damaged record from an older one that
    // merely lacks keys.
    const Case cases[] = {
        {R"({"I32":5,"Text":"x","Numbers":[1],"Items":{"_keys":["a"],"_values":[2]}})", false},
        {R"({})", false},                             // an older record: missing keys are fine
        {R"({"I32":null})", false},                   // written for a value with no JSON form
        {R"({"I32":"five"})", true},                  // the wrong type
        {R"({"I8":300})", true},                      // out of range
        {R"({"I32":1.0})", true},                     // a fraction for an integer
        {R"({"I3Z":5})", true},                       // a key no field has (a damaged name)
        {R"({"LevelChest":{"Current":1,"Ned":2}})", true},  // ... in a nested record too
        {R"({"Numbers":[1,"x"]})", true},             // a bad element
        {R"({"Items":{"_keys":["a","b"],"_values":[2]}})", true},  // pairs that do not match
        {R"({"Items":{"_keys":[1],"_values":[2]}})", true},        // a key of the wrong type
        {R"([1])", true},                             // not an object
        {R"({"I32":)", true},                         // not JSON
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        engine::LogCapture log;
        // Must exist before the read, because it counts the problems noted during its lifetime.
        engine::JsonReadProblems problems;
        Everything e;
        // The result is ignored on purpose: the last two texts fail to read and the others do not,
        // and the counter is what matters.
        FromJson(c.text, e);
        EXPECT_EQ(problems.Any(), c.problem);
        {
            // Starts at 0 even when the outer counter has already seen a problem, so nested reads
            // can be judged separately.
            engine::JsonReadProblems inner;  // nested: sees only its own
            EXPECT_EQ(inner.Count(), 0);
        }
    }
}

TEST(JsonRecordRead, WarningsNeverQuoteTheText) {
    // The marker appears as a key, a string value, a bare token and part of a broken number, both
    // in malformed text and in well-formed text with a mismatch.
    const std::string cases[] = {
        R"({"secret":"s3cr3t" tru})", R"({"s3cr3t":1})", R"({"I32":s3cr3t})", R"({"F":9s3cr3t})",
        R"({"Text":"s3cr3t)", R"({"I32":"s3cr3t"})",
    };
    for (const auto& text : cases) {
        SCOPED_TRACE(text);
        engine::LogCapture log;
        engine::JsonReadProblems problems;  // so unknown keys are reported too
        Everything e;
        FromJson(text, e);
        // Without at least one line the loop below would have nothing to search and would pass for
        // the wrong reason.
        ASSERT_FALSE(log.Lines().empty());
        for (const auto& line : log.Lines()) EXPECT_EQ(line.text.find("s3cr3t"), std::string::npos) << line.text;
    }
}

TEST(JsonRecordRead, EveryTruncationAndCorruptionOfARealTextIsSafe) {
    iotest::save::deeper::Progress p;
    p.Levels = {{true, 3, 1234567890123LL, false, 2}, {false, 1, 5, true, 0}};
    p.ByLevel.Set(3, {BoosterType::Bomb, 9});
    p.Grid = {{1, 2}, {3}};
    const std::string text = ToJson(p);
    engine::LogCapture log;
    // Every strict prefix of an object is malformed.
    for (std::size_t n = 0; n < text.size(); ++n) {
        iotest::save::deeper::Progress back;
        // The prefixes run from 0 characters to one short of the full text, so at least the
        // closing brace is missing in each.
        EXPECT_FALSE(FromJson(std::string_view(text).substr(0, n), back)) << n;
        EXPECT_EQ(ToJson(back), ToJson(iotest::save::deeper::Progress{}));
    }
    // Random byte damage: whatever happens, no throw, and a rejected text changes nothing.
    std::mt19937 rng(7);
    for (int round = 0; round < 3000; ++round) {
        std::string damaged = text;
        // One to four bytes are overwritten. Hits may coincide or write the byte that was already
        // there, so a text can survive intact and either result is allowed.
        const int hits = 1 + static_cast<int>(rng() % 4);
        for (int h = 0; h < hits; ++h) damaged[rng() % damaged.size()] = static_cast<char>(rng() % 256);
        iotest::save::deeper::Progress back;
        bool ok = false;
        ASSERT_NO_THROW(ok = FromJson(damaged, back));
        // A damaged text that still reads may hold other values, for instance after a changed
        // digit, so the contents are checked just for rejected ones.
        if (!ok) {
            EXPECT_EQ(ToJson(back), ToJson(iotest::save::deeper::Progress{}));
        }
    }
}

TEST(JsonRecordRead, TopLevelMustBeAnObject) {
    engine::LogCapture log;
    SerializableDict<std::string, std::string> dict{{"keep", "me"}};
    // A dictionary is itself written as an object with "_keys" and "_values", so an array of two
    // lists is refused even though it holds similar data.
    EXPECT_FALSE(FromJson(R"([["a"],["b"]])", dict));
    // As a field, a dictionary lacking its arrays keeps its default and the record still reads. At
    // the top level there is nothing else to read, so the call fails.
    EXPECT_FALSE(FromJson(R"({"keys":["a"]})", dict));  // an object, but not a dictionary
    EXPECT_EQ(dict.Get("keep"), "me");
    EXPECT_FALSE(engine::FromJsonValue(nlohmann::ordered_json::array(), dict));
}

// --- the save file's shape: record texts stored as strings inside a dictionary ---------------

struct GameSave {
    // Starts with a lower-case letter, unlike the other fields, and the expected text has the key
    // in exactly that spelling.
    int currentSaveVersion = 1;
    std::vector<Booster> Boosters;
    std::string UserName;
};
ZEP_RECORD(GameSave, currentSaveVersion, Boosters, UserName)

struct AdsSave {
    bool RemoveAds = false;
};
ZEP_RECORD(AdsSave, RemoveAds)

TEST(JsonRecordNesting, SaveFileBytes) {
    GameSave game;
    game.Boosters = {{BoosterType::Bomb, 0}};
    SerializableDict<std::string, std::string> file;
    file.Set("GameDataSave", ToJson(game));
    file.Set("ads", ToJson(AdsSave{}));
    // An empty string is a legitimate entry and must be kept as "", not dropped or turned into
    // null.
    file.Set("remote_config", "");
    // Compares whole bytes. The inner records appear as strings, so their quotes are escaped once
    // more, while the outer arrays are plain JSON.
    EXPECT_EQ(ToJson(file),
              R"({"_keys":["GameDataSave","ads","remote_config"],"_values":[)"
              R"("{\"currentSaveVersion\":1,\"Boosters\":[{\"Type\":1,\"Amount\":0}],\"UserName\":\"\"}",)"
              R"("{\"RemoveAds\":false}",""]})");
}

TEST(JsonRecordNesting, RecordTextInsideAStringRoundTrips) {
    GameSave game;
    game.Boosters = {{BoosterType::Rainbow, 12}, {BoosterType::Bomb, -3}};
    // These characters are escaped twice: a quote in the name becomes \" in the record text and
    // \\\" in the file text. Reading has to undo the two layers in reverse order.
    game.UserName = "Ann \"the\" \\ 🎈 日本\n\t\x01";
    SerializableDict<std::string, std::string> file;
    file.Set("GameDataSave", ToJson(game));
    file.Set("ads", "");

    // Through text.
    const std::string text = ToJson(file);
    SerializableDict<std::string, std::string> back;
    ASSERT_TRUE(FromJson(text, back));
    ASSERT_EQ(back, file);
    GameSave gameBack;
    // The second step of the unpacking: the dictionary returned the record's text, which is now
    // parsed on its own.
    ASSERT_TRUE(FromJson(back.Get("GameDataSave"), gameBack));
    EXPECT_EQ(ToJson(gameBack), ToJson(game));
    EXPECT_EQ(gameBack.UserName, game.UserName);

    // Through a parsed value: the same content, and dumping it gives the same bytes.
    const nlohmann::ordered_json value = engine::ToJsonValue(file);
    // The record must remain a string inside the value; parsing it into a nested object would
    // change the bytes compared next.
    ASSERT_TRUE(value["_values"][0].is_string());
    EXPECT_EQ(value.dump(), text);
    SerializableDict<std::string, std::string> fromValue;
    ASSERT_TRUE(engine::FromJsonValue(value, fromValue));
    EXPECT_EQ(fromValue, file);

    // A value holding floats dumps with the same short digits.
    Everything e;
    // Stored as a plain double, 0.1f would dump as 0.10000000149011612 and no longer match the
    // text ToJson writes directly.
    e.F = 0.1f;
    EXPECT_EQ(engine::ToJsonValue(e).dump(), ToJson(e));
}

// --- the dictionary itself -------------------------------------------------------------------

TEST(SerializableDict, KeepsInsertionOrderThroughChanges) {
    SerializableDict<std::string, int> d;
    d.Set("c", 3);
    d.Set("a", 1);
    d.Set("b", 2);
    d.Set("a", 10);  // replaced in place
    // The bracket operator inserts a missing key with a default value, here 0, so adding 4 leaves
    // 4.
    d["d"] += 4;     // inserted at the end
    // Returns whether there was something to remove, so the same call right after it gives false.
    EXPECT_TRUE(d.Remove("c"));
    EXPECT_FALSE(d.Remove("c"));
    d.Set("c", 30);  // back, now last

    std::vector<std::pair<std::string, int>> seen(d.begin(), d.end());
    // From c, a, b the steps change a in place, append d, take c out and add it again at the end,
    // which gives a, b, d, c.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 10}, {"b", 2}, {"d", 4}, {"c", 30}}));
    EXPECT_EQ(d.size(), 4u);
    // Lookups stay right after a removal shifted the others.
    EXPECT_EQ(d.Get("b"), 2);
    EXPECT_EQ(d.Get("c"), 30);
    // The second argument is returned for a missing key, and the lookup does not insert it:
    // "missing" is still absent below.
    EXPECT_EQ(d.Get("missing", -1), -1);
    EXPECT_TRUE(d.Contains("d"));
    EXPECT_FALSE(d.Contains("missing"));
    // The pointer refers to the stored value itself, so the assignment through it is seen by the
    // next Get. A null pointer must stop the test before that.
    ASSERT_NE(d.TryGet("d"), nullptr);
    *d.TryGet("d") = 40;
    EXPECT_EQ(d.Get("d"), 40);
    EXPECT_EQ(d.TryGet("missing"), nullptr);
    EXPECT_EQ(ToJson(d), R"({"_keys":["a","b","d","c"],"_values":[10,2,40,30]})");
    d.Clear();
    EXPECT_TRUE(d.empty());
    EXPECT_FALSE(d.Contains("a"));
    // An empty dictionary still writes both arrays, because a reader treats an object without them
    // as no dictionary at all.
    EXPECT_EQ(ToJson(d), R"({"_keys":[],"_values":[]})");
}

}  // namespace
