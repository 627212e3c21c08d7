#pragma once
// "MainMenu": the home screen, the hub of the game between levels. Its centre is the level map:
// 10000 levels on five recycled pages of twelve buttons that scroll vertically, the current-level
// marker on the highest unlocked level, the focus button that scrolls back to it when it is off
// screen, the quick-play button for it, the total of stars, the coin counter, and the two side
// columns (their buttons come with the home entry sequence) which slide away while the map flies.
//
// Every show lays the map out again around GameData::LastLevelPlayed and recomputes
// MainMenu::MaxLevelPlayed. A tap on a level (OnLevelItemClick) is the entry point of every
// normal level.
//
// The pool is built once, at the first show; after that pages are only moved and re-numbered, so
// scrolling the whole map never makes an object.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"

#include <array>
#include <string_view>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Animator;
class Button;
class RectTransform;
class Text;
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
        IsConflictDataServer = false;
    }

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

    static inline engine::Handle<MainMenu> sInstance;
    bool setUp_ = false;
    float clampIn_ = -1;
    engine::Tweener focusTween_;
    engine::TaskHandle focusSettle_;
    engine::TaskHandle conflictCheck_;
};

// The page template: twelve buttons along a winding path and its dots.
PageController* BuildMapPage(engine::GameObject* content);
// The decorative line that leads from a page's last button to the next page.
engine::GameObject* BuildPageLine(engine::GameObject* content);
engine::GameObject* BuildMainMenu(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
