#include "engine/input/Input.h"

#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace engine;

namespace {

// What one frame's Update saw.
struct Seen {
    int64_t frame;
    std::vector<PointerEvent> events;
    bool back, escapeDown, escapeHeld, anyKey;
    std::string text;
};

struct Probe : Component {
    std::vector<Seen>* log = nullptr;
    void Update() override {
        log->push_back({Time::FrameCount(), Input::PointerEvents(), Input::BackPressed(),
                        Input::GetKeyDown(Key::Escape), Input::GetKey(Key::Escape), Input::AnyKeyDown(),
                        Input::TextInput()});
    }
};

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        Input::Reset();
        AppOptions o;
        o.headless = true;
        app = std::make_unique<App>(o);
        Input::Install();
        app->GetScene().CreateObject("probe")->AddComponent<Probe>()->log = &log;
    }
    void TearDown() override {
        app.reset();
        Input::Reset();
    }
    void Steps(int n) {
        for (int i = 0; i < n; ++i) app->Step(1.0 / 60);
    }
    std::unique_ptr<App> app;
    std::vector<Seen> log;
};

TEST_F(InputTest, InjectedEventsAreCurrentForExactlyOneFrame) {
    Input::InjectPointer(0, PointerPhase::Down, {10, 20});
    Input::InjectPointer(0, PointerPhase::Move, {11, 21});
    Input::InjectText("h");
    Input::InjectText("é");
    Steps(2);
    ASSERT_EQ(log.size(), 2u);
    ASSERT_EQ(log[0].events.size(), 2u);
    EXPECT_EQ(log[0].events[0].phase, PointerPhase::Down);
    EXPECT_EQ(log[0].events[1].position, Vec2(11, 21));
    EXPECT_EQ(log[0].text, "hé");
    EXPECT_TRUE(log[1].events.empty());
    EXPECT_EQ(log[1].text, "");
    // State outlives the events.
    EXPECT_TRUE(Input::IsPointerDown(0));
    EXPECT_EQ(Input::PointerPosition(0), Vec2(11, 21));
}

TEST_F(InputTest, EventsInjectedDuringAFrameShowInTheNextOne) {
    struct Injector : Component {
        void Update() override {
            if (Time::FrameCount() == 2) Input::InjectKey(Key::Escape, true);
            if (Time::FrameCount() == 4) Input::InjectKey(Key::Escape, false);
        }
    };
    app->GetScene().CreateObject("injector")->AddComponent<Injector>();
    Steps(6);
    ASSERT_EQ(log.size(), 6u);
    std::vector<bool> down, held;
    for (auto& s : log) {
        down.push_back(s.escapeDown);
        held.push_back(s.escapeHeld);
    }
    EXPECT_EQ(down, (std::vector<bool>{false, false, true, false, false, false}));
    EXPECT_EQ(held, (std::vector<bool>{false, false, true, true, false, false}));
    EXPECT_TRUE(log[2].anyKey);
    EXPECT_FALSE(log[3].anyKey);
}

TEST_F(InputTest, APumpHookAfterBeginFrameNeverLosesOrRepeatsEvents) {
    // Stands in for the window's event pump, which joins the input phase after Install.
    int sent = 0;
    app->AddFrameHook(FramePhase::Input, [&] {
        for (int k = 0; k < sent % 3; ++k) Input::InjectPointer(1, PointerPhase::Move, {float(sent), float(k)});
        ++sent;
    });
    Steps(30);
    std::vector<Vec2> seen;
    for (auto& s : log)
        for (auto& e : s.events) seen.push_back(e.position);
    std::vector<Vec2> expected;
    for (int i = 0; i < 29; ++i)  // the last frame's events wait for the next frame
        for (int k = 0; k < i % 3; ++k) expected.push_back({float(i), float(k)});
    EXPECT_EQ(seen, expected);
    // One frame of latency: what frame N's pump sent is seen in frame N+1.
    ASSERT_EQ(log[2].events.size(), 1u);
    EXPECT_EQ(log[2].events[0].position.x, 1.0f);
}

