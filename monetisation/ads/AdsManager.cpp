/*
 * Sits between the game and the advert adapter: it builds the adapter from the configuration,
 * drives it every frame and turns show requests into adapter calls. Init runs once, from Start or
 * after the save data has loaded. Update then passes the engine clock to StepAdapter, which starts
 * the request loops when the adapter is ready. A show stores its tracking parameters per advert
 * type before it calls the adapter, and the adapter reports back through the IAdsHost methods,
 * which read them again. Changes to the save record set dataChanged_. Analytics calls go through
 * Hub() and are dropped when there is no hub.
 */
#include "monetisation/ads/AdsManager.h"

#include "monetisation/ads/MediationAdsAdapter.h"

#include "framework/save/SaveGameManager.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/Utility.h"
#include "services/tracking/TrackingManager.h"

#include "kits/ads/AdKit.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace game {
namespace {

// The scene's hub, found without making one where there is none.
TrackingManager* Hub() {
    if (TrackingManager::IsInstanceValid()) return TrackingManager::I();
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->FindActive<TrackingManager>() ? TrackingManager::I() : nullptr;
}

TrackingParams Location(std::string_view location) {
    TrackingParams set;
    set.Set("location", std::string(location));
    return set;
}

// Index into the per-type arrays. NUM would be one past their end, so it must not be passed here.
std::size_t Slot(AdsType type) { return static_cast<std::size_t>(type); }

}  // namespace

// The event is a function-local static: it is made on first use and shared by the whole program,
// so listeners can subscribe before any manager exists.
engine::Event<>& AdsManager::EventOnFullScreenAdsShown() {
    static engine::Event<> event;
    return event;
}

engine::Event<bool>& AdsManager::EventOnBannerAdsChanged() {
    static engine::Event<bool> event;
    return event;
}

AdsManager::AdsManager() = default;
AdsManager::~AdsManager() = default;

// ---- save data -----------------------------------------------------------------------------------

std::optional<std::string> AdsManager::GetData() { return RecordJson(mSaveData); }

void AdsManager::RegisterSaveData() { SaveGameManager::I().RegisterMandatoryData(kSaveKey, this); }

// Empty data means there is no record yet: the scene's interstitial-for-reward setting goes into a
// fresh record, which is marked changed. Otherwise the record decides and overwrites the scene
// setting.
void AdsManager::SetData(const std::string& data) {
    SaveData record;
    if (data.empty()) {
        record.UseInterstitialForReward = _UseInterstitialForRewardAd;
        dataChanged_ = true;
    } else {
        // A saved record without the credit dictionary keeps the default one; a damaged one
        // leaves the defaults (the reader logs it).
        engine::FromJson(data, record);
        _UseInterstitialForRewardAd = record.UseInterstitialForReward;
    }
    // Gives each configured credit name an entry, so code that walks the dictionary meets it even
    // at 0. Amounts already saved are kept.
    for (const auto& name : OfferwallCreditNames)
        if (!record.TotalOfferwallCreditRewarded.Contains(name)) record.TotalOfferwallCreditRewarded.Set(name, 0);
    mSaveData = std::move(record);
}

void AdsManager::OnAllDataLoaded() { Init(); }

// ---- start-up ----------------------------------------------------------------------------------

void AdsManager::Init() {
    // Start and OnAllDataLoaded both lead here, and the first call wins. The flag is set before
    // the configuration is checked, so an attempt that ends in one of the errors below is not
    // repeated.
    if (mInited) return;
    mInited = true;
    MainThreadDispatcher::I();
    if (!_Config) {
        engine::Log::Error("AdsManager does not have correct Ads Config");
        return;
    }
    std::shared_ptr<kits::AdKit> kit = MakeKit ? MakeKit() : nullptr;
    if (!kit) {
        engine::Log::Error("AdsManager has no advert kit to bind to");
        return;
    }
    auto adapter = std::make_shared<MediationAdsAdapter>(std::move(kit));
    // The host must be attached before Init: building the unit lists asks it which types are
    // enabled, and without a host every type counts as enabled.
    adapter->AttachHost(this);
    adapter->SetBannerPosition(_DefaultBannerPosition);
    _Adapter = adapter;
    adapter->Init(*_Config);
    // Starts at 1, so banners get no placement map. The text alternates placement and unit:
    // "p1;u1;p2;u2" gives p1->u1 and p2->u2. A last placement without a unit is dropped, and a
    // repeated placement keeps its last unit.
    for (int t = 1; t < kAdsTypeCount; ++t) {
        const std::vector<std::string> parts = SplitAdsIds(_Config->Android.placementConfig[std::size_t(t)]);
        for (std::size_t i = 1; i < parts.size(); i += 2) placements_[std::size_t(t)][parts[i - 1]] = parts[i];
    }
    if (AutoStartAdThread) UpdateAdThread();
}

