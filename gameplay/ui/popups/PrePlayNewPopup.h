#pragma once
// "Popup/PrePlayNewPopup": the level-start popup of the new booster interface. Besides the level
// number, moves and stars it lets the player take a Rainbow and a Thunder into the level; those
// two are then used in play from this choice, not from the display's stock.
//
// Parameters: none (the level the map asked for, GameManager::RequestedLevelIndex), or all three
// of {int level index (0-based), std::function<void()> to run on Play instead of starting the
// level (may be empty), bool challenge variant}. With an action (the between-level chain, the
// weekday challenge) there is no close button: the opener starts the level. The back key still
// closes the popup, and then the action does not run.
//
// Each booster item is a toggle:
//   locked     the booster unlocks at a later level: lock and that level's number, taps ignored
//   forced     the newest level is the booster's unlock level: chosen, cannot be unchosen, and
//              Play takes nothing from stock
//   stock      chosen or not by a tap; Play takes one from stock for a chosen item
//   no stock   a tap opens "Popup/SellBoosterPopup"; after a purchase the item shows the new
//              stock, not chosen
// A choice is kept between openings while the stock lasts.

#include "framework/ui/BaseUIMenu.h"

#include "state/GameConfigTypes.h"

#include "engine/core/Object.h"

#include <array>
#include <functional>
#include <optional>
#include <string>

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

class BoosterPrePlayItem : public BaseUIComp {
public:
    // Set by the template.
    BoosterType Type = BoosterType::None;
    engine::Handle<engine::ui::Button> ButtonSelect;
    engine::Handle<engine::ui::Image> ImgBoard;
    std::array<std::string, 2> SpriteBoardOnOff{"panel_inset", "tooltip"};  // not chosen, chosen
    engine::Handle<engine::ui::Image> ImgIcon;
    engine::GameObject* GroupUnlock = nullptr;
    engine::GameObject* ObjNumber = nullptr;
    engine::Handle<OutlinedText> TextNumber;
    engine::GameObject* ObjPlus = nullptr;
    engine::GameObject* ObjCheck = nullptr;
    engine::GameObject* GroupLock = nullptr;
    engine::Handle<LocalizedText> TextLevel;  // "LevelView" = unlock level

    // Looked up by Type when the item first wakes, unless the template set it.
    std::optional<BoosterConfigItem> config;

    int amount = 0;
    bool isUnlock = false;
    bool canClick = false;

    bool IsSelect() const { return isSelect_; }
    void SetSelect(bool value) { isSelect_ = value; }

    // A tap on the item.
    void SelectBooster();
    // Reads the stock and the player's progress and redraws the item.
    void UpdateUI();

    void Awake() override;

private:
    // A little bounce when the choice changes.
    void Punch();
    bool isSelect_ = false;
};

class PrePlayNewPopup : public BaseUIMenu {
public:
    // The 0-based level the popup showed last; its booster items read it.
    static inline int LevelIndex = 0;

    // Set by the template.
    engine::Handle<LocalizedText> TextLevelName;  // "LevelView" = level number
    engine::GameObject* TextChallenge = nullptr;  // shown instead of the level in a challenge
    engine::Handle<LocalizedText> TextLevelContent;
    engine::Handle<engine::ui::Button> ButtonPlay;
    engine::Handle<engine::ui::Button> ButtonQuit;
    std::array<engine::Handle<engine::ui::Image>, 3> Star;
    std::string paramLevelContent = "MoveView";
    // Item 0 is the Rainbow, item 1 the Thunder.
    std::array<engine::Handle<BoosterPrePlayItem>, 2> Boosters;

    std::optional<BoosterConfigItem> boosterRainbowConfig;
    std::optional<BoosterConfigItem> boosterThunderConfig;

    void Init(const UIParams& initParams) override;
    // The back key is the close button, also while that button is hidden.
    void HandleSafeChoice() override;

    void Play();
    void Quit();
    void UpdateStars(bool isChallenge);

    bool IsChallenge() const { return challenge_; }
    bool HasCallback() const { return static_cast<bool>(callback_); }

    void Awake() override;

private:
    std::function<void()> callback_;
    bool challenge_ = false;
};

engine::GameObject* BuildPrePlayNewPopup(engine::Scene& scene, engine::GameObject* parent);

}  // namespace game
