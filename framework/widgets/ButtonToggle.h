#pragma once
// A two-state switch button (music, sound, vibration, policy switches). The owning screen keeps
// the state and calls SetState; a tap raises OnClick. How the state shows is chosen by the four
// flags, the first that is set winning:
//   IsUseTextState     textState reads "ON" or "OFF"
//   IsUseOffIcon       OffIcon is shown only while off
//   IsUseTextAndColor  textState reads "ON" or "OFF" (the screen colours it)
//   IsColorIcon        nothing here: the screen colours the icon itself
//   none of them       _img shows spriteOn or spriteOff

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Texture.h"

namespace engine::ui {
class Button;
class Image;
class Text;
}  // namespace engine::ui

namespace game {

class ButtonToggle : public engine::Component {
public:
    static constexpr const char* kOnText = "ON";
    static constexpr const char* kOffText = "OFF";

    engine::Handle<engine::GameObject> OffIcon;
    engine::Event<> OnClick;
    engine::Handle<engine::ui::Text> textState;
    engine::Handle<engine::ui::Image> _img;
    engine::Handle<engine::ui::Image> _imgBg;
    engine::SpritePtr spriteOn;
    engine::SpritePtr spriteOff;
    bool IsUseTextState = false;
    bool IsUseTextAndColor = false;
    bool IsUseOffIcon = false;
    bool IsColorIcon = false;

    void SetState(bool isOn);
    // The state last set (false before any).
    bool State() const { return state_; }
    engine::ui::Button* GetButton() const { return button_.Get(); }

    // Takes the own image when _img is not set and the own button (adding one when there is
    // none), whose click raises OnClick.
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Handle<engine::ui::Button> button_;
    bool state_ = false;
};

}  // namespace game
