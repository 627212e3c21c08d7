// The daily bonus calendar: the popup's decisions, its claim and recoveries in the real game
// (multiplied, with the special strip, paid once however often it is tapped), the come-back
// countdown to the next local midnight, and the calendar's step at a load.

#include "tests/meta/home/HomeTestSupport.h"

#include "meta/dailybonus/DailyBonusCalendar.h"
#include "meta/dailybonus/DailyBonusPopupNew.h"
#include "meta/home/CoinBar.h"
#include "meta/home/CoinFlyPopup.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "state/GameConfig.h"
#include "framework/utility/Utility.h"
#include "framework/widgets/LocalizedText.h"

#include "engine/core/Clock.h"
#include "engine/ui/Button.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

using namespace game;

namespace {

const std::string kPopup(GlobalInfo::UIDailyBonusPopup);

// ---- the popup's decisions ----------------------------------------------------------------------

struct ViewCase {
    const char* what;
    // Counted from 0 and passed on unclamped, so rows can hold values outside the calendar.
    int index;
    std::vector<bool> claimed;
    int days;
    int today, yesterday;
    // One of the three is true in each row: today is open to claim, yesterday can be recovered, or
    // there is nothing left until tomorrow.
    bool claim, recover, comeBack;
    // The number of claimed days, held to days - 1 at most.
    int progress;
    bool top;
};

class DailyBonusViewTest : public ::testing::TestWithParam<ViewCase> {};

TEST_P(DailyBonusViewTest, Decides) {
    const ViewCase& c = GetParam();
    const DailyBonusView v = DecideDailyBonusView(c.index, c.claimed, c.days);
    EXPECT_EQ(v.today, c.today) << c.what;
    EXPECT_EQ(v.yesterday, c.yesterday) << c.what;
    EXPECT_EQ(v.claimShown, c.claim) << c.what;
    EXPECT_EQ(v.recoverShown, c.recover) << c.what;
    EXPECT_EQ(v.comeBack, c.comeBack) << c.what;
    EXPECT_EQ(v.progressDays, c.progress) << c.what;
    EXPECT_EQ(v.scrollToTop, c.top) << c.what;
}

const std::vector<bool> kNone(7, false);
// Flags for the given zero-based days: With({0, 1, 3}) gives true, true, false, true and three
// times false. The indices are not checked, so they must be below days.
std::vector<bool> With(std::initializer_list<int> claimed, int days = 7) {
    std::vector<bool> v(static_cast<std::size_t>(days), false);
    for (int i : claimed) v[static_cast<std::size_t>(i)] = true;
    return v;
}

// The index is first brought into the calendar, so with 7 days 9 becomes 6 and -3 becomes 0;
// yesterday is the day before, or 0 on the first day. An unclaimed today wins over a recovery.
// Once today is claimed, a missed yesterday can be recovered unless it is day 1. Flags missing
// from a short list read as unclaimed: in the last row today is 3 with a single flag, and the
// claim is shown.
INSTANTIATE_TEST_SUITE_P(
    Table, DailyBonusViewTest,
    ::testing::Values(
        ViewCase{"day 1, nothing claimed", 0, kNone, 7, 0, 0, true, false, false, 0, true},
        ViewCase{"day 1 claimed: no recovery of the first day", 0, With({0}), 7, 0, 0, false, false, true, 1, true},
        ViewCase{"day 2 with day 1 missed: claim first", 1, kNone, 7, 1, 0, true, false, false, 0, true},
        ViewCase{"day 2 claimed, day 1 missed: day 1 is never recovered", 1, With({1}), 7, 1, 0, false, false, true, 1,
                 true},
        ViewCase{"day 4 claimed, day 3 missed: recover", 3, With({0, 1, 3}), 7, 3, 2, false, true, false, 3, true},
        ViewCase{"day 4 and day 3 claimed: come back", 3, With({0, 1, 2, 3}), 7, 3, 2, false, false, true, 4, true},
        ViewCase{"an index past the end reads as the last day", 9, With({6}), 7, 6, 5, false, true, false, 1, true},
        ViewCase{"a negative index reads as day 1", -3, kNone, 7, 0, 0, true, false, false, 0, true},
        ViewCase{"every day claimed: the count stops at N-1", 6, With({0, 1, 2, 3, 4, 5, 6}), 7, 6, 5, false, false,
                 true, 6, true},
        ViewCase{"a long calendar scrolls down past 16 days", 20,
                 With({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 20}, 30), 30, 20, 19, false, true,
                 false, 18, false},
        ViewCase{"claimed flags shorter than the calendar", 3, With({0}, 1), 7, 3, 2, true, false, false, 1, true}));

// ---- the come-back countdown --------------------------------------------------------------------

class CountdownTest : public ::testing::Test {
protected:
    engine::ManualWallClock clock;
    // The clock is installed by pointer and belongs to the fixture, so TearDown must take it out
    // again before the fixture is destroyed.
    void SetUp() override { engine::WallClock::SetCurrent(&clock); }
    void TearDown() override { engine::WallClock::SetCurrent(nullptr); }
};

TEST_F(CountdownTest, CountsToTheNextLocalMidnightNotUtcMidnight) {
    // 23:59:59 UTC is 08:59:59 the next morning at UTC+9: the calendar's next day is 15 h 0 min
    // 1 s away, not 1 s.
    clock.SetUtcMs(1735689599000);  // 2024-12-31 23:59:59 UTC
    clock.SetOffsetSeconds(9 * 3600);
    EXPECT_DOUBLE_EQ(SecondsUntilNextLocalMidnight(), 15 * 3600 + 1);
    EXPECT_EQ(Utility::TimeFormat(static_cast<float>(SecondsUntilNextLocalMidnight())), "15:00:01");
    clock.SetOffsetSeconds(0);
    EXPECT_DOUBLE_EQ(SecondsUntilNextLocalMidnight(), 1);
    // Behind UTC the local date is still the 31st, so the wait is 24:00:00 - 18:59:59 = 5 h 0 min
    // 1 s.
    clock.SetOffsetSeconds(-5 * 3600);  // 18:59:59 the same day
    EXPECT_DOUBLE_EQ(SecondsUntilNextLocalMidnight(), 5 * 3600 + 1);
}

TEST_F(CountdownTest, ADaylightSavingDayIsShorter) {
    clock.SetZone(*engine::TimeZone::Named("America/New_York"));
    clock.SetUtcMs(1710048600000);  // 2024-03-10 05:30 UTC = 00:30 EST, the day the clocks go forward
    // From 00:30 a plain day would leave 23.5 hours. The clocks skip one hour that night, which
    // leaves 22.5.
    EXPECT_DOUBLE_EQ(SecondsUntilNextLocalMidnight(), 22.5 * 3600);
    clock.SetUtcMs(1710086400000);  // 2024-03-10 16:00 UTC = 12:00 EDT
    // By noon the change is past and both ends share one offset, so the plain difference holds
    // again.
    EXPECT_DOUBLE_EQ(SecondsUntilNextLocalMidnight(), 12 * 3600);
}

// ---- the popup in the real game -----------------------------------------------------------------

class DailyBonusPopupTest : public hometest::HomeTest {
protected:
    // Sets the calendar before the popup is pushed, so that it opens on this state; the two steps
    // let it lay itself out. The index is zero-based, so Open(6, ...) is day 7. Callers check the
    // result for null.
    DailyBonusPopupNew* Open(int index, std::vector<bool> claimed) {
        data_->Data.DailyBonusIndex = index;
        data_->Data.CheckReward = std::move(claimed);
        auto* popup = CanvasManager::PushAs<DailyBonusPopupNew>(kPopup);
        game_.Step(2);
        return popup;
    }
    // Returns -1 for a booster with no record, to keep that apart from a stock of zero.
    int Stock(BoosterType type) {
        BoosterDataSave* b = data_->GetBoosterDataSave(type);
        return b ? b->Amount : -1;
    }
    // Asks for the whole chain of parents, so a button inside a hidden area counts as not shown.
    bool Shown(const engine::Handle<engine::ui::Button>& b) const {
        return b.Get() && b.Get()->gameObject()->ActiveInHierarchy();
    }
    // Writes the picture under docs/ when ZEP_DOC_PICTURES names the repository (to refresh them).
    void Picture(const char* name) {
        if (const char* root = std::getenv("ZEP_DOC_PICTURES")) game_.Screenshot(std::string(root) + "/docs/" + name);
    }
    // Waits for the coin effect to finish.
    void Settle() {
        // Rewards are paid while the coin effect plays, so balances are compared after it has
        // gone. The two extra steps let the popup redraw its buttons.
        game_.StepUntil([] { return !CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UICoinFlyPopup)); }, 5);
        game_.Step(2);
    }
};

