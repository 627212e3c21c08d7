/*
 * Passes the button's click on to OnClick and shows a given state in one of several ways. A click
 * leaves state_ alone, so the look changes only when a listener calls SetState.
 */
#include "framework/widgets/ButtonToggle.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void ButtonToggle::Awake() {
    auto* own = GetComponent<engine::ui::Image>();
    // An image assigned beforehand stays; _imgBg below takes the own image regardless.
    if (!_img) _img.Reset(own);
    auto* button = GetComponent<engine::ui::Button>();
    if (!button) button = gameObject()->AddComponent<engine::ui::Button>();
    button_.Reset(button);
    button->OnClick().Add([this] { OnClick.Invoke(); }, this);
    _imgBg.Reset(own);
}

void ButtonToggle::OnDestroy() {
    if (auto* button = button_.Get()) button->OnClick().RemoveOwner(this);
}

void ButtonToggle::SetState(bool isOn) {
    state_ = isOn;
    if (IsUseTextState || (!IsUseOffIcon && IsUseTextAndColor)) {
        if (auto* t = textState.Get()) t->SetText(isOn ? kOnText : kOffText);
        return;
    }
    if (IsUseOffIcon) {
        if (auto* icon = OffIcon.Get()) icon->SetActive(!isOn);
        return;
    }
    // state_ is already stored above, so State() is right even though nothing is drawn here.
    if (IsColorIcon) return;
    if (auto* img = _img.Get()) img->SetSprite(isOn ? spriteOn : spriteOff);
}

}  // namespace game
