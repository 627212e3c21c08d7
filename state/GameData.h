#pragma once
// The single owner of the player's persistent progress. Every subsystem reads it and changes it
// only through these operations; each change marks the record changed and the save system
// writes it at the next save. Four static events tell the interface about changes.

#include "state/GameConfigTypes.h"
#include "state/GameDataSave.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "framework/utility/DateTime.h"

#include "engine/core/Event.h"

#include <string>
#include <vector>

namespace game {

class GameData : public ManualSingletonMono<GameData>, public ISaveData {
public:
    static constexpr int SAVE_GAME_VERSION = 1;
    static constexpr const char* kSaveKey = "GameDataSave";

    // Coin reasons the callers pass.
    struct CoinReason {
        static constexpr const char* Daily = "daily";
        static constexpr const char* Iap = "iap";
        static constexpr const char* BuyPiggyBank = "Buy_Piggy_Bank";
        static constexpr const char* Casino = "casino";
        static constexpr const char* AdsCasino = "ads_casino";
        static constexpr const char* CompleteReward = "completereward";
        static constexpr const char* AdsCompleteReward = "ads_completereward";
        static constexpr const char* DailyOfferAds = "DailyOfferAds";
        static constexpr const char* Challenge = "challenge";
        static constexpr const char* ChestReward = "chest_reward";
        static constexpr const char* AdsWin = "ads_win";
        static constexpr const char* SpecialLevelReward = "special level reward";
        static constexpr const char* RankingReward = "ranking_reward";
        static constexpr const char* Quest = "quest";
        static constexpr const char* AdsFreeCoin = "ads_freecoin";
        static constexpr const char* Cheat = "cheat";
        static constexpr const char* Continue = "continue";
        static constexpr const char* CreateTeam = "create_team";
        // "booster_" followed by the booster's name in lower case.
        static std::string Booster(BoosterType type);
    };

    static inline engine::Event<> OnCoinChanged;
    static inline engine::Event<BoosterType> OnBoosterChanged;
    static inline engine::Event<bool> OnChestChanged;  // true: level chest, false: star chest
    static inline engine::Event<const AvatarConfigItem*> OnAvatarChanged;

    // The saved record; meaningful once the save is loaded (IsLoaded).
    GameDataSave Data;
    bool IsLoaded() const { return loaded_; }

    // --- save data ---
    std::optional<std::string> GetData() override;
    // The 10,000-level record is copied for the background save and written on its thread.
    RecordWriter SnapshotData() override;
    void SetData(const std::string& data) override;
    // Credits purchase coins a kill left pending.
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // Marks the record changed; the file is written by the next save.
    void Save() { dataChanged_ = true; }
    // Counts a new play day when the UTC day of the year changed.
    void CheckDay();
    // The play-day stamp kept in DayPlayInYear: the UTC year times 1000 plus the day of the year.
    static int PlayDayStamp(const DateTime& utcDate);

    // --- coins ---
    int Coin() const { return Data.Coin; }
    void SetCoin(int value);
    void CoinEarn(int amount, const std::string& reason);
    // No lower bound: callers check the balance.
    void CoinSpend(int amount, const std::string& reason);

    // --- boosters ---
    void AddBooster(BoosterType type, int amount);
    void SetBoosterAmount(BoosterType type, int amount);
    BoosterDataSave* GetBoosterDataSave(BoosterType type);
    // The unlocked booster with the smallest stock, the later one on a tie; null when none.
    BoosterDataSave* GetMinBoosterDataUnlocked();

    // --- levels ---
    int MaxLevelPlayed() const { return Data.MaxLevelPlayed; }
    void SetMaxLevelPlayed(int value);
    int LastLevelPlayed() const { return Data.LastLevelPlayed; }
    void SetLastLevelPlayed(int value);
    // Neither marks the record changed: the caller saves when one returns true.
    bool UpdateLevelStar(int level, int starAmount);
    bool UpdateLevelScore(int level, int score);
    bool UnlockNextLevel(int currentLevel);
    void SetLevelRewarded(int level);
    void SetLevelPiggyBankRewarded(int level);
    bool IsLevelPiggyBankRewarded(int level) const;
    void UpdateStreakWinLose(int levelIndex, bool isWin);
    bool IsUnlockTeam() const;
    float Exp() const { return Data.Exp; }
    void SetExp(float value);
    int DayPlayed() const { return Data.DayPlayed; }