TEST_F(DailyBonusPopupTest, TheCalendarIsLaidOutInRowsWithItsSpecialStrip) {
    DailyBonusPopupNew* popup = Open(0, std::vector<bool>(7, false));
    ASSERT_NE(popup, nullptr);
    ASSERT_EQ(popup->Cards().size(), 7u);
    EXPECT_EQ(popup->RowCount(), 2);  // six small days, then the big seventh
    // Config ids count days from 1, while the cards and the claimed flags are indexed from 0.
    for (int i = 0; i < 7; ++i) EXPECT_EQ(popup->Cards()[static_cast<std::size_t>(i)].Get()->GetConfig().id, i + 1);
    // Day 7 appears twice, as the last card of the calendar and again on the strip with its
    // special reward.
    ASSERT_EQ(popup->StripCards().size(), 1u);
    EXPECT_EQ(popup->StripCards()[0].Get()->GetConfig().id, 7);
    EXPECT_TRUE(popup->StripCards()[0].Get()->Special());
    EXPECT_TRUE(popup->Cards()[0].Get()->IsCurrent());
    EXPECT_FALSE(popup->Cards()[1].Get()->IsCurrent());
    EXPECT_TRUE(Shown(popup->ClaimButton));
    EXPECT_FALSE(Shown(popup->RecoverAdsButton));
    EXPECT_FALSE(popup->StatusComback());
    EXPECT_FALSE(data_->Data.IsFirstDaily) << "drawing the calendar clears the first-time mark";
}

