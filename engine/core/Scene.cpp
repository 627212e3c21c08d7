/*
 * Runs the life of game objects and components: creation, Awake, OnEnable, Start, the frame
 * updates and destruction. Objects are owned by roots_ or their parent's children_, while the
 * component lists hold weak references and skip dead entries. The flags awoken_, enableCalled_,
 * started_ and destroyed_ decide which hook may run next, and are checked again after hooks, since
 * a hook can disable or destroy its own component. Queued destroys wait for ProcessDestroys, which
 * then drops the dead entries from the lists.
 */
#include "engine/core/Scene.h"

#include "engine/core/Log.h"

#include <algorithm>

namespace engine {
namespace {
Scene*& CurrentScene() {
    static Scene* scene = nullptr;
    return scene;
}
}  // namespace

Scene::Scene() = default;

Scene::~Scene() {
    // Objects go first, so that their disable and destroy hooks still run against a whole scene
    // and its tasks_.
    Clear(true);
    tasks_.StopAll();
    if (CurrentScene() == this) CurrentScene() = nullptr;
}

Scene* Scene::Current() { return CurrentScene(); }
void Scene::SetCurrent(Scene* scene) { CurrentScene() = scene; }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    // A destroyed parent is treated as none, and the new object becomes a root.
    if (parent && parent->IsDestroyed()) parent = nullptr;
    auto object = std::make_shared<GameObject>(this, std::move(name));
    if (parent) {
        object->parent_ = parent;
        object->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    detail::NoteStructureChange();
    return object.get();
}

void Scene::Register(const std::shared_ptr<Component>& c) {
    // Serials only grow, so they record registration order; RunStarts sorts by them. The updates_
    // and lateUpdates_ flags must be set by now, as they are read only here.
    c->serial_ = nextSerial_++;
    components_.push_back(c);
    if (c->updates_) updaters_.push_back(c);
    if (c->lateUpdates_) lateUpdaters_.push_back(c);
    if (batchDepth_ > 0) pendingAwake_.push_back(c);
}

void Scene::EndBatch() {
    if (batchDepth_ <= 0 || --batchDepth_ > 0) return;
    // An Awake may queue more components, so this repeats until nothing is left. One queued twice
    // is caught by awoken_, and one under an inactive object is dropped without waking.
    while (!pendingAwake_.empty()) {
        auto pending = std::move(pendingAwake_);
        pendingAwake_.clear();
        for (auto& w : pending) {
            auto c = w.lock();
            if (!c || c->IsDestroyed() || c->awoken_ || !c->owner_->ActiveInHierarchy()) continue;
            ActivateComponent(c.get());
        }
    }
}

void Scene::ActivateComponent(Component* c) {
    if (c->destroyed_) return;
    // Awake runs once, even on a component that is itself disabled. During a batch it is put off
    // until EndBatch, and so is OnEnable.
    if (!c->awoken_) {
        if (batchDepth_ > 0) {
            pendingAwake_.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
            return;
        }
        c->awoken_ = true;
        c->Awake();
    }
    if (c->destroyed_ || !c->enabled_ || c->enableCalled_ || !c->owner_->ActiveInHierarchy()) return;
    // Set before OnEnable so that a nested activation can't run the hook twice; it also pairs each
    // OnEnable with one OnDisable.
    c->enableCalled_ = true;
    if (!c->started_) toStart_.push_back({c->serial_, std::static_pointer_cast<Component>(c->shared_from_this())});
    c->OnEnable();
}

void Scene::DeactivateComponent(Component* c) {
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    c->StopAllCoroutines();
}

template <typename F>
void Scene::ForEachLive(std::vector<std::weak_ptr<Component>>& list, F&& f) {
    // Components added while iterating join next frame; destroyed ones are skipped.
    size_t n = list.size();
    // Walks by index because a hook may add components, and growing the vector would invalidate
    // iterators.
    for (size_t i = 0; i < n && i < list.size(); ++i) {
        auto c = list[i].lock();
        if (!c || c->destroyed_) continue;
        f(*c);
    }
}

// Start runs, in registration order, for every component enabled and not yet started, as a walk
// over all of them would: one enabled by a Start during the walk is started in the same walk
// when it comes later in that order and was registered before the walk began, and next frame
// otherwise.
void Scene::RunStarts() {
    if (toStart_.empty()) return;
    const auto bySerial = [](const ToStart& a, const ToStart& b) { return a.serial < b.serial; };
    std::vector<ToStart> work = std::move(toStart_);
    toStart_.clear();
    std::stable_sort(work.begin(), work.end(), bySerial);
    // Components registered from here on have serials at or above the limit and wait for the next
    // frame.
    const std::uint64_t limit = nextSerial_;
    std::vector<ToStart> later;
    for (std::size_t i = 0; i < work.size(); ++i) {
        const std::uint64_t serial = work[i].serial;
        // One disabled since it was queued is dropped here; enabling it again queues it anew. A
        // second entry for the same component is stopped by started_.
        if (auto c = work[i].component.lock(); c && !c->destroyed_ && !c->started_ && c->enableCalled_) {
            c->started_ = true;
            c->Start();
        }
        if (toStart_.empty()) continue;
        std::vector<ToStart> added = std::move(toStart_);
        toStart_.clear();
        for (auto& a : added) {
            // With work 3, 5, 9 and limit 10, suppose the Start of 5 enables others: 7 is inserted
            // before 9, while 4 and 10 go to later.
            if (a.serial > serial && a.serial < limit) {
                auto at = std::upper_bound(work.begin() + static_cast<std::ptrdiff_t>(i) + 1, work.end(), a, bySerial);
                work.insert(at, std::move(a));
            } else {
                later.push_back(std::move(a));
            }
        }
    }
    toStart_ = std::move(later);
}

void Scene::RunUpdate() {
    RunStarts();
    ForEachLive(updaters_, [](Component& c) {
        if (c.started_ && c.enableCalled_) c.Update();
    });
}

void Scene::RunLateUpdate() {
    // No Starts run here, so a component enabled during Update gets its first LateUpdate next
    // frame, after its Start.
    ForEachLive(lateUpdaters_, [](Component& c) {
        if (c.started_ && c.enableCalled_) c.LateUpdate();
    });
}

void Scene::RunEndOfFrame() { tasks_.ResumeEndOfFrame(); }

void Scene::NotifyPause(bool paused) {
    ForEachLive(components_, [&](Component& c) {
        if (c.enableCalled_) c.OnApplicationPause(paused);
    });
}

void Scene::NotifyFocus(bool focused) {
    ForEachLive(components_, [&](Component& c) {
        if (c.enableCalled_) c.OnApplicationFocus(focused);
    });
}

void Scene::NotifyQuit() {
    ForEachLive(components_, [](Component& c) {
        // Tests awoken_ rather than enableCalled_, so disabled components also hear of the quit.
        if (c.awoken_) c.OnApplicationQuit();
    });
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || object->destroyPending_) return;
    // The flag keeps a repeated request from queueing the object twice.
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object->shared_from_this());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingDestroy_.push_back(component->shared_from_this());
}

