#pragma once
// The remote configuration service as a test scripts it: the outcome of each fetch (values,
// failure and reason, throttle end, pending), whether defaults are accepted, and how many frames
// each step takes. It answers on the same frame rules as the real service.

#include "kits/remoteconfig/RemoteConfigService.h"

#include <deque>

namespace kits {

class ScriptedRemoteConfig final : public RemoteConfigService {
public:
    struct Fetch {
        LastFetchStatus status = LastFetchStatus::Success;
        FetchFailureReason reason = FetchFailureReason::Error;
        Values values;
        std::int64_t throttledEndUtcMs = 0;
        int delayFrames = 0;  // Updates to wait beyond the next one
    };

    static Fetch Success(Values values, int delayFrames = 0) {
        return {LastFetchStatus::Success, FetchFailureReason::Error, std::move(values), 0, delayFrames};
    }
    static Fetch Failure(FetchFailureReason reason, std::int64_t throttledEndUtcMs = 0) {
        return {LastFetchStatus::Failure, reason, {}, throttledEndUtcMs, 0};
    }
    static Fetch StillPending() { return {LastFetchStatus::Pending, FetchFailureReason::Error, {}, 0, 0}; }

    // Outcomes of the next fetches, in order. With none queued a fetch succeeds with RemoteValues.
    void QueueFetch(Fetch fetch) { queue_.push_back(std::move(fetch)); }
    void SetRemoteValues(Values values) { remote_ = std::move(values); }
    const Values& RemoteValues() const { return remote_; }
    void SetDefaultsAccepted(bool accepted) { acceptDefaults_ = accepted; }
    // Extra frames taken by setting defaults and by activation.
    void SetStepDelayFrames(int frames) { stepDelay_ = frames < 0 ? 0 : frames; }

    int FetchCount() const { return fetchCount_; }

protected:
    void BeginFetch() override;
    bool AcceptDefaults() override { return acceptDefaults_; }
    int StepDelayFrames() const override { return stepDelay_; }

private:
    std::deque<Fetch> queue_;
    Values remote_;
    bool acceptDefaults_ = true;
    int stepDelay_ = 0;
    int fetchCount_ = 0;
};

}  // namespace kits
