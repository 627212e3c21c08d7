// The direct reader behind FromJson: a text this game writes reads straight into the record, and
// every other text reads exactly as through the parsed tree (value, result and problems alike).

#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace iotest::direct {

enum class Kind : std::int16_t { None = 0, Bomb = 1, Laser = 4 };

struct Cell {
    bool Open = false;
    int Stars = 0;
    std::int16_t Lost = 0;
};
ZEP_RECORD(Cell, Open, Stars, Lost)

struct Chest {
    int Current = 0;
    int End = 0;
};
ZEP_RECORD(Chest, Current, End)

struct Record {
    int Version = 1;
    bool Flag = true;
    std::int8_t I8 = -1;
    std::uint8_t U8 = 7;
    std::uint32_t U32 = 0;
    std::int64_t I64 = -1;
    std::uint64_t U64 = 0;
    float F = 1.5f;
    double D = 2.5;
    std::string Text = "default";
    Kind Type = Kind::Bomb;
    std::vector<Cell> Cells;
    std::vector<bool> Bits;
    std::vector<std::string> Names;
    std::optional<Chest> Box;
    Chest Fixed;
    engine::SerializableDict<std::string, int> Items = {{"seed", 1}};
};
ZEP_RECORD(Record, Version, Flag, I8, U8, U32, I64, U64, F, D, Text, Type, Cells, Bits, Names, Box, Fixed, Items)

using File = engine::SerializableDict<std::string, std::string>;

Record Rich() {
    Record r;
    r.Version = 3;
    r.Flag = false;
    r.I8 = -128;
    r.U8 = 255;
    r.U32 = 4'000'000'000u;
    r.I64 = INT64_MIN;
    r.U64 = UINT64_MAX;
    r.F = 0.1f;
    r.D = -1e-300;
    r.Text = "quote \" slash \\ tab \t nl \n ctl \x01 caf\xC3\xA9 \xF0\x9F\x8E\x88 end";
    r.Type = Kind::Laser;
    for (int i = 0; i < 50; ++i) r.Cells.push_back({i % 2 == 0, i % 4, static_cast<std::int16_t>(-i)});
    r.Bits = {true, false, true};
    r.Names = {"", "a", "Zeppo \xE2\x9C\x93"};
    r.Box = Chest{4, 10};
    r.Fixed = {1, 2};
    r.Items = {{"Coin Pack 1", 2}, {"", -3}};
    return r;
}

// What FromJson did before the direct reader: parse the tree, read the record from it.
template <typename T>
bool TreeRead(std::string_view text, T& value) {
    auto parsed = engine::ParseJsonText(text);
    if (!parsed) {
        engine::JsonReadProblems::Note();
        return false;
    }
    return engine::FromJsonValue(*parsed, value);
}

TEST(JsonDirectRead, WhatTheWriterWritesReadsDirectlyAndBackToTheSameText) {
    const Record rich = Rich();
    const std::string text = engine::ToJson(rich);
    Record direct;
    ASSERT_TRUE(engine::detail::FastReadText(text, direct)) << text;
    EXPECT_EQ(engine::ToJson(direct), text);
    EXPECT_EQ(direct.Text, rich.Text);
    EXPECT_EQ(direct.Items, rich.Items);

    // The save file: each owner's record a JSON string inside the dictionary.
    File file;
    file.Set("GameDataSave", text);
    file.Set("ads", "{\"RemoveAds\":false}");
    file.Set("empty", "");
    const std::string fileText = engine::ToJson(file);
    File back;
    ASSERT_TRUE(engine::detail::FastReadText(fileText, back));
    EXPECT_EQ(back, file);
    // A default record reads its defaults, missing keys and all.
    Record fresh;
    ASSERT_TRUE(engine::detail::FastReadText("{}", fresh));
    EXPECT_EQ(engine::ToJson(fresh), engine::ToJson(Record{}));
}

