#pragma once
// The canvas on an object, if any, without casting each of its components through the class tree:
// whether a class is a canvas is worked out once per class. The size of every rectangle asks this
// of its object and of each parent, every frame.

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

#include <typeinfo>
#include <unordered_map>

namespace engine::ui::detail {

// The first live component that is a canvas, as GetComponent<Canvas> finds it.
inline Canvas* CanvasOn(const GameObject& g) {
    thread_local std::unordered_map<const std::type_info*, bool> isCanvas;
    for (const auto& c : g.Components()) {
        if (c->IsDestroyed()) continue;
        const Component& component = *c;
        auto [it, fresh] = isCanvas.try_emplace(&typeid(component), false);
        if (fresh) it->second = dynamic_cast<Canvas*>(c.get()) != nullptr;
        if (it->second) return dynamic_cast<Canvas*>(c.get());
    }
    return nullptr;
}

}  // namespace engine::ui::detail
