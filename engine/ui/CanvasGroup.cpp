/*
 * Works out the combined alpha and switches of the canvas groups over an object, through one
 * shared walk from the object up to the root.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void CanvasGroup::Awake() { AttachPart(this); }
void CanvasGroup::OnDestroy() { DetachPart(this); }
void RectMask::Awake() { AttachPart(this); }
void RectMask::OnDestroy() { DetachPart(this); }

namespace {
template <typename F>
void ForGroupsUp(const GameObject* object, F&& f) {
    for (const GameObject* g = object; g; g = g->Parent()) {
        auto* rt = g->GetComponent<RectTransform>();
        CanvasGroup* group = rt ? rt->GetParts().group : nullptr;
        // A disabled group is passed over entirely, so its ignore-parents switch does not end the
        // walk either.
        if (!group || !group->Enabled()) continue;
        f(*group);
        // Checked after the call, so the ignoring group itself counts: alpha 0.5 below a group of
        // 0.2 gives 0.5, not 0.1.
        if (group->IgnoreParentGroups()) return;
    }
}
}  // namespace

float CanvasGroup::AlphaAt(const GameObject* object) {
    float a = 1;
    ForGroupsUp(object, [&](const CanvasGroup& g) { a *= g.Alpha(); });
    return a;
}

bool CanvasGroup::InteractableAt(const GameObject* object) {
    bool v = true;
    ForGroupsUp(object, [&](const CanvasGroup& g) { v = v && g.Interactable(); });
    return v;
}

bool CanvasGroup::BlocksRaycastsAt(const GameObject* object) {
    bool v = true;
    ForGroupsUp(object, [&](const CanvasGroup& g) { v = v && g.BlocksRaycasts(); });
    return v;
}

}  // namespace engine::ui
