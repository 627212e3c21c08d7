// The tutorial and new-item tables: the shipped assets, the checks that turn a broken asset into
// the built-in table, which level introduces which card, and that every text and picture the
// tables name exists.

#include "gameplay/tutorial/TutorialConfig.h"

#include "engine/assets/Resources.h"
#include "engine/io/JsonRecord.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <string>

namespace game {
namespace {

// Checks the tables by turning them into JSON text and comparing strings, so a difference in any
// written field fails the test. One fixture reads the assets in the source tree, the other a
// temporary folder where tests plant damaged files. Both move the resource root, which the whole
// process shares, and set it back to an empty path afterwards. The remaining tests need no root,
// since they work on the built-in tables and the level lookup.
class TutorialAssets : public ::testing::Test {
protected:
    void SetUp() override { engine::Resources::SetRoot(std::filesystem::path(ZEP_SOURCE_DIR) / "resources"); }
    void TearDown() override { engine::Resources::SetRoot({}); }
};

TEST_F(TutorialAssets, ShippedAssetsHoldTheBuiltInTables) {
    // The built-in tables stand in for a broken asset, so the game must play the same with either.
    EXPECT_EQ(engine::ToJson(LoadTutorialConfig()), engine::ToJson(DefaultTutorialConfig()));
    EXPECT_EQ(engine::ToJson(LoadNewItemCatalogue()), engine::ToJson(DefaultNewItemCatalogue()));
    std::string why;
    EXPECT_TRUE(Validate(DefaultTutorialConfig(), &why)) << why;
    EXPECT_TRUE(Validate(DefaultNewItemCatalogue(), &why)) << why;
}

TEST(TutorialConfigCheck, RejectsTablesTheGameCannotShow) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas below capture nothing; each one
        // damages the table it is handed.
        void (*breakIt)(TutorialConfig&);
    };
    const Case cases[] = {
        {"a state without a step", [](TutorialConfig& c) { c.Tutorials.pop_back(); }},
        {"an unknown state", [](TutorialConfig& c) { c.Tutorials[0].State = static_cast<TutorialState>(9); }},
        {"a step without a name", [](TutorialConfig& c) { c.Tutorials[2].Name.clear(); }},
    };
    for (const Case& k : cases) {
        // A new copy for each case keeps one case's damage out of the next, so a rejection can
        // only come from the change under test.
        TutorialConfig c = DefaultTutorialConfig();
        k.breakIt(c);
        std::string why;
        EXPECT_FALSE(Validate(c, &why)) << k.what;
        EXPECT_FALSE(why.empty()) << k.what;
    }

    NewItemCatalogue missing = DefaultNewItemCatalogue();
    // Takes out the fourth card, so one kind has no entry while the others stay intact. These
    // three checks also pass nullptr for the reason, which Validate has to accept.
    missing.Items.erase(missing.Items.begin() + 3);
    EXPECT_FALSE(Validate(missing, nullptr));
    NewItemCatalogue untitled = DefaultNewItemCatalogue();
    untitled.Items.back().Title.clear();
    EXPECT_FALSE(Validate(untitled, nullptr));
    NewItemCatalogue tiny = DefaultNewItemCatalogue();
    tiny.Items.front().ContentFontSize = 0;
    EXPECT_FALSE(Validate(tiny, nullptr));
}

TEST(TutorialConfigCheck, FindTakesTheFirstEntry) {
    TutorialConfig c = DefaultTutorialConfig();
    // Entry 1 has to be the BoosterRainbow step: the renamed copy then shares its state, and Find
    // must choose between "Rainbow" at index 1 and "Second" at the end.
    TutorialConfigItem twin = c.Tutorials[1];
    twin.Name = "Second";
    c.Tutorials.push_back(twin);
    ASSERT_NE(c.Find(TutorialState::BoosterRainbow), nullptr);
    EXPECT_EQ(c.Find(TutorialState::BoosterRainbow)->Name, "Rainbow");
    EXPECT_EQ(DefaultNewItemCatalogue().Find("No Such Ball"), nullptr);
}

class BrokenTutorialAssets : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir_ / "config");
        engine::Resources::SetRoot(dir_.Path());
    }
    void TearDown() override { engine::Resources::SetRoot({}); }
    // Can be called repeatedly within a test: without the second SetRoot, a later load could
    // return the table cached from an earlier text.
    void Write(const std::string& name, const std::string& text) {
        testsupport::WriteFileBytes(dir_ / "config" / name, text);
        engine::Resources::SetRoot(dir_.Path());  // drops the cache
    }
    testsupport::TempDir dir_;
};

TEST_F(BrokenTutorialAssets, FallBackToTheBuiltInTables) {
    const std::string builtInSteps = engine::ToJson(DefaultTutorialConfig());
    const std::string builtInCards = engine::ToJson(DefaultNewItemCatalogue());
    // Missing files.
    EXPECT_EQ(engine::ToJson(LoadTutorialConfig()), builtInSteps);
    EXPECT_EQ(engine::ToJson(LoadNewItemCatalogue()), builtInCards);
    // Not JSON, not a table, a table missing entries.
    for (const char* text : {"{not json", "[1, 2]", R"({"Tutorials": [{"Name": "Bomb", "State": 0}]})"}) {
        Write("Tutorials.json", text);
        EXPECT_EQ(engine::ToJson(LoadTutorialConfig()), builtInSteps) << text;
    }
    Write("NewItems.json", R"({"Items": [{"Name": "MetalBubble", "Title": "New Item!"}]})");
    EXPECT_EQ(engine::ToJson(LoadNewItemCatalogue()), builtInCards);
}

TEST(NewItemCards, EachKindIsIntroducedAtOneLevelOnly) {
    std::map<std::string, std::vector<int>> levelsOf;
    // Levels count from 1, so zero and the negative numbers must give no name. A kind introduced
    // twice would collect two numbers here.
    for (int n = -5; n <= 1200; ++n)
        if (std::string_view name = NewItemNameForLevel(n); !name.empty()) levelsOf[std::string(name)].push_back(n);
    const std::map<std::string, int> expected{
        {"MetalBubble", 11}, {"Frozen", 31},      {"BlackHold", 71},   {"Morph Ball", 131},
        {"Ghost Ball", 221}, {"Cloud Ball", 281}, {"Wood Ball", 341},  {"BlackHold2", 401},
        {"Minus Move", 521}, {"Add Move", 571},   {"Duo Colour", 611}, {"Paint Ball", 641},
    };
    // Equal sizes rule out a name missing from the expected list; the loop then finds an expected
    // one that never came up, because operator[] gives it an empty list.
    ASSERT_EQ(levelsOf.size(), expected.size());
    for (const auto& [name, level] : expected) {
        ASSERT_EQ(levelsOf[name].size(), 1u) << name;
        EXPECT_EQ(levelsOf[name][0], level) << name;
    }
    // Every card the levels open is in the card table.
    for (const auto& [name, level] : expected) EXPECT_NE(DefaultNewItemCatalogue().Find(name), nullptr) << name;
}

}  // namespace
}  // namespace game
