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
    Clear(true);
    tasks_.StopAll();
    if (CurrentScene() == this) CurrentScene() = nullptr;
}

Scene* Scene::Current() { return CurrentScene(); }
void Scene::SetCurrent(Scene* scene) { CurrentScene() = scene; }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
    if (parent && parent->IsDestroyed()) parent = nullptr;
    auto object = std::make_shared<GameObject>(this, std::move(name));
    if (parent) {
        object->parent_ = parent;
        object->activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(object);
    } else {
        roots_.push_back(object);
    }
    return object.get();
}

void Scene::Register(const std::shared_ptr<Component>& c) {
    components_.push_back(c);
    if (batchDepth_ > 0) pendingAwake_.push_back(c);
}

void Scene::EndBatch() {
    if (batchDepth_ <= 0 || --batchDepth_ > 0) return;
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
    if (!c->awoken_) {
        if (batchDepth_ > 0) {
            pendingAwake_.push_back(std::static_pointer_cast<Component>(c->shared_from_this()));
            return;
        }
        c->awoken_ = true;
        c->Awake();
    }
    if (c->destroyed_ || !c->enabled_ || c->enableCalled_ || !c->owner_->ActiveInHierarchy()) return;
    c->enableCalled_ = true;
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
void Scene::ForEachLive(F&& f) {
    // Components added while iterating join next frame; destroyed ones are skipped.
    size_t n = components_.size();
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        auto c = components_[i].lock();
        if (!c || c->destroyed_) continue;
        f(*c);
    }
}

void Scene::RunUpdate() {
    ForEachLive([](Component& c) {
        if (!c.started_ && c.enableCalled_) {
            c.started_ = true;
            c.Start();
        }
    });
    ForEachLive([](Component& c) {
        if (c.started_ && c.enableCalled_) c.Update();
    });
}

void Scene::RunLateUpdate() {
    ForEachLive([](Component& c) {
        if (c.started_ && c.enableCalled_) c.LateUpdate();
    });
}

void Scene::RunEndOfFrame() { tasks_.ResumeEndOfFrame(); }

void Scene::NotifyPause(bool paused) {
    ForEachLive([&](Component& c) {
        if (c.enableCalled_) c.OnApplicationPause(paused);
    });
}

void Scene::NotifyFocus(bool focused) {
    ForEachLive([&](Component& c) {
        if (c.enableCalled_) c.OnApplicationFocus(focused);
    });
}

void Scene::NotifyQuit() {
    ForEachLive([](Component& c) {
        if (c.awoken_) c.OnApplicationQuit();
    });
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->destroyed_ || object->destroyPending_) return;
    object->destroyPending_ = true;
    pendingDestroy_.push_back(object->shared_from_this());
}

void Scene::Destroy(Component* component) {
    if (!component || component->destroyed_ || component->destroyPending_) return;
    component->destroyPending_ = true;
    pendingDestroy_.push_back(component->shared_from_this());
}

void Scene::DestroyImmediate(GameObject* object) {
    if (!object || object->destroyed_) return;
    DestroyObjectNow(object);
}

void Scene::DestroyImmediate(Component* component) {
    if (!component || component->destroyed_) return;
    DestroyComponentNow(component);
}

void Scene::DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    while (object->parent_) object = object->parent_;
    if (std::find(persistent_.begin(), persistent_.end(), object) == persistent_.end()) persistent_.push_back(object);
}

void Scene::DestroyComponentNow(Component* c) {
    auto keep = c->shared_from_this();
    if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
    }
    if (c->destroyed_) return;
    c->StopAllCoroutines();
    if (c->awoken_) c->OnDestroy();
    c->StopAllCoroutines();  // OnDestroy may have started one
    c->destroyed_ = true;
    if (GameObject* owner = c->owner_) {
        auto& list = owner->components_;
        list.erase(std::remove_if(list.begin(), list.end(), [&](auto& p) { return p.get() == c; }), list.end());
    }
    needsCompact_ = true;
}

void Scene::DestroyObjectNow(GameObject* object) {
    auto keep = object->shared_from_this();
    // Disable hooks first for the whole subtree, as deactivation would.
    object->UpdateActiveInHierarchy(false);
    if (object->destroyed_) return;
    object->destroyed_ = true;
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
    persistent_.erase(std::remove(persistent_.begin(), persistent_.end(), object), persistent_.end());
    needsCompact_ = true;
}

void Scene::ProcessDestroys() {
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

void Scene::Compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    components_.erase(std::remove_if(components_.begin(), components_.end(),
                                     [](auto& w) {
                                         auto c = w.lock();
                                         return !c || c->destroyed_;
                                     }),
                      components_.end());
}

void Scene::Clear(bool includePersistent) {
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
