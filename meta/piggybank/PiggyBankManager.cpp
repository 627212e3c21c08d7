#include "meta/piggybank/PiggyBankManager.h"

#include "framework/save/SaveGameManager.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace game {

std::optional<std::string> PiggyBankManager::GetData() { return RecordJson(mSaveData); }

void PiggyBankManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void PiggyBankManager::SetData(const std::string& data) {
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
    return std::clamp(amount, 0, std::max(0, piggyBankConfig.MaxCoin));
}

}  // namespace game
