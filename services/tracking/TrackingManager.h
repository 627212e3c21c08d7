#pragma once
// The analytics hub. Every report of the game goes through TrackingManager::I() (the scene holds
// the game's subclass, GameTracking).
//
// Sinks. Normal events go to the normal sinks in order: the local collector (only when it is
// configured, see LocalAnalytics.h) and the product analytics kit's sink; "appsflyer_id" and
// "af_firebase_id" are added to them when known. Limited events go to the attribution sink
// only, unchanged. Remote attribution rules (UpdateCustomRuleData) can turn a normal event into
// extra limited events, which are sent first.
//
// Readiness. Until the product analytics kit is available and has handed out its installation
// identifier, nothing is sent: events wait in the deferred queue (at most 50, oldest dropped),
// which is kept in the preference "afofflineevent" and replayed in order once the hub is ready.
// The queue is written on pause and resume, on focus loss and at quit, and right after the
// first-launch report.
//
// Parameter sets are passed by reference and the hub adds the identifier parameters to the
// caller's set; sinks may add entries too (the collector's "eventCount"). Main thread only.

#include "services/tracking/CustomRuleEvent.h"
#include "services/tracking/OfflineEvent.h"
#include "services/tracking/TrackingParams.h"

#include "framework/singleton/Singleton.h"

#include "engine/core/Object.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class IAnalytic;
class AppsFlyerAnalytics;
class FirebaseAnalytics;
class LocalAnalytics;
struct PackageInfo;
// Declared by the advert layer: Banner 0, Interstitial 1, RewardedVideo 2,
// InterstitialRewardedVideo 3, OfferWall 4, AppOpen 5.
enum class AdsType : int;

class TrackingManager : public SingletonMono<TrackingManager> {
public:
    static constexpr std::string_view ShortName() { return "TrackingManager"; }

    // Preference keys and event names.
    static constexpr const char* OFFLINE_EVENT_SAVE = "afofflineevent";
    static constexpr const char* IAP_TOTAL_VALUE = "total_iap";
    static constexpr const char* IAP_PURCHASE_TIME = "purchase_time";
    static constexpr const char* FIREBASE_LEVEL_PLAYERPREFS = "firebase_currentlevel";
    static constexpr const char* FIREBASE_MAXLEVEL_PLAYERPREFS = "firebase_maxlevel";
    static constexpr const char* FIREBASE_MODE_PLAYERPREFS = "firebase_currentmode";
    static constexpr const char* EVENT_IAP_CLICK = "IAP_CLICKED";
    static constexpr const char* FIRST_LAUNCH = "FIRST_LAUNCH";
    static constexpr const char* FIREBASE_FIRST_EVENT = "FirebaseFirstEvent";
    // Bit of "FirebaseFirstEvent" owned here; the value 2 belongs to remote configuration.
    static constexpr int kFirstRunPropertiesBit = 1;

    // Settings.
    static constexpr const char* kAttributionKeySetting = "attribution_key";
    static constexpr const char* kAppIdSetting = "app_id";
    static constexpr const char* kDefaultAttributionKey = "zepLocalAttribution21";
    static constexpr const char* kDefaultAppId = "com.zepporine.game";

    // Installed by the purchase layer: the product of a store identifier in the live catalogue
    // (false) or the built-in one (true); null when unknown.
    using PackageLookup = std::function<const PackageInfo*(const std::string& packageId, bool defaultCatalogue)>;
    static inline PackageLookup PackageIdentifierToPackageInfo;

    TrackingManager();
    ~TrackingManager() override;

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

