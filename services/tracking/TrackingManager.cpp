/*
 * Routes events to two groups of sinks and holds them back in a stored queue until the product
 * analytics kit has given its identifier. Start builds the sinks, loads the queue and starts
 * ReadinessWait, which opens the gate and calls Replay; replayed events run through the same
 * TrackEvent and TrackLimitedEvent as fresh ones. The flag isTrackingReady_ decides between
 * queueing and sending, and hasNewOfflineEvent tells SaveOfflineEvent whether there is anything to
 * write. The order inside InitTracking and ReadinessWait matters, as the stored queue must be
 * loaded before it is saved again and the identifier set before the replay.
 */
#include "services/tracking/TrackingManager.h"

#include "services/tracking/AnalyticsSinks.h"
#include "services/tracking/LocalAnalytics.h"

#include "kits/analytics/ProductAnalytics.h"
#include "kits/tracking/TrackingPermission.h"

#include "framework/ui/CanvasManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/io/JsonRecord.h"
#include "engine/io/PreferenceStore.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace game {

TrackingManager::TrackingManager() = default;
TrackingManager::~TrackingManager() = default;

// --- lifecycle ---------------------------------------------------------------------------------

void TrackingManager::Awake() {
    // The screen manager reports the front time of tracked screens to the latest hub.
    engine::Handle<TrackingManager> self(this);
    // The reporter outlives this call, so it holds a handle instead of a bare pointer and does
    // nothing once the hub is gone.
    CanvasManager::SetMenuTimeReporter([self](const std::string& identifier, float seconds) {
        if (TrackingManager* hub = self.Get()) hub->TrackMenuActiveTime(identifier, seconds);
    });
}

// The identifiers are cleared first because InitTracking fills in appsflyerID_ and ReadinessWait
// later fills in firebaseID_.
void TrackingManager::Start() {
    appsflyerID_.clear();
    firebaseID_.clear();
    InitTracking();
}

void TrackingManager::OnApplicationPause(bool paused) {
    for (IAnalytic* sink : analytics_) sink->ApplicationOnPause(paused);
    SaveOfflineEvent();
}

// A desktop game is rarely paused: losing focus and quitting write the queue as well.
void TrackingManager::OnApplicationFocus(bool focused) {
    if (!focused) SaveOfflineEvent();
}

void TrackingManager::OnApplicationQuit() { SaveOfflineEvent(); }

// --- start-up ----------------------------------------------------------------------------------

std::string TrackingManager::AppflyerKey() const {
    return engine::Settings::I().GetString(kAttributionKeySetting, kDefaultAttributionKey);
}

std::string TrackingManager::AppflyerAppId() const {
    return engine::Settings::I().GetString(kAppIdSetting, kDefaultAppId);
}

// Runs once: a second call returns before it can add the sinks twice. A subclass that overrides it
// takes over the whole start-up, including the queue and the readiness wait.
void TrackingManager::InitTracking() {
    if (isInited_) return;

    engine::GameObject* child = scene().CreateObject("AppsFlyerAnalytics", gameObject());
    AppsFlyerAnalytics* attribution = child->AddComponent<AppsFlyerAnalytics>();
    appsflyerObject_.Reset(attribution);
    // The handle tells whether the component still exists; the raw pointer is kept beside it so
    // that LiveLimitedAnalytics can find the list entry once the handle is empty.
    appsflyerRaw_ = attribution;
    limitedAnalytics_.push_back(attribution);
    // The values are passed by position: the key first, then the application identifier.
    attribution->Init({AppflyerKey(), AppflyerAppId()});
    appsflyerID_ = attribution->InitSuccess() ? attribution->UDID() : std::string();

    localAnalytics_ = std::make_unique<LocalAnalytics>(this);
    localAnalytics_->Init({AppflyerAppId()});
    // The hub owns the collector either way, but it joins the normal sinks only after a successful
    // Init. It comes before the product analytics sink, so entries it adds to a set are seen by
    // that sink too.
    if (localAnalytics_->InitSuccess()) analytics_.push_back(localAnalytics_.get());

    firebaseAnalytics_ = std::make_unique<FirebaseAnalytics>();
    analytics_.push_back(firebaseAnalytics_.get());
    firebaseAnalytics_->Init({});

    isTrackingReady_ = false;
    // Must come before TrackFirstLaunch, which saves the queue: a save before the load would
    // overwrite the events stored by an earlier run.
    LoadOfflineEvent();
    isInited_ = true;

    StartCoroutine(ReadinessWait());
    TrackFirstLaunch();
}

