// The parsers of the stored remote texts and the queries built on them: one table of texts per
// key with the working values they must give, run as the device is set up here and again under a
// language whose numbers use a decimal comma.

#include "services/remoteconfig/GameRemoteConfig.h"

#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/RemoteConfigHooks.h"
#include "tests/services/remoteconfig/CommaDecimalLocale.h"
#include "tests/support/SaveTestEnvironment.h"

#include "state/GameData.h"
#include "state/GlobalInfo.h"

#include "engine/audio/Haptics.h"
#include "engine/core/App.h"
#include "engine/io/JsonRecord.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using game::GameRemoteConfig;
using game::HapticType;
using Step = GameRemoteConfig::AdsInterStep;
using Days = std::vector<int>;
using Packs = std::vector<std::string>;

// Each test gets its own headless app and one GameRemoteConfig. A test feeds it through Load, or
// through SetData when it needs another record, and then asks the public queries, so the parsers
// are judged only by what they leave in the component.
class RemoteConfigValuesTest : public ::testing::Test {
protected:
    // Options() is called in the initialiser list, before app exists, which is why it is static.
    // The hooks are cleared before the component is added, so that it doesn't start with a
    // callback left by an earlier test.
    RemoteConfigValuesTest() : app(Options()) {
        game::RemoteConfigHooks::Clear();
        remote = Add<GameRemoteConfig>();
    }
    // The hooks are static while the callbacks put in them can capture a test's locals, so they
    // are dropped here. The body of a destructor runs before the members are destroyed, so this
    // happens while app still stands.
    ~RemoteConfigValuesTest() override { game::RemoteConfigHooks::Clear(); }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    // Each call makes a new scene object, so components added by one test don't share an owner.
    // GameRemoteConfig therefore has to reach GameData and EvaluateUserManager by some way other
    // than its own object.
    template <typename T>
    T* Add() {
        return app.GetScene().CreateObject("owner")->AddComponent<T>();
    }
    // Loads a record holding this one stored text, as a save file would give it.
    void Load(const std::string& field, const std::string& text) {
        nlohmann::ordered_json record;
        record[field] = text;
        remote->SetData(record.dump());
        remote->OnAllDataLoaded();
    }

    // Members are built in this order and destroyed in reverse, so env is ready before app starts
    // and outlasts it. remote is a plain pointer that the fixture doesn't delete.
    testsupport::SaveTestEnvironment env;
    engine::App app;
    GameRemoteConfig* remote = nullptr;
};

// One row of the table: the key in the record, the text stored under it, and the expectations. A
// key may have several rows, and no row depends on the one before it.
struct ParseCase {
    const char* field;
    const char* text;
    std::function<void(const GameRemoteConfig&)> check;
};

