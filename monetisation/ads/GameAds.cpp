/*
 * Decides when adverts may interrupt play and passes what is allowed on to the scene's advert
 * facade, which does the loading and showing. The static entry points look the facade up on each
 * call, so they also work in a scene that has none. An interstitial request goes through the
 * removal and subscription checks, then a rule picked by its location, and ends in a call to the
 * facade or in an immediate done(true). Two static values, a flag and a counter, carry the pacing
 * from one level to the next until Reset.
 */
#include "monetisation/ads/GameAds.h"

#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/Utility.h"
#include "gameplay/board/LevelManager.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace game {
namespace {

// The scene's advert facade, found without making one where there is none.
AdsManager* Facade() {
    // The valid instance is the quick path. Otherwise I() is reached only after the scene was seen
    // to hold an active facade; with no scene or no facade the result is null, and callers have to
    // test for it.
    if (AdsManager::IsInstanceValid()) return AdsManager::I();
    engine::Scene* scene = engine::Scene::Current();
    return scene && scene->FindActive<AdsManager>() ? AdsManager::I() : nullptr;
}

// With no subscription manager the player counts as not subscribed, so adverts stay on.
bool HasSubscription() {
    SubScriptionManager* sub = SubScriptionManager::IsInstanceValid() ? SubScriptionManager::I() : nullptr;
    return sub && sub->IsHaveSubScription();
}

// Without the PlayTime hook this reads 0, so a limit of 0 or more is never passed.
float LevelPlayTime() { return GameAds::PlayTime ? GameAds::PlayTime() : 0.0f; }

// Falls back to level 1 when there is no board, so the remote step lookup still gets a usable
// level.
int CurrentLevelView() {
    LevelManager* board = LevelManager::I();
    return board ? board->LevelView() : 1;
}

// Asks the facade for an interstitial; it answers false at once when none can be shown.
void AskForInterstitial(GameAds::Done done, std::string_view location) {
    // Calls done without testing it, so an empty callback must be replaced before it gets here, as
    // ShowInterAds does.
    AdsManager* ads = Facade();
    if (!ads) {
        done(false);
        return;
    }
    ads->ShowInterstitial(std::move(done), location);
}

// The time form of the pacing: play time above the limit, or the flag armed by a short level.
void ShowPacedByTime(GameAds::Done done, std::string_view location, float limit) {
    // With a limit of 100, a 40 s level shows nothing, arms the flag and answers true; the next
    // request then asks for an advert even after 20 s. So at most one short level in a row goes
    // free. Exactly 100 s still counts as short. The flag is cleared before asking, whether or not
    // an advert is then shown.
    if (GameAds::sIsForceShowAdsInter || LevelPlayTime() > limit) {
        GameAds::sIsForceShowAdsInter = false;
        AskForInterstitial(std::move(done), location);
        return;
    }
    GameAds::sIsForceShowAdsInter = true;
    done(true);
}

}  // namespace

engine::Event<>& GameAds::OnRemoveAdsChanged() {
    // Created on first use, so subscribers may connect during static start-up without depending on
    // the order of initialisation.
    static engine::Event<> event;
    return event;
}

BaseAdapterConfig GameAds::DefaultConfig() {
    BaseAdapterConfig config;
    config.Android.BannerlId = "zep-banner-main";
    config.Android.InterstitialId = "zep-interstitial-main";
    config.Android.RewardedVideoId = "zep-rewarded-main";
    config.Android.AppOpenId = "zep-appopen-main";
    config.Android.ApplovingSDKKey = "zep-house-kit";
    return config;
}

GameAds::GameAds() { _Config = DefaultConfig(); }

void GameAds::SetAdapter(std::shared_ptr<BaseAdsAdapter> adapter) {
    if (AdsManager* ads = Facade()) ads->UseAdapter(std::move(adapter));
}

BaseAdsAdapter* GameAds::Adapter() {
    AdsManager* ads = Facade();
    // The qualified name picks AdsManager's own member rather than the static of the same name
    // here, and bypasses any override.
    return ads ? ads->AdsManager::Adapter() : nullptr;
}

bool GameAds::IsFullscreenAdShowing() {
    AdsManager* ads = Facade();
    return ads && ads->AdsManager::IsFullscreenAdShowing();
}

void GameAds::Reset() {
    if (AdsManager* ads = Facade()) ads->UseAdapter(nullptr);
    sIsForceShowAdsInter = false;
    // Starting from -1, the first counted request brings the counter to 0, which is a multiple of
    // every step and so asks for an advert.
    sInterstitialCount = -1;
}

bool GameAds::IsRewardAvailable(std::string_view location, std::string_view placement, bool rewardedOnly) {
    AdsManager* ads = Facade();
    return ads && ads->AdsManager::IsRewardAvailable(location, placement, rewardedOnly);
}

void GameAds::ShowReward(Done done, std::string_view location, std::string_view itemKind, bool notifyWhenNotReady) {
    // Being offline is answered first, with its popup and done(false), whatever notifyWhenNotReady
    // says. An empty done is accepted.
    if (!Utility::HasInternet()) {
        CanvasManager::Push(std::string(GlobalInfo::UINoNetworkPopup));
        if (done) done(false);
        return;
    }
    AdsManager* ads = Facade();
    // Asks with rewardedOnly false, so an interstitial standing in is enough to go on.
    if (ads && ads->AdsManager::IsRewardAvailable(location, {}, false)) {
        GameManager::PauseAds = true;
        engine::Log::Info("ads: rewarded advert at {} ({})", location, itemKind);
        // Refused while another full-screen advert is up: then no answer follows.
        ads->ShowRewardVideo(std::move(done), location, itemKind, {}, false);
        return;
    }
    if (notifyWhenNotReady) CanvasManager::Push("Popup/NotifyAdsPopup");
}

void GameAds::ShowInterAds(Done done, std::string_view location) {
    // Gives the paths below something to call, so none of them has to test for an empty callback.
    if (!done) done = [](bool) {};
    GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    // Without a GlobalInfo instance adverts count as enabled. The skip answers true, so the caller
    // carries on as after a shown advert.
    if ((info && !info->IsStatusBanerAndAdsInter) || HasSubscription()) {
        done(true);
        return;
    }
    // This location has its own 30 s rule and leaves the shared flag and counter untouched.
    if (location == "pause_replay") {
        if (LevelPlayTime() > 30.0f)
            AskForInterstitial(std::move(done), location);
        else
            done(true);
        return;
    }
    // Only the end-of-level locations are paced; any other location asks straight away.
    if (location != "win_next" && location != "win_replay" && location != "lose_replay") {
        AskForInterstitial(std::move(done), location);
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
    // With a step of 3 the counter runs 0, 1, 2, 3, so the first, fourth and seventh requests ask
    // for an advert. Testing for a step of at least 1 first keeps the remainder from dividing by
    // zero; a step of 0 never asks.
    if (step.step >= 1 && sInterstitialCount % step.step == 0)
        AskForInterstitial(std::move(done), location);
    else
        done(true);
}

void GameAds::ShowBanner() {
    if (HasSubscription()) return;
    AdsManager::ShowBanner();
}

void GameAds::OnRewardAdsViewed(bool result) {
    // The base handling runs first; the player's evaluation state is then updated for a skipped
    // advert as well as a rewarded one.
    AdsManager::OnRewardAdsViewed(result);
    if (EvaluateUserManager::IsInstanceValid()) EvaluateUserManager::I()->UpdateAdsRewardUserState();
}

}  // namespace game
