#pragma once
// "Popup/RewardBoosterSubScriptionPopup": the subscriber's daily booster gift. It shows the
// booster and the amount; Claim (and the back key) runs the action that adds the boosters and
// closes the popup.
//
// Parameters: (BoosterType, int amount, std::function<void()> action). With any other count the
// action is none; a booster of type None is claimed at once.

#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <functional>

namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class OutlinedText;

class RewardBoosterSubScriptionPopup : public BaseUIMenu {
public:
    engine::Handle<engine::ui::Button> ButtonClaim;
    engine::Handle<engine::ui::Image> Icon;
    engine::Handle<OutlinedText> Amount;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override { OnClaim(); }
    void Awake() override;
    void OnDestroy() override;

    static void Register();

private:
    void OnClaim();
    std::function<void()> action_;
};

}  // namespace game
