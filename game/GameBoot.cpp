#include "game/GameBoot.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "game/LevelSession.h"
#include "game/PlaceholderScreens.h"
#include "framework/screens/CommonScreens.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/TimeServer.h"
#include "framework/widgets/CanvasFollowDevice.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/CompletePopup.h"
#include "gameplay/ui/popups/MoveLeftPopup.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "gameplay/tutorial/TutorialScreens.h"
#include "gameplay/ui/popups/PrePlayPopup.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigHooks.h"
#include "services/tracking/GameTracking.h"

#include "engine/Engine.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

// The start scene's one component: it opens the main scene once the first frame runs.
class StartSceneLoader : public engine::Component {
public:
    void Start() override {
        if (engine::App* app = engine::App::Current()) app->LoadScene(kMainSceneIndex);
    }
};

template <typename T>
T* Place(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name)->template AddComponent<T>();
}

}  // namespace

void RegisterScreenTemplates() {
    RegisterSystemLoadingTemplate();
    RegisterCommonScreens();
    // Stand-ins last: they take only the identifiers nobody registered.
    InGameMenu::Register();
    RegisterPauseAndLosePopups();
    RegisterPrePlayPopups();
    RegisterCompletePopups();
    RegisterMoveLeftPopup();
    RegisterTutorialScreens();
    RegisterPlaceholderScreens();
}

// The services reach the analytics hub through hooks, so that they can be tested without it.
void WireServiceHooks() {
    RemoteConfigHooks::IsTrackingAvailable = [] { return TrackingManager::IsInstanceValid(); };
    RemoteConfigHooks::TrackEvent = [](const std::string& name, const RemoteConfigHooks::EventParams& params) {
        TrackingManager* hub = TrackingManager::IsInstanceValid() ? TrackingManager::I() : nullptr;
        if (!hub) return;
        TrackingParams set;
        for (auto& [key, value] : params) set.Set(key, value);
        hub->TrackEvent(name, set);
    };
    RemoteConfigHooks::UpdateCustomRuleData = [](const std::string& rules) {
        if (TrackingManager::IsInstanceValid()) TrackingManager::I()->UpdateCustomRuleData(rules);
    };
    EvaluateUserHooks::TrackEvaluateUser = [](eSkillUserState grade) { GameTracking::TrackEvaluateUser(grade); };
    EvaluateUserHooks::TrackIAPUser = [](float milestone) { GameTracking::TrackIAPUser(milestone); };
    EvaluateUserHooks::TrackIAPUserBought = [](float total, const std::string& pack, int times) {
        GameTracking::TrackIAPUserBought(total, pack, times);
    };
    EvaluateUserHooks::TrackTotalAdsReward = [](int total) { GameTracking::TrackTotalAdsReward(total); };
    EvaluateUserHooks::TrackTotalAdsRewardPerStage = [](int total) { GameTracking::TrackTotalAdsRewardPerStage(total); };
    GameAds::PlayTime = [] { return LevelTrackingBridge::LastPlayTime; };
}

void BuildMainScene(engine::Scene& scene) {
    // The scene's Awakes run together when the builder returns, in this order; then every
    // Start, GameManager's first.
    WireServiceHooks();
    Place<GameManager>(scene, "GameManager");
    Place<GameTracking>(scene, "GameTracking");
    Place<GlobalInfo>(scene, "GlobalInfo");
    Place<GameConfig>(scene, "GameConfig");
    Place<TimeServer>(scene, "TimeServer");
    Place<MainThreadDispatcher>(scene, "MainThreadDispatcher");
    Place<SoundController>(scene, "SoundController");
    Place<GameData>(scene, "GameData");
    Place<AdsManager>(scene, "AdsManager");
    Place<SubScriptionManager>(scene, "SubScriptionManager");
    Place<PiggyBankManager>(scene, "PiggyBankManager");
    Place<GameRemoteConfig>(scene, "GameRemoteConfig");
    Place<EvaluateUserManager>(scene, "EvaluateUserManager");
    Place<OnlineManager>(scene, "OnlineManager");
    Place<AuthenManager>(scene, "AuthenManager");
    Place<LevelManager>(scene, "LevelManager");

    engine::GameObject* canvas = engine::ui::CreateUIObject(scene, "Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // Before the manager wakes, so that the first screens are laid out on the fitted canvas.
    canvas->AddComponent<CanvasFollowDevice>()->Resolutions = CanvasFollowDevice::DefaultResolutions();
    canvas->AddComponent<CanvasManager>();
}

bool Boot(engine::App& app) {
    if (!engine::StartServices(app)) return false;
    RegisterScreenTemplates();
    // The start scene opens the main scene straight away; the start gate by language and region
    // joins it later.
    app.RegisterScene(kStartSceneIndex, [](engine::Scene& scene) { Place<StartSceneLoader>(scene, "StartScene"); });
    app.RegisterScene(kMainSceneIndex, BuildMainScene);
    app.LoadScene(kStartSceneIndex);
    return true;
}

}  // namespace game