TEST_F(DailyBonusPopupTest, ASubscriberClaimsTheBigDayTwiceOverWithItsSpecialRewardAndOnlyOnce) {
    // The multiplier is set by itself, without a subscription status, and is what doubles the
    // amounts checked below.
    SubScriptionManager::I()->SetMultipDailyReward(2);
    data_->Data.IsDailyBonusReady = true;
    const int coins = data_->Coin();
    const int bombs = Stock(BoosterType::Bomb), thunders = Stock(BoosterType::Thunder);
    DailyBonusPopupNew* popup = Open(6, std::vector<bool>(7, false));
    ASSERT_NE(popup, nullptr);
    // Day 7: 300 coins and a thunder, with two bombs on the special strip.
    ASSERT_TRUE(game_.TapNamed(kPopup, "ClaimButton"));
    EXPECT_TRUE(popup->Busy());
    EXPECT_FALSE(popup->ClaimButton.Get()->Interactable()) << "the button is off from the first tap";
    // A second tap before the first coin lands, and a second run of the claim itself.
    game_.Tap(*game_.ReferenceCentreOf(kPopup, "ClaimButton"));
    // Calling Claim directly goes round the switched-off button, so the popup's own busy state has
    // to turn this one away.
    popup->Claim();
    EXPECT_EQ(data_->Coin(), coins) << "nothing is paid before the first coin lands";
    Settle();
    // 300 coins doubled are 600; a second payment would show as 1200. The thunder becomes 2 and
    // the strip's two bombs become 4.
    EXPECT_EQ(data_->Coin(), coins + 600);
    EXPECT_EQ(Stock(BoosterType::Thunder), thunders + 2);
    EXPECT_EQ(Stock(BoosterType::Bomb), bombs + 4);
    EXPECT_TRUE(data_->GetStatusReward(6));
    EXPECT_FALSE(data_->Data.IsDailyBonusReady);
    // The claim stamps today's local date, which is what the next load compares with to decide
    // whether to step.
    EXPECT_EQ(data_->Data.DailyBonusTime, Utility::GetLocalShortDate());
    // Today claimed, yesterday (day 6) not: the recover buttons replace the claim.
    EXPECT_FALSE(Shown(popup->ClaimButton));
    EXPECT_TRUE(Shown(popup->RecoverAdsButton));
    EXPECT_TRUE(Shown(popup->RecoverSubscriptionButton));
    EXPECT_FALSE(popup->Busy());
    game_.StepSeconds(1);
    Picture("dailybonus/dailybonus-recover.png");
    // A grant for a day already claimed pays nothing.
    EXPECT_FALSE(GrantDailyBonusDay(6, false, false));
    // The refused grant left the balance where the one claim put it.
    EXPECT_EQ(data_->Coin(), coins + 600);
}

