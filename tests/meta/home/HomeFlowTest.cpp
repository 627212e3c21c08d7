// The home screen in the game's flow: a fresh install wins level 1 and comes home to the map with
// level 2 marked; the subscription-offer level sends its end home; a level result asks the map to
// redraw.

#include "tests/meta/home/HomeTestSupport.h"
#include "tests/support/PlayLevel.h"

#include "gameplay/ui/popups/CompletePopup.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/assets/Templates.h"
#include "engine/ui/Button.h"
#include "framework/ui/MenuTemplate.h"
#include "engine/ui/Image.h"
#include "framework/widgets/OutlinedText.h"

using namespace game;

namespace {

MainMenu* HomeOf(testsupport::GameHarness& g) {
    return dynamic_cast<MainMenu*>(g.Screen(std::string(GlobalInfo::UIMenuMain)));
}

TEST(HomeFlowTest, AFreshInstallWinsLevelOneAndComesHomeToLevelTwoMarked) {
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    const testsupport::PlayResult play = testsupport::PlayLevelByTaps(game);
    ASSERT_TRUE(play.won) << play.shots << " shots";
    ASSERT_TRUE(game.StepUntil(
        [&] {
            auto* p = dynamic_cast<CompletePopup*>(game.Screen(std::string(GlobalInfo::UICompletePopup)));
            return p && p->ButtonsShown();
        },
        15));
    EXPECT_TRUE(MainMenu::NeedUpdate) << "the win told the map to redraw";
    ASSERT_TRUE(game.TapNamed(std::string(GlobalInfo::UICompletePopup), "ButtonQuit"));
    ASSERT_TRUE(game.StepUntil([&] { return HomeOf(game) != nullptr; }, 5));
    game.StepSeconds(0.5);
    MainMenu* home = HomeOf(game);
    EXPECT_FALSE(MainMenu::NeedUpdate);
    EXPECT_EQ(MainMenu::MaxLevelPlayed, 1);
    LevelItem* two = nullptr;
    LevelItem* one = nullptr;
    for (auto& h : home->PageControllers)
        for (int i = 0; i < PageController::kItemsPerPage; ++i) {
            LevelItem* item = h->ItemAt(i);
            if (item->LevelIndex == 1) two = item;
            if (item->LevelIndex == 0) one = item;
        }
    ASSERT_NE(two, nullptr);
    ASSERT_NE(one, nullptr);
    EXPECT_TRUE(two->IsUnlocked);
    EXPECT_TRUE(one->IsUnlocked);
    // The marker stands on level 2, on screen; level 1 shows its stars.
    const engine::Vec2 marker = home->Indicator->gameObject()->transform().Position();
    const engine::Vec2 at = two->gameObject()->transform().Position();
    EXPECT_NEAR(marker.x, at.x, 0.5f);
    EXPECT_NEAR(marker.y, at.y, 0.5f);
    EXPECT_GT(at.y, 0);
    EXPECT_LT(at.y, 1920);
    EXPECT_FALSE(home->ButtonFocus->gameObject()->ActiveSelf());
    EXPECT_EQ(one->Stars[0]->GetSprite(), LevelItemLooks::Get().starOn);
    EXPECT_EQ(home->TextTotalStars->GetText(), std::to_string(GameData::I()->Data.Levels[0].Stars));
}

class HomeSubscriptionTest : public hometest::HomeTest {};

TEST_F(HomeSubscriptionTest, TheOfferLevelSendsItsEndHomeAndTheHomeScreenTakesTheMark) {
    GameRemoteConfig::I()->SetData(R"({"LevelShowSub":3})");
    ASSERT_EQ(GameRemoteConfig::I()->LevelShowSub(), 3);
    ASSERT_FALSE(SubScriptionManager::I()->IsHaveSubScription());
    // Without an offer to show, the level goes on as any other.
    const std::string offer(GlobalInfo::UISubScriptionPopup);
    ASSERT_FALSE(engine::Templates::Has(MenuPath(offer)));
    GameManager::RequestedLevelIndex = 2;
    GameManager::I()->StartGame();
    EXPECT_FALSE(MainMenu::ForceBackToMainAndShowSub);
    GameManager::I()->StopGame();
    // A stand-in offer, gone again at the end of the test whatever happens.
    struct Forget {
        std::string path;
        ~Forget() { engine::Templates::Unregister(path); }
    } forget{MenuPath(offer)};
    RegisterMenu(offer, [](engine::Scene& scene, engine::GameObject* parent) {
        return CreateMenuRoot<BaseUIMenu>(scene, parent, "SubScriptionPopup", eUILayer::Popup)->gameObject();
    });
    // Another level leaves the mark alone.
    GameManager::RequestedLevelIndex = 1;
    GameManager::I()->StartGame();
    EXPECT_FALSE(MainMenu::ForceBackToMainAndShowSub);
    GameManager::I()->StopGame();
    // Level 3 sets it, and the level-complete popup reads it.
    GameManager::RequestedLevelIndex = 2;
    GameManager::I()->StartGame();
    EXPECT_TRUE(MainMenu::ForceBackToMainAndShowSub);
    ASSERT_TRUE(CompletePopup::GetLinks().forceBackHome);
    EXPECT_TRUE(CompletePopup::GetLinks().forceBackHome());
    // Coming home consumes it and the offer follows.
    GameManager::LeaveLevelForHome();
    game_.Step(3);
    EXPECT_NE(Home(), nullptr);
    EXPECT_FALSE(MainMenu::ForceBackToMainAndShowSub);
    EXPECT_FALSE(CompletePopup::GetLinks().forceBackHome());
    EXPECT_NE(game_.Screen(offer), nullptr);
}

}  // namespace
