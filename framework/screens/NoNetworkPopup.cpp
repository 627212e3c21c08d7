/*
 * Builds and runs a popup whose ways out all meet in OnQuit, which plays the button sound and pops
 * the menu. The OK button calls HandleSafeChoice, which clicks the close button rather than
 * closing directly. Listeners are added in Awake and removed in OnDestroy, with the popup as their
 * owner.
 */
#include "framework/screens/NoNetworkPopup.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/PopupKit.h"

namespace game {

using engine::GameObject;

void NoNetworkPopup::Awake() {
    // The popup is passed as owner so that OnDestroy can remove exactly these listeners. They
    // capture a raw this and must not outlive it.
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().Add([this] { OnQuit(); }, this);
    if (auto* ok = ButtonOk.Get()) ok->OnClick().Add([this] { HandleSafeChoice(); }, this);
}

void NoNetworkPopup::OnDestroy() {
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().RemoveOwner(this);
    if (auto* ok = ButtonOk.Get()) ok->OnClick().RemoveOwner(this);
}

void NoNetworkPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
}

// Plays no sound itself, because OnQuit does so on either branch.
void NoNetworkPopup::HandleSafeChoice() {
    // The OK button and the back key are the close button.
    if (auto* quit = ButtonQuit.Get())
        quit->Click();
    else
        OnQuit();
}

void NoNetworkPopup::OnQuit() {
    SoundExt::PlaySound(SoundSlot::common_button);
    Pop();
}

GameObject* BuildNoNetworkPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<NoNetworkPopup>(scene, parent, "NoNetworkPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 940}, "NoNetworkTitle_Name");
    GameObject* panel = frame.panel;

    // A cloud that has lost its line: the cloud floats, a red cross hangs at its side.
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 0.5f}, {0, 170}, {340, 250});
    auto* glow = kit::AddImage(icon, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {460, 460});
    glow->SetColor({1, 1, 1, 0.85f});
    auto* cloud = kit::AddImage(icon, "Cloud", "ball_cloud", {0.5f, 0.5f}, {0, 0}, {300, 300});
    cloud->SetPreserveAspect(true);
    auto* cross = kit::AddImage(icon, "Cross", "button_close", {0.5f, 0.5f}, {110, -70}, {120, 120});
    cross->SetPreserveAspect(true);
    // The bob is put on the parent node, so glow, cloud and cross move as one.
    kit::AddIdleBob(icon, {0, 14}, 2.4f);

    kit::AddBodyText(panel, "NoInternet_Name", {0.5f, 0.5f}, {0, -100}, {740, 190}, 50);

    // Awake skips a handle that is empty, so a button left out here would get no listener.
    popup->ButtonOk.Reset(
        kit::AddButton(panel, "ButtonOk", kit::ButtonColour::Green, "Ok_Name", {0.5f, 0}, {0, 70}, {440, 150}));
    popup->ButtonQuit.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

}  // namespace game
