// The game's event vocabulary: level start and end, boosters, the tutorial step rule, the
// milestones, purchases, coins and the advert overrides.

#include "TrackingTestSupport.h"

#include "monetisation/ads/AdsManager.h"
#include "services/evaluate/EvaluateUserManager.h"

#include <gtest/gtest.h>

namespace {

using game::GameTracking;
using game::TrackingParams;
using trackingtest::KitValue;
using trackingtest::ParameterNames;
using Info = GameTracking::LevelTrackingInfo;
using Names = std::vector<std::string>;

// The modes are cast from their numbers. The level start test below pins the texts they are
// reported as: 0 is "story" and 1 is "challenge".
const game::PlayingMode kNormal = static_cast<game::PlayingMode>(0);
const game::PlayingMode kChallenge = static_cast<game::PlayingMode>(1);

// Gives each test a player whose highest level played is 41 on day 3, and a ready hub. The numbers
// 42 and 3 expected in the tests below come from here.
class Vocabulary : public trackingtest::TrackingFixture {
protected:
    Vocabulary() {
        MakeGameData(/*maxLevelPlayed=*/41, /*dayPlayed=*/3);
        // The player's data exists before the hub gets ready. Start-up events must be gone after
        // this call, because some tests compare the complete event list.
        ReadyHub();
    }
};

TEST_F(Vocabulary, LevelStartCarriesTheStandardLevelTheModeAndTheRequiredInformation) {
    // The provider is asked when an event is built, so replacing it between two level starts
    // changes the next event.
    GameTracking::TeamNameProvider = [] { return std::string("Blue Whales"); };
    Info info;
    info.mode = kNormal;
    info.stage = 12;
    GameTracking::TrackingPlay(info);

    const auto* e = Last("level_start");
    ASSERT_NE(e, nullptr);
    // The order is part of the check: the level entries, then the required information (max_stage,
    // user_day, user_type), then the team, and the hub's identifiers at the end.
    EXPECT_EQ(ParameterNames(*e), (Names{"level", "level_mode", "sub_level", "max_stage", "user_day", "user_type",
                                         "team_name", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::int64_t>(e, "level"), 12);
    EXPECT_EQ(KitValue<std::string>(e, "level_mode"), "story");
    EXPECT_EQ(KitValue<std::int64_t>(e, "sub_level"), 0);
    // The value is one above the highest level played: 41 played gives 42. It does not depend on
    // stage 12, which is being started.
    EXPECT_EQ(KitValue<std::int64_t>(e, "max_stage"), 42);
    EXPECT_EQ(KitValue<std::int64_t>(e, "user_day"), 3);
    EXPECT_EQ(KitValue<std::string>(e, "user_type"), "free");
    EXPECT_EQ(KitValue<std::string>(e, "team_name"), "Blue Whales");

    auto& prefs = engine::PreferenceStore::Main();
    // A level start also stores level, highest level and mode. The framework's events read these
    // preferences later, for instance the revenue event for its "level" and "level_mode".
    EXPECT_EQ(prefs.GetInt(game::TrackingManager::FIREBASE_LEVEL_PLAYERPREFS), 12);
    EXPECT_EQ(prefs.GetInt(game::TrackingManager::FIREBASE_MAXLEVEL_PLAYERPREFS), 12);
    EXPECT_EQ(prefs.GetString(game::TrackingManager::FIREBASE_MODE_PLAYERPREFS), "story");

    // A lower level in another mode, outside any team: the highest level started stays.
    GameTracking::TeamNameProvider = [] { return std::string(); };
    info.mode = kChallenge;
    info.stage = 3;
    GameTracking::TrackingPlay(info);
    e = Last("level_start");
    EXPECT_EQ(KitValue<std::string>(e, "level_mode"), "challenge");
    // An empty team name is sent as "0", so the entry is present for players without a team too.
    EXPECT_EQ(KitValue<std::string>(e, "team_name"), "0");
    // The current level follows each start, even downwards from 12 to 3, while the highest level
    // only rises.
    EXPECT_EQ(prefs.GetInt(game::TrackingManager::FIREBASE_LEVEL_PLAYERPREFS), 3);
    EXPECT_EQ(prefs.GetInt(game::TrackingManager::FIREBASE_MAXLEVEL_PLAYERPREFS), 12);
    EXPECT_EQ(prefs.GetString(game::TrackingManager::FIREBASE_MODE_PLAYERPREFS), "challenge");
}

TEST_F(Vocabulary, LevelEndCarriesTheResultBoostersAndWhatWasLeft) {
    Info info;
    info.mode = kNormal;
    info.stage = 5;
    // The laser is used before the bombs on purpose: the expected text "bomb,bomb,laser" shows a
    // fixed order by type, with one word for each use, and not the order of use.
    info.UseBooster(game::BoosterType::Laser);
    info.UseBooster(game::BoosterType::Bomb);
    info.UseBooster(game::BoosterType::Bomb);
    info.UseBooster(game::BoosterType::Random);  // not a booster ball
    // The retry flag is reported as the number 1 under "revive", not as a boolean.
    info.is_retry = true;
    info.play_time = 42.5f;
    info.bubble_left = 37;
    info.totalBalls = 120;
    info.row_left = 4;
    info.move_left = 2;
    // The result text passes through unchanged and also decides "success", which is sent as the
    // text "True" or "False".
    GameTracking::TrackingEnd("win", info);

    const auto* e = Last("level_end");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e),
              (Names{"level", "level_mode", "success", "sub_level", "character", "booster", "result", "play_time",
                     "revive", "remain_process", "remain_hp", "row_left", "move_left", "max_stage", "user_day",
                     "user_type", "team_name", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::string>(e, "success"), "True");
    EXPECT_EQ(KitValue<std::string>(e, "booster"), "bomb,bomb,laser");
    EXPECT_EQ(KitValue<std::string>(e, "result"), "win");
    EXPECT_EQ(KitValue<double>(e, "play_time"), 42.5);
    EXPECT_EQ(KitValue<std::int64_t>(e, "revive"), 1);
    // 37 of 120 balls is 0.30833, rounded to 0.3083 before it is multiplied by 100. The same float
    // steps are repeated here because the comparison is exact.
    EXPECT_EQ(KitValue<double>(e, "remain_process"), static_cast<double>(static_cast<float>(0.3083) * 100.0f));
    // Nothing in this test sets a health value; the event reports 100 all the same.
    EXPECT_EQ(KitValue<std::int64_t>(e, "remain_hp"), 100);
    EXPECT_EQ(KitValue<std::int64_t>(e, "row_left"), 4);
    EXPECT_EQ(KitValue<std::string>(e, "team_name"), "0");

    // An Info with its defaults covers the empty cases: no booster becomes "0" instead of an empty
    // text, and no retry becomes 0.
    GameTracking::TrackingEnd("lose", Info{});
    e = Last("level_end");
    EXPECT_EQ(KitValue<std::string>(e, "success"), "False");
    EXPECT_EQ(KitValue<std::string>(e, "booster"), "0");
    EXPECT_EQ(KitValue<std::int64_t>(e, "revive"), 0);
    EXPECT_EQ(KitValue<double>(e, "remain_process"), 0.0);  // no balls at load: nothing left, not NaN
}

TEST(VocabularyPieces, RemainingShareAndBoosterList) {
    // The share is a percentage with two decimals: 37 / 120 gives 30.83 and 1 / 3 gives 33.33. The
    // tolerance only absorbs float error, since the unrounded 30.8333 would miss it.
    EXPECT_NEAR(GameTracking::RemainProcess(37, 120), 30.83f, 1e-4f);
    EXPECT_NEAR(GameTracking::RemainProcess(1, 3), 33.33f, 1e-4f);
    EXPECT_EQ(GameTracking::RemainProcess(0, 50), 0.0f);
    Info info;
    // The counters are set directly here, without UseBooster. The one called booster_power is
    // listed as "lightning", once for each use, after the rainbow.
    info.booster_rainbow = 1;
    info.booster_power = 2;
    EXPECT_EQ(GameTracking::BoosterListText(info), "rainbow,lightning,lightning");
}

TEST_F(Vocabulary, TutorialStepsAreReportedOnceAndInOrderExceptTheSwapAfterLevelTwo) {
    using Step = GameTracking::eTutorialStep;
    // With nothing reported yet, Tap (step 0) is the next one due, so Bomb is refused as too early
    // and a second Tap as a repeat. After NextLevel2 (step 1), SwapBall (step 4) may jump ahead.
    // Once it has been reported, NextLevel3 is refused and NextLevel4 (step 5) is next.
    const std::pair<Step, bool> sequence[] = {
        {Step::Bomb, false}, {Step::Tap, true}, {Step::Tap, false}, {Step::NextLevel2, true},
        {Step::SwapBall, true}, {Step::NextLevel3, false}, {Step::NextLevel4, true},
    };
    std::vector<std::int64_t> reported;
    for (const auto& [step, sent] : sequence) {
        // The size of the whole list is compared, so a refused step may not send anything at all,
        // under this name or another.
        const std::size_t before = product.events.size();
        GameTracking::TrackingTutorialStep(step);
        EXPECT_EQ(product.events.size(), before + (sent ? 1 : 0)) << static_cast<int>(step);
    }
    for (const auto& e : product.events)
        if (e.name == "TUTORIAL_STEP") reported.push_back(*KitValue<std::int64_t>(&e, "step"));
    EXPECT_EQ(reported, (std::vector<std::int64_t>{0, 1, 4, 5}));
    // The preference holds the next step due, not the last one sent: after step 5 it is 6.
    EXPECT_EQ(engine::PreferenceStore::Main().GetInt(GameTracking::TUTORIAL_STEP_PREFS), 6);
}

TEST_F(Vocabulary, MilestoneNames) {
    // Pairs a call with the one event it must send; an empty option means that the call must stay
    // silent.
    struct Case {
        std::function<void()> call;
        std::optional<std::string> event;
    };
    // Amounts lose their fraction, so 24.9 gives 24 and 0.5 gives 0. The stage milestone counts
    // one higher than its argument: 199 reports "maxstage_200", while 200 reports nothing. For the
    // skill events, Low becomes EASY and High becomes HARD.
    const Case cases[] = {
        {[] { GameTracking::TrackIAPUser(24.9f); }, "iap_user_24"},
        {[] { GameTracking::TrackIAPUser(0.5f); }, "iap_user_0"},
        {[] { GameTracking::TrackTotalAdsRewardPerStage(100); }, "total_ads_reward_100"},
        {[] { GameTracking::TrackTotalAdsRewardPerStage(120); }, std::nullopt},
        {[] { GameTracking::TrackMaxStageOnce(199); }, "maxstage_200"},
        {[] { GameTracking::TrackMaxStageOnce(200); }, std::nullopt},
        {[] { GameTracking::TrackEvaluateUser(game::eSkillUserState::Low); }, "SKILL_USER_EASY"},
        {[] { GameTracking::TrackEvaluateUser(game::eSkillUserState::High); }, "SKILL_USER_HARD"},
        {[] { GameTracking::TrackEvaluateUser(game::eSkillUserState::None); }, std::nullopt},
    };
    for (const auto& c : cases) {
        // The cases share one hub, so the list is emptied to let the count of one belong to this
        // call alone.
        product.events.clear();
        c.call();
        if (c.event) {
            ASSERT_EQ(product.events.size(), 1u) << *c.event;
            EXPECT_EQ(product.events[0].name, *c.event);
            // Milestones have no entries of their own, because the number is already in the name.
            EXPECT_EQ(ParameterNames(product.events[0]), (Names{"appsflyer_id", "af_firebase_id"}));
        } else {
            EXPECT_TRUE(product.events.empty());
        }
    }
}

TEST(VocabularyPieces, PurchaseKindByPackName) {
    // Words are found anywhere in the name and in either case, as "SubScription" shows. "ADS coin"
    // contains two of them and counts as "coin", so that test comes before the one for adverts.
    // "Piggy Bank" contains none and falls back to "bundle".
    const std::pair<const char*, const char*> cases[] = {
        {"Coin Pack 1", "coin"},         {"Remove Pop-up-Ads", "ads"},  {"Weekly SubScription", "subscription"},
        {"Starter Bundle", "bundle"},    {"Piggy Bank", "bundle"},      {"ADS coin", "coin"},
    };
    for (const auto& [name, kind] : cases) EXPECT_EQ(GameTracking::PurchaseKind(name), kind) << name;
}

TEST_F(Vocabulary, APurchaseOutsideTheShopIsReportedFromAPopup) {
    // The shop is not open in this test, so the location falls back to "popup". The type is not
    // passed in; it follows from the pack name, here "coin".
    GameTracking::TrackIAPUserBought(24.5f, "Coin Pack 2", 3);
    const auto* e = Last("iap");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(KitValue<double>(e, "total_iap"), 24.5);
    EXPECT_EQ(KitValue<std::string>(e, "type"), "coin");
    EXPECT_EQ(KitValue<std::int64_t>(e, "purchase_time"), 3);
    EXPECT_EQ(KitValue<std::string>(e, "location"), "popup");
}

TEST_F(Vocabulary, CoinChangesOfThePlayerGoOutAsTheStandardCurrencyEvents) {
    // The change is made on the player's data and no tracking function is called, so the events
    // prove that the ready hub is connected to the data.
    data->CoinEarn(25, game::GameData::CoinReason::Daily);
    data->CoinSpend(150, game::GameData::CoinReason::Continue);
    const auto* earn = Last("earn_virtual_currency");
    ASSERT_NE(earn, nullptr);
    EXPECT_EQ(ParameterNames(*earn),
              (Names{"virtual_currency_name", "value", "reason", "max_level", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::string>(earn, "virtual_currency_name"), "coin");
    EXPECT_EQ(KitValue<std::int64_t>(earn, "value"), 25);
    EXPECT_EQ(KitValue<std::string>(earn, "reason"), "daily");
    // The game supplies the highest level itself, 41 + 1 = 42. The framework's fallback to the
    // stored preference is therefore not used here.
    EXPECT_EQ(KitValue<std::int64_t>(earn, "max_level"), 42);
    const auto* spend = Last("spend_virtual_currency");
    ASSERT_NE(spend, nullptr);
    // When coins are spent, the reason is sent as "item_name", and the amount stays positive.
    EXPECT_EQ(KitValue<std::string>(spend, "item_name"), "continue");
    EXPECT_EQ(KitValue<std::int64_t>(spend, "value"), 150);
}

TEST_F(Vocabulary, TheMaxStageHookReportsItsMilestone) {
    // The hook must have been set by the time the hub is ready; the assertion stops the test
    // before an empty hook is called.
    ASSERT_TRUE(game::GameDataHooks::TrackMaxStageOnce);
    // As with the direct call, the stage counts one higher: 99 reports the milestone for 100.
    game::GameDataHooks::TrackMaxStageOnce(99);
    EXPECT_NE(Last("maxstage_100"), nullptr);
}

TEST_F(Vocabulary, BoosterShotCarriesTheTypeNameAndTheStock) {
    // The stock of 4 is read from the player's data and reported as it stands; sending the event
    // does not take one off.
    data->Data.Boosters = {game::BoosterDataSave{game::BoosterType::Bomb, 4}};
    Info info;
    info.bubble_left = 60;
    info.move_left = 9;
    GameTracking::TrackingPlayBooster(7, game::BoosterType::Bomb, info);
    const auto* e = Last("PLAY_BOOSTER");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e), (Names{"stage", "type", "bubble_left", "move_left", "max_stage", "user_day",
                                         "user_type", "booster_number", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::string>(e, "type"), "Bomb");
    EXPECT_EQ(KitValue<std::int64_t>(e, "booster_number"), 4);

    // The charge event has the same information in another order: the required entries come before
    // "bubble_left" and "move_left", and there is no "booster_number". The two events cannot share
    // one builder without changing what is sent.
    GameTracking::TrackingChargeBooster(7, game::BoosterType::Laser, info);
    e = Last("CHARGE_BOOSTER");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e), (Names{"stage", "type", "max_stage", "user_day", "user_type", "bubble_left",
                                         "move_left", "appsflyer_id", "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::string>(e, "type"), "Laser");
}

TEST_F(Vocabulary, DailyRewardRecoveryTypes) {
    struct Case {
        bool recover, byAds;
        std::int64_t date;
        const char* type;
    };
    // Without a recovery both entries are zero, the type as the text "0". With one, the date is
    // the day itself and byAds chooses between "ads" and "subs".
    for (const Case& c : {Case{false, false, 0, "0"}, Case{true, true, 4, "ads"}, Case{true, false, 4, "subs"}}) {
        GameTracking::TrackingDailyReward(4, c.recover, c.byAds);
        const auto* e = Last("DAILY_REWARD");
        EXPECT_EQ(KitValue<std::int64_t>(e, "day"), 4);
        EXPECT_EQ(KitValue<std::int64_t>(e, "max_level"), 42);
        EXPECT_EQ(KitValue<std::int64_t>(e, "recover_date"), c.date);
        EXPECT_EQ(KitValue<std::string>(e, "recover_type"), c.type);
    }
}

TEST_F(Vocabulary, AdvertEventsCarryTheStageAndARewardedImpressionSendsThreeEventsInOrder) {
    std::vector<std::string> calls;
    // Both kits write to the same list, which is the only way to check the order of calls across
    // them; their separate event lists cannot show it.
    product.onCall = [&](const std::string& c) { calls.push_back(c); };
    attribution.onCall = [&](const std::string& c) { calls.push_back(c); };
    hub->TrackAdsView(game::AdsType::RewardedVideo, TrackingParams{{"location", std::string("get_3_moves")}});
    EXPECT_EQ(calls, (Names{"event ADS_REWARD_IMPRESSION", "attribution af_ad_view_rewarded", "attribution ADS_REWARD_IMP"}));
    // The impression was given only a location, so the stage was added by the game's hub.
    EXPECT_EQ(KitValue<std::int64_t>(Last("ADS_REWARD_IMPRESSION"), "max_stage"), 42);

    hub->TrackAdsReady(game::AdsType::Banner);
    EXPECT_EQ(ParameterNames(*Last("ADS_BANNER_REQUEST")), (Names{"max_stage", "appsflyer_id", "af_firebase_id"}));
    // The skip has no parameters either. It still finds the location of the impression above, so
    // the banner request in between has left the cache alone.
    hub->TrackAdsRewardSkip();
    EXPECT_EQ(KitValue<std::string>(Last("ADS_REWARD_SKIP"), "location"), "get_3_moves");
    EXPECT_EQ(KitValue<std::int64_t>(Last("ADS_REWARD_SKIP"), "max_stage"), 42);
}

TEST_F(Vocabulary, MenuTimeCarriesTheRequiredInformation) {
    // 12.25 has an exact binary form, so it survives the way from float to double and can be
    // compared exactly.
    hub->TrackMenuActiveTime("MainMenu", 12.25f);
    const auto* e = Last("MENU");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(ParameterNames(*e), (Names{"name", "time", "max_stage", "user_day", "user_type", "appsflyer_id",
                                         "af_firebase_id"}));
    EXPECT_EQ(KitValue<double>(e, "time"), 12.25);
}

TEST_F(Vocabulary, TutorialTeamButtonAndRankingEvents) {
    // Beginning and completing the tutorial each send two events: the game's own name first, then
    // the standard one.
    GameTracking::TrackingBeginTutorial();
    GameTracking::TrackingCompleteTutorial();
    GameTracking::TrackingTeam("join", "Blue Whales", 0);
    GameTracking::TrackingButton("shop", "main");
    GameTracking::TrackingRankingReward("global", 3);
    GameTracking::TrackLevelUp(2, "Red");
    EXPECT_EQ(product.EventNames(), (Names{"TUTORIAL_START", "tutorial_begin", "TUTORIAL_DONE", "tutorial_complete",
                                           "TEAM", "BUTTON", "RANKING_REWARD", "level_up"}));
    // The call takes three arguments but the event has four entries of its own, "max_level" among
    // them.
    EXPECT_EQ(ParameterNames(*Last("TEAM")), (Names{"action", "team_name", "max_level", "help", "appsflyer_id",
                                                    "af_firebase_id"}));
    EXPECT_EQ(KitValue<std::int64_t>(Last("RANKING_REWARD"), "rank"), 3);
    EXPECT_EQ(KitValue<std::string>(Last("BUTTON"), "button_name"), "shop");
    EXPECT_EQ(KitValue<std::string>(Last("level_up"), "character"), "Red");
}

}  // namespace
