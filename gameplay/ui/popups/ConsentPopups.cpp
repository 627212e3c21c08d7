/*
 * Builds three popups and handles their buttons. Each Build function makes an inactive tree and
 * stores its parts in the popup's handles; Awake connects the buttons through those handles, and
 * OnDestroy removes the listeners again. Init prepares each showing, and the button handlers end
 * it with Pop. The policy popup keeps no copy of the player's answer: it reads and writes GameData
 * and redraws from there. It also shares LevelManager's IsPlaying flag with the board, clearing it
 * in Init and writing it back on the way out.
 */
#include "gameplay/ui/popups/ConsentPopups.h"

#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/popups/PausePopup.h"
#include "state/GameData.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/ButtonToggle.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace game {

using engine::GameObject;
using engine::Vec2;

namespace {

// This game has no China store build, so the China wording never shows.
constexpr bool kChinaBuild = false;

// Greys the whole subtree, plate and caption alike, and ignores a null object. Only the look is
// set here, so a click can still arrive; that is why OnStartPlaying checks the stored answer
// itself.
void Greyed(GameObject* object, bool grey) {
    if (!object) return;
    for (auto* graphic : object->GetComponentsInChildren<engine::ui::Graphic>(true)) graphic->SetGrey(grey);
}

}  // namespace

// ---- PolicyPopup --------------------------------------------------------------------------------

std::string PolicyPopup::PolicyUrl() { return GlobalInfo::PolicyWebAndroid(); }

// Each listener is added with this as its owner, the key by which OnDestroy finds it again. A
// handle that was never filled is skipped, leaving that button without a handler.
void PolicyPopup::Awake() {
    if (auto* start = ButtonStartPlaying.Get()) start->OnClick().Add([this] { OnStartPlaying(); }, this);
    if (auto* toggle = ButtonAccepted.Get()) toggle->OnClick.Add([this] { OnAccepted(); }, this);
    if (auto* link = ButtonLink.Get())
        link->OnClick().Add(
            [] {
                // The empty test comes first, so an unset address is logged and never handed to
                // the system.
                const std::string url = PolicyUrl();
                if (url.empty() || !engine::Device::OpenUrl(url)) engine::Log::Warning("privacy policy link not opened");
            },
            this);
}

// The lambdas capture a bare this, so a button that outlived the popup would call into a destroyed
// object if its listener stayed.
void PolicyPopup::OnDestroy() {
    if (auto* start = ButtonStartPlaying.Get()) start->OnClick().RemoveOwner(this);
    if (auto* toggle = ButtonAccepted.Get()) toggle->OnClick.RemoveOwner(this);
    if (auto* link = ButtonLink.Get()) link->OnClick().RemoveOwner(this);
}

void PolicyPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // The switch and the start button show the stored answer, so a player who accepted before
    // does not see a locked button that works.
    GameData* data = GameData::I();
    // Missing or unloaded data counts as not accepted. The order of the tests matters, because the
    // answer is read only once the data is known to be there.
    ShowAccepted(data && data->IsLoaded() && data->IsPolicyAccepted());
    // A running level is noted in old before its flag is cleared; the other way round, the fact
    // that it was running would be lost. OnStartPlaying puts the value back.
    if (LevelManager* board = LevelManager::I(); board && board->IsPlaying) {
        old = true;
        board->IsPlaying = false;
    }
}

// The one place that draws the answer, used by Init and OnAccepted so that switch, tick, greying
// and caption agree. The two captions are opposites: accepted shows TexStartPlaying1 and hides
// TexStartPlaying2.
void PolicyPopup::ShowAccepted(bool accepted) {
    if (auto* toggle = ButtonAccepted.Get()) {
        toggle->SetState(accepted);
        // The tick is found by name, so the child made in BuildPolicyPopup must keep the name
        // "Tick".
        if (GameObject* tick = toggle->gameObject()->Find("Tick")) tick->SetActive(accepted);
    }
    if (auto* start = ButtonStartPlaying.Get()) Greyed(start->gameObject(), !accepted);
    if (GameObject* t1 = TexStartPlaying1.Get()) t1->SetActive(accepted);
    if (GameObject* t2 = TexStartPlaying2.Get()) t2->SetActive(!accepted);
}

void PolicyPopup::OnStartPlaying() {
    GameData* data = GameData::I();
    // Without a stored acceptance the tap does nothing at all: no sound, no closing, and the level
    // stays held.
    if (!data || !data->IsLoaded() || !data->IsPolicyAccepted()) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    Pop();
    // Resumed after Pop, so the board does not run while the popup is still up.
    if (LevelManager* board = LevelManager::I()) board->IsPlaying = old;
}

// Flips the stored answer, then reads it back for drawing, so the screen shows what GameData
// holds. With false stored, one tap stores true and turns the start button usable; a second tap
// undoes both. Until the data is loaded the tap is ignored.
void PolicyPopup::OnAccepted() {
    GameData* data = GameData::I();
    if (!data || !data->IsLoaded()) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    data->SetIsPolicyAccepted(!data->IsPolicyAccepted());
    ShowAccepted(data->IsPolicyAccepted());
}

