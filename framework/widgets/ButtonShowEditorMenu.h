#pragma once
// The tester-menu button. It exists only while the preference "IsTestMode" holds 1: otherwise it
// removes its own object when it wakes, for the rest of the scene. A click opens "GameEditorMenu".

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

namespace game {

class ButtonShowEditorMenu : public engine::Component {
public:
    static constexpr const char* kTestModeKey = "IsTestMode";
    static constexpr const char* kMenuIdentifier = "GameEditorMenu";

    static bool IsTestMode();
    static void SetIsTestMode(bool on);

    void Awake() override;
    void OnDestroy() override;
};

// The tester button as the screens place it: a small grey plate with a gear, at `pos` from the
// `anchor` point of the parent (reference units).
engine::GameObject* AddEditorMenuButton(engine::GameObject* parent, engine::Vec2 anchor, engine::Vec2 pos);

}  // namespace game
