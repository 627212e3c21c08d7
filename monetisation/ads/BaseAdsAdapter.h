#pragma once
// The kit-independent advert engine under the facade: it turns the configured unit ids into
// advert units with cached availability, keeps one request loop per advert type (or one for all)
// that loads the units in priority order with a load time-out and back-off, and holds the pending
// show callbacks. The kit binding (MediationAdsAdapter) issues the kit's calls and turns its events
// into load and display results.
//
// Clocks: the request loops and availability caches run on scaled time; display time-outs and
// the reward grace on real time and frames. The owner calls Update once a frame with the clock.
// Main thread only.

#include "monetisation/ads/AdsTypes.h"

#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// "a;b;c" -> {"a", "b", "c"}; empty parts are kept, an empty text gives none.
std::vector<std::string> SplitAdsIds(const std::string& text);

// What the engine needs from the facade that owns it.
class IAdsHost {
public:
    virtual ~IAdsHost() = default;
    virtual bool IsAdEnabled(AdsType type) const = 0;
    // The saved remote load time-out in seconds, -1 when none.
    virtual int GetAdsDownloadTimeout() const = 0;
    virtual void OnAdsShowSuccess(AdsType type) = 0;
    // Connectivity as the loops read it (cached for a few seconds).
    virtual bool DelayHasInternet() = 0;
    virtual void SetListenerVolume(float volume) = 0;
    virtual void OnFullScreenAdsShown() = 0;
    virtual void OnBannerAdsChanged(bool shown) = 0;
    virtual void TrackAdsDownloaded(AdsType type, double seconds) = 0;
    virtual void TrackAdsDownloadFail(AdsType type, const std::string& code, const std::string& message) = 0;
    virtual void TrackAdsShowFail(AdsType type, const std::string& code, const std::string& message) = 0;
    virtual void TrackAdsClick(AdsType type) = 0;
    virtual void TrackAdsRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency) = 0;
};

// One advert unit and its cached availability.
class AdStatusHandler {
public:
    static constexpr double kAvailableRepoll = 5.0;
    static constexpr double kMissingRepoll = 1.0;

    AdStatusHandler(AdsType type, std::string id) : _Type(type), _Id(std::move(id)) {}
    virtual ~AdStatusHandler() = default;

    // Re-polls when the cache is old; true when available for at least safeTime seconds.
    bool IsAvailable(double now, double safeTime);
    void OnAdAvailabilityUpdate(double now, bool result);
    void ForceCheckAvailable(double now);
    bool Poll();

    virtual bool BannerAdAvailable() { return false; }
    virtual bool InterstitialAdAvailable() { return false; }
    virtual bool RewardAdAvailable() { return false; }
    virtual bool InterstitialRewardAdAvailable() { return false; }
    virtual bool OfferWallAvailable() { return false; }
    virtual bool AppOpenAdAvailable() { return false; }

    AdsType _Type;
    std::string _Id;
    bool _Available = false;
    double mLastCheckTime = -1.0;
    double mAdAvailableTime = std::numeric_limits<double>::max();
};

enum class AdsLoadState { Idle = 0, Downloading = 1, Loaded = 2, Error = 3 };

class BaseAdsAdapter {
public:
    using Callback = std::function<void(bool)>;
    static constexpr std::array<double, 4> sAdsErrorDelayTime{0, 2, 4, 6};
    static constexpr double AdsAvailableSafeTime = 1.0;
    // A show the kit never puts on screen fails after this much real time and this many frames.
    static constexpr double kDisplayTimeoutSeconds = 7.0;
    static constexpr int kDisplayTimeoutFrames = 90;
    static constexpr double kRewardGraceSeconds = 1.0;

    BaseAdsAdapter() = default;
    virtual ~BaseAdsAdapter() = default;
    BaseAdsAdapter(const BaseAdsAdapter&) = delete;
    BaseAdsAdapter& operator=(const BaseAdsAdapter&) = delete;

    void AttachHost(IAdsHost* host) { host_ = host; }

    virtual void Init(const BaseAdapterConfig& config);
    virtual bool IsInited() const { return mInited; }
    // Starts the request loops, once per run.
    virtual void StartAdsThread();
    virtual void SetBannerPosition(BannerPosition position) { mBannerPosition = position; }
    virtual void ShowAdsBanner() { mBannerAdVisibility = true; }
    virtual void HideAdsBanner() { mBannerAdVisibility = false; }
    // An empty unit means the type's default units.
    virtual bool ShowAdsInterstitial(Callback callback, std::string_view unit);
    virtual bool ShowAdsReward(Callback callback, std::string_view unit);
    virtual bool ShowAdsInterstitialReward(Callback callback, std::string_view unit);
    virtual bool ShowOfferWall(const std::string& /*placement*/) { return false; }
    virtual void CheckOfferwallReward() {}
    virtual bool ShowAdAppOpen(Callback callback, std::string_view unit);
    virtual bool IsInterstitialAdAvailable(std::string_view unit) { return Available(AdsType::Interstitial, unit); }
    virtual bool IsRewardAdAvailable(std::string_view unit) { return Available(AdsType::RewardedVideo, unit); }
    virtual bool IsInterstitialRewardAdAvailable(std::string_view unit) {
        return Available(AdsType::InterstitialRewardedVideo, unit);
    }
    virtual bool IsOfferWallAvailable(std::string_view unit) { return Available(AdsType::OfferWall, unit); }
    virtual bool IsAppOpenAdAvailable(std::string_view unit) { return Available(AdsType::AppOpen, unit); }
    virtual void SetCustomUserId(const std::string& /*userId*/) {}

