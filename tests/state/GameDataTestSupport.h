/*
 * Provides the fixture that the progress tests derive from. Its constructor starts a headless app,
 * creates and tunes the GameConfig component, then adds GameData and points the tracking hooks at
 * its own lists. A test loads a record with Load or LoadFresh before it works on data. The change
 * events are static, so the destructor empties them for the next test.
 */
#pragma once
// A headless scene with the game tuning and the player's progress, loaded from a fresh record.

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameDataHooks.h"

#include "tests/support/SaveTestEnvironment.h"

#include "engine/core/App.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gametest {

// A function, because the app member needs its options in the initialiser list, before the
// constructor body runs.
inline engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    return o;
}

// Small, known tuning: four boosters unlocking at levels 6, 9, 12 and 15, a 7-day calendar,
// 25 avatars (15 to 24 epic), level chests every 5 levels and star chests every 30 stars.
inline void UseTestConfig(game::GameConfigValues& config) {
    config.BoosterConfig.Boosters.clear();
    // The order matters: when two boosters have equal stock, the later entry is preferred.
    const std::pair<game::BoosterType, int> boosters[] = {{game::BoosterType::Bomb, 6},
                                                          {game::BoosterType::Rainbow, 9},
                                                          {game::BoosterType::Thunder, 12},
                                                          {game::BoosterType::Laser, 15}};
    for (auto [type, unlock] : boosters) {
        game::BoosterConfigItem item;
        item.Type = type;
        item.LevelUnlock = unlock;
        config.BoosterConfig.Boosters.push_back(item);
    }
    // Only the number of days matters here, so the items keep their defaults.
    config.dailyBonusConfigNew.Data.assign(7, game::DailyBonusConfigNewItem{});
    config.avatarConfig.Data.clear();
    for (int id = 0; id < 25; ++id) config.avatarConfig.Data.push_back(game::AvatarConfigItem{id, id >= 15, {}});
    config.chestRewardConfig.LevelChestStep = 5;
    config.chestRewardConfig.StarChestStep = 30;
}

class GameDataFixture : public ::testing::Test {
protected:
    explicit GameDataFixture(std::int64_t utcMs = testsupport::SaveTestEnvironment::kDefaultUtcMs)
        : env(testsupport::SaveTestEnvironment::kDefaultDeviceId, utcMs), app(Headless()) {
        config = app.GetScene().CreateObject("GameConfig")->AddComponent<game::GameConfig>();
        // Must precede any load, because a fresh record takes its booster list from this tuning.
        UseTestConfig(*config);
        data = app.GetScene().CreateObject("GameData")->AddComponent<game::GameData>();
        game::GameDataHooks::TrackCoinEarn = [this](int amount, const std::string& reason) {
            tracked.emplace_back("earn " + reason, amount);
        };
        game::GameDataHooks::TrackCoinSpend = [this](int amount, const std::string& reason) {
            tracked.emplace_back("spend " + reason, amount);
        };
        game::GameDataHooks::TrackMaxStageOnce = [this](int max) { maxStages.push_back(max); };
    }
    ~GameDataFixture() override {
        // Handlers added by a test refer to its locals, so one left behind would be called with
        // dead references.
        game::GameData::OnCoinChanged.Clear();
        game::GameData::OnBoosterChanged.Clear();
        game::GameData::OnChestChanged.Clear();
        game::GameData::OnAvatarChanged.Clear();
    }

    // A fresh record, as the first run loads it, with the changed mark cleared.
    void LoadFresh() { Load(""); }
    void Load(const std::string& text) {
        data->SetData(text);
        // Loading must not count as a change by the test.
        data->SetDataChanged(false);
    }

    // Declared before app, so the environment is built first and destroyed last.
    testsupport::SaveTestEnvironment env;
    engine::App app;
    // Both components belong to the app's scene; these pointers do not own them.
    game::GameConfig* config = nullptr;
    game::GameData* data = nullptr;
    std::vector<std::pair<std::string, int>> tracked;
    std::vector<int> maxStages;
};

}  // namespace gametest
