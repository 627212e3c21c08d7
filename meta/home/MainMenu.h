#pragma once
// "MainMenu": the home screen, the hub of the game between levels. Its centre is the level map:
// 10000 levels on five recycled pages of twelve buttons that scroll vertically, the current-level
// marker on the highest unlocked level, the focus button that scrolls back to it when it is off
// screen, the quick-play button for it, the total of stars, the coin counter, and the two side
// columns of feature and offer buttons which slide away while the map flies.
//
// Every show lays the map out again around GameData::LastLevelPlayed and recomputes
// MainMenu::MaxLevelPlayed. A tap on a level (OnLevelItemClick) is the entry point of every
// normal level.
//
// Every show also runs the visit's entry sequence (Init): the side buttons are shown or hidden
// by their rules, and routines started side by side offer the daily bonus, the piggy bank, a
// return visit's random offer, the weekday challenge, a one-pack offer and the daily ad offer,
// each after its own number of ends of frame and once no popup is open. Those routines, the
// button countdowns and the listeners end when the screen is hidden; hiding it also aborts every
// game-server request in flight.
//
// The pool is built once, at the first show; after that pages are only moved and re-numbered, so
// scrolling the whole map never makes an object.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include "meta/home/HomeRules.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Animator;
class Button;
class Image;
class RectTransform;
class Text;
class VerticalLayoutGroup;
}  // namespace engine::ui

namespace game {

class BottomPanel;
class CoinBar;
class LevelItem;
class LocalizedText;
class MultiTouchScrollRect;
class OutlinedText;
class PageController;

class MainMenu : public BaseUIMenu {
public:
    static constexpr int kLevelCount = 10000;     // level records of the player's progress
    static constexpr int kContentPages = 834;     // the map content's height in pages
    static constexpr float kPageHeight = 1920;    // height of one map page
    static constexpr float kLevelViewY = 960;     // the last-played level sits this high on screen
    static constexpr float kFocusHideDistance = 1200;
    static constexpr float kFocusTarget = 650;
    static constexpr float kFocusTweenSeconds = 0.3f;
    static constexpr float kFocusSettleSeconds = 0.2f;
    static constexpr float kPanelSpeed = 500;     // canvas units per second
    static constexpr float kPanelWait = 0.42f;
    static constexpr float kClampDelay = 0.1f;

    // The one home screen (null before it is made and after it is gone).
    static MainMenu* I() { return sInstance.Get(); }
    // Index of the highest unlocked level; recomputed by every map update only.
    static inline int MaxLevelPlayed = 0;
    // The map's buttons are redrawn at the next show (a level result changed them).
    static inline bool NeedUpdate = false;
    // The level just started is the subscription-offer level: its end leads home, where the offer
    // waits.
    static inline bool ForceBackToMainAndShowSub = false;
    // The game server refused a profile or score post: another device moved the cloud backup on.
    // The next quiet show downloads the backup (and clears the flag).
    static inline bool IsConflictDataServer = false;
    // Forgets the class-wide state of a run (a new main scene, tests).
    static void ResetStatics() {
        MaxLevelPlayed = 0;
        NeedUpdate = false;
        ForceBackToMainAndShowSub = false;
        SetOfferRoll(nullptr);
        IsConflictDataServer = false;
    }
    // The dice of a return visit's offers: 0..99. Null gives the game's own random stream back.
    static void SetOfferRoll(home::PercentRoll roll);
    static int RollOffer();

    // Base spacing of the side columns without a banner.
    static constexpr float kOriginSpacing = 66;
    // Seconds between two steps of a button countdown (game time).
    static constexpr float kCountdownStep = 1;

    // ---- template parts (set by the factory) ----------------------------------------------------
    engine::Handle<MultiTouchScrollRect> Scroll;
    engine::Handle<PageController> PageControllerTemplate;
    std::vector<engine::Handle<PageController>> PageControllers;
    engine::Handle<engine::GameObject> PageLine;
    std::vector<engine::Handle<engine::ui::RectTransform>> PageLines;
    int maxPage = 5;
    float BottomOffset = 200;
    engine::Handle<engine::ui::RectTransform> Indicator, Top, Bottom, LevelPosition;
    engine::Handle<engine::ui::RectTransform> levelItem;
    engine::Handle<engine::ui::Button> ButtonFocus;
    engine::Handle<engine::GameObject> IconFocus;
    engine::Handle<engine::ui::Button> ButtonQuickPlay;
    engine::Handle<LocalizedText> TextQuickPlay;
    engine::Handle<OutlinedText> TextTotalStars;
    engine::Handle<CoinBar> Coins;
    // The side columns the home entry sequence fills with its buttons.
    engine::Handle<engine::GameObject> LeftPanel, RightPanel;
    engine::Handle<engine::ui::Animator> Animator;
    // The tab bar (only with the game server); set up once, at the first show.
    engine::Handle<BottomPanel> bottomPanel;
    bool IsMenuShowed = true;
    bool CanCheckScroll = false;
    float WaitTime = 0;

