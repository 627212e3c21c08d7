/*
 * Keeps one process-wide queue of functions behind a lock. Both Enqueue forms append to it, a
 * routine being wrapped in a function that starts it, so the two kinds run in a single shared
 * order when Update drains.
 */
#include "framework/singleton/MainThreadDispatcher.h"

#include "engine/core/Log.h"

#include <deque>
#include <exception>
#include <memory>
#include <mutex>

namespace game {

namespace {

struct DispatchQueue {
    // Recursive because Drain holds it while actions run: an action that calls Enqueue,
    // PendingCount or Clear locks it again on the same thread.
    std::recursive_mutex lock;
    std::deque<std::function<void()>> actions;
};

DispatchQueue& Queue() {
    static DispatchQueue queue;
    return queue;
}

}  // namespace

void MainThreadDispatcher::Enqueue(std::function<void()> action) {
    // Calling an empty function throws, which would end a drain early.
    if (!action) return;
    auto& q = Queue();
    std::lock_guard guard(q.lock);
    q.actions.push_back(std::move(action));
}

void MainThreadDispatcher::Enqueue(engine::Task routine) {
    // std::function needs a copyable callable; the task itself is move-only.
    auto shared = std::make_shared<engine::Task>(std::move(routine));
    Enqueue([shared]() {
        MainThreadDispatcher* dispatcher = I();
        if (!dispatcher) {
            engine::Log::Error("MainThreadDispatcher: no dispatcher to run a queued routine");
            return;
        }
        dispatcher->StartCoroutine(std::move(*shared));
    });
}

void MainThreadDispatcher::Drain() {
    auto& q = Queue();
    std::lock_guard guard(q.lock);
    while (!q.actions.empty()) {
        // Taken off the queue before it runs, so an action that throws is not repeated next frame,
        // and one that calls Clear does not destroy itself while running.
        std::function<void()> action = std::move(q.actions.front());
        q.actions.pop_front();
        try {
            action();
        } catch (const std::exception& e) {
            engine::Log::Error("MainThreadDispatcher: a queued action failed: {}", e.what());
            return;
        } catch (...) {
            engine::Log::Error("MainThreadDispatcher: a queued action failed");
            return;
        }
    }
}

std::size_t MainThreadDispatcher::PendingCount() {
    auto& q = Queue();
    std::lock_guard guard(q.lock);
    return q.actions.size();
}

void MainThreadDispatcher::Clear() {
    auto& q = Queue();
    std::lock_guard guard(q.lock);
    q.actions.clear();
}

void MainThreadDispatcher::Update() { Drain(); }

}  // namespace game
