/*
 * Opens, wires and answers the pair of menus that link and unlink the social account. The builders
 * at the end create each menu inactive, fill its button handles and are registered under
 * GlobalInfo keys. Each popup adds its click handlers in Awake and removes them in OnDestroy,
 * using itself as the owner key. The result of a login does not come back from the click: it
 * arrives through AuthenManager's static event, which the link popup hears only between OnEnable
 * and OnDisable.
 */
#include "online/account/AccountPopups.h"

#include "online/AuthenManager.h"

#include "framework/screens/MessageMenu.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/PopupKit.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

using engine::GameObject;

// --- link -----------------------------------------------------------------------------------------

void FBLoginPopup::Awake() {
    BaseUIMenu::Awake();
    // An empty handle is skipped without a word, so the template has to fill the handles before
    // Awake runs, or the button would do nothing. The second argument marks the listener as this
    // popup's, which is what RemoveOwner looks for later.
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().Add([this] { OnQuit(); }, this);
    if (auto* link = ButtonFB.Get()) link->OnClick().Add([this] { OnButtonFBClicked(); }, this);
}

void FBLoginPopup::OnDestroy() {
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().RemoveOwner(this);
    if (auto* link = ButtonFB.Get()) link->OnClick().RemoveOwner(this);
    // The event is static and outlives the popup, and its listener captures this; one left behind
    // would call into a destroyed object.
    AuthenManager::EventOnFBLoginStatus.RemoveOwner(this);
    BaseUIMenu::OnDestroy();
}

void FBLoginPopup::OnEnable() {
    BaseUIMenu::OnEnable();
    // Added on each enable and taken off in OnDisable, so showing the popup again does not stack a
    // second listener, and a hidden popup ignores login results.
    AuthenManager::EventOnFBLoginStatus.Add([this](bool linked) { ShowPopup(linked); }, this);
}

void FBLoginPopup::OnDisable() {
    AuthenManager::EventOnFBLoginStatus.RemoveOwner(this);
    BaseUIMenu::OnDisable();
}

void FBLoginPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void FBLoginPopup::HandleSafeChoice() { OnQuit(); }

void FBLoginPopup::OnQuit() {
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
}

void FBLoginPopup::OnButtonFBClicked() {
    SoundExt::PlaySound(SoundSlot::common_button);
    // The login starts only from the callback given to CheckNetwork. That callback captures
    // nothing and looks the manager up when it runs, so it does not depend on this popup still
    // being open.
    GameManager::CheckNetwork([] {
        if (AuthenManager* authen = AuthenManager::I()) authen->LoginFB();
    });
}

// Success clears the whole Popup layer, not just this menu. Failure leaves the popup open under
// the message, so the player can press the link button again.
void FBLoginPopup::ShowPopup(bool linked) {
    if (linked)
        CanvasManager::PopAllLayer(eUILayer::Popup);
    else
        MessageMenu::Show(eMessageText::ErrorAPI);
}

// --- unlink ---------------------------------------------------------------------------------------

void FBLogoutPopup::Awake() {
    BaseUIMenu::Awake();
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().Add([this] { OnQuit(); }, this);
    if (auto* cancel = ButtonCancel.Get()) cancel->OnClick().Add([this] { OnQuit(); }, this);
    if (auto* disconnect = ButtonDisconnect.Get()) disconnect->OnClick().Add([this] { Disconnect(); }, this);
}

void FBLogoutPopup::OnDestroy() {
    for (auto* button : {ButtonQuit.Get(), ButtonCancel.Get(), ButtonDisconnect.Get()})
        if (button) button->OnClick().RemoveOwner(this);
    BaseUIMenu::OnDestroy();
}

void FBLogoutPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void FBLogoutPopup::HandleSafeChoice() { OnQuit(); }

void FBLogoutPopup::OnQuit() {
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
}

// The popup closes before the account is unlinked. The true handed to LogoutFB sets this path
// apart from SyncDataPopup::Quit, which passes false.
void FBLogoutPopup::Disconnect() {
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
    if (AuthenManager* authen = AuthenManager::I()) authen->LogoutFB(true);
    MessageMenu::Show(eMessageText::Disconnected);
}

// --- templates ------------------------------------------------------------------------------------

namespace {

// Two linked rings: the picture of an account joined to another.
void AddLinkPicture(GameObject* panel) {
    // The three images share this one parent, so the idle bob at the end moves them together. The
    // balls' boxes are 200 wide with 140 between them, so they overlap by 60.
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 0.5f}, {0, 150}, {360, 240});
    auto* glow = kit::AddImage(icon, "Glow", "glow", {0.5f, 0.5f}, {0, 0}, {440, 440});
    glow->SetColor({1, 1, 1, 0.8f});
    auto* left = kit::AddImage(icon, "BallLeft", "ball_blue", {0.5f, 0.5f}, {-70, 0}, {200, 200});
    left->SetPreserveAspect(true);
    auto* right = kit::AddImage(icon, "BallRight", "ball_green", {0.5f, 0.5f}, {70, 0}, {200, 200});
    right->SetPreserveAspect(true);
    kit::AddIdleBob(icon, {0, 12}, 2.6f);
}

GameObject* BuildFBLoginPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<FBLoginPopup>(scene, parent, "FBLoginPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 960}, "FBLoginTitle_Name");
    AddLinkPicture(frame.panel);
    kit::AddBodyText(frame.panel, "FBLoginText_Name", {0.5f, 0.5f}, {0, -120}, {760, 220}, 46);
    popup->ButtonFB.Reset(kit::AddButton(frame.panel, "ButtonFB", kit::ButtonColour::Blue, "FBLoginButton_Name",
                                         {0.5f, 0}, {0, 70}, {520, 150}));
    popup->ButtonQuit.Reset(kit::AddCloseButton(frame.panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

GameObject* BuildFBLogoutPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<FBLogoutPopup>(scene, parent, "FBLogoutPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 960}, "FBLogoutTitle_Name");
    AddLinkPicture(frame.panel);
    kit::AddBodyText(frame.panel, "FBLogoutText_Name", {0.5f, 0.5f}, {0, -120}, {760, 220}, 46);
    // Two buttons 340 wide, placed 400 apart, leave a gap of 60 between them; a wider label box
    // needs the offsets changed as well.
    popup->ButtonCancel.Reset(kit::AddButton(frame.panel, "ButtonCancel", kit::ButtonColour::Green, "Cancel_Name",
                                             {0.5f, 0}, {-200, 70}, {340, 150}));
    popup->ButtonDisconnect.Reset(kit::AddButton(frame.panel, "ButtonDisconnect", kit::ButtonColour::Red,
                                                 "Disconnect_Name", {0.5f, 0}, {200, 70}, {340, 150}));
    popup->ButtonQuit.Reset(kit::AddCloseButton(frame.panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

}  // namespace

// Hands over the builder functions, not finished menus: nothing is created by this call.
void RegisterAccountPopups() {
    RegisterMenu(GlobalInfo::UIFBLoginPopup, BuildFBLoginPopup);
    RegisterMenu(GlobalInfo::UIFBLogoutPopup, BuildFBLogoutPopup);
}

}  // namespace game
