#pragma once
// The game's tuning tables: boosters, daily bonus, special levels, avatars, team flags, ranking
// rewards, chests, the lucky-spin wheel, shop card looks and weekend quests.
//
// Each table is a JSON record (engine/io/JsonRecord.h) loaded from resources/config/ by
// GameConfig; the member names are the JSON keys. Pictures are named by their engine::Art
// sprite name, so a table never holds pixels. The lookups here never throw and answer nullptr
// for anything the table lacks.

#include "state/GameConfigTypes.h"
#include "engine/core/Random.h"
#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The booster catalogue, the daily bonus calendar, the avatars and the chest steps are the
// records the player's progress reads (app/GameConfigTypes.h); the helpers below complete them.

// "None", "Bomb", "Rainbow", "Thunder", "Laser", "Random"; "" for a value outside the enum.
std::string_view BoosterTypeName(BoosterType type);

// The three coin kinds differ only in their picture; the value of a kind is also the index of
// its picture in a reward icon.
bool IsCoinReward(RewardType type);
// The booster a reward kind grants; BoosterType::None for coins, None and Length.
BoosterType BoosterForReward(RewardType type);

// A calendar day has an entry on the special strip when its special reward is present with an
// amount of 1 or more; a day with more than one reward is drawn as a big card.
bool HasSpecialReward(const DailyBonusConfigNewItem& day);
bool IsBigCard(const DailyBonusConfigNewItem& day);

// The older week-long daily bonus, kept with the configuration though no screen shows it now.
struct DailyBonusConfigItem {
    std::int32_t Day = 0;  // 1-based day of the week-long cycle
    std::vector<RewardItemNew> Rewards;
};
ZEP_RECORD(DailyBonusConfigItem, Day, Rewards)

struct DailyBonusConfig {
    std::vector<DailyBonusConfigItem> Days;
};
ZEP_RECORD(DailyBonusConfig, Days)

// ---- special levels ----------------------------------------------------------------------------

struct SpecialLevelConfigItem {
    std::int32_t Level = -1;
    std::int32_t RewardCoinValue = 0;  // coins a won special level pays
    std::int32_t MoveValue = 0;        // moves of the special level
};
ZEP_RECORD(SpecialLevelConfigItem, Level, RewardCoinValue, MoveValue)

struct SpecialLevelConfig {
    std::vector<SpecialLevelConfigItem> Data;
    // Level numbers after which the chooser is offered; position k stands for special level k.
    std::vector<std::int32_t> ShowSpecial;
};
ZEP_RECORD(SpecialLevelConfig, Data, ShowSpecial)

// ---- team flags --------------------------------------------------------------------------------

struct FlagTeamConfigItem {
    std::int32_t ID = -1;
    std::string Flag;      // sprite: the banner
    std::string FlagIcon;  // sprite: the emblem laid over it
};
ZEP_RECORD(FlagTeamConfigItem, ID, Flag, FlagIcon)

// The team flags, ids 0 to 27 (new teams draw a random id in that range).
struct FlagTeamConfig {
    std::vector<FlagTeamConfigItem> Data;

    const FlagTeamConfigItem* GetConfig(int id) const;
};
ZEP_RECORD(FlagTeamConfig, Data)

// ---- ranking rewards ---------------------------------------------------------------------------

// How the reward box looks for a band of ranks.
struct RankingRewardUIInfo {
    std::int32_t RankFrom = 0;  // inclusive
    std::int32_t RankTo = 0;    // inclusive
    std::string BoxHead;        // sprite of the lid
    std::string BoxBody;        // sprite of the body
    std::string GradientText;   // texture laid over the season and rank texts
    float Scale = 1.0f;         // the box's final scale
    float OffsetY = 0.0f;       // vertical anchored position of the box
    float RewardOffsetY = 0.0f; // vertical anchored position of the reward row
};
ZEP_RECORD(RankingRewardUIInfo, RankFrom, RankTo, BoxHead, BoxBody, GradientText, Scale, OffsetY, RewardOffsetY)

struct RankingRewardTypeInfo {
    std::string Texture;  // the reward's picture
    float Scale = 1.0f;   // uniform scale of the picture
};
ZEP_RECORD(RankingRewardTypeInfo, Texture, Scale)

struct RankingRewardConfig {
    static constexpr int kMaxRank = 100;
    static constexpr int kRewardKinds = 5;  // Coin, Bomb, Rainbow, Thunder, Laser

    std::vector<RankingRewardUIInfo> UIData;           // rank bands in priority order
    std::vector<RankingRewardTypeInfo> SpriteRewards;  // one per reward kind, by kind value

    // nullptr when rank is below 0 or above 100; otherwise the first band covering it.
    const RankingRewardUIInfo* GetUIRewardsInfo(int rank) const;
    // The look of a reward kind (0 coin, 1 bomb, 2 rainbow, 3 thunder, 4 laser); nullptr outside.
    const RankingRewardTypeInfo* GetRewardTypeInfo(int rewardType) const;
};
ZEP_RECORD(RankingRewardConfig, UIData, SpriteRewards)

// ---- chests ------------------------------------------------------------------------------------

// The kinds a chest can give; the booster values equal those of BoosterType.
enum class eChestRewardType : std::int32_t { Coin = 0, Bomb = 1, Rainbow = 2, Thunder = 3, Laser = 4 };

struct ChestRewardInfo {
    eChestRewardType Type = eChestRewardType::Coin;
    std::int32_t Amount = 0;
};
ZEP_RECORD(ChestRewardInfo, Type, Amount)

