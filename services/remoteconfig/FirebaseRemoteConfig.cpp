/*
 * Fetches remote configuration and hands its values to the adverts manager and the hooks. Start
 * picks a service and routes its callbacks through the main thread; then the defaults are set, and
 * only their acceptance allows fetching. Fetches go through FetchDataAsync, after the defaults and
 * on resume, and FetchComplete activates a successful one before UpdateGameParams reads it.
 * mIsLoading keeps fetches from overlapping, and mLastLoadTime spaces them out. Callbacks hold a
 * handle instead of a bare pointer, since the component may be gone when they run.
 */
#include "services/remoteconfig/FirebaseRemoteConfig.h"

#include "services/remoteconfig/RemoteConfigHooks.h"

#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/utility/DateTime.h"
#include "framework/utility/Utility.h"
#include "kits/remoteconfig/RemoteConfig.h"
#include "monetisation/ads/AdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/io/PreferenceStore.h"

#include <algorithm>
#include <climits>
#include <utility>

namespace game {

namespace {

// Pins out-of-range values to the nearest limit, so 3000000000 becomes INT_MAX instead of
// typically wrapping to a negative number.
int ClampToInt(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, INT_MIN, INT_MAX)); }

}  // namespace

void FirebaseRemoteConfig::SetService(std::shared_ptr<kits::RemoteConfigService> service) {
    service_ = std::move(service);
}

void FirebaseRemoteConfig::Start() {
    // A service set beforehand wins, then the factory's; the settings supply one when the factory
    // is absent or returns null.
    if (!service_) service_ = ServiceFactory ? ServiceFactory() : std::shared_ptr<kits::RemoteConfigService>();
    if (!service_) service_ = kits::RemoteConfig::FromSettings();
    // The service's continuations come back through the main-thread queue, so it must exist.
    MainThreadDispatcher::I();
    service_->SetDispatcher([](std::function<void()> continuation) {
        MainThreadDispatcher::Enqueue(std::move(continuation));
    });
    engine::Handle<FirebaseRemoteConfig> self(this);
    auto init = [self] {
        if (FirebaseRemoteConfig* live = self.Get()) live->Init();
    };
    if (RemoteConfigHooks::WhenKitsReady)
        RemoteConfigHooks::WhenKitsReady(init);
    else
        init();
}

void FirebaseRemoteConfig::Update() {
    if (service_) service_->Update();
}

void FirebaseRemoteConfig::OnApplicationPause(bool paused) {
    if (!paused) FetchDataAsync();
}

void FirebaseRemoteConfig::Init() { SetupDefaultConfig({}); }

void FirebaseRemoteConfig::SetupDefaultConfig(kits::RemoteConfigService::Values defaults) {
    if (!service_) return;
    engine::Handle<FirebaseRemoteConfig> self(this);
    service_->SetDefaultsAsync(std::move(defaults), [self](bool accepted) {
        FirebaseRemoteConfig* live = self.Get();
        if (!live) return;
        if (!accepted) {
            engine::Log::Warning("remote config: the service refused the defaults; the stored values stay in use");
            return;
        }
        live->mInited = true;
        live->FetchDataAsync();
    });
}

void FirebaseRemoteConfig::FetchDataAsync() {
    if (!mInited || mIsLoading || !service_) return;
    // A fetch is allowed once the clock reaches mLastLoadTime plus the cooldown, so FetchComplete
    // sets other delays by shifting mLastLoadTime. A call that comes too early is dropped, not
    // queued.
    if (Utility::GetCurrentTimeSecond() < mLastLoadTime + LoadSuccessCooldownTime) return;
    mIsLoading = true;
    engine::Handle<FirebaseRemoteConfig> self(this);
    service_->FetchAsync([self](const kits::FetchInfo& info) {
        if (FirebaseRemoteConfig* live = self.Get()) live->FetchComplete(info);
    });
}

