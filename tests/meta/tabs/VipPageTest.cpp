// The VIP tab through the real boot and the desktop's sandbox store: the weekly plan's price, a
// purchase confirmed in the test-store dialog, and the page once the player is a subscriber.
#include "tests/support/GameHarness.h"

#include "framework/widgets/LocalizedText.h"
#include "kits/store/SandboxStore.h"
#include "meta/home/MainMenu.h"
#include "meta/tabs/BottomPanel.h"
#include "meta/tabs/TabPages.h"
#include "monetisation/purchases/GameIAP.h"
#include "monetisation/purchases/IAPManager.h"
#include "monetisation/purchases/SandboxStorePopup.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/ui/Button.h"

#include <gtest/gtest.h>

using namespace game;

namespace {

kits::SandboxStore* Sandbox() {
    GameIAP* iap = GameIAP::Instance();
    return iap ? dynamic_cast<kits::SandboxStore*>(iap->StoreComponent()) : nullptr;
}

testsupport::GameHarnessOptions Online() {
    testsupport::GameHarnessOptions o;
    o.reachability = engine::NetworkReachability::ViaLocalArea;
    return o;
}

class VipPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        IAPManager::StoreProvider = nullptr;  // the boot's own desktop store
        ASSERT_TRUE(game.Boot());
        GameData::I()->Data.IsFirstPlay = false;
        ASSERT_TRUE(game.StepUntil([&] { return Home() && Home()->bottomPanel; }, 10));
        game.StepSeconds(1);
        ASSERT_NE(Sandbox(), nullptr);
    }
    void TearDown() override { IAPManager::StoreProvider = nullptr; }
    MainMenu* Home() const { return dynamic_cast<MainMenu*>(game.Screen(std::string(GlobalInfo::UIMenuMain))); }
    TabSubscriptionMenu* Page() const {
        return dynamic_cast<TabSubscriptionMenu*>(
            Home()->bottomPanel->AreaMenu[static_cast<size_t>(BottomPanel::eTabMenu::Subscription)].Get());
    }
    // Until the store's worker has answered and the answer reached the main thread.
    void Settle() {
        for (int i = 0; i < 4; ++i) {
            if (auto* s = Sandbox()) s->WaitIdle();
            game.Step();
        }
    }
    testsupport::GameHarness game{Online()};
};

TEST_F(VipPageTest, TheWeeklyPlanIsBoughtFromTheTabAndThePageThenGreetsTheSubscriber) {
    ASSERT_TRUE(game.TapNamed(std::string(GlobalInfo::UIMenuMain), "TabSubscription"));
    game.StepSeconds(0.6);
    TabSubscriptionMenu* page = Page();
    ASSERT_NE(page, nullptr);
    const PackageInfo* week = GameIAP::GetPack(GameIAP::SubScriptionWeek);
    ASSERT_NE(week, nullptr);
    EXPECT_EQ(*page->PriceWeekText->ParameterValue("ValuePrice"), GameManager::GetDisplayPrice(*week));
    EXPECT_EQ(page->TextState->Term(), "TabVipOffer_Name");
    ASSERT_TRUE(page->BuyWeekButton->gameObject()->ActiveSelf());

    ASSERT_TRUE(game.TapNamed(std::string(GlobalInfo::UIMenuMain), "BuyWeekButton"));
    game.Step();
    ASSERT_TRUE(game.Screen(SandboxStorePopup::kIdentifier));
    // A second press while the store is asking starts no second purchase.
    EXPECT_TRUE(page->isClickButtonBuy);
    page->BuyWeek();
    ASSERT_TRUE(game.TapNamed(SandboxStorePopup::kIdentifier, "ButtonBuy"));
    Settle();
    EXPECT_FALSE(game.Screen(SandboxStorePopup::kIdentifier));
    ASSERT_TRUE(SubScriptionManager::I()->IsHaveSubScription());
    EXPECT_FALSE(page->BuyWeekButton->gameObject()->ActiveSelf());

    // The next visit of the tab reads the subscription.
    BottomPanel::EventOnChangeTabMenu.Invoke(BottomPanel::eTabMenu::Main);
    BottomPanel::EventOnChangeTabMenu.Invoke(BottomPanel::eTabMenu::Subscription);
    EXPECT_FALSE(page->isClickButtonBuy);
    EXPECT_EQ(page->TextState->Term(), "TabVipActive_Name");
    EXPECT_FALSE(page->BuyWeekButton->gameObject()->ActiveSelf());
}

}  // namespace