void Scene::DestroyImmediate(GameObject* object) {
    // A pending destroy doesn't block this one; ProcessDestroys later skips the stale queue entry.
    if (!object || object->destroyed_) return;
    DestroyObjectNow(object);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponentNow(component);
}

// Marks the root of the object's hierarchy, because Clear compares only roots with persistent_.
void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    if (std::find(persistent_.begin(), persistent_.end(), object) == persistent_.end()) persistent_.push_back(object);
}

void Scene::DestroyComponentNow(Component* c) {
    // Holds the component through its hooks and its removal from the owner's list, which drops the
    // owning reference.
    auto keep = c->shared_from_this();
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->destroyed_) return;
    c->StopAllCoroutines();
    if (c->awoken_) c->OnDestroy();
    c->StopAllCoroutines();  // OnDestroy may have started one
    // Set after OnDestroy, so a Handle to the component still resolves inside that hook.
    c->destroyed_ = true;
    if (GameObject* owner = c->owner_) {
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    detail::NoteStructureChange();
    needsCompact_ = true;
}

void Scene::DestroyObjectNow(GameObject* object) {
    auto keep = object->shared_from_this();
    // Disable hooks first for the whole subtree, as deactivation would.
    object->UpdateActiveInHierarchy(false);
    // A disable hook may already have destroyed this object.
    if (object->destroyed_) return;
    // Set before the children go, so a nested DestroyImmediate of this object returns at once.
    object->destroyed_ = true;
    detail::NoteStructureChange();
    // A copy, because each destroyed child removes itself from children_.
    auto children = object->children_;
    for (auto& child : children)
        if (!child->destroyed_) DestroyObjectNow(child.get());
    auto components = object->components_;
    for (auto& c : components)
        if (!c->destroyed_) DestroyComponentNow(c.get());
    auto self = std::static_pointer_cast<GameObject>(keep);
    auto& list = object->parent_ ? object->parent_->children_ : roots_;
    list.erase(std::remove(list.begin(), list.end(), self), list.end());
    object->parent_ = nullptr;
    detail::NoteStructureChange();
    // persistent_ holds raw pointers, so the entry must go before the object can be freed.
    persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), object), persistent_.end());
    needsCompact_ = true;
}

void Scene::ProcessDestroys() {
    // Hooks may queue further destroys; they are handled in this same call.
    while (!pendingDestroy_.empty()) {
        auto pending = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (auto& w : pending) {
            auto o = w.lock();
            if (!o || o->destroyed_) continue;
            if (auto* go = dynamic_cast<GameObject*>(o.get()))
                DestroyObjectNow(go);
            else if (auto* c = dynamic_cast<Component*>(o.get()))
                DestroyComponentNow(c);
        }
    }
    Compact();
}

// Destroying only sets needsCompact_, so the lists keep their indices while a walk is under way.
void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    const auto gone = [](const std::weak_ptr<Component>& w) {
        auto c = w.lock();
        return !c || c->destroyed_;
    };
    for (auto* list : {&components_, &updaters_, &lateUpdaters_}) std::erase_if(*list, gone);
    std::erase_if(toStart_, [&](const ToStart& t) { return gone(t.component); });
}

void Scene::Clear(bool includePersistent) {
    // Copied because each destroyed root is erased from roots_.
    auto roots = roots_;
    for (auto& r : roots) {
        if (r->destroyed_) continue;
        if (!includePersistent && std::find(persistent_.begin(), persistent_.end(), r.get()) != persistent_.end())
            continue;
        DestroyObjectNow(r.get());
    }
    Compact();
}

GameObject* Scene::FindObject(std::string_view name) const {
    std::vector<GameObject*> stack;
    // Pushed in reverse so that the first root, and below the first child, is popped first: a
    // parent comes before its children, and siblings keep their order. Inactive objects are found
    // too.
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it) stack.push_back(it->get());
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        if (g->destroyed_) continue;
        if (g->name_ == name) return g;
        for (auto it = g->children_.rbegin(); it != g->children_.rend(); ++it) stack.push_back(it->get());
    }
    return nullptr;
}

}  // namespace engine