    // --- overridable operations ---
    // The attribution kit's developer key (setting "attribution_key").
    virtual std::string AppflyerKey() const;
    // The application identifier (setting "app_id"); also the collector's "bundleId".
    virtual std::string AppflyerAppId() const;
    virtual void InitTracking();
    virtual void AddIAPClickAdditionalParam(TrackingParams& /*parameters*/) {}
    virtual void AddIAPPurchaseAdditionalParam(const PackageInfo& /*product*/, TrackingParams& /*parameters*/) {}
    virtual void TrackAdsView(AdsType type, std::optional<TrackingParams> parameters = std::nullopt);
    virtual void TrackAdsClick(AdsType type);
    virtual void TrackAdsReady(AdsType type, std::optional<TrackingParams> parameters = std::nullopt);
    virtual void TrackAdsDownloadFail(AdsType type, const std::string& errorCode, const std::string& errorMessage);
    virtual void TrackAdsShowFail(AdsType type, const std::string& errorCode, const std::string& errorMessage);
    virtual void TrackAdsRewardSkip(std::optional<TrackingParams> parameters = std::nullopt);
    virtual void TrackAdsRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency);
    virtual void TrackMenuActiveTime(const std::string& menuName, float time,
                                     std::optional<TrackingParams> parameters = std::nullopt);
    // The product analytics kit's standard events; the optional set's entries are added last
    // and replace entries of the same name.
    virtual void FirebaseTutorialBegin(std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebaseTutorialComplete(std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebaseLevelUp(const std::string& character, int level,
                                 std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebasePostScore(const std::string& character, int level, int score,
                                   std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebaseEarnVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                             std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebaseSpendVirtualCurrency(const std::string& type, int amount, const std::string& reason,
                                              std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebaseSelectContent(const std::string& contentType, const std::string& itemId,
                                       std::optional<TrackingParams> parameters = std::nullopt);
    // Also stores the level last started, the highest one started and the mode text.
    virtual void FirebaseLevelStart(int currentLevel, const std::string& currentMode,
                                    std::optional<TrackingParams> parameters = std::nullopt);
    virtual void FirebaseLevelEnd(int currentLevel, const std::string& currentMode, bool success,
                                  std::optional<TrackingParams> parameters = std::nullopt);
    // Replaces the attribution rules from their remote JSON text; an unreadable text keeps them.
    virtual void UpdateCustomRuleData(const std::string& data);
    // Reports "FIRST_LAUNCH" once per installation; true when it did.
    virtual bool TrackFirstLaunch();
    virtual void OnAppResume(const std::string& /*conversionData*/, const std::string& /*notificationData*/) {}

    // --- sending ---
    void TrackEvent(const std::string& eventName);
    void TrackEvent(const std::string& eventName, TrackingParams& parameters);
    void TrackEvent(const std::string& eventName, TrackingParams&& parameters) { TrackEvent(eventName, parameters); }
    void TrackLimitedEvent(const std::string& eventName);
    void TrackLimitedEvent(const std::string& eventName, TrackingParams& parameters);
    void TrackLimitedEvent(const std::string& eventName, TrackingParams&& parameters) {
        TrackLimitedEvent(eventName, parameters);
    }

    // --- purchases (called by the purchase layer) ---
    void TrackIAPClick(const std::string& packageId, const std::string& location);
    void TrackIAPPurchase(const std::string& packageId, const std::string& location);

    // Adds an error message as "message", cut into pieces of 95 characters when longer
    // ("message", "message2" ... "message15"; characters past the last whole piece are dropped).
    static void HandleErrorMessageParam(TrackingParams& parameters, const std::string& message);

    // The system's tracking-permission prompt, through the tracking-permission kit (a desktop has
    // none): asked after `delay` seconds; the answer is -1 refused, 0 undecided, 1 allowed;
    // CanRequestATTracking holds while the prompt is still up.
    bool CanRequestATTracking() const;
    int GetATState() const;
    void RequestATTracking(float delay);
    bool HasRequestedATT() const { return hasRequestATT; }

    // --- state ---
    const std::string& AppsflyerID() const { return appsflyerID_; }
    void SetAppsflyerID(std::string id) { appsflyerID_ = std::move(id); }
    const std::string& FirebaseID() const { return firebaseID_; }
    void SetFirebaseID(std::string id) { firebaseID_ = std::move(id); }
    bool IsInited() const { return isInited_; }
    void SetIsInited(bool value) { isInited_ = value; }
    bool IsTrackingReady() const { return isTrackingReady_; }
    void SetIsTrackingReady(bool value) { isTrackingReady_ = value; }

    // --- the deferred queue ---
    // Writes the queue to its preference (the empty text when empty) and flushes the store,
    // when it changed since the last write.
    void SaveOfflineEvent();
    void LoadOfflineEvent();
    const OfflineEventHandler& OfflineEvents() const { return offlineEventData; }
    bool HasNewOfflineEvent() const { return hasNewOfflineEvent; }

    // --- inspection ---
    const std::vector<IAnalytic*>& Analytics() const { return analytics_; }
    const std::vector<IAnalytic*>& LimitedAnalytics() const { return limitedAnalytics_; }
    LocalAnalytics* Collector() const { return localAnalytics_.get(); }
    AppsFlyerAnalytics* AttributionSink() const;
    const CustomRuleTable& CustomRules() const { return appsflyerCustomEventList; }
    const std::optional<TrackingParams>& RewardAdsCache() const { return mRewardAdsTrackingCacheData; }

    // "RewardedVideo" (the number for a value the advert layer does not declare).
    static std::string AdsTypeName(AdsType type);
    // Its upper-case form, as the event names use it ("REWARDEDVIDEO").
    static std::string AdsTypeUpperName(AdsType type);
    // Nearest integer, halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
    static double RoundHalfEven(double value);

protected:
    engine::Task ReadinessWait();
    void Replay();
    void SetFirstRunUserProperties();
    // The limited sinks that still exist.
    std::vector<IAnalytic*>& LiveLimitedAnalytics();
    void SendAdsFail(AdsType type, const char* suffix, const std::string& errorCode, const std::string& errorMessage);

    std::vector<IAnalytic*> analytics_;
    std::vector<IAnalytic*> limitedAnalytics_;
    std::unique_ptr<LocalAnalytics> localAnalytics_;
    std::unique_ptr<FirebaseAnalytics> firebaseAnalytics_;
    engine::Handle<AppsFlyerAnalytics> appsflyerObject_;
    AppsFlyerAnalytics* appsflyerRaw_ = nullptr;

    CustomRuleTable appsflyerCustomEventList;
    std::string appsflyerID_;
    std::string firebaseID_;
    bool isInited_ = false;
    bool isTrackingReady_ = false;
    bool hasNewOfflineEvent = false;
    OfflineEventHandler offlineEventData;
    bool hasRequestATT = false;
    // The rewarded cache: parameters of the last rewarded-advert request or impression.
    std::optional<TrackingParams> mRewardAdsTrackingCacheData;
};

}  // namespace game