// Every parser's rules, from a fresh component each time (the values a text leaves alone are
// the ones the load gives every other key: the built-in defaults).
std::vector<ParseCase> ParseCases() {
    return {
        {"SkipLevel", "30",
         [](const GameRemoteConfig& r) {
             // A short text fills from the left: only the start level is given here, and the two
             // skip counts stay at 0.
             EXPECT_EQ(r.StartLevelSkip(), 30);
             EXPECT_EQ(r.SkipLevelHigh(), 0);
             EXPECT_EQ(r.SkipLevelMid(), 0);
         }},
        {"SkipLevel", "x;5;7",
         [](const GameRemoteConfig& r) {
             // Parts stand on their own for this key. The unreadable first part keeps the default
             // 21, and 5 and 7 are still taken.
             EXPECT_EQ(r.StartLevelSkip(), 21);
             EXPECT_EQ(r.SkipLevelHigh(), 5);
             EXPECT_EQ(r.SkipLevelMid(), 7);
         }},
        {"SkipLevel", " 25 ;+2;1.5",
         [](const GameRemoteConfig& r) {
             // Spaces around a number and a leading plus are accepted, but 1.5 is no whole number,
             // so the last count stays 0 and isn't cut to 1.
             EXPECT_EQ(r.StartLevelSkip(), 25);
             EXPECT_EQ(r.SkipLevelHigh(), 2);
             EXPECT_EQ(r.SkipLevelMid(), 0);
         }},
        {"RemoveBall", "1;2",
         [](const GameRemoteConfig& r) {
             EXPECT_EQ(r.MinusBallStreakWin(), std::make_pair(1, 2));
             // The text is read in pairs. Two parts set the win pair, and the lose pair keeps its
             // default (0, 3).
             EXPECT_EQ(r.PlusBallStreakLose(), std::make_pair(0, 3));
         }},
        {"RemoveBall", "5;6;7;x",
         [](const GameRemoteConfig& r) {
             EXPECT_EQ(r.MinusBallStreakWin(), std::make_pair(5, 6));
             // A pair is taken whole or not at all: 7 is readable, but its partner x isn't, so the
             // lose pair isn't left half changed as (7, 3).
             EXPECT_EQ(r.PlusBallStreakLose(), std::make_pair(0, 3));
         }},
        {"AdsInterControl", "back;on;10;interrupt;off;20",
         [](const GameRemoteConfig& r) {
             EXPECT_TRUE(r.IsShowAdsBackToMainUntil());
             EXPECT_EQ(r.LevelCheckShowAdsBackToMain(), 10);
             EXPECT_FALSE(r.IsShowAdsInterruptUntil());
             EXPECT_EQ(r.LevelCheckShowAdsInterrupt(), 20);
         }},
        {"AdsInterControl", "back;on;10;interrupt;off",
         [](const GameRemoteConfig& r) {
             // This key needs its six parts together. With the last number missing, even the
             // complete "back;on;10" is ignored, leaving off and level 0.
             EXPECT_FALSE(r.IsShowAdsBackToMainUntil());
             EXPECT_EQ(r.LevelCheckShowAdsBackToMain(), 0);
         }},
        {"AdsInterOrder", "5;3;10;time_60;x;2;20;4",
         [](const GameRemoteConfig& r) {
             // Pairs of level and step, where a time_ prefix sets the flag in the entry. An
             // unreadable level ends the reading: x stops it after two entries, so the well-formed
             // 20;4 behind it is lost.
             EXPECT_EQ(r.AdsInterOrderDict(), (std::vector<Step>{{5, 3, false}, {10, 60, true}}));
             // The start is the level of the first entry, not a value stored on its own.
             EXPECT_EQ(r.GetAdsInterStart(), 5);
         }},
        {"AdsInterOrder", "5;abc;10;2",
         [](const GameRemoteConfig& r) { EXPECT_EQ(r.AdsInterOrderDict(), (std::vector<Step>{{10, 2, false}})); }},
        {"AdsInterOrder", "7",
         [](const GameRemoteConfig& r) {
             EXPECT_TRUE(r.AdsInterOrderDict().empty());
             // A level without a step makes no entry, and with an empty list the start falls back
             // to 6, not to the 7 in the text.
             EXPECT_EQ(r.GetAdsInterStart(), 6);
         }},
        {"AdsInterOrder", "4;time_x;6;Time_9;8;time_2_3;9;1",
         [](const GameRemoteConfig& r) { EXPECT_EQ(r.AdsInterOrderDict(), (std::vector<Step>{{9, 1, false}})); }},
        {"QuestTimeOpen", "day;1;7;time;24",
         [](const GameRemoteConfig& r) {
             // Days are written from 1 to 7 and kept from 0 to 6, so 1 and 7 become 0 and 6. The
             // word "time" ends the list of days.
             EXPECT_EQ(r.QuestDayStartEvent(), (Days{0, 6}));
             EXPECT_FLOAT_EQ(r.QuestTime(), 24);
             EXPECT_FLOAT_EQ(r.QuestBreak(), 0);
         }},
        {"QuestTimeOpen", "day;8;1",
         [](const GameRemoteConfig& r) {
             // The word "day" replaces the default days even when no valid day follows. 8 is out
             // of range and ends the list, so the 1 after it isn't read either.
             EXPECT_TRUE(r.QuestDayStartEvent().empty());
             EXPECT_FLOAT_EQ(r.QuestTime(), 48);
         }},
        {"ChallengeTimeOpen", "time;12.5;break;1.5",
         [](const GameRemoteConfig& r) {
             EXPECT_EQ(r.ChallengeDayStartEvent(), (Days{4, 5}));  // no "day": the days stay
             EXPECT_FLOAT_EQ(r.ChallengeTime(), 12.5f);
             EXPECT_FLOAT_EQ(r.ChallengeBreak(), 1.5f);
         }},
        {"ChallengeTimeOpen", "day;2;time;break;1,5",
         [](const GameRemoteConfig& r) {
             // Here "time" has no number behind it, so the length stays at 48, yet the following
             // "break" is still seen as a keyword.
             EXPECT_EQ(r.ChallengeDayStartEvent(), (Days{1}));
             EXPECT_FLOAT_EQ(r.ChallengeTime(), 48);
             EXPECT_FLOAT_EQ(r.ChallengeBreak(), 0) << "a decimal comma is no number";
         }},
        {"X2Reward", "12;1;6;3;1",
         [](const GameRemoteConfig& r) {
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(true), 12);
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(false), 6);
             // A multiplier of 1 gives 2, both here and for the last part, while the 3 between
             // them is kept as it is.
             EXPECT_EQ(r.GetMultipleRewardWin(true), 2);
             EXPECT_EQ(r.GetMultipleRewardWin(false), 3);
             EXPECT_EQ(r.MultiplyRewardWinForever(), 2);
         }},
        {"X2Reward", "12;1;6;3",
         [](const GameRemoteConfig& r) {
             // Five parts are needed. With four, the valid 12 and 3 are ignored as well, and the
             // defaults of 24 and 2 stand.
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(true), 24);
             EXPECT_EQ(r.GetMultipleRewardWin(false), 2);
         }},
        {"X2Reward", "1.5;4;0.25;5;7",
         [](const GameRemoteConfig& r) {
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(true), 1.5f);
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(false), 0.25f);
             EXPECT_EQ(r.GetMultipleRewardWin(true), 4);
             EXPECT_EQ(r.GetMultipleRewardWin(false), 5);
             EXPECT_EQ(r.MultiplyRewardWinForever(), 7);
         }},
        {"X2Reward", "1,5;4;nan;5;x",
         [](const GameRemoteConfig& r) {
             // Once there are five parts, each is judged alone: "1,5" and "nan" leave 24, x leaves
             // 2, and the 4 between them is accepted.
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(true), 24);
             EXPECT_FLOAT_EQ(r.GetTimeCheckNotWatchAds(false), 24);
             EXPECT_EQ(r.GetMultipleRewardWin(true), 4);
             EXPECT_EQ(r.MultiplyRewardWinForever(), 2);
         }},
        {"OfferTimeFrequency", "3;10;12.5",
         [](const GameRemoteConfig& r) {
             // The order is the first frequency, the day on which it changes, and the later
             // frequency. The flag passed to the query chooses between the two frequencies.
             EXPECT_FLOAT_EQ(r.GetOfferTimeFrequency(true), 3);
             EXPECT_FLOAT_EQ(r.DayToChangeOfferTimeFrequency(), 10);
             EXPECT_FLOAT_EQ(r.GetOfferTimeFrequency(false), 12.5f);
         }},
        {"OfferTimeFrequency", "3;10",
         [](const GameRemoteConfig& r) {
             // Two of the three parts aren't enough, so 3 and 10 are dropped in favour of the
             // defaults 2 and 7.
             EXPECT_FLOAT_EQ(r.GetOfferTimeFrequency(true), 2);
             EXPECT_FLOAT_EQ(r.DayToChangeOfferTimeFrequency(), 7);
         }},
        {"RewardBonus", "3;1",
         [](const GameRemoteConfig& r) {
             EXPECT_EQ(r.NumToGetRewardBonus(), 3);
             EXPECT_EQ(r.AmountRewardBonus(), 1);
         }},
        {"RewardBonus", "3;-4",
         [](const GameRemoteConfig& r) { EXPECT_EQ(r.AmountRewardBonus(), 1); }},
        {"RewardBonus", "3",
         [](const GameRemoteConfig& r) {
             EXPECT_EQ(r.NumToGetRewardBonus(), 5);
             EXPECT_EQ(r.AmountRewardBonus(), 2);
         }},
        {"OutOfMove", "5",
         [](const GameRemoteConfig& r) {
             // A single part changes nothing here, although the 5 is a valid number: both parts
             // have to be there.
             EXPECT_EQ(r.GetOutOfMoveNumAds(1), 3);
             EXPECT_EQ(r.GetOutOfMoveNumAds(2), 2);
         }},
        {"OutOfMove", "5;4;3",
         [](const GameRemoteConfig& r) {
             // An argument of 0 or 1 gets the first number and a larger one the second. The third
             // part, 3, has no say even for 9.
             EXPECT_EQ(r.GetOutOfMoveNumAds(0), 5);
             EXPECT_EQ(r.GetOutOfMoveNumAds(9), 4);
         }},
        {"OutOfMove", "x;4",
         [](const GameRemoteConfig& r) {
             // With two parts present each is read alone, so x keeps the default 3 and the 4 is
             // taken.
             EXPECT_EQ(r.GetOutOfMoveNumAds(1), 3);
             EXPECT_EQ(r.GetOutOfMoveNumAds(2), 4);
         }},
        {"OfferAds", "starter;3;other;2;pack1;x",
         [](const GameRemoteConfig& r) {
             // Short keys are turned into product names. The unknown "other" and pack1 with its
             // unreadable number are left out, so an offer is in the map only if both its halves
             // are good.
             EXPECT_EQ(r.OfferAdsDict(), (std::map<std::string, int>{{"Starter Bundle", 3}}));
             EXPECT_TRUE(r.IsIAPOfferAds("Starter Bundle"));
             EXPECT_FALSE(r.IsIAPOfferAds("Coin Pack 1"));
         }},
        {"OfferAds", " pack 2 ;4;piggy;1;pack2;9",
         [](const GameRemoteConfig& r) {
             // Spaces within a key don't matter, so " pack 2 " and "pack2" mean the same product.
             // The first of the two wins: 4 stays and the later 9 is ignored.
             EXPECT_EQ(r.OfferAdsDict(), (std::map<std::string, int>{{"Coin Pack 2", 4}, {"Piggy Bank", 1}}));
         }},
        {"VibrationTypes", "heavy;success",
         [](const GameRemoteConfig& r) {
             // The three slots are filled by position, and the missing third one keeps its
             // default, Failure.
             EXPECT_EQ(r.VibrationTypeList(),
                       (std::array<HapticType, 3>{HapticType::HeavyImpact, HapticType::Success, HapticType::Failure}));
         }},
        {"VibrationTypes", "foo;;medium",
         [](const GameRemoteConfig& r) {
             // The unknown name and the empty part both end as LightImpact, but they still use up
             // their slots, so medium lands in the third and not in the first.
             EXPECT_EQ(r.VibrationTypeList(), (std::array<HapticType, 3>{HapticType::LightImpact, HapticType::LightImpact,
                                                                         HapticType::MediumImpact}));
         }},
        {"VibrationTypes", "2;42;SOFT",
         [](const GameRemoteConfig& r) {
             // A part can also be the number of a type or a name in any mix of case. 2 is Warning,
             // while 42 belongs to no type and gives LightImpact.
             EXPECT_EQ(r.VibrationTypeList(),
                       (std::array<HapticType, 3>{HapticType::Warning, HapticType::LightImpact, HapticType::SoftImpact}));
         }},
        {"_StrPiggyBank", "StatusPiggyBank;ON;AB_PiggyBank;b",
         [](const GameRemoteConfig& r) {
             // The value ON is accepted in capitals. The lower-case b gives false, though an empty
             // load leaves this flag true.
             EXPECT_TRUE(r.StatusPiggyBank());
             EXPECT_FALSE(r.AB_PiggyBank());
         }},
        {"_StrPiggyBank", "StatusPiggyBank;On;AB_PiggyBank",
         [](const GameRemoteConfig& r) {
             // Without the fourth part both flags end up off, even though the text says On and the
             // load default is on. A broken text thus doesn't act like a missing one for this key.
             EXPECT_FALSE(r.StatusPiggyBank());
             EXPECT_FALSE(r.AB_PiggyBank());
         }},
        {"ShowPopupMain", "pop; starter ;nope;pop",
         [](const GameRemoteConfig& r) {
             // Order and repeats are kept, since this list is walked in turn: pop appears twice.
             // The unknown "nope" leaves no gap.
             EXPECT_EQ(r.ShowPopupMainList(), (Packs{"Pop Bundle", "Starter Bundle", "Pop Bundle"}));
         }},
        {"PackSortShop", "removeadssale;pack6",
         [](const GameRemoteConfig& r) {
             EXPECT_EQ(r.PackSortShopList(), (Packs{"Remove Pop-up-Ads Sale", "Coin Pack 6"}));
         }},
        {"HideShop", "Weekend;weekend",
         [](const GameRemoteConfig& r) { EXPECT_EQ(r.HideShopList(), (Packs{"Weekend Sale"})); }},
    };
}

