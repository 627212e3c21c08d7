#pragma once
// The real game booted headless past its first run, on the home screen.

#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "meta/home/LevelItem.h"
#include "meta/home/MainMenu.h"
#include "meta/home/ScrollRectFaster.h"
#include "tests/support/GameHarness.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <string>

namespace hometest {

class HomeTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game_.Boot());
        data_ = game::GameData::I();
        ASSERT_NE(data_, nullptr);
        data_->Data.IsFirstPlay = false;  // a later run: the loading screen leads home
        ASSERT_TRUE(game_.StepUntil([&] { return Home() != nullptr; }, 10));
        game_.StepSeconds(0.5);
    }
    void TearDown() override {
        if (game::GameManager* manager = game::GameManager::I())
            if (game::GameManager::CurrentLevelSession()) manager->StopGame();
    }
    game::MainMenu* Home() const {
        return dynamic_cast<game::MainMenu*>(game_.Screen(std::string(game::GlobalInfo::UIMenuMain)));
    }
    // Levels 0..highest unlocked, the rest locked.
    void UnlockUpTo(int highest) {
        auto& levels = data_->Data.Levels;
        for (size_t i = 0; i < levels.size(); ++i) levels[i].IsUnlocked = static_cast<int>(i) <= highest;
    }
    // Opens the home screen again (as coming back from a level does).
    game::MainMenu* ShowHome(int lastPlayed) {
        data_->SetLastLevelPlayed(lastPlayed);
        game::CanvasManager::Pop(std::string(game::GlobalInfo::UIMenuMain));
        game::CanvasManager::Push(std::string(game::GlobalInfo::UIMenuMain), game::UIParams{game::UIParamList{1}});
        game_.Step();
        return Home();
    }
    game::MultiTouchScrollRect* Scroll() const { return Home()->Scroll.Get(); }
    // The button showing a level, when its page is in the pool.
    game::LevelItem* ItemOf(int levelIndex) const {
        for (auto& h : Home()->PageControllers)
            if (game::PageController* page = h.Get())
                for (int i = 0; i < game::PageController::kItemsPerPage; ++i)
                    if (game::LevelItem* item = page->ItemAt(i); item && item->LevelIndex == levelIndex) return item;
        return nullptr;
    }
    static engine::Vec2 WorldOf(const engine::Component* c) { return c->gameObject()->transform().Position(); }
    // The bottom edge of the map's view on the canvas (the map stands on the tab bar).
    static float ViewBottom(game::MainMenu* home) {
        return engine::ui::RectOf(home->Scroll->gameObject())->CanvasRect().y;
    }
    // A canvas point (y up) as the harness's reference tap point (y down).
    static engine::Vec2 TapPoint(engine::Vec2 world) { return {world.x, 1920 - world.y}; }

    testsupport::GameHarness game_;
    game::GameData* data_ = nullptr;
};

}  // namespace hometest
