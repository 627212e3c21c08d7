/*
 * Carries a ball through its whole life: built for a pool, set up from a catalogue item, flown
 * along a shot path, settled in a cell, and finally popped, dropped or lost. Update drives the
 * flight and watches falling balls, while pops, fades and repaints are coroutines that wait before
 * they act. OnSpawned wipes the marks of an earlier life and Init then reads the two-colour
 * fields, so those must be filled in between. LevelManager holds what balls share: the colour
 * book, which must follow changes of Config, and the tallies of pops and falls, which must be
 * settled whichever way a ball leaves.
 */
#include "gameplay/board/Ball.h"

#include "state/GameConfig.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tween.h"
#include "framework/sound/SoundController.h"
#include "gameplay/balls/BallKinds.h"
#include "gameplay/board/BallTemplates.h"
#include "gameplay/board/LevelManager.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

namespace game {
namespace {

using BS = game::BoardState;

constexpr int kSortBoard = 0;
// Popping and falling balls use this order, so they pass in front of the resting balls' sprites.
constexpr int kSortFront = 1;
// The preview mark sits above the ball and its overlay, whatever the ball's own order.
constexpr int kSortNotification = 5;
constexpr float kNotificationSize = 0.55f;
const engine::Color kNotificationTint{1.0f, 0.93f, 0.55f, 0.95f};

bool IsGhostKind(int t) {
    return t == BallKind::GhostShown || t == BallKind::GhostHidden || t == BallKind::GhostHoleShown ||
           t == BallKind::GhostHoleHidden;
}

struct TemplateRegistry {
    // The transparent comparison lets the maps be searched with a string_view without building a
    // string first.
    std::map<std::string, BallTemplate, std::less<>> templates;
    std::set<std::string, std::less<>> warned;
    std::set<std::string, std::less<>> pools;

