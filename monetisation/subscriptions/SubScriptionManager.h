#pragma once
// Everything the game remembers about subscriptions, saved as "subscription_data": whether the
// player is subscribed, the day tracking of the subscriber's daily gift, the daily-bonus
// multiplier, the sign-up bonus, the purchase history, the expiry and the showcase flag.

#include "framework/config/PackageInfo.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "framework/utility/DateTime.h"

#include "engine/core/Event.h"
#include "engine/core/Task.h"
#include "engine/io/JsonRecord.h"

#include <functional>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

enum class BoosterType : int;

// The subscriber's daily booster gift: entry k is the gift of the k-th subscribed day (from 0),
// the last entry repeats; Booster_Type 5 (Random) draws Bomb, Rainbow or Thunder.
struct SubScriptionConfigItem {
    int Day = -1;
    int Booster_Type = 0;
    int Booster_Amount = 0;
};
ZEP_RECORD(SubScriptionConfigItem, Day, Booster_Type, Booster_Amount)

struct SubScriptionConfig {
    std::vector<SubScriptionConfigItem> Data;
    static constexpr const char* kAssetPath = "config/SubScriptionGifts";
    // The asset, or a built-in list when it is missing or broken.
    static SubScriptionConfig Load();
};
ZEP_RECORD(SubScriptionConfig, Data)
bool Validate(const SubScriptionConfig& config, std::string* why);

class SubScriptionManager : public ManualSingletonMono<SubScriptionManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "subscription_data";

    // One subscription purchase.
    struct SubSaveInfo {
        int Id = 0;
        std::string Name;       // the pack name, e.g. "SubScription Month"
        std::string StartDate;  // UTC, "yyyy-MM-dd HH:mm:ss"
        std::string EndDate;    // empty while the subscription runs

        // The charged periods: whole periods (7, 30 or 365 days by the name) from the start to
        // the end (or today), plus one; the first subscription's 3-day trial is free.
        int GetTotalChargeNum() const;
    };

    struct SaveGameData {
        int CurrentDay = -1;  // UTC day of the year of the last day change seen
        int CounterDay = -1;
        int MultipDailyReward = 1;
        bool OnNewDay = false;
        bool StatusEventSubScription = false;
        bool IsViewSubScription = true;
        bool IsSignUpBonus = true;
        PackageInfo currentInfo;
        std::int64_t ExpireDate = -1;  // UTC file time; -1 = none
        int IdNewSub = 0;
        std::vector<SubSaveInfo> SubSaveInfos;
    };

    // Subscriber benefits changed: screens redraw, the player's progress rebuilds its avatar locks.
    static inline engine::Event<> EventOnUpdateUISubScription;
    static inline engine::Event<> EventOnUpdatePopupSusscesSubScription;

    // --- save data ---
    std::optional<std::string> GetData() override;
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // --- queries ---
    bool IsHaveSubScription() const { return mSaveData && mSaveData->StatusEventSubScription; }
    bool GetRemoveAds() const { return IsHaveSubScription(); }
    int GetMultipDailyReward() const { return mSaveData ? mSaveData->MultipDailyReward : 1; }
    bool GetNewDay() const { return mSaveData && mSaveData->OnNewDay; }
    int GetCounterDay() const { return mSaveData ? mSaveData->CounterDay : -1; }
    bool GetSignUpBonus() const { return mSaveData && mSaveData->IsSignUpBonus; }
    // The showcase is still to be shown (true for a new record).
    bool GetViewSubScription() const { return !mSaveData || mSaveData->IsViewSubScription; }
    bool GetStatusViewSubScription() const;
    const std::vector<SubSaveInfo>& SubSaveInfos() const;

    // --- changes (each marks the record changed) ---
    void SetStatusHaveSubScription(bool value);
    void SetSignUpBonus(bool value);
    void SetMultipDailyReward(int value);
    void ResetCounterDay();
    void ViewedSubScription();
    void SaveSubInfo(const std::string& packName);
    // The day tracking of the subscriber's daily gift.
    void CheckReset();
    // The daily subscriber gift: the first one doubles the daily bonus; the booster popup opens
    // once no other popup is shown, and the boosters are added when the player claims.
    void UpdateRewardGiftSubScription();
    void ShowBoosterPopup(std::function<void()> action);
    // Stores the expiry (UTC), closes the newest history entry at it and restarts the watcher.
    void AddExpireDate(DateTime expiry);
    // Back to the non-subscriber settings (sign-up bonus, multiplier, day counter).
    void DisableEventSubScription();

    // The subscription starts (bought now, or found running at the store): the flag, the
    // history entry of a purchase, the expiry, and the events.
    void StartSubScription(const std::string& packName, DateTime expiry, bool bought);
    // The subscription ends (expired, or the store no longer reports it).
    void EndSubScription();
    std::optional<DateTime> ExpireDateTime() const;

    // The gift list (the asset's, loaded when the manager wakes).
    SubScriptionConfig subScriptionConfig;
    // The gift of a day counter: its entry (counter clamped into the list), Random drawn.
    std::pair<BoosterType, int> GiftFor(int counterDay) const;

    void Awake() override;

    const std::optional<SaveGameData>& Record() const { return mSaveData; }

private:
    SaveGameData& Data();
    void UpdateExpireDate(const std::string& endDate);
    void StartExpiryWatcher();
    engine::Task CheckExpireDate();
    engine::Task AddAllBoosters();

    engine::TaskHandle watcher_;

    std::optional<SaveGameData> mSaveData;
    bool dataChanged_ = false;
};

ZEP_RECORD(SubScriptionManager::SubSaveInfo, Id, Name, StartDate, EndDate)
ZEP_RECORD(SubScriptionManager::SaveGameData, CurrentDay, CounterDay, MultipDailyReward, OnNewDay,
           StatusEventSubScription, IsViewSubScription, IsSignUpBonus, currentInfo, ExpireDate, IdNewSub,
           SubSaveInfos)

}  // namespace game
