/*
 * Runs the short-lived effects for points, praise, stars, collected balls and bursts, with tweens,
 * particles and timed coroutines. Most end in ReturnToPool, so an object may be used again with
 * state left from its last run. The tweened effects therefore kill their old tweens when they
 * start, and again in OnDisable so that no callback arrives after the object is switched off.
 * Tweens are killed by target, so the object and its text or sprite each need their own kill.
 */
#include "gameplay/effects/EffectComponents.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/pool/PoolManager.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WorldText.h"
#include "engine/text/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Animator.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace game {

using engine::Color;
using engine::Tweens;
using engine::Vec2;

// Objects the pool did not spawn are just deactivated, so an effect placed directly in a scene can
// end the same way. Null and already inactive objects are left alone.
void ReturnToPool(engine::GameObject* object) {
    if (!object) return;
    if (engine::PoolManager::I().IsSpawned(object))
        engine::PoolManager::I().Despawn(object);
    else if (object->ActiveSelf())
        object->SetActive(false);
}

namespace {

// An alpha tween of a world text, from its alpha at the start to `to`.
engine::Tweener FadeText(engine::WorldText* text, float to, float duration) {
    // The text itself is the tween's target, so Tweens::Kill(text) stops the fade while killing
    // the game object's tweens does not.
    return Tweens::To(
        text, [text] { return text->color.a; }, [text](float a) { text->color.a = a; }, to, duration);
}

engine::Tweener FadeSprite(engine::SpriteRenderer* render, float to, float duration) {
    return Tweens::To(
        render, [render] { return render->color.a; }, [render](float a) { render->color.a = a; }, to, duration);
}

// The word for a compliment term; a term the language files lack shows the stem's own word
// ("ComplimentGreat" -> "Great!") rather than the term's name.
std::string ComplimentWord(const std::string& stem, const std::string& term) {
    if (engine::Localization::Has(term)) return engine::Localization::Get(term);
    constexpr std::string_view kPrefix = "Compliment";
    std::string_view word = stem;
    // The size must be strictly greater, so a stem of just "Compliment" keeps its word instead of
    // shrinking to "!".
    if (word.size() > kPrefix.size() && word.substr(0, kPrefix.size()) == kPrefix) word.remove_prefix(kPrefix.size());
    return std::string(word) + "!";
}

}  // namespace

// ---- ScoreUp ---------------------------------------------------------------------------------

void ScoreUp::Init(std::string_view text, Vec2 position) {
    // A fade, move or timer left from an earlier use would dim, shift or despawn the new score too
    // early.
    Tweens::Kill(gameObject());
    if (Text) Tweens::Kill(Text);
    StopAllCoroutines();
    transform().SetPosition(position);
    transform().SetLocalScale(1.0f);
    if (Text) {
        Text->SetText(text);
        Text->color.a = 1;
        // The delay makes the fade end together with the life of the text, so kFadeTime must not
        // exceed kLiveTime.
        FadeText(Text, 0, kFadeTime).SetDelay(kLiveTime - kFadeTime).SetEase(engine::Ease::Linear);
    }
    Tweens::Move(gameObject(), position + Vec2{0, kRise}, kLiveTime);
    StartCoroutine(LiveThenDespawn());
}

void ScoreUp::SetColor(Color colour) {
    // Keeps the current alpha, so a colour change in the middle of the fade does not make the text
    // opaque again.
    if (Text) Text->color = colour.WithAlpha(Text->color.a);
}

void ScoreUp::OnDisable() {
    Tweens::Kill(gameObject());
    if (Text) Tweens::Kill(Text);
}

engine::Task ScoreUp::LiveThenDespawn() {
    co_await engine::WaitSeconds(kLiveTime);
    ReturnToPool(gameObject());
}

// ---- ComplimentText ------------------------------------------------------------------------------

std::size_t ComplimentText::ContentIndex(int index, std::size_t count) {
    // With 3 words, index -1 gives 0, 1 gives 1 and 7 gives 2. An empty list also gives 0, which
    // is not a valid index there, so Init checks for that case first.
    if (count == 0 || index <= 0) return 0;
    return std::min(std::size_t(index), count - 1);
}

float ComplimentText::ClampX(float x) { return std::clamp(x, -kMaxX, kMaxX); }

