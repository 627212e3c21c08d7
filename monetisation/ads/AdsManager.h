#pragma once
// The advert facade's saved state, "ads": the remove-ads purchase, the rewarded-advert count,
// the last remote advert settings and the offerwall credits. The adapter, request loops and show
// operations build on this manager.

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"

#include "engine/io/JsonRecord.h"

#include <optional>
#include <string>
#include <vector>

namespace game {

enum class AdsType : int {
    Banner = 0,
    Interstitial = 1,
    RewardedVideo = 2,
    InterstitialRewardedVideo = 3,
    OfferWall = 4,
    AppOpen = 5,
    NUM = 6,
};

class AdsManager : public SingletonMono<AdsManager>, public ISaveData {
public:
    static constexpr const char* kSaveKey = "ads";

    using OfferwallCreditRewardData = engine::SerializableDict<std::string, int>;

    struct SaveData {
        bool RemoveAds = false;
        int RewardAdsViewed = 0;
        bool UseInterstitialForReward = false;
        OfferwallCreditRewardData TotalOfferwallCreditRewarded{{"Credits", 0}};
        int AdsDownloadTimeout = -1;  // seconds; -1 = none
    };

    // Settings of the scene instance.
    std::vector<std::string> OfferwallCreditNames{"Credits"};
    bool _UseInterstitialForRewardAd = false;

    // --- save data ---
    std::optional<std::string> GetData() override;
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override {}
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    // False while no record is loaded.
    virtual bool IsAdsRemoved() const { return mSaveData && mSaveData->RemoveAds; }
    void PurchaseRemoveAds();
    int GetRewardAdsViewNumber() const { return mSaveData ? mSaveData->RewardAdsViewed : 0; }
    int GetAdsDownloadTimeout() const { return mSaveData ? mSaveData->AdsDownloadTimeout : -1; }
    // Ignored while no record is loaded.
    void SetAdsDownloadTimeout(int seconds);
    void SetUseInterstitialForReward(bool value);
    // A rewarded advert ended; a granted reward is counted.
    virtual void OnRewardAdsViewed(bool result);

    const std::optional<SaveData>& Record() const { return mSaveData; }

protected:
    std::optional<SaveData> mSaveData;
    bool dataChanged_ = false;
};

ZEP_RECORD(AdsManager::SaveData, RemoveAds, RewardAdsViewed, UseInterstitialForReward, TotalOfferwallCreditRewarded,
           AdsDownloadTimeout)

}  // namespace game
