/*
 * Pointer events only set a flag; Update moves a progress between 0 and 1 towards it and derives
 * the scale from that, so a release midway shrinks back from the size reached.
 */
#include "framework/widgets/UIButtonScaleOnTouch.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"

#include <algorithm>

namespace game {

// ScaleRatio is read only here, so a later change to it has no effect.
void UIButtonScaleOnTouch::Awake() {
    mButton.Reset(GetComponent<engine::ui::Button>());
    mOriginScale = transform().LocalScale();
    mScaleTo = {mOriginScale.x * ScaleRatio.x, mOriginScale.y * ScaleRatio.y};
}

// Without this reset, a button hidden while pressed would come back enlarged.
void UIButtonScaleOnTouch::OnEnable() {
    transform().SetLocalScale(mOriginScale);
    mScaleProgress = 0;
    mOnSelect = false;
}

void UIButtonScaleOnTouch::OnDisable() { mOnSelect = false; }

void UIButtonScaleOnTouch::Update() {
    // A 0.016 s frame at the default speed adds 0.2; a ScaleSpeed near zero finishes in one
    // update.
    float step = ScaleSpeed > 1e-6f ? engine::Time::UnscaledDeltaTime() / ScaleSpeed : 1.0f;
    mScaleProgress = std::clamp(mScaleProgress + (mOnSelect ? step : -step), 0.0f, 1.0f);
    transform().SetLocalScale(mOriginScale + (mScaleTo - mOriginScale) * mScaleProgress);
}

void UIButtonScaleOnTouch::OnPointerDown(engine::ui::PointerEventData&) {
    // Without a button there is nothing to switch the feedback off.
    engine::ui::Button* button = mButton.Get();
    mOnSelect = button ? button->IsInteractable() : true;
}

void UIButtonScaleOnTouch::OnPointerUp(engine::ui::PointerEventData&) { mOnSelect = false; }
void UIButtonScaleOnTouch::OnPointerEnter(engine::ui::PointerEventData&) {}
void UIButtonScaleOnTouch::OnPointerExit(engine::ui::PointerEventData&) {}

}  // namespace game
