// A polite stop (kill, a closed terminal, Ctrl-C) saves as quitting does: the handler only sets a
// flag, the next frame quits, and the run ends the normal way.

#include "tests/support/GameHarness.h"
#include "tests/support/PlayLevel.h"

#include "framework/save/SaveGameManager.h"
#include "state/GameData.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>

namespace {

using testsupport::GameHarness;

// The player's progress record as the file holds it (null when there is none).
nlohmann::json ProgressOnDisk(GameHarness& game) {
    game::SaveGameManager::I().Flush();
    auto file = nlohmann::json::parse(game.ReadSave(), nullptr, false);
    if (file.is_discarded() || !file.contains("_keys")) return nullptr;
    for (size_t i = 0; i < file["_keys"].size(); ++i)
        if (file["_keys"][i] == game::GameData::kSaveKey)
            return nlohmann::json::parse(file["_values"][i].get<std::string>(), nullptr, false);
    return nullptr;
}

int StarsOfLevelOneOnDisk(GameHarness& game) {
    const auto record = ProgressOnDisk(game);
    return record.is_object() ? record["Levels"][0].value("Stars", -1) : -1;
}

// The signal arrives between frames; the next frame asks to quit; the loop then ends at once.
void StopWith(GameHarness& game, int signal) {
    std::raise(signal);
    ASSERT_FALSE(game.App().QuitRequested()) << "nothing happens inside the handler";
    game.Step(1);
    ASSERT_TRUE(game.App().QuitRequested());
    EXPECT_EQ(game.App().Run(), 0);
}

TEST(StopSignalTest, SigtermAfterAWonLevelKeepsTheWin) {
    GameHarness game;
    ASSERT_TRUE(game.Boot());
    testsupport::PlayLevelByTaps(game);
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("Popup/CompletePopup") != nullptr; }, 40.0));
    game.Step(2);
    ASSERT_GE(game::GameData::I()->Data.Levels[0].Stars, 1);
    ASSERT_LT(StarsOfLevelOneOnDisk(game), 1) << "the win is not yet on disk (the next auto-save is seconds away)";
    StopWith(game, SIGTERM);
    EXPECT_GE(StarsOfLevelOneOnDisk(game), 1);
    ASSERT_TRUE(game.Restart());
    EXPECT_GE(game::GameData::I()->Data.Levels[0].Stars, 1);
    EXPECT_TRUE(game::GameData::I()->Data.Levels[1].IsUnlocked);
}

TEST(StopSignalTest, SighupAndSigintSaveAsQuittingDoes) {
    for (int signal : {SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        GameHarness game;
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(1);
        game::GameData::I()->CoinEarn(321, "test");
        StopWith(game, signal);
        const auto record = ProgressOnDisk(game);
        ASSERT_TRUE(record.is_object());
        EXPECT_EQ(record.value("Coin", -1), game::GameData::I()->Data.Coin);
        EXPECT_GE(record.value("Coin", -1), 321);
    }
}

}  // namespace