void AdsManager::Start() {
    if (AutoInit) Init();
}

// Only records the wish; StepAdapter acts on it once the adapter is ready. Calling it again is
// harmless because StartAdsThread returns at once when the loops already exist.
void AdsManager::UpdateAdThread() {
    if (!Adapter()) {
        engine::Log::Error("AdsManager is not inited correctly!");
        return;
    }
    threadWanted_ = true;
}

bool AdsManager::IsAdapterInited() const {
    BaseAdsAdapter* adapter = Adapter();
    return mInited && adapter && adapter->IsInited();
}

BaseAdsAdapter* AdsManager::Adapter() const { return testAdapter_ ? testAdapter_.get() : _Adapter.get(); }

// The adapter's own Init is not called here, so the caller has to prepare it. The facade's own
// adapter stays alive behind it and is used again after a null.
void AdsManager::UseAdapter(std::shared_ptr<BaseAdsAdapter> adapter) {
    if (adapter) adapter->AttachHost(this);
    testAdapter_ = std::move(adapter);
}

void AdsManager::StepAdapter(const AdsClock& clock) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter) return;
    // The adapter gets the new clock before anything else, because the request loops started below
    // count their delays from the clock it last received.
    adapter->Update(clock);
    // The kit knows the player by the installation's analytics identifier, once there is one.
    if (userIdFor_ != adapter)
        if (TrackingManager* hub = Hub(); hub && hub->IsTrackingReady() && !hub->FirebaseID().empty()) {
            // Remembering which adapter got the identifier sends it once per adapter; after
            // UseAdapter swaps in another one, that one receives it too.
            adapter->SetCustomUserId(hub->FirebaseID());
            userIdFor_ = adapter;
        }
    // The wish stays set until the adapter reports ready, however many frames that takes, and is
    // then cleared so the start is asked for once.
    if (threadWanted_ && IsAdapterInited()) {
        threadWanted_ = false;
        adapter->StartAdsThread();
    }
}

void AdsManager::Update() {
    AdsClock clock;
    clock.scaled = engine::Time::TimeSinceStart();
    clock.real = engine::Time::UnscaledTime();
    clock.frame = engine::Time::FrameCount();
    clock.dt = engine::Time::DeltaTime();
    StepAdapter(clock);
}

// ---- switches ----------------------------------------------------------------------------------

bool AdsManager::IsAdEnabled(AdsType type) const {
    // Removing adverts turns off banners and interstitials but not the rewarded types. While
    // interstitials may stand in for rewarded adverts, this test lets both types through, so
    // ShowBanner and ShowFullscreen check the remove-ads flag themselves.
    if ((type == AdsType::Banner || type == AdsType::Interstitial) && IsAdsRemoved() && !_UseInterstitialForRewardAd)
        return false;
    const int t = static_cast<int>(type);
    // Rejects NUM and other values outside the array before indexing it.
    if (t < 0 || t >= kAdsTypeCount) return false;
    return SupportAdsType[std::size_t(t)];
}

void AdsManager::PurchaseRemoveAds() {
    // A purchase can arrive while no record is loaded; an empty one is made so that the flag has
    // somewhere to live.
    if (!mSaveData) mSaveData = SaveData{};
    mSaveData->RemoveAds = true;
    dataChanged_ = true;
    UpdateAdThread();
}

void AdsManager::SetAdsDownloadTimeout(int seconds) {
    if (!mSaveData) return;
    // The adapter heeds this value only above 30 seconds; with 30 or less, including the default
    // -1, it uses the configured time-out.
    mSaveData->AdsDownloadTimeout = seconds;
    dataChanged_ = true;
}

