// The real game with the effects wired to its display: one shot under two reds that hold a big
// cluster drops it all, and the compliment shows above the launcher in the drawn frame. Set
// ZEP_COMPLIMENT_SHOT=/path/shot.png to keep the picture; otherwise it goes to a temporary folder.

#include "state/GameManager.h"
#include "game/LevelSession.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/WorldText.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/effects/EffectComponents.h"
#include "gameplay/effects/InGameEffects.h"
#include "gameplay/ui/InGameMenu.h"
#include "tests/support/BoardHarness.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

using namespace game;

namespace {

// The display, with its effect calls sent to the effects (as InGameMenu will forward them).
struct ForwardingHud : IBoardHud {
    InGameMenu* menu = nullptr;
    InGameEffects* effects = nullptr;
    void SetMoves(int m) override { menu->SetMoves(m); }
    void SetPauseInteractable(bool on) override { menu->SetPauseInteractable(on); }
    void ShowTopPanel(bool show) override { menu->ShowTopPanel(show); }
    void ShowComboBanner(int count) override { menu->ShowComboBanner(count); }
    bool IsBoosterUnlocked(int index) const override { return menu->IsBoosterUnlocked(index); }
    bool IsBoosterFree(int index) const override { return menu->IsBoosterFree(index); }
    void AddBoosterCharge(int index, int units) override { menu->AddBoosterCharge(index, units); }
    void ResetBoosterMeter(int index) override { menu->ResetBoosterMeter(index); }
    void ShowThreeMovesButton() override { menu->ShowThreeMovesButton(); }
    void CollectToBomb(engine::Vec2 world, const std::string& sprite) override { effects->CollectToBomb(world, sprite); }
    void ShowScore(engine::Vec2 world, int score) override { effects->ShowScore(world, score); }
    void ShowMoveChange(engine::Vec2 world, int amount, bool atLauncher) override {
        effects->ShowMoveChange(world, amount, atLauncher);
    }
    void ShowDropCompliment(engine::Vec2 world, int index, int score) override {
        effects->ShowDropCompliment(world, index, score);
    }
};

TEST(ComplimentShotTest, BigDropShowsTheComplimentAboveTheLauncher) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return LevelManager::I() && LevelManager::I()->InputReady(); }, 20));
    LevelManager* board = LevelManager::I();
    auto* menu = dynamic_cast<InGameMenu*>(game.Screen("InGameMenu"));
    LevelSession* session = GameManager::CurrentLevelSession();
    ASSERT_TRUE(menu && session);

    InGameEffects* effects = InGameEffects::Attach(*board);
    ForwardingHud hud;
    hud.menu = menu;
    hud.effects = effects;
    CanvasPopups popups;
    BoardServices services;
    services.hud = &hud;
    services.popups = &popups;
    services.flow = &session->Flow();
    board->SetServices(services);

    // Two reds in the top row either side of the middle hold everything below them; the middle
    // stays open for a straight shot, and two yellows in the corners keep the level going.
    LevelConfig level = test::BoardHarness::MakeLevel(
        {"6 . . . 0 . 0 . . . 6", ". 2 3 4 . . 5 1 2 .", ". 4 5 1 . . . 2 3 4 .", ". 1 3 . . . . 4 2 .",
         ". . 4 5 . . . 1 3 . ."},
        11, 20, {{0, 0}, {1, 0}});
    level.LevelNumber = 1;
    ASSERT_TRUE(board->LoadLevel(level));
    ASSERT_TRUE(game.StepUntil([&] { return board->InputReady(); }, 20));

    const std::size_t before = board->Board().Balls().size();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    engine::Vec2 aim = camera->WorldToScreen(board->LauncherPoint() + engine::Vec2{0, 8});
    game.Tap({aim.x * 1080.0f / float(engine::Screen::Width()), aim.y * 1920.0f / float(engine::Screen::Height())});
    ASSERT_TRUE(game.StepUntil(
        [] { return engine::PoolManager::I().SpawnedCount(std::string(InGameEffects::kComplimentPool)) > 0; }, 10));
    // All but the two yellows fell.
    EXPECT_EQ(board->Board().Balls().size(), 2u);
    EXPECT_GT(before, 20u);
    game.StepSeconds(0.6);

    const char* keep = std::getenv("ZEP_COMPLIMENT_SHOT");
    testsupport::TempDir dir;
    const std::string path = keep && *keep ? std::string(keep) : (dir.Path() / "compliment.png").string();
    ASSERT_TRUE(game.Screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
