/*
 * Checks that work queued from any thread is run by the app's frame step on the main thread, in
 * order. Tests call Enqueue with plain actions or a coroutine, then advance frames with app.Step
 * or empty the queue directly with Drain. The queue is static and shared by all tests, so the
 * fixture clears it before and after each one.
 */
#include "framework/singleton/MainThreadDispatcher.h"

#include "engine/core/App.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

class DispatcherTest : public ::testing::Test {
protected:
    DispatcherTest() : app(Options()) {
        game::MainThreadDispatcher::Clear();
        game::MainThreadDispatcher::I();  // made on the main thread, as start-up does
    }
    // This body runs before app is destroyed, and it keeps leftover actions, which capture
    // references to a finished test's locals, from reaching the next test.
    ~DispatcherTest() override { game::MainThreadDispatcher::Clear(); }
    static engine::AppOptions Options() {
        engine::AppOptions o;
        o.headless = true;
        return o;
    }
    engine::App app;
};

TEST_F(DispatcherTest, ActionsFromAnotherThreadRunOnTheMainThreadInOrderAtTheNextFrame) {
    const auto mainThread = std::this_thread::get_id();
    std::vector<std::string> ran;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        game::MainThreadDispatcher::Enqueue([&] {
            ran.push_back("A");
            threads.push_back(std::this_thread::get_id());
        });
        game::MainThreadDispatcher::Enqueue([&] {
            ran.push_back("B");
            threads.push_back(std::this_thread::get_id());
        });
    });
    // Joining first makes the empty check meaningful: both calls have returned, yet neither action
    // has run on the worker.
    worker.join();
    EXPECT_TRUE(ran.empty());
    app.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"A", "B"}));
    for (auto id : threads) EXPECT_EQ(id, mainThread);
}

// Enqueue is called while a drain is in progress, so it must neither block on the queue nor be put
// off to the next frame.
TEST_F(DispatcherTest, AnActionQueuedByAQueuedActionRunsInTheSameDrain) {
    std::vector<std::string> ran;
    game::MainThreadDispatcher::Enqueue([&] {
        ran.push_back("outer");
        game::MainThreadDispatcher::Enqueue([&] { ran.push_back("inner"); });
    });
    game::MainThreadDispatcher::Drain();
    EXPECT_EQ(ran, (std::vector<std::string>{"outer", "inner"}));
    EXPECT_EQ(game::MainThreadDispatcher::PendingCount(), 0u);
}

TEST_F(DispatcherTest, AFailingActionIsLoggedAndEndsTheDrainTheRestRunNextFrame) {
    engine::LogCapture log;
    std::vector<std::string> ran;
    game::MainThreadDispatcher::Enqueue([&] { ran.push_back("first"); });
    game::MainThreadDispatcher::Enqueue([] { throw std::runtime_error("boom"); });
    game::MainThreadDispatcher::Enqueue([&] { ran.push_back("third"); });
    app.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"first"}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
    // The throwing action has left the queue. If it had stayed at the front, it would throw again
    // and "third" would still be waiting.
    app.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "third"}));
}

// The coroutine keeps a reference to ran across its suspension, so the vector must outlive the
// last step.
engine::Task Routine(std::vector<std::string>& ran) {
    ran.push_back("step1");
    co_await engine::NextFrame{};
    ran.push_back("step2");
}

TEST_F(DispatcherTest, AQueuedRoutineStartsInTheDrainAndContinuesOnLaterFrames) {
    std::vector<std::string> ran;
    game::MainThreadDispatcher::Enqueue(Routine(ran));
    // Calling Routine only creates the task; its body has not reached step1 yet.
    EXPECT_TRUE(ran.empty());
    app.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"step1"}));
    app.Step(1.0 / 60);
    EXPECT_EQ(ran, (std::vector<std::string>{"step1", "step2"}));
}

TEST_F(DispatcherTest, ManyThreadsEnqueueWithoutLosingActions) {
    std::atomic<int> queued{0};
    // A plain int is enough because the increments run only in drains on the main thread, while
    // queued is raised by four threads and must be atomic.
    int ran = 0;
    std::vector<std::thread> workers;
    for (int t = 0; t < 4; ++t)
        workers.emplace_back([&] {
            for (int i = 0; i < 250; ++i) {
                game::MainThreadDispatcher::Enqueue([&] { ++ran; });
                ++queued;
            }
        });
    for (int f = 0; f < 5; ++f) app.Step(1.0 / 60);  // drains may overlap the producers
    for (auto& w : workers) w.join();
    // Picks up whatever was queued after the fifth frame's drain, bringing the total to 4 times
    // 250.
    app.Step(1.0 / 60);
    EXPECT_EQ(ran, 1000);
    EXPECT_EQ(queued.load(), 1000);
}

}  // namespace