void AdsManager::SetUseInterstitialForReward(bool value) {
    // The switch takes effect at once even without a record; it is only kept for the next session
    // when there is one.
    _UseInterstitialForRewardAd = value;
    if (!mSaveData) return;
    mSaveData->UseInterstitialForReward = value;
    dataChanged_ = true;
}

bool AdsManager::HasNetwork() const { return Utility::HasInternet(); }

std::string AdsManager::PlacementUnit(AdsType type, std::string_view placement) const {
    // An empty result tells the adapter to use the type's default units. An unknown placement
    // therefore behaves like no placement at all.
    if (placement.empty()) return {};
    const auto& map = placements_[Slot(type)];
    auto it = map.find(placement);
    return it == map.end() ? std::string() : it->second;
}

bool AdsManager::IsFullscreenAdShowing() const {
    BaseAdsAdapter* adapter = Adapter();
    return adapter && adapter->FullscreenAdShowing();
}

// ---- banner ------------------------------------------------------------------------------------

void AdsManager::ShowBanner() {
    if (IsAdsRemoved()) return;
    if (BaseAdsAdapter* adapter = Adapter()) adapter->ShowAdsBanner();
}

void AdsManager::HideBanner() {
    if (BaseAdsAdapter* adapter = Adapter()) adapter->HideAdsBanner();
}

void AdsManager::SetBannerPosition(BannerPosition position) {
    if (BaseAdsAdapter* adapter = Adapter()) adapter->SetBannerPosition(position);
}

// ---- interstitial and app-open -----------------------------------------------------------------

bool AdsManager::IsInterstitialAvailabie(std::string_view placement) {
    BaseAdsAdapter* adapter = Adapter();
    // The remove-ads flag is not consulted here; ShowFullscreen is where a player without adverts
    // is turned away.
    if (!adapter || !HasNetwork()) return false;
    return adapter->IsInterstitialAdAvailable(PlacementUnit(AdsType::Interstitial, placement));
}

bool AdsManager::IsAppOpenAvailabie(std::string_view placement) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter || !HasNetwork()) return false;
    return adapter->IsAppOpenAdAvailable(PlacementUnit(AdsType::AppOpen, placement));
}

bool AdsManager::ShowInterstitial(Callback callback, std::string_view reason, std::string_view placement) {
    return ShowFullscreen(AdsType::Interstitial, std::move(callback), reason, placement);
}

bool AdsManager::ShowAppOpen(Callback callback, std::string_view reason, std::string_view placement) {
    return ShowFullscreen(AdsType::AppOpen, std::move(callback), reason, placement);
}

bool AdsManager::ShowFullscreen(AdsType type, Callback callback, std::string_view reason, std::string_view placement) {
    // An empty callback becomes one that does nothing, so the paths below can call it without a
    // check.
    if (!callback) callback = [](bool) {};
    if (!HasNetwork()) {
        callback(false);
        return false;
    }
    const bool removed = IsAdsRemoved();
    const bool fullscreen = IsFullscreenAdShowing();
    // Readiness is reported only when the show could go ahead: not for players who removed
    // adverts, nor while another full-screen advert is up.
    if (!removed && !fullscreen)
        if (TrackingManager* hub = Hub()) hub->TrackAdsReady(type, Location(reason));
    mLastAdsShowData[Slot(type)] = Location(reason);
    BaseAdsAdapter* adapter = Adapter();
    if (!removed && adapter && !fullscreen) {
        const std::string unit = PlacementUnit(type, placement);
        // The callback is copied, not moved, because it is still needed below if the adapter
        // refuses. Once the adapter accepts, calling it back is the adapter's duty.
        const bool accepted = type == AdsType::AppOpen ? adapter->ShowAdAppOpen(callback, unit)
                                                       : adapter->ShowAdsInterstitial(callback, unit);
        if (accepted) return true;
    }
    callback(false);
    return false;
}

// ---- rewarded ----------------------------------------------------------------------------------

// The caller hears the outcome first, then the facade counts it (GameAds follows it up).
AdsManager::Callback AdsManager::RewardOutcome(Callback callback) {
    // A handle is captured instead of this, since the manager may be gone by the time the advert
    // ends. The caller still gets its result then; only the counting is left out.
    engine::Handle<AdsManager> self(this);
    return [callback = std::move(callback), self](bool result) {
        if (callback) callback(result);
        if (AdsManager* ads = self.Get()) ads->OnRewardAdsViewed(result);
    };
}

