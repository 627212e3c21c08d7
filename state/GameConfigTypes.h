#pragma once
// The sub-configurations of the game tuning that the player's progress reads: the booster
// catalogue, the daily bonus calendar, the avatars and the chests. Sprites are named; the art
// layer draws them by name.

#include "state/GameDataSave.h"

#include "engine/core/Log.h"
#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

struct BoosterConfigItem {
    std::string Name;
    std::string Description;
    int Cost = 300;
    BoosterType Type = BoosterType::None;
    std::string Icon;
    std::string UiIcon;
    std::string LockIcon;
    int SellAmount = 1;
    std::string BigTexture;
    int LevelUnlock = 1;  // 1-based level number at which the booster unlocks
    int CollectValue = 20;
    std::string ProgressSprite;
    std::string DotSprite;
};
ZEP_RECORD(BoosterConfigItem, Name, Description, Cost, Type, Icon, UiIcon, LockIcon, SellAmount, BigTexture,
           LevelUnlock, CollectValue, ProgressSprite, DotSprite)

// In the order Bomb, Rainbow, Thunder, Laser: the entry of a type is entry type - 1.
struct BoosterConfig {
    std::vector<BoosterConfigItem> Boosters;

    // The first entry of the type; logs "Booster does not exist" and gives null when none.
    const BoosterConfigItem* GetBoosterConfigItem(BoosterType type) const {
        for (const auto& item : Boosters)
            if (item.Type == type) return &item;
        engine::Log::Error("Booster does not exist");
        return nullptr;
    }
};
ZEP_RECORD(BoosterConfig, Boosters)

enum class RewardType : int {
    None = -1,
    Gold_01 = 0,
    Gold_02 = 1,
    Gold_03 = 2,
    Bomb = 3,
    FullColor = 4,
    Remove = 5,
    Laser = 6,
    Length = 7,
};

struct RewardItemNew {
    int Amount = 0;
    RewardType rewardType = RewardType::None;
};
ZEP_RECORD(RewardItemNew, Amount, rewardType)

struct DailyBonusConfigNewItem {
    int id = -1;  // day number: position + 1
    std::vector<RewardItemNew> rewardItems;
    std::optional<RewardItemNew> rewardSpecial;
};
ZEP_RECORD(DailyBonusConfigNewItem, id, rewardItems, rewardSpecial)

// The daily bonus calendar; its length is the number of days.
struct DailyBonusConfigNew {
    std::vector<DailyBonusConfigNewItem> Data;
};
ZEP_RECORD(DailyBonusConfigNew, Data)

struct AvatarConfigItem {
    int ID = 0;
    bool isEpic = false;
    std::string Icon;
};
ZEP_RECORD(AvatarConfigItem, ID, isEpic, Icon)

struct AvatarConfig {
    std::vector<AvatarConfigItem> Data;

    const AvatarConfigItem* GetConfig(int id) const {
        for (const auto& item : Data)
            if (item.ID == id) return &item;
        return nullptr;
    }
};
ZEP_RECORD(AvatarConfig, Data)

struct ChestRewardConfig {
    int LevelChestStep = 10;
    int StarChestStep = 30;
    int CoinFrom = 0;
    int CoinTo = 0;
    int AmountBooster = 0;
};
ZEP_RECORD(ChestRewardConfig, LevelChestStep, StarChestStep, CoinFrom, CoinTo, AmountBooster)

}  // namespace game
