// Through the real boot: a coin pack bought in the sandbox store, the game killed before the coin
// fly lands, restarted: the coins are there once.
#include "framework/save/SaveGameManager.h"
#include "framework/ui/CanvasManager.h"
#include "kits/store/SandboxStore.h"
#include "kits/store/ScriptedStore.h"
#include "state/GameManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/purchases/GameIAP.h"
#include "monetisation/purchases/SandboxStorePopup.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "state/GameData.h"
#include "state/GameDataSave.h"
#include "state/GlobalInfo.h"

#include "engine/io/PreferenceStore.h"

#include "tests/support/GameHarness.h"

#include "engine/io/DataFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

// Finds the store through the current manager on each call, so no pointer is kept across a
// restart. The result is null when there is no manager or when its store is of another type.
kits::SandboxStore* Sandbox() {
    game::GameIAP* iap = game::GameIAP::Instance();
    return iap ? dynamic_cast<kits::SandboxStore*>(iap->StoreComponent()) : nullptr;
}

// A file that cannot be opened gives an empty string, so a missing log shows up as a failed search
// in the caller.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Returns -1 when no game data exists, which keeps that case apart from an empty balance.
int Coins() { return game::GameData::I() ? game::GameData::I()->Data.Coin : -1; }

// Boots the whole game over the sandbox store, which asks in a popup before it sells. A test
// therefore requests, steps a frame so that the popup appears, taps or cancels, and then calls
// Settle.
class SandboxPurchaseBootTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The provider is static and is read during boot, so one left over from another test has
        // to be cleared before Boot.
        game::IAPManager::StoreProvider = nullptr;  // the boot's own desktop store
        ASSERT_TRUE(game.Boot());
        game.StepSeconds(3);
        ASSERT_TRUE(Sandbox());
    }
    void TearDown() override { game::IAPManager::StoreProvider = nullptr; }
    // Steps until the store's worker has answered and the answer reached the main thread.
    void Settle() {
        // One round is not enough: the worker's report is first picked up by the dispatcher and
        // the answer follows a frame later. The null check covers a game that has no sandbox store
        // at that moment.
        for (int i = 0; i < 4; ++i) {
            if (auto* s = Sandbox()) s->WaitIdle();
            game.Step();
        }
    }
    // Has the same name as the namespace. Inside the tests game:: still means the namespace,
    // because a name before :: is looked up among namespaces and types, not variables.
    testsupport::GameHarness game;
};

TEST_F(SandboxPurchaseBootTest, ACoinPackBoughtThenKilledBeforeTheCoinFlyLandsIsPaidOnce) {
    // Balances are compared with this starting value, so the test does not depend on what a new
    // game hands out.
    const int before = Coins();
    int answers = 0;
    std::string answer;
    game::GameIAP::Instance()->PurchaseItem(
        game::GameIAP::CoinPack1,
        [&](bool ok, const std::string& text) {
            // Adds 1 for a success and 0 for a failure, so a failed purchase is caught by the
            // check for exactly one answer.
            answers += ok;
            answer = text;  // the coin fly starts here; the game is killed before it lands
        },
        "test");
    game.Step();
    ASSERT_TRUE(game.Screen(game::SandboxStorePopup::kIdentifier));
    // Pictures are taken when the variable is set to a folder; the checks do not depend on them.
    if (const char* dir = std::getenv("ZEP_PURCHASE_SHOTS")) {
        game.StepSeconds(0.6);
        game.Screenshot(std::string(dir) + "/sandbox-store-dialog-harness.png");
    }
    EXPECT_TRUE(game.TapNamed(game::SandboxStorePopup::kIdentifier, "ButtonBuy"));
    Settle();
    EXPECT_FALSE(game.Screen(game::SandboxStorePopup::kIdentifier));
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(answer, "Coin Pack 1");
    EXPECT_EQ(Coins(), before);
    // The pack is paid but not yet in the balance: its 500 coins wait as pending, and this is the
    // state in which the game is killed.
    EXPECT_EQ(game::GameData::I()->PendingIapCoins(), 500);
    // The click, the purchase and the attribution purchase reached the analytics logs.
    game.Step(2);
    const std::string events = ReadText(game.DataFolder() / "analytics/events.jsonl");
    EXPECT_NE(events.find("\"name\":\"IAP_CLICKED\""), std::string::npos) << events;
    EXPECT_NE(events.find("\"name\":\"iap_sdk\""), std::string::npos);
    EXPECT_NE(ReadText(game.DataFolder() / "attribution/events.jsonl").find("af_purchase"), std::string::npos);

    // The store's file: the purchase is finished (not pending), written privately.
    const auto file = game.DataFolder() / kits::SandboxStore::kFileName;
    const std::string text = ReadText(file);
    EXPECT_NE(text.find("\"pending\": []"), std::string::npos) << text;
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions: 0600 means that the owner
    // alone may read and write.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    game.Kill();
    ASSERT_TRUE(game.Restart());
    game.StepSeconds(1);
    EXPECT_EQ(Coins(), before + 500);
    EXPECT_EQ(game::GameData::I()->PendingIapCoins(), 0);
    EXPECT_EQ(game::GameData::I()->GetPurchaseTime(game::GameIAP::CoinPack1), 1);
    // Another restart shows that the pending amount was cleared for good; paid again, the balance
    // would be 1000 above the start instead of 500.
    ASSERT_TRUE(game.Restart());
    game.StepSeconds(1);
    EXPECT_EQ(Coins(), before + 500);
}

