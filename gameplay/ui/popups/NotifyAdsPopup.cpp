/*
 * Tells the player that no video is ready and offers nothing but ways to close. Both buttons and
 * HandleSafeChoice end in OnClose, so sound and closing behave the same whichever is used. The
 * builder fills the button handles, and Awake subscribes to those it finds filled.
 */
#include "gameplay/ui/popups/NotifyAdsPopup.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/ui/popups/PausePopup.h"

#include "engine/core/GameObject.h"
#include "engine/text/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

using engine::GameObject;

void NotifyAdsPopup::Awake() {
    if (auto* b = ButtonQuit.Get()) b->OnClick().Add([this] { OnClose(); }, this);
    if (auto* b = ButtonOk.Get()) b->OnClick().Add([this] { OnClose(); }, this);
}

// The click lambdas hold a bare this; removing them by owner keeps a button from calling into a
// destroyed popup.
void NotifyAdsPopup::OnDestroy() {
    if (auto* b = ButtonQuit.Get()) b->OnClick().RemoveOwner(this);
    if (auto* b = ButtonOk.Get()) b->OnClick().RemoveOwner(this);
}

void NotifyAdsPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void NotifyAdsPopup::OnClose() {
    // A second tap or key press after closing gets no second Pop and no sounds.
    if (!IsOpen()) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    Pop();
    SoundExt::PlaySound(SoundSlot::popup_out);
}

GameObject* BuildNotifyAdsPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<NotifyAdsPopup>(scene, parent, "NotifyAdsPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 900}, "");
    levelpopups::SetTitle(frame.title, "NotifyAdsTitle_Name", "No Video");
    GameObject* panel = frame.panel;

    // The video icon, floating in a soft glow.
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 0.5f}, {0, 160}, {300, 260});
    kit::AddImage(icon, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {440, 440})->SetColor({0.7f, 0.85f, 1, 0.85f});
    kit::AddImage(icon, "Video", "icon_video", {0.5f, 0.5f}, {0, 0}, {220, 220})->SetPreserveAspect(true);
    kit::AddIdleBob(icon, {0, 12}, 2.4f);

    // When the language table lacks the term, the label is made with an empty term and given the
    // English text directly.
    const bool localised = engine::Localization::Has("NotifyAds_Name");
    engine::ui::Text* body =
        kit::AddBodyText(panel, localised ? "NotifyAds_Name" : "", {0.5f, 0.5f}, {0, -110}, {740, 170}, 50);
    if (!localised) body->SetText("No video is ready right now.\nPlease try again in a moment.");

    popup->ButtonOk.Reset(
        kit::AddButton(panel, "ButtonOk", kit::ButtonColour::Green, "Ok_Name", {0.5f, 0}, {0, 70}, {420, 150}));
    popup->ButtonQuit.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
    // The finished popup stays hidden until it is opened.
    root->SetActive(false);
    return root;
}

}  // namespace game
