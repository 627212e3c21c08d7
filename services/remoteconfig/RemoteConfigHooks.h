#pragma once
// What remote configuration hands to managers that sit beside it and are installed later: the
// analytics hub, cross-promotion, the purchase layer and the shared start-up check of the outside
// kits. Whoever owns the other side fills a hook when it starts; an empty hook does nothing (and
// an empty IsTrackingAvailable reads as "no analytics hub").

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace game {

struct RemoteConfigHooks {
    using EventParams = std::vector<std::pair<std::string, std::string>>;

    // Runs the callback once the outside kits are up; empty: they are up already.
    static inline std::function<void(std::function<void()>)> WhenKitsReady;
    // The analytics hub exists now.
    static inline std::function<bool()> IsTrackingAvailable;
    // An analytics event with text parameters.
    static inline std::function<void(const std::string& name, const EventParams& params)> TrackEvent;
    // The attribution rules text ("af_custom_event_v2").
    static inline std::function<void(const std::string& rules)> UpdateCustomRuleData;
    // The promotions text ("across_promo"); ignored by the hook while no cross-promotion manager exists.
    static inline std::function<void(const std::string& promotions)> ReceivePromoData;
    // The packs that can be paid with rewarded adverts, pack name -> adverts.
    static inline std::function<void(const std::map<std::string, int>& offerAds)> UpdateIapConfigExt;

    static void Clear() {
        WhenKitsReady = nullptr;
        IsTrackingAvailable = nullptr;
        TrackEvent = nullptr;
        UpdateCustomRuleData = nullptr;
        ReceivePromoData = nullptr;
        UpdateIapConfigExt = nullptr;
    }
};

}  // namespace game
