/*
 * Drives the tween engine through a headless App and checks what tweens and sequences do to
 * objects, plain variables and callbacks. The easing tests call the curves directly, while the
 * others build tweens, move time forward with Steps or Play and then compare values, callback logs
 * and handle states. Time goes through App::Step, so scaling and frame boundaries take part in
 * each result. Many checks compare floats exactly, which works because the usual step is 1/16 of a
 * second and because a finished tween must land on its precise end value.
 */
#include "engine/tween/Tween.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace engine;

namespace {

// Steps are binary fractions so positions add up exactly.
constexpr double kStep = 1.0 / 16.0;

// Gives each test a fresh App, so tweens left running by one test cannot reach the next. Time
// settings are static and outlive the App, which is why they are put back by hand.
class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        // Raises the limit on a frame's delta so that tests can take steps of 1.0 or 5.0 seconds
        // without having them cut short.
        Time::SetMaximumDeltaTime(100.0f);
    }
    void TearDown() override {
        // The App goes first, while the locals captured by leftover callbacks are already gone. It
        // drops running tweens without calling them.
        app.reset();
        Time::SetMaximumDeltaTime(1.0f / 3.0f);
        Time::SetTimeScale(1.0f);
    }
    // Each iteration is one whole frame, so n also tells how often a running tween updates.
    void Steps(int n, double dt = kStep) {
        for (int i = 0; i < n; ++i) app->Step(dt);
    }
    // Steps until `seconds` of tween time have passed.
    void Play(double seconds) { Steps(int(seconds / kStep + 0.5)); }
    GameObject* Obj(const char* name = "go") { return app->GetScene().CreateObject(name); }

    std::unique_ptr<App> app;
};

// ---- Easing

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOneExactly) {
    // Walks the enum by number, so it relies on Linear being first, InOutBounce last and the
    // values between them having no gaps. A curve added after InOutBounce would not be tested.
    for (int e = int(Ease::Linear); e <= int(Ease::InOutBounce); ++e) {
        SCOPED_TRACE(e);
        // Exact comparison on purpose: a curve that ended at 0.9999 would leave tweened values
        // slightly off their target.
        EXPECT_EQ(Easing::Evaluate(Ease(e), 0.0f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(Ease(e), 1.0f), 1.0f);
        // Progress outside 0..1 is clamped, so -0.5 counts as 0 and 2.0 as 1, even for curves that
        // overshoot in between.
        EXPECT_EQ(Easing::Evaluate(Ease(e), -0.5f), 0.0f);
        EXPECT_EQ(Easing::Evaluate(Ease(e), 2.0f), 1.0f);
        // Continuous near both ends.
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 1e-6f), 0.0f, 0.01f);
        EXPECT_NEAR(Easing::Evaluate(Ease(e), 1.0f - 1e-6f), 1.0f, 0.01f);
    }
}

TEST(EasingTest, KnownMidpoints) {
    // Values worked out by hand from the curve formulas. InOutQuad at 0.25 is 2 * 0.25 * 0.25 =
    // 0.125, and OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75. The symmetric InOut curves pass through
    // 0.5 half way.
    struct Case {
        Ease ease;
        float t, expected;
    } cases[] = {
        {Ease::Linear, 0.3f, 0.3f},      {Ease::InQuad, 0.5f, 0.25f},     {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f}, {Ease::InCubic, 0.5f, 0.125f},   {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},  {Ease::InOutSine, 0.5f, 0.5f},   {Ease::OutSine, 0.5f, 0.70710678f},
        {Ease::InOutExpo, 0.5f, 0.5f},   {Ease::InOutCirc, 0.5f, 0.5f},   {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::InOutBounce, 0.5f, 0.5f}, {Ease::InOutElastic, 0.5f, 0.5f}, {Ease::InOutBack, 0.5f, 0.5f},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(int(c.ease));
        EXPECT_NEAR(Easing::Evaluate(c.ease, c.t), c.expected, 1e-5f);
    }
}

TEST(EasingTest, BackOvershootsAndItsOvershootIsAdjustable) {
    float peak = 0;
    // Samples the inside of the curve at 0.01 to 0.99. The ends are left out because they are
    // pinned to 0 and 1 and say nothing about the swing.
    for (int i = 1; i < 100; ++i) peak = std::max(peak, Easing::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f);  // the classic 10% swing
    float bigger = 0;
    // The optional third argument sets the overshoot, and a larger one must swing further past 1.
    for (int i = 1; i < 100; ++i) bigger = std::max(bigger, Easing::Evaluate(Ease::OutBack, i / 100.0f, 3.0f));
    EXPECT_GT(bigger, peak);
    // No overshoot leaves a plain cubic.
    EXPECT_NEAR(Easing::Evaluate(Ease::OutBack, 0.4f, 0.0f), Easing::Evaluate(Ease::OutCubic, 0.4f), 1e-6f);
    // InBack swings at the start instead, so early progress goes below 0. Callers therefore can't
    // assume that eased progress stays within 0..1.
    EXPECT_LT(Easing::Evaluate(Ease::InBack, 0.2f), 0.0f);
}

// ---- End values