bool AdsManager::IsRewardAvailable(std::string_view location, std::string_view placement, bool rewardAdOnly) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter || !HasNetwork()) return false;
    // Callers that merely poll can leave the location empty, and then no ready event is sent.
    if (!location.empty() && !IsFullscreenAdShowing())
        if (TrackingManager* hub = Hub()) hub->TrackAdsReady(AdsType::RewardedVideo, Location(location));
    if (adapter->IsRewardAdAvailable(PlacementUnit(AdsType::RewardedVideo, placement))) return true;
    // An interstitial may stand in unless the caller insists on a rewarded advert. It is looked up
    // among the default units because the placement belongs to the rewarded type.
    return !rewardAdOnly && _UseInterstitialForRewardAd && adapter->IsInterstitialAdAvailable({});
}

bool AdsManager::ShowRewardVideo(Callback callback, std::string_view location, std::string_view itemType,
                                 std::string_view placement, bool rewardAdOnly) {
    BaseAdsAdapter* adapter = Adapter();
    // A refusal returns false without touching the callback, unlike ShowFullscreen, which answers
    // false through it.
    if (!adapter || IsFullscreenAdShowing() || !HasNetwork()) return false;
    TrackingParams params = Location(location);
    params.Set("type", std::string(itemType));
    // Stored before the show, so the parameters are in place when the adapter reports the
    // impression.
    mLastAdsShowData[Slot(AdsType::RewardedVideo)] = params;
    Callback outcome = RewardOutcome(std::move(callback));
    // The outcome is passed as a copy because the interstitial fallback below may need it again.
    if (adapter->ShowAdsReward(outcome, PlacementUnit(AdsType::RewardedVideo, placement))) {
        // Raised only for an accepted show; OnRewardAdsViewed takes it down when the outcome
        // arrives.
        if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(true);
        return true;
    }
    if (!rewardAdOnly && _UseInterstitialForRewardAd) {
        mLastAdsShowData[Slot(AdsType::Interstitial)] = params;
        if (adapter->ShowAdsInterstitial(outcome, {})) {
            if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(true);
            return true;
        }
    }
    return false;
}

// The last argument is ignored: this type has no interstitial fallback to rule out.
bool AdsManager::IsInterstitialRewardAvailable(std::string_view location, std::string_view placement, bool) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter || !HasNetwork()) return false;
    if (!location.empty() && !IsFullscreenAdShowing())
        if (TrackingManager* hub = Hub()) hub->TrackAdsReady(AdsType::InterstitialRewardedVideo, Location(location));
    return adapter->IsInterstitialRewardAdAvailable(PlacementUnit(AdsType::InterstitialRewardedVideo, placement));
}

bool AdsManager::ShowInterstitialRewardVideo(Callback callback, std::string_view location, std::string_view itemType,
                                             std::string_view placement) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter || IsFullscreenAdShowing() || !HasNetwork()) return false;
    TrackingParams params = Location(location);
    params.Set("type", std::string(itemType));
    mLastAdsShowData[Slot(AdsType::Interstitial)] = params;
    Callback outcome = RewardOutcome(std::move(callback));
    // On refusal the outcome is dropped uncalled, so nothing is counted and no skip is reported.
    if (!adapter->ShowAdsInterstitialReward(outcome, PlacementUnit(AdsType::InterstitialRewardedVideo, placement)))
        return false;
    if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(true);
    return true;
}

void AdsManager::OnRewardAdsViewed(bool result) {
    if (result) {
        // Without a loaded record a granted reward still reaches the caller, but it is not
        // counted.
        if (mSaveData) {
            mSaveData->RewardAdsViewed += 1;
            dataChanged_ = true;
        }
    } else if (TrackingManager* hub = Hub()) {
        hub->TrackAdsRewardSkip();
    }
    // Runs for a granted and a skipped reward alike, so the loading screen does not outlive the
    // advert.
    if (_ShowSimpleLoadingScreen) CanvasManager::ShowSystemLoadingPopup(false);
}

// ---- offerwall ---------------------------------------------------------------------------------

