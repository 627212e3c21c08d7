#pragma once
// The short-lived effects around the balls of a level, each a component on a pooled template:
// floating score and move labels, the drop-combo compliment, the star that flies to the star bar,
// a dropped ball flying into the bomb button, the burst of a popping ball, and the small helpers
// that return an effect to its pool after a while, hide an object when its animation ends or keep
// it spinning. InGameEffects owns the pools and hands these out; every one of them goes back to
// its pool by itself (its own timer, or the end of its flight) and is never destroyed after use.
//
// Deactivating an effect (its despawn, a level teardown) kills its tweens and stops its timer, so
// nothing it promised at the end (a charge, an arrival callback) happens for an effect cut short.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Task.h"
#include "engine/render/Texture.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ParticleSystem;
class SpriteRenderer;
class WorldText;
}  // namespace engine

namespace game {

// A floating label: a score at a popping or landing ball, or a move change ("+2", "-2").
class ScoreUp : public engine::Component {
public:
    static constexpr float kLiveTime = 1.0f;
    static constexpr float kRise = 0.6f;      // world units it drifts up over its life
    static constexpr float kFadeTime = 0.35f;  // the last part of its life, fading out

    engine::WorldText* Text = nullptr;

    // Shows the text at the world position and goes back to its pool after kLiveTime.
    void Init(std::string_view text, engine::Vec2 position);
    void SetColor(engine::Color colour);

    void OnDisable() override;

private:
    engine::Task LiveThenDespawn();
};

// The drop-combo compliment: the points of the drop pass and a word that grows with the combo.
class ComplimentText : public engine::Component {
public:
    static constexpr float kMaxX = 3.71f;  // kept clear of the side walls
    static constexpr float kLiveTime = 2.0f;

    // Localisation stems, one per drop-combo step; the term shown is stem + "_Name". A combo past
    // the last entry shows the last one.
    std::vector<std::string> Contents{"ComplimentGood", "ComplimentGreat", "ComplimentAwesome", "ComplimentAmazing",
                                      "ComplimentUnbelievable"};
    engine::WorldText* Text = nullptr;         // the points
    engine::WorldText* ContentText = nullptr;  // the word; may be absent

    // index = drop combo - 1. The board adds the points to the level score (exactly once, also
    // when no display shows this label); the compliment only shows them.
    void Init(int index, engine::Vec2 position, int score);

    // The entry of Contents an index shows (0 for an empty list).
    static std::size_t ContentIndex(int index, std::size_t count);
    static float ClampX(float x);
    // The term last shown ("" when the word is absent or Contents is empty).
    const std::string& Term() const { return term_; }

    void OnDisable() override;

private:
    engine::Task LiveThenDespawn();
    std::string term_;
};

// A star flying from the board to its mark on the star bar. The win sequence waits while any star
// is on its way (NumOfStarMoving above 0).
class StarCollectEffect : public engine::Component {
public:
    static constexpr float kGrowScale = 2.0f;
    static constexpr float kGrowTime = 0.4f;
    static constexpr float kFadeInTime = 0.5f;
    static constexpr float kMoveDelay = 0.1f;
    static constexpr float kMoveTime = 0.6f;
    static constexpr float kSpinTime = 1.0f;
    static constexpr float kShrinkDelay = 0.5f;
    static constexpr float kShrinkTime = 0.5f;
    static constexpr float kLingerTime = 0.8f;  // after arrival, while the burst plays

    engine::SpriteRenderer* Render = nullptr;
    engine::ParticleSystem* ParticleSystem = nullptr;  // the burst shown on arrival

    // Flies from where the effect stands to the target (world); onComplete runs on arrival.
    void Run(engine::Vec2 target, std::function<void()> onComplete);
    bool InFlight() const { return inFlight_; }

    // Stars launched and not yet arrived (nor cut short), over every star of the game.
    static int NumOfStarMoving() { return starsMoving_; }
    // The level load starts the count again from zero.
    static void ResetStarsMoving() { starsMoving_ = 0; }

    void OnDisable() override;

private:
    void Arrive();
    void Land();
    engine::Task LingerThenDespawn();

    std::function<void()> onComplete_;
    bool inFlight_ = false;
    static inline int starsMoving_ = 0;
};

// A dropped ball flying off the bottom into the bomb button, which it charges on arrival.
class CollectBallEffect : public engine::Component {
public:
    static constexpr float kShrinkScale = 0.4f;
    static constexpr float kShrinkTime = 0.2f;
    static constexpr float kSpeed = 15.0f;  // world units per second
    static constexpr float kFadeTime = 0.4f;

    engine::SpriteRenderer* Render = nullptr;

    // Starts at position with the ball's sprite and flies to target; onArrive runs when the move
    // ends, then the effect goes back to its pool.
    void Init(engine::SpritePtr sprite, engine::Vec2 position, engine::Vec2 target, std::function<void()> onArrive);
    bool InFlight() const { return inFlight_; }

    void OnDisable() override;

private:
    std::function<void()> onArrive_;
    bool inFlight_ = false;
};

// The burst of a popping ball, tinted with the ball's colour each time it is taken.
class BallExplosiveEffect : public engine::Component {
public:
    float LiveTime = 1.0f;
    std::vector<engine::ParticleSystem*> Particles;

    void Init(engine::Color colour);

    void OnEnable() override;

private:
    engine::Task LiveThenDespawn();
};

// Returns its object to its pool LiveTime seconds after each activation.
class AutoDeSpawnEffect : public engine::Component {
public:
    float LiveTime = 1.0f;
    void OnEnable() override;

private:
    engine::Task LiveThenDespawn();
};

// Hides its object at the end of an animation: HideObj is the end-of-animation call, and any
// state of an Animator on the same object that plays to its end calls it.
class AutoDisableWhenFinishAnim : public engine::Component {
public:
    void HideObj();
    void Awake() override;
    void OnDestroy() override;
};

// A clockwise spin as seen by the player, Speed degrees per second.
class AutoRotate : public engine::Component {
public:
    float Speed = 300.0f;
    void Update() override;
};

// Back to the pool that made it (an object no pool made is only hidden).
void ReturnToPool(engine::GameObject* object);

}  // namespace game