TEST_F(TweenTest, EndValuesAreExactForEveryKindAndEase) {
    // Covers a plain curve, ones that overshoot and one that bounces, since these approach the end
    // from different sides.
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::OutBack, Ease::InOutElastic, Ease::OutBounce}) {
        SCOPED_TRACE(int(ease));
        auto* go = Obj();
        auto* parent = Obj("parent");
        auto* child = app->GetScene().CreateObject("child", parent);
        // The parent is moved, rotated and, further down, scaled while the child's local tweens
        // run. Local targets must still come out exact, which they would not if they went through
        // world space and back.
        parent->transform().SetLocalPosition({0.3f, -0.7f});
        parent->transform().SetLocalRotation(30.0f);
        float f = 0.1f;
        Color c{0.1f, 0.2f, 0.3f, 0.4f};
        Tween::Move(go, {1.1f, -2.3f}, 0.7f).SetEase(ease);
        Tween::LocalMove(child, {0.7f, 0.9f}, 0.7f).SetEase(ease);
        Tween::Scale(parent, {1.3f, 0.3f}, 0.7f).SetEase(ease);
        Tween::LocalRotate(child, 33.3f, 0.7f).SetEase(ease);
        // Getter and setter refer to locals of this loop pass, so the tween has to be finished
        // before the pass ends. The ActiveCount check at the bottom confirms that.
        Tween::To([&] { return f; }, [&](float v) { f = v; }, 0.3f, 0.7f).SetEase(ease);
        Tween::To([&] { return c; }, [&](Color v) { c = v; }, Color{0.9f, 0.7f, 0.11f, 1.0f}, 0.7f).SetEase(ease);
        // 0.7 is not a multiple of the step: the tweens end on the 12th step, at 0.75, and must
        // not carry the extra 0.05 into the value.
        Play(1.0);
        // EXPECT_EQ and not a tolerance: start + (end - start) * 1 can miss the end by a rounding
        // error in float, so the end value itself has to be what gets written.
        EXPECT_EQ(go->transform().Position(), Vec2(1.1f, -2.3f));
        EXPECT_EQ(child->transform().LocalPosition(), Vec2(0.7f, 0.9f));
        EXPECT_EQ(parent->transform().LocalScale(), Vec2(1.3f, 0.3f));
        EXPECT_EQ(child->transform().LocalRotation(), 33.3f);
        EXPECT_EQ(f, 0.3f);
        // The extra parentheses keep the macro from splitting the braces at their commas.
        EXPECT_EQ(c, (Color{0.9f, 0.7f, 0.11f, 1.0f}));
        EXPECT_EQ(Tweens::ActiveCount(), 0);
    }
}

TEST_F(TweenTest, ProgressFollowsTheEaseAndTheStartValueIsReadWhenTheTweenStarts) {
    auto* go = Obj();
    go->transform().SetPosition({2, 0});
    // Creating the tween does not fix its start. Had it kept x = 2 from here, a quarter of the way
    // to 4 would be 2.5 and not the 1.0 expected below.
    auto t = Tween::Move(go, {4, 0}, 1.0f).SetEase(Ease::Linear);
    go->transform().SetPosition({0, 0});  // before the first update: this is the start
    Play(0.25);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 1.0f);
    // Elapsed counts the four steps of 1/16 as a double, without rounding error.
    EXPECT_DOUBLE_EQ(t.Elapsed(), 0.25);
    Play(0.25);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 2.0f);
}

TEST_F(TweenTest, WorldMoveUnderATransformedParent) {
    auto* parent = Obj("parent");
    parent->transform().SetLocalPosition({10, 0});
    parent->transform().SetLocalScale(2.0f);
    auto* child = app->GetScene().CreateObject("child", parent);
    // Move takes a world position, which has to be turned into the parent's space: x becomes (14 -
    // 10) / 2 = 2, as the local check below shows.
    Tween::Move(child, {14, 6}, 0.5f);
    Play(0.5);
    EXPECT_NEAR(child->transform().Position().x, 14.0f, 1e-5f);
    EXPECT_NEAR(child->transform().Position().y, 6.0f, 1e-5f);
    EXPECT_NEAR(child->transform().LocalPosition().x, 2.0f, 1e-5f);
}

TEST_F(TweenTest, ValueTweensHandEveryStepToTheCallback) {
    std::vector<float> seen;
    Tweens::Value(10.0f, 20.0f, 0.25f, [&](float v) { seen.push_back(v); }).SetEase(Ease::Linear);
    Play(0.5);
    // Four steps of 1/16 cover the 0.25 seconds, each adding 2.5. The start value 10 is not handed
    // out, and the four further steps after the end bring no more calls.
    EXPECT_EQ(seen, (std::vector<float>{12.5f, 15.0f, 17.5f, 20.0f}));
    Vec2 last;
    // Runs with the default ease, so just the final value is compared.
    Tweens::Value(Vec2{0, 0}, Vec2{2, 4}, 0.25f, [&](Vec2 v) { last = v; });
    Play(0.25);
    EXPECT_EQ(last, Vec2(2, 4));
}

// ---- Loops

