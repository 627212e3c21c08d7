#pragma once
// The scene: owns every object, runs the lifecycle hooks and the per-frame calls, and the tasks.

#include "engine/core/GameObject.h"
#include "engine/core/Task.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // The scene the running game uses; set by the app (tests may set their own).
    static Scene* Current();
    static void SetCurrent(Scene* scene);

    GameObject* CreateObject(std::string name, GameObject* parent = nullptr);

    // Destroyed at the end of the frame (OnDisable, OnDestroy, then the handles read empty).
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Destroyed at once.
    void DestroyImmediate(GameObject* object);
    void DestroyImmediate(Component* component);
    // Kept when another scene index is loaded.
    void DontDestroyOnLoad(GameObject* object);

    // The first live component of type T (or derived) on an active object.
    template <typename T>
    T* FindActive() const;
    template <typename T>
    std::vector<T*> FindAllActive() const;
    GameObject* FindObject(std::string_view name) const;

    const std::vector<std::shared_ptr<GameObject>>& Roots() const { return roots_; }

    // While a batch is open, new components wait for their Awake until the batch closes, so
    // that every Awake of a loaded scene or template runs before any Start and sees every object.
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();
    struct Batch {
        explicit Batch(Scene& s) : scene(s) { s.BeginBatch(); }
        ~Batch() { scene.EndBatch(); }
        Scene& scene;
    };

    // Frame phases, called by the app loop in this order.
    void RunUpdate();
    void RunLateUpdate();
    void RunEndOfFrame();
    void ProcessDestroys();

    void NotifyPause(bool paused);
    void NotifyFocus(bool focused);
    void NotifyQuit();

    // Destroys everything (those kept on load too when includePersistent).
    void Clear(bool includePersistent);

    TaskScheduler& Tasks() { return tasks_; }
    size_t ComponentCount() const { return components_.size(); }

private:
    friend class GameObject;
    friend class Component;

    void Register(const std::shared_ptr<Component>& c);
    void ActivateComponent(Component* c);     // Awake if needed, then OnEnable if enabled
    void DeactivateComponent(Component* c);   // OnDisable and stop tasks
    void DestroyObjectNow(GameObject* object);
    void DestroyComponentNow(Component* c);
    void Compact();
    template <typename F>
    static void ForEachLive(std::vector<std::weak_ptr<Component>>& list, F&& f);
    void RunStarts();

    std::vector<std::shared_ptr<GameObject>> roots_;
    std::vector<std::weak_ptr<Component>> components_;
    // The components whose class has an Update / a LateUpdate, in registration order: the frame
    // walks these, not every component.
    std::vector<std::weak_ptr<Component>> updaters_;
    std::vector<std::weak_ptr<Component>> lateUpdaters_;
    // Enabled and not started yet, in any order (with the serial to sort them by).
    struct ToStart {
        std::uint64_t serial;
        std::weak_ptr<Component> component;
    };
    std::vector<ToStart> toStart_;
    std::uint64_t nextSerial_ = 0;
    std::vector<std::weak_ptr<Component>> pendingAwake_;
    std::vector<std::weak_ptr<Object>> pendingDestroy_;
    std::vector<GameObject*> persistent_;
    TaskScheduler tasks_;
    int batchDepth_ = 0;
    bool needsCompact_ = false;
};

template <typename T>
T* Scene::FindActive() const {
    for (auto& w : components_) {
        auto c = w.lock();
        if (!c || c->IsDestroyed() || !c->gameObject()->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <typename T>
std::vector<T*> Scene::FindAllActive() const {
    std::vector<T*> out;
    for (auto& w : components_) {
        auto c = w.lock();
        if (!c || c->IsDestroyed() || !c->gameObject()->ActiveInHierarchy()) continue;
        if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    return out;
}

}  // namespace engine