void RunParseTable(testsupport::SaveTestEnvironment&, engine::App& app) {
    for (const auto& c : ParseCases()) {
        // Names the key and its text in a failure, as the expectations sit in lambdas that are
        // shared by no name of their own.
        SCOPED_TRACE(std::string(c.field) + " = \"" + c.text + "\"");
        // A new component for each row keeps a value parsed by one row from passing for the
        // default in the next.
        auto* fresh = app.GetScene().CreateObject("fresh")->AddComponent<GameRemoteConfig>();
        nlohmann::ordered_json record;
        record[c.field] = c.text;
        fresh->SetData(record.dump());
        // The fields come in with SetData and the load is finished by OnAllDataLoaded, so the
        // check has to come after both.
        fresh->OnAllDataLoaded();
        c.check(*fresh);
    }
}

TEST_F(RemoteConfigValuesTest, EveryParserFollowsItsPositionRules) { RunParseTable(env, app); }

TEST_F(RemoteConfigValuesTest, TheSameTextsGiveTheSameValuesUnderADecimalCommaLocale) {
    testsupport::CommaDecimalLocale german;
    // Without such a locale the table would run as in the test above and prove nothing, so the
    // test stops here. The next line makes sure that strtod is affected too.
    ASSERT_TRUE(german.Active()) << "no comma-decimal locale: ./test installs Debian's locales package for it";
    ASSERT_DOUBLE_EQ(std::strtod("1,5", nullptr), 1.5) << "the locale really reads a decimal comma";
    RunParseTable(env, app);
    // The record's float survives the save file too.
    Load("X2Reward", "24;2;24;2;2");
    nlohmann::ordered_json stored = nlohmann::ordered_json::parse(*remote->GetData());
    stored["DailyOfferTime"] = 2.5;
    remote->SetData(stored.dump());
    // DailyOfferTime is a plain field of the record, so it can be read straight after SetData,
    // without OnAllDataLoaded.
    EXPECT_FLOAT_EQ(remote->DailyOfferTime(), 2.5f);
    // The number must be written with a point whatever the locale, as 2,5 would not be one number
    // in JSON.
    EXPECT_NE(remote->GetData()->find("\"DailyOfferTime\":2.5"), std::string::npos);
}