// ---- AllowPolicyPopup ---------------------------------------------------------------------------

AllowPolicyPopup::Variants AllowPolicyPopup::VariantsFor(bool china, bool japanese) {
    // In the order z, tm, tmCn, tmJp. Neither flag gives {true, true, false, false}; Japanese
    // alone gives {true, false, false, true}; China gives {false, false, true, false} whatever the
    // language. Exactly one of the last three is true in each case, which matters because those
    // texts share one place.
    return {!china, !china && !japanese, china, japanese && !china};
}

void AllowPolicyPopup::Awake() {
    if (auto* close = CloseButton.Get()) close->OnClick().Add([this] { Close(); }, this);
    // The language is read here and not in Init, so a further showing of the same popup keeps the
    // wording picked first.
    const Variants v = VariantsFor(kChinaBuild, GlobalInfo::CurrentLanguage() == GlobalInfo::Japanese);
    if (GameObject* t = Z_Text.Get()) t->SetActive(v.z);
    if (GameObject* t = TM_Text.Get()) t->SetActive(v.tm);
    if (GameObject* t = TM_CN_Text.Get()) t->SetActive(v.tmCn);
    if (GameObject* t = TM_JP_Text.Get()) t->SetActive(v.tmJp);
}

void AllowPolicyPopup::OnDestroy() {
    if (auto* close = CloseButton.Get()) close->OnClick().RemoveOwner(this);
}

void AllowPolicyPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // Only a list of exactly one parameter sets the action; with any other list, or none, the
    // field is left as it is.
    if (initParams && initParams->size() == 1) action = UIParamAction(initParams, 0);
    SoundExt::PlaySound(SoundSlot::popup_in);
}

// Reached from the button and from HandleSafeChoice, so both run the action. The call goes through
// a copy: if Init assigns the field meanwhile, the function being run is not destroyed under
// itself.
void AllowPolicyPopup::Close() {
    SoundExt::PlaySound(SoundSlot::common_button);
    // Taken first: the action may open this popup again.
    if (std::function<void()> run = action) run();
    // Comes after the action, which therefore runs while this popup is still open.
    Pop();
}

// ---- TutorialAllowPolicyPopup -------------------------------------------------------------------

void TutorialAllowPolicyPopup::Awake() {
    if (auto* b = GotoSettingButton.Get()) b->OnClick().Add([this] { GotoSetting(); }, this);
    if (auto* b = NotNowButton.Get()) b->OnClick().Add([this] { NotNow(); }, this);
}

void TutorialAllowPolicyPopup::OnDestroy() {
    if (auto* b = GotoSettingButton.Get()) b->OnClick().RemoveOwner(this);
    if (auto* b = NotNowButton.Get()) b->OnClick().RemoveOwner(this);
}

void TutorialAllowPolicyPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    SoundExt::PlaySound(SoundSlot::popup_in);
}

// Leaves through NotNow, so closing is written in one place; the button sound is followed by the
// closing sound.
void TutorialAllowPolicyPopup::GotoSetting() {
    SoundExt::PlaySound(SoundSlot::common_button);
    NotNow();
}

// The shared exit of both buttons and of HandleSafeChoice.
void TutorialAllowPolicyPopup::NotNow() {
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
}

// ---- templates ----------------------------------------------------------------------------------

namespace {

// The anchor {0.5, 1} is the panel's top centre, so a negative y moves the text down. The object
// is returned instead of the text because callers store it to switch it on and off.
GameObject* Body(GameObject* panel, const char* name, const char* term, Vec2 pos, Vec2 size, float fontSize = 44) {
    engine::ui::Text* text = kit::AddBodyText(panel, term, {0.5f, 1}, pos, size, fontSize);
    text->gameObject()->SetName(name);
    return text->gameObject();
}

}  // namespace

