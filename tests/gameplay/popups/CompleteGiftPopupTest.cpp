// The completion gift: the multiplier zones, the arrow that drives them, the multiplier frozen
// at the press of the advert button, a plain claim, every way an advert can fail, and the coins
// paid once when the first coin arrives.

#include "tests/gameplay/popups/CompletePopupsTestSupport.h"

#include "engine/tween/Tween.h"
#include "engine/ui/RectTransform.h"
#include "framework/widgets/OutlinedText.h"
#include "gameplay/ui/popups/CompleteGiftPopup.h"

#include <gtest/gtest.h>

using namespace game;
using completetest::PopupGameTest;

namespace {

TEST(CompleteGiftZonesTest, SharedEndsBelongToTheEarlierZone) {
    struct Case {
        float x;
        std::optional<int> m;
    } cases[] = {{-310, 2}, {-290, 2}, {-270, 2}, {-269.5f, 3}, {-180, 3}, {-179, 4}, {-70, 4}, {-69, 5}, {0, 5},
                 {70, 5},   {71, 4},   {180, 4},  {181, 3},     {270, 3},  {271, 2},  {310, 2}, {-311, {}}, {311, {}}};
    for (const Case& c : cases) EXPECT_EQ(CompleteRewardNewPopup::MultiplierAt(c.x), c.m) << c.x;
}

class CompleteGiftTest : public PopupGameTest {
protected:
    CompleteRewardNewPopup* Open(int base = 5) {
        std::function<void(bool)> cb = [this](bool ads) { answers.push_back(ads); };
        return CanvasManager::PushAs<CompleteRewardNewPopup>(std::string(GlobalInfo::UICompleteRewardPopup),
                                                            UIParams{UIParamList{base, cb}});
    }
    static float ArrowX(CompleteRewardNewPopup* g) { return g->Arrow.Get()->AnchoredPosition().x; }
    // Steps until the arrow is over the zone of multiplier m.
    bool WaitForZone(CompleteRewardNewPopup* g, int m) {
        return game_.StepUntil([g, m] { return CompleteRewardNewPopup::MultiplierAt(ArrowX(g)) == m && g->xValue == m; },
                               4);
    }
    void TearDown() override {
        PopupGameTest::TearDown();
        // Quitting with the gift open answers its callback, which writes into `answers`: the game
        // must end while the fixture's members are still alive.
        game_.Shutdown();
    }
    std::vector<bool> answers;
};

TEST_F(CompleteGiftTest, TheArrowSwingsAndTheShownMultiplierFollowsIt) {
    CompleteRewardNewPopup* g = Open();
    ASSERT_NE(g, nullptr);
    EXPECT_FLOAT_EQ(ArrowX(g), -300);
    EXPECT_EQ(g->xValue, 2);
    float lo = 1e9f, hi = -1e9f;
    std::vector<int> seen;
    // Two and a half seconds: out, back, and out again to the middle.
    for (int f = 0; f < 150; ++f) {
        game_.Step();
        const float x = ArrowX(g);
        lo = std::min(lo, x), hi = std::max(hi, x);
        ASSERT_EQ(g->xValue, CompleteRewardNewPopup::MultiplierAt(x).value_or(-1)) << x;
        ASSERT_EQ(g->TextXReward.Get()->GetText(), fmt::format("x{}", g->xValue));
        ASSERT_EQ(g->TextRewardValue.Get()->GetText(), fmt::format("{}", 5 * g->xValue));
        if (seen.empty() || seen.back() != g->xValue) seen.push_back(g->xValue);
    }
    EXPECT_GE(lo, -300.5f);
    EXPECT_LE(hi, 300.5f);
    EXPECT_GT(hi, 250.0f);  // reached the far end and came back
    EXPECT_EQ(seen, (std::vector<int>{2, 3, 4, 5, 4, 3, 2, 3, 4, 5, 4, 3, 2, 3, 4, 5}));
}

TEST_F(CompleteGiftTest, TheMultiplierIsTheOneShownAtThePress) {
    auto ads = InstallAds();
    ads->holdRewarded = true;
    const int coins = data_->Coin();
    CompleteRewardNewPopup* g = Open();
    ASSERT_TRUE(WaitForZone(g, 5));
    const float x = ArrowX(g);
    g->OnButtonClaimAdsClick();
    EXPECT_TRUE(g->IsWaitingForAdvert());
    // The advert plays for a while; the arrow would have left the middle by now.
    game_.StepSeconds(0.7);
    EXPECT_FLOAT_EQ(ArrowX(g), x);
    EXPECT_EQ(g->xValue, 5);
    g->OnButtonClaimClick();  // ignored while the advert is up
    ads->AnswerNext(true);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_FALSE(g->Bar().IsActive());
    // Paid when the first coin reaches the counter, before the popup closes.
    ASSERT_TRUE(game_.StepUntil([&] { return data_->Coin() != coins; }, 3));
    EXPECT_EQ(data_->Coin(), coins + 25);
    EXPECT_TRUE(g->IsOpen());
    EXPECT_GE(g->CoinCount(), 9);  // three times the burst of a plain claim
    ASSERT_TRUE(game_.StepUntil([&] { return !g->IsOpen(); }, 3));
    EXPECT_EQ(data_->Coin(), coins + 25);
}

TEST_F(CompleteGiftTest, APlainClaimPaysTheBaseValueWhateverTheArrowShowed) {
    const int coins = data_->Coin();
    CompleteRewardNewPopup* g = Open();
    ASSERT_TRUE(WaitForZone(g, 4));
    g->OnButtonClaimClick();
    g->OnButtonClaimClick();
    g->OnButtonClaimAdsClick();
    EXPECT_EQ(g->TextRewardValue.Get()->GetText(), "5");
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_LE(g->CoinCount(), 5);
    ASSERT_TRUE(game_.StepUntil([&] { return !g->IsOpen(); }, 3));
    EXPECT_EQ(data_->Coin(), coins + 5);
}

TEST_F(CompleteGiftTest, BothButtonsTappedQuicklyPayOnce) {
    auto ads = InstallAds();
    const int coins = data_->Coin();
    CompleteRewardNewPopup* g = Open();
    ASSERT_TRUE(WaitForZone(g, 3));
    g->OnButtonClaimAdsClick();  // answers at once
    g->OnButtonClaimClick();
    g->OnButtonClaimAdsClick();
    ASSERT_TRUE(game_.StepUntil([&] { return !g->IsOpen(); }, 3));
    EXPECT_EQ(data_->Coin(), coins + 15);
    EXPECT_EQ(answers, std::vector<bool>{true});
    EXPECT_EQ(ads->Count("rewarded:complete_claim_new"), 1);
}

TEST_F(CompleteGiftTest, AnAdvertThatIsNotShownGivesTheButtonsBack) {
    auto ads = InstallAds();
    struct Case {
        const char* name;
        bool online, ready, earn;
    } cases[] = {{"none ready", true, false, true}, {"refused", true, true, false}, {"offline", false, true, true}};
    for (const Case& c : cases) {
        Online(c.online);
        ads->rewardedReady = c.ready;
        ads->earn = c.earn;
        const int coins = data_->Coin();
        CompleteRewardNewPopup* g = Open();
        ASSERT_TRUE(WaitForZone(g, 3)) << c.name;
        g->OnButtonClaimAdsClick();
        EXPECT_FALSE(g->IsWaitingForAdvert()) << c.name;
        EXPECT_TRUE(g->canClickButton) << c.name;
        EXPECT_TRUE(g->Bar().IsPlaying()) << c.name;
        const float x = ArrowX(g);
        game_.StepSeconds(0.2);
        EXPECT_NE(ArrowX(g), x) << c.name << ": the arrow swings again";
        EXPECT_TRUE(answers.empty()) << c.name;
        EXPECT_EQ(data_->Coin(), coins) << c.name;
        // The player can still take the gift.
        g->OnButtonClaimClick();
        ASSERT_TRUE(game_.StepUntil([&] { return !g->IsOpen(); }, 3)) << c.name;
        EXPECT_EQ(data_->Coin(), coins + 5) << c.name;
        answers.clear();
        CanvasManager::PopAllLayer(eUILayer::Popup);
    }
}

TEST_F(CompleteGiftTest, OpenedAgainItStartsOverAndWithoutParametersTellsNobody) {
    CompleteRewardNewPopup* g = Open(7);
    ASSERT_TRUE(WaitForZone(g, 4));
    g->OnButtonClaimClick();
    ASSERT_TRUE(game_.StepUntil([&] { return !g->IsOpen(); }, 3));
    answers.clear();

    auto* again = CanvasManager::PushAs<CompleteRewardNewPopup>(std::string(GlobalInfo::UICompleteRewardPopup));
    ASSERT_EQ(again, g);
    EXPECT_EQ(g->RewardValue, 7);
    EXPECT_FLOAT_EQ(ArrowX(g), -300);
    EXPECT_TRUE(g->canClickButton);
    EXPECT_EQ(g->CoinCount(), 0);
    EXPECT_FALSE(g->CoinBar.Get()->ActiveSelf());
    const int coins = data_->Coin();
    g->OnButtonClaimClick();
    ASSERT_TRUE(game_.StepUntil([&] { return !g->IsOpen(); }, 3));
    EXPECT_EQ(data_->Coin(), coins + 7);
    EXPECT_TRUE(answers.empty());
}

}  // namespace
