/*
 * Exercises the small framework helpers one by one: angles and random numbers, JSON arrays, a
 * read-only map view, and searches through a scene tree. The maths, JSON and dictionary tests need
 * no engine and build their own inputs. The tree tests share a fixture that starts a headless app
 * and builds the same small tree before each test, so one test may delete children without
 * affecting the next.
 */
#include "framework/helpers/GameHelper.h"
#include "framework/helpers/JsonHelper.h"
#include "framework/helpers/ReadOnlyDictionary.h"
#include "framework/helpers/TranformExtensions.h"

#include "engine/core/App.h"
#include "engine/core/Random.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <unordered_map>

namespace {

struct Rule {
    std::string eventName;
    int count = 0;
};
ZEP_RECORD(Rule, eventName, count)

TEST(GameHelperTest, AnglesAndClockwiseRotation) {
    // Between two points the angle is that of the difference: (2,2) minus (1,1) is (1,1), which
    // lies at 45 degrees. With one argument the vector itself is measured.
    EXPECT_NEAR(game::GameHelper::GetAngleInDegree({1, 1}, {2, 2}), 45.0f, 1e-4f);
    EXPECT_NEAR(game::GameHelper::GetAngleInDegree({0, -1}), -90.0f, 1e-4f);
    EXPECT_NEAR(game::GameHelper::GetAngleInRadian({0, 0}, {-1, 0}), 3.14159265f, 1e-5f);
    const engine::Vec2 up = game::GameHelper::Rotate({0, 1}, 90);  // clockwise: up turns right
    EXPECT_NEAR(up.x, 1.0f, 1e-5f);
    EXPECT_NEAR(up.y, 0.0f, 1e-5f);
    const engine::Vec2 back = game::GameHelper::Rotate(up, -90);
    EXPECT_NEAR(back.x, 0.0f, 1e-5f);
    EXPECT_NEAR(back.y, 1.0f, 1e-5f);
}

// A fair shuffle of two items swaps them in about 1000 of 2000 rounds, with a standard deviation
// near 22, so the limits leave more than four deviations each way. A shuffle that forced every
// item to move would swap 2000 times and fail the upper limit.
TEST(GameHelperTest, ShuffleOfTwoSwapsAboutHalfTheTimeAndKeepsTheItems) {
    engine::RandomStream random(1234);
    int swapped = 0;
    for (int i = 0; i < 2000; ++i) {
        std::vector<int> pair{1, 2};
        game::GameHelper::Shuffle(pair, random);
        swapped += pair[0] == 2;
    }
    EXPECT_GT(swapped, 900);
    EXPECT_LT(swapped, 1100);

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    game::GameHelper::Shuffle(many, random);
    // Sorting removes the order, so the comparison shows only whether an item was lost or doubled.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    std::vector<int> none, one{9};
    game::GameHelper::Shuffle(none, random);
    game::GameHelper::Shuffle(one, random);
    EXPECT_EQ(one, std::vector<int>{9});
}

// The range applies to the magnitude, from 2 up to but not including 3, and the sign is drawn
// separately. About 500 of the 1000 values should be negative.
TEST(GameHelperTest, RandomWithSignStaysInRange) {
    engine::RandomStream random(7);
    int negative = 0;
    for (int i = 0; i < 1000; ++i) {
        const float v = game::GameHelper::GetRandom1(2.0f, 3.0f, random);
        EXPECT_GE(std::fabs(v), 2.0f);
        EXPECT_LT(std::fabs(v), 3.0f);
        negative += v < 0;
    }
    EXPECT_GT(negative, 400);
    EXPECT_LT(negative, 600);
}

TEST(JsonHelperTest, BareArraysReadThroughTheWrapper) {
    EXPECT_TRUE(game::JsonHelper::getJsonArray<Rule>("[]").empty());
    // The second object has no count, and a missing field must not cost the array that element.
    const auto rules = game::JsonHelper::getJsonArray<Rule>(R"([{"eventName":"a","count":1},{"eventName":"b"}])");
    ASSERT_EQ(rules.size(), 2u);
    EXPECT_EQ(rules[0].eventName, "a");
    EXPECT_EQ(rules[0].count, 1);
    EXPECT_EQ(rules[1].eventName, "b");
    EXPECT_TRUE(game::JsonHelper::getJsonArray<Rule>(R"({"eventName":"not an array"})").empty());
    EXPECT_TRUE(game::JsonHelper::getJsonArray<Rule>("not json at all").empty());
}

TEST(JsonHelperTest, ItemsWrapperRoundTrip) {
    const std::vector<Rule> items{{"x", 2}, {"y", 3}};
    const std::string text = game::mProject::JsonHelper::ToJson(items);
    EXPECT_EQ(text, R"({"Items":[{"eventName":"x","count":2},{"eventName":"y","count":3}]})");
    const auto back = game::mProject::JsonHelper::FromJson<Rule>(text);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[1].eventName, "y");
    // The second argument asks for the indented form, recognised here by its line breaks.
    EXPECT_NE(game::mProject::JsonHelper::ToJson(items, true).find('\n'), std::string::npos);
}