TEST_F(SandboxPurchaseBootTest, CancelledInTheDialogNothingIsBoughtAndTheCallerHearsWhy) {
    // Starts as true, so the false expected below can only have come from the callback.
    bool ok = true;
    std::string text;
    int answers = 0;
    game::GameIAP::Instance()->PurchaseItem(
        game::GameIAP::PopBundle,
        [&](bool b, const std::string& s) {
            ++answers;
            ok = b;
            text = s;
        },
        "test");
    game.Step();
    ASSERT_TRUE(game.Screen(game::SandboxStorePopup::kIdentifier));
    game.PressKey(engine::Key::Escape);  // the back key cancels
    Settle();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(text, "Purchase cancelled.");
    EXPECT_EQ(game::GameData::I()->GetPurchaseTime(game::GameIAP::PopBundle), 0);
}

TEST_F(SandboxPurchaseBootTest, RemoveAdsIsOwnedAndComesBackByRestoreOnANewInstall) {
    // The callback may be null; the outcome is then read from the adverts manager.
    game::GameIAP::Instance()->PurchaseItem(game::GameIAP::RemovePopupAds, nullptr, "test");
    game.Step();
    ASSERT_TRUE(game.TapNamed(game::SandboxStorePopup::kIdentifier, "ButtonBuy"));
    Settle();
    ASSERT_TRUE(game::AdsManager::I()->IsAdsRemoved());
    // A new install keeps the phone's store (its file) but loses the save.
    game.Shutdown();
    // Deleted after Shutdown, so nothing written while closing can bring the save back. The
    // underscore-prefixed file goes too, which leaves no save under either name.
    std::filesystem::remove(game.DataFolder() / game::SaveGameManager::MANDATORY_SAVE_NAME);
    std::filesystem::remove(game.DataFolder() / (std::string("_") + game::SaveGameManager::MANDATORY_SAVE_NAME));
    ASSERT_TRUE(game.Restart());
    game.StepSeconds(3);
    // Booting alone does not bring the product back. The store already reports it as bought, but
    // adverts stay on until RestorePurchase sends it through the granting code.
    EXPECT_FALSE(game::AdsManager::I()->IsAdsRemoved());
    EXPECT_TRUE(game::GameIAP::Instance()->IsBoughtPackage("com.zepporine.game.removeads"));
    EXPECT_TRUE(game::GameIAP::Instance()->RestorePurchase());
    Settle();
    EXPECT_TRUE(game::AdsManager::I()->IsAdsRemoved());
}

}  // namespace