    // The special kinds are added last, so one that shares a name with an entry above replaces it.
    TemplateRegistry() {
        auto plain = [](engine::GameObject* root) { return root->AddComponent<Ball>(); };
        templates["Ball"] = {plain, ""};
        templates["BallQuestion"] = {plain, "overlay_question", true};
        templates["BallGhost"] = {plain, "overlay_ghost"};
        templates["BallMovePlus"] = {plain, "overlay_move_plus2"};
        templates["BallMoveMinus"] = {plain, "overlay_move_minus2"};
        // The kinds with a class of their own.
        for (auto& [name, templ] : SpecialBallTemplates()) templates[name] = std::move(templ);
    }
};

TemplateRegistry& Registry() {
    // Built on first use, so a template can be registered from another source file's static set-up
    // whatever the initialisation order.
    static TemplateRegistry r;
    return r;
}

// One ball object: the ball with its collider and body, a child that carries the sprite (and
// shakes), and an overlay above the sprite.
engine::GameObject* BuildBall(engine::Scene& scene, engine::GameObject* parent, const BallTemplate& templ) {
    engine::GameObject* root = scene.CreateObject("Ball", parent);
    root->SetTag(std::string(GameConfig::TagBall));
    root->SetLayer(BallLayers::OnBoard);
    auto* collider = root->AddComponent<engine::CircleCollider2D>(Ball::kColliderRadius);
    auto* body = root->AddComponent<engine::Rigidbody2D>(engine::BodyType::Kinematic);
    engine::GameObject* child = scene.CreateObject("Child", root);
    auto* render = child->AddComponent<engine::SpriteRenderer>();
    engine::GameObject* overlayObject = scene.CreateObject("Overlay", child);
    auto* overlay = overlayObject->AddComponent<engine::SpriteRenderer>();
    overlay->sortingOrder = kSortBoard + 1;
    // The builder runs before the shared fields below are filled in, so it may rely on root and
    // its components but not on ball->Render or ball->Child.
    Ball* ball = templ.addBall(root);
    ball->Render = render;
    ball->Overlay = overlay;
    ball->Child = child;
    ball->Rigid = body;
    ball->Collider = collider;
    ball->OverlaySprite = templ.overlaySprite;
    ball->OverlayIsQuestion = templ.questionOverlay;
    ball->OverlayIsChain = templ.chainOverlay;
    return root;
}

}  // namespace

// ---- templates ----------------------------------------------------------------------------------

void BallTemplates::Register(const std::string& name, BallTemplate templ) { Registry().templates[name] = std::move(templ); }

bool BallTemplates::IsRegistered(std::string_view name) {
    return Registry().templates.find(name) != Registry().templates.end();
}

const BallTemplate& BallTemplates::Find(std::string_view name) {
    auto& r = Registry();
    auto it = r.templates.find(name);
    if (it != r.templates.end()) return it->second;
    // insert reports true only the first time a name goes in, which limits the warning to once per
    // name.
    if (r.warned.insert(std::string(name)).second)
        engine::Log::Warning("ball template \"{}\" is not registered; it plays as a plain ball", name);
    // The registry's constructor puts "Ball" in and nothing here removes it, so this lookup always
    // succeeds.
    return r.templates.find("Ball")->second;
}

std::string BallTemplates::PoolName(std::string_view name) {
    if (!IsRegistered(name)) Find(name);  // says once that it plays as the plain ball
    // An unregistered name shares the plain pool: both it and "Ball" give "Ball/Ball", so unknown
    // kinds do not each get a pool.
    std::string templName = IsRegistered(name) ? std::string(name) : std::string("Ball");
    std::string pool = "Ball/" + templName;
    auto& pm = engine::PoolManager::I();
    if (!pm.HasPool(pool)) {
        const BallTemplate& templ = Find(templName);
        // The builder holds its own copy of the template. Registering the name again once the pool
        // exists does not change what that pool builds.
        pm.CreatePool(pool, [templ](engine::Scene& scene, engine::GameObject* parent) { return BuildBall(scene, parent, templ); });
    }
    Registry().pools.insert(pool);
    return pool;
}

std::vector<std::string> BallTemplates::PoolNames() {
    return {Registry().pools.begin(), Registry().pools.end()};
}

// ---- lifecycle ----------------------------------------------------------------------------------

LevelManager* Ball::Board() const { return LevelManager::I(); }

void Ball::OnSpawned() {
    // A ball taken from the pool starts from nothing its earlier life left behind.
    IsLive = true;
    hasConnect = true;
    needUpdate = false;
    isDouble = false;
    countColor = 1;
    // -100 marks an empty colour slot. Init treats a ball as two-coloured only when neither id has
    // this value.
    DoubleId1 = DoubleId2 = -100;
    IsRoot = false;
    HasChain = false;
    IsGhost = false;
    IsShow = true;
    IsQuestion = false;
    IsFade = false;
    CanConvertToBomb = false;
    isMoving = false;
    isMoveCompleted = true;
    BoosterType = game::BoosterType::None;
    State = BallState::None;
    path_.clear();
    pathIndex_ = 0;
    hasTarget_ = false;
    cell_ = {};
    HideNotification();
}

void Ball::OnDespawned() {
    // Ball, child, sprite and overlay can each have tweens of their own. One left running would go
    // on changing the object after the pool hands it out again.
    engine::Tweens::Kill(gameObject());
    if (Child) engine::Tweens::Kill(Child);
    if (Render) engine::Tweens::Kill(Render);
    if (Overlay) engine::Tweens::Kill(Overlay);
    if (LevelManager* lm = Board()) {
        // The board must not keep a cell pointing at a pooled ball, so a ball that was never taken
        // off is removed here, with an error because its caller should have done so.
        if (onBoard_) {
            engine::Log::Error("a ball went back to the pool while still on the board");
            lm->Board().Leave(this);
        }
        // Balances the NoteFallStarted of a drop that is cut short before it fades. Once IsFade is
        // set, FadeOut reports the end of the fall.
        if (State == BallState::Drop && !IsFade) lm->NoteFallEnded();
    }
    State = BallState::None;
    HideNotification();
}

void Ball::Despawn() {
    // The shot's trail rides on the ball; it stays with the board.
    if (LevelManager* lm = Board(); lm && lm->Trail && lm->Trail->gameObject()->Parent() == gameObject()) lm->DetachTrail();
    auto& pm = engine::PoolManager::I();
    // A second call for a ball that is already back in its pool does nothing.
    if (pm.IsSpawned(gameObject())) pm.Despawn(gameObject());
}

// ---- looks and layers ---------------------------------------------------------------------------

int Ball::PhysicsLayer() const { return gameObject()->Layer(); }

void Ball::SetPhysicsLayer(int layer) {
    if (Collider)
        Collider->SetLayer(layer);
    else
        gameObject()->SetLayer(layer);
}

void Ball::PlaceAt(engine::Vec2 world) {
    transform().SetPosition(world);
    // The physics body keeps a position of its own, so it is moved along with the transform. An id
    // of zero means there is no body to move yet.
    if (Rigid && Rigid->Id()) engine::Physics2D::World().SetBodyPosition(Rigid->Id(), world);
}

void Ball::SetSprite(const std::string& name) {
    if (!Render) return;
    Render->sprite = name.empty() ? nullptr : engine::Art::Sprite(name);
}

void Ball::RefreshOverlay() {
    if (!Overlay) return;
    // An overlay name alone is not enough: a question overlay also needs IsQuestion and a chain
    // overlay needs HasChain. A ball from "BallQuestion" therefore looks plain until SetBallInfo
    // marks it.
    bool show = !OverlaySprite.empty() && (!OverlayIsQuestion || IsQuestion) && (!OverlayIsChain || HasChain);
    Overlay->SetEnabled(show);
    if (show) Overlay->sprite = engine::Art::Sprite(OverlaySprite);
}

void Ball::ShowNotification(bool show) {
    // The mark is made on the first request to show it and then kept with the pooled object.
    // Hiding it on a ball that never had one creates nothing.
    if (!Notification) {
        if (!show) return;
        // Under the ball's root, not under Child, so the mark stays still while the ball shakes.
        Notification = gameObject()->GetScene().CreateObject("Notification", gameObject());
        auto* render = Notification->AddComponent<engine::SpriteRenderer>();
        render->sprite = engine::Art::Sprite("sparkle");
        render->size = engine::Vec2{kNotificationSize, kNotificationSize};
        render->color = kNotificationTint;
        render->sortingOrder = kSortNotification;
    }
    if (Notification->ActiveSelf() != show) Notification->SetActive(show);
}

bool Ball::IsNotificationShown() const { return Notification && Notification->ActiveSelf(); }

// ---- set-up -------------------------------------------------------------------------------------

void Ball::Init(const BallConfigItem& config) {
    Config = config;
    IsGhost = false;
    IsShow = true;
    SetSprite(Config.PlaySprite);
    LevelManager* lm = Board();
    // Both ids must be filled in before Init. A double ball with one slot still at -100 is set up
    // below as a ball of one colour.
    if (isDouble && DoubleId1 != -100 && DoubleId2 != -100) {
        countColor = 2;
        SetPhysicsLayer(BallLayers::OnBoard);
        InitMore();
    } else {
        countColor = 1;
        if (Config.C == kRandomColourCode) {
            if (Config.T == BallKind::RandomDouble) {
                // The loader colours it once the whole grid is placed.
            } else if (Config.T == BallKind::Chain) {
                InitMore();
            } else if (const BallConfigItem* item = lm ? lm->GetRandomBall(Config.T) : nullptr) {
                RandomColor(*item, Config.T != BallKind::RandomNoGrow);
            } else {
                engine::Log::Error("ball catalogue has no item of kind {} in the drawn colour", Config.T);
            }
        }
        // Read only now, because the random branch may have replaced Config. A chain ball that
        // drew its colour there is already of a plain kind and has had HasChain set by its
        // InitMore.
        int t = Config.T;
        if (t == BallKind::Chain) HasChain = true;
        if (t == BallKind::Cloud) IsRoot = true;
        if (t == BallKind::GhostShown || t == BallKind::GhostHoleShown) {
            IsGhost = true;
            // UpdateGhost is virtual, so a black hole runs its own version here, inside the base
            // Init. It reads IsShow, which must be right before the call.
            UpdateGhost(false);
        } else if (t == BallKind::GhostHidden || t == BallKind::GhostHoleHidden) {
            IsGhost = true;
            IsShow = false;
            UpdateGhost(false);
        }
        // Ghost kinds got their layer and colour from UpdateGhost just above. Setting them here as
        // well would put a hidden ghost back on the board's layer in full white.
        if (!IsGhostKind(t)) {
            SetPhysicsLayer(BallLayers::OnBoard);
            if (Render) Render->color = engine::Color::White();
        }
    }
    // Common tail.
    IsQuestion = false;
    if (Overlay) Overlay->color = engine::Color::White();
    RefreshOverlay();
    if (Rigid) {
        // A ball that fell in an earlier life comes back with a dynamic body, and without this it
        // would drop out of the grid.
        Rigid->SetType(engine::BodyType::Kinematic);
        Rigid->SetVelocity({0, 0});
    }
    if (Child) {
        // The shake and the grow tween both work on Child, so they are stopped before its place
        // and size are reset.
        engine::Tweens::Kill(Child);
        Child->transform().SetLocalPosition({0, 0});
        Child->transform().SetLocalScale(1.0f);
    }
    State = BallState::None;
    if (Render) Render->sortingOrder = kSortBoard;
    if (Overlay) Overlay->sortingOrder = kSortBoard + 1;
    isMoving = false;
    isMoveCompleted = true;
    engine::Tweens::Kill(gameObject());
    transform().SetLocalScale(1.0f);
    IsFade = false;
    HideNotification();
}

void Ball::SetBallInfo(const BallInfo& info) {
    // Has to run after Init, which clears IsQuestion.
    if (info.T == BallKind::Question) {
        if (LevelManager* lm = Board()) lm->CanRandomBallColor = true;
        // The mark has no meaning on a template without an overlay, so such a ball stays unmarked.
        IsQuestion = !OverlaySprite.empty();
    } else {
        IsQuestion = false;
    }
    RefreshOverlay();
}

void Ball::UpdateGhost(bool withAnim) {
    engine::Color target = IsShow ? engine::Color::White() : GameConfig::HideColor;
    // The layer changes at once, even when the colour takes 0.2 seconds to fade. Collisions
    // therefore follow the new state while the ball still looks half like the old one.
    SetPhysicsLayer(IsShow ? BallLayers::OnBoard : BallLayers::Hidden);
    if (!Render) return;
    engine::Tweens::Kill(Render);
    if (withAnim) {
        engine::SpriteRenderer* r = Render;
        engine::Tweens::To(
            r, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, target, 0.2f);
    } else {
        Render->color = target;
    }
}

void Ball::RandomColor(const BallConfigItem& config, bool isAnim) {
    LevelManager* lm = Board();
    if (lm && onBoard_) {
        // The colour book follows the kind: the old colour out, the new one in.
        if (Config.IsMatchedBall) lm->Board().Uncount(this, Config.C);
        if (config.IsMatchedBall) lm->Board().Count(this, config.C);
    }
    // Replaced only after the book is updated, since Uncount above needs the old colour. A ball
    // not yet on the board skips the book and is counted when it joins.
    Config = config;
    SetSprite(Config.PlaySprite);
    RefreshOverlay();
    if (isAnim && Child) {
        Child->transform().SetLocalScale(0.0f);
        engine::Tweens::Scale(Child, 1.0f, 0.3f).SetEase(engine::Ease::Linear);
    }
}

void Ball::PaintRandomColor(const BallConfigItem& config, float delay) {
    if (!gameObject()->ActiveInHierarchy()) return;
    LevelManager* lm = Board();
    if (lm && onBoard_) {
        if (Config.IsMatchedBall) lm->Board().Uncount(this, Config.C);
        if (config.IsMatchedBall) lm->Board().Count(this, config.C);
    }
    // From here the ball matches as its new colour, although it still shows the old one until the
    // coroutine below swaps the sprite.
    Config = config;
    std::string sprite = config.PlaySprite;
    // Sprite name and splash colour are copied into the coroutine, so it does not depend on config
    // outliving this call or on Config staying unchanged during the wait.
    StartCoroutine([](Ball* self, std::string name, engine::Color splash, float wait) -> engine::Task {
        co_await engine::WaitSeconds(wait);
        // A splash of the new paint, which then fades in over the old colour.
        if (LevelManager* board = self->Board()) board->Hud().ShowPopBurst(self->transform().Position(), splash);
        co_await engine::WaitSeconds(0.2);
        self->SetSprite(name);
        if (engine::SpriteRenderer* r = self->Render) {
            r->color = engine::Color{1, 1, 1, 0.35f};
            engine::Tweens::To(
                r, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, engine::Color::White(), 0.25f);
        }
    }(this, sprite, config.ColorValue, delay));
}

// ---- the shot -----------------------------------------------------------------------------------

void Ball::MoveOnShot(std::vector<engine::Vec2> path, engine::Vec2 targetPoint, bool hasTarget, bool isRoot) {
    LevelManager* lm = Board();
    if (lm) lm->PlaySound(int(SoundSlot::bubble_shoot));
    IsRoot = isRoot;
    if (lm) lm->BoardState = BS::BallMoving;
    if (lm) lm->AttachTrail(this);
    isMoving = true;
    isMoveCompleted = false;
    path_ = std::move(path);
    // Point 0 is where the shot starts, so the first point to fly to is 1. A path with a single
    // point finishes on the first step.
    pathIndex_ = 1;
    target_ = targetPoint;
    hasTarget_ = hasTarget;
}

void Ball::AdvanceFlight(float dt) {
    LevelManager* lm = Board();
    float speed = lm ? lm->BallMoveSpeed() : GameConfig::Values().BallMoveSpeed;
    // The distance to cover this frame, spent leg by leg. With 1.0 to go and the next corner 0.4
    // away, the ball reaches the corner and has 0.6 left for the next leg, so a fast shot neither
    // cuts corners nor stops at them.
    float left = speed * std::max(0.0f, dt);
    engine::Vec2 at = transform().Position();
    while (pathIndex_ < path_.size()) {
        engine::Vec2 to = path_[pathIndex_];
        float d = engine::Vec2::Distance(at, to);
        // A repeated point has a distance of 0 and takes the arrival step below, so it never
        // reaches the division.
        if (d > left) {
            at = at + (to - at) * (left / d);
            left = 0;
            break;
        }
        at = to;
        left -= d;
        // BoundHits runs parallel to the path and says at which points the bounce sounds. It may
        // be shorter, hence the size check.
        if (lm && pathIndex_ < lm->BoundHits.size() && lm->BoundHits[pathIndex_])
            lm->PlaySound(int(SoundSlot::bubble_bounce));
        ++pathIndex_;
    }
    transform().SetPosition(at);
    if (pathIndex_ >= path_.size()) FinishFlight();
}

void Ball::FinishFlight() {
    LevelManager* lm = Board();
    isMoveCompleted = true;
    if (!lm) return;
    // Snapped first, because SetOnBoard works out the cell from the ball's position.
    if (hasTarget_) PlaceAt(target_);
    SetOnBoard();
    lm->DetachTrail();
    isMoving = false;
    // SetOnBoard returns nothing; onBoard_ is what tells whether the board accepted the ball.
    if (!onBoard_) {
        // The cell could not take it: it counts as a shot that flew out.
        LoseShot();
        return;
    }
    lm->BoardState = BS::WaitToCheckMatch;
    // Listeners hear of the landing before the match check, while the ball is in its cell and
    // nothing has been cleared for it.
    lm->OnBallLanded.Invoke(this);
    lm->CheckClear(this);
    isMoveCompleted = false;
}

void Ball::LoseShot() {
    LevelManager* lm = Board();
    if (lm) lm->DetachTrail();
    isMoving = false;
    isMoveCompleted = true;
    if (!lm) {
        Despawn();
        return;
    }
    // Sent before the ball goes back to its pool, so listeners still receive a live ball.
    lm->OnShotLost.Invoke(this);
    lm->RemoveFromBoard(this);
    // Read before Despawn, because the next spawn of this object resets BoosterType.
    bool booster = BoosterType != game::BoosterType::None;
    Despawn();
    lm->CountMatchCombo = 0;
    lm->CountDropCombo = 0;
    lm->BoardState = BS::None;
    // A lost booster only ends booster mode. A lost ordinary shot needs a replacement on the
    // launcher.
    if (booster) {
        lm->IsUseBooster = false;
    } else {
        lm->SpawnNewBall();
        lm->RandomColor();
    }
}

void Ball::SetOnBoard() {
    LevelManager* lm = Board();
    if (!lm) return;
    // The position is turned into a cell and the ball is moved to that cell's exact centre, so
    // small flight errors do not build up in the grid. An offset above 0.001 is logged, since the
    // path should already end at the centre.
    RowCol cell = lm->GetRowCol(transform().Position());
    engine::Vec2 centre = lm->CellWorldPosition(cell);
    if (engine::Vec2::Distance(centre, transform().Position()) > 1e-3f)
        engine::Log::Warning("board: a shot settled {:.4f} away from the centre of cell ({}, {})",
                             engine::Vec2::Distance(centre, transform().Position()), cell.Row, cell.Col);
    PlaceAt(centre);
    // A refused ball is left uncounted and keeps its state; FinishFlight notices this and treats
    // the shot as lost.
    if (!lm->Board().Join(this, cell)) return;
    if (!isDouble && Config.IsMatchedBall) lm->Board().Count(this, Config.C);
    SetPhysicsLayer(IsGhost && !IsShow ? BallLayers::Hidden : BallLayers::OnBoard);
    gameObject()->SetParent(lm->Content, true);
    State = BallState::OnBoard;
    lm->PlaySound(int(SoundSlot::bubble_join));
}

// ---- the per-frame watch ------------------------------------------------------------------------

void Ball::Update() {
    LevelManager* lm = Board();
    if (!lm) return;
    if (isMoving) {
        // Tested before the flight advances, so a ball that crosses the top is taken away on the
        // next frame.
        if (transform().Position().y > lm->TopPositionY) {
            LoseShot();
            return;
        }
        if (!isMoveCompleted) AdvanceFlight(engine::Time::DeltaTime());
        return;
    }
    if (State == BallState::SequenceDrop) {
        // AddRigidOnSequence throws the ball upward, so a vertical speed of zero or less means it
        // has reached the top of its arc. It pops there.
        if (Rigid && Rigid->Velocity().y <= 0) {
            int k = lm->CosmeticRandom().Range(0, 6);
            // k runs from 0 to 5 and is added to the first slot, so the six clear_bubbles entries
            // must stay consecutive in SoundSlot.
            lm->PlaySound(int(SoundSlot::clear_bubbles1) + k);
            if (lm->CountSequenceDestroy > 0) SpawnScore(500);
            SpawnExplosiveFx();
            lm->CountSequenceDestroy -= 1;
            State = BallState::None;
            Despawn();
        }
        return;
    }
    if (State == BallState::Drop && !IsFade && transform().Position().y < lm->BottomY()) {
        if (Rigid) {
            // Stops the body so that the ball fades where it crossed the bottom line and falls no
            // further.
            Rigid->SetType(engine::BodyType::Kinematic);
            Rigid->SetVelocity({0, 0});
        }
        // Lets this branch run once per fall. Without it the next frame would collect for the
        // quest again and start a second fade.
        IsFade = true;
        lm->PlaySoundOne(int(SoundSlot::bubble_fall), 0.1f);
        if (BoosterType == game::BoosterType::None) {
            lm->Quest().Collect(Config.T, Config.C);
            if (!LevelManager::IsVideoMode && lm->Hud().IsBoosterUnlocked(0) && CanConvertToBomb)
                lm->Hud().CollectToBomb(transform().Position(), Config.PlaySprite);
        }
        StartCoroutine(FadeOut());
    }
}

engine::Task Ball::FadeOut() {
    engine::Handle<Ball> self(this);
    engine::SpriteRenderer* r = Render;
    if (r) {
        engine::Tweens::Kill(r);
        engine::Tweens::To(
            r, [r] { return r->color.a; }, [r](float a) { r->color.a = a; }, 0.0f, 0.5f)
            .SetEase(engine::Ease::Linear);
    }
    if (Overlay && Overlay->Enabled()) {
        engine::SpriteRenderer* o = Overlay;
        engine::Tweens::To(
            o, [o] { return o->color.a; }, [o](float a) { o->color.a = a; }, 0.0f, 0.5f)
            .SetEase(engine::Ease::Linear);
    }
    // As long as the two fades above, so the ball is fully transparent when it goes back to the
    // pool.
    co_await engine::WaitSeconds(0.5);
    if (!self) co_return;
    LevelManager* lm = Board();
    // Score and position are taken before Despawn, after which the object may be handed out for
    // another ball.
    int score = Config.DropScore;
    engine::Vec2 at = transform().Position();
    // With State cleared and IsFade set, OnDespawned does not report the end of this fall a second
    // time.
    State = BallState::None;
    if (lm) lm->NoteFallEnded();
    Despawn();
    if (lm && score > 0) {
        lm->Hud().ShowScore(at, score);
        LevelManager::AddScore(score);
    }
}

// ---- leaving the board --------------------------------------------------------------------------

engine::Task Ball::DelayDestroyBall(engine::Handle<Ball> originBall, float delay, int count, bool isBig) {
    engine::Handle<Ball> self(this);
    LevelManager* lm = Board();
    if (!lm) co_return;
    Ball* origin = originBall.Get();
    // Worked out before the wait, so the steps after it use the type the origin had when the clear
    // began.
    bool boosterOrigin = origin && origin->BoosterType != game::BoosterType::None;
    // A ball that is no longer live is already being popped by another call. A morph ball hit by a
    // booster is the exception and goes on. CountDestroy is lowered even though nothing pops here,
    // as on the later paths where ball and board still exist.
    if (!IsLive && !(Config.T == BallKind::Morph && boosterOrigin)) {
        lm->CountDestroy -= 1;
        co_return;
    }
    // Cleared before the wait, so a second request during the delay ends at the test above and the
    // ball cannot pop twice.
    IsLive = false;
    co_await engine::WaitSeconds(delay);
    // The level may have ended during the wait, so the board is fetched again before use.
    lm = Board();
    if (!self || !lm) co_return;
    if (!onBoard_) {
        // Taken away meanwhile (teardown, or another exit): nothing left to pop.
        lm->CountDestroy -= 1;
        co_return;
    }
    if (HasChain) {
        // The chain breaks instead; the ball stays where it is, with its hold on the board.
        IsLive = true;
        // The clear may have taken this colour out of the book already, but the ball is staying.
        // It is counted again only if counted_ lacks the colour, or it would be in the book twice.
        if (Config.IsMatchedBall && !isDouble &&
            std::find(counted_.begin(), counted_.end(), Config.C) == counted_.end())
            lm->Board().Count(this, Config.C);
        SpawnScore(Config.Score * lm->CountMatchCombo);
        lm->CountDestroy -= 1;
        HasChain = false;
        RefreshOverlay();
        // The broken links fly off, steel-grey.
        lm->Hud().ShowPopBurst(transform().Position(), engine::Color::Hex(0xB8C0CC));
        co_return;
    }
    if (Render) Render->sortingOrder = kSortFront;
    if (Overlay) Overlay->sortingOrder = kSortFront + 1;
    if (!boosterOrigin) lm->Quest().Collect(Config.T, Config.C);
    // k is 4 or 5, and only balls whose count divides by it make a sound. With k at 4 that is 0, 4
    // and 8, which keeps a large clear from playing every pop at once; isBig always sounds.
    int k = lm->CosmeticRandom().Range(4, 6);
    if (isBig || count % k == 0) lm->PlaySound(int(SoundSlot::bubble_pop1));
    // Morph neighbours react only when the origin is a matched ball. Taking the popped kind
    // normally ends their time as Morph, so the next popping neighbour passes them over. They are
    // made live again so that a later clear can pop them.
    if (origin && origin->Config.IsMatchedBall) {
        for (Ball* n : lm->Board().Neighbours(this)) {
            if (n->Config.T != BallKind::Morph) continue;
            n->RandomColor(Config, false);
            n->HideFx();
            n->IsLive = true;
        }
    }
    // Called while the ball still holds its cell, because an override such as BallPaint's looks up
    // the neighbours.
    OnDestroyBall();
    SpawnScore(Config.Score * lm->CountMatchCombo);
    lm->RemoveFromBoard(this);
    SetPhysicsLayer(BallLayers::Popping);
    lm->CountDestroy -= 1;
    SpawnExplosiveFx();
}

engine::Task Ball::ClearColor(int c, float delayTime) {
    engine::Handle<Ball> self(this);
    co_await engine::WaitSeconds(delayTime);
    LevelManager* lm = Board();
    if (!self || !lm) co_return;
    // With ids 1 and 3 and c of 1, DoubleId1 becomes -100, keep is 3 and the ball turns into the
    // plain ball of colour 3. If c matches neither half, keep stays at -100 and the look does not
    // change. The colour book is not touched here.
    int keep = -100;
    if (DoubleId1 == c) {
        keep = DoubleId2;
        DoubleId1 = -100;
    } else if (DoubleId2 == c) {
        keep = DoubleId1;
        DoubleId2 = -100;
    }
    // The cleared half bursts in its own colour.
    if (const BallConfigItem* gone = lm->GetBall(BallKind::Plain, c)) lm->Hud().ShowPopBurst(transform().Position(), gone->ColorValue);
    if (const BallConfigItem* plain = keep >= 0 ? lm->GetBall(BallKind::Plain, keep) : nullptr) {
        Config = *plain;
        SetSprite(Config.PlaySprite);
    }
}

void Ball::DestroyBall() {
    // Pops the ball at once, without a wait, score, quest count or change to CountDestroy, so a
    // caller that tracks pending pops must not count this one.
    if (LevelManager* lm = Board()) lm->RemoveFromBoard(this);
    IsLive = false;
    SetPhysicsLayer(BallLayers::Popping);
    SpawnExplosiveFx();
}

void Ball::SpawnExplosiveFx() {
    if (LevelManager* lm = Board()) lm->Hud().ShowPopBurst(transform().Position(), Config.ColorValue);
    // The swell takes 0.1 seconds, the same as the despawn delay started below.
    engine::Tweens::Scale(gameObject(), 1.5f, 0.1f);
    StartCoroutine(DelayDespawnBall(0.1f));
}

engine::Task Ball::DelayDespawnBall(float delay) {
    // In a special level 0.1 becomes 0.05, so the ball leaves halfway through its swell and
    // OnDespawned stops the tween.
    if (delay > 0 && LevelManager::PlayingMode == game::PlayingMode::SpecialLevel) delay *= 0.5f;
    co_await engine::WaitSeconds(delay);
    Despawn();
}

void Ball::SpawnScore(int score) {
    // A kind worth nothing, or a combo count of 0, multiplies out to 0 and shows no label. A score
    // of 10 at a combo of 3 arrives here as 30.
    if (score <= 0) return;
    if (LevelManager* lm = Board()) lm->Hud().ShowScore(transform().Position(), score);
    LevelManager::AddScore(score);
}

void Ball::SetDropWhenLoseConnect(bool collect) {
    LevelManager* lm = Board();
    CanConvertToBomb = collect;
    IsQuestion = false;
    RefreshOverlay();
    if (Render) Render->sortingOrder = kSortFront;
    if (Overlay) Overlay->sortingOrder = kSortFront + 1;
    gameObject()->SetParent(nullptr, true);
    engine::RandomStream& rng = lm ? lm->PhysicsRandom() : engine::Random::Stream("board.physics");
    // Each draw advances the stream, so adding, removing or reordering one changes the course of
    // later falls that use it.
    float s = rng.Range(2.0f, 5.0f);
    float d = rng.Range(0, 2) == 0 ? -1.0f : 1.0f;
    float v = rng.Range(5.0f, 8.0f);
    if (Rigid) {
        Rigid->SetType(engine::BodyType::Dynamic);
        Rigid->SetGravityScale(GameConfig::Values().DropGravity);
        // The body is moved to where the ball is seen, so the fall starts there and not from an
        // older body position.
        if (Rigid->Id()) engine::Physics2D::World().SetBodyPosition(Rigid->Id(), transform().Position());
        // With s at 4, d at -1 and v at 6 the ball leaves at (-3.2, 4.8): a small hop to the left
        // before gravity pulls it down.
        Rigid->SetVelocity({s * d * 0.8f, v * 0.8f});
    }
    // Lasts for the first 0.1 seconds only; the coroutine started below then moves the ball to the
    // Bonus layer.
    SetPhysicsLayer(BallLayers::FallStart);
    State = BallState::Drop;
    IsLive = false;
    IsFade = false;
    // Each start needs one matching NoteFallEnded, which comes from FadeOut or, if the ball is
    // taken away before fading, from OnDespawned.
    if (lm) lm->NoteFallStarted();
    StartCoroutine(SwitchLayerLater(0.1f, BallLayers::Bonus));
}

engine::Task Ball::SwitchLayerLater(float delay, int layer) {
    co_await engine::WaitSeconds(delay);
    SetPhysicsLayer(layer);
}

void Ball::AddRigidOnSequence() {
    LevelManager* lm = Board();
    if (Render) Render->sortingOrder = kSortFront;
    gameObject()->SetParent(nullptr, true);
    engine::RandomStream& rng = lm ? lm->PhysicsRandom() : engine::Random::Stream("board.physics");
    // About 70 in 100 balls get a range of 4 and the others 5. Doubled, that is a sideways speed
    // of up to 8 or 10 either way, against an upward speed of 40 to 44.
    int n = rng.Range(0, 100);
    float range = n >= 30 ? 4.0f : 5.0f;
    float vx = 2.0f * rng.Range(-range, range);
    float vy = 2.0f * rng.Range(20.0f, 22.0f);
    if (Rigid) {
        Rigid->SetType(engine::BodyType::Dynamic);
        Rigid->SetGravityScale(8.0f);
        if (Rigid->Id()) engine::Physics2D::World().SetBodyPosition(Rigid->Id(), transform().Position());
        Rigid->SetVelocity({vx, vy});
    }
    // Update watches for this state and pops the ball at the top of its arc. This exit does not
    // count as a fall, so NoteFallStarted is not called; CountSequenceDestroy is its tally.
    State = BallState::SequenceDrop;
    SetPhysicsLayer(BallLayers::Bonus);
}

void Ball::ShakeBall(engine::Vec2 direct) {
    if (!Config.CanShakeOnShot || !Child) return;
    engine::Tweens::Kill(Child);
    // Brought back to the centre first; otherwise a shake that interrupts another would start from
    // the shifted place and leave the sprite off its ball.
    Child->transform().SetLocalPosition({0, 0});
    // Two yoyo loops are one move out and one back, 0.2 seconds each, so Child ends where it
    // began.
    engine::Tweens::LocalMove(Child, direct * GameConfig::Values().PushOnHit, 0.2f).SetLoops(2, engine::LoopType::Yoyo);
}

// ---- questions ----------------------------------------------------------------------------------

bool Ball::IsMatchedColor(int c) const {
    // A cleared half holds -100 and so matches no real colour, which leaves the other half to
    // decide.
    if (isDouble) return c == DoubleId1 || c == DoubleId2;
    return c == Config.C;
}

bool Ball::IsMatchedColor(int c1, int c2) const { return IsMatchedColor(c1) || IsMatchedColor(c2); }

bool Ball::IsBlackHold() const {
    if (Config.T == BallKind::BlackHole) return true;
    // A ghost hole counts as a black hole only while it is hidden.
    if (Config.T == BallKind::GhostHoleShown || Config.T == BallKind::GhostHoleHidden) return !IsShow;
    return false;
}

std::vector<int> Ball::GetListActiveIds() const {
    // Ids come out in rising order and only 0 to 4 are asked about, so a colour outside that range
    // is never offered for painting. The list is empty without a board or once the colours are
    // gone, and callers must check that before drawing an index from it.
    std::vector<int> ids;
    if (LevelManager* lm = Board())
        for (int id = 0; id <= 4; ++id)
            if (lm->Board().CountOf(id) > 0) ids.push_back(id);
    return ids;
}

}  // namespace game
