/*
 * Emits particles, moves them in Update and draws each as a sprite at its own world position. Emit
 * appends to particles_, Update ages and removes, and Draw only reads. Play sets playing_, which
 * falls when the last particle dies, on Stop or on disabling; Emit alone does not set it.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

void ParticleSystem::Play() {
    playing_ = true;
    Emit(burstCount);
}

void ParticleSystem::Emit(int count) {
    if (count <= 0 || !gameObject()) return;
    // With 4995 particles alive, a burst of 10 adds 5; at the cap it adds none.
    count = std::min(count, kMaxParticles - int(particles_.size()));
    auto& rng = Random::Stream("particles");
    Vec2 origin = transform().Position();
    // The two bounds may come in either order.
    float lifeMin = std::max(0.0f, std::min(lifetime.x, lifetime.y)), lifeMax = std::max(lifetime.x, lifetime.y);
    float speedMin = std::min(speed.x, speed.y), speedMax = std::max(speed.x, speed.y);
    for (int i = 0; i < count; ++i) {
        Particle p;
        p.position = origin;
        float angle = rng.Range(0.0f, 360.0f);
        p.velocity = Vec2::Rotate({1, 0}, angle) * rng.Range(speedMin, speedMax);
        p.color = randomColor ? Color::Lerp(startColor, startColorMax, rng.Value()) : startColor;
        p.size = startSize;
        p.lifetime = rng.Range(lifeMin, lifeMax);
        if (p.lifetime <= 0) continue;  // a particle without a life is never seen
        particles_.push_back(p);
    }
}

void ParticleSystem::Stop(bool clear) {
    playing_ = false;
    if (clear) particles_.clear();
}

void ParticleSystem::SetStartColor(Color c) {
    startColor = c;
    startColorMax = c;
    randomColor = false;
}

void ParticleSystem::OnEnable() {
    if (playOnEnable) Play();
}

void ParticleSystem::OnDisable() {
    playing_ = false;
    particles_.clear();
}

void ParticleSystem::Update() {
    float dt = useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    if (dt <= 0) return;
    for (auto& p : particles_) {
        p.age += dt;
        // Velocity changes before position, so the step uses the new speed: from rest, with
        // gravity 10 and dt 0.1, the velocity becomes -1 and the particle drops 0.1.
        p.velocity.y -= gravity * dt;
        p.position += p.velocity * dt;
    }
    // Survivors have a lifetime above their age, so the division in Draw never meets zero.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::Draw(DrawList& out, const Camera& camera) {
    static const Sprite square = [] {
        Sprite s;
        s.rect = {0, 0, 1, 1};
        return s;
    }();
    const Sprite& sp = sprite ? *sprite : square;
    float aspect = sp.rect.h > 0 ? sp.rect.w / sp.rect.h : 1.0f;
    for (const auto& p : particles_) {
        Color c = p.color;
        if (fadeOut) c.a *= Clamp01(1.0f - p.age / p.lifetime);
        Affine2D m;
        m.tx = p.position.x;
        m.ty = p.position.y;
        SpriteRenderer::AddSprite(out, camera, sp, m, {p.size * aspect, p.size}, c);
    }
}

}  // namespace engine