    void AddInterstitialCallback(Callback listener);
    void AddRewardCallback(Callback listener);
    bool FullscreenAdShowing() const { return mFullScreenAdShowing || mCurrentFullscreenAd != nullptr; }

    // Once a frame: the binding's work (the kit's events, the show timers), then the request loops.
    void Update(const AdsClock& clock);

    AdsLoadState LoadState(AdsType type) const { return mAdsLoadStateArray[Index(type)]; }
    AdStatusHandler* GetCurrentDownload(AdsType type) const { return mCurrentDownloadArray[Index(type)]; }
    void ForceFreeCurrentDownload(AdsType type);
    AdStatusHandler* Unit(std::string_view id) const;
    const std::vector<AdStatusHandler*>& HighPriorityList() const { return mAdHighPriorityList; }
    const std::vector<AdStatusHandler*>& LowPriorityList() const { return mAdLowPriorityList; }
    const std::vector<AdStatusHandler*>& DefaultList(AdsType type) const { return mDefaultLists[Index(type)]; }
    bool BannerWanted() const { return mBannerAdVisibility; }
    BannerPosition CurrentBannerPosition() const { return mBannerPosition; }
    bool ThreadsStarted() const { return mThreadsStarted; }
    const AdsClock& Clock() const { return clock_; }

protected:
    static int Index(AdsType type) { return static_cast<int>(type); }
    virtual void OnFrame() {}
    virtual std::unique_ptr<AdStatusHandler> CreateAdHandler(AdsType type, const std::string& id);
    void UpdateDownloadList();
    virtual void DownloadAd(AdStatusHandler& unit);
    void AdDownloadCallback(AdsType type, bool result, const std::string& code, const std::string& message);
    void AdDisplayResultCallback(AdsType type, bool result, const std::string& code, const std::string& message);
    bool Available(AdsType type, std::string_view unit);
    // The unit a show uses: the named one, or the first default unit available for the safe time.
    AdStatusHandler* ShowUnit(AdsType type, std::string_view unit);
    Callback& PendingCallback(AdsType type);
    // Takes the pending callback out of its slot (so that a show started inside it keeps its own).
    Callback TakeCallback(AdsType type);

    IAdsHost* host_ = nullptr;
    bool mInited = false;
    std::optional<BaseAdapterConfig> mConfig;
    BannerPosition mBannerPosition = BannerPosition::Bottom;
    Callback mInterstitialAdCallback, mRewardAdCallback, mAppOpenCallback;
    bool mThreadsStarted = false;
    bool mBannerAdVisibility = false;
    bool mFullScreenAdShowing = false;
    std::map<std::string, std::unique_ptr<AdStatusHandler>, std::less<>> mAdDownloadHandler;
    std::vector<AdStatusHandler*> mAdHighPriorityList, mAdLowPriorityList;
    std::array<std::vector<AdStatusHandler*>, kAdsTypeCount> mDefaultLists;
    std::array<AdsLoadState, kAdsTypeCount> mAdsLoadStateArray{};
    std::array<AdStatusHandler*, kAdsTypeCount> mCurrentDownloadArray{};
    AdStatusHandler* mCurrentFullscreenAd = nullptr;
    AdsType mCurrentFullscreenType = AdsType::Interstitial;
    AdsClock clock_;

private:
    struct RequestLoop {
        enum class Phase { Starting, Pass, WaitFullscreen, Downloading, Backoff, Ended };
        AdsType type;
        double startAt = 0;
        Phase phase = Phase::Starting;
        std::vector<AdStatusHandler*> high, low;
        int rotation = 0, errors = 0;
        AdStatusHandler* last = nullptr;
        AdStatusHandler* chosen = nullptr;
        AdsType loadType = AdsType::NUM;
        double downloadTime = 0;
        double waitUntil = 0;
    };
    void StartLoop(AdsType type, double delay);
    void Tick(RequestLoop& loop);
    AdStatusHandler* Choose(RequestLoop& loop);
    double DownloadTimeout() const;

    std::vector<RequestLoop> loops_;
};

}  // namespace game
