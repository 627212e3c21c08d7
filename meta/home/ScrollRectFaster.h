#pragma once
// The home map's scroll views.
//
// ScrollRectFaster is the engine's scroll view with two settings of its own: scrollFactor scales
// the content's travel against the finger's, and InertiaVelocityMultuplier sets how fast the
// glide speed catches up with the measured drag speed (frame time x the multiplier of the gap
// each frame), so a short hard flick already carries its full speed into the glide.
//
// MultiTouchScrollRect drags with one or more fingers: the position it follows is the average of
// the first min(touch count, maximumTouchCount) pointers held down (in pointer-id order); drags
// are ignored while fewer than minimumTouchCount are down; only the pointer that began the drag
// moves it (pointerId, -100 when no drag is under way), and the drag follows the average every
// frame. When a finger joins or leaves during a drag the drag starts again from the new average,
// so the content never jumps.

#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace game {

class ScrollRectFaster : public engine::ui::ScrollRect {
public:
    static constexpr float kDefaultScrollFactor = 1;
    static constexpr float kDefaultInertiaVelocityMultiplier = 40;

    float scrollFactor() const { return DragFactor(); }
    void SetScrollFactor(float f) { SetDragFactor(f); }
    float InertiaVelocityMultuplier() const { return VelocityBlendRate(); }
    void SetInertiaVelocityMultuplier(float m) { SetVelocityBlendRate(m); }

    float verticalNormalizedPosition() { return VerticalNormalizedPosition(); }
    void SetVerticalNormalizedPositionValue(float v) { SetVerticalNormalizedPosition(v); }

    ScrollRectFaster();
};

class MultiTouchScrollRect : public ScrollRectFaster {
public:
    static constexpr int kNoPointer = -100;

    int minimumTouchCount = 1;
    int maximumTouchCount = 2;
    int pointerId = kNoPointer;

    void OnBeginDrag(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnEndDrag(engine::ui::PointerEventData& e) override;
    void OnDisable() override;
    // Follows the fingers every frame of a drag, so that one finger moving while the one that
    // began the drag holds still moves the map too.
    void Update() override;

    // The averaged position handed to the scroll view for this event (render-target pixels);
    // false while fewer than minimumTouchCount pointers are down.
    bool AveragedPosition(const engine::ui::PointerEventData& e, engine::Vec2& out, int& count) const;

private:
    void Follow();
    int usedTouches_ = 0;
    engine::ui::PointerEventData last_;
};

}  // namespace game
