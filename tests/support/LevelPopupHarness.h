#pragma once
// The real game booted headless into level 1 (the very first run goes straight there), with the
// pause, out-of-moves and game over popups registered and a scripted advert network, for tests of
// the popups that interrupt or end a level.

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "game/LevelSession.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/tutorial/InGameTutorial.h"
#include "gameplay/flow/LevelFlow.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "monetisation/ads/GameAds.h"
#include "tests/support/GameHarness.h"
#include "tests/support/ScriptedAdsNetwork.h"

#include "engine/device/Device.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

class LevelPopupTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterPauseAndLosePopups();
        game::PausePopup::HasWeekendQuestItems = nullptr;
        ASSERT_TRUE(game_.Boot());
        SetOnline(true);
        game::GameAds::Reset();
        game::GameAds::SetAdapter(ads_);
        ASSERT_TRUE(game_.StepUntil([] { return Board() && Board()->CanPlay && Board()->IsPlaying; }, 20))
            << "level 1 never started";
        // Level 1 opens with its lesson, which holds the pause button; these tests are past it.
        if (game::InGameTutorial::IsShown()) game::InGameTutorial::I()->HideTutorial();
    }
    void TearDown() override {
        // The level's session outlives the scene (it is class-wide in the game manager); ended
        // here, while its board still exists, the next run's first level cannot trip over it.
        if (game::GameManager* manager = game::GameManager::I())
            if (game::GameManager::CurrentLevelSession()) manager->StopGame();
        game::GameAds::Reset();
        game::PausePopup::HasWeekendQuestItems = nullptr;
        game::LevelManager::PlayingMode = game::PlayingMode::Normal;
    }

    static void SetOnline(bool on) {
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = on ? engine::NetworkReachability::ViaLocalArea : engine::NetworkReachability::NotReachable;
        engine::Device::SetOverrides(o);
    }
    static game::LevelManager* Board() { return game::LevelManager::I(); }
    static game::LevelFlow* Flow() {
        game::LevelSession* s = game::GameManager::CurrentLevelSession();
        return s ? &s->Flow() : nullptr;
    }
    static game::GameData& Data() { return *game::GameData::I(); }
    game::BaseUIMenu* Shown(std::string_view id) const { return game_.Screen(std::string(id)); }
    template <typename T>
    T* ShownAs(std::string_view id) const {
        return dynamic_cast<T*>(Shown(id));
    }
    // The moves run out in play: the flow's lose sequence makes its offer (or ends the level).
    void RunOutOfMoves() {
        game::LevelManager* board = Board();
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->IsPlaying);
        board->MoveLeft = 0;
        board->Flow().OnOutOfMoves(*board);
        game_.Step(2);
    }
    int Booster(game::BoosterType type) {
        game::BoosterDataSave* b = Data().GetBoosterDataSave(type);
        return b ? b->Amount : -1;
    }

    GameHarness game_;
    std::shared_ptr<ScriptedAdsNetwork> ads_ = std::make_shared<ScriptedAdsNetwork>();
};

}  // namespace testsupport