TEST_F(TweenTest, LoopsRestartAndYoyoCountsAndFinalValues) {
    // One row per loop setup. After 1.5 seconds a single loop is over and holds 10, a restarted
    // one is half way up at 5, and a yoyo one is half way back down, also at 5. An even number of
    // yoyo loops ends at the start value 0.
    struct Case {
        int loops;
        LoopType type;
        float finalValue;
        float afterOneAndAHalf;  // value after 1.5 loop durations (linear)
    } cases[] = {
        {1, LoopType::Restart, 10, 10},   {3, LoopType::Restart, 10, 5}, {2, LoopType::Yoyo, 0, 5},
        {3, LoopType::Yoyo, 10, 5},       {4, LoopType::Yoyo, 0, 5},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << (c.type == LoopType::Yoyo ? " yoyo" : " restart"));
        float v = 0;
        int steps = 0, completes = 0;
        // The getter returns the variable that the tween itself changes, so the start must be read
        // once and kept. If a restart read it again, the second loop would run from 10 to 10 and
        // give 10 at 1.5 seconds.
        auto t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 10.0f, 1.0f)
                     .SetEase(Ease::Linear)
                     .SetLoops(c.loops, c.type)
                     .OnStepComplete([&] { ++steps; })
                     .OnComplete([&] { ++completes; });
        Play(1.5);
        EXPECT_FLOAT_EQ(v, c.afterOneAndAHalf);
        // Plays well past the end, so a callback or a loop too many would show in the counts.
        Play(c.loops);
        EXPECT_EQ(v, c.finalValue);
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(t.CompletedLoops(), c.loops);
        // OnStepComplete runs at the end of each loop, OnComplete once after the last.
        EXPECT_EQ(completes, 1);
        EXPECT_FALSE(t.IsActive());
    }
}

TEST_F(TweenTest, YoyoMirrorsTheEaseOnTheWayBack) {
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::InQuad).SetLoops(2, LoopType::Yoyo);
    // InQuad at 0.25 is 0.25 * 0.25 = 0.0625.
    Play(0.25);
    EXPECT_FLOAT_EQ(v, 0.0625f);
    // The way back runs the same curve in reverse. Easing the backward loop afresh would give 1 -
    // 0.75 * 0.75 = 0.4375 here.
    Play(1.5);  // 0.75 into the backward half: raw progress 0.25
    EXPECT_FLOAT_EQ(v, 0.0625f);
}

TEST_F(TweenTest, EndlessLoopsKeepGoingUntilKilled) {
    float v = 0;
    int steps = 0;
    auto t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f)
                 .SetLoops(-1, LoopType::Yoyo)
                 .OnStepComplete([&] { ++steps; });
    Play(10.0);
    EXPECT_TRUE(t.IsActive());
    // 10 seconds hold 40 loops of 0.25, and the last one ends exactly on the final step, so it
    // counts.
    EXPECT_EQ(steps, 40);
    t.Kill();
    Play(1.0);
    EXPECT_EQ(steps, 40);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, SeveralLoopsInOneFrameEachReportTheirEnd) {
    float v = 0;
    int steps = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f).SetLoops(5).OnStepComplete([&] { ++steps; });
    // One frame of 1.0 spans four loops of 0.25. Each must be reported, not just the fact that
    // some loop ended.
    app->Step(1.0);
    EXPECT_EQ(steps, 4);
    // There is time for four more loops but just one is left, so the rest of the frame is dropped
    // and the count stops at 5.
    app->Step(1.0);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(v, 1.0f);
}

// ---- Delay, speed, relative, from

TEST_F(TweenTest, DelayHoldsTheStartAndOnStartComesAfterIt) {
    float v = 5;
    bool started = false;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 0.0f, 0.5f)
        .SetDelay(0.5f)
        .SetEase(Ease::Linear)
        .OnStart([&] { started = true; });
    // Seven steps, one short of the 0.5 delay: neither the callback nor the setter may have had an
    // effect.
    Play(0.4375);
    EXPECT_FALSE(started);
    EXPECT_EQ(v, 5.0f);
    Play(0.3125);  // 0.25 past the delay
    EXPECT_TRUE(started);
    // 0.25 of the 0.5 seconds have run, so the value is half way from 5 to 0. Time past the delay
    // within a frame counts towards the tween.
    EXPECT_FLOAT_EQ(v, 2.5f);
}

TEST_F(TweenTest, SpeedBasedReadsTheDurationAsUnitsPerSecond) {
    auto* go = Obj();
    // Here 5.0 is a speed. The distance of 10 units gives 10 / 5 = 2 seconds.
    auto t = Tween::Move(go, {10, 0}, 5.0f).SetSpeedBased().SetEase(Ease::Linear);
    Play(1.0);
    // Read after playing has begun, because the length depends on the start position, which is
    // taken when the tween starts.
    EXPECT_FLOAT_EQ(t.Duration(), 2.0f);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 5.0f);
    Play(1.0);
    EXPECT_EQ(go->transform().Position().x, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, RelativeAndFrom) {
    auto* a = Obj("a");
    a->transform().SetPosition({2, 1});
    // Relative adds the given value to the start: (2, 1) + (1, -1) = (3, 0).
    Tween::Move(a, {1, -1}, 0.5f).SetRelative();
    auto* b = Obj("b");
    b->transform().SetPosition({3, 3});
    // From swaps the ends: the object jumps to (5, 0) and travels back to (3, 3), where it stood.
    Tween::Move(b, {5, 0}, 0.5f).From();
    EXPECT_EQ(b->transform().Position(), Vec2(5, 0));  // put at the from value at once
    auto* c = Obj("c");
    c->transform().SetLocalRotation(90);
    // Both together: the offset is added to the current angle first, 90 + 45 = 135, and the tween
    // then runs from there back to 90. SetRelative comes before From because From places the
    // object at once.
    Tween::LocalRotate(c, 45, 0.5f).SetRelative().From();  // from 135 back to 90
    EXPECT_EQ(c->transform().LocalRotation(), 135.0f);
    Play(0.25);
    // Half way through, b is strictly between its two ends, which shows that it really travels
    // back and does not just jump.
    EXPECT_GT(b->transform().Position().x, 3.0f);
    EXPECT_LT(b->transform().Position().x, 5.0f);
    Play(0.5);
    EXPECT_EQ(a->transform().Position(), Vec2(3, 0));
    EXPECT_EQ(b->transform().Position(), Vec2(3, 3));
    EXPECT_EQ(c->transform().LocalRotation(), 90.0f);
}

