#pragma once
// "Popup/RewardSignUpBonusSubScriptionPopup": the sign-up bonus of a new subscription. It shows the
// plan's coins; Claim (and the back key) flies them to the counter, credits them when the first
// coin lands, then runs the action and closes.
//
// Parameters: (std::function<void()> action, std::vector<RewardInfo> rewards). With fewer it logs
// "Not enough param" and closes. The plan's coins were recorded as pending purchase coins when the
// subscription was bought, so they are credited through the purchase layer, once for the whole
// list however many "Coin" entries it has; its boosters were granted with the purchase and are not
// added again here.

#include "framework/config/PackageInfo.h"
#include "framework/ui/BaseUIMenu.h"

#include "engine/core/Object.h"

#include <functional>
#include <vector>

namespace engine::ui {
class Button;
}

namespace game {

class OutlinedText;

class RewardSignUpBonusSubScriptionPopup : public BaseUIMenu {
public:
    engine::Handle<engine::ui::Button> ButtonClaim;
    engine::Handle<OutlinedText> Amount;

    void Init(const UIParams& initParams) override;
    void HandleSafeChoice() override { OnClaim(); }
    void Awake() override;
    void OnDestroy() override;

    static void Register();

private:
    void OnClaim();
    void Finish();
    std::function<void()> action_;
    std::vector<RewardInfo> rewards_;
    bool hasRewards_ = false;
    bool claiming_ = false;
};

}  // namespace game
