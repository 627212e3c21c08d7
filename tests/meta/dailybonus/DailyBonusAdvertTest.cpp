// Recovering yesterday's daily bonus by a rewarded house advert, in the real game: watched to the
// end it pays once; closed early it pays nothing and the buttons answer again.

#include "meta/dailybonus/DailyBonusPopupNew.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "tests/support/GameHarness.h"
#include "tests/support/HouseAdverts.h"

#include "engine/device/Device.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

namespace game {
namespace {

const std::string kPopup(GlobalInfo::UIDailyBonusPopup);
using testsupport::kAdvertClose;
using testsupport::WithHouseAdverts;

// Each test starts on the home screen with an advert ready and the calendar open on day 3, with
// day 2 missed.
class DailyBonusAdvertTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The advert state is static and outlives a fixture, so it is reset here and again in
        // TearDown.
        GameAds::Reset();
        ASSERT_TRUE(game_.Boot());
        data_ = GameData::I();
        data_->Data.IsFirstPlay = false;
        data_->SetDataChanged(true);
        ASSERT_TRUE(game_.Restart());
        // Asked for again after the restart, so that data_ does not rest on the pointer from
        // before it.
        data_ = GameData::I();
        // Starts from the current overrides and changes one field, which leaves the others as the
        // harness set them.
        engine::DeviceOverrides o = engine::Device::Overrides();
        o.reachability = engine::NetworkReachability::ViaLocalArea;
        engine::Device::SetOverrides(o);
        ASSERT_TRUE(game_.StepUntil([this] { return game_.Screen(std::string(GlobalInfo::UIMenuMain)); }, 10));
        ASSERT_TRUE(game_.StepUntil([] { return GameAds::IsRewardAvailable({}); }, 15));
        // Only this popup: whatever the home screen queued is closed first.
        CanvasManager::PopAllLayer(eUILayer::Popup);
        data_->Data.DailyBonusIndex = 2;
        // Index 2 (today) is claimed and index 1 (yesterday) is not, the one state in which the
        // popup offers a recovery.
        data_->Data.CheckReward = {true, false, true, false, false, false, false};
        popup_ = CanvasManager::PushAs<DailyBonusPopupNew>(kPopup);
        ASSERT_NE(popup_, nullptr);
        game_.Step(2);
        ASSERT_TRUE(popup_->RecoverAdsButton.Get()->gameObject()->ActiveInHierarchy());
    }
    void TearDown() override { GameAds::Reset(); }
    static kits::DesktopAdKit* Kit() { return testsupport::HouseAdKit(); }
    // Checks the kit for null, so the tests may dereference Kit() once this has passed.
    bool WaitAdvert() {
        return game_.StepUntil([] { return Kit() && Kit()->ShowingFormat() == kits::AdFormat::Rewarded; }, 10);
    }

    testsupport::GameHarness game_{WithHouseAdverts()};
    GameData* data_ = nullptr;
    DailyBonusPopupNew* popup_ = nullptr;
};

TEST_F(DailyBonusAdvertTest, AWatchedAdvertRecoversYesterdayOnce) {
    const int coins = data_->Coin();
    ASSERT_TRUE(game_.TapNamed(kPopup, "RecoverAdsButton"));
    ASSERT_TRUE(WaitAdvert());
    // The advert counts as watched when its countdown reaches zero; closing it before then is the
    // other test's case.
    ASSERT_TRUE(game_.StepUntil([] { return Kit()->RewardSecondsLeft() == 0; }, 5));
    game_.StepSeconds(0.2);
    game_.Tap(kAdvertClose);
    ASSERT_TRUE(game_.StepUntil([] { return !Kit()->Showing(); }, 5));
    // Leaves time for the payment, which follows the close by some frames, and for a second one to
    // show if it were made.
    game_.StepSeconds(2);
    EXPECT_EQ(data_->Coin(), coins + 100);  // day 2: 100 coins
    EXPECT_TRUE(data_->GetStatusReward(1));
    EXPECT_TRUE(popup_->StatusComback());
    EXPECT_FALSE(popup_->Busy());
}

TEST_F(DailyBonusAdvertTest, AnAdvertClosedEarlyPaysNothingAndTheButtonsAnswerAgain) {
    const int coins = data_->Coin();
    ASSERT_TRUE(game_.TapNamed(kPopup, "RecoverAdsButton"));
    ASSERT_TRUE(WaitAdvert());
    // Long enough for the advert to be up, but short of the end of its countdown.
    game_.StepSeconds(0.6);
    game_.Tap(kAdvertClose);
    ASSERT_TRUE(game_.StepUntil([] { return !Kit()->Showing(); }, 5));
    game_.StepSeconds(1);
    EXPECT_EQ(data_->Coin(), coins);
    EXPECT_FALSE(data_->GetStatusReward(1));
    // Both matter: a popup left busy, or a button left off, would keep the player from trying
    // again.
    EXPECT_FALSE(popup_->Busy());
    EXPECT_TRUE(popup_->RecoverAdsButton.Get()->Interactable());
}

}  // namespace
}  // namespace game
