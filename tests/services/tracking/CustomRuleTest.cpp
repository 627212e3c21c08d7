// Attribution rules: which rules are accepted, which events they hit, how a table is replaced,
// and where their hits go in the order of sending.

#include "TrackingTestSupport.h"

#include "services/tracking/CustomRuleEvent.h"

#include <gtest/gtest.h>

namespace {

using game::CustomRuleEvent;
using game::TrackingParams;
using game::TrackingValue;

// Makes a rule that watches LEVEL_END and reports af_hit, so that a case spells out only the
// condition. The rule is not ready yet: Build has to accept it before it can match.
CustomRuleEvent Rule(std::string param, std::string value, std::string method) {
    CustomRuleEvent r;
    r.eventName = "LEVEL_END";
    r.paramName = std::move(param);
    r.paramValue = std::move(value);
    r.comparisonMethod = std::move(method);
    r.appsflyerEventName = "af_hit";
    return r;
}

// Build checks a rule and prepares its numbers. A value needs a known method, and without a value
// the rule tests only the event or the presence of the parameter. "=" compares text, so an empty
// piece is fine there, while the ordering methods need every piece to be an integer. The two range
// methods need exactly two.
TEST(CustomRule, BuildAcceptsOrRejects) {
    struct Case {
        const char* name;
        CustomRuleEvent rule;
        bool accepted;
        std::vector<std::int32_t> numbers;
    };
    CustomRuleEvent noTarget = Rule("", "", "");
    noTarget.appsflyerEventName = "";
    CustomRuleEvent noEvent = Rule("", "", "");
    noEvent.eventName = "";
    const Case cases[] = {
        {"no target event", noTarget, false, {}},
        {"no watched event", noEvent, false, {}},
        {"name only", Rule("", "", ""), true, {}},
        {"parameter present", Rule("level", "", ""), true, {}},
        {"unknown method", Rule("level", "3", "=="), false, {}},
        {"no method", Rule("level", "3", ""), false, {}},
        {"equal takes any text", Rule("mode", "story;;x", "="), true, {}},
        {"a piece that is not a number", Rule("level", "3;x", ">"), false, {}},
        {"numbers kept in order", Rule("level", "3;50", ">"), true, {3, 50}},
        {"inside with reversed bounds is swapped", Rule("level", "10;5", "><"), true, {5, 10}},
        {"inside needs two numbers", Rule("level", "1;2;3", "><"), false, {}},
        {"outside needs two numbers", Rule("level", "1", "<>"), false, {}},
        {"an empty piece is not a number", Rule("level", "3;", ">="), false, {}},
    };
    // Copied on purpose, since Build changes the rule: it fills intValueList and sorts the bounds,
    // so "10;5" becomes {5, 10}.
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.rule.Build(), c.accepted);
        // The numbers matter only for an accepted rule, and what a rejected one holds is left
        // open.
        if (c.accepted) {
            EXPECT_EQ(c.rule.intValueList, c.numbers);
        }
    }
}

// Several pieces are alternatives, and one match is enough: 4 hits "3;50" with ">" because it is
// above 3, though not above 50. Both range methods leave out their bounds, so 5 is neither inside
// 5 to 10 nor outside it. Text is compared exactly, and a boolean true reads as "True".
TEST(CustomRule, MatchersHitAsTheirComparisonSays) {
    struct Case {
        const char* name;
        CustomRuleEvent rule;
        std::optional<TrackingValue> value;  // of "level"; none: the parameter is missing
        bool hit;
    };
    const Case cases[] = {
        {"name only, no parameters", Rule("", "", ""), std::nullopt, true},
        {"present", Rule("level", "", ""), std::int32_t{1}, true},
        {"absent", Rule("level", "", ""), std::nullopt, false},
        {"equal text", Rule("level", "story;challenge", "="), std::string("challenge"), true},
        {"equal is exact", Rule("level", "story", "="), std::string("Story"), false},
        {"equal number text", Rule("level", "7", "="), std::int32_t{7}, true},
        {"equal boolean text", Rule("level", "True", "="), true, true},
        {"more than one of the numbers", Rule("level", "3;50", ">"), std::int32_t{4}, true},
        {"not more than any", Rule("level", "3;50", ">"), std::int32_t{3}, false},
        {"less", Rule("level", "10", "<"), std::int32_t{9}, true},
        {"at least", Rule("level", "10", ">="), std::int32_t{10}, true},
        {"at most", Rule("level", "10", "<="), std::int32_t{11}, false},
        {"inside low bound", Rule("level", "10;5", "><"), std::int32_t{5}, false},
        {"inside", Rule("level", "10;5", "><"), std::int32_t{6}, true},
        {"inside high", Rule("level", "10;5", "><"), std::int32_t{9}, true},
        {"inside high bound", Rule("level", "10;5", "><"), std::int32_t{10}, false},
        {"outside below", Rule("level", "5;10", "<>"), std::int32_t{4}, true},
        {"outside on a bound", Rule("level", "5;10", "<>"), std::int32_t{5}, false},
        {"outside above", Rule("level", "5;10", "<>"), std::int64_t{11}, true},
        {"not a number", Rule("level", "3", ">"), std::string("many"), false},
        {"a fraction is not an integer", Rule("level", "3", ">"), 4.5f, false},
    };
    for (auto c : cases) {
        SCOPED_TRACE(c.name);
        // ProcessEvent relies on the numbers that Build prepares, so a rule that isn't accepted
        // ends the test here and is not matched half ready.
        ASSERT_TRUE(c.rule.Build());
        TrackingParams set;
        // A missing parameter is tested with an empty set, not with a null pointer.
        if (c.value) set.Set("level", *c.value);
        const auto hit = c.rule.ProcessEvent(&set);
        // The answer is the name of the event to send, or nothing when the rule doesn't match, so
        // a hit is judged by its presence first.
        EXPECT_EQ(hit.has_value(), c.hit);
        if (hit) {
            EXPECT_EQ(*hit, "af_hit");
        }
    }
}

