#include "monetisation/subscriptions/RewardSignUpBonusSubScriptionPopup.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "monetisation/subscriptions/SubScriptionRewardPanel.h"
#include "monetisation/purchases/GameIAP.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

#include <fmt/format.h>

namespace game {

using engine::GameObject;

namespace {

int CoinsOf(const std::vector<RewardInfo>& rewards) {
    int coins = 0;
    for (const RewardInfo& r : rewards)
        if (r.Name == "Coin") coins += r.Amount;
    return coins;
}

}  // namespace

void RewardSignUpBonusSubScriptionPopup::Awake() {
    if (auto* b = ButtonClaim.Get()) b->OnClick().Add([this] { OnClaim(); }, this);
}

void RewardSignUpBonusSubScriptionPopup::OnDestroy() {
    if (auto* b = ButtonClaim.Get()) b->OnClick().RemoveOwner(this);
}

void RewardSignUpBonusSubScriptionPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    claiming_ = false;
    action_ = nullptr;
    rewards_.clear();
    if (UIParamCount(initParams) < 2) {
        engine::Log::Warning("Not enough param");
        Pop();
        return;
    }
    action_ = UIParamAction(initParams, 0);
    const auto* rewards = UIParam<std::vector<RewardInfo>>(initParams, 1);
    hasRewards_ = rewards != nullptr;
    if (rewards) rewards_ = *rewards;
    if (auto* text = Amount.Get()) text->SetText(fmt::format("{}", CoinsOf(rewards_)));
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void RewardSignUpBonusSubScriptionPopup::OnClaim() {
    if (claiming_) return;
    claiming_ = true;
    SoundExt::PlaySound(SoundSlot::common_button);
    const int coins = CoinsOf(rewards_);
    if (!hasRewards_ || coins <= 0) {
        Finish();
        return;
    }
    engine::Handle<RewardSignUpBonusSubScriptionPopup> self(this);
    std::function<void()> first = [coins] {
        GameIAP::GrantPurchasedCoins(coins);
        SoundExt::PlaySound(SoundSlot::common_getcoin);
    };
    std::function<void()> last = [self] {
        if (auto* popup = self.Get()) popup->Finish();
    };
    const bool rightHand = CanvasManager::IsSpecificUIShown(std::string(GlobalInfo::UIShopPopup)) == nullptr;
    const engine::Vec2 from = transform().Position();
    if (!CanvasManager::Push(std::string(GlobalInfo::UICoinFlyPopup), UIParams{UIParamList{from, first, rightHand, last}})) {
        first();
        Finish();
    }
}

void RewardSignUpBonusSubScriptionPopup::Finish() {
    auto action = std::move(action_);
    action_ = nullptr;
    if (action) action();
    Pop();
}

void RewardSignUpBonusSubScriptionPopup::Register() {
    RegisterMenu(GlobalInfo::UIRewardSignUpBonusSubScriptionPopup, [](engine::Scene& scene, GameObject* parent) {
        auto* popup = CreateMenuRoot<RewardSignUpBonusSubScriptionPopup>(scene, parent,
                                                                         "RewardSignUpBonusSubScriptionPopup", eUILayer::Popup);
        GameObject* root = popup->gameObject();
        SubScriptionRewardPanel panel = BuildSubScriptionRewardPanel(root, "SubScriptionSignUpTitle_Name", "coin_stack", "SubScriptionSignUpBody_Name");
        popup->Amount.Reset(panel.amount);
        popup->ButtonClaim.Reset(panel.claim);
        root->SetActive(false);
        return root;
    });
}

}  // namespace game