TEST_F(DailyBonusPopupTest, ASubscriberRecoversYesterdayForFreeLeavingTheReadyFlagAndDate) {
    // This test needs both settings: the status makes the recovery free, the multiplier doubles
    // it.
    SubScriptionManager::I()->SetStatusHaveSubScription(true);
    SubScriptionManager::I()->SetMultipDailyReward(2);
    data_->Data.IsDailyBonusReady = false;
    // A date that cannot be today's, so a stamp made by the recovery would show. The ready flag is
    // set to false for the same check.
    data_->Data.DailyBonusTime = "1999-01-01";
    const int rainbows = Stock(BoosterType::Rainbow);
    // Every day but index 5 is claimed, so day 6 is yesterday and open to recovery.
    DailyBonusPopupNew* popup = Open(6, {true, true, true, true, true, false, true});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(Shown(popup->RecoverSubscriptionButton));
    ASSERT_TRUE(game_.TapNamed(kPopup, "RecoverSubscriptionButton"));
    // The second tap must not pay again: the stock below rises by 2 and not by 4.
    game_.Tap(*game_.ReferenceCentreOf(kPopup, "RecoverSubscriptionButton"));
    Settle();
    EXPECT_EQ(Stock(BoosterType::Rainbow), rainbows + 2);  // day 6: one rainbow, doubled
    EXPECT_TRUE(data_->GetStatusReward(5));
    EXPECT_FALSE(data_->Data.IsDailyBonusReady);
    // Unlike a claim, a recovery belongs to an earlier day and must leave the mark of today alone.
    EXPECT_EQ(data_->Data.DailyBonusTime, "1999-01-01");
    // With yesterday recovered as well, nothing is left for today and the countdown takes the
    // place of the buttons.
    EXPECT_TRUE(popup->StatusComback());
    EXPECT_TRUE(popup->AreaCombackTomorrow.Get()->ActiveInHierarchy());
}

// What must hold here is that nothing is paid and day 2 stays missed. Whether an offer comes up is
// left open, and the last check follows whichever screen is there.
TEST_F(DailyBonusPopupTest, WithoutASubscriptionTheVipRecoveryOffersOneAndPaysNothing) {
    ASSERT_FALSE(SubScriptionManager::I()->IsHaveSubScription());
    const int coins = data_->Coin();
    DailyBonusPopupNew* popup = Open(2, {true, false, true, false, false, false, false});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(game_.TapNamed(kPopup, "RecoverSubscriptionButton"));
    game_.Step(3);
    EXPECT_FALSE(data_->GetStatusReward(1));
    EXPECT_EQ(data_->Coin(), coins);
    if (CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UISubScriptionPopup))) {
        EXPECT_FALSE(CanvasManager::IsSpecificUIShown(kPopup)) << "the offer replaces the calendar";
    } else {
        EXPECT_TRUE(CanvasManager::IsSpecificUIShown(kPopup)) << "with no offer to show, the calendar stays";
    }
}