TEST(CustomRule, ATableGroupsAcceptedRulesByEventInInputOrder) {
    const auto table = game::BuildCustomRuleTable(R"([
        {"eventName":"A","appsflyerEventName":"af_1"},
        {"eventName":"B","paramName":"p","paramValue":"x","comparisonMethod":"?","appsflyerEventName":"af_rejected"},
        7,
        {"eventName":"A","paramName":"p","appsflyerEventName":"af_2"}
    ])");
    ASSERT_TRUE(table);
    // One bad element doesn't spoil the table: the number 7 and the rule with an unknown method
    // are passed over. B had only the rejected rule, so it gets no group at all, not an empty one.
    ASSERT_EQ(table->size(), 1u);
    const auto& a = table->at("A");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(a[0].appsflyerEventName, "af_1");
    EXPECT_EQ(a[1].appsflyerEventName, "af_2");
    EXPECT_TRUE(game::BuildCustomRuleTable("")->empty());
    // An empty text is a valid table without rules, but a lone object or a cut-off array gives no
    // table. The hub needs this difference to tell clearing from a failed read.
    EXPECT_FALSE(game::BuildCustomRuleTable("{\"eventName\":\"A\"}"));
    EXPECT_FALSE(game::BuildCustomRuleTable("[{"));
}

// Runs the rules through the whole hub. The shared fixture supplies the hub and the product and
// attribution kits, which record what they are sent.
class RulesInTheHub : public trackingtest::TrackingFixture {};

TEST_F(RulesInTheHub, HitsGoToTheAttributionKitFirstAndSeeTheSetBeforeTheIdentifiersAreAdded) {
    ReadyHub();
    hub->UpdateCustomRuleData(R"([
        {"eventName":"LEVEL_END","appsflyerEventName":"af_any_end"},
        {"eventName":"LEVEL_END","paramName":"level","paramValue":"5;10","comparisonMethod":"><","appsflyerEventName":"af_mid"},
        {"eventName":"LEVEL_END","paramName":"appsflyer_id","appsflyerEventName":"af_never"},
        {"eventName":"LEVEL_END","appsflyerEventName":"af_any_end"}
    ])");
    // Both kits write to one list, which is the only way to see the order between them. The
    // callbacks are set after the hub is ready, so calls from its start don't get in.
    std::vector<std::string> calls;
    product.onCall = [&](const std::string& c) { calls.push_back(c); };
    attribution.onCall = [&](const std::string& c) { calls.push_back(c); };

    hub->TrackEvent("LEVEL_END", TrackingParams{{"level", std::int32_t{7}}});
    // Level 7 lies between 5 and 10, so af_mid hits. The same rule given twice is sent twice, in
    // its place in the table. af_never stays out because appsflyer_id isn't in the set yet when
    // the rules look at it. The event itself follows after all the hits.
    EXPECT_EQ(calls, (std::vector<std::string>{"attribution af_any_end", "attribution af_mid", "attribution af_any_end",
                                               "event LEVEL_END"}));
    for (const auto& e : attribution.events) EXPECT_TRUE(e.values.empty());  // hits carry no parameters
}

TEST_F(RulesInTheHub, AnUnreadableTextKeepsTheRulesAndAnEmptyOneClearsThem) {
    ReadyHub();
    hub->UpdateCustomRuleData(R"([{"eventName":"X","appsflyerEventName":"af_x"}])");
    hub->UpdateCustomRuleData("not json");
    hub->TrackEvent("X");
    // The unreadable text did not replace the table, so the rule for X from the first update still
    // hits.
    EXPECT_EQ(attribution.EventNames(), std::vector<std::string>{"af_x"});
    hub->UpdateCustomRuleData("");
    hub->TrackEvent("X");
    // The count stays at 1 after a second X: the empty text removed the rule, and the earlier hit
    // is still in the record.
    EXPECT_EQ(attribution.EventNames().size(), 1u);
}

// While the product kit is unavailable the event waits, and its rules wait with it.
TEST_F(RulesInTheHub, RulesRunWhenQueuedEventsAreReplayed) {
    product.SetAvailable(false);
    StartHub();
    hub->UpdateCustomRuleData(R"([{"eventName":"EARLY","appsflyerEventName":"af_early"}])");
    hub->TrackEvent("EARLY");
    EXPECT_TRUE(attribution.events.empty());
    product.SetAvailable(true);
    Step(3);
    // There is exactly one hit, so the rules run at the replay and not a second time for having
    // been queued.
    EXPECT_EQ(attribution.EventNames(), std::vector<std::string>{"af_early"});
}

}  // namespace
