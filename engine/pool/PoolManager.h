#pragma once
// Named object pools. A pool makes objects with its factory (or a template) and hands them out
// again once they come back, so bubbles, effects and labels are not rebuilt every time.
//
//   PoolManager::I().CreatePool("Ball", [](Scene& s, GameObject* parent) { ... return root; });
//   GameObject* ball = PoolManager::I().Spawn("Ball", {0, 3}, board);
//   PoolManager::I().Despawn(ball);
//
// Spawn reuses the object despawned last (LIFO) or makes a new one (inside a Scene::Batch),
// puts it under the parent (a root when null) at the world position, activates it, then calls
// OnSpawned on every IPoolable component of its tree (inactive ones included). Despawn calls
// OnDespawned the same way, deactivates the object and moves it to the scene root, out of the
// way of its old parent (whose destruction would otherwise take it along). Objects destroyed by
// anyone while pooled simply drop out of their pool. Pools are forgotten when the App shuts
// down; the objects belong to the scene and go with it.

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class GameObject;
class Scene;

// Implemented by components that reset themselves for reuse.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    // After the object was placed and activated.
    virtual void OnSpawned() {}
    // Before the object is deactivated.
    virtual void OnDespawned() {}
};

class PoolManager {
public:
    // Builds one object under parent in scene and returns its root.
    using Factory = std::function<GameObject*(Scene& scene, GameObject* parent)>;

    static PoolManager& I();

    // Defines the pool, or replaces its factory (objects it already made stay in it).
    void CreatePool(const std::string& name, Factory factory);
    // A pool whose objects are instances of a template (see engine/assets/Templates.h).
    void CreatePoolFromTemplate(const std::string& name, std::string templatePath);
    bool HasPool(std::string_view name) const;

    // Null with an error for an unknown pool or a factory that builds nothing.
    GameObject* Spawn(const std::string& name, Vec2 worldPosition, GameObject* parent = nullptr);
    // Back to its pool. An object no pool made is destroyed, with a warning; a second despawn
    // is ignored, with a warning.
    void Despawn(GameObject* object);
    // Every object of the pool that is out; returns how many came back.
    int DespawnAll(const std::string& name);

    // Made by a pool and out now.
    bool IsSpawned(const GameObject* object) const;
    // Live objects of the pool that are out / waiting.
    int SpawnedCount(const std::string& name);
    int AvailableCount(const std::string& name);

    // Forgets every pool (the objects stay in the scene).
    void Clear();

private:
    struct Slot {
        GameObject* raw;
        Handle<GameObject> handle;
    };
    struct Pool {
        Factory factory;
        std::vector<Slot> spawned;    // in spawn order
        std::vector<Slot> available;  // the last despawned at the back
    };
    struct Member {
        Handle<GameObject> handle;
        std::string pool;
        bool spawned = false;
    };

    void EnsureHooked();
    void Purge(Pool& pool);
    void Forget(GameObject* raw);
    // The live membership of an object, dropping a stale one left by a dead object.
    Member* Find(const GameObject* object);

    std::map<std::string, Pool, std::less<>> pools_;
    std::unordered_map<const GameObject*, Member> members_;
    void* hookedApp_ = nullptr;
    uint64_t generation_ = 0;
};

}  // namespace engine
