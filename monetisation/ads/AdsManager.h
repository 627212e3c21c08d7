#pragma once
// The advert facade: the one scene manager that creates and owns the advert adapter, answers
// whether an advert of a type is ready and shows one, keeps the remove-ads flag and the advert
// counters in the save record "ads", and reports requests and impressions to the analytics hub.
// The scene instance is a GameAds, which adds the game's pacing rules on top.
//
// Callbacks: an interstitial or app-open show calls back exactly once (false at once when it
// cannot be shown); a rewarded show calls back at most once: never when it is refused (no
// adapter, another full-screen advert up, offline, nothing ready), once with the outcome when it
// was accepted.

#include "monetisation/ads/AdsTypes.h"
#include "monetisation/ads/BaseAdsAdapter.h"

#include "framework/save/ISaveData.h"
#include "framework/singleton/Singleton.h"
#include "services/tracking/TrackingParams.h"

#include "engine/core/Event.h"
#include "engine/io/JsonRecord.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kits {
class AdKit;
}

namespace game {

class AdsManager : public SingletonMono<AdsManager>, public ISaveData, public IAdsHost {
public:
    static constexpr const char* kSaveKey = "ads";
    static constexpr std::string_view ShortName() { return "AdsManager"; }

    using OfferwallCreditRewardData = engine::SerializableDict<std::string, int>;
    using Callback = std::function<void(bool)>;

    struct SaveData {
        bool RemoveAds = false;
        int RewardAdsViewed = 0;
        bool UseInterstitialForReward = false;
        OfferwallCreditRewardData TotalOfferwallCreditRewarded{{"Credits", 0}};
        int AdsDownloadTimeout = -1;  // seconds; -1 = none
    };

    // The mediation kit the adapter binds to, chosen by the game's boot.
    using KitMaker = std::function<std::shared_ptr<kits::AdKit>()>;
    static inline KitMaker MakeKit;

    // Raised by the adapter: a full-screen advert came on screen; the banner was shown or hidden.
    static engine::Event<>& EventOnFullScreenAdsShown();
    static engine::Event<bool>& EventOnBannerAdsChanged();

    // Settings of the scene instance.
    bool AutoInit = true;
    bool AutoStartAdThread = true;
    std::array<bool, kAdsTypeCount> SupportAdsType{true, true, true, false, false, false};
    std::vector<std::string> OfferwallCreditNames{"Credits"};
    BannerPosition _DefaultBannerPosition = BannerPosition::Bottom;
    bool _ShowSimpleLoadingScreen = false;
    bool _UseInterstitialForRewardAd = false;
    // The advert configuration (unit ids and timings); none means no adapter is made.
    std::optional<BaseAdapterConfig> _Config;

    AdsManager();
    ~AdsManager() override;

    // --- save data ---
    std::optional<std::string> GetData() override;
    void SetData(const std::string& data) override;
    void OnAllDataLoaded() override;
    void RegisterSaveData() override;
    bool DataChanged() const override { return dataChanged_; }
    void SetDataChanged(bool changed) override { dataChanged_ = changed; }

    const BaseAdapterConfig* CurrentConfig() const { return _Config ? &*_Config : nullptr; }
    void Init();
    // Starts the adapter's request loops once it is ready (harmless when they already run).
    void UpdateAdThread();
    bool IsAdapterInited() const;

    // False while no record is loaded.
    virtual bool IsAdsRemoved() const { return mSaveData && mSaveData->RemoveAds; }
    void PurchaseRemoveAds();
    virtual void ShowBanner();
    void HideBanner();
    void SetBannerPosition(BannerPosition position);

