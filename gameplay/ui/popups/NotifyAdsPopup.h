#pragma once
// "Popup/NotifyAdsPopup": no advert is ready right now. The OK button, the close button and the
// back key close it; whatever asked for the advert stays as it was.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

namespace engine::ui {
class Button;
}

namespace game {

class NotifyAdsPopup : public BaseUIMenu {
public:
    // Set by the template.
    engine::Handle<engine::ui::Button> ButtonQuit;
    engine::Handle<engine::ui::Button> ButtonOk;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override { OnClose(); }
    void OnClose();

    void Awake() override;
    void OnDestroy() override;
};

engine::GameObject* BuildNotifyAdsPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
