// The consent popups and the tester menu as a player (or tester) sees them: known pixels of each
// picture are checked, and the pictures are written to $ZEP_PICTURES_DIR when it is set (that is
// how docs/ gets them), else to a temporary folder.
#include "tests/game/ReturningPlayer.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

#include "game/editor/GameEditorMenu.h"
#include "game/editor/HUDFPS.h"
#include "kits/tracking/TrackingPermission.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/widgets/ButtonShowEditorMenu.h"

#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace game {
namespace {

using testsupport::BootToHome;
using testsupport::GameHarness;

// The temporary folder is a function-local static: it is made on the first call, even when the
// variable is set, and shared by later calls in the same process. An unset variable and an empty
// one both fall back to it.
std::filesystem::path PictureFolder() {
    static testsupport::TempDir temp;
    const char* dir = std::getenv("ZEP_PICTURES_DIR");
    return dir && *dir ? std::filesystem::path(dir) : temp.Path();
}

// The pixel at a reference-canvas point (1080 x 1920, y down).
engine::Pixel At(engine::Vec2 reference) {
    // The picture may be smaller than the reference canvas, so each axis is scaled and the result
    // cut to a whole pixel: at 540 x 960 the point (540, 700) reads pixel (270, 350).
    const int x = static_cast<int>(reference.x * engine::Screen::Width() / 1080.f);
    const int y = static_cast<int>(reference.y * engine::Screen::Height() / 1920.f);
    return engine::Renderer::I().ReadPixel(x, y);
}

// Judges the spread between the strongest and weakest channel, not brightness, so black and white
// count as grey too. (200, 190, 180) has a spread of 20 and passes; (60, 160, 60) has 100 and
// fails.
bool IsGrey(engine::Pixel p) {
    const int hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return hi - lo < 32;
}
// Green has to lead both other channels by more than 30, so a yellow such as (200, 210, 40) fails
// on red.
bool IsGreen(engine::Pixel p) { return p.g > p.r + 30 && p.g > p.b + 30; }

TEST(ConsentPictures, ThePolicyPopupGreysItsStartButtonUntilAccepted) {
    GameHarness game;
    BootToHome(game);
    game.StepSeconds(3);  // the loading screen has gone
    const std::string id(GlobalInfo::UIPolicyPopup);
    CanvasManager::Push(id);
    game.StepSeconds(1);
    auto start = game.ReferenceCentreOf(id, "ButtonStartPlaying");
    ASSERT_TRUE(start);
    // Off the caption, on the button's plate.
    const engine::Vec2 plate{start->x - 220, start->y};
    EXPECT_TRUE(IsGrey(At(plate)));
    ASSERT_TRUE(game.Screenshot((PictureFolder() / "consent-policy.png").string()));
    // The same plate point is read before and after this tap, so the change from grey to green
    // comes from the acceptance alone.
    ASSERT_TRUE(game.TapNamed(id, "ButtonAccepted"));
    game.StepSeconds(0.5);
    EXPECT_TRUE(IsGreen(At(plate)));
    ASSERT_TRUE(game.Screenshot((PictureFolder() / "consent-policy-accepted.png").string()));
}

TEST(ConsentPictures, TheTrackingExplanationAndTheReminder) {
    // Declared outside the inner block because its address is handed over below: the game is
    // destroyed first, then the pointer is cleared, and the prompt itself goes last.
    kits::ScriptedTrackingPermission prompt;
    kits::TrackingPermission::SetCurrent(&prompt);
    {
        GameHarness game;
        BootToHome(game);
        game.StepSeconds(3);
        GameManager::ATTCheck(nullptr);
        game.StepSeconds(1);
        const std::string allow(GlobalInfo::UIAllowPolicyPopup);
        ASSERT_TRUE(game.Screen(allow));
        auto close = game.ReferenceCentreOf(allow, "CloseButton");
        ASSERT_TRUE(close);
        EXPECT_TRUE(IsGreen(At({close->x - 160, close->y})));
        ASSERT_TRUE(game.Screenshot((PictureFolder() / "consent-allow-tracking.png").string()));

        ASSERT_TRUE(game.TapNamed(allow, "CloseButton"));  // refused: the reminder follows
        game.StepSeconds(1);
        const std::string reminder(GlobalInfo::UITutorialAllowPolicyPopup);
        ASSERT_TRUE(game.Screen(reminder));
        auto go = game.ReferenceCentreOf(reminder, "GotoSettingButton");
        ASSERT_TRUE(go);
        EXPECT_TRUE(IsGreen(At({go->x - 235, go->y})));
        // Takes x from the settings button and y from the other one, so both plates are sampled in
        // the same column.
        EXPECT_TRUE(IsGrey(At({go->x - 235, game.ReferenceCentreOf(reminder, "NotNowButton")->y})));
        ASSERT_TRUE(game.Screenshot((PictureFolder() / "consent-tracking-reminder.png").string()));
    }
    kits::TrackingPermission::SetCurrent(nullptr);
}

TEST(ConsentPictures, TheTesterMenuWithTheFrameRateReadout) {
    GameHarness game;
    BootToHome(game, true);
    game.StepSeconds(3);
    ASSERT_TRUE(game.TapNamed("MainMenu", "ButtonShowEditorMenu"));
    game.StepSeconds(0.5);
    const std::string menu(GameEditorMenu::kIdentifier);
    ASSERT_TRUE(game.TapNamed(menu, "ShowHideFPS"));
    game.StepSeconds(1.2);
    ASSERT_TRUE(GameEditorMenu::FindFps());
    // The readout's window at 10, 10 (75 x 50 pixels): dark behind green digits.
    const engine::Pixel corner = engine::Renderer::I().ReadPixel(13, 13);
    EXPECT_LT(corner.r + corner.g + corner.b, 150);
    // Counts over the whole window, 3750 pixels, and asks for more than 20 green ones, so the
    // check does not depend on the shape or place of single digits.
    int green = 0;
    for (int y = 10; y < 60; ++y)
        for (int x = 10; x < 85; ++x) green += IsGreen(engine::Renderer::I().ReadPixel(x, y)) ? 1 : 0;
    EXPECT_GT(green, 20) << "the readout's text is green at 60 FPS";
    ASSERT_TRUE(game.Screenshot((PictureFolder() / "tester-menu.png").string()));
}

}  // namespace
}  // namespace game