// Defaults come in two stages: the values a component is created with, and those a load gives to
// absent keys. They differ for StatusPiggyBank, so a query made before the load can answer
// otherwise than one made after it.
TEST_F(RemoteConfigValuesTest, BeforeAnyLoadAndAfterAnEmptyLoadTheDefaultsApply) {
    EXPECT_EQ(remote->StartLevelSkip(), 21);
    EXPECT_FALSE(remote->StatusPiggyBank());  // creation value; the load default turns it on
    EXPECT_EQ(remote->QuestDayStartEvent(), (Days{6, 0}));
    EXPECT_EQ(remote->LevelShowSub(), 7);
    remote->SetData("");
    remote->OnAllDataLoaded();
    EXPECT_TRUE(remote->StatusPiggyBank());
    EXPECT_TRUE(remote->AB_PiggyBank());
    EXPECT_EQ(remote->MinusBallStreakWin(), std::make_pair(0, 3));
    EXPECT_EQ(remote->VibrationTypeList(),
              (std::array<HapticType, 3>{HapticType::LightImpact, HapticType::LightImpact, HapticType::Failure}));
    EXPECT_EQ(remote->ChallengeDayStartEvent(), (Days{4, 5}));
    EXPECT_EQ(remote->GetOfferPrice(3), 3);
    EXPECT_FLOAT_EQ(remote->DailyOfferTime(), 4);
    EXPECT_EQ(remote->GetAdsInterStart(), 6);
    // With no entries there is no step for even a high level, and the answer is an empty Step, not
    // an error.
    EXPECT_EQ(remote->GetAdsInterStep(50), Step{});
    // The untouched control is off with level 0. Off means that adverts begin at that level, so
    // they are allowed from the very start.
    EXPECT_TRUE(remote->IsShowAdsBackToMain());
    EXPECT_TRUE(remote->IsShowAdsInterrupt());
}

