#pragma once
// The contract of an analytics sink: the hub hands every event to its sinks through this.

#include "services/tracking/TrackingParams.h"

#include <string>
#include <vector>

namespace game {

class IAnalytic {
public:
    virtual ~IAnalytic() = default;

    // The sink started and accepts events.
    virtual bool InitSuccess() const = 0;
    virtual void SetInitSuccess(bool value) = 0;
    virtual void Init(const std::vector<std::string>& args) = 0;
    virtual void TrackEvent(const std::string& eventName) = 0;
    // Sinks may add entries to the set (the collector's "eventCount"); the next sink sees them.
    virtual void TrackEvent(const std::string& eventName, TrackingParams& parameters) = 0;
    virtual void ApplicationOnPause(bool paused) = 0;
};

}  // namespace game
