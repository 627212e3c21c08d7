/*
 * Lets the player choose in two steps which of two profile snapshots to keep. Init fills both
 * columns from OnlineManager and tags the side MoreProgress favours; a side button stores its
 * choice in chosen_ and raises the confirmation board, and only SyncData turns that choice into a
 * call to AuthenManager. Quit is the other way out and reports a false sync status. Snapshots are
 * not kept here: they are fetched again through Online() whenever columns are filled. The builders
 * at the end lay the menu out and fill the handles the methods work on.
 */
#include "online/account/SyncDataPopup.h"

#include "meta/home/MainMenu.h"
#include "online/AuthenManager.h"
#include "online/OnlineManager.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <numeric>
#include <string>

namespace game {

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using Vorn_Server::ProfileFullInfo;

SyncDataPopup::Side SyncDataPopup::MoreProgress(const ProfileFullInfo& cloud, const ProfileFullInfo& device) {
    // Level outranks everything else: a cloud profile at level 12 with no coins beats a device at
    // level 11 with 9000.
    if (cloud.levelMax != device.levelMax) return cloud.levelMax > device.levelMax ? Side::Cloud : Side::Device;
    // Indexes 0 to 4 are read below, so both lists need at least five entries. With four or fewer
    // on either side the levels alone could not decide, and the answer is neither.
    if (cloud.resInt.size() <= 4 || device.resInt.size() <= 4) return Side::None;
    if (cloud.resInt[0] != device.resInt[0]) return cloud.resInt[0] > device.resInt[0] ? Side::Cloud : Side::Device;
    // Wide sums: a hostile cloud value must not wrap around.
    auto boosters = [](const std::vector<int>& res) {
        // Adds entries 1 to 4, as the end position is exclusive. The type of the starting value
        // sets the type of the sum: four boosters at 2000000000 make 8000000000, which an int
        // could not hold.
        return std::accumulate(res.begin() + 1, res.begin() + 5, static_cast<long long>(0));
    };
    const long long c = boosters(cloud.resInt), d = boosters(device.resInt);
    // Only the total counts, not which boosters make it up: 1, 2, 3, 4 against 4, 3, 2, 1 is 10 on
    // both sides, so neither wins.
    if (c == d) return Side::None;
    return c > d ? Side::Cloud : Side::Device;
}

namespace {

// A null info stands for a snapshot that is not there: the level shows a dash and the resource
// texts go blank. A list shorter than the column blanks the remaining texts instead of being read
// past its end. The level goes in as a parameter of the localized term, so the wording around the
// number stays with the translation.
void Fill(const SyncDataPopup::Column& column, const ProfileFullInfo* info) {
    if (auto* level = column.Level.Get())
        if (auto* term = level->gameObject()->GetComponent<LocalizedText>())
            term->SetParameterValue(GlobalInfo::ParamLevel, info ? std::to_string(info->levelMax) : std::string("-"));
    for (std::size_t i = 0; i < column.Resources.size(); ++i)
        if (auto* text = column.Resources[i].Get())
            text->SetText(info && i < info->resInt.size() ? std::to_string(info->resInt[i]) : std::string());
}

void Show(const engine::Handle<GameObject>& object, bool on) {
    if (GameObject* g = object.Get()) g->SetActive(on);
}

void ShowButton(const engine::Handle<engine::ui::Button>& button, bool on) {
    if (engine::ui::Button* b = button.Get()) b->gameObject()->SetActive(on);
}

// Asks for the instance only when it is valid. Callers take null to mean that neither snapshot is
// available.
const OnlineManager* Online() { return OnlineManager::IsInstanceValid() ? OnlineManager::I() : nullptr; }

}  // namespace

void SyncDataPopup::Awake() {
    BaseUIMenu::Awake();
    if (auto* b = ButtonQuit.Get()) b->OnClick().Add([this] { Quit(); }, this);
    if (auto* b = ButtonCloud.Get()) b->OnClick().Add([this] { ChooseCloud(); }, this);
    if (auto* b = ButtonDevice.Get()) b->OnClick().Add([this] { ChooseDevice(); }, this);
    // The board's close button and its cancel button do the same thing: both go back to the two
    // sides without syncing.
    if (auto* b = ButtonCloseBoardConfirm.Get()) b->OnClick().Add([this] { CloseBoardConfirm(); }, this);
    if (auto* b = ButtonCancel.Get()) b->OnClick().Add([this] { CloseBoardConfirm(); }, this);
    if (auto* b = ButtonConfirm.Get()) b->OnClick().Add([this] { SyncData(); }, this);
}

void SyncDataPopup::OnDestroy() {
    for (auto* b : {ButtonQuit.Get(), ButtonCloud.Get(), ButtonDevice.Get(), ButtonCloseBoardConfirm.Get(),
                    ButtonCancel.Get(), ButtonConfirm.Get()})
        if (b) b->OnClick().RemoveOwner(this);
    BaseUIMenu::OnDestroy();
}

void SyncDataPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    // Drops a side left from an earlier showing, so SyncData has nothing to act on until the
    // player picks again.
    chosen_ = Side::None;
    UpdateUI();
}

