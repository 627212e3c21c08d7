// The coin counter and the coin-fly effect in the real game: the effect's timeline on the game's
// clock in its two-, three- and four-entry forms, its targets, the back key, a grant that is
// never lost or doubled; the counter counting to each new balance and its plus button.

#include "tests/gameplay/popups/CompletePopupsTestSupport.h"
#include "tests/meta/home/HomeTestSupport.h"

#include "framework/widgets/OutlinedText.h"
#include "meta/home/CoinBar.h"
#include "meta/home/CoinFlyPopup.h"

#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <any>
#include <cmath>
#include <functional>
#include <optional>

using namespace game;
using hometest::HomeTest;

namespace {

// Drives the coin-fly popup frame by frame and compares when its grant, landings, end action and
// close happen with a fixed schedule. A test opens the popup through Fly with callbacks that write
// into a Timeline, and Run then steps the game until the popup closes. Times come from now_, which
// only Run advances, so frames stepped directly through game_ are not counted in them. The later
// tests watch balances instead, on the home counter and through the level-complete popup's advert.
constexpr double kFrame = 1.0 / 60.0;

// An empty time means the event never happened. grant keeps only the latest call's time, so grants
// is what reveals a doubled payment.
struct Timeline {
    std::optional<double> grant, end, closed;
    bool openAtEnd = false;
    int grants = 0;
};

class CoinFlyTest : public HomeTest {
protected:
    CoinFlyPopup* Fly(UIParamList params) {
        return CanvasManager::PushAs<CoinFlyPopup>(std::string(GlobalInfo::UICoinFlyPopup), UIParams{std::move(params)});
    }
    // The action holds t by reference, so the Timeline must outlive the popup's use of it. It runs
    // inside a game step, before Run adds that frame to now_, so the noted time is one frame
    // behind the closing time Run would note for the same step.
    std::function<void()> GrantInto(Timeline& t) {
        return [this, &t] {
            ++t.grants;
            t.grant = now_;
        };
    }
    // Steps until the popup closed (at most 3 s), noting when.
    void Run(CoinFlyPopup* p, Timeline& t, const std::function<void(double)>& eachFrame = {}) {
        // 180 frames of 1/60 s make the 3 s limit. A popup still open after that leaves closed
        // empty, which the tests treat as a failure.
        for (int f = 0; f < 180 && p->IsOpen(); ++f) {
            game_.Step();
            now_ += kFrame;
            if (eachFrame) eachFrame(now_);
        }
        if (!p->IsOpen()) t.closed = now_;
    }
    double now_ = 0;
};

TEST_F(CoinFlyTest, TwoEntriesFlyRightGrantAtTheFirstCoinAndCloseAfterTheLast) {
    Timeline t;
    CoinFlyPopup* p = Fly({engine::Vec2{540, 960}, GrantInto(t)});
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->isRight);
    EXPECT_FALSE(p->HasEndAction());
    EXPECT_TRUE(p->CoinBarObject->ActiveSelf());
    EXPECT_TRUE(p->coinAnimRight->gameObject()->ActiveSelf());
    EXPECT_FALSE(p->coinAnimLeft->gameObject()->ActiveSelf());
    EXPECT_EQ(p->CoinsOut(), CoinFlyPopup::kCoinCount);
    // -1 marks a coin not yet landed. Only the first frame that counts a coin sets its time, and a
    // coin that never lands keeps -1 and fails the check below.
    std::vector<double> landedAt(CoinFlyPopup::kCoinCount, -1);
    Run(p, t, [&](double now) {
        for (int i = 0; i < p->CoinsLanded(); ++i)
            if (landedAt[size_t(i)] < 0) landedAt[size_t(i)] = now;
    });
    ASSERT_TRUE(t.grant);
    EXPECT_EQ(t.grants, 1);
    EXPECT_NEAR(*t.grant, 0.6, 2 * kFrame);
    // Landings are 0.05 s, or three frames, apart: coin 0 at 0.6 s, coin 3 at 0.75 s. The
    // two-frame tolerance is smaller than that gap, so coins landing all together would fail.
    for (int i = 0; i < CoinFlyPopup::kCoinCount; ++i)
        EXPECT_NEAR(landedAt[size_t(i)], 0.6 + 0.05 * i, 2 * kFrame) << "coin " << i;
    ASSERT_TRUE(t.closed);
    EXPECT_NEAR(*t.closed, 1.25, 2 * kFrame);
    // Reading p after the close relies on the popup object being kept, not destroyed.
    EXPECT_EQ(p->CoinsOut(), 0);
}

