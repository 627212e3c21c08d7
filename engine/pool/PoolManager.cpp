/*
 * Keeps reusable scene objects in named pools and records each one twice: as a slot in its pool's
 * spawned or available list, and in members_, which maps its address to its pool name and state.
 * Spawn and Despawn move the slot and flip the state, so both records have to change together.
 * Objects destroyed elsewhere are noticed lazily, through dead handles, by Purge and Find.
 * Factories and component hooks may call back into the manager, so entries are copied or looked up
 * again around those calls.
 */
#include "engine/pool/PoolManager.h"

#include "engine/assets/Templates.h"
#include "engine/core/App.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

PoolManager& PoolManager::I() {
    static PoolManager manager;
    return manager;
}

void PoolManager::EnsureHooked() {
    App* app = App::Current();
    if (!app || app == hookedApp_) return;
    hookedApp_ = app;
    // The hook keeps the number it was registered with and does nothing once that number is out of
    // date. If the first app's hook holds 1 and a second app has raised the count to 2, the late
    // first hook leaves the second app's pools alone.
    uint64_t generation = ++generation_;
    app->AddShutdownHook([generation] {
        auto& m = I();
        if (m.generation_ != generation) return;
        m.Clear();
        m.hookedApp_ = nullptr;
        ++m.generation_;
    });
}

void PoolManager::CreatePool(const std::string& name, Factory factory) {
    if (name.empty() || !factory) {
        Log::Error("pool not made: {}", name.empty() ? "empty name" : "no factory for " + name);
        return;
    }
    EnsureHooked();
    // For an existing pool only the factory changes; its slots stay.
    pools_[name].factory = std::move(factory);
}

void PoolManager::CreatePoolFromTemplate(const std::string& name, std::string templatePath) {
    CreatePool(name, [path = std::move(templatePath)](Scene& scene, GameObject* parent) {
        return Templates::Instantiate(path, scene, parent);
    });
}

bool PoolManager::HasPool(std::string_view name) const { return pools_.find(name) != pools_.end(); }

// Erases the entry only if its own handle is dead too. A newer object may have been registered at
// the same address, and its entry must survive the removal of the old slot.
void PoolManager::Forget(GameObject* raw) {
    auto it = members_.find(raw);
    if (it != members_.end() && !it->second.handle) members_.erase(it);
}

void PoolManager::Purge(Pool& pool) {
    for (auto* list : {&pool.spawned, &pool.available}) {
        std::erase_if(*list, [&](const Slot& s) {
            if (s.handle) return false;
            // The object is gone here, so raw serves only as a map key and is not dereferenced.
            Forget(s.raw);
            return true;
        });
    }
}

PoolManager::Member* PoolManager::Find(const GameObject* object) {
    auto it = members_.find(object);
    if (it == members_.end()) return nullptr;
    if (it->second.handle.Get() != object) {
        members_.erase(it);  // a dead pooled object once lived at this address
        return nullptr;
    }
    return &it->second;
}

GameObject* PoolManager::Spawn(const std::string& name, Vec2 worldPosition, GameObject* parent) {
    auto pit = pools_.find(name);
    if (pit == pools_.end()) {
        Log::Error("no pool named '{}'", name);
        return nullptr;
    }
    if (parent && parent->IsDestroyed()) parent = nullptr;
    Pool& pool = pit->second;
    // Has to come before the list is tested, so that the slot taken from the back holds a live
    // object.
    Purge(pool);

    GameObject* object = nullptr;
    if (!pool.available.empty()) {
        object = pool.available.back().handle.Get();
        pool.available.pop_back();
    } else {
        Scene* scene = parent ? &parent->GetScene() : Scene::Current();
        if (!scene) {
            Log::Error("pool '{}' cannot make an object: no scene", name);
            return nullptr;
        }
        Factory factory = pool.factory;  // the factory may define pools while it runs
        {
            Scene::Batch batch(*scene);
            object = factory(*scene, parent);
        }
        if (!object || object->IsDestroyed()) {
            Log::Error("pool '{}' factory built nothing", name);
            return nullptr;
        }
        // Assigning the whole Member overwrites any stale entry left at a reused address.
        members_[object] = Member{Handle<GameObject>(object), name, false};
    }
    // Both records say "out" before the object is activated, so a hook that runs during activation
    // can already despawn it.
    members_[object].spawned = true;
    pool.spawned.push_back({object, Handle<GameObject>(object)});

    object->SetParent(parent, false);
    object->transform().SetPosition(worldPosition);
    Handle<GameObject> alive(object);
    object->SetActive(true);
    if (!alive) return nullptr;  // an OnEnable destroyed it
    for (IPoolable* p : object->GetComponentsInChildren<IPoolable>(true)) p->OnSpawned();
    return alive.Get();
}