    bool IsInterstitialAvailabie(std::string_view placement = {});
    bool ShowInterstitial(Callback callback, std::string_view reason, std::string_view placement = {});
    bool IsRewardAvailable(std::string_view location, std::string_view placement = {}, bool rewardAdOnly = false);
    bool ShowRewardVideo(Callback callback, std::string_view location, std::string_view itemType,
                         std::string_view placement = {}, bool rewardAdOnly = false);
    bool IsInterstitialRewardAvailable(std::string_view location, std::string_view placement = {}, bool rewardAdOnly = false);
    bool ShowInterstitialRewardVideo(Callback callback, std::string_view location, std::string_view itemType,
                                     std::string_view placement = {});
    bool IsOfferWallAvailable(std::string_view location, std::string_view placement = {});
    void ShowOfferWall(std::string_view location, std::string_view placement = {});
    bool IsAppOpenAvailabie(std::string_view placement = {});
    bool ShowAppOpen(Callback callback, std::string_view reason, std::string_view placement = {});
    bool IsFullscreenAdShowing() const;

    int GetRewardAdsViewNumber() const { return mSaveData ? mSaveData->RewardAdsViewed : 0; }
    int GetAdsDownloadTimeout() const override { return mSaveData ? mSaveData->AdsDownloadTimeout : -1; }
    // Ignored while no record is loaded.
    void SetAdsDownloadTimeout(int seconds);
    void SetUseInterstitialForReward(bool value);
    bool IsAdEnabled(AdsType type) const override;
    virtual bool IsSafeState() const { return true; }

    // A rewarded advert ended; a granted reward is counted, a skip reported.
    virtual void OnRewardAdsViewed(bool result);
    void OnAdsShowSuccess(AdsType type) override;
    // Offerwall bookkeeping (the offerwall type is off in this game).
    virtual void HandleOfferwallReward();
    void onOfferwallRewardCallback(const std::map<std::string, std::string>* rewardData);
    void onConsumeAllOfferwallReward();

    const std::optional<SaveData>& Record() const { return mSaveData; }
    // The adapter in use: one a test put in, else the facade's own (null before Init or without
    // configuration).
    BaseAdsAdapter* Adapter() const;
    // Puts a test's adapter in front of the facade's own; null goes back to the own one.
    void UseAdapter(std::shared_ptr<BaseAdsAdapter> adapter);
    // The latest show parameters of a type (its impression event carries them).
    const std::optional<TrackingParams>& LastShowData(AdsType type) const { return mLastAdsShowData[std::size_t(type)]; }
    // Drives the adapter with an explicit clock (the frame does it with engine time).
    void StepAdapter(const AdsClock& clock);

    void Start() override;
    void Update() override;

    // --- IAdsHost ---
    bool DelayHasInternet() override;
    void SetListenerVolume(float volume) override;
    void OnFullScreenAdsShown() override;
    void OnBannerAdsChanged(bool shown) override;
    void TrackAdsDownloaded(AdsType type, double seconds) override;
    void TrackAdsDownloadFail(AdsType type, const std::string& code, const std::string& message) override;
    void TrackAdsShowFail(AdsType type, const std::string& code, const std::string& message) override;
    void TrackAdsClick(AdsType type) override;
    void TrackAdsRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency) override;

protected:
    bool HasNetwork() const;
    bool ShowFullscreen(AdsType type, Callback callback, std::string_view reason, std::string_view placement);
    Callback RewardOutcome(Callback callback);
    std::string PlacementUnit(AdsType type, std::string_view placement) const;

    std::optional<SaveData> mSaveData;
    bool dataChanged_ = false;
    bool mInited = false;
    bool threadWanted_ = false;
    std::shared_ptr<BaseAdsAdapter> _Adapter;
    std::shared_ptr<BaseAdsAdapter> testAdapter_;
    std::array<std::map<std::string, std::string, std::less<>>, kAdsTypeCount> placements_;
    std::array<std::optional<TrackingParams>, kAdsTypeCount> mLastAdsShowData;
    const BaseAdsAdapter* userIdFor_ = nullptr;  // the adapter that was given the player's id
};

ZEP_RECORD(AdsManager::SaveData, RemoveAds, RewardAdsViewed, UseInterstitialForReward, TotalOfferwallCreditRewarded,
           AdsDownloadTimeout)

}  // namespace game