TEST_F(CoinFlyTest, ThreeEntriesWithFalseFlyLeftWithoutThePopupsOwnCounter) {
    Timeline t;
    CoinFlyPopup* p = Fly({engine::Vec2{540, 960}, GrantInto(t), false});
    ASSERT_NE(p, nullptr);
    EXPECT_FALSE(p->isRight);
    EXPECT_FALSE(p->CoinBarObject->ActiveSelf());
    EXPECT_FALSE(p->coinAnimRight->gameObject()->ActiveInHierarchy());
    EXPECT_TRUE(p->coinAnimLeft->gameObject()->ActiveSelf());
    EXPECT_EQ(p->TargetPosition.Get(), p->GiftEndPos_Left.Get());
    // Just before landing the first coin is close to the left counter.
    game_.StepSeconds(0.58);
    const engine::Vec2 target = p->GiftEndPos_Left->gameObject()->transform().Position();
    bool near = false;
    // One coin within 120 units of the target is enough; the loop does not check which coin it is.
    for (auto* c : p->gameObject()->GetComponentsInChildren<engine::ui::Image>(false))
        if (c->gameObject()->Name() == "Coin" && (c->gameObject()->transform().Position() - target).Length() < 120)
            near = true;
    EXPECT_TRUE(near);
    Run(p, t);
    EXPECT_EQ(t.grants, 1);
    EXPECT_TRUE(t.closed);
}

TEST_F(CoinFlyTest, TheEndActionRunsOnlyWithFourEntriesJustBeforeTheClose) {
    {
        Timeline t;
        CoinFlyPopup* p = nullptr;
        // p is still null while Fly runs, hence the null test in the lambda. The end and close
        // times may fall within the same tolerance, so openAtEnd is what proves the order.
        std::function<void()> end = [&] {
            t.end = now_;
            t.openAtEnd = p && p->IsOpen();
        };
        p = Fly({engine::Vec2{300, 600}, GrantInto(t), true, end});
        EXPECT_TRUE(p->HasEndAction());
        Run(p, t);
        ASSERT_TRUE(t.end);
        EXPECT_NEAR(*t.end, 1.25, 2 * kFrame);
        EXPECT_TRUE(t.openAtEnd);
        EXPECT_EQ(t.grants, 1);
    }
    {
        // Not an action in the last place: no end action.
        Timeline t;
        // now_ carries on from the block above, so from here on only counts and flags are checked,
        // not times.
        CoinFlyPopup* p = Fly({engine::Vec2{300, 600}, GrantInto(t), true, 5});
        EXPECT_FALSE(p->HasEndAction());
        Run(p, t);
        EXPECT_TRUE(t.closed);
        EXPECT_EQ(t.grants, 1);
    }
    {
        // An action in the fourth place of five entries is not read.
        Timeline t;
        bool ran = false;
        // Wrapped as std::function, the entry has the same type as the end action accepted above,
        // so only the number of entries can rule it out.
        CoinFlyPopup* p = Fly({engine::Vec2{300, 600}, GrantInto(t), true, std::function<void()>([&] { ran = true; }), 0});
        EXPECT_FALSE(p->HasEndAction());
        Run(p, t);
        EXPECT_FALSE(ran);
    }
}

TEST_F(CoinFlyTest, WithoutAGrantItStillFliesAndClosesAndTheBackKeyNeverCutsItShort) {
    const int coins = data_->Coin();
    // An empty any keeps the list at two entries while offering nothing to call.
    CoinFlyPopup* p = Fly({engine::Vec2{540, 960}, std::any{}});
    ASSERT_NE(p, nullptr);
    game_.StepSeconds(0.3);
    game_.PressKey(engine::Key::Escape);
    EXPECT_TRUE(p->IsOpen());
    Timeline t;
    Run(p, t);
    EXPECT_TRUE(t.closed);
    EXPECT_EQ(p->CoinsLanded(), CoinFlyPopup::kCoinCount);
    // The effect pays nothing by itself; the balance can change only through the grant it is
    // given.
    EXPECT_EQ(data_->Coin(), coins);
}

