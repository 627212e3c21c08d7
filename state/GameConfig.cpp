/*
 * Fills the game's tuning tables from built-in functions or JSON assets, and maps level numbers to
 * level data. Construction installs the built-in tables, so values exist before Awake registers
 * the instance and replaces them through LoadAll. Both fillers end in BuildQuestIcons, because the
 * icon lookup is derived from the weekend quest table. The level mapping reads none of these
 * tables; it depends on a skip function held in a process-wide static.
 */
#include "state/GameConfig.h"

#include "state/config/ConfigDefaults.h"
#include "state/config/LoadTable.h"
#include "engine/art/Art.h"
#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <cstdint>

namespace game {

namespace {

// A local static is created on first use, so a provider can be set even during static
// initialization of another source file.
std::function<int(int)>& SkipProvider() {
    static std::function<int(int)> provider;
    return provider;
}

}  // namespace

// ---- values ------------------------------------------------------------------------------------

GameConfigValues::GameConfigValues() {
    // The map cycles through these, one for each run of twenty levels.
    LevelItemBgUnlocked = {"map_node", "map_node_green", "map_node_orange", "map_node_purple", "map_node_teal", "map_node_red"};
    UseDefaults();
}

// The leading BoosterConfig names the type, being read outside the class scope; inside the member
// functions the same name means the field.
BoosterConfig GameConfigValues::DefaultBoosterConfig() { return defaults::Boosters(); }
DailyBonusConfigNew GameConfigValues::DefaultDailyBonusConfig() { return defaults::DailyBonusCalendar(); }
AvatarConfig GameConfigValues::DefaultAvatarConfig() { return defaults::Avatars(); }

void GameConfigValues::UseDefaults() {
    BoosterConfig = defaults::Boosters();
    DailyBonusConfig = defaults::DailyBonus();
    dailyBonusConfigNew = defaults::DailyBonusCalendar();
    specialLevelConfig = defaults::SpecialLevels();
    avatarConfig = defaults::Avatars();
    flagTeamConfig = defaults::TeamFlags();
    rankingRewardConfig = defaults::RankingRewards();
    chestRewardConfig = defaults::ChestRewards();
    CasinoConfig = defaults::LuckySpin();
    ShopConfigExt = defaults::Shop().Items;
    WeekendQuestConfig = defaults::WeekendQuests();
    BuildQuestIcons();
}

void GameConfigValues::LoadAll() {
    BoosterConfig = LoadTable(GameConfig::BoosterConfigPath, &defaults::Boosters);
    DailyBonusConfig = LoadTable(GameConfig::DailyBonusConfigPath, &defaults::DailyBonus);
    dailyBonusConfigNew = LoadTable(GameConfig::DailyBonusConfigNewPath, &defaults::DailyBonusCalendar);
    specialLevelConfig = LoadTable(GameConfig::SpecialLevelConfigPath, &defaults::SpecialLevels);
    avatarConfig = LoadTable(GameConfig::AvatarConfigPath, &defaults::Avatars);
    flagTeamConfig = LoadTable(GameConfig::FlagTeamConfigPath, &defaults::TeamFlags);
    rankingRewardConfig = LoadTable(GameConfig::RankingRewardConfigPath, &defaults::RankingRewards);
    chestRewardConfig = LoadTable(GameConfig::ChestRewardConfigPath, &defaults::ChestRewards);
    CasinoConfig = LoadTable(GameConfig::CasinoConfigPath, &defaults::LuckySpin);
    ShopConfigExt = LoadTable(GameConfig::ShopConfigPath, &defaults::Shop).Items;
    WeekendQuestConfig = LoadTable(GameConfig::WeekendQuestConfigPath, &defaults::WeekendQuests);
    BuildQuestIcons();
}

void GameConfigValues::BuildQuestIcons() {
    // emplace never overwrites, so without the clear, icons of the previous table would win over
    // the new ones.
    QuestIcons.clear();
    // The loader refuses a table that repeats a key; were one repeated, the first would win.
    for (const QuestIconConfig& entry : WeekendQuestConfig.IconConfigs) QuestIcons.emplace(entry.Key, entry.Icon);
}

// The view points into QuestIcons, so it must not be kept across UseDefaults or LoadAll, which
// rebuild the map.
std::string_view GameConfigValues::QuestIconName(std::string_view key) const {
    auto it = QuestIcons.find(key);
    if (it == QuestIcons.end()) {
        engine::Log::Error("GameConfig: no quest picture for '{}'", key);
        return {};
    }
    return it->second;
}

engine::SpritePtr GameConfigValues::QuestIcon(std::string_view key) const {
    return engine::Art::Sprite(QuestIconName(key));
}

// ---- component ---------------------------------------------------------------------------------

void GameConfig::Awake() {
    ManualSingletonMono<GameConfig>::Awake();
    LoadAll();
}

const GameConfigValues& GameConfig::Values() {
    if (const GameConfig* config = I()) return *config;
    // Built on the first call made without an instance, then kept. A reference obtained here goes
    // on showing the built-in tables after a GameConfig awakes.
    static const GameConfigValues builtIn;
    return builtIn;
}

// ---- level mapping -----------------------------------------------------------------------------

int GameConfig::GetLevelMappingIndex(int levelView) {
    const auto& provider = SkipProvider();
    // An empty std::function throws when called, so a missing provider is tested for and counts as
    // skip 0.
    return GetLevelMappingIndex(levelView, provider ? provider(levelView) : 0);
}

int GameConfig::GetLevelMappingIndex(int levelView, int skip) {
    // The sum is made in 64 bits, since levelView + skip could overflow int.
    const std::int64_t n = static_cast<std::int64_t>(levelView) + skip;
    if (n <= MaxLevelReturn) return static_cast<int>(n);
    // 1001 gives 1 % 400 + 100 = 101, 1399 gives 499, and 1400 gives 0 + 100 = 100, where the
    // cycle restarts.
    return static_cast<int>((n - MaxLevelReturn) % 400 + 100);
}

int GameConfig::GetLevelMappingModifier(int) { return 1; }

void GameConfig::SetSkipLevelProvider(std::function<int(int)> provider) { SkipProvider() = std::move(provider); }

}  // namespace game
