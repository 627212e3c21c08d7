#pragma once
// "Popup/NoNetworkPopup": tells the player there is no connection. The close button, the OK
// button and the back key all close it.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace game {

class NoNetworkPopup : public BaseUIMenu {
public:
    // Set by the template.
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonOk;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override;

    void Awake() override;
    void OnDestroy() override;

private:
    void OnQuit();
};

engine::GameObject* BuildNoNetworkPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
