#include "monetisation/subscriptions/RewardBoosterSubScriptionPopup.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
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
        kit::PopupFrame frame = kit::BuildPopupFrame(root, {860, 900}, "SubScriptionGiftTitle_Name");
        GameObject* panel = frame.panel;
        auto* glow = kit::AddImage(panel, "Glow", "glow", {0.5f, 0.5f}, {0, 150}, {480, 480});
        glow->SetColor({1, 1, 1, 0.85f});
        auto* icon = kit::AddImage(panel, "Icon", "icon_bomb", {0.5f, 0.5f}, {0, 150}, {260, 260});
        icon->SetPreserveAspect(true);
        popup->Icon.Reset(icon);
        kit::AddIdleBob(icon->gameObject(), {0, 12}, 2.4f);
        GameObject* amount = kit::Node(panel, "Amount", {0.5f, 0.5f}, {0, -70}, {400, 120});
        popup->Amount.Reset(kit::AddLabel(amount, "", "x1", 90, {1, 1, 1, 1}, {1, 0.9f, 0.6f, 1}, kit::kNavy, 6));
        kit::AddBodyText(panel, "SubScriptionGiftBody_Name", {0.5f, 0.5f}, {0, -185}, {720, 100}, 44);
        popup->ButtonClaim.Reset(
            kit::AddButton(panel, "ButtonClaim", kit::ButtonColour::Green, "Claim_Name", {0.5f, 0}, {0, 70}, {440, 150}));
        root->SetActive(false);
        return root;
    });
}

}  // namespace game
