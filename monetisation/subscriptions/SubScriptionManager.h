#pragma once
// Everything the game remembers about subscriptions, saved as "subscription_data": whether the
// player is subscribed, the day tracking of the subscriber's daily gift, the daily-bonus
// multiplier, the sign-up bonus, the purchase history, the expiry and the showcase flag.

#include "framework/config/PackageInfo.h"
#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "framework/utility/DateTime.h"

#include "engine/core/Event.h"
#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace game {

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

    const std::optional<SaveGameData>& Record() const { return mSaveData; }

private:
    SaveGameData& Data();

    std::optional<SaveGameData> mSaveData;
    bool dataChanged_ = false;
};

ZEP_RECORD(SubScriptionManager::SubSaveInfo, Id, Name, StartDate, EndDate)
ZEP_RECORD(SubScriptionManager::SaveGameData, CurrentDay, CounterDay, MultipDailyReward, OnNewDay,
           StatusEventSubScription, IsViewSubScription, IsSignUpBonus, currentInfo, ExpireDate, IdNewSub,
           SubSaveInfos)

}  // namespace game