// ---- Kill, complete, pause

TEST_F(TweenTest, KillByTargetAndById) {
    auto* a = Obj("a");
    auto* b = Obj("b");
    int kills = 0;
    // Two tweens share the target a but just one has an OnKill, so the kill count below is 1 while
    // Kill(a) returns 2.
    Tween::Move(a, {10, 0}, 1.0f).OnKill([&] { ++kills; });
    Tween::Scale(a, 3.0f, 1.0f);
    Tween::Move(b, {10, 0}, 1.0f).SetId("fly");
    float f = 0, g = 0;
    // Ids may be numbers or strings. The tweens of f and g are alike except for the id, so f
    // standing still while g moves on shows that the id alone picks the tween.
    Tween::To([&] { return f; }, [&](float v) { f = v; }, 1.0f, 1.0f).SetId(7);
    Tween::To([&] { return g; }, [&](float v) { g = v; }, 1.0f, 1.0f).SetId(8);
    Play(0.25);
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_EQ(kills, 1);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    // A plain kill leaves the object where it is, neither rewound nor sent to the end. The stored
    // position is compared again after more time has passed.
    Vec2 aAt = a->transform().Position();
    EXPECT_EQ(Tweens::KillById(7), 1);
    float fAt = f;
    Play(0.25);
    EXPECT_EQ(a->transform().Position(), aAt);
    EXPECT_EQ(f, fAt);
    EXPECT_GT(g, fAt);
    // Passing true finishes the tween before removing it, so b lands on (10, 0) from half way.
    EXPECT_EQ(Tweens::KillById("fly", true), 1);  // completing: lands on the end
    EXPECT_EQ(b->transform().Position(), Vec2(10, 0));
    EXPECT_EQ(Tweens::KillById("nothing"), 0);
    // One tween is left at this point, the one with id 8.
    EXPECT_EQ(Tweens::KillAll(), 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, CompleteJumpsToTheEndAndRunsCallbacksOnce) {
    float v = 0;
    std::vector<std::string> log;
    auto t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 4.0f, 1.0f)
                 .SetDelay(1.0f)
                 .SetLoops(3, LoopType::Yoyo)
                 .OnStart([&] { log.push_back("start"); })
                 .OnStepComplete([&] { log.push_back("step"); })
                 .OnComplete([&] { log.push_back("complete"); })
                 .OnKill([&] { log.push_back("kill"); });
    Play(0.25);  // still in the delay
    // Completing has to make up for what was skipped: OnStart although the delay is not over, one
    // step per loop, then complete and kill. Three yoyo loops run up, down and up, so the value
    // ends at 4.
    t.Complete();
    EXPECT_EQ(v, 4.0f);
    EXPECT_EQ(log, (std::vector<std::string>{"start", "step", "step", "step", "complete", "kill"}));
    EXPECT_FALSE(t.IsActive());
    // The handle still answers after the tween has left the active list, and it tells a completed
    // tween from a running one.
    EXPECT_TRUE(t.IsComplete());
    // Completing or killing an ended tween does nothing, so the log must stay at its six entries.
    t.Complete();
    t.Kill();
    Play(1.0);
    EXPECT_EQ(log.size(), 6u);
}

TEST_F(TweenTest, CompleteOnAnEndlessTweenFinishesItsCurrentLoop) {
    float v = 0;
    auto t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    Play(1.25);  // in the second (backward) loop
    // With no last loop to jump to, the running one is finished. That is the second, which goes
    // backward, so the value ends at 0 and two loops are counted.
    t.Complete();
    EXPECT_EQ(v, 0.0f);
    EXPECT_EQ(t.CompletedLoops(), 2);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, PausePlayAndToggle) {
    float v = 0;
    auto t = Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f).SetEase(Ease::Linear).SetId("p");
    Play(0.25);
    t.Pause();
    // Paused and ended are different states: a paused tween stops playing but stays active and can
    // go on.
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    // Time that passes during a pause is lost to the tween. In total it gets three stretches of
    // 0.25 and ends at 0.75.
    Play(0.5);
    EXPECT_FLOAT_EQ(v, 0.25f);
    t.TogglePause();
    Play(0.25);
    EXPECT_FLOAT_EQ(v, 0.5f);
    // The calls by id return how many tweens they touched.
    EXPECT_EQ(Tweens::PauseById("p"), 1);
    Play(0.25);
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(Tweens::TogglePauseById("p"), 1);
    Play(0.25);
    EXPECT_FLOAT_EQ(v, 0.75f);
}

TEST_F(TweenTest, HandlesStaySafeAfterTheTweenEnds) {
    Tweener t = Tween::Value(0.0f, 1.0f, 0.1f, [](float) {});
    Play(0.25);
    EXPECT_FALSE(t.IsActive());
    // Setters on an ended tween still return a handle, so the chain works but changes nothing. A
    // late SetLoops must not revive it, and the new OnComplete must not run.
    t.SetEase(Ease::InBack).SetLoops(3).OnComplete([] { FAIL(); }).Kill();
    t.Pause();
    t.Play();
    t.Complete();
    Play(0.25);
    // A handle made without a tween accepts the same calls, so callers need not test it first.
    Tweener empty;
    EXPECT_FALSE(empty.IsValid());
    empty.SetDelay(1).Kill(true);
    EXPECT_FALSE(empty.IsActive());
}