TEST_F(RemoteConfigValuesTest, WithAdvertsSwitchedOffThePiggyBankIsOffWhateverTheText) {
    game::GlobalInfo::I()->IsStatusBanerAndAdsInter = false;
    // The text asks for the piggy bank in full, four parts and On, so only the switch above can be
    // what turns it off.
    Load("_StrPiggyBank", "StatusPiggyBank;On;AB_PiggyBank;B");
    EXPECT_FALSE(remote->StatusPiggyBank());
}

TEST_F(RemoteConfigValuesTest, OfferAdvertsAreAlwaysHandedToThePurchaseLayer) {
    std::vector<std::map<std::string, int>> told;
    // The callback stores a copy of each map, so the two loads can be compared afterwards. It
    // refers to the local list, and the fixture's destructor clears the hook.
    game::RemoteConfigHooks::UpdateIapConfigExt = [&](const std::map<std::string, int>& offers) { told.push_back(offers); };
    Load("OfferAds", "other;2");
    Load("OfferAds", "mighty;2");
    ASSERT_EQ(told.size(), 2u);
    // The unknown key leaves no offers, but the call is still made, with an empty map. Were it
    // skipped, the receiver would keep the offers of an earlier text.
    EXPECT_TRUE(told[0].empty());
    EXPECT_EQ(told[1], (std::map<std::string, int>{{"Mighty Bundle", 2}}));
}

