/*
 * Gives a component its scene access, its enable switch and its coroutines. transform() and
 * scene() go through owner_, so they need a component already attached to an object.
 * StartCoroutine hands the task to the scene's scheduler together with this component.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

Scene& Component::scene() const { return owner_->GetScene(); }

void Component::SetEnabled(bool enabled) {
    if (enabled_ == enabled || destroyed_) return;
    enabled_ = enabled;
    detail::NoteStructureChange();
    // On an inactive object only the flag changes; no hook runs here.
    if (!owner_ || !owner_->ActiveInHierarchy()) return;
    if (enabled) {
        scene().ActivateComponent(this);
    } else if (enableCalled_) {
        // Cleared first, so IsActiveAndEnabled already answers false inside OnDisable.
        enableCalled_ = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const { return !destroyed_ && enableCalled_; }

TaskHandle Component::StartCoroutine(Task task) {
    if (destroyed_ || !owner_ || !owner_->ActiveInHierarchy()) {
        Log::Warning("task not started: object '{}' is inactive", owner_ ? owner_->Name() : std::string("?"));
        return {};
    }
    auto state = scene().Tasks().Start(std::move(task), this);
    return TaskHandle(state);
}

void Component::StopCoroutine(TaskHandle& handle) { handle.Stop(); }

void Component::StopCoroutine(const TaskHandle& handle) {
    TaskHandle copy = handle;
    copy.Stop();
}

void Component::StopAllCoroutines() {
    // A copy, because ForgetTask erases from tasks_ and would upset the loop if stopping a task
    // led to it.
    auto tasks = tasks_;
    for (auto& s : tasks) s->scheduler->Stop(s);
}

void Component::ForgetTask(TaskState* state) {
    tasks_.erase(std::remove_if(tasks_.begin(), tasks_.end(), [&](auto& s) { return s.get() == state; }),
                 tasks_.end());
}

}  // namespace engine
