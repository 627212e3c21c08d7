#pragma once
// What the in-level tutorial and the new-item cards show, as data: the pointing steps (hint
// text, which display object the spotlight lands on, where the hint box sits) and the cards
// that introduce a ball kind or a booster the first time the player meets it.
//
// Both tables are data assets (resources/config/Tutorials.json and NewItems.json). A missing,
// malformed or incomplete asset is logged and replaced by the built-in table, which holds what
// the shipped assets do, so a broken file never leaves a step without its text or a card blank.

#include "engine/io/JsonRecord.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// The pointing steps of the tutorial.
enum class TutorialState : std::int32_t {
    BoosterBomb = 0,
    BoosterRainbow = 1,
    BoosterThunder = 2,
    BoosterLaser = 3,
    SwapBall = 4,
};
inline constexpr int kTutorialStateCount = 5;

struct TutorialConfigItem {
    std::string Name;  // the hint's term is "Tutorial" + Name + "Description_Name"
    std::string Description;
    TutorialState State = TutorialState::BoosterBomb;
    bool UseArrow = false;
    std::string ButtonName;  // the display object the spotlight and the arrow point at
    std::int32_t AnchorPositionY = 0;  // height of the hint box above the screen's centre
};
ZEP_RECORD(TutorialConfigItem, Name, Description, State, UseArrow, ButtonName, AnchorPositionY)

struct TutorialConfig {
    std::vector<TutorialConfigItem> Tutorials;

    // The first entry for the state, or null.
    const TutorialConfigItem* Find(TutorialState state) const;
};
ZEP_RECORD(TutorialConfig, Tutorials)

struct NewItemConfig {
    std::string Name;   // the item name the card is opened with
    std::string Title;  // "New Item!" or "Check It!"
    std::string Content;
    float ContentFontSize = 52;
    std::string Icon1;  // engine::Art sprite names; Icon2 is drawn over Icon1 ("" for none)
    std::string Icon2;
};
ZEP_RECORD(NewItemConfig, Name, Title, Content, ContentFontSize, Icon1, Icon2)

struct NewItemCatalogue {
    std::vector<NewItemConfig> Items;

    // The first entry with that name, or null.
    const NewItemConfig* Find(std::string_view name) const;
};
ZEP_RECORD(NewItemCatalogue, Items)

inline constexpr std::string_view kTutorialConfigPath = "config/Tutorials";
inline constexpr std::string_view kNewItemConfigPath = "config/NewItems";

// The names the game opens the card with: the ball kinds by level, then the two boosters whose
// tutorial ends with a card.
const std::vector<std::string_view>& NewItemNames();

// Every tutorial state has an entry with a name and a known state; every card name has an entry
// with a title. False with the reason otherwise.
bool Validate(const TutorialConfig& config, std::string* why);
bool Validate(const NewItemCatalogue& catalogue, std::string* why);

TutorialConfig DefaultTutorialConfig();
NewItemCatalogue DefaultNewItemCatalogue();
// The asset, or the built-in table with an error line.
TutorialConfig LoadTutorialConfig();
NewItemCatalogue LoadNewItemCatalogue();

// The card that introduces a ball kind at a level number ("" when that level introduces none).
std::string_view NewItemNameForLevel(int levelNumber);

}  // namespace game