TEST_F(InputTest, PointersByIdMouseAndTouches) {
    Input::InjectPointer(0, PointerPhase::Down, {1, 1});
    Input::InjectPointer(1, PointerPhase::Down, {5, 5});
    Input::InjectPointer(2, PointerPhase::Down, {7, 7});
    Steps(1);
    EXPECT_EQ(Input::PointerDownCount(), 3);
    Input::InjectPointer(1, PointerPhase::Up, {6, 6});
    Input::InjectPointer(2, PointerPhase::Cancel, {8, 8});
    Input::InjectPointer(0, PointerPhase::Up, {2, 2});
    Steps(1);
    EXPECT_EQ(Input::PointerDownCount(), 0);
    EXPECT_FALSE(Input::IsPointerDown(1));
    EXPECT_EQ(Input::PointerPosition(1), Vec2(6, 6));
    Steps(1);
    EXPECT_EQ(Input::PointerPosition(0), Vec2(2, 2));  // the mouse stays where it was
    EXPECT_FALSE(Input::IsPointerDown(7));
}

TEST_F(InputTest, BackKeyRulesWithTextFocus) {
    struct Case {
        Key key;
        bool focus;
        bool back;
    } cases[] = {
        {Key::Escape, false, true}, {Key::Escape, true, true},   {Key::Backspace, false, true},
        {Key::Backspace, true, false}, {Key::Return, false, false}, {Key::Space, false, false},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.key) << " focus " << c.focus);
        Input::SetTextFocus(c.focus);
        Input::InjectKey(c.key, true);
        Input::InjectKey(c.key, false);
        log.clear();
        Steps(2);
        EXPECT_EQ(log[0].back, c.back);
        EXPECT_FALSE(log[1].back);
        EXPECT_TRUE(log[0].anyKey);
    }
}

TEST_F(InputTest, BackspaceStaysWithAFieldThatLosesFocusThatFrame) {
    struct Field : Component {
        void Update() override {
            if (Input::GetKeyDown(Key::Backspace)) Input::SetTextFocus(false);  // e.g. the field closes
        }
    };
    auto* field = app->GetScene().CreateObject("field");
    field->AddComponent<Field>();
    Input::SetTextFocus(true);
    Input::InjectKey(Key::Backspace, true);
    Steps(1);
    EXPECT_FALSE(Input::HasTextFocus());
    EXPECT_FALSE(Input::BackPressed());
}

TEST(InputNoAppTest, ManualFramesAndReset) {
    Input::Reset();
    Input::InjectKey(Key::Tab, true);
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab));
    Input::BeginFrame();
    EXPECT_TRUE(Input::GetKeyDown(Key::Tab));
    EXPECT_TRUE(Input::GetKey(Key::Tab));
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Tab));
    EXPECT_TRUE(Input::GetKey(Key::Tab));
    Input::SetTextFocus(true);
    Input::InjectPointer(0, PointerPhase::Down, {1, 2});
    Input::Reset();
    Input::BeginFrame();
    EXPECT_FALSE(Input::GetKey(Key::Tab));
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_FALSE(Input::HasTextFocus());
}

TEST(InputNoAppTest, AppShutdownResetsInput) {
    Input::Reset();
    {
        AppOptions o;
        o.headless = true;
        App app(o);
        Input::InjectPointer(0, PointerPhase::Down, {3, 3});
        app.Step(1.0 / 60);
        EXPECT_TRUE(Input::IsPointerDown(0));
        Input::InjectKey(Key::Escape, true);  // never delivered
    }
    EXPECT_FALSE(Input::IsPointerDown(0));
    AppOptions o;
    o.headless = true;
    App app(o);
    app.Step(1.0 / 60);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
    Input::InjectKey(Key::Escape, true);  // a new app is joined on the first inject
    app.Step(1.0 / 60);
    EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
    app.Step(1.0 / 60);
    EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
}

}  // namespace
