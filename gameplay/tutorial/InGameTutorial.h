#pragma once
// The in-level tutorial overlay ("InGameTutorial"), opened over the heads-up display whenever a
// level starts and kept for the whole run.
//
// It teaches in two ways:
//   - a hand that aims for the player: on the first level it sweeps left and right and a tap
//     anywhere fires; on the fourth it moves up and down beside the wall, so the aim line shows a
//     bounce. The aim line follows the hand because the hand drives the board's aim update.
//   - a pointing step: a hint box, a spotlight and an arrow on a booster button or on the
//     launcher (swap), as the step's entry in the tutorial table says.
//
// While a tutorial shows (IsTutorial) the board takes no hold input, the pause button is
// ignored and the first press on the board ends the tutorial. Nothing of the overlay takes
// touches: presses reach the board and the display's buttons beneath it.
//
// Each step reports its tutorial step to analytics once (the step rule of GameTracking).

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/tween/Tween.h"
#include "framework/ui/BaseUIMenu.h"
#include "gameplay/tutorial/TutorialConfig.h"

#include <optional>
#include <string>

namespace engine {
class GameObject;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

namespace game {

class LevelManager;
class LocalizedText;

// Marks a display object that a pointing step can point at.
class TutorialItem : public engine::Component {
public:
    TutorialState State = TutorialState::BoosterBomb;
};

class InGameTutorial : public BaseUIMenu {
public:
    // ---- the hand ---------------------------------------------------------------------------
    // The hand's positions are in hundredths of a board unit around the board's centre, so a
    // position / 100 is the board point the aim goes for.
    static constexpr engine::Vec2 kTapHandStart{-350, -1};
    static constexpr float kTapHandEndX = 350;
    static constexpr float kTapSweepSeconds = 3;
    static constexpr engine::Vec2 kBounceHandStart{-400, 0};
    static constexpr float kBounceHandEndY = -200;
    static constexpr float kBounceSweepSeconds = 1;
    static constexpr engine::Vec2 kHandHintPosition{0, 454};
    // Out of the way while the hand teaches.
    static constexpr engine::Vec2 kMaskedParked{-200, -200};
    static constexpr float kArrowAbove = 50;
    // Input lock after a tutorial ends, so the press that ended it is not also an aim.
    static constexpr float kHideInputLock = 0.1f;

    // The overlay of this run, or null before it was first opened. Never creates one.
    static InGameTutorial* I();
    // A tutorial is on screen now.
    static bool IsShown();

    // Registers the "InGameTutorial" template.
    static void Register();

    // ---- parts and state ----------------------------------------------------------------------
    ::game::TutorialConfig TutorialConfig;
    bool IsTutorial = false;
    // Parts, set by the template (weak: the overlay may outlive a part while the scene closes).
    engine::Handle<engine::ui::RectTransform> Holder;
    engine::Handle<engine::ui::RectTransform> PopupContent;
    engine::Handle<engine::ui::Text> TextTutorialInfo;
    engine::Handle<engine::GameObject> Hand;
    engine::Handle<engine::GameObject> Arrow;
    engine::Handle<engine::GameObject> Masked;
    engine::Handle<LocalizedText> localizeTextTutorialInfo;

    // ---- the tutorials ------------------------------------------------------------------------
    void ShowTutorialTap();
    void ShowTutorialBounce();
    void ShowBombTutorial();
    void ShowRainbowTutorial();
    // The Thunder booster.
    void ShowRemoveTutorial();
    void ShowLaserTutorial();
    void ShowSwapBallTutorial();
    // One pointing step: the hint, the spotlight and the arrow for the state's table entry.
    engine::Task StartUITutorial(TutorialState state);
    // Ends the tutorial shown (nothing when none is): the board's input pauses for a moment; on
    // level 12 the Rainbow button is pressed for the player and its card opens, on level 19 the
    // Thunder card opens.
    void HideTutorial();

    // ---- when tutorials show --------------------------------------------------------------------
    // The start of play, once the board's lock is over and before input opens: the swap tutorial
    // on the third level (every mode but special levels).
    static void OnPlayStarting(LevelManager& board);
    // Once play has started, in normal play: the hand tutorials, the Thunder and Rainbow steps
    // and the card of the ball kind the level introduces.
    // firstPlay: the player's first play of this level; a new-ball card shows only then.
    static void CheckTutorial(LevelManager& board, bool firstPlay = true);
    // A press on the board. While a tutorial shows (outside special levels) it ends it; on the
    // third level the press is the swap tap, on the first it fires at once towards the press.
    static void OnBoardPress(LevelManager& board);
    // A release that ends an aim while a tutorial shows (the finger was already down when it
    // appeared): the tutorial ends without a shot.
    static void OnBoardRelease(LevelManager& board);

    // ---- state, for tests ---------------------------------------------------------------------
    // The hint's localisation term ("" before any tutorial).
    std::string HintTerm() const;
    // The step shown last (none for the hand tutorials and before any).
    std::optional<TutorialState> CurrentStep() const { return currentStep_; }
    // Where the hand is, in hundredths of a board unit.
    engine::Vec2 HandPosition() const { return handLocal_; }
    bool IsHandMoving() const { return handTween_.IsActive(); }
    bool IsHandShown() const;
    bool IsArrowShown() const;
    bool IsSpotlightShown() const;
    // The spotlight's and the hint box's positions in the overlay (centre origin, canvas units).
    engine::Vec2 SpotlightPosition() const;
    engine::Vec2 HintPosition() const;

    void Awake() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Init(const UIParams& initParams) override;
    // The back key goes on to the display beneath, except while a tutorial shows.
    void HandleSafeChoice() override;

private:
    void ShowHand(engine::Vec2 start, bool horizontal, float end, float seconds, int trackingStep);
    void ShowPointing(TutorialState state);
    void FollowHand();
    void PlaceAtBoardPoint(engine::GameObject* object, engine::Vec2 boardPoint);
    void SetHint(const std::string& term, engine::Vec2 position);
    void StopHand();
    // Ends the tutorial without its level effects (the level is going away).
    void EndQuietly();
    std::optional<engine::Vec2> TargetPoint(const TutorialConfigItem& entry, TutorialState state);
    void EnsureTutorialItems(BaseUIMenu& display);

    engine::Vec2 handLocal_;
    engine::Tweener handTween_;
    std::optional<TutorialState> currentStep_;
    engine::TaskHandle step_;
};

}  // namespace game
