#pragma once
// The special ball kinds that need a class of their own, and the templates that make them. The
// board's template registry takes these at start-up, so a level that names one of them gets its
// class; kinds not listed here still play as the plain ball.

#include "gameplay/board/Ball.h"
#include "gameplay/board/BallTemplates.h"

#include <string>
#include <utility>
#include <vector>

namespace game {

// Wood: takes hits instead of popping. C is the hits it shrugs off; the hit that takes it below
// zero pops it. A wood ball that survives keeps its cell and, on the top row, stays an anchor.
class BallWood : public Ball {
public:
    int Hp = 0;
    // The sprite shown with hp hits left.
    static std::string SpriteFor(int hp);

    void Init(const BallConfigItem& config) override;
    engine::Task DelayDestroyBall(engine::Handle<Ball> originBall, float delay, int count, bool isBig) override;
};

// Paint: when it pops it repaints its plain neighbours that are not popping with it, each with a
// colour still on the board, later the farther they are.
class BallPaint : public Ball {
public:
    void OnDestroyBall() override;
};

// Two colours: counts once for each in the colour book and matches either. The main sprite shows
// the first colour, the overlay the second colour's half. A normal clear of one colour leaves it
// with the other; a repaint keeps the number of colours and never gives both halves the same one
// while two or more colours are on the board.
class BallDouble : public Ball {
public:
    void InitMore() override;
    void PaintRandomColor(const BallConfigItem& config, float delay) override;
    engine::Task ClearColor(int c, float delayTime) override;
};

// Chain: the first pop that reaches it only breaks the chain; the next one pops it. A chain of
// random colour (C 99) takes a colour of the level's palette when it is laid on the board.
class BallChain : public Ball {
public:
    void InitMore() override;
};

// Turns its object at a steady speed while enabled (the black hole's swirl).
class BallSpin : public engine::Component {
public:
    float DegreesPerSecond = -300.0f;  // clockwise
    void Update() override;
};

// Black hole (and the ghost black holes): drawn behind the other balls and always on the board's
// layer, shown or hidden, so shots stop at it; it swallows a shot that lands beside it without a
// clear (a ghost one only while hidden). Its swirl turns while it is shown.
class BallBlackHold : public Ball {
public:
    static constexpr int kSortBehind = -2;
    engine::SpriteRenderer* OverRender = nullptr;  // the swirl drawn over the hole
    BallSpin* AutoRotate = nullptr;
    void Init(const BallConfigItem& config) override;
    void UpdateGhost(bool withAnim) override;
};

// Morph: takes the kind of a matched ball that pops beside it, but never a ghost, a move ball or
// the still kind: those make it the plain ball of that colour.
class BallDiamond : public Ball {
public:
    // The sparkle over the ball while it can still morph.
    engine::GameObject* Fx = nullptr;
    static bool BecomesPlain(int t);
    void Init(const BallConfigItem& config) override;
    void RandomColor(const BallConfigItem& config, bool isAnim) override;
    void HideFx() override;
};

// A booster's ball on the launcher, with its ring. The board arms it each time it takes one from
// the pool (Arm), so the type and kind always come from the booster being armed; a ball from this
// pool without Arm (a booster kind laid out on the board) has no booster type.
class BallBooster : public Ball {
public:
    engine::GameObject* CircleParticle = nullptr;  // the ring shown while armed

    void Arm(game::BoosterType type, const BallConfigItem& config);
    void OnSpawned() override;
    void Init(const BallConfigItem& config) override;
    void MoveOnShot(std::vector<engine::Vec2> path, engine::Vec2 targetPoint, bool hasTarget, bool isRoot) override;
};

// The templates of the kinds above, by the name the ball catalogue gives.
std::vector<std::pair<std::string, BallTemplate>> SpecialBallTemplates();

}  // namespace game