namespace {

TEST_F(SandboxPurchaseBootTest, ASubscriptionBoughtInTheSandboxRunsAWeekAndIsReportedOnce) {
    game::GameIAP::Instance()->PurchaseItem(game::GameIAP::SubScriptionWeek, nullptr, "SubScriptionMenu");
    game.Step();
    ASSERT_TRUE(game.TapNamed(game::SandboxStorePopup::kIdentifier, "ButtonBuy"));
    Settle();
    game::SubScriptionManager* sub = game::SubScriptionManager::I();
    ASSERT_TRUE(sub->IsHaveSubScription());
    // The first day's gift opens once no other popup is shown; the boosters come with the claim.
    const std::string gift(game::GlobalInfo::UIRewardBoosterSubScriptionPopup);
    ASSERT_TRUE(game.StepUntil([&] { return game.Screen(gift) != nullptr; }, 2));
    // Read while the gift is open and before the claim, so the one extra bomb checked below comes
    // from the claim alone.
    const int bombs = game::GameData::I()->GetBoosterDataSave(game::BoosterType::Bomb)->Amount;
    if (const char* dir = std::getenv("ZEP_PURCHASE_SHOTS")) {
        game.StepSeconds(0.6);
        game.Screenshot(std::string(dir) + "/subscription-gift.png");
    }
    ASSERT_TRUE(game.TapNamed(gift, "ButtonClaim"));
    EXPECT_FALSE(game.Screen(gift));
    EXPECT_EQ(game::GameData::I()->GetBoosterDataSave(game::BoosterType::Bomb)->Amount, bombs + 1);
    EXPECT_EQ(sub->GetMultipDailyReward(), 2);
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt("af_pay_sub", 0), 1);
    // Raises the refresh a second time on purpose: the subscription is already reported, so the
    // log must still hold one entry.
    game::GameIAP::Instance()->OnIAPPackRefreshed();
    game.Step(2);
    const std::string events = ReadText(game.DataFolder() / "analytics/events.jsonl");
    std::size_t count = 0;
    // Resumes one character after each hit and so counts all occurrences in the log, not just
    // whether there is one.
    for (std::size_t at = events.find("IAP_SUBCRIPTION"); at != std::string::npos; at = events.find("IAP_SUBCRIPTION", at + 1))
        ++count;
    EXPECT_EQ(count, 1u);
    // The store's file keeps the expiry; a week later (the game closed meanwhile) it has ended.
    EXPECT_NE(ReadText(game.DataFolder() / kits::SandboxStore::kFileName).find("expiresUtcMs"), std::string::npos);
    game.Shutdown();
    // 8 times 86,400,000 ms is eight days, one more than the week that was paid for. The clock
    // moves while the game is closed, so the end has to be noticed at the next start.
    game.Clock().AdvanceMs(8LL * 86'400'000);
    ASSERT_TRUE(game.Restart());
    game.StepSeconds(3);
    EXPECT_FALSE(game::SubScriptionManager::I()->IsHaveSubScription());
    // An ended subscription keeps its record with the end date; it merely stops counting as
    // active.
    ASSERT_EQ(game::SubScriptionManager::I()->SubSaveInfos().size(), 1u);
    EXPECT_FALSE(game::SubScriptionManager::I()->SubSaveInfos()[0].EndDate.empty());
}

}  // namespace

