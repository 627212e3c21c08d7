/*
 * Gives the special balls their behaviour by overriding the steps of Ball: set-up, repaint, clear,
 * pop and shot. Most overrides run the base step and then correct what it set, so the base call
 * usually has to come first. Whatever changes a resting ball's colour must also move its entry in
 * the board's colour book, using the old Config before it is replaced. At the end, builder
 * functions pair each class with the name its template is registered under and add the extra child
 * objects some of them need.
 */
#include "gameplay/balls/BallKinds.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/tween/Tween.h"
#include "state/GameConfig.h"
#include "engine/core/Log.h"
#include "engine/render/SpriteRenderer.h"
#include "gameplay/board/LevelManager.h"

#include <algorithm>

namespace game {

// ---- wood -----------------------------------------------------------------------------------------

std::string BallWood::SpriteFor(int hp) { return "ball_wood_" + std::to_string(std::max(0, hp)); }

void BallWood::Init(const BallConfigItem& config) {
    Ball::Init(config);
    if (Config.C < 0) engine::Log::Warning("ball: wood ball with {} hits; it breaks on the first", Config.C);
    // With C at 2 the first two hits leave Hp at 1 and 0, and the third takes it to -1 and pops
    // the ball. A negative C is raised to 0, so the first hit pops it.
    Hp = std::max(0, Config.C);
}

engine::Task BallWood::DelayDestroyBall(engine::Handle<Ball> originBall, float delay, int count, bool isBig) {
    // The hit lands at once; only the break waits for its place in the clear.
    --Hp;
    // The base method waits, pops the ball and lowers CountDestroy itself. A ball that survives
    // never reaches it, so the branch below has to lower the tally on its own, once; otherwise the
    // clear would go on counting a pop that never comes.
    if (Hp < 0) {
        co_await Ball::DelayDestroyBall(originBall, delay, count, isBig);
        co_return;
    }
    if (LevelManager* lm = Board()) {
        lm->CountDestroy -= 1;
        // Splinters: the hit shows even though the ball stays.
        lm->Hud().ShowPopBurst(transform().Position(), engine::Color::Hex(0xC08A52));
    }
    // It stays where it is with its hold on the board (an anchor stays an anchor) and scores nothing.
    SetSprite(SpriteFor(Hp));
}

// ---- paint ----------------------------------------------------------------------------------------

void BallPaint::OnDestroyBall() {
    // Ball::DelayDestroyBall calls this before it takes the ball off the board, so the ball still
    // has its cell and its neighbours can be looked up.
    LevelManager* lm = Board();
    if (!lm) return;
    // The clear has already taken its balls out of the colour book, so the list can be empty
    // (the paint ball popped with the last colours): then there is nothing to paint with.
    std::vector<int> ids = GetListActiveIds();
    if (ids.empty()) return;
    engine::Vec2 at = transform().Position();
    const auto& clearing = lm->BallsWillBeClear;
    for (Ball* n : lm->Board().Neighbours(this)) {
        // A two-colour ball passes this test as well, because BallDouble::InitMore copies a plain
        // item into its Config; its own PaintRandomColor then repaints both halves. A random chain
        // ball that has taken its colour passes for the same reason.
        if (n->Config.T != BallKind::Plain) continue;
        // Painting a ball that is popping in the same clear would enter a new colour in the book
        // for a ball about to leave.
        if (std::find(clearing.begin(), clearing.end(), n) != clearing.end()) continue;
        // With ids {0, 3, 4} the draw is an index from 0 to 2. It comes from LogicRandom, not the
        // cosmetic stream, because the result changes what the board can match.
        int id = ids[size_t(lm->LogicRandom().Range(0, int(ids.size())))];
        const BallConfigItem* item = lm->GetBall(BallKind::Plain, id);
        if (!item) {
            engine::Log::Warning("ball: no plain ball of colour {} to paint with", id);
            continue;
        }
        // The neighbour's Config and its place in the colour book change inside this call. The
        // delay, which grows with distance, holds back only the splash and the new sprite.
        n->PaintRandomColor(*item, lm->GetDelayTime(at, n->transform().Position()));
    }
}

// ---- chain -----------------------------------------------------------------------------------------

void BallChain::InitMore() {
    // Set here and not left to Ball::Init: the plain item copied into Config below also replaces
    // T, so the later test there for BallKind::Chain no longer finds a chain ball.
    HasChain = true;
    LevelManager* lm = Board();
    const BallConfigItem* item = lm ? lm->GetRandomBall(BallKind::Plain) : nullptr;
    if (!item) {
        engine::Log::Error("ball catalogue has no plain ball in the drawn colour for a random chain");
        return;
    }
    // Joins the colour book in its new colour; a ball still being laid out is counted by the
    // loader once it is placed.
    if (lm && IsOnBoard()) {
        // Uncount needs the colour the ball has had so far, so both book calls come before Config
        // is overwritten. Kinds that are not matched have no entry to move.
        if (Config.IsMatchedBall) lm->Board().Uncount(this, Config.C);
        if (item->IsMatchedBall) lm->Board().Count(this, item->C);
    }
    Config = *item;
    SetSprite(Config.PlaySprite);
    RefreshOverlay();
}

// ---- two colours ---------------------------------------------------------------------------------

void BallDouble::InitMore() {
    // Ball::Init calls this once both colours are known, and PaintRandomColor calls it again when
    // the new paint should appear. It only rebuilds the looks and Config from the two ids; the
    // colour book is the caller's business.
    LevelManager* lm = Board();
    if (!lm) return;
    // Cleared first, so that if the second colour has no plain item the overlay stays empty and
    // RefreshOverlay hides it.
    OverlaySprite.clear();
    if (countColor > 1) {
        if (const BallConfigItem* second = lm->GetBall(BallKind::Plain, DoubleId2)) OverlaySprite = second->HalfSprite;
        if (const BallConfigItem* first = lm->GetBall(BallKind::Plain, DoubleId1)) {
            Config = *first;
            SetSprite(Config.PlaySprite);
        }
    } else {
        // A cleared half holds -100. With ids -100 and 3 the ball keeps 3; if both were cleared,
        // keep is negative, the lookup is skipped and the ball keeps its present look.
        int keep = DoubleId1 >= 0 ? DoubleId1 : DoubleId2;
        if (const BallConfigItem* item = keep >= 0 ? lm->GetBall(BallKind::Plain, keep) : nullptr) {
            Config = *item;
            SetSprite(Config.PlaySprite);
        }
    }
    RefreshOverlay();
}

// The item passed in is ignored, because each remaining half draws a colour of its own.
void BallDouble::PaintRandomColor(const BallConfigItem&, float delay) {
    if (!gameObject()->ActiveInHierarchy()) return;
    LevelManager* lm = Board();
    if (!lm) return;
    // Listed before the halves are uncounted below, so the ball's own colours, if counted, can be
    // drawn again.
    std::vector<int> ids = GetListActiveIds();
    // No colour left to paint with: the ball keeps its colours.
    if (ids.empty()) return;
    auto draw = [&] { return ids[size_t(lm->LogicRandom().Range(0, int(ids.size())))]; };
    // Has to be settled before the ids change, since afterwards Config.C no longer tells which
    // half was the main one.
    bool firstIsMain = Config.C == DoubleId1;
    BoardMap& map = lm->Board();
    bool counted = IsOnBoard();
    if (DoubleId1 >= 0) {
        // The old id must leave the book before it is overwritten by the draw. Nothing else
        // records it, so a later Uncount could not find it.
        if (counted) map.Uncount(this, DoubleId1);
        DoubleId1 = draw();
        if (counted) map.Count(this, DoubleId1);
    }
    if (DoubleId2 >= 0) {
        if (counted) map.Uncount(this, DoubleId2);
        // The redraw below runs only with two or more colours in the list. With ids {2, 4} and a
        // first half of 4, it repeats until it gets 2; with ids {2} both halves become 2, since
        // redrawing would never end.
        DoubleId2 = draw();
        while (ids.size() >= 2 && DoubleId2 == DoubleId1) DoubleId2 = draw();
        if (counted) map.Count(this, DoubleId2);
    }
    int main = firstIsMain ? DoubleId1 : DoubleId2;
    // If the chosen half was cleared earlier and holds -100, the other half gives the main colour.
    if (main < 0) main = DoubleId1 >= 0 ? DoubleId1 : DoubleId2;
    if (const BallConfigItem* item = lm->GetBall(BallKind::Plain, main)) Config = *item;
    // Config is already the new one, so matching follows the new colours while the old sprites
    // still show. The ball and the wait are passed as parameters because a coroutine copies those
    // into its own frame, whereas captures would die with the temporary lambda.
    StartCoroutine([](BallDouble* self, float wait) -> engine::Task {
        co_await engine::WaitSeconds(wait);
        // The same pause the base repaint leaves between splash and sprite, so a two-colour ball
        // changes in step with plain balls painted at the same delay.
        co_await engine::WaitSeconds(0.2);
        self->InitMore();
    }(this, delay));
}

engine::Task BallDouble::ClearColor(int c, float delayTime) {
    // The ball may be gone when the base coroutine ends, so the handle is checked before any
    // member is touched. The base has by then put -100 in the cleared id, and a countColor of 1
    // sends a later InitMore down its one-colour branch.
    engine::Handle<Ball> self(this);
    co_await Ball::ClearColor(c, delayTime);
    if (!self) co_return;
    // One colour left: the half goes.
    countColor = 1;
    OverlaySprite.clear();
    RefreshOverlay();
}

// ---- black hole -----------------------------------------------------------------------------------

void BallSpin::Update() {
    engine::Transform& t = transform();
    // Scaling by the frame time keeps the speed the same at any frame rate: at -300 degrees per
    // second, a frame of 0.02 s turns the object by -6 degrees.
    t.SetLocalRotation(t.LocalRotation() + DegreesPerSecond * engine::Time::DeltaTime());
}

void BallBlackHold::Init(const BallConfigItem& config) {
    // Must run first. It sets IsGhost and IsShow, which the branches below read, and it puts
    // Render at the board's ordinary sorting order, which is replaced at the end.
    Ball::Init(config);
    if (OverRender) {
        // A fade still running from UpdateGhost would go on writing its own colour over the one
        // set here.
        engine::Tweens::Kill(OverRender);
        if (!IsGhost) {
            OverRender->color = engine::Color::White();  // a plain hole keeps its swirl as it was
        } else if (IsShow) {
            if (AutoRotate) AutoRotate->SetEnabled(true);
            OverRender->color = engine::Color::White();
        } else {
            if (AutoRotate) AutoRotate->SetEnabled(false);
            OverRender->color = engine::Color::White().WithAlpha(0.2f);
        }
        // The hole is drawn at -2 and its swirl at -1, both behind ordinary balls at 0.
        OverRender->sortingOrder = kSortBehind + 1;
    }
    if (Render) Render->sortingOrder = kSortBehind;
    SetPhysicsLayer(BallLayers::OnBoard);
}

void BallBlackHold::UpdateGhost(bool withAnim) {
    // The base fades the hole's own sprite but also moves a hidden ball to the hidden layer, so
    // the layer is put back afterwards.
    Ball::UpdateGhost(withAnim);
    // Unlike a plain ghost it never leaves the board's layer.
    SetPhysicsLayer(BallLayers::OnBoard);
    if (AutoRotate) AutoRotate->SetEnabled(IsShow);
    if (!OverRender) return;
    engine::Color target = IsShow ? engine::Color::White() : GameConfig::HideColor;
    // The tween's functions hold the renderer itself, and the same pointer is its target, which is
    // how the Kill below finds an earlier fade.
    engine::SpriteRenderer* r = OverRender;
    engine::Tweens::Kill(r);
    if (withAnim)
        engine::Tweens::To(
            r, [r] { return r->color; }, [r](engine::Color c) { r->color = c; }, target, 0.2f);
    else
        r->color = target;
}

// ---- morph ----------------------------------------------------------------------------------------

bool BallDiamond::BecomesPlain(int t) {
    return t == BallKind::GhostShown || t == BallKind::GhostHidden || t == BallKind::PlusMoves ||
           t == BallKind::MinusMoves || t == BallKind::RandomNoGrow;
}

void BallDiamond::Init(const BallConfigItem& config) {
    Ball::Init(config);
    if (Fx) Fx->SetActive(true);
}

void BallDiamond::HideFx() {
    // Ball::DelayDestroyBall calls this once the ball has taken a popped neighbour's kind; Init
    // switches the sparkle on again for the next use.
    if (Fx) Fx->SetActive(false);
}

void BallDiamond::RandomColor(const BallConfigItem& config, bool isAnim) {
    const BallConfigItem* item = &config;
    if (BecomesPlain(config.T)) {
        LevelManager* lm = Board();
        // A popped PlusMoves ball of colour 3 turns this one into the plain ball of colour 3. If
        // there is no such item, the item pointer stays on config and the ball takes that kind
        // after the warning.
        const BallConfigItem* plain = lm ? lm->GetBall(BallKind::Plain, config.C) : nullptr;
        if (plain)
            item = plain;
        else
            engine::Log::Warning("ball: no plain ball of colour {} for a morph ball", config.C);
    }
    Ball::RandomColor(*item, isAnim);
}

// ---- booster ----------------------------------------------------------------------------------------

void BallBooster::OnSpawned() {
    Ball::OnSpawned();
    IsLive = true;
    hasConnect = true;
    needUpdate = false;
    if (CircleParticle) CircleParticle->SetActive(true);
}

void BallBooster::Init(const BallConfigItem& config) {
    Ball::Init(config);
    if (CircleParticle) CircleParticle->SetActive(true);
}

void BallBooster::Arm(game::BoosterType type, const BallConfigItem& config) {
    // Init puts the ball on the board's layer, so the launcher layer has to be set after it. Arm
    // itself belongs after spawning, because OnSpawned resets BoosterType to None.
    Init(config);
    BoosterType = type;
    SetPhysicsLayer(BallLayers::Launcher);
}

void BallBooster::MoveOnShot(std::vector<engine::Vec2> path, engine::Vec2 targetPoint, bool hasTarget, bool isRoot) {
    if (CircleParticle) CircleParticle->SetActive(false);
    Ball::MoveOnShot(std::move(path), targetPoint, hasTarget, isRoot);
}

// ---- templates ------------------------------------------------------------------------------------

std::vector<std::pair<std::string, BallTemplate>> SpecialBallTemplates() {
    std::vector<std::pair<std::string, BallTemplate>> out;
    out.emplace_back("BallWood", BallTemplate{[](engine::GameObject* root) -> Ball* { return root->AddComponent<BallWood>(); }, ""});
    out.emplace_back("BallPaint", BallTemplate{[](engine::GameObject* root) -> Ball* { return root->AddComponent<BallPaint>(); }, ""});
    // The flags after the overlay name are the question flag and the chain flag. With the second
    // one set, RefreshOverlay shows the chain only while HasChain holds.
    out.emplace_back("BallChain", BallTemplate{[](engine::GameObject* root) -> Ball* { return root->AddComponent<BallChain>(); },
                                               "overlay_chain", false, true});
    out.emplace_back("BallDouble", BallTemplate{[](engine::GameObject* root) -> Ball* { return root->AddComponent<BallDouble>(); }, ""});
    out.emplace_back("BallBlackHold", BallTemplate{[](engine::GameObject* root) -> Ball* {
                                                      auto* hole = root->AddComponent<BallBlackHold>();
                                                      // Hung on the root beside Child, so the swirl stays
                                                      // in place when ShakeBall moves Child.
                                                      engine::GameObject* swirl = root->GetScene().CreateObject("OverRender", root);
                                                      hole->OverRender = swirl->AddComponent<engine::SpriteRenderer>();
                                                      hole->OverRender->sprite = engine::Art::Sprite("overlay_black_hole");
                                                      hole->OverRender->sortingOrder = BallBlackHold::kSortBehind + 1;
                                                      hole->AutoRotate = swirl->AddComponent<BallSpin>();
                                                      return hole;
                                                  },
                                                  ""});
    out.emplace_back("BallDiamond", BallTemplate{[](engine::GameObject* root) -> Ball* {
                                                    auto* diamond = root->AddComponent<BallDiamond>();
                                                    diamond->Fx = root->GetScene().CreateObject("Fx", root);
                                                    diamond->Fx->transform().SetLocalScale(1.3f);
                                                    auto* glint = diamond->Fx->AddComponent<engine::SpriteRenderer>();
                                                    glint->sprite = engine::Art::Sprite("sparkle");
                                                    glint->sortingOrder = 3;
                                                    glint->color = engine::Color{1, 1, 1, 0.9f};
                                                    diamond->Fx->AddComponent<BallSpin>()->DegreesPerSecond = 120.0f;
                                                    return diamond;
                                                },
                                                ""});
    out.emplace_back("BallBooster", BallTemplate{[](engine::GameObject* root) -> Ball* {
                                                    auto* ball = root->AddComponent<BallBooster>();
                                                    engine::GameObject* ring = root->GetScene().CreateObject("CircleParticle", root);
                                                    auto* render = ring->AddComponent<engine::SpriteRenderer>();
                                                    render->sprite = engine::Art::Sprite("booster_ring");
                                                    render->sortingOrder = 2;
                                                    ring->transform().SetLocalScale(1.25f);
                                                    ball->CircleParticle = ring;
                                                    return ball;
                                                },
                                                ""});
    return out;
}

}  // namespace game
