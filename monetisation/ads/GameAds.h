#pragma once
// The game's one way to show adverts. No advert network ships with this build: the adapter slot
// stays empty unless a test (or a future network kit) fills it, and without one every request is
// answered at once the way an unavailable network answers.
//
// An interstitial request always calls back exactly once. A rewarded request calls back once when
// it was shown or the network is missing, but never when no advert is ready (the notice popup is
// the answer): a screen that locks its buttons while it waits must check IsRewardAvailable first
// or unlock them itself.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace game {

// What an advert network offers the game.
class IAdsAdapter {
public:
    virtual ~IAdsAdapter() = default;
    virtual bool IsRewardedReady(std::string_view placement) = 0;
    virtual bool IsInterstitialReady(std::string_view placement) = 0;
    // Shows the advert; done(true) once the reward was earned (the interstitial closed), else
    // done(false). May answer at once or frames later; must answer exactly once.
    virtual void ShowRewarded(std::string_view placement, std::function<void(bool)> done) = 0;
    virtual void ShowInterstitial(std::string_view placement, std::function<void(bool)> done) = 0;
    virtual bool IsFullscreenShowing() const { return false; }
};

class GameAds {
public:
    using Done = std::function<void(bool)>;

    // The adapter in use (none by default). Tests install a scripted one.
    static void SetAdapter(std::shared_ptr<IAdsAdapter> adapter);
    static IAdsAdapter* Adapter();

    // A rewarded advert is ready for the placement (false offline or without an adapter).
    static bool IsRewardAvailable(std::string_view location, std::string_view placement = {}, bool rewardedOnly = true);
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
    // Forgets the adapter and the pacing state (a new run).
    static void Reset();
};

}  // namespace game
