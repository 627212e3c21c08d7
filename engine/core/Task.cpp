/*
 * Drives coroutine tasks by keeping, for each root task, one shared state that records the
 * innermost suspended coroutine and what it waits for. Start runs the first step; after that the
 * two resume passes ask Ready about each task and Resume the leaf. Nested tasks share the root's
 * state, so a wait deep inside suspends the whole chain. Tasks that end or are stopped leave
 * through Finish, which frees the frames and tells the owner.
 */
#include "engine/core/Task.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <exception>

namespace engine {

std::coroutine_handle<> Task::FinalAwaiter::await_suspend(Handle h) noexcept {
    auto& p = h.promise();
    // A nested task hands control straight back to the one awaiting it. The done flag is left to
    // the root, since setting it here would end the whole chain early.
    if (p.continuation) return p.continuation;
    if (p.state) p.state->done = true;
    return std::noop_coroutine();
}

// The exception stops here: the failed task still reaches its final suspend, so a task awaiting it
// carries on as after a normal end.
void Task::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error("task ended by an exception: {}", e.what());
    } catch (...) {
        Log::Error("task ended by an unknown exception");
    }
}

Task& Task::operator=(Task&& o) noexcept {
    if (this != &o) {
        if (handle_) handle_.destroy();
        handle_ = o.handle_;
        o.handle_ = {};
    }
    return *this;
}

Task::~Task() {
    if (handle_) handle_.destroy();
}

bool TaskHandle::IsRunning() const {
    auto s = state_.lock();
    return s && !s->done && !s->cancelled;
}

void TaskHandle::Stop() {
    // The locked pointer also keeps the state alive while Finish drops it from the scheduler's
    // list.
    auto s = state_.lock();
    if (!s || s->done || s->cancelled) return;
    if (s->scheduler) s->scheduler->Stop(s);
}

namespace detail {
bool WaitAwaiter::await_ready() const noexcept {
    switch (pending.kind) {
        // An empty predicate counts as met, so the wait passes through without suspending.
        case WaitKind::Until: return !pending.predicate || pending.predicate();
        case WaitKind::While: return !pending.predicate || !pending.predicate();
        default: return false;
    }
}

void WaitAwaiter::Suspend(TaskState* state, std::coroutine_handle<> h) noexcept {
    if (!state) return;
    // The leaf may be a nested frame; the next Resume continues there and not at the root.
    state->leaf = h;
    state->wait = pending;
    state->wait.frame = Time::FrameCount();
}
}  // namespace detail

detail::WaitAwaiter WaitSeconds(double seconds) {
    detail::WaitAwaiter w;
    w.pending.kind = WaitKind::ScaledSeconds;
    // The deadline is fixed when this is called, not when it is awaited: 0.5 at game time 10 is
    // due in the first frame at or past 10.5.
    w.pending.until = Time::TimeSinceStart() + seconds;
    return w;
}

detail::WaitAwaiter WaitRealSeconds(double seconds) {
    detail::WaitAwaiter w;
    w.pending.kind = WaitKind::RealSeconds;
    w.pending.until = Time::RealtimeSinceStartup() + seconds;
    return w;
}

detail::WaitAwaiter WaitUntil(std::function<bool()> condition) {
    detail::WaitAwaiter w;
    w.pending.kind = WaitKind::Until;
    w.pending.predicate = std::move(condition);
    return w;
}

detail::WaitAwaiter WaitWhile(std::function<bool()> condition) {
    detail::WaitAwaiter w;
    w.pending.kind = WaitKind::While;
    w.pending.predicate = std::move(condition);
    return w;
}

TaskScheduler::~TaskScheduler() { StopAll(); }

std::shared_ptr<TaskState> TaskScheduler::Start(Task task, Component* owner) {
    if (!task.Valid() || task.Done()) return nullptr;
    auto state = std::make_shared<TaskState>();
    state->owner = owner;
    state->scheduler = this;
    state->root = std::move(task);
    // The promise needs the state before the first resume, because the wait awaiters find it
    // through the promise.
    state->root.handle_.promise().state = state.get();
    state->leaf = state->root.handle_;
    tasks_.push_back(state);
    // Registered with the owner before the first step runs, so the body may stop it at once.
    if (owner) owner->tasks_.push_back(state);
    Resume(state);
    return state;
}

void TaskScheduler::Stop(const std::shared_ptr<TaskState>& state) {
    if (!state || state->done) return;
    state->cancelled = true;
    // A task stopped from inside its own body is finished once it suspends.
    if (!state->running) Finish(state);
}

void TaskScheduler::StopAll() {
    // Finish erases from tasks_, so the loop walks a copy.
    auto all = tasks_;
    for (auto& s : all) Stop(s);
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& state) {
    state->running = true;
    // Clearing the old wait comes before resuming, since the body records its next wait during the
    // call.
    state->wait = {};
    state->leaf.resume();
    state->running = false;
    if (state->root.Done()) state->done = true;
    if (state->done || state->cancelled) Finish(state);
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& state) {
    // Leaving the list first makes Finish run once: destructors in the frames freed below may call
    // Stop again, and that call finds nothing.
    auto it = std::find(tasks_.begin(), tasks_.end(), state);
    if (it == tasks_.end()) return;
    tasks_.erase(it);
    if (!state->done) state->cancelled = true;
    // Destroying the root frame destroys every nested task frame it is awaiting.
    state->root = Task();
    state->leaf = {};
    state->wait.predicate = nullptr;
    if (state->owner) state->owner->ForgetTask(state.get());
}

bool TaskScheduler::Ready(const TaskState& s, bool endOfFrame) const {
    if (s.done || s.cancelled || s.running) return false;
    // End-of-frame waits skip the frame check, so one begun during Update can resume at the end of
    // that same frame.
    if (endOfFrame) return s.wait.kind == WaitKind::EndOfFrame;
    if (s.wait.kind == WaitKind::EndOfFrame) return false;
    if (s.wait.frame >= Time::FrameCount()) return false;  // never twice in the frame it suspended
    switch (s.wait.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::ScaledSeconds: return Time::TimeSinceStart() >= s.wait.until;
        case WaitKind::RealSeconds: return Time::RealtimeSinceStartup() >= s.wait.until;
        case WaitKind::Until: return !s.wait.predicate || s.wait.predicate();
        case WaitKind::While: return !s.wait.predicate || !s.wait.predicate();
        case WaitKind::EndOfFrame: return false;
    }
    return false;
}

void TaskScheduler::ResumeFrame() {
    // Resumed bodies may start or stop tasks, which changes tasks_. A task started meanwhile is
    // absent from the snapshot, and one stopped meanwhile is turned down by Ready.
    snapshot_ = tasks_;
    for (auto& s : snapshot_) {
        if (Ready(*s, false)) Resume(s);
    }
    snapshot_.clear();
}

void TaskScheduler::ResumeEndOfFrame() {
    snapshot_ = tasks_;
    for (auto& s : snapshot_) {
        if (Ready(*s, true)) Resume(s);
    }
    snapshot_.clear();
}

}  // namespace engine