void ComplimentText::Init(int index, Vec2 position, int score) {
    Tweens::Kill(gameObject());
    if (Text) Tweens::Kill(Text);
    if (ContentText) Tweens::Kill(ContentText);
    StopAllCoroutines();
    // Clamped before it is applied, so praise earned near a side keeps its centre within kMaxX of
    // the middle.
    position.x = ClampX(position.x);
    transform().SetPosition(position);
    if (Text) {
        Text->SetText(std::to_string(score));
        Text->color.a = 1;
    }
    // Cleared first so that a run without words does not keep the previous term.
    term_.clear();
    if (ContentText) {
        if (Contents.empty()) {
            engine::Log::Warning("compliment: no words to show; only the points are shown");
            ContentText->SetText("");
        } else {
            const std::string& stem = Contents[ContentIndex(index, Contents.size())];
            // The stem "ComplimentGreat" looks up "ComplimentGreat_Name".
            term_ = stem + "_Name";
            ContentText->SetText(ComplimentWord(stem, term_));
            ContentText->color.a = 1;
        }
    }
    // Pops in, holds, and fades out over the end of its life.
    transform().SetLocalScale(0.0f);
    Tweens::Scale(gameObject(), 1.0f, 0.3f).SetEase(engine::Ease::OutBack);
    constexpr float kFade = 0.4f;
    if (Text) FadeText(Text, 0, kFade).SetDelay(kLiveTime - kFade).SetEase(engine::Ease::Linear);
    if (ContentText) FadeText(ContentText, 0, kFade).SetDelay(kLiveTime - kFade).SetEase(engine::Ease::Linear);
    StartCoroutine(LiveThenDespawn());
}

void ComplimentText::OnDisable() {
    Tweens::Kill(gameObject());
    if (Text) Tweens::Kill(Text);
    if (ContentText) Tweens::Kill(ContentText);
}

engine::Task ComplimentText::LiveThenDespawn() {
    co_await engine::WaitSeconds(kLiveTime);
    ReturnToPool(gameObject());
}

// ---- StarCollectEffect ---------------------------------------------------------------------------

void StarCollectEffect::Run(Vec2 target, std::function<void()> onComplete) {
    // A star sent off again while still flying counts once.
    if (!inFlight_) ++starsMoving_;
    // Marks this star as counted in starsMoving_ until Land takes it off again.
    inFlight_ = true;
    onComplete_ = std::move(onComplete);

    engine::GameObject* star = Render ? Render->gameObject() : nullptr;
    if (star) {
        star->SetActive(true);
        star->transform().SetLocalPosition({0, 0});
    }
    if (ParticleSystem) ParticleSystem->gameObject()->SetActive(false);

    // Stops the previous flight and its despawn timer; otherwise the old flight could still call
    // Arrive and use up the new callback.
    StopAllCoroutines();
    Tweens::Kill(gameObject());
    if (star) Tweens::Kill(star);
    if (Render) Tweens::Kill(Render);
    transform().SetLocalScale(0.0f);

    engine::GameObject* self = gameObject();
    // The steps are chained: the star grows, and the move is created only when growth completes.
    // Spin and shrink begin when the move starts. The callbacks hold raw pointers to this object
    // and the star, so they depend on OnDisable killing the tweens of both.
    Tweens::Scale(self, kGrowScale, kGrowTime).SetEase(engine::Ease::OutBack).OnComplete([this, self, star, target] {
        Tweens::Move(self, target, kMoveTime)
            .SetDelay(kMoveDelay)
            .OnStart([self, star] {
                if (star) Tweens::LocalRotate(star, 360.0f, kSpinTime).SetRelative(true);
                Tweens::Scale(self, 1.0f, kShrinkTime).SetDelay(kShrinkDelay);
            })
            .OnComplete([this] { Arrive(); });
    });
    if (Render) {
        Render->color = Color::White().WithAlpha(0);
        FadeSprite(Render, 1, kFadeInTime).SetEase(engine::Ease::Linear);
    }
}

void StarCollectEffect::Arrive() {
    if (ParticleSystem) ParticleSystem->gameObject()->SetActive(true);
    // Moved out and cleared before the call, so it runs once and stays alive even if it disables
    // this object, which empties onComplete_.
    std::function<void()> done = std::move(onComplete_);
    onComplete_ = nullptr;
    if (done) done();
    // Comes after the callback, so this star still counts as moving while the callback runs. If
    // the callback disabled the object, OnDisable has already called Land and this call does
    // nothing.
    Land();
    // The callback may have deactivated the object, in which case there is nothing left to linger.
    if (gameObject()->ActiveInHierarchy()) StartCoroutine(LingerThenDespawn());
}

