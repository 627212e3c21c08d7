/*
 * Checks the game's configuration tables at three levels: the level-number mapping, the tables
 * loaded from JSON assets, and the look-ups that screens run on them. The asset tests follow a
 * fixed path: point the resource root at a folder, then create the GameConfig component, which
 * loads its tables while it is being added. The result is compared with the built-in defaults that
 * replace a rejected asset. The resource root, the skip provider and the GameConfig instance are
 * shared across tests, so whatever a test sets has to be undone before the next one runs.
 */
#include "state/GameConfig.h"

#include "state/GlobalInfo.h"
#include "state/config/ConfigDefaults.h"
#include "engine/assets/Resources.h"
#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>

#include "tests/support/TempDir.h"

using namespace game;
namespace fs = std::filesystem;

namespace {

// The level looked up is view plus skip. Sums up to 1000 map to themselves; above that the result
// cycles through the 400 levels 100 to 499, as (sum - 1000) % 400 + 100. So 1399 gives 399 + 100 =
// 499, 1400 wraps to 100, and 10000 gives 9000 % 400 = 200, plus 100 = 300. The pairs 998 + 2 and
// 998 + 3 show that the skip is added before the limit is tested: 1000 stays, 1001 becomes 101.
TEST(GameConfigTest, LevelNumberMapping) {
    struct Case {
        int view, skip, expected;
    };
    const Case cases[] = {
        {1, 0, 1},      {999, 0, 999},   {1000, 0, 1000}, {1001, 0, 101}, {1399, 0, 499},
        {1400, 0, 100}, {1401, 0, 101},  {1799, 0, 499},  {1800, 0, 100}, {10000, 0, 300},
        {998, 2, 1000}, {998, 3, 101},   {5, 10, 15},     {10011, 0, 311},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameConfig::GetLevelMappingIndex(c.view, c.skip), c.expected) << c.view << " + " << c.skip;
    EXPECT_EQ(GameConfig::GetLevelMappingModifier(1234), 1);
}

// The one-argument overload takes its skip from the provider, and counts it as 0 when none is set.
// The provider receives the view number, not the mapped one: 999 gets a skip of 2, reaches 1001
// and therefore maps to 101.
TEST(GameConfigTest, LevelMappingAsksTheRemoteSkip) {
    EXPECT_EQ(GameConfig::GetLevelMappingIndex(1001), 101);
    GameConfig::SetSkipLevelProvider([](int view) { return view >= 50 ? 2 : 0; });
    EXPECT_EQ(GameConfig::GetLevelMappingIndex(49), 49);
    EXPECT_EQ(GameConfig::GetLevelMappingIndex(50), 52);
    EXPECT_EQ(GameConfig::GetLevelMappingIndex(999), 101);
    // The provider is static state that outlives the test. Left in place, it would shift the
    // results of later tests that map levels.
    GameConfig::SetSkipLevelProvider(nullptr);
    EXPECT_EQ(GameConfig::GetLevelMappingIndex(50), 50);
}

// The built-in tables stand in for assets that fail validation, so they must pass the same check
// themselves. The reason is streamed into the failure message to show which rule was broken.
TEST(GameConfigTest, BuiltInTablesAreUsable) {
    std::string why;
    EXPECT_TRUE(Validate(defaults::Boosters(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::DailyBonus(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::DailyBonusCalendar(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::SpecialLevels(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::Avatars(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::TeamFlags(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::RankingRewards(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::ChestRewards(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::LuckySpin(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::Shop(), &why)) << why;
    EXPECT_TRUE(Validate(defaults::WeekendQuests(), &why)) << why;
}

TEST(GameConfigTest, ValuesWithoutAnInstanceAreTheBuiltInTables) {
    // This must hold first: with a live instance, Values() could return loaded tables and the
    // comparisons below would prove nothing about the fallback.
    ASSERT_EQ(GameConfig::I(), nullptr);
    const GameConfigValues& values = GameConfig::Values();
    EXPECT_EQ(engine::ToJson(values.BoosterConfig), engine::ToJson(defaults::Boosters()));
    EXPECT_EQ(values.dailyBonusConfigNew.Data.size(), defaults::DailyBonusCalendar().Data.size());
    EXPECT_EQ(values.QuestIcons.size(), defaults::WeekendQuests().IconConfigs.size());
}

// ---- the shipped assets --------------------------------------------------------------------------

class GameConfigAssetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::AppOptions options;
        options.headless = true;
        app_ = std::make_unique<engine::App>(options);
    }
    // The app, and the scene objects it owns, go before the root is cleared, so nothing from this
    // test is still alive when the next one picks its own root.
    void TearDown() override {
        app_.reset();
        engine::Resources::SetRoot({});
    }
    // Loading happens inside AddComponent, so the resource root, any changed asset and any
    // LogCapture must be in place before this is called. The scene owns the component; the
    // returned pointer is valid only until TearDown resets the app.
    GameConfig* Create() {
        auto* object = app_->GetScene().CreateObject("GameConfig");
        return object->AddComponent<GameConfig>();
    }

    std::unique_ptr<engine::App> app_;
};

TEST_F(GameConfigAssetsTest, ShippedAssetsLoadWithoutErrorsAndMatchTheBuiltInTables) {
    engine::Resources::SetRoot(fs::path(ZEP_SOURCE_DIR) / "resources");
    engine::LogCapture log;
    GameConfig* config = Create();
    ASSERT_EQ(GameConfig::I(), config);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
    // Repeats each captured line as a failure, so the output shows the message itself and not just
    // a count that differs from zero.
    for (const auto& line : log.Lines()) ADD_FAILURE() << line.text;

    // A damaged asset falls back to the built-in table, so the two must say the same.
    EXPECT_EQ(engine::ToJson(config->BoosterConfig), engine::ToJson(defaults::Boosters()));
    EXPECT_EQ(engine::ToJson(config->DailyBonusConfig), engine::ToJson(defaults::DailyBonus()));
    EXPECT_EQ(engine::ToJson(config->dailyBonusConfigNew), engine::ToJson(defaults::DailyBonusCalendar()));
    EXPECT_EQ(engine::ToJson(config->specialLevelConfig), engine::ToJson(defaults::SpecialLevels()));
    EXPECT_EQ(engine::ToJson(config->avatarConfig), engine::ToJson(defaults::Avatars()));
    EXPECT_EQ(engine::ToJson(config->flagTeamConfig), engine::ToJson(defaults::TeamFlags()));
    EXPECT_EQ(engine::ToJson(config->rankingRewardConfig), engine::ToJson(defaults::RankingRewards()));
    EXPECT_EQ(engine::ToJson(config->chestRewardConfig), engine::ToJson(defaults::ChestRewards()));
    EXPECT_EQ(engine::ToJson(config->CasinoConfig), engine::ToJson(defaults::LuckySpin()));
    // The component keeps only the list of shop cards. Wrapping it in a ShopConfig gives both
    // sides the same JSON shape.
    EXPECT_EQ(engine::ToJson(ShopConfig{config->ShopConfigExt}), engine::ToJson(defaults::Shop()));
    EXPECT_EQ(engine::ToJson(config->WeekendQuestConfig), engine::ToJson(defaults::WeekendQuests()));
}

TEST_F(GameConfigAssetsTest, ShippedTablesHoldWhatTheScreensExpect) {
    engine::Resources::SetRoot(fs::path(ZEP_SOURCE_DIR) / "resources");
    GameConfig* config = Create();

    // Boosters in button order, unlocked where their tutorials run.
    const auto& boosters = config->BoosterConfig.Boosters;
    // An assertion rather than an expectation, because the loop below indexes four entries and
    // must not run on a shorter list.
    ASSERT_EQ(boosters.size(), 4u);
    // Button order is not unlock order: Laser is the last button but unlocks at level 6, before
    // Rainbow at 12 and Thunder at 19.
    const std::pair<BoosterType, int> order[] = {
        {BoosterType::Bomb, 2}, {BoosterType::Rainbow, 12}, {BoosterType::Thunder, 19}, {BoosterType::Laser, 6}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boosters[i].Type, order[i].first);
        EXPECT_EQ(boosters[i].LevelUnlock, order[i].second);
        EXPECT_GT(boosters[i].Cost, 0);
        EXPECT_GE(boosters[i].SellAmount, 1);
    }
    // The rainbow reaches the pre-play choice at the level the new pre-play popup starts.
    EXPECT_EQ(config->BoosterConfig.GetBoosterConfigItem(BoosterType::Rainbow)->LevelUnlock,
              GlobalInfo::I()->LevelShowPrePlayNewPopup);

    // A week that ends with a big card and a special-strip prize.
    const auto& days = config->dailyBonusConfigNew.Data;
    ASSERT_EQ(days.size(), 7u);
    for (size_t i = 0; i < days.size(); ++i) {
        EXPECT_EQ(days[i].id, static_cast<int>(i) + 1);
        EXPECT_EQ(IsBigCard(days[i]), i == 6) << "day " << i + 1;
        EXPECT_EQ(HasSpecialReward(days[i]), i == 6) << "day " << i + 1;
    }
    // Six small cards fill the first row and the big seventh card stands alone in the second.
    EXPECT_EQ(DailyBonusRowLengths(config->dailyBonusConfigNew), (std::vector<int>{6, 1}));
    EXPECT_EQ(config->DailyBonusConfig.Days.size(), 7u);

    ASSERT_EQ(config->avatarConfig.Data.size(), 25u);
    for (int id = 0; id < 25; ++id) {
        // Looks up by id rather than position, so this also proves that the ids run from 0 to 24
        // without a gap. Ids from DefaultMaxAvatarID upwards must be the epic ones.
        const auto* avatar = config->avatarConfig.GetConfig(id);
        ASSERT_NE(avatar, nullptr) << id;
        EXPECT_EQ(avatar->isEpic, id >= GlobalInfo::DefaultMaxAvatarID) << id;
    }
    EXPECT_EQ(config->flagTeamConfig.Data.size(), 28u);
    // Ids start at 0, so 28 flags end at id 27 and 28 is the first one that must not be found.
    EXPECT_NE(config->flagTeamConfig.GetConfig(27), nullptr);
    EXPECT_EQ(config->flagTeamConfig.GetConfig(28), nullptr);

    EXPECT_EQ(config->chestRewardConfig.LevelChestStep, 10);
    EXPECT_EQ(config->chestRewardConfig.StarChestStep, 30);

    ASSERT_EQ(config->CasinoConfig.Items.size(), 8u);
    // With a total of 100, each segment's weight is also its chance in percent.
    EXPECT_EQ(config->CasinoConfig.TotalWeight(), 100);

    // One look per shop card: every bundle the home screen offers and the six coin packs.
    std::set<std::string> shopNames;
    // Cards are matched by name, so renaming one in the asset without changing the code that asks
    // for it fails here.
    for (const auto& card : config->ShopConfigExt) shopNames.insert(card.Name);
    for (std::string_view bundle : GlobalInfo::ShowBundlePack) EXPECT_TRUE(shopNames.count(std::string(bundle))) << bundle;
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(shopNames.count("Coin Pack " + std::to_string(i))) << i;
    EXPECT_TRUE(shopNames.count("Remove Pop-up-Ads"));

    // Every quest picture is in the icon table.
    ASSERT_GE(config->WeekendQuestConfig.Items.size(), 2u);
    for (const char* key : {"bbl_red", "bbl_green", "bbl_blue", "bbl_orange", "bbl_pink", "bbl_sky", "lightning",
                            "fire", "rainbow", "beam", "coin"})
        EXPECT_FALSE(config->QuestIconName(key).empty()) << key;
    for (const auto& quest : config->WeekendQuestConfig.Items) {
        // Three quests per event, with strictly rising targets; equal neighbours fail as well. The
        // size is asserted first because the next lines index all three.
        ASSERT_EQ(quest.quests.size(), 3u) << quest.name;
        EXPECT_LT(quest.quests[0].quantity, quest.quests[1].quantity) << quest.name;
        EXPECT_LT(quest.quests[1].quantity, quest.quests[2].quantity) << quest.name;
    }
}

// ---- damaged assets ------------------------------------------------------------------------------

class DamagedConfigTest : public GameConfigAssetsTest {
protected:
    void SetUp() override {
        GameConfigAssetsTest::SetUp();
        root_ = temp_.Path() / "resources";
        // Start from the shipped assets, so each test breaks only what it names.
        fs::create_directories(root_);
        fs::copy(fs::path(ZEP_SOURCE_DIR) / "resources" / "config", root_ / "config", fs::copy_options::recursive);
        engine::Resources::SetRoot(root_);
    }
    // The name is given without folder or extension, and the text replaces the whole file. It is
    // written as it stands, which lets a test store broken JSON.
    void Write(const std::string& name, const std::string& text) {
        testsupport::WriteFileBytes(root_ / "config" / (name + ".json"), text);
    }

    testsupport::TempDir temp_;
    fs::path root_;
};

TEST_F(DamagedConfigTest, EachBrokenAssetFallsBackToItsBuiltInTableWithAnErrorLine) {
    Write("Boosters", R"({"Boosters":[{"Name":"Bomb","Type":1})");                 // cut short
    // The only segment has weight 0, so the total is 0 and no roll could land on anything.
    Write("LuckySpin", R"({"Items":[{"Name":"Nothing","RewardValue":5,"RandomValue":0}]})");  // no weight
    // Well-formed JSON that breaks the table's rules: a single quest where the shipped events have
    // three, and an empty icon table.
    Write("WeekendQuests", R"({"Items":[{"name":"Short","collectBlocks":[{"blockNumber":0,"color":0}],)"
                           R"("quests":[{"index":0,"quantity":5,"rewardItems":[]}]}],"IconConfigs":[]})");
    // The other values are positive and the coin range is in order, which leaves the zero level
    // step as the reason for rejection.
    Write("ChestRewards", R"({"LevelChestStep":0,"StarChestStep":30,"CoinFrom":1,"CoinTo":2,"AmountBooster":1})");
    Write("DailyBonusCalendar", R"([1,2,3])");  // not a table
    fs::remove(root_ / "config" / "Avatars.json");
    // Two cards share one name, which would make a look-up by name ambiguous.
    Write("Shop", R"({"Items":[{"Name":"Coin Pack 1"},{"Name":"Coin Pack 1"}]})");

    engine::LogCapture log;
    GameConfig* config = Create();

    for (const char* path : {"config/Boosters", "config/LuckySpin", "config/WeekendQuests", "config/ChestRewards",
                             "config/DailyBonusCalendar", "config/Avatars", "config/Shop"})
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Config ") + path)) << path;
    // One damaged asset must not affect the others: TeamFlags was left alone and logs no error.
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "config/TeamFlags"));

    EXPECT_EQ(engine::ToJson(config->BoosterConfig), engine::ToJson(defaults::Boosters()));
    EXPECT_EQ(engine::ToJson(config->CasinoConfig), engine::ToJson(defaults::LuckySpin()));
    EXPECT_EQ(engine::ToJson(config->WeekendQuestConfig), engine::ToJson(defaults::WeekendQuests()));
    EXPECT_EQ(config->chestRewardConfig.LevelChestStep, defaults::ChestRewards().LevelChestStep);
    EXPECT_EQ(config->dailyBonusConfigNew.Data.size(), 7u);
    EXPECT_EQ(config->avatarConfig.Data.size(), 25u);
    EXPECT_EQ(config->ShopConfigExt.size(), defaults::Shop().Items.size());
    // The icon list in the damaged file was empty, so a name found here shows that the whole table
    // was replaced, icons included, not just its events.
    EXPECT_FALSE(config->QuestIconName("coin").empty());
}

// Contrast with the test above: a single unreadable field costs only that field and a warning, and
// the table is kept. The field takes the struct's own initial value, not the one from the built-in
// table.
TEST_F(DamagedConfigTest, AFieldOfTheWrongTypeKeepsItsDefaultAndTheRestLoads) {
    auto chests = defaults::ChestRewards();
    Write("ChestRewards", R"({"LevelChestStep":"ten","StarChestStep":45,"CoinFrom":20,"CoinTo":40,"AmountBooster":2})");
    engine::LogCapture log;
    GameConfig* config = Create();
    EXPECT_EQ(config->chestRewardConfig.LevelChestStep, ChestRewardConfig{}.LevelChestStep);
    EXPECT_EQ(config->chestRewardConfig.StarChestStep, 45);
    EXPECT_EQ(config->chestRewardConfig.CoinTo, 40);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "LevelChestStep"));
    // Guards the test itself. The built-in star step is 30, so reading 45 proves that the asset's
    // values were used and not the fallback.
    EXPECT_NE(config->chestRewardConfig.StarChestStep, chests.StarChestStep);
}

// ---- table look-ups ------------------------------------------------------------------------------

TEST(GameConfigTablesTest, ChestRewardsAreCoinsThenOneBoosterWithTheBombTwiceAsLikely) {
    ChestRewardConfig config;
    // Equal ends pin the coin amount to 100, leaving the kind of booster as the only thing that
    // varies.
    config.CoinFrom = config.CoinTo = 100;
    config.AmountBooster = 2;
    engine::RandomStream random(7);
    std::map<eChestRewardType, int> kinds;
    const int draws = 5000;
    for (int i = 0; i < draws; ++i) {
        const auto rewards = GetChestRewards(config, random);
        ASSERT_EQ(rewards.size(), 2u);
        EXPECT_EQ(rewards[0].Type, eChestRewardType::Coin);
        EXPECT_EQ(rewards[0].Amount, 100);
        EXPECT_NE(rewards[1].Type, eChestRewardType::Coin);
        EXPECT_EQ(rewards[1].Amount, 2);
        ++kinds[rewards[1].Type];
    }
    // The bomb holds two of five equal shares, 2/5 = 0.4, and each other booster one, 1/5 = 0.2.
    // Over 5000 draws the standard deviation is about 0.007, so 0.03 leaves roughly four of them,
    // and the fixed seed makes the outcome repeatable.
    EXPECT_NEAR(kinds[eChestRewardType::Bomb] / double(draws), 0.4, 0.03);
    for (auto kind : {eChestRewardType::Rainbow, eChestRewardType::Thunder, eChestRewardType::Laser})
        EXPECT_NEAR(kinds[kind] / double(draws), 0.2, 0.03);
}

TEST(GameConfigTablesTest, CoinRangeIncludesBothEnds) {
    ChestRewardConfig config;
    config.CoinFrom = 10;
    config.CoinTo = 12;
    engine::RandomStream random(3);
    std::set<int> seen;
    // 300 draws over three possible amounts make a missing end value practically impossible unless
    // the range excludes it.
    for (int i = 0; i < 300; ++i) seen.insert(GetChestRewards(config, random)[0].Amount);
    EXPECT_EQ(seen, (std::set<int>{10, 11, 12}));
}

TEST(GameConfigTablesTest, WheelRollLandsOnTheSegmentItsWeightCovers) {
    CasinoConfig wheel;
    wheel.Items = {{"a", "", 1, BoosterType::None, CasinoConfigItemType::Coin, 3},
                   {"b", "", 1, BoosterType::None, CasinoConfigItemType::Coin, 0},
                   {"c", "", 1, BoosterType::None, CasinoConfigItemType::Coin, 2}};
    EXPECT_EQ(wheel.TotalWeight(), 5);
    // Weights 3, 0 and 2 lay out the rolls as 0-2 for "a", none for "b" and 3-4 for "c". Valid
    // rolls run from 0 to TotalWeight() - 1, so 5 and -1 both give -1.
    const int expected[] = {0, 0, 0, 2, 2};
    for (int r = 0; r < 5; ++r) EXPECT_EQ(wheel.IndexForRoll(r), expected[r]) << r;
    EXPECT_EQ(wheel.IndexForRoll(5), -1);
    EXPECT_EQ(wheel.IndexForRoll(-1), -1);
}

TEST(GameConfigTablesTest, RankBandsCoverRanksUpToAHundred) {
    const RankingRewardConfig config = defaults::RankingRewards();
    EXPECT_EQ(config.GetUIRewardsInfo(-1), nullptr);
    EXPECT_EQ(config.GetUIRewardsInfo(101), nullptr);
    // Each look-up returns the band that contains the rank: 1 has a band to itself, 10 lies in the
    // one starting at 4, and 100 in the one starting at 51.
    EXPECT_EQ(config.GetUIRewardsInfo(1)->RankTo, 1);
    EXPECT_EQ(config.GetUIRewardsInfo(10)->RankFrom, 4);
    EXPECT_EQ(config.GetUIRewardsInfo(100)->RankFrom, 51);
    ASSERT_NE(config.GetUIRewardsInfo(0), nullptr);  // a gift with no rank still gets a box
    EXPECT_NE(config.GetRewardTypeInfo(4), nullptr);
    EXPECT_EQ(config.GetRewardTypeInfo(5), nullptr);
}

TEST(GameConfigTablesTest, DailyBonusRowsShortenOnceABigCardIsPlaced) {
    // Builds a calendar day with the given number of rewards; two rewards make it a big card, one
    // a small card.
    auto day = [](int id, int rewards) {
        DailyBonusConfigNewItem item;
        item.id = id;
        for (int i = 0; i < rewards; ++i) item.rewardItems.push_back({10, RewardType::Gold_01});
        return item;
    };
    DailyBonusConfigNew firstBig;
    firstBig.Data = {day(1, 2), day(2, 1), day(3, 1), day(4, 1), day(5, 1), day(6, 1), day(7, 1)};
    // The results fit rows of six slots in which a big card takes two: 2 + 4 small ones fill the
    // first row with five cards, and the other two go below.
    EXPECT_EQ(DailyBonusRowLengths(firstBig), (std::vector<int>{5, 2}));

    DailyBonusConfigNew bigSixth;
    bigSixth.Data = {day(1, 1), day(2, 1), day(3, 1), day(4, 1), day(5, 1), day(6, 2)};
    // Five small cards leave one slot, too little for a big sixth card. No layout exists, so the
    // row list is empty and validation must reject the calendar beforehand, naming the sixth day.
    EXPECT_TRUE(DailyBonusRowLengths(bigSixth).empty());
    std::string why;
    EXPECT_FALSE(Validate(bigSixth, &why));
    EXPECT_NE(why.find("sixth"), std::string::npos);
}

}  // namespace
