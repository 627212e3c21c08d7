// What frames cost in the real game, booted as main boots it headless: with no picture to take
// nothing is drawn; once someone looks, only what changes is rasterised, to the very pixels a full
// redraw gives; and a popup at rest rasterises nothing.

#include "tests/support/GameHarness.h"

#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SoftwareRasterizer.h"
#include "game/LevelSession.h"
#include "gameplay/board/LevelManager.h"
#include "state/GameManager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Renderer;

// The last frame's draw list drawn whole by a fresh rasterizer.
engine::Texture FullRedraw() {
    Renderer& r = Renderer::I();
    engine::Texture out(r.Width(), r.Height());
    engine::SoftwareRasterizer fresh;
    engine::Camera* cam = engine::Camera::Main();
    fresh.Draw({out.Pixels().data(), r.Width(), r.Height(), r.Width()}, r.LastDrawList(),
               cam ? cam->backgroundColor : engine::Color::Black());
    return out;
}

TEST(FrameCostGameTest, NothingIsDrawnUntilLookedAtThenOnlyWhatChanges) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return GameManager::CurrentLevelSession() && LevelManager::I()->InputReady(); }, 20));
    Renderer& r = Renderer::I();
    EXPECT_TRUE(r.DrawsOnDemand());
    EXPECT_GT(r.FramesRendered(), 60);
    EXPECT_EQ(r.PixelsRasterized(), 0);
    EXPECT_TRUE(r.LastDrawList().Vertices().empty()) << "no frame is even built";

    const int64_t whole = int64_t(r.Width()) * r.Height();
    EXPECT_NE(r.ReadPixel(270, 480), (engine::Pixel{}));
    EXPECT_FALSE(r.DrawsOnDemand());
    EXPECT_EQ(r.PixelsRasterized(), whole);

    // Level 1's first frames: the tutorial's hand and the board's shine move; each frame looked
    // at is drawn in part, and is the full redraw's pixels.
    int64_t partial = 0;
    for (int i = 0; i < 90; ++i) {
        int64_t before = r.PixelsRasterized();
        game.Step();
        engine::Texture frame = r.Capture();
        int64_t drawn = r.PixelsRasterized() - before;
        partial += drawn < whole;
        if (i % 15 == 0) {
            ASSERT_TRUE(frame.Pixels() == FullRedraw().Pixels()) << "frame " << i;
        }
    }
    EXPECT_GT(partial, 80);
}

TEST(FrameCostGameTest, APopupAtRestRasterisesNothing) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    ASSERT_TRUE(game.StepUntil([] { return GameManager::CurrentLevelSession() && LevelManager::I()->InputReady(); }, 20));
    game.Tap({540, 700});  // a first shot (it also ends level 1's hint)
    game.StepSeconds(3);
    game.Tap({124, 143});  // the pause button
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen("Popup/PausePopup") != nullptr; }, 5));
    game.StepSeconds(2);  // opened and settled
    Renderer& r = Renderer::I();
    r.ReadPixel(0, 0);
    const int64_t before = r.PixelsRasterized();
    for (int i = 0; i < 60; ++i) {
        game.Step();
        r.ReadPixel(0, 0);
    }
    EXPECT_EQ(r.PixelsRasterized(), before) << "a popup at rest must rasterise nothing";
    EXPECT_TRUE(r.Capture().Pixels() == FullRedraw().Pixels());
}

}  // namespace
}  // namespace game
