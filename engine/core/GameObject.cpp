/*
 * Keeps the object tree and passes active state down it. An object is active in the hierarchy when
 * its own flag and its parent's state both hold; SetActive and SetParent recompute this through
 * UpdateActiveInHierarchy, which switches the components and then descends into the children.
 * Sibling order is the order of the parent's child list, or of the scene's root list for an object
 * without a parent.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

GameObject::GameObject(Scene* scene, std::string name) : scene_(scene), name_(std::move(name)), transform_(this) {}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool active) {
    if (destroyed_ || activeSelf_ == active) return;
    activeSelf_ = active;
    detail::NoteStructureChange();
    UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    // No change here means none below, so the walk stops: switching a parent on leaves the subtree
    // of a child that is itself off untouched.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    detail::NoteStructureChange();
    // Hooks may add components, move children or drop this object, so the walk holds a reference
    // to the object and goes over copies of both lists.
    auto keep = shared_from_this();
    auto components = components_;
    auto children = children_;
    for (auto& c : components) {
        if (c->IsDestroyed()) continue;
        if (now)
            scene_->ActivateComponent(c.get());
        else
            scene_->DeactivateComponent(c.get());
        // A hook may have switched this object back; the latest call already did the rest.
        if (activeInHierarchy_ != now) return;
    }
    for (auto& child : children) {
        // An earlier hook may have moved the child to another parent, whose state now decides for
        // it.
        if (child->IsDestroyed() || child->parent_ != this) continue;
        child->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void GameObject::AttachComponent(std::shared_ptr<Component> component) {
    component->owner_ = this;
    components_.push_back(component);
    detail::NoteStructureChange();
    scene_->Register(component);
    if (activeInHierarchy_) scene_->ActivateComponent(component.get());
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
    if (parent == parent_ || parent == this || destroyed_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    Vec2 worldPos = transform_.Position();
    float worldRot = transform_.Rotation();
    float worldZ = transform_.Z();
    // Keeps the object alive between leaving the old list and joining the new one.
    auto self = std::static_pointer_cast<GameObject>(shared_from_this());
    auto& from = parent_ ? parent_->children_ : scene_->roots_;
    from.erase(std::remove(from.begin(), from.end(), self), from.end());
    parent_ = parent;
    (parent ? parent->children_ : scene_->roots_).push_back(self);
    detail::NoteStructureChange();
    if (worldPositionStays) {
        transform_.SetPosition(worldPos);
        transform_.SetRotation(worldRot);
        transform_.SetZ(worldZ);
    }
    UpdateActiveInHierarchy(parent ? parent->activeInHierarchy_ : true);
}

int GameObject::SiblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = parent_ ? parent_->children_ : scene_->roots_;
    int current = SiblingIndex();
    if (current < 0) return;
    auto self = list[current];
    list.erase(list.begin() + current);
    // The range is that of the list without this object: with three siblings, the index 3 from
    // SetAsLastSibling is clamped to 2, the end.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, self);
    detail::NoteStructureChange();
}

void GameObject::SetAsLastSibling() {
    const auto& list = parent_ ? parent_->children_ : scene_->roots_;
    SetSiblingIndex(static_cast<int>(list.size()));
}

void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Walks one path part per level, taking the first direct child of that name that is not destroyed.
// A part with no match ends the walk with null, and an empty path gives null too, since node is
// still this.
GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (auto& c : node->children_)
            if (!c->IsDestroyed() && c->name_ == part) {
                next = c.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node == this ? nullptr : const_cast<GameObject*>(node);
}

bool GameObject::IsChildOf(const GameObject* ancestor) const {
    for (const GameObject* g = parent_; g; g = g->parent_)
        if (g == ancestor) return true;
    return false;
}

}  // namespace engine
