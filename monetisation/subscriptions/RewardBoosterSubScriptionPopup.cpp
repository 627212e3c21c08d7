#include "monetisation/subscriptions/RewardBoosterSubScriptionPopup.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "monetisation/subscriptions/SubScriptionRewardPanel.h"
#include "state/GameConfig.h"
#include "state/GameDataSave.h"
#include "state/GlobalInfo.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace game {

using engine::GameObject;

void RewardBoosterSubScriptionPopup::Awake() {
    if (auto* b = ButtonClaim.Get()) b->OnClick().Add([this] { OnClaim(); }, this);
}

void RewardBoosterSubScriptionPopup::OnDestroy() {
    if (auto* b = ButtonClaim.Get()) b->OnClick().RemoveOwner(this);
}

void RewardBoosterSubScriptionPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    const bool complete = UIParamCount(initParams) == 3;
    const BoosterType type = UIParamOr<BoosterType>(initParams, 0, BoosterType::None);
    const int amount = UIParamOr<int>(initParams, 1, 0);
    const std::function<void()>* action = complete ? UIParam<std::function<void()>>(initParams, 2) : nullptr;
    action_ = action ? *action : nullptr;
    if (type == BoosterType::None) {
        OnClaim();
        return;
    }
    if (const BoosterConfigItem* item = GameConfig::Values().BoosterConfig.GetBoosterConfigItem(type))
        if (auto* icon = Icon.Get()) icon->SetSprite(engine::Art::Sprite(item->UiIcon));
    if (auto* text = Amount.Get()) text->SetText(fmt::format("x{}", amount));
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void RewardBoosterSubScriptionPopup::OnClaim() {
    SoundExt::PlaySound(SoundSlot::common_button);
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
}

void RewardBoosterSubScriptionPopup::Register() {
    RegisterMenu(GlobalInfo::UIRewardBoosterSubScriptionPopup, [](engine::Scene& scene, GameObject* parent) {
        auto* popup = CreateMenuRoot<RewardBoosterSubScriptionPopup>(scene, parent, "RewardBoosterSubScriptionPopup",
                                                                     eUILayer::Popup);
        GameObject* root = popup->gameObject();
        SubScriptionRewardPanel panel = BuildSubScriptionRewardPanel(root, "SubScriptionGiftTitle_Name", "icon_bomb", "SubScriptionGiftBody_Name");
        popup->Icon.Reset(panel.picture);
        popup->Amount.Reset(panel.amount);
        popup->ButtonClaim.Reset(panel.claim);
        root->SetActive(false);
        return root;
    });
}

}  // namespace game
