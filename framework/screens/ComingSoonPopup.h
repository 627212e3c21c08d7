#pragma once
// "Popup/ComingSoonPopup": a feature (or the levels past the last one) still to come.
// Parameters: none, or [0] an action (std::function<void()>) run when the player closes it; an
// opening without one forgets the action of the opening before. The close button and the OK
// button (each when the template has it) run the action and close; the back key does what the
// close button does, or the OK button when there is no close button.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine::ui {
class Button;
}

namespace game {

class ComingSoonPopup : public BaseUIMenu {
public:
    // Set by the template; either may be absent.
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonOk;
    std::function<void()> action;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnClose();
};

engine::GameObject* BuildComingSoonPopup(engine::Scene& scene, engine::GameObject* parent);
// The same notice with its own title, text and picture (an engine::Art sprite name).
engine::GameObject* BuildNoticePopup(engine::Scene& scene, engine::GameObject* parent, std::string name,
                                     std::string_view titleTerm, std::string_view contentTerm,
                                     std::string_view picture);

}  // namespace game
