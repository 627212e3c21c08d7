#pragma once
// The effects of a level, in one place: it defines the pools of every effect template (the
// score pool: score and move labels, drop compliments, flying stars; the effect pool: collected
// balls, pop bursts) and takes an effect from them for each call of the board and the display.
// Nothing is built or destroyed per use: each effect goes back to its pool by itself.
//
// It lives on the board's object (Attach), so it outlasts the levels; every level load sends all
// effects of the previous level back to their pools. The display supplies the two targets that
// are its own: where the bomb button is (SetBombButton) and what charging it means
// (ChargeBooster). Where the star bar's marks are is passed with each star.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

namespace game {

class BallExplosiveEffect;
class CollectBallEffect;
class ComplimentText;
class LevelManager;
class ScoreUp;
class StarCollectEffect;

class InGameEffects : public engine::Component {
public:
    // Pools, by template.
    static constexpr std::string_view kScoreUpPool = "ScorePool/ScoreUp";
    static constexpr std::string_view kNumberMoveChangePool = "ScorePool/NumberMoveChange";
    static constexpr std::string_view kComplimentPool = "ScorePool/ComplimentText";
    static constexpr std::string_view kStarPool = "ScorePool/StarCollectEffect";
    static constexpr std::string_view kCollectBallPool = "EffectPool/CollectBallEffect";
    static constexpr std::string_view kExplosivePool = "EffectPool/ExplosiveEffect";

    // Effects draw above the balls (which use orders 0 and 1, 2 for overlays).
    static constexpr int kSortingOrder = 20;
    static constexpr engine::Color kPlusColor{0.30f, 0.90f, 0.28f, 1};
    static constexpr engine::Color kMinusColor{0.98f, 0.26f, 0.24f, 1};

    // The effects of the board's levels: found on the board's object, or added to it.
    static InGameEffects* Attach(LevelManager& board);

    // ---- what the board calls (through its display) ----------------------------------------------
    // The points of a pop or a landed ball, at the ball.
    // Points that land together (a dozen dropped balls) add up on one label instead of piling
    // up, and no label covers the launcher's balls.
    ScoreUp* ShowScore(engine::Vec2 world, int score);
    static constexpr float kMergeSeconds = 0.5f;   // labels this close in time...
    static constexpr float kMergeDx = 2.0f;        // ...and in place share one label
    static constexpr float kMergeDy = 0.8f;
    static constexpr float kLauncherClear = 1.6f;  // labels keep this far from the launcher balls
    // A move change: "+2" in green or "-2" in red at a move ball, popping in to 1, or the total
    // at the launcher ("+n" in green, "-n" in red), popping in to 1.2.
    ScoreUp* ShowMoveChange(engine::Vec2 world, int amount, bool atLauncher);
    // The drop-combo compliment (index = drop combo - 1); the board has added the points.
    ComplimentText* ShowDropCompliment(engine::Vec2 world, int index, int score);
    // A dropped ball flying into the bomb button, which it charges with one unit on arrival.
    CollectBallEffect* CollectToBomb(engine::Vec2 world, const std::string& sprite);

    // ---- what the display calls --------------------------------------------------------------------
    // A star from the centre of the board to a mark of the star bar (world point); onArrive runs
    // when it gets there. The win sequence waits while stars fly.
    StarCollectEffect* FlyStar(engine::Vec2 targetWorld, std::function<void()> onArrive);
    // The same toward an object of the display (its centre, through the main camera).
    StarCollectEffect* FlyStarTo(engine::GameObject* uiTarget, std::function<void()> onArrive);

    // ---- what a popping ball calls -------------------------------------------------------------------
    BallExplosiveEffect* ShowPopBurst(engine::Vec2 world, engine::Color colour);

    // ---- the display's targets ------------------------------------------------------------------------
    // Booster button 0; its centre is read when each ball sets off.
    void SetBombButton(engine::GameObject* button);
    // Run when a collected ball reaches the bomb button (index 0, one unit). Without a button no
    // ball flies (there is nothing to charge).
    std::function<void(int index, int units)> ChargeBooster;
    // Where the bomb button is now (world), or nothing.
    std::optional<engine::Vec2> BombButtonWorld() const;

    // The world point under the centre of an interface object, through the main camera; nothing
    // without a camera or a rectangle.
    static std::optional<engine::Vec2> WorldOfUi(engine::GameObject* ui);

    // Stars on their way to the star bar.
    static int NumOfStarMoving();
    // Every effect of every pool back to its pool (a flying star or ball stops where it is,
    // charging and calling nothing).
    void Clear();

    // Defines the effect pools that do not exist yet.
    static void DefinePools();

    void Awake() override;
    void OnDestroy() override;

private:
    struct RecentScore {
        engine::Handle<ScoreUp> label;
        int total = 0;
        double time = 0;
        engine::Vec2 from;  // where the first points landed
        engine::Vec2 at;    // where the label shows them
    };
    std::vector<RecentScore> recentScores_;
    engine::Handle<engine::GameObject> bombButton_;
    bool warnedNoBombButton_ = false;
};

}  // namespace game
