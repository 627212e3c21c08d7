#pragma once
// The game's tuning, placed once in the main scene: ball speeds and forces, the tables of
// app/config/ConfigTypes.h loaded from resources/config/, the level-map looks, and the mapping
// from the level number the player sees to the level data that is loaded.
//
// Each table comes from its JSON asset when the component awakes. A missing, malformed or
// unusable asset is logged as an error and replaced by the built-in table
// (app/config/ConfigDefaults.h), which holds the values the shipped assets do, so the game plays
// the same either way. Before a GameConfig exists (tools, tests) Values() answers the built-in
// tables.

#include "state/config/ConfigTypes.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"
#include "framework/singleton/Singleton.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The tables and tuning values, starting at the built-in ones.
struct GameConfigValues {
    float BallMoveSpeed = 30.0f;  // speed of a shot ball
    float ClearOnMatchSpeed = 0.11f;
    float DropGravity = 4.5f;
    float PushOnHit = 0.08f;
    ::game::BoosterConfig BoosterConfig;  // Bomb, Rainbow, Thunder, Laser
    ::game::DailyBonusConfig DailyBonusConfig;                      // the older week-long bonus
    DailyBonusConfigNew dailyBonusConfigNew;        // the daily bonus calendar
    SpecialLevelConfig specialLevelConfig;
    AvatarConfig avatarConfig;
    FlagTeamConfig flagTeamConfig;
    RankingRewardConfig rankingRewardConfig;
    ChestRewardConfig chestRewardConfig;
    // Level map looks (engine::Art sprite names).
    std::string LevelItemStarOn = "star_full";
    std::string LevelItemStarOff = "star_empty";
    std::string LevelItemStarBg = "star_empty";
    std::string BigStarOnNew = "star_full";
    std::string BigStarOffNew = "star_empty";
    std::string LevelChallengeItemBgUnlock = "map_node_current";
    std::string LevelChallengeBgLock = "map_node_locked";
    std::string LevelItemBgLock = "map_node_grey";
    std::vector<std::string> LevelItemBgUnlocked;  // at least 6
    std::string LevelItemFont1 = "DejaVuSans-Bold";
    std::string LevelItemFont2 = "DejaVuSans";
    float LaserLength = 20.0f;
    float DragSpeed = 10.0f;  // aim follow speed
    std::string Top = "Top";
    std::string Ball = "Ball";  // sorting layer of ball sprites
    ::game::CasinoConfig CasinoConfig;                 // the lucky-spin wheel
    std::vector<::game::ShopConfigExt> ShopConfigExt;  // one look per shop card, in card order
    ::game::WeekendQuestConfig WeekendQuestConfig;
    // Reward id or target key -> sprite name, built from WeekendQuestConfig.IconConfigs.
    std::map<std::string, std::string, std::less<>> QuestIcons;

    // Starts with the built-in tables.
    GameConfigValues();

    // Replaces every table by the built-in one.
    void UseDefaults();
    // Loads every table from resources/config/, falling back table by table to the built-in
    // one with an error line; then rebuilds QuestIcons.
    void LoadAll();

    // The sprite name of a quest picture key; "" with a logged error when the table lacks it.
    std::string_view QuestIconName(std::string_view key) const;
    // The picture itself, from engine::Art (its placeholder when the key is unknown).
    engine::SpritePtr QuestIcon(std::string_view key) const;

    static ::game::BoosterConfig DefaultBoosterConfig();
    static DailyBonusConfigNew DefaultDailyBonusConfig();
    static AvatarConfig DefaultAvatarConfig();

protected:
    void BuildQuestIcons();
};

class GameConfig : public ManualSingletonMono<GameConfig>, public GameConfigValues {
public:
    static constexpr std::string_view ShortName() { return "GameConfig"; }

    // ---- constants -----------------------------------------------------------------------------
    static constexpr int MaxLevelViewMain = 10011;
    static constexpr int MaxLevel = 10000;
    static constexpr int MaxLevelReturn = 1000;  // above it the level mapping wraps

    // ---- class-wide fields -----------------------------------------------------------------------
    static constexpr std::string_view TagHidden = "Hidden";
    static constexpr std::string_view TagBall = "Ball";
    static constexpr int BallHiddenLayer = 14;   // physics layer of a hidden ghost ball
    static constexpr int BallLayer = 8;          // physics layer of a new launcher ball
    static constexpr int BallOnBoardLayer = 11;  // physics layer of a ball on the board
    // Levels after which the "win_next" interstitial is skipped.
    static inline std::vector<int> LevelIgnoreAds;
    // The tint a ball fades to when it is hidden.
    static constexpr engine::Color HideColor{1.0f, 1.0f, 1.0f, 0.6f};

    // ---- asset paths -----------------------------------------------------------------------------
    static constexpr std::string_view BoosterConfigPath = "config/Boosters";
    static constexpr std::string_view DailyBonusConfigPath = "config/DailyBonus";
    static constexpr std::string_view DailyBonusConfigNewPath = "config/DailyBonusCalendar";
    static constexpr std::string_view SpecialLevelConfigPath = "config/SpecialLevels";
    static constexpr std::string_view AvatarConfigPath = "config/Avatars";
    static constexpr std::string_view FlagTeamConfigPath = "config/TeamFlags";
    static constexpr std::string_view RankingRewardConfigPath = "config/RankingRewards";
    static constexpr std::string_view ChestRewardConfigPath = "config/ChestRewards";
    static constexpr std::string_view CasinoConfigPath = "config/LuckySpin";
    static constexpr std::string_view ShopConfigPath = "config/Shop";
    static constexpr std::string_view WeekendQuestConfigPath = "config/WeekendQuests";

    // Registers the instance, then loads every table and builds QuestIcons.
    void Awake() override;

    // The scene's configuration, or the built-in tables when none is placed.
    static const GameConfigValues& Values();

    // ---- level mapping ---------------------------------------------------------------------------

    // The number of the level data loaded for the level number the player sees, with the
    // remote skip of that number (GameRemoteConfig::GetSkipLevelNum) added first. Numbers up to
    // 1000 are kept; past it they cycle through the level data 100 to 499.
    static int GetLevelMappingIndex(int levelView);
    static int GetLevelMappingIndex(int levelView, int skip);
    static int GetLevelMappingModifier(int levelView);  // always 1

    // Where the remote skip comes from; none means no skip. Set by the remote configuration.
    static void SetSkipLevelProvider(std::function<int(int levelView)> provider);
};

}  // namespace game
