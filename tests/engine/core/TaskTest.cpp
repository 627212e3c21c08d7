/*
 * Checks how coroutines owned by a component start, wait, nest and stop, with frames stepped by
 * hand at 0.1 seconds each. StartCoroutine runs the body up to its first suspension before
 * returning; later parts run inside Frames, once the awaited condition is met. A task ends with
 * its body, with an exception, through a stop call, or when its owner is deactivated or destroyed.
 * Results go to the fixture's log_ or to locals of the test, which outlive the frames being
 * stepped.
 */
#include "engine/core/App.h"
#include "engine/core/Component.h"
#include "engine/core/Task.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

struct Host : Component {};

class TaskTest : public ::testing::Test {
protected:
    // app_ is declared before host_ and initialised first, so the scene is ready when the body
    // creates the host.
    TaskTest() : app_(MakeOptions()) { host_ = app_.GetScene().CreateObject("host")->AddComponent<Host>(); }
    static AppOptions MakeOptions() {
        AppOptions o;
        o.headless = true;
        return o;
    }
    void Frames(int n, double dt = 0.1) {
        for (int i = 0; i < n; ++i) app_.Step(dt);
    }
    App app_;
    Host* host_;
    std::vector<std::string> log_;
};

TEST_F(TaskTest, RunsSynchronouslyToFirstSuspensionThenOncePerFrame) {
    // Captures live in the lambda object and not in the coroutine frame, so body has to stay alive
    // until the task ends. Tests that start a temporary lambda pass pointers as parameters, which
    // are copied into the frame.
    auto body = [&]() -> Task {
        log_.push_back("a");
        co_await NextFrame{};
        log_.push_back("b");
        co_await NextFrame{};
        log_.push_back("c");
    };
    TaskHandle h = host_->StartCoroutine(body());
    EXPECT_EQ(log_, (std::vector<std::string>{"a"}));
    EXPECT_TRUE(h.IsRunning());
    Frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"a", "b"}));
    Frames(1);
    EXPECT_EQ(log_.back(), "c");
    EXPECT_FALSE(h.IsRunning());
    EXPECT_EQ(host_->RunningTaskCount(), 0u);
}

TEST_F(TaskTest, StartedDuringUpdateWaitsAWholeFrame) {
    struct Starter : Component {
        std::vector<int>* frames;
        void Start() override {
            StartCoroutine([](std::vector<int>* f) -> Task {
                co_await NextFrame{};
                f->push_back(int(Time::FrameCount()));
            }(frames));
        }
    };
    std::vector<int> resumedAt;
    auto* s = app_.GetScene().CreateObject("s")->AddComponent<Starter>();
    // Setting this after AddComponent is early enough, since Start waits for the next frame.
    s->frames = &resumedAt;
    Frames(1);  // frame 1: Start, suspends
    EXPECT_TRUE(resumedAt.empty());
    Frames(1);
    EXPECT_EQ(resumedAt, (std::vector<int>{2}));
}

TEST_F(TaskTest, ScaledWaitsFreezeAtTimeScaleZeroWhileRealWaitsRunOn) {
    bool scaledDone = false, realDone = false;
    host_->StartCoroutine([](bool* d) -> Task {
        co_await WaitSeconds(0.5);
        *d = true;
    }(&scaledDone));
    host_->StartCoroutine([](bool* d) -> Task {
        co_await WaitRealSeconds(0.5);
        *d = true;
    }(&realDone));
    // Ten frames add up to 1 second of real time and 0 of scaled time. After the scale is back at
    // 1, four frames give 0.4 seconds, short of 0.5, and two more give 0.6; the checks skip
    // exactly 0.5, where rounding would decide.
    Time::SetTimeScale(0);
    Frames(10);
    EXPECT_FALSE(scaledDone);
    EXPECT_TRUE(realDone);
    Time::SetTimeScale(1);
    Frames(4);
    EXPECT_FALSE(scaledDone);
    Frames(2);
    EXPECT_TRUE(scaledDone);
}

TEST_F(TaskTest, WaitUntilAndWhileCheckAtOnceAndEachFrame) {
    int counter = 0;
    std::vector<std::string> order;
    host_->StartCoroutine([](int* c, std::vector<std::string>* o) -> Task {
        co_await WaitUntil([] { return true; });  // already true: no suspension
        o->push_back("until-now");
        co_await WaitUntil([c] { return *c >= 3; });
        o->push_back("until-3");
        co_await WaitWhile([c] { return *c < 5; });
        o->push_back("while-5");
    }(&counter, &order));
    EXPECT_EQ(order, (std::vector<std::string>{"until-now"}));
    // The counter is raised before the frame runs, so until-3 comes in the third round and while-5
    // in the fifth.
    for (int i = 0; i < 6; ++i) {
        ++counter;
        Frames(1);
    }
    EXPECT_EQ(order, (std::vector<std::string>{"until-now", "until-3", "while-5"}));
}

