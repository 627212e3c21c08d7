// The home screen's two side columns: their buttons, and what a tap on each one opens.

#include "meta/home/MainMenu.h"

#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "meta/quest/QuestHelper.h"
#include "monetisation/ads/GameAds.h"
#include "online/AuthenManager.h"
#include "services/tracking/GameTracking.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"

#include <functional>
#include <string>

namespace game {

using engine::GameObject;
using engine::Vec2;
using engine::ui::Button;
using engine::ui::Image;
using engine::ui::RectOf;

namespace {

constexpr Vec2 kSideButtonSize{176, 176};
constexpr float kLabelHeight = 52;

// What AddSideButton hands back: pointers to parts owned by the object tree. The label is included
// so that a caller can hide it, as the lucky spin does.
struct SideButton {
    Button* button = nullptr;
    OutlinedText* label = nullptr;
};

// A round-cornered button with an icon and a label across its foot; `extraText` adds an
// unbound line under the label (a countdown).
SideButton AddSideButton(GameObject* column, std::string name, kit::ButtonColour colour, std::string_view icon,
                         std::string_view term) {
    // Indexed by the numeric value of kit::ButtonColour, so the order here must follow that enum;
    // a colour added there needs its background at the same position.
    static constexpr std::string_view kBackgrounds[] = {"button_green", "button_blue", "button_orange", "button_red",
                                                        "button_grey"};
    GameObject* node = kit::Node(column, std::move(name), {0.5f, 1}, {0, 0}, kSideButtonSize);
    // Carries the size the button asks of its column. BuildSideButtons fetches this component
    // again for the countdown buttons without a null check, so it must be on each of them.
    auto* element = node->AddComponent<engine::ui::LayoutElement>();
    element->SetPreferredSize(kSideButtonSize);
    Image* back = kit::AddImage(node, "Back", kBackgrounds[static_cast<int>(colour)], {0.5f, 0.5f}, {0, 0},
                                kSideButtonSize, engine::ui::ImageType::Sliced);
    RectOf(back->gameObject())->Stretch();
    back->SetRaycastTarget(true);
    auto* button = node->AddComponent<Button>();
    // The button sits on the node while the picture that takes taps is its child, so the graphic
    // to react with has to be named.
    button->SetTargetGraphic(back);
    button->SetPressScale(0.92f);
    Image* picture = kit::AddImage(node, "Icon", icon, {0.5f, 0.5f}, {0, 18}, {112, 112});
    picture->SetPreserveAspect(true);
    // The label is 176 + 24 = 200 wide, 12 units past the button on each side, which leaves longer
    // words some room.
    GameObject* labelNode = kit::Node(node, "Label", {0.5f, 0}, {0, 8}, {kSideButtonSize.x + 24, kLabelHeight});
    OutlinedText* label =
        kit::AddLabel(labelNode, term, "", 34, engine::Color::White(), engine::Color::Hex(0xEAF0FF), kit::kNavy, 4);
    return {button, label};
}

// An unbound line of text at the foot of a button, over its label (countdowns).
OutlinedText* AddTimeText(GameObject* parent, std::string name) {
    GameObject* node = kit::Node(parent, std::move(name), {0.5f, 0}, {0, -34}, {kSideButtonSize.x + 40, 48});
    return kit::AddLabel(node, "", "", 36, engine::Color::Hex(0xFFF6B0), engine::Color::Hex(0xFFD24A), kit::kNavy, 4);
}

// Children are neither resized nor stretched by the column, so each button keeps the size it was
// built with; the column only stacks them from the top, centred.
engine::ui::VerticalLayoutGroup* MakeColumn(GameObject* column, float spacing) {
    auto* layout = column->AddComponent<engine::ui::VerticalLayoutGroup>();
    layout->SetSpacing(spacing);
    layout->SetChildAlignment(engine::ui::Alignment::UpperCenter);
    layout->SetChildControlSize(false, false);
    layout->SetChildForceExpand(false, false);
    return layout;
}

void Track(const char* name) { GameTracking::TrackingButton(name, "main"); }
void Click() { SoundExt::PlaySound(SoundSlot::common_button); }

// A tap: the button sound first when asked, then the action.
void OnTap(Button* button, MainMenu* owner, bool sound, std::function<void()> action) {
    // A part the template lacks is skipped, so the wiring code need not test each handle. The menu
    // is recorded as the handler's owner, which lets its handlers be removed together.
    if (!button) return;
    button->OnClick().Add(
        [sound, action = std::move(action)] {
            if (sound) Click();
            action();
        },
        owner);
}

// Null when there is no valid GameData, so callers must test the result.
GameData* Data() { return GameData::IsInstanceValid() ? GameData::I() : nullptr; }

}  // namespace

// Builds both columns and the settings button and stores their parts in the menu's handles. It
// must run before WireSideButtons, which reaches the buttons only through those handles. The order
// of creation is the order from top to bottom in a column.
void BuildSideButtons(MainMenu* menu, GameObject* root, GameObject* left, GameObject* right) {
    using kit::ButtonColour;
    menu->LeftLayout.Reset(MakeColumn(left, menu->originLeftSpacing));
    menu->RightLayout.Reset(MakeColumn(right, menu->originRightSpacing));

    // Left: the shop and the packs on offer, free coins, the daily ad offer, the account.
    menu->ButtonShop.Reset(AddSideButton(left, "ButtonShop", ButtonColour::Green, "icon_shop", "Shop_Name").button);
    menu->ButtonStarterPack.Reset(
        AddSideButton(left, "ButtonStarterPack", ButtonColour::Orange, "gift", "Starter Bundle_Name").button);
    SideButton weekend = AddSideButton(left, "ButtonWeekendPack", ButtonColour::Orange, "coin_stack", "Weekend Sale_Name");
    menu->ButtonWeekendPack.Reset(weekend.button);
    GameObject* weekendCountdown = kit::Node(weekend.button->gameObject(), "TextWeekendPackCountdown", {0.5f, 0},
                                             {0, -34}, {kSideButtonSize.x + 40, 48});
    kit::AddLabel(weekendCountdown, "2Days_Name", "", 36, engine::Color::Hex(0xFFF6B0), engine::Color::Hex(0xFFD24A),
                  kit::kNavy, 4);
    // This line shows a translated term, not a running clock, so the handle is to the
    // LocalizedText. It starts with the two-day term; home::WeekendPackCountdownTerm gives the
    // term for each weekend day.
    menu->TextWeekendPackCountdown.Reset(weekendCountdown->GetComponentInChildren<LocalizedText>(true));
    menu->ButtonFreeCoin.Reset(AddSideButton(left, "ButtonFreeCoin", ButtonColour::Blue, "icon_video", "FreeCoins_Name").button);
    SideButton daily = AddSideButton(left, "ButtonDailyOfferAds", ButtonColour::Blue, "icon_calendar", "DailyOffer_Name");
    menu->ButtonDailyOfferAds.Reset(daily.button);
    menu->TextDailyOfferAdsTime.Reset(AddTimeText(daily.button->gameObject(), "TextDailyOfferAdsTime"));
    menu->ButtonFB.Reset(AddSideButton(left, "ButtonFB", ButtonColour::Blue, "icon_info", "Account_Name").button);

    // Right: the lucky spin, the weekend quest, the weekday challenge, the piggy bank, remove-ads.
    GameObject* casino = kit::Node(right, "CasinoGroup", {0.5f, 1}, {0, 0}, kSideButtonSize);
    casino->AddComponent<engine::ui::LayoutElement>()->SetPreferredSize(kSideButtonSize);
    SideButton wheel = AddSideButton(casino, "ButtonCasino", ButtonColour::Orange, "spin_wheel", "");
    RectOf(wheel.button->gameObject())->Stretch();
    // The group has its own lines of text at the foot, so the button's label is switched off.
    wheel.label->gameObject()->SetActive(false);
    menu->ButtonCasino.Reset(wheel.button);
    menu->CasinoGroup.Reset(casino);
    menu->TextCasinoCountdown.Reset(AddTimeText(casino, "TextCasinoCountdown"));
    GameObject* winLevel = kit::Node(casino, "LcWinLevel19Text", {0.5f, 0}, {0, 8}, {kSideButtonSize.x + 40, kLabelHeight});
    kit::AddLabel(winLevel, "WinLevel_Name", "", 32, engine::Color::White(), engine::Color::Hex(0xEAF0FF), kit::kNavy, 4);
    menu->LcWinLevel19Text.Reset(winLevel->GetComponentInChildren<LocalizedText>(true));

    SideButton quest = AddSideButton(right, "ButtonQuest", ButtonColour::Green, "icon_quest", "Quest_Name");
    menu->ButtonQuest.Reset(quest.button);
    menu->TextQuestTime.Reset(AddTimeText(quest.button->gameObject(), "TextQuestTime"));
    SideButton challenge = AddSideButton(right, "ButtonChallenge", ButtonColour::Red, "trophy", "Challenge_Name");
    menu->ButtonChallenge.Reset(challenge.button);
    menu->TextChallengeTime.Reset(AddTimeText(challenge.button->gameObject(), "TextChallengeTime"));
    menu->ButtonRemoveAds.Reset(
        AddSideButton(right, "ButtonRemoveAds", ButtonColour::Red, "icon_close", "Remove Pop-up-Ads_Name").button);
    // Countdown buttons leave room under them for their time line.
    for (auto* b : {menu->ButtonDailyOfferAds.Get(), menu->ButtonQuest.Get(), menu->ButtonChallenge.Get(),
                    menu->ButtonWeekendPack.Get()})
        b->gameObject()->GetComponent<engine::ui::LayoutElement>()->SetPreferredSize(kSideButtonSize + Vec2{0, 40});
    // For the spin it is the group that stands in the column, so the group, not its button, asks
    // for the height of 176 + 40 = 216.
    casino->GetComponent<engine::ui::LayoutElement>()->SetPreferredSize(kSideButtonSize + Vec2{0, 40});

    // The settings, beside the quick-play button as the focus button is on the other side.
    Image* gear = kit::AddImage(root, "ButtonSetting", "button_blue", {0, 0}, {40, 330}, {150, 150},
                                engine::ui::ImageType::Sliced);
    gear->SetRaycastTarget(true);
    auto* gearButton = gear->gameObject()->AddComponent<Button>();
    gearButton->SetTargetGraphic(gear);
    gearButton->SetPressScale(0.92f);
    kit::AddImage(gear->gameObject(), "Icon", "icon_settings", {0.5f, 0.5f}, {0, 0}, {96, 96})->SetPreserveAspect(true);
    // The gear hangs on the root, not in a column, so the loop below does not hide it.
    menu->ButtonSetting.Reset(gearButton);

    // Every side button starts hidden; each show decides.
    for (auto* column : {left, right})
        for (size_t i = 0; i < column->ChildCount(); ++i) column->Child(i)->SetActive(false);
}

// Connects each button to its action, with the menu as owner of the handlers. The server flag, the
// remove-ads switch and the advert state are read once, at wiring time; the casino, account and
// free-coin checks inside the handlers are made when they run.
void MainMenu::WireSideButtons() {
    OnTap(ButtonChallenge.Get(), this, true, [this] {
        // Tracked before the check below, so a tap counts even when home stays open.
        Track("challenge");
        const std::string challenge(GlobalInfo::ChallengeMenu);
        // Home closes only for a challenge screen that can open, or the player would face none.
        if (CanvasManager::IsStillToCome(challenge)) {
            engine::Log::Info("home: the challenge screen is still to come; home stays");
            return;
        }
        Pop();
        CanvasManager::Push(challenge);
    });
    OnTap(ButtonQuest.Get(), this, true, [] {
        // The quest type is sent as a plain int because parameters are looked up by type, and the
        // enum itself would be a different one.
        Track("quest");
        CanvasManager::Push(std::string(GlobalInfo::UIQuestPopup),
                            UIParamList{static_cast<int>(WEEKEND_QUEST_TYPE::ALL)});
    });
    OnTap(ButtonSetting.Get(), this, true, [] { CanvasManager::Push(std::string(GlobalInfo::UISettingPopup)); });
    OnTap(ButtonShop.Get(), this, true, [] {
        // Tracked also offline, where the no-network notice opens instead.
        Track("shop");
        GameManager::CheckNetwork([] { CanvasManager::Push(std::string(GlobalInfo::UIShopPopup)); });
    });
    // The closing callback is handed to another popup and may outlive this screen, so it holds a
    // handle, which gives null once the button is gone, rather than a pointer.
    engine::Handle<Button> freeCoin(ButtonFreeCoin.Get());
    // No sound on the tap itself: the click is played by onClose instead.
    OnTap(ButtonFreeCoin.Get(), this, false, [freeCoin] {
        Track("free coin");
        // Declared as std::function so that the parameter has that exact type; a bare lambda would
        // be stored under a type of its own.
        std::function<void()> onClose = [freeCoin] {
            Click();
            // Read afresh on closing, since an advert may have been watched in the popup. At 4 the
            // button stays, at 5 it goes, and it also goes when there is no game data.
            const GameData* data = Data();
            if (Button* b = freeCoin.Get())
                b->gameObject()->SetActive(data && data->Data.NumCoinAds < home::kMaxCoinAdsPerDay);
        };
        CanvasManager::Push(std::string(GlobalInfo::UIFreeCoinPopup), UIParamList{onClose});
    });
    OnTap(ButtonStarterPack.Get(), this, true, [] {
        Track("starter");
        // Wrapped in std::string, the type BundleOfferFor also uses for a bundle name; a bare
        // literal would be passed as a character pointer.
        CanvasManager::Push(std::string(GlobalInfo::UISingleBundlePopup), UIParamList{std::string("Starter Bundle")});
    });
    OnTap(ButtonWeekendPack.Get(), this, true, [] {
        Track("weekend");
        CanvasManager::Push(std::string(GlobalInfo::UISingleBundlePopup), UIParamList{std::string("Weekend Sale")});
    });
    OnTap(ButtonCasino.Get(), this, true, [] {
        Track("casino");
        // Decided at the tap, so a casino unlocked since the wiring opens the wheel without wiring
        // again.
        CanvasManager::Push(std::string(CanUseCasino() ? GlobalInfo::UICasinoPopup : GlobalInfo::UICasinoUnlockPopup));
    });
    OnTap(ButtonDailyOfferAds.Get(), this, true, [this] {
        Track("daily offer");
        CanvasManager::Push(std::string(GlobalInfo::UIDailyOfferAdsPopup), UIParamList{this});
    });
    // Without the game server the account button gets no handler at all.
    if (GameManager::UseBubbleServer)
        OnTap(ButtonFB.Get(), this, true, [] {
            Track("facebook");
            // A linked player meets this button only while the settings popup is still to come;
            // it then leads to signing out.
            const AuthenManager* authen = AuthenManager::IsInstanceValid() ? AuthenManager::I() : nullptr;
            // With no account manager the player counts as a guest and is led to the login popup.
            const bool guest = !authen || authen->IsUserGuest();
            CanvasManager::Push(std::string(guest ? GlobalInfo::UIFBLoginPopup : GlobalInfo::UIFBLogoutPopup));
        });

    // The remove-ads offer: gone for good where it is switched off, and once adverts are removed.
    const GlobalInfo* info = GlobalInfo::IsInstanceValid() ? GlobalInfo::I() : nullptr;
    const AdsManager* ads = AdsManager::IsInstanceValid() ? AdsManager::I() : nullptr;
    // There are three cases. With no GlobalInfo or the offer off, the button is hidden; with
    // adverts still running, or no AdsManager to ask, it is wired; with adverts already removed,
    // neither a tap handler nor a listener is added.
    if (!info || !info->IsStatusPackRemoveAds) {
        if (Button* b = ButtonRemoveAds.Get()) b->gameObject()->SetActive(false);
    } else if (!ads || !ads->IsAdsRemoved()) {
        OnTap(ButtonRemoveAds.Get(), this, false, [] {
            // The first parameter is a single comparison: it is false at a highest level of 99
            // (100 > 100) and true from 100 on.
            GameManager::Push(std::string(GlobalInfo::UIRemoveAdsPopup),
                              UIParamList{MaxLevelPlayed + 1 > 100, false});
        });
        // The flag keeps the listener from being added a second time if the wiring runs again on
        // the same menu.
        if (!removeAdsListener_) {
            removeAdsListener_ = true;
            GameAds::OnRemoveAdsChanged().Add(
                [this] {
                    // Hides the button on any report from this event, without asking for the new
                    // state.
                    if (Button* b = ButtonRemoveAds.Get()) b->gameObject()->SetActive(false);
                },
                this);
        }
    }
}

}  // namespace game
