#pragma once
// The application flow: the root component of the main scene.
//
// When created it sets the language (Japanese on a Japanese system, else English), the target
// frame rate (60), the restricted-region flag and the tablet-shape flag. When it first runs it
// registers the eight save-data owners in their fixed order and loads the save file, brings up the
// screen manager with the loading screen, makes the level-end popups ahead of time, installs the
// "please wait" overlay and starts the auto-save. When the loading screen finishes, the menu music
// starts and 0.25 s later the home screen opens — or, on the very first run, level 1 starts.
//
// Saving: every 5 s of game time the daily check runs and the save file is written when any
// owner changed (in the background); pausing, losing focus and quitting write it at once.
//
// The deferred popup queue (Push) shows one popup at a time: the next entry opens once the
// popup it opened last is closed. Popups opened directly through CanvasManager::Push do not hold
// it back.

#include "framework/ui/BaseUIMenu.h"
#include "framework/ui/PopupInfo.h"
#include "framework/utility/DateTime.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/device/Device.h"

#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine::ui {
class RectTransform;
}

namespace game {

struct PackageInfo;

class LevelFlow;
class LevelSession;

// Registers every feature's save owner in its fixed order; the composition (game/) knows them
// all. Returns the number registered.
int RegisterSaveOwners();

class GameManager : public engine::Component {
public:
    // The level in play (flow, popups, tracking), or null between levels.
    static LevelSession* CurrentLevelSession();
    // The flow of the level in play, or null between levels.
    static LevelFlow* CurrentLevelFlow();
    // Leaves the level in play before it ended (its session stays until the next level).
    static void QuitCurrentLevel();
    // StartGame, StopGame, the level-session accessors and LinkPopupChain join the board to the
    // screens, so they are defined with the composition (game/GameFlow.cpp).
    // Ends the level in play and opens the home screen.
    static void LeaveLevelForHome();

    // ---- build switches ------------------------------------------------------------------------
    static constexpr bool SubscriptionFeature = true;
    static constexpr bool IsPlatformIOS = false;
    static constexpr bool UseBubbleServer = true;
    static constexpr bool UseEvalUser = true;
    static constexpr bool UseSegmentAds = true;
    static constexpr bool SpecialLevel = false;

    // ---- timings -------------------------------------------------------------------------------
    static constexpr int kTargetFrameRate = 60;
    static constexpr double kAutoSaveSeconds = 5.0;       // game time
    static constexpr double kEntryDelaySeconds = 0.25;    // game time, after the loading screen
    static constexpr double kReturnAdvertSeconds = 45.0;  // real time away before a return advert
    static constexpr int DurationAttCheck = 3;            // days

    // ---- the level editor's start ----------------------------------------------------------------
    static constexpr const char* kPlayFromEditorPreference = "PlayFromEditor";
    static constexpr const char* kEditorPlayLevelPreference = "EditorPlayLevel";

    // Opens the game's page in the store: the "store_page_url" setting followed by "app_id".
    // False (logged) when no store page is set or it cannot be opened.
    static bool RateGame();

    // ---- class-wide state ----------------------------------------------------------------------
    // The scene instance (null before the main scene and after it is gone).
    static GameManager* I();
    // When set, the next return to the game shows no interstitial (and the flag is cleared).
    static inline bool PauseAds = false;
    // A tablet-shaped screen: height / width in [1.3333334, 1.775).
    static inline bool IsIpad = false;
    // The system language or region is a restricted one.
    static inline bool IsChina = false;
    // This run started level 1 directly (the very first run).
    static inline bool IsFirstPlay = false;

    static const std::vector<engine::SystemLanguage>& RestrictLanguages();
    static const std::vector<std::string>& RestrictRegions();

    // ---- the deferred popup queue --------------------------------------------------------------
    // Queues a popup: at the head when isFirst, else at the tail.
    static void Push(std::string identifier, UIParams initParams = std::nullopt, bool isFirst = false);
    static void ClearAllPopup();
    static const std::deque<PopupInfo>& ListPopup();
    // The popup the queue opened last (null when none, or when it is gone).
    static BaseUIMenu* CurrentUI();

