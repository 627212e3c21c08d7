/*
 * Queues events in memory and posts them to a configured HTTP collector from a coroutine on the
 * host component. Init decides whether the collector runs and starts the loop; TrackEvent only
 * numbers and appends, so reporting does not wait for the network. initSuccess_ is the shared
 * switch: while it is false new events are dropped, and the loop ends at its next check.
 */
#include "services/tracking/LocalAnalytics.h"

#include "kits/analytics/KitStorage.h"

#include "framework/utility/Utility.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Settings.h"
#include "engine/device/Device.h"
#include "engine/net/Http.h"

#include <algorithm>

namespace game {

bool LocalAnalytics::IsConfiguredFor(const std::string& url, const std::string& prefix,
                                     const std::vector<std::string>& addresses) {
    const bool http = url.rfind("http://", 0) == 0 && url.size() > 7;
    const bool https = url.rfind("https://", 0) == 0 && url.size() > 8;
    if (!http && !https) return false;
    if (prefix.empty()) return true;
    return std::any_of(addresses.begin(), addresses.end(),
                       [&](const std::string& address) { return address.rfind(prefix, 0) == 0; });
}

void LocalAnalytics::Init(const std::vector<std::string>& args) {
    const auto& settings = engine::Settings::I();
    const std::string url = settings.GetString(kUrlSetting);
    if (url.empty()) return;  // the usual case: no collector
    const std::string prefix = settings.GetString(kNetworkPrefixSetting);
    if (!IsConfiguredFor(url, prefix, Utility::GetLocalIPAddress())) {
        engine::Log::Info("the analytics collector stays off: its URL is not http(s) or this is not its network");
        return;
    }
    if (!host_) {
        engine::Log::Error("the analytics collector has no component to run on");
        return;
    }
    url_ = url;
    bundleId_ = args.empty() ? std::string() : args[0];
    currentStack_.clear();
    failures_ = 0;
    // Must be set before the coroutine starts, because PostLoop runs only while it is true.
    initSuccess_ = true;
    host_->StartCoroutine(PostLoop());
}

void LocalAnalytics::TrackEvent(const std::string& eventName) {
    TrackingParams parameters;
    TrackEvent(eventName, parameters);
}

void LocalAnalytics::TrackEvent(const std::string& eventName, TrackingParams& parameters) {
    if (!initSuccess_) return;
    // Numbered before the copy below, so the posted record carries its number. Events dropped
    // above use up no number.
    parameters.Set("eventCount", eventCount_);
    ++eventCount_;
    // A copy: callers reuse and change their sets (the rewarded-advert cache, the hub's
    // identifiers), and a post must show the event as it was reported.
    currentStack_.push_back(LocalEventData{eventName, parameters});
}

std::string LocalAnalytics::BuildBody(const std::string& bundleId, const std::string& appVersion,
                                      const std::string& idfa, const LocalEventData& record) {
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["bundleId"] = bundleId;
    body["appVersion"] = appVersion;
    body["idfa"] = idfa;
    body["eventName"] = record.name;
    // Records queued by TrackEvent hold at least "eventCount"; "params" is left out only for a
    // record built with an empty set.
    if (!record.data.empty()) body["params"] = record.data.ToJson();
    return kits::DumpJson(body);
}

engine::Task LocalAnalytics::PostLoop() {
    std::string idfa = Utility::GetAndroidAdvertiserId();
    if (idfa.empty()) idfa = Utility::GetUDID();
    const std::string bundleId = bundleId_;
    const std::string appVersion = engine::Device::AppVersion();
    failures_ = 0;

    while (initSuccess_) {
        if (currentStack_.empty()) {
            co_await engine::WaitRealSeconds(kIdleSeconds);
            continue;
        }
        // The record stays at the front until a post succeeds, while new events join at the back;
        // a retry therefore sends the same one.
        const std::string body = BuildBody(bundleId, appVersion, idfa, currentStack_.front());
        auto request = engine::HttpClient::Instance().Post(url_, body, {{"Content-Type", "application/json"}},
                                                           kTimeoutSeconds);
        co_await engine::Await(request);
        // The switch may have been turned off during the wait, so it is read again before the
        // answer is used.
        if (!initSuccess_) co_return;
        // A null request counts as status 0 and so as a failure.
        const int status = request ? request->Status() : 0;
        if (status >= 200 && status <= 299) {
            failures_ = 0;
            if (!currentStack_.empty()) currentStack_.pop_front();
            co_await engine::NextFrame{};
            continue;
        }
        ++failures_;
        // Only an unbroken run counts: nine failures and a success start again from 0. The tenth
        // also discards the queue, since nothing would post it any more.
        if (failures_ >= kMaxConsecutiveFailures) {
            engine::Log::Warning("the analytics collector failed {} times in a row and is switched off", failures_);
            initSuccess_ = false;
            currentStack_.clear();
            co_return;
        }
        co_await engine::WaitRealSeconds(kRetrySeconds);
    }
}

}  // namespace game