TEST_F(TweenTest, ACallbackHoldingItsOwnHandleIsFreedWhenTheTweenEnds) {
    auto token = std::make_shared<int>(1);
    std::weak_ptr<int> watch = token;
    {
        Tweener t = Tween::Value(0.0f, 1.0f, 0.25f, [](float) {});
        // The callback holds a handle to the tween that owns the callback, which is a circle of
        // ownership. It is broken only if the tween lets go of its callbacks when it ends, and the
        // token shows whether that happened.
        t.OnComplete([t, token]() mutable { t.SetEase(Ease::Linear); });
    }
    // Drops the test's own reference. From here on just the callback's copy keeps the token alive.
    token.reset();
    EXPECT_FALSE(watch.expired());
    Play(0.5);
    EXPECT_TRUE(watch.expired());
}

// ---- Callbacks that kill or make tweens

TEST_F(TweenTest, KillingFromInsideCallbacksIsSafe) {
    float a = 0, b = 0;
    int bUpdates = 0;
    Tweener tb = Tween::To([&] { return b; }, [&](float v) { b = v; }, 1.0f, 1.0f).OnUpdate([&] { ++bUpdates; });
    // Declared before it is assigned, so that the lambda can refer to the handle of the very tween
    // it belongs to.
    Tweener ta;
    ta = Tween::To([&] { return a; }, [&](float v) { a = v; }, 1.0f, 1.0f).OnUpdate([&] {
        // Waits until the tween is under way, so the kills happen in the middle of the engine's
        // walk over its running tweens. That walk has to cope with entries that end under it,
        // including the current one.
        if (a > 0.3f) {
            ta.Kill();  // itself
            tb.Kill();  // another, later in this frame's list
            Tweens::KillAll();
        }
    });
    Play(2.0);
    EXPECT_FALSE(ta.IsActive());
    EXPECT_FALSE(tb.IsActive());
    // The value stopped part way: the kill neither finished the tween nor let it run on.
    EXPECT_LT(a, 1.0f);
    EXPECT_LT(bUpdates, 32);
}

TEST_F(TweenTest, ATweenMadeInACallbackStartsCleanlyNextFrame) {
    auto* go = Obj();
    Vec2 atSecondStart{-1, -1};
    int frameOfComplete = -1;
    // Kept outside the lambda so the handle lives on after the callback returns.
    Tweener second;
    Tween::Move(go, {1, 0}, 0.25f).OnComplete([&] {
        frameOfComplete = int(Time::FrameCount());
        second = Tween::Move(go, {1, 1}, 0.25f).SetEase(Ease::Linear).OnStart([&] {
            atSecondStart = go->transform().Position();
        });
    });
    Play(0.25);
    // Four steps of 1/16 make up the 0.25 seconds, so the tween completes in the fourth frame of
    // this App.
    EXPECT_EQ(frameOfComplete, 4);
    EXPECT_EQ(go->transform().Position(), Vec2(1, 0));  // nothing moved in the frame it was made
    Steps(1);
    // The new tween reads its start from the finished end value (1, 0), not from a position of the
    // frame before.
    EXPECT_EQ(atSecondStart, Vec2(1, 0));
    // One step of 1/16 is a quarter of 0.25 seconds. The new tween gets this frame's time but none
    // from the frame in which it was made.
    EXPECT_FLOAT_EQ(go->transform().Position().y, 0.25f);
    Play(0.25);
    EXPECT_EQ(go->transform().Position(), Vec2(1, 1));
}

// ---- Time

TEST_F(TweenTest, UnscaledTweensRunAtTimeScaleZeroWhileScaledOnesFreeze) {
    float scaled = 0, unscaled = 0;
    Tween::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 0.5f);
    // SetUpdate(true) makes the tween follow unscaled time, as a pause menu needs while the game
    // stands still.
    Tween::To([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 0.5f).SetUpdate(true);
    Time::SetTimeScale(0.0f);
    Play(1.0);
    // Exactly 0 after 16 frames: the scaled tween was held back, not merely slowed down.
    EXPECT_EQ(scaled, 0.0f);
    EXPECT_EQ(unscaled, 1.0f);
    Time::SetTimeScale(2.0f);
    // At scale 2, 0.25 real seconds are 0.5 tween seconds, exactly the whole duration.
    Play(0.25);
    EXPECT_EQ(scaled, 1.0f);
}

// ---- Destroyed targets

TEST_F(TweenTest, ADestroyedTargetStopsItsTweenSilently) {
    auto* go = Obj();
    int calls = 0;
    auto t = Tween::Move(go, {5, 5}, 1.0f).OnComplete([&] { ++calls; }).OnKill([&] { ++calls; });
    struct Fader : Component {
        float alpha = 1;
    };
    auto* holder = Obj("holder");
    auto* fader = holder->AddComponent<Fader>();
    // The lambdas keep a plain pointer to the component, so the tween can't know by itself when
    // that pointer goes bad. Naming the component as the target ties the tween to its life, and it
    // must stop before it calls them again.
    auto f = Tween::To(
        fader, [fader] { return fader->alpha; }, [fader](float a) { fader->alpha = a; }, 0.0f, 1.0f);
    Play(0.25);
    // Destroys an object in one case and a single component in the other. Both kinds of target
    // have to end their tween.
    app->GetScene().Destroy(go);
    app->GetScene().Destroy(fader);
    Play(2.0);
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(f.IsActive());
    // Neither OnComplete nor OnKill runs, since such callbacks may well use the target that is
    // gone.
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, TweensOnANullObjectAreEmpty) {
    // Starts capturing before the call, or the warning would be missed.
    LogCapture capture;
    // The result is an empty handle, so chaining SetEase on it is allowed.
    auto t = Tween::Move(nullptr, {1, 1}, 1.0f).SetEase(Ease::OutBack);
    EXPECT_FALSE(t.IsValid());
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "no object"));
}

