#pragma once
// Press feedback that grows a button while a finger is on it and shrinks it back on release, on
// unscaled time so that it also works while the game is paused. With the defaults a pressed
// button reaches 1.15 times its size in 0.08 s. A button that cannot be pressed (not
// interactable, or under a group that blocks interaction) does not grow.

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
class Button;
}

namespace game {

class UIButtonScaleOnTouch : public engine::Component,
                             public engine::ui::IPointerDownHandler,
                             public engine::ui::IPointerUpHandler,
                             public engine::ui::IPointerEnterHandler,
                             public engine::ui::IPointerExitHandler {
public:
    engine::Vec2 ScaleRatio{1.15f, 1.15f};
    float ScaleSpeed = 0.08f;  // seconds from rest to full size
    engine::Handle<engine::ui::Button> mButton;
    bool mOnSelect = false;  // pressed
    engine::Vec2 mOriginScale{1, 1};
    engine::Vec2 mScaleTo{1, 1};
    float mScaleProgress = 0;
    int mScaleDirection = 1;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;
    void OnPointerEnter(engine::ui::PointerEventData& e) override;
    void OnPointerExit(engine::ui::PointerEventData& e) override;
};

}  // namespace game
