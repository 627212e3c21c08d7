#pragma once
// Resumable tasks: C++20 coroutines owned by a component.
//
//   engine::Task Blink() {
//       co_await engine::WaitSeconds(0.5);
//       co_await engine::NextFrame{};
//   }
//   handle = StartCoroutine(Blink());
//
// A task runs synchronously up to its first suspension, then is resumed by the scene's
// scheduler after the frame's Update. It stops when its owner object is deactivated or
// destroyed, when the owner calls StopCoroutine/StopAllCoroutines, or through its handle.
// Stopping a task from inside its own body takes effect at its next suspension.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Component;
struct TaskState;

enum class WaitKind { None, NextFrame, EndOfFrame, ScaledSeconds, RealSeconds, Until, While };

struct WaitSpec {
    WaitKind kind = WaitKind::None;
    double until = 0;          // ScaledSeconds: Time::TimeSinceStart; RealSeconds: real time
    int64_t frame = 0;         // frame in which the task suspended
    std::function<bool()> predicate;
};

class Task {
public:
    struct promise_type;
    using Handle = std::coroutine_handle<promise_type>;

    struct FinalAwaiter {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(Handle h) noexcept;
        void await_resume() noexcept {}
    };

    struct promise_type {
        TaskState* state = nullptr;
        std::coroutine_handle<> continuation;

        Task get_return_object() { return Task(Handle::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Task() = default;
    explicit Task(Handle h) : handle_(h) {}
    Task(Task&& o) noexcept : handle_(o.handle_) { o.handle_ = {}; }
    Task& operator=(Task&& o) noexcept;
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task();

    bool Valid() const { return static_cast<bool>(handle_); }
    bool Done() const { return !handle_ || handle_.done(); }

    // Awaiting another task runs it to its first suspension at once and continues when it ends.
    bool await_ready() const noexcept { return Done(); }
    template <typename P>
    std::coroutine_handle<> await_suspend(std::coroutine_handle<P> awaiting) noexcept {
        handle_.promise().state = awaiting.promise().state;
        handle_.promise().continuation = awaiting;
        return handle_;
    }
    void await_resume() const noexcept {}

private:
    friend class TaskScheduler;
    Handle handle_;
};

// Shared by the scheduler, the owning component and handles.
struct TaskState {
    Task root;
    Component* owner = nullptr;
    class TaskScheduler* scheduler = nullptr;
    std::coroutine_handle<> leaf;  // the innermost suspended coroutine
    WaitSpec wait;
    bool done = false;
    bool cancelled = false;
    bool running = false;
};

class TaskHandle {
public:
    TaskHandle() = default;
    explicit TaskHandle(std::weak_ptr<TaskState> s) : state_(std::move(s)) {}
    bool IsRunning() const;
    void Stop();
    explicit operator bool() const { return IsRunning(); }

private:
    std::weak_ptr<TaskState> state_;
};

namespace detail {
// Common body of the wait awaitables: records the wait on the root task state.
struct WaitAwaiter {
    WaitSpec pending;
    bool await_ready() const noexcept;
    template <typename P>
    void await_suspend(std::coroutine_handle<P> h) noexcept {
        Suspend(h.promise().state, h);
    }
    void await_resume() const noexcept {}
    void Suspend(TaskState* state, std::coroutine_handle<> h) noexcept;
};
}  // namespace detail

struct NextFrame : detail::WaitAwaiter {
    NextFrame() { pending.kind = WaitKind::NextFrame; }
};
struct EndOfFrame : detail::WaitAwaiter {
    EndOfFrame() { pending.kind = WaitKind::EndOfFrame; }
};
// Scaled game time: frozen while the time scale is 0.
detail::WaitAwaiter WaitSeconds(double seconds);
// Real time: runs on whatever the time scale.
detail::WaitAwaiter WaitRealSeconds(double seconds);
// Continues as soon as the condition holds (checked at once, then once a frame).
detail::WaitAwaiter WaitUntil(std::function<bool()> condition);
detail::WaitAwaiter WaitWhile(std::function<bool()> condition);

// Runs tasks; one per scene.
class TaskScheduler {
public:
    TaskScheduler() = default;
    ~TaskScheduler();
    TaskScheduler(const TaskScheduler&) = delete;
    TaskScheduler& operator=(const TaskScheduler&) = delete;

    // Starts a task for an owner (may be null for engine-owned tasks) and runs it to its first suspension.
    std::shared_ptr<TaskState> Start(Task task, Component* owner);
    void Stop(const std::shared_ptr<TaskState>& state);
    void StopAll();

    void ResumeFrame();       // after Update
    void ResumeEndOfFrame();  // after rendering
    size_t Count() const { return tasks_.size(); }

private:
    void Resume(const std::shared_ptr<TaskState>& state);
    void Finish(const std::shared_ptr<TaskState>& state);
    bool Ready(const TaskState& state, bool endOfFrame) const;

    std::vector<std::shared_ptr<TaskState>> tasks_;
    std::vector<std::shared_ptr<TaskState>> snapshot_;
};

}  // namespace engine
