// The game's configuration assets from any bytes, as a start reads them. The first byte picks
// the asset, the rest is its text; it replaces that one file in a copy of the shipped
// resources, and the game's own loader reads it (a broken table falls back to the built-in one).
// Then the lookups the screens make on the loaded tables run over every index they may ask for.
// The settings file is read the same way. Never a crash or undefined behaviour, and a table in
// use always passes its own check.

#include "gameplay/level/BallConfig.h"
#include "gameplay/level/LevelChecker.h"
#include "gameplay/tutorial/TutorialConfig.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "state/GameConfig.h"
#include "state/config/ConfigDefaults.h"
#include "state/config/ConfigTypes.h"
#include "state/config/LoadTable.h"
#include "tests/fuzz/FuzzSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/Settings.h"
#include "engine/core/Random.h"
#include "engine/text/Localization.h"

#include <array>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

void Require(bool condition) {
    if (!condition) std::abort();
}

// The tables of the game's configuration in use, each replaced by its asset as the game loads it.
struct InUse : game::GameConfigValues {
    using GameConfigValues::BuildQuestIcons;
};

InUse& Values() {
    static InUse values;
    return values;
}

// The lookups the screens make, over every index they may ask for.
void UseGameTables() {
    const game::GameConfigValues& values = Values();
    for (int t = -1; t <= 6; ++t) (void)values.BoosterConfig.GetBoosterConfigItem(static_cast<game::BoosterType>(t));
    for (const auto& day : values.dailyBonusConfigNew.Data) {
        (void)game::HasSpecialReward(day);
        (void)game::IsBigCard(day);
        for (const auto& reward : day.rewardItems) (void)game::BoosterForReward(reward.rewardType);
    }
    int laid = 0;
    for (int length : game::DailyBonusRowLengths(values.dailyBonusConfigNew)) laid += length;
    Require(laid == 0 || laid == static_cast<int>(values.dailyBonusConfigNew.Data.size()));
    for (int id = -1; id <= 30; ++id) {
        (void)values.avatarConfig.GetConfig(id);
        (void)values.flagTeamConfig.GetConfig(id);
    }
    for (int rank = -2; rank <= game::RankingRewardConfig::kMaxRank + 2; ++rank)
        (void)values.rankingRewardConfig.GetUIRewardsInfo(rank);
    for (int kind = -1; kind <= game::RankingRewardConfig::kRewardKinds; ++kind)
        (void)values.rankingRewardConfig.GetRewardTypeInfo(kind);
    engine::RandomStream rng(1);
    for (int i = 0; i < 4; ++i) Require(game::GetChestRewards(values.chestRewardConfig, rng).size() == 2);
    const int total = values.CasinoConfig.TotalWeight();
    Require(total >= 0);
    for (int r : {-1, 0, total / 2, total - 1, total}) {
        const int index = values.CasinoConfig.IndexForRoll(r);
        Require(index >= -1 && index < static_cast<int>(values.CasinoConfig.Items.size()));
        if (r >= 0 && r < total) Require(index >= 0);
    }
    for (const auto& quest : values.WeekendQuestConfig.Items)
        for (const auto& block : quest.collectBlocks) (void)values.QuestIconName(game::QuestTargetIconKey(block));
}

// One game-config table loaded into the values in use: whatever is in use passes its check.
template <auto Member, auto BuiltIn>
void GameTable(std::string_view path) {
    auto table = game::LoadTable(path, BuiltIn);
    std::string why;
    Require(game::Validate(table, &why));
    Values().*Member = std::move(table);
    UseGameTables();
}

void ShopTable(std::string_view path) {
    auto table = game::LoadTable(path, &game::defaults::Shop);
    std::string why;
    Require(game::Validate(table, &why));
    Values().ShopConfigExt = table.Items;
}

// The quests' picture table is rebuilt as a load does.
void QuestTable(std::string_view path) {
    auto table = game::LoadTable(path, &game::defaults::WeekendQuests);
    std::string why;
    Require(game::Validate(table, &why));
    Values().WeekendQuestConfig = std::move(table);
    Values().BuildQuestIcons();
    UseGameTables();
}

void BallCatalogue(std::string_view) {
    const auto catalogue = game::LoadBallConfig();
    if (!catalogue) return;
    (void)game::CheckBallConfig(*catalogue, "fuzz");
    game::LevelConfig level;
    level.Colors = {0, 3, 5};
    engine::RandomStream rng(1);
    for (int c = -1; c <= 100; c += 7) {
        (void)catalogue->FirstWithC(c);
        for (int t = -1; t <= 62; t += 3) (void)catalogue->GetBall(t, c);
    }
    for (int t = 0; t <= 14; ++t) (void)catalogue->GetRandomBall(t, level, rng);
}

