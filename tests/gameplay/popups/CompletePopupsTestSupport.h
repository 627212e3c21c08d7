#pragma once
// What the level-complete and gift popup tests share: the real game booted headless with the
// real popups registered, and an advert network that answers when the test says so.

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/popups/CompletePopup.h"
#include "monetisation/ads/GameAds.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedAdsNetwork.h"

#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace completetest {

using ScriptedAds = testsupport::ScriptedAdsNetwork;

class PopupGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Before the boot, so start-up makes the real popup ahead of time instead of a stand-in.
        game::RegisterCompletePopups();
        ASSERT_TRUE(game_.Boot());
        // The very first run goes straight into level 1.
        ASSERT_TRUE(game_.StepUntil([&] { return game_.Screen("InGameMenu") != nullptr; }, 12));
        game_.StepSeconds(0.5);
        game::GameAds::Reset();
        data_ = game::GameData::I();
        board_ = game::LevelManager::I();
        ASSERT_NE(data_, nullptr);
        ASSERT_NE(board_, nullptr);
    }
    void TearDown() override {
        // The level's session is class-wide in the game manager and outlives the scene; ended
        // while its board still exists, the next test's first level cannot trip over it.
        if (game::GameManager* manager = game::GameManager::I())
            if (game::GameManager::CurrentLevelSession()) manager->StopGame();
        game::GameAds::Reset();
        game::LevelManager::PlayingMode = game::PlayingMode::Normal;
        game::CompletePopup::GetLinks() = {};
    }
    static void Online(bool on) {
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = on ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(o);
    }
    std::shared_ptr<ScriptedAds> InstallAds() {
        auto ads = std::make_shared<ScriptedAds>();
        Online(true);
        game::GameAds::SetAdapter(ads);
        return ads;
    }
    // The level at `index` won with `score` against the marks 1000 / 2000 / 3000, as the level
    // flow hands it on: the popup pushed with an empty parameter array.
    game::CompletePopup* ShowWin(int index, int score) {
        board_->LevelIndex = index;
        board_->StarScore = {1000, 2000, 3000};
        game::LevelManager::SetScore(score);
        return game::CanvasManager::PushAs<game::CompletePopup>(std::string(game::GlobalInfo::UICompletePopup),
                                                                game::UIParams{game::UIParamList{}});
    }
    bool WaitButtons(game::CompletePopup* p) {
        return game_.StepUntil([p] { return p->ButtonsShown(); }, 5);
    }
    game::BaseUIMenu* Gift() const { return game_.Screen(std::string(game::GlobalInfo::UICompleteRewardPopup)); }

    testsupport::GameHarness game_;
    game::GameData* data_ = nullptr;
    game::LevelManager* board_ = nullptr;
};

}  // namespace completetest
