/*
 * Holds one non-owning pointer to the installed kit; while it is null, Current falls back to a
 * desktop kit created on first use.
 */
#include "kits/tracking/TrackingPermission.h"

namespace kits {

namespace {
TrackingPermission*& Installed() {
    static TrackingPermission* kit = nullptr;
    return kit;
}
}  // namespace

TrackingPermission& TrackingPermission::Current() {
    if (TrackingPermission* kit = Installed()) return *kit;
    static DesktopTrackingPermission desktop;
    return desktop;
}

void TrackingPermission::SetCurrent(TrackingPermission* kit) { Installed() = kit; }

}  // namespace kits
