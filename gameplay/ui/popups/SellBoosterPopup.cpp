/*
 * Sells one pack of a booster for coins, from reading what is on offer to arming the booster after
 * the purchase. Init turns the opening parameters into config, a copy of the catalogue entry, and
 * UpdateUI and the buy handler work from that copy; an empty config means there is nothing to
 * sell. A purchase runs in a fixed order: pay, add to the stock, run the caller's action, arm the
 * booster in the level display, close. The builder creates the widgets with placeholder content,
 * which UpdateUI replaces on each opening.
 */
#include "gameplay/ui/popups/SellBoosterPopup.h"

#include "state/GameConfig.h"
#include "state/GameData.h"
#include "state/GameManager.h"
#include "state/GlobalInfo.h"
#include "framework/sound/SoundController.h"
#include "framework/ui/CanvasManager.h"
#include "framework/ui/MenuTemplate.h"
#include "framework/widgets/LocalizedText.h"
#include "framework/widgets/OutlinedText.h"
#include "framework/widgets/PopupKit.h"
#include "gameplay/board/LevelManager.h"
#include "gameplay/ui/InGameMenu.h"

#include "engine/art/Art.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

#include <cmath>
#include <string>

namespace game {

using engine::Color;
using engine::GameObject;

// Each handler looks the popup up through a Handle at click time, so a click that finds no popup
// does nothing. The buttons must be assigned before this runs, because an empty handle gets no
// handler.
void SellBoosterPopup::Awake() {
    engine::Handle<SellBoosterPopup> self(this);
    if (auto* buy = ButtonBuy.Get()) buy->OnClick().Add([self] {
        if (auto* p = self.Get()) p->OnButtonBuyClicked();
    });
    if (auto* quit = ButtonQuit.Get()) quit->OnClick().Add([self] {
        if (auto* p = self.Get()) p->OnButtonCloseClicked();
    });
}

// Tries the accepted parameter forms one after another and keeps just the type from whichever
// matches. A null catalogue pointer does not count as a match and falls through to the next form.
std::optional<BoosterConfigItem> SellBoosterPopup::BoosterOnSale(const UIParams& initParams) {
    BoosterType type = BoosterType::None;
    if (const BoosterType* t = UIParam<BoosterType>(initParams, 0)) {
        type = *t;
    } else if (const BoosterConfigItem* const* item = UIParam<const BoosterConfigItem*>(initParams, 0); item && *item) {
        type = (*item)->Type;
    } else if (BoosterConfigItem* const* entry = UIParam<BoosterConfigItem*>(initParams, 0); entry && *entry) {
        type = (*entry)->Type;
    } else if (std::optional<double> n = UIParamNumber(initParams, 0); n && std::floor(*n) == *n) {
        // Only whole numbers reach this cast: 3.0 is read as type 3, while 2.5 ends in the error
        // branch. Whether the type exists is settled by the catalogue lookup below.
        type = static_cast<BoosterType>(static_cast<int>(*n));
    } else {
        engine::Log::Error("booster sale: no booster given to sell");
        return std::nullopt;
    }
    // The entry is looked up again even when the caller passed one, so the price and pack size
    // come from the catalogue and not from the caller's object.
    const BoosterConfigItem* item = GameConfig::Values().BoosterConfig.GetBoosterConfigItem(type);
    if (!item) {
        engine::Log::Error("booster sale: booster type {} is not in the catalogue", static_cast<int>(type));
        return std::nullopt;
    }
    // A cost of 0 passes, which makes a free pack possible; a pack of 0 does not.
    if (item->Cost < 0 || item->SellAmount < 1) {
        // A damaged catalogue must not hand out coins or sell an empty pack.
        engine::Log::Error("booster sale: {} has an unusable price ({} coins for {})", item->Name, item->Cost,
                           item->SellAmount);
        return std::nullopt;
    }
    return *item;
}

// All three members are assigned on each opening, so neither the booster nor the callback of an
// earlier sale is carried over.
void SellBoosterPopup::Init(const UIParams& initParams) {
    BaseUIMenu::Init(initParams);
    config = BoosterOnSale(initParams);
    isInGameMenu = UIParamOr<bool>(initParams, 1, false);
    onBuySucceed = UIParamAction(initParams, 2);
    if (!config) {
        // Nothing to sell: the tap that opened it gets no empty popup.
        Pop();
        return;
    }
    UpdateUI();
}

// Hides the notice first, so a shortage reported during an earlier opening does not show again. It
// also plays the opening sound, so calling it merely to refresh the texts would be heard. A cost
// of 90 and a pack of 3 appear as "90" and "x3".
void SellBoosterPopup::UpdateUI() {
    if (ObjNotice) ObjNotice->SetActive(false);
    if (!config) return;
    if (auto* name = TextBoosterName.Get()) name->SetTerm(config->Name + "_Name");
    if (auto* description = TextDescription.Get()) description->SetTerm(config->Name + "Description_Name");
    if (auto* coin = TextCoin.Get()) coin->SetText(std::to_string(config->Cost));
    if (auto* reward = TextRewardAmount.Get()) reward->SetText(fmt::format("x{}", config->SellAmount));
    if (auto* icon = ImgIcon.Get()) icon->SetSprite(engine::Art::Sprite(config->Icon));
    SoundExt::PlaySound(SoundSlot::popup_in);
}

void SellBoosterPopup::OnButtonBuyClicked() {
    // Once a purchase has closed the popup, a further tap stops here, so one pack is not paid for
    // twice.
    if (!IsOpen() || !config) return;
    SoundExt::PlaySound(SoundSlot::common_button);
    GameData* data = GameData::I();
    if (!data) {
        engine::Log::Error("booster sale: no player data to pay from");
        return;
    }
    // Having exactly the cost is enough: with a price of 100, 100 coins buy and 99 do not. In the
    // short case this popup stays open, so the player can come back with more coins and tap again.
    if (data->Coin() < config->Cost) {
        // The fifth advert ends the offer: with NumCoinAds at 4 the free-coins popup is still
        // chosen, at 5 the shop is.
        const bool freeCoins = GameManager::IsChina && data->Data.NumCoinAds < 5;
        const std::string id(freeCoins ? GlobalInfo::UIFreeCoinPopup : GlobalInfo::UIShopPopup);
        if (!CanvasManager::Push(id)) {
            engine::Log::Warning("booster sale: {} is not available; telling the player the coins are short", id);
            if (ObjNotice) ObjNotice->SetActive(true);
        }
        return;
    }
    // A local copy keeps the type that was paid for, even if the callback below leads to config
    // being replaced.
    const BoosterConfigItem item = *config;
    data->CoinSpend(item.Cost, GameData::CoinReason::Booster(item.Type));
    data->AddBooster(item.Type, item.SellAmount);
    // The tap must not also reach the board under the popup.
    if (LevelManager* board = LevelManager::I()) board->_swapTime = 0.1f;
    // The action runs after the coins and the stock have changed, so it sees the new amounts.
    if (onBuySucceed) onBuySucceed();
    // Arming taps the display's own button, so it has to follow AddBooster: a tap on an empty
    // booster button opens this sale instead.
    if (isInGameMenu) ArmInDisplay(item.Type);
    // The action or the button tap may already have closed the popup, so the state is checked
    // again before popping.
    if (IsOpen()) Pop();
}

void SellBoosterPopup::ArmInDisplay(BoosterType type) {
    auto* hud = CanvasManager::GetMenuAs<InGameMenu>(std::string(GlobalInfo::UIMenuInGame));
    // Type 1 maps to button 0. A type numbered 0 gives -1 and is refused by the range check, as is
    // one beyond the last button. The purchase stands in either case; only the arming is skipped.
    const int index = static_cast<int>(type) - 1;  // the display's buttons follow the catalogue
    if (!hud || index < 0 || index >= InGameMenu::kBoosterCount) {
        engine::Log::Warning("booster sale: no display button to arm booster type {}", static_cast<int>(type));
        return;
    }
    if (auto* button = hud->Boosters[static_cast<size_t>(index)].button) button->Click();
}

void SellBoosterPopup::OnButtonCloseClicked() {
    if (!IsOpen()) return;
    SoundExt::PlaySound(SoundSlot::popup_out);
    Pop();
}

GameObject* BuildSellBoosterPopup(engine::Scene& scene, GameObject* parent) {
    auto* popup = CreateMenuRoot<SellBoosterPopup>(scene, parent, "SellBoosterPopup", eUILayer::Popup);
    GameObject* root = popup->gameObject();
    kit::PopupFrame frame = kit::BuildPopupFrame(root, {900, 1160}, "");
    GameObject* panel = frame.panel;
    // The frame is built with an empty title term, so the LocalizedText is added here, and
    // UpdateUI gives it the term of the booster on sale.
    popup->TextBoosterName.Reset(frame.title->gameObject()->AddComponent<LocalizedText>());

    // The booster's picture glowing in the middle, the pack size at its side.
    GameObject* picture = kit::Node(panel, "Picture", {0.5f, 1}, {0, -140}, {440, 420});
    auto* glow = kit::AddImage(picture, "BigTexture", "glow", {0.5f, 0.5f}, {0, 0}, {600, 600});
    glow->SetColor({1, 0.95f, 0.75f, 0.9f});
    popup->ImgBigTexture.Reset(glow);
    // The bob moves this holder and the icon inside it. The glow and the pack size hang on the
    // picture node instead and stay still.
    GameObject* iconHolder = kit::Node(picture, "IconHolder", {0.5f, 0.5f}, {0, 0}, {320, 320});
    auto* icon = kit::AddImage(iconHolder, "Icon", "", {0.5f, 0.5f}, {0, 0}, {320, 320});
    icon->SetPreserveAspect(true);
    popup->ImgIcon.Reset(icon);
    kit::AddIdleBob(iconHolder, {0, 16}, 2.2f);
    GameObject* amount = kit::Node(picture, "RewardAmount", {1, 0}, {10, 0}, {200, 110});
    popup->TextRewardAmount.Reset(kit::AddLabel(amount, "", "x1", 88, Color::Hex(0xFFF3C4), Color::Hex(0xFFC94A),
                                                kit::kRibbonInk, 7));

    engine::ui::Text* description = kit::AddBodyText(panel, "", {0.5f, 1}, {0, -600}, {760, 220}, 52);
    popup->TextDescription.Reset(description->gameObject()->AddComponent<LocalizedText>());

    GameObject* notice = kit::Node(panel, "Notice", {0.5f, 0}, {0, 272}, {760, 70});
    kit::AddLabel(notice, "NotEnoughCoins_Name", "", 50, Color::Hex(0xFF6B6B), Color::Hex(0xE0313A), Color::White(), 5);
    notice->SetActive(false);
    popup->ObjNotice = notice;

    // Buy: the coin and the price on a green button.
    engine::ui::Button* buy =
        kit::AddButton(panel, "ButtonBuy", kit::ButtonColour::Green, "", {0.5f, 0}, {0, 80}, {520, 170}, 80);
    // The button's own label becomes the price text, so TextCoin must point at it. The wider inset
    // on the left, 150 against 40 on the right, leaves room for the coin image.
    OutlinedText* price = buy->gameObject()->GetComponentInChildren<OutlinedText>(true);
    engine::ui::RectOf(price->gameObject())->Stretch({150, 26}, {-40, -10});
    kit::AddImage(buy->gameObject(), "Coin", "coin", {0, 0.5f}, {60, 8}, {100, 100})->SetPreserveAspect(true);
    popup->TextCoin.Reset(price);
    popup->ButtonBuy.Reset(buy);
    popup->ButtonQuit.Reset(kit::AddCloseButton(panel, {1, 1}, {28, 30}, 112));
    root->SetActive(false);
    return root;
}

}  // namespace game
