#pragma once
// Depth-first searches of a parent's descendants by name, and child counts.

#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"

namespace game {

class TranformExtensions {
public:
    // The first descendant (depth first, in child order) with that name; null when none.
    static engine::GameObject* FindDeepChild(const engine::GameObject* parent, std::string_view name);
    static engine::GameObject* FindDeepChildToLower(const engine::GameObject* parent, std::string_view name);
    static engine::GameObject* FindDeepChildWithStartName(const engine::GameObject* parent, std::string_view prefix);
    // Case-insensitive at every depth.
    static engine::GameObject* FindDeepChildWithStartNameToLower(const engine::GameObject* parent,
                                                                 std::string_view prefix);
    static std::vector<engine::GameObject*> FindDeepChildsWithStartName(const engine::GameObject* parent,
                                                                        std::string_view prefix);
    static std::vector<engine::GameObject*> FindDeepChildsWithStartNameToLower(const engine::GameObject* parent,
                                                                               std::string_view prefix);
    // The first descendant whose lower-cased name contains the lower-cased text.
    static engine::GameObject* FindDeepChildWithContainName(const engine::GameObject* parent, std::string_view text);
    // The first descendant whose name starts with startName, and its siblings (itself included)
    // whose names start with it: only the active ones when includeInactive is true, all of them
    // when it is false.
    static std::vector<engine::GameObject*> FindChildsSameDeep(const engine::GameObject* parent,
                                                               std::string_view startName, bool includeInactive);
    // All direct children when includeInactive, else only the active ones.
    static int GetChildCount(const engine::GameObject* parent, bool includeInactive);
    static void SetActiveChilds(engine::GameObject* parent, bool value);

    // The component T of each direct child that has one, in child order.
    template <typename T>
    static std::vector<T*> GetComponentsInChildrenFD(const engine::GameObject* parent) {
        std::vector<T*> out;
        if (!parent) return out;
        for (std::size_t i = 0; i < parent->ChildCount(); ++i)
            if (T* c = parent->Child(i)->GetComponent<T>()) out.push_back(c);
        return out;
    }
};

}  // namespace game
