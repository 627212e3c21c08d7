/*
 * Builds the pooled effect templates and turns calls from the board, the display and popping balls
 * into running effects. DefinePools ties each pool name to one of the Make functions, which
 * assemble an object and wire its component; SpawnFrom takes an object from a pool by name and
 * hands back that component, or null. The Show, Collect and Fly methods spawn through it and then
 * call Init or Run, because a reused object still carries its last use. Callers must expect null.
 * Score labels are also remembered for a short while in recentScores_, so that nearby points can
 * join them, and each level load calls Clear, which empties that list and all the pools' live
 * effects.
 */
#include "gameplay/effects/InGameEffects.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/effects/EffectComponents.h"

#include <cmath>
#include <string>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;

namespace {

constexpr Color kOutline{0.14f, 0.10f, 0.30f, 1};
constexpr Color kComplimentWord{1.00f, 0.84f, 0.22f, 1};
constexpr Color kStarBurst{1.00f, 0.90f, 0.40f, 1};

// Sorting orders are offsets from kSortingOrder (20): collected balls and pop bursts draw at 20,
// labels at 21, compliments at 22, the star at 23 and its arrival burst at 24, so text stays
// readable over bursts and a star passes over text.
engine::WorldText* AddText(GameObject* object, float size, Color colour, float outline, int order) {
    auto* text = object->AddComponent<engine::WorldText>();
    text->fontSize = size;
    text->color = colour;
    text->outlineColor = kOutline;
    text->outlineWidth = outline;
    text->sortingOrder = order;
    return text;
}

// Serves two pools, score labels at size 0.5 and move changes at 0.7. The outline scales with the
// text, 12% of its size, which gives 0.06 and 0.084.
GameObject* MakeLabel(Scene& scene, GameObject* parent, const char* name, float size) {
    GameObject* root = scene.CreateObject(name, parent);
    auto* label = root->AddComponent<ScoreUp>();
    label->Text = AddText(root, size, Color::White(), size * 0.12f, InGameEffects::kSortingOrder + 1);
    return root;
}

// The root carries the component while the two texts hang on children, the word 0.45 above the
// root and the points 0.45 below. Moving the root therefore moves both and keeps them 0.9 apart.
GameObject* MakeCompliment(Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("ComplimentText", parent);
    auto* compliment = root->AddComponent<ComplimentText>();
    GameObject* word = scene.CreateObject("Content", root);
    word->transform().SetLocalPosition({0, 0.45f});
    compliment->ContentText = AddText(word, 1.0f, kComplimentWord, 0.11f, InGameEffects::kSortingOrder + 2);
    GameObject* points = scene.CreateObject("Score", root);
    points->transform().SetLocalPosition({0, -0.45f});
    compliment->Text = AddText(points, 0.6f, Color::White(), 0.07f, InGameEffects::kSortingOrder + 2);
    return root;
}

// Star sprite and burst sit on separate children of the root, so one can be shown without the
// other while both follow the effect.
GameObject* MakeStar(Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("StarCollectEffect", parent);
    auto* effect = root->AddComponent<StarCollectEffect>();
    GameObject* star = scene.CreateObject("Star", root);
    auto* render = star->AddComponent<engine::SpriteRenderer>();
    render->sprite = engine::Art::Sprite("star_full");
    render->size = Vec2{0.55f, 0.55f};
    render->sortingOrder = InGameEffects::kSortingOrder + 3;
    effect->Render = render;
    GameObject* burst = scene.CreateObject("ParticleSystem", root);
    auto* particles = burst->AddComponent<engine::ParticleSystem>();
    particles->sprite = engine::Art::Sprite("sparkle");
    particles->burstCount = 12;
    particles->lifetime = {0.35f, 0.7f};
    particles->speed = {1.0f, 3.0f};
    particles->startSize = 0.25f;
    particles->SetStartColor(kStarBurst);
    particles->sortingOrder = InGameEffects::kSortingOrder + 4;
    // The component finds its parts through these pointers alone, so a template that gains or
    // loses a child has to be wired here as well.
    burst->SetActive(false);
    effect->ParticleSystem = particles;
    return root;
}

GameObject* MakeCollectBall(Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("CollectBallEffect", parent);
    auto* render = root->AddComponent<engine::SpriteRenderer>();
    render->sortingOrder = InGameEffects::kSortingOrder;
    root->AddComponent<CollectBallEffect>()->Render = render;
    return root;
}

GameObject* MakeExplosive(Scene& scene, GameObject* parent) {
    GameObject* root = scene.CreateObject("ExplosiveEffect", parent);
    auto* effect = root->AddComponent<BallExplosiveEffect>();
    GameObject* child = scene.CreateObject("Particles", root);
    auto* particles = child->AddComponent<engine::ParticleSystem>();
    // Played by Init, once the ball's colour is in.
    particles->playOnEnable = false;
    particles->sprite = engine::Art::Sprite("circle");
    particles->burstCount = 14;
    particles->lifetime = {0.3f, 0.6f};
    particles->speed = {2.0f, 5.0f};
    particles->startSize = 0.2f;
    particles->gravity = 6.0f;
    particles->sortingOrder = InGameEffects::kSortingOrder;
    effect->Particles.push_back(particles);
    return root;
}

template <typename T>
T* SpawnFrom(std::string_view pool, Vec2 world) {
    // The pools go with the App; a board that outlives a pool reset defines them again.
    if (!engine::PoolManager::I().HasPool(pool)) InGameEffects::DefinePools();
    GameObject* object = engine::PoolManager::I().Spawn(std::string(pool), world, nullptr);
    if (!object) return nullptr;
    T* effect = object->GetComponent<T>();
    if (!effect) {
        engine::Log::Error("effects: pool {} made an object without its effect", pool);
        engine::PoolManager::I().Despawn(object);
    }
    return effect;
}

}  // namespace