    // ---- levels --------------------------------------------------------------------------------
    // Closes the Menu layer and opens the in-level screens. Until the board is wired in, this only
    // opens "InGameMenu" (a placeholder screen unless the real one is registered) and counts the
    // call; RequestedLevelIndex is the 0-based level it was asked to start.
    void StartGame();
    // Closes the in-level screens.
    void StopGame();
    static inline int RequestedLevelIndex = 0;
    static int StartGameCount() { return sStartGameCount; }
    static int StopGameCount() { return sStopGameCount; }

    // ---- small services ------------------------------------------------------------------------
    // Offline: opens "Popup/NoNetworkPopup" and drops the action. Online: runs it (when given).
    static void CheckNetwork(const std::function<void()>& callBack);
    // The price text of a store package: "$ 4.99" without a currency, "1,234,567 VND" for dong,
    // otherwise the store's own localised text.
    static std::string GetDisplayPrice(const PackageInfo& info);
    // A countdown: "hh:mm:ss" (seconds rounded up) up to one day, "N days" beyond, N rounded up.
    static std::string TimeFormat(float time);
    static bool MaybeChina();
    // height / width of the render target.
    static bool IsTabletAspect(float inverseAspect);

    // ---- tracking consent ----------------------------------------------------------------------
    // Once per player, and only where the system has a tracking prompt: moves `ObjectPopup` (when
    // given) off to the right and opens "Popup/AllowPolicyPopup", whose Close asks for consent.
    static void ATTCheck(engine::ui::RectTransform* ObjectPopup = nullptr);
    // Asks the system; a refusal opens "Popup/TutorialAllowPolicyPopup" and starts the wait
    // before it is offered again. Puts `ObjectPopup` back once the prompt is gone.
    static engine::Task CRATTCheck(engine::Handle<engine::ui::RectTransform> ObjectPopup);
    // Offers the reminder again DurationAttCheck days after a refusal (checked once a second).
    static engine::Task TutorialATTCheckDuration();
    static inline DateTime StartToReturnAttCheck{};
    static inline DateTime EndToReturnAttCheck{};

    // ---- tester tools --------------------------------------------------------------------------
    // The in-game log console: made from its template (kLogConsoleTemplate) on first use, hidden.
    engine::GameObject* InGameDebugConsole();
    static constexpr const char* kLogConsoleTemplate = "UI/InGameDebugConsole";
    // Deletes every preference entry.
    static void ResetData();
    // Deletes the weekend quest's and the weekday challenge's preference keys.
    static void ResetQuestData();
    static void ResetChallengeData();
    // Spends the whole coin balance ("cheat").
    static void SetCoin0();

    // ---- hooks of later layers -----------------------------------------------------------------
    // The advert layer shows the "interrupt" interstitial here and calls done once afterwards;
    // without it the return flow goes straight on. It also tells whether a full-screen advert is up.
    static inline std::function<void(std::function<void()> done)> ShowInterruptAdvert;
    static inline std::function<bool()> IsFullscreenAdShowing;
    // Whether the remote configuration asks for the return advert (on by default).
    static inline std::function<bool()> IsShowAdsInterrupt;

    // ---- state, for the harness and tests ------------------------------------------------------
    bool Inited() const { return mInited; }
    bool SaveInInterrupt() const { return mSaveInInterrupt; }
    double LastTime() const { return lastTime; }
    // Forgets the class-wide state of a run (a new main scene, tests).
    static void ResetStatics();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;

private:
    void OnLoadingComplete();
    void EntryStep();
    void InterruptSave();
    void LinkPopupChain();
    static void DropLevelSessions();
    engine::Task AutoSave();
    // A level that could not be loaded: its screens close, the home screen and a notice open.
    engine::Task ReturnHomeAfterFailedLoad(int startCount);
    engine::Task ShowAdsInter();
    void AfterReturnAdvert();

    static inline std::deque<PopupInfo> sListPopup;
    static inline engine::Handle<BaseUIMenu> sCurrentUI;
    static inline engine::Handle<GameManager> sInstance;
    static inline int sStartGameCount = 0;
    static inline int sStopGameCount = 0;

    double lastTime = 0;
    bool mInited = false;
    bool mSaveInInterrupt = false;
    engine::Handle<engine::GameObject> _inGameDebugConsole;
};

}  // namespace game
