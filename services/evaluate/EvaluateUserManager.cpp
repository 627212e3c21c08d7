#include "services/evaluate/EvaluateUserManager.h"

#include "app/GameData.h"
#include "framework/save/SaveGameManager.h"
#include "framework/utility/Utility.h"

namespace game {

std::optional<std::string> EvaluateUserManager::GetData() { return RecordJson(mData); }

void EvaluateUserManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void EvaluateUserManager::SetData(const std::string& data) {
    SaveGameData record;
    if (!data.empty()) engine::FromJson(data, record);
    record.Star = Utility::ResizeArray(record.Star, kLevelsEvaluated, -1);
    record.MoveLeft = Utility::ResizeArray(record.MoveLeft, kLevelsEvaluated, -1);
    record.PlayTime = Utility::ResizeArray(record.PlayTime, kLevelsEvaluated, -1.0f);
    // The player's progress is registered (and so loaded) before this record.
    if (const GameData* game = GameData::I(); game && game->MaxLevelPlayed() > kLevelsEvaluated && !record.IsEvaluate) {
        record.IsEvaluate = true;
        if (record.SkillState == eSkillUserState::None) record.SkillState = eSkillUserState::Low;
    }
    if (record.NextValueToTrackAdsReward == -1) record.NextValueToTrackAdsReward = 50;
    mData = std::move(record);
    // The save system holds this write until every owner is loaded.
    Save();
}

void EvaluateUserManager::Save() {
    dataChanged_ = true;
    SaveGameManager::I().Save(true, true, true);
}

void EvaluateUserManager::UpdateIAPUserState(const std::string& /*packName*/, int /*purchaseTime*/) {}

void EvaluateUserManager::UpdateNextTimeShowDailyOfferAds() {}

}  // namespace game
