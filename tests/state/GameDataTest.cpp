/*
 * Pins down how GameData changes the player's progress record. A test starts from a freshly loaded
 * record with the changed mark cleared, calls methods on data, then compares the stored fields in
 * data->Data with expected values. Side effects are checked beside them: the static change events,
 * the lists filled by the fixture's tracking hooks, the changed mark, and errors caught by a
 * LogCapture. Where setup steps may have marked the record, a test clears the mark again before
 * the step it measures. Time comes from the fixture's clock, which tests advance by hand.
 */
#include "tests/state/GameDataTestSupport.h"

#include "framework/utility/Utility.h"

#include "engine/core/Log.h"

using game::BoosterType;
using game::ChestDataSave;

namespace {

// GoogleTest builds a new fixture object for each TEST_F, so the load in the constructor gives
// every test its own fresh record. The base constructor has already filled the tuning by then,
// which the load depends on.
class GameDataTest : public gametest::GameDataFixture {
protected:
    GameDataTest() { LoadFresh(); }
};

TEST_F(GameDataTest, CoinEarnAndSpendChangeTheBalanceRaiseTheEventAndReportTheReason) {
    int raised = 0;
    // The handler refers to a local, so it must not be raised after the test body ends; the
    // fixture's destructor empties the event.
    game::GameData::OnCoinChanged.Add([&] { ++raised; });
    data->CoinEarn(120, game::GameData::CoinReason::Daily);
    EXPECT_EQ(data->Coin(), 120);
    EXPECT_TRUE(data->DataChanged());
    data->CoinSpend(300, game::GameData::CoinReason::Booster(BoosterType::Rainbow));
    EXPECT_EQ(data->Coin(), -180);  // no lower bound: callers check the balance
    data->SetCoin(5);
    EXPECT_EQ(data->Coin(), 5);
    // SetCoin raises the event like the other two calls, but the tracked list below has no entry
    // for it: setting a balance carries no reason to report.
    EXPECT_EQ(raised, 3);
    EXPECT_EQ(tracked, (std::vector<std::pair<std::string, int>>{{"earn daily", 120}, {"spend booster_rainbow", 300}}));
}

TEST_F(GameDataTest, BoosterStockFollowsTheCatalogueAndUnknownKindsChangeNothing) {
    ASSERT_EQ(data->Data.Boosters.size(), 4u);
    std::vector<BoosterType> changed;
    game::GameData::OnBoosterChanged.Add([&](BoosterType t) { changed.push_back(t); });
    data->AddBooster(BoosterType::Thunder, 2);
    data->AddBooster(BoosterType::Thunder, 3);
    EXPECT_EQ(data->GetBoosterDataSave(BoosterType::Thunder)->Amount, 5);
    data->SetBoosterAmount(BoosterType::Bomb, 1);
    EXPECT_EQ(data->GetBoosterDataSave(BoosterType::Bomb)->Amount, 1);

    // Clears the mark left by the valid changes above, so the check below covers the unknown kinds
    // alone.
    data->SetDataChanged(false);
    engine::LogCapture log;
    data->AddBooster(BoosterType::Random, 1);
    data->SetBoosterAmount(BoosterType::None, 1);
    EXPECT_EQ(data->GetBoosterDataSave(BoosterType::Random), nullptr);
    // Three calls use a kind the catalogue lacks, the add, the set and the lookup, and together
    // they log three errors.
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 3);
    EXPECT_TRUE(log.Contains("Booster does not exist"));
    EXPECT_FALSE(data->DataChanged());
    EXPECT_EQ(changed, (std::vector<BoosterType>{BoosterType::Thunder, BoosterType::Thunder, BoosterType::Bomb}));
}

// MaxLevelPlayed is a zero-based index, so 5 means level 6, where Bomb unlocks. At 11 Bomb,
// Rainbow and Thunder are open with stocks of 2, 1 and 1; Rainbow and Thunder tie and the later
// catalogue entry wins. Laser holds 0 and would be the minimum if locked boosters were not
// skipped.
TEST_F(GameDataTest, MinUnlockedBoosterSkipsLockedOnesAndPrefersTheLaterOnATie) {
    EXPECT_EQ(data->GetMinBoosterDataUnlocked(), nullptr);  // level 1: nothing unlocked
    data->Data.MaxLevelPlayed = 5;                             // level 6 reached: Bomb
    ASSERT_NE(data->GetMinBoosterDataUnlocked(), nullptr);
    EXPECT_EQ(data->GetMinBoosterDataUnlocked()->Type, BoosterType::Bomb);
    data->Data.MaxLevelPlayed = 11;  // Bomb, Rainbow, Thunder
    data->SetBoosterAmount(BoosterType::Bomb, 2);
    data->SetBoosterAmount(BoosterType::Rainbow, 1);
    data->SetBoosterAmount(BoosterType::Thunder, 1);
    data->SetBoosterAmount(BoosterType::Laser, 0);  // still locked
    EXPECT_EQ(data->GetMinBoosterDataUnlocked()->Type, BoosterType::Thunder);
}

