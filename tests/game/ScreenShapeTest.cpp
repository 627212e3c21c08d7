// The first level on phones of every shape, booted as the game is: the heads-up display stays
// inside the screen and its safe area, the board's top row is never under the top panel, and a
// window resized mid-level is followed at once.

#include "tests/support/GameHarness.h"

#include "state/GameManager.h"
#include "framework/ui/CanvasManager.h"
#include "gameplay/board/Ball.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace game {
namespace {

// One window to test, in pixels; the safe insets are the strips at the top and bottom that the
// display must keep clear of. The name becomes part of the test's name, where GoogleTest accepts
// just letters, digits and underscores, hence w9x19_5 with no point.
struct Shape {
    const char* name;
    int width, height;
    float safeTop = 0;
    float safeBottom = 0;
};

// GoogleTest finds this by argument lookup and uses it to print the parameter in place of its raw
// bytes.
void PrintTo(const Shape& s, std::ostream* os) { *os << s.name << " " << s.width << "x" << s.height; }

engine::Rect PixelsOf(engine::GameObject* g) { return engine::ui::RectOf(g)->PixelRect(); }

// Searches depth first, the root included, and returns the first object of that name. The root
// must not be null; a name that isn't found gives null, which the caller's check reports.
engine::GameObject* Named(engine::GameObject* root, const std::string& name) {
    if (root->Name() == name) return root;
    for (size_t i = 0; i < root->ChildCount(); ++i)
        if (engine::GameObject* hit = Named(root->Child(i), name)) return hit;
    return nullptr;
}

// Uses EXPECT since the fatal macros can't be used in a function that returns a value. The result
// is null when the screen is absent or of another type, so callers must check it before use.
InGameMenu* StartLevelOne(testsupport::GameHarness& game) {
    EXPECT_TRUE(game.Boot());
    EXPECT_TRUE(game.StepUntil([] { return GameManager::CurrentLevelSession() && LevelManager::I()->InputReady(); },
                               20.0));
    return dynamic_cast<InGameMenu*>(game.Screen("InGameMenu"));
}

// Everything a player must reach lies inside the safe area, and every ball on the board lies
// below the top panel and between the screen's sides.
void ExpectPlayable(InGameMenu& menu, const Shape& shape) {
    // Screen y grows downwards. For the notched shape, 443x960 with insets 60 and 30, the safe
    // area starts at y 60, is 870 high and ends at 930.
    const engine::Rect safe{0, shape.safeTop, float(shape.width), float(shape.height) - shape.safeTop - shape.safeBottom};
    // Half a pixel of slack absorbs rounding in the layout. The null check leaves only this
    // lambda, so the remaining elements are still tested.
    auto inside = [&](engine::GameObject* g, const char* what) {
        ASSERT_NE(g, nullptr) << what;
        engine::Rect r = PixelsOf(g);
        EXPECT_GE(r.x, safe.x - 0.5f) << what;
        EXPECT_LE(r.XMax(), safe.XMax() + 0.5f) << what;
        EXPECT_GE(r.y, safe.y - 0.5f) << what;
        EXPECT_LE(r.YMax(), safe.YMax() + 0.5f) << what;
    };
    inside(menu.PauseButton->gameObject(), "pause button");
    inside(Named(menu.TopPanel, "Moves"), "moves counter");
    inside(Named(menu.TopPanel, "Level"), "level title");
    for (int i = 0; i < InGameMenu::kBoosterCount; ++i)
        inside(menu.Boosters[size_t(i)].root, ("booster button " + std::to_string(i)).c_str());

    const float panelBottom = PixelsOf(menu.TopPanel).YMax();
    engine::Camera* camera = engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    const auto& balls = LevelManager::I()->Board().Balls();
    ASSERT_FALSE(balls.empty());
    // Starts far below any screen so that the first ball replaces it. The smallest y is the
    // highest point.
    float highest = 1e9f;
    for (Ball* ball : balls) {
        engine::Vec2 c = ball->transform().Position();
        // A ball reaches half a world unit from its centre. World y grows upwards, so adding 0.5
        // gives the edge that comes closest to the panel.
        engine::Vec2 top = camera->WorldToScreen({c.x, c.y + 0.5f});
        engine::Vec2 left = camera->WorldToScreen({c.x - 0.5f, c.y});
        engine::Vec2 right = camera->WorldToScreen({c.x + 0.5f, c.y});
        highest = std::min(highest, top.y);
        EXPECT_GE(left.x, -0.5f);
        EXPECT_LE(right.x, float(shape.width) + 0.5f);
    }
    EXPECT_GE(highest, panelBottom) << "the top row is under the top panel";
}

class ScreenShapeTest : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapeTest, TheDisplayAndTheWholeBoardAreOnScreen) {
    const Shape shape = GetParam();
    // The options are filled in before the harness is built from them, so the game boots in this
    // shape instead of being resized to it.
    testsupport::GameHarnessOptions o;
    o.width = shape.width;
    o.height = shape.height;
    o.safeTop = shape.safeTop;
    o.safeBottom = shape.safeBottom;
    testsupport::GameHarness game(o);
    InGameMenu* menu = StartLevelOne(game);
    ASSERT_NE(menu, nullptr);
    // Guards the test itself: were the requested width not applied, the checks would measure a
    // different screen.
    ASSERT_EQ(engine::Screen::Width(), shape.width);
    ExpectPlayable(*menu, shape);
}

