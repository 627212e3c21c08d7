#include "monetisation/ads/GameAds.h"

#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/Utility.h"
#include "gameplay/board/LevelManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/Log.h"

namespace game {
namespace {

std::shared_ptr<IAdsAdapter>& AdapterSlot() {
    static std::shared_ptr<IAdsAdapter> adapter;
    return adapter;
}

bool AdsRemoved() {
    AdsManager* ads = AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr;
    return ads && ads->IsAdsRemoved();
}

bool HasSubscription() {
    SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    return sub && sub->IsHaveSubScription();
}

float LevelPlayTime() { return GameAds::PlayTime ? GameAds::PlayTime() : 0.0f; }

int CurrentLevelView() {
    LevelManager* board = LevelManager::I();
    return board ? board->LevelView() : 1;
}

// Asks the network for an interstitial; false at once when it cannot be shown.
void ShowInterstitial(GameAds::Done done, std::string_view location) {
    IAdsAdapter* adapter = GameAds::Adapter();
    if (!adapter || !Utility::HasInternet() || AdsRemoved() || adapter->IsFullscreenShowing() ||
        !adapter->IsInterstitialReady(location)) {
        done(false);
        return;
    }
    adapter->ShowInterstitial(location, std::move(done));
}

// The time form of the pacing: play time above the limit, or the flag armed by a short level.
void ShowPacedByTime(GameAds::Done done, std::string_view location, float limit) {
    if (GameAds::sIsForceShowAdsInter || LevelPlayTime() > limit) {
        GameAds::sIsForceShowAdsInter = false;
        ShowInterstitial(std::move(done), location);
        return;
    }
    GameAds::sIsForceShowAdsInter = true;
    done(true);
}

}  // namespace

void GameAds::SetAdapter(std::shared_ptr<IAdsAdapter> adapter) { AdapterSlot() = std::move(adapter); }

IAdsAdapter* GameAds::Adapter() { return AdapterSlot().get(); }

void GameAds::Reset() {
    AdapterSlot().reset();
    sIsForceShowAdsInter = false;
    sInterstitialCount = -1;
}

bool GameAds::IsRewardAvailable(std::string_view location, std::string_view /*placement*/, bool /*rewardedOnly*/) {
    IAdsAdapter* adapter = Adapter();
    if (!adapter || !Utility::HasInternet()) return false;
    return adapter->IsRewardedReady(location);
}

void GameAds::ShowReward(Done done, std::string_view location, std::string_view itemKind, bool notifyWhenNotReady) {
    if (!Utility::HasInternet()) {
        CanvasManager::Push("Popup/NoNetworkPopup");
        if (done) done(false);
        return;
    }
    IAdsAdapter* adapter = Adapter();
    if (IsRewardAvailable(location, {}, false) && adapter) {
        // Another full-screen advert is up: the network refuses and never answers.
        if (adapter->IsFullscreenShowing()) return;
        GameManager::PauseAds = true;
        engine::Log::Info("ads: rewarded advert at {} ({})", location, itemKind);
        adapter->ShowRewarded(location, [done = std::move(done)](bool rewarded) {
            if (AdsManager::IsInstanceValid()) AdsManager::I()->OnRewardAdsViewed(rewarded);
            if (done) done(rewarded);
        });
        return;
    }
    if (notifyWhenNotReady) CanvasManager::Push("Popup/NotifyAdsPopup");
}

void GameAds::ShowInterAds(Done done, std::string_view location) {
    if (!done) done = [](bool) {};
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    if ((info && !info->IsStatusBanerAndAdsInter) || HasSubscription()) {
        done(true);
        return;
    }
    if (location == "pause_replay") {
        if (LevelPlayTime() > 30.0f)
            ShowInterstitial(std::move(done), location);
        else
            done(true);
        return;
    }
    if (location != "win_next" && location != "win_replay" && location != "lose_replay") {
        ShowInterstitial(std::move(done), location);
        return;
    }
    GameRemoteConfig* remote = GameRemoteConfig::I();
    if (!remote || !remote->UseAdsInterOrder()) {
        ShowPacedByTime(std::move(done), location, 100.0f);
        return;
    }
    GameRemoteConfig::AdsInterStep step = remote->GetAdsInterStep(CurrentLevelView());
    if (step.isTime) {
        ShowPacedByTime(std::move(done), location, float(step.step));
        return;
    }
    ++sInterstitialCount;
    if (step.step >= 1 && sInterstitialCount % step.step == 0)
        ShowInterstitial(std::move(done), location);
    else
        done(true);
}

}  // namespace game
