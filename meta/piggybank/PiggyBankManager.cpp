/*
 * Keeps the piggy bank's saved record and derives from it the event's dates, the usable deposit
 * and whether the popup shows. OnAllDataLoaded needs the record that SetData stored, and turns its
 * start and length into dates; ActiveEventPiggyBanks fills the same fields when an event starts.
 * Starting an event or counting a show raises dataChanged_.
 */
#include "meta/piggybank/PiggyBankManager.h"

#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/Random.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

std::optional<std::string> PiggyBankManager::GetData() { return RecordJson(mSaveData); }

void PiggyBankManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void PiggyBankManager::SetData(const std::string& data) {
    // Empty data leaves the defaults in place, so a record exists after this call either way.
    SaveGameData record;
    if (!data.empty()) engine::FromJson(data, record);
    // The event's length is bounded as it is read: its end date is computed from it.
    constexpr int kMaxEventDays = 3650;
    if (record.TotalDayPiggyEvent < 0 || record.TotalDayPiggyEvent > kMaxEventDays) {
        engine::Log::Warning("the saved piggy-bank event length is out of range; using none");
        record.TotalDayPiggyEvent = 0;
    }
    mSaveData = std::move(record);
}

void PiggyBankManager::OnAllDataLoaded() {
    if (!mSaveData || mSaveData->ActiveDayPiggyBank < 0) return;
    if (auto start = DateTime::FromFileTime(mSaveData->ActiveDayPiggyBank)) {
        StartEventPiggy = *start;
        EndEventPiggy = start->AddDays(mSaveData->TotalDayPiggyEvent);
    }
}

int PiggyBankManager::GetCoinPiggy() const {
    const int amount = mSaveData ? mSaveData->AccumulateRewards : 0;
    // std::clamp needs an upper bound no lower than the lower one, so a negative MaxCoin counts as
    // 0. With the default 3000, a deposit of 3500 reads as 3000.
    return std::clamp(amount, 0, std::max(0, piggyBankConfig.MaxCoin));
}

bool PiggyBankManager::CanPushPiggyBankPopup() const {
    return GetPiggyBankState() == PiggyBankState::Enable && GetCoinPiggy() >= piggyBankConfig.MinCoin;
}

bool PiggyBankManager::IsShowPiggyBankPopup() {
    if (!mSaveData || GetPiggyBankState() != PiggyBankState::Enable) return false;
    const int amount = GetCoinPiggy();
    if (amount >= piggyBankConfig.MinCoin && mSaveData->CounterShowPiggyBankPopup == 0) {
        mSaveData->CounterShowPiggyBankPopup = 1;
        dataChanged_ = true;
        return true;
    }
    // The counter is 1 after the first show, so it passes at 1, 2 and 3 and stops at 4. The roll
    // precedes the counter test, so a full bank draws from the stream even with no shows left.
    if (amount == piggyBankConfig.MaxCoin && engine::Random::Stream("piggy").Range(0, 100) <= 50 &&
        mSaveData->CounterShowPiggyBankPopup <= 3) {
        ++mSaveData->CounterShowPiggyBankPopup;
        dataChanged_ = true;
        return true;
    }
    return false;
}

void PiggyBankManager::ActiveEventPiggyBanks() {
    if (!mSaveData) mSaveData = SaveGameData{};
    dataChanged_ = true;
    const GameRemoteConfig* remote = GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr;
    if (!remote || !remote->StatusPiggyBank()) {
        mSaveData->piggyBankState = PiggyBankState::None;
        return;
    }
    // The length is copied into the record, so a later change of DurationEvent does not move the
    // end that OnAllDataLoaded works out.
    mSaveData->TotalDayPiggyEvent = piggyBankConfig.DurationEvent;
    StartEventPiggy = Utility::GetCurrentTime();
    EndEventPiggy = StartEventPiggy.AddDays(mSaveData->TotalDayPiggyEvent);
    mSaveData->ActiveDayPiggyBank = StartEventPiggy.ToFileTime();
    mSaveData->piggyBankState = PiggyBankState::Enable;
}

}  // namespace game