// ---- Paths

TEST_F(TweenTest, PathWaypointsAreReportedInOrderExactlyOnce) {
    // Three frame lengths: many small steps, one that doesn't divide the duration, and one that
    // covers the whole path at once and has to report four points in a single frame.
    for (double dt : {1.0 / 64.0, 0.3, 5.0}) {
        for (PathType type : {PathType::Linear, PathType::CatmullRom}) {
            SCOPED_TRACE(testing::Message() << dt << " " << int(type));
            auto* go = Obj();
            std::vector<int> reached;
            // OutBack passes the end and comes back, so progress crosses waypoints near the end
            // more than once. Index 0 is the first listed point, not the object's own position.
            Tween::Path(go, {{1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1.0f, type)
                .SetEase(Ease::OutBack)
                .OnWaypoint([&](int i) { reached.push_back(i); });
            for (double t = 0; t < 1.2; t += dt) app->Step(dt);
            EXPECT_EQ(reached, (std::vector<int>{0, 1, 2, 3}));
            EXPECT_EQ(go->transform().Position(), Vec2(0, 0));
        }
    }
}

TEST_F(TweenTest, LinearPathMovesAtConstantSpeedAlongTheLegs) {
    auto* go = Obj();
    go->transform().SetPosition({0, 0});
    std::vector<std::pair<int, Vec2>> hits;
    // The legs are 3 and 1 units long, so 4 seconds give one unit per second on both. Splitting
    // the time evenly between the legs would put x at 1.5 after the first second.
    Tween::Path(go, {{3, 0}, {3, 1}}, 4.0f)
        .SetEase(Ease::Linear)
        .OnWaypoint([&](int i) { hits.push_back({i, go->transform().Position()}); });
    Play(1.0);  // 1 of 4 units
    EXPECT_NEAR(go->transform().Position().x, 1.0f, 1e-5f);
    Play(2.5);  // 3.5 units: half way up the second leg
    EXPECT_NEAR(go->transform().Position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(go->transform().Position().y, 0.5f, 1e-5f);
    // Stops the test if no hit came in, since hits[0] is read next. The second waypoint at 4
    // seconds has not been reached yet.
    ASSERT_EQ(hits.size(), 1u);
    // The object has already been moved when the callback runs, so the callback sees it at the
    // waypoint.
    EXPECT_NEAR(hits[0].second.x, 3.0f, 1e-5f);
    EXPECT_NEAR(hits[0].second.y, 0.0f, 1e-5f);
}

TEST_F(TweenTest, CatmullRomPathIsSmoothAndPassesTheWaypoints) {
    auto* go = Obj();
    std::vector<Vec2> at;
    Tween::Path(go, {{2, 2}, {4, 0}}, 1.0f, PathType::CatmullRom)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { at.push_back(go->transform().Position()); });
    // 64 frames fill the one second exactly, with one update each, the last one included.
    Steps(64, 1.0 / 64.0);
    ASSERT_EQ(at.size(), 64u);
    // Near the middle it passes (2, 2) and bulges above the straight legs elsewhere.
    float best = 1e9f;
    for (Vec2 p : at) best = std::min(best, Vec2::Distance(p, {2, 2}));
    EXPECT_LT(best, 0.1f);
    // Sample 16 lies about a quarter of the way along, in the middle of the first leg.
    EXPECT_GT(at[16].y, at[16].x);  // above the leg y = x
    EXPECT_EQ(at.back(), Vec2(4, 0));
}

TEST_F(TweenTest, SpeedBasedRelativeLocalPath) {
    auto* parent = Obj("p");
    parent->transform().SetLocalPosition({100, 100});
    auto* go = app->GetScene().CreateObject("c", parent);
    go->transform().SetLocalPosition({1, 1});
    // The points are offsets from the local start (1, 1), so the path goes to (4, 1) and then (4,
    // 5). Its length is 3 + 4 = 7 units, which takes 1 second at speed 7. The parent's position of
    // 100 must not enter into it.
    auto t = Tween::LocalPath(go, {{3, 0}, {3, 4}}, 7.0f).SetRelative().SetSpeedBased().SetEase(Ease::Linear);
    Play(0.5);
    EXPECT_FLOAT_EQ(t.Duration(), 1.0f);
    Play(0.5);
    EXPECT_EQ(go->transform().LocalPosition(), Vec2(4, 5));
}

// ---- Sequences

TEST_F(TweenTest, SequenceTimingWithAppendsJoinsInsertsCallbacksAndIntervals) {
    std::vector<std::pair<std::string, double>> log;
    // Returns a callback that logs its name with the time of the frame. The name is copied since
    // the parameter is gone by the time it runs, while the log is shared by reference.
    auto note = [&](std::string what) { return [&log, what] { log.push_back({what, Time::TimeSinceStart()}); }; };
    float a = 0, b = 0, c = 0;
    auto tweenOf = [&](float& v, std::string name) {
        return Tween::To([&v] { return v; }, [&v](float x) { v = x; }, 1.0f, 0.5f)
            .SetEase(Ease::Linear)
            .OnStart(note(name + " start"))
            .OnComplete(note(name + " end"));
    };
    // Append places an item at the current end, Join beside the item appended last, and Insert at
    // a given time. PrependInterval shifts what is already there, so cb0 moves from 0.25 to 0.375
    // and the end from 1.25 to 1.375.
    auto seq = Sequence::Create();
    seq.Append(tweenOf(a, "a"))                 // 0.0 .. 0.5
        .AppendCallback(note("cb1"))            // 0.5
        .AppendInterval(0.25f)                  // 0.5 .. 0.75
        .Append(tweenOf(b, "b"))                // 0.75 .. 1.25
        .Join(tweenOf(c, "c"))                  // 0.75 .. 1.25
        .InsertCallback(0.25f, note("cb0"))     // 0.25
        .PrependInterval(0.125f)                // everything 0.125 later
        .OnComplete(note("seq end"));
    Play(2.0);
    // Each time is a multiple of 1/16, so the event falls on a frame and the logged frame time
    // equals the event time. Events at the same time keep the order they were added in, such as "a
    // end" before "cb1" at 0.625.
    const std::vector<std::pair<std::string, double>> expected = {
        {"a start", 0.125}, {"cb0", 0.375}, {"a end", 0.625}, {"cb1", 0.625}, {"b start", 0.875},
        {"c start", 0.875}, {"b end", 1.375}, {"c end", 1.375}, {"seq end", 1.375},
    };
    // Must hold before the loop, which indexes both lists by the size of one.
    ASSERT_EQ(log.size(), expected.size());
    for (size_t i = 0; i < log.size(); ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_DOUBLE_EQ(log[i].second, expected[i].second) << log[i].first;
    }
    EXPECT_EQ(a, 1.0f);
    EXPECT_EQ(b, 1.0f);
    EXPECT_EQ(c, 1.0f);
    EXPECT_FLOAT_EQ(seq.Duration(), 1.375f);
}

TEST_F(TweenTest, OneBigFrameStillFiresSequenceEventsInTimeOrder) {
    std::vector<std::string> log;
    auto seq = Sequence::Create();
    // The items are added out of time order: callback at 0.5, t2 ending at 0.25 + 0.5 = 0.75, t1
    // ending at 1.0. The last callback also sits at 1.0, because t2 ends earlier and does not
    // lengthen the sequence.
    seq.Append(Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}).OnComplete([&] { log.push_back("t1 end"); }))
        .InsertCallback(0.5f, [&] { log.push_back("cb 0.5"); })
        .Insert(0.25f, Tween::Value(0.0f, 1.0f, 0.5f, [](float) {}).OnComplete([&] { log.push_back("t2 end"); }))
        .AppendCallback([&] { log.push_back("cb 1.0"); });
    // A single frame covers it all, so the order comes from the sequence's own timeline and not
    // from separate frames.
    app->Step(5.0);
    EXPECT_EQ(log, (std::vector<std::string>{"cb 0.5", "t2 end", "t1 end", "cb 1.0"}));
}