TEST_F(CoinFlyTest, AnEffectClosedEarlyStillGrantsOnceAndAPushOverItSettlesIt) {
    Timeline t;
    CoinFlyPopup* p = Fly({engine::Vec2{540, 960}, GrantInto(t)});
    // 0.2 s is well before the first landing at 0.6 s, so the grant has not run yet when the layer
    // is closed.
    game_.StepSeconds(0.2);
    // A full screen closes every popup.
    CanvasManager::PopAllLayer(eUILayer::Popup);
    // No frame is stepped after the pop, so the grant must run during the close itself.
    EXPECT_EQ(t.grants, 1);
    // 1.5 s outlasts the whole 1.25 s timeline, so a landing left running would show up as a
    // second grant.
    game_.StepSeconds(1.5);
    EXPECT_EQ(t.grants, 1);
    EXPECT_EQ(p->CoinsOut(), 0);
    // Re-used for the next reward: a fresh timeline.
    Timeline u;
    CoinFlyPopup* again = Fly({engine::Vec2{540, 960}, GrantInto(u)});
    EXPECT_EQ(again, p);
    now_ = 0;
    Run(again, u);
    EXPECT_EQ(u.grants, 1);
    EXPECT_NEAR(*u.grant, 0.6, 2 * kFrame);
}

TEST_F(CoinFlyTest, TheCounterCountsToEachNewBalanceAndCarriesOnFromWhatItShows) {
    CoinBar* bar = Home()->Coins.Get();
    ASSERT_NE(bar, nullptr);
    data_->SetCoin(100);
    game_.StepSeconds(0.6);
    EXPECT_EQ(bar->ShownValue(), 100);
    data_->CoinEarn(250, "test");
    std::vector<int> seen;
    // 15 frames are 0.25 s, which must leave the count from 100 to 350 still under way.
    for (int f = 0; f < 15; ++f) {
        game_.Step();
        seen.push_back(bar->ShownValue());
    }
    // Climbing, through values between.
    EXPECT_GT(seen.back(), 100);
    EXPECT_LT(seen.back(), 350);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    const int mid = bar->ShownValue();
    data_->SetCoin(150);
    game_.Step();
    // The tolerance of 12 allows for one frame of counting. With mid at 225, say, a jump straight
    // to 150 would miss by 75.
    EXPECT_NEAR(bar->ShownValue(), mid, 12) << "the new count starts from the number shown";
    game_.StepSeconds(0.55);
    EXPECT_EQ(bar->ShownValue(), 150);
    EXPECT_EQ(bar->TextValue->GetText(), "150");
    // Inactive, it catches up when it comes back, at once.
    bar->gameObject()->SetActive(false);
    data_->SetCoin(777);
    bar->gameObject()->SetActive(true);
    // Nothing is stepped after SetActive, so the new value must be taken during activation, not by
    // a later frame.
    EXPECT_EQ(bar->ShownValue(), 777);
}

TEST_F(CoinFlyTest, ThePlusButtonGivesTheShopNoticeAndTheEffectsOwnCounterHasNone) {
    CoinBar* bar = Home()->Coins.Get();
    ASSERT_TRUE(bar->ButtonPlus->gameObject()->ActiveSelf());
    bar->ButtonPlus->Click();
    game_.Step();
    EXPECT_NE(game_.Screen(std::string(GlobalInfo::UIMessageMenu)), nullptr);
    CoinFlyPopup* p = Fly({engine::Vec2{540, 960}, std::function<void()>()});
    auto* own = p->CoinBarObject->GetComponent<CoinBar>();
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(own->UsePlus);
    game_.Step();
    EXPECT_FALSE(own->ButtonPlus->gameObject()->ActiveSelf());
}

// The level-complete popup's coin advert through the real effect: a double tap grants once.
class CoinRewardTest : public completetest::PopupGameTest {};

TEST_F(CoinRewardTest, TheCoinAdvertFliesItsCoinsAndADoubleTapGrantsOnce) {
    auto ads = InstallAds();
    CompletePopup* p = ShowWin(12, 1500);
    ASSERT_TRUE(WaitButtons(p));
    // Read once the buttons are ready, so coins credited before then are not mistaken for the
    // advert's.
    const int coins = data_->Coin();
    const std::string popup(GlobalInfo::UICompletePopup);
    ASSERT_TRUE(game_.TapNamed(popup, "ButtonWatchAds"));
    // The result is ignored on purpose: the second tap may find no button to press, and what
    // matters is that it adds no advert and no coins.
    game_.TapNamed(popup, "ButtonWatchAds");
    EXPECT_NE(game_.Screen(std::string(GlobalInfo::UICoinFlyPopup)), nullptr);
    EXPECT_EQ(data_->Coin(), coins) << "paid when the first coin lands, not before";
    game_.StepSeconds(1.5);
    EXPECT_EQ(data_->Coin(), coins + CompletePopup::kWatchAdsCoins);
    EXPECT_EQ(ads->Count("rewarded:CompletePopup"), 1);
    // A second effect started by the extra tap would have time to pay here.
    game_.StepSeconds(1.5);
    EXPECT_EQ(data_->Coin(), coins + CompletePopup::kWatchAdsCoins);
}

}  // namespace
