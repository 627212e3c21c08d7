#include "game/GameBoot.h"

#include "game/editor/GameEditorMenu.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "game/LevelSession.h"
#include "game/PlaceholderScreens.h"
#include "game/PushTokenBridge.h"
#include "framework/screens/CommonScreens.h"
#include "framework/singleton/MainThreadDispatcher.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/utility/TimeServer.h"
#include "framework/widgets/CanvasFollowDevice.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"
#include "gameplay/ui/popups/CompletePopup.h"
#include "gameplay/ui/popups/ConsentPopups.h"
#include "gameplay/ui/popups/MoveLeftPopup.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "gameplay/tutorial/TutorialScreens.h"
#include "gameplay/ui/popups/PrePlayPopup.h"
#include "meta/dailybonus/DailyBonusPopupNew.h"
#include "meta/home/HomeScreens.h"
#include "meta/home/MainMenu.h"
#include "meta/tabs/SpecialLevelMenu.h"
#include "meta/piggybank/PiggyBankManager.h"
#include "monetisation/ads/AdsManager.h"
#include "monetisation/ads/GameAds.h"
#include "monetisation/purchases/GameIAP.h"
#include "monetisation/purchases/IAPCatalogue.h"
#include "monetisation/purchases/SandboxStorePopup.h"
#include "monetisation/purchases/StoreTryout.h"
#include "monetisation/subscriptions/RewardBoosterSubScriptionPopup.h"
#include "monetisation/subscriptions/RewardSignUpBonusSubScriptionPopup.h"
#include "monetisation/subscriptions/SubScriptionManager.h"
#include "online/AuthenManager.h"
#include "online/account/AccountPopups.h"
#include "online/account/SyncDataPopup.h"
#include "online/OnlineManager.h"
#include "services/evaluate/EvaluateUserManager.h"
#include "services/gate/StartGate.h"
#include "services/notify/NotifyManager.h"
#include "services/remoteconfig/GameRemoteConfig.h"
#include "services/remoteconfig/RemoteConfigHooks.h"
#include "services/tracking/GameTracking.h"

#include "kits/ads/DesktopAdKit.h"
#include "kits/social/DesktopSocialLogin.h"
#include "kits/store/SandboxStore.h"

#include "engine/Engine.h"
#include "engine/core/Settings.h"
#include "engine/core/Clock.h"
#include "engine/io/DataFolder.h"
#include "engine/text/Localization.h"
#include "engine/core/App.h"
#include "engine/core/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace game {

namespace {

template <typename T>
T* Place(engine::Scene& scene, const char* name) {
    return scene.CreateObject(name)->template AddComponent<T>();
}

}  // namespace

void RegisterScreenTemplates() {
    RegisterSystemLoadingTemplate();
    RegisterCommonScreens();
    SandboxStorePopup::Register();
    RewardBoosterSubScriptionPopup::Register();
    RewardSignUpBonusSubScriptionPopup::Register();
    // Stand-ins last: they take only the identifiers nobody registered.
    InGameMenu::Register();
    RegisterPauseAndLosePopups();
    RegisterPrePlayPopups();
    RegisterCompletePopups();
    RegisterMoveLeftPopup();
    RegisterTutorialScreens();
    RegisterHomeScreens();
    RegisterDailyBonusPopup();
    RegisterTabScreens();
    RegisterConsentPopups();
    RegisterGameEditorMenu();
    RegisterAccountPopups();
    RegisterSyncDataPopup();
    RegisterPlaceholderScreens();
}

// The level popups tell the home screen what it must show next.
void WireHomeHooks() {
    CompletePopup::Links& links = CompletePopup::GetLinks();
    links.levelMapChanged = [] { MainMenu::NeedUpdate = true; };
    links.forceBackHome = [] { return MainMenu::ForceBackToMainAndShowSub; };
    // A won level goes to the leaderboard, and a linked account's cloud backup follows it.
    links.postScore = [](int stars, std::function<void()> onPosted) {
        if (OnlineManager::IsInstanceValid()) OnlineManager::I()->PostScore(stars, std::move(onPosted));
    };
    links.postProfileBackup = [] {
        if (OnlineManager::IsInstanceValid()) OnlineManager::I()->PostProfileBackup({});
    };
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
    CompletePopup::GetLinks().attCheck = [](engine::ui::RectTransform* over) { GameManager::ATTCheck(over); };
    GameTracking::TeamNameProvider = [] {
        return OnlineManager::IsInstanceValid() ? OnlineManager::I()->TeamName() : std::string();
    };
    TrackingManager::PackageIdentifierToPackageInfo = [](const std::string& id, bool defaultCatalogue) {
        IAPManager* iap = IAPManager::I();
        return iap ? iap->PackageIdentifierToPackageInfo(id, defaultCatalogue) : nullptr;
    };
    RemoteConfigHooks::UpdateIapConfigExt = [](const std::map<std::string, int>& counts) {
        if (GameIAP* iap = GameIAP::Instance()) iap->UpdateIapConfigExt(counts);
    };
    // The social-network login of the desktop build: a local test account on the development
    // server (tests may have put a scripted kit in first).
    if (!AuthenManager::MakeSocialKit) {
        AuthenManager::MakeSocialKit = []() -> std::unique_ptr<kits::SocialLogin> {
            const auto& settings = engine::Settings::I();
            return std::make_unique<kits::DesktopSocialLogin>(
                settings.GetString(AuthenManager::kAuthUrlSetting) + "/dev-social/login",
                settings.GetString("social_test_account", "player"));
        };
    }
    WireHomeHooks();
    WireAdverts();
}

