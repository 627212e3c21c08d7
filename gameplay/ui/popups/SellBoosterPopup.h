#pragma once
// "Popup/SellBoosterPopup": sells one pack of a booster for coins. It opens from an empty booster
// button of the in-level display and from an empty booster item of the level-start popup.
//
// Parameters: {BoosterType on sale, bool opened from the in-level display,
// std::function<void()> run after a purchase (may be empty)}. The booster may also be given as
// a pointer to its catalogue entry (const or not); an int holding the type's number is read as
// the type. Whatever is given, the entry on sale is the catalogue's own.
//
// Buy with enough coins spends the pack's cost, adds the pack to the stock, runs the action and
// closes; opened from the display it then arms the booster just bought. With too few coins it
// buys nothing and opens the free-coins popup (restricted region, fewer than five coin adverts
// watched) or the shop; when neither can open, it says so on the popup itself.

#include "framework/ui/BaseUIMenu.h"

#include "state/GameConfigTypes.h"

#include "engine/core/Object.h"

#include <functional>
#include <optional>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine
namespace engine::ui {
class Button;
class Image;
}  // namespace engine::ui

namespace game {

class LocalizedText;
class OutlinedText;

class SellBoosterPopup : public BaseUIMenu {
public:
    // Set by the template.
    engine::Handle<LocalizedText> TextBoosterName;  // term: Name + "_Name"
    engine::Handle<LocalizedText> TextDescription;  // term: Name + "Description_Name"
    engine::Handle<OutlinedText> TextRewardAmount;  // "x3"
    engine::Handle<OutlinedText> TextCoin;          // the cost
    engine::Handle<engine::ui::Image> ImgIcon;
    engine::Handle<engine::ui::Image> ImgBigTexture;
    engine::Handle<engine::ui::Button> ButtonBuy;
    engine::Handle<engine::ui::Button> ButtonQuit;
    // "Not enough coins", shown when neither the free-coins popup nor the shop can open.
    engine::GameObject* ObjNotice = nullptr;

    std::optional<BoosterConfigItem> config;
    bool isInGameMenu = false;
    std::function<void()> onBuySucceed;

    void Init(const UIParams& initParams) override;
    void UpdateUI();
    void OnButtonBuyClicked();
    // Plays the closing sound and closes.
    void OnButtonCloseClicked();
    void HandleSafeChoice() override { OnButtonCloseClicked(); }

    void Awake() override;

private:
    // Reads the booster on sale from position 0; nullopt, logged, when it names none.
    static std::optional<BoosterConfigItem> BoosterOnSale(const UIParams& initParams);
    // Opened from the display: its button of this booster is tapped, which arms it.
    void ArmInDisplay(BoosterType type);
};

engine::GameObject* BuildSellBoosterPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
