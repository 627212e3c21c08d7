#pragma once
// The advert engine bound to the mediation kit: it starts the kit, issues its load and show
// calls, turns the kit's events into load results, display results and show callbacks, guards
// every full-screen show with a display time-out, and waits a moment for a late reward.
//
// Every show event is matched to the advert being shown: a late event of an earlier advert (one
// that timed out) neither stops the time-out of a newer show nor answers its callback. A pending
// callback is taken out of its slot before it is called, so a show started from inside it keeps
// its own callback. App-open shows have the same display time-out as the others, so an app-open
// advert the kit never puts on screen cannot block every later show.

#include "monetisation/ads/BaseAdsAdapter.h"

#include "kits/ads/AdKit.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

// A unit whose availability comes from the kit (banners from their load results only).
class KitAdStatusHandler final : public AdStatusHandler {
public:
    KitAdStatusHandler(AdsType type, std::string id, kits::AdKit& kit) : AdStatusHandler(type, std::move(id)), kit_(kit) {}
    bool BannerAdAvailable() override { return _Available; }
    bool InterstitialAdAvailable() override { return kit_.IsReady(kits::AdFormat::Interstitial, _Id); }
    bool RewardAdAvailable() override { return kit_.IsReady(kits::AdFormat::Rewarded, _Id); }
    bool AppOpenAdAvailable() override { return kit_.IsReady(kits::AdFormat::AppOpen, _Id); }

private:
    kits::AdKit& kit_;
};

class MediationAdsAdapter final : public BaseAdsAdapter {
public:
    explicit MediationAdsAdapter(std::shared_ptr<kits::AdKit> kit);
    ~MediationAdsAdapter() override;

    // Starts the kit; the unit lists are built once it reports started.
    void Init(const BaseAdapterConfig& config) override;
    void ShowAdsBanner() override;
    void HideAdsBanner() override;
    bool ShowAdsInterstitial(Callback callback, std::string_view unit) override;
    bool ShowAdsReward(Callback callback, std::string_view unit) override;
    bool ShowAdAppOpen(Callback callback, std::string_view unit) override;
    void SetCustomUserId(const std::string& userId) override;
    void SetMute(bool muted);
    bool IsMuted() const { return mIsMuted; }

    static kits::AdViewPosition AdapterBannerPosition(BannerPosition position);
    kits::AdKit& Kit() { return *kit_; }

protected:
    std::unique_ptr<AdStatusHandler> CreateAdHandler(AdsType type, const std::string& id) override;
    void DownloadAd(AdStatusHandler& unit) override;
    void OnFrame() override;

private:
    bool Show(AdsType type, Callback callback, std::string_view unit);
    void OnStarted();
    void OnLoadResult(kits::AdFormat format, const std::string& unit, bool result, const std::string& code,
                      const std::string& message);
    void OnDisplayed(kits::AdFormat format, const std::string& unit);
    void OnDisplayFailed(AdsType type, const std::string& code, const std::string& message);
    void OnHidden(kits::AdFormat format, const std::string& unit);
    void FinishReward(bool rewarded);
    // The show this event belongs to, or false for events of any other advert.
    bool IsCurrentShow(kits::AdFormat format, const std::string& unit) const;

    std::shared_ptr<kits::AdKit> kit_;
    bool kitStarted_ = false;
    bool mIsMuted = false;
    bool mHaveRewarded = false;
    std::string currentUnitId_;

    struct DisplayTimeout {
        AdsType type;
        double startReal;
        std::int64_t startFrame;
    };
    std::optional<DisplayTimeout> displayTimeout_;
    struct RewardGrace {
        std::string unit;
        double startReal;
    };
    std::optional<RewardGrace> rewardGrace_;
};

}  // namespace game