InGameEffects* InGameEffects::Attach(LevelManager& board) {
    GameObject* object = board.gameObject();
    DefinePools();
    if (auto* existing = object->GetComponent<InGameEffects>()) return existing;
    return object->AddComponent<InGameEffects>();
}

void InGameEffects::Awake() {
    DefinePools();
    // A new level starts with none of the last one's effects in the air.
    LevelManager::OnLevelLoaded.Add([this] { Clear(); }, this);
}

void InGameEffects::OnDestroy() { LevelManager::OnLevelLoaded.RemoveOwner(this); }

void InGameEffects::DefinePools() {
    auto& pools = engine::PoolManager::I();
    auto define = [&pools](std::string_view name, engine::PoolManager::Factory factory) {
        if (!pools.HasPool(name)) pools.CreatePool(std::string(name), std::move(factory));
    };
    define(kScoreUpPool, [](Scene& s, GameObject* p) { return MakeLabel(s, p, "ScoreUp", 0.5f); });
    define(kNumberMoveChangePool, [](Scene& s, GameObject* p) { return MakeLabel(s, p, "NumberMoveChange", 0.7f); });
    define(kComplimentPool, MakeCompliment);
    define(kStarPool, MakeStar);
    define(kCollectBallPool, MakeCollectBall);
    define(kExplosivePool, MakeExplosive);
}

void InGameEffects::Clear() {
    recentScores_.clear();
    auto& pools = engine::PoolManager::I();
    for (std::string_view name :
         {kScoreUpPool, kNumberMoveChangePool, kComplimentPool, kStarPool, kCollectBallPool, kExplosivePool})
        if (pools.HasPool(name)) pools.DespawnAll(std::string(name));
    StarCollectEffect::ResetStarsMoving();
}

int InGameEffects::NumOfStarMoving() { return StarCollectEffect::NumOfStarMoving(); }

// ---- labels --------------------------------------------------------------------------------------

