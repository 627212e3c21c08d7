#pragma once
// Building blocks for screen templates, so that every popup of the game shares one look: a dimmed
// backdrop, a cream panel with a soft shadow and a red ribbon carrying the title, glossy buttons
// whose labels are lettered with an outline, and the entry effects that pop the panel in.
//
// Positions are reference-canvas units (1080 x 1920, y up). `anchor` is both the anchor point in
// the parent and the pivot of the new rectangle, as RectTransform::Place has it.

#include "engine/core/Math.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Animator;
class Button;
class Text;
}  // namespace engine::ui

namespace game {

class EffectFadePopup;
class EffectScalePopup;
class OutlinedText;

namespace kit {

// The colours the screens letter with.
inline constexpr engine::Color kInk{0.36f, 0.22f, 0.14f, 1};        // body text on cream
inline constexpr engine::Color kNavy{0.16f, 0.20f, 0.42f, 1};       // outlines on light art
inline constexpr engine::Color kRibbonInk{0.52f, 0.08f, 0.20f, 1};  // outline of ribbon titles
inline constexpr engine::Color kDim{0.06f, 0.04f, 0.16f, 0.62f};    // backdrop behind popups

// An empty rectangle placed in its parent.
engine::GameObject* Node(engine::GameObject* parent, std::string name, engine::Vec2 anchor, engine::Vec2 pos,
                         engine::Vec2 size);
// A rectangle filling its parent, inset by the offsets.
engine::GameObject* FillNode(engine::GameObject* parent, std::string name, engine::Vec2 offsetMin = {},
                             engine::Vec2 offsetMax = {});

// An image of an engine::Art sprite (empty name: a plain colour), not taking touches.
engine::ui::Image* AddImage(engine::GameObject* parent, std::string name, std::string_view sprite, engine::Vec2 anchor,
                            engine::Vec2 pos, engine::Vec2 size,
                            engine::ui::ImageType type = engine::ui::ImageType::Simple);

// Lettering: bold, outlined, with a drop shadow, filling its parent. With a term it is bound to
// it (LocalizedText) and follows the language; otherwise it shows `text` as given.
OutlinedText* AddLabel(engine::GameObject* parent, std::string_view term, std::string_view text, float fontSize,
                       engine::Color top, engine::Color bottom, engine::Color outline, float outlineWidth);

// Body text on a cream panel, bound to a term, wrapped, shrunk to fit its rectangle. Rich text
// stays off.
engine::ui::Text* AddBodyText(engine::GameObject* parent, std::string_view term, engine::Vec2 anchor,
                              engine::Vec2 pos, engine::Vec2 size, float fontSize);

// The glossy button colours of the art, by sprite name ("button_green", "button_blue"...).
enum class ButtonColour { Green, Blue, Orange, Red, Grey };
// A glossy button with an outlined label bound to `term`; it grows while pressed.
engine::ui::Button* AddButton(engine::GameObject* parent, std::string name, ButtonColour colour, std::string_view term,
                              engine::Vec2 anchor, engine::Vec2 pos, engine::Vec2 size, float fontSize = 60);
// The round red close button.
engine::ui::Button* AddCloseButton(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos,
                                   float size = 120);

// The standard popup under a full-screen root: a dimmed backdrop that swallows touches, and a
// panel of `size` in the middle with its shadow, its cream body and a ribbon titled with
// `titleTerm`. The root fades in and the panel pops in from 70% of its size, every time the
// popup is shown.
struct PopupFrame {
    engine::GameObject* backdrop = nullptr;
    engine::GameObject* panel = nullptr;  // content goes here, placed against the panel's rectangle
    OutlinedText* title = nullptr;
    EffectFadePopup* fade = nullptr;
    EffectScalePopup* pop = nullptr;
};
PopupFrame BuildPopupFrame(engine::GameObject* root, engine::Vec2 size, std::string_view titleTerm);

// A gentle float for a picture: to `offset` and back every `seconds`, on unscaled time, playing
// whenever the object is shown, starting `delay` seconds after it is shown.
engine::ui::Animator* AddIdleBob(engine::GameObject* object, engine::Vec2 offset, float seconds, float delay = 0);

}  // namespace kit
}  // namespace game
