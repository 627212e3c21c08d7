// Tweens built from ValueTween settings: ends, relative ends, delays, speed, the loop kinds, and
// unscaled time.

#include "tests/framework/widgets/WidgetFixture.h"

#include "framework/widgets/ValueTween.h"

#include <vector>

namespace widgettest {
namespace {

using game::eLoopType;
using game::ValueTween;

class ValueTweenTest : public WidgetFixture {};

struct Sample {
    double at;  // seconds after the tween was made
    float value;
};

struct Case {
    const char* name;
    ValueTween settings;
    float start;
    std::vector<Sample> samples;
    bool completes;  // by the last sample
};

ValueTween Settings(float end, float duration, eLoopType loop = eLoopType::Restart, int times = 1,
                    bool relative = false, float delay = 0, bool speed = false, bool endless = false) {
    ValueTween v;
    v.fEnd = end;
    v.duration = duration;
    v.ease = engine::Ease::Linear;
    v.loopType = loop;
    v.TimeToPlay = times;
    v.isRelative = relative;
    v.delay = delay;
    v.isSpeedBased = speed;
    v.isLoop = endless;
    return v;
}

TEST_F(ValueTweenTest, SettingsShapeTheTween) {
    const Case cases[] = {
        {"plain", Settings(1, 1), 0, {{0.5, 0.5f}, {1.1, 1}}, true},
        {"relative", Settings(1, 1, eLoopType::Restart, 1, true), 3, {{0.5, 3.5f}, {1.1, 4}}, true},
        {"delay", Settings(1, 1, eLoopType::Restart, 1, false, 0.5f), 0, {{0.4, 0}, {1.0, 0.5f}, {1.6, 1}}, true},
        {"speed based", Settings(10, 5, eLoopType::Restart, 1, false, 0, true), 0, {{1.0, 5}, {2.1, 10}}, true},
        {"three restarts", Settings(1, 1, eLoopType::Restart, 3), 0, {{1.5, 0.5f}, {2.5, 0.5f}, {3.1, 1}}, true},
        {"there and back", Settings(1, 1, eLoopType::Yoyo, 2), 0, {{0.5, 0.5f}, {1.25, 0.75f}, {2.1, 0}}, true},
        {"incremental", Settings(1, 1, eLoopType::Incremental, 3), 0, {{0.5, 0.5f}, {1.5, 1.5f}, {2.5, 2.5f}, {3.1, 3}},
         true},
        {"endless", Settings(1, 1, eLoopType::Restart, 1, false, 0, false, true), 0, {{10.25, 0.25f}}, false},
        {"no passes is one", Settings(1, 1, eLoopType::Restart, 0), 0, {{1.1, 1}}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The game is paused: screens still animate.
        engine::Time::SetTimeScale(0);
        float value = c.start;
        engine::Tweener t = c.settings.To([&] { return value; }, [&](float v) { value = v; }, c.settings.fEnd);
        double now = 0;
        for (const Sample& s : c.samples) {
            Seconds(s.at - now);
            now = s.at;
            EXPECT_NEAR(value, s.value, 0.04f) << "at " << s.at << " s";
        }
        EXPECT_EQ(t.IsComplete(), c.completes);
        t.Kill();
    }
}

// Each incremental pass carries on from where the last one ended: the value never jumps back,
// also in the frame that crosses from one pass into the next.
TEST_F(ValueTweenTest, IncrementalPassesNeverJumpBack) {
    for (engine::Ease ease : {engine::Ease::Linear, engine::Ease::InOutSine}) {
        ValueTween v = Settings(10, 0.23f, eLoopType::Incremental, 6);
        v.ease = ease;
        float value = 0;
        engine::Tweener t = v.To([&] { return value; }, [&](float x) { value = x; }, v.fEnd);
        float last = 0;
        for (int frame = 0; frame < 100; ++frame) {
            Step();
            EXPECT_GE(value, last - 1e-4f) << "frame " << frame;
            last = value;
        }
        EXPECT_NEAR(value, 60, 0.01f);
        EXPECT_TRUE(t.IsComplete());
    }
}

TEST_F(ValueTweenTest, TwoDimensionalValues) {
    ValueTween v = Settings(0, 1, eLoopType::Incremental, 2);
    v.isRelative = true;
    Vec2 value{1, 1};
    v.To([&] { return value; }, [&](Vec2 x) { value = x; }, Vec2{2, -1});
    Seconds(1.5);
    EXPECT_NEAR(value.x, 1 + 2 * 1.5f, 0.05f);
    EXPECT_NEAR(value.y, 1 - 1.5f, 0.05f);
    Seconds(1);
    EXPECT_NEAR(value.x, 5, 0.01f);
    EXPECT_NEAR(value.y, -1, 0.01f);
}

}  // namespace
}  // namespace widgettest

namespace widgettest {
namespace {

// Screens read their settings from configuration files under these exact keys; a missing key
// keeps its default (one pass, not relative...).
TEST(ValueTweenRecordTest, ReadsTheConfigurationKeys) {
    game::ValueTween v;
    ASSERT_TRUE(engine::FromJson(R"({"Vec3End":{"x":1.5,"y":2},"fEnd":0.5,"duration":0.25,"ease":20,"isLoop":true,"loopType":1})", v));
    EXPECT_FLOAT_EQ(v.Vec3End.x, 1.5f);
    EXPECT_FLOAT_EQ(v.Vec3End.y, 2);
    EXPECT_FLOAT_EQ(v.fEnd, 0.5f);
    EXPECT_FLOAT_EQ(v.duration, 0.25f);
    EXPECT_EQ(v.ease, engine::Ease::OutBack);
    EXPECT_TRUE(v.isLoop);
    EXPECT_EQ(v.loopType, game::eLoopType::Yoyo);
    EXPECT_EQ(v.TimeToPlay, 1);
    EXPECT_FALSE(v.isRelative);
    EXPECT_EQ(v.Loops(), -1);
}

}  // namespace
}  // namespace widgettest