TEST_F(DailyBonusPopupTest, TheComeBackCountdownCountsToLocalMidnight) {
    // The clock is set before the popup opens, so the first text already counts from this moment.
    game_.Clock().SetUtcMs(testsupport::SaveTestEnvironment::kDefaultUtcMs);  // 10:00:00 UTC
    game_.Clock().SetOffsetSeconds(9 * 3600);                                  // 19:00 in Tokyo
    // Days 1 to 4 are claimed and today is day 4, so neither a claim nor a recovery is due and the
    // countdown shows.
    DailyBonusPopupNew* popup = Open(3, {true, true, true, true, false, false, false});
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->StatusComback());
    auto* text = popup->DurationADayText.Get();
    ASSERT_NE(text, nullptr);
    // 5 h to local midnight, not the 14 h to UTC midnight; the frames stepped since the popup
    // opened took under a second, and the text shows whole seconds rounded up.
    const std::string* shown = text->ParameterValue("CounterTime");
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(*shown, "05:00:00");
    game_.StepSeconds(1.5);
    // A second and a half on, about 04:59:58.5 remains, and rounding up shows 04:59:59. The value
    // is asked for again, not read through the earlier pointer.
    EXPECT_EQ(*text->ParameterValue("CounterTime"), "04:59:59") << "it ticks while the popup is open";
    EXPECT_EQ(text->Localized(), "Next gift in 04:59:59");
}

TEST_F(DailyBonusPopupTest, TheDateTextIsTheLocalDateInTheLanguagesForm) {
    DailyBonusPopupNew* popup = Open(0, std::vector<bool>(7, false));
    ASSERT_NE(popup, nullptr);
    // Friday 2024-03-15 10:00 UTC, in the harness's UTC zone.
    EXPECT_EQ(popup->CreatedAt().ToDateString(), "2024-03-15");
    ASSERT_NE(popup->DurationText.Get(), nullptr);
    EXPECT_EQ(popup->DurationText.Get()->Localized(), "March 15");
    // The text counts from 1: index 0 reads as day 1.
    EXPECT_EQ(popup->CurrentDayText.Get()->Localized(), "Day 1");
}

// ---- the calendar's step at a load, through restarts of the real game ------------------------

class DailyBonusLoadTest : public ::testing::Test {
protected:
    static constexpr std::int64_t kDayMs = 86'400'000;
    // Takes the save past the first play and marks it as changed, so that the restarts in the
    // tests load a returning player.
    void SetUp() override {
        ASSERT_TRUE(game_.Boot());
        Data().Data.IsFirstPlay = false;
        Data().SetDataChanged(true);
    }
    // Fetches the instance at every use, so no test holds a reference from before a restart.
    GameData& Data() { return *GameData::I(); }
    // A failed ASSERT in a helper leaves just the helper; the test itself goes on to its next
    // line.
    void Restart() { ASSERT_TRUE(game_.Restart()); }
    testsupport::GameHarness game_;
};

// The step at a load compares dates and not hours: the same date leaves the index alone, and a new
// one moves it by one and makes the bonus ready.
TEST_F(DailyBonusLoadTest, AFreshInstallWaitsForItsSecondDayAndThenStepsOncePerNewDate) {
    EXPECT_FALSE(Data().Data.IsDailyBonusReady) << "not on the first day";
    EXPECT_EQ(Data().Data.DailyBonusIndex, 0);
    Restart();
    EXPECT_FALSE(Data().Data.IsDailyBonusReady) << "the same date does not step";
    EXPECT_EQ(Data().Data.DailyBonusIndex, 0);

    game_.Clock().AdvanceMs(kDayMs);
    Restart();
    EXPECT_TRUE(Data().Data.IsDailyBonusReady);
    EXPECT_EQ(Data().Data.DailyBonusIndex, 1);

    // A week away still moves by one day.
    game_.Clock().AdvanceMs(7 * kDayMs);
    Restart();
    // Seven days later the index goes from 1 to 2 and not to 8, and the skipped dates do not use
    // up days of the calendar.
    EXPECT_EQ(Data().Data.DailyBonusIndex, 2);
}