// Also puts back what the confirmation board changed. SyncData pops the popup with the board still
// up and the close button hidden, so without these two resets the same instance would open again
// in that state.
void SyncDataPopup::UpdateUI() {
    SoundExt::PlaySound(SoundSlot::popup_in);
    Show(BoardConfirm, false);
    ShowButton(ButtonQuit, true);
    const OnlineManager* online = Online();
    const ProfileFullInfo* cloud = online ? online->CloudData() : nullptr;
    const ProfileFullInfo* device = online ? online->DeviceData() : nullptr;
    Fill(CloudColumn, cloud);
    Fill(DeviceColumn, device);
    // Compares only when both snapshots exist. Since one result drives both tags, at most one of
    // them shows, and with None both are hidden.
    const Side more = cloud && device ? MoreProgress(*cloud, *device) : Side::None;
    Show(TagCloud, more == Side::Cloud);
    Show(TagDevice, more == Side::Device);
    // Without a held cloud snapshot there is nothing to keep on that side.
    if (auto* b = ButtonCloud.Get()) b->SetInteractable(cloud != nullptr);
}

void SyncDataPopup::ChooseCloud() {
    SoundExt::PlaySound(SoundSlot::common_button);
    // Stored before the board is updated, because UpdateBoardConfirmUI reads chosen_ to pick its
    // texts and values.
    chosen_ = Side::Cloud;
    UpdateBoardConfirmUI();
}

void SyncDataPopup::ChooseDevice() {
    SoundExt::PlaySound(SoundSlot::common_button);
    chosen_ = Side::Device;
    UpdateBoardConfirmUI();
}

void SyncDataPopup::UpdateBoardConfirmUI() {
    // Anything other than Cloud is shown as the device side, so a side has to be chosen before
    // this is called; ChooseCloud and ChooseDevice both do that.
    const bool cloud = chosen_ == Side::Cloud;
    Show(BoardConfirm, true);
    // While the player confirms, the popup's own close (which unlinks) is out of reach.
    ShowButton(ButtonQuit, false);
    if (auto* t = TextContentTitleConfirm.Get()) t->SetTerm(cloud ? GlobalInfo::TermCloud : GlobalInfo::TermDevice);
    if (auto* t = TextContentConfirm.Get()) t->SetTerm(cloud ? GlobalInfo::TermSyncDataCloud : GlobalInfo::TermSyncDataDevice);
    const OnlineManager* online = Online();
    // Shows the chosen snapshot a second time on the board, read afresh from the manager. Without
    // a manager the column falls back to the dash and blanks of Fill.
    Fill(ConfirmColumn, !online ? nullptr : cloud ? online->CloudData() : online->DeviceData());
}

// Leaves chosen_ as it is; the next press on a side overwrites it before the board comes up again.
void SyncDataPopup::CloseBoardConfirm() {
    SoundExt::PlaySound(SoundSlot::common_button);
    Show(BoardConfirm, false);
    ShowButton(ButtonQuit, true);
}

void SyncDataPopup::HandleSafeChoice() {
    // With the board down the key does nothing at all, so the popup stays until a side is
    // confirmed or the close button is pressed.
    if (GameObject* board = BoardConfirm.Get(); board && board->ActiveSelf()) CloseBoardConfirm();
}

void SyncDataPopup::SyncData() {
    SoundExt::PlaySound(SoundSlot::common_button);
    // The choice is used up on the first press: chosen_ is cleared before the sync starts, so a
    // second press that arrives before the popup has gone stops here and does not sync twice.
    if (chosen_ == Side::None) return;
    const bool cloud = chosen_ == Side::Cloud;
    chosen_ = Side::None;
    // True keeps the cloud side, false the device side. The call comes before the home menu is set
    // up again, so that Init runs after it.
    if (AuthenManager* authen = AuthenManager::IsInstanceValid() ? AuthenManager::I() : nullptr) authen->SyncData(cloud);
    if (cloud) {
        // The map shows the progress the cloud brought.
        MainMenu::NeedUpdate = true;
        // NeedUpdate is raised even when there is no home menu to set up again at this moment.
        // Keeping the device side skips this whole step.
        if (MainMenu* home = MainMenu::I()) home->Init(std::nullopt);
    }
    Pop();
}