// Polls once per frame, first for the kit and then for the identifier request. A null request
// counts as a failure, and on failure the gate stays shut, so events go on collecting in the
// queue.
engine::Task TrackingManager::ReadinessWait() {
    while (!kits::IProductAnalytics::Current().IsAvailable()) co_await engine::NextFrame{};
    auto request = kits::IProductAnalytics::Current().RequestInstallationId();
    while (request && !request->IsDone()) co_await engine::NextFrame{};
    if (!request || request->GetState() != kits::InstallationIdRequest::State::Succeeded) {
        engine::Log::Warning("the analytics kit gave no installation identifier; events stay queued for a later run");
        co_return;
    }
    // Set before Replay so that the replayed normal events carry "af_firebase_id" as well.
    firebaseID_ = request->Id();
    if (!isTrackingReady_) {
        isTrackingReady_ = true;
        Replay();
    }
    SetFirstRunUserProperties();
}

void TrackingManager::Replay() {
    // The queue is moved out before the loop, so nothing the sends do to offlineEventData can
    // disturb the iteration. The clear that follows gives the moved-from vector a definite empty
    // state.
    std::vector<OfflineEvent> queued = std::move(offlineEventData.events);
    offlineEventData.events.clear();
    for (const OfflineEvent& event : queued) {
        TrackingParams parameters = event.GetParams();
        // The stored flag restores the route: true goes through the rules and the normal sinks,
        // false to the limited sinks.
        if (event.normal)
            TrackEvent(event.eName, parameters);
        else
            TrackLimitedEvent(event.eName, parameters);
    }
    // Marks the now empty queue as changed, so the next save replaces the stored text. Without it
    // the same events would be loaded and sent again at the next start.
    hasNewOfflineEvent = true;
}

// Sets the starting user properties once, guarded by one bit of a shared preference. A stored 2
// has the bit clear, so the properties are set and 3 is written back, which keeps the other
// owner's bit; a stored 3 returns at once.
void TrackingManager::SetFirstRunUserProperties() {
    auto& prefs = engine::PreferenceStore::Main();
    const int flags = prefs.GetInt(FIREBASE_FIRST_EVENT, 0);
    if (flags & kFirstRunPropertiesBit) return;
    auto& kit = kits::IProductAnalytics::Current();
    kit.SetUserProperty("userType", "Free");
    kit.SetUserProperty("newUserVersion", engine::Device::AppVersion());
    // Sent as whole-number text: a stored total of 12.5 rounds to 12 and is sent as "12".
    kit.SetUserProperty("totalPaid", fmt::format("{:.0f}", RoundHalfEven(prefs.GetFloat(IAP_TOTAL_VALUE, 0.0f))));
    kit.SetUserProperty("totalPurchase", std::to_string(prefs.GetInt(IAP_PURCHASE_TIME, 0)));
    prefs.SetInt(FIREBASE_FIRST_EVENT, flags | kFirstRunPropertiesBit);
}

// --- sending -----------------------------------------------------------------------------------

void TrackingManager::TrackEvent(const std::string& eventName) {
    TrackingParams parameters;
    TrackEvent(eventName, parameters);
}

// While the hub is not ready the set is copied into the queue and left unchanged. Rules and
// identifiers are applied when the event is sent, so a queued event gets those in force at replay.
void TrackingManager::TrackEvent(const std::string& eventName, TrackingParams& parameters) {
    if (!isTrackingReady_) {
        offlineEventData.AddEvent(true, eventName, &parameters);
        hasNewOfflineEvent = true;
        return;
    }
    // The rules see the set as the caller gave it, and their hits go out first.
    if (auto rules = appsflyerCustomEventList.find(eventName); rules != appsflyerCustomEventList.end()) {
        // A copy of the list keeps the loop valid even if the rule table is replaced while the
        // hits go out.
        const std::vector<CustomRuleEvent> list = rules->second;
        for (const CustomRuleEvent& rule : list)
            if (auto hit = rule.ProcessEvent(&parameters)) TrackLimitedEvent(*hit);
    }
    // An unknown identifier is left out, not sent as an empty text.
    if (!appsflyerID_.empty()) parameters.Set("appsflyer_id", appsflyerID_);
    if (!firebaseID_.empty()) parameters.Set("af_firebase_id", firebaseID_);
    for (IAnalytic* sink : analytics_) sink->TrackEvent(eventName, parameters);
}

AppsFlyerAnalytics* TrackingManager::AttributionSink() const { return appsflyerObject_.Get(); }

// Drops the attribution sink from the list once its component has been destroyed. Go through this
// before each use of the limited list, since the list holds plain pointers. Clearing the raw
// pointer makes later calls skip the search.
std::vector<IAnalytic*>& TrackingManager::LiveLimitedAnalytics() {
    if (appsflyerRaw_ && !appsflyerObject_) {
        std::erase(limitedAnalytics_, static_cast<IAnalytic*>(appsflyerRaw_));
        appsflyerRaw_ = nullptr;
    }
    return limitedAnalytics_;
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName) {
    if (!isTrackingReady_) {
        // Queued without entries; Replay later sends it through the overload with a parameter set,
        // which is then empty.
        offlineEventData.AddEvent(false, eventName, nullptr);
        hasNewOfflineEvent = true;
        return;
    }
    for (IAnalytic* sink : LiveLimitedAnalytics()) sink->TrackEvent(eventName);
}