void StarCollectEffect::Land() {
    // The flag lets Arrive and OnDisable both call this while the star is subtracted only once.
    if (!inFlight_) return;
    inFlight_ = false;
    starsMoving_ = std::max(0, starsMoving_ - 1);
}

void StarCollectEffect::OnDisable() {
    Tweens::Kill(gameObject());
    if (Render) {
        Tweens::Kill(Render->gameObject());
        Tweens::Kill(Render);
    }
    // A flight cut short drops its callback without running it, yet Land still takes the star off
    // the count.
    onComplete_ = nullptr;
    Land();
}

engine::Task StarCollectEffect::LingerThenDespawn() {
    // Leaves time for the particles that Arrive switched on.
    co_await engine::WaitSeconds(kLingerTime);
    ReturnToPool(gameObject());
}

// ---- CollectBallEffect ---------------------------------------------------------------------------

void CollectBallEffect::Init(engine::SpritePtr sprite, Vec2 position, Vec2 target, std::function<void()> onArrive) {
    Tweens::Kill(gameObject());
    if (Render) Tweens::Kill(Render);
    onArrive_ = std::move(onArrive);
    inFlight_ = true;
    if (Render) {
        Render->sprite = std::move(sprite);
        Render->color = Color::White();
    }
    transform().SetPosition(position);
    transform().SetLocalScale(1.0f);
    Tweens::Scale(gameObject(), kShrinkScale, kShrinkTime);
    // With a speed-based tween kSpeed is a rate, not a duration, so twice the distance takes twice
    // the time. The shrink and the fade keep their fixed times however far the ball flies.
    Tweens::Move(gameObject(), target, kSpeed)
        .SetSpeedBased(true)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] {
            inFlight_ = false;
            // Held in a local so the function survives if it disables this object, since OnDisable
            // empties onArrive_. The return to the pool comes last, after the arrival has been
            // reported.
            std::function<void()> arrive = std::move(onArrive_);
            onArrive_ = nullptr;
            if (arrive) arrive();
            ReturnToPool(gameObject());
        });
    if (Render) FadeSprite(Render, 0, kFadeTime);
}

void CollectBallEffect::OnDisable() {
    Tweens::Kill(gameObject());
    if (Render) Tweens::Kill(Render);
    // Cut short before it reached the button: it charges nothing.
    inFlight_ = false;
    onArrive_ = nullptr;
}

// ---- BallExplosiveEffect -------------------------------------------------------------------------

void BallExplosiveEffect::Init(Color colour) {
    transform().SetLocalScale(1.0f);
    for (engine::ParticleSystem* p : Particles) {
        if (!p) continue;
        // Set before Play so that the first particles already have the colour.
        p->SetStartColor(colour);
        p->Play();
    }
}

// The life is timed from activation, not from Init, so calling Init again on an active burst does
// not extend it.
void BallExplosiveEffect::OnEnable() { StartCoroutine(LiveThenDespawn()); }

engine::Task BallExplosiveEffect::LiveThenDespawn() {
    co_await engine::WaitSeconds(LiveTime);
    ReturnToPool(gameObject());
}

// ---- helpers -----------------------------------------------------------------------------------

void AutoDeSpawnEffect::OnEnable() { StartCoroutine(LiveThenDespawn()); }

// Started by OnEnable, so a reused object begins a new wait of LiveTime with each activation.
engine::Task AutoDeSpawnEffect::LiveThenDespawn() {
    co_await engine::WaitSeconds(LiveTime);
    ReturnToPool(gameObject());
}

void AutoDisableWhenFinishAnim::HideObj() { gameObject()->SetActive(false); }

void AutoDisableWhenFinishAnim::Awake() {
    // The end of any animator state hides the object, whatever the state's name. Passing this as
    // owner is what lets OnDestroy remove the handler, which would otherwise keep a pointer to a
    // destroyed component.
    if (auto* animator = GetComponent<engine::ui::Animator>())
        animator->OnStateEnd().Add([this](const std::string&) { HideObj(); }, this);
}

void AutoDisableWhenFinishAnim::OnDestroy() {
    if (auto* animator = GetComponent<engine::ui::Animator>()) animator->OnStateEnd().RemoveOwner(this);
}

void AutoRotate::Update() {
    // Speed is in degrees per second, and a positive value lowers the angle. The remainder keeps
    // its sign, so -370 becomes -10 and the angle stays between -360 and 360 instead of growing
    // until it loses precision.
    float angle = transform().LocalRotation() - Speed * engine::Time::DeltaTime();
    transform().SetLocalRotation(std::fmod(angle, 360.0f));
}

}  // namespace game
