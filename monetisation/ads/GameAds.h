#pragma once
// The game's advert rules over the facade (GameAds is the scene's AdsManager): when an
// interstitial may interrupt the player, the single entry for rewarded adverts with its
// no-network and no-advert notices, no banner for subscribers, and the follow-up of every
// rewarded outcome. Every screen shows adverts only through ShowInterAds and ShowReward.
//
// An interstitial request always calls back exactly once. A rewarded request calls back once when
// it was shown or the network is missing, but never when no advert is ready (the notice popup is
// the answer) or another full-screen advert is up: a screen that locks its buttons while it waits
// must check IsRewardAvailable first or unlock them itself.

#include "monetisation/ads/AdsManager.h"

#include "engine/core/Event.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

class GameAds : public AdsManager {
public:
    using Done = std::function<void(bool)>;

    // Adverts were removed by a purchase.
    static engine::Event<>& OnRemoveAdsChanged();

    // The advert configuration this game ships: one unit of each shown kind, no placements.
    static BaseAdapterConfig DefaultConfig();

    // Puts a test's adapter in front of the scene instance's own (null: back to the own one).
    static void SetAdapter(std::shared_ptr<BaseAdsAdapter> adapter);
    static BaseAdsAdapter* Adapter();
    static bool IsFullscreenAdShowing();

    // A rewarded advert (or an interstitial standing in) is ready; false offline or without adverts.
    // A location reports the request to the analytics.
    static bool IsRewardAvailable(std::string_view location, std::string_view placement = {}, bool rewardedOnly = false);
    // Offline: opens "Popup/NoNetworkPopup" and calls done(false). An advert ready: shows it and
    // done gets its result. None ready: opens "Popup/NotifyAdsPopup" when notifyWhenNotReady, and
    // done is not called.
    static void ShowReward(Done done, std::string_view location, std::string_view itemKind, bool notifyWhenNotReady);
    // Calls done exactly once; the pacing rules decide whether an interstitial is asked for
    // (skipped: true at once; asked for but not shown: false).
    static void ShowInterAds(Done done, std::string_view location);

    // The level's play time in seconds, for the pacing (set by the game at start-up).
    static inline std::function<float()> PlayTime;
    // Run-only pacing state (never saved).
    static inline bool sIsForceShowAdsInter = false;
    static inline int sInterstitialCount = -1;
    // Forgets the pacing state and a test's adapter (a new run).
    static void Reset();

    GameAds();
    void ShowBanner() override;
    void OnRewardAdsViewed(bool result) override;
};

}  // namespace game
