// The in-level display over a real level: what its parts show for the board's and the flow's
// calls, and a picture of it (written where ZEPPORINE_HUD_SHOT says, when set).

#include "state/GlobalInfo.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "tests/support/GameHarness.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

using namespace game;
using testsupport::GameHarness;

namespace {

class InGameMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        InGameMenu::Register();
        ASSERT_TRUE(game_.Boot());
        // The very first run goes straight into level 1.
        ASSERT_TRUE(game_.StepUntil([&] { return Menu() != nullptr; }, 12));
        game_.StepSeconds(0.5);
    }
    InGameMenu* Menu() const {
        return dynamic_cast<InGameMenu*>(game_.Screen(std::string(GlobalInfo::UIMenuInGame)));
    }
    GameHarness game_;
};

TEST_F(InGameMenuTest, ShowsScoreStarsMovesAndBoosters) {
    InGameMenu* m = Menu();
    ASSERT_NE(m, nullptr);
    m->SetStarMarks({1000, 2000, 3000});
    LevelManager::SetScore(1500);  // the display follows the score by itself
    EXPECT_EQ(m->ScoreText(), "1,500");
    EXPECT_EQ(m->StarsLit(), 1);
    // The bar eases to the score instead of jumping: partway after a few frames, there after a second.
    EXPECT_FLOAT_EQ(m->StarFillTarget(), 0.5f);
    game_.Step(3);
    EXPECT_GT(m->StarFill(), 0.0f);
    EXPECT_LT(m->StarFill(), 0.5f);
    game_.StepSeconds(1);
    EXPECT_FLOAT_EQ(m->StarFill(), 0.5f);
    LevelManager::SetScore(0);
    EXPECT_FLOAT_EQ(m->StarFill(), 0.0f);
    m->SetMoves(23);
    EXPECT_EQ(m->MovesText(), "23");
    m->SetMoves(-1);
    EXPECT_EQ(m->MovesText(), "0");

    // A locked booster takes no charge; an unlocked one fills up to free and no further.
    m->AddBoosterCharge(1, 5);
    EXPECT_EQ(m->BoosterCharge(1), 0);
    m->SetBoosterUnlocked(0, true);
    m->AddBoosterCharge(0, 4);
    EXPECT_EQ(m->BoosterCharge(0), 4);
    EXPECT_FALSE(m->IsBoosterFree(0));
    m->AddBoosterCharge(0, 40);
    EXPECT_EQ(m->BoosterCharge(0), m->MeterMax(0));
    EXPECT_TRUE(m->IsBoosterFree(0));
    m->ResetBoosterMeter(0);
    EXPECT_EQ(m->BoosterCharge(0), 0);
    EXPECT_FALSE(m->IsBoosterUnlocked(7));

    EXPECT_TRUE(m->IsBannerShown("Ready"));
    m->HideReadyBanner();
    m->ShowComboBanner(3);
    EXPECT_TRUE(m->IsBannerShown("Combo"));
    // It goes by itself, so it never hangs over the next aim.
    game_.StepSeconds(InGameMenu::kComboBannerSeconds + 0.1);
    EXPECT_FALSE(m->IsBannerShown("Combo"));
    m->ShowComboBanner(2);
    EXPECT_TRUE(m->IsBannerShown("Combo"));
    m->ShowThreeMovesButton();
    m->ShowPreComplete();
    EXPECT_TRUE(m->IsBannerShown("Clear"));
    EXPECT_FALSE(m->IsBannerShown("Combo"));
    EXPECT_FALSE(m->IsBannerShown("ThreeMoves"));
    m->ShowSkipBanner(true);
    EXPECT_TRUE(m->IsBannerShown("Skip"));
}

TEST_F(InGameMenuTest, WiringSurvivesTheFlowGoingFirst) {
    InGameMenu* m = Menu();
    ASSERT_NE(m, nullptr);
    int taps = 0;
    auto id = m->OnSkipTapped.Add([&taps] { ++taps; });
    {
        LevelFlow flow;
        BoardServices s = InGameMenu::Wire(*m, flow, BoardServices{});
        EXPECT_EQ(s.hud, static_cast<IBoardHud*>(m));
        EXPECT_EQ(s.flow, static_cast<ILevelFlow*>(&flow));
        m->TapSkip();  // no win sequence: nothing to skip
        EXPECT_FALSE(flow.IsFinishing());
    }
    m->TapSkip();  // the flow is gone; the menu no longer calls it
    EXPECT_EQ(taps, 2);
    m->OnSkipTapped.Remove(id);
}

TEST_F(InGameMenuTest, PictureOfTheDisplayOverALevel) {
    InGameMenu* m = Menu();
    ASSERT_NE(m, nullptr);
    m->SetLevel(12);
    m->SetStarMarks({1000, 2500, 4000});
    LevelManager::SetScore(2860);
    m->SetMoves(17);
    m->SetBoosterUnlocked(0, true);
    m->SetBoosterStock(0, 2);
    m->AddBoosterCharge(0, 6);
    m->SetBoosterUnlocked(3, true);
    m->SetBoosterStock(3, 1);
    m->AddBoosterCharge(3, 3);
    m->HideReadyBanner();
    m->ShowThreeMovesButton();
    game_.Step(3);
    testsupport::TempDir dir;
    const char* env = std::getenv("ZEPPORINE_HUD_SHOT");
    std::string path = env && *env ? std::string(env) : (dir / "level-hud.png").string();
    ASSERT_TRUE(game_.Screenshot(path));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

}  // namespace