TEST(ReadOnlyDictionaryTest, ReadsPassThroughAndWritesFail) {
    std::unordered_map<std::string, int> map{{"a", 1}};
    game::ReadOnlyDictionary<std::string, int> view(map);
    EXPECT_TRUE(view.IsReadOnly());
    EXPECT_EQ(view["a"], 1);
    map["b"] = 2;  // the view is live
    EXPECT_TRUE(view.ContainsKey("b"));
    EXPECT_EQ(view.Count(), 2u);
    int v = 0;
    EXPECT_TRUE(view.TryGetValue("b", v));
    EXPECT_EQ(v, 2);
    EXPECT_FALSE(view.TryGetValue("c", v));
    // A pair matches only when the value agrees too, so {"a", 5} is absent although the key
    // exists.
    EXPECT_TRUE(view.Contains({"a", 1}));
    EXPECT_FALSE(view.Contains({"a", 5}));
    // EXPECT_THROW checks only the type, so this one write is caught by hand to compare the
    // message as well.
    try {
        view.Add("c", 3);
        FAIL() << "a write went through";
    } catch (const game::NotSupportedError& e) {
        EXPECT_STREQ(e.what(), "This dictionary is read-only");
    }
    EXPECT_THROW(view.Remove("a"), game::NotSupportedError);
    EXPECT_THROW(view.Clear(), game::NotSupportedError);
    EXPECT_THROW(view.Set("a", 9), game::NotSupportedError);
    // The size comes first because map["a"] would itself insert a missing key.
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(map["a"], 1);
}

// Builds Root with two children. Panel holds ItemA, the inactive ItemB and Other; Deep holds
// Inner, which holds item_deep.
class TransformSearchTest : public ::testing::Test {
protected:
    TransformSearchTest() : app(Options()) {
        auto& s = app.GetScene();
        root = s.CreateObject("Root");
        auto* panel = s.CreateObject("Panel", root);
        s.CreateObject("ItemA", panel);
        auto* b = s.CreateObject("ItemB", panel);
        b->SetActive(false);
        s.CreateObject("Other", panel);
        auto* deep = s.CreateObject("Deep", root);
        s.CreateObject("item_deep", s.CreateObject("Inner", deep));
    }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    engine::App app;
    engine::GameObject* root = nullptr;
};

TEST_F(TransformSearchTest, DepthFirstSearchesByName) {
    using T = game::TranformExtensions;
    EXPECT_EQ(T::FindDeepChild(root, "item_deep")->Name(), "item_deep");
    EXPECT_EQ(T::FindDeepChild(root, "missing"), nullptr);
    EXPECT_EQ(T::FindDeepChildToLower(root, "ITEM_DEEP")->Name(), "item_deep");
    EXPECT_EQ(T::FindDeepChildWithStartName(root, "Item")->Name(), "ItemA");
    EXPECT_EQ(T::FindDeepChildsWithStartName(root, "Item").size(), 2u);
    // Ignoring case adds item_deep to ItemA and ItemB, the two that the case-sensitive search
    // finds.
    EXPECT_EQ(T::FindDeepChildsWithStartNameToLower(root, "item").size(), 3u);
    // Both Deep and item_deep contain the text, and the parent is met before its descendant.
    EXPECT_EQ(T::FindDeepChildWithContainName(root, "DEEP")->Name(), "Deep");
    EXPECT_EQ(T::FindChildsSameDeep(root, "Item", false).size(), 2u);
    EXPECT_EQ(T::FindChildsSameDeep(root, "Item", true).size(), 1u);  // only the active ones
    // Here true counts inactive children as well (ItemA, ItemB, Other), whereas true in
    // FindChildsSameDeep narrows the result to active ones.
    EXPECT_EQ(T::GetChildCount(root->Child(0), true), 3);
    EXPECT_EQ(T::GetChildCount(root->Child(0), false), 2);
}

TEST_F(TransformSearchTest, ChildHelpers) {
    auto* panel = root->Child(0);
    EXPECT_EQ(game::GameHelper::GetAllChilds(panel).size(), 3u);
    game::TranformExtensions::SetActiveChilds(panel, false);
    EXPECT_EQ(game::TranformExtensions::GetChildCount(panel, false), 0);
    game::GameHelper::DeleteAllChilds(panel);
    EXPECT_EQ(panel->ChildCount(), 0u);  // at once, not at the end of the frame
    // OrderByY derives the depth from the height: a y of 200 gives a z of 2.
    root->transform().SetPosition({3, 200});
    game::GameHelper::OrderByY(root);
    EXPECT_NEAR(root->transform().Z(), 2.0f, 1e-5f);
}

}  // namespace