// UnlockNextLevel(n) opens level n + 1 and returns whether that was new. When the new maximum
// reaches the tracked value it is reported and the target moves on by 100: from 98 the maximum
// becomes 99, 99 is reported and the next target is 199. After index 9999 there is no level to
// open, so the result is false although the maximum still becomes 10000.
TEST_F(GameDataTest, UnlockNextLevelTable) {
    struct Case {
        const char* name;
        int unlockedUpTo;  // levels 0..n unlocked before
        int maxBefore;
        int nextTracked;
        int current;
        bool result;
        int maxAfter;
        int nextTrackedAfter;
        std::vector<int> reported;
    } cases[] = {
        {"frontier", 3, 3, 99, 3, true, 4, 99, {}},
        {"successor already open", 5, 5, 99, 2, false, 5, 99, {}},
        {"tracked milestone", 98, 98, 99, 98, true, 99, 199, {99}},
        {"last level", 9999, 9999, 10099, 9999, false, 10000, 10099, {}},
        {"one short of a milestone", 97, 97, 99, 97, true, 98, 99, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one fixture, so each reloads the record, which also clears the changed
        // mark. The reported stages live in the fixture, outside the record, and need their own
        // clearing.
        LoadFresh();
        maxStages.clear();
        for (int i = 0; i <= c.unlockedUpTo; ++i) data->Data.Levels[static_cast<std::size_t>(i)].IsUnlocked = true;
        data->Data.MaxLevelPlayed = c.maxBefore;
        data->Data.NextValueTrackMaxLevelPlayed = c.nextTracked;
        EXPECT_EQ(data->UnlockNextLevel(c.current), c.result);
        EXPECT_EQ(data->MaxLevelPlayed(), c.maxAfter);
        EXPECT_EQ(data->Data.NextValueTrackMaxLevelPlayed, c.nextTrackedAfter);
        EXPECT_EQ(maxStages, c.reported);
        // The mark follows the return value, so even the last level, whose maximum moves, leaves
        // the record unmarked.
        EXPECT_EQ(data->DataChanged(), c.result);
    }
}

TEST_F(GameDataTest, UnlockingALevelOpensEveryLevelBelowIt) {
    // Leaves a gap below the level being finished. Unlocking from 7 opens 8 and must close this
    // gap too, while 9 stays locked.
    data->Data.Levels[5].IsUnlocked = false;
    EXPECT_TRUE(data->UnlockNextLevel(7));
    for (int i = 0; i <= 8; ++i) EXPECT_TRUE(data->Data.Levels[static_cast<std::size_t>(i)].IsUnlocked) << i;
    EXPECT_FALSE(data->Data.Levels[9].IsUnlocked);
    EXPECT_EQ(data->MaxLevelPlayed(), 8);
}

TEST_F(GameDataTest, StarsAndScoresOnlyRiseAndDoNotMarkTheRecord) {
    EXPECT_TRUE(data->UpdateLevelStar(3, 2));
    EXPECT_FALSE(data->UpdateLevelStar(3, 2));
    EXPECT_FALSE(data->UpdateLevelStar(3, 1));
    EXPECT_EQ(data->Data.Levels[3].Stars, 2);
    EXPECT_TRUE(data->UpdateLevelScore(3, 900));
    EXPECT_FALSE(data->UpdateLevelScore(3, 899));
    EXPECT_FALSE(data->DataChanged());
    engine::LogCapture log;
    // Valid level indexes end at 9999, so 10000 is the first one out of range.
    EXPECT_FALSE(data->UpdateLevelStar(10000, 3));  // outside the list: logged, nothing else
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

// The frontier is the level equal to MaxLevelPlayed, here 4. A win on level 2 is ignored, two wins
// on 4 give a streak of 2, and a loss there resets the wins to 0 and starts the losing streak at
// 1.
TEST_F(GameDataTest, StreaksCountOnlyAtTheFrontier) {
    data->Data.MaxLevelPlayed = 4;
    data->UpdateStreakWinLose(2, true);
    EXPECT_EQ(data->Data.StreakWin, 0);
    data->UpdateStreakWinLose(4, true);
    data->UpdateStreakWinLose(4, true);
    EXPECT_EQ(data->Data.StreakWin, 2);
    data->UpdateStreakWinLose(4, false);
    EXPECT_EQ(data->Data.StreakWin, 0);
    EXPECT_EQ(data->Data.StreakLose, 1);
}

// A chest holds the current value and the start and end of its window. With a step of 5 the start
// is the value rounded down to a multiple of 5, so 7 gives 5 to 10 and 10 already opens 10 to 15.
// The case of -3 needs rounding towards minus infinity, giving -5 to 0; C++ integer division alone
// would round to 0.
TEST_F(GameDataTest, LevelChestOverrideTable) {
    struct Case {
        int value;
        ChestDataSave chest;
    } cases[] = {{7, {7, 5, 10}}, {10, {10, 10, 15}}, {0, {0, 0, 5}}, {4, {4, 0, 5}}, {-3, {-3, -5, 0}}};
    for (const auto& c : cases) {
        int raised = 0;
        // Handlers from earlier passes refer to a counter that no longer exists, so they must go
        // before the next override raises the event.
        game::GameData::OnChestChanged.Clear();
        // A star event would add 100, so a total of 1 proves exactly one level event and no star
        // event.
        game::GameData::OnChestChanged.Add([&](bool level) { raised += level ? 1 : 100; });
        data->OverrideLevelChestProgress(c.value);
        EXPECT_EQ(*data->Data.LevelChest, c.chest) << c.value;
        EXPECT_EQ(raised, 1);
    }
}

TEST_F(GameDataTest, ChestRules) {
    EXPECT_EQ(*data->Data.LevelChest, ChestDataSave(1, 1, 5));
    EXPECT_EQ(*data->Data.StarChest, ChestDataSave(0, 0, 30));
    EXPECT_FALSE(data->HasChestReward());

    std::vector<bool> raised;
    game::GameData::OnChestChanged.Add([&](bool level) { raised.push_back(level); });
    // The fresh level chest starts at 1, so four steps bring it to its end of 5, and reaching the
    // end is enough for a reward.
    for (int i = 0; i < 4; ++i) data->AddLevelChestProgress();
    EXPECT_EQ(data->Data.LevelChest->Current, 5);
    EXPECT_TRUE(data->HasChestReward());

    // Claimed at max level 12 (13 levels open): the next window is 10..15.
    data->Data.MaxLevelPlayed = 12;
    data->SetNextLevelChestProgress();
    EXPECT_EQ(*data->Data.LevelChest, ChestDataSave(13, 10, 15));
    EXPECT_FALSE(data->HasChestReward());

    // One star more than the 30 needed; the surplus is dropped, as the next star chest starts at
    // 0.
    data->AddStarChestProgress(31);
    EXPECT_TRUE(data->HasChestReward());
    data->SetNextStarChestProgress();
    EXPECT_EQ(*data->Data.StarChest, ChestDataSave(0, 0, 30));
    data->OverrideStarChestProgress(12);
    EXPECT_EQ(*data->Data.StarChest, ChestDataSave(12, 0, 30));
    // Four level steps and the next level window raise true five times; the star step, the next
    // star chest and the star override raise false.
    EXPECT_EQ(raised, (std::vector<bool>{true, true, true, true, true, false, false, false}));
    EXPECT_TRUE(data->DataChanged());
}

// A guest name is the six characters of the prefix plus nine digits, which fills the limit of 15
// exactly. The second read must return the same number, so the name is kept after it is first made
// up.
TEST_F(GameDataTest, UserNameIsAGuestNameUntilSetAndIsCutTo15Characters) {
    const std::string guest = data->UserName();
    ASSERT_EQ(guest.size(), 15u);
    EXPECT_EQ(guest.rfind("Guest_", 0), 0u);
    const long number = std::stol(guest.substr(6));
    EXPECT_GE(number, 100000000);
    EXPECT_LE(number, 999999999);
    EXPECT_FALSE(data->DataChanged());  // written with the next save anyway
    EXPECT_EQ(data->UserName(), guest);

    data->SetUserName("ABCDEFGHIJKLMNO");  // 15
    EXPECT_EQ(data->UserName(), "ABCDEFGHIJKLMNO");
    data->SetUserName("ABCDEFGHIJKLMNOP");  // 16
    EXPECT_EQ(data->UserName(), "ABCDEFGHIJKLMNO");
    EXPECT_TRUE(data->DataChanged());
    // Cut by characters, never inside one.
    data->SetUserName("\xE3\x81\x82\xE3\x81\x84\xE3\x81\x86\xE3\x81\x88\xE3\x81\x8A"
                      "\xE3\x81\x8B\xE3\x81\x8D\xE3\x81\x8F\xE3\x81\x91\xE3\x81\x93"
                      "\xE3\x81\x95\xE3\x81\x97\xE3\x81\x99\xE3\x81\x9B\xE3\x81\x9D\xE3\x81\x9F");
    // The text has 16 characters of three UTF-8 bytes each. Keeping 15 of them leaves 45 bytes,
    // whereas a limit counted in bytes would keep only five.
    EXPECT_EQ(data->UserName().size(), 45u);
}

TEST_F(GameDataTest, AvatarRules) {
    std::vector<int> raised;
    game::GameData::OnAvatarChanged.Add([&](const game::AvatarConfigItem* item) { raised.push_back(item ? item->ID : -1); });
    // The test catalogue has IDs 0 to 24, so 30 is refused: the stored ID stays at -1, no event is
    // raised and the record is not marked.
    data->SetCurrentAvatarID(30);
    EXPECT_EQ(data->Data.CurrentAvatarID, -1);
    EXPECT_FALSE(data->DataChanged());
    data->SetCurrentAvatarID(20);
    EXPECT_EQ(data->Data.CurrentAvatarID, 20);
    EXPECT_TRUE(data->DataChanged());
    EXPECT_EQ(raised, (std::vector<int>{20}));

    // Without a subscription an epic avatar is replaced by a common one.
    data->CheckAvatarEpicStatus();
    EXPECT_GE(data->Data.CurrentAvatarID, 0);
    EXPECT_LT(data->Data.CurrentAvatarID, 15);

    LoadFresh();
    // With no avatar chosen yet, asking for the current one yields a common avatar, and doing so
    // does not mark the record.
    const game::AvatarConfigItem* first = data->CurrentAvatar();
    ASSERT_NE(first, nullptr);
    EXPECT_LT(first->ID, 15);
    EXPECT_FALSE(data->DataChanged());

    data->UpdateListStatusAvatar();
    ASSERT_EQ(data->Data.StatusAvatars.size(), 25u);
    EXPECT_FALSE(data->GetStatusAvatar(14)->IsLocked);
    EXPECT_TRUE(data->GetStatusAvatar(15)->IsLocked);
    EXPECT_EQ(data->GetStatusAvatar(99), nullptr);
}

TEST_F(GameDataTest, BundlesNeverLoseTheTwoPermanentOnes) {
    ASSERT_EQ(data->GetListShowBundle().size(), 5u);
    // Cleared so that the check below covers just the three removals that must have no effect: two
    // permanent bundles and an unknown name.
    data->SetDataChanged(false);
    data->RemoveShowBundle("Legendary Bundle");
    data->RemoveShowBundle("Superior Bundle");
    data->RemoveShowBundle("No Such Bundle");
    EXPECT_EQ(data->GetListShowBundle().size(), 5u);
    EXPECT_FALSE(data->DataChanged());
    data->RemoveShowBundle("Pop Bundle");
    EXPECT_EQ(data->GetListShowBundle(),
              (std::vector<std::string>{"Starter Bundle", "Greate Bundle", "Superior Bundle", "Legendary Bundle"}));
    EXPECT_TRUE(data->DataChanged());
}

// GetPurchaseTime returns how often a pack was bought, not when. LastTimePurchase holds the moment
// of the latest purchase, so it shows the clock after the one-minute advance.
TEST_F(GameDataTest, PurchasesCountPerPackAndStampTheTime) {
    EXPECT_TRUE(data->IsFreeUser());
    data->PurchasePackage("Coin Pack 1");
    env.Clock().AdvanceMs(60'000);
    data->PurchasePackage("Coin Pack 1");
    EXPECT_EQ(data->GetPurchaseTime("Coin Pack 1"), 2);
    EXPECT_EQ(data->GetPurchaseTime("Coin Pack 2"), 0);
    EXPECT_FALSE(data->IsFreeUser());
    EXPECT_EQ(data->Data.LastTimePurchase, "2024-03-15 10:01:00");
}

TEST_F(GameDataTest, TimersAreUtcTexts) {
    // The argument is a wait in seconds: 3600 from the clock's 10:00:00 gives 11:00:00.
    data->UseFreeCasino(3600);
    EXPECT_EQ(data->Data.NextCasinoTime, "2024-03-15 11:00:00");
    EXPECT_EQ(data->NextCasinoTime().ToString(), "2024-03-15 11:00:00");
    data->Data.IsWeekendPackReady = true;
    data->UseWeekendBundle();
    EXPECT_EQ(data->Data.LastWeekendPackTime, "2024-03-15 10:00:00");
    EXPECT_FALSE(data->Data.IsWeekendPackReady);
}

TEST_F(GameDataTest, DailyClaimsAndRangeChecks) {
    ASSERT_EQ(data->GetListCheckReward().size(), 7u);
    data->SetStatusReward(2);
    EXPECT_TRUE(data->GetStatusReward(2));
    engine::LogCapture log;
    // The calendar has days 0 to 6. Reading day 7 and setting day -1 each fall outside it; they
    // log an error, and the read answers false.
    EXPECT_FALSE(data->GetStatusReward(7));
    data->SetStatusReward(-1);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 2);
    data->ResetStatusReward();
    EXPECT_FALSE(data->GetStatusReward(2));
}

TEST_F(GameDataTest, PlayDaysCountTheUtcDayOfTheYear) {
    EXPECT_EQ(data->DayPlayed(), 0);
    // The stamp is the year times 1000 plus the day of the year: 31 + 29 + 15 is day 75 of 2024. A
    // fresh record is already stamped with today but counts no day played.
    EXPECT_EQ(data->Data.DayPlayInYear, 2024075);
    data->SetDataChanged(false);
    data->CheckDay();
    EXPECT_FALSE(data->DataChanged());
    // The clock stood at 10:00, so 14 hours bring it exactly to 00:00 on the next date.
    env.Clock().AdvanceMs(14LL * 3600 * 1000);  // past UTC midnight
    data->CheckDay();
    EXPECT_EQ(data->DayPlayed(), 1);
    EXPECT_TRUE(data->DataChanged());
}

// The whole UTC date decides a new play day, not the day of the year alone; a stamp written as the
// day of the year alone is read as that day.
TEST_F(GameDataTest, APlayDayIsTheWholeUtcDate) {
    struct Case {
        const char* name;
        int stored;
        // Counted from 2024-03-15, not from the previous case.
        std::int64_t advanceDays;
        int daysCounted;
    };
    // Today is 2024-03-15, day 75 of a leap year; 366 days later is 2025-03-16, day 75 again.
    const Case cases[] = {
        {"same day", 2024075, 0, 0},
        {"next day", 2024075, 1, 1},
        {"a year away on the same day of the year", 2024075, 366, 1},
        {"stored as the day of the year, same day", 75, 0, 0},
        {"stored as the day of the year, another day", 74, 0, 1},
        {"never stored", -1, 0, 1},
    };
    // The clock keeps its position between cases, so each moves it by the difference only. After
    // the case at 366 days the next one moves it back by 366.
    std::int64_t advanced = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        env.Clock().AdvanceMs((c.advanceDays - advanced) * 24LL * 3600 * 1000);
        advanced = c.advanceDays;
        data->Data.DayPlayInYear = c.stored;
        data->Data.DayPlayed = 10;
        data->CheckDay();
        EXPECT_EQ(data->DayPlayed(), 10 + c.daysCounted);
        // The stamp ends in the full form even when no day is counted, so a stored 75 becomes
        // 2024075.
        EXPECT_EQ(data->Data.DayPlayInYear, game::GameData::PlayDayStamp(game::Utility::GetCurrentDate()));
    }
}

TEST_F(GameDataTest, TeamOpensWithTheTwentyFirstLevel) {
    EXPECT_FALSE(data->IsUnlockTeam());
    // Indexes start at 0, so finishing 19 opens index 20, the twenty-first level.
    data->UnlockNextLevel(19);
    EXPECT_TRUE(data->IsUnlockTeam());
}

TEST_F(GameDataTest, ConsentFlagsMarkTheRecord) {
    EXPECT_FALSE(data->IsPolicyAccepted());
    data->SetIsPolicyAccepted(true);
    EXPECT_EQ(data->Data.IsPolicyAccepted, 1);
    EXPECT_TRUE(data->IsPolicyAccepted());
    // The value does not fit in 32 bits, so this also fails if the field or its accessors are
    // narrowed.
    data->SetDurationToReturnAttCheck(133549704000000000);
    EXPECT_EQ(data->DurationToReturnAttCheck(), 133549704000000000);
    EXPECT_TRUE(data->DataChanged());
}

}  // namespace
