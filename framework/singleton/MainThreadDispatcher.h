#pragma once
// Hands work from other threads to the main thread. Enqueue may be called from any thread; the
// dispatcher component drains the queue once per frame in its Update, in queue order.
//
// The drain holds the queue's lock for its whole run, so an action queued from another thread
// during a drain waits and runs next frame, while an action queued on the main thread by an
// action being drained runs in the same drain. An action that throws is logged and ends that
// frame's drain; the entries after it run next frame.

#include "framework/singleton/Singleton.h"

#include "engine/core/Task.h"

#include <functional>
#include <string_view>

namespace game {

class MainThreadDispatcher : public SingletonMono<MainThreadDispatcher> {
public:
    static constexpr std::string_view ShortName() { return "MainThreadDispatcher"; }

    static void Enqueue(std::function<void()> action);
    // The task is started on the dispatcher (so it runs to its first suspension inside the drain)
    // and continues on later frames as a task the dispatcher owns.
    static void Enqueue(engine::Task routine);

    // Runs what is queued now; the component calls it every frame.
    static void Drain();
    static std::size_t PendingCount();
    // Drops everything queued (a new main scene, tests).
    static void Clear();

    void Update() override;
};

}  // namespace game