void SyncDataPopup::Quit() {
    SoundExt::PlaySound(SoundSlot::common_button);
    if (AuthenManager* authen = AuthenManager::IsInstanceValid() ? AuthenManager::I() : nullptr) authen->LogoutFB(false);
    // Raised after the logout, so listeners run once that call has returned. The event is static,
    // so they hear the false even when there is no manager to log out.
    AuthenManager::EventOnSyncStatus.Invoke(false);
    Pop();
}

// --- template ---------------------------------------------------------------------------------------

namespace {

constexpr Color kWhite = Color::White();
constexpr Color kCream{1.0f, 0.96f, 0.86f, 1};
// Same order as the resource list and as the names in BuildValues: coins first, then the boosters.
// Changing one order without the others would put a count beside the wrong icon.
constexpr std::array<const char*, 5> kResourceIcons = {"coin", "icon_bomb", "icon_rainbow", "icon_thunder", "icon_laser"};

// Makes only the label; Fill writes the number into it later.
OutlinedText* Number(GameObject* parent, std::string name, Vec2 anchor, Vec2 pos, Vec2 size, float fontSize) {
    GameObject* node = kit::Node(parent, std::move(name), anchor, pos, size);
    OutlinedText* label = kit::AddLabel(node, "", "", fontSize, kWhite, kCream, kit::kNavy, 6);
    return label;
}

// One side's values: the level, then the coins across the top and the boosters two by two.
void BuildValues(GameObject* parent, SyncDataPopup::Column& column, const std::string& prefix, float top) {
    OutlinedText* level = Number(parent, "TextStar" + prefix, {0.5f, 1}, {0, top}, {380, 100}, 76);
    // Fill looks for LocalizedText on the level label's own object, so the component has to be
    // added here or the level would never be written.
    level->gameObject()->AddComponent<LocalizedText>()->SetTerm("SyncDataLevel_Name");
    column.Level.Reset(level);
    const std::array<std::string, 5> names = {"Coin", "Bomb", "Rainbow", "Thunder", "Laser"};
    for (std::size_t i = 0; i < 5; ++i) {
        // Cell 0 is centred; odd cells go left and even ones right. The integer division below
        // turns cells 1 and 2 into row 1, and 3 and 4 into row 2: with top at -130 the rows sit at
        // -260, -370 and -480.
        const float x = i == 0 ? 0.0f : (i % 2 == 1 ? -95.0f : 95.0f);
        const float y = top - 130 - (i == 0 ? 0.0f : 110.0f * static_cast<float>((i + 1) / 2));
        // Of the coin cell's 260, the icon takes 90 and the number 160; a booster cell splits its
        // 180 evenly.
        GameObject* cell = kit::Node(parent, "Cell" + names[i], {0.5f, 1}, {x, y}, {i == 0 ? 260.0f : 180.0f, 100});
        kit::AddImage(cell, "Icon", kResourceIcons[i], {0, 0.5f}, {0, 0}, {90, 90})->SetPreserveAspect(true);
        column.Resources[i].Reset(Number(cell, "Text" + names[i] + prefix, {1, 0.5f}, {0, 0}, {i == 0 ? 160.0f : 90.0f, 90}, 54));
        if (i == 0) column.Resources[i]->SetAlign(engine::TextAlign::Left);
    }
}

// Builds either side from one flag, which picks the mirrored position, the names, the colours and
// the popup members to fill. Sides 430 wide at -228 and 228 leave a gap of 26 between them.
GameObject* BuildSide(GameObject* panel, SyncDataPopup& popup, bool cloud) {
    const std::string prefix = cloud ? "Cloud" : "Device";
    GameObject* side = kit::Node(panel, "Side" + prefix, {0.5f, 0.5f}, {cloud ? -228.0f : 228.0f, -40}, {430, 660});
    kit::AddImage(side, "Back", "panel_inset", {0.5f, 0.5f}, {0, 0}, {430, 660}, engine::ui::ImageType::Sliced);
    GameObject* header = kit::Node(side, "Header", {0.5f, 1}, {0, -24}, {390, 90});
    kit::AddLabel(header, cloud ? GlobalInfo::TermCloud : GlobalInfo::TermDevice, "", 60, kWhite, kCream, kit::kRibbonInk, 6);
    BuildValues(side, cloud ? popup.CloudColumn : popup.DeviceColumn, prefix, -130);

    GameObject* tag = kit::Node(side, "Tag" + prefix, {0.5f, 1}, {0, 58}, {380, 64});
    kit::AddImage(tag, "Back", "", {0.5f, 0.5f}, {0, 0}, {380, 64})->SetColor(Color::Hex(0xFF8A1F));
    kit::AddLabel(tag, "MoreProgress_Name", "", 38, kWhite, kCream, Color::Hex(0x9A3A00), 5);
    (cloud ? popup.TagCloud : popup.TagDevice).Reset(tag);

    // The button hangs on the panel, not on the side node, so it repeats the side's horizontal
    // offset to line up with it.
    auto* button = kit::AddButton(panel, cloud ? "ButtonCloud" : "ButtonDevice", cloud ? kit::ButtonColour::Blue : kit::ButtonColour::Green,
                                  "Keep_Name", {0.5f, 0}, {cloud ? -228.0f : 228.0f, 60}, {400, 140});
    (cloud ? popup.ButtonCloud : popup.ButtonDevice).Reset(button);
    return side;
}

GameObject* BuildBoardConfirm(GameObject* panel, SyncDataPopup& popup) {
    GameObject* board = kit::FillNode(panel, "BoardConfirm", {0, 0}, {0, -110});
    kit::AddImage(board, "Back", "panel", {0.5f, 0.5f}, {0, 0}, {980, 1190}, engine::ui::ImageType::Sliced);
    GameObject* title = kit::Node(board, "TextContentTitleConfirm", {0.5f, 1}, {0, -70}, {800, 110});
    OutlinedText* titleText = kit::AddLabel(title, GlobalInfo::TermCloud, "", 76, kWhite, kCream, kit::kRibbonInk, 6);
    // Keeps the LocalizedText, not the label, because UpdateBoardConfirmUI switches the board by
    // setting terms. The cloud terms given at building time are just a start and are replaced each
    // time the board opens.
    popup.TextContentTitleConfirm.Reset(titleText->gameObject()->GetComponent<LocalizedText>());
    engine::ui::Text* content = kit::AddBodyText(board, GlobalInfo::TermSyncDataCloud, {0.5f, 1}, {0, -200}, {840, 220}, 44);
    popup.TextContentConfirm.Reset(content->gameObject()->GetComponent<LocalizedText>());
    GameObject* values = kit::Node(board, "Values", {0.5f, 1}, {0, -420}, {430, 510});
    kit::AddImage(values, "Back", "panel_inset", {0.5f, 0.5f}, {0, 0}, {430, 510}, engine::ui::ImageType::Sliced);
    BuildValues(values, popup.ConfirmColumn, "Confirm", -30);
    popup.ButtonCancel.Reset(kit::AddButton(board, "ButtonCancel", kit::ButtonColour::Grey, "Cancel_Name", {0.5f, 0},
                                            {-210, 60}, {380, 140}));
    popup.ButtonConfirm.Reset(kit::AddButton(board, "ButtonConfirm", kit::ButtonColour::Green, "Ok_Name", {0.5f, 0},
                                             {210, 60}, {380, 140}));
    engine::ui::Button* close = kit::AddCloseButton(board, {1, 1}, {28, 30}, 100);
    close->gameObject()->SetName("ButtonCloseBoardConfirm");
    popup.ButtonCloseBoardConfirm.Reset(close);
    popup.BoardConfirm.Reset(board);
    return board;
}

GameObject* BuildSyncDataPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<SyncDataPopup>(scene, parent, "SyncDataPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {980, 1300}, "SyncDataTitle_Name");
    kit::AddBodyText(frame.panel, "SyncDataText_Name", {0.5f, 1}, {0, -130}, {860, 150}, 42);
    BuildSide(frame.panel, *popup, true);
    BuildSide(frame.panel, *popup, false);
    engine::ui::Button* quit = kit::AddCloseButton(frame.panel, {1, 1}, {28, 30}, 112);
    // This close button and the board's come from the same helper, so each gets a name of its own.
    quit->gameObject()->SetName("ButtonQuit");
    popup->ButtonQuit.Reset(quit);
    BuildBoardConfirm(frame.panel, *popup);
    root->SetActive(false);
    return root;
}

}  // namespace

void RegisterSyncDataPopup() { RegisterMenu(GlobalInfo::UISyncDataPopup, BuildSyncDataPopup); }

}  // namespace game