namespace {

TEST_F(SandboxPurchaseBootTest, TheSignUpBonusCreditsThePlansCoinsOnceAndNoBoostersAgain) {
    game::GameData* data = game::GameData::I();
    // Sets up the pending coins directly, without a purchase, so the popup is tested on its own.
    data->AddPendingIapCoins(1000);  // as the plan's purchase left them
    const int coins = Coins();
    const int thunders = data->GetBoosterDataSave(game::BoosterType::Thunder)->Amount;
    int actions = 0;
    const std::string id(game::GlobalInfo::UIRewardSignUpBonusSubScriptionPopup);
    // Two coin entries add up to the pending 1000. Paying the full pending amount for each would
    // give 2000. The Thunder entry must not add boosters, as the count is checked to be unchanged.
    std::vector<game::RewardInfo> rewards{{"Coin", 600}, {"Coin", 400}, {"Thunder", 3}};
    // Parameters go by position, the action first and then the rewards. The lambda is wrapped
    // explicitly so that a std::function is passed and not the closure's own type.
    game::CanvasManager::Push(id, game::UIParams{game::UIParamList{std::function<void()>([&] { ++actions; }), rewards}});
    game.Step();
    ASSERT_TRUE(game.Screen(id));
    ASSERT_TRUE(game.TapNamed(id, "ButtonClaim"));
    game.StepSeconds(3);  // the coin fly, when there is one
    EXPECT_FALSE(game.Screen(id));
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(Coins(), coins + 1000);  // not 2000: both entries together, once
    EXPECT_EQ(data->PendingIapCoins(), 0);
    EXPECT_EQ(data->GetBoosterDataSave(game::BoosterType::Thunder)->Amount, thunders);

    // The rewards are left out: the popup closes without running its action, so the count stays at
    // 1.
    game::CanvasManager::Push(id, game::UIParams{game::UIParamList{std::function<void()>([&] { ++actions; })}});
    game.Step();
    EXPECT_FALSE(game.Screen(id));  // not enough parameters: closed at once
    EXPECT_EQ(actions, 1);
}

}  // namespace

namespace {

// The real boot over a scripted store, for the overlay's timing.
TEST(ScriptedStoreBootTest, TheOverlayOfANewRequestIsNotCutShortByAnEarlierRequestsAutoHide) {
    auto store = std::make_shared<kits::ScriptedStore>();
    // Must be set before Boot, which takes its store from here. The test keeps its own pointer to
    // script and release the same store.
    game::IAPManager::StoreProvider = [store] { return store; };
    testsupport::GameHarness game;
    ASSERT_TRUE(game.Boot());
    game.StepSeconds(3);
    // Scripts are used in the order they are queued: the first request fails and the second gets
    // no answer until ReleaseHung.
    store->QueueScript({kits::ScriptedStore::Outcome::Failure, "Network error"});
    store->QueueScript({kits::ScriptedStore::Outcome::Hang, ""});
    game::GameIAP::Instance()->PurchaseItem(game::GameIAP::CoinPack1, nullptr, "test");
    EXPECT_TRUE(game::CanvasManager::IsSystemLoadingScreenShowing());
    store->WaitIdle();
    game.Step(3);
    EXPECT_FALSE(game::CanvasManager::IsSystemLoadingScreenShowing());  // the failure hid it
    EXPECT_FALSE(game::GameManager::PauseAds);
    game.StepSeconds(0.5);
    game::GameIAP::Instance()->PurchaseItem(game::GameIAP::CoinPack1, nullptr, "test");
    // The second request comes a little over 0.5 s after the first, so 9.7 s later the first is
    // more than 10.2 s old and the second still under ten. A leftover timer from the first would
    // have hidden the overlay by now.
    game.StepSeconds(9.7);  // past the first request's ten seconds
    EXPECT_TRUE(game::CanvasManager::IsSystemLoadingScreenShowing());
    EXPECT_TRUE(game::GameManager::PauseAds);
    game.StepSeconds(0.5);  // ten seconds after the second request
    EXPECT_FALSE(game::CanvasManager::IsSystemLoadingScreenShowing());
    // The overlay and the advert pause end on different events: the overlay gives up after ten
    // seconds, while the pause lasts until the store answers.
    EXPECT_TRUE(game::GameManager::PauseAds);  // still waiting for the store
    store->ReleaseHung();
    store->WaitIdle();
    game.Step(3);
    EXPECT_FALSE(game::GameManager::PauseAds);
    game.Shutdown();
    // The provider is static and would otherwise hand this scripted store to the next test that
    // boots a game.
    game::IAPManager::StoreProvider = nullptr;
}

}  // namespace
