#pragma once
// The saved form of the player's progress, stored under "GameDataSave", and its element records.
// Field names are the JSON keys and the field order is the order in the file; the member
// initialisers are the values of a new record, which a missing key keeps when an older record
// is read.

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

// The order of the booster catalogue is the order of the booster buttons and of the stock.
enum class BoosterType : int { None = 0, Bomb = 1, Rainbow = 2, Thunder = 3, Laser = 4, Random = 5 };

// One level's progress.
struct LevelUnlock {
    bool IsUnlocked = false;
    int Stars = 0;  // 0 to 3
    int Score = 0;  // best
    bool IsRewarded = false;         // the completion reward was given
    bool IsRewardPiggyBank = false;  // the piggy-bank deposit was made
    bool IsFirstPlay = true;         // never played
    bool IsPopupRateShowed = false;
    std::int16_t MoveBuyLost = 0;  // losses the level flow counts for its move offers
};
ZEP_RECORD(LevelUnlock, IsUnlocked, Stars, Score, IsRewarded, IsRewardPiggyBank, IsFirstPlay, IsPopupRateShowed,
           MoveBuyLost)

struct BoosterDataSave {
    BoosterType Type = BoosterType::None;
    int Amount = 0;
};
ZEP_RECORD(BoosterDataSave, Type, Amount)

// Progress toward unlocking a catalogue pack with rewarded adverts.
struct IapUnlockInfo {
    std::string Key;  // pack name
    bool IsUnlocked = false;
    int AdsCount = 0;
};
ZEP_RECORD(IapUnlockInfo, Key, IsUnlocked, AdsCount)

// A chest fills from Start to End and can be opened once Current reaches End.
struct ChestDataSave {
    int Current = 0;
    int Start = 0;
    int End = 0;

    ChestDataSave() = default;
    ChestDataSave(int current, int start, int end) : Current(current), Start(start), End(end) {}
    friend bool operator==(const ChestDataSave&, const ChestDataSave&) = default;
};
ZEP_RECORD(ChestDataSave, Current, Start, End)

struct StatusAvatar {
    int ID = 0;
    bool IsLocked = false;

    void Setdata(int id, bool locked) {
        ID = id;
        IsLocked = locked;
    }
};
ZEP_RECORD(StatusAvatar, ID, IsLocked)

struct GameDataSave {
    // Purchase count per pack name.
    using ItemPurchaseData = engine::SerializableDict<std::string, int>;

    int currentSaveVersion = 0;
    std::vector<BoosterDataSave> Boosters;
    std::vector<LevelUnlock> Levels;
    std::vector<::game::IapUnlockInfo> IapUnlockInfo;
    int Coin = 0;
    bool IsShowFreeAdsPopup = true;
    float Exp = 0;
    int LastLevelPlayed = 0;
    int MaxLevelPlayed = 0;
    int NextValueTrackMaxLevelPlayed = -1;
    int StreakWin = 0;
    int StreakLose = 0;
    int DayPlayed = -1;
    int DayPlayInYear = -1;
    int DailyBonusIndex = 0;
    bool IsDailyBonusReady = false;
    std::string DailyBonusTime;  // local date, "yyyy-MM-dd"
    bool IsFirstDaily = false;
    std::vector<bool> CheckReward;
    int NumCoinAds = 0;
    std::string CoinAdsTime;  // local date, "yyyy-MM-dd"
    bool IsFirstPlay = true;
    bool IsTrackEndTutorialLevel3 = false;
    bool IsRated = false;
    bool IsLevel2Played = false;
    bool IsLevel6Played = false;
    bool IsLevel18Played = false;
    std::string NextCasinoTime;  // UTC, "yyyy-MM-dd HH:mm:ss"
    int IsPolicyAccepted = 0;
    std::string LastWeekendPackTime;  // UTC, "yyyy-MM-dd HH:mm:ss"
    bool IsWeekendPackReady = false;
    bool IsStarterPackBought = false;
    bool IsFirstUseBombBooster = false;
    bool IsFirstUseLaserBooster = false;
    ItemPurchaseData PurchaseData;
    std::string LastTimePurchase;  // UTC, "yyyy-MM-dd HH:mm:ss"; "" when none
    int CurrentAvatarID = -1;
    std::vector<StatusAvatar> StatusAvatars;  // empty until built from the avatar configuration
    std::string UserName;                     // empty until first read
    bool AttChecked = false;
    bool StatusShowTutorialAtt = true;
    std::int64_t DurationToReturnAttCheck = -1;  // UTC file time; -1 = none
    std::vector<std::string> ListNameBunble;     // empty until filled at load
    std::vector<bool> StatusSpecialLevel;
    std::optional<ChestDataSave> LevelChest;  // written as three zeros while absent
    std::optional<ChestDataSave> StarChest;
    // Coins the store was paid for that have not reached the coin counter yet; credited when the
    // save loads, so a purchase interrupted by a kill is paid exactly once.
    int PendingIapCoins = 0;
    // The store orders already granted (the newest 100), so an order the store delivers again
    // grants nothing twice.
    std::vector<std::string> IapGrantedOrders;
};
ZEP_RECORD(GameDataSave, currentSaveVersion, Boosters, Levels, IapUnlockInfo, Coin, IsShowFreeAdsPopup, Exp,
           LastLevelPlayed, MaxLevelPlayed, NextValueTrackMaxLevelPlayed, StreakWin, StreakLose, DayPlayed,
           DayPlayInYear, DailyBonusIndex, IsDailyBonusReady, DailyBonusTime, IsFirstDaily, CheckReward, NumCoinAds,
           CoinAdsTime, IsFirstPlay, IsTrackEndTutorialLevel3, IsRated, IsLevel2Played, IsLevel6Played,
           IsLevel18Played, NextCasinoTime, IsPolicyAccepted, LastWeekendPackTime, IsWeekendPackReady,
           IsStarterPackBought, IsFirstUseBombBooster, IsFirstUseLaserBooster, PurchaseData, LastTimePurchase,
           CurrentAvatarID, StatusAvatars, UserName, AttChecked, StatusShowTutorialAtt, DurationToReturnAttCheck,
           ListNameBunble, StatusSpecialLevel, LevelChest, StarChest, PendingIapCoins, IapGrantedOrders)

}  // namespace game
