#pragma once
// The look the subscriber's two reward popups share: a titled panel with a glowing picture, the
// amount lettered under it, a line of text and a Claim button.

#include <string_view>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class OutlinedText;

struct SubScriptionRewardPanel {
    engine::ui::Image* picture = nullptr;
    OutlinedText* amount = nullptr;
    engine::ui::Button* claim = nullptr;
};

SubScriptionRewardPanel BuildSubScriptionRewardPanel(engine::GameObject* root, std::string_view titleTerm,
                                                     std::string_view pictureSprite, std::string_view bodyTerm);

}  // namespace game