TEST_F(RemoteConfigValuesTest, AdsInterStepPicksTheEntryBeforeTheFirstLargerLevel) {
    Load("AdsInterOrder", "5;3;10;time_60;x;2;20;4");
    // The list holds levels 5 and 10 only, as x cut off the rest. Level 4 lies before the first
    // entry and has no step, 5 and 7 come before 10 and get the first entry, and 25 finds no
    // larger level and gets the last.
    EXPECT_EQ(remote->GetAdsInterStep(4), Step{});
    EXPECT_EQ(remote->GetAdsInterStep(5), (Step{5, 3, false}));
    EXPECT_EQ(remote->GetAdsInterStep(7), (Step{5, 3, false}));
    EXPECT_EQ(remote->GetAdsInterStep(25), (Step{10, 60, true}));
}

// "on;10" allows adverts below level 10 and "off;20" allows them from 20 upwards. Between 10 and
// 19 neither kind is shown, and the cases sit on both sides of each limit.
TEST_F(RemoteConfigValuesTest, InterstitialControlByHighestLevel) {
    auto* data = Add<game::GameData>();
    Load("AdsInterControl", "back;on;10;interrupt;off;20");
    struct Case {
        int maxLevelPlayed;
        bool backToMain;
        bool interrupt;
    };
    for (const Case c : {Case{0, true, false}, Case{9, true, false}, Case{10, false, false}, Case{19, false, false},
                         Case{20, false, true}}) {
        SCOPED_TRACE(c.maxLevelPlayed);
        // The level is changed without another load, so the queries must read it at the time of
        // the call.
        data->Data.MaxLevelPlayed = c.maxLevelPlayed;
        EXPECT_EQ(remote->IsShowAdsBackToMain(), c.backToMain);
        EXPECT_EQ(remote->IsShowAdsInterrupt(), c.interrupt);
    }
}