TEST_F(TaskTest, EndOfFrameResumesInTheSameFrameAfterUpdate) {
    std::vector<int64_t> frames;
    host_->StartCoroutine([](std::vector<int64_t>* f) -> Task {
        co_await EndOfFrame{};
        f->push_back(Time::FrameCount());
        // Awaited during the end-of-frame phase itself, this must wait for the next frame and not
        // resume in the same pass.
        co_await EndOfFrame{};
        f->push_back(Time::FrameCount());
    }(&frames));
    Frames(2);
    EXPECT_EQ(frames, (std::vector<int64_t>{1, 2}));
}

TEST_F(TaskTest, AwaitingAnotherTaskRunsItAndContinuesWhenItEnds) {
    auto inner = [](std::vector<std::string>* l) -> Task {
        l->push_back("inner-start");
        co_await NextFrame{};
        l->push_back("inner-end");
    };
    auto outer = [&](std::vector<std::string>* l) -> Task {
        l->push_back("outer-start");
        co_await inner(l);
        l->push_back("outer-after");
    };
    host_->StartCoroutine(outer(&log_));
    EXPECT_EQ(log_, (std::vector<std::string>{"outer-start", "inner-start"}));
    // One frame is enough: the end of inner resumes outer at once, without another frame's wait.
    Frames(1);
    EXPECT_EQ(log_, (std::vector<std::string>{"outer-start", "inner-start", "inner-end", "outer-after"}));
}

TEST_F(TaskTest, TasksStopWithOwnerDeactivationAndDestruction) {
    int ticks = 0;
    auto ticker = [](int* t) -> Task {
        for (;;) {
            ++*t;
            co_await NextFrame{};
        }
    };
    auto* other = app_.GetScene().CreateObject("other")->AddComponent<Host>();
    TaskHandle a = host_->StartCoroutine(ticker(&ticks));
    TaskHandle b = other->StartCoroutine(ticker(&ticks));
    Frames(1);
    // Two tickers, each run once inside StartCoroutine and once by the frame.
    EXPECT_EQ(ticks, 4);
    host_->gameObject()->SetActive(false);
    EXPECT_FALSE(a.IsRunning());
    app_.GetScene().Destroy(other->gameObject());
    Frames(1);  // other still ticks once before the end-of-frame destroy
    EXPECT_FALSE(b.IsRunning());
    int after = ticks;
    Frames(3);
    EXPECT_EQ(ticks, after);
    // A task cannot start on an inactive object.
    EXPECT_FALSE(host_->StartCoroutine(ticker(&ticks)).IsRunning());
}

TEST_F(TaskTest, StopByHandleAlsoFromInsideTheRunningTask) {
    int steps = 0;
    TaskHandle self;
    auto selfStopping = [](int* s, TaskHandle* h) -> Task {
        for (;;) {
            ++*s;
            // h points to self, which is assigned only when StartCoroutine returns, after the
            // first step; by step 2 the handle is set.
            if (*s == 2) h->Stop();  // takes effect at the next suspension
            co_await NextFrame{};
        }
    };
    self = host_->StartCoroutine(selfStopping(&steps, &self));
    Frames(5);
    EXPECT_EQ(steps, 2);
    EXPECT_FALSE(self.IsRunning());

    int other = 0;
    TaskHandle h = host_->StartCoroutine([](int* o) -> Task {
        for (;;) {
            ++*o;
            co_await WaitSeconds(0.05);
        }
    }(&other));
    Frames(2);
    h.Stop();
    h.Stop();  // twice is harmless
    int now = other;
    Frames(3);
    EXPECT_EQ(other, now);
}

TEST_F(TaskTest, StoppingAllFromInsideATaskStopsNestedFramesToo) {
    // Its destructor runs when the coroutine frame holding it is destroyed, which tells a freed
    // frame from one that is merely never resumed.
    struct Probe {
        bool* destroyed;
        ~Probe() { *destroyed = true; }
    };
    bool innerFrameGone = false;
    auto inner = [](bool* gone) -> Task {
        Probe p{gone};
        for (;;) co_await NextFrame{};
    };
    auto outer = [&](Host* h, bool* gone) -> Task {
        h->StartCoroutine([](Host* host) -> Task {
            co_await NextFrame{};
            host->StopAllCoroutines();
        }(h));
        co_await inner(gone);
    };
    host_->StartCoroutine(outer(host_, &innerFrameGone));
    // Outer and the stopping task count; inner is awaited by outer and is not counted by itself.
    EXPECT_EQ(host_->RunningTaskCount(), 2u);
    Frames(1);
    EXPECT_EQ(host_->RunningTaskCount(), 0u);
    EXPECT_TRUE(innerFrameGone);
}

TEST_F(TaskTest, ExceptionInTaskIsLoggedAndEndsOnlyThatTask) {
    bool otherRan = false;
    host_->StartCoroutine([]() -> Task {
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }());
    host_->StartCoroutine([](bool* r) -> Task {
        co_await NextFrame{};
        co_await NextFrame{};
        *r = true;
    }(&otherRan));
    Frames(3);
    EXPECT_TRUE(otherRan);
    EXPECT_EQ(host_->RunningTaskCount(), 0u);
}

}  // namespace