// The game shows house adverts through the desktop mediation kit; its fill and timings are
// settings, so every advert outcome can be tried in the window.
void WireAdverts() {
    AdsManager::MakeKit = [] { return std::make_shared<kits::DesktopAdKit>(kits::DesktopAdKit::SettingsFromEngine()); };
    GameManager::ShowInterruptAdvert = [](std::function<void()> done) {
        GameAds::ShowInterAds([done = std::move(done)](bool) { done(); }, "interrupt");
    };
    GameManager::IsFullscreenAdShowing = [] { return GameAds::IsFullscreenAdShowing(); };
    GameManager::IsShowAdsInterrupt = [] {
        GameRemoteConfig* remote = GameRemoteConfig::IsInstanceValid() ? GameRemoteConfig::I() : nullptr;
        return !remote || remote->IsShowAdsInterrupt();
    };
}

// The desktop store: every purchase is confirmed in the sandbox dialog of the game window.
std::shared_ptr<kits::Store> MakeDesktopStore() {
    auto prompt = [](const kits::SandboxStore::PromptRequest& request, std::function<void(bool)> answer) {
        std::string title = request.title;
        if (IAPManager* iap = IAPManager::I())
            if (const PackageInfo* pack = iap->PackageIdentifierToPackageInfo(request.productId, false))
                if (engine::Localization::Has(pack->PackageName + "_Name"))
                    title = engine::Localization::Get(pack->PackageName + "_Name");
        UIParams params{UIParamList{title, request.price, request.subscription, request.subscriptionDays, answer}};
        if (!CanvasManager::Push(SandboxStorePopup::kIdentifier, std::move(params))) answer(false);
    };
    return std::make_shared<kits::SandboxStore>(engine::DataFolder::Resolve(kits::SandboxStore::kFileName), prompt,
                                                [] { return engine::WallClock::Current().UtcNowMs(); });
}

void BuildMainScene(engine::Scene& scene) {
    // The scene's Awakes run together when the builder returns, in this order; then every
    // Start, GameManager's first.
    WireServiceHooks();
    // The purchase catalogue is in place before any manager wakes (the save's load reads it).
    IAPCatalogue::LoadIntoConfig();
    if (!IAPManager::StoreProvider) IAPManager::StoreProvider = MakeDesktopStore;
    Place<GameManager>(scene, "GameManager");
    Place<GameTracking>(scene, "GameTracking");
    Place<GlobalInfo>(scene, "GlobalInfo");
    Place<GameConfig>(scene, "GameConfig");
    Place<TimeServer>(scene, "TimeServer");
    Place<MainThreadDispatcher>(scene, "MainThreadDispatcher");
    Place<SoundController>(scene, "SoundController");
    Place<GameData>(scene, "GameData");
    Place<GameAds>(scene, "AdsManager");
    Place<SubScriptionManager>(scene, "SubScriptionManager");
    Place<GameIAP>(scene, "IAPManager");
    Place<StoreTryout>(scene, "StoreTryout");
    Place<PiggyBankManager>(scene, "PiggyBankManager");
    Place<GameRemoteConfig>(scene, "GameRemoteConfig");
    Place<EvaluateUserManager>(scene, "EvaluateUserManager");
    Place<OnlineManager>(scene, "OnlineManager");
    Place<AuthenManager>(scene, "AuthenManager");
    Place<LevelManager>(scene, "LevelManager");
    Place<PushTokenBridge>(scene, "PushTokenBridge");
    Place<NotifyManager>(scene, "NotifyManager");

    engine::GameObject* canvas = engine::ui::CreateUIObject(scene, "Canvas");
    canvas->AddComponent<engine::ui::Canvas>();
    // Before the manager wakes, so that the first screens are laid out on the fitted canvas.
    canvas->AddComponent<CanvasFollowDevice>()->Resolutions = CanvasFollowDevice::DefaultResolutions();
    canvas->AddComponent<CanvasManager>();
}

// The clock settings set the game's clock over the one in use (the device's, or a test's); a
// new boot replaces the clock an earlier boot set rather than shifting it again.
void InstallClockFromSettings() {
    static std::unique_ptr<engine::ShiftedWallClock> installed;
    engine::WallClock* base = &engine::WallClock::Current();
    if (installed && base == installed.get()) base = &installed->Base();
    auto clock = engine::WallClockFromSettings(*base);
    engine::WallClock::SetCurrent(clock ? clock.get() : base);
    installed = std::move(clock);
}

bool Boot(engine::App& app) {
    if (!engine::StartServices(app)) return false;
    InstallClockFromSettings();
    RegisterScreenTemplates();
    // The start scene holds the start gate, which opens the main scene when the game may run here.
    app.RegisterScene(kStartSceneIndex, [](engine::Scene& scene) {
        Place<APlayerFilter>(scene, "StartScene")->NextSceneIndex = kMainSceneIndex;
    });
    app.RegisterScene(kMainSceneIndex, BuildMainScene);
    app.LoadScene(kStartSceneIndex);
    return true;
}

}  // namespace game