// Every part that the popup's methods use must be put in its handle here; they skip an empty
// handle silently, so a forgotten Reset shows up as a dead button, not as an error.
GameObject* BuildPolicyPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<PolicyPopup>(scene, parent, "PolicyPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {920, 1180}, "PolicyTitle_Name");
    GameObject* panel = frame.panel;

    kit::AddImage(panel, "Shield", "icon_info", {0.5f, 1}, {0, -150}, {150, 150})->SetPreserveAspect(true);
    Body(panel, "Content", "PolicyContent_Name", {0, -260}, {780, 330});

    popup->ButtonLink.Reset(kit::AddButton(panel, "ButtonLink", kit::ButtonColour::Blue, "PolicyRead_Name", {0.5f, 1},
                                           {0, -640}, {560, 120}, 46));

    // The accept switch: a plate with a tick, and its caption beside it.
    auto* plate = kit::AddImage(panel, "ButtonAccepted", "button_grey", {0.5f, 1}, {-300, -800}, {120, 120},
                                engine::ui::ImageType::Sliced);
    // The plate is a plain image without a Button, so it has to catch the pointer itself for the
    // toggle to be clicked.
    plate->SetRaycastTarget(true);
    kit::AddImage(plate->gameObject(), "Tick", "icon_check", {0.5f, 0.5f}, {0, 4}, {86, 86})->SetPreserveAspect(true);
    auto* toggle = plate->gameObject()->AddComponent<ButtonToggle>();
    // The plate is built with the same grey sprite as spriteOff, so it looks unaccepted until Init
    // applies the stored answer.
    toggle->spriteOn = engine::Art::Sprite("button_green");
    toggle->spriteOff = engine::Art::Sprite("button_grey");
    popup->ButtonAccepted.Reset(toggle);
    Body(panel, "AcceptText", "PolicyAccept_Name", {80, -800}, {560, 120}, 42);

    // The term is empty because the two captions added below take the place of the button's own.
    engine::ui::Button* start = kit::AddButton(panel, "ButtonStartPlaying", kit::ButtonColour::Green, "", {0.5f, 0},
                                               {0, 70}, {560, 150}, 60);
    popup->ButtonStartPlaying.Reset(start);
    // Both captions use the same term and fill the button; the first is white with a 5-wide
    // outline, the second slightly grey with a 3-wide one. ShowAccepted leaves one of them active.
    for (int i = 1; i <= 2; ++i) {
        GameObject* caption = kit::FillNode(start->gameObject(), i == 1 ? "TexStartPlaying1" : "TexStartPlaying2");
        const engine::Color top = i == 1 ? engine::Color::White() : engine::Color{0.92f, 0.92f, 0.92f, 1};
        kit::AddLabel(caption, "PolicyStart_Name", "", 58, top, top, kit::kNavy, i == 1 ? 5.f : 3.f);
        (i == 1 ? popup->TexStartPlaying1 : popup->TexStartPlaying2).Reset(caption);
    }
    root->SetActive(false);
    return root;
}

GameObject* BuildAllowPolicyPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<AllowPolicyPopup>(scene, parent, "AllowPolicyPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1040}, "AllowPolicyTitle_Name");
    GameObject* panel = frame.panel;
    kit::AddImage(panel, "Icon", "icon_info", {0.5f, 1}, {0, -150}, {150, 150})->SetPreserveAspect(true);
    popup->Z_Text.Reset(Body(panel, "Z_Text", "AllowPolicyLead_Name", {0, -260}, {760, 150}, 46));
    // The three wordings lie at the same position and size, and would overlap if Awake did not
    // leave just one active.
    popup->TM_Text.Reset(Body(panel, "TM_Text", "AllowPolicyContent_Name", {0, -420}, {760, 300}));
    popup->TM_CN_Text.Reset(Body(panel, "TM_CN_Text", "AllowPolicyContentCN_Name", {0, -420}, {760, 300}));
    popup->TM_JP_Text.Reset(Body(panel, "TM_JP_Text", "AllowPolicyContentJP_Name", {0, -420}, {760, 300}));
    popup->CloseButton.Reset(kit::AddButton(panel, "CloseButton", kit::ButtonColour::Green, "Continue_Name",
                                            {0.5f, 0}, {0, 70}, {480, 150}));
    root->SetActive(false);
    return root;
}

GameObject* BuildTutorialAllowPolicyPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<TutorialAllowPolicyPopup>(scene, parent, "TutorialAllowPolicyPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1000}, "TutorialAllowPolicyTitle_Name");
    GameObject* panel = frame.panel;
    kit::AddImage(panel, "Icon", "icon_settings", {0.5f, 1}, {0, -150}, {150, 150})->SetPreserveAspect(true);
    Body(panel, "Content", "TutorialAllowPolicyContent_Name", {0, -270}, {760, 330});
    // With the anchor at the panel's bottom edge y counts upwards, so this button at 230 stands
    // above NotNowButton at 60.
    popup->GotoSettingButton.Reset(kit::AddButton(panel, "GotoSettingButton", kit::ButtonColour::Green,
                                                  "GotoSetting_Name", {0.5f, 0}, {0, 230}, {520, 140}, 54));
    popup->NotNowButton.Reset(kit::AddButton(panel, "NotNowButton", kit::ButtonColour::Grey, "NotNow_Name",
                                             {0.5f, 0}, {0, 60}, {520, 130}, 50));
    root->SetActive(false);
    return root;
}

// The builders are passed as functions and not called here. The names are the ones used to push
// the popups.
void RegisterConsentPopups() {
    RegisterMenu(GlobalInfo::UIPolicyPopup, BuildPolicyPopup);
    RegisterMenu(GlobalInfo::UIAllowPolicyPopup, BuildAllowPolicyPopup);
    RegisterMenu(GlobalInfo::UITutorialAllowPolicyPopup, BuildTutorialAllowPolicyPopup);
}

}  // namespace game