    // ---- side buttons (set by the factory) --------------------------------------------------------
    // The content holder: its bottom offset makes room for a banner.
    engine::Handle<engine::ui::RectTransform> Holder;
    engine::Handle<engine::ui::VerticalLayoutGroup> LeftLayout, RightLayout;
    float originLeftSpacing = kOriginSpacing;
    float originRightSpacing = kOriginSpacing;
    engine::Handle<engine::ui::Button> ButtonShop, ButtonStarterPack, ButtonWeekendPack, ButtonQuest, ButtonChallenge,
        ButtonFB, ButtonSetting, ButtonRemoveAds, ButtonFreeCoin, ButtonDailyOfferAds, ButtonCasino;
    engine::Handle<LocalizedText> TextWeekendPackCountdown;  // optional
    engine::Handle<OutlinedText> TextQuestTime, TextChallengeTime, TextDailyOfferAdsTime, TextCasinoCountdown;
    engine::Handle<engine::GameObject> CasinoGroup;
    engine::Handle<LocalizedText> LcWinLevel19Text;
    // The piggy-bank button widget (optional; it comes with the piggy bank's screens).
    engine::Handle<engine::GameObject> piggyBankMain;
    // The per-frame lucky-spin countdown runs.
    bool IsCasinoReady = false;
    // This visit already offered remove-ads, or the piggy bank.
    bool isNotShowRemoveAdsPoup = false;
    bool isNotShowPiggyBankPoup = false;
    // Cursor into the remote list of one-pack offers: it keeps advancing across visits for the
    // whole run and is never saved.
    int curBundleIndex = 0;

    // ---- the map -------------------------------------------------------------------------------
    void UpdateMap();
    void UpdateLevel();
    static int GetTotalStars();
    void OnLevelItemClick(LevelItem* item);
    // The entry point of a normal level: coming soon past the last level, the unlock notice for
    // a locked one, otherwise the level's pre-play popup.
    static void OnLevelItemClick(int levelIndex);
    void OnScrollValueChanged(engine::Vec2 normalized);
    // The focus button: scrolls back to the current level.
    void Focus();

    bool IsSetUp() const { return setUp_; }
    float PageHeight() const;
    // Page p's anchored height inside the content.
    float PageY(int page) const { return PageHeight() * static_cast<float>(page) + BottomOffset; }
    // The pool's first page for the level played last.
    static int BasePage(int lastLevelPlayed) { return lastLevelPlayed < 12 ? 0 : lastLevelPlayed / 12 - 1; }

    // ---- the entry sequence and the side buttons ------------------------------------------------
    void UpdateSubScriptionMain();
    void UpdatePiggyBankMain();
    void UpdateDailyOfferAds();
    void OnCasinoRotate();
    void UpdateButtonCasinoState();
    static bool CanUseCasino();
    void UpdateButtonFB();
    void SetButtonFBStatus(bool status);
    void ShowQuestPopup();
    void SetQuest();
    // The layout around the banner (or without one).
    void ApplyPanelLayout(bool bannerLayout);

    engine::Task DelayInit();
    engine::Task ShowPiggyBankPopup();
    engine::Task ShowDelayRandomShowPopup(UIParams initParams);
    engine::Task DelayShowPopupFreeCoin();
    engine::Task DelayShowPopupFreeAds();
    engine::Task SetChallengePopup();
    engine::Task CRShowBundlePopup();
    engine::Task CRShowDailyOfferAds();
    // The button countdowns: the weekend quest and the weekday challenge count to a local end,
    // the daily ad offer to a UTC end.
    engine::Task CoTimer(DateTime localEnd);
    engine::Task CoChallengeTimer(DateTime localEnd);
    engine::Task CRTimeDailyOfferAds(DateTime utcEnd);

    // ---- the cloud backup (MainMenuSync.cpp) ----------------------------------------------------
    // The conflict event's listener while home shows: the same progress on both sides is uploaded
    // quietly; otherwise the player chooses in the sync popup.
    void CheckSyncData();
    // Once the screen is quiet: a refused post downloads the backup; a conflict found while home
    // was hidden (the start-up download) is offered now.
    engine::Task CRCheckConflictDataServer();

    void Init(const UIParams& initParams) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void SetUp();
    // Steps 4 and 5 of the map update: the pool placed around the level played last, numbered.
    void LayOutPool(bool updateLevel);
    void PlaceIndicator();
    void MoveLevelPositionToItem();
    void ScrollToLevelPosition();
    void MovePage(size_t slot, int pages);
    engine::Task MapFocusLater();
    // The entry sequence's set-up at the first show: the click actions of the side buttons.
    void WireSideButtons();
    void AddListeners();
    void RemoveListeners();
    void UpdateCasinoCountdown();
    // Shows a button only while its column has room for it.
    void FitShopButton();
    void FitRemoveAdsButton();
    // Counts down to `end` once a second on the text, then runs whenOver and shows "00:00:00".
    engine::Task RunCountdown(DateTime end, bool local, engine::Handle<OutlinedText> text,
                              std::function<void()> whenOver);

    static inline engine::Handle<MainMenu> sInstance;
    bool setUp_ = false;
    float clampIn_ = -1;
    engine::Tweener focusTween_;
    engine::TaskHandle focusSettle_;
    engine::TaskHandle questTimer_, challengeTimer_, dailyOfferTimer_;
    std::vector<engine::TaskHandle> entryTasks_;
    bool listening_ = false;
    bool removeAdsListener_ = false;
    engine::TaskHandle conflictCheck_;
};

// The two side columns of the home screen with their buttons, under the menu's root.
void BuildSideButtons(MainMenu* menu, engine::GameObject* root, engine::GameObject* left, engine::GameObject* right);

// The page template: twelve buttons along a winding path and its dots.
PageController* BuildMapPage(engine::GameObject* content);
// The decorative line that leads from a page's last button to the next page.
engine::GameObject* BuildPageLine(engine::GameObject* content);
engine::GameObject* BuildMainMenu(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
