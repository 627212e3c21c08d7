#pragma once
// Controls a whole subtree at once: its alpha, whether its widgets react, and whether it takes
// pointer events at all. Groups nest by multiplying (alpha) or by AND (the two switches), up to
// the nearest group that ignores its parents.

#include "engine/core/Component.h"

#include <cstdint>

namespace engine::ui {

class CanvasGroup : public Component {
public:
    float Alpha() const { return alpha_; }
    void SetAlpha(float a) { alpha_ = a < 0 ? 0 : (a > 1 ? 1 : a); }
    // Buttons, toggles and fields below react only when every group above allows it.
    bool Interactable() const { return interactable_; }
    void SetInteractable(bool v) {
        if (v != interactable_) ++switchChanges_;
        interactable_ = v;
    }
    // When false, pointer events pass through everything below to what lies underneath.
    bool BlocksRaycasts() const { return blocksRaycasts_; }
    void SetBlocksRaycasts(bool v) { blocksRaycasts_ = v; }
    bool IgnoreParentGroups() const { return ignoreParentGroups_; }
    void SetIgnoreParentGroups(bool v) {
        if (v != ignoreParentGroups_) ++switchChanges_;
        ignoreParentGroups_ = v;
    }

    // The combined state of the groups over an object (itself included).
    static float AlphaAt(const GameObject* object);
    static bool InteractableAt(const GameObject* object);
    static bool BlocksRaycastsAt(const GameObject* object);
    // Counts changes to any group's interactable or ignore-parents switch; with the count of
    // hierarchy changes it tells when InteractableAt may answer differently.
    static std::uint64_t SwitchChanges() { return switchChanges_; }

    void Awake() override;
    void OnDestroy() override;

private:
    float alpha_ = 1;
    bool interactable_ = true;
    bool blocksRaycasts_ = true;
    bool ignoreParentGroups_ = false;
    static inline std::uint64_t switchChanges_ = 0;
};

// Clips the children's drawing and pointer events to this rectangle (as an axis-aligned
// rectangle of render-target pixels; rotated masks clip to their bounds).
class RectMask : public Component {
public:
    void Awake() override;
    void OnDestroy() override;
};

}  // namespace engine::ui