ScoreUp* InGameEffects::ShowScore(Vec2 world, int score) {
    const double now = engine::Time::TimeSinceStart();
    std::erase_if(recentScores_, [now](const RecentScore& r) {
        ScoreUp* label = r.label.Get();
        return !label || !label->gameObject()->ActiveSelf() || now - r.time > kMergeSeconds;
    });
    for (RecentScore& r : recentScores_) {
        if (std::fabs(r.from.x - world.x) > kMergeDx || std::fabs(r.from.y - world.y) > kMergeDy) continue;
        r.total += score;
        r.label.Get()->Init(std::to_string(r.total), r.at);
        return r.label.Get();
    }
    const Vec2 from = world;
    // Above the launcher rather than over its balls.
    if (LevelManager::IsInstanceValid()) {
        const LevelManager* board = LevelManager::I();
        for (Vec2 ball : {board->LauncherPoint(), board->NextBallPoint()})
            if (Vec2::Distance(world, ball) < kLauncherClear) world.y = ball.y + kLauncherClear;
    }
    ScoreUp* label = SpawnFrom<ScoreUp>(kScoreUpPool, world);
    if (!label) return nullptr;
    label->Init(std::to_string(score), world);
    recentScores_.push_back({engine::Handle<ScoreUp>(label), score, now, from, world});
    return label;
}

ScoreUp* InGameEffects::ShowMoveChange(Vec2 world, int amount, bool atLauncher) {
    ScoreUp* label = SpawnFrom<ScoreUp>(kNumberMoveChangePool, world);
    if (!label) return nullptr;
    // A gain reads "+2"; a loss carries its own minus sign.
    std::string text = amount > 0 ? "+" : "";
    text += std::to_string(amount);
    label->Init(text, world);
    label->SetColor(amount > 0 ? kPlusColor : kMinusColor);
    label->transform().SetLocalScale(0.0f);
    engine::Tweens::Scale(label->gameObject(), atLauncher ? 1.2f : 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    return label;
}

ComplimentText* InGameEffects::ShowDropCompliment(Vec2 world, int index, int score) {
    ComplimentText* compliment = SpawnFrom<ComplimentText>(kComplimentPool, world);
    if (compliment) compliment->Init(index, world, score);
    return compliment;
}

// ---- flights ---------------------------------------------------------------------------------------

void InGameEffects::SetBombButton(GameObject* button) { bombButton_.Reset(button); }

std::optional<Vec2> InGameEffects::BombButtonWorld() const { return WorldOfUi(bombButton_.Get()); }

std::optional<Vec2> InGameEffects::WorldOfUi(GameObject* ui) {
    if (!ui) return std::nullopt;
    auto* rect = ui->GetComponent<engine::ui::RectTransform>();
    engine::Camera* camera = engine::Camera::Main();
    if (!rect || !camera || !rect->RootCanvas()) return std::nullopt;
    return camera->ScreenToWorld(rect->PixelRect().Center());
}

CollectBallEffect* InGameEffects::CollectToBomb(Vec2 world, const std::string& sprite) {
    std::optional<Vec2> target = BombButtonWorld();
    if (!target) {
        if (!warnedNoBombButton_) engine::Log::Warning("effects: no bomb button to fly collected balls to");
        warnedNoBombButton_ = true;
        return nullptr;
    }
    CollectBallEffect* effect = SpawnFrom<CollectBallEffect>(kCollectBallPool, world);
    if (!effect) return nullptr;
    engine::Handle<InGameEffects> self(this);
    effect->Init(engine::Art::Sprite(sprite), world, *target, [self] {
        InGameEffects* effects = self.Get();
        if (effects && effects->ChargeBooster) effects->ChargeBooster(0, 1);
    });
    return effect;
}

StarCollectEffect* InGameEffects::FlyStar(Vec2 targetWorld, std::function<void()> onArrive) {
    StarCollectEffect* star = SpawnFrom<StarCollectEffect>(kStarPool, Vec2{0, 0});
    if (star) star->Run(targetWorld, std::move(onArrive));
    return star;
}

StarCollectEffect* InGameEffects::FlyStarTo(GameObject* uiTarget, std::function<void()> onArrive) {
    std::optional<Vec2> target = WorldOfUi(uiTarget);
    if (!target) {
        // The star still counts as earned: the caller's arrival runs at once.
        engine::Log::Warning("effects: no star mark to fly a star to");
        if (onArrive) onArrive();
        return nullptr;
    }
    return FlyStar(*target, std::move(onArrive));
}

BallExplosiveEffect* InGameEffects::ShowPopBurst(Vec2 world, Color colour) {
    BallExplosiveEffect* burst = SpawnFrom<BallExplosiveEffect>(kExplosivePool, world);
    if (burst) burst->Init(colour);
    return burst;
}

}  // namespace game