// The text means start level 21, 5 for High and 3 for Mid. At level 20 even High skips nothing, at
// 21 the 5 applies, and Low and None get 0 at any level tried.
TEST_F(RemoteConfigValuesTest, SkipLevelsByGradeFromTheStartLevel) {
    auto* eval = Add<game::EvaluateUserManager>();
    Load("SkipLevel", "21;5;3");
    struct Case {
        game::eSkillUserState grade;
        int levelView;
        int skip;
    };
    using S = game::eSkillUserState;
    for (const Case c : {Case{S::High, 20, 0}, Case{S::High, 21, 5}, Case{S::Mid, 40, 3}, Case{S::Low, 40, 0},
                         Case{S::None, 40, 0}}) {
        // Packs grade and level into one number for the trace, which stays readable because the
        // levels are below 100.
        SCOPED_TRACE(static_cast<int>(c.grade) * 100 + c.levelView);
        eval->SetData(R"({"SkillState":)" + std::to_string(static_cast<int>(c.grade)) + "}");
        EXPECT_EQ(remote->GetSkipLevelNum(c.levelView), c.skip);
    }
}

// The results fit first * (streak / second) with whole division, negative for wins and positive
// for losses. For the pair (1, 2) and five wins, 5 / 2 is 2, so two moves are taken away. Level 7
// gets 0 because the highest level played is 8.
TEST_F(RemoteConfigValuesTest, MovesChangeOnlyOnTheNewestLevelByStreak) {
    auto* data = Add<game::GameData>();
    Load("RemoveBall", "1;2");
    data->Data.MaxLevelPlayed = 8;
    data->Data.StreakWin = 5;
    EXPECT_EQ(remote->GetMoveLeftPlus(8), -2);
    EXPECT_EQ(remote->GetMoveLeftPlus(7), 0);
    data->Data.StreakWin = 0;
    data->Data.StreakLose = 9;
    EXPECT_EQ(remote->GetMoveLeftPlus(8), 0);  // the lose pair stays (0, 3)
    Load("RemoveBall", "1;2;2;4");
    // Nine losses with the pair (2, 4): 9 / 4 is 2, times 2 gives 4 extra moves.
    EXPECT_EQ(remote->GetMoveLeftPlus(8), 4);
    Load("RemoveBall", "1;2;2147483647;1");
    // The division gives 9 / 1 = 9, and nine times the largest int would overflow, so the result
    // stops at that largest value.
    EXPECT_EQ(remote->GetMoveLeftPlus(8), 2147483647) << "a huge product is held at the int range, not wrapped";
    Load("RemoveBall", "1;0;1;0");
    // A second number of 0 gives no change, where a plain division would be undefined.
    EXPECT_EQ(remote->GetMoveLeftPlus(8), 0);
}

TEST_F(RemoteConfigValuesTest, PopupBundlesCycleThroughTheList) {
    EXPECT_EQ(remote->GetPopupBundleInMain(3), "");
    Load("ShowPopupMain", "pop;mighty");
    EXPECT_EQ(remote->GetPopupBundleInMain(5), "Mighty Bundle");
    EXPECT_EQ(remote->GetPopupBundleInMain(4), "Pop Bundle");
    // The index is taken modulo the length, so with two names 5 gives the second and 4 the first.
    // In C++ -1 % 2 is -1, so a negative index needs care of its own to land inside the list.
    EXPECT_EQ(remote->GetPopupBundleInMain(-1), "Mighty Bundle");
}

TEST_F(RemoteConfigValuesTest, VibrationCasesFollowTheRemoteSwitch) {
    // The haptics switch and history are static and outlast a test, so they are set up here and
    // the history is emptied again at the end.
    engine::Haptics::SetEnabled(true);
    engine::Haptics::ClearHistory();
    Load("VibrationTypes", "heavy;rigid;success");
    remote->UseVibration(1);
    remote->UseVibration(2);
    remote->UseVibration(3);
    remote->UseVibration(4);
    // Cases 1 to 3 play the three slots in order, and case 4 adds nothing to the history.
    EXPECT_EQ(engine::Haptics::History(), (std::vector<std::string>{"HeavyImpact", "RigidImpact", "Success"}));
    engine::Haptics::ClearHistory();
    remote->SetData(R"({"UseVibration":false})");
    remote->OnAllDataLoaded();
    remote->UseVibration(1);
    remote->UseVibration(2);
    remote->UseVibration(3);
    // With the switch off, cases 1 and 2 are silent but case 3 still plays. It gives Failure, the
    // default third slot, and not the Success of the earlier text, which this record no longer
    // holds.
    EXPECT_EQ(engine::Haptics::History(), (std::vector<std::string>{"Failure"}));
    engine::Haptics::ClearHistory();
}

}  // namespace
