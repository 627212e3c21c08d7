// A level asset that cannot be used (missing, not JSON, a ball kind the catalogue lacks) never
// leaves the player on an empty board: the level's screens close, the home screen opens with a
// notice over it, and the log says which level failed. The game runs on a copy of the shipped
// resources with one level damaged. ZEP_BROKEN_LEVEL_SHOT names a file for a picture of
// the notice.

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

using namespace game;
using testsupport::GameHarness;

namespace {

namespace fs = std::filesystem;

const std::string kNotice(GlobalInfo::UILevelUnavailablePopup);
const std::string kHome(GlobalInfo::UIMenuMain);
const std::string kInGame(GlobalInfo::UIMenuInGame);

// The shipped resources, copied, with Levels/Level<number>.json changed by `damage`.
class DamagedResources {
public:
    DamagedResources(int number, const std::function<void(const fs::path&)>& damage) {
        fs::copy(fs::path(ZEP_SOURCE_DIR) / "resources", dir_.Path(), fs::copy_options::recursive);
        damage(dir_.Path() / "Levels" / ("Level" + std::to_string(number) + ".json"));
    }
    const fs::path& Path() const { return dir_.Path(); }

private:
    testsupport::TempDir dir_;
};

void Remove(const fs::path& file) { fs::remove(file); }
void NotJson(const fs::path& file) { testsupport::WriteFileBytes(file, "{\"LevelNumber\": 2, \"NumRow\": "); }
// A cell of a kind no ball is made of: the file reads, the board cannot be laid out.
void UnknownBall(const fs::path& file) {
    std::string text = testsupport::ReadFileBytes(file);
    const auto at = text.find("\"T\":0}");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 6, "\"T\":777}");
    testsupport::WriteFileBytes(file, text);
}

testsupport::GameHarnessOptions On(const DamagedResources& resources) {
    testsupport::GameHarnessOptions o;
    o.resources = resources.Path();
    return o;
}

// What the player sees once the failed level has been handled: home with the notice in front,
// no level screens, an inactive board.
void ExpectNoticeOverHome(GameHarness& game) {
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen(kNotice) != nullptr; }, 2.0)) << "the notice opens";
    EXPECT_NE(game.Screen(kHome), nullptr);
    EXPECT_EQ(game.Screen(kInGame), nullptr);
    EXPECT_EQ(game.Screen(std::string(GlobalInfo::UIMenuInGameTutorial)), nullptr);
    ASSERT_NE(LevelManager::I(), nullptr);
    EXPECT_FALSE(LevelManager::I()->gameObject()->ActiveSelf());
}

TEST(BrokenLevelTest, AFirstLevelThatCannotLoadTakesTheNewPlayerHomeWithANotice) {
    DamagedResources resources(1, NotJson);
    engine::LogCapture log;
    GameHarness game(On(resources));
    ASSERT_TRUE(game.Boot());
    // A fresh install goes from the loading screen straight into level 1.
    ASSERT_TRUE(game.StepUntil([&] { return GameManager::StartGameCount() > 0; }, 12.0));
    ExpectNoticeOverHome(game);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level 1 could not be loaded"));

    if (const char* shot = std::getenv("ZEP_BROKEN_LEVEL_SHOT")) {
        game.StepSeconds(0.8);  // the panel has popped in
        EXPECT_TRUE(game.Screenshot(shot));
    }

    // OK closes the notice and leaves the player on the map, which keeps working.
    game.StepSeconds(0.6);
    ASSERT_TRUE(game.TapNamed(kNotice, "ButtonOk"));
    game.StepSeconds(0.5);
    EXPECT_EQ(game.Screen(kNotice), nullptr);
    EXPECT_NE(game.Screen(kHome), nullptr);

    // The next start shows home: the failed first level did not leave the save half-done.
    ASSERT_TRUE(game.Restart());
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen(kHome) != nullptr; }, 12.0));
    EXPECT_FALSE(GameData::I()->Data.IsFirstPlay);
}

TEST(BrokenLevelTest, ALevelStartedFromItsPopupThatCannotLoadReturnsHomeWithANotice) {
    const struct {
        const char* name;
        void (*damage)(const fs::path&);
    } cases[] = {{"missing", Remove}, {"not JSON", NotJson}, {"unknown ball kind", UnknownBall}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DamagedResources resources(2, c.damage);
        GameHarness game(On(resources));
        ASSERT_TRUE(game.Boot());
        ASSERT_TRUE(game.StepUntil([&] { return game.Screen(kInGame) != nullptr; }, 12.0));
        GameManager::LeaveLevelForHome();
        game.StepSeconds(0.5);
        GameData* data = GameData::I();
        data->Data.Levels[1].IsUnlocked = true;
        data->SetMaxLevelPlayed(1);
        const int coins = data->Data.Coin;

        engine::LogCapture log;
        GameManager::RequestedLevelIndex = 1;
        ASSERT_NE(CanvasManager::Push(std::string(GlobalInfo::UIPrePlayPopup)), nullptr);
        game.StepSeconds(0.6);
        game.Tap({540, 1315});  // Play
        ExpectNoticeOverHome(game);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "level 2 could not be loaded"));
        EXPECT_EQ(data->Data.Coin, coins);

        // A level that loads still starts from the same home screen.
        game.StepSeconds(0.6);
        ASSERT_TRUE(game.TapNamed(kNotice, "ButtonOk"));
        game.StepSeconds(0.5);
        GameManager::RequestedLevelIndex = 0;
        ASSERT_NE(CanvasManager::Push(std::string(GlobalInfo::UIPrePlayPopup)), nullptr);
        game.StepSeconds(0.6);
        game.Tap({540, 1315});
        game.StepSeconds(1.0);
        EXPECT_NE(game.Screen(kInGame), nullptr);
        EXPECT_EQ(game.Screen(kHome), nullptr);
        EXPECT_EQ(game.Screen(kNotice), nullptr);
        EXPECT_TRUE(LevelManager::I()->gameObject()->ActiveSelf());
        EXPECT_EQ(LevelManager::I()->LevelIndex, 0);
    }
}

}  // namespace