// The height stays at 960 and the width sets the proportion: 540 / 960 is 9:16 and 720 / 960 is
// 3:4. The notched shape repeats the 443 wide one with insets, so a failure in it alone points to
// the safe area.
INSTANTIATE_TEST_SUITE_P(Phones, ScreenShapeTest,
                         ::testing::Values(Shape{"w9x16", 540, 960}, Shape{"w9x19_5", 443, 960},
                                           Shape{"w9x21", 411, 960}, Shape{"narrow", 400, 960},
                                           Shape{"w3x4", 720, 960}, Shape{"notched", 443, 960, 60, 30}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ScreenResizeTest, ALevelFollowsTheWindowAtOnce) {
    testsupport::GameHarness game;
    InGameMenu* menu = StartLevelOne(game);
    ASSERT_NE(menu, nullptr);
    LevelManager* board = LevelManager::I();
    // Kept for comparison: a window narrower in proportion must show more of the world to fit the
    // same board width, so the size has to grow.
    const float sizeBefore = engine::Camera::Main()->orthographicSize;

    const Shape tall{"tall", 443, 960};
    game.Resize(tall.width, tall.height);
    // A single step is allowed on purpose; a layout that settles over several frames would fail
    // here.
    game.Step();
    ExpectPlayable(*menu, tall);
    EXPECT_GT(engine::Camera::Main()->orthographicSize, sizeBefore) << "the view keeps the board's width";
    // The background covers the whole new view: no bars.
    engine::Rect view = engine::Camera::Main()->ViewRect();
    // The background is measured in world units like the view, with 0.01 of slack for float
    // rounding.
    EXPECT_GE(board->InGameBackground->size->x + 0.01f, view.w);
    EXPECT_GE(board->InGameBackground->size->y + 0.01f, view.h);

    // Goes the other way, from 443 to 720 wide, so a layout that adapts only to narrowing is
    // caught too.
    const Shape tablet{"tablet", 720, 960};
    game.Resize(tablet.width, tablet.height);
    game.Step();
    ExpectPlayable(*menu, tablet);
    // The rectangle is read again because the earlier one describes the tall window.
    view = engine::Camera::Main()->ViewRect();
    EXPECT_GE(board->InGameBackground->size->x + 0.01f, view.w);
    // Play goes on: the board still takes a shot.
    EXPECT_TRUE(board->InputReady());
}

}  // namespace
}  // namespace game