bool AdsManager::IsOfferWallAvailable(std::string_view location, std::string_view placement) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter || !HasNetwork()) return false;
    if (!location.empty() && !IsFullscreenAdShowing())
        if (TrackingManager* hub = Hub()) hub->TrackAdsReady(AdsType::OfferWall, Location(location));
    return adapter->IsOfferWallAvailable(PlacementUnit(AdsType::OfferWall, placement));
}

void AdsManager::ShowOfferWall(std::string_view location, std::string_view placement) {
    BaseAdsAdapter* adapter = Adapter();
    if (!adapter || IsFullscreenAdShowing() || !adapter->ShowOfferWall(std::string(placement))) return;
    // Reached only when the adapter accepted, so a refused offerwall is not counted as a view.
    if (TrackingManager* hub = Hub()) hub->TrackAdsView(AdsType::OfferWall, Location(location));
}

void AdsManager::HandleOfferwallReward() { engine::Log::Warning("Need to override and implement for each game!!!"); }

void AdsManager::onOfferwallRewardCallback(const std::map<std::string, std::string>* rewardData) {
    if (!rewardData) return;
    engine::Log::Error("onOfferwallRewardCallback unhandle");
    if (!mSaveData) return;
    for (const auto& [name, credits] : mSaveData->TotalOfferwallCreditRewarded)
        if (credits > 0) {
            HandleOfferwallReward();
            return;
        }
}

void AdsManager::onConsumeAllOfferwallReward() {
    if (!mSaveData) return;
    auto& credits = mSaveData->TotalOfferwallCreditRewarded;
    // Claims are reported before the amounts are cleared below, because the event carries the
    // value. Names with nothing to claim send no event.
    for (const auto& [name, value] : credits)
        if (value > 0)
            if (TrackingManager* hub = Hub()) {
                TrackingParams set;
                set.Set("type", name);
                set.Set("value", static_cast<std::int32_t>(value));
                hub->TrackEvent("ADS_OFFERWALL_CLAIM", set);
            }
    // The names are copied first so that Set does not change the dictionary while it is being
    // walked.
    std::vector<std::string> names;
    for (const auto& [name, value] : credits) names.push_back(name);
    for (const auto& name : names) credits.Set(name, 0);
    dataChanged_ = true;
}

// ---- what the adapter reports ------------------------------------------------------------------

void AdsManager::OnAdsShowSuccess(AdsType type) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    // The parameters are read, not consumed: a further impression of the type without a new show
    // request carries the same set. A type with nothing stored sends an empty set.
    const auto& stored = mLastAdsShowData[Slot(type)];
    hub->TrackAdsView(type, stored ? *stored : TrackingParams{});
}

bool AdsManager::DelayHasInternet() { return Utility::DelayHasInternet(); }

// Acts on the audio listener, so it changes the volume of everything heard, not of one sound.
void AdsManager::SetListenerVolume(float volume) { engine::AudioListener::SetVolume(volume); }

void AdsManager::OnFullScreenAdsShown() { EventOnFullScreenAdsShown().Invoke(); }

void AdsManager::OnBannerAdsChanged(bool shown) { EventOnBannerAdsChanged().Invoke(shown); }

void AdsManager::TrackAdsDownloaded(AdsType type, double seconds) {
    TrackingManager* hub = Hub();
    if (!hub) return;
    TrackingParams set;
    set.Set("value", static_cast<float>(seconds));
    // The type is part of the event name, between "ADS_" and "_DOWNLOAD", and the loading time in
    // seconds is its value.
    hub->TrackEvent("ADS_" + TrackingManager::AdsTypeUpperName(type) + "_DOWNLOAD", set);
}

void AdsManager::TrackAdsDownloadFail(AdsType type, const std::string& code, const std::string& message) {
    if (TrackingManager* hub = Hub()) hub->TrackAdsDownloadFail(type, code, message);
}

void AdsManager::TrackAdsShowFail(AdsType type, const std::string& code, const std::string& message) {
    if (TrackingManager* hub = Hub()) hub->TrackAdsShowFail(type, code, message);
}

void AdsManager::TrackAdsClick(AdsType type) {
    if (TrackingManager* hub = Hub()) hub->TrackAdsClick(type);
}

void AdsManager::TrackAdsRevenue(AdsType type, double revenue, const std::string& network, const std::string& currency) {
    if (TrackingManager* hub = Hub()) hub->TrackAdsRevenue(type, revenue, network, currency);
}

}  // namespace game
