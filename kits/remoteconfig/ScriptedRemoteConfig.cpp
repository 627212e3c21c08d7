/*
 * Turns the front of a test's queue, or else the stored remote values, into a FinishFetch call
 * made through Later.
 */
#include "kits/remoteconfig/ScriptedRemoteConfig.h"

namespace kits {

void ScriptedRemoteConfig::BeginFetch() {
    ++fetchCount_;
    Fetch fetch;
    if (!queue_.empty()) {
        fetch = std::move(queue_.front());
        queue_.pop_front();
    } else {
        // Success takes its own copy, so remote_ stays filled for later fetches.
        fetch = Success(remote_);
    }
    const int delay = fetch.delayFrames;
    Later(delay, [this, fetch = std::move(fetch)]() mutable {
        FinishFetch({fetch.status, fetch.reason, std::move(fetch.values), fetch.throttledEndUtcMs});
    });
}

}  // namespace kits
