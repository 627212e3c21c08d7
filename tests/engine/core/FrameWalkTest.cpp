// The frame calls Start, Update and LateUpdate only where a component has them, and in the order
// a walk over every component in registration order gives.

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace engine;

namespace {

std::vector<std::string> g_calls;

class Starter : public Component {
public:
    explicit Starter(std::string name) : name_(std::move(name)) {}
    void Start() override {
        g_calls.push_back(name_ + ".Start");
        if (onStart) onStart();
    }
    void Update() override { g_calls.push_back(name_ + ".Update"); }
    std::function<void()> onStart;

private:
    std::string name_;
};

// Update comes from a class between it and Component; LateUpdate only of its own.
class Middle : public Component {
public:
    void Update() override { g_calls.push_back("middle.Update"); }
};
class Leaf : public Middle {};
class LateOnly : public Component {
public:
    void LateUpdate() override { g_calls.push_back("late.LateUpdate"); }
};
class Quiet : public Component {};

AppOptions Headless() {
    AppOptions o;
    o.headless = true;
    return o;
}

class FrameWalkTest : public ::testing::Test {
protected:
    void SetUp() override { g_calls.clear(); }
};

TEST_F(FrameWalkTest, UpdatesInheritedFromAClassBetweenRunAndClassesWithoutNeverStopTheOthers) {
    App app(Headless());
    auto& scene = app.GetScene();
    for (int i = 0; i < 50; ++i) scene.CreateObject("quiet")->AddComponent<Quiet>();
    scene.CreateObject("leaf")->AddComponent<Leaf>();
    scene.CreateObject("late")->AddComponent<LateOnly>();
    app.Step(0.016);
    app.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"middle.Update", "late.LateUpdate", "middle.Update",
                                                 "late.LateUpdate"}));
}

// Start runs in registration order, whatever the order of enabling; one enabled by a Start starts
// in the same frame when it was registered later than that one, and next frame when earlier.
TEST_F(FrameWalkTest, StartsRunInRegistrationOrderAsAWalkOverEveryComponentWould) {
    App app(Headless());
    auto& scene = app.GetScene();
    auto* early = scene.CreateObject("early");
    early->SetActive(false);
    early->AddComponent<Starter>("early");
    auto* a = scene.CreateObject("a")->AddComponent<Starter>("a");
    auto* late = scene.CreateObject("late");
    late->SetActive(false);
    late->AddComponent<Starter>("late");
    auto* b = scene.CreateObject("b")->AddComponent<Starter>("b");
    b->SetEnabled(false);
    b->SetEnabled(true);  // enabled again, before the frame: still one Start, in its place
    a->onStart = [&] {
        early->SetActive(true);  // registered before a: next frame
        late->SetActive(true);   // registered after a: this frame, before b
    };
    app.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"a.Start", "late.Start", "b.Start", "a.Update", "late.Update",
                                                 "b.Update"}));
    g_calls.clear();
    app.Step(0.016);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"early.Start", "early.Update", "a.Update", "late.Update", "b.Update"}));
}

TEST_F(FrameWalkTest, AComponentAddedByAStartStartsNextFrameAndOneDisabledBeforeItsTurnWaits) {
    App app(Headless());
    auto& scene = app.GetScene();
    auto* first = scene.CreateObject("first")->AddComponent<Starter>("first");
    auto* second = scene.CreateObject("second")->AddComponent<Starter>("second");
    first->onStart = [&] {
        second->SetEnabled(false);
        scene.CreateObject("added")->AddComponent<Starter>("added");
    };
    app.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"first.Start", "first.Update"}));
    g_calls.clear();
    second->SetEnabled(true);
    app.Step(0.016);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"second.Start", "added.Start", "first.Update", "second.Update",
                                                 "added.Update"}));
}

}  // namespace
