#include "engine/core/App.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/TrailRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Offscreen 200 x 200 with a camera of 4 x 4 units (50 pixels per unit) on a black background.
class EffectsFixture : public ::testing::Test {
protected:
    EffectsFixture() {
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        Renderer::I().Init(RenderMode::Offscreen, 200, 200);
        auto* cam = app->GetScene().CreateObject("camera")->AddComponent<Camera>();
        cam->orthographicSize = 2;
        cam->backgroundColor = Color::Black();
    }
    ~EffectsFixture() override {
        app.reset();
        Time::SetTimeScale(1);
        Screen::SetSize(540, 960);
    }
    void Run(double seconds, double step = 1.0 / 60) {
        for (double t = 0; t < seconds - 1e-9; t += step) app->Step(step);
    }
    int LitPixels() {
        Texture f = Renderer::I().Capture();
        int n = 0;
        for (const auto& p : f.Pixels()) n += p.r > 8 || p.g > 8 || p.b > 8;
        return n;
    }
    std::unique_ptr<App> app;
};

TEST_F(EffectsFixture, BurstEmitsItsCountAndDiesAfterItsLifetime) {
    auto* go = app->GetScene().CreateObject("fx");
    auto* ps = go->AddComponent<ParticleSystem>();  // plays on enable
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->Clear();
    ps->burstCount = 25;
    ps->lifetime = {0.5f, 1.0f};
    ps->speed = {1, 1};
    ps->startSize = 0.2f;
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), 25);
    EXPECT_TRUE(ps->IsAlive());
    EXPECT_TRUE(ps->IsPlaying());
    for (const auto& p : ps->Particles()) {
        EXPECT_GE(p.lifetime, 0.5f);
        EXPECT_LE(p.lifetime, 1.0f);
        EXPECT_NEAR(p.velocity.Length(), 1.0f, 1e-4f);
    }
    Run(0.45);
    EXPECT_EQ(ps->ParticleCount(), 25);  // none is older than the shortest life yet
    EXPECT_GT(LitPixels(), 0);
    Run(0.6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());
    app->Step(1.0 / 60);
    EXPECT_EQ(LitPixels(), 0);
}

TEST_F(EffectsFixture, ParticlesMoveFallAndTakeTheStartColour) {
    auto* go = app->GetScene().CreateObject("fx");
    go->transform().SetPosition({0.5f, 0.5f});
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->Clear();
    ps->burstCount = 1;
    ps->speed = {0, 0};
    ps->gravity = 2;
    ps->lifetime = {5, 5};
    ps->fadeOut = false;
    ps->startSize = 0.4f;
    ps->SetStartColor(Color(0, 1, 0));
    ps->Play();
    ASSERT_EQ(ps->ParticleCount(), 1);
    EXPECT_EQ(ps->Particles()[0].position, (Vec2{0.5f, 0.5f}));
    app->Step(1.0 / 60);
    EXPECT_EQ(Renderer::I().ReadPixel(125, 75), (Pixel{0, 255, 0, 255}));  // (0.5, 0.5) on screen
    Run(1.0);
    const auto& p = ps->Particles()[0];
    EXPECT_NEAR(p.velocity.y, -2.0f * (1.0f + 1.0f / 60), 0.05f);
    EXPECT_LT(p.position.y, 0.5f - 0.9f);  // about g t^2 / 2 = 1 unit down
    EXPECT_GT(p.position.y, 0.5f - 1.1f);
    EXPECT_FLOAT_EQ(p.position.x, 0.5f);
    // Particles stay where they were emitted when the system moves.
    go->transform().SetPosition({-1, -1});
    app->Step(1.0 / 60);
    EXPECT_FLOAT_EQ(ps->Particles()[0].position.x, 0.5f);

    // A colour range gives colours between the two ends.
    ps->Clear();
    ps->startColor = Color(1, 0, 0);
    ps->startColorMax = Color(0, 0, 1);
    ps->randomColor = true;
    ps->burstCount = 50;
    ps->Play();
    bool sawRedder = false, sawBluer = false;
    for (const auto& q : ps->Particles()) {
        EXPECT_NEAR(q.color.r + q.color.b, 1.0f, 1e-5f);
        sawRedder |= q.color.r > 0.7f;
        sawBluer |= q.color.b > 0.7f;
    }
    EXPECT_TRUE(sawRedder && sawBluer);
}

TEST_F(EffectsFixture, ParticlesFollowTheirClockAndTheirObject) {
    auto* go = app->GetScene().CreateObject("fx");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->lifetime = {0.5f, 0.5f};
    ps->Clear();
    ps->Play();
    Time::SetTimeScale(0);
    Run(1.0);
    EXPECT_EQ(ps->ParticleCount(), 10);  // frozen with the game
    ps->useUnscaledTime = true;
    Run(0.6);
    EXPECT_EQ(ps->ParticleCount(), 0);
    Time::SetTimeScale(1);

    // Deactivating clears; activating bursts again when playOnEnable is set, not otherwise.
    ps->Play();
    go->SetActive(false);
    EXPECT_EQ(ps->ParticleCount(), 0);
    go->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 10);
    ps->playOnEnable = false;
    go->SetActive(false);
    go->SetActive(true);
    EXPECT_EQ(ps->ParticleCount(), 0);

    // Stop keeps the particles in flight unless asked to clear them.
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->IsPlaying());
    EXPECT_TRUE(ps->IsAlive());
    ps->Stop(true);
    EXPECT_FALSE(ps->IsAlive());

    // Hostile settings stay bounded.
    ps->burstCount = 1000000;
    ps->Play();
    EXPECT_EQ(ps->ParticleCount(), ParticleSystem::kMaxParticles);
}

TEST_F(EffectsFixture, TrailGrowsBehindAMovingObjectAndFades) {
    auto* go = app->GetScene().CreateObject("ball");
    go->transform().SetPosition({-1.5f, 0});
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = 0.4f;
    trail->endWidth = 0.4f;
    trail->startColor = Color(1, 1, 1, 1);
    trail->endColor = Color(1, 1, 1, 0);
    trail->minVertexDistance = 0.02f;
    // Move right at 3 units per second for 0.4 s.
    for (int i = 0; i < 24; ++i) {
        go->transform().Translate({3.0f / 60, 0});
        app->Step(1.0 / 60);
    }
    EXPECT_GT(trail->PointCount(), 15u);
    Pixel nearHead = Renderer::I().ReadPixel(int(100 + (-1.5f + 1.2f) * 50) - 5, 100);
    Pixel nearTail = Renderer::I().ReadPixel(int(100 + -1.5f * 50) + 8, 100);
    EXPECT_GT(nearHead.r, 200);
    EXPECT_GT(nearHead.r, nearTail.r);  // older points are more transparent
    EXPECT_GT(nearTail.r, 0);
    EXPECT_EQ(Renderer::I().ReadPixel(100, 130), (Pixel{0, 0, 0, 255}));  // outside the width

    // Standing still, the points age out and the trail is gone.
    Run(0.6);
    EXPECT_LE(trail->PointCount(), 1u);
    EXPECT_EQ(LitPixels(), 0);

    // Moving again draws again; Clear empties it at once.
    for (int i = 0; i < 10; ++i) {
        go->transform().Translate({-3.0f / 60, 0});
        app->Step(1.0 / 60);
    }
    EXPECT_GT(LitPixels(), 100);
    trail->Clear();
    trail->emitting = false;
    app->Step(1.0 / 60);
    EXPECT_EQ(trail->PointCount(), 0u);
    EXPECT_EQ(LitPixels(), 0);
}

}  // namespace
