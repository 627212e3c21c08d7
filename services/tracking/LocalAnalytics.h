#pragma once
// The local analytics collector: every normal event is posted, one at a time, as UTF-8 JSON
//   {"bundleId":...,"appVersion":...,"idfa":...,"eventName":...,"params":{...}}
// to the collector's URL. It is off unless the setting "collector_url" names an http(s) URL;
// when "collector_network_prefix" is set too, it is on only while one of the device's IPv4
// addresses starts with that prefix. A failed post is retried every second with the same
// record, so nothing is lost or reordered; ten failures in a row switch the collector off for
// the rest of the run. The queue lives in memory only.
//
// Each event gets "eventCount" (events accepted this run, from 0) written into the caller's set,
// so the sinks after this one see it too; the collector posts a copy taken at that moment.

#include "services/tracking/IAnalytic.h"

#include "engine/core/Task.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace engine {
class Component;
}

namespace game {

class LocalAnalytics final : public IAnalytic {
public:
    static constexpr const char* kUrlSetting = "collector_url";
    static constexpr const char* kNetworkPrefixSetting = "collector_network_prefix";
    static constexpr int kMaxConsecutiveFailures = 10;
    static constexpr double kRetrySeconds = 1.0;
    static constexpr double kIdleSeconds = 1.0;
    static constexpr int kTimeoutSeconds = 10;

    struct LocalEventData {
        std::string name;
        TrackingParams data;
    };

    // The posting task runs on host (the hub).
    explicit LocalAnalytics(engine::Component* host) : host_(host) {}

    bool InitSuccess() const override { return initSuccess_; }
    void SetInitSuccess(bool value) override { initSuccess_ = value; }
    // args: the application id, posted as "bundleId".
    void Init(const std::vector<std::string>& args) override;
    void TrackEvent(const std::string& eventName) override;
    void TrackEvent(const std::string& eventName, TrackingParams& parameters) override;
    void ApplicationOnPause(bool) override {}

    // The body of one post.
    static std::string BuildBody(const std::string& bundleId, const std::string& appVersion, const std::string& idfa,
                                 const LocalEventData& record);
    // Whether the settings and these addresses allow the collector (see above).
    static bool IsConfiguredFor(const std::string& url, const std::string& prefix, const std::vector<std::string>& addresses);

    std::size_t QueueSize() const { return currentStack_.size(); }
    std::int64_t EventCount() const { return eventCount_; }
    int ConsecutiveFailures() const { return failures_; }

private:
    engine::Task PostLoop();

    engine::Component* host_;
    std::string url_;
    std::string bundleId_;
    std::deque<LocalEventData> currentStack_;
    std::int64_t eventCount_ = 0;
    int failures_ = 0;
    bool initSuccess_ = false;
};

}  // namespace game