TEST_F(TweenTest, SequencedMovesChainFromWhereThePreviousEnded) {
    auto* go = Obj();
    auto seq = Sequence::Create();
    // The callback moves the object between the two tweens. The second must take its start when
    // its turn comes, so the relative move runs from (5, 5) to (5, 6) and is at 5.5 half way.
    seq.Append(Tween::Move(go, {1, 0}, 0.5f))
        .AppendCallback([go] { go->transform().SetPosition({5, 5}); })
        .Append(Tween::Move(go, {0, 1}, 0.5f).SetRelative().SetEase(Ease::Linear));
    Play(0.75);
    EXPECT_FLOAT_EQ(go->transform().Position().x, 5.0f);
    EXPECT_FLOAT_EQ(go->transform().Position().y, 5.5f);
    Play(0.5);
    EXPECT_EQ(go->transform().Position(), Vec2(5, 6));
}

TEST_F(TweenTest, SequenceLoopsRewindTheirTweensAndRepeatCallbacks) {
    float v = 0;
    int ticks = 0, ends = 0, steps = 0;
    auto seq = Sequence::Create();
    seq.Append(Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .AppendCallback([&] { ++ticks; })
        .SetLoops(3)
        .OnStepComplete([&] { ++steps; })
        .OnComplete([&] { ++ends; });
    Play(0.75);  // into the second loop
    // Half way through the second loop. Without a rewind the inner tween would still be at 1 from
    // the first.
    EXPECT_FLOAT_EQ(v, 0.5f);
    EXPECT_EQ(ticks, 1);
    Play(1.0);
    // The callback sits at the very end of the loop and still runs once in each of the three.
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(v, 1.0f);
}

TEST_F(TweenTest, YoyoSequencePlaysBackwardsWithoutRepeatingCallbacks) {
    float v = 0;
    int ticks = 0;
    auto seq = Sequence::Create();
    seq.Append(Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear))
        .InsertCallback(0.25f, [&] { ++ticks; })
        .SetLoops(2, LoopType::Yoyo);
    // 0.125 into the backward loop leaves the timeline at 0.5 - 0.125 = 0.375, which is 0.75 of
    // the tween.
    Play(0.625);
    EXPECT_FLOAT_EQ(v, 0.75f);
    Play(0.375);
    EXPECT_EQ(v, 0.0f);
    // The way back passes 0.25 again, but callbacks run on the forward pass alone.
    EXPECT_EQ(ticks, 1);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, NestedSequencesWithDelaysAndLoops) {
    std::vector<std::string> log;
    float x = 0, y = 0;
    auto inner = Sequence::Create();
    inner.Append(Tween::To([&] { return x; }, [&](float v) { x = v; }, 1.0f, 0.25f))
        .AppendCallback([&] { log.push_back("inner " + std::to_string(Time::TimeSinceStart())); })
        .SetLoops(2);
    auto outer = Sequence::Create();
    outer.AppendCallback([&] { log.push_back("outer start"); })
        .Append(inner)  // 0 .. 0.5
        .Append(Tween::To([&] { return y; }, [&](float v) { y = v; }, 2.0f, 0.25f).SetDelay(0.25f))  // 0.5 .. 1.0
        .SetDelay(0.5f);
    Play(0.4375);
    // The delay holds back even a callback placed at time 0.
    EXPECT_TRUE(log.empty());
    Play(0.0625);
    EXPECT_EQ(log, (std::vector<std::string>{"outer start"}));
    Play(0.5);
    // The times appear with six decimals because std::to_string prints them that way.
    EXPECT_EQ(log, (std::vector<std::string>{"outer start", "inner 0.750000", "inner 1.000000"}));
    EXPECT_EQ(x, 1.0f);
    // The inner part is over, but the tween's own delay of 0.25 counts as part of its place in the
    // sequence, so y has not moved yet.
    EXPECT_EQ(y, 0.0f);
    Play(0.5);
    EXPECT_EQ(y, 2.0f);
    EXPECT_FALSE(outer.IsActive());
    EXPECT_FALSE(inner.IsActive());
}