// Every text reads to the same value, the same result and the same number of problems as through
// the tree, whether the direct reader takes it or leaves it to the tree.
TEST(JsonDirectRead, EveryOtherTextReadsExactlyAsThroughTheTree) {
    const std::vector<std::string> texts = {
        // Clean, with white space, keys missing or in another order, nulls.
        R"({"Version":2,"Flag":false})",
        " \t\r\n{ \"Version\" : 2 , \"Flag\" : false } \n",
        R"({"Flag":false,"Version":2})",
        R"({"Version":null,"Cells":[null,{"Open":true},{}],"Box":null,"Names":[null,"x"]})",
        R"({"Items":{"_keys":["a","b","a"],"_values":[1,null,3]}})",
        R"({"Items":{"_values":[1],"_keys":["a"]}})",
        R"({"Items":{"_keys":["a","b"],"_values":[1]}})",
        R"({"Items":{"_keys":[null,"b"],"_values":[1,2]}})",
        R"({"Items":{"_keys":[],"_values":[]}})",
        R"({"Items":{"_keys":["a"],"_values":[1],"other":2}})",
        R"({"Box":{"End":9}})",
        // Keys unknown, twice, or with an escape in them.
        R"({"Version":2,"Unknown":[1,{"a":null}]})",
        R"({"Version":2,"Version":3})",
        R"({"Version":2,"Version":"three"})",
        R"({"Vers\u0069on":5})",
        // Types and ranges.
        R"({"Flag":1})", R"({"Version":1.0})", R"({"Version":3000000000})", R"({"I8":-129})", R"({"U8":256})",
        R"({"U8":-1})", R"({"U32":-0})", R"({"F":-0})", R"({"F":-0.0})", R"({"D":1e400})", R"({"F":1e39})",
        R"({"D":1e-400})", R"({"D":4.9e-324})", R"({"U64":18446744073709551616})", R"({"I64":-9223372036854775809})",
        R"({"F":7.038531e-26})", R"({"D":0.1e1})", R"({"D":1E+2})", R"({"Type":2})", R"({"Type":70000})",
        R"({"Text":5})", R"({"Cells":{}})", R"({"Cells":[1,{"Stars":2}]})", R"({"Fixed":[]})",
        // Numbers and literals JSON does not have.
        R"({"Version":01})", R"({"Version":+1})", R"({"Version":.5})", R"({"D":1.})", R"({"D":1e})", R"({"D":-})",
        R"({"Flag":tru})", R"({"Flag":truex})", R"({"Flag":nul})", R"({"D":NaN})",
        // Strings: escapes, surrogates, bytes that are not UTF-8, raw controls.
        R"({"Text":"a\"b\\c\/d\b\f\n\r\t\u0041\u00e9\u20ac\ud83c\udf88"})", R"({"Text":"\u0000"})",
        R"({"Text":"\ud83c"})", R"({"Text":"\udf88"})", R"({"Text":"\ud83c\u0041"})", R"({"Text":"\x"})",
        R"({"Text":"\u12"})", "{\"Text\":\"caf\xC3\xA9\"}", "{\"Text\":\"\xC3\"}", "{\"Text\":\"\xED\xA0\x80\"}",
        "{\"Text\":\"\xC0\xAF\"}", "{\"Text\":\"\xF4\x90\x80\x80\"}", "{\"Text\":\"a\x01\"}",
        "{\"Text\":\"tab\there\"}", R"({"Text":"unterminated)",
        // Structure.
        "", "   ", "[]", "null", "5", R"("text")", "{", "}", R"({"Version":2,})", R"({,"Version":2})",
        R"({"Version":2}x)", R"({"Version":2} {})", R"({"Version" 2})", R"({"Version":2 "Flag":true})",
        R"({"Cells":[{},]})", R"({"Cells":[,]})", R"({"Cells":[{}{}]})", "\xEF\xBB\xBF{\"Version\":2}",
        std::string("{\"Version\":2}\0", 14), std::string(300, '[') + std::string(300, ']'),
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("text: " + text);
        engine::JsonReadProblems directProblems;
        Record direct = Rich();
        const bool directOk = engine::FromJson(text, direct);
        const long directCount = directProblems.Count();

        engine::JsonReadProblems treeProblems;
        Record tree = Rich();
        const bool treeOk = TreeRead(text, tree);
        const long treeCount = treeProblems.Count();

        EXPECT_EQ(directOk, treeOk);
        EXPECT_EQ(engine::ToJson(direct), engine::ToJson(tree));
        EXPECT_EQ(directCount, treeCount) << "problems counted differently";
    }
}

// The same for the save file's dictionary of record texts.
TEST(JsonDirectRead, TheSaveFileDictionaryReadsExactlyAsThroughTheTree) {
    const std::vector<std::string> texts = {
        R"({"_keys":["a","b"],"_values":["{\"x\":1}",""]})",
        R"({"_keys":["a","b"],"_values":["{\"x\":1}",null]})",
        R"({"_keys":["a","b"],"_values":["{\"x\":1}",2]})",
        R"({"_keys":["a",3],"_values":["1","2"]})",
        R"({"_keys":["a"],"_values":["1","2"]})",
        R"({"_keys":["a"]})",
        R"({"_keys":["a","a"],"_values":["1","2"]})",
        R"({"_keys":["a"],"_values":["1"]})" "garbage",
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE("text: " + text);
        engine::JsonReadProblems directProblems;
        File direct = {{"kept", "yes"}};
        const bool directOk = engine::FromJson(text, direct);
        const long directCount = directProblems.Count();
        engine::JsonReadProblems treeProblems;
        File tree = {{"kept", "yes"}};
        const bool treeOk = TreeRead(text, tree);
        const long treeCount = treeProblems.Count();
        EXPECT_EQ(directOk, treeOk);
        EXPECT_EQ(direct, tree);
        EXPECT_EQ(directCount, treeCount);
    }
}

}  // namespace iotest::direct
