#pragma once
// The game's house adverts made quick for tests, through the settings a player can set too:
// every request fills, loads in 0.5 s, a rewarded advert pays after 2 s and closes in 0.5 s.

#include "tests/support/GameHarness.h"

#include "kits/ads/DesktopAdKit.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/ads/MediationAdsAdapter.h"

#include "engine/core/Math.h"

namespace testsupport {

inline GameHarnessOptions WithHouseAdverts() {
    GameHarnessOptions o;
    o.settings = {{"ads_fill_rate", "1"},
                  {"ads_load_seconds", "0.5"},
                  {"ads_reward_seconds", "2"},
                  {"ads_close_seconds", "0.5"},
                  {"ads_display_fail_rate", "0"}};
    return o;
}

// The close button of the house advert, in reference-canvas pixels (y down).
inline constexpr engine::Vec2 kAdvertClose{1080 - 90, 110};

// The desktop advert kit the running game shows its adverts with (null before it exists).
inline kits::DesktopAdKit* HouseAdKit() {
    auto* adapter = dynamic_cast<game::MediationAdsAdapter*>(game::GameAds::Adapter());
    return adapter ? dynamic_cast<kits::DesktopAdKit*>(&adapter->Kit()) : nullptr;
}

}  // namespace testsupport