TEST_F(TweenTest, SequenceMisuseIsRefusedWithAWarning) {
    // The capture gathers the warnings of the whole test, so each check looks for a different
    // piece of text.
    LogCapture capture;
    auto t = Tween::Value(0.0f, 1.0f, 1.0f, [](float) {});
    auto s1 = Sequence::Create();
    auto s2 = Sequence::Create();
    s1.Append(t);
    s2.Append(t);  // already owned
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "another sequence"));
    s1.Append(s1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "itself"));
    // A tween inside a sequence can't be killed through its own handle. The call is refused and
    // the tween stays active.
    t.Kill();
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "control the sequence"));
    EXPECT_TRUE(t.IsActive());
    // A sequence can't place anything after an item without end, so this draws a warning. The
    // tween must not go on looping by itself either, as the check after Play shows.
    auto endless = Tween::Value(0.0f, 1.0f, 0.25f, [](float) {}).SetLoops(-1);
    s2.Append(endless);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "endless"));
    Play(0.5);
    EXPECT_FALSE(endless.IsActive());
    s1.Append(Tween::Value(0.0f, 1.0f, 1.0f, [](float) {}));  // s1 is playing now
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "already started"));
    // The length is still that of the first tween, so the late append was refused and not merely
    // warned about.
    EXPECT_FLOAT_EQ(s1.Duration(), 1.0f);
}

TEST_F(TweenTest, KillingASequenceFromItsOwnCallbackStopsTheRest) {
    int after = 0;
    Sequence seq = Sequence::Create();
    // Two callbacks share time 0, so the kill in the first must hold back the second within the
    // same frame, along with the tween after it.
    seq.AppendCallback([&] { seq.Kill(); })
        .AppendCallback([&] { ++after; })
        .Append(Tween::Value(0.0f, 1.0f, 0.5f, [&](float) { ++after; }));
    Play(1.0);
    EXPECT_EQ(after, 0);
    EXPECT_FALSE(seq.IsActive());
}

TEST_F(TweenTest, ASequenceTargetOrIdControlsItWhole) {
    auto* go = Obj();
    float v = 0;
    auto seq = Sequence::Create();
    // Target and id sit on the sequence, while the tween inside has neither. Calls by object or id
    // reach the sequence and act on its whole content.
    seq.Append(Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f)).SetTarget(go).SetId(3);
    Play(0.25);
    EXPECT_TRUE(Tweens::IsTweening(go));
    // Counts 1 for the sequence and not one per item. Nothing with id 3 is left for the kill that
    // follows.
    EXPECT_EQ(Tweens::Complete(go), 1);
    EXPECT_EQ(v, 1.0f);
    EXPECT_EQ(Tweens::KillById(3), 0);
}

TEST_F(TweenTest, TheAppShutdownDropsEveryTween) {
    // The OnKill fails the test if it runs. Shutdown drops tweens without it, as callbacks could
    // touch things that are already gone.
    Tween::Value(0.0f, 1.0f, 10.0f, [](float) {}).OnKill([] { FAIL() << "no callbacks at shutdown"; });
    Play(0.25);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    app.reset();
    // Asked while no App exists, so the count must work without one.
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    AppOptions o;
    o.headless = true;
    // A second App in the same process has to pick up tweens again, with nothing left over from
    // the first.
    app = std::make_unique<App>(o);
    float v = 0;
    Tween::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f);
    Play(0.25);
    EXPECT_EQ(v, 1.0f);  // the new app drives tweens, once per frame
}

}  // namespace