    // --- timers and offers ---
    void UseFreeCasino(int cooldownTime);
    void UseWeekendBundle();
    DateTime NextCasinoTime() const { return nextCasinoTime_; }
    void SetNextCasinoTime(DateTime t) { nextCasinoTime_ = t; }
    DateTime NextWeekendPackTime() const { return nextWeekendPackTime_; }
    void SetNextWeekendPackTime(DateTime t) { nextWeekendPackTime_ = t; }
    bool IsShowFreeAdsPopup() const { return Data.IsShowFreeAdsPopup; }
    void SetIsShowFreeAdsPopup(bool value);

    // --- purchases ---
    void PurchasePackage(const std::string& packName);
    int GetPurchaseTime(const std::string& packName) const;
    bool IsFreeUser() const { return Data.PurchaseData.empty(); }
    // Paid coins on their way to the counter (see IAPManager): added by the purchase layer in the
    // save that grants the purchase, credited with the reason "iap" when the coin fly lands, or
    // at the next load.
    int PendingIapCoins() const { return Data.PendingIapCoins; }
    void AddPendingIapCoins(int amount);
    // Credits up to `amount` of the pending coins; returns the coins credited.
    int ClaimPendingIapCoins(int amount);
    bool IsIapOrderGranted(const std::string& orderId) const;
    void RememberIapOrder(const std::string& orderId);
    // The saved record itself, so callers count on it in place; null when none.
    IapUnlockInfo* GetIapUnlockInfo(const std::string& key);

    // --- bundles still offered ---
    const std::vector<std::string>& GetListShowBundle() const { return Data.ListNameBunble; }
    void RemoveShowBundle(const std::string& name);
    void AddListShowBundle();
    void AddListSpecialLevel();

    // --- daily bonus claims ---
    bool GetStatusReward(int index) const;
    void SetStatusReward(int index);
    std::vector<bool>& GetListCheckReward() { return Data.CheckReward; }
    void ResetStatusReward();

    // --- special levels ---
    bool GetSpecialLevel(int index) const;
    void TurnOnSpecialLevel(int index);

    // --- avatars and name ---
    // Picks a random common avatar first when none was chosen; null when the id is not configured.
    const AvatarConfigItem* CurrentAvatar();
    void SetCurrentAvatar(const AvatarConfigItem& item);
    void SetCurrentAvatarID(int newID);
    void CheckAvatarEpicStatus();
    void UpdateListStatusAvatar();
    StatusAvatar* GetStatusAvatar(int id);
    // Makes a guest name on first read.
    const std::string& UserName();
    // Keeps at most the first 15 characters (code points).
    void SetUserName(const std::string& value);

    // --- consent ---
    bool IsPolicyAccepted() const { return Data.IsPolicyAccepted == 1; }
    void SetIsPolicyAccepted(bool value);
    bool AttChecked() const { return Data.AttChecked; }
    void SetAttChecked(bool value);
    bool StatusShowTutorialAtt() const { return Data.StatusShowTutorialAtt; }
    void SetStatusShowTutorialAtt(bool value);
    std::int64_t DurationToReturnAttCheck() const { return Data.DurationToReturnAttCheck; }
    void SetDurationToReturnAttCheck(std::int64_t value);

    // --- chests ---
    void AddLevelChestProgress();
    void AddStarChestProgress(int value);
    void SetNextLevelChestProgress();
    void SetNextStarChestProgress();
    void OverrideLevelChestProgress(int currentValue);
    void OverrideStarChestProgress(int currentValue);
    bool HasChestReward() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    LevelUnlock* Level(int index, const char* what);
    const LevelUnlock* Level(int index, const char* what) const;
    ChestDataSave& LevelChest();
    ChestDataSave& StarChest();

    bool dataChanged_ = false;
    bool loaded_ = false;
    DateTime nextCasinoTime_;
    DateTime nextWeekendPackTime_;
};

}  // namespace game