void Tutorials(std::string_view) {
    const auto tutorials = game::LoadTutorialConfig();
    std::string why;
    Require(game::Validate(tutorials, &why));
    for (int s = -1; s <= game::kTutorialStateCount; ++s) (void)tutorials.Find(static_cast<game::TutorialState>(s));
}

void NewItems(std::string_view) {
    const auto items = game::LoadNewItemCatalogue();
    std::string why;
    Require(game::Validate(items, &why));
    for (std::string_view name : game::NewItemNames()) (void)items.Find(name);
    for (int level = 0; level <= 200; level += 5) (void)items.Find(game::NewItemNameForLevel(level));
}

void SubscriptionGifts(std::string_view) {
    const auto gifts = game::SubScriptionConfig::Load();
    std::string why;
    Require(game::Validate(gifts, &why));
}

void Texts(std::string_view) {
    engine::Localization::Reload();
    for (std::string_view term : {"Play", "Level", "Settings", "no_such_term", ""})
        (void)engine::Localization::Get(term, {{"level", "12"}, {"value", "{value}"}});
}

// The settings file, read as a start reads resources/settings.json; every key then read as each
// kind of value it may be asked for.
void SettingsFile(std::string_view path) {
    engine::Settings settings;
    settings.LoadFile((engine::Resources::Root() / (std::string(path) + ".json")).string());
    for (const char* key : {"server_url", "remote_config_url", "collector_url", "ads_fill_rate", "app_id", "x", ""}) {
        (void)settings.GetInt(key, 7);
        (void)settings.GetDouble(key, 0.5);
        (void)settings.GetBool(key, true);
        (void)settings.GetString(key, "none");
    }
}

struct Asset {
    const char* path;
    void (*load)(std::string_view path);
};

constexpr std::array kAssets{
    Asset{"config/Boosters", GameTable<&game::GameConfigValues::BoosterConfig, &game::defaults::Boosters>},
    Asset{"config/DailyBonus", GameTable<&game::GameConfigValues::DailyBonusConfig, &game::defaults::DailyBonus>},
    Asset{"config/DailyBonusCalendar", GameTable<&game::GameConfigValues::dailyBonusConfigNew, &game::defaults::DailyBonusCalendar>},
    Asset{"config/SpecialLevels", GameTable<&game::GameConfigValues::specialLevelConfig, &game::defaults::SpecialLevels>},
    Asset{"config/Avatars", GameTable<&game::GameConfigValues::avatarConfig, &game::defaults::Avatars>},
    Asset{"config/TeamFlags", GameTable<&game::GameConfigValues::flagTeamConfig, &game::defaults::TeamFlags>},
    Asset{"config/RankingRewards", GameTable<&game::GameConfigValues::rankingRewardConfig, &game::defaults::RankingRewards>},
    Asset{"config/ChestRewards", GameTable<&game::GameConfigValues::chestRewardConfig, &game::defaults::ChestRewards>},
    Asset{"config/LuckySpin", GameTable<&game::GameConfigValues::CasinoConfig, &game::defaults::LuckySpin>},
    Asset{"config/Shop", ShopTable},
    Asset{"config/WeekendQuests", QuestTable},
    Asset{"config/BallCatalogue", BallCatalogue},
    Asset{"config/Tutorials", Tutorials},
    Asset{"config/NewItems", NewItems},
    Asset{"config/SubScriptionGifts", SubscriptionGifts},
    Asset{"Localization/English", Texts},
    Asset{"settings", SettingsFile},
};

struct Root {
    fs::path folder;
    Root() {
        std::error_code ec;
        const fs::path base = fs::is_directory("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        folder = base / ("zep-fuzz-config-" + std::to_string(::getpid()));
        const fs::path shipped = fs::path(ZEP_SOURCE_DIR) / "resources";
        fs::create_directories(folder);
        fs::copy(shipped / "config", folder / "config", fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy(shipped / "Localization", folder / "Localization",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(shipped / "settings.json", folder / "settings.json", fs::copy_options::overwrite_existing);
        engine::Resources::SetRoot(folder);
    }
    ~Root() {
        std::error_code ec;
        fs::remove_all(folder, ec);
    }
    fs::path File(const char* path) const { return folder / (std::string(path) + ".json"); }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    zep::fuzz::QuietLog();
    static Root root;
    if (size == 0) return 0;
    const Asset& asset = kAssets[data[0] % kAssets.size()];
    const std::string_view text = zep::fuzz::Text(data + 1, size - 1);
    std::ofstream(root.File(asset.path), std::ios::binary | std::ios::trunc) << text;
    engine::Resources::ClearCache();
    asset.load(asset.path);
    return 0;
}
