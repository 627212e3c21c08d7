/*
 * Builds the new-item card and fills it from the catalogue entry whose name it was opened with.
 * Register hands the builder to the menu system, the builder creates the parts, and Awake loads
 * the catalogue and attaches the localizing components. Init then looks the name up in Items and
 * passes the entry, or null, to ApplyConfig, so it finds a card only once Items is filled. Both
 * buttons end in Quit, which pops the card.
 */
#include "gameplay/tutorial/NewItemPopup.h"

#include "state/GlobalInfo.h"
#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"

#include <algorithm>
#include <string_view>

namespace game {

using engine::GameObject;

namespace {

// The item name, whichever text type the caller handed over.
std::string ItemName(const UIParams& params) {
    if (const auto* s = UIParam<std::string>(params, 0)) return *s;
    if (const auto* v = UIParam<std::string_view>(params, 0)) return std::string(*v);
    // The parameter holds a pointer that may itself be null, and a std::string must not be built
    // from null, so both levels are tested before the copy.
    if (const auto* c = UIParam<const char*>(params, 0); c && *c) return std::string(*c);
    return {};
}

// Without a live SoundController the card opens and closes silently.
void PlaySound(SoundSlot slot) {
    if (SoundController::IsInstanceValid()) SoundExt::PlaySound(slot);
}

// Creates the parts in drawing order and stores them in the popup's handles. The root is returned
// inactive.
GameObject* BuildNewItemPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<NewItemPopup>(scene, parent, "NewItemPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1080}, "NewItem_Name");
    GameObject* panel = frame.panel;
    popup->TextTitle = frame.title;

    // The item in a soft glow; the second picture lies over the first (an overlay, a half).
    GameObject* icon = kit::Node(panel, "Icon", {0.5f, 0.5f}, {0, 180}, {300, 300});
    auto* halo = kit::AddImage(icon, "Halo", "glow", {0.5f, 0.5f}, {0, 0}, {520, 520});
    halo->SetColor({1, 0.9f, 0.55f, 1});
    popup->ImgIcon1 = kit::AddImage(icon, "ImgIcon1", "ball_metal", {0.5f, 0.5f}, {0, 0}, {280, 280});
    popup->ImgIcon1->SetPreserveAspect(true);
    popup->ImgIcon2 = kit::AddImage(icon, "ImgIcon2", "", {0.5f, 0.5f}, {0, 0}, {280, 280});
    popup->ImgIcon2->SetPreserveAspect(true);
    popup->ImgIcon2->gameObject()->SetActive(false);
    // The bob moves the parent node, so the halo and both pictures travel together and stay
    // aligned.
    kit::AddIdleBob(icon, {0, 14}, 2.0f);

    popup->TextContent = kit::AddBodyText(panel, "", {0.5f, 0.5f}, {0, -150}, {760, 260}, 52);
    popup->TextContent->gameObject()->SetName("TextContent");

    popup->ButtonPlay =
        kit::AddButton(panel, "ButtonPlay", kit::ButtonColour::Green, "NewItemPlay_Name", {0.5f, 0}, {0, 70}, {460, 150});
    popup->ButtonQuit = kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112);
    root->SetActive(false);
    return root;
}

}  // namespace

void NewItemPopup::Register() { RegisterMenu(GlobalInfo::UINewItemPopup, BuildNewItemPopup); }

void NewItemPopup::Awake() {
    // A list filled in beforehand is kept; the catalogue is loaded only when there is none.
    if (Items.empty()) Items = LoadNewItemCatalogue().Items;
    // ApplyConfig sets the title and the text through these components, so a part that lacks one
    // gets it here.
    if (!localizeTitle && TextTitle) {
        localizeTitle = TextTitle->gameObject()->GetComponent<LocalizedText>();
        if (!localizeTitle) localizeTitle = TextTitle->gameObject()->AddComponent<LocalizedText>();
    }
    if (!localizeContent && TextContent) {
        localizeContent = TextContent->gameObject()->GetComponent<LocalizedText>();
        if (!localizeContent) localizeContent = TextContent->gameObject()->AddComponent<LocalizedText>();
    }
}

void NewItemPopup::Start() {
    // The popup is registered as the owner of its handlers, which lets OnDestroy take off exactly
    // these and leave other listeners alone.
    if (ButtonPlay) ButtonPlay->OnClick().Add([this] { Play(); }, this);
    if (ButtonQuit) ButtonQuit->OnClick().Add([this] { Quit(); }, this);
}

void NewItemPopup::OnDestroy() {
    if (ButtonPlay) ButtonPlay->OnClick().RemoveOwner(this);
    if (ButtonQuit) ButtonQuit->OnClick().RemoveOwner(this);
    BaseUIMenu::OnDestroy();
}

void NewItemPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    PlaySound(SoundSlot::popup_in);
    const std::string name = ItemName(initParams);
    auto it = std::find_if(Items.begin(), Items.end(), [&](const NewItemConfig& c) { return c.Name == name; });
    if (it == Items.end())
        engine::Log::Warning("new item card: no card for '{}'; it shows what it showed last", name);
    // The pointer goes into Items and is used only during this call; ApplyConfig copies what it
    // keeps.
    ApplyConfig(it == Items.end() ? nullptr : &*it);
    // The card covers the board: an aim that was running ends here.
    if (LevelManager* board = LevelManager::I()) board->IsMouseDown = false;
}

void NewItemPopup::ApplyConfig(const NewItemConfig* config) {
    if (!config) return;
    shown_ = config->Name;
    if (ImgIcon1) ImgIcon1->SetSprite(engine::Art::Sprite(config->Icon1));
    if (ImgIcon2) {
        // Switched both ways, because the card is reused: the overlay of a black hole must not
        // stay over a metal bubble shown next.
        ImgIcon2->gameObject()->SetActive(!config->Icon2.empty());
        if (!config->Icon2.empty()) ImgIcon2->SetSprite(engine::Art::Sprite(config->Icon2));
    }
    if (TextContent && config->ContentFontSize > 0) {
        TextContent->SetFontSize(config->ContentFontSize);
        // Long texts may shrink to 60 percent of the entry's size: 52 gives a range of 31.2 to 52.
        // A size of 0 or less leaves the earlier setting.
        TextContent->SetBestFitRange(config->ContentFontSize * 0.6f, config->ContentFontSize);
    }
    if (localizeTitle) {
        // The title in the table is matched as a key and replaced by a localization term. Text
        // that equals neither constant leaves the current term in place.
        if (config->Title == kNewItemTitle)
            localizeTitle->SetTerm("NewItem_Name");
        else if (config->Title == kCheckItTitle)
            localizeTitle->SetTerm("CheckIt_Name");
    }
    // The term is built from the name as it stands, spaces included: "Morph Ball" gives
    // "ContentMorph Ball_Name".
    if (localizeContent) localizeContent->SetTerm("Content" + config->Name + "_Name");
}

void NewItemPopup::Play() {
    // Goes through the close button's click, so the sound and the Pop stay in Quit alone and
    // happen once.
    if (ButtonQuit) ButtonQuit->Click();
}

void NewItemPopup::Quit() {
    PlaySound(SoundSlot::common_button);
    Pop();
}

void NewItemPopup::HandleSafeChoice() { Play(); }

std::string NewItemPopup::TitleTerm() const { return localizeTitle ? localizeTitle->Term() : std::string(); }
std::string NewItemPopup::ContentTerm() const { return localizeContent ? localizeContent->Term() : std::string(); }

}  // namespace game
