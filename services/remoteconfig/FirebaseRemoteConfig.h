#pragma once
// The reusable side of remote configuration: it hands the defaults to the service, runs the
// fetch cycle (at most one successful fetch every 12 hours, with the retry rules below), activates
// what was fetched and applies the framework's own keys. The game's keys are applied by the
// subclass (GameRemoteConfig).
//
// The cycle, on the main thread:
//   first frame      once the outside kits are up: defaults -> accepted -> fetch gate
//   fetch gate       only when the defaults were accepted, no fetch is under way and
//                    now >= last load + 43200 s; tried when the defaults are accepted and on
//                    every resume from pause
//   success          activate; then UpdateGameParams is queued on the main-thread dispatcher and
//                    the last load time becomes now
//   failure          "REMOTE_CONFIG_FAIL" {reason}; throttled: next fetch allowed at the throttle
//                    end; error: 300 s from now; invalid: the gate is left as it was
//   pending          the next fetch waits 43500 s
// "Now" is seconds from 0001-01-01 on the wall clock (Utility::GetCurrentTimeSecond).

#include "kits/remoteconfig/RemoteConfigService.h"

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace game {

// One value the service holds from the remote side.
using RemoteConfigDataHelper = kits::ConfigValue;

class FirebaseRemoteConfig : public engine::Component {
public:
    static constexpr double LoadSuccessCooldownTime = 43200;
    static constexpr double RetryAfterErrorSeconds = 300;
    static constexpr double kNeverLoaded = -999999999;

    static constexpr const char* ADS_INTERSTITIAL_FOR_REWARD = "ads_interstitial_for_reward";
    static constexpr const char* AF_CUSTOM_EVENT = "af_custom_event_v2";
    static constexpr const char* ADS_DOWNLOAD_TIMEOUT = "ads_download_timeout";
    static constexpr const char* ACROSS_PROMO = "across_promo";

    static constexpr const char* kFailEvent = "REMOTE_CONFIG_FAIL";
    static constexpr const char* kFirstLaunchEvent = "FIRST_LAUNCH_FIREBASE";
    static constexpr const char* kFirstEventPreference = "FirebaseFirstEvent";
    static constexpr int kFirstRemoteBit = 2;

    // Makes the service when none was set before the first frame; empty: the shipped service
    // with the source of the setting "remote_config_url". Tests and the harness set it.
    static inline std::function<std::shared_ptr<kits::RemoteConfigService>()> ServiceFactory;

    // Uses this service instead of making one; call before the first frame.
    void SetService(std::shared_ptr<kits::RemoteConfigService> service);
    kits::RemoteConfigService* Service() const { return service_.get(); }

    void Start() override;
    void Update() override;
    // On resume the fetch gate is tried.
    void OnApplicationPause(bool paused) override;

    // Builds the defaults and hands them to the service.
    void Init();
    virtual void SetupDefaultConfig(kits::RemoteConfigService::Values defaults);
    // The fetch gate.
    void FetchDataAsync();
    // The fetch result rules.
    void FetchComplete(const kits::FetchInfo& info);
    // The key's value only when it came from the remote side (a default or nothing gives nullopt).
    std::optional<RemoteConfigDataHelper> GetValue(std::string_view key) const;
    // Applies the received values: here the framework keys.
    virtual void UpdateGameParams();

    bool IsInited() const { return mInited; }
    bool IsLoading() const { return mIsLoading; }
    double LastLoadTime() const { return mLastLoadTime; }

protected:
    bool mInited = false;
    bool mIsLoading = false;
    double mLastLoadTime = kNeverLoaded;

private:
    std::shared_ptr<kits::RemoteConfigService> service_;
};

}  // namespace game
