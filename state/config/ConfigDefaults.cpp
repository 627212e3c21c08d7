#include "state/config/ConfigDefaults.h"

#include <optional>
#include <string>

namespace game::defaults {

namespace {

RewardItemNew Coins(int amount, RewardType picture = RewardType::Gold_01) { return {amount, picture}; }
RewardItemNew Reward(RewardType type, int amount) { return {amount, type}; }

DailyBonusConfigNewItem Day(int id, std::vector<RewardItemNew> rewards, std::optional<RewardItemNew> special = {}) {
    return {id, std::move(rewards), special};
}

WeekendQuestConfigItem Stage(int index, int quantity, int coins, const char* booster, int boosters) {
    return {index, quantity, {RewardItem{coins, "coin"}, RewardItem{boosters, booster}}};
}

}  // namespace

BoosterConfig Boosters() {
    // Unlock levels follow the tutorials: the bomb is taught on level 2, the laser on level 6,
    // the rainbow on level 12 (also where the pre-play choice starts) and the thunder on level 19.
    BoosterConfig config;
    config.Boosters = {
        {"Bomb", "Blasts every bubble around the spot it lands on.", 300, BoosterType::Bomb, "icon_bomb",
         "icon_bomb", "icon_lock", 3, "ball_bomb", 2, 20, "bar_fill", "aim_dot"},
        {"Rainbow", "Takes the colour of the bubbles it touches and clears them all.", 400, BoosterType::Rainbow,
         "icon_rainbow", "icon_rainbow", "icon_lock", 3, "ball_rainbow", 12, 20, "bar_fill",
         "aim_dot"},
        {"Thunder", "Strikes through a whole row of bubbles.", 400, BoosterType::Thunder, "icon_thunder",
         "icon_thunder", "icon_lock", 3, "ball_thunder", 19, 20, "bar_fill", "aim_dot"},
        {"Laser", "A straight beam that clears every bubble in its path.", 350, BoosterType::Laser, "icon_laser",
         "icon_laser", "icon_lock", 3, "ball_laser", 6, 8, "bar_fill", "aim_dot"},
    };
    return config;
}

DailyBonusConfig DailyBonus() {
    DailyBonusConfig config;
    config.Days = {
        {1, {Coins(50)}},
        {2, {Coins(100)}},
        {3, {Reward(RewardType::Bomb, 1)}},
        {4, {Coins(150, RewardType::Gold_02)}},
        {5, {Reward(RewardType::FullColor, 1)}},
        {6, {Coins(200, RewardType::Gold_02)}},
        {7, {Coins(300, RewardType::Gold_03), Reward(RewardType::Remove, 1)}},
    };
    return config;
}

DailyBonusConfigNew DailyBonusCalendar() {
    // A week: small days of coins and single boosters, rising through the week (the second day, a
    // new player's first, pays coins), and the seventh day is a big card of coins and the thunder
    // with two bombs on the special strip.
    DailyBonusConfigNew config;
    config.Data = {
        Day(1, {Coins(50)}),
        Day(2, {Coins(100, RewardType::Gold_02)}),
        Day(3, {Reward(RewardType::Bomb, 1)}),
        Day(4, {Reward(RewardType::Laser, 1)}),
        Day(5, {Coins(150, RewardType::Gold_02)}),
        Day(6, {Reward(RewardType::FullColor, 1)}),
        Day(7, {Coins(300, RewardType::Gold_03), Reward(RewardType::Remove, 1)}, Reward(RewardType::Bomb, 2)),
    };
    return config;
}

SpecialLevelConfig SpecialLevels() {
    SpecialLevelConfig config;
    config.Data = {{1, 50, 30}, {2, 75, 32}, {3, 100, 35}};
    config.ShowSpecial = {15, 30, 45};
    return config;
}

AvatarConfig Avatars() {
    AvatarConfig config;
    for (int id = 0; id < 25; ++id) config.Data.push_back({id, id >= 15, "avatar_" + std::to_string(id + 1)});
    return config;
}

FlagTeamConfig TeamFlags() {
    // Seven banner colours, each with four emblems.
    FlagTeamConfig config;
    for (int id = 0; id < 28; ++id)
        config.Data.push_back(
            {id, "team_flag_" + std::to_string(id % 7 + 1), "team_emblem_" + std::to_string(id / 7 + 1)});
    return config;
}

RankingRewardConfig RankingRewards() {
    RankingRewardConfig config;
    // Gold, silver and bronze boxes for the podium, a wooden one below it; the box shrinks and
    // sits lower as the rank falls.
    config.UIData = {
        {1, 1, "ranking_box_gold_lid", "ranking_box_gold", "white", 1.15f, 80.0f, -360.0f},
        {2, 2, "ranking_box_silver_lid", "ranking_box_silver", "white", 1.1f, 80.0f, -360.0f},
        {3, 3, "ranking_box_bronze_lid", "ranking_box_bronze", "white", 1.05f, 80.0f, -360.0f},
        {4, 10, "ranking_box_wood_lid", "ranking_box_wood", "white", 1.0f, 60.0f, -340.0f},
        {11, 50, "ranking_box_wood_lid", "ranking_box_wood", "white", 0.95f, 40.0f, -320.0f},
        {51, 100, "ranking_box_wood_lid", "ranking_box_wood", "white", 0.9f, 40.0f, -320.0f},
        // A gift whose rank is unknown (0) still gets a box.
        {0, 100, "ranking_box_wood_lid", "ranking_box_wood", "white", 0.9f, 40.0f, -320.0f},
    };
    config.SpriteRewards = {
        {"coin_stack", 1.0f}, {"icon_bomb", 0.8f}, {"icon_rainbow", 0.8f}, {"icon_thunder", 0.8f}, {"icon_laser", 0.8f},
    };
    return config;
}

ChestRewardConfig ChestRewards() {
    ChestRewardConfig config;
    config.LevelChestStep = 10;
    config.StarChestStep = 30;
    config.CoinFrom = 100;
    config.CoinTo = 200;
    config.AmountBooster = 1;
    return config;
}

CasinoConfig LuckySpin() {
    // Small coin prizes come up most; the 500-coin jackpot about once in fifty spins.
    CasinoConfig config;
    config.Items = {
        {"Coin50", "coin", 50, BoosterType::None, CasinoConfigItemType::Coin, 30},
        {"Bomb", "icon_bomb", 1, BoosterType::Bomb, CasinoConfigItemType::Booster, 14},
        {"Coin100", "coin_stack", 100, BoosterType::None, CasinoConfigItemType::Coin, 20},
        {"Rainbow", "icon_rainbow", 1, BoosterType::Rainbow, CasinoConfigItemType::Booster, 8},
        {"Coin200", "coin_stack", 200, BoosterType::None, CasinoConfigItemType::Coin, 10},
        {"Thunder", "icon_thunder", 1, BoosterType::Thunder, CasinoConfigItemType::Booster, 8},
        {"Coin500", "chest_open", 500, BoosterType::None, CasinoConfigItemType::Coin, 2},
        {"Laser", "icon_laser", 1, BoosterType::Laser, CasinoConfigItemType::Booster, 8},
    };
    return config;
}

ShopConfig Shop() {
    // One look per shop card, in card order: the bundles first (weekend sale and starter pack
    // ahead of the others), then the six coin packs, then the remove-ads card. The cards keep
    // their own backgrounds; a tag is the red badge with its term.
    ShopConfig config;
    config.Items = {
        {"Weekend Sale", "", "badge", "TagSale", false},
        {"Starter Bundle", "", "badge", "TagStarter", false},
        {"Pop Bundle", "", "", "", false},
        {"Greate Bundle", "", "badge", "TagPopular", false},
        {"Mighty Bundle", "", "", "", false},
        {"Superior Bundle", "", "badge", "TagBestValue", false},
        {"Legendary Bundle", "", "badge", "TagLegendary", false},
        {"Coin Pack 1", "", "", "", false},
        {"Coin Pack 2", "", "", "", false},
        {"Coin Pack 3", "", "badge", "TagPopular", false},
        {"Coin Pack 4", "", "", "", false},
        {"Coin Pack 5", "", "badge", "TagBestValue", false},
        {"Coin Pack 6", "", "", "", false},
        {"Remove Pop-up-Ads", "", "", "", false},
    };
    return config;
}

WeekendQuestConfig WeekendQuests() {
    // Colour events ask for many bubbles; the bomb and beam events count booster shots, so
    // their stages are short.
    WeekendQuestConfig config;
    config.Items = {
        {"QuestPopRed", 0, {{0, 0}}, {Stage(0, 60, 100, "fire", 1), Stage(1, 150, 200, "rainbow", 1), Stage(2, 300, 400, "lightning", 2)}},
        {"QuestUseBombs", 1, {{7, -1}}, {Stage(0, 3, 100, "fire", 1), Stage(1, 6, 200, "beam", 1), Stage(2, 10, 400, "rainbow", 2)}},
        {"QuestPopBlue", 2, {{0, 2}}, {Stage(0, 60, 100, "beam", 1), Stage(1, 150, 200, "fire", 2), Stage(2, 300, 400, "lightning", 2)}},
        {"QuestUseBeams", 3, {{12, -1}}, {Stage(0, 3, 100, "beam", 1), Stage(1, 6, 200, "lightning", 1), Stage(2, 10, 400, "fire", 2)}},
        {"QuestPopGreen", 4, {{0, 1}}, {Stage(0, 60, 100, "rainbow", 1), Stage(1, 150, 200, "beam", 2), Stage(2, 300, 400, "fire", 2)}},
        {"QuestPopPink", 5, {{0, 4}}, {Stage(0, 60, 100, "lightning", 1), Stage(1, 150, 200, "rainbow", 1), Stage(2, 300, 400, "beam", 2)}},
    };
    config.IconConfigs = {
        {"bbl_red", "ball_red"},       {"bbl_green", "ball_green"},   {"bbl_blue", "ball_blue"},
        {"bbl_orange", "ball_orange"}, {"bbl_pink", "ball_pink"},     {"bbl_sky", "ball_sky"},
        {"lightning", "icon_thunder"}, {"fire", "icon_bomb"},         {"rainbow", "icon_rainbow"},
        {"beam", "icon_laser"},        {"coin", "coin"},
    };
    return config;
}

}  // namespace game::defaults
