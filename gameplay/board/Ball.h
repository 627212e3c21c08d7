#pragma once
// A ball of the level: hanging on the board, waiting in the launcher, flying as a shot, popping,
// falling once it lost its hold, or flying out at the end of a level. Every ball comes from the
// board's pool and goes back to it; a ball never destroys itself.
//
// Board membership (which cell, which of the board's lists, which colours it adds to the colour
// book) is kept by the board's BoardMap alone; a ball only carries what the map needs to find it
// again. Special kinds derive from Ball and override the virtual operations below.

#include "state/GameDataSave.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Task.h"
#include "engine/pool/PoolManager.h"
#include "gameplay/board/HexGrid.h"
#include "gameplay/level/BallConfig.h"

#include <string>
#include <vector>

namespace engine {
class CircleCollider2D;
class GameObject;
class Rigidbody2D;
class SpriteRenderer;
}  // namespace engine

namespace game {

class LevelManager;

enum class BallState : int { None = 0, OnBoard = 1, Drop = 2, SequenceDrop = 3 };


// Physics layers of balls and of the board's frame.
namespace BallLayers {
inline constexpr int Launcher = 8;    // launcher balls and the shot in flight
inline constexpr int Wall = 9;        // the two side walls
inline constexpr int Top = 10;        // the top of the board
inline constexpr int OnBoard = 11;    // balls on the board
inline constexpr int Bonus = 12;      // falling balls after their first 0.1 s, end-of-level balls
inline constexpr int FallStart = 13;  // the first 0.1 s of a fall
inline constexpr int Hidden = 14;     // hidden ghosts
inline constexpr int Popping = 0;     // once a pop has started
}  // namespace BallLayers

class Ball : public engine::Component, public engine::IPoolable {
public:
    static constexpr float kColliderRadius = 0.5f;

    // ---- state (names as the rest of the game reads them) ----------------------------------
    bool isDouble = false;
    int countColor = 1;
    int DoubleId1 = -100;
    int DoubleId2 = -100;
    bool hasConnect = false;
    bool needUpdate = false;  // kept for the kinds that read it; neighbours are derived from the map
    BallConfigItem Config;
    game::BoosterType BoosterType = game::BoosterType::None;  // None but for an armed booster ball
    BallState State = BallState::None;
    bool IsGhost = false;
    bool IsShow = true;
    bool HasChain = false;
    bool isMoving = false;
    bool isMoveCompleted = true;
    bool IsRoot = false;
    bool IsLive = true;
    bool IsFade = false;
    bool IsQuestion = false;
    bool CanConvertToBomb = false;

    // Set by the template factory.
    engine::SpriteRenderer* Render = nullptr;   // the ball's sprite (on Child)
    engine::SpriteRenderer* Overlay = nullptr;  // the kind's overlay, when the template has one
    engine::GameObject* Child = nullptr;        // what shakes on a hit
    engine::Rigidbody2D* Rigid = nullptr;
    engine::CircleCollider2D* Collider = nullptr;
    std::string OverlaySprite;
    bool OverlayIsQuestion = false;  // shown only while IsQuestion
    bool OverlayIsChain = false;     // shown only while HasChain
    // The mark an armed booster's aim puts on the balls it would clear; made on first use.
    engine::GameObject* Notification = nullptr;

    // ---- board membership (owned by BoardMap) ------------------------------------------------
    bool IsOnBoard() const { return onBoard_; }
    // The cell it holds, or last held once it left the board.
    RowCol Cell() const { return cell_; }
    const std::vector<int>& CountedColours() const { return counted_; }

    // ---- virtual operations, in the order the kinds override them ----------------------------
    // Activation hook (taken from the pool).
    void OnSpawned() override;
    void OnDespawned() override;
    virtual void Init(const BallConfigItem& config);
    virtual void InitMore() {}
    virtual void UpdateGhost(bool withAnim);
    virtual void RandomColor(const BallConfigItem& config, bool isAnim);
    virtual void PaintRandomColor(const BallConfigItem& config, float delay);
    // Flies the path (world points) and joins the board at target.
    virtual void MoveOnShot(std::vector<engine::Vec2> path, engine::Vec2 targetPoint, bool hasTarget, bool isRoot);
    virtual void HideFx() {}
    virtual void OnDestroyBall() {}
    // The pop, run as a task of the board. Every path gives back exactly one CountDestroy share.
    virtual engine::Task DelayDestroyBall(engine::Handle<Ball> originBall, float delay, int count, bool isBig);
    // A two-colour ball hit by a normal clear of colour c keeps its other colour.
    virtual engine::Task ClearColor(int c, float delayTime);

    // ---- operations ----------------------------------------------------------------------------
    // After Init, for a ball laid out from a level cell.
    void SetBallInfo(const BallInfo& info);
    // A landed shot joins the board at the cell of its position.
    void SetOnBoard();
    // Falls under gravity; collect: charges the bomb button when it reaches the bottom.
    void SetDropWhenLoseConnect(bool collect);
    // Thrown up as a bonus ball of the end-of-level run (the level flow calls it).
    void AddRigidOnSequence();
    // Pops a ball without score (an isolated cloud): leaves the board and plays its pop.
    void DestroyBall();
    void ShakeBall(engine::Vec2 direct);
    bool IsMatchedColor(int c) const;
    bool IsMatchedColor(int c1, int c2) const;
    bool IsBlackHold() const;
    // Colours 0..4 with balls left on the board, in that order.
    std::vector<int> GetListActiveIds() const;
    // Scores and shows a score label.
    void SpawnScore(int score);
    void SpawnExplosiveFx();
    engine::Task DelayDespawnBall(float delay);
    // Back to the pool (ignored when already there).
    void Despawn();

    // The physics layer of the ball's object and collider.
    int PhysicsLayer() const;
    void SetPhysicsLayer(int layer);
    // Moves the ball and its body at once (so casts in the same frame see it there).
    void PlaceAt(engine::Vec2 world);
    void SetSprite(const std::string& name);
    void RefreshOverlay();
    // Shows or hides the booster preview's mark on the ball. Every spawn and despawn hides it, so
    // a ball taken again from the pool never carries a mark of its earlier life.
    void ShowNotification(bool show = true);
    void HideNotification() { ShowNotification(false); }
    bool IsNotificationShown() const;

    void Update() override;

protected:
    LevelManager* Board() const;
    void AdvanceFlight(float dt);
    void FinishFlight();
    void LoseShot();
    engine::Task SwitchLayerLater(float delay, int layer);
    engine::Task FadeOut();

private:
    friend class BoardMap;
    bool onBoard_ = false;
    RowCol cell_;
    std::vector<int> counted_;

    // The shot in flight.
    std::vector<engine::Vec2> path_;
    size_t pathIndex_ = 0;  // the path point being flown to
    engine::Vec2 target_;
    bool hasTarget_ = false;
};

}  // namespace game
