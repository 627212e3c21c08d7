#include "kits/remoteconfig/RemoteConfigService.h"

#include "kits/remoteconfig/ValueText.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"

#include <cmath>
#include <exception>
#include <limits>
#include <memory>
#include <set>
#include <utility>

namespace kits {

const char* ToString(ValueSource source) {
    switch (source) {
        case ValueSource::Static: return "Static";
        case ValueSource::Default: return "Default";
        case ValueSource::Remote: return "Remote";
    }
    return "Static";
}

const char* ToString(LastFetchStatus status) {
    switch (status) {
        case LastFetchStatus::Success: return "Success";
        case LastFetchStatus::Failure: return "Failure";
        case LastFetchStatus::Pending: return "Pending";
    }
    return "Failure";
}

const char* ToString(FetchFailureReason reason) {
    switch (reason) {
        case FetchFailureReason::Invalid: return "Invalid";
        case FetchFailureReason::Throttled: return "Throttled";
        case FetchFailureReason::Error: return "Error";
    }
    return "Error";
}

// --- values -----------------------------------------------------------------------------------

bool ConfigValue::BoolValue() const {
    const std::string word = valuetext::Lower(valuetext::Trim(text_));
    return word == "1" || word == "true" || word == "t" || word == "yes" || word == "y" || word == "on";
}

std::int64_t ConfigValue::LongValue() const {
    if (auto whole = valuetext::ParseInt64(text_)) return *whole;
    if (auto number = valuetext::ParseDouble(text_)) {
        const double cut = std::trunc(*number);
        // Beyond the range of a 64-bit integer: the nearest end of it.
        if (cut >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
        if (cut <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t>(cut);
    }
    return 0;
}

double ConfigValue::DoubleValue() const { return valuetext::ParseDouble(text_).value_or(0.0); }

// --- service ----------------------------------------------------------------------------------

RemoteConfigService::~RemoteConfigService() = default;

void RemoteConfigService::SetDefaultsAsync(Values defaults, std::function<void(bool)> done) {
    auto shared = std::make_shared<Values>(std::move(defaults));
    Later(StepDelayFrames(), [this, shared, done = std::move(done)]() mutable {
        const bool accepted = AcceptDefaults();
        if (accepted) defaults_ = std::move(*shared);
        if (done) Post([done = std::move(done), accepted] { done(accepted); });
    });
}

void RemoteConfigService::FetchAsync(std::function<void(const FetchInfo&)> done) {
    if (fetching_) {
        // The running fetch keeps its own waiters; this caller only learns that one is under way.
        Later(0, [this, done = std::move(done)]() mutable {
            FetchInfo snapshot = info_;
            snapshot.lastFetchStatus = LastFetchStatus::Pending;
            if (done) Post([done = std::move(done), snapshot] { done(snapshot); });
        });
        return;
    }
    fetching_ = true;
    info_.lastFetchStatus = LastFetchStatus::Pending;
    if (done) fetchWaiters_.push_back(std::move(done));
    BeginFetch();
}

void RemoteConfigService::FinishFetch(FetchResult result) {
    if (!fetching_) {
        engine::Log::Warning("remote config: a fetch ended twice; the second end is ignored");
        return;
    }
    fetching_ = false;
    info_.lastFetchStatus = result.status;
    switch (result.status) {
        case LastFetchStatus::Success:
            fetched_ = std::move(result.values);
            hasUnactivatedFetch_ = true;
            info_.fetchTimeUtcMs = engine::WallClock::Current().UtcNowMs();
            break;
        case LastFetchStatus::Failure:
            info_.failureReason = result.reason;
            if (result.reason == FetchFailureReason::Throttled) info_.throttledEndUtcMs = result.throttledEndUtcMs;
            break;
        case LastFetchStatus::Pending: break;
    }
    auto waiters = std::move(fetchWaiters_);
    fetchWaiters_.clear();
    const FetchInfo snapshot = info_;
    for (auto& waiter : waiters) Post([waiter = std::move(waiter), snapshot] { waiter(snapshot); });
}

void RemoteConfigService::ActivateAsync(std::function<void(bool)> done) {
    Later(StepDelayFrames(), [this, done = std::move(done)]() mutable {
        const bool activated = hasUnactivatedFetch_;
        if (activated) {
            active_ = fetched_;
            hasUnactivatedFetch_ = false;
        }
        if (done) Post([done = std::move(done), activated] { done(activated); });
    });
}

ConfigValue RemoteConfigService::GetValue(std::string_view key) const {
    if (auto it = active_.find(key); it != active_.end()) return ConfigValue(it->second, ValueSource::Remote);
    if (auto it = defaults_.find(key); it != defaults_.end()) return ConfigValue(it->second, ValueSource::Default);
    return ConfigValue({}, ValueSource::Static);
}

std::vector<std::string> RemoteConfigService::Keys() const {
    std::set<std::string> keys;
    for (const auto& [key, value] : defaults_) keys.insert(key);
    for (const auto& [key, value] : active_) keys.insert(key);
    return {keys.begin(), keys.end()};
}

void RemoteConfigService::Later(int frames, std::function<void()> work) {
    steps_.push_back({frames < 0 ? 0 : frames, std::move(work)});
}

void RemoteConfigService::Post(std::function<void()> continuation) {
    if (dispatcher_)
        dispatcher_(std::move(continuation));
    else
        undispatched_.push_back(std::move(continuation));
}

void RemoteConfigService::Update() {
    // Steps queued while these run wait for the next Update.
    std::vector<std::function<void()>> due;
    for (auto it = steps_.begin(); it != steps_.end();) {
        if (it->frames <= 0) {
            due.push_back(std::move(it->work));
            it = steps_.erase(it);
        } else {
            --it->frames;
            ++it;
        }
    }
    for (auto& work : due) work();
    OnUpdate();
    auto continuations = std::move(undispatched_);
    undispatched_.clear();
    for (auto& continuation : continuations) {
        try {
            continuation();
        } catch (const std::exception& e) {
            engine::Log::Error("remote config: a continuation failed: {}", e.what());
        } catch (...) {
            engine::Log::Error("remote config: a continuation failed");
        }
    }
}

}  // namespace kits