void PoolManager::Despawn(GameObject* object) {
    if (!object || object->IsDestroyed()) return;
    Member* member = Find(object);
    if (!member) {
        Log::Warning("'{}' does not come from a pool; destroying it", object->Name());
        object->GetScene().Destroy(object);
        return;
    }
    if (!member->spawned) {
        Log::Warning("'{}' is already back in pool '{}'", object->Name(), member->pool);
        return;
    }
    // Cleared before the hooks run, so a nested Despawn of the same object stops at the check
    // above. The pool name is copied because a hook may erase the entry that member points to.
    member->spawned = false;
    std::string poolName = member->pool;
    Handle<GameObject> alive(object);
    for (IPoolable* p : object->GetComponentsInChildren<IPoolable>(true)) {
        p->OnDespawned();
        if (!alive) return;
    }
    // A hook may have spawned it again, or it may have gone out with its pool.
    member = Find(object);
    if (!member || member->spawned) return;
    object->SetActive(false);
    object->SetParent(nullptr, false);

    auto pit = pools_.find(poolName);
    if (pit == pools_.end()) return;
    auto& spawned = pit->second.spawned;
    spawned.erase(std::remove_if(spawned.begin(), spawned.end(), [&](const Slot& s) { return s.raw == object; }),
                  spawned.end());
    pit->second.available.push_back({object, Handle<GameObject>(object)});
}

int PoolManager::DespawnAll(const std::string& name) {
    auto pit = pools_.find(name);
    if (pit == pools_.end()) return 0;
    Purge(pit->second);
    // Works on a copy because Despawn edits the spawned list. Each handle is checked again, since
    // an earlier hook may have destroyed or despawned that object; objects spawned by hooks
    // meanwhile are not in the copy and stay out.
    std::vector<Handle<GameObject>> out;
    for (auto& s : pit->second.spawned) out.push_back(s.handle);
    int n = 0;
    for (auto& h : out) {
        GameObject* g = h.Get();
        Member* m = g ? Find(g) : nullptr;
        if (!m || !m->spawned) continue;
        Despawn(g);
        ++n;
    }
    return n;
}

bool PoolManager::IsSpawned(const GameObject* object) const {
    auto it = members_.find(object);
    // The same identity test as Find, but const: a stale entry is reported as not spawned and left
    // in place.
    return it != members_.end() && it->second.handle.Get() == object && it->second.spawned;
}

int PoolManager::SpawnedCount(const std::string& name) {
    auto pit = pools_.find(name);
    if (pit == pools_.end()) return 0;
    Purge(pit->second);
    return int(pit->second.spawned.size());
}

int PoolManager::AvailableCount(const std::string& name) {
    auto pit = pools_.find(name);
    if (pit == pools_.end()) return 0;
    Purge(pit->second);
    return int(pit->second.available.size());
}

// Leaves hookedApp_ and generation_ alone, so the registered shutdown hook stays valid and later
// pools of the same app do not add a second one.
void PoolManager::Clear() {
    pools_.clear();
    members_.clear();
}

}  // namespace engine
