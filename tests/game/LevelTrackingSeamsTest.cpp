// The level's analytics as the real boot wires them: the retry mark and the level-up report at a
// level's load, the charge report and banner of a full booster meter, the team name, and the push
// token handed to the messaging sink.

#include "tests/support/GameHarness.h"

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "game/PushTokenBridge.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "online/OnlineManager.h"
#include "services/tracking/AnalyticsSinks.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

using testsupport::GameHarness;

// Reads the whole log again on each call, so the counts build up over the session and tests
// compare totals, not differences. Lines that don't parse are skipped: with exceptions turned off,
// parse returns a discarded value instead of throwing.
std::vector<nlohmann::json> Events(GameHarness& g, const std::string& name) {
    std::vector<nlohmann::json> out;
    std::ifstream in(g.DataFolder() / "analytics" / "events.jsonl");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty()) continue;
        auto e = nlohmann::json::parse(line, nullptr, false);
        if (!e.is_discarded() && e["name"] == name) out.push_back(e["params"]);
    }
    return out;
}

bool InLevel() { return LevelManager::I() && LevelManager::I()->CanPlay && LevelManager::I()->IsPlaying; }

// Leaves the running level and starts the one at levelIndex, which counts from zero: 0 is level 1.
// Stopping first closes the running level, so each call adds a level_end as well as a level_start
// to the log. The function returns void because the fatal ASSERT macros need that.
void Replay(GameHarness& g, int levelIndex) {
    GameManager* gm = GameManager::I();
    ASSERT_NE(gm, nullptr);
    gm->StopGame();
    // Has to be set before StartGame, so that the new session opens on the requested level.
    GameManager::RequestedLevelIndex = levelIndex;
    gm->StartGame();
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
}

TEST(LevelTrackingSeamsTest, AFirstPlayReportsTheLevelUpAndAReplayIsARetry) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));  // a fresh install starts level 1 at once
    // A missing ball gives an empty name, which the next check stops on, so the character
    // comparison below can't pass on two empty strings.
    const std::string firstBall = LevelManager::I()->Ball1 ? LevelManager::I()->Ball1->Config.Name : "";
    ASSERT_FALSE(firstBall.empty());
    auto ups = Events(g, "level_up");
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0]["level"], 1);
    EXPECT_EQ(ups[0]["character"], firstBall);

    Replay(g, 0);
    EXPECT_EQ(Events(g, "level_up").size(), 1u);  // not the first play any more
    // Ends the replay so that it gets its own level_end. The log then holds two: the first play,
    // ended inside Replay, with revive 0, and the replay with revive 1.
    GameManager::I()->StopGame();
    g.Step(2);
    auto ends = Events(g, "level_end");
    ASSERT_EQ(ends.size(), 2u);
    EXPECT_EQ(ends[0]["revive"], 0);
    EXPECT_EQ(ends[1]["revive"], 1);
}

TEST(LevelTrackingSeamsTest, AFullBombMeterReportsTheChargeAndShowsItsBanner) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    // Index 1 is level 2. A fresh install has not won level 1, so the level is unlocked by hand
    // before it is requested.
    GameData::I()->Data.Levels[1].IsUnlocked = true;
    Replay(g, 1);  // the bomb unlocks at level 2
    auto* menu = dynamic_cast<InGameMenu*>(g.Screen(std::string(GlobalInfo::UIMenuInGame)));
    ASSERT_NE(menu, nullptr);
    ASSERT_TRUE(menu->IsBoosterUnlocked(0));
    // No charge may be logged before the meter is filled, so the single event found later must
    // come from the AddBoosterCharge call.
    ASSERT_TRUE(Events(g, "CHARGE_BOOSTER").empty());
    menu->AddBoosterCharge(0, 1000);
    g.Step(2);
    EXPECT_TRUE(menu->IsBoosterFree(0));
    EXPECT_TRUE(menu->IsBannerShown("BubbleDrop"));
    auto charges = Events(g, "CHARGE_BOOSTER");
    ASSERT_EQ(charges.size(), 1u);
    EXPECT_EQ(charges[0]["stage"], 2);
    g.StepSeconds(2);
    EXPECT_FALSE(menu->IsBannerShown("BubbleDrop"));  // it goes by itself
    GameManager::I()->StopGame();
}

TEST(LevelTrackingSeamsTest, TheLevelEventsCarryThePlayersTeam) {
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil(InLevel, 20));
    // The team is set while the first level is already running. Its start event was logged without
    // a team, as "0", and only the start logged by the replay carries the new name.
    OnlineManager::I()->SetData(R"({"TeamName":"Otters"})");
    Replay(g, 0);
    auto starts = Events(g, "level_start");
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0]["team_name"], "0");
    EXPECT_EQ(starts[1]["team_name"], "Otters");
    GameManager::I()->StopGame();
}

TEST(LevelTrackingSeamsTest, TheInstallationsPushTokenReachesTheMessagingSinkAndStaysTheSame) {
    // The token is static and outlives a harness, so one left by an earlier test would end the
    // wait below at once.
    FirebaseMessaging::Reset();
    GameHarness g;
    ASSERT_TRUE(g.Boot());
    ASSERT_TRUE(g.StepUntil([] { return !FirebaseMessaging::FirebaseMessagingToken.empty(); }, 2));
    const std::string token = FirebaseMessaging::FirebaseMessagingToken;
    std::ifstream file(g.DataFolder() / kits::LocalPushMessaging::kTokenFile);
    std::string stored((std::istreambuf_iterator<char>(file)), {});
    EXPECT_NE(stored.find(token), std::string::npos);
    // Clears the token in memory before the restart, so the value compared at the end has to be
    // delivered again by the second run.
    FirebaseMessaging::Reset();
    ASSERT_TRUE(g.Restart());
    ASSERT_TRUE(g.StepUntil([] { return !FirebaseMessaging::FirebaseMessagingToken.empty(); }, 2));
    EXPECT_EQ(FirebaseMessaging::FirebaseMessagingToken, token);
}

}  // namespace
}  // namespace game
