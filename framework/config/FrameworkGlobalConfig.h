#pragma once
// The framework's configuration asset. At run time only the purchase catalogue is read here (by
// the player's progress and the player evaluation when the save loads, and by the purchase
// layer); the advert adapter configuration joins it with the advert layer. The configuration
// loader fills Current() before the save is loaded.

#include "framework/config/PackageInfo.h"

namespace game {

struct FrameworkGlobalConfig {
    IAPPackages IAPConfig;

    static FrameworkGlobalConfig& Current() {
        static FrameworkGlobalConfig config;
        return config;
    }
};

}  // namespace game
