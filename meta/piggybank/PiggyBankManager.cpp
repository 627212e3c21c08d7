#include "meta/piggybank/PiggyBankManager.h"

#include "framework/save/SaveGameManager.h"

#include <algorithm>

namespace game {

std::optional<std::string> PiggyBankManager::GetData() { return RecordJson(mSaveData); }

void PiggyBankManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void PiggyBankManager::SetData(const std::string& data) {
    SaveGameData record;
    if (!data.empty()) engine::FromJson(data, record);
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
