#pragma once
// The piggy bank's state, saved as "piggy_bank_data": the coins deposited, the event's start and
// length, the automatic-show counters and the event state. The deposit, break and popup rules
// build on this manager.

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

enum class PiggyBankState : int { None = -1, Enable = 0, Disable = 1, Length = 2 };

struct PiggyBankConfigItem {
    int valueStar = 0;
    int rewardAmount = 0;
};
ZEP_RECORD(PiggyBankConfigItem, valueStar, rewardAmount)

struct PiggyBankConfig {
    std::vector<PiggyBankConfigItem> Data;
    int DurationEvent = 7;            // days
    int OnlevelEnablePiggyBank = 10;  // 1-based level number from which wins make deposits
    int MaxCoin = 3000;
    int MinCoin = 1000;
};
ZEP_RECORD(PiggyBankConfig, Data, DurationEvent, OnlevelEnablePiggyBank, MaxCoin, MinCoin)

class PiggyBankManager : public ManualSingletonMono<PiggyBankManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "piggy_bank_data";

    struct SaveGameData {
        int AccumulateRewards = 0;
        int TotalDayPiggyEvent = 0;
        int CounterShowPiggyBankPopup = 0;
        int CounterShowPiggyBankPopupReward = 0;
        std::int64_t ActiveDayPiggyBank = -1;  // UTC file time of the event start; -1 = never started
        bool IsStatusShowPiggyBankPopup = true;
        PiggyBankState piggyBankState = PiggyBankState::None;
    };

    PiggyBankConfig piggyBankConfig;

    static inline engine::Event<> UpdateUIPiggyBank;
    static inline engine::Event<> UpdatePlayNextLevel;

    // --- save data ---
    std::optional<std::string> GetData() override;
    void SetData(const std::string& data) override;
    // Rebuilds the running event's start and end from the record.
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    PiggyBankState GetPiggyBankState() const { return mSaveData ? mSaveData->piggyBankState : PiggyBankState::None; }
    // The deposit clamped to [0, MaxCoin].
    int GetCoinPiggy() const;
    bool GetStatusShowPiggyBankPopup() const { return !mSaveData || mSaveData->IsStatusShowPiggyBankPopup; }
    // The piggy bank is breakable: the event runs and holds at least MinCoin.
    bool CanPushPiggyBankPopup() const;
    // The home screen's automatic show of a visit: once when the piggy first becomes breakable,
    // then up to three more times while it is full, each at a 51 % roll. Counts the shows.
    bool IsShowPiggyBankPopup();
    // Starts the event now for DurationEvent days (the introduction); with the remote switch off
    // the state goes back to None.
    void ActiveEventPiggyBanks();

    DateTime StartEventPiggy;
    DateTime EndEventPiggy;

    const std::optional<SaveGameData>& Record() const { return mSaveData; }

protected:
    std::optional<SaveGameData> mSaveData;
    bool dataChanged_ = false;
};

ZEP_RECORD(PiggyBankManager::SaveGameData, AccumulateRewards, TotalDayPiggyEvent, CounterShowPiggyBankPopup,
           CounterShowPiggyBankPopupReward, ActiveDayPiggyBank, IsStatusShowPiggyBankPopup, piggyBankState)

}  // namespace game
