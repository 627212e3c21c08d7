#pragma once
// Behaviour attached to a GameObject, with the engine's lifecycle hooks:
//   Awake      once, when the object is first active (after the whole batch exists on scene load)
//   OnEnable   each time the component becomes active and enabled, synchronously with SetActive
//   Start      once, before the component's first Update
//   Update / LateUpdate   every frame while active and enabled
//   OnDisable  each time it stops being active and enabled
//   OnDestroy  once, when destroyed (only if it was awoken)
// plus the application's pause, focus and quit notifications.

#include "engine/core/Object.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class GameObject;
class Transform;
class Scene;

class Component : public Object {
public:
    GameObject* gameObject() const { return owner_; }
    Transform& transform() const;
    Scene& scene() const;

    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool IsActiveAndEnabled() const;

    // Runs the task up to its first suspension; it then lives until it ends, is stopped, or
    // this component's object is deactivated or destroyed.
    TaskHandle StartCoroutine(Task task);
    void StopCoroutine(TaskHandle& handle);
    void StopCoroutine(const TaskHandle& handle);
    void StopAllCoroutines();
    size_t RunningTaskCount() const { return tasks_.size(); }

    template <typename T>
    T* GetComponent() const;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationFocus(bool /*focused*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class Scene;
    friend class TaskScheduler;
    friend class TaskHandle;

    void ForgetTask(TaskState* state);

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
    // Whether the class has an Update / LateUpdate of its own (set when it is added): the frame
    // calls only those that do. Unknown counts as yes.
    bool updates_ = true;
    bool lateUpdates_ = true;
    std::uint64_t serial_ = 0;  // registration order in the scene
    std::vector<std::shared_ptr<TaskState>> tasks_;
};

}  // namespace engine

#include "engine/core/GameObject.h"

template <typename T>
T* engine::Component::GetComponent() const {
    return owner_ ? owner_->GetComponent<T>() : nullptr;
}