// Exactly two rewards, coins first (a whole number from CoinFrom to CoinTo, both included),
// then AmountBooster of one booster kind: Bomb with chance 2/5, each other kind with 1/5 (a
// draw from 1 to 5 where both ends give the bomb).
std::vector<ChestRewardInfo> GetChestRewards(const ChestRewardConfig& config, engine::RandomStream& random);
std::vector<ChestRewardInfo> GetChestRewards(const ChestRewardConfig& config);  // the "chest" stream

// ---- lucky spin --------------------------------------------------------------------------------

enum class CasinoConfigItemType : std::int32_t { Coin = 0, Booster = 1 };

// One wheel segment.
struct CasinoConfigItem {
    std::string Name;
    std::string Icon;  // sprite
    std::int32_t RewardValue = 0;
    game::BoosterType BoosterType = game::BoosterType::None;  // for a booster prize
    CasinoConfigItemType Type = CasinoConfigItemType::Coin;
    std::int32_t RandomValue = 10;  // weight of the segment
};
ZEP_RECORD(CasinoConfigItem, Name, Icon, RewardValue, BoosterType, Type, RandomValue)

// The segments in angle order; segment i sits at the wheel angle i x 360 / count degrees.
struct CasinoConfig {
    std::vector<CasinoConfigItem> Items;

    // The sum of the weights (negative weights count as 0).
    int TotalWeight() const;
    // The segment that a draw r in [0, TotalWeight()) lands on: the first whose weight is above
    // what is left of r. -1 when r is outside that range.
    int IndexForRoll(int r) const;
};
ZEP_RECORD(CasinoConfig, Items)

// ---- shop --------------------------------------------------------------------------------------

// The look of one shop card, paired by position with the shop's cards.
struct ShopConfigExt {
    std::string Name;        // pack name of the card
    std::string Background;  // sprite, or "" for the template's own
    std::string TagSprite;   // sprite of a corner tag, or "" for none
    std::string TagText;     // localisation term stem of the tag text
    bool AlwaysShow = false; // computed by the shop: the card stays visible in the folded view
};
ZEP_RECORD(ShopConfigExt, Name, Background, TagSprite, TagText, AlwaysShow)

// The asset form of the shop card list: {"Items":[...]}.
struct ShopConfig {
    std::vector<ShopConfigExt> Items;
};
ZEP_RECORD(ShopConfig, Items)

// ---- weekend quest -----------------------------------------------------------------------------

// What counts for an event: a ball kind (0 plain coloured ball) and a colour, -1 for any.
struct CollectBlock {
    std::int32_t blockNumber = 0;
    std::int32_t color = -1;
};
ZEP_RECORD(CollectBlock, blockNumber, color)

// A stage reward: "coin", or the item id of a booster ("lightning", "fire", "rainbow", "beam").
struct RewardItem {
    std::int32_t count = 0;
    std::string id;
};
ZEP_RECORD(RewardItem, count, id)

struct WeekendQuestConfigItem {
    std::int32_t index = 0;     // stage position 0, 1 or 2
    std::int32_t quantity = 0;  // items to collect in this stage
    std::vector<RewardItem> rewardItems;  // at least 2
};
ZEP_RECORD(WeekendQuestConfigItem, index, quantity, rewardItems)

struct WeekendQuest {
    std::string name;  // the event's title term is name + "_Name"
    std::int32_t index = 0;
    std::vector<CollectBlock> collectBlocks;      // the first is the target shown in the popups
    std::vector<WeekendQuestConfigItem> quests;   // exactly 3 stages
};
ZEP_RECORD(WeekendQuest, name, index, collectBlocks, quests)

struct QuestIconConfig {
    std::string Key;
    std::string Icon;  // sprite
};
ZEP_RECORD(QuestIconConfig, Key, Icon)

// The picture key of a quest target: the item id of a booster ball kind (5 "lightning", 7 "fire",
// 8 "rainbow", 12 "beam"), else "bbl_" and the colour name; "" for a colour outside 0..5.
std::string QuestTargetIconKey(const CollectBlock& block);

struct WeekendQuestConfig {
    std::vector<WeekendQuest> Items;  // the events, used in turn
    std::vector<QuestIconConfig> IconConfigs;
};
ZEP_RECORD(WeekendQuestConfig, Items, IconConfigs)

// ---- checks ------------------------------------------------------------------------------------

// Whether a table is usable by the screens that read it. On false, *why says what is wrong.
bool Validate(const BoosterConfig& config, std::string* why);
bool Validate(const DailyBonusConfigNew& config, std::string* why);
bool Validate(const DailyBonusConfig& config, std::string* why);
bool Validate(const SpecialLevelConfig& config, std::string* why);
bool Validate(const AvatarConfig& config, std::string* why);
bool Validate(const FlagTeamConfig& config, std::string* why);
bool Validate(const RankingRewardConfig& config, std::string* why);
bool Validate(const ChestRewardConfig& config, std::string* why);
bool Validate(const CasinoConfig& config, std::string* why);
bool Validate(const ShopConfig& config, std::string* why);
bool Validate(const WeekendQuestConfig& config, std::string* why);

// The sizes of the rows the daily bonus popup lays the calendar out in: rows of 6 cards, of 5
// once a big card is in the row. Empty when a big card would fall sixth in a row.
std::vector<int> DailyBonusRowLengths(const DailyBonusConfigNew& config);

}  // namespace game