void TrackingManager::TrackLimitedEvent(const std::string& eventName, TrackingParams& parameters) {
    if (!isTrackingReady_) {
        offlineEventData.AddEvent(false, eventName, &parameters);
        hasNewOfflineEvent = true;
        return;
    }
    for (IAnalytic* sink : LiveLimitedAnalytics()) sink->TrackEvent(eventName, parameters);
}

// --- the deferred queue ------------------------------------------------------------------------

void TrackingManager::SaveOfflineEvent() {
    // Skips the write when nothing has changed, so the frequent pause and focus callbacks cost
    // little.
    if (!hasNewOfflineEvent) return;
    hasNewOfflineEvent = false;
    auto& prefs = engine::PreferenceStore::Main();
    prefs.SetString(OFFLINE_EVENT_SAVE, offlineEventData.events.empty() ? std::string() : engine::ToJson(offlineEventData));
    if (!prefs.Save()) {
        engine::Log::Warning("the deferred analytics queue could not be written; trying again at the next save");
        // The flag was cleared before the attempt, so a failed write has to raise it again for the
        // next save to retry.
        hasNewOfflineEvent = true;
    }
}

// Merges the stored queue in front of the one in memory. Missing or unreadable text leaves the
// queue in memory as it is.
void TrackingManager::LoadOfflineEvent() {
    const std::string text = engine::PreferenceStore::Main().GetString(OFFLINE_EVENT_SAVE, "");
    if (text.empty()) return;
    OfflineEventHandler loaded;
    if (!engine::FromJson(text, loaded)) {
        engine::Log::Warning("the deferred analytics queue could not be read; starting with an empty queue");
        return;
    }
    // Events reported earlier in this run (before the hub started) come after the stored ones.
    std::vector<OfflineEvent> merged = std::move(loaded.events);
    for (auto& event : offlineEventData.events) merged.push_back(std::move(event));
    // The limit holds for the merged list too: 48 stored and 5 new events make 53, and the 3
    // oldest are removed from the front.
    if (merged.size() > OfflineEventHandler::MAX_EVENT)
        merged.erase(merged.begin(), merged.begin() + static_cast<std::ptrdiff_t>(merged.size() - OfflineEventHandler::MAX_EVENT));
    offlineEventData.events = std::move(merged);
}

bool TrackingManager::TrackFirstLaunch() {
    auto& prefs = engine::PreferenceStore::Main();
    if (prefs.GetInt(FIRST_LAUNCH, 0) != 0) return false;
    // Before the hub is ready this queues the report and marks the queue as changed, which lets
    // the SaveOfflineEvent below get past its early return.
    TrackEvent(FIRST_LAUNCH);
    prefs.SetInt(FIRST_LAUNCH, 1);
    // The report and the flag that stops it from being made again reach storage together.
    SaveOfflineEvent();
    return true;
}

void TrackingManager::UpdateCustomRuleData(const std::string& data) {
    // The new table is built in full before it replaces the old one; the two are not merged, so a
    // rule absent from the new text is gone.
    if (auto table = BuildCustomRuleTable(data)) appsflyerCustomEventList = std::move(*table);
}

// --- helpers -----------------------------------------------------------------------------------

std::string TrackingManager::AdsTypeName(AdsType type) {
    // Switches on the number because the hub's header declares AdsType without its enumerators.
    // The cases must therefore follow the advert layer's numbering.
    switch (static_cast<int>(type)) {
        case 0: return "Banner";
        case 1: return "Interstitial";
        case 2: return "RewardedVideo";
        case 3: return "InterstitialRewardedVideo";
        case 4: return "OfferWall";
        case 5: return "AppOpen";
        case 6: return "NUM";
        default: return std::to_string(static_cast<int>(type));
    }
}

std::string TrackingManager::AdsTypeUpperName(AdsType type) {
    std::string name = AdsTypeName(type);
    // Changes ASCII letters alone, independent of the locale; the digits of an undeclared value
    // pass through as they are.
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return name;
}

// Works from the floor, so negative halves follow the same rule: -2.5 has floor -3 and diff 0.5,
// and as -3 is odd the result is -2. Infinities and NaN give 0.
double TrackingManager::RoundHalfEven(double value) {
    if (!std::isfinite(value)) return 0;
    const double floor = std::floor(value);
    const double diff = value - floor;
    if (diff < 0.5) return floor;
    if (diff > 0.5) return floor + 1;
    return std::fmod(floor, 2.0) == 0 ? floor : floor + 1;
}

void TrackingManager::RequestATTracking(float delay) {
    // Records that the request was made, whatever the answer turns out to be.
    hasRequestATT = true;
    kits::TrackingPermission::Current().Request(delay);
}

int TrackingManager::GetATState() const { return kits::TrackingPermission::Current().State(); }

bool TrackingManager::CanRequestATTracking() const { return kits::TrackingPermission::Current().CanRequest(); }

}  // namespace game
