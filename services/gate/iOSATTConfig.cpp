/*
 * Notes that the question was asked and returns the tracking-permission kit's answer.
 */
#include "services/gate/iOSATTConfig.h"

#include "kits/tracking/TrackingPermission.h"

namespace game {

bool iOSATTConfig::IsOSReady() {
    sChecked = true;
    return kits::TrackingPermission::Current().IsAvailable();
}

}  // namespace game
