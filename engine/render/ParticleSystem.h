#pragma once
// Bursts of small sprites: Play (or enabling, with playOnEnable) emits burstCount particles at
// the object's position, each flying off in a random direction with a random speed, pulled down
// by gravity and fading out until its lifetime ends. Particles live in world space: moving the
// object afterwards does not move those already emitted.

#include "engine/render/Texture.h"
#include "engine/render/WorldRenderer.h"

#include <vector>

namespace engine {

class ParticleSystem : public WorldRenderer {
public:
    int burstCount = 10;
    Color startColor = Color::White();
    // With randomColor each particle starts at a colour picked between startColor and startColorMax.
    Color startColorMax = Color::White();
    bool randomColor = false;
    Vec2 lifetime{1.0f, 1.0f};  // seconds, min and max
    Vec2 speed{1.0f, 2.0f};     // world units per second, min and max
    float startSize = 0.2f;     // world units (the sprite's height; its width follows its aspect)
    float gravity = 0.0f;       // world units per second squared, downward
    bool fadeOut = true;        // alpha falls to zero over each particle's life
    SpritePtr sprite;           // none: small squares of the colour
    bool playOnEnable = true;
    bool useUnscaledTime = false;

    static constexpr int kMaxParticles = 5000;

    // Emits burstCount particles now.
    void Play();
    void Emit(int count);
    // Stops playing; the particles in flight live on unless clear is set.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    bool IsPlaying() const { return playing_; }
    // True while any particle is alive.
    bool IsAlive() const { return !particles_.empty(); }
    int ParticleCount() const { return int(particles_.size()); }
    // One colour for every new particle (turns randomColor off).
    void SetStartColor(Color c);

    struct Particle {
        Vec2 position;
        Vec2 velocity;
        Color color;
        float size = 0;
        float age = 0;
        float lifetime = 1;
    };
    const std::vector<Particle>& Particles() const { return particles_; }

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void Draw(DrawList& out, const Camera& camera) override;

private:
    std::vector<Particle> particles_;
    bool playing_ = false;
};

}  // namespace engine
