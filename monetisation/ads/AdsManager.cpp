#include "monetisation/ads/AdsManager.h"

#include "framework/save/SaveGameManager.h"

namespace game {

std::optional<std::string> AdsManager::GetData() { return RecordJson(mSaveData); }

void AdsManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

void AdsManager::SetData(const std::string& data) {
    SaveData record;
    if (data.empty()) {
        record.UseInterstitialForReward = _UseInterstitialForRewardAd;
        dataChanged_ = true;
    } else {
        // A saved record without the credit dictionary keeps the default one.
        engine::FromJson(data, record);
        _UseInterstitialForRewardAd = record.UseInterstitialForReward;
    }
    for (const auto& name : OfferwallCreditNames)
        if (!record.TotalOfferwallCreditRewarded.Contains(name)) record.TotalOfferwallCreditRewarded.Set(name, 0);
    mSaveData = std::move(record);
}

void AdsManager::PurchaseRemoveAds() {
    if (!mSaveData) mSaveData = SaveData{};
    mSaveData->RemoveAds = true;
    dataChanged_ = true;
}

void AdsManager::SetAdsDownloadTimeout(int seconds) {
    if (!mSaveData) return;
    mSaveData->AdsDownloadTimeout = seconds;
    dataChanged_ = true;
}

void AdsManager::SetUseInterstitialForReward(bool value) {
    _UseInterstitialForRewardAd = value;
    if (!mSaveData) return;
    mSaveData->UseInterstitialForReward = value;
    dataChanged_ = true;
}

void AdsManager::OnRewardAdsViewed(bool result) {
    if (!result || !mSaveData) return;
    mSaveData->RewardAdsViewed += 1;
    dataChanged_ = true;
}

}  // namespace game
