// A short played session leaves the level start and end events in the analytics log.

#include "tests/support/GameHarness.h"

#include "gameplay/board/LevelManager.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>
#include <vector>

namespace game {
namespace {

// Expects one JSON object per line and keeps the log's order. A file that can't be opened yields
// an empty list, while a malformed line makes parse throw and so fails the test.
std::vector<nlohmann::json> ReadEvents(const std::filesystem::path& file) {
    std::vector<nlohmann::json> events;
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line))
        if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
}

TEST(LevelAnalyticsTest, PlayingAndLeavingLevelOneLogsItsStartAndEnd) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    // LevelManager::I() is tested before it is used because no level may exist yet in the first
    // steps after boot.
    ASSERT_TRUE(game.StepUntil([] { return LevelManager::I() && LevelManager::I()->InputReady(); }, 20.0));
    game.Tap({540, 700});  // one shot into the board
    game.StepSeconds(3);
    game.Tap({124, 143});  // pause
    game.Step(2);
    ASSERT_TRUE(game.TapNamed("Popup/PausePopup", "ButtonMenu"));  // and leave the level
    game.StepSeconds(1);

    // The log is read while the game is still running, so both events have to be on disk by now,
    // not just at shutdown. It must come after the level is left, since leaving is what produces
    // the end event.
    auto events = ReadEvents(game.DataFolder() / "analytics" / "events.jsonl");
    std::vector<nlohmann::json> starts, ends;
    for (auto& e : events) {
        if (e["name"] == "level_start") starts.push_back(e["params"]);
        if (e["name"] == "level_end") ends.push_back(e["params"]);
    }
    // These counts are fatal checks because the code below indexes the first element of each list.
    // Exactly one also rules out an event logged twice.
    ASSERT_EQ(starts.size(), 1u);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(starts[0]["level"], 1);
    EXPECT_EQ(starts[0]["sub_level"], 0);
    EXPECT_EQ(starts[0]["team_name"], "0");
    const auto& end = ends[0];
    EXPECT_EQ(end["level"], 1);
    EXPECT_EQ(end["result"], "exit");
    // Only the presence of these keys is checked here, as values such as the rows or moves left
    // depend on how the shot went.
    for (const char* key : {"sub_level", "character", "booster", "play_time", "revive", "remain_process", "remain_hp",
                            "row_left", "move_left", "team_name"})
        EXPECT_TRUE(end.contains(key)) << key;
    EXPECT_GT(end["play_time"].get<double>(), 0.0);
    EXPECT_EQ(end["booster"], "0");
    EXPECT_EQ(end["remain_hp"], 100);
}

}  // namespace
}  // namespace game