void FirebaseRemoteConfig::FetchComplete(const kits::FetchInfo& info) {
    const double now = Utility::GetCurrentTimeSecond();
    switch (info.lastFetchStatus) {
        case kits::LastFetchStatus::Success: {
            engine::Handle<FirebaseRemoteConfig> self(this);
            // mIsLoading stays true until activation reports back, so a resume in between cannot
            // start a second fetch.
            service_->ActivateAsync([self](bool) {
                FirebaseRemoteConfig* live = self.Get();
                if (!live) return;
                live->mIsLoading = false;
                MainThreadDispatcher::Enqueue([self] {
                    if (FirebaseRemoteConfig* again = self.Get()) again->UpdateGameParams();
                });
                live->mLastLoadTime = Utility::GetCurrentTimeSecond();
            });
            return;
        }
        case kits::LastFetchStatus::Failure:
            if (RemoteConfigHooks::TrackEvent)
                RemoteConfigHooks::TrackEvent(kFailEvent, {{"reason", kits::ToString(info.failureReason)}});
            switch (info.failureReason) {
                case kits::FetchFailureReason::Throttled:
                    // Subtracting the cooldown cancels the one FetchDataAsync adds, so fetching is
                    // allowed again from the moment throttling ends.
                    mLastLoadTime =
                        DateTime::FromUnixMs(info.throttledEndUtcMs).TotalSecondsFromYear1() - LoadSuccessCooldownTime;
                    break;
                case kits::FetchFailureReason::Error:
                    // The same shift: with a cooldown of 3600 and a retry delay of 60, for
                    // instance, a failure at 10000 stores 6460 and fetching is allowed again from
                    // 10060.
                    mLastLoadTime = now + RetryAfterErrorSeconds - LoadSuccessCooldownTime;
                    break;
                // mLastLoadTime stays as it was, so the cooldown that let this fetch through does
                // not hold back the next one.
                case kits::FetchFailureReason::Invalid: break;
            }
            mIsLoading = false;
            return;
        case kits::LastFetchStatus::Pending:
            // Nothing came yet: ask again as after an error rather than keep stale values all day.
            mLastLoadTime = now + RetryAfterErrorSeconds - LoadSuccessCooldownTime;
            mIsLoading = false;
            return;
    }
}

std::optional<RemoteConfigDataHelper> FirebaseRemoteConfig::GetValue(std::string_view key) const {
    if (!service_) return std::nullopt;
    kits::ConfigValue value = service_->GetValue(key);
    // A value from any source but the server counts as absent, so UpdateGameParams leaves the
    // matching setting untouched.
    if (value.Source() != kits::ValueSource::Remote) return std::nullopt;
    return value;
}

void FirebaseRemoteConfig::UpdateGameParams() {
    if (auto value = GetValue(ADS_INTERSTITIAL_FOR_REWARD); value && AdsManager::IsInstanceValid())
        AdsManager::I()->SetUseInterstitialForReward(value->BoolValue());

    if (RemoteConfigHooks::IsTrackingAvailable && RemoteConfigHooks::IsTrackingAvailable()) {
        if (auto value = GetValue(AF_CUSTOM_EVENT); value && RemoteConfigHooks::UpdateCustomRuleData)
            RemoteConfigHooks::UpdateCustomRuleData(value->StringValue());
        auto& prefs = engine::PreferenceStore::Main();
        // The preference is a set of bits: only this event's bit is tested and added, and the
        // others are kept. While tracking is unavailable the bit stays clear, so a later update
        // can still send the event.
        const int firstEvents = prefs.GetInt(kFirstEventPreference, 0);
        if ((firstEvents & kFirstRemoteBit) == 0) {
            if (RemoteConfigHooks::TrackEvent) RemoteConfigHooks::TrackEvent(kFirstLaunchEvent, {});
            prefs.SetInt(kFirstEventPreference, firstEvents | kFirstRemoteBit);
        }
    }

    if (auto value = GetValue(ADS_DOWNLOAD_TIMEOUT); value && AdsManager::IsInstanceValid())
        AdsManager::I()->SetAdsDownloadTimeout(ClampToInt(value->LongValue()));

    if (auto value = GetValue(ACROSS_PROMO); value && RemoteConfigHooks::ReceivePromoData)
        RemoteConfigHooks::ReceivePromoData(value->StringValue());
}

}  // namespace game