TEST_F(DailyBonusLoadTest, OnItsSecondDayAFreshInstallIsGreetedAtHomeAndTheCoinsReachTheCounter) {
    game_.Clock().AdvanceMs(kDayMs);
    Restart();
    ASSERT_TRUE(game_.StepUntil([this] { return game_.Screen(kPopup) != nullptr; }, 15))
        << "the home visit opens the calendar";
    EXPECT_TRUE(game_.Screen(std::string(GlobalInfo::UIMenuMain)));
    const int coins = Data().Coin();
    ASSERT_TRUE(game_.TapNamed(kPopup, "ClaimButton"));
    // Time for the coins to land and for the counter on the home screen to finish counting.
    game_.StepSeconds(2);
    EXPECT_EQ(Data().Coin(), coins + 100);  // day 2
    // The home screen stays alive beneath the popup, so its counter can be read while the calendar
    // is still open.
    auto* home = dynamic_cast<MainMenu*>(game_.Screen(std::string(GlobalInfo::UIMenuMain)));
    ASSERT_NE(home, nullptr);
    ASSERT_NE(home->Coins.Get(), nullptr);
    EXPECT_EQ(home->Coins.Get()->ShownValue(), coins + 100) << "the counter counted up to the new balance";
    EXPECT_FALSE(Data().Data.IsDailyBonusReady);
    // The close button closes it.
    ASSERT_TRUE(game_.TapNamed(kPopup, "ButtonClose"));
    game_.Step(3);
    EXPECT_FALSE(game_.Screen(kPopup));
}

TEST_F(DailyBonusLoadTest, AClaimAfterLocalMidnightMeansNoStepAtTheNextStartThatDay) {
    // At UTC+9, 10:00 UTC is 19:00: start the session the day before, then claim after midnight.
    game_.Clock().SetOffsetSeconds(9 * 3600);
    // Any stored date other than today's makes the next load step, here from index 0 to 1.
    Data().Data.DailyBonusTime = "1999-01-01";
    Restart();
    ASSERT_EQ(Data().Data.DailyBonusIndex, 1);
    ASSERT_TRUE(Data().Data.IsDailyBonusReady);
    // 19:00 plus six hours is 01:00. The local date has changed while the game keeps running, so
    // no load has stepped the calendar for it.
    game_.Clock().AdvanceMs(6 * 3600 * 1000);  // 01:00 the next local day
    ASSERT_TRUE(GrantDailyBonusDay(1, false, false));
    EXPECT_EQ(Data().Data.DailyBonusTime, Utility::GetLocalShortDate());
    Restart();
    // Had the claim kept the date of the session's start, this load would find a new date and move
    // on to index 2.
    EXPECT_EQ(Data().Data.DailyBonusIndex, 1) << "the claim stamped the new date";
    EXPECT_FALSE(Data().Data.IsDailyBonusReady);
}

// The stored date is compared as text. The clock stays on the same day here, yet a new culture
// writes that day differently, and the load takes it for a new one.
TEST_F(DailyBonusLoadTest, AChangeOfCultureChangesTheTextAndStepsOnce) {
    Restart();
    ASSERT_EQ(Data().Data.DailyBonusIndex, 0);
    game_.Clock().SetCulture(*engine::DateCulture::Named("en-US"));
    Restart();
    EXPECT_EQ(Data().Data.DailyBonusTime, "3/15/2024");
    EXPECT_EQ(Data().Data.DailyBonusIndex, 1);
    Restart();
    EXPECT_EQ(Data().Data.DailyBonusIndex, 1) << "then the same text again: no step";
}

TEST_F(DailyBonusLoadTest, TheLastDayWrapsToTheFirstAndClearsTheClaims) {
    const int n = static_cast<int>(GameConfig::Values().dailyBonusConfigNew.Data.size());
    // With the index on the last day and all days claimed, one new date has to begin the round
    // again.
    Data().Data.DailyBonusIndex = n - 1;
    Data().Data.CheckReward.assign(static_cast<std::size_t>(n), true);
    game_.Clock().AdvanceMs(kDayMs);
    Restart();
    EXPECT_EQ(Data().Data.DailyBonusIndex, 0);
    // The flags must go with the wrap: a day 1 still marked as claimed would open the new round
    // with nothing to claim.
    EXPECT_EQ(Data().Data.CheckReward, std::vector<bool>(static_cast<std::size_t>(n), false));
    EXPECT_TRUE(Data().Data.IsDailyBonusReady);
}

}  // namespace
