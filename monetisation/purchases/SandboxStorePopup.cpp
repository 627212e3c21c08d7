/*
 * Asks the player to confirm or cancel a purchase and passes the choice to a function received on
 * opening. Init stores that function in answer_, and a non-empty answer_ means a request is still
 * open. Each way out, whether a button, Pop, reopening or destruction, empties answer_ before
 * calling it, which keeps the answer to one. Update uses the same member to decide whether the
 * loading overlay must stay hidden.
 */
#include "monetisation/purchases/SandboxStorePopup.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/PopupKit.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using engine::GameObject;

void SandboxStorePopup::Awake() {
    // Each handler is registered with this popup as owner, which is what lets OnDestroy remove
    // them all with RemoveOwner.
    if (auto* b = ButtonBuy.Get()) b->OnClick().Add([this] { Answer(true); }, this);
    if (auto* b = ButtonCancel.Get()) b->OnClick().Add([this] { Answer(false); }, this);
    if (auto* b = ButtonClose.Get()) b->OnClick().Add([this] { Answer(false); }, this);
}

void SandboxStorePopup::Update() {
    // Checked each frame because the overlay can be raised after the dialog opens:
    // IAPManager::PurchaseItem shows it only after asking the store.
    if (answer_ && CanvasManager::IsSystemLoadingScreenShowing()) CanvasManager::ShowSystemLoadingPopup(false);
}

void SandboxStorePopup::OnDestroy() {
    for (auto* b : {ButtonBuy.Get(), ButtonCancel.Get(), ButtonClose.Get()})
        if (b) b->OnClick().RemoveOwner(this);
    // A dialog destroyed while open still answers.
    if (answer_) {
        auto answer = std::move(answer_);
        answer_ = nullptr;
        answer(false);
    }
}

void SandboxStorePopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    if (answer_) {
        // Opened again over an unanswered request: the older one is cancelled.
        auto older = std::move(answer_);
        // Cleared before the older request is told, so that a call back into this popup cannot
        // answer it a second time.
        answer_ = nullptr;
        older(false);
    }
    const auto* answer = UIParam<std::function<void(bool)>>(initParams, 4);
    // Without a fifth parameter there is nothing to answer: the popup then closes like a plain
    // menu and leaves the overlay alone.
    answer_ = answer ? *answer : nullptr;
    const std::string title = UIParamOr<std::string>(initParams, 0, "");
    const std::string price = UIParamOr<std::string>(initParams, 1, "");
    const bool subscription = UIParamOr<bool>(initParams, 2, false);
    const int days = UIParamOr<int>(initParams, 3, 0);
    if (LocalizedText* message = Message.Get()) {
        message->SetTerm(subscription ? "SandboxStoreBodySub_Name" : "SandboxStoreBody_Name");
        message->SetParameterValue("PackTitle", title);
        message->SetParameterValue("Price", price);
        message->SetParameterValue("Days", std::to_string(days));
    }
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void SandboxStorePopup::Answer(bool confirmed) {
    SoundExt::PlaySound(SoundSlot::common_button);
    // answer_ must be empty before the overlay is shown, or the next Update would hide it again.
    // It also makes a second press during closing do nothing but play the sound and pop.
    auto answer = std::move(answer_);
    answer_ = nullptr;
    // The base version is named explicitly to close the menu without going through the override
    // below, which is the route for closing with a request open.
    BaseUIMenu::Pop();
    // The store is working on it now: the overlay waits with the player for its answer.
    if (confirmed && answer) CanvasManager::ShowSystemLoadingPopup(true);
    // Called last, when the popup has finished its own work, so the receiver may open it again at
    // once.
    if (answer) answer(confirmed);
}

void SandboxStorePopup::Pop() {
    // Closed by anything but its buttons: the purchase is cancelled.
    if (answer_) {
        Answer(false);
        return;
    }
    BaseUIMenu::Pop();
}

void SandboxStorePopup::Register() {
    RegisterMenu(kIdentifier, [](engine::Scene& scene, GameObject* parent) {
        auto* popup = CreateMenuRoot<SandboxStorePopup>(scene, parent, "SandboxStorePopup", eUILayer::AlwaysOnTop);
        GameObject* root = popup->gameObject();
        kit::PopupFrame frame = kit::BuildPopupFrame(root, {920, 1000}, "SandboxStoreTitle_Name");
        GameObject* panel = frame.panel;

        auto* coin = kit::AddImage(panel, "Icon", "coin", {0.5f, 0.5f}, {0, 250}, {190, 190});
        coin->SetPreserveAspect(true);
        kit::AddIdleBob(coin->gameObject(), {0, 10}, 2.2f);

        engine::ui::Text* body = kit::AddBodyText(panel, "SandboxStoreBody_Name", {0.5f, 0.5f}, {0, -20}, {780, 300}, 48);
        // Init fills in the title, price and days through this component, so the body text must
        // carry a LocalizedText.
        popup->Message.Reset(body->gameObject()->GetComponent<LocalizedText>());

        engine::ui::Text* notice =
            kit::AddBodyText(panel, "SandboxStoreNotice_Name", {0.5f, 0.5f}, {0, -225}, {780, 110}, 40);
        notice->SetColor({0.70f, 0.12f, 0.16f, 1});

        // Cancel and Buy mirror each other at -215 and 215. Their centres are 430 apart and each
        // is 380 wide, which leaves a gap of 50.
        popup->ButtonCancel.Reset(kit::AddButton(panel, "ButtonCancel", kit::ButtonColour::Grey, "Cancel_Name",
                                                 {0.5f, 0}, {-215, 75}, {380, 140}, 54));
        popup->ButtonBuy.Reset(kit::AddButton(panel, "ButtonBuy", kit::ButtonColour::Green, "SandboxStoreBuy_Name",
                                              {0.5f, 0}, {215, 75}, {380, 140}, 54));
        popup->ButtonClose.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
        root->SetActive(false);
        return root;
    });
}

}  // namespace game
